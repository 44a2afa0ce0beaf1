# Fails when a source file includes through a parent folder ("../generation/X.h",
# "base/../app/Y.h"). Each library's headers are reachable only through its own
# include folder; a path that climbs out of it would reach a higher layer's
# headers unnoticed.
# Run as a script: cmake -DSOURCE_DIR=<checkout> -P cmake/NoParentIncludes.cmake
# or, after include(), call merovil_check_no_parent_includes(<checkout>).

function(merovil_check_no_parent_includes source_dir)
  set(found "")
  foreach(folder src tests bench fuzz res)
    file(GLOB_RECURSE files "${source_dir}/${folder}/*.h" "${source_dir}/${folder}/*.hpp" "${source_dir}/${folder}/*.cpp")
    foreach(file IN LISTS files)
      # A ".." path component anywhere in a quoted or angled include.
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\./")
      foreach(line IN LISTS lines)
        file(RELATIVE_PATH relative "${source_dir}" "${file}")
        string(APPEND found "\n  ${relative}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  if(found)
    message(FATAL_ERROR "Include through a parent folder; include \"<folder>/Header.h\" and link the library instead:${found}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCE_DIR)
    message(FATAL_ERROR "Usage: cmake -DSOURCE_DIR=<checkout> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  merovil_check_no_parent_includes("${SOURCE_DIR}")
endif()
