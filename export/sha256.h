// sha256.h: the SHA-256 digest (FIPS 180-4) of a text, by which the
// install's manifest recognises the files it made (none of the libraries
// the program links gives one).
#pragma once
#include <string>

namespace fontexport {

// The digest of the bytes of s as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& s);

}  // namespace fontexport
