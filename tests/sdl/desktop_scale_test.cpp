// The desktop's scale: settings in, scale out, capped by the work area.
#include <gtest/gtest.h>

#include "host/sdl/desktop_scale.h"

namespace {

using sdl_host::DecideScale;
using sdl_host::SCALE_SETTINGS;

// Table-driven checks of how desktop settings become one integer window scale. Each row is copied
// into a fresh settings object, passed to DecideScale, and the returned scale and message are
// compared with the row's last two fields. A second table repeats the scale check with an output
// scale set and the work area in compositor units, then PointScale is checked on its own. Rows
// share no state, so their order does not matter.
struct SCALE_CASE {
    const char* pszName;
    // Null stands for a variable that is not set. An empty string counts as set: that row expects
    // scale 1 and a message.
    const char* pszOverride;
    const char* pszGdkScale;
    const char* pszResources;
    float dDisplayDpi;
    int nWorkW, nWorkH;  // 0: unknown
    // A size of 0 x 0 means no window exists yet and turns the cap off: that row keeps scale 4 on
    // a 640 x 480 work area.
    int nWindowW, nWindowH;
    int nScale;
    // True only in rows where the override is rejected or lowered. A GDK_SCALE or Xft.dpi value
    // that is ignored or capped expects no message.
    bool bMessage;
};

// The main dialog is about 700 x 638 at scale 1.
constexpr SCALE_CASE kCases[] = {
    {"nothing known", nullptr, nullptr, "", 0, 0, 0, 700, 638, 1, false},
    {"96 dpi display", nullptr, nullptr, "", 96, 3840, 2160, 700, 638, 1, false},
    {"192 dpi display", nullptr, nullptr, "", 192, 3840, 2160, 700, 638, 2, false},
    {"160 dpi rounds down", nullptr, nullptr, "", 160, 3840, 2160, 700, 638, 1, false},
    {"168 dpi rounds up", nullptr, nullptr, "", 168, 3840, 2160, 700, 638, 2, false},
    {"Xft.dpi beats the display", nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\n", 96, 3840, 2160, 700, 638, 2,
     false},
    {"Xft.dpi 96 on a dense display", nullptr, nullptr, "Xft.dpi: 96\n", 288, 3840, 2160, 700, 638, 1, false},
    {"a bad Xft.dpi is ignored", nullptr, nullptr, "Xft.dpi:\tlarge\n", 192, 3840, 2160, 700, 638, 2, false},
    {"GDK_SCALE beats Xft.dpi", nullptr, "3", "Xft.dpi:\t96\n", 96, 3840, 2160, 700, 638, 3, false},
    {"a bad GDK_SCALE is ignored", nullptr, "two", "Xft.dpi:\t192\n", 96, 3840, 2160, 700, 638, 2, false},
    {"the desktop gives at most 4", nullptr, nullptr, "Xft.dpi:\t960\n", 0, 0, 0, 700, 638, 4, false},
    {"TOBAXIL_SCALE beats all", "2", "3", "Xft.dpi:\t288\n", 96, 3840, 2160, 700, 638, 2, false},
    {"TOBAXIL_SCALE may go to 8", "8", nullptr, "", 0, 0, 0, 700, 638, 8, false},
    {"TOBAXIL_SCALE 0 is out of range", "0", nullptr, "Xft.dpi:\t192\n", 0, 3840, 2160, 700, 638, 2, true},
    {"TOBAXIL_SCALE 9 is out of range", "9", nullptr, "", 0, 0, 0, 700, 638, 1, true},
    {"TOBAXIL_SCALE must be whole", "1.5", nullptr, "", 0, 0, 0, 700, 638, 1, true},
    {"TOBAXIL_SCALE empty", "", nullptr, "", 0, 0, 0, 700, 638, 1, true},
    // Capped by the work area: 2 x 638 + a frame is more than 1024.
    {"TOBAXIL_SCALE 2 on 1280 x 1024", "2", nullptr, "", 0, 1280, 1024, 700, 638, 1, true},
    {"Xft.dpi 192 on 1280 x 1024", nullptr, nullptr, "Xft.dpi:\t192\n", 0, 1280, 1024, 700, 638, 1, false},
    {"3 lowered to 2 by the height", nullptr, "3", "", 0, 2560, 1400, 700, 638, 2, false},
    {"the width caps too", nullptr, "2", "", 0, 1400, 2000, 700, 638, 1, false},
    {"exactly fits", nullptr, "2", "", 0, 1400 + sdl_host::kFrameAllowanceW, 1276 + sdl_host::kFrameAllowanceH, 700,
     638, 2, false},
    {"no window yet: no cap", "4", nullptr, "", 0, 640, 480, 0, 0, 4, false},
    {"never below 1", "1", nullptr, "", 0, 320, 200, 700, 638, 1, false},
};

TEST(DesktopScale, SettingsInScaleOutCappedByTheWorkArea) {
    for (const SCALE_CASE& c : kCases) {
        // Built anew for each row so nothing carries over; nOutputScale is not set here and keeps
        // its default.
        SCALE_SETTINGS s;
        s.pszOverride = c.pszOverride;
        s.pszGdkScale = c.pszGdkScale;
        s.sResources = c.pszResources;
        s.dDisplayDpi = c.dDisplayDpi;
        s.nWorkWidth = c.nWorkW;
        s.nWorkHeight = c.nWorkH;
        s.nWindowWidth = c.nWindowW;
        s.nWindowHeight = c.nWindowH;
        sdl_host::SCALE_DECISION d = DecideScale(s);
        // EXPECT rather than ASSERT, so one failing row does not hide the rest; the streamed name
        // tells which row failed.
        EXPECT_EQ(d.nScale, c.nScale) << c.pszName;
        EXPECT_EQ(!d.sMessage.empty(), c.bMessage) << c.pszName << ": '" << d.sMessage << "'";
        // The message has to name the variable the user must correct, not merely be non-empty.
        if (c.bMessage) { EXPECT_NE(d.sMessage.find("TOBAXIL_SCALE"), std::string::npos) << c.pszName; }
    }
}

// A Wayland output's scale: the desktop's scale unless GDK_SCALE or
// TOBAXIL_SCALE says otherwise, and before the display's density; the work
// area is in the compositor's units, which a multiple of the output's scale
// fills that much less.
TEST(DesktopScale, TheOutputsScaleOnWayland) {
    struct OUTPUT_CASE {
        const char* pszName;
        const char* pszOverride;
        const char* pszGdkScale;
        int nOutputScale;
        // With override 4 on output scale 2, the window needs 1400 x 1276 units and fits 1500 x
        // 1400. With 3 it would need 2100 units of width, so 2 is expected.
        int nWorkW, nWorkH;  // in the compositor's units
        int nScale;
    };
    static const OUTPUT_CASE aCases[] = {
        {"output scale 2", nullptr, nullptr, 2, 1280, 800, 2},
        {"output scale 3", nullptr, nullptr, 3, 1280, 800, 3},
        {"GDK_SCALE beats it", nullptr, "1", 2, 1280, 800, 1},
        {"TOBAXIL_SCALE 4 on output scale 2 takes 2 units a pixel", "4", nullptr, 2, 1500, 1400, 4},
        {"TOBAXIL_SCALE 3 on output scale 2: 3 units a pixel, too many", "3", nullptr, 2, 1500, 1400, 2},
        {"output scale 1", nullptr, nullptr, 1, 1280, 800, 1},
    };
    for (const OUTPUT_CASE& c : aCases) {
        SCALE_SETTINGS s;
        s.pszOverride = c.pszOverride;
        s.pszGdkScale = c.pszGdkScale;
        // By the first table 96 dpi alone gives scale 1, so a result of 2 or 3 here must come from
        // another setting.
        s.dDisplayDpi = 96;
        s.nOutputScale = c.nOutputScale;
        s.nWorkWidth = c.nWorkW;
        s.nWorkHeight = c.nWorkH;
        s.nWindowWidth = 700;
        s.nWindowHeight = 638;
        EXPECT_EQ(DecideScale(s).nScale, c.nScale) << c.pszName;
    }
    EXPECT_EQ(sdl_host::PointScale(4, 2), 2);
    // 3 is not a multiple of 2, so it is not divided and stays 3, whereas 4 on 2 becomes 2.
    EXPECT_EQ(sdl_host::PointScale(3, 2), 3);
    EXPECT_EQ(sdl_host::PointScale(2, 1), 2);
}

}  // namespace
