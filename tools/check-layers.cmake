# Checks that the calculation folders depend one way: a source or header of a
# folder may include headers of its own folder and of the folders it is allowed
# to use (the folders below it), never one of a folder above it.
#   cmake -DLINTRA_ROOT=<source folder> -P tools/check-layers.cmake
# Fails (non-zero exit) with one line per reverse include.
if(NOT LINTRA_ROOT)
  get_filename_component(LINTRA_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# Folder -> the folders it may use. Keep in step with the target links in
# calc/*/CMakeLists.txt. "calc" is the top target (the driver).
set(uses_calc/resources "")
set(uses_calc/frame "calc/resources")
set(uses_calc/statics "calc/frame;calc/resources;calc/frameanalysis")
set(uses_calc/frameanalysis "")
# The frame model over the solver keeps its results in the statics' state lines and combines with
# the statics' load combinations; the climate loads of a roof beam build that frame model.
set(uses_calc/frameanalysis/model "calc/frameanalysis;calc/statics;calc/frame;calc/resources")
set(uses_calc/statics/climate "calc/frameanalysis/model;calc/frameanalysis;calc/statics;calc/frame;calc/resources")
set(uses_calc/section "calc/frame;calc/resources")
set(uses_calc/design "calc/section;calc/frame;calc/resources;calc/statics;calc/statics/climate;calc/frameanalysis/model")
set(uses_calc/model "calc/design;calc/section;calc/statics;calc/frame;calc/resources;calc/statics/climate;calc/frameanalysis/model")
set(uses_calc/report "calc/model;calc/design;calc/section;calc/statics;calc/frame;calc/resources;calc/statics/climate;calc/frameanalysis/model")
set(uses_calc/design/checks "calc/report;calc/model;calc/design;calc/section;calc/statics;calc/frame;calc/resources;calc/statics/climate;calc/frameanalysis/model")
set(uses_calc/drawing "calc/report;calc/model;calc/design;calc/section;calc/statics;calc/frame;calc/resources;calc/statics/climate;calc/frameanalysis/model")
set(uses_calc "calc/frameanalysis;calc/drawing;calc/design/checks;calc/report;calc/model;calc/design;calc/section;calc/statics;calc/frame;calc/resources;calc/statics/climate;calc/frameanalysis/model")
set(layered_folders calc calc/resources calc/frame calc/statics calc/section calc/design calc/model calc/report
    calc/design/checks calc/drawing calc/frameanalysis
    calc/frameanalysis/model calc/statics/climate)

# The folder a file belongs to: the deepest layered folder that holds it
# (calc/design/kernels belongs to calc/design).
function(owning_folder path out)
  set(best "")
  foreach(folder IN LISTS layered_folders)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      string(LENGTH "${best}" nb)
      if(n GREATER nb)
        set(best "${folder}")
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Every header of the calculation folders, by file name (includes name the file only).
file(GLOB_RECURSE headers RELATIVE "${LINTRA_ROOT}" "${LINTRA_ROOT}/calc/*.h")
foreach(h IN LISTS headers)
  get_filename_component(name "${h}" NAME)
  owning_folder("${h}" folder)
  set("home_${name}" "${folder}")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${LINTRA_ROOT}" "${LINTRA_ROOT}/calc/*.cpp" "${LINTRA_ROOT}/calc/*.h")
set(faults 0)
foreach(src IN LISTS sources)
  owning_folder("${src}" folder)
  if(folder STREQUAL "")
    continue()
  endif()
  file(STRINGS "${LINTRA_ROOT}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    get_filename_component(name "${included}" NAME)
    if(NOT DEFINED "home_${name}")
      continue()  # a platform header or a generated one
    endif()
    set(home "${home_${name}}")
    if(home STREQUAL folder OR home STREQUAL "")
      continue()
    endif()
    list(FIND "uses_${folder}" "${home}" allowed)
    if(allowed EQUAL -1)
      message(SEND_ERROR "${src}: includes ${name} of ${home}, which ${folder} must not use")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the folder order (see calc/CMakeLists.txt)")
endif()
