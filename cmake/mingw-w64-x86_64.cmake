# Cross-builds 64-bit Windows programs with Debian's MinGW-w64 GCC (POSIX
# thread model, package g++-mingw-w64-x86-64-posix). The executables are
# linked statically, so they need nothing beyond the system's own DLLs, and
# run under Wine when CMake or CTest runs them here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# The system's MinGW-w64 files; the static Qt for MinGW (with Qt SVG and
# QCustomPlot) that scripts/build-mingw-qt.sh builds and keeps there, whose
# code generators (moc, uic, rcc) are the host's own Qt tools; and the
# static GMP, MPFR, FLINT and Arb of scripts/build-mingw-arb.sh, found by
# cmake/FindArb.cmake; the static zlib and libxlsxwriter of
# scripts/build-mingw-xlsxwriter.sh, found by cmake/FindXlsxWriter.cmake;
# the static giflib of scripts/build-mingw-giflib.sh, found by CMake's FindGIF.
set(ROOTFINDER_MINGW_QT /var/cache/rootfinder/mingw-qt)
set(ROOTFINDER_MINGW_ARB /var/cache/rootfinder/mingw-arb)
set(ROOTFINDER_MINGW_XLSXWRITER /var/cache/rootfinder/mingw-xlsxwriter)
set(ROOTFINDER_MINGW_GIFLIB /var/cache/rootfinder/mingw-giflib)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${ROOTFINDER_MINGW_QT} ${ROOTFINDER_MINGW_ARB}
  ${ROOTFINDER_MINGW_XLSXWRITER} ${ROOTFINDER_MINGW_GIFLIB})
set(QT_HOST_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
