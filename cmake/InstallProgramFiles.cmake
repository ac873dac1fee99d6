# Installs the files a build ships beside the program (the templates) into the program's folder
# without overwriting what the shop made of them there. Run at build time by the targets of
# zo_add_program_files:
#   cmake -DFROM=<shipped folder> -DTO=<program folder> -DRECORD=<record folder> -P InstallProgramFiles.cmake
#
# RECORD (in the build tree) keeps, for each file of the program's folder, the SHA-256 of the copy
# this build installed last. A shipped file is installed where the program's folder lacks it, or
# where the file there is still that last installed copy. A file there that differs from it (a
# template saved in the Report Editor) is the shop's and stays as it is; so does one found there
# with nothing recorded for it, unless it is the shipped file itself. A copy goes to a temporary
# name first and then takes the file's name, so no half-written template is left.

foreach(var FROM TO RECORD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallProgramFiles.cmake: ${var} is not given")
  endif()
endforeach()

file(GLOB_RECURSE shipped RELATIVE ${FROM} ${FROM}/*)
list(SORT shipped)
foreach(name IN LISTS shipped)
  set(source ${FROM}/${name})
  set(dest ${TO}/${name})
  set(record ${RECORD}/${name}.sha256)
  file(SHA256 ${source} shipped_hash)
  set(installed_hash "")
  if(EXISTS ${record})
    file(READ ${record} installed_hash)
    string(STRIP "${installed_hash}" installed_hash)
  endif()

  set(install FALSE)
  if(NOT EXISTS ${dest})
    set(install TRUE)
  else()
    file(SHA256 ${dest} dest_hash)
    if(dest_hash STREQUAL shipped_hash)
      # Already the shipped file: only the record may be missing.
    elseif(dest_hash STREQUAL installed_hash)
      set(install TRUE) # the copy installed last, untouched: the shipped file replaces it
    else()
      message(STATUS "Kept the shop's own ${dest}: the shipped ${name} is not installed over it")
      continue()
    endif()
  endif()

  if(install)
    get_filename_component(dest_dir ${dest} DIRECTORY)
    file(MAKE_DIRECTORY ${dest_dir})
    file(COPY_FILE ${source} ${dest}.installing)
    file(RENAME ${dest}.installing ${dest})
  endif()
  if(NOT installed_hash STREQUAL shipped_hash)
    get_filename_component(record_dir ${record} DIRECTORY)
    file(MAKE_DIRECTORY ${record_dir})
    file(WRITE ${record}.new "${shipped_hash}\n")
    file(RENAME ${record}.new ${record})
  endif()
endforeach()
