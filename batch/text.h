// Text helpers of tobaxil-batch: the command line is UTF-8, the dialog
// code page 932.
#pragma once
#include <string>

namespace batch {

// UTF-8 to code page 932; false (and s empty) when a character has no place in it.
bool ToCp932(const std::string& sUtf8, std::string& sCp932);
// Code page 932 to UTF-8; bytes that do not convert are kept as they are.
std::string ToUtf8(const std::string& sCp932);
// Comparisons that fold ASCII letters only and leave double-byte
// characters of code page 932 whole (their second byte may be a letter).
bool EqualNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& s, const std::string& sPrefix);

}  // namespace batch
