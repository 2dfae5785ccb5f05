# Embeds resource files (the resource script, its headers, icons) into a
# generated C++ source, as a resource compiler links them into a program.
set(TOBAXIL_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed.cmake)

function(tobaxil_embed_resources out)
  string(REPLACE ";" "|" files "${ARGN}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFILES=${files} -P ${TOBAXIL_EMBED_SCRIPT}
    DEPENDS ${ARGN} ${TOBAXIL_EMBED_SCRIPT}
    COMMENT "Embedding resources" VERBATIM)
endfunction()
