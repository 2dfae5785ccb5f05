// The SDL2 host driver on SDL's dummy video driver: presentation copies the
// dirty parts and shows them scaled, the pump waits without spinning and a
// wake-up ends the wait, keys map to virtual keys, coordinates scale back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_internal.h"
#include "win16.h"

namespace {

// Opens the display once for the whole suite and clears windows and scale after each test. The
// tests pick their own window ids, present pixels through the driver table and let Pump show them
// before ScreenPixel reads the result.
class SdlHost : public ::testing::Test {
protected:
    // SDL picks its video driver when video starts, so the variable must be set before
    // OpenDisplay. The last argument, 1, replaces a value from the environment, which could
    // otherwise put the tests on a real display.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string sError;
        ASSERT_TRUE(sdl_host::OpenDisplay(sError)) << sError;
    }
    // The scale is global to the host: without the reset, a test after ShowsEachPixelScaled would
    // start at scale 3 and read the wrong pixels.
    void TearDown() override {
        sdl_host::DestroyAllWindows();
        sdl_host::SetScale(1);
    }

    // The window's framebuffer pixel at (x, y), as 0x00RRGGBB.
    static uint32_t ScreenPixel(uint32_t idWindow, int x, int y) {
        SDL_Surface* p = SDL_GetWindowSurface(sdl_host::SdlWindow(idWindow));
        // 0xDEADBEEF has a non-zero top byte, which no 0x00RRGGBB value has, so a missing surface
        // or a point beyond it can't pass for a colour. Only the upper bounds are tested: x and y
        // must not be negative.
        if (!p || x >= p->w || y >= p->h) return 0xDEADBEEF;
        Uint32 v = 0;
        // A pixel may take fewer bytes than v, so just BytesPerPixel of them are copied;
        // SDL_GetRGB then sorts out the channel order of the surface's format.
        SDL_memcpy(&v, static_cast<Uint8*>(p->pixels) + y * p->pitch + x * p->format->BytesPerPixel,
                   p->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(v, p->format, &r, &g, &b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
};

// The second buffer differs from the first in every pixel. Wherever the old colour survives, the
// driver has therefore left the pixel alone, and wherever the new one shows, it has copied it.
TEST_F(SdlHost, PresentsOnlyTheDirtyPartsAndShowsThemBeforeWaiting) {
    const host::Driver* d = sdl_host::Driver();
    ASSERT_TRUE(d->CreateWindow(7, 0, 0, 8, 4, "t"));
    std::vector<uint32_t> a(8 * 4, 0x112233), b(8 * 4, 0xABCDEF);
    // No rectangles (null and 0) means that the whole surface is dirty.
    d->Present(7, a.data(), 8, 4, nullptr, 0);
    d->Pump(1);  // a wait shows what was presented first
    EXPECT_EQ(ScreenPixel(7, 5, 2), 0x112233u);
    // Left, top, width, height: columns 4 and 5 of rows 1 and 2. The checks below take two
    // opposite corners and the pixels just beside them, at columns 3 and 6.
    const host::DirtyRect rc{4, 1, 2, 2};
    d->Present(7, b.data(), 8, 4, &rc, 1);
    d->Pump(1);
    EXPECT_EQ(ScreenPixel(7, 4, 1), 0xABCDEFu);
    EXPECT_EQ(ScreenPixel(7, 5, 2), 0xABCDEFu);
    EXPECT_EQ(ScreenPixel(7, 3, 1), 0x112233u);  // outside the dirty rectangle
    EXPECT_EQ(ScreenPixel(7, 6, 2), 0x112233u);
    // A dirty rectangle reaching out of the surface is cut to it.
    const host::DirtyRect rcOut{6, 3, 10, 10};
    // Of the 10 x 10 rectangle at (6, 3), just columns 6 and 7 of row 3 lie on the 8 x 4 surface;
    // (7, 3) is the last pixel of that remainder.
    d->Present(7, b.data(), 8, 4, &rcOut, 1);
    d->Pump(1);
    EXPECT_EQ(ScreenPixel(7, 7, 3), 0xABCDEFu);
    d->DestroyWindow(7);
    d->Present(7, b.data(), 8, 4, nullptr, 0);  // a stale window: nothing happens
}

// The caller goes on handing over unscaled pixels; only the window grows. At scale 3 the screen
// pixel (4, 1) comes from column 4 / 3 = 1 and row 1 / 3 = 0, that is aPixels[1], green.
TEST_F(SdlHost, ShowsEachPixelScaled) {
    sdl_host::SetScale(3);
    const host::Driver* d = sdl_host::Driver();
    ASSERT_TRUE(d->CreateWindow(8, 0, 0, 2, 2, "t"));
    const uint32_t aPixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    d->Present(8, aPixels, 2, 2, nullptr, 0);
    d->Pump(1);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_host::SdlWindow(8), &w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(ScreenPixel(8, x, y), aPixels[(y / 3) * 2 + x / 3]) << x << "," << y;
    // Screen coordinates go back by a division that rounds down. C++ division rounds towards zero
    // and would turn -1 / 3 into 0, so a pointer just left of the window would seem to be in its
    // first column.
    EXPECT_EQ(sdl_host::Unscale(5), 1);
    EXPECT_EQ(sdl_host::Unscale(6), 2);
    EXPECT_EQ(sdl_host::Unscale(-1), -1);  // towards minus infinity
    EXPECT_EQ(sdl_host::Unscale(-3), -1);
    EXPECT_EQ(sdl_host::Unscale(-4), -2);
}

// Processor time used by the process, not time passed: it hardly moves while the process sleeps,
// which is how the next test tells a wait from a busy loop.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

TEST_F(SdlHost, PumpWaitsWithoutSpinningAndWakeEndsTheWait) {
    const host::Driver* d = sdl_host::Driver();
    // Handles the events still queued, one of which could end the measured wait too early.
    d->Pump(0);
    auto t0 = std::chrono::steady_clock::now();
    double dCpu0 = CpuSeconds();
    d->Pump(300);
    double dWaited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Somewhat less than the 300 ms asked for, to allow for coarse timers.
    EXPECT_GE(dWaited, 0.25);
    EXPECT_LT(CpuSeconds() - dCpu0, 0.15);  // asleep, not polling
    // Wake comes before the wait begins, so it has to be remembered: Pump(5000) must find it and
    // return at once rather than sleep for five seconds.
    d->Wake();
    t0 = std::chrono::steady_clock::now();
    d->Pump(5000);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1.0);
    uint64_t n0 = d->NowMs();
    SDL_Delay(20);
    EXPECT_GE(d->NowMs() - n0, 15u);
}

// The result depends on the key alone except on the keypad, where Num Lock decides between digit
// and navigation key. Left and right Shift, Ctrl and Alt are not told apart, and a key without a
// counterpart, such as Caps Lock, gives 0.
TEST_F(SdlHost, MapsKeysToVirtualKeys) {
    struct {
        SDL_Keycode key;
        int vk;
    } kCases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, 0x70},
        {SDLK_F4, VK_F4},
        {SDLK_F12, 0x7B},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_TAB, VK_TAB},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_UP, VK_UP},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_CAPSLOCK, 0},
    };
    for (const auto& c : kCases) EXPECT_EQ(sdl_host::VirtualKey(c.key), c.vk) << SDL_GetKeyName(c.key);
    // VirtualKey is not passed the Num Lock state; it follows SDL's global modifier state, which
    // is therefore set before each keypad check and cleared again afterwards.
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(sdl_host::VirtualKey(SDLK_KP_7), VK_HOME);  // keypad without Num Lock
    SDL_SetModState(KMOD_NUM);
    EXPECT_EQ(sdl_host::VirtualKey(SDLK_KP_7), 0x67);  // VK_NUMPAD7
    EXPECT_EQ(sdl_host::VirtualKey(SDLK_KP_0), 0x60);
    SDL_SetModState(KMOD_NONE);
    // A bit mask: Shift and Ctrl together make 3 and Alt adds 4, from either side of the keyboard.
    // The lock keys add nothing.
    EXPECT_EQ(sdl_host::Modifiers(KMOD_LSHIFT | KMOD_RCTRL), 3u);
    EXPECT_EQ(sdl_host::Modifiers(KMOD_RALT), 4u);
    EXPECT_EQ(sdl_host::Modifiers(KMOD_NUM | KMOD_CAPS), 0u);
}

