// The one double-byte rule of the platform as a table: byte strings of code
// page 932 and the characters they hold. A lead byte pairs only with a valid
// trail byte (0x40-0x7E, 0x80-0xFC); otherwise, and at the end of the text,
// it is a character of one byte by itself. KERNEL, GDI (extents, TextOut),
// the edit's text engine and the dialog keys are each checked against it.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace codepage_cases {

struct Case {
    const char* pszName;
    std::string sBytes;
    std::vector<int> aLengths;  // the bytes of each character, in order
};

// Shown by name in test output.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.pszName; }

inline const std::vector<Case>& Cases() {
    static const std::vector<Case> a = {
        {"Ascii", "ab", {1, 1}},
        {"Pair", "\x82\xA0", {2}},
        {"TrailBackSlash",
         "\x95\x5C"
         "a",
         {2, 1}},
        {"TrailLowestAndHighest", "\x81\x40\xFC\xFC", {2, 2}},
        {"LoneLeadAtTheEnd", "a\x82", {1, 1}},
        {"LeadBeforeDigit",
         "\x82"
         "1",
         {1, 1}},
        {"LeadBeforeAmpersand", "\x82&x", {1, 1, 1}},
        {"LeadBefore7F", "\x82\x7F", {1, 1}},
        {"LeadBeforeFD", "\x82\xFD", {1, 1}},
        {"LeadBeforeTab", "\x82\t", {1, 1}},
        {"LeadAsTrail", "\x82\x82\xA0", {2, 1}},
        {"KatakanaIsNoLead", "\xB1\x82\xA0", {1, 2}},
    };
    return a;
}

}  // namespace codepage_cases
