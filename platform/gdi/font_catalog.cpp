// The catalogue of installed families: fontconfig lists the faces, FreeType
// reads what fontconfig does not tell (OS/2 code pages, PANOSE, class).
#include "gdi/font_catalog.h"
#include "kernel/codepage.h"
#include "gdi/face_tables.h"
#include "gdi/family_names.h"
#include "gdi/freetype_glue.h"
#include "gdi/gdi_surface.h"
#include "gdi/match_cache.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace gdi {

// Starts the shared FreeType library on the first call; a function-local static is initialised
// once even when threads race for it. A failed start is kept as null and not tried again, which is
// why OpenFace tests the library it is given.
FT_Library Library() {
    // Kept to the end of the process: faces held by GDI objects may still be
    // released during static destruction.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

// Gives the caller a library apart from the shared one. Whatever lib held before is dropped in
// either case, and after a failure lib is empty.
GdiError NewLibrary(LibraryPtr& lib) {
    FT_Library l = nullptr;
    lib.reset(FT_Init_FreeType(&l) == 0 ? l : nullptr);
    return lib ? GdiError::Ok : GdiError::FreeTypeInit;
}

GdiError OpenFace(FT_Library lib, const std::string& sFile, int nIndex, FacePtr& face) {
    // Emptied before the checks, so that a failed call leaves no face of an earlier file behind.
    face.reset();
    if (!lib) return GdiError::FreeTypeInit;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, sFile.c_str(), nIndex, &f) != 0) return GdiError::FaceOpen;
    face.reset(f);
    return GdiError::Ok;
}

// Opens the face on the shared library; when that could not be started, the null it passes on
// comes back as FreeTypeInit.
GdiError OpenFace(const std::string& sFile, int nIndex, FacePtr& face) {
    return OpenFace(Library(), sFile, nIndex, face);
}

namespace {

// Sets bSerif, bFixed and nFamily. The OS/2 family class is asked first, then PANOSE, then words
// in the name, and the first test that holds decides. Classes 9, 10 and 12 fall through to the
// later tests: class 10 with PANOSE type 2 and serif 11 gives bSans, hence FF_SWISS, and becomes
// FF_SCRIPT only when no serif, sans or fixed sign is found.
void Classify(const FaceTables& t, const std::string& sName, FaceInfo& face) {
    // Without an OS/2 table the three values are 0, which matches none of the numeric ranges, so
    // the name decides.
    int nClass = t.bHasOs2 ? t.nFamilyClass : 0;
    int nPanoseType = t.bHasOs2 ? t.nPanoseType : 0;
    int nSerif = t.bHasOs2 ? t.nPanoseSerif : 0;
    bool bSans = false;
    face.bSerif = false;
    if ((nClass >= 1 && nClass <= 5) || nClass == 7) face.bSerif = true;
    else if (nClass == 8) bSans = true;
    else if (nPanoseType == 2 && nSerif >= 2 && nSerif <= 10) face.bSerif = true;
    else if (nPanoseType == 2 && nSerif >= 11 && nSerif <= 15) bSans = true;
    else if (ContainsNoCase(sName, "mincho") || ContainsNoCase(sName, "serif") || ContainsNoCase(sName, "明朝"))
        face.bSerif = true;
    else if (ContainsNoCase(sName, "gothic") || ContainsNoCase(sName, "sans") || ContainsNoCase(sName, "ゴシック"))
        bSans = true;
    // These two lines only raise bFixed; the caller may already have set it from fontconfig's
    // spacing, and that must survive.
    if (t.bHasOs2 && t.nPanoseProportion == 9) face.bFixed = true;
    if (t.bFixedWidth) face.bFixed = true;
    // Fixed pitch wins over the serif test: a monospaced serif face becomes FF_MODERN and still
    // keeps bSerif.
    if (face.bFixed) face.nFamily = FF_MODERN;
    else if (face.bSerif) face.nFamily = FF_ROMAN;
    else if (bSans) face.nFamily = FF_SWISS;
    else if (nClass == 10) face.nFamily = FF_SCRIPT;
    else if (nClass == 9 || nClass == 12) face.nFamily = FF_DECORATIVE;
    else face.nFamily = FF_DONTCARE;
}

// The display name: the Japanese name when it fits code page 932 and 31
// bytes, else the default name (cut to 31 bytes when it must be).
std::string DisplayName(const std::string& sDefault, const std::string& sJapanese) {
    std::string s;
    // The size is that of the converted text, in which a kanji takes two bytes: 15 of them (30
    // bytes) fit, 16 (32 bytes) do not and the default name is tried.
    if (!sJapanese.empty() && kernel::Utf8ToCp932(sJapanese, s) && s.size() <= LF_FACESIZE - 1) return s;
    if (kernel::Utf8ToCp932(sDefault, s) && s.size() <= LF_FACESIZE - 1) return s;
    s = sDefault.substr(0, LF_FACESIZE - 1);
    return s;
}

// Every face that FcFontList would list, read where fontconfig holds them
// (making the list copies thousands of patterns): the system's fonts, then
// the application's, a file and index once.
std::vector<FcPattern*> InstalledFaces(FcConfig* cfg) {
    // The patterns are borrowed from the configuration's own sets: they must not be destroyed, and
    // they are good only while the configuration holds them.
    std::vector<FcPattern*> aFaces;
    struct FaceKey {
        std::string_view sFile;
        int nIndex;
        bool operator==(const FaceKey&) const = default;
    };
    struct FaceKeyHash {
        size_t operator()(const FaceKey& k) const { return std::hash<std::string_view>()(k.sFile) ^ (size_t)k.nIndex; }
    };
    // The keys view the file names inside the patterns, so nothing is copied; this relies on the
    // patterns outliving the set.
    std::unordered_set<FaceKey, FaceKeyHash> seen;
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        FcFontSet* pSet = FcConfigGetFonts(cfg, set);
        for (int i = 0; pSet && i < pSet->nfont; ++i) {
            FcChar8* pszFile = nullptr;
            int nIndex = 0;
            if (FcPatternGetString(pSet->fonts[i], FC_FILE, 0, &pszFile) != FcResultMatch) continue;
            // The result is not checked because nIndex stays 0, the first face, when the pattern
            // has no index.
            FcPatternGetInteger(pSet->fonts[i], FC_INDEX, 0, &nIndex);
            // The faces of a collection share a file and differ in index, so both make the key. As
            // the system set comes first, its pattern is the one kept when the application's set
            // has the same face.
            if (seen.insert(FaceKey{(const char*)pszFile, nIndex}).second) aFaces.push_back(pSet->fonts[i]);
        }
    }
    return aFaces;
}

