// GDI objects through their handles: stock objects, fonts and brushes,
// selection into DCs, deletion and descriptions.
#include "gdi/gdi_internal.h"
#include "gdi/realised_font.h"

#include <cstring>

namespace gdi {
namespace {

HGDIOBJ MakeStock(int n) {
    switch (n) {
    case WHITE_BRUSH: return NewObject(ObjType::Brush, BrushObj{0xFFFFFF, false, 0}, true);
    case LTGRAY_BRUSH: return NewObject(ObjType::Brush, BrushObj{0xC0C0C0, false, 0}, true);
    case GRAY_BRUSH: return NewObject(ObjType::Brush, BrushObj{0x808080, false, 0}, true);
    case DKGRAY_BRUSH: return NewObject(ObjType::Brush, BrushObj{0x404040, false, 0}, true);
    case BLACK_BRUSH: return NewObject(ObjType::Brush, BrushObj{0x000000, false, 0}, true);
    case NULL_BRUSH: return NewObject(ObjType::Brush, BrushObj{0, true, 0}, true);
    case WHITE_PEN: return NewObject(ObjType::Pen, PenObj{PS_SOLID, 1, 0xFFFFFF, 0}, true);
    case BLACK_PEN: return NewObject(ObjType::Pen, PenObj{PS_SOLID, 1, 0x000000, 0}, true);
    case NULL_PEN: return NewObject(ObjType::Pen, PenObj{PS_NULL, 1, 0, 0}, true);
    case SYSTEM_FONT: {
        FontObj f;
        f.lf.lfHeight = 16;
        f.lf.lfWeight = FW_NORMAL;
        f.lf.lfCharSet = DEFAULT_CHARSET;
        f.lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        // A fixed choice: fontconfig's "sans-serif" family.
        if (const FamilyInfo* pFam = MatchFamily("sans-serif"))
            strncpy(f.lf.lfFaceName, pFam->sDisplayName.c_str(), LF_FACESIZE - 1);
        return NewObject(ObjType::Font, f, true);
    }
    default: return nullptr;
    }
}

}  // namespace

HBITMAP StockBitmap() {
    static HBITMAP h = [] {
        BitmapObj bm;
        bm.nWidth = bm.nHeight = 1;
        bm.nWidthBytes = 2;
        bm.aBits.assign(2, 0);
        return (HBITMAP)NewObject(ObjType::Bitmap, bm, true);
    }();
    return h;
}

HFONT SystemFont() { return (HFONT)GetStockObject(SYSTEM_FONT); }

RealisedFont* DcFont(HDC hdc) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return nullptr;
    FontObj* f = GetFontObj(dc->hFont);
    if (!f) f = GetFontObj(SystemFont());
    if (!f) return nullptr;
    if (!f->pFont) f->pFont = RealisedFont::Realise(f->lf);
    if (!f->pFont) {
        // A face that cannot be opened: the system font stands in.
        FontObj* pSystem = GetFontObj(SystemFont());
        if (!pSystem || pSystem == f) return nullptr;
        if (!pSystem->pFont) pSystem->pFont = RealisedFont::Realise(pSystem->lf);
        return pSystem->pFont.get();
    }
    return f->pFont.get();
}

}  // namespace gdi

using namespace gdi;

// The stock object of that number, made once; null for an unknown number.
HGDIOBJ GetStockObject(int fnObject) {
    static HGDIOBJ aStock[SYSTEM_FONT + 1] = {};
    if (fnObject < 0 || fnObject > SYSTEM_FONT) return nullptr;
    if (!aStock[fnObject]) aStock[fnObject] = MakeStock(fnObject);
    return aStock[fnObject];
}

// A logical font, realised on first use in a DC; null for a null LOGFONT.
HFONT CreateFontIndirect(const LOGFONT* lplf) {
    if (!lplf) return nullptr;
    FontObj f;
    f.lf = *lplf;
    f.lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return (HFONT)NewObject(ObjType::Font, f);
}

// A solid brush of the colour (the high byte is ignored).
HBRUSH CreateSolidBrush(COLORREF clrref) {
    return (HBRUSH)NewObject(ObjType::Brush, BrushObj{clrref & 0xFFFFFF, false, 0});
}

