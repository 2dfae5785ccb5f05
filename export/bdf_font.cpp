// bdf_font.cpp: reading and writing BDF records.
//
// Grammar read (one keyword a line, values separated by blanks):
//   STARTFONT 2.1, then header lines up to STARTPROPERTIES n,
//   n property lines, ENDPROPERTIES, CHARS n,
//   n times: STARTCHAR name, ENCODING, SWIDTH, DWIDTH, BBX, BITMAP,
//            BBX-height hexadecimal rows, ENDCHAR;
//   ENDFONT.
#include "export/bdf_font.h"

#include "export/bdf_record.h"

#include "kernel/processors.h"

#include "crt/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace fontexport {

// Rows lie one after another, RowBytes() bytes each, with the leftmost pixel in the highest bit.
// For x = 10 that is byte 1 of the row, shifted right by 7 - 2 = 5. A pixel outside the box reads
// as no ink.
bool BDF_GLYPH::Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= nW || y >= nH) return false;
    return (aBits[(size_t)y * RowBytes() + x / 8] >> (7 - x % 8)) & 1;
}

// Uses the same bit order as Ink. A pixel outside the box is dropped, since the bitmap never grows
// here: nW, nH and aBits must be set before drawing.
void BDF_GLYPH::SetInk(int x, int y, bool bInk) {
    if (x < 0 || y < 0 || x >= nW || y >= nH) return;
    unsigned char& by = aBits[(size_t)y * RowBytes() + x / 8];
    unsigned char bit = (unsigned char)(0x80 >> (x % 8));
    by = bInk ? (unsigned char)(by | bit) : (unsigned char)(by & ~bit);
}

// The first property of that name wins. A missing property and one with an empty value both give
// "".
std::string BDF_FONT::Property(const std::string& sName) const {
    for (const BDF_PROPERTY& p : aProperties)
        if (p.sName == sName) return p.sValue;
    return "";
}

// Replaces the value in place, so the order in which FormatBdfHeader writes the properties stays
// the same; a new name goes to the end.
void BDF_FONT::SetProperty(const std::string& sName, const std::string& sValue) {
    for (BDF_PROPERTY& p : aProperties)
        if (p.sName == sName) {
            p.sValue = sValue;
            return;
        }
    aProperties.push_back({sName, sValue});
}

