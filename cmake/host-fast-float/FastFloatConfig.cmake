# fast_float for the Windows cross build. It is header-only, so Debian's
# package for the host serves Windows as well; but its own package file
# names /usr/include, where the host's C headers would then win over
# mingw-w64's. The build sees fast_float's folder alone instead.
set(host_fast_float /usr/include/fast_float)
if(NOT EXISTS ${host_fast_float}/fast_float.h)
    set(FastFloat_FOUND FALSE)
    set(FastFloat_NOT_FOUND_MESSAGE "${host_fast_float}/fast_float.h is missing: install libfast-float-dev")
    return()
endif()
if(NOT TARGET FastFloat::fast_float)
    set(fast_float_include ${CMAKE_BINARY_DIR}/host-fast-float)
    file(MAKE_DIRECTORY ${fast_float_include})
    file(CREATE_LINK ${host_fast_float} ${fast_float_include}/fast_float SYMBOLIC)
    add_library(FastFloat::fast_float INTERFACE IMPORTED)
    set_target_properties(FastFloat::fast_float PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${fast_float_include})
endif()
set(FastFloat_FOUND TRUE)
