# Package modules: shared libraries that the designer loads with dlopen and
# whose exported Register it runs (vcl/designer/Packages.h).
#
#   cw_package(<target> [OUTPUT_NAME <name>] SOURCES <files...>)
#       A MODULE library of exactly these sources. It links none of the static
#       libraries: the platform and the component classes it uses are resolved
#       against the program that loads it, so there is one copy of each
#       registry in the process.
#   cw_package_host(<target> LIBRARIES <targets...>)
#       Lets the executable <target> load packages: it exports its symbols and
#       carries the whole of each listed library (not only what it calls
#       itself), so every symbol a package may need is there.

function(cw_package target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${CW_PROJECT_WARNINGS})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
endfunction()

function(cw_package_host target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  foreach(lib IN LISTS ARG_LIBRARIES)
    # The archive once whole, then (through the target) as usual for its own
    # dependencies; the second time adds nothing.
    target_link_libraries(${target} PRIVATE "-Wl,--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive" ${lib})
  endforeach()
endfunction()
