# Installation: both programs with their manual pages, the batch front end's
# bash completion, the desktop entry, the icons of every hicolor size, the
# AppStream metainfo and the marker by which an installed program knows that
# it is installed (KERNEL's profile functions then keep its settings in
# $XDG_CONFIG_HOME/tobaxil/).
include(GNUInstallDirs)

if(TARGET tobaxil)
  install(TARGETS tobaxil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tobaxil.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET tobaxil-batch)
  install(TARGETS tobaxil-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/tobaxil-batch.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Where bash-completion looks for it under the prefix (its XDG_DATA_DIRS).
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/tobaxil-batch.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tobaxil-batch)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/tobaxil.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/tobaxil.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.tobaxil.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The marker, where the profile functions look for it relative to the
# program (platform/CMakeLists.txt).
set(marker ${CMAKE_BINARY_DIR}/generated/installed)
file(CONFIGURE OUTPUT ${marker} CONTENT
  "This tobaxil is installed: its settings are in $XDG_CONFIG_HOME/tobaxil/ (default ~/.config/tobaxil/).\n")
install(FILES ${marker} DESTINATION ${CMAKE_INSTALL_DATADIR}/tobaxil)

# make uninstall: removes what the last cmake --install of this build put
# down, as its install_manifest.txt lists it (directories stay).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the files of install_manifest.txt" VERBATIM)
