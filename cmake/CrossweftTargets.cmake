# Helpers shared by every folder's CMakeLists.txt.
#
#   cw_library(<target> [DEPS <targets...>] [PUBLIC_LIBS <libs...>] [PRIVATE_LIBS <libs...>])
#       One library target for the calling folder, built from every .cpp in it.
#       DEPS are other Crossweft targets (lower layers only). The repository root
#       is the include root: `#include "vcl/rtl/SysUtils.h"`.
#   cw_test(<name> SOURCES <files...> [DEPS <targets...>] [PROPERTIES <ctest properties...>])
#       A GoogleTest executable registered with ctest through gtest_discover_tests;
#       PROPERTIES go to every test it holds (e.g. FIXTURES_REQUIRED).
#   cw_finish_umbrella_targets()
#       Called once at the top: makes `vcl` (every vcl/* target) and `crossweft`
#       (every target), with crossweft::crossweft as the alias for users.

# Warnings are errors in this project's own builds only: a project that pulls
# the library in with add_subdirectory keeps its own policy.
option(CROSSWEFT_WERROR "Treat compiler warnings as errors" ${CROSSWEFT_TOP_LEVEL})
set(CW_PROJECT_WARNINGS -Wall -Wextra)
if(CROSSWEFT_WERROR)
  list(APPEND CW_PROJECT_WARNINGS -Werror)
endif()
# GCC 12's libstdc++ makes -O3 report impossible overlaps in std::string copies
# (-Wrestrict, GCC bug 105651); it fires on ordinary string code in Release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND CW_PROJECT_WARNINGS -Wno-restrict)
endif()

function(cw_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_options(${target} PRIVATE ${CW_PROJECT_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY CW_LIBRARY_TARGETS ${target})
endfunction()

function(cw_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${CW_PROJECT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CW_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared"
    CW_BUILD_DIR="${PROJECT_BINARY_DIR}")
  if(ARG_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

function(cw_finish_umbrella_targets)
  get_property(all GLOBAL PROPERTY CW_LIBRARY_TARGETS)
  set(vcl_targets)
  foreach(t IN LISTS all)
    if(t MATCHES "^vcl_")
      list(APPEND vcl_targets ${t})
    endif()
  endforeach()
  add_library(vcl INTERFACE)
  target_link_libraries(vcl INTERFACE ${vcl_targets})
  add_library(crossweft INTERFACE)
  target_link_libraries(crossweft INTERFACE ${all})
  add_library(crossweft::crossweft ALIAS crossweft)
  add_library(Crossweft::crossweft ALIAS crossweft)   # the name find_package gives
endfunction()