namespace {

// The value of each hexadecimal digit, -1 for other characters.
struct HEX_TABLE {
    signed char an[256];
    constexpr HEX_TABLE() : an() {
        // The -1 has to be set first: the other two loops then overwrite only the 22 digit
        // characters.
        for (int i = 0; i < 256; ++i) an[i] = -1;
        for (int i = 0; i < 10; ++i) an['0' + i] = (signed char)i;
        for (int i = 0; i < 6; ++i) an['a' + i] = an['A' + i] = (signed char)(10 + i);
    }
};
constexpr HEX_TABLE kHex;

// The cast matters where char is signed: a byte from 0x80 up would otherwise index before the
// table.
int HexDigit(char c) { return kHex.an[(unsigned char)c]; }

class LINE_READER {
public:
    LINE_READER(std::string_view sText, const std::string& sPath) : m_sText(sText), m_sPath(sPath) {}
    // Lines nPos up to nEnd of the text, the first being line nLine + 1;
    // with nLine -1, the lines before nPos are counted only for a message.
    LINE_READER(std::string_view sText, const std::string& sPath, size_t nPos, size_t nEnd, int nLine)
            : m_sText(sText),
              m_sPath(sPath),
              m_nPos(nPos),
              m_nEnd(nEnd),
              m_nLine(nLine < 0 ? 0 : nLine),
              m_nStart(nPos),
              m_bCountBefore(nLine < 0) {}
    size_t Pos() const { return m_nPos; }
    int Line() const { return m_nLine; }
    void Back(size_t nPos, int nLine) { m_nPos = nPos, m_nLine = nLine; }
    // The next line without its CR LF or LF; false at the end of the file.
    // The lines are short: a plain loop finds their ends faster than a
    // search call per line.
    bool Next(std::string_view& sLine) {
        const size_t nLimit = std::min(m_nEnd, m_sText.size());
        if (m_nPos >= nLimit) return false;
        const char* pBegin = m_sText.data() + m_nPos;
        const char* pLimit = m_sText.data() + nLimit;
        const char* p = pBegin;
        while (p < pLimit && *p != '\n') ++p;
        size_t nLen = (size_t)(p - pBegin);
        m_nPos += nLen + (p < pLimit ? 1 : 0);  // a last line without LF ends at the end
        if (nLen > 0 && pBegin[nLen - 1] == '\r') --nLen;
        sLine = std::string_view(pBegin, nLen);
        ++m_nLine;
        return true;
    }
    // A bitmap row of exactly nDigits hexadecimal digits as the next line,
    // decoded into pby; false (nothing read, pby as it was) for any other
    // line, which Next then reads.
    bool NextRow(size_t nDigits, unsigned char* pby) {
        const size_t nLimit = std::min(m_nEnd, m_sText.size());
        if (m_nPos + nDigits >= nLimit) return false;
        const char* p = m_sText.data() + m_nPos;
        size_t nEnd = p[nDigits] == '\n'                                                              ? 1
                      : p[nDigits] == '\r' && m_nPos + nDigits + 1 < nLimit && p[nDigits + 1] == '\n' ? 2
                                                                                                      : 0;
        if (nEnd == 0) return false;
        int nBad = 0;
        for (size_t b = 0; b < nDigits / 2; ++b) {
            int hi = kHex.an[(unsigned char)p[b * 2]], lo = kHex.an[(unsigned char)p[b * 2 + 1]];
            nBad |= hi | lo;  // negative for a character that is no digit
            pby[b] = (unsigned char)(hi * 16 + lo);
        }
        if (nBad < 0) {
            std::memset(pby, 0, nDigits / 2);
            return false;
        }
        m_nPos += nDigits + nEnd;
        ++m_nLine;
        return true;
    }
    bool Fail(std::string& sError, const std::string& sWhat) const {
        long nBefore = m_bCountBefore ? std::count(m_sText.begin(), m_sText.begin() + (long)m_nStart, '\n') : 0;
        // A last line without a newline is a line too.
        if (m_bCountBefore && m_nStart == m_sText.size() && !m_sText.empty() && m_sText.back() != '\n') ++nBefore;
        sError = m_sPath + ": line " + std::to_string(nBefore + m_nLine) + ": " + sWhat;
        return false;
    }

private:
    std::string_view m_sText;
    const std::string& m_sPath;
    size_t m_nPos = 0;
    size_t m_nEnd = std::string::npos;
    int m_nLine = 0;
    // Where reading began; m_nPos moves on, so Fail needs this to count the lines before it.
    size_t m_nStart = 0;
    bool m_bCountBefore = false;
};

// The line is the keyword, alone or followed by a blank.
template <size_t N>
bool StartsWith(std::string_view s, const char (&szKey)[N]) {
    // N includes the literal's terminating zero. As a blank or the end must follow the keyword,
    // "FONT" does not match a FONTBOUNDINGBOX line, and the order of the tests in the header loop
    // is free.
    constexpr size_t n = N - 1;
    return s.size() >= n && std::memcmp(s.data(), szKey, n) == 0 && (s.size() == n || s[n] == ' ');
}

// Beyond this no number of a font makes sense; within it no sum of two
// overflows.
constexpr long kMaxNumber = 1L << 24;

// The integers after the keyword; false unless exactly nCount are there,
// each within kMaxNumber.
bool Ints(std::string_view sLine, int nCount, long* anOut) {
    const char* p = sLine.data();
    const char* pEnd = p + sLine.size();
    while (p < pEnd && *p != ' ') ++p;  // the keyword
    for (int i = 0; i < nCount; ++i) {
        while (p < pEnd && (*p == ' ' || *p == '\t')) ++p;
        if (p < pEnd && *p == '+') ++p;
        auto [pNext, ec] = std::from_chars(p, pEnd, anOut[i]);
        if (ec != std::errc() || pNext == p || anOut[i] < -kMaxNumber || anOut[i] > kMaxNumber) return false;
        p = pNext;
    }
    while (p < pEnd && (*p == ' ' || *p == '\t')) ++p;
    return p == pEnd;
}

// Reads on from the line after STARTCHAR. The lines before BITMAP may come in any order and
// unknown ones are skipped; the only successful way out is through BITMAP, all rows and ENDCHAR.
bool ReadGlyph(LINE_READER& reader, BDF_GLYPH& glyph, std::string& sError) {
    std::string_view sLine;
    bool bEncoding = false, bBbx = false;
    while (reader.Next(sLine)) {
        long an[4];
        const char ch = sLine.empty() ? '\0' : sLine[0];  // one keyword compared a line
        if (ch == 'E' && StartsWith(sLine, "ENCODING")) {
            if (!Ints(sLine, 1, an)) return reader.Fail(sError, "ENCODING needs a code");
            glyph.nCode = an[0];
            bEncoding = true;
        } else if (ch == 'S' && StartsWith(sLine, "SWIDTH")) {
            if (!Ints(sLine, 2, an)) return reader.Fail(sError, "SWIDTH needs two numbers");
            // Only the horizontal width is kept; PutRecord writes the vertical one as 0.
            glyph.nSWidth = (int)an[0];
        } else if (ch == 'D' && StartsWith(sLine, "DWIDTH")) {
            if (!Ints(sLine, 2, an)) return reader.Fail(sError, "DWIDTH needs two numbers");
            glyph.nDWidth = (int)an[0];
        } else if (ch == 'B' && StartsWith(sLine, "BBX")) {
            // The range check comes before the casts and bounds the bitmap that BITMAP allocates
            // from these numbers.
            if (!Ints(sLine, 4, an) || an[0] < 0 || an[1] < 0 || an[0] > 4096 || an[1] > 4096)
                return reader.Fail(sError, "BBX needs width, height (0 to 4096), x and y");
            glyph.nW = (int)an[0];
            glyph.nH = (int)an[1];
            glyph.nX = (int)an[2];
            glyph.nY = (int)an[3];
            bBbx = true;
        } else if (ch == 'B' && sLine == "BITMAP") {
            // The box gives the size and number of the rows, so they can't be read before it is
            // known.
            if (!bEncoding || !bBbx) return reader.Fail(sError, "BITMAP before ENCODING and BBX");
            const int cb = glyph.RowBytes();
            // The zeros are needed by both ways of reading a row: NextRow falls back to them, and
            // a short row keeps them in its missing bytes.
            glyph.aBits.assign((size_t)cb * glyph.nH, 0);
            for (int r = 0; r < glyph.nH; ++r) {
                // The usual row, with exactly the expected digits, is done here. NextRow consumes
                // nothing when it refuses a line, so Next below reads that same line.
                if (reader.NextRow((size_t)cb * 2, glyph.aBits.data() + (size_t)r * cb)) continue;
                if (!reader.Next(sLine)) return reader.Fail(sError, "a bitmap row expected");
                // Takes rows of another length: missing bytes stay 0, surplus digits are ignored.
                // With cb = 2, "F0" gives the bytes F0 00.
                for (int b = 0; b < cb && (size_t)b * 2 + 1 < sLine.size(); ++b) {
                    int hi = HexDigit(sLine[b * 2]), lo = HexDigit(sLine[b * 2 + 1]);
                    if (hi < 0 || lo < 0) return reader.Fail(sError, "a hexadecimal bitmap row expected");
                    glyph.aBits[(size_t)r * cb + b] = (unsigned char)(hi * 16 + lo);
                }
            }
            if (!reader.Next(sLine) || sLine != "ENDCHAR") return reader.Fail(sError, "ENDCHAR expected");
            return true;
        }
    }
    return reader.Fail(sError, "the file ends inside a glyph");
}

// How one stretch of the file ended: at ENDFONT, or at a fault.
struct STRETCH_END {
    // With bEnd false and bOk true the stretch simply ran out, and ReadBdfGlyphs goes on to the
    // result of the next one.
    bool bEnd = false;
    bool bOk = true;
    std::string sError;
};

// Reads the glyph records of one stretch, handing each to the sink; the
// one record is reused, so that a glyph costs no allocation.
void ReadGlyphs(LINE_READER& reader, size_t iStretch, const BDF_GLYPH_SINK& sink, STRETCH_END& end) {
    std::string_view sLine;
    BDF_GLYPH glyph;
    while (!end.bEnd && reader.Next(sLine)) {
        if (StartsWith(sLine, "STARTCHAR")) {
            // The buffer is taken out before the record is reset and put back empty, which keeps
            // its capacity for the next glyph unless the sink has moved it away.
            std::vector<unsigned char> aBits = std::move(glyph.aBits);
            glyph = BDF_GLYPH();
            aBits.clear();
            glyph.aBits = std::move(aBits);
            if (!ReadGlyph(reader, glyph, end.sError)) {
                end.bOk = false;
                return;
            }
            // Stretches run on several threads, so the sink is called concurrently; iStretch lets
            // it keep separate storage for each. Within a stretch the glyphs come in file order.
            sink.glyph(iStretch, glyph);
        } else if (sLine == "ENDFONT") {
            end.bEnd = true;
        }
    }
}

// Below this size the glyphs are read in one go; above it in stretches side
// by side, so that the zenkaku file (some 2 MB) is not the slow step.
constexpr size_t kStretchBytes = 256 * 1024;
constexpr unsigned kMaxStretches = 8;
// A file beyond this is no font of the program's (its largest, 8836 glyphs
// of 4096 x 4096, is far below; its real ones are a few megabytes).
constexpr unsigned long long kMaxFileBytes = 1ULL << 30;

}  // namespace

