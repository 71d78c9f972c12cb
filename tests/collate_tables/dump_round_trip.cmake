# Prints every sort table of the installation tree with `talvek-ust-writer --dump`, writes
# the printed source again with `talvek-ust-writer` and requires the same bytes.
#   cmake -DWRITER=<talvek-ust-writer> -DTABLES=<folder of .ust> -DSCRATCH=<folder>
#         [-DLAUNCHER=<the command that runs the writer, its words joined by "|">] -P ...
string(REPLACE "|" ";" launcher "${LAUNCHER}")
file(GLOB tables "${TABLES}/*.ust")
if(NOT tables)
  message(FATAL_ERROR "no sort table in ${TABLES}")
endif()
file(MAKE_DIRECTORY "${SCRATCH}")
foreach(table IN LISTS tables)
  get_filename_component(name "${table}" NAME_WE)
  set(source "${SCRATCH}/${name}.src")
  set(again "${SCRATCH}/${name}.ust")
  execute_process(COMMAND ${launcher} "${WRITER}" --dump "${table}" "${source}"
                  RESULT_VARIABLE dumped)
  execute_process(COMMAND ${launcher} "${WRITER}" "${source}" "${again}"
                  RESULT_VARIABLE written)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${table}" "${again}"
                  RESULT_VARIABLE differs)
  if(NOT dumped EQUAL 0 OR NOT written EQUAL 0 OR NOT differs EQUAL 0)
    message(FATAL_ERROR "${name}.ust does not come back through --dump and the writer")
  endif()
endforeach()