// A window manager that forces a larger size on the window (a maximise
// despite the size hints) gets the dialog's background beyond the picture,
// not stale pixels; the picture itself stays where it was.
TEST_F(SdlHost, AWindowMadeLargerShowsTheBackgroundBeyondThePicture) {
    const host::Driver* d = sdl_host::Driver();
    ASSERT_TRUE(d->CreateWindow(9, 0, 0, 8, 4, "t"));
    std::vector<uint32_t> a(8 * 4, 0xC0C0C0);
    a[8 * 3 + 7] = 0x000080;  // the picture's bottom-right corner
    d->Present(9, a.data(), 8, 4, nullptr, 0);
    d->Pump(1);
    SDL_Window* pWindow = sdl_host::SdlWindow(9);
    SDL_Surface* pOld = SDL_GetWindowSurface(pWindow);
    ASSERT_NE(pOld, nullptr);
    SDL_FillRect(pOld, nullptr, SDL_MapRGB(pOld->format, 0xFF, 0, 0));  // stale pixels
    SDL_SetWindowMaximumSize(pWindow, 16, 10);
    SDL_SetWindowMinimumSize(pWindow, 16, 10);
    SDL_SetWindowSize(pWindow, 16, 10);
    d->Pump(1);
    d->Pump(1);
    EXPECT_EQ(ScreenPixel(9, 7, 3), 0x000080u);
    EXPECT_EQ(ScreenPixel(9, 0, 0), 0xC0C0C0u);
    EXPECT_EQ(ScreenPixel(9, 12, 2), 0xC0C0C0u);  // right of the picture
    EXPECT_EQ(ScreenPixel(9, 3, 8), 0xC0C0C0u);   // below it
    EXPECT_EQ(ScreenPixel(9, 15, 9), 0xC0C0C0u);  // the far corner
    d->DestroyWindow(9);
}

