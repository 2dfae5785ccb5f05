/*
 * Runs the engine without a user and reads back the BDF fonts it writes. InstallHost sets up the
 * headless host, which answers message boxes by itself and records them for MessageTexts. A test
 * can load an output file with ReadWhole, split it with ParseBdf, and then query the header lines
 * and the glyphs' pixels.
 */
#include "engine_support.h"
#include "app/winmain.h"
#include "host/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine_test {

void InstallHost() {
    headless::Install();
    headless::SetMessageBoxPolicy(
        [](const headless::MESSAGE_BOX_RECORD& r) { return (r.fuStyle & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; });
    // Drops boxes recorded earlier, so MessageTexts lists only those shown from here on.
    headless::ClearMessageBoxes();
}

std::vector<std::string> MessageTexts() {
    std::vector<std::string> as;
    for (const auto& r : headless::MessageBoxes()) as.push_back(r.sText);
    return as;
}

bool BDF_GLYPH::bInk() const {
    for (const std::string& s : asRows)
        for (char c : s)
            if (c != '0') return true;
    return false;
}

// Row 0 is the first bitmap line and x counts from the left, four pixels to a hex digit, highest
// bit first: x = 5 reads digit 1, bit 2. Outside the stored rows a pixel is blank.
bool BDF_GLYPH::Pixel(int x, int y) const {
    if (y < 0 || y >= (int)asRows.size() || x < 0) return false;
    const std::string& s = asRows[(size_t)y];
    size_t nDigit = (size_t)x / 4;
    if (nDigit >= s.size()) return false;
    int n = std::stoi(s.substr(nDigit, 1), nullptr, 16);
    return (n >> (3 - x % 4)) & 1;
}

std::string BDF_FILE::HeaderValue(const std::string& sKey) const {
    for (const std::string& s : asHeader)
        if (s.compare(0, sKey.size() + 1, sKey + " ") == 0) return s.substr(sKey.size() + 1);
    return std::string();
}

std::string ReadWhole(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// False means a malformed glyph or text after ENDFONT. A file cut between glyphs still returns
// true, with bEndFont false.
bool ParseBdf(const std::string& sText, BDF_FILE& bdf) {
    bdf = BDF_FILE();
    bdf.bAllCrLf = true;
    std::vector<std::string> asLines;
    size_t nPos = 0;
    while (nPos < sText.size()) {
        size_t nEnd = sText.find('\n', nPos);
        if (nEnd == std::string::npos) {
            asLines.push_back(sText.substr(nPos));
            bdf.bAllCrLf = false;
            break;
        }
        if (nEnd == nPos || sText[nEnd - 1] != '\r') bdf.bAllCrLf = false;
        // Drops the CR as well: "AB\r\n" from 0 has nEnd 3 and length 2.
        size_t nLen = nEnd - nPos - ((nEnd > nPos && sText[nEnd - 1] == '\r') ? 1 : 0);
        asLines.push_back(sText.substr(nPos, nLen));
        nPos = nEnd + 1;
    }
    size_t i = 0;
    for (; i < asLines.size(); i++) {
        // The CHARS line itself is kept as the last header line.
        bdf.asHeader.push_back(asLines[i]);
        if (asLines[i].compare(0, 6, "CHARS ") == 0) {
            i++;
            break;
        }
    }
    while (i < asLines.size()) {
        const std::string& s = asLines[i];
        if (s == "ENDFONT") {
            bdf.bEndFont = true;
            return i + 1 == asLines.size();
        }
        if (s.compare(0, 10, "STARTCHAR ") != 0) return false;
        BDF_GLYPH g;
        g.sStartChar = s.substr(10);
        // All five lines after STARTCHAR must exist before they are indexed.
        if (i + 5 >= asLines.size()) return false;
        if (sscanf(asLines[i + 1].c_str(), "ENCODING %u", &g.uCode) != 1 ||
            sscanf(asLines[i + 2].c_str(), "SWIDTH %d 0", &g.nSWidth) != 1 ||
            sscanf(asLines[i + 3].c_str(), "DWIDTH %d 0", &g.nDWidth) != 1 ||
            sscanf(asLines[i + 4].c_str(), "BBX %d %d %d %d", &g.nBbxW, &g.nBbxH, &g.nBbxX, &g.nBbxY) != 4 ||
            asLines[i + 5] != "BITMAP")
            return false;
        i += 6;
        // BBX's height decides how many rows follow; ENDCHAR must come right after them.
        for (int r = 0; r < g.nBbxH; r++, i++) {
            if (i >= asLines.size()) return false;
            g.asRows.push_back(asLines[i]);
        }
        if (i >= asLines.size() || asLines[i] != "ENDCHAR") return false;
        i++;
        bdf.aGlyphs.push_back(g);
    }
    return true;  // no ENDFONT: a cut file
}

void WriteWhole(const std::string& sPath, const std::string& sText) {
    FILE* pf = ::fopen(sPath.c_str(), "wb");
    ASSERT_NE(pf, nullptr);
    fwrite(sText.data(), 1, sText.size(), pf);
    ::fclose(pf);
}

std::vector<std::string> Entries(const std::string& sDir) {
    std::vector<std::string> a;
    for (const auto& e : std::filesystem::directory_iterator(sDir)) a.push_back(e.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(a.begin(), a.end());
    return a;
}

}  // namespace engine_test
