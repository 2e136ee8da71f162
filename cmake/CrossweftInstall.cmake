# `cmake --install`: headers, the static libraries, the package bitmaps, the
# viewer, a CMake package (find_package(Crossweft) -> Crossweft::crossweft) and
# a pkg-config file (crossweft.pc).
#
#   cw_install_package()   called once at the top, after every library folder

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

function(cw_install_package)
  get_property(libraries GLOBAL PROPERTY CW_LIBRARY_TARGETS)
  install(TARGETS ${libraries} vcl crossweft EXPORT CrossweftTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  foreach(dir IN LISTS CROSSWEFT_LIBRARY_DIRS)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${dir}
      FILES_MATCHING PATTERN "*.h")
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/vcl/vcl.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vcl)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/crossweft/resources
    FILES_MATCHING PATTERN "*.bmp")

  set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Crossweft)
  install(EXPORT CrossweftTargets NAMESPACE Crossweft:: DESTINATION ${cmake_dir})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CrossweftConfig.cmake.in
    ${PROJECT_BINARY_DIR}/CrossweftConfig.cmake INSTALL_DESTINATION ${cmake_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/CrossweftConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/CrossweftConfig.cmake ${PROJECT_BINARY_DIR}/CrossweftConfigVersion.cmake
    DESTINATION ${cmake_dir})

  # pkg-config: the archives highest layer first, so that a single pass of the
  # linker resolves them, and the symbols that keep self-registering objects.
  set(libs "")
  set(anchors "")
  foreach(t IN LISTS libraries)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      set(libs "-l${t} ${libs}")
    endif()
    get_target_property(options ${t} INTERFACE_LINK_OPTIONS)
    if(options)
      foreach(o IN LISTS options)
        string(REPLACE "LINKER:" "-Wl," o "${o}")
        string(APPEND anchors " ${o}")
      endforeach()
    endif()
  endforeach()
  file(RELATIVE_PATH CW_PC_UP "/p/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/p")
  set(CW_PC_LIBS "${libs}")
  set(CW_PC_ANCHORS "${anchors}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/crossweft.pc.in ${PROJECT_BINARY_DIR}/crossweft.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/crossweft.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
