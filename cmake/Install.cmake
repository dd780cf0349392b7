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

# The program finds its files beside its own executable, so it is started from there
# through a launcher; the launcher reaches the folder relative to itself.
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
    set(bin_dir ${CMAKE_INSTALL_BINDIR})
else()
    set(bin_dir ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
endif()
file(RELATIVE_PATH APP_DIR_FROM_BIN ${bin_dir} ${CMAKE_INSTALL_PREFIX}/${WORDLOOM_APP_DIR})
foreach(NAME IN LISTS launchers)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/launcher.in
                   ${CMAKE_BINARY_DIR}/launchers/${NAME} @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/${NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The hand pointer, the drag cursor and the window icon beside the program; the sample
# word files in Samples/ under it.
install(FILES ${PROJECT_SOURCE_DIR}/resources/HAND-M.CUR ${PROJECT_SOURCE_DIR}/resources/drag.ico
              ${PROJECT_SOURCE_DIR}/resources/wordloom.ico
        DESTINATION ${WORDLOOM_APP_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Samples DESTINATION ${WORDLOOM_APP_DIR})

# The manual pages, and bash completion for the batch command where bash-completion
# looks for it on demand.
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/wordloom.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET wordloom-generate)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/man/wordloom-generate.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/wordloom-generate
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/wordloom.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/wordloom-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME wordloom.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/wordloom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(WORDLOOM_TESTS)
    # Installs into a scratch folder and checks the layout, the launchers and the desktop
    # entry (skipped, code 77, when desktop-file-validate is not installed).
    add_test(NAME install_layout
             COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/check_install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_layout PROPERTIES SKIP_RETURN_CODE 77
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordloom)
set(CPACK_PACKAGE_VENDOR "Calderwick")
set(CPACK_PACKAGE_CONTACT "Calderwick <support@calderwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Random sentences from word lists kept in text files")
# One string: several arguments to set() would make a list, and its semicolons would end
# up in the package's description.
set(CPACK_PACKAGE_DESCRIPTION
    "Wordloom Phrase Weaver Working From Word Lists Kit picks one random line
from each of an ordered list of word files and joins them into sentences,
which can be saved as a text file, as one comma-delimited line, or copied
to the clipboard. wordloom-generate makes the same sentences without a
window, any number of them.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# The Qt libraries come from dpkg-shlibdeps (Debian's libqt6gui6 also carries the X11
# platform plugin and the ico image reader the cursors need). Beyond them: the
# metric-compatible Arial the window is laid out in, and Qt's Wayland platform plugin, so
# that on a Wayland desktop the window runs natively rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
