# Builds the browser page with Debian's Emscripten:
#   cmake --preset web
# Debian's emcc runs its helpers with the system's Python and node, and node
# finds Debian's JavaScript modules (acorn) only under /usr/share/nodejs; every
# compile and link is started with both set, so a plain make works too.
set(emscripten_environment NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3)
set(ENV{NODE_PATH} /usr/share/nodejs)
set(ENV{EMSDK_PYTHON} /usr/bin/python3)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

foreach(language C CXX)
    set(CMAKE_${language}_COMPILER_LAUNCHER env ${emscripten_environment})
    set(CMAKE_${language}_LINKER_LAUNCHER env ${emscripten_environment})
endforeach()

# fast_float, header-only, from the host's package: see host-fast-float/.
set(FastFloat_DIR ${CMAKE_CURRENT_LIST_DIR}/host-fast-float)
