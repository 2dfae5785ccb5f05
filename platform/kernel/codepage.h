// Code page 932 (Shift-JIS), the program's text, for the whole platform:
// lead and trail bytes, the length of a character, and conversions to and
// from the host's UTF-8. Private to the platform layer; the program keeps
// its own Win16-style copy of the lead-byte test.
//
// The one rule for double-byte text: a lead byte (0x81-0x9F, 0xE0-0xFC)
// and the next byte form one character only when that byte is a valid trail
// byte (0x40-0x7E, 0x80-0xFC). A lead byte followed by anything else (a NUL,
// a control character, '1', the end of the text) is a character of one byte
// by itself, which code page 932 leaves unassigned: it is measured and drawn
// as a missing glyph and never swallows the byte after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kernel {

// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// True for a byte that can follow a lead byte (0x40-0x7E, 0x80-0xFC).
constexpr bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The bytes of the character at p, of the cbLeft bytes that remain: 2 for
// a lead byte with a valid trail byte, otherwise 1 (0 when cbLeft is 0).
constexpr size_t CharLength(const char* p, size_t cbLeft) {
    if (cbLeft == 0) return 0;
    return cbLeft >= 2 && IsLeadByte((unsigned char)p[0]) && IsTrailByte((unsigned char)p[1]) ? 2 : 1;
}
inline size_t CharLength(std::string_view s, size_t i) {
    return i < s.size() ? CharLength(s.data() + i, s.size() - i) : 0;
}

// True when the NUL-terminated text at psz starts with a two-byte character
// (a NUL is never a trail byte, so this never reads past the terminator).
constexpr bool IsPair(const char* psz) {
    return IsLeadByte((unsigned char)psz[0]) && IsTrailByte((unsigned char)psz[1]);
}

// The JIS X 0208 code (row << 8 | column, each 0x21 to 0x7E) of a Shift-JIS
// pair by the standard rule; 0 when the pair is not valid or lies beyond
// row 0x7E (lead bytes after 0xEF).
constexpr uint16_t ShiftJisToJis(unsigned char lead, unsigned char trail) {
    if (!IsLeadByte(lead) || lead > 0xEF || !IsTrailByte(trail)) return 0;
    unsigned row = (lead <= 0x9F ? lead - 0x70u : lead - 0xB0u) * 2 - (trail < 0x9F ? 1 : 0);
    unsigned col = trail < 0x9F ? trail - (trail > 0x7F ? 0x20u : 0x1Fu) : trail - 0x7Eu;
    return (uint16_t)(row << 8 | col);
}

// The Shift-JIS pair (lead << 8 | trail) of a JIS X 0208 code (row << 8 |
// column, each 0x21 to 0x7E) by the same rule, the other way; 0 for a code
// outside that square.
constexpr uint16_t JisToShiftJis(uint16_t uJis) {
    const unsigned row = uJis >> 8, col = uJis & 0xFF;
    if (row < 0x21 || row > 0x7E || col < 0x21 || col > 0x7E) return 0;
    const unsigned lead = (row + 1) / 2 + (row <= 0x5E ? 0x70 : 0xB0);
    const unsigned trail = (row & 1) ? col + (col <= 0x5F ? 0x1F : 0x20) : col + 0x7E;
    return (uint16_t)(lead << 8 | trail);
}

// ASCII upper case folded to lower case; other bytes unchanged.
constexpr unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; }

// An iconv descriptor between two encodings that closes itself. Run is safe
// to call from several threads (one conversion at a time).
class Converter {
public:
    Converter(const char* pszTo, const char* pszFrom);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // Converts all of the input or nothing: false (and sOut empty) when any
    // byte is invalid in the source or has no form in the target encoding.
    bool Run(std::string_view sIn, std::string& sOut);
    // sOut takes the conversion of sIn up to its first byte that is invalid
    // or has no form in the target encoding: the bytes of sIn taken (all of
    // them when none is).
    size_t RunUpToInvalid(std::string_view sIn, std::string& sOut);

private:
    struct Descriptor;  // the iconv descriptor and its lock
    std::unique_ptr<Descriptor> m_p;
};

// Code page 932 to UTF-8 and back, by the rule of Converter::Run: text is
// refused whole (false, output empty), never converted half. ASCII passes
// unchanged.
bool Cp932ToUtf8(std::string_view sCp932, std::string& sUtf8);
bool Utf8ToCp932(std::string_view sUtf8, std::string& sCp932);

// The Unicode character of one code page 932 character (a single byte, or
// a lead and a valid trail byte); false when the code page leaves it
// unassigned.
bool Cp932CharToUnicode(const char* p, size_t cb, uint32_t& u);

// The Unicode character of one byte in code page 1252, 932 or 437 (glibc's
// tables, built once); false when the code page leaves the byte unassigned
// (a lone Shift-JIS lead byte among them) or is none of the three.
bool CodePageByteToUnicode(int nCodePage, uint8_t b, uint32_t& u);

}  // namespace kernel
