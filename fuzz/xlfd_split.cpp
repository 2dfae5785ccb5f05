// Fuzz target: XLFD::Split on any text of up to 255 bytes. No field is ever
// written past its capacity, and a name that Split accepts merges back into
// a name that splits into the very same fields (where the fields can be
// merged unambiguously: no hyphen as slant or spacing, no negative number).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "xlfd/xlfd.h"

namespace {

void ExpectTerminated(const char* psz, size_t cb) {
    if (strnlen(psz, cb) >= cb) std::abort();
}

void ExpectFieldsTerminated(const XLFD& x) {
    ExpectTerminated(x.szXlfd, sizeof x.szXlfd);
    ExpectTerminated(x.szFoundry, sizeof x.szFoundry);
    ExpectTerminated(x.szFamily, sizeof x.szFamily);
    ExpectTerminated(x.szWeight, sizeof x.szWeight);
    ExpectTerminated(x.szSetWidth, sizeof x.szSetWidth);
    ExpectTerminated(x.szAddStyle, sizeof x.szAddStyle);
    ExpectTerminated(x.szCharSetRegistry, sizeof x.szCharSetRegistry);
    ExpectTerminated(x.szCharSetEncoding, sizeof x.szCharSetEncoding);
}

bool SameFields(const XLFD& a, const XLFD& b) {
    return std::strcmp(a.szFoundry, b.szFoundry) == 0 && std::strcmp(a.szFamily, b.szFamily) == 0 &&
           std::strcmp(a.szWeight, b.szWeight) == 0 && a.cSlant == b.cSlant &&
           std::strcmp(a.szSetWidth, b.szSetWidth) == 0 && std::strcmp(a.szAddStyle, b.szAddStyle) == 0 &&
           a.nPixelSize == b.nPixelSize && a.nPointSize == b.nPointSize && a.nResolutionX == b.nResolutionX &&
           a.nResolutionY == b.nResolutionY && a.cSpacing == b.cSpacing && a.nAverageWidth == b.nAverageWidth &&
           std::strcmp(a.szCharSetRegistry, b.szCharSetRegistry) == 0 &&
           std::strcmp(a.szCharSetEncoding, b.szCharSetEncoding) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
    XLFD x;
    std::memset(&x, 0, sizeof x);
    size_t n = cbData < sizeof x.szXlfd - 1 ? cbData : sizeof x.szXlfd - 1;
    std::memcpy(x.szXlfd, pData, n);
    int bAccepted = x.Split();
    ExpectFieldsTerminated(x);
    x.bFitsBdf();
    if (!bAccepted) return 0;
    if (x.cSlant == '-' || x.cSpacing == '-') return 0;
    if (x.nPixelSize < 0 || x.nPointSize < 0 || x.nResolutionX < 0 || x.nResolutionY < 0 || x.nAverageWidth < 0)
        return 0;
    XLFD merged = x;
    // Empty numbers come back as "0": a name near 255 bytes may not fit again.
    if (merged.Merge() >= (int)sizeof merged.szXlfd - 1) return 0;
    ExpectFieldsTerminated(merged);
    XLFD again;
    std::memset(&again, 0, sizeof again);
    std::memcpy(again.szXlfd, merged.szXlfd, sizeof again.szXlfd);
    if (!again.Split() || !SameFields(x, again)) std::abort();
    return 0;
}
