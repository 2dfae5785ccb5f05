// The installed font families as fontconfig lists them, with what the font
// mapper needs to know of each face (Windows character sets, pitch, class).
#pragma once
#include "win16.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

// Character sets a face supports, as bits.
enum : uint32_t { CSB_ANSI = 1, CSB_SYMBOL = 2, CSB_SHIFTJIS = 4, CSB_OEM = 8 };

struct FaceInfo {
    std::string sFile;
    int nIndex = 0;
    int nWeight = FW_NORMAL;  // Windows weight
    bool bItalic = false;
    int nStretch = 100;      // fontconfig width: 100 normal, 87 semi-condensed, ...
    bool bScalable = false;  // TrueType / OpenType outlines
    bool bFixed = false;     // fixed pitch (also dual-width CJK faces)
    bool bSerif = false;
    BYTE nFamily = FF_DONTCARE;  // FF_ nibble
    uint32_t nCharSets = 0;      // CSB_ bits
    BYTE nPrimaryCharSet = ANSI_CHARSET;
    std::vector<int> aStrikes;  // bitmap-only faces: strike heights in pixels
    bool operator==(const FaceInfo&) const = default;
};

// Scalable and bitmap faces of one name are two families, as the platform
// lists a TrueType and a raster font of one name apart.
struct FamilyInfo {
    std::string sDefaultName;         // UTF-8
    std::vector<std::string> aNames;  // UTF-8, every language
    std::string sDisplayName;         // code page 932, at most 31 bytes
    std::vector<FaceInfo> aFaces;
    bool bScalable = false;
    bool operator==(const FamilyInfo&) const = default;
};

// All families, sorted by default name; built once on first use, with the
// face tables cached in FaceTableCache::DefaultPath().
const std::vector<FamilyInfo>& Families();
class FaceTableCache;
// The families as Families() builds them with its cache: a face's tables
// are taken from the cache while its entry holds for the file, else read
// from the face; the cache is saved then. A cache of no file ("") reads
// every face and saves nothing.
std::vector<FamilyInfo> BuildCatalog(FaceTableCache& cache);
// The cache Families() was built with, kept for what else is made from faces.
FaceTableCache& ProcessFaceCache();
// True when one of the family's names equals the code-page-932 name, ASCII
// case ignored.
bool FamilyHasName(const FamilyInfo& fam, const char* pszCp932Name);
// The family one of whose names equals the code-page-932 name (ASCII case
// ignored), the scalable one first unless bPreferRaster; null when none does.
const FamilyInfo* FindFamily(const char* pszCp932Name, bool bPreferRaster = false);
// The family fontconfig matches for a pattern string such as "sans-serif";
// null when nothing matches.
const FamilyInfo* MatchFamily(const char* pszPattern);

}  // namespace gdi
