// Shift-JIS awareness for byte strings of DOS paths and names: a trail byte
// may equal '\' (0x5C) or an ASCII letter, so scans skip it.
#pragma once

namespace kernel {

// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC).
inline bool IsDbcsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// True for a byte that can follow a lead byte (0x40-0x7E, 0x80-0xFC).
inline bool IsDbcsTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// True when p starts a two-byte character; a lead byte without a valid
// trail byte counts as a single byte.
inline bool IsDbcsPair(const char* p) {
    return IsDbcsLead((unsigned char)p[0]) && IsDbcsTrail((unsigned char)p[1]);
}

// ASCII upper case folded to lower case; other bytes unchanged.
inline unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; }

}  // namespace kernel