// Selects a font, pen, brush or (into memory DCs) bitmap and returns the
// object it replaced; null for a bad DC or object, or a bitmap selected elsewhere.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DcObj* dc = GetDc(hdc);
    if (!dc) return nullptr;
    switch (TypeOf(h)) {
    case ObjType::Font: {
        HFONT hOld = dc->hFont ? dc->hFont : SystemFont();
        if (FontObj* o = GetFontObj(hOld)) --o->nSelected;
        dc->hFont = (HFONT)h;
        ++GetFontObj((HFONT)h)->nSelected;
        return hOld;
    }
    case ObjType::Pen: {
        HPEN hOld = dc->hPen;
        if (PenObj* o = GetPen(hOld)) --o->nSelected;
        dc->hPen = (HPEN)h;
        ++GetPen((HPEN)h)->nSelected;
        return hOld;
    }
    case ObjType::Brush: {
        HBRUSH hOld = dc->hBrush;
        if (BrushObj* o = GetBrush(hOld)) --o->nSelected;
        dc->hBrush = (HBRUSH)h;
        ++GetBrush((HBRUSH)h)->nSelected;
        return hOld;
    }
    case ObjType::Bitmap: {
        if (dc->kind != DcKind::Memory) return nullptr;
        BitmapObj* bm = GetBitmap((HBITMAP)h);
        // A bitmap lives in one DC at a time (the shared stock one excepted).
        if (bm->hdcSelected && bm->hdcSelected != hdc && !IsStock(h)) return nullptr;
        HBITMAP hOld = dc->hBitmap;
        if (BitmapObj* o = GetBitmap(hOld)) o->hdcSelected = nullptr;
        dc->hBitmap = (HBITMAP)h;
        if (!IsStock(h)) bm->hdcSelected = hdc;
        return hOld;
    }
    default: return nullptr;
    }
}

// Frees an object; FALSE while it is selected into a DC or for a bad handle.
// Stock objects stay and answer TRUE.
BOOL DeleteObject(HGDIOBJ h) {
    if (IsStock(h)) return TRUE;  // stock objects stay
    switch (TypeOf(h)) {
    case ObjType::Font: {
        FontObj* f = GetFontObj((HFONT)h);
        if (f->nSelected > 0) return FALSE;
        // The last handle of a realised font (the font cache holds one more).
        if (f->pFont && f->pFont.use_count() <= 2) f->pFont->Release();
        break;
    }
    case ObjType::Pen:
        if (GetPen((HPEN)h)->nSelected > 0) return FALSE;
        break;
    case ObjType::Brush:
        if (GetBrush((HBRUSH)h)->nSelected > 0) return FALSE;
        break;
    case ObjType::Bitmap:
        if (GetBitmap((HBITMAP)h)->hdcSelected) return FALSE;
        break;
    default: return FALSE;
    }
    FreeObject(h);
    return TRUE;
}

// Copies up to cbBuffer bytes of the BITMAP, LOGFONT, LOGPEN or LOGBRUSH of
// an object (its size when lpvObject is null); 0 for a bad handle.
int GetObject(HGDIOBJ h, int cbBuffer, void* lpvObject) {
    switch (TypeOf(h)) {
    case ObjType::Bitmap: {
        BitmapObj* b = GetBitmap((HBITMAP)h);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = (short)b->nWidth;
        bm.bmHeight = (short)b->nHeight;
        bm.bmWidthBytes = (short)(b->bMono ? b->nWidthBytes : b->nWidth * 4);
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->bMono ? 1 : 32;
        bm.bmBits = nullptr;
        if (!lpvObject) return (int)sizeof bm;
        int n = cbBuffer < (int)sizeof bm ? cbBuffer : (int)sizeof bm;
        if (n <= 0) return 0;
        memcpy(lpvObject, &bm, n);
        return n;
    }
    case ObjType::Font: {
        const LOGFONT& lf = GetFontObj((HFONT)h)->lf;
        if (!lpvObject) return (int)sizeof lf;
        int n = cbBuffer < (int)sizeof lf ? cbBuffer : (int)sizeof lf;
        if (n <= 0) return 0;
        memcpy(lpvObject, &lf, n);
        return n;
    }
    case ObjType::Pen: {
        // LOGPEN layout: style, width as a POINT, colour.
        struct {
            UINT lopnStyle;
            POINT lopnWidth;
            COLORREF lopnColor;
        } lp{};
        PenObj* p = GetPen((HPEN)h);
        lp.lopnStyle = (UINT)p->nStyle;
        lp.lopnWidth.x = (short)p->nWidth;
        lp.lopnColor = p->cr;
        if (!lpvObject) return (int)sizeof lp;
        int n = cbBuffer < (int)sizeof lp ? cbBuffer : (int)sizeof lp;
        if (n <= 0) return 0;
        memcpy(lpvObject, &lp, n);
        return n;
    }
    case ObjType::Brush: {
        struct {
            UINT lbStyle;
            COLORREF lbColor;
            short lbHatch;
        } lb{};
        BrushObj* b = GetBrush((HBRUSH)h);
        lb.lbStyle = b->bNull ? 1 : 0;
        lb.lbColor = b->cr;
        if (!lpvObject) return (int)sizeof lb;
        int n = cbBuffer < (int)sizeof lb ? cbBuffer : (int)sizeof lb;
        if (n <= 0) return 0;
        memcpy(lpvObject, &lb, n);
        return n;
    }
    default: return 0;
    }
}
