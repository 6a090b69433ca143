# Install rules: the saver and the picture tool, their manual page, and what XScreenSaver's
# users need to list the saver among its display modes (README.md, "On the desktop").
include(GNUInstallDirs)

get_property(kovashow_install_targets GLOBAL PROPERTY KOVASHOW_INSTALL_TARGETS)
list(APPEND kovashow_install_targets kovashow cbmtool)
list(REMOVE_DUPLICATES kovashow_install_targets)
foreach(program ${kovashow_install_targets})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(kovashow_xscreensaver_files ${PROJECT_SOURCE_DIR}/tools/xscreensaver)
install(FILES ${kovashow_xscreensaver_files}/kovashow.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/tools/cbmtool/cbmtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The description xscreensaver-settings shows; it reads it from its own configuration folder,
# which is this one when the prefix is /usr.
install(FILES ${kovashow_xscreensaver_files}/kovashow.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(CODE "set(kovashow_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(kovashow_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT ${kovashow_xscreensaver_files}/write_programs_entry.cmake)
