// The private profile functions on real files: defaults, round trips,
// atomic rewrite, and the per-user copy for an unwritable directory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>

#include "crt/crt_hooks.h"
#include "kernel/profile_file.h"
#include "kernel_test_env.h"
#include "win16.h"

namespace fs = std::filesystem;
using kerneltest::KernelTest;
using kerneltest::NativeExists;
using kerneltest::ReadNative;
using kerneltest::WriteNative;

class Profile : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        fs::create_directories(m_sHome + "/Tools");
        m_sIni = m_sHome + "/Tools/TOBAXIL.INI";
    }
    void TearDown() override {
        kernel::ProfileTreatDirAsReadOnly("");
        kernel::ProfileSkipSyncUnder("");
        KernelTest::TearDown();
    }
    static constexpr const char* kIni = "c:\\tools\\TOBAXIL.INI";
    std::string m_sIni;
};

TEST_F(Profile, MissingFileSectionOrKeyGiveTheDefault) {
    char sz[16];
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "xWinPos", 0, kIni), 0u);
    EXPECT_EQ(GetPrivateProfileInt("FONT", "X(dots)", 9, kIni), 9u);
    // The result counts the characters without the closing NUL, so "noname" gives 6.
    EXPECT_EQ(GetPrivateProfileString("MAIN", "FontName", "noname", sz, 9, kIni), 6);
    EXPECT_STREQ(sz, "noname");
    WriteNative(m_sIni, "[MAIN]\r\nyWinPos=5\r\n");
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "xWinPos", 7, kIni), 7u);
    EXPECT_EQ(GetPrivateProfileInt("FONT", "xWinPos", 8, kIni), 8u);
    // A null default acts as an empty string.
    EXPECT_EQ(GetPrivateProfileString("FONT", "FontName", nullptr, sz, sizeof sz, kIni), 0);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "yWinPos", 0, kIni), 5u);
    EXPECT_FALSE(NativeExists(m_sHome + "/.config"));  // reads create nothing
}

struct IntCase {
    const char* pszValue;
    int nExpected;  // (int)(short) of the result
};
// Names the case in test lists and ctest.
void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.pszValue << '"'; }

// Profile already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ProfileInt : public Profile, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileInt, ReadsSignAndDigits) {
    WriteNative(m_sIni, std::string("[MAIN]\nv=") + GetParam().pszValue + "\n");
    // The cast to short brings back the sign of a 16-bit result. The default 1234 is no expected
    // value in the table, so a row that wrongly fell back to it would fail.
    EXPECT_EQ((int)(short)GetPrivateProfileInt("MAIN", "v", 1234, kIni), GetParam().nExpected) << GetParam().pszValue;
}

// Reading stops at the first character that is no digit: "18px" gives 18 and "0x10" gives 0. A
// value without digits gives 0 and not the default. 65535 is 0xFFFF, which is -1 as a short.
INSTANTIATE_TEST_SUITE_P(Table, ProfileInt,
                         ::testing::Values(IntCase{"300", 300}, IntCase{"-20", -20}, IntCase{"+7", 7},
                                           IntCase{"  42  ", 42}, IntCase{"18px", 18}, IntCase{"abc", 0},
                                           IntCase{"", 0}, IntCase{"-", 0}, IntCase{"32767", 32767},
                                           IntCase{"-32768", -32768}, IntCase{"65535", -1}, IntCase{"0x10", 0}));

TEST_F(Profile, StringIsCutToTheBuffer) {
    WriteNative(m_sIni, "[MAIN]\nFontName=verylongname\n");
    char sz[9];
    // The filler makes a missing closing NUL show up in the string comparison.
    std::memset(sz, 'G', sizeof sz);
    // A size of 9 leaves room for 8 characters and the NUL, so "verylongname" becomes "verylong".
    EXPECT_EQ(GetPrivateProfileString("MAIN", "FontName", "noname", sz, 9, kIni), 8);
    EXPECT_STREQ(sz, "verylong");
    char szOne[1] = {'G'};
    EXPECT_EQ(GetPrivateProfileString("MAIN", "FontName", "", szOne, 1, kIni), 0);
    EXPECT_EQ(szOne[0], '\0');
    EXPECT_EQ(GetPrivateProfileString("MAIN", "FontName", "", sz, 0, kIni), 0);
}

