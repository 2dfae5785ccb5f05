// The private profile functions over the settings-file parser and storage.
//
// GetPrivateProfileInt reads an optional sign and decimal digits after any
// blanks and stops at the first other byte: "-5" gives 0xFFFB, so that
// (int)(short) of the result is -5 again; text that starts with no digit
// ("abc", "") gives 0, as on Windows; the default applies only to a missing
// file, section or key. Values beyond 16 bits keep their low 16 bits.
#include "win16.h"

#include <cerrno>
#include <string>
#include <vector>

#include "kernel/profile_file.h"
#include "kernel/profile_parser.h"

namespace {

// Reads and parses the file (an empty document when it cannot be read);
// false when the DOS path names no file at all.
bool LoadDocument(LPCSTR lpszFileName, kernel::ProfileLocation& loc, kernel::ProfileDocument& doc, std::string& sText,
                  bool& bExists) {
    bool bLocated = kernel::ProfileLocate(lpszFileName, loc);
    bExists = bLocated && kernel::ProfileReadFile(loc, sText);
    if (!bExists) sText.clear();
    doc.Parse(sText);
    return bLocated;
}

// Copies up to cb - 1 bytes and terminates; returns the count copied.
int CopyOut(const std::string& s, LPSTR lpsz, int cb) {
    if (!lpsz || cb < 1) return 0;
    size_t n = std::min(s.size(), (size_t)cb - 1);
    std::memcpy(lpsz, s.data(), n);
    lpsz[n] = '\0';
    return (int)n;
}

// A list of names, each terminated, the list ended by a second NUL; when it
// does not fit, what fits ends with two NULs and the result is cb - 2.
int CopyList(const std::vector<std::string>& names, LPSTR lpsz, int cb) {
    if (!lpsz || cb < 1) return 0;
    if (cb == 1) {
        lpsz[0] = '\0';
        return 0;
    }
    std::string s;
    for (const std::string& n : names) s += n + '\0';
    if (s.size() + 1 <= (size_t)cb) {
        std::memcpy(lpsz, s.data(), s.size());
        lpsz[s.size()] = '\0';
        if (s.empty() && cb >= 2) lpsz[1] = '\0';
        return (int)s.size();
    }
    std::memcpy(lpsz, s.data(), (size_t)cb - 2);
    lpsz[cb - 2] = '\0';
    lpsz[cb - 1] = '\0';
    return cb - 2;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFileName) {
    if (!lpszSection || !lpszEntry) return (UINT)nDefault;
    kernel::ProfileLocation loc;
    kernel::ProfileDocument doc;
    std::string sText, sValue;
    bool bExists;
    LoadDocument(lpszFileName, loc, doc, sText, bExists);
    if (!doc.Find(lpszSection, lpszEntry, sValue)) return (UINT)nDefault;
    size_t i = 0;
    bool bNegative = false;
    if (i < sValue.size() && (sValue[i] == '-' || sValue[i] == '+')) bNegative = sValue[i++] == '-';
    unsigned long long n = 0;
    for (; i < sValue.size() && sValue[i] >= '0' && sValue[i] <= '9'; ++i)
        n = (n * 10 + (unsigned)(sValue[i] - '0')) & 0xFFFFFFFFull;
    if (bNegative) n = 0x100000000ull - n;
    return (UINT)(n & 0xFFFF);
}

// With a null entry the key names of the section, with a null section the
// section names, as lists of terminated names (see CopyList).
int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer, LPCSTR lpszFileName) {
    kernel::ProfileLocation loc;
    kernel::ProfileDocument doc;
    std::string sText, sValue;
    bool bExists;
    LoadDocument(lpszFileName, loc, doc, sText, bExists);
    if (!lpszSection) return CopyList(doc.SectionNames(), lpszReturnBuffer, cbReturnBuffer);
    if (!lpszEntry) return CopyList(doc.KeyNames(lpszSection), lpszReturnBuffer, cbReturnBuffer);
    if (!doc.Find(lpszSection, lpszEntry, sValue)) sValue = lpszDefault ? lpszDefault : "";
    return CopyOut(sValue, lpszReturnBuffer, cbReturnBuffer);
}

// A null string removes the key, a null entry the whole section. Creates the
// file, the section or the key as needed; other lines stay as they were.
// FALSE when the file cannot be written or a name cannot be stored.
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFileName) {
    if (!lpszSection) return lpszEntry || lpszString ? FALSE : TRUE;  // all null: flush, nothing cached
    // The file is found once for the read and the write.
    kernel::ProfileLocation loc;
    kernel::ProfileDocument doc;
    std::string sText;
    bool bExists;
    bool bLocated = LoadDocument(lpszFileName, loc, doc, sText, bExists);
    if (!lpszEntry) doc.RemoveSection(lpszSection);
    else if (!lpszString) doc.RemoveKey(lpszSection, lpszEntry);
    else if (!doc.Set(lpszSection, lpszEntry, lpszString)) return FALSE;
    std::string sNew = doc.Text();
    if (bExists ? sNew == sText : sNew.empty()) return TRUE;
    if (!bLocated) {
        errno = ENOENT;
        return FALSE;
    }
    return kernel::ProfileWriteFile(loc, sNew) ? TRUE : FALSE;
}
