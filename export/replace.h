// replace.h: putting a finished temporary file in the place of a name.
#pragma once

namespace fontexport {

// Renames pszTemp to pszPath, replacing what is there (a link is replaced,
// never followed). An earlier file is swapped out and then removed rather
// than renamed over: on ext4 a rename over a file first writes the new
// file's data out (auto_da_alloc), which held each output several
// milliseconds. 0, or -1 with errno as rename gives it.
int ReplaceWith(const char* pszTemp, const char* pszPath);

}  // namespace fontexport
