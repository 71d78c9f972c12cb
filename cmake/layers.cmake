# tvu_layer(<name> DEPS <lower layers>): the object library tvu_<name> of every source in
# src/<name>/ and its subfolders. Linking only the layers below keeps upward dependencies out
# of the build.
function(tvu_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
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
