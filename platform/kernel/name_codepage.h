// File names between the program's code page 932 (Shift-JIS) and the host's
// UTF-8.
#pragma once
#include <string>

namespace kernel {

// False (sOut untouched) when sIn is no valid text of the source encoding
// or has no form in the target one. ASCII passes unchanged.
bool Cp932ToUtf8(const std::string& sIn, std::string& sOut);
bool Utf8ToCp932(const std::string& sIn, std::string& sOut);

}  // namespace kernel