bool ParseBdfGlyphs(std::string_view sText, const std::string& sPath, BDF_FONT& font, const BDF_GLYPH_SINK& sink,
                    size_t& nCounted, std::string& sError) {
    nCounted = 0;
    font = BDF_FONT();
    LINE_READER reader(sText, sPath);
    std::string_view sLine;
    if (!reader.Next(sLine) || !StartsWith(sLine, "STARTFONT")) return reader.Fail(sError, "STARTFONT expected");
    if (sLine.find('\r') != std::string_view::npos) return reader.Fail(sError, "LF or CR LF line ends expected");
    size_t nPos = reader.Pos();
    int nLine = reader.Line();
    while (reader.Next(sLine)) {
        long an[4];
        if (StartsWith(sLine, "COMMENT")) {
            font.aComments.emplace_back(sLine.size() > 8 ? sLine.substr(8) : "");
        } else if (StartsWith(sLine, "FONT")) {
            font.sFontName = std::string(sLine.size() > 5 ? sLine.substr(5) : "");
        } else if (StartsWith(sLine, "SIZE")) {
            if (!Ints(sLine, 3, an)) return reader.Fail(sError, "SIZE needs three numbers");
            font.nPointSize = (int)an[0];
            font.nResX = (int)an[1];
            font.nResY = (int)an[2];
        } else if (StartsWith(sLine, "FONTBOUNDINGBOX")) {
            if (!Ints(sLine, 4, an)) return reader.Fail(sError, "FONTBOUNDINGBOX needs four numbers");
            font.nBoxW = (int)an[0];
            font.nBoxH = (int)an[1];
            font.nBoxX = (int)an[2];
            font.nBoxY = (int)an[3];
        } else if (StartsWith(sLine, "STARTPROPERTIES")) {
            while (reader.Next(sLine) && sLine != "ENDPROPERTIES") {
                size_t n = sLine.find(' ');
                font.aProperties.push_back(
                    {std::string(sLine.substr(0, n)), std::string(n == std::string::npos ? "" : sLine.substr(n + 1))});
            }
            if (sLine != "ENDPROPERTIES") return reader.Fail(sError, "ENDPROPERTIES expected");
        } else if (StartsWith(sLine, "STARTCHAR") || sLine == "ENDFONT") {
            reader.Back(nPos, nLine);
            break;
        }
        nPos = reader.Pos();
        nLine = reader.Line();
    }
    // The glyphs: in stretches that each begin at a STARTCHAR line.
    const size_t nFirst = reader.Pos();
    unsigned nStretches = (unsigned)std::min<size_t>(std::min(kMaxStretches, (unsigned)kernel::UsableProcessors()),
                                                     (sText.size() - nFirst) / kStretchBytes + 1);
    std::vector<size_t> aStart{nFirst};
    for (unsigned i = 1; i < nStretches; ++i) {
        size_t n = sText.find("\nSTARTCHAR", nFirst + (sText.size() - nFirst) * i / nStretches);
        if (n == std::string::npos || n + 1 <= aStart.back()) break;
        aStart.push_back(n + 1);
    }
    aStart.push_back(sText.size());
    std::vector<STRETCH_END> aEnd(aStart.size() - 1);
    if (sink.begin) sink.begin(aEnd.size(), sText.size() - nFirst);
    auto Read = [&](size_t i) {
        LINE_READER part(sText, sPath, aStart[i], aStart[i + 1], i == 0 ? reader.Line() : -1);
        ReadGlyphs(part, i, sink, aEnd[i]);
    };
    std::vector<std::thread> aThreads;
    for (size_t i = 1; i < aEnd.size(); ++i) aThreads.emplace_back(Read, i);
    Read(0);
    for (std::thread& t : aThreads) t.join();
    for (size_t i = 0; i < aEnd.size(); ++i) {
        if (!aEnd[i].bOk) {
            sError = aEnd[i].sError;
            return false;
        }
        if (aEnd[i].bEnd) {
            nCounted = i + 1;  // what follows ENDFONT is not read
            return true;
        }
    }
    LINE_READER last(sText, sPath, sText.size(), sText.size(), -1);
    return last.Fail(sError, "ENDFONT expected (was the run stopped?)");
}

