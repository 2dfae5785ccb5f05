// The reader that a BDF file of an earlier session goes through (Install
// fonts... on files the last run did not write): any file gives its glyphs
// or a message that names it, never an abort or a wait.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "export/bdf_font.h"

using namespace fontexport;

namespace {

// Owns one scratch directory for a test: made on construction, removed with all it holds on
// destruction, so the cases need no clean-up of their own.
class TempDir {
public:
    TempDir() {
        // Must be a writable array: mkdtemp puts the chosen name over the X's in place, and
        // returns null on failure, which leaves m_s empty.
        char sz[] = "/tmp/tobaxil-reader-test.XXXXXX";
        m_s = mkdtemp(sz) ? sz : "";
    }
    ~TempDir() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!m_s.empty()) std::filesystem::remove_all(m_s, ec);
    }
    std::string File(const std::string& sName) const { return m_s + "/" + sName; }

private:
    std::string m_s;
};

// One complete glyph record, 8 pixels by 1, so its bitmap is the single row ff; its lines end in
// LF alone.
const char kGlyph[] = "STARTCHAR a\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 1 0 0\nBITMAP\nff\nENDCHAR\n";

}  // namespace

TEST(BdfReader, EveryBadFileGivesAMessageNamingIt) {
    // What is put at the path before reading; MISSING puts nothing there.
    enum KIND { TEXT, FIFO, DIRECTORY, MISSING };
    const struct {
        const char* pszCase;
        KIND kind;
        std::string sText;
        // A fragment looked for anywhere in the message, so the rest of the wording may change.
        const char* pszWhat;
    } aCase[] = {
        {"a header without a final newline", TEXT, "STARTFONT 2.1", "line 1: ENDFONT expected"},
        {"a record without a final newline", TEXT, std::string("STARTFONT 2.1\nCHARS 1\n") + kGlyph + "ENDFONT x",
         "ENDFONT expected"},
        {"a bitmap cut at the end", TEXT, "STARTFONT 2.1\nCHARS 1\nSTARTCHAR a\nENCODING 65\nBBX 8 2 0 0\nBITMAP\nff",
         "a bitmap row expected"},
        {"CR-only line ends", TEXT, std::string("STARTFONT 2.1\rCHARS 1\r") + "ENDFONT\r", "LF or CR LF line ends"},
        {"an empty file", TEXT, "", "line 0: STARTFONT expected"},
        {"a size beyond any font", TEXT, "STARTFONT 2.1\nSIZE 99999999999 75 75\nENDFONT\n", "SIZE needs three"},
        {"an offset beyond any font", TEXT,
         "STARTFONT 2.1\nSTARTCHAR a\nENCODING 65\nBBX 8 1 2147483647 0\nBITMAP\nff\nENDCHAR\nENDFONT\n", "BBX needs"},
        {"a FIFO", FIFO, "", "not a regular file"},
        {"a directory", DIRECTORY, "", "not a regular file"},
        {"no file", MISSING, "", "No such file or directory"},
    };
    TempDir dir;
    int i = 0;
    for (const auto& c : aCase) {
        SCOPED_TRACE(c.pszCase);
        // A new name for each case, so the FIFO (case7) and the directory (case8) never meet an
        // earlier case's file.
        const std::string sPath = dir.File("case" + std::to_string(i++) + ".a18");
        if (c.kind == TEXT) {
            FILE* pf = std::fopen(sPath.c_str(), "wb");
            ASSERT_NE(nullptr, pf);
            std::fwrite(c.sText.data(), 1, c.sText.size(), pf);
            std::fclose(pf);
        } else if (c.kind == FIFO) {
            // Nobody opens the writing end, so a plain blocking open for reading would hang the
            // test here.
            ASSERT_EQ(0, mkfifo(sPath.c_str(), 0600));
        } else if (c.kind == DIRECTORY) {
            ASSERT_EQ(0, mkdir(sPath.c_str(), 0700));
        }
        BDF_FONT font;
        std::string sError;
        EXPECT_FALSE(ReadBdf(sPath, font, sError));
        // Position 0 means the message starts with the path.
        EXPECT_EQ(0u, sError.find(sPath + ": ")) << sError;
        EXPECT_NE(std::string::npos, sError.find(c.pszWhat)) << sError;
    }
}

// A file that ends right after its ENDFONT, without a newline, is whole.
TEST(BdfReader, AWholeFileWithoutAFinalNewlineIsRead) {
    BDF_FONT font;
    std::string sError;
    // Header lines in CR LF and a glyph in LF: both are accepted within one text.
    ASSERT_TRUE(ParseBdf(std::string("STARTFONT 2.1\r\nCHARS 1\r\n") + kGlyph + "ENDFONT", "x.a18", font, sError))
        << sError;
    ASSERT_EQ(1u, font.aGlyphs.size());
    EXPECT_EQ(0xFF, font.aGlyphs[0].aBits[0]);
}
