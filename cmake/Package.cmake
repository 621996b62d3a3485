# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) makes velmotra_VERSION_ARCH.deb
# from the install rules. Its dependencies are read off the binaries by dpkg-shlibdeps; what no binary links
# but the program needs at run time is named below.

# Debian's documentation folder holds the copyright notice and a compressed changelog of the package.
configure_file(assets/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    COMMAND ${VELMOTRA_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
    VERBATIM)
add_custom_target(velmotra_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz assets/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmotra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmotra developers")
set(CPACK_PACKAGE_CONTACT "Velmotra developers <velmotra@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diagnostic tester for the control units of Russian-made cars")
# Debian wants the lines of the description within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Velmotra talks KWP2000 (ISO 14230) over a K-line adapter on a USB or serial
port with the control units of Russian-made cars (VAZ; GAZ/UAZ engines): it
detects what the car has, shows live engine data in tables and strip charts,
reads and clears faults, drives actuator tests, and diagnoses the immobilizer,
body electronics, power steering and airbag units. Every exchange is written
to a hex trace log. Without a car it talks to its built-in virtual car. Its
texts are Russian.

The package holds the windowed program velmotra, started from the menu, and
the console program velmotra-cli. Access to a serial port needs membership of
the dialout group.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt loads its display plugins at run time, which no binary links; the display font and Qt's Russian
# standard dialogs make the windows look as designed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dseg, qt6-translations-l10n")
include(CPack)
