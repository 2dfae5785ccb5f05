# Installation: both programs, the desktop entry and the icon, in their
# usual places under the prefix. An installed build keeps its settings in
# the per-user copy (KERNEL's profile functions do that by themselves when
# the executable's directory is not writable).
include(GNUInstallDirs)

if(TARGET tobaxil)
  install(TARGETS tobaxil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET tobaxil-batch)
  install(TARGETS tobaxil-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tobaxil.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/tobaxil.png)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/tobaxil.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
