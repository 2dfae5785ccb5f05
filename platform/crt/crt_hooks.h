// Test hooks of the DOS C library (not part of the program's API).
//
// Write failure: writes through DosFopen streams fail with errno ENOSPC, as
// on a full disk, once the total number of bytes that reached files (CR LF
// counted as two) since the limit was set reaches nByte. The bytes before the
// limit do reach the file; every later write fails too, until the limit is
// moved. The failure surfaces through stdio as usual: the fprintf, fputs,
// fflush or fclose whose buffer flush fails returns -1 / EOF, ferror is set.
//
// For script tests of whole programs, the environment variable
//     TOBAXIL_WRITE_FAIL_AT=<bytes>
// sets the same limit, counted from the start of the process; it is read
// once, at the first DosFopen. A call of DosSetWriteFailAt overrides it.
#pragma once

// Sets the limit, counting from now; -1 turns it off.
void DosSetWriteFailAt(long long nByte);
