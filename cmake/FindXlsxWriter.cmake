# Finds libxlsxwriter, which writes the iteration table's .xlsx files, and
# the zlib it compresses them with. Gives the imported target
# XlsxWriter::XlsxWriter, which links both, and XlsxWriter_VERSION from
# xlsxwriter.h.
#
# On Linux: Debian's libxlsxwriter-dev (<xlsxwriter.h>, the shared library
# xlsxwriter) and zlib1g-dev; it writes numbers with printf's "%.16G", in
# the C library's locale. For MinGW-w64: the static libraries of
# scripts/build-mingw-xlsxwriter.sh (lib/libxlsxwriter.a, lib/libz.a), found
# through the CMAKE_FIND_ROOT_PATH of cmake/mingw-w64-x86_64.cmake, which
# write numbers with digits that read back as the same double, in any locale,
# and take file names in UTF-8; their headers need no define for static
# linking. XlsxWriter_EXACT_NUMBERS tells which of the two it is.
include(FindPackageHandleStandardArgs)

find_path(XlsxWriter_INCLUDE_DIR xlsxwriter.h)
if(WIN32)
  # The static libraries only: never a DLL's import library.
  find_library(XlsxWriter_LIBRARY NAMES libxlsxwriter.a)
  find_library(XlsxWriter_ZLIB_LIBRARY NAMES libz.a)
  set(XlsxWriter_EXACT_NUMBERS TRUE)
else()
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
  add_library(XlsxWriter::XlsxWriter UNKNOWN IMPORTED)
  set_target_properties(XlsxWriter::XlsxWriter PROPERTIES
    IMPORTED_LOCATION "${XlsxWriter_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${XlsxWriter_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${XlsxWriter_ZLIB_LIBRARY}")
endif()
mark_as_advanced(XlsxWriter_INCLUDE_DIR XlsxWriter_LIBRARY XlsxWriter_ZLIB_LIBRARY)
