// otb_from_bdf.cpp: the OTB writer's input made from a BDF font.
#include "export/sfnt_writer.h"

#include <cctype>
#include <cstdlib>

namespace fontexport {

namespace {

// A property's string without its quotes ("" inside standing for ").
std::string Unquoted(const std::string& s) {
    // Text without a quote at both ends comes back unchanged, as does a lone quote, which the size
    // test keeps from counting as both ends.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string sOut;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        sOut += s[i];
        // Skips the second quote of a pair, so "a""b" in quotes gives a"b.
        if (s[i] == '"' && s[i + 1] == '"') ++i;
    }
    return sOut;
}

// An integer property, or nDefault when it is absent or no number.
long Number(const BDF_FONT& font, const char* pszName, long nDefault) {
    const std::string s = font.Property(pszName);
    char* pEnd = nullptr;
    const long n = std::strtol(s.c_str(), &pEnd, 10);
    // The whole text has to parse: "12" gives 12, "12pt" the default. Empty text needs its own
    // test, since strtol then stops at the terminator just as it does after a full number.
    return s.empty() || *pEnd != '\0' ? nDefault : n;
}

std::string Lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// The OS/2 weight of an XLFD weight name; regular for one it does not know.
int WeightOf(const std::string& sWeightName) {
    static const std::pair<const char*, int> kWeights[] = {
        {"thin", 100},     {"extralight", 200}, {"ultralight", 200}, {"light", 300},      {"book", 400},
        {"regular", 400},  {"normal", 400},     {"medium", 500},     {"demibold", 600},   {"semibold", 600},
        {"bold", 700},     {"extrabold", 800},  {"ultrabold", 800},  {"black", 900},      {"heavy", 900},
    };
    // The match is on the whole name in any case: "DemiBold" gives 600, while "Demi Bold", with
    // its space, falls through to 400.
    const std::string s = Lower(sWeightName);
    for (const auto& [psz, n] : kWeights)
        if (s == psz) return n;
    return 400;
}

// "medium" as a style name: "Medium".
std::string Capitalised(std::string s) {
    bool bStart = true;
    for (char& c : s) {
        // Letters inside a word stay as they are, so the caller lowers the name first: "SEMI-BOLD"
        // becomes "semi-bold", then "Semi-Bold".
        c = bStart ? (char)std::toupper((unsigned char)c) : c;
        bStart = c == ' ' || c == '-';
    }
    return s;
}

}  // namespace

OTB_STRIKE OtbStrikeFromBdf(const BDF_FONT& font) {
    OTB_STRIKE strike;
    // The defaults come from the font's box: a height of 16 with nBoxY -2 gives ascent 14, descent
    // 2 and, from their sum, 16 pixels per em. The size therefore has to be read last.
    strike.nAscent = (int)Number(font, "FONT_ASCENT", font.nBoxH + font.nBoxY);
    strike.nDescent = (int)Number(font, "FONT_DESCENT", -font.nBoxY);
    strike.nPpem = (int)Number(font, "PIXEL_SIZE", strike.nAscent + strike.nDescent);
    strike.aGlyphs.reserve(font.aGlyphs.size());
    for (const BDF_GLYPH& g : font.aGlyphs) {
        // A glyph with a negative code has no code point a cmap could lead from.
        if (g.nCode < 0) continue;
        strike.aGlyphs.push_back({g.nCode, g.nDWidth, g.nW, g.nH, g.nX, g.nY, g.aBits});
    }
    return strike;
}

OTB_FONT OtbFontFromBdf(const std::vector<const BDF_FONT*>& apFonts) {
    OTB_FONT otb;
    if (apFonts.empty()) return otb;
    // Names, weight and slant come from the first font alone; the others add only their strikes,
    // in the order given.
    const BDF_FONT& font = *apFonts.front();
    const std::string sFamily = Unquoted(font.Property("FAMILY_NAME"));
    if (!sFamily.empty()) otb.names.sFamily = sFamily;
    const std::string sWeight = Unquoted(font.Property("WEIGHT_NAME"));
    const std::string sSlant = Lower(Unquoted(font.Property("SLANT")));
    otb.nWeight = WeightOf(sWeight);
    otb.bItalic = sSlant == "i" || sSlant == "o";
    std::string sStyle = sWeight.empty() ? std::string() : Capitalised(Lower(sWeight));
    // Weight "bold" with slant "i" gives "Bold Italic"; slant "o" without a weight gives
    // "Oblique". With neither, the style OTB_FONT starts with stays.
    if (otb.bItalic) sStyle += std::string(sStyle.empty() ? "" : " ") + (sSlant == "i" ? "Italic" : "Oblique");
    if (!sStyle.empty()) otb.names.sStyle = sStyle;
    otb.names.sCopyright = Unquoted(font.Property("COPYRIGHT"));
    otb.names.sLicense = Unquoted(font.Property("NOTICE"));
    otb.names.sLicenseUrl = Unquoted(font.Property("LICENSE_URL"));
    for (const BDF_FONT* p : apFonts) otb.aStrikes.push_back(OtbStrikeFromBdf(*p));
    return otb;
}

}  // namespace fontexport
