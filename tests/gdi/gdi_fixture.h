// Helpers of the GDI tests: a memory DC with a monochrome bitmap, fonts by
// face name, and cache files of their own.
#pragma once
#include "win16.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gditest {

// A cache file DIR/tobaxil/NAME in a new temporary directory, removed with it.
struct TempCacheFile {
    std::string sDir, sPath;
    explicit TempCacheFile(const char* pszName = "face-tables") {
        char szTemplate[] = "/tmp/tobaxil-cache-XXXXXX";
        const char* psz = mkdtemp(szTemplate);
        sDir = psz ? psz : "/tmp";
        sPath = sDir + "/tobaxil/" + pszName;
    }
    ~TempCacheFile() {
        std::error_code ec;
        if (sDir != "/tmp") std::filesystem::remove_all(sDir, ec);
    }
};

inline std::string ReadAll(const std::string& sPath) {
    std::ifstream in(sPath);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline LOGFONT MakeLogFont(const char* pszFace, int nHeight, int nCharSet = DEFAULT_CHARSET, int nWeight = FW_NORMAL,
                           bool bItalic = false, int nWidth = 0) {
    LOGFONT lf{};
    lf.lfHeight = (short)nHeight;
    lf.lfWidth = (short)nWidth;
    lf.lfWeight = (short)nWeight;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfCharSet = (BYTE)nCharSet;
    strncpy(lf.lfFaceName, pszFace, LF_FACESIZE - 1);
    return lf;
}

// A memory DC with a selected w x h monochrome bitmap, ink white on black as
// the rasterizer sets it up, and optionally a font.
struct MonoDc {
    HDC hdc = nullptr;
    HBITMAP hbm = nullptr;
    HGDIOBJ hbmOld = nullptr;
    HFONT hFont = nullptr;
    HGDIOBJ hFontOld = nullptr;
    MonoDc(int w, int h, const LOGFONT* plf = nullptr) {
        hdc = CreateCompatibleDC(nullptr);
        hbm = CreateBitmap(w, h, 1, 1, nullptr);
        hbmOld = SelectObject(hdc, hbm);
        if (plf) {
            hFont = CreateFontIndirect(plf);
            hFontOld = SelectObject(hdc, hFont);
        }
        SetBkColor(hdc, RGB(0, 0, 0));
        SetTextColor(hdc, RGB(255, 255, 255));
        PatBlt(hdc, 0, 0, w, h, BLACKNESS);
    }
    ~MonoDc() {
        if (hFont) {
            SelectObject(hdc, hFontOld);
            DeleteObject(hFont);
        }
        SelectObject(hdc, hbmOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
    bool Ink(int x, int y) const { return GetPixel(hdc, x, y) == 0xFFFFFF; }
    int CountInk(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Ink(x, y) ? 1 : 0;
        return n;
    }
};

}  // namespace gditest