TEST_F(Profile, RoundTripOfTheProgramsSettings) {
    const char* kSjis = "\x95\x57\x8F\x80\x83\x53\x83\x56\x83\x62\x83\x4E (TrueType)";
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", "-12", kIni));
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "yWinPos", "40", kIni));
    EXPECT_TRUE(WritePrivateProfileString("FONT", "FontName", kSjis, kIni));
    EXPECT_TRUE(WritePrivateProfileString("FONT", "X(dots)", "300", kIni));
    // [FONT] already follows [MAIN] by now, so this key has to be inserted in the middle of the
    // file, above the blank line.
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "OutDir", "c:\\fonts\\", kIni));
    // The second write of xWinPos replaces the value where it stands, so the key stays first in
    // its section.
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", "-13", kIni));
    EXPECT_EQ(ReadNative(m_sIni),
              "[MAIN]\r\nxWinPos=-13\r\nyWinPos=40\r\nOutDir=c:\\fonts\\\r\n\r\n[FONT]\r\nFontName=" +
                  std::string(kSjis) + "\r\nX(dots)=300\r\n");
    EXPECT_EQ((int)(short)GetPrivateProfileInt("MAIN", "xWinPos", 0, kIni), -13);
    EXPECT_EQ(GetPrivateProfileInt("FONT", "X(dots)", 9, kIni), 300u);
    char sz[256];
    GetPrivateProfileString("FONT", "FontName", "", sz, sizeof sz, kIni);
    EXPECT_STREQ(sz, kSjis);
    GetPrivateProfileString("MAIN", "OutDir", "c:\\", sz, sizeof sz, kIni);
    EXPECT_STREQ(sz, "c:\\fonts\\");
}

TEST_F(Profile, WritingKeepsForeignLinesAndDeletes) {
    WriteNative(m_sIni, "; kept\n[MAIN]\nxWinPos=1\nyWinPos=2\n[OTHER]\nq=1\n");
    // A null value deletes the key, and below a null key deletes the whole section. Lines that are
    // kept come out with CR LF, although the file was written with LF.
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", nullptr, kIni));
    EXPECT_EQ(ReadNative(m_sIni), "; kept\r\n[MAIN]\r\nyWinPos=2\r\n[OTHER]\r\nq=1\r\n");
    EXPECT_TRUE(WritePrivateProfileString("MAIN", nullptr, nullptr, kIni));
    EXPECT_EQ(ReadNative(m_sIni), "; kept\r\n[OTHER]\r\nq=1\r\n");
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, kIni));
    EXPECT_FALSE(WritePrivateProfileString("MAIN", "a=b", "v", kIni));
}

TEST_F(Profile, DeletingInAMissingFileCreatesNothing) {
    // There is nothing to delete, which counts as success.
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", nullptr, kIni));
    EXPECT_TRUE(WritePrivateProfileString("MAIN", nullptr, nullptr, kIni));
    EXPECT_FALSE(NativeExists(m_sIni));
}

TEST_F(Profile, MissingDirectoryOrDriveFailsTheWrite) {
    // The missing directory is not created for the write.
    EXPECT_FALSE(WritePrivateProfileString("MAIN", "k", "v", "c:\\nodir\\x.ini"));
    EXPECT_FALSE(WritePrivateProfileString("MAIN", "k", "v", "q:\\x.ini"));
    EXPECT_FALSE(WritePrivateProfileString("MAIN", "k", "v", nullptr));
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "k", 3, nullptr), 3u);
}

