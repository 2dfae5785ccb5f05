// bdf_font.cpp: reading and writing BDF records.
//
// Grammar read (one keyword a line, values separated by blanks):
//   STARTFONT 2.1, then header lines up to STARTPROPERTIES n,
//   n property lines, ENDPROPERTIES, CHARS n,
//   n times: STARTCHAR name, ENCODING, SWIDTH, DWIDTH, BBX, BITMAP,
//            BBX-height hexadecimal rows, ENDCHAR;
//   ENDFONT.
#include "export/bdf_font.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

namespace fontexport {

bool BDF_GLYPH::Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= nW || y >= nH) return false;
    return (aBits[(size_t)y * RowBytes() + x / 8] >> (7 - x % 8)) & 1;
}

void BDF_GLYPH::SetInk(int x, int y, bool bInk) {
    if (x < 0 || y < 0 || x >= nW || y >= nH) return;
    unsigned char& by = aBits[(size_t)y * RowBytes() + x / 8];
    unsigned char bit = (unsigned char)(0x80 >> (x % 8));
    by = bInk ? (unsigned char)(by | bit) : (unsigned char)(by & ~bit);
}

bool BDF_GLYPH::HasInk() const {
    for (unsigned char by : aBits)
        if (by) return true;
    return false;
}

std::string BDF_FONT::Property(const std::string& sName) const {
    for (const BDF_PROPERTY& p : aProperties)
        if (p.sName == sName) return p.sValue;
    return "";
}

void BDF_FONT::SetProperty(const std::string& sName, const std::string& sValue) {
    for (BDF_PROPERTY& p : aProperties)
        if (p.sName == sName) {
            p.sValue = sValue;
            return;
        }
    aProperties.push_back({sName, sValue});
}

namespace {

class LINE_READER {
public:
    LINE_READER(const std::string& sText, const std::string& sPath) : m_sText(sText), m_sPath(sPath) {}
    // Lines nPos up to nEnd of the text, the first being line nLine + 1.
    LINE_READER(const std::string& sText, const std::string& sPath, size_t nPos, size_t nEnd, int nLine)
            : m_sText(sText), m_sPath(sPath), m_nPos(nPos), m_nEnd(nEnd), m_nLine(nLine) {}
    size_t Pos() const { return m_nPos; }
    int Line() const { return m_nLine; }
    void Back(size_t nPos, int nLine) { m_nPos = nPos, m_nLine = nLine; }
    // The next line without its CR LF or LF; false at the end of the file.
    bool Next(std::string_view& sLine) {
        const size_t nLimit = std::min(m_nEnd, m_sText.size());
        if (m_nPos >= nLimit) return false;
        size_t nEnd = m_sText.find('\n', m_nPos);
        if (nEnd == std::string::npos || nEnd > nLimit) nEnd = nLimit;
        size_t nLen = nEnd - m_nPos;
        if (nLen > 0 && m_sText[m_nPos + nLen - 1] == '\r') --nLen;
        sLine = std::string_view(m_sText).substr(m_nPos, nLen);
        m_nPos = nEnd + 1;
        ++m_nLine;
        return true;
    }
    bool Fail(std::string& sError, const std::string& sWhat) const {
        sError = m_sPath + ": line " + std::to_string(m_nLine) + ": " + sWhat;
        return false;
    }

private:
    const std::string& m_sText;
    const std::string& m_sPath;
    size_t m_nPos = 0;
    size_t m_nEnd = std::string::npos;
    int m_nLine = 0;
};

bool StartsWith(std::string_view s, const char* pszKey) {
    size_t n = std::strlen(pszKey);
    return s.compare(0, n, pszKey) == 0 && (s.size() == n || s[n] == ' ');
}

// The integers after the keyword; false unless exactly nCount are there.
bool Ints(std::string_view sLine, int nCount, long* anOut) {
    const char* p = sLine.data();
    const char* pEnd = p + sLine.size();
    while (p < pEnd && *p != ' ') ++p;  // the keyword
    for (int i = 0; i < nCount; ++i) {
        while (p < pEnd && (*p == ' ' || *p == '\t')) ++p;
        if (p < pEnd && *p == '+') ++p;
        auto [pNext, ec] = std::from_chars(p, pEnd, anOut[i]);
        if (ec != std::errc() || pNext == p) return false;
        p = pNext;
    }
    while (p < pEnd && (*p == ' ' || *p == '\t')) ++p;
    return p == pEnd;
}

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
    static const struct TABLE {
        signed char an[256];
        TABLE() {
            for (int i = 0; i < 256; ++i) an[i] = -1;
            for (int i = 0; i < 10; ++i) an['0' + i] = (signed char)i;
            for (int i = 0; i < 6; ++i) an['a' + i] = an['A' + i] = (signed char)(10 + i);
        }
    } table;
    return table.an[(unsigned char)c];
}

