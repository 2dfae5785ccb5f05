// The DOS path mapping: drives, back-slashes, case-insensitive components,
// relative paths, drives.ini, and the reverse mapping.
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/dospath.h"
#include "kernel_test_env.h"

namespace fs = std::filesystem;
using kerneltest::KernelTest;

// Checks how DOS paths turn into native paths and back, mostly against directories made on disk.
// Each test runs in the fresh tree of KernelTest, so c: is m_sHome and z: is the native root
// unless a drives.ini says otherwise. ToNative serves the tests that expect a mapping, while
// refusals call DosToNative directly. Assigned drives outlive a call, and the fixture resets them
// around each test, which is why tests can expect exact letters.
class DosPath : public KernelTest {};

// Uses EXPECT because ASSERT needs a void function. After a failed mapping the caller goes on to
// compare an unset string, so one bad path can report two failures.
static std::string ToNative(const char* psz) {
    std::string s;
    EXPECT_TRUE(DosToNative(psz, s)) << psz;
    return s;
}

TEST_F(DosPath, DriveCIsHomeAndZIsRoot) {
    EXPECT_EQ(ToNative("c:\\"), m_sHome);
    EXPECT_EQ(ToNative("C:\\"), m_sHome);
    EXPECT_EQ(ToNative("c:\\fonts\\out.bdf"), m_sHome + "/fonts/out.bdf");
    EXPECT_EQ(ToNative("c:/fonts/out.bdf"), m_sHome + "/fonts/out.bdf");
    EXPECT_EQ(ToNative("z:\\"), "/");
    EXPECT_EQ(ToNative("z:\\tmp\\x"), "/tmp/x");
    EXPECT_EQ(ToNative("\\tmp\\x"), "/tmp/x");  // no drive, rooted: drive z:
    EXPECT_EQ(ToNative("c:\\a\\\\b\\"), m_sHome + "/a/b");
}

TEST_F(DosPath, UnmappedDriveAndNullFail) {
    std::string s = "unchanged";
    EXPECT_FALSE(DosToNative("q:\\x", s));
    EXPECT_FALSE(DosToNative(nullptr, s));
    EXPECT_EQ(s, "unchanged");
}

TEST_F(DosPath, HomeIsReadAtUse) {
    std::string sOther = m_sRoot + "/other";
    fs::create_directories(sOther);
    // HOME changes after SetUp has already set it, so a value remembered from an earlier call
    // would fail here.
    setenv("HOME", sOther.c_str(), 1);
    EXPECT_EQ(ToNative("c:\\f"), sOther + "/f");
}

TEST_F(DosPath, ComponentsMatchWithoutRegardToCase) {
    fs::create_directories(m_sHome + "/MyFonts/Out");
    kerneltest::WriteNative(m_sHome + "/MyFonts/Out/Sample.BDF", "x");
    EXPECT_EQ(ToNative("c:\\myfonts\\out\\sample.bdf"), m_sHome + "/MyFonts/Out/Sample.BDF");
    EXPECT_EQ(ToNative("C:\\MYFONTS\\OUT\\"), m_sHome + "/MyFonts/Out");
    // A file to be created keeps its typed name.
    EXPECT_EQ(ToNative("c:\\myfonts\\out\\NEWa16.bdf"), m_sHome + "/MyFonts/Out/NEWa16.bdf");
    // A missing directory keeps the typed names from there on.
    EXPECT_EQ(ToNative("c:\\myfonts\\nodir\\x"), m_sHome + "/MyFonts/nodir/x");
}

TEST_F(DosPath, ExactMatchWinsOverOtherCase) {
    fs::create_directories(m_sHome + "/abc");
    // Needs a case-sensitive file system, where abc and ABC are two directories.
    fs::create_directories(m_sHome + "/ABC");
    EXPECT_EQ(ToNative("c:\\abc"), m_sHome + "/abc");
    EXPECT_EQ(ToNative("c:\\ABC"), m_sHome + "/ABC");
    // Abc matches neither name exactly. 'A' (0x41) sorts before 'a' (0x61), so ABC is taken.
    EXPECT_EQ(ToNative("c:\\Abc"), m_sHome + "/ABC");  // first in byte order
}

TEST_F(DosPath, ShiftJisNamesBecomeUtf8) {
    // "表" is 0x95 0x5C in code page 932: its trail byte is a back-slash.
    EXPECT_EQ(ToNative("c:\\\x95\\\\x"), m_sHome + "/\u8868/x");
    fs::create_directories(m_sHome + "/\u30D5\u30A9\u30F3\u30C8Dir");  // "フォントDir"
    // The literal is split after \x67 because a hex escape takes every hex digit that follows, and
    // the "d" of "dir" is one.
    EXPECT_EQ(ToNative("c:\\\x83\x74\x83\x48\x83\x93\x83\x67"
                       "dir\\f.bdf"),
              m_sHome + "/\u30D5\u30A9\u30F3\u30C8Dir/f.bdf");
    std::string sDos;
    ASSERT_TRUE(NativeToDos(m_sHome + "/\u30D5\u30A9\u30F3\u30C8Dir", sDos));
    EXPECT_EQ(sDos,
              "c:\\\x83\x74\x83\x48\x83\x93\x83\x67"
              "Dir");
    // A native UTF-8 path that exists is taken as it is.
    EXPECT_EQ(ToNative((m_sHome + "/\u30D5\u30A9\u30F3\u30C8Dir/x").c_str()),
              m_sHome + "/\u30D5\u30A9\u30F3\u30C8Dir/x");
    // Bytes that are no code page 932 text pass unchanged.
    EXPECT_EQ(ToNative("c:\\\xFF\xFF"), m_sHome + "/\xFF\xFF");
}

