// The realised font's facts from its sfnt tables: which name record is
// taken, how text is decoded, what damaged tables give; and the Unicode
// files made with them, where a typed XLFD name keeps its names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/bdf_font.h"
#include "export/box_drawing.h"
#include "export/font_facts.h"
#include "export/sfnt_writer.h"
#include "export/unicode_fonts.h"

using namespace fontexport;

namespace {

// Hand-built name and OS/2 tables go in as raw bytes, and the facts read from them are compared
// with what the bytes should mean. NameTable and Os2WithVendor, both resting on big-endian or
// fixed-offset layout, feed FontFactsFromTables. Its result then goes with a small BDF font
// through NormalOf, which runs MakeUnicodeFiles and parses the text that comes out, so the later
// checks see what a reader of the file would see. The last test takes the opposite way: MakeOtb
// writes a font and SfntIdentity reads its names and sizes back.
struct RECORD {
    unsigned nPlatform, nEncoding, nLanguage, nId;
    std::string sBytes;
};

// The high byte goes first, as sfnt tables store their numbers: 0x409 becomes 04 09. Bits above
// the sixteenth are dropped without notice.
void Put16(std::string& s, unsigned n) {
    s += (char)(n >> 8);
    s += (char)(n & 0xFF);
}

// Code units are copied without looking at surrogates, so a test can put an unpaired one into a
// table.
std::string Utf16(const std::u16string& s) {
    std::string r;
    for (char16_t c : s) Put16(r, c);
    return r;
}

// The header is six bytes and each record twelve, so the strings start at 6 + 12 * count: at byte
// 30 for two records.
std::string NameTable(const std::vector<RECORD>& aRecords) {
    std::string s, sStorage;
    Put16(s, 0);
    Put16(s, (unsigned)aRecords.size());
    Put16(s, (unsigned)(6 + 12 * aRecords.size()));
    for (const RECORD& r : aRecords) {
        // The length and the offset come last in a record. The offset counts from the start of the
        // storage, so it must be read before this record's own bytes are appended.
        for (unsigned n :
             {r.nPlatform, r.nEncoding, r.nLanguage, r.nId, (unsigned)r.sBytes.size(), (unsigned)sStorage.size()})
            Put16(s, n);
        sStorage += r.sBytes;
    }
    return s + sStorage;
}

// Four bytes at offset 58 hold the vendor. sVendor must be exactly four characters, or the
// replacement changes the table's length.
std::string Os2WithVendor(const std::string& sVendor) {
    std::string s(96, '\0');
    s.replace(58, 4, sVendor);
    return s;
}

TEST(FontFacts, NamesAreTakenInOrderOfPreferenceAndDecoded) {
    const std::string sMac = "Mac Family";
    // Platform 3 is Windows and 1 Macintosh; language 0x409 is English and 0x411 Japanese; name 1
    // is the family and 16 the typographic family. A Macintosh byte beyond ASCII is expected as
    // '?', and an unpaired surrogate as U+FFFD. CR and LF each become a space, hence the two
    // between "one" and "two".
    const struct {
        const char* pszWhat;
        std::vector<RECORD> aRecords;
        std::string sFamily;
    } kCases[] = {
        {"Windows English over another language and Macintosh",
         {{1, 0, 0, 1, sMac}, {3, 1, 0x411, 1, Utf16(u"日本")}, {3, 1, 0x409, 1, Utf16(u"English")}},
         "English"},
        {"another Windows language over Macintosh", {{1, 0, 0, 1, sMac}, {3, 1, 0x411, 1, Utf16(u"日本")}}, "日本"},
        {"Macintosh alone, its ASCII", {{1, 0, 0, 1, "Caf\x8E"}}, "Caf?"},
        {"the typographic family over the family",
         {{3, 1, 0x409, 1, Utf16(u"Short")}, {3, 1, 0x409, 16, Utf16(u"Typographic")}},
         "Typographic"},
        {"a pair of surrogates, and an unpaired one",
         {{3, 10, 0x409, 1, Utf16(u"a\U0001F600b\xD800")}},
         "a\xF0\x9F\x98\x80"
         "b\xEF\xBF\xBD"},
        {"line breaks become spaces, the ends trimmed", {{3, 1, 0x409, 1, Utf16(u" one\r\ntwo\n")}}, "one  two"},
        {"a record beyond the table is passed over",
         {{3, 1, 0x409, 1, Utf16(u"Fine")}, {3, 1, 0x409, 16, std::string()}},
         "Fine"},
        {"no family", {{3, 1, 0x409, 2, Utf16(u"Regular")}}, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ(c.sFamily, FontFactsFromTables(0, NameTable(c.aRecords), "").sFamily);
    }
    // A table cut anywhere gives what it still holds, never more.
    const std::string sTable = NameTable({{3, 1, 0x409, 0, Utf16(u"(c) Maker")}, {3, 1, 0x409, 1, Utf16(u"Fam")}});
    // The records end at byte 30, the notice fills the next 18 bytes and "Fam" the last 6, 54 in
    // all. A cut at 50 leaves one letter of the family, which must give no name rather than "F".
    // The loop includes the full length, so the whole table is tried too.
    for (size_t cb = 0; cb <= sTable.size(); ++cb) {
        const FONT_FACTS facts = FontFactsFromTables(0, std::string_view(sTable).substr(0, cb), "");
        EXPECT_TRUE(facts.sFamily.empty() || facts.sFamily == "Fam") << cb;
        if (cb == sTable.size()) { EXPECT_EQ("(c) Maker", facts.sCopyright); }
    }
}

TEST(FontFacts, VendorIsLowerCaseAndTrimmed) {
    // The last vendor needs its explicit length, since a plain literal would end at the NUL. The
    // NUL and the '*' are both left out of the result.
    const struct {
        std::string sVendor, sWant;
    } kCases[] = {{"IPA ", "ipa"}, {"ADBE", "adbe"}, {"  - ", ""}, {std::string("A\0B*", 4), "ab"}};
    for (const auto& c : kCases) EXPECT_EQ(c.sWant, FontFactsFromTables(0, "", Os2WithVendor(c.sVendor)).sVendor);
    // The vendor takes bytes 58 to 61, so a table of 61 bytes lacks just its last one.
    EXPECT_EQ("", FontFactsFromTables(0, "", std::string(61, 'A')).sVendor) << "a table too short for it";
}

// A small normal font with one glyph, named as the program names it or as
// a user typed it.
BDF_FONT SmallFont(const std::string& sXlfd) {
    BDF_FONT font;
    font.sFontName = sXlfd;
    // With the box's bottom at 0, all four rows stand above the baseline, which agrees with the
    // ascent of 4 and descent of 0 below.
    font.nBoxW = 4, font.nBoxH = 4, font.nBoxY = 0;
    font.aProperties = {{"FONT_ASCENT", "4"},
                        {"FONT_DESCENT", "0"},
                        {"FAMILY_NAME", "\"b\""},
                        {"COPYRIGHT", "\"depends on the original font\""}};
    BDF_GLYPH g;
    g.nCode = 0x41, g.nDWidth = 4, g.nW = 4, g.nH = 4;
    // One byte holds a row, its leftmost pixel in the high bit, so this is a diagonal.
    g.aBits = {0x80, 0x40, 0x20, 0x10};
    font.aGlyphs.push_back(g);
    return font;
}

BDF_FONT NormalOf(const BDF_FONT& source, const FONT_FACTS& facts) {
    UNICODE_REQUEST request;
    request.aSource[0] = {"/nowhere/f.a4", 1252, std::make_shared<std::string>(FormatBdf(source)), facts};
    request.sRunName = "run";
    BDF_FONT normal;
    std::string sError;
    // The check is not an ASSERT because those return without a value, which a function returning
    // a font can't do. The callback parses the text it is handed into normal, and shares sError so
    // that a parse error shows in the message.
    EXPECT_TRUE(MakeUnicodeFiles(request, sError,
                                 [&](const std::string&, const std::string& sPath, const std::shared_ptr<const std::string>& pText) {
                                     return ParseBdf(*pText, sPath, normal, sError);
                                 }))
        << sError;
    return normal;
}

TEST(FontFacts, UnicodeFilesTakeThemUnlessTheNameWasTyped) {
    // The first argument is the ascent, 3, chosen to differ from the small font's 4 so that the
    // cases show which one was used.
    FONT_FACTS facts = FontFactsFromTables(
        3, NameTable({{3, 1, 0x409, 1, Utf16(u"My Font-1")}, {3, 1, 0x409, 0, Utf16(u"(c) \"M\"")}}),
        Os2WithVendor("MKR "));
    // In the XLFD name the family loses its space and hyphen, as a hyphen separates the fields
    // there, while FAMILY_NAME keeps them and gains the run's name. Quotes inside a BDF string are
    // doubled. The typed name keeps its foundry and family but still takes the ascent and the
    // notice from the facts.
    const struct {
        const char* pszXlfd;
        const FONT_FACTS* pFacts;
        const char *pszName, *pszFamily, *pszCopyright;
        int nAscent;
    } kCases[] = {
        {"-ms-b-medium-r-normal--4-40-75-75-c-40-iso8859-1", &facts,
         "-mkr-MyFont1-medium-r-normal--4-40-75-75-c-40-iso10646-1", "\"My Font-1 run\"", "\"(c) \"\"M\"\"\"", 3},
        {"-typed-b-medium-r-normal--4-40-75-75-c-40-iso8859-1", &facts,
         "-typed-b-medium-r-normal--4-40-75-75-c-40-iso10646-1", "\"b\"", "\"(c) \"\"M\"\"\"", 3},
        {"-ms-b-medium-r-normal--4-40-75-75-c-40-iso8859-1", nullptr,
         "-ms-b-medium-r-normal--4-40-75-75-c-40-iso10646-1", "\"b\"", "\"depends on the original font\"", 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszXlfd);
        // Without facts a default FONT_FACTS is passed, and the source's own ascent and notice
        // must remain.
        const BDF_FONT normal = NormalOf(SmallFont(c.pszXlfd), c.pFacts ? *c.pFacts : FONT_FACTS());
        EXPECT_EQ(c.pszName, normal.sFontName);
        EXPECT_EQ(c.pszFamily, normal.Property("FAMILY_NAME"));
        EXPECT_EQ(c.pszCopyright, normal.Property("COPYRIGHT"));
        EXPECT_EQ(std::to_string(c.nAscent), normal.Property("FONT_ASCENT"));
        // The source's one glyph, beside the drawn box and block characters,
        // all on the same rows.
        std::vector<const BDF_GLYPH*> aOwn;
        for (const BDF_GLYPH& g : normal.aGlyphs) {
            if (!IsDrawnBoxChar((char32_t)g.nCode)) aOwn.push_back(&g);
            // The glyphs are four rows high, so their bottom lies at the ascent less 4: at -1 with
            // the facts' ascent of 3, at 0 with the source's 4.
            EXPECT_EQ(c.nAscent - 4, g.nY) << g.nCode;
        }
        ASSERT_EQ(1u, aOwn.size());
    }
    // A notice longer than a BDF line may be is cut at a character.
    facts.sCopyright = std::string(2000, 'c') + "日本";
    const std::string sCopyright = NormalOf(SmallFont(kCases[0].pszXlfd), facts).Property("COPYRIGHT");
    EXPECT_LT(sCopyright.size(), 1000u);
    // The cut must leave room for the closing quote, without which the property would be no
    // complete string.
    EXPECT_EQ('"', sCopyright.back());
}

TEST(FontFacts, SfntIdentityIsWhatTheOtbWriterWrote) {
    OTB_FONT otb;
    otb.names.sFamily = "Fam run";
    otb.names.sStyle = "Bold";
    // The advance is half the pixel size in both strikes, 8 and 16, since MakeOtb refuses advances
    // out of proportion.
    for (int nPpem : {16, 32}) {
        OTB_STRIKE strike;
        strike.nAscent = nPpem, strike.nDescent = 0, strike.nPpem = nPpem;
        strike.aGlyphs.push_back({0x41, nPpem / 2, 1, 1, 0, 0, {0x80}});
        otb.aStrikes.push_back(strike);
    }
    std::string sBytes, sError;
    ASSERT_TRUE(MakeOtb(otb, sBytes, sError)) << sError;
    SFNT_IDENTITY id;
    ASSERT_TRUE(SfntIdentity(sBytes, id));
    EXPECT_EQ("Fam run", id.sFamily);
    EXPECT_EQ("Bold", id.sStyle);
    EXPECT_EQ((std::vector<int>{16, 32}), id.anPpem);
    // Forty bytes hold the 12-byte header and one 16-byte directory record, and break off inside
    // the second.
    EXPECT_FALSE(SfntIdentity(sBytes.substr(0, 40), id));
    EXPECT_FALSE(SfntIdentity("", id));
}

}  // namespace
