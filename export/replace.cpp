// replace.cpp: the rename that puts an output in place.
#include "export/replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fontexport {

int ReplaceWith(const char* pszTemp, const char* pszPath) {
    struct stat st;
    // A directory of that name is left to rename, which refuses it.
    if (lstat(pszPath, &st) == 0 && !S_ISDIR(st.st_mode) &&
        renameat2(AT_FDCWD, pszTemp, AT_FDCWD, pszPath, RENAME_EXCHANGE) == 0) {
        unlink(pszTemp);  // now the earlier file
        return 0;
    }
    // No earlier file, or a file system without exchange.
    return rename(pszTemp, pszPath);
}

}  // namespace fontexport
