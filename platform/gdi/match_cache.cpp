// fontconfig's answers kept across processes (match_cache.h).
#include "gdi/match_cache.h"
#include "crt/replacement_file.h"
#include "gdi/freetype_glue.h"
#include "kernel/regular_file.h"

#include "gdi/face_tables.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace gdi {

namespace {

// Answers font lookups from a small list kept in a file, and asks fontconfig only on a miss. A
// lookup reads the file on first use, joins the caller's face digest and the pattern's text into a
// key, and searches the list for it. A miss runs FcFontMatch, puts the answer at the front and
// rewrites the file. As the digest is part of the key, answers for an older set of faces are not
// removed: they stop being found and drop off the end.
constexpr char kHeader[] = "tobaxil-font-matches 1";
// An arbitrary bound, so that a cache shared by many font configurations
// (a user's, a test suite's) cannot grow without end; a start-up asks four
// patterns or so.
constexpr size_t kMaxAnswers = 64;

// Depends on order: h is shifted into itself before each value enters, so the same faces listed in
// another order give another digest.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

// Tab and newline separate the file's fields and lines, so Load would split a text holding either
// in the wrong place.
bool Writable(std::string_view s) { return s.find_first_of("\t\n") == std::string_view::npos; }

}  // namespace

uint64_t FaceSetDigest(FcConfig* cfg) {
    uint64_t h = Mix(0, (uint64_t)FcGetVersion());
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        FcFontSet* pSet = cfg ? FcConfigGetFonts(cfg, set) : nullptr;
        // A set that is absent mixes in all ones, which keeps it distinct from an empty set's 0.
        h = Mix(h, pSet ? (uint64_t)pSet->nfont : ~0ULL);
        for (int i = 0; pSet && i < pSet->nfont; ++i) {
            h = Mix(h, FcPatternHash(pSet->fonts[i]));
            // fontconfig's hash ignores case; a file's name does not.
            FcChar8* pszFile = nullptr;
            if (FcPatternGetString(pSet->fonts[i], FC_FILE, 0, &pszFile) == FcResultMatch)
                h = Mix(h, std::hash<std::string_view>()((const char*)pszFile));
        }
    }
    return h;
}

MatchCache::MatchCache(std::string sPath) : m_sPath(std::move(sPath)) {}

void MatchCache::Load() {
    // Filled before any return, so that Match can dereference it even without a file, and the file
    // is read once per object.
    std::vector<Answer>& aAnswers = m_aAnswers.emplace();
    std::string sText;
    if (m_sPath.empty() || !kernel::ReadRegularFile(m_sPath, sText)) return;
    std::string_view s(sText);
    size_t nEol = s.find('\n');
    if (s.substr(0, nEol) != kHeader || nEol == std::string_view::npos) return;
    for (size_t nPos = nEol + 1; nPos < s.size() && aAnswers.size() < kMaxAnswers;) {
        nEol = s.find('\n', nPos);
        if (nEol == std::string_view::npos) break;  // a line cut short
        std::string_view sLine = s.substr(nPos, nEol - nPos);
        nPos = nEol + 1;
        // digest TAB pattern TAB index TAB file
        size_t nTab1 = sLine.find('\t');
        // A missing tab carries npos through to nTab3, so one test rejects any line with fewer
        // than three tabs.
        size_t nTab2 = nTab1 == std::string_view::npos ? nTab1 : sLine.find('\t', nTab1 + 1);
        size_t nTab3 = nTab2 == std::string_view::npos ? nTab2 : sLine.find('\t', nTab2 + 1);
        if (nTab3 == std::string_view::npos) continue;
        Answer a;
        a.sKey = sLine.substr(0, nTab2);
        std::string_view sIndex = sLine.substr(nTab2 + 1, nTab3 - nTab2 - 1);
        a.sFile = sLine.substr(nTab3 + 1);
        if (sIndex == "-") {
            if (!a.sFile.empty()) continue;
        } else {
            // The number must fill its field: "3x" stops before the x and is skipped. "-1" parses,
            // but negative values are reserved for "nothing matched".
            auto [p, ec] = std::from_chars(sIndex.data(), sIndex.data() + sIndex.size(), a.nIndex);
            if (ec != std::errc() || p != sIndex.data() + sIndex.size() || a.nIndex < 0 || a.sFile.empty()) continue;
        }
        aAnswers.push_back(std::move(a));
    }
}

