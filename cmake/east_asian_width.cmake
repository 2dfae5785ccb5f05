# Writes OUT: the ranges of East Asian Width "A" (ambiguous) read from the
# Unicode Character Database's EastAsianWidth.txt (IN), as a C++ table that
# export/char_width.cpp includes.
file(STRINGS ${IN} lines REGEX "^[0-9A-F]+(\\.\\.[0-9A-F]+)? *; *A ")
set(body "// Generated from ${IN}: the code point ranges of East Asian Width A.\n")
string(APPEND body "static const struct { unsigned int uFirst, uLast; } s_aAmbiguous[] = {\n")
foreach(line ${lines})
  string(REGEX MATCH "^([0-9A-F]+)(\\.\\.([0-9A-F]+))?" range "${line}")
  set(first ${CMAKE_MATCH_1})
  set(last ${CMAKE_MATCH_3})
  if("${last}" STREQUAL "")
    set(last ${first})
  endif()
  string(APPEND body "    {0x${first}, 0x${last}},\n")
endforeach()
string(APPEND body "};\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