// The files of the faces, each once, in the order the faces come.
std::vector<std::string> FilesOf(const std::vector<FcPattern*>& aFaces) {
    std::vector<std::string> aFiles;
    // Views into the patterns' strings, not into aFiles, whose strings move when the vector grows.
    std::unordered_set<std::string_view> seen;
    for (FcPattern* p : aFaces) {
        FcChar8* pszFile = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &pszFile) == FcResultMatch && seen.insert((const char*)pszFile).second)
            aFiles.push_back((const char*)pszFile);
    }
    return aFiles;
}

// Turns the patterns into families in one pass: names first, then the tables from the cache, then
// the face's attributes, then its family. Sorting comes last, because until then familyIndex
// refers to families by position. Without a configuration the catalogue is empty.
std::vector<FamilyInfo> CatalogOf(FaceTableCache& cache) {
    std::vector<FamilyInfo> aFamilies;
    FcConfig* cfg = FcConfigGetCurrent();
    if (!cfg) return aFamilies;
    const std::vector<FcPattern*> aFaces = InstalledFaces(cfg);
    // Has to come before the first Get to be of use, and FilesOf keeps the order in which the loop
    // below asks for the files, as StampAhead expects.
    if (cache.StampsWanted(aFaces.size())) cache.StampAhead(FilesOf(aFaces));
    const std::string sLang = DefaultLang();
    std::unordered_map<std::string, size_t> familyIndex;
    for (FcPattern* p : aFaces) {
        FcChar8* pszFile = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &pszFile) != FcResultMatch) continue;
        int nIndex = 0;
        FcPatternGetInteger(p, FC_INDEX, 0, &nIndex);
        // The names in the order fontconfig lists them.
        std::vector<std::string> aNames;
        std::string sDefault, sJapanese;
        int nNames = 0;
        for (FcChar8* psz = nullptr; FcPatternGetString(p, FC_FAMILY, nNames, &psz) == FcResultMatch;) ++nNames;
        int iFirst = FirstFamilyName(p, (const FcChar8*)sLang.c_str());
        // Guards the index for a pattern with fewer names than expected, among them one with no
        // name at all.
        if (iFirst >= nNames) iFirst = 0;
        for (int n = 0; n < nNames; ++n) {
            // Moves the name at iFirst to the front and keeps the others in order: with four names
            // and iFirst 2, n = 0, 1, 2, 3 gives k = 2, 0, 1, 3.
            int k = n == 0 ? iFirst : n <= iFirst ? n - 1 : n;
            FcChar8* pszName = nullptr;
            FcPatternGetString(p, FC_FAMILY, k, &pszName);
            FcChar8* pszLang = nullptr;
            const char* pszNameLang = "";
            // The language at place k belongs to the name at place k. A name without one counts as
            // untagged and may serve as the default name.
            if (FcPatternGetString(p, FC_FAMILYLANG, k, &pszLang) == FcResultMatch) pszNameLang = (const char*)pszLang;
            aNames.emplace_back((const char*)pszName);
            if (sDefault.empty() && (std::strcmp(pszNameLang, "en") == 0 || !*pszNameLang)) sDefault = aNames.back();
            // Only the first two letters are compared, so that a tag with a territory, such as
            // ja-jp, counts too.
            if (sJapanese.empty() && std::strncmp(pszNameLang, "ja", 2) == 0) sJapanese = aNames.back();
        }
        if (aNames.empty()) continue;
        if (sDefault.empty()) sDefault = aNames[0];

        FaceTables t;
        // A face whose tables cannot be had is left out of the catalogue altogether.
        if (!cache.Get((const char*)pszFile, nIndex, t)) continue;
        FaceInfo face;
        face.sFile = (const char*)pszFile;
        face.nIndex = nIndex;
        face.bScalable = t.bScalable;
        int nSpacing = 0;
        // Dual-width faces count as fixed, as do the monospaced and character-cell ones, whose
        // constants are higher. This must be settled before Classify, which reads bFixed.
        if (FcPatternGetInteger(p, FC_SPACING, 0, &nSpacing) == FcResultMatch && nSpacing >= FC_DUAL)
            face.bFixed = true;
        if (t.nOs2Weight > 0) {
            face.nWeight = t.nOs2Weight;
        } else {
            int nFcWeight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(p, FC_WEIGHT, 0, &nFcWeight);
            // Fontconfig has a weight scale of its own: its regular, 80, becomes 400, and its
            // bold, 200, becomes 700. A weight it cannot convert comes back negative and is
            // replaced by FW_NORMAL.
            face.nWeight = FcWeightToOpenType(nFcWeight);
            if (face.nWeight <= 0) face.nWeight = FW_NORMAL;
        }
        int nSlant = 0;
        FcPatternGetInteger(p, FC_SLANT, 0, &nSlant);
        FcPatternGetInteger(p, FC_WIDTH, 0, &face.nStretch);
        face.bItalic = nSlant > 0 || t.bItalicStyle;
        face.nCharSets = t.nCharSets;
        // The first bit found in this order decides: a face with both Shift-JIS and ANSI is
        // primarily Shift-JIS. A face with none of the four is made ANSI in both fields, so that
        // they agree.
        if (face.nCharSets & CSB_SHIFTJIS) face.nPrimaryCharSet = SHIFTJIS_CHARSET;
        else if (face.nCharSets & CSB_ANSI) face.nPrimaryCharSet = ANSI_CHARSET;
        else if (face.nCharSets & CSB_SYMBOL) face.nPrimaryCharSet = SYMBOL_CHARSET;
        else if (face.nCharSets & CSB_OEM) face.nPrimaryCharSet = OEM_CHARSET;
        else {
            face.nPrimaryCharSet = ANSI_CHARSET;
            face.nCharSets = CSB_ANSI;
        }
        Classify(t, sDefault + " " + sJapanese, face);
        if (!face.bScalable) face.aStrikes = t.aStrikes;

        // Families by default name and kind, in the order first seen.
        std::string sFamilyKey = sDefault + (face.bScalable ? '\1' : '\0');
        // The last byte of the key keeps outlines and bitmaps of the same name in separate
        // families. The size passed here is the place the new family takes in the push_back below.
        auto [itIndex, bNew] = familyIndex.try_emplace(sFamilyKey, aFamilies.size());
        if (bNew) {
            FamilyInfo fam;
            fam.sDefaultName = sDefault;
            fam.sDisplayName = DisplayName(sDefault, sJapanese);
            fam.bScalable = face.bScalable;
            aFamilies.push_back(std::move(fam));
        }
        // Fetched anew for each face, after the push_back, since growth of the vector moves the
        // families.
        FamilyInfo* it = &aFamilies[itIndex->second];
        // Later faces may add names to the family, but its display name stays the one made from
        // its first face.
        for (auto& n : aNames)
            if (std::find(it->aNames.begin(), it->aNames.end(), n) == it->aNames.end()) it->aNames.push_back(n);
        it->aFaces.push_back(std::move(face));
    }
    std::sort(aFamilies.begin(), aFamilies.end(), [](const FamilyInfo& a, const FamilyInfo& b) {
        // Of two families with one name the scalable one comes first. Name and kind together are
        // unique here, so the order does not depend on how fontconfig listed the faces.
        if (a.sDefaultName != b.sDefaultName) return a.sDefaultName < b.sDefaultName;
        return a.bScalable && !b.bScalable;
    });
    for (auto& fam : aFamilies)
        std::sort(fam.aFaces.begin(), fam.aFaces.end(), [](const FaceInfo& a, const FaceInfo& b) {
            if (a.nStretch != b.nStretch) return std::abs(a.nStretch - 100) < std::abs(b.nStretch - 100);
            if (a.nWeight != b.nWeight) return a.nWeight < b.nWeight;
            if (a.bItalic != b.bItalic) return !a.bItalic;
            if (a.sFile != b.sFile) return a.sFile < b.sFile;
            return a.nIndex < b.nIndex;
        });
    return aFamilies;
}

}  // namespace