TEST_F(DosPath, NamesWithoutADosFormNeedADriveOfTheirOwn) {
    std::string sDir = m_sHome + "/caf\u00E9";  // no code page 932 form
    fs::create_directories(sDir);
    std::string sDos;
    EXPECT_FALSE(NativeToDos(sDir + "/out", sDos));
    // A back-slash is an ordinary character in a native name, but in a DOS path it would read as a
    // separator.
    EXPECT_FALSE(NativeToDos(m_sHome + "/back\\slash", sDos));
    // The directory becomes the root of the new drive, so its own name no longer has to appear in
    // the DOS path.
    char c = DosAssignDrive(sDir);
    ASSERT_NE(c, 0);
    ASSERT_TRUE(NativeToDos(sDir, sDos));
    EXPECT_EQ(sDos, std::string(1, c) + ":\\");
}

TEST_F(DosPath, RelativePathsAndDots) {
    fs::create_directories(m_sHome + "/Work/Sub");
    fs::current_path(m_sHome + "/Work");
    EXPECT_EQ(ToNative("sub\\f.bdf"), m_sHome + "/Work/Sub/f.bdf");
    EXPECT_EQ(ToNative("..\\x"), m_sHome + "/x");
    EXPECT_EQ(ToNative(".\\sub\\.\\f"), m_sHome + "/Work/Sub/f");
    // "c:name" is relative to the working directory when it lies on c:.
    EXPECT_EQ(ToNative("c:sub"), m_sHome + "/Work/Sub");
    // ".." stops at the root of the drive.
    EXPECT_EQ(ToNative("c:\\..\\..\\x"), m_sHome + "/x");
}

TEST_F(DosPath, DrivesIniChangesTheMapping) {
    std::string sData = m_sRoot + "/data";
    std::string sFonts = m_sRoot + "/Fonts";
    fs::create_directories(sData);
    fs::create_directories(sFonts);
    // The values mix line ends and surround C with blanks. An empty value removes z:, a relative
    // one leaves k: unmapped, and ~ stands for the home directory.
    WriteDrivesIni("; local drives\n[Drives]\nd=" + sData + "\r\n  C = " + sFonts +
                   "  \nz=\nk=relative/ignored\nh=~/sub\n");
    EXPECT_EQ(ToNative("d:\\x"), sData + "/x");
    EXPECT_EQ(ToNative("D:\\X"), sData + "/X");
    EXPECT_EQ(ToNative("c:\\x"), sFonts + "/x");
    EXPECT_EQ(ToNative("h:\\x"), m_sHome + "/sub/x");
    std::string s;
    EXPECT_FALSE(DosToNative("z:\\x", s));
    EXPECT_FALSE(DosToNative("k:\\x", s));

    std::string sDos;
    ASSERT_TRUE(NativeToDos(sData + "/out", sDos));
    EXPECT_EQ(sDos, "d:\\out");
}

TEST_F(DosPath, NativeToDosPicksTheClosestDrive) {
    std::string sDos;
    ASSERT_TRUE(NativeToDos(m_sHome + "/fonts/out", sDos));
    // The path lies below both c: and z:. The deeper root wins, which gives the shorter DOS path.
    EXPECT_EQ(sDos, "c:\\fonts\\out");
    ASSERT_TRUE(NativeToDos(m_sHome, sDos));
    EXPECT_EQ(sDos, "c:\\");
    ASSERT_TRUE(NativeToDos("/usr/share/fonts", sDos));
    EXPECT_EQ(sDos, "z:\\usr\\share\\fonts");
    ASSERT_TRUE(NativeToDos("/", sDos));
    EXPECT_EQ(sDos, "z:\\");
    // Dots are folded and the closing slash dropped: a/../b/./c/ becomes b/c.
    ASSERT_TRUE(NativeToDos(m_sHome + "/a/../b/./c/", sDos));
    EXPECT_EQ(sDos, "c:\\b\\c");
    fs::current_path(m_sHome);
    ASSERT_TRUE(NativeToDos("rel/dir", sDos));
    EXPECT_EQ(sDos, "c:\\rel\\dir");
}

TEST_F(DosPath, RoundTripThroughBothDirections) {
    fs::create_directories(m_sHome + "/Mixed Case/Dir");
    std::string sDos, sNative;
    ASSERT_TRUE(NativeToDos(m_sHome + "/Mixed Case/Dir", sDos));
    ASSERT_TRUE(DosToNative(sDos.c_str(), sNative));
    EXPECT_EQ(sNative, m_sHome + "/Mixed Case/Dir");
}

TEST_F(DosPath, AssignedDriveMapsADirectory) {
    std::string sDeep = m_sRoot + "/deep/er";
    fs::create_directories(sDeep);
    char c = DosAssignDrive(sDeep);
    // Letters are handed out downwards from y:, so the next new directory below gets x:.
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(DosAssignDrive(sDeep), 'y');  // reused
    EXPECT_EQ(ToNative("y:\\TOBAXIL.INI"), sDeep + "/TOBAXIL.INI");
    std::string sDos;
    ASSERT_TRUE(NativeToDos(sDeep + "/f", sDos));
    // z: holds this directory too, but y: is rooted deeper.
    EXPECT_EQ(sDos, "y:\\f");
    EXPECT_EQ(DosAssignDrive(m_sRoot + "/deep"), 'x');
    DosResetAssignedDrives();
    std::string s;
    EXPECT_FALSE(DosToNative("y:\\x", s));
}

TEST_F(DosPath, ConfigDirFollowsXdgThenHome) {
    EXPECT_EQ(DosUserConfigDir(), m_sConfig + "/tobaxil");
    // TearDown puts the variable back, so later tests are not affected.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DosUserConfigDir(), m_sHome + "/.config/tobaxil");
}
