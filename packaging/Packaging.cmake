# What `cmake --install` puts where, and the Debian package that CPack makes from it.
#   cmake --build build --target trackmason trackmason-cli
#   cmake --install build --prefix /usr/local
#   (cd build && cpack -G DEB)    ->  build/trackmason_<version>_<arch>.deb
# trackmason-cli installs itself (cli/Core.cmake), the manual pages do in man/; the application,
# its desktop entry and icon here, in a build with the application.

if(TM_BUILD_UI)
  install(TARGETS trackmason RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/trackmason.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # One artwork per size, as the icon theme looks them up by the desktop entry's Icon name.
  foreach(size 16 32 48 256)
    install(FILES ${CMAKE_SOURCE_DIR}/res/icon/trackmason-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME trackmason.png)
  endforeach()
endif()

# The package holds the two programs and their manual pages only: packing or installing builds
# nothing else (the tests and benchmarks), and asks for the programs to be built first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trackmason)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Broadcast Wave poly/mono converter")
# The summary is the package's first description line; CPack indents the rest.
set(CPACK_PACKAGE_DESCRIPTION "Splits poly Broadcast Wave (BWF) recordings into mono sets and merges mono sets \
back into poly files in three layouts, keeping bext, iXML, cue, LIST/adtl and unknown chunks. \
Ships the desktop application trackmason and the command-line tool trackmason-cli.")
set(CPACK_PACKAGE_CONTACT "Trackmason maintainers <maintainers@users.noreply.c-seed-c6bd3d35.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The library packages (Qt, the C++ runtime) come from dpkg-shlibdeps, which dpkg-dev provides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