std::vector<FamilyInfo> BuildCatalog(FaceTableCache& cache) {
    std::vector<FamilyInfo> aFamilies = CatalogOf(cache);
    // Comes after the whole catalogue is read, so that the entries added on the way are written
    // and the threads reading stamps ahead are ended.
    cache.Save();
    return aFamilies;
}

FaceTableCache& ProcessFaceCache() {
    // Deliberately never deleted, so the cache stays usable while other statics are destroyed.
    static FaceTableCache& cache = *new FaceTableCache(FaceTableCache::DefaultPath());
    return cache;
}

const std::vector<FamilyInfo>& Families() {
    // Built once and constant from then on. FindFamily and MatchFamily hand out pointers into this
    // vector and NameIndex holds positions in it, so it must not be rebuilt or reordered.
    static const std::vector<FamilyInfo> aFamilies = BuildCatalog(ProcessFaceCache());
    return aFamilies;
}

namespace {

// The name as given (code page 932) and in UTF-8, made once per look-up.
struct WantedName {
    std::string sRaw, sUtf8;
    // Reads at most LF_FACESIZE bytes, as a name that fills its array may lack the terminating
    // null.
    explicit WantedName(const char* pszCp932Name) : sRaw(pszCp932Name, strnlen(pszCp932Name, LF_FACESIZE)) {
        // A name that does not convert is looked up by its bytes as given.
        if (!kernel::Cp932ToUtf8(sRaw, sUtf8)) sUtf8 = sRaw;
    }
};

// Each side is compared in its own encoding: the display name with the raw name, the fontconfig
// names with the UTF-8 one.
bool HasName(const FamilyInfo& fam, const WantedName& name) {
    if (strcasecmp(fam.sDisplayName.c_str(), name.sRaw.c_str()) == 0) return true;
    for (const auto& n : fam.aNames)
        if (strcasecmp(n.c_str(), name.sUtf8.c_str()) == 0) return true;
    return false;
}

}  // namespace

