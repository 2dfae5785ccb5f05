// Byte strings of the Windows character sets turned into Unicode.
#pragma once
#include <cstdint>

namespace gdi {

// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC).
inline bool IsSjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The Unicode character of one single byte under a Windows character set
// (ANSI 1252, SHIFTJIS 932, OEM 437; SYMBOL gives 0xF000 + byte). False when
// the code page leaves the byte unassigned.
bool DecodeByte(uint8_t nCharSet, uint8_t b, uint32_t& u);
// The Unicode character of a Shift-JIS pair; false when unassigned.
bool DecodeSjisPair(uint8_t lead, uint8_t trail, uint32_t& u);
// True when the Unicode character has a code-page 932 form.
bool EncodableInCp932(const char* pszUtf8);

}  // namespace gdi
