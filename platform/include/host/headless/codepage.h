// Text conversions for front ends that drive the headless host: the control
// API takes UTF-8 (Type), the dialog's texts are code page 932. To step
// over the characters themselves, AnsiNext of win16.h.
#pragma once
#include <string>

namespace headless {

// UTF-8 to code page 932 and back; false (and the output empty) when any
// character has no form in the other encoding: text is refused whole, never
// converted half. ASCII passes unchanged.
bool Utf8ToCp932(const std::string& sUtf8, std::string& sCp932);
bool Cp932ToUtf8(const std::string& sCp932, std::string& sUtf8);

}  // namespace headless