bool ReadGlyph(LINE_READER& reader, BDF_GLYPH& glyph, std::string& sError) {
    std::string_view sLine;
    bool bEncoding = false, bBbx = false;
    while (reader.Next(sLine)) {
        long an[4];
        if (StartsWith(sLine, "ENCODING")) {
            if (!Ints(sLine, 1, an)) return reader.Fail(sError, "ENCODING needs a code");
            glyph.nCode = an[0];
            bEncoding = true;
        } else if (StartsWith(sLine, "SWIDTH")) {
            if (!Ints(sLine, 2, an)) return reader.Fail(sError, "SWIDTH needs two numbers");
            glyph.nSWidth = (int)an[0];
        } else if (StartsWith(sLine, "DWIDTH")) {
            if (!Ints(sLine, 2, an)) return reader.Fail(sError, "DWIDTH needs two numbers");
            glyph.nDWidth = (int)an[0];
        } else if (StartsWith(sLine, "BBX")) {
            if (!Ints(sLine, 4, an) || an[0] < 0 || an[1] < 0 || an[0] > 4096 || an[1] > 4096)
                return reader.Fail(sError, "BBX needs width, height (0 to 4096), x and y");
            glyph.nW = (int)an[0];
            glyph.nH = (int)an[1];
            glyph.nX = (int)an[2];
            glyph.nY = (int)an[3];
            bBbx = true;
        } else if (sLine == "BITMAP") {
            if (!bEncoding || !bBbx) return reader.Fail(sError, "BITMAP before ENCODING and BBX");
            const int cb = glyph.RowBytes();
            glyph.aBits.assign((size_t)cb * glyph.nH, 0);
            for (int r = 0; r < glyph.nH; ++r) {
                if (!reader.Next(sLine)) return reader.Fail(sError, "a bitmap row expected");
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

// The glyph records of one stretch of the file, and whether ENDFONT ends it.
struct GLYPH_STRETCH {
    std::vector<BDF_GLYPH> aGlyphs;
    bool bEnd = false;
    bool bOk = true;
    std::string sError;
};

void ReadGlyphs(LINE_READER& reader, GLYPH_STRETCH& stretch) {
    std::string_view sLine;
    while (!stretch.bEnd && reader.Next(sLine)) {
        if (StartsWith(sLine, "STARTCHAR")) {
            BDF_GLYPH glyph;
            if (!ReadGlyph(reader, glyph, stretch.sError)) {
                stretch.bOk = false;
                return;
            }
            stretch.aGlyphs.push_back(std::move(glyph));
        } else if (sLine == "ENDFONT") {
            stretch.bEnd = true;
        }
    }
}

// Below this size the glyphs are read in one go; above it in stretches side
// by side, so that the zenkaku file (some 2 MB) is not the slow step.
constexpr size_t kStretchBytes = 256 * 1024;
constexpr unsigned kMaxStretches = 8;

}  // namespace

bool ReadBdf(const std::string& sPath, BDF_FONT& font, std::string& sError) {
    std::ifstream in(sPath, std::ios::binary);
    if (!in) {
        sError = sPath + ": " + std::strerror(errno);
        return false;
    }
    in.seekg(0, std::ios::end);
    std::string sText((size_t)std::max<std::streamoff>(0, (std::streamoff)in.tellg()), '\0');
    in.seekg(0, std::ios::beg);
    if (!in.read(sText.data(), (std::streamsize)sText.size())) {
        sError = sPath + ": " + std::strerror(errno);
        return false;
    }
    font = BDF_FONT();
    LINE_READER reader(sText, sPath);
    std::string_view sLine;
    if (!reader.Next(sLine) || !StartsWith(sLine, "STARTFONT")) return reader.Fail(sError, "STARTFONT expected");
    bool bEnd = false;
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
    unsigned nStretches =
        (unsigned)std::min<size_t>(std::max(1u, std::min(kMaxStretches, std::thread::hardware_concurrency())),
                                   (sText.size() - nFirst) / kStretchBytes + 1);
    std::vector<size_t> aStart{nFirst};
    for (unsigned i = 1; i < nStretches; ++i) {
        size_t n = sText.find("\nSTARTCHAR", nFirst + (sText.size() - nFirst) * i / nStretches);
        if (n == std::string::npos || n + 1 <= aStart.back()) break;
        aStart.push_back(n + 1);
    }
    aStart.push_back(sText.size());
    std::vector<GLYPH_STRETCH> aStretch(aStart.size() - 1);
    std::vector<int> aLine(aStretch.size(), reader.Line());
    for (size_t i = 1; i < aStretch.size(); ++i)
        aLine[i] =
            aLine[i - 1] + (int)std::count(sText.begin() + (long)aStart[i - 1], sText.begin() + (long)aStart[i], '\n');
    auto Read = [&](size_t i) {
        LINE_READER part(sText, sPath, aStart[i], aStart[i + 1], aLine[i]);
        ReadGlyphs(part, aStretch[i]);
    };
    std::vector<std::thread> aThreads;
    for (size_t i = 1; i < aStretch.size(); ++i) aThreads.emplace_back(Read, i);
    Read(0);
    for (std::thread& t : aThreads) t.join();
    for (size_t i = 0; i < aStretch.size(); ++i) {
        if (!aStretch[i].bOk) {
            sError = aStretch[i].sError;
            return false;
        }
        for (BDF_GLYPH& g : aStretch[i].aGlyphs) font.aGlyphs.push_back(std::move(g));
        if (aStretch[i].bEnd) {
            bEnd = true;  // what follows ENDFONT is not read
            break;
        }
    }
    if (!bEnd) {
        LINE_READER last(
            sText, sPath, sText.size(), sText.size(),
            aLine.back() + (int)std::count(sText.begin() + (long)aStart[aStart.size() - 2], sText.end(), '\n'));
        return last.Fail(sError, "ENDFONT expected (was the run stopped?)");
    }
    return true;
}

std::string FormatBdf(const BDF_FONT& font) {
    static const char achHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(64 * 1024);
    char sz[160];
    s += "STARTFONT 2.1\n";
    for (const std::string& sComment : font.aComments) s += "COMMENT " + sComment + "\n";
    s += "FONT " + font.sFontName + "\n";
    std::snprintf(sz, sizeof(sz), "SIZE %d %d %d\nFONTBOUNDINGBOX %d %d %d %d\nSTARTPROPERTIES %zu\n", font.nPointSize,
                  font.nResX, font.nResY, font.nBoxW, font.nBoxH, font.nBoxX, font.nBoxY, font.aProperties.size());
    s += sz;
    for (const BDF_PROPERTY& p : font.aProperties) s += p.sName + " " + p.sValue + "\n";
    std::snprintf(sz, sizeof(sz), "ENDPROPERTIES\nCHARS %zu\n", font.aGlyphs.size());
    s += sz;
    size_t cbAll = s.size() + 16;
    for (const BDF_GLYPH& g : font.aGlyphs) cbAll += 120 + (size_t)g.nH * (g.RowBytes() * 2 + 1);
    s.reserve(cbAll);
    for (const BDF_GLYPH& g : font.aGlyphs) {
        std::snprintf(sz, sizeof(sz),
                      "STARTCHAR U+%04lX\nENCODING %ld\nSWIDTH %d 0\nDWIDTH %d 0\nBBX %d %d %d %d\nBITMAP\n",
                      (unsigned long)g.nCode, g.nCode, g.nSWidth, g.nDWidth, g.nW, g.nH, g.nX, g.nY);
        s += sz;
        // The rows by hand, in one piece: a formatted write per byte costs
        // more than the rest of the file.
        const int cb = g.RowBytes();
        size_t n = s.size();
        s.resize(n + (size_t)g.nH * (cb * 2 + 1));
        char* p = s.data() + n;
        for (int r = 0; r < g.nH; ++r) {
            const unsigned char* pby = g.aBits.data() + (size_t)r * cb;
            for (int b = 0; b < cb; ++b) {
                *p++ = achHex[pby[b] >> 4];
                *p++ = achHex[pby[b] & 15];
            }
            *p++ = '\n';
        }
        s += "ENDCHAR\n";
    }
    s += "ENDFONT\n";
    return s;
}

bool WriteFileAtomically(const std::string& sPath, const std::string& sText, std::string& sError) {
    size_t nSlash = sPath.rfind('/');
    std::string sDir = nSlash == std::string::npos ? "." : sPath.substr(0, nSlash + 1);
    std::string sName = nSlash == std::string::npos ? sPath : sPath.substr(nSlash + 1);
    std::string sTemp = (nSlash == std::string::npos ? std::string() : sDir) + "." + sName + ".XXXXXX";
    std::vector<char> aTemp(sTemp.begin(), sTemp.end());
    aTemp.push_back('\0');
    int fd = mkstemp(aTemp.data());
    if (fd < 0) {
        sError = "can't create a file in " + sDir + ": " + std::strerror(errno);
        return false;
    }
    fchmod(fd, 0644);
    const char* p = sText.data();
    size_t nLeft = sText.size();
    while (nLeft > 0) {
        ssize_t n = write(fd, p, nLeft);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sError = "write error on " + sPath + ": " + std::strerror(errno);
            close(fd);
            unlink(aTemp.data());
            return false;
        }
        p += n;
        nLeft -= (size_t)n;
    }
    if (close(fd) != 0 || rename(aTemp.data(), sPath.c_str()) != 0) {
        sError = "write error on " + sPath + ": " + std::strerror(errno);
        unlink(aTemp.data());
        return false;
    }
    return true;
}

}  // namespace fontexport