// Durable, and as a throwaway directory's file (written unsynced, its
// earlier file removed before the rename).
TEST_F(Profile, RewriteLeavesNoTemporaryFileAndKeepsPermissions) {
    for (bool bThrowaway : {false, true}) {
        SCOPED_TRACE(bThrowaway ? "throwaway" : "durable");
        fs::remove(m_sIni);
        kernel::ProfileSkipSyncUnder(bThrowaway ? m_sHome : "");
        EXPECT_TRUE(WritePrivateProfileString("MAIN", "k", "1", kIni));
        fs::permissions(m_sIni, fs::perms(0640));
        EXPECT_TRUE(WritePrivateProfileString("MAIN", "k", "2", kIni));
        EXPECT_EQ(fs::status(m_sIni).permissions() & fs::perms::all, fs::perms(0640));
        EXPECT_EQ(ReadNative(m_sIni), "[MAIN]\r\nk=2\r\n");
        int nEntries = 0;
        for (auto& e : fs::directory_iterator(m_sHome + "/Tools")) {
            (void)e;
            ++nEntries;
        }
        EXPECT_EQ(nEntries, 1);
    }
}

TEST_F(Profile, AtomicWriteLeavesTheOldFileWhenItFails) {
    WriteNative(m_sIni, "[MAIN]\r\nk=old\r\n");
    kernel::ProfileTreatDirAsReadOnly(m_sHome + "/Tools");
    EXPECT_FALSE(kernel::WriteFileAtomically(m_sIni, "[MAIN]\r\nk=new\r\n"));
    // Checked straight after the failed call, before another library call can change errno.
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(ReadNative(m_sIni), "[MAIN]\r\nk=old\r\n");
    kernel::ProfileTreatDirAsReadOnly("");
    // Replacing a file by a rename keeps a reader of the old one whole.
    std::ifstream reader(m_sIni, std::ios::binary);
    // The reader was opened before this write. A rename gives the name to a new file while the
    // open stream stays on the old one, so the stream still delivers the old text in full.
    EXPECT_TRUE(kernel::WriteFileAtomically(m_sIni, "[MAIN]\r\nk=new\r\n"));
    std::string sOld((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sOld, "[MAIN]\r\nk=old\r\n");
    EXPECT_EQ(ReadNative(m_sIni), "[MAIN]\r\nk=new\r\n");
}

// The per-user copy, for a directory simulated as unwritable (works as root).
TEST_F(Profile, UnwritableDirectoryUsesThePerUserCopy) {
    // The second section is there to show that the whole file is copied, not just the key being
    // written.
    WriteNative(m_sIni, "[MAIN]\r\nxWinPos=5\r\n[FONT]\r\nX(dots)=12\r\n");
    kernel::ProfileTreatDirAsReadOnly(m_sHome + "/Tools");
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", "77", kIni));
    std::string sCopy = m_sConfig + "/tobaxil/TOBAXIL.INI";
    // The copy starts from the installed file; the installed file is unchanged.
    EXPECT_EQ(ReadNative(sCopy), "[MAIN]\r\nxWinPos=77\r\n[FONT]\r\nX(dots)=12\r\n");
    EXPECT_EQ(ReadNative(m_sIni), "[MAIN]\r\nxWinPos=5\r\n[FONT]\r\nX(dots)=12\r\n");
    // Later reads and writes use the copy.
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "xWinPos", 0, kIni), 77u);
    // 12 was never written through the profile functions. It came along when the copy was made
    // from the installed file.
    EXPECT_EQ(GetPrivateProfileInt("FONT", "X(dots)", 9, kIni), 12u);
    EXPECT_TRUE(WritePrivateProfileString("FONT", "X(dots)", "13", kIni));
    EXPECT_EQ(GetPrivateProfileInt("FONT", "X(dots)", 9, kIni), 13u);
    EXPECT_EQ(ReadNative(m_sIni), "[MAIN]\r\nxWinPos=5\r\n[FONT]\r\nX(dots)=12\r\n");
    // A writable directory uses its own file, whatever copy exists.
    kernel::ProfileTreatDirAsReadOnly("");
    // The copy still says 77, but with the directory writable again the value 5 is read from the
    // file itself.
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "xWinPos", 0, kIni), 5u);
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", "6", kIni));
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "xWinPos", 0, kIni), 6u);
    // The write of 6 went to the file beside the program, so the copy keeps its 77 and 13.
    EXPECT_EQ(ReadNative(sCopy), "[MAIN]\r\nxWinPos=77\r\n[FONT]\r\nX(dots)=13\r\n");
}

