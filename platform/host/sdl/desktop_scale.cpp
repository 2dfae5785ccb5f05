// The desktop's integer pixel scale from its settings (desktop_scale.h).
#include "host/sdl/desktop_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sdl_host {

namespace {

// Turns settings gathered elsewhere into one whole-number scale, keeping no state between calls.
// DecideScale tries its sources in order while the wanted scale is still 0, which is why the dpi
// helpers return 0 for unusable input. The choice then steps down until Fits, which measures
// through PointScale, accepts it or 1 is reached.
constexpr float kBaseDpi = 96.0f;

// A whole number of the text alone, else false.
bool WholeNumber(const char* psz, long& n) {
    if (!psz || !*psz) return false;
    char* pEnd = nullptr;
    n = std::strtol(psz, &pEnd, 10);
    return pEnd != psz && *pEnd == '\0';
}

int ScaleOfDpi(float dDpi) {
    // Written as a negation so that NaN gives 0 too.
    if (!(dDpi > 0)) return 0;
    // The added quarter puts the step at three quarters: 144 dpi gives floor(1.5 + 0.25) = 1, 168
    // dpi gives floor(1.75 + 0.25) = 2.
    int n = static_cast<int>(std::floor(dDpi / kBaseDpi + 0.25f));
    return n < 1 ? 1 : (n > kMaxAutoScale ? kMaxAutoScale : n);
}

bool Fits(int nScale, const SCALE_SETTINGS& s) {
    if (s.nWindowWidth <= 0 || s.nWindowHeight <= 0) return true;
    // Room needed need not shrink with the scale: at output scale 2, scale 4 takes 2 units per
    // pixel, 3 takes 3 and 2 takes 1.
    nScale = PointScale(nScale, s.nOutputScale);
    bool bWide = s.nWorkWidth <= 0 || s.nWindowWidth * nScale + kFrameAllowanceW <= s.nWorkWidth;
    bool bHigh = s.nWorkHeight <= 0 || s.nWindowHeight * nScale + kFrameAllowanceH <= s.nWorkHeight;
    return bWide && bHigh;
}

}  // namespace

int PointScale(int nScale, int nOutputScale) {
    return nOutputScale > 1 && nScale % nOutputScale == 0 ? nScale / nOutputScale : nScale;
}

float XftDpiOf(const std::string& sResources) {
    std::istringstream in(sResources);
    std::string sLine;
    while (std::getline(in, sLine)) {
        const std::string kKey = "Xft.dpi:";
        if (sLine.compare(0, kKey.size(), kKey) != 0) continue;
        const char* psz = sLine.c_str() + kKey.size();
        char* pEnd = nullptr;
        float d = std::strtof(psz, &pEnd);
        while (pEnd && (*pEnd == ' ' || *pEnd == '\t')) ++pEnd;
        // The first line with the key decides: trailing text or a value out of range gives 0, and
        // later lines are not read.
        return pEnd != psz && pEnd && *pEnd == '\0' && d > 0 && d < 10000 ? d : 0;
    }
    return 0;
}

SCALE_DECISION DecideScale(const SCALE_SETTINGS& s) {
    SCALE_DECISION d;
    int nWanted = 0;
    bool bOverride = false;
    long n = 0;
    if (s.pszOverride) {
        if (WholeNumber(s.pszOverride, n) && n >= 1 && n <= kMaxScale) {
            nWanted = static_cast<int>(n);
            bOverride = true;
        } else {
            d.sMessage = "TOBAXIL_SCALE=" + std::string(s.pszOverride) + " is not a whole number from 1 to " +
                         std::to_string(kMaxScale) + "; the desktop's scale is used";
        }
    }
    // 0 or text falls through to the next source; 6 is cut to 4.
    if (!nWanted && WholeNumber(s.pszGdkScale, n) && n >= 1) nWanted = n > kMaxAutoScale ? kMaxAutoScale : (int)n;
    if (!nWanted && s.nOutputScale > 1) nWanted = std::min(s.nOutputScale, kMaxAutoScale);
    if (!nWanted) nWanted = ScaleOfDpi(XftDpiOf(s.sResources));
    if (!nWanted) nWanted = ScaleOfDpi(s.dDisplayDpi);
    if (!nWanted) nWanted = 1;
    d.nScale = nWanted;
    while (d.nScale > 1 && !Fits(d.nScale, s)) --d.nScale;
    // A scale from the desktop's own settings is lowered without a message.
    if (bOverride && d.nScale < nWanted)
        d.sMessage = "TOBAXIL_SCALE=" + std::to_string(nWanted) + " does not fit the screen's work area (" +
                     std::to_string(s.nWorkWidth) + "x" + std::to_string(s.nWorkHeight) + "); using " +
                     std::to_string(d.nScale);
    return d;
}

}  // namespace sdl_host
