# The Debian package: cpack -G DEB in the build tree makes velocitrone_<version>_<arch>.deb with
# everything under /usr and the library dependencies read from the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velocitrone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velocitrone developers")
set(CPACK_PACKAGE_CONTACT "${VELOCITRONE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "resource monitor with one-click remedies for the desktop")
# The install rules see the real prefix (/usr) and stage through DESTDIR, so the launcher's Exec
# names /usr/bin/velocitrone.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_PACKAGE_NAME velocitrone)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELOCITRONE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${VELOCITRONE_WEB_HOST}/products/velocitrone/")
# The long description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velocitrone watches the processor, memory, swap, network and disk load, the
running processes and their windows and the programs started at log-on, and
offers one-click remedies: RAM recovery, crash recovery, priority rules, a
startup manager and optimizers of the network and browser settings.

It runs behind a tray icon with live resource bars and has terminal modes
for scripts.")
include(CPack)
