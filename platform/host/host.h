// The host driver interface: what a host (headless or SDL) does for USER.
// A driver only shows surfaces and feeds input, time and the clipboard in;
// all policy stays in USER. Optional hooks may be left null.
#pragma once
#include <cstdint>
#include <string>

namespace host {

struct DirtyRect {
    int x, y, w, h;
};
struct ScreenRect {
    int x, y, w, h;
};

// What the window manager is to make of a top-level window: an owned dialog
// (a message box, a modal dialog) stays above its owner and offers neither
// minimise nor maximise; an unowned window offers minimise when it has the
// box. No window of the platform is resizable or maximisable.
struct WindowRole {
    uint32_t idOwner;  // USER's id of the owner's window, 0 for none
    bool bDialog;
    bool bMinimizeBox;
};

struct Driver {
    const char* pszName;
    bool (*Init)();
    void (*Quit)();
    // Top-level windows, identified by USER's window id. Titles are UTF-8.
    // x, y, w, h are the client area (the surface) in screen coordinates;
    // the frame and caption are the host's.
    bool (*CreateWindow)(uint32_t idWindow, int x, int y, int w, int h, const char* pszTitle);
    void (*DestroyWindow)(uint32_t idWindow);
    void (*MoveWindow)(uint32_t idWindow, int x, int y, int w, int h);
    void (*ShowWindow)(uint32_t idWindow, bool bShow, bool bMinimized);
    void (*SetTitle)(uint32_t idWindow, const char* pszTitle);
    // Icon as 0xAARRGGBB pixels (alpha 0 = transparent).
    void (*SetIcon)(uint32_t idWindow, const uint32_t* pPixels, int w, int h);
    // Shows pixels (0x00RRGGBB, w * h) of a window; dirty rectangles are a hint.
    void (*Present)(uint32_t idWindow, const uint32_t* pPixels, int w, int h, const DirtyRect* pDirty, int nDirty);
    // Feeds pending input into USER (user/input.h); waits up to nTimeoutMs
    // for some when there is none (0: just poll, -1: until input arrives).
    void (*Pump)(int nTimeoutMs);
    // Wakes a Pump that waits (a message was posted).
    void (*Wake)();
    // Milliseconds of the host's clock: real time, or virtual in the headless host.
    uint64_t (*NowMs)();
    // 0 arrow, 1 wait, 2 I-beam.
    void (*SetCursor)(int nCursor);
    bool (*SetClipboardText)(const std::string& sUtf8);
    bool (*GetClipboardText)(std::string& sUtf8);
    // Input-method text entry on or off for the focused edit, near (x, y, w, h).
    void (*TextInput)(uint32_t idWindow, bool bOn, int x, int y, int w, int h);
    // The window's role, told once after CreateWindow and before it is shown.
    void (*SetWindowRole)(uint32_t idWindow, const WindowRole& role);
    // The screens' usable areas in the program's pixels: how many were
    // written to pScreens (at most nMax); 0 when the host knows none.
    int (*GetScreens)(ScreenRect* pScreens, int nMax);
    // The display's frame interval in ms (0: none). An update made while the
    // loop only turns (no message since the last paint) waits for the next
    // frame instead of being painted at every turn, as a display shows it.
    uint32_t nFrameMs;
};

// The driver in use; set once before the program starts.
void SetDriver(const Driver* pDriver);
const Driver* GetDriver();

}  // namespace host