TEST_F(SdlHost, ClipboardAndCursorsNeedNoWindow) {
    const host::Driver* d = sdl_host::Driver();
    d->SetCursor(1);
    d->SetCursor(7);  // unknown: ignored
    d->SetCursor(0);
    std::string s;
    // The dummy driver keeps no clipboard of the system's; the calls must not fail hard.
    if (d->SetClipboardText("tobaxil \xE6\xBC\xA2")) {
        EXPECT_TRUE(d->GetClipboardText(s));
        EXPECT_EQ(s, "tobaxil \xE6\xBC\xA2");
    }
    // Lines end as on the desktop, with LF; a CR of its own stays.
    if (d->SetClipboardText("Ascent : 14\r\nDescent : 4\r\n\r\nCR\ralone\r")) {
        char* psz = SDL_GetClipboardText();
        ASSERT_NE(psz, nullptr);
        EXPECT_STREQ(psz, "Ascent : 14\nDescent : 4\n\nCR\ralone\r");
        SDL_free(psz);
    }
}

}  // namespace

// The screens are the displays' usable areas, in the program's pixels.
TEST_F(SdlHost, ReportsTheDisplaysAsScreensInProgramPixels) {
    const host::Driver* d = sdl_host::Driver();
    // The driver is a table of function pointers, so the entry is checked before it is called.
    ASSERT_NE(d->GetScreens, nullptr);
    host::ScreenRect aScreens[4];
    SDL_Rect rc;
    // The expected size is asked of SDL itself, since it depends on the video driver in use.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &rc), 0);
    ASSERT_GE(d->GetScreens(aScreens, 4), 1);
    EXPECT_EQ(aScreens[0].w, rc.w);
    sdl_host::SetScale(2);
    ASSERT_GE(d->GetScreens(aScreens, 4), 1);
    // The screen shrinks as the scale grows, rounded down: at scale 2, 1365 screen pixels would
    // hold 682 whole program pixels.
    EXPECT_EQ(aScreens[0].w, rc.w / 2);
    EXPECT_EQ(aScreens[0].h, rc.h / 2);
    // The result counts the entries filled in, not the displays present, so an array without room
    // gives 0.
    EXPECT_EQ(d->GetScreens(aScreens, 0), 0);
}
