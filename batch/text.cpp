// Text helpers of tobaxil-batch (text.h).
#include "batch/text.h"

#include "host/headless/codepage.h"
#include "win16.h"

namespace batch {

namespace {

// ASCII upper case, double-byte characters untouched.
std::string Folded(const std::string& s) {
    std::string sOut = s;
    // Folding is in place and keeps the length. The walk ends at the first NUL, so anything after
    // an embedded one stays unfolded.
    for (char* p = sOut.data(); *p;) {
        char* pNext = AnsiNext(p);
        // A step of one byte marks a single-byte character; in the pair 0x83 0x61 the second byte
        // looks like 'a' but is skipped.
        if (pNext == p + 1 && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        p = pNext;
    }
    return sOut;
}

}  // namespace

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

bool EqualNoCase(const std::string& a, const std::string& b) { return Folded(a) == Folded(b); }

bool StartsWithNoCase(const std::string& s, const std::string& sPrefix) {
    std::string sFolded = Folded(s), sPrefixFolded = Folded(sPrefix);
    // When s is shorter than the prefix, compare sees unequal lengths and the result is false; an
    // empty prefix matches everything.
    return sFolded.compare(0, sPrefixFolded.size(), sPrefixFolded) == 0;
}

}  // namespace batch