// The same with real permissions, where they are enforced.
TEST_F(Profile, ReadOnlyDirectoryUsesThePerUserCopy) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    // Without write permission no file can be created in the directory. TearDown adds the
    // permission back before it deletes the tree.
    fs::permissions(m_sHome + "/Tools", fs::perms(0555));
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "OutDir", "c:\\out\\", kIni));
    EXPECT_FALSE(NativeExists(m_sIni));
    // No installed file exists to start from, so the copy holds only the key just written.
    EXPECT_EQ(ReadNative(m_sConfig + "/tobaxil/TOBAXIL.INI"), "[MAIN]\r\nOutDir=c:\\out\\\r\n");
    char sz[32];
    GetPrivateProfileString("MAIN", "OutDir", "c:\\", sz, sizeof sz, kIni);
    EXPECT_STREQ(sz, "c:\\out\\");
}

// An installed program (its data directory holds the install marker) keeps
// its settings in the user's configuration, writable directory or not; a
// build or unpacked directory beside it without the marker keeps its own.
TEST_F(Profile, InstalledProgramKeepsItsSettingsInTheUserConfiguration) {
    const std::string sBin = m_sHome + "/prefix/bin";
    fs::create_directories(sBin);
    const std::string sMarker = sBin + "/" + kernel::ProfileInstallMarker();
    // The marker's name is appended to the program directory and may contain directories of its
    // own, so its parent is created first.
    fs::create_directories(fs::path(sMarker).parent_path());
    WriteNative(sMarker, "installed\n");
    const char* pszIni = "c:\\prefix\\bin\\TOBAXIL.INI";
    const std::string sCopy = m_sConfig + "/tobaxil/TOBAXIL.INI";
    EXPECT_EQ(GetPrivateProfileInt("FONT", "X(dots)", 9, pszIni), 9u);
    EXPECT_TRUE(WritePrivateProfileString("FONT", "X(dots)", "12", pszIni));
    // This directory is writable, so it is the marker that sends the settings to the user's
    // configuration.
    EXPECT_FALSE(NativeExists(sBin + "/TOBAXIL.INI"));
    EXPECT_EQ(ReadNative(sCopy), "[FONT]\r\nX(dots)=12\r\n");
    EXPECT_EQ(GetPrivateProfileInt("FONT", "X(dots)", 9, pszIni), 12u);
    // The build directory (no marker) keeps the file next to the program.
    EXPECT_TRUE(WritePrivateProfileString("FONT", "X(dots)", "7", kIni));
    // Both files are called TOBAXIL.INI, yet the copy is left alone here because the directory of
    // kIni has no marker.
    EXPECT_EQ(ReadNative(m_sIni), "[FONT]\r\nX(dots)=7\r\n");
    EXPECT_EQ(ReadNative(sCopy), "[FONT]\r\nX(dots)=12\r\n");
}

TEST_F(Profile, FileNamesFollowTheDriveMapping) {
    fs::create_directories(m_sHome + "/Mixed/Dir");
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "C:\\MIXED\\DIR\\A.INI"));
    EXPECT_TRUE(NativeExists(m_sHome + "/Mixed/Dir/A.INI"));
    // The 0 proves that the file was found under its lower-case name, since a miss would give the
    // default 5.
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 5, "c:\\mixed\\dir\\a.ini"), 0u);  // "v" is no number
}