bool ParseBdf(std::string_view sText, const std::string& sPath, BDF_FONT& font, std::string& sError) {
    std::vector<std::vector<BDF_GLYPH>> aStretch;
    BDF_GLYPH_SINK sink;
    sink.begin = [&](size_t n, size_t) { aStretch.resize(n); };
    sink.glyph = [&](size_t i, BDF_GLYPH& g) { aStretch[i].push_back(std::move(g)); };
    size_t nCounted = 0;
    if (!ParseBdfGlyphs(sText, sPath, font, sink, nCounted, sError)) return false;
    size_t nGlyphs = 0;
    for (size_t i = 0; i < nCounted; ++i) nGlyphs += aStretch[i].size();
    font.aGlyphs.reserve(nGlyphs);
    for (size_t i = 0; i < nCounted; ++i)
        for (BDF_GLYPH& g : aStretch[i]) font.aGlyphs.push_back(std::move(g));
    return true;
}

bool LoadBdfFile(const std::string& sPath, std::string& sText, std::string& sError) {
    sText.clear();
    // Not blocking on a FIFO's writer; a device or a FIFO is refused below.
    const int fd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        sError = sPath + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        sError = sPath + ": not a regular file";
        close(fd);
        return false;
    }
    if ((unsigned long long)st.st_size > kMaxFileBytes) {
        sError = sPath + ": larger than a font of the program can be";
        close(fd);
        return false;
    }
    sText.reserve((size_t)st.st_size);
    char ach[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, ach, sizeof(ach));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            sError = sPath + ": " + std::strerror(errno);
            close(fd);
            sText.clear();
            return false;
        }
        if (n == 0) break;
        if (sText.size() + (size_t)n > kMaxFileBytes) {
            sError = sPath + ": larger than a font of the program can be";
            close(fd);
            sText.clear();
            return false;
        }
        sText.append(ach, (size_t)n);
    }
    close(fd);
    return true;
}

