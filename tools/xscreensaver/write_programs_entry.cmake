# Run by `cmake --install`: writes the line that lists the installed saver among XScreenSaver's
# display modes, naming the program by the full path it was installed to (known only now, as
# --prefix may differ from the prefix the build was configured with). Expects kovashow_bindir
# and kovashow_datadir, relative to the prefix or absolute.
foreach(dir bindir datadir)
  if(IS_ABSOLUTE "${kovashow_${dir}}")
    set(${dir} "${kovashow_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${kovashow_${dir}}")
  endif()
endforeach()

set(entry "$ENV{DESTDIR}${datadir}/kovashow/xscreensaver-programs")
message(STATUS "Installing: ${entry}")
file(WRITE "${entry}"
"# kovashow as one of XScreenSaver's display modes: add the line below, with its trailing
# \\n\\, to the \"programs:\" list in ~/.xscreensaver while xscreensaver-settings is closed.
  \"Zentor Screen Saver Sampler\"  ${bindir}/kovashow --root  \\n\\
")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
