# Installation: both programs with their manual pages, the desktop entry,
# the icons of every hicolor size, the AppStream metainfo and the marker by
# which an installed program knows that it is installed (KERNEL's profile
# functions then keep its settings in $XDG_CONFIG_HOME/tobaxil/).
include(GNUInstallDirs)

if(TARGET tobaxil)
  install(TARGETS tobaxil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tobaxil.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET tobaxil-batch)
  install(TARGETS tobaxil-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The batch front end's page is made from its --help, so it never lags.
  find_program(TOBAXIL_HELP2MAN help2man)
  if(TOBAXIL_HELP2MAN)
    set(page ${CMAKE_BINARY_DIR}/man/tobaxil-batch.1)
    set(include ${CMAKE_SOURCE_DIR}/packaging/tobaxil-batch.h2m)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        ${TOBAXIL_HELP2MAN} --no-info --no-discard-stderr --include=${include}
        --output=${page} $<TARGET_FILE:tobaxil-batch>
      DEPENDS tobaxil-batch ${include}
      COMMENT "Making the manual page tobaxil-batch(1) from --help" VERBATIM)
    add_custom_target(tobaxil-batch-man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(WARNING "help2man not found: tobaxil-batch(1) is not made (bash scripts/setup installs it)")
  endif()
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
