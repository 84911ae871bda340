# Finds libxlsxwriter, which writes the iteration table's .xlsx files, and
# the zlib it compresses them with. Gives the imported target
# XlsxWriter::XlsxWriter, which links both; XlsxWriter_VERSION from
# xlsxwriter.h; XlsxWriter_EXACT_NUMBERS, true when the library writes every
# double with digits that read back as that double, in any locale of the C
# library (emyg_dtoa, its USE_DTOA_LIBRARY); and XlsxWriter_STATIC_LINUX,
# true when it is the library of scripts/build-linux-xlsxwriter.sh. The
# target gives the code linked with it XlsxWriter_EXACT_NUMBERS as the
# compile definition ROOTFINDER_XLSX_EXACT_NUMBERS (1 or 0).
#
# On Linux, when its prefix is there: the static, position-independent
# library of scripts/build-linux-xlsxwriter.sh (XlsxWriter_LINUX_PREFIX, by
# default its cache /var/cache/rootfinder/linux-xlsxwriter:
# lib/libxlsxwriter.a, include/xlsxwriter.h, ...), with exact numbers, and
# the system's shared zlib (zlib1g-dev). Otherwise Debian's libxlsxwriter-dev
# (<xlsxwriter.h>, the shared library xlsxwriter) and zlib1g-dev; it writes
# numbers with printf's "%.16G", in the C library's locale (16 digits, and
# a decimal comma under a comma LC_NUMERIC). Which of the two is looked for
# again at each configure, so that a prefix made (or removed) after the
# first one is taken (or left). For MinGW-w64: the static libraries of
# scripts/build-mingw-xlsxwriter.sh (lib/libxlsxwriter.a, lib/libz.a), found
# through the CMAKE_FIND_ROOT_PATH of cmake/mingw-w64-x86_64.cmake, with
# exact numbers, which take file names in UTF-8; their headers need no
# define for static linking.
include(FindPackageHandleStandardArgs)

set(XlsxWriter_LINUX_PREFIX /var/cache/rootfinder/linux-xlsxwriter CACHE PATH
  "The static library of scripts/build-linux-xlsxwriter.sh, taken when there")
set(XlsxWriter_STATIC_LINUX FALSE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
   AND EXISTS "${XlsxWriter_LINUX_PREFIX}/lib/libxlsxwriter.a"
   AND EXISTS "${XlsxWriter_LINUX_PREFIX}/include/xlsxwriter.h")
  set(XlsxWriter_STATIC_LINUX TRUE)
endif()
# The library found at the last configure is kept only if it is of the kind
# wanted now: the prefix's while it is there, else not. Stale: a static
# library where Debian's is wanted, or another one than the prefix's where
# the prefix's is.
set(XlsxWriter_static_library "${XlsxWriter_LINUX_PREFIX}/lib/libxlsxwriter.a")
set(XlsxWriter_stale FALSE)
if(XlsxWriter_STATIC_LINUX AND NOT XlsxWriter_LIBRARY STREQUAL XlsxWriter_static_library)
  set(XlsxWriter_stale TRUE)
elseif(NOT XlsxWriter_STATIC_LINUX AND NOT CMAKE_CROSSCOMPILING AND XlsxWriter_LIBRARY MATCHES "\\.a$")
  set(XlsxWriter_stale TRUE)
endif()
if(DEFINED XlsxWriter_LIBRARY AND XlsxWriter_stale)
  unset(XlsxWriter_INCLUDE_DIR CACHE)
  unset(XlsxWriter_LIBRARY CACHE)
endif()

if(XlsxWriter_STATIC_LINUX)
  set(prefix_only PATHS "${XlsxWriter_LINUX_PREFIX}" NO_DEFAULT_PATH)
  find_path(XlsxWriter_INCLUDE_DIR NAMES xlsxwriter.h PATH_SUFFIXES include ${prefix_only})
  find_library(XlsxWriter_LIBRARY NAMES libxlsxwriter.a PATH_SUFFIXES lib ${prefix_only})
  unset(prefix_only)
  find_library(XlsxWriter_ZLIB_LIBRARY NAMES z zlib)
  # What is linked is what was found, whatever was asked for.
  if(XlsxWriter_LIBRARY STREQUAL XlsxWriter_static_library)
    set(XlsxWriter_EXACT_NUMBERS TRUE)
  else()
    set(XlsxWriter_STATIC_LINUX FALSE)
    set(XlsxWriter_EXACT_NUMBERS FALSE)
  endif()
