// sfnt_bytes.cpp: big-endian table bytes and their checksum.
#include "export/sfnt_bytes.h"

namespace fontexport {

void SFNT_BYTES::U16At(size_t nAt, unsigned u) {
    // Both bytes must have been appended already; this does not lengthen the table.
    m_s[nAt] = (char)((u >> 8) & 0xFF);
    m_s[nAt + 1] = (char)(u & 0xFF);
}

void SFNT_BYTES::U32At(size_t nAt, uint32_t u) {
    U16At(nAt, u >> 16);
    U16At(nAt + 2, u & 0xFFFF);
}

uint32_t SfntChecksum(std::string_view s) {
    uint32_t uSum = 0;
    for (size_t i = 0; i < s.size(); i += 4) {
        uint32_t uWord = 0;
        for (size_t k = 0; k < 4; ++k) uWord = uWord << 8 | (i + k < s.size() ? (unsigned char)s[i + k] : 0u);
        // Wraps modulo 2^32, as the format wants. "abcde" gives 0x61626364 + 0x65000000 =
        // 0xC6626364.
        uSum += uWord;
    }
    return uSum;
}

}  // namespace fontexport
