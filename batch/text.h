// Text helpers of tobaxil-batch: the command line is UTF-8, the dialog
// code page 932.
#pragma once
#include <string>
#include <vector>

namespace batch {

// UTF-8 to code page 932; false (and s empty) when a character has no place in it.
bool ToCp932(const std::string& sUtf8, std::string& sCp932);
// Code page 932 to UTF-8; bytes that do not convert are kept as they are.
std::string ToUtf8(const std::string& sCp932);
// Comparisons that fold ASCII letters only and leave double-byte
// characters of code page 932 whole (their second byte may be a letter).
bool EqualNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& s, const std::string& sPrefix);
// A to Z lowered byte by byte, as the dialog's name and directory entries
// keep them; right for ASCII and UTF-8 (no byte of a longer UTF-8
// character is ASCII), not for code page 932's double-byte characters.
std::string AsciiLower(const std::string& s);

// The first control character of a UTF-8 text (C0, DEL or C1), named for a
// message ("a newline", "U+001B"); "" when it has none.
std::string FirstControl(const std::string& sUtf8);
// The text with every control character written as \xHH (C1 ones as
// \u0085), so that a terminal shows it and it keeps to one line.
std::string Escaped(const std::string& sUtf8);
// The candidates nearest to a mistyped name (ASCII case ignored): those
// of the least distance, at most three; none when nothing is near.
std::vector<std::string> NearestNames(const std::string& sTyped, const std::vector<std::string>& aCandidates);
// "'a', 'b' or 'c'".
std::string QuotedList(const std::vector<std::string>& aNames, const char* pszLast = " or ");

}  // namespace batch
