# Run by `cmake --install`: writes the XDG autostart entry that starts kovashow-idle at login,
# naming the program by the full path it was installed to (known only now, as --prefix may
# differ from the prefix the build was configured with). Expects kovashow_bindir (relative to
# the prefix or absolute) and kovashow_autostart_template.
#
# Where it goes: for the prefix /usr (the Debian package) the system's /etc/xdg/autostart; for
# ~/.local (./run install) the user's own autostart folder, $XDG_CONFIG_HOME/autostart or
# ~/.config/autostart, which a desktop session reads; for any other prefix PREFIX/etc/xdg/autostart.
if(IS_ABSOLUTE "${kovashow_bindir}")
  set(bindir "${kovashow_bindir}")
else()
  set(bindir "${CMAKE_INSTALL_PREFIX}/${kovashow_bindir}")
endif()

if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(autostart "/etc/xdg/autostart")
elseif(DEFINED ENV{HOME} AND CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}/.local")
  if(IS_ABSOLUTE "$ENV{XDG_CONFIG_HOME}")
    set(autostart "$ENV{XDG_CONFIG_HOME}/autostart")
  else()
    set(autostart "$ENV{HOME}/.config/autostart")
  endif()
else()
  set(autostart "${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart")
endif()

set(KOVASHOW_IDLE_PROGRAM "${bindir}/kovashow-idle")
set(entry "$ENV{DESTDIR}${autostart}/kovashow-idle.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${kovashow_autostart_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
