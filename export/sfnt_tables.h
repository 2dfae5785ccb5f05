// sfnt_tables.h: the tables of an OTB, each built from the font's layout
// (its glyph order and font-wide metrics in font units). Inside the sfnt
// writer only.
#pragma once
#include "export/sfnt_writer.h"

#include <string>
#include <vector>

namespace fontexport {

// A glyph's horizontal metrics in font units.
struct SFNT_METRICS {
    int nAdvance = 0;
    int nXMin = 0, nXMax = 0, nYMin = 0, nYMax = 0;  // its bitmap's box
};

// What every table is built from. Glyph 0 is .notdef (no bitmap); glyph
// i > 0 is the code point aCodes[i - 1], in code point order.
struct SFNT_LAYOUT {
    int nUnitsPerEm = 0;
    int nAscent = 0, nDescent = 0;  // font units, the descent positive
    std::vector<long> aCodes;
    std::vector<SFNT_METRICS> aMetrics;  // by glyph
    // By strike, by glyph: the strike's bitmap (null where it has none).
    std::vector<std::vector<const OTB_GLYPH*>> aStrikeGlyphs;
    bool bFixedPitch = false;  // every glyph has one advance

    size_t GlyphCount() const { return aMetrics.size(); }
};

std::string HeadTable(const OTB_FONT& font, const SFNT_LAYOUT& layout);  // checkSumAdjustment 0
std::string HheaTable(const SFNT_LAYOUT& layout);
std::string MaxpTable(const SFNT_LAYOUT& layout);
std::string Os2Table(const OTB_FONT& font, const SFNT_LAYOUT& layout);
std::string HmtxTable(const SFNT_LAYOUT& layout);
std::string PostTable(const SFNT_LAYOUT& layout);
std::string GlyfTable();
std::string LocaTable(const SFNT_LAYOUT& layout);
std::string NameTable(const OTB_NAMES& names);
// False (with the reason) when format 4 cannot hold the code points' ranges.
bool CmapTable(const SFNT_LAYOUT& layout, std::string& sTable, std::string& sError);
// EBLC and EBDT together: the location table points into the data table.
void BitmapTables(const OTB_FONT& font, const SFNT_LAYOUT& layout, std::string& sEblc, std::string& sEbdt);

}  // namespace fontexport
