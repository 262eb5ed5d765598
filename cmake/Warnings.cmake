# The warnings everything we compile gets, as errors where ZR_WARNINGS_AS_ERRORS asks for it;
# third-party headers come in as system headers. (C++ only: the resource compiler of the Windows
# build takes no such options.)
add_library(zr_warnings INTERFACE)
target_compile_options(zr_warnings INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic>")
if(ZR_WARNINGS_AS_ERRORS)
    target_compile_options(zr_warnings INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
endif()

if(ZR_SANITIZE)
    # GCC's flow analysis misreads sanitizer instrumentation as uninitialised reads (for
    # example inside std::variant's move); that warning stays on in the plain builds.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(zr_warnings INTERFACE -Wno-maybe-uninitialized)
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ZR_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if(ZR_FUZZ)
    # Everything is instrumented for the fuzzer; the fuzz targets link its driver.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
