# Cross-build for 32-bit Windows with Debian's mingw-w64; programs built this
# way run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Self-contained executables: no mingw run-time DLLs to ship or find.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# pkg-config finds the libraries built for this target only: Debian's
# mingw-w64 packages, and the static cairo, pixman and libpng that
# scripts/windows-libs.sh builds, given as -DMAZE_WINDOWS_LIBS=PREFIX.
# The compiler checks read this file too: they get the same prefix, so that
# the last reading leaves the same path.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MAZE_WINDOWS_LIBS)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/i686-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
if(MAZE_WINDOWS_LIBS)
  set(ENV{PKG_CONFIG_LIBDIR} "${MAZE_WINDOWS_LIBS}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${MAZE_WINDOWS_LIBS})
endif()
