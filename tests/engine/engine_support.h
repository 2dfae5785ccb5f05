// Helpers of the engine tests: temporary DOS directories, a work record set
// up for IPA Gothic, running a conversion, reading BDF files back.
#pragma once
#include "dialog/dlgwork.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine_test {

// "IPAゴシック" in code page 932.
extern const char* const pszIpaGothic;

// A fresh directory under /tmp, removed with its files at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Posix() const { return m_sPosix; }   // no closing slash
    const std::string& Dos() const { return m_sDos; }       // z:\...\ form
    std::string File(const std::string& sName) const { return m_sPosix + "/" + sName; }
private:
    std::string m_sPosix, m_sDos;
};

// Installs the headless host, answers every box with OK/Yes, clears records.
void InstallHost();
std::vector<std::string> MessageTexts();

// A zeroed work record for IPA Gothic: X 9, Y 18, fixed pitch 9, My Height
// top 0 ascent 18 descent 0, charsets ANSI/SHIFTJIS/SHIFTJIS, output
// "ipag.a18" etc. into sDosDir, the three XLFD names split.
std::unique_ptr<DLGWORK> MakeIpaWork(const std::string& sDosDir);

// Begins a run and steps it to its end; the count of steps that returned 1.
int RunToEnd(DLGWORK& work);

struct BDF_GLYPH {
    unsigned uCode = 0;
    std::string sStartChar;
    int nSWidth = 0, nDWidth = 0;
    int nBbxW = 0, nBbxH = 0, nBbxX = 0, nBbxY = 0;
    std::vector<std::string> asRows;  // hexadecimal, as written
    bool bInk() const;
    // Pixel (x, y) of the box, y 0 at the top row.
    bool Pixel(int x, int y) const;
};

struct BDF_FILE {
    std::vector<std::string> asHeader;  // lines up to CHARS
    std::vector<BDF_GLYPH> aGlyphs;
    bool bEndFont = false;
    bool bAllCrLf = false;
    std::string HeaderValue(const std::string& sKey) const;  // after "KEY "
};

std::string ReadWhole(const std::string& sPath);
bool ParseBdf(const std::string& sText, BDF_FILE& bdf);

}  // namespace engine_test
