// Resources linked into the program: the resource script, the headers it
// includes and the binary files it names (icons), looked up by file name.
#pragma once
#include <cstddef>

struct EMBEDDED_FILE {
    const char* pszName;           // file name without directory; null ends the table
    const unsigned char* pbyData;  // the file's bytes, followed by one NUL
    size_t cbData;                 // byte count without that NUL
};

// Defined by the generated source of the program's build; weak, so that
// platform tests without it link (it is then null).
extern const EMBEDDED_FILE g_aEmbeddedFiles[] __attribute__((weak));

// A table that FindEmbeddedFile searches before the program's own (tests
// register their own resource scripts); null removes it. Not copied: the
// table must outlive its use.
void RegisterEmbeddedFiles(const EMBEDDED_FILE* pTable);

// The embedded file of that name (compared without regard to case), or
// null (also for a null name).
const EMBEDDED_FILE* FindEmbeddedFile(const char* pszName);
// The first embedded file whose name ends in pszExt (".rc"), a registered
// table searched first; null when there is none.
const EMBEDDED_FILE* FirstEmbeddedFileWithExtension(const char* pszExt);
