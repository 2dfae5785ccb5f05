// Bytes of the Windows character sets turned into Unicode. Code page 932
// itself (lead bytes, pairs, UTF-8) is KERNEL's (kernel/codepage.h).
#pragma once
#include <cstdint>

namespace gdi {

// The Unicode character of one single byte under a Windows character set
// (ANSI 1252, SHIFTJIS 932, OEM 437; SYMBOL gives 0xF000 + byte). False when
// the code page leaves the byte unassigned (a Shift-JIS lead byte alone
// among them).
bool DecodeByte(uint8_t nCharSet, uint8_t b, uint32_t& u);

}  // namespace gdi
