// Embedded files: the program's generated table, or a table a test registers.
#include "user/resources.h"

#include <cstring>
#include <strings.h>

// Weak, so that platform tests without the program's resources still link.
extern const EMBEDDED_FILE g_aEmbeddedFiles[] __attribute__((weak));

static const EMBEDDED_FILE* s_pRegistered = nullptr;

void RegisterEmbeddedFiles(const EMBEDDED_FILE* pTable) { s_pRegistered = pTable; }

static const EMBEDDED_FILE* FindIn(const EMBEDDED_FILE* pTable, const char* pszName) {
    // The program's table is a weak symbol whose address is null when nothing defines it, so this
    // test must come before the loop.
    if (!pTable) return nullptr;
    for (const EMBEDDED_FILE* p = pTable; p->pszName; ++p)
        if (strcasecmp(p->pszName, pszName) == 0) return p;
    return nullptr;
}

const EMBEDDED_FILE* FindEmbeddedFile(const char* pszName) {
    if (!pszName) return nullptr;
    // A registered entry hides the program's entry of the same name; names the registered table
    // lacks are still found in the program's.
    if (const EMBEDDED_FILE* p = FindIn(s_pRegistered, pszName)) return p;
    return FindIn(g_aEmbeddedFiles, pszName);
}

static const EMBEDDED_FILE* FirstWithExtension(const EMBEDDED_FILE* pTable, const char* pszExt) {
    if (!pTable) return nullptr;
    size_t cbExt = strlen(pszExt);
    for (const EMBEDDED_FILE* p = pTable; p->pszName; ++p) {
        size_t cb = strlen(p->pszName);
        // The length test comes first because a shorter name would put the compared pointer before
        // its start. For "app.rc" and ".rc" the offset is 6 - 3 = 3.
        if (cb >= cbExt && strcasecmp(p->pszName + cb - cbExt, pszExt) == 0) return p;
    }
    return nullptr;
}

const EMBEDDED_FILE* FirstEmbeddedFileWithExtension(const char* pszExt) {
    if (!pszExt) return nullptr;
    if (const EMBEDDED_FILE* p = FirstWithExtension(s_pRegistered, pszExt)) return p;
    return FirstWithExtension(g_aEmbeddedFiles, pszExt);
}
