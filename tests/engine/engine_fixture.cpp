/*
 * Sets up what an engine test runs on: a scratch directory known by a POSIX and a DOS path, a work
 * record filled in for one font size, and a loop that drives the conversion. The record holds the
 * DOS path as its output directory, so the TempDir has to outlive the run.
 */
#include "engine/engine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine_test {

const char* const pszIpaGothic = "IPA\x83\x53\x83\x56\x83\x62\x83\x4E";

TempDir::TempDir() {
    char szTemplate[] = "/tmp/tobaxil-engine-XXXXXX";
    char* psz = mkdtemp(szTemplate);
    // If mkdtemp fails the path falls back to /tmp itself, which the destructor recognises and
    // does not remove.
    m_sPosix = psz ? psz : "/tmp";
    m_sDos = "z:";
    for (char c : m_sPosix) m_sDos += (c == '/') ? '\\' : c;
    m_sDos += '\\';
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (m_sPosix != "/tmp") std::filesystem::remove_all(m_sPosix, ec);
}

std::unique_ptr<DLGWORK> MakeIpaWork(const std::string& sDosDir, int nX, int nY) {
    std::unique_ptr<DLGWORK> p(new DLGWORK());  // value-initialised: all zeros
    DLGWORK& w = *p;
    w.hDlg = 0;
    w.nWidth = (short)nX;
    w.nHeight = (short)nY;
    w.nWeight = 400;
    w.lf.lfHeight = (short)nY;
    w.lf.lfWidth = (short)nX;
    w.lf.lfWeight = 400;
    w.lf.lfCharSet = SHIFTJIS_CHARSET;
    strcpy(w.lf.lfFaceName, pszIpaGothic);
    w.bFixedPitch = 1;
    w.nFixedPitch = (short)nX;
    w.bMyHeight = 1;
    w.nMyTop = 0;
    w.nMyAscent = (short)nY;
    w.nMyDescent = 0;
    w.nMyHeight = (short)nY;
    w.bBackSlash = 1;
    w.bBackQuote = 1;
    w.nAlphaCharSet = ANSI_CHARSET;
    w.nHankakuCharSet = SHIFTJIS_CHARSET;
    w.nZenkakuCharSet = SHIFTJIS_CHARSET;
    w.nResX = w.nResY = 75;
    strcpy(w.szFontName, "ipag");
    snprintf(w.szOutDir, sizeof(w.szOutDir), "%s", sDosDir.c_str());
    const char achFile[3] = {'a', 'r', 'k'};
    const char* apszCharSet[3] = {"iso8859-1", "jisx0201.1976-0", "jisx0208.1983-0"};
    for (int i = 0; i < 3; i++) {
        snprintf(w.aszFileName[i], sizeof(w.aszFileName[i]), "ipag.%c%d", achFile[i], nY);
        // With nX 9 and nY 18 the size fields read 18-180-75-75-c-90; the third name, with cells
        // twice as wide, ends in 180 instead.
        snprintf(w.xlfd[i].szXlfd, sizeof(w.xlfd[i].szXlfd), "-ms-gothic-medium-r-normal--%d-%d-75-75-c-%d-%s", nY,
                 nY * 10, (i == 2 ? 2 : 1) * nX * 10, apszCharSet[i]);
        if (w.xlfd[i].Split() != 1) return nullptr;
    }
    return p;
}

int RunToEnd(DLGWORK& work) {
    work.FontConvBegin();
    int nSteps = 0;
    while (work.FontConvLoop()) nSteps++;
    return nSteps;
}

}  // namespace engine_test
