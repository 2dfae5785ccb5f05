// The catalogue of installed families: fontconfig lists the faces, FreeType
// reads what fontconfig does not tell (OS/2 code pages, PANOSE, class).
#include "gdi/font_catalog.h"
#include "kernel/codepage.h"
#include "gdi/freetype_glue.h"
#include "gdi/gdi_surface.h"

#include FT_TRUETYPE_TABLES_H
#include FT_BDF_H
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace gdi {

FT_Library Library() {
    // Kept to the end of the process: faces held by GDI objects may still be
    // released during static destruction.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

GdiError NewLibrary(LibraryPtr& lib) {
    FT_Library l = nullptr;
    lib.reset(FT_Init_FreeType(&l) == 0 ? l : nullptr);
    return lib ? GdiError::Ok : GdiError::FreeTypeInit;
}

GdiError OpenFace(FT_Library lib, const std::string& sFile, int nIndex, FacePtr& face) {
    face.reset();
    if (!lib) return GdiError::FreeTypeInit;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, sFile.c_str(), nIndex, &f) != 0) return GdiError::FaceOpen;
    face.reset(f);
    return GdiError::Ok;
}

GdiError OpenFace(const std::string& sFile, int nIndex, FacePtr& face) { return OpenFace(Library(), sFile, nIndex, face); }

namespace {

bool Contains(const std::string& s, const char* pszPart) {
    std::string a = s, b = pszPart;
    for (auto& c : a) c = (char)tolower((unsigned char)c);
    for (auto& c : b) c = (char)tolower((unsigned char)c);
    return a.find(b) != std::string::npos;
}

bool HasChar(FT_Face f, FT_ULong u) { return FT_Get_Char_Index(f, u) != 0; }

bool HasSymbolCmap(FT_Face f) {
    for (int i = 0; i < f->num_charmaps; ++i)
        if (f->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) return true;
    return false;
}

// Character sets of a scalable or sfnt face.
uint32_t SfntCharSets(FT_Face f) {
    uint32_t n = 0;
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    if (os2 && os2->version >= 1 && os2->version != 0xFFFF &&
        (os2->ulCodePageRange1 != 0 || os2->ulCodePageRange2 != 0)) {
        if (os2->ulCodePageRange1 & (1u << 0)) n |= CSB_ANSI;
        if (os2->ulCodePageRange1 & (1u << 17)) n |= CSB_SHIFTJIS;
        if (os2->ulCodePageRange1 & (1u << 31)) n |= CSB_SYMBOL;
        if (os2->ulCodePageRange2 & (1u << 31)) n |= CSB_OEM;
        return n;
    }
    // No code-page bits: judge by the characters the cmap covers.
    if (HasSymbolCmap(f)) n |= CSB_SYMBOL;
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0) {
        if (HasChar(f, 'A') && HasChar(f, 0xE9)) n |= CSB_ANSI;
        if (HasChar(f, 0x3042) && HasChar(f, 0x4E00)) n |= CSB_SHIFTJIS;
        if (HasChar(f, 0x2591) && HasChar(f, 0xC7)) n |= CSB_OEM;
    }
    return n;
}

// Character sets of a bitmap font from its registry and encoding.
uint32_t BitmapCharSets(FT_Face f) {
    const char* pszEnc = nullptr;
    const char* pszReg = nullptr;
    if (FT_Get_BDF_Charset_ID(f, &pszEnc, &pszReg) != 0 || !pszReg) return SfntCharSets(f);
    std::string reg = pszReg;
    if (Contains(reg, "jisx0201") || Contains(reg, "jisx0208")) return CSB_SHIFTJIS;
    if (Contains(reg, "iso10646")) {
        uint32_t n = CSB_ANSI;
        if (HasChar(f, 0x3042)) n |= CSB_SHIFTJIS;
        return n;
    }
    if (Contains(reg, "ibm") || Contains(reg, "cp437")) return CSB_OEM;
    if (Contains(reg, "adobe") && pszEnc && Contains(pszEnc, "fontspecific")) return CSB_SYMBOL;
    return CSB_ANSI;
}

