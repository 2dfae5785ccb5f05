// Test hooks of the DOS C library (not part of the program's API). No
// installed program calls them; test builds may set them from the
// environment (tests/support/crt_hooks_env.cpp).
//
// Write failure: writes through DosFopen streams and the whole-file writer
// (replacement_file.h: every other file the programs write) fail with errno
// ENOSPC, as on a full disk, once the total number of bytes that reached
// files (CR LF counted as two) since the limit was set reaches nByte. The bytes before the
// limit do reach the file; every later write fails too, until the limit is
// moved. The failure surfaces through stdio as usual: the fprintf, fputs,
// fflush or fclose whose buffer flush fails returns -1 / EOF, ferror is set.
//
// Write pause: once nByte bytes have been handed to files since the call,
// the next write blocks for good, so that a test can stop or kill a run at
// a known point of its output.
#pragma once

// Sets the limit, counting from now; -1 turns it off.
void DosSetWriteFailAt(long long nByte);
void DosSetWritePauseAt(long long nByte);