elseif(WIN32)
  find_path(XlsxWriter_INCLUDE_DIR xlsxwriter.h)
  # The static libraries only: never a DLL's import library.
  find_library(XlsxWriter_LIBRARY NAMES libxlsxwriter.a)
  find_library(XlsxWriter_ZLIB_LIBRARY NAMES libz.a)
  set(XlsxWriter_EXACT_NUMBERS TRUE)
else()
  find_path(XlsxWriter_INCLUDE_DIR xlsxwriter.h)
  find_library(XlsxWriter_LIBRARY NAMES xlsxwriter)
  find_library(XlsxWriter_ZLIB_LIBRARY NAMES z zlib)
  set(XlsxWriter_EXACT_NUMBERS FALSE)
endif()

if(XlsxWriter_INCLUDE_DIR AND EXISTS "${XlsxWriter_INCLUDE_DIR}/xlsxwriter.h")
  file(STRINGS "${XlsxWriter_INCLUDE_DIR}/xlsxwriter.h" XlsxWriter_version_line
    REGEX "^#define LXW_VERSION \"[0-9.]+\"")
  string(REGEX REPLACE "^#define LXW_VERSION \"([0-9.]+)\".*" "\\1" XlsxWriter_VERSION
    "${XlsxWriter_version_line}")
endif()

find_package_handle_standard_args(XlsxWriter
  REQUIRED_VARS XlsxWriter_LIBRARY XlsxWriter_ZLIB_LIBRARY XlsxWriter_INCLUDE_DIR
  VERSION_VAR XlsxWriter_VERSION)

if(XlsxWriter_FOUND AND NOT TARGET XlsxWriter::XlsxWriter)
  if(XlsxWriter_EXACT_NUMBERS)
    set(XlsxWriter_exact 1)
  else()
    set(XlsxWriter_exact 0)
  endif()
  add_library(XlsxWriter::XlsxWriter UNKNOWN IMPORTED)
  set_target_properties(XlsxWriter::XlsxWriter PROPERTIES
    IMPORTED_LOCATION "${XlsxWriter_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${XlsxWriter_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${XlsxWriter_ZLIB_LIBRARY}"
    INTERFACE_COMPILE_DEFINITIONS "ROOTFINDER_XLSX_EXACT_NUMBERS=${XlsxWriter_exact}")
  unset(XlsxWriter_exact)
  # Said once, and again when it changes (find_package_message).
  if(XlsxWriter_STATIC_LINUX)
    string(CONCAT XlsxWriter_kind "libxlsxwriter ${XlsxWriter_VERSION}: the static library of "
      "${XlsxWriter_LINUX_PREFIX} (scripts/build-linux-xlsxwriter.sh), numbers written exactly")
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    string(CONCAT XlsxWriter_kind "libxlsxwriter ${XlsxWriter_VERSION}: Debian's shared library, "
      "which writes numbers with 16 digits in the C library's locale; sudo "
      "scripts/build-linux-xlsxwriter.sh builds the static one into ${XlsxWriter_LINUX_PREFIX}, "
      "taken at the next configure")
  endif()
  if(XlsxWriter_kind)
    find_package_message(XlsxWriter_kind "${XlsxWriter_kind}" "[${XlsxWriter_LIBRARY}]")
  endif()
  unset(XlsxWriter_kind)
endif()

unset(XlsxWriter_static_library)
unset(XlsxWriter_stale)
mark_as_advanced(XlsxWriter_INCLUDE_DIR XlsxWriter_LIBRARY XlsxWriter_ZLIB_LIBRARY)
