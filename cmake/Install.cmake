# Install rules: the two programs, their manual pages, the documentation, the menu entry with its icon and
# the software-centre description. Every destination is relative, so the Debian package can place them under
# its own prefix.

install(TARGETS velmotra-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VELMOTRA_GUI)
    install(TARGETS velmotra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES assets/org.velmotra.Velmotra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(assets/org.velmotra.Velmotra.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/org.velmotra.Velmotra.metainfo.xml @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.velmotra.Velmotra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(DIRECTORY assets/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The README keeps its links into docs/ working where it is installed.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages, compressed as Debian wants them. The console's is its --help with a frame around it, so it
# never falls behind the program; the window program's is written by hand.
find_program(VELMOTRA_GZIP gzip REQUIRED)
set(manuals ${CMAKE_CURRENT_BINARY_DIR}/velmotra-cli.1.gz)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/velmotra-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:velmotra-cli> -DVERSION=${PROJECT_VERSION}
            -DTEMPLATE=${PROJECT_SOURCE_DIR}/assets/velmotra-cli.1.in
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/velmotra-cli.1 -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND ${VELMOTRA_GZIP} -9nf ${CMAKE_CURRENT_BINARY_DIR}/velmotra-cli.1
    DEPENDS velmotra-cli ${PROJECT_SOURCE_DIR}/assets/velmotra-cli.1.in ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    VERBATIM)
if(VELMOTRA_GUI)
    list(APPEND manuals ${CMAKE_CURRENT_BINARY_DIR}/velmotra.1.gz)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/velmotra.1.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/velmotra.1 ${CMAKE_CURRENT_BINARY_DIR}
        COMMAND ${VELMOTRA_GZIP} -9nf ${CMAKE_CURRENT_BINARY_DIR}/velmotra.1
        DEPENDS ${PROJECT_SOURCE_DIR}/assets/velmotra.1
        VERBATIM)
endif()
add_custom_target(velmotra_manuals ALL DEPENDS ${manuals})
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
