// _splitpath: a DOS path cut into drive, directory, name and extension.
// Shift-JIS aware: a trail byte 0x5C is not a back-slash, and no output is
// cut between the two bytes of a character.
#include "win16.h"

#include "kernel/codepage.h"

namespace {

// Copies n bytes of p into pszOut of capacity cbOut - 1, terminated.
void CopyPart(const char* p, size_t n, char* pszOut, size_t cbOut) {
    if (!pszOut) return;
    size_t nKeep = 0;
    while (nKeep < n) {
        size_t nChar = kernel::CharLength(p + nKeep, n - nKeep);
        if (nKeep + nChar > cbOut - 1) break;
        nKeep += nChar;
    }
    std::memcpy(pszOut, p, nKeep);
    pszOut[nKeep] = '\0';
}

}  // namespace

void _splitpath(const char* pszPath, char* pszDrive, char* pszDir, char* pszFname, char* pszExt) {
    if (!pszPath) pszPath = "";
    const char* p = pszPath;
    size_t nDrive = (p[0] && p[1] == ':') ? 2 : 0;
    CopyPart(p, nDrive, pszDrive, _MAX_DRIVE);
    p += nDrive;

    // The last separator and the last full stop after it, skipping trail bytes.
    const char* pDirEnd = p;
    const char* pDot = nullptr;
    for (const char* q = p; *q; ++q) {
        if (kernel::IsPair(q)) {
            ++q;
            continue;
        }
        if (*q == '\\' || *q == '/') {
            pDirEnd = q + 1;
            pDot = nullptr;
        } else if (*q == '.') {
            pDot = q;
        }
    }
    CopyPart(p, (size_t)(pDirEnd - p), pszDir, _MAX_DIR);
    const char* pEnd = pDirEnd + std::strlen(pDirEnd);
    if (!pDot) pDot = pEnd;
    CopyPart(pDirEnd, (size_t)(pDot - pDirEnd), pszFname, _MAX_FNAME);
    CopyPart(pDot, (size_t)(pEnd - pDot), pszExt, _MAX_EXT);
}