void Classify(FT_Face f, const std::string& sName, FaceInfo& face) {
    auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    int nClass = os2 ? (os2->sFamilyClass >> 8) : 0;
    int nPanoseType = os2 ? os2->panose[0] : 0;
    int nSerif = os2 ? os2->panose[1] : 0;
    bool bSans = false;
    face.bSerif = false;
    if ((nClass >= 1 && nClass <= 5) || nClass == 7) face.bSerif = true;
    else if (nClass == 8) bSans = true;
    else if (nPanoseType == 2 && nSerif >= 2 && nSerif <= 10) face.bSerif = true;
    else if (nPanoseType == 2 && nSerif >= 11 && nSerif <= 15) bSans = true;
    else if (Contains(sName, "mincho") || Contains(sName, "serif") || Contains(sName, "明朝")) face.bSerif = true;
    else if (Contains(sName, "gothic") || Contains(sName, "sans") || Contains(sName, "ゴシック")) bSans = true;
    if (os2 && os2->panose[3] == 9) face.bFixed = true;
    if (FT_IS_FIXED_WIDTH(f)) face.bFixed = true;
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
    if (!sJapanese.empty() && kernel::Utf8ToCp932(sJapanese, s) && s.size() <= LF_FACESIZE - 1) return s;
    if (kernel::Utf8ToCp932(sDefault, s) && s.size() <= LF_FACESIZE - 1) return s;
    s = sDefault.substr(0, LF_FACESIZE - 1);
    return s;
}

