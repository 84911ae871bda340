# Debian's hardening flags, as dpkg-buildflags gives them to a package built
# with DEB_BUILD_MAINT_OPTIONS=hardening=+all: with Debian 12's dpkg the
# stack protector, _FORTIFY_SOURCE=2, the format-security warnings, RELRO
# and BIND_NOW (PIE is g++'s default, so dpkg adds nothing for it). They are
# asked for at configure time, so they follow the installed dpkg (a newer one
# adds more, -fcf-protection among them) and its /etc/dpkg/buildflags.conf,
# and go into every compile and every link of an executable, a module or a
# shared library.
#
# dpkg-buildflags' own -g -O2 are stripped (DEB_CXXFLAGS_MAINT_STRIP): the
# build type keeps its optimisation and debug information. Its
# -ffile-prefix-map stays, with the source directory as the package's top
# level, as in a package build: the debug information names the sources as
# ./cli/main.cpp and so on, so where the sources were checked out does not
# change the programs or their build ids. gdb finds the sources when started
# in the source directory, or after  directory <source directory>.

if(CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  message(FATAL_ERROR
    "ROOTFINDER_HARDENING takes Debian's flags for a native Linux build, not for "
    "${CMAKE_SYSTEM_NAME}; configure with -DROOTFINDER_HARDENING=OFF")
endif()

find_program(ROOTFINDER_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ROOTFINDER_DPKG_BUILDFLAGS)
  message(FATAL_ERROR
    "ROOTFINDER_HARDENING is on, but dpkg-buildflags was not found: install the "
    "dpkg-dev package (scripts/dependencies.sh lists it), or configure with "
    "-DROOTFINDER_HARDENING=OFF")
endif()

foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
            DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
            ${ROOTFINDER_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE flags
    ERROR_VARIABLE complaint
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR
      "${ROOTFINDER_DPKG_BUILDFLAGS} --get ${kind} failed (${status}): ${complaint}")
  endif()
  message(STATUS "Hardening ${kind} from dpkg-buildflags: ${flags}")
  separate_arguments(rootfinder_hardening_${kind} UNIX_COMMAND "${flags}")
endforeach()

add_compile_options(${rootfinder_hardening_CPPFLAGS} ${rootfinder_hardening_CXXFLAGS})
add_link_options(${rootfinder_hardening_LDFLAGS})
