// lstr* string functions and procedure instances. Null pointers are treated
// as empty strings by the readers and make the writers do nothing.
#include "win16.h"

#include "kernel/codepage.h"

LPSTR lstrcpy(LPSTR lpszDest, LPCSTR lpszSrc) {
    if (!lpszDest) return nullptr;
    if (!lpszSrc) lpszSrc = "";
    std::memmove(lpszDest, lpszSrc, std::strlen(lpszSrc) + 1);
    return lpszDest;
}

LPSTR lstrcat(LPSTR lpszDest, LPCSTR lpszSrc) {
    if (!lpszDest) return nullptr;
    if (!lpszSrc) lpszSrc = "";
    std::memmove(lpszDest + std::strlen(lpszDest), lpszSrc, std::strlen(lpszSrc) + 1);
    return lpszDest;
}

int lstrcmp(LPCSTR lpsz1, LPCSTR lpsz2) {
    const unsigned char* p1 = reinterpret_cast<const unsigned char*>(lpsz1 ? lpsz1 : "");
    const unsigned char* p2 = reinterpret_cast<const unsigned char*>(lpsz2 ? lpsz2 : "");
    while (*p1 && *p1 == *p2) ++p1, ++p2;
    return *p1 < *p2 ? -1 : (*p1 > *p2 ? 1 : 0);
}

// ASCII letters compare without regard to case; the trail byte of a
// Shift-JIS character is compared as it is.
int lstrcmpi(LPCSTR lpsz1, LPCSTR lpsz2) {
    const unsigned char* p1 = reinterpret_cast<const unsigned char*>(lpsz1 ? lpsz1 : "");
    const unsigned char* p2 = reinterpret_cast<const unsigned char*>(lpsz2 ? lpsz2 : "");
    bool bTrail = false;
    for (;; ++p1, ++p2) {
        unsigned char c1 = bTrail ? *p1 : kernel::FoldAscii(*p1);
        unsigned char c2 = bTrail ? *p2 : kernel::FoldAscii(*p2);
        if (c1 != c2) return c1 < c2 ? -1 : 1;
        if (c1 == 0) return 0;
        bTrail = !bTrail && kernel::IsPair(reinterpret_cast<const char*>(p1));
    }
}

int lstrlen(LPCSTR lpsz) { return lpsz ? (int)std::strlen(lpsz) : 0; }

WORD JisToShiftJis(WORD wJis) { return kernel::JisToShiftJis(wJis); }

LPSTR AnsiNext(LPCSTR lpsz) {
    if (!lpsz || !*lpsz) return const_cast<LPSTR>(lpsz);
    return const_cast<LPSTR>(lpsz + (kernel::IsPair(lpsz) ? 2 : 1));
}

// Callbacks need no thunks on this platform.
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE) { return lpProc; }
void FreeProcInstance(FARPROC) {}