TEST_F(Profile, ListsOfSectionsAndKeys) {
    WriteNative(m_sIni, "[MAIN]\nxWinPos=1\nyWinPos=2\n[FONT]\nX(dots)=9\n");
    char sz[64];
    int n = GetPrivateProfileString(nullptr, nullptr, "", sz, sizeof sz, kIni);
    // The count leaves out the last NUL. MAIN and FONT with a NUL each make 10, and one more byte
    // takes in the NUL that ends the list.
    EXPECT_EQ(std::string(sz, (size_t)n + 1), std::string("MAIN\0FONT\0\0", 11));
    n = GetPrivateProfileString("MAIN", nullptr, "", sz, sizeof sz, kIni);
    EXPECT_EQ(std::string(sz, (size_t)n + 1), std::string("xWinPos\0yWinPos\0\0", 17));
    char szSmall[6];
    // A list that is cut still ends in two NULs, so 6 bytes hold 4 characters and the result is
    // the size minus 2.
    EXPECT_EQ(GetPrivateProfileString("MAIN", nullptr, "", szSmall, sizeof szSmall, kIni), 4);
    EXPECT_EQ(std::string(szSmall, 6), std::string("xWin\0\0", 6));
}

// The settings file goes through the one writer of files: a link of its
// name (or of its name in another case) is replaced, never written
// through; a FIFO or a device is refused and left as it was.
// Durable, and as a throwaway directory's file.
TEST_F(Profile, LinksAreReplacedFifosAndDevicesRefused) {
    const std::string sTools = m_sHome + "/Tools", sTarget = m_sHome + "/real.ini";
    const std::string sDevice = m_sHome + "/null";
    enum Held { kLink, kDangling, kOtherCase, kDeviceLink, kFifo, kDevice };
    for (int nCase = 0; nCase < 12; ++nCase) {
        const Held held = static_cast<Held>(nCase % 6);
        const bool bThrowaway = nCase >= 6;
        SCOPED_TRACE(std::to_string(held) + (bThrowaway ? " throwaway" : " durable"));
        kernel::ProfileSkipSyncUnder(bThrowaway ? sTools : "");
        fs::remove_all(sTools);
        fs::create_directories(sTools);
        WriteNative(sTarget, "[MAIN]\r\nk=1\r\n");
        std::string sEntry = m_sIni;
        switch (held) {
        case kLink: fs::create_symlink(sTarget, m_sIni); break;
        case kDangling: fs::create_symlink(m_sHome + "/none.ini", m_sIni); break;
        case kOtherCase:
            sEntry = sTools + "/tobaxil.ini";
            fs::create_symlink(sTarget, sEntry);
            break;
        case kDeviceLink:
            // A device of the test's own (a writer that went through the
            // link would replace it), root only.
            if (mknod(sDevice.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) continue;
            fs::create_symlink(sDevice, m_sIni);
            break;
        case kFifo: ASSERT_EQ(mkfifo(m_sIni.c_str(), 0600), 0); break;
        case kDevice:
            if (mknod(m_sIni.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) continue;  // root only
            break;
        }
        const bool bRefused = held == kFifo || held == kDevice;
        EXPECT_EQ(WritePrivateProfileString("MAIN", "k", "2", kIni), bRefused ? FALSE : TRUE);
        struct stat st;
        ASSERT_EQ(lstat(sEntry.c_str(), &st), 0);
        if (bRefused) {
            EXPECT_TRUE(held == kFifo ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
        } else {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(ReadNative(sEntry), "[MAIN]\r\nk=2\r\n");
        }
        EXPECT_EQ(ReadNative(sTarget), "[MAIN]\r\nk=1\r\n");
        EXPECT_FALSE(NativeExists(m_sHome + "/none.ini"));
        if (held == kDeviceLink) {
            ASSERT_EQ(lstat(sDevice.c_str(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode));
            fs::remove(sDevice);
        }
        int nEntries = 0;
        for (auto& e : fs::directory_iterator(sTools)) nEntries += e.path().filename().string()[0] == '.';
        EXPECT_EQ(nEntries, 0) << "a temporary file was left";
    }
}

// A signal that ends the program while it writes the settings file (held
// at its first byte by the write-pause hook) leaves the earlier file and no
// temporary one.
TEST_F(Profile, SignalWhileWritingLeavesTheEarlierFile) {
    const std::string sTools = m_sHome + "/Tools";
    auto Temporary = [&] {
        for (auto& e : fs::directory_iterator(sTools))
            if (e.path().filename().string().rfind(".TOBAXIL.INI.tmp", 0) == 0) return true;
        return false;
    };
    for (int nSig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) {
        SCOPED_TRACE(strsignal(nSig));
        WriteNative(m_sIni, "[MAIN]\r\nk=1\r\n");
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            DosSetWritePauseAt(0);
            WritePrivateProfileString("MAIN", "k", "2", kIni);
            _exit(0);
        }
        // Polled, not timed: the child, held, never ends by itself.
        int nStatus = 0;
        pid_t nEnded = 0;
        while (!Temporary() && (nEnded = waitpid(pid, &nStatus, WNOHANG)) == 0) usleep(1000);
        ASSERT_EQ(nEnded, 0) << "the write was not held: it made no temporary file";
        kill(pid, nSig);
        ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == nSig) << nStatus;
        EXPECT_EQ(ReadNative(m_sIni), "[MAIN]\r\nk=1\r\n");
        EXPECT_FALSE(Temporary());
    }
}

// A settings file or a drives file that is a FIFO (or a directory) is not
// waited on: it reads as absent, with the defaults, at once.
TEST_F(Profile, FifoOrDirectoryReadsAsAbsent) {
    fs::create_directories(m_sConfig + "/tobaxil");
    for (const bool bFifo : {true, false}) {
        SCOPED_TRACE(bFifo ? "FIFO" : "directory");
        fs::remove_all(m_sIni);
        fs::remove_all(m_sConfig + "/tobaxil/drives.ini");
        if (bFifo) {
            ASSERT_EQ(mkfifo(m_sIni.c_str(), 0600), 0);
            ASSERT_EQ(mkfifo((m_sConfig + "/tobaxil/drives.ini").c_str(), 0600), 0);
        } else {
            fs::create_directories(m_sIni);
            fs::create_directories(m_sConfig + "/tobaxil/drives.ini");
        }
        char sz[16];
        EXPECT_EQ(GetPrivateProfileInt("FONT", "X(dots)", 9, kIni), 9u);
        EXPECT_EQ(GetPrivateProfileString("MAIN", "OutDir", "c:\\", sz, sizeof sz, kIni), 3);
        EXPECT_STREQ(sz, "c:\\");
        std::string sNative;
        ASSERT_TRUE(DosToNative("c:\\tools", sNative));  // the default drives
        EXPECT_EQ(sNative, m_sHome + "/Tools");
    }
}

// A throwaway configuration directory that has gone (the process is ending)
// is not made again by a write on another thread: it would outlive it.
TEST_F(Profile, AThrowawayConfigurationIsNeverMadeAgain) {
    kernel::ProfileTreatDirAsReadOnly(m_sHome + "/Tools");
    kernel::ProfileSkipSyncUnder(m_sConfig);
    fs::create_directories(m_sConfig + "/tobaxil");  // made with the run
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", "1", kIni));
    fs::remove_all(m_sConfig);
    EXPECT_FALSE(WritePrivateProfileString("MAIN", "xWinPos", "2", kIni));
    EXPECT_FALSE(fs::exists(m_sConfig));
    // A configuration of the user's own is made where it is missing.
    kernel::ProfileSkipSyncUnder("");
    EXPECT_TRUE(WritePrivateProfileString("MAIN", "xWinPos", "3", kIni));
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "xWinPos", 0, kIni), 3u);
}
