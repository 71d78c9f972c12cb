# Warnings are errors everywhere; the library itself has no exceptions, no RTTI and
# exports only what the export list names.
add_library(tvu_warnings INTERFACE)
target_compile_options(tvu_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wconversion -Wsign-conversion
  -Wcast-qual -Wformat=2 -Wundef)

# The tests build on the standard library's strings: gcc 12 reports false -Wrestrict overlaps
# inside std::string concatenation (clang has no such warning).
add_library(tvu_test_warnings INTERFACE)
target_link_libraries(tvu_test_warnings INTERFACE tvu_warnings)
target_compile_options(tvu_test_warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

add_library(tvu_library_flags INTERFACE)
target_link_libraries(tvu_library_flags INTERFACE tvu_warnings)
target_compile_options(tvu_library_flags INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>
  -fvisibility=hidden)
target_compile_definitions(tvu_library_flags INTERFACE TVU_BUILDING_LIBRARY)

# The fuzz build is a sanitizer build whose library objects also report their coverage to
# libFuzzer; the targets in fuzz/ link its driver (-fsanitize=fuzzer).
if(TVU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TVU_FUZZ needs clang and its libFuzzer: CC=clang CXX=clang++")
  endif()
  target_compile_options(tvu_library_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(TVU_SANITIZE OR TVU_FUZZ)
  set(TVU_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-sanitize=vptr -fno-omit-frame-pointer)
  add_compile_options(${TVU_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot be combined with AddressSanitizer, so it is a build of its own.
if(TVU_TSAN)
  if(TVU_SANITIZE)
    message(FATAL_ERROR "TVU_TSAN and TVU_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
