# Installation: the program and everything it looks for in its own folder go to
# <prefix>/lib/wordloom; small launchers in <prefix>/bin; the desktop entry and the
# icon where the desktop finds them. CPack turns the same rules into a Debian package.
include(GNUInstallDirs)
set(WORDLOOM_APP_DIR lib/wordloom)

install(TARGETS wordloom RUNTIME DESTINATION ${WORDLOOM_APP_DIR})
set(launchers wordloom)
if(TARGET wordloom-generate)
    install(TARGETS wordloom-generate RUNTIME DESTINATION ${WORDLOOM_APP_DIR})
    list(APPEND launchers wordloom-generate)
endif()
foreach(NAME IN LISTS launchers)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/launcher.in
                   ${CMAKE_BINARY_DIR}/launchers/${NAME} @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/${NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

foreach(f HAND-M.CUR drag.ico wordloom.ico)
    if(EXISTS ${PROJECT_SOURCE_DIR}/resources/${f})
        install(FILES ${PROJECT_SOURCE_DIR}/resources/${f} DESTINATION ${WORDLOOM_APP_DIR})
    endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Samples DESTINATION ${WORDLOOM_APP_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/wordloom.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
    set(icon ${PROJECT_SOURCE_DIR}/packaging/icons/wordloom-${size}.png)
    if(EXISTS ${icon})
        install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME wordloom.png)
    endif()
endforeach()
if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/icons/wordloom.svg)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/wordloom.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordloom)
set(CPACK_PACKAGE_VENDOR "Calderwick")
set(CPACK_PACKAGE_CONTACT "Calderwick <support@calderwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Random sentences from word lists kept in text files")
set(CPACK_PACKAGE_DESCRIPTION
    "Wordloom Phrase Weaver Working From Word Lists Kit picks one random line from each of\n"
    "an ordered list of word files and joins them into sentences, which can be saved as a\n"
    "text file, as one comma-delimited line, or copied to the clipboard.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries the programs link: the platform plugins Qt loads at run time
# and the metric-compatible Arial the window is laid out in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
