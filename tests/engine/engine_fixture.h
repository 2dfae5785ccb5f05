// The engine's fixture, shared by its tests and its benchmark: temporary
// DOS directories, a work record set up for IPA Gothic, running a
// conversion to its end. Needs no test framework.
#pragma once
#include "dialog/dlgwork.h"

#include <memory>
#include <string>

namespace engine_test {

// "IPAゴシック" in code page 932.
extern const char* const pszIpaGothic;

// A fresh directory under /tmp, removed with its files at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Posix() const { return m_sPosix; }  // no closing slash
    const std::string& Dos() const { return m_sDos; }      // z:\...\ form
    std::string File(const std::string& sName) const { return m_sPosix + "/" + sName; }

private:
    std::string m_sPosix, m_sDos;
};

// A zeroed work record for IPA Gothic: X nX, Y nY, fixed pitch nX, My
// Height top 0 ascent nY descent 0, charsets ANSI/SHIFTJIS/SHIFTJIS, output
// "ipag.a<Y>" etc. into sDosDir, the three XLFD names of that size split.
// Null when a name does not split (a fault of the fixture).
std::unique_ptr<DLGWORK> MakeIpaWork(const std::string& sDosDir, int nX = 9, int nY = 18);

// Begins a run and steps it to its end; the count of steps that returned 1.
int RunToEnd(DLGWORK& work);

}  // namespace engine_test
