# The hardening Debian builds its packages with (dpkg-buildflags): fortified library calls, the
# stack protector, format checks, position-independent executables, and relocations that are
# bound at start and then made read-only (RELRO, BIND_NOW). Fortification needs an optimised
# build, and the sanitizer build leaves it out: the sanitizers intercept those calls themselves.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(NOT VELOCITRONE_SANITIZE)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
