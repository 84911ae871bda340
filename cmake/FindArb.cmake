# Finds Arb, the library of ball arithmetic, with the libraries it is built
# on: FLINT, MPFR and GMP. Gives the imported target Arb::Arb, which links
# all four in their order, Arb_VERSION from arb.h, and Arb_STATIC_LINUX, true
# when they are the static libraries of scripts/build-linux-arb.sh.
#
# On Linux these are, when their prefix is there, the static,
# position-independent libraries of scripts/build-linux-arb.sh
# (Arb_LINUX_PREFIX, by default its cache /var/cache/rootfinder/linux-arb:
# lib/libarb.a, libflint.a, libmpfr.a, libgmp.a, include/arb.h, ...), which
# the proofs' module links in; otherwise Debian's packages
# (libflint-arb-dev, libflint-dev, libmpfr-dev, libgmp-dev): <arb.h> in
# /usr/include, FLINT's headers in /usr/include/flint, and the shared
# libraries flint-arb, flint, mpfr and gmp; Debian ships no pkg-config file
# for Arb or FLINT. Which of the two is looked for again at each configure,
# so that a prefix made (or removed) after the first one is taken (or left).
# For MinGW-w64 they are the static libraries of scripts/build-mingw-arb.sh
# (lib/libarb.a, ...), found through the CMAKE_FIND_ROOT_PATH of
# cmake/mingw-w64-x86_64.cmake. FLINT runs threads of its own, so Arb::Arb
# links the platform's threads library too.
include(FindPackageHandleStandardArgs)

set(Arb_LINUX_PREFIX /var/cache/rootfinder/linux-arb CACHE PATH
  "The static libraries of scripts/build-linux-arb.sh, taken when there")
set(Arb_STATIC_LINUX FALSE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
   AND EXISTS "${Arb_LINUX_PREFIX}/lib/libarb.a" AND EXISTS "${Arb_LINUX_PREFIX}/include/arb.h")
  set(Arb_STATIC_LINUX TRUE)
endif()
# The libraries found at the last configure are kept only if they are of
# the kind wanted now: the prefix's while it is there, else not.
set(Arb_static_library "${Arb_LINUX_PREFIX}/lib/libarb.a")
# Stale: a static library where Debian's are wanted, or another library
# than the prefix's where the prefix's are.
set(Arb_stale FALSE)
if(Arb_STATIC_LINUX AND NOT Arb_LIBRARY STREQUAL Arb_static_library)
  set(Arb_stale TRUE)
elseif(NOT Arb_STATIC_LINUX AND NOT CMAKE_CROSSCOMPILING AND Arb_LIBRARY MATCHES "\\.a$")
  set(Arb_stale TRUE)
endif()
if(DEFINED Arb_LIBRARY AND Arb_stale)
  foreach(variable Arb_INCLUDE_DIR Arb_LIBRARY Arb_FLINT_LIBRARY Arb_MPFR_LIBRARY Arb_GMP_LIBRARY)
    unset(${variable} CACHE)
  endforeach()
endif()

if(Arb_STATIC_LINUX)
  set(prefix_only PATHS "${Arb_LINUX_PREFIX}" NO_DEFAULT_PATH)
  find_path(Arb_INCLUDE_DIR NAMES arb.h PATH_SUFFIXES include ${prefix_only})
  find_library(Arb_LIBRARY NAMES libarb.a PATH_SUFFIXES lib ${prefix_only})
  find_library(Arb_FLINT_LIBRARY NAMES libflint.a PATH_SUFFIXES lib ${prefix_only})
  find_library(Arb_MPFR_LIBRARY NAMES libmpfr.a PATH_SUFFIXES lib ${prefix_only})
  find_library(Arb_GMP_LIBRARY NAMES libgmp.a PATH_SUFFIXES lib ${prefix_only})
  unset(prefix_only)
  # What is linked is what was found, whatever was asked for.
  if(NOT Arb_LIBRARY STREQUAL Arb_static_library)
    set(Arb_STATIC_LINUX FALSE)
  endif()
else()
  find_path(Arb_INCLUDE_DIR NAMES arb.h)
  # Debian names Arb's library flint-arb; Arb's own build names it arb.
  find_library(Arb_LIBRARY NAMES flint-arb arb)
  find_library(Arb_FLINT_LIBRARY NAMES flint)
  find_library(Arb_MPFR_LIBRARY NAMES mpfr)
  find_library(Arb_GMP_LIBRARY NAMES gmp)
endif()

if(Arb_INCLUDE_DIR AND EXISTS "${Arb_INCLUDE_DIR}/arb.h")
  file(STRINGS "${Arb_INCLUDE_DIR}/arb.h" Arb_VERSION_LINE REGEX "^#define ARB_VERSION \"[0-9.]+\"")
  string(REGEX REPLACE "^#define ARB_VERSION \"([0-9.]+)\".*" "\\1" Arb_VERSION "${Arb_VERSION_LINE}")
  unset(Arb_VERSION_LINE)
endif()

find_package_handle_standard_args(Arb
  REQUIRED_VARS Arb_LIBRARY Arb_FLINT_LIBRARY Arb_MPFR_LIBRARY Arb_GMP_LIBRARY Arb_INCLUDE_DIR
  VERSION_VAR Arb_VERSION)

if(Arb_FOUND AND NOT TARGET Arb::Arb)
  find_package(Threads REQUIRED)
  add_library(Arb::Arb UNKNOWN IMPORTED)
  set_target_properties(Arb::Arb PROPERTIES
    IMPORTED_LOCATION "${Arb_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Arb_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${Arb_FLINT_LIBRARY};${Arb_MPFR_LIBRARY};${Arb_GMP_LIBRARY};Threads::Threads")
endif()

unset(Arb_static_library)
unset(Arb_stale)
mark_as_advanced(Arb_INCLUDE_DIR Arb_LIBRARY Arb_FLINT_LIBRARY Arb_MPFR_LIBRARY Arb_GMP_LIBRARY)
