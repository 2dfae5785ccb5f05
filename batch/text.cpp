// Text helpers of tobaxil-batch (text.h): the platform's conversions and
// its comparison, which folds ASCII letters only and keeps double-byte
// characters whole.
#include "batch/text.h"

#include "host/headless/codepage.h"
#include "win16.h"

namespace batch {

bool ToCp932(const std::string& sUtf8, std::string& sCp932) {
    sCp932.clear();
    if (sUtf8.empty()) return true;
    return headless::Utf8ToCp932(sUtf8, sCp932);
}

std::string ToUtf8(const std::string& sCp932) {
    std::string sUtf8;
    if (sCp932.empty() || !headless::Cp932ToUtf8(sCp932, sUtf8)) return sCp932;
    return sUtf8;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

bool StartsWithNoCase(const std::string& s, const std::string& sPrefix) {
    return s.size() >= sPrefix.size() && EqualNoCase(s.substr(0, sPrefix.size()), sPrefix);
}

}  // namespace batch
