// GDI services for USER: device contexts on window surfaces. Private to the
// platform layer.
#pragma once
#include "win16.h"
#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

// A colour drawing surface: 0x00RRGGBB pixels, row by row from the top.
// USER owns one per top-level window and hands it to the host to present.
struct Surface {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> aPixels;
    void Resize(int nNewWidth, int nNewHeight);  // contents become white
};

// A device context that draws into pSurface with its origin at (xOrigin,
// yOrigin) of the surface and everything clipped to rcClip (surface
// coordinates). The DC is released with DeleteDC. Null on bad input.
HDC CreateSurfaceDC(Surface* pSurface, int xOrigin, int yOrigin, const RECT& rcClip);
// Changes the clip of a surface DC (surface coordinates); false for others.
bool SetSurfaceClip(HDC hdc, const RECT& rcClip);

// A display context not tied to a window (GetDC of no window): fonts can be
// realised in it and memory contexts made compatible with it.
HDC CreateDisplayDC();

// PNG files of surfaces, for screenshots and golden images.
bool SavePng(const Surface& surface, const std::string& sPath);
bool LoadPng(const std::string& sPath, Surface& surface);
// A colour bitmap (CreateBitmap of 24 or 32 bits) as PNG; false for any
// other handle or when the file cannot be written (errno says why).
bool SaveBitmapPng(HBITMAP hbm, const std::string& sPath);

// Draws 0x00RRGGBB pixels (0xFF000000 bits set mean transparent) at (x, y).
bool DrawImage(HDC hdc, int x, int y, const uint32_t* pPixels, int nWidth, int nHeight);
// Inverts the rectangle (caret, selection), in logical coordinates.
bool InvertRect(HDC hdc, const RECT& rc);
// Fills [left, right) x [top, bottom) with the brush's colour (FillRect of
// USER); a null brush fills nothing. False for a bad DC or brush.
bool FillRectWithBrush(HDC hdc, const RECT& rc, HBRUSH hbr);

// The em height in pixels of the font realised in the DC (the size a BDF
// comparison at the same em uses); 0 for a bad DC. Glyphs of scalable fonts
// are FreeType's images at that em (FT_Set_Char_Size with the em, and the
// horizontal em that lfWidth sets, at 72 dpi), loaded with normal hinting
// (FT_LOAD_TARGET_NORMAL, as otf2bdf does) and rendered with
// FT_RENDER_MODE_MONO; each lies at pen.x + bitmap_left, row tmAscent -
// bitmap_top of the cell. Ink outside the cell is clipped.
int RealisedEmPixels(HDC hdc);
// Forgets the fonts realised so far with their glyph caches (fonts that
// handles hold stay with them), so that the next run renders anew.
void DropRealisedFonts();

// A Japanese gothic face for dialogs whose template names a missing face.
const char* DialogFallbackFace();

}  // namespace gdi
