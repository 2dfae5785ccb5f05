// preview.cpp: the preview below the XLFD names: the sample at real size,
// and enlarged over a grid of the vertical metrics (or of the rows chosen
// with My Height) and of the fixed-pitch output cells; during a run, the
// glyph just converted.
#include "dialog/preview.h"
#include "app/winmain.h"
#include "resources/resource.h"

// Pens of the grid, as COLORREF 0x00BBGGRR.
static const COLORREF crOutside = 0x000000;   // rows outside the My Height range, dotted
static const COLORREF crAscent = 0x008000;    // green
static const COLORREF crDescent = 0x800000;   // dark blue
static const COLORREF crBaseline = 0x0000FF;  // red
static const COLORREF crCell = 0x000080;      // dark red: output cell boundaries

// The largest sample width or height laid out: keeps every rectangle of the
// preview within 16-bit coordinates even at zoom 1. Far beyond any screen.
static const int nMaxSampleExtent = 8192;

static int Clamp(long lValue, int nMin, int nMax) {
    if (lValue < nMin) return nMin;
    if (lValue > nMax) return nMax;
    return (int)lValue;
}

void PreviewLayout(DLGWORK* pWork) {
    const TEXTMETRIC& tm = pWork->fcwork.tm;

    long lLen = lstrlen(pWork->szSample);
    if (lLen < 4) lLen = 4;
    long lWidth = lLen * tm.tmAveCharWidth;
    long lHeight = tm.tmHeight;
    long lShift = 0;
    if (pWork->bMyHeight) {
        long lTop = pWork->nMyTop > 0 ? pWork->nMyTop : 0;
        long lRows = lTop + pWork->nMyAscent + pWork->nMyDescent;
        if (lRows > lHeight) lHeight = lRows;
        if (pWork->nMyTop < 0) lShift = -(long)pWork->nMyTop;
    }
    pWork->nSampleWidth = (short)Clamp(lWidth, 0, nMaxSampleExtent);
    pWork->nSampleHeight = (short)Clamp(lHeight, 0, nMaxSampleExtent);
    pWork->nSampleShift = (short)Clamp(lShift, 0, 32767);

    RECT rcEdit;
    GetWindowRect(GetDlgItem(pWork->hDlg, IDC_XLFD_ZENKAKU), &rcEdit);
    POINT pt;
    pt.x = rcEdit.left;
    pt.y = rcEdit.bottom;
    ScreenToClient(pWork->hDlg, &pt);

    pWork->rcSample.left = 4;
    pWork->rcSample.top = (short)(pt.y + 4);
    pWork->rcSample.right = (short)(4 + pWork->nSampleWidth);
    pWork->rcSample.bottom = (short)(pWork->rcSample.top + pWork->nSampleHeight);

    pWork->rcMesh.left = 4;
    pWork->rcMesh.top = (short)(pWork->rcSample.bottom + 4);

    RECT rcClient;
    GetClientRect(pWork->hDlg, &rcClient);
    // A font with no average width or no height gives an empty sample: its
    // zoom is 1 instead of a division by zero.
    int nZoom = 1;
    if (pWork->nSampleWidth > 0 && pWork->nSampleHeight > 0) {
        int nZoomX = (rcClient.right - pWork->rcMesh.left) / pWork->nSampleWidth;
        int nZoomY = (rcClient.bottom - pWork->rcMesh.top) / pWork->nSampleHeight;
        nZoom = nZoomX < nZoomY ? nZoomX : nZoomY;
        if (nZoom <= 0) nZoom = 1;
    }
    pWork->nZoom = (short)nZoom;
    pWork->rcMesh.right = (short)(pWork->rcMesh.left + pWork->nSampleWidth * nZoom);
    pWork->rcMesh.bottom = (short)(pWork->rcMesh.top + pWork->nSampleHeight * nZoom);

    pWork->rcInvalid.left = pWork->rcSample.left;
    pWork->rcInvalid.top = pWork->rcSample.top;
    pWork->rcInvalid.right = rcClient.right;
    pWork->rcInvalid.bottom = rcClient.bottom;
}

