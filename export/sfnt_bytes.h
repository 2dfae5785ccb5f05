// sfnt_bytes.h: the bytes of an sfnt table, big-endian as the format
// wants them, and the checksum that its table directory and its head
// table carry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fontexport {

// A table as it is built: numbers appended in the format's byte order.
// The signed appenders take a value that fits (the callers check ranges
// the format sets before they build).
class SFNT_BYTES {
public:
    void U8(unsigned u) { m_s.push_back((char)(u & 0xFF)); }
    void I8(int n) { U8((unsigned)n); }
    void U16(unsigned u) {
        U8(u >> 8);
        U8(u);
    }
    void I16(int n) { U16((unsigned)n); }
    void U32(uint32_t u) {
        U16(u >> 16);
        U16(u & 0xFFFF);
    }
    void I64(int64_t n) {
        U32((uint32_t)((uint64_t)n >> 32));
        U32((uint32_t)n);
    }
    void Tag(const char (&sz)[5]) { m_s.append(sz, 4); }
    void Bytes(std::string_view s) { m_s.append(s); }
    void Zeros(size_t n) { m_s.append(n, '\0'); }
    // Overwrites what was appended at nAt (an offset known only later).
    void U16At(size_t nAt, unsigned u);
    void U32At(size_t nAt, uint32_t u);

    size_t Size() const { return m_s.size(); }
    const std::string& Text() const { return m_s; }
    std::string Take() { return std::move(m_s); }

private:
    std::string m_s;
};

// The sum of the bytes as big-endian 32-bit words, the last one padded
// with zeros: a table's checksum in the directory, and over the whole file
// the base of head's checkSumAdjustment.
uint32_t SfntChecksum(std::string_view s);

}  // namespace fontexport
