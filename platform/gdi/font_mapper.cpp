// The font mapper. A named family wins whenever it exists; the style within
// the family is the nearest by weight and italic, and what the family lacks
// is synthesised. Without a known name, families are scored by character
// set, pitch and family class, with fontconfig's choice for the generic
// family breaking ties.
#include "gdi/font_mapper.h"

#include <cstdlib>
#include <cstring>

namespace gdi {

uint32_t CharSetBit(BYTE nCharSet) {
    switch (nCharSet) {
    case ANSI_CHARSET: return CSB_ANSI;
    case SYMBOL_CHARSET: return CSB_SYMBOL;
    case SHIFTJIS_CHARSET: return CSB_SHIFTJIS;
    case OEM_CHARSET: return CSB_OEM;
    default: return 0;
    }
}

namespace {

const char* GenericName(BYTE nPitchAndFamily) {
    // Fixed pitch decides before the family class: FIXED_PITCH with FF_ROMAN gives monospace.
    if ((nPitchAndFamily & 0x03) == FIXED_PITCH) return "monospace";
    switch (nPitchAndFamily & 0xF0) {
    case FF_ROMAN: return "serif";
    case FF_MODERN: return "monospace";
    default: return "sans-serif";
    }
}

const FaceInfo& Representative(const FamilyInfo& fam) {
    // The family must have at least one face; the first stands unless an upright, normal-width one
    // is strictly nearer to the normal weight.
    const FaceInfo* pBest = &fam.aFaces[0];
    for (const auto& f : fam.aFaces)
        if (!f.bItalic && f.nStretch == 100 && std::abs(f.nWeight - FW_NORMAL) < std::abs(pBest->nWeight - FW_NORMAL))
            pBest = &f;
    return *pBest;
}

const FamilyInfo* Substitute(const LOGFONT& lf) {
    const auto& aFamilies = Families();
    if (aFamilies.empty()) return nullptr;
    uint32_t nWant = CharSetBit(lf.lfCharSet);
    int nPitch = lf.lfPitchAndFamily & 0x03;
    int nFamily = lf.lfPitchAndFamily & 0xF0;
    const FamilyInfo* pFc = MatchFamily(GenericName(lf.lfPitchAndFamily));
    const FamilyInfo* pBest = nullptr;
    // Starts below zero so that a family scoring nothing can still be chosen.
    int nBestScore = -1;
    for (const auto& fam : aFamilies) {
        const FaceInfo& face = Representative(fam);
        int nScore = 0;
        // The character set outweighs everything else together, which adds up to at most 190. A
        // proportional family with the wanted set scores at least 1000, while a fixed-pitch one
        // without it stays below 200.
        if (nWant && (face.nCharSets & nWant)) nScore += 1000;
        // With an unknown character set, any family that is not primarily symbols qualifies.
        if (!nWant && face.nPrimaryCharSet != SYMBOL_CHARSET) nScore += 1000;
        if (nPitch == FIXED_PITCH && face.bFixed) nScore += 100;
        if (nPitch == VARIABLE_PITCH && !face.bFixed) nScore += 100;
        if (nFamily != FF_DONTCARE && face.nFamily == nFamily) nScore += 50;
        if (nFamily == FF_ROMAN && face.bSerif) nScore += 25;
        if (nFamily == FF_SWISS && !face.bSerif) nScore += 25;
        if (fam.bScalable) nScore += 10;
        if (&fam == pFc) nScore += 5;
        // Equal scores keep the earlier family, in the catalog's order by name.
        if (nScore > nBestScore) {
            nBestScore = nScore;
            pBest = &fam;
        }
    }
    return pBest;
}

}  // namespace

FontChoice MapFont(const LOGFONT& lf) {
    FontChoice c;
    char szFace[LF_FACESIZE];
    // A face name may fill the whole array without a terminator, so a copy is ended by force.
    memcpy(szFace, lf.lfFaceName, LF_FACESIZE);
    szFace[LF_FACESIZE - 1] = '\0';
    c.pFamily = FindFamily(szFace, lf.lfOutPrecision == OUT_RASTER_PRECIS);
    if (!c.pFamily) c.pFamily = Substitute(lf);
    if (!c.pFamily || c.pFamily->aFaces.empty()) {
        c.pFamily = nullptr;
        return c;
    }

    int nWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    bool bItalic = lf.lfItalic != 0;
    const FaceInfo* pBest = nullptr;
    long nBestCost = 0;
    for (const auto& f : c.pFamily->aFaces) {
        // Italic first, then weight; condensed and expanded faces last.
        long nCost =
            std::abs(f.nWeight - nWeight) + (f.bItalic != bItalic ? 10000 : 0) + 20L * std::abs(f.nStretch - 100);
        // For an upright weight of 700, a regular face of 400 costs 300 and a bold italic one
        // 10000, so the regular face is taken and emboldened below. Equal costs keep the earlier
        // face.
        if (!pBest || nCost < nBestCost) {
            pBest = &f;
            nBestCost = nCost;
        }
    }
    c.pFace = pBest;
    // Only crossing the semibold line calls for synthesis: 700 asked of a 600 face is left as it
    // is.
    c.bSynthBold = nWeight >= FW_SEMIBOLD && pBest->nWeight < FW_SEMIBOLD;
    c.bSynthItalic = bItalic && !pBest->bItalic;

    uint32_t nBit = CharSetBit(lf.lfCharSet);
    // A set the face lacks, or an unknown one, gives way to the face's primary set, so the result
    // can differ from the request.
    c.nCharSet = (nBit && (pBest->nCharSets & nBit)) ? lf.lfCharSet : pBest->nPrimaryCharSet;
    return c;
}

}  // namespace gdi