bool ReadBdf(const std::string& sPath, BDF_FONT& font, std::string& sError) {
    std::string sText;
    return LoadBdfFile(sPath, sText, sError) && ParseBdf(sText, sPath, font, sError);
}

namespace {

// Returns the new end, so that the calls in PutRecord can be nested.
char* PutText(char* p, const char* psz) {
    while (*psz) *p++ = *psz++;
    return p;
}

}  // namespace

// The number of glyphs is passed in rather than taken from font.aGlyphs, so a header can be made
// for records that font doesn't hold.
std::string FormatBdfHeader(const BDF_FONT& font, size_t nChars) {
    std::string s;
    // Only numbers go through this buffer. Seven ints of up to 11 characters, a count of 20 and 45
    // characters of fixed text make 142. Names and comments are appended as strings because their
    // length is open.
    char sz[160];
    s += "STARTFONT 2.1\n";
    for (const std::string& sComment : font.aComments) s += "COMMENT " + sComment + "\n";
    s += "FONT " + font.sFontName + "\n";
    std::snprintf(sz, sizeof(sz), "SIZE %d %d %d\nFONTBOUNDINGBOX %d %d %d %d\nSTARTPROPERTIES %zu\n", font.nPointSize,
                  font.nResX, font.nResY, font.nBoxW, font.nBoxH, font.nBoxX, font.nBoxY, font.aProperties.size());
    s += sz;
    for (const BDF_PROPERTY& p : font.aProperties) s += p.sName + " " + p.sValue + "\n";
    std::snprintf(sz, sizeof(sz), "ENDPROPERTIES\nCHARS %zu\n", nChars);
    s += sz;
    return s;
}

