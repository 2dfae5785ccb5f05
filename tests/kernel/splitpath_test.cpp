// _splitpath: drive, directory, name and extension of DOS paths.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "win16.h"

// Checks how _splitpath cuts a path into its four parts. A table of paths feeds one parameterised
// test that compares each part exactly, while the separate tests cover null arguments, parts
// longer than their buffers and generated paths. The parts keep their punctuation: the colon stays
// with the drive, the last separator with the directory and the dot with the extension, so joining
// them gives the path back.
struct SplitCase {
    const char* pszPath;
    const char* pszDrive;
    const char* pszDir;
    const char* pszFname;
    const char* pszExt;
};
// Names the case in test lists and ctest.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.pszPath << '"'; }

class SplitPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, Parts) {
    const SplitCase& c = GetParam();
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szFname[_MAX_FNAME], szExt[_MAX_EXT];
    _splitpath(c.pszPath, szDrive, szDir, szFname, szExt);
    EXPECT_STREQ(szDrive, c.pszDrive) << c.pszPath;
    EXPECT_STREQ(szDir, c.pszDir) << c.pszPath;
    EXPECT_STREQ(szFname, c.pszFname) << c.pszPath;
    EXPECT_STREQ(szExt, c.pszExt) << c.pszPath;
}

INSTANTIATE_TEST_SUITE_P(Table, SplitPath,
                         ::testing::Values(SplitCase{"C:\\TOOLS\\TOBAXIL.EXE", "C:", "\\TOOLS\\", "TOBAXIL", ".EXE"},
                                           SplitCase{"c:\\", "c:", "\\", "", ""},
                                           SplitCase{"c:name", "c:", "", "name", ""},
                                           SplitCase{"\\a\\b.c\\d", "", "\\a\\b.c\\", "d", ""},
                                           SplitCase{"a/b/c.tar.gz", "", "a/b/", "c.tar", ".gz"},
                                           SplitCase{"noext", "", "", "noext", ""},
                                           SplitCase{".ini", "", "", "", ".ini"},
                                           SplitCase{"name.", "", "", "name", "."}, SplitCase{"", "", "", "", ""},
                                           // "表" 0x95 0x5C: the trail byte is no separator
                                           SplitCase{"c:\\\x95\\.txt", "c:", "\\", "\x95\\", ".txt"}));

TEST(SplitPathLimits, NullOutputsAllowed) {
    char szExt[_MAX_EXT];
    _splitpath("c:\\dir\\f.bdf", nullptr, nullptr, nullptr, szExt);
    EXPECT_STREQ(szExt, ".bdf");
    // A null path counts as an empty one. szExt still holds ".bdf" from the call before, so this
    // also shows that the buffer is overwritten.
    _splitpath(nullptr, nullptr, nullptr, nullptr, szExt);
    EXPECT_STREQ(szExt, "");
}

TEST(SplitPathLimits, EachPartCutToItsCapacity) {
    std::string sDir(400, 'd');
    std::string sName(300, 'n');
    std::string sPath = "c:\\" + sDir + "\\" + sName + "." + std::string(300, 'e');
    // Guard bytes after each buffer show that nothing is written past it.
    struct {
        char szDir[_MAX_DIR];
        char guard1[8];
        char szFname[_MAX_FNAME];
        char guard2[8];
        char szExt[_MAX_EXT];
        char guard3[8];
    } out;
    // The fill covers the part buffers too: without a terminator, strlen would run on into the
    // guard and give too large a length.
    std::memset(&out, 'G', sizeof out);
    _splitpath(sPath.c_str(), nullptr, out.szDir, out.szFname, out.szExt);
    EXPECT_EQ(std::strlen(out.szDir), (size_t)_MAX_DIR - 1);
    EXPECT_EQ(std::strlen(out.szFname), (size_t)_MAX_FNAME - 1);
    EXPECT_EQ(std::strlen(out.szExt), (size_t)_MAX_EXT - 1);
    EXPECT_EQ(std::string(out.guard1, 8), "GGGGGGGG");
    EXPECT_EQ(std::string(out.guard2, 8), "GGGGGGGG");
    EXPECT_EQ(std::string(out.guard3, 8), "GGGGGGGG");
}

TEST(SplitPathLimits, NoCutInsideAShiftJisCharacter) {
    // 254 ASCII bytes then a two-byte character: 256 bytes do not fit in 255.
    std::string sName = std::string(254, 'n') + "\x83\x41";
    char szFname[_MAX_FNAME];
    _splitpath(sName.c_str(), nullptr, nullptr, szFname, nullptr);
    // The lead byte 0x83 alone would fit as the 255th byte, but it would be half a character, so
    // the name ends before it.
    EXPECT_EQ(std::string(szFname), std::string(254, 'n'));
}

// Random paths: the four parts put together give the path back.
TEST(SplitPathLimits, PartsJoinToThePath) {
    // 0x5C is both the backslash and a valid trail byte after 0x83 or 0x95, so the paths mix real
    // separators with bytes that only look like them.
    const char kAlphabet[] = "a:\\/.\x83\x5C\x95";
    // The fixed seed gives the same paths on each run, so a failing nCase can be reproduced.
    uint32_t nSeed = 777;
    auto Next = [&nSeed] { return nSeed = nSeed * 1103515245u + 12345u; };
    for (int nCase = 0; nCase < 5000; ++nCase) {
        std::string sPath;
        // Lengths run from 0 to 23, short enough that no part is cut; a cut would break the join.
        size_t n = (Next() >> 16) % 24;
        for (size_t i = 0; i < n; ++i) sPath += kAlphabet[(Next() >> 16) % (sizeof kAlphabet - 1)];
        char szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szFname[_MAX_FNAME], szExt[_MAX_EXT];
        _splitpath(sPath.c_str(), szDrive, szDir, szFname, szExt);
        ASSERT_EQ(std::string(szDrive) + szDir + szFname + szExt, sPath) << nCase;
        // The extension starts at the last dot, so no other may follow its first character. An
        // empty extension has no dot to skip.
        ASSERT_EQ(std::strchr(szExt + (szExt[0] ? 1 : 0), '.'), nullptr) << sPath;
    }
}
