// The settings-file parser and editor on buffers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kernel/profile_parser.h"

using kernel::ProfileDocument;

// Feeds settings text from memory to ProfileDocument and checks what is found, edited and written
// back. The ReadCase rows drive one parameterised test that parses a text and looks up a single
// key. The edit tests compare the whole of Text(), which pins line order and line ends as well as
// values. The last two tests use prefixes and pseudo-random texts, and require that written text
// parses back to itself.
struct ReadCase {
    const char* pszName;
    std::string sText;
    const char* pszSection;
    const char* pszKey;
    bool bFound;
    // Compared only when bFound is true, so the empty strings in the not-found rows have no
    // effect.
    const char* pszValue;
};
// Names the case in test lists and ctest.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.pszName; }

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, Finds) {
    const ReadCase& c = GetParam();
    ProfileDocument doc;
    doc.Parse(c.sText);
    // The marker makes the EmptyValue row meaningful: Find has to overwrite it with an empty
    // string, not just return true.
    std::string sValue = "untouched";
    EXPECT_EQ(doc.Find(c.pszSection, c.pszKey, sValue), c.bFound);
    if (c.bFound && c.pszValue) {  // null: checked in LongAndBinaryValues
        EXPECT_EQ(sValue, c.pszValue);
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. OddLines shows that "[MAIN" opens a section even without its closing bracket,
// as xWinPos=3 is found below it. SectionAppearsTwice shows that the search goes on to a later
// section of the same name when the first lacks the key.
INSTANTIATE_TEST_SUITE_P(
    Tolerant, ProfileRead,
    ::testing::Values(ReadCase{"CrLf", "[MAIN]\r\nxWinPos=12\r\n", "MAIN", "xWinPos", true, "12"},
                      ReadCase{"LfOnly", "[MAIN]\nxWinPos=12\n", "MAIN", "xWinPos", true, "12"},
                      ReadCase{"NoFinalLineEnd", "[MAIN]\nxWinPos=12", "MAIN", "xWinPos", true, "12"},
                      ReadCase{"CaseOfNames", "[main]\nXWINPOS=7\n", "MAIN", "xWinPos", true, "7"},
                      ReadCase{"Blanks", "  [ MAIN ]  \n\t xWinPos \t=  12  \r\n", "MAIN", "xWinPos", true, "12"},
                      ReadCase{"EmptyValue", "[MAIN]\nOutDir=\n", "MAIN", "OutDir", true, ""},
                      ReadCase{"ValueWithEquals", "[X]\nk=a=b\n", "X", "k", true, "a=b"},
                      ReadCase{"MissingSection", "[FONT]\nxWinPos=1\n", "MAIN", "xWinPos", false, ""},
                      ReadCase{"MissingKey", "[MAIN]\nyWinPos=1\n", "MAIN", "xWinPos", false, ""},
                      ReadCase{"KeyOfOtherSection", "[MAIN]\n[FONT]\nxWinPos=1\n", "MAIN", "xWinPos", false, ""},
                      ReadCase{"KeyBeforeAnySection", "xWinPos=1\n[MAIN]\n", "MAIN", "xWinPos", false, ""},
                      ReadCase{"EmptyText", "", "MAIN", "xWinPos", false, ""},
                      ReadCase{"OddLines", "garbage\n[MAIN\n=novalue\n;xWinPos=9\nxWinPos=3\n", "MAIN", "xWinPos", true,
                               "3"},
                      ReadCase{"FirstOccurrenceWins", "[MAIN]\nk=1\nk=2\n[MAIN]\nk=3\n", "MAIN", "k", true, "1"},
                      ReadCase{"SectionAppearsTwice", "[MAIN]\na=1\n[FONT]\n[main]\nk=3\n", "MAIN", "k", true, "3"},
                      ReadCase{"LongLine", "[S]\nk=" + std::string(100000, 'v') + "\n", "S", "k", true, nullptr},
                      ReadCase{"ShiftJisValue", "[FONT]\nFontName=\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E\r\n",
                               "FONT", "FontName", true, "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E"},
                      ReadCase{"Bom", "\xEF\xBB\xBF[MAIN]\nk=1\n", "MAIN", "k", true, "1"},
                      ReadCase{"NulByte", std::string("[S]\nk=a\0b\n", 9), "S", "k", true, nullptr}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.pszName; });

// Values the table cannot hold as literals.
TEST(ProfileReadOdd, LongAndBinaryValues) {
    ProfileDocument doc;
    std::string sValue;
    doc.Parse("[S]\nk=" + std::string(100000, 'v') + "\n");
    ASSERT_TRUE(doc.Find("S", "k", sValue));
    EXPECT_EQ(sValue, std::string(100000, 'v'));
    // The explicit length carries the text past the NUL byte: 4 bytes for the header line and 5
    // for "k=a\0b", without the final line end.
    doc.Parse(std::string("[S]\nk=a\0b\n", 9));
    ASSERT_TRUE(doc.Find("S", "k", sValue));
    EXPECT_EQ(sValue, std::string("a\0b", 3));
}

TEST(ProfileEdit, SetKeepsOtherLinesAndWritesCrLf) {
    ProfileDocument doc;
    doc.Parse("; comment\n[MAIN]\nxWinPos=1\nodd line\n\n[FONT]\nX(dots)=9\n");
    // Names match without regard to case, and the line keeps its own spelling, xWinPos. Only the
    // value changes.
    EXPECT_TRUE(doc.Set("main", "XWINPOS", "-20"));
    // A new key goes after the last non-blank line of its section, so the blank line before [FONT]
    // stays where it was.
    EXPECT_TRUE(doc.Set("MAIN", "OutDir", "c:\\"));
    EXPECT_TRUE(doc.Set("NEW", "k", "v"));
    EXPECT_EQ(doc.Text(),
              "; comment\r\n[MAIN]\r\nxWinPos=-20\r\nodd line\r\nOutDir=c:\\\r\n\r\n[FONT]\r\nX(dots)=9\r\n"
              "\r\n[NEW]\r\nk=v\r\n");
}

TEST(ProfileEdit, SetIntoEmptyDocument) {
    ProfileDocument doc;
    doc.Parse("");
    EXPECT_TRUE(doc.Set("MAIN", "xWinPos", "0"));
    // The blank line that separates a new section is left out when nothing stands before it.
    EXPECT_EQ(doc.Text(), "[MAIN]\r\nxWinPos=0\r\n");
}

TEST(ProfileEdit, RemoveKeyAndSection) {
    ProfileDocument doc;
    doc.Parse("[A]\nk=1\nj=2\n[B]\nk=3\n[a]\nk=4\n");
    // Both sections named A lose the key, k=1 and k=4. The second header stays although its
    // section is now empty.
    EXPECT_TRUE(doc.RemoveKey("A", "K"));
    EXPECT_EQ(doc.Text(), "[A]\r\nj=2\r\n[B]\r\nk=3\r\n[a]\r\n");
    EXPECT_FALSE(doc.RemoveKey("A", "k"));
    // Removes [A] and [a] together, which leaves only [B].
    EXPECT_TRUE(doc.RemoveSection("a"));
    EXPECT_EQ(doc.Text(), "[B]\r\nk=3\r\n");
    EXPECT_FALSE(doc.RemoveSection("A"));
}

TEST(ProfileEdit, NamesThatCannotBeStoredAreRefused) {
    ProfileDocument doc;
    doc.Parse("[S]\nk=1\n");
    // Each name would read back as something else: "S]" would close its header early, "a=b" would
    // split at the first equals sign, and "[x" would look like a header.
    EXPECT_FALSE(doc.Set("", "k", "v"));
    EXPECT_FALSE(doc.Set("S]", "k", "v"));
    EXPECT_FALSE(doc.Set("S", "", "v"));
    EXPECT_FALSE(doc.Set("S", "a=b", "v"));
    EXPECT_FALSE(doc.Set("S", "[x", "v"));
    EXPECT_FALSE(doc.Set("S", "a\nb", "v"));
    EXPECT_EQ(doc.Text(), "[S]\r\nk=1\r\n");
    // A value is cut at its first line end, so it cannot inject lines.
    EXPECT_TRUE(doc.Set("S", "k", "one\r\n[EVIL]\r\nx=1"));
    EXPECT_EQ(doc.Text(), "[S]\r\nk=one\r\n");
}

TEST(ProfileEdit, ListsOfNames) {
    ProfileDocument doc;
    doc.Parse("[A]\nx=1\ny=2\n[B]\n[a]\nX=3\nz=4\n");
    EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"A", "B"}));
    // The keys of [A] and [a] are merged in file order. X=3 adds nothing, because x is already
    // listed in its first spelling.
    EXPECT_EQ(doc.KeyNames("a"), (std::vector<std::string>{"x", "y", "z"}));
}

