# Removes the files of the last `cmake --install` of a build folder, as listed in its
# install_manifest.txt, and the folders of share/korvlib left empty. Shared folders
# (bin, the icon theme, applications) stay. The manifest names the files without
# DESTDIR: the same DESTDIR as at the install is put before them.
#   [DESTDIR=...] cmake -DMANIFEST=build/install_manifest.txt -P packaging/uninstall.cmake
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "uninstall: no ${MANIFEST}: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" listed)
set(files "")
foreach(f ${listed})
  list(APPEND files "$ENV{DESTDIR}${f}")
endforeach()
set(folders "")
foreach(f ${files})
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  while(dir MATCHES "/share/korvlib(/|$)")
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
