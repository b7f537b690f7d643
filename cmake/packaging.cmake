# Install rules and the Debian package: the program, its desktop entry, icon, file type for
# .vtl action sets, man page and the documents Debian asks for.
include(GNUInstallDirs)

# Directories the install creates get the usual modes whatever the umask of the builder.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(vantorello_data ${PROJECT_SOURCE_DIR}/data)
set(vantorello_gendata ${PROJECT_BINARY_DIR}/data)

if(TARGET vantorello)
    install(TARGETS vantorello RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# KWin lends its fake input only to a program whose entry names the protocol and the
# program by its full path: the prefix the install has (the package's is /usr) goes in then.
install(CODE "
    file(READ \"${vantorello_data}/vantorello.desktop\" entry)
    string(REPLACE \"@BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" entry
           \"\${entry}\")
    file(WRITE \"${vantorello_gendata}/vantorello.desktop\" \"\${entry}\")")
install(FILES ${vantorello_gendata}/vantorello.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${vantorello_data}/vantorello.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${vantorello_data}/vantorello.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The man page and the changelog carry the version and are compressed at maximum with no
# timestamp (-n), as Debian wants and so that two builds give the same bytes.
configure_file(${vantorello_data}/vantorello.1.in ${vantorello_gendata}/vantorello.1 @ONLY)
configure_file(${vantorello_data}/changelog.in ${vantorello_gendata}/changelog @ONLY)
add_custom_command(
    OUTPUT ${vantorello_gendata}/vantorello.1.gz ${vantorello_gendata}/changelog.gz
    COMMAND gzip -9 -n -k -f vantorello.1 changelog
    DEPENDS ${vantorello_gendata}/vantorello.1 ${vantorello_gendata}/changelog
    WORKING_DIRECTORY ${vantorello_gendata}
    VERBATIM)
add_custom_target(vantorello_docs ALL
                  DEPENDS ${vantorello_gendata}/vantorello.1.gz ${vantorello_gendata}/changelog.gz)
install(FILES ${vantorello_gendata}/vantorello.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${vantorello_gendata}/changelog.gz ${vantorello_data}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

file(GLOB vantorello_examples ${PROJECT_SOURCE_DIR}/examples/*.vtl)
if(vantorello_examples)
    install(FILES ${vantorello_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorello)
set(CPACK_PACKAGE_VENDOR "Vantorello developers")
set(CPACK_PACKAGE_CONTACT "Vantorello developers <info@vantorello.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vantorello.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "repeat a short list of clicks, typed text and waits")
# Wrapped by hand: CPack keeps the lines as written and Debian wants them within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Vantorello keeps a short list of numbered actions: a screen position and
what to do there (nothing, a left, right or middle click, a double click, or
typing a line of text), a wait afterwards, fixed or random, and an optional
tremble of the pointer while it waits. A run cycles through the active actions
once a second and sends real pointer, mouse and keyboard input to whatever
application lies under the pointer; F6 starts and stops it from any window.

Action sets are saved as small .vtl text files, which the desktop opens in the
program on a double click. Input goes through the X Test extension, so on a
Wayland session it reaches only X11 applications.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantorello developers <info@vantorello.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its X11 platform plugin at run time, so shlibdeps cannot see that it is needed;
# the windows ask for Liberation Sans by name; xdg-open serves the website button of the
# about window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
