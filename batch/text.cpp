// Text helpers of tobaxil-batch (text.h).
#include "batch/text.h"

#include "host/headless/codepage.h"
#include "win16.h"

#include <algorithm>
#include <cstdio>

namespace batch {

namespace {

// ASCII upper case, double-byte characters untouched.
std::string Folded(const std::string& s) {
    std::string sOut = s;
    // The walk ends at the first zero byte, so anything after an embedded one stays unfolded.
    for (char* p = sOut.data(); *p;) {
        char* pNext = AnsiNext(p);
        // Only a character one byte long is folded. In the pair 0x83 0x61 the second byte equals
        // 'a', but AnsiNext steps over both bytes and it is kept.
        if (pNext == p + 1 && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        p = pNext;
    }
    return sOut;
}

}  // namespace

bool ToCp932(const std::string& sUtf8, std::string& sCp932) {
    // Cleared first so that empty input, which succeeds without calling the converter, leaves no
    // earlier text behind.
    sCp932.clear();
    if (sUtf8.empty()) return true;
    return headless::Utf8ToCp932(sUtf8, sCp932);
}

std::string ToUtf8(const std::string& sCp932) {
    std::string sUtf8;
    // A failed conversion is not reported: the caller gets the original bytes back, and whatever
    // the converter wrote to sUtf8 is dropped.
    if (sCp932.empty() || !headless::Cp932ToUtf8(sCp932, sUtf8)) return sCp932;
    return sUtf8;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return Folded(a) == Folded(b); }

bool StartsWithNoCase(const std::string& s, const std::string& sPrefix) {
    std::string sFolded = Folded(s), sPrefixFolded = Folded(sPrefix);
    // compare limits the count to what sFolded holds, so a text shorter than the prefix is simply
    // unequal. An empty prefix matches every text.
    return sFolded.compare(0, sPrefixFolded.size(), sPrefixFolded) == 0;
}

}  // namespace batch

namespace batch {

namespace {

// The code point of a C1 control at s[i] (its two UTF-8 bytes), else -1.
int C1At(const std::string& s, size_t i) {
    // U+0080 to U+009F are written as 0xC2 and a second byte equal to the code point, so that byte
    // is the result. 0xC2 0xA0, the no-break space, is outside the range.
    if (i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xC2) {
        const unsigned char c = static_cast<unsigned char>(s[i + 1]);
        if (c >= 0x80 && c <= 0x9F) return c;
    }
    return -1;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed, and would pass as
// below 0x20.
bool IsC0(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Edits from one name to the other over bytes: a byte added, removed or
// changed, or two neighbours swapped ("widht"), each counts one.
size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] is the cost of turning the first i bytes of a into the first j bytes of b; row and
    // column 0 stand for the empty prefix, hence the extra one in each size.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swap builds on the state before both bytes: "widht" against "width" takes d[3][3]
            // + 1 = 1, where two changes would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string AsciiLower(const std::string& s) {
    std::string sOut = s;
    for (char& c : sOut)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return sOut;
}

std::string FirstControl(const std::string& s) {
    char szName[16];
    for (size_t i = 0; i < s.size(); ++i) {
        // These three must be tested before IsC0, which matches them too and would give only their
        // number.
        if (s[i] == '\n') return "a newline";
        if (s[i] == '\t') return "a tab";
        if (s[i] == '\r') return "a carriage return";
        if (IsC0(s[i])) {
            std::snprintf(szName, sizeof szName, "U+%04X", static_cast<unsigned char>(s[i]));
            return szName;
        }
        if (const int c = C1At(s, i); c >= 0) {
            std::snprintf(szName, sizeof szName, "U+%04X", c);
            return szName;
        }
    }
    return std::string();
}

std::string Escaped(const std::string& s) {
    std::string sOut;
    char szEscape[8];
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsC0(s[i])) {
            std::snprintf(szEscape, sizeof szEscape, "\\x%02X", static_cast<unsigned char>(s[i]));
            sOut += szEscape;
        } else if (const int c = C1At(s, i); c >= 0) {
            std::snprintf(szEscape, sizeof szEscape, "\\u%04X", c);
            sOut += szEscape;
            // The second byte of the C1 pair is already covered by the escape; without this step
            // it would be copied as a stray byte.
            ++i;
        } else {
            sOut += s[i];
        }
    }
    return sOut;
}

std::vector<std::string> NearestNames(const std::string& sTyped, const std::vector<std::string>& aCandidates) {
    // Near: at most a third of the typed name changed (one edit for short names).
    const std::string sLower = AsciiLower(sTyped);
    // Five letters allow one edit, nine allow three; the minimum of one keeps names under three
    // letters correctable.
    const size_t nMost = std::max<size_t>(1, sLower.size() / 3);
    std::vector<std::pair<size_t, std::string>> aNear;
    for (const std::string& sCandidate : aCandidates) {
        const size_t n = Distance(sLower, AsciiLower(sCandidate));
        bool bSeen = false;
        // Skips a candidate already listed with the same spelling, so a repeated entry is
        // suggested once.
        for (const auto& near : aNear) bSeen = bSeen || near.second == sCandidate;
        if (n <= nMost && !bSeen) aNear.emplace_back(n, sCandidate);
    }
    // Stable, so candidates at equal distance keep the order the caller gave them.
    std::stable_sort(aNear.begin(), aNear.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> aNames;
    // Only ties with the best are returned: distances 1, 1, 2 give two names. The size test comes
    // first, so aNear[0] is not read when the list is empty.
    for (size_t i = 0; i < aNear.size() && i < 3 && aNear[i].first == aNear[0].first; ++i)
        aNames.push_back(aNear[i].second);
    return aNames;
}

std::string QuotedList(const std::vector<std::string>& aNames, const char* pszLast) {
    std::string s;
    for (size_t i = 0; i < aNames.size(); ++i) {
        // pszLast replaces the comma only before the final name; a single name gets no separator,
        // and an empty list gives empty text.
        if (i > 0) s += i + 1 == aNames.size() ? pszLast : ", ";
        s += "'" + aNames[i] + "'";
    }
    return s;
}

}  // namespace batch