std::vector<FamilyInfo> BuildCatalog() {
    std::vector<FamilyInfo> aFamilies;
    FcConfig* cfg = FcConfigGetCurrent();
    if (!cfg) return aFamilies;
    PatternPtr pat(FcPatternCreate());
    ObjectSetPtr os(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                     FC_SPACING, FC_SCALABLE, FC_WIDTH, nullptr));
    if (!pat || !os) return aFamilies;
    FontSetPtr fs(FcFontList(cfg, pat.get(), os.get()));
    if (!fs) return aFamilies;
    for (int i = 0; i < fs->nfont; ++i) {
        FcPattern* p = fs->fonts[i];
        FcChar8* pszFile = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &pszFile) != FcResultMatch) continue;
        int nIndex = 0;
        FcPatternGetInteger(p, FC_INDEX, 0, &nIndex);
        std::vector<std::string> aNames;
        std::string sDefault, sJapanese;
        for (int k = 0;; ++k) {
            FcChar8* pszName = nullptr;
            if (FcPatternGetString(p, FC_FAMILY, k, &pszName) != FcResultMatch) break;
            FcChar8* pszLang = nullptr;
            std::string sLang;
            if (FcPatternGetString(p, FC_FAMILYLANG, k, &pszLang) == FcResultMatch) sLang = (const char*)pszLang;
            std::string sName = (const char*)pszName;
            aNames.push_back(sName);
            if (sDefault.empty() && (sLang == "en" || sLang.empty())) sDefault = sName;
            if (sJapanese.empty() && sLang.rfind("ja", 0) == 0) sJapanese = sName;
        }
        if (aNames.empty()) continue;
        if (sDefault.empty()) sDefault = aNames[0];

        FacePtr ft;
        if (OpenFace((const char*)pszFile, nIndex, ft) != GdiError::Ok) continue;
        FaceInfo face;
        face.sFile = (const char*)pszFile;
        face.nIndex = nIndex;
        face.bScalable = FT_IS_SCALABLE(ft.get());
        int nSpacing = 0;
        if (FcPatternGetInteger(p, FC_SPACING, 0, &nSpacing) == FcResultMatch && nSpacing >= FC_DUAL)
            face.bFixed = true;
        auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(ft.get(), FT_SFNT_OS2);
        if (os2 && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) {
            face.nWeight = os2->usWeightClass;
        } else {
            int nFcWeight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(p, FC_WEIGHT, 0, &nFcWeight);
            face.nWeight = FcWeightToOpenType(nFcWeight);
            if (face.nWeight <= 0) face.nWeight = FW_NORMAL;
        }
        int nSlant = 0;
        FcPatternGetInteger(p, FC_SLANT, 0, &nSlant);
        FcPatternGetInteger(p, FC_WIDTH, 0, &face.nStretch);
        face.bItalic = nSlant > 0 || (ft->style_flags & FT_STYLE_FLAG_ITALIC);
        face.nCharSets = face.bScalable ? SfntCharSets(ft.get()) : BitmapCharSets(ft.get());
        if (HasSymbolCmap(ft.get()) && !(face.nCharSets & (CSB_ANSI | CSB_SHIFTJIS)))
            face.nCharSets |= CSB_SYMBOL;
        if (face.nCharSets & CSB_SHIFTJIS) face.nPrimaryCharSet = SHIFTJIS_CHARSET;
        else if (face.nCharSets & CSB_ANSI) face.nPrimaryCharSet = ANSI_CHARSET;
        else if (face.nCharSets & CSB_SYMBOL) face.nPrimaryCharSet = SYMBOL_CHARSET;
        else if (face.nCharSets & CSB_OEM) face.nPrimaryCharSet = OEM_CHARSET;
        else { face.nPrimaryCharSet = ANSI_CHARSET; face.nCharSets = CSB_ANSI; }
        Classify(ft.get(), sDefault + " " + sJapanese, face);
        if (!face.bScalable)
            for (int s = 0; s < ft->num_fixed_sizes; ++s) face.aStrikes.push_back(ft->available_sizes[s].height);

        auto it = std::find_if(aFamilies.begin(), aFamilies.end(),
                               [&](const FamilyInfo& f) {
                                   return f.sDefaultName == sDefault && f.bScalable == face.bScalable;
                               });
        if (it == aFamilies.end()) {
            FamilyInfo fam;
            fam.sDefaultName = sDefault;
            fam.sDisplayName = DisplayName(sDefault, sJapanese);
            fam.bScalable = face.bScalable;
            aFamilies.push_back(std::move(fam));
            it = aFamilies.end() - 1;
        }
        for (auto& n : aNames)
            if (std::find(it->aNames.begin(), it->aNames.end(), n) == it->aNames.end()) it->aNames.push_back(n);
        it->aFaces.push_back(std::move(face));
    }
    std::sort(aFamilies.begin(), aFamilies.end(),
              [](const FamilyInfo& a, const FamilyInfo& b) {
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

const std::vector<FamilyInfo>& Families() {
    static const std::vector<FamilyInfo> aFamilies = BuildCatalog();
    return aFamilies;
}

bool FamilyHasName(const FamilyInfo& fam, const char* pszCp932Name) {
    if (!pszCp932Name || !*pszCp932Name) return false;
    std::string sRaw(pszCp932Name, strnlen(pszCp932Name, LF_FACESIZE));
    if (strcasecmp(fam.sDisplayName.c_str(), sRaw.c_str()) == 0) return true;
    std::string sUtf8;
    if (!kernel::Cp932ToUtf8(sRaw, sUtf8)) sUtf8 = sRaw;
    for (const auto& n : fam.aNames)
        if (strcasecmp(n.c_str(), sUtf8.c_str()) == 0) return true;
    return false;
}

const FamilyInfo* FindFamily(const char* pszCp932Name, bool bPreferRaster) {
    const FamilyInfo* pFirst = nullptr;
    for (const auto& fam : Families()) {
        if (!FamilyHasName(fam, pszCp932Name)) continue;
        if (fam.bScalable != bPreferRaster) return &fam;
        if (!pFirst) pFirst = &fam;
    }
    return pFirst;
}

const FamilyInfo* MatchFamily(const char* pszPattern) {
    PatternPtr pat(FcNameParse((const FcChar8*)pszPattern));
    if (!pat) return nullptr;
    FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    FcResult res;
    PatternPtr match(FcFontMatch(nullptr, pat.get(), &res));
    if (!match) return nullptr;
    FcChar8* pszFile = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &pszFile) != FcResultMatch) return nullptr;
    int nIndex = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &nIndex);
    for (const auto& fam : Families())
        for (const auto& face : fam.aFaces)
            if (face.sFile == (const char*)pszFile && face.nIndex == nIndex) return &fam;
    return nullptr;
}

}  // namespace gdi
