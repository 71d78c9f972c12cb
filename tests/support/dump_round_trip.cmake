# Prints every file of one kind below a folder with `WRITER --dump`, writes the printed
# source again with `WRITER` and requires the same bytes.
#   cmake -DWRITER=<writer> -DTABLES=<folder> -DEXTENSION=<ext> -DSOURCE_EXTENSION=<ext>
#         -DSCRATCH=<folder> [-DLAUNCHER=<what runs the writer, its words joined by "|">]
#         -P dump_round_trip.cmake
string(REPLACE "|" ";" launcher "${LAUNCHER}")
file(GLOB_RECURSE tables "${TABLES}/*.${EXTENSION}")
if(NOT tables)
  message(FATAL_ERROR "no .${EXTENSION} file below ${TABLES}")
endif()
file(MAKE_DIRECTORY "${SCRATCH}")
foreach(table IN LISTS tables)
  # Files of the same name in different folders get their own scratch names.
  file(RELATIVE_PATH relative "${TABLES}" "${table}")
  string(REGEX REPLACE "\\.${EXTENSION}$" "" name "${relative}")
  string(REPLACE "/" "_" name "${name}")
  set(source "${SCRATCH}/${name}.${SOURCE_EXTENSION}")
  set(again "${SCRATCH}/${name}.${EXTENSION}")
  execute_process(COMMAND ${launcher} "${WRITER}" --dump "${table}" "${source}"
                  RESULT_VARIABLE dumped)
  execute_process(COMMAND ${launcher} "${WRITER}" "${source}" "${again}"
                  RESULT_VARIABLE written)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${table}" "${again}"
                  RESULT_VARIABLE differs)
  if(NOT dumped EQUAL 0 OR NOT written EQUAL 0 OR NOT differs EQUAL 0)
    message(FATAL_ERROR "${relative} does not come back through --dump and the writer")
  endif()
endforeach()
