// Icons (the resource script's ICON: a .ico file, decoded here) and cursors.
#include "user/rcscript.h"
#include "user/resources.h"
#include "user/wm.h"
#include "host/host.h"

using namespace user;

namespace {

// Pixels run row by row from the top left, w to a row. The top byte is only a marker here, so an
// opaque colour must keep it zero.
struct ICON_IMAGE {
    int w = 0, h = 0;
    std::vector<uint32_t> aPixels;  // 0x00RRGGBB, 0xFF000000 = transparent
};
// Handles are positions in this list plus one and entries are not removed, so an HICON stays good.
// Growing the list can move its elements, so a pointer from IconOf must not be held across Add.
std::vector<ICON_IMAGE> s_icons;
int s_nProgramIcon = 0;  // 1-based index of the program's icon, 0 none
int s_nCursor = 1;       // HCURSOR values are the host's cursor number + 1

uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// Decodes the best 32 x 32 image of an icon file (uncompressed DIB images
// of 1, 4, 8, 24 or 32 bits). False for anything malformed.
bool DecodeIco(const unsigned char* pb, size_t cb, ICON_IMAGE& img) {
    if (cb < 6 || U16(pb) != 0 || U16(pb + 2) != 1) return false;
    int nCount = U16(pb + 4);
    int nBest = -1, nBestScore = -1;
    for (int i = 0; i < nCount; ++i) {
        // The entry must lie inside the file before it is read; a count larger than the directory
        // fails the whole file.
        if (6 + (size_t)(i + 1) * 16 > cb) return false;
        const unsigned char* e = pb + 6 + i * 16;
        // The directory stores each size in one byte, with 0 standing for 256.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        int nBpp = U16(e + 6);
        // Size outweighs the usual depths, and 16 colours outrank the others: 32 x 32 at 4 bits
        // scores 1100, 32 x 32 at 32 bits 1032, 16 x 16 at 4 bits 100. On a tie the earlier entry
        // stays.
        int nScore = (w == 32 && h == 32 ? 1000 : 0) + (nBpp == 4 ? 100 : nBpp);
        if (nScore > nBestScore) {
            nBestScore = nScore;
            nBest = i;
        }
    }
    if (nBest < 0) return false;
    const unsigned char* e = pb + 6 + nBest * 16;
    size_t cbImg = U32(e + 8), nOff = U32(e + 12);
    // nOff is tested first so that cb - nOff cannot wrap. The minimum of 40 bytes covers the
    // header reads below.
    if (nOff > cb || cbImg > cb - nOff || cbImg < 40) return false;
    const unsigned char* d = pb + nOff;
    if (U32(d) < 40) return false;  // not a BITMAPINFOHEADER (PNG images are not read)
    int w = (int)U32(d + 4), h2 = (int)U32(d + 8), nBpp = U16(d + 14);
    uint32_t nCompression = U32(d + 16), nColors = U32(d + 32);
    // The stored height counts the colour rows and the mask rows together, so a 32 x 32 image says
    // 64. A negative height fails the range check below.
    int h = h2 / 2;
    if (w <= 0 || w > 256 || h <= 0 || h > 256 || nCompression != 0) return false;
    if (nBpp != 1 && nBpp != 4 && nBpp != 8 && nBpp != 24 && nBpp != 32) return false;
    // A colour count of 0 means the full palette, such as 16 entries at 4 bits.
    size_t nPalette = nBpp <= 8 ? (nColors ? nColors : (1u << nBpp)) : 0;
    size_t nHeader = U32(d);
    // Rows are padded to 32 bits: 32 pixels at 4 bits take 16 bytes, and their mask row takes 4.
    size_t cbRow = ((size_t)w * nBpp + 31) / 32 * 4, cbMaskRow = ((size_t)w + 31) / 32 * 4;
    size_t nNeed = nHeader + nPalette * 4 + cbRow * h + cbMaskRow * h;
    // An image that is short only in its mask is still accepted; bMask is then false and the mask
    // is not read at all.
    if (nNeed > cbImg) {
        if (nNeed - cbMaskRow * h > cbImg) return false;
    }
    const unsigned char* pal = d + nHeader;
    const unsigned char* xorBits = pal + nPalette * 4;
    const unsigned char* andBits = xorBits + cbRow * h;
    bool bMask = nNeed <= cbImg;
    img.w = w;
    img.h = h;
    img.aPixels.assign((size_t)w * h, 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = xorBits + cbRow * (h - 1 - y);  // rows run bottom-up
        const unsigned char* mrow = andBits + cbMaskRow * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0;
            bool bTransparent = bMask && (mrow[x / 8] & (0x80 >> (x % 8)));
            if (nBpp <= 8) {
                size_t nBit = (size_t)x * nBpp;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                int v = (row[nBit / 8] >> (8 - nBpp - nBit % 8)) & ((1 << nBpp) - 1);
                // Palette entries are stored blue, green, red. An index past the palette leaves
                // the pixel black.
                if ((size_t)v < nPalette) c = pal[v * 4 + 2] << 16 | pal[v * 4 + 1] << 8 | pal[v * 4];
            } else {
                const unsigned char* px = row + (size_t)x * (nBpp / 8);
                c = px[2] << 16 | px[1] << 8 | px[0];
                // Alpha counts only as zero or not zero; partly transparent pixels become opaque.
                if (nBpp == 32 && px[3] == 0) bTransparent = true;
            }
            img.aPixels[(size_t)y * w + x] = bTransparent ? 0xFF000000u : c;
        }
    }
    return true;
}

