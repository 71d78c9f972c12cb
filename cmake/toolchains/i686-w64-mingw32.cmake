# Cross-builds the 32-bit Windows library (talvekuni.dll, its import library and the tests)
# with Debian's MinGW-w64 compilers:
#   cmake -S . -B build-windows --toolchain cmake/toolchains/i686-w64-mingw32.cmake
# The compilers of the posix thread model are taken because only they give the tests
# std::thread and std::mutex with GCC 12; the library itself uses the system's own locks.
# cmake/windows.cmake holds what the project does on a Windows target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(mingw_prefix i686-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)
set(CMAKE_OBJDUMP ${mingw_prefix}-objdump)

# Libraries and headers come from the target's tree, programs run during the build from the
# build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
