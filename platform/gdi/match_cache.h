// fontconfig's answers for font patterns, kept in a file across processes:
// a match over thousands of faces costs a start-up more than the rest of
// its font work, and every start-up asks the same few patterns. An answer
// holds while fontconfig makes the same pattern of the request (its
// configuration's rules and the locale are in it) and lists the same faces
// with the same properties, in the same order, under the same version.
#pragma once
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

// A digest of the faces the configuration lists (system fonts, then
// application fonts) with every property of each, and of fontconfig's
// version: what a match depends on besides the pattern.
uint64_t FaceSetDigest(FcConfig* cfg);

// The cache file: a header line, then one answer a line, the most recent
// first: "digest<TAB>pattern<TAB>index<TAB>file" ("-" and an empty file
// when nothing matched). A missing, unreadable or foreign file is an empty
// cache, a line that does not parse is skipped; the file is written whole
// through a replacement, only when an answer was added.
class MatchCache {
public:
    explicit MatchCache(std::string sPath);  // "": nothing is kept
    // The face fontconfig matches for an already substituted pattern with
    // the configuration's faces as nDigest tells them: the kept answer, or
    // FcFontMatch's (then kept). False when no face matches.
    bool Match(FcPattern* pSubstituted, uint64_t nDigest, std::string& sFile, int& nIndex);

    // $XDG_CACHE_HOME/tobaxil/font-matches (or ~/.cache/...); empty without either.
    static std::string DefaultPath();

private:
    struct Answer {
        std::string sKey;  // digest, tab, pattern
        std::string sFile;
        int nIndex = -1;  // -1: nothing matched
    };
    void Load();
    void Save() const;
    std::string m_sPath;
    std::optional<std::vector<Answer>> m_aAnswers;  // read on first use
};

}  // namespace gdi
