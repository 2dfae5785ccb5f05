// The headless host's text conversions (codepage.h): KERNEL's, offered to
// front ends.
#include "host/headless/codepage.h"
#include "kernel/codepage.h"

namespace headless {

bool Utf8ToCp932(const std::string& sUtf8, std::string& sCp932) { return kernel::Utf8ToCp932(sUtf8, sCp932); }
bool Cp932ToUtf8(const std::string& sCp932, std::string& sUtf8) { return kernel::Cp932ToUtf8(sCp932, sUtf8); }

}  // namespace headless
