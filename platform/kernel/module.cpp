// GetModuleFileName: the DOS form of the running executable's path.
#include "win16.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "kernel/dospath.h"

namespace {

// The program keeps drive and directory of the module path in an 80-byte
// settings path and appends "TOBAXIL.INI": drive (2) + directory + 11 bytes
// must stay within 79, so the directory may hold at most 65 bytes.
constexpr size_t kMaxDirForSettings = 65;

std::string ExecutablePath() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if ((size_t)n < buf.size()) return std::string(buf.data(), (size_t)n);
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

// Never cut so that the directory changes: when the full DOS form does not
// fit the buffer, or its directory is too long for the settings path, the
// executable's directory gets a drive of its own and the result is
// "<drive>:\<name>". Returns the length copied (0 when cbFileName < 1 or the
// path is unknown; the buffer then holds "" if it has room).
int GetModuleFileName(HINSTANCE, LPSTR lpszFileName, int cbFileName) {
    if (!lpszFileName || cbFileName < 1) return 0;
    lpszFileName[0] = '\0';
    std::string sExe = ExecutablePath();
    if (sExe.empty()) return 0;
    size_t iSlash = sExe.rfind('/');
    std::string sDir = iSlash == 0 ? "/" : sExe.substr(0, iSlash);
    std::string sName = sExe.substr(iSlash + 1);

    std::string sDos;
    bool bFits = NativeToDos(sExe, sDos) && sDos.size() <= (size_t)cbFileName - 1 &&
                 sDos.size() - 2 - sName.size() <= kMaxDirForSettings;
    if (!bFits) {
        char cDrive = DosAssignDrive(sDir);
        std::string sShort;
        // The name in code page 932 when it has that form, else as it is.
        if (cDrive && NativeToDos(sExe, sShort) && sShort[0] == cDrive) sDos = sShort;
        else if (cDrive) sDos = std::string(1, cDrive) + ":\\" + sName;
        else if (sDos.empty()) return 0;
    }
    size_t n = std::min(sDos.size(), (size_t)cbFileName - 1);
    std::memcpy(lpszFileName, sDos.data(), n);
    lpszFileName[n] = '\0';
    return (int)n;
}
