# The Debian package (./run package: cpack -G DEB in build/): what the install rules put under
# /usr, with the run-time dependencies dpkg-shlibdeps finds in the programs' libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovashow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slide-show screen saver")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A picture slide-show screen saver: full screen and black, it shows the pictures of a\n\
catalogue one after another with their titles, ends on a key, a click or a mouse movement,\n\
can ask for a password first, and has its own set-up dialog. kovashow-idle starts it after a\n\
time without input; cbmtool packs and unpacks its pictures and makes a show from photos.\n\
It also runs as one of XScreenSaver's display modes.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "kovashow developers <kovashow@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The saver's text needs a font that fontconfig finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
# The autostart entry in /etc is the administrator's to edit or delete: a conffile, kept by
# "apt-get remove" and removed by "apt-get purge".
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/deb/conffiles)
include(CPack)