namespace {

constexpr size_t kRecordText = BDF_RECORD_HEAD_MAX + 16;  // a record's lines but the bitmap's, at most

// Two digits for each byte and a line feed for each row: 24 rows of 3 bytes need 200 + 24 * 7 =
// 368 bytes at most.
size_t RecordRoom(const BDF_GLYPH& g) { return kRecordText + (size_t)g.nH * (g.RowBytes() * 2 + 1); }

// p has RecordRoom(g) bytes; the end written.
char* PutRecord(char* p, const BDF_GLYPH& g, long nCode) {
    p = BdfPutRecordHead(p, "U+", 1, nCode, g.nSWidth, g.nDWidth, g.nW, g.nH, g.nX, g.nY);
    const int cb = g.RowBytes();
    const unsigned char* pby = g.aBits.data();
    for (int r = 0; r < g.nH; ++r) {
        for (int b = 0; b < cb; ++b) p = BdfPutHexByte(p, *pby++);
        *p++ = '\n';
    }
    return PutText(p, "ENDCHAR\n");
}

}  // namespace

void AppendBdfRecord(std::string& s, const BDF_GLYPH& g, long nCode) {
    const size_t nUsed = s.size();
    // At least doubling the capacity keeps a long series of appends from copying the text each
    // time.
    if (s.capacity() < nUsed + RecordRoom(g)) s.reserve(std::max(2 * s.capacity(), nUsed + RecordRoom(g)));
    // Opens the greatest room the record can need, lets PutRecord write into it, then cuts the
    // string back to the end it returned.
    s.resize(nUsed + RecordRoom(g));
    char* pEnd = PutRecord(s.data() + nUsed, g, nCode);
    s.resize((size_t)(pEnd - s.data()));
}

std::string FormatBdf(const BDF_FONT& font) {
    std::string s = FormatBdfHeader(font, font.aGlyphs.size());
    // The 16 bytes cover the ENDFONT line. With RecordRoom added for every glyph, p stays inside
    // the string.
    size_t cbAll = s.size() + 16;
    for (const BDF_GLYPH& g : font.aGlyphs) cbAll += RecordRoom(g);
    size_t nUsed = s.size();
    s.resize(cbAll);  // room made once
    char* p = s.data() + nUsed;
    for (const BDF_GLYPH& g : font.aGlyphs) p = PutRecord(p, g, g.nCode);
    p = PutText(p, "ENDFONT\n");
    s.resize((size_t)(p - s.data()));
    return s;
}

bool WriteFileAtomically(const std::string& sPath, const std::string& sText, std::string& sError) {
    if (crt::ReplaceWholeFile(sPath, sText)) return true;
    sError = "can't write " + sPath + ": " + crt::ReplacementError(errno);
    return false;
}

}  // namespace fontexport
