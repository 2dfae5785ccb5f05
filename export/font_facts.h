// font_facts.h: what the Unicode files take from the realised font itself
// rather than from the three files: where its baseline lies in the rows
// kept, its family, its vendor and its notice (the sfnt 'name' and 'OS/2'
// tables as GDI hands them to the program).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace fontexport {

struct FONT_FACTS {
    bool bKnown = false;      // false: the file's own header is all there is
    int nAscent = 0;          // rows of the file's cell above the baseline
    std::string sFamily;      // typographic family (name 16, else 1), UTF-8
    std::string sVendor;      // OS/2 achVendID, lower case, trimmed; "" without one
    std::string sCopyright;   // name 0
    std::string sLicense;     // name 13
    std::string sLicenseUrl;  // name 14
};

// The facts of a font from its tables (either may be empty: a bitmap font
// has none). Names are taken in English from the Windows platform where
// the font has them, else from the Macintosh one; line breaks and other
// control characters become spaces.
FONT_FACTS FontFactsFromTables(int nAscent, std::string_view sName, std::string_view sOs2);

// What an sfnt file (an OTB) says it is, as fontconfig matches it: its
// family (name 16, else 1), style (name 17, else 2) and the pixel sizes of
// its strikes (EBLC). False for bytes that are no sfnt with a name table.
struct SFNT_IDENTITY {
    std::string sFamily, sStyle;
    std::vector<int> anPpem;
};
bool SfntIdentity(std::string_view sFile, SFNT_IDENTITY& id);

}  // namespace fontexport
