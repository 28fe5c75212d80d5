# Cross-builds the 32-bit Windows program with Debian's mingw-w64:
#   cmake -S . -B build/windows --toolchain cmake/mingw-w64-i686.cmake
# The -posix compilers, since only their thread model has std::thread and
# std::mutex; linked statically, so the program needs none of the
# toolchain's DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(mingw_prefix i686-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# fast_float, header-only, from the host's package: see host-fast-float/.
set(FastFloat_DIR ${CMAKE_CURRENT_LIST_DIR}/host-fast-float)