// Needs m_aAnswers loaded, as it is dereferenced unchecked.
void MatchCache::Save() const {
    if (m_sPath.empty()) return;
    MakeCacheDirectory(m_sPath);
    std::string sText = std::string(kHeader) + "\n";
    for (const Answer& a : *m_aAnswers) {
        sText += a.sKey;
        sText += a.nIndex < 0 ? std::string("\t-\t") : "\t" + std::to_string(a.nIndex) + "\t" + a.sFile;
        sText += '\n';
    }
    crt::Replacement r;
    int fd = crt::OpenReplacement(m_sPath, O_WRONLY, r);
    if (fd < 0) return;  // no cache: the next start matches again
    size_t nDone = 0;
    // write may take only part of the text; an error leaves nDone short, and the replacement is
    // then discarded.
    while (nDone < sText.size()) {
        ssize_t n = write(fd, sText.data() + nDone, sText.size() - nDone);
        if (n <= 0) break;
        nDone += (size_t)n;
    }
    if (nDone == sText.size()) crt::CommitReplacement(r, fd);
    else crt::DiscardReplacement(r, fd);
}

bool MatchCache::Match(FcPattern* pSubstituted, uint64_t nDigest, std::string& sFile, int& nIndex) {
    if (!m_aAnswers) Load();
    // Sixteen zero-padded hex digits and the terminator.
    char szDigest[17];
    snprintf(szDigest, sizeof szDigest, "%016llx", (unsigned long long)nDigest);
    std::string sKey, sPattern;
    if (FcChar8* psz = FcNameUnparse(pSubstituted)) {
        sPattern = (const char*)psz;
        sKey = szDigest + ("\t" + sPattern);
        FcStrFree(psz);
    }  // else a pattern fontconfig cannot write is matched every time
    std::vector<Answer>& aAnswers = *m_aAnswers;
    auto it = sKey.empty() ? aAnswers.end()
                           : std::find_if(aAnswers.begin(), aAnswers.end(), [&](const Answer& a) { return a.sKey == sKey; });
    if (it != aAnswers.end()) {
        sFile = it->sFile;
        nIndex = it->nIndex;
        // A kept "nothing matched" has index -1 and returns false here without another match.
        return nIndex >= 0;
    }
    Answer a;
    a.sKey = sKey;
    FcResult res;
    // A null configuration means fontconfig's current one, so nDigest has to describe that one.
    PatternPtr match(FcFontMatch(nullptr, pSubstituted, &res));
    FcChar8* pszFile = nullptr;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &pszFile) == FcResultMatch) {
        a.sFile = (const char*)pszFile;
        // Stays 0 when the pattern carries no index, so a face with a file still counts as
        // matched.
        a.nIndex = 0;
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &a.nIndex);
    }
    // Copied out before the move below empties a.
    sFile = a.sFile;
    nIndex = a.nIndex;
    if (!sKey.empty() && Writable(sPattern) && Writable(a.sFile)) {
        aAnswers.insert(aAnswers.begin(), std::move(a));
        // The new answer is at the front, so a 65th entry pushes out the oldest.
        if (aAnswers.size() > kMaxAnswers) aAnswers.resize(kMaxAnswers);
        Save();
    }
    return nIndex >= 0;
}

std::string MatchCache::DefaultPath() {
    std::string s = FaceTableCache::DefaultPath();  // beside the face tables
    return s.empty() ? s : s.substr(0, s.rfind('/') + 1) + "font-matches";
}

}  // namespace gdi