// The stand-in application icon: a framed window.
ICON_IMAGE DefaultIcon() {
    ICON_IMAGE img;
    img.w = img.h = 32;
    img.aPixels.assign(32 * 32, 0xFF000000u);
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            bool bEdge = x == 2 || x == 29 || y == 2 || y == 29;
            img.aPixels[y * 32 + x] = bEdge ? 0x000000 : y < 8 ? 0x000080 : 0xFFFFFF;
        }
    return img;
}

HICON Add(ICON_IMAGE img) {
    s_icons.push_back(std::move(img));
    return reinterpret_cast<HICON>(static_cast<uintptr_t>(s_icons.size()));
}

const ICON_IMAGE* IconOf(HICON h) {
    uintptr_t n = reinterpret_cast<uintptr_t>(h);
    return n >= 1 && n <= s_icons.size() ? &s_icons[n - 1] : nullptr;
}

// The host wants the opposite marking from ICON_IMAGE: 0 for a transparent pixel, 0xFF in the top
// byte for an opaque one. The converted pixels live only until this returns.
void GiveHostIcon(uint32_t idWindow) {
    const host::Driver* d = host::GetDriver();
    const ICON_IMAGE* img = s_nProgramIcon ? &s_icons[s_nProgramIcon - 1] : nullptr;
    if (!d || !d->SetIcon || !img) return;
    std::vector<uint32_t> a(img->aPixels.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = (img->aPixels[i] & 0xFF000000u) ? 0 : (0xFF000000u | img->aPixels[i]);
    d->SetIcon(idWindow, a.data(), img->w, img->h);
}

}  // namespace

// The program's icon goes to every top-level window's host window.
void user::GiveProgramIcon(HWND hwnd) {
    Window* p = LiveWindow(hwnd);
    if (p && IsTopLevel(p)) GiveHostIcon(p->idWindow);
}

HICON LoadIcon(HINSTANCE hinst, LPCSTR pszIcon) {
    if (!pszIcon) return nullptr;
    if (pszIcon == IDI_APPLICATION || !hinst) {
        if (pszIcon != IDI_APPLICATION) return nullptr;
        return Add(DefaultIcon());
    }
    const RC_ICON* pRes = FindIconResource(pszIcon);
    if (!pRes) return nullptr;
    // Embedded files are looked up by bare name, so the script's directory is cut off at either
    // kind of slash.
    std::string sFile = pRes->sFile;
    size_t nSlash = sFile.find_last_of("/\\");
    if (nSlash != std::string::npos) sFile = sFile.substr(nSlash + 1);
    const EMBEDDED_FILE* f = FindEmbeddedFile(sFile.c_str());
    ICON_IMAGE img;
    if (!f || !DecodeIco(f->pbyData, f->cbData, img)) return nullptr;
    HICON h = Add(std::move(img));
    // The first icon decoded from a resource becomes the program's icon; the stock one above does
    // not. The index is set before the loop because GiveHostIcon reads it, and the loop serves
    // windows that already exist.
    if (!s_nProgramIcon) {
        s_nProgramIcon = (int)s_icons.size();
        for (HWND hTop : TopLevelWindows()) GiveProgramIcon(hTop);
    }
    return h;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon) {
    const ICON_IMAGE* img = IconOf(hicon);
    if (!hdc || !img) return FALSE;
    return gdi::DrawImage(hdc, x, y, img->aPixels.data(), img->w, img->h) ? TRUE : FALSE;
}

HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR pszCursor) {
    if (hinst) return nullptr;  // the program has no cursor resources
    int n = pszCursor == IDC_ARROW ? 0 : pszCursor == IDC_WAIT ? 1 : pszCursor == IDC_IBEAM ? 2 : -1;
    // The added 1 keeps the arrow, host cursor 0, apart from a null handle.
    return n < 0 ? nullptr : reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(n + 1));
}

// Returns the previous cursor so that a caller can put it back. A null handle selects the arrow; a
// value above 3 changes nothing.
HCURSOR SetCursor(HCURSOR hcur) {
    HCURSOR hOld = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(s_nCursor));
    uintptr_t n = reinterpret_cast<uintptr_t>(hcur);
    if (n > 3) return hOld;
    s_nCursor = n ? (int)n : 1;
    if (const host::Driver* d = host::GetDriver())
        if (d->SetCursor) d->SetCursor(s_nCursor - 1);
    return hOld;
}

void MessageBeep(UINT uType) { (void)uType; }
