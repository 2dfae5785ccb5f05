// Resources linked into the program: the resource script, the headers it
// includes and the binary files it names (icons), looked up by file name.
#pragma once
#include <cstddef>

struct EMBEDDED_FILE {
    const char* pszName;          // file name without directory; null ends the table
    const unsigned char* pbyData; // the file's bytes, followed by one NUL
    size_t cbData;                // byte count without that NUL
};

// Defined by the generated source of the program's build.
extern const EMBEDDED_FILE g_aEmbeddedFiles[];

// The embedded file of that name (compared without regard to case), or null.
const EMBEDDED_FILE* FindEmbeddedFile(const char* pszName);
