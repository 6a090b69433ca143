# The Debian packages (./run package: cpack -G DEB in build/), one for each install component:
# kovashow (the saver, kovashow-idle, cbmtool's pack, unpack and check) and kovashow-import
# (cbmtool import's photo worker, with libvips, libimagequant and ICU), which depends on the
# first. The run-time dependencies are those dpkg-shlibdeps finds in each package's programs.
include(GNUInstallDirs)

# The one place that names the maintainer: the packages' control files and their changelog.
set(KOVASHOW_MAINTAINER "kovashow developers <kovashow-devel@lists.example.org>"
    CACHE STRING "The maintainer of the Debian packages: NAME <ADDRESS>")

set(kovashow_deb_files ${CMAKE_CURRENT_LIST_DIR}/deb)
configure_file(${kovashow_deb_files}/changelog.in ${CMAKE_BINARY_DIR}/deb/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/deb/changelog.gz
                   COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/deb/changelog >
                           ${CMAKE_BINARY_DIR}/deb/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog VERBATIM)
add_custom_target(kovashow_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog.gz)

# Each package's own copyright and changelog, in /usr/share/doc/PACKAGE, and its lintian
# overrides (each with its reason in the file).
foreach(component saver import)
  set(package kovashow)
  if(component STREQUAL import)
    set(package kovashow-import)
  endif()
  install(FILES ${kovashow_deb_files}/copyright ${CMAKE_BINARY_DIR}/deb/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  if(EXISTS ${kovashow_deb_files}/${package}.lintian-overrides)
    install(FILES ${kovashow_deb_files}/${package}.lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package}
            COMPONENT ${component})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL saver import)
set(CPACK_PACKAGE_NAME kovashow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KOVASHOW_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_SAVER_PACKAGE_NAME kovashow)
set(CPACK_COMPONENT_SAVER_DESCRIPTION "picture slide-show screen saver
A picture slide-show screen saver: full screen and black, it shows the
pictures of a catalogue one after another with their titles, ends on a
key, a click or a mouse movement, can ask for a password first, and has
its own set-up dialog. kovashow-idle starts it after a time without
input; cbmtool packs, unpacks and checks its pictures. It also runs as
one of XScreenSaver's display modes.
.
To make a show from photos (cbmtool import), install kovashow-import.")
# The saver's text needs a font that fontconfig finds.
set(CPACK_DEBIAN_SAVER_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_SAVER_PACKAGE_SUGGESTS "kovashow-import, xscreensaver")
# The autostart entry in /etc is the administrator's to edit or delete: a conffile, kept by
# "apt-get remove" and removed by "apt-get purge".
set(CPACK_DEBIAN_SAVER_PACKAGE_CONTROL_EXTRA ${kovashow_deb_files}/conffiles)

set(CPACK_DEBIAN_IMPORT_PACKAGE_NAME kovashow-import)
set(CPACK_COMPONENT_IMPORT_DESCRIPTION "photo import for the kovashow screen saver
cbmtool import makes kovashow's slide show from photos (JPEG, PNG, WebP,
TIFF, GIF, HEIC, AVIF): upright, colour-managed, scaled down and padded
to the screen's shape, titled by their names, descriptions or dates. This
package holds the photo converter it runs, with the image libraries it
needs.")
set(CPACK_DEBIAN_IMPORT_PACKAGE_DEPENDS "kovashow (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_IMPORT_PACKAGE_SECTION graphics)
include(CPack)