// Draws the grid of the enlarged view for preview rows nFirst to nLast with
// a pen of nPenStyle, width 1, crColor: vertical lines at every column
// boundary (only when nFirst < nLast) and a horizontal line at every row
// boundary; nothing when nFirst > nLast. Leaves no pen behind.
void DLGWORK::ShowMesh(HDC hDC, int nFirst, int nLast, int nPenStyle, unsigned long crColor) {
    HPEN hPen = CreatePen(nPenStyle, 1, (COLORREF)crColor);
    HGDIOBJ hPenOld = SelectObject(hDC, hPen);

    if (nFirst < nLast) {
        for (int i = 0; i <= nSampleWidth; i++) {
            int x = rcMesh.left + nZoom * i;
            MoveTo(hDC, x, rcMesh.top + nZoom * nFirst);
            LineTo(hDC, x, rcMesh.top + nZoom * nLast);
        }
    }
    for (int j = nFirst; j <= nLast; j++) {
        int y = rcMesh.top + nZoom * j;
        MoveTo(hDC, rcMesh.left, y);
        LineTo(hDC, rcMesh.right, y);
    }

    SelectObject(hDC, hPenOld);
    DeleteObject(hPen);
}

// Draws the sample at real size into rcSample and enlarged into rcMesh with
// its grid bands, output cell lines and ink squares. Nothing while bValid is
// 0. Cell lines are left out for a pitch below 1; ink squares outside the
// client area (invisible anyway) are not read.
void DLGWORK::ShowSample(HDC hDC) {
    if (!bValid) return;

    HCURSOR hCursorOld = SetCursor(hCursorWait);

    fcwork.DrawStr((signed char*)szSample, lstrlen(szSample), bFixedPitch ? nWidth : 0);
    BitBlt(hDC, rcSample.left, rcSample.top, nSampleWidth, nSampleHeight, fcwork.hDC, 0, 0, NOTSRCCOPY);

    if (bMyHeight) {
        // nSampleShift + nMyTop, which is row 0 for any negative top; taken
        // from nMyTop itself, since the shift of a top of -32768 is kept at
        // 32767 and would start the bands one row above the view.
        int nTop = nMyTop > 0 ? nMyTop : 0;
        int nBase = nTop + nMyAscent;
        int nBottom = nBase + nMyDescent;
        ShowMesh(hDC, 0, nTop, PS_DOT, crOutside);
        ShowMesh(hDC, nTop, nBase, PS_SOLID, crAscent);
        ShowMesh(hDC, nBase, nBottom, PS_SOLID, crDescent);
        ShowMesh(hDC, nBottom, nSampleHeight, PS_DOT, crOutside);
        ShowMesh(hDC, nBase, nBase, PS_SOLID, crBaseline);
    } else {
        ShowMesh(hDC, 0, fcwork.tm.tmAscent, PS_SOLID, crAscent);
        ShowMesh(hDC, fcwork.tm.tmAscent, fcwork.tm.tmHeight, PS_SOLID, crDescent);
        ShowMesh(hDC, fcwork.tm.tmHeight, nSampleHeight, PS_SOLID, crDescent);
        ShowMesh(hDC, fcwork.tm.tmAscent, fcwork.tm.tmAscent, PS_SOLID, crBaseline);
    }

    HPEN hPen = CreatePen(PS_SOLID, 1, crCell);
    HGDIOBJ hPenOld = SelectObject(hDC, hPen);
    if (nFixedPitch >= 1) {
        for (int c = 0; c <= nSampleWidth; c += nFixedPitch) {
            MoveTo(hDC, rcMesh.left + nZoom * c, rcMesh.top);
            LineTo(hDC, rcMesh.left + nZoom * c, rcMesh.bottom);
        }
    }
    SelectObject(hDC, hPenOld);
    DeleteObject(hPen);

    RECT rcClient;
    GetClientRect(hDlg, &rcClient);
    for (int r = 0; r < nSampleHeight; r++) {
        int y = rcMesh.top + nZoom * r;
        if (y >= rcClient.bottom) break;
        for (int c = 0; c < nSampleWidth; c++) {
            int x = rcMesh.left + nZoom * c;
            if (x >= rcClient.right) break;
            COLORREF cr = GetPixel(fcwork.hDC, c, r - nSampleShift);
            if (cr != 0 && cr != CLR_INVALID) PatBlt(hDC, x, y, nZoom, nZoom, BLACKNESS);
        }
    }

    SetCursor(hCursorOld);
}

// Copies the rasterizer's bitmap, inverted, at real size into rcSample:
// during a run, the glyph last converted.
void DLGWORK::ShowConvFont(HDC hDC) {
    BitBlt(hDC, rcSample.left, rcSample.top, nSampleWidth, nSampleHeight, fcwork.hDC, 0, 0, NOTSRCCOPY);
}