// Every prefix of a tricky text parses, and re-parsing the written text finds
// the same values (a cheap fuzz of the line splitter).
TEST(ProfileEdit, EveryPrefixParsesAndRoundTrips) {
    std::string sText = "\xEF\xBB\xBF[MAIN]\r\n xWinPos = -3 \r\n[FONT\nFontName=\x83\x5C\r\r\n=\n;c\n[\n]\nk=v";
    // The bound is inclusive so that the full text is tried too. Shorter prefixes end inside the
    // byte order mark, inside a header or between CR and LF.
    for (size_t n = 0; n <= sText.size(); ++n) {
        ProfileDocument doc;
        doc.Parse(std::string_view(sText).substr(0, n));
        ProfileDocument again;
        again.Parse(doc.Text());
        // Compares two written texts rather than the input, because writing normalises line ends.
        EXPECT_EQ(again.Text(), doc.Text()) << n;
        for (const std::string& s : doc.SectionNames())
            for (const std::string& k : doc.KeyNames(s)) {
                std::string v1, v2;
                EXPECT_TRUE(doc.Find(s, k, v1));
                EXPECT_TRUE(again.Find(s, k, v2));
                EXPECT_EQ(v1, v2);
            }
    }
}

// Random texts over the bytes that matter to the parser: parsing never fails,
// and written text parses back to itself.
TEST(ProfileEdit, RandomTextsRoundTrip) {
    const char kAlphabet[] = "[]=; \t\r\nab\x83\x5C";
    // A fixed seed gives the same 2000 texts on each run, so a reported nCase can be reproduced.
    uint32_t nSeed = 12345;
    auto Next = [&nSeed] { return nSeed = nSeed * 1103515245u + 12345u; };
    for (int nCase = 0; nCase < 2000; ++nCase) {
        std::string sText;
        // Takes the upper half of the number because the low bits of such a generator repeat after
        // short periods. The length is 0 to 63.
        size_t n = (Next() >> 16) % 64;
        // The subtraction keeps the closing NUL of the literal out of the alphabet.
        for (size_t i = 0; i < n; ++i) sText += kAlphabet[(Next() >> 16) % (sizeof kAlphabet - 1)];
        ProfileDocument doc;
        doc.Parse(sText);
        // Puts a known key into whatever was parsed. It is looked up below in the other case,
        // after a round trip.
        doc.Set("a", "b", "x");
        ProfileDocument again;
        again.Parse(doc.Text());
        ASSERT_EQ(again.Text(), doc.Text()) << nCase;
        std::string sValue;
        ASSERT_TRUE(again.Find("A", "B", sValue)) << nCase;
    }
}
