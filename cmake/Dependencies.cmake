# Debian packages (scripts/install-deps.sh installs them).
find_package(Threads REQUIRED)

if(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
    pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
    pkg_check_modules(DUKTAPE REQUIRED IMPORTED_TARGET duktape)
    find_package(nlohmann_json 3 REQUIRED)
    # Debian builds cpp-httplib as a shared library; its compile flags (TLS, compression) must
    # match the library's, so they come from pkg-config.
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
    add_library(zr_httplib INTERFACE)
    target_link_libraries(zr_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
    if(ZR_TESTS)
        find_package(GTest REQUIRED)
        find_package(benchmark REQUIRED)
    endif()
else()
    # Crypto++ for Windows is built from Debian's own source by scripts/build-cryptopp-mingw.sh.
    set(ZR_CRYPTOPP_MINGW_DIR "${CMAKE_BINARY_DIR}/cryptopp-mingw" CACHE PATH
        "Where scripts/build-cryptopp-mingw.sh left the Crypto++ objects for Windows")
    add_library(zr_cryptopp STATIC IMPORTED)
    set_target_properties(zr_cryptopp PROPERTIES
        IMPORTED_LOCATION "${ZR_CRYPTOPP_MINGW_DIR}/libcryptopp-hmac.a"
        INTERFACE_INCLUDE_DIRECTORIES "${ZR_CRYPTOPP_MINGW_DIR}/include"
        # The library was built with these; its users must see the same classes.
        INTERFACE_COMPILE_DEFINITIONS "CRYPTOPP_DISABLE_ASM;CRYPTOPP_NO_ASSIGN_TO_INTEGER")
    add_library(PkgConfig::CRYPTOPP ALIAS zr_cryptopp)
endif()
