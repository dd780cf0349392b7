# SPDX-License-Identifier: MIT
# Installation: the program goes to <prefix>/lib/wordloom; what it looks for beside
# itself (cursors, icon, sample word files, translations) to <prefix>/share/wordloom, reached through
# links in lib/wordloom; small launchers in <prefix>/bin; the desktop entry, the AppStream
# metainfo, the icons and the copyright file where the desktop and Debian look for them
# (the package's debhelper adds the changelog and lintian's overrides). The Debian package (debian/) is built from the same rules.
include(GNUInstallDirs)
set(WORDLOOM_APP_DIR lib/wordloom)
set(WORDLOOM_DATA_DIR ${CMAKE_INSTALL_DATADIR}/wordloom)
set(WORDLOOM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/wordloom)
find_program(GZIP_PROGRAM gzip REQUIRED)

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

# The hand pointer, the drag cursor, the window icon and the sample word files are the
# same on every architecture, so they live in share/wordloom. The program looks for them
# in its own folder, where relative links lead to them (under any prefix).
set(data_files HAND-M.CUR drag.ico wordloom.ico)
list(TRANSFORM data_files PREPEND ${PROJECT_SOURCE_DIR}/resources/ OUTPUT_VARIABLE data_paths)
install(FILES ${data_paths} DESTINATION ${WORDLOOM_DATA_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Samples DESTINATION ${WORDLOOM_DATA_DIR})
# The window's translations, as the build compiled them (none without lrelease: the
# window is English only then, and its link leads nowhere).
if(WORDLOOM_QM_FILES)
    install(FILES ${WORDLOOM_QM_FILES} DESTINATION ${WORDLOOM_DATA_DIR}/translations)
endif()
file(RELATIVE_PATH DATA_DIR_FROM_APP_DIR ${CMAKE_INSTALL_PREFIX}/${WORDLOOM_APP_DIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/wordloom)
set(app_links)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/app-links)
foreach(name IN LISTS data_files ITEMS Samples translations)
    file(CREATE_LINK ${DATA_DIR_FROM_APP_DIR}/${name} ${CMAKE_BINARY_DIR}/app-links/${name}
         SYMBOLIC)
    list(APPEND app_links ${CMAKE_BINARY_DIR}/app-links/${name})
endforeach()
# install(FILES) copies a link as a link.
install(FILES ${app_links} DESTINATION ${WORDLOOM_APP_DIR})

# Desktop entry, metainfo and icons, all named by the application id.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${WORDLOOM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo's addresses are the build settings', written as XML text.
foreach(setting HOMEPAGE BUG_TRACKER SCREENSHOT)
    set(address "${WORDLOOM_PACKAGE_${setting}}")
    if(setting STREQUAL "HOMEPAGE")
        set(address "${WORDLOOM_HOMEPAGE}")
    endif()
    string(REPLACE "&" "&amp;" address "${address}")
    string(REPLACE "<" "&lt;" address "${address}")
    string(REPLACE ">" "&gt;" address "${address}")
    set(WORDLOOM_METAINFO_${setting} "${address}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/${WORDLOOM_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${WORDLOOM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${WORDLOOM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/wordloom-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${WORDLOOM_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/wordloom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${WORDLOOM_APP_ID}.svg)

# The man pages are installed compressed, as Debian has them: gzip -9n, without name or
# time stamp, so that a rebuild gives the same bytes. The changelog and
# the metainfo are read at configure time: a new changelog entry must carry the
# project's version, and so must the metainfo's release list.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/debian/changelog
             ${PROJECT_SOURCE_DIR}/packaging/${WORDLOOM_APP_ID}.metainfo.xml.in)
if(NOT changelog_head MATCHES "^wordloom \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "debian/changelog does not begin with version ${PROJECT_VERSION}: "
                        "${changelog_head}")
endif()
file(READ ${PROJECT_SOURCE_DIR}/packaging/${WORDLOOM_APP_ID}.metainfo.xml.in metainfo)
if(NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\"")
    message(FATAL_ERROR "the metainfo's releases do not list version ${PROJECT_VERSION}")
endif()

set(compressed_dir ${CMAKE_BINARY_DIR}/compressed)
set(compressed)
# wordloom_compressed(SOURCE NAME): SOURCE gzipped to ${compressed_dir}/NAME.gz.
function(wordloom_compressed source name)
    set(out ${compressed_dir}/${name}.gz)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${compressed_dir}/${name}
                       COMMAND ${GZIP_PROGRAM} -9nf ${compressed_dir}/${name}
                       DEPENDS ${source} VERBATIM)
    set(compressed ${compressed} ${out} PARENT_SCOPE)
endfunction()

# The copyright file names the project's source at the home page of the build settings.
file(READ ${PROJECT_SOURCE_DIR}/debian/copyright copyright)
string(REGEX REPLACE "\nSource: [^\n]*" "\nSource: ${WORDLOOM_HOMEPAGE}" copyright "${copyright}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright "${copyright}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/debian/copyright)
# The changelog is Debian's, and the package's debhelper installs it.
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${WORDLOOM_DOC_DIR})

# Man pages and bash completion of the commands, as the tree has them (looked for again
# at every build, so pages added later are not missed).
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
foreach(page IN LISTS man_pages)
    get_filename_component(name ${page} NAME)
    wordloom_compressed(${page} ${name})
    install(FILES ${compressed_dir}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
file(GLOB completions CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/completion/*)
if(completions)
    install(FILES ${completions}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
add_custom_target(wordloom_compressed ALL DEPENDS ${compressed})

if(WORDLOOM_TESTS)
    # Installs into a scratch folder and checks the layout, the launchers and the desktop
    # entry (skipped, code 77, when desktop-file-validate is not installed).
    add_test(NAME install_layout
             COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/check_install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_layout PROPERTIES SKIP_RETURN_CODE 77 LABELS slow
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    # Configures the tree afresh: the package's maintainer follows the support address.
    # The scratch configure finds Qt and the tools as this build did.
    add_test(NAME build_settings
             COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/check_settings.sh -G "${CMAKE_GENERATOR}"
                     "-DCMAKE_PREFIX_PATH=${CMAKE_PREFIX_PATH}")
    set_tests_properties(build_settings PROPERTIES LABELS slow)
endif()

# The fields of the Debian package that come from the build settings; debian/rules hands
# them to dh_gencontrol.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package-fields
     CONTENT "Maintainer=${WORDLOOM_PACKAGE_MAINTAINER}\nHomepage=${WORDLOOM_HOMEPAGE}\n\
BugTracker=${WORDLOOM_PACKAGE_BUG_TRACKER}\nScreenshot=${WORDLOOM_PACKAGE_SCREENSHOT}\n")
