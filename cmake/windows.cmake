# What the build does on a Windows target (the 32-bit build of
# cmake/toolchains/i686-w64-mingw32.cmake): the programs and the library land in one folder,
# so that the system's loader finds talvekuni.dll beside every program that uses it; every
# binary carries its own copy of the compiler's runtime, so that nothing but the system's
# libraries and talvekuni.dll is needed to run it; and when the build runs on Linux, wine
# runs the build's programs (the table writers) and the tests.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
add_link_options(-static)
# Slim reader/writer locks come with Windows Vista; the headers declare them from its
# version on.
add_compile_definitions(_WIN32_WINNT=0x0600 WIN32_LEAN_AND_MEAN NOMINMAX)

# tvu_windows_path(<variable> <path>): the path as a Windows program sees it, with backslash
# separators; a path of a Linux build machine under the drive Z:, which wine maps to the root.
function(tvu_windows_path variable path)
  string(REPLACE "/" "\\" path "${path}")
  if(CMAKE_HOST_UNIX)
    set(path "Z:${path}")
  endif()
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()

if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
  find_program(TVU_WINE wine REQUIRED)
  # A wine prefix of the build's own, made once at configure time: programs run in parallel
  # would otherwise race to make the default one. No wine messages, and no offer to install
  # the .NET and HTML runtimes, which nothing here uses.
  set(TVU_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
  set(TVU_WINE_ENVIRONMENT WINEPREFIX=${TVU_WINE_PREFIX} WINEDEBUG=-all
      "WINEDLLOVERRIDES=mscoree,mshtml=")
  if(NOT EXISTS "${TVU_WINE_PREFIX}/system.reg")
    message(STATUS "Making the wine prefix ${TVU_WINE_PREFIX}")
    execute_process(COMMAND env ${TVU_WINE_ENVIRONMENT} "${TVU_WINE}" wineboot --init
                    RESULT_VARIABLE wineboot_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT wineboot_result EQUAL 0)
      message(FATAL_ERROR "wineboot --init failed (${wineboot_result})")
    endif()
  endif()
  # Wine takes the ANSI code page from the locale: C.UTF-8 gives code page 1252 to every run.
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${TVU_WINE_ENVIRONMENT} LC_ALL=C.UTF-8 "${TVU_WINE}")
endif()
