// Helpers of the engine tests: the engine fixture (engine_fixture.h), the
// headless host's message boxes, reading BDF files back.
#pragma once
#include "engine/engine_fixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine_test {

// Installs the headless host, answers every box with OK/Yes, clears records.
void InstallHost();
std::vector<std::string> MessageTexts();

struct BDF_GLYPH {
    unsigned uCode = 0;
    std::string sStartChar;
    int nSWidth = 0, nDWidth = 0;
    int nBbxW = 0, nBbxH = 0, nBbxX = 0, nBbxY = 0;
    std::vector<std::string> asRows;  // hexadecimal, as written
    bool bInk() const;
    // Pixel (x, y) of the box, y 0 at the top row.
    bool Pixel(int x, int y) const;
};

struct BDF_FILE {
    std::vector<std::string> asHeader;  // lines up to CHARS
    std::vector<BDF_GLYPH> aGlyphs;
    bool bEndFont = false;
    bool bAllCrLf = false;
    std::string HeaderValue(const std::string& sKey) const;  // after "KEY "
};

std::string ReadWhole(const std::string& sPath);
// Writes sText as the file sPath (a failure fails the test).
void WriteWhole(const std::string& sPath, const std::string& sText);
// The names in a directory, sorted: no temporary file may be among them.
std::vector<std::string> Entries(const std::string& sDir);
bool ParseBdf(const std::string& sText, BDF_FILE& bdf);

}  // namespace engine_test
