// Text helpers of tobaxil-batch (text.h).
#include "batch/text.h"

#include "gdi/gdi_surface.h"

namespace batch {

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// ASCII upper case, double-byte characters untouched.
std::string Folded(const std::string& s) {
    std::string sOut = s;
    for (size_t i = 0; i < sOut.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(sOut[i]);
        if (IsLeadByte(c)) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            sOut[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return sOut;
}

}  // namespace

bool ToCp932(const std::string& sUtf8, std::string& sCp932) {
    sCp932.clear();
    if (sUtf8.empty()) return true;
    return gdi::Utf8ToCp932(sUtf8, sCp932);
}

std::string ToUtf8(const std::string& sCp932) {
    std::string sUtf8;
    if (sCp932.empty() || !gdi::Cp932ToUtf8(sCp932, sUtf8)) return sCp932;
    return sUtf8;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return Folded(a) == Folded(b); }

bool StartsWithNoCase(const std::string& s, const std::string& sPrefix) {
    std::string sFolded = Folded(s), sPrefixFolded = Folded(sPrefix);
    return sFolded.compare(0, sPrefixFolded.size(), sPrefixFolded) == 0;
}

}  // namespace batch
