# tvu_layer(<name> DEPS <lower layers>): the object library tvu_<name> of every source in
# src/<name>/ and its subfolders, less those of the other host's folders. DEPS names the lower
# layers whose headers the layer includes itself; tools/check_layers.py holds the includes to
# them and to what they depend on in turn.
function(tvu_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  # A folder named posix or windows holds one host's code: only the target's is built.
  if(WIN32)
    set(other_host posix)
  else()
    set(other_host windows)
  endif()
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${source}")
    if(relative MATCHES "(^|/)${other_host}/")
      list(REMOVE_ITEM sources "${source}")
    endif()
  endforeach()
  if(NOT sources)
    # A layer without code yet still takes part in the dependency graph.
    add_library(tvu_${name} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(tvu_${name} OBJECT ${sources})
    target_link_libraries(tvu_${name} PRIVATE tvu_library_flags)
    set(scope PUBLIC)
    set_property(GLOBAL APPEND PROPERTY TVU_OBJECT_LAYERS tvu_${name})
  endif()
  target_include_directories(tvu_${name} ${scope}
    "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/include")
  foreach(dep IN LISTS L_DEPS)
    target_link_libraries(tvu_${name} ${scope} tvu_${dep})
  endforeach()
  set_property(GLOBAL PROPERTY TVU_LAYER_DEPS_${name} "${L_DEPS}")
  set_property(GLOBAL PROPERTY TVU_LAYER_DECLARED_IN_${name} "${CMAKE_CURRENT_LIST_FILE}")
endfunction()

# tvu_add_layers(<layers, low to high> ABOVE <folder>): adds the folder of every layer, then
# the folder that sits above them all, and writes the graph the build is made of to
# layer_graph.json in the build tree, where the layer check reads it.
function(tvu_add_layers)
  cmake_parse_arguments(G "" "ABOVE" "" ${ARGN})
  set(layers ${G_UNPARSED_ARGUMENTS})
  foreach(layer IN LISTS layers)
    add_subdirectory(${layer})
  endforeach()
  add_subdirectory(${G_ABOVE})

  set(entries "")
  foreach(layer IN LISTS layers)
    get_property(declared_in GLOBAL PROPERTY TVU_LAYER_DECLARED_IN_${layer})
    if(NOT declared_in)
      message(FATAL_ERROR "${layer}/CMakeLists.txt does not call tvu_layer(${layer} ...)")
    endif()
    file(RELATIVE_PATH declared_in "${CMAKE_CURRENT_SOURCE_DIR}" "${declared_in}")
    get_property(deps GLOBAL PROPERTY TVU_LAYER_DEPS_${layer})
    list(TRANSFORM deps REPLACE "(.+)" "\"\\1\"")
    list(JOIN deps ", " deps)
    list(APPEND entries
      "    {\"name\": \"${layer}\", \"declared_in\": \"${declared_in}\", \"deps\": [${deps}]}")
  endforeach()
  list(JOIN entries ",\n" entries)
  string(REPLACE "\\" "\\\\" root "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "\"" "\\\"" root "${root}")
  file(WRITE "${CMAKE_BINARY_DIR}/layer_graph.json"
    "{\n  \"source_root\": \"${root}\",\n  \"above_all\": \"${G_ABOVE}\",\n"
    "  \"layers\": [\n${entries}\n  ]\n}\n")
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt, so that a
# new test suite or tool needs no edit of its parent.
function(tvu_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(dir IN LISTS children)
    if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory("${dir}")
    endif()
  endforeach()
endfunction()
