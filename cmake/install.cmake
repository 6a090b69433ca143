# Install rules: the saver, the idle start and the picture tool, their manual pages, the
# autostart entry of the idle start, and what XScreenSaver's users need to list the saver among
# its display modes (README.md, "On the desktop").
include(GNUInstallDirs)

get_property(kovashow_install_targets GLOBAL PROPERTY KOVASHOW_INSTALL_TARGETS)
list(APPEND kovashow_install_targets kovashow kovashow-idle cbmtool)
list(REMOVE_DUPLICATES kovashow_install_targets)
foreach(program ${kovashow_install_targets})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(kovashow_xscreensaver_files ${PROJECT_SOURCE_DIR}/tools/xscreensaver)
set(kovashow_idle_files ${PROJECT_SOURCE_DIR}/platform/idle)
foreach(page ${kovashow_xscreensaver_files}/kovashow.1 ${kovashow_idle_files}/kovashow-idle.1
             ${PROJECT_SOURCE_DIR}/tools/cbmtool/cbmtool.1
             ${PROJECT_SOURCE_DIR}/tools/cbmtool/cbmtool-import.1
             ${PROJECT_SOURCE_DIR}/tools/cbmtool/cbmtool-check.1)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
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