bool FamilyHasName(const FamilyInfo& fam, const char* pszCp932Name) {
    if (!pszCp932Name || !*pszCp932Name) return false;
    return HasName(fam, WantedName(pszCp932Name));
}

namespace {

// The families that have a name, ASCII case ignored as HasName does: the
// display names (code page 932) and every name (UTF-8) to the families'
// places in Families(), so that a look-up does not compare the name with
// every name of thousands of faces (the font list looks each family up).
struct NameIndex {
    std::unordered_map<std::string, std::vector<size_t>> displayNames, names;
    NameIndex() {
        const auto& aFamilies = Families();
        for (size_t i = 0; i < aFamilies.size(); ++i) {
            displayNames[FoldAscii(aFamilies[i].sDisplayName)].push_back(i);
            for (const auto& n : aFamilies[i].aNames) {
                std::vector<size_t>& a = names[FoldAscii(n)];
                // Names that differ only in case fold to one key. Since i only rises, a repeat of
                // the same family can only be the last element, and each list comes out ascending.
                if (a.empty() || a.back() != i) a.push_back(i);
            }
        }
    }
};

const NameIndex& Names() {
    static const NameIndex& index = *new NameIndex;
    return index;
}

}  // namespace

// Looks the name up in both maps and picks among the families found. A null or empty name finds
// nothing; a family of the other kind is returned when none of the preferred kind has the name.
const FamilyInfo* FindFamily(const char* pszCp932Name, bool bPreferRaster) {
    if (!pszCp932Name || !*pszCp932Name) return nullptr;
    const WantedName name(pszCp932Name);
    const NameIndex& index = Names();
    std::vector<size_t> aFound;
    for (auto [map, sName] : {std::pair(&index.displayNames, &name.sRaw), std::pair(&index.names, &name.sUtf8)})
        if (auto it = map->find(FoldAscii(*sName)); it != map->end())
            aFound.insert(aFound.end(), it->second.begin(), it->second.end());
    // Joins two ascending lists into the families' order. A family found under both encodings
    // appears twice, which does not change the choice.
    std::sort(aFound.begin(), aFound.end());
    // In the families' order: the first of the kind asked for, else the first.
    const auto& aFamilies = Families();
    // Unequal means the kind asked for: with bPreferRaster true it accepts bScalable false, and
    // the other way round.
    for (size_t i : aFound)
        if (aFamilies[i].bScalable != bPreferRaster) return &aFamilies[i];
    return aFound.empty() ? nullptr : &aFamilies[aFound.front()];
}

