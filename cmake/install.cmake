# Install rules: the saver, the idle start and the picture tool, their manual pages, the
# autostart entry of the idle start, and what XScreenSaver's users need to list the saver among
# its display modes (README.md, "On the desktop"). Two components, the two Debian packages:
# "saver" (the saver, kovashow-idle, cbmtool's pack, unpack and check) and "import" (the photo
# worker cbmtool import runs, which needs libvips, libimagequant and ICU).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME saver)

# The programs of the import component; every other program is the saver's.
set(kovashow_import_programs cbmtool-photo-worker)

get_property(kovashow_install_targets GLOBAL PROPERTY KOVASHOW_INSTALL_TARGETS)
list(APPEND kovashow_install_targets kovashow kovashow-idle cbmtool)
list(REMOVE_DUPLICATES kovashow_install_targets)
foreach(program ${kovashow_install_targets})
  if(TARGET ${program})
    set(component saver)
    if(program IN_LIST kovashow_import_programs)
      set(component import)
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  endif()
endforeach()

# Manual pages, compressed as Debian keeps them (gzip -n: no name or time stamp inside, so the
# same page gives the same bytes).
set(kovashow_xscreensaver_files ${PROJECT_SOURCE_DIR}/tools/xscreensaver)
set(kovashow_idle_files ${PROJECT_SOURCE_DIR}/platform/idle)
set(kovashow_cbmtool_files ${PROJECT_SOURCE_DIR}/tools/cbmtool)
set(kovashow_manual_pages
    saver ${kovashow_xscreensaver_files}/kovashow.1
    saver ${kovashow_idle_files}/kovashow-idle.1
    saver ${kovashow_cbmtool_files}/cbmtool.1
    saver ${kovashow_cbmtool_files}/cbmtool-check.1
    import ${kovashow_cbmtool_files}/cbmtool-import.1
    import ${kovashow_cbmtool_files}/cbmtool-photo-worker.1)
set(kovashow_compressed_pages)
while(kovashow_manual_pages)
  list(POP_FRONT kovashow_manual_pages component page)
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND gzip -9nc ${page} > ${compressed}
                     DEPENDS ${page} VERBATIM)
  list(APPEND kovashow_compressed_pages ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endwhile()
add_custom_target(kovashow_manual_pages ALL DEPENDS ${kovashow_compressed_pages})

# The description xscreensaver-settings shows; it reads it from its own configuration folder,
# which is this one when the prefix is /usr.
install(FILES ${kovashow_xscreensaver_files}/kovashow.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(CODE "set(kovashow_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(kovashow_datadir \"${CMAKE_INSTALL_DATADIR}\")
set(kovashow_autostart_template \"${kovashow_idle_files}/kovashow-idle.desktop.in\")")
install(SCRIPT ${kovashow_xscreensaver_files}/write_programs_entry.cmake)
install(SCRIPT ${kovashow_idle_files}/write_autostart_entry.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
