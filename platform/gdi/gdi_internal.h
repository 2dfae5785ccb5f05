// GDI internals shared by the files of platform/gdi: the object table, the
// records behind each handle type, and the drawing target of a DC.
#pragma once
#include "win16.h"
#include "gdi/gdi_surface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gdi {

class RealisedFont;

enum class ObjType : uint8_t { None = 0, Dc = 1, Bitmap = 2, Font = 3, Pen = 4, Brush = 5 };

struct BitmapObj {
    int nWidth = 0;
    int nHeight = 0;
    bool bMono = true;
    int nWidthBytes = 0;            // mono: bytes per row, even
    std::vector<uint8_t> aBits;     // mono rows, MSB leftmost, 1 = white
    std::vector<uint32_t> aPixels;  // colour: 0x00RRGGBB
    HDC hdcSelected = nullptr;      // the DC it is selected into
};

struct FontObj {
    LOGFONT lf{};
    std::shared_ptr<RealisedFont> pFont;  // realised on first use
    int nSelected = 0;
};

struct PenObj {
    int nStyle = PS_SOLID;
    int nWidth = 1;
    COLORREF cr = 0;
    int nSelected = 0;
};

struct BrushObj {
    COLORREF cr = 0;
    bool bNull = false;
    int nSelected = 0;
};

enum class DcKind : uint8_t { Memory, Surface, Display };

struct DcObj {
    DcKind kind = DcKind::Memory;
    HBITMAP hBitmap = nullptr;  // memory DCs: the selected bitmap
    HFONT hFont = nullptr;
    HPEN hPen = nullptr;
    HBRUSH hBrush = nullptr;
    COLORREF crBk = 0xFFFFFF;
    COLORREF crText = 0x000000;
    int nBkMode = OPAQUE;
    int xPos = 0, yPos = 0;        // current position of MoveTo/LineTo
    Surface* pSurface = nullptr;   // surface DCs
    int xOrigin = 0, yOrigin = 0;  // surface DCs: logical (0,0) in the surface
    RECT rcSurfaceClip{};          // surface DCs, surface coordinates
    bool bHasClip = false;         // IntersectClipRect was called
    RECT rcClip{};                 // logical coordinates
    int nJustifyExtra = 0, nJustifyBreaks = 0;
};

// ---- handle table (handles.cpp) ----
// Handles carry a type tag and a generation: a stale or foreign handle
// resolves to null.
void* NewObject(ObjType type, std::variant<DcObj, BitmapObj, FontObj, PenObj, BrushObj> obj, bool bStock = false);
ObjType TypeOf(const void* h);
bool IsStock(const void* h);
void FreeObject(void* h);
DcObj* GetDc(HDC h);
BitmapObj* GetBitmap(HBITMAP h);
FontObj* GetFontObj(HFONT h);
PenObj* GetPen(HPEN h);
BrushObj* GetBrush(HBRUSH h);

// The stock 1x1 monochrome bitmap every new memory DC starts with.
HBITMAP StockBitmap();
HFONT SystemFont();

// A new DC with the default pen and brush selected.
HDC NewDc(DcObj dc);

// ---- drawing target of a DC (dc.cpp) ----
// Pixels the DC draws on, with logical (0,0) at (xOrigin, yOrigin) of the
// target and the clip in target coordinates (already inside the target).
struct Target {
    bool bMono = true;
    uint8_t* pBits = nullptr;
    int nWidthBytes = 0;
    uint32_t* pPixels = nullptr;  // colour, 0x00RRGGBB, row stride nWidth
    int nWidth = 0, nHeight = 0;
    int xOrigin = 0, yOrigin = 0;
    int cl = 0, ct = 0, cr = 0, cb = 0;  // clip [cl,cr) x [ct,cb)
    bool Empty() const { return cl >= cr || ct >= cb; }
};
std::optional<Target> TargetOf(HDC hdc);

// Colour helpers: COLORREF is 0x00BBGGRR, surface pixels 0x00RRGGBB.
inline uint32_t ToPixel(COLORREF cr) { return ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF); }
inline COLORREF FromPixel(uint32_t px) { return ((px & 0xFF) << 16) | (px & 0xFF00) | ((px >> 16) & 0xFF); }
// The monochrome bit of a colour: 1 for white and colours nearer white.
inline bool MonoBit(COLORREF cr) { return (cr & 0xFF) + ((cr >> 8) & 0xFF) + ((cr >> 16) & 0xFF) >= 383; }

// Pixel primitives in target coordinates, clipped to the target's clip.
void FillBox(Target& t, int x0, int y0, int x1, int y1, COLORREF cr);
void PutPixel(Target& t, int x, int y, COLORREF cr);
void InvertBox(Target& t, int x0, int y0, int x1, int y1);

// ---- fonts ----
// The realised font of the DC's selected font (the system font by default).
RealisedFont* DcFont(HDC hdc);

}  // namespace gdi