namespace {

const FamilyInfo* MatchFamilyNow(const char* pszPattern, uint64_t nFaceSetDigest) {
    PatternPtr pat(FcNameParse((const FcChar8*)pszPattern));
    if (!pat) return nullptr;
    // Fontconfig needs both substitutions before a match: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    // A static shared by all calls; MatchFamily calls this function with its mutex held.
    static MatchCache& cache = *new MatchCache(MatchCache::DefaultPath());
    std::string sFile;
    int nIndex = 0;
    if (!cache.Match(pat.get(), nFaceSetDigest, sFile, nIndex)) return nullptr;
    // The match names a file and an index, which are traced back to the family holding that face.
    // A face that was left out of the catalogue gives null.
    for (const auto& fam : Families())
        for (const auto& face : fam.aFaces)
            if (face.sFile == sFile && face.nIndex == nIndex) return &fam;
    return nullptr;
}

}  // namespace

const FamilyInfo* MatchFamily(const char* pszPattern) {
    // fontconfig's answer for a pattern is kept while its configuration and
    // application fonts stay as they are: a match over thousands of faces
    // takes a millisecond, and the same patterns are asked again and again
    // (and by every start-up: the match cache keeps them across processes).
    static std::mutex mutex;
    static std::map<std::string, const FamilyInfo*> matches;
    static std::pair<FcConfig*, int> state;
    static uint64_t nDigest = 0;
    FcConfig* cfg = FcConfigGetCurrent();
    FcFontSet* pApp = cfg ? FcConfigGetFonts(cfg, FcSetApplication) : nullptr;
    std::pair<FcConfig*, int> now(cfg, pApp ? pApp->nfont : 0);
    std::lock_guard<std::mutex> lock(mutex);
    // Another configuration or another number of application fonts discards the answers and renews
    // the digest, under which the match cache is then asked.
    if (now != state) {
        matches.clear();
        state = now;
        nDigest = FaceSetDigest(cfg);
    }
    // A null answer is kept as well, so a pattern without a match is not tried again until the
    // state changes. The lock is held during the match, so other callers wait for it.
    auto [it, bNew] = matches.try_emplace(pszPattern, nullptr);
    if (bNew) it->second = MatchFamilyNow(pszPattern, nDigest);
    return it->second;
}

}  // namespace gdi
