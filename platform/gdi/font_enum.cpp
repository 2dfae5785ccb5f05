// Font enumeration: one callback per installed family (or per style of one
// family), and the faces USER falls back on.
#include "gdi/face_tables.h"
#include "gdi/font_catalog.h"
#include "gdi/font_mapper.h"
#include "gdi/gdi_internal.h"
#include "gdi/realised_font.h"

#include <cstring>

namespace gdi {
namespace {

// The LOGFONT and metrics of one face, realised at the default size.
bool Describe(const FamilyInfo& fam, const FaceInfo& face, LOGFONT& lf, NEWTEXTMETRIC& ntm) {
    memset(&lf, 0, sizeof lf);
    strncpy(lf.lfFaceName, fam.sDisplayName.c_str(), LF_FACESIZE - 1);
    lf.lfWeight = (short)face.nWeight;
    lf.lfItalic = face.bItalic ? 1 : 0;
    lf.lfCharSet = face.nPrimaryCharSet;
    // The metrics of the face the LOGFONT maps to, as realised once while
    // its file stays as it was: listing the fonts opens no face.
    FontChoice choice = MapFont(lf);
    if (!choice.pFace) return false;
    std::string sKey(reinterpret_cast<const char*>(&lf), sizeof lf);
    sKey += {(char)choice.nCharSet, (char)choice.bSynthBold, (char)choice.bSynthItalic};
    std::string sBytes;
    FaceTableCache& cache = ProcessFaceCache();
    if (cache.GetMade(choice.pFace->sFile, choice.pFace->nIndex, sKey, sBytes) && sBytes.size() == sizeof ntm) {
        memcpy(&ntm, sBytes.data(), sizeof ntm);
    } else {
        auto p = RealisedFont::Realise(lf);
        if (!p) return false;
        ntm = p->NewMetrics();
        cache.PutMade(choice.pFace->sFile, choice.pFace->nIndex, sKey,
                      std::string(reinterpret_cast<const char*>(&ntm), sizeof ntm));
    }
    const TEXTMETRIC& tm = ntm.tm;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = face.bScalable ? OUT_STROKE_PRECIS : OUT_STRING_PRECIS;
    lf.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
    lf.lfQuality = face.bScalable ? DRAFT_QUALITY : DEFAULT_QUALITY;
    lf.lfPitchAndFamily = (BYTE)((face.bFixed ? FIXED_PITCH : VARIABLE_PITCH) | face.nFamily);
    return true;
}

}  // namespace

const char* DialogFallbackFace() {
    // A Japanese gothic: a family with Shift-JIS, sans-serif, fixed pitch
    // preferred, fontconfig's order otherwise.
    static const std::string sFace = [] {
        const FamilyInfo* pBest = nullptr;
        int nBest = -1;
        const FamilyInfo* pFc = MatchFamily("sans-serif:lang=ja");
        for (const auto& fam : Families()) {
            const FaceInfo& f = fam.aFaces[0];
            if (!(f.nCharSets & CSB_SHIFTJIS)) continue;
            int nScore = (f.bSerif ? 0 : 100) + (f.bFixed ? 10 : 0) + (&fam == pFc ? 1 : 0);
            if (nScore > nBest) {
                nBest = nScore;
                pBest = &fam;
            }
        }
        if (!pBest) pBest = MatchFamily("sans-serif");
        return pBest ? pBest->sDisplayName : std::string();
    }();
    return sFace.c_str();
}

}  // namespace gdi

using namespace gdi;

// One callback per family (lpszFamily null) or per style of the named
// family; stops at a callback's 0 and returns the last callback's answer
// (1 when none was made, 0 for a null procedure).
int EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROC lpEnumProc, LPARAM lParam) {
    if (!lpEnumProc) return 0;
    int nResult = 1;
    for (const auto& fam : Families()) {
        if (lpszFamily && !FamilyHasName(fam, lpszFamily)) continue;
        if (fam.aFaces.empty()) continue;
        std::vector<const FaceInfo*> aFaces;
        if (lpszFamily) {
            for (const auto& f : fam.aFaces) aFaces.push_back(&f);
        } else {
            // The family's regular style stands for it.
            const FaceInfo* pBest = &fam.aFaces[0];
            for (const auto& f : fam.aFaces)
                if (!f.bItalic && f.nStretch == 100 &&
                    std::abs(f.nWeight - FW_NORMAL) < std::abs(pBest->nWeight - FW_NORMAL))
                    pBest = &f;
            aFaces.push_back(pBest);
        }
        for (const FaceInfo* pFace : aFaces) {
            LOGFONT lf;
            NEWTEXTMETRIC ntm{};
            if (!Describe(fam, *pFace, lf, ntm)) continue;
            int nType = pFace->bScalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
            nResult = lpEnumProc(&lf, &ntm.tm, nType, lParam);
            if (nResult == 0) break;
        }
        if (nResult == 0) break;
    }
    ProcessFaceCache().Save();
    return nResult;
}
