// The font mapper: which installed face, character set and synthesis a
// LOGFONT is realised with.
#pragma once
#include "gdi/font_catalog.h"

namespace gdi {

struct FontChoice {
    const FamilyInfo* pFamily = nullptr;  // null only when no font is installed
    const FaceInfo* pFace = nullptr;
    BYTE nCharSet = ANSI_CHARSET;  // the set realised
    bool bSynthBold = false;
    bool bSynthItalic = false;
};

// Chooses the face for a LOGFONT: a face name that exists wins; otherwise
// the best substitute by character set, pitch and family.
FontChoice MapFont(const LOGFONT& lf);

// The character-set bit of a Windows character set (0 for unknown sets).
uint32_t CharSetBit(BYTE nCharSet);

}  // namespace gdi
