# Removes what `make install` puts under a prefix: the program, its man page, desktop
# entry, metainfo, icons, completions, the demo and template data sets and the copyright
# file, each only where the install puts it. Nothing is read from a build folder, so it
# works for any prefix installed to, also after `make clean`, and a second install under
# another prefix stays whole. The folders lib/korvlib, share/korvlib and share/doc/korvlib go when
# they are left empty; shared folders (bin, the icon theme, applications) stay.
#   [DESTDIR=...] cmake -DPREFIX=/usr/local -DSOURCE=. -P packaging/uninstall.cmake
if(NOT PREFIX)
  message(FATAL_ERROR "uninstall: PREFIX names the prefix installed to")
endif()
if(NOT SOURCE OR NOT IS_DIRECTORY "${SOURCE}/examples/demo")
  message(FATAL_ERROR "uninstall: SOURCE names the source tree (its examples/ tell the data sets)")
endif()
string(REGEX REPLACE "/+$" "" prefix "$ENV{DESTDIR}${PREFIX}")

# Relative to the prefix, as CMakeLists.txt installs them (GNUInstallDirs' folders).
set(app_id "org.korvanex.korvlib")
set(files
  bin/korvlib
  lib/korvlib/korvlib-editor.so
  lib/korvlib/korvlib-catalogue.so
  share/man/man1/korvlib.1.gz
  share/applications/korvlib.desktop
  share/metainfo/${app_id}.metainfo.xml
  share/icons/hicolor/scalable/apps/korvlib.svg
  share/bash-completion/completions/korvlib
  share/zsh/site-functions/_korvlib
  share/fish/vendor_completions.d/korvlib.fish
  share/korvlib/screenshot.png
  share/doc/korvlib/copyright)
foreach(size 16 32 48 64 128 256)
  list(APPEND files share/icons/hicolor/${size}x${size}/apps/korvlib.png)
endforeach()
# The data sets as the source tree holds them (the demo's generator is not installed).
foreach(set demo template)
  file(GLOB_RECURSE held RELATIVE "${SOURCE}/examples/${set}" "${SOURCE}/examples/${set}/*")
  foreach(f ${held})
    if(NOT f MATCHES "\\.cpp$")
      list(APPEND files share/korvlib/${set}/${f})
    endif()
  endforeach()
endforeach()

if(LIST_ONLY)
  list(SORT files)
  foreach(f ${files})
    message("${f}")
  endforeach()
  return()
endif()

set(folders "")
foreach(rel ${files})
  set(f "${prefix}/${rel}")
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  while(dir MATCHES "/(share/(doc/)?|lib/)korvlib(/|$)")
    list(APPEND folders "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
# The deepest first, so that a folder is empty when its turn comes.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(d ${folders})
  file(GLOB left "${d}/*")
  if(IS_DIRECTORY "${d}" AND NOT left)
    file(REMOVE_RECURSE "${d}")  # empty: only the folder itself goes
  endif()
endforeach()
