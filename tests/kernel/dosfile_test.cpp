// DosFopen: DOS paths, text mode CR LF, binary mode, and write failures as
// on a full disk. The calls are written as the program writes them.
#define TOBAXIL_DOS_FOPEN  // fopen is DosFopen here, as in the program's files
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "crt/crt_hooks.h"
#include "kernel_test_env.h"
#include "win16.h"

namespace fs = std::filesystem;
using kerneltest::KernelTest;
using kerneltest::ReadNative;
using kerneltest::WriteNative;

namespace {

// The temporary files that "w" streams keep in sDir for sName.
std::vector<std::string> TempFilesOf(const std::string& sDir, const std::string& sName) {
    std::vector<std::string> a;
    for (const auto& e : fs::directory_iterator(sDir)) {
        const std::string s = e.path().filename().string();
        if (s.rfind("." + sName + ".tmp", 0) == 0) a.push_back(e.path().string());
    }
    return a;
}

// What the one temporary file of sName holds ("" when there is none).
std::string TempContents(const std::string& sDir, const std::string& sName) {
    std::vector<std::string> a = TempFilesOf(sDir, sName);
    return a.size() == 1 ? ReadNative(a[0]) : std::string();
}

// When run as a child with this variable set (a native path), the test
// program writes 11-byte lines to that file until a write fails, reports
// "<lines written> <errno> <fclose result> <bytes reached>" beside it and
// exits: so the
// environment variable TOBAXIL_WRITE_FAIL_AT is tested on a whole process.
const char* kChildVar = "TOBAXIL_CRT_CHILD_FILE";

[[maybe_unused]] const bool kChildWriter = [] {
    const char* pszFile = std::getenv(kChildVar);
    if (!pszFile) return false;
    FILE* fp = fopen(pszFile, "w");
    int nLines = 0, nErr = 0;
    if (fp) {
        for (; nLines < 10000; ++nLines) {
            if (fprintf(fp, "%010d\n", nLines) < 0) {
                nErr = errno;
                break;
            }
        }
    }
    const std::string sPath = pszFile;
    const size_t iSlash = sPath.rfind('/');
    const size_t nReached = TempContents(sPath.substr(0, iSlash), sPath.substr(iSlash + 1)).size();
    int nClose = fp ? fclose(fp) : -2;
    kerneltest::WriteNative(sPath + ".report", std::to_string(nLines) + " " + std::to_string(nErr) + " " +
                                                   std::to_string(nClose) + " " + std::to_string(nReached));
    _exit(0);
}();

}  // namespace

class DosFile : public KernelTest {
protected:
    void TearDown() override {
        DosSetWriteFailAt(-1);
        KernelTest::TearDown();
    }
};

TEST_F(DosFile, TextModeWritesCrLf) {
    FILE* fp = fopen("c:\\OUT.BDF", "w");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fprintf(fp, "STARTFONT 2.1\n%s\n", "ENDFONT"), 22);
    EXPECT_GE(fputs("a\n\nb", fp), 0);
    EXPECT_EQ(fclose(fp), 0);
    EXPECT_EQ(ReadNative(m_sHome + "/OUT.BDF"), "STARTFONT 2.1\r\nENDFONT\r\na\r\n\r\nb");
}

// Lines of every length from none to a hundred bytes, short among long
// ones, and short lines only (a font's bitmap rows at small sizes), each in
// one write of several of the stream's pieces and byte by byte.
TEST_F(DosFile, TextModeWritesCrLfForLinesOfEveryLength) {
    for (int nLongest : {100, 9}) {
        std::string sText, sExpected;
        for (int nRound = 0; nRound < 300; ++nRound)
            for (int n : {0, 1, 7, 8, 9, 100, 3, 63, 64, 65, 2, 31}) {
                std::string sLine((size_t)((n + nRound) % (nLongest + 1)), (char)('a' + nRound % 26));
                sText += sLine + "\n";
                sExpected += sLine + "\r\n";
            }
        sText += "no newline at the end";
        sExpected += "no newline at the end";
        ASSERT_GT(sText.size(), 16384u);
        for (bool bByteByByte : {false, true}) {
            FILE* fp = fopen("c:\\LINES.BDF", "w");
            ASSERT_NE(fp, nullptr);
            if (bByteByByte) {
                for (char c : sText) ASSERT_NE(fputc(c, fp), EOF);
            } else {
                ASSERT_EQ(fwrite(sText.data(), 1, sText.size(), fp), sText.size());
            }
            ASSERT_EQ(fclose(fp), 0);
            const std::string sFile = ReadNative(m_sHome + "/LINES.BDF");
            const size_t nSame =
                (size_t)(std::mismatch(sFile.begin(), sFile.end(), sExpected.begin(), sExpected.end()).first -
                         sFile.begin());
            EXPECT_TRUE(sFile == sExpected)
                << "lines up to " << nLongest << " bytes, " << (bByteByByte ? "byte by byte" : "at once")
                << ": the first difference at byte " << nSame;
        }
    }
}

TEST_F(DosFile, TextModeReadsCrLfAsLf) {
    // Many lines, so that CR LF pairs fall across stdio's buffer boundaries.
    std::string sRaw, sExpected;
    for (int i = 0; i < 5000; ++i) {
        sRaw += "line " + std::to_string(i) + "\r\n";
        sExpected += "line " + std::to_string(i) + "\n";
    }
    sRaw += "lone\rcr\rend\r";
    sExpected += "lone\rcr\rend\r";
    WriteNative(m_sHome + "/in.txt", sRaw);
    FILE* fp = fopen("C:\\IN.TXT", "r");
    ASSERT_NE(fp, nullptr);
    std::string sRead;
    int c;
    while ((c = fgetc(fp)) != EOF) sRead += (char)c;
    EXPECT_EQ(sRead, sExpected);
    EXPECT_EQ(fclose(fp), 0);
}

TEST_F(DosFile, BinaryModeIsUntouched) {
    FILE* fp = fopen("c:\\bin.dat", "wb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fwrite("a\nb\r\n", 1, 5, fp), 5u);
    EXPECT_EQ(fclose(fp), 0);
    EXPECT_EQ(ReadNative(m_sHome + "/bin.dat"), "a\nb\r\n");
    fp = fopen("c:\\bin.dat", "rb");
    ASSERT_NE(fp, nullptr);
    char buf[8] = {};
    EXPECT_EQ(fread(buf, 1, 8, fp), 5u);
    EXPECT_EQ(std::string(buf, 5), "a\nb\r\n");
    fclose(fp);
}

TEST_F(DosFile, ModesReplaceAppendAndUpdate) {
    WriteNative(m_sHome + "/f.txt", "old contents");
    FILE* fp = fopen("c:\\f.txt", "w");
    ASSERT_NE(fp, nullptr);
    fputs("one\n", fp);
    fclose(fp);
    EXPECT_EQ(ReadNative(m_sHome + "/f.txt"), "one\r\n");
    fp = fopen("c:\\F.TXT", "a");
    ASSERT_NE(fp, nullptr);
    fputs("two\n", fp);
    fclose(fp);
    EXPECT_EQ(ReadNative(m_sHome + "/f.txt"), "one\r\ntwo\r\n");
    fp = fopen("c:\\f.txt", "r+b");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fgetc(fp), 'o');
    EXPECT_EQ(fseek(fp, 0, SEEK_SET), 0);
    fputc('O', fp);
    fclose(fp);
    EXPECT_EQ(ReadNative(m_sHome + "/f.txt"), "One\r\ntwo\r\n");
    // Reading in text mode after a seek back to the start.
    fp = fopen("c:\\f.txt", "r");
    ASSERT_NE(fp, nullptr);
    char line[16];
    ASSERT_NE(fgets(line, sizeof line, fp), nullptr);
    EXPECT_STREQ(line, "One\n");
    rewind(fp);
    ASSERT_NE(fgets(line, sizeof line, fp), nullptr);
    EXPECT_STREQ(line, "One\n");
    fclose(fp);
}

TEST_F(DosFile, MixedCaseDirectoryIsReached) {
    fs::create_directories(m_sHome + "/Fonts/Out");
    FILE* fp = fopen("c:\\fonts\\out\\nonamea16.bdf", "w");
    ASSERT_NE(fp, nullptr);
    fclose(fp);
    EXPECT_TRUE(kerneltest::NativeExists(m_sHome + "/Fonts/Out/nonamea16.bdf"));
}

TEST_F(DosFile, NativePathOfADosPath) {
    fs::create_directories(m_sHome + "/Fonts/Out");
    char sz[300];
    ASSERT_TRUE(DosNativePath("c:\\fonts\\out\\ipag.a18", sz, sizeof(sz)));
    EXPECT_EQ(m_sHome + "/Fonts/Out/ipag.a18", std::string(sz));
    // Too small a buffer, a bad drive: FALSE with an empty result.
    EXPECT_FALSE(DosNativePath("c:\\fonts\\out\\ipag.a18", sz, (int)m_sHome.size()));
    EXPECT_STREQ("", sz);
    EXPECT_FALSE(DosNativePath("q:\\f", sz, sizeof(sz)));
    EXPECT_STREQ("", sz);
}

TEST_F(DosFile, OpenFailuresGiveNull) {
    EXPECT_EQ(fopen("c:\\missing\\dir\\f.bdf", "w"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(fopen("c:\\missing.txt", "r"), nullptr);
    EXPECT_EQ(fopen("q:\\f.bdf", "w"), nullptr);
    EXPECT_EQ(fopen("c:\\", "w"), nullptr);
    EXPECT_EQ(fopen("c:\\f", "x"), nullptr);
    EXPECT_EQ(fopen(nullptr, "w"), nullptr);
}

// Writes lines through fprintf until one fails; returns the bytes that the
// successful calls wrote (as "\n", before translation) and the failing call.
static int WriteUntilFailure(FILE* fp, long long& nWrittenOk, int& nCalls) {
    nWrittenOk = 0;
    for (nCalls = 1; nCalls <= 100000; ++nCalls) {
        int n = fprintf(fp, "%02x%02x%02x\n", nCalls & 0xFF, 0x5A, 0xA5);
        if (n < 0) return n;
        nWrittenOk += n;
    }
    return 0;
}

TEST_F(DosFile, WriteFailsAtTheChosenByteAsOnAFullDisk) {
    const long long kLimit = 10000;
    FILE* fp = fopen("c:\\full.bdf", "w");
    ASSERT_NE(fp, nullptr);
    DosSetWriteFailAt(kLimit);
    long long nOk = 0;
    int nCalls = 0;
    errno = 0;
    EXPECT_EQ(WriteUntilFailure(fp, nOk, nCalls), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(ferror(fp));
    // The failure surfaces only once the limit has been reached (lines of
    // 7 bytes reach the file as 8) and within one stdio buffer of it.
    EXPECT_GE(nOk / 7 * 8, kLimit - 8);
    EXPECT_LE(nOk / 7 * 8, kLimit + 2 * BUFSIZ + 8192);
    // Everything before the limit reached the file, nothing after it.
    std::string sFile = TempContents(m_sHome, "full.bdf");
    ASSERT_EQ((long long)sFile.size(), kLimit);
    for (size_t i = 0; i + 8 <= sFile.size(); i += 8) ASSERT_EQ(sFile.substr(i + 6, 2), "\r\n") << i;
    // Later writes keep failing; closing reports the failure.
    fputs("more\n", fp);
    EXPECT_EQ(fflush(fp), EOF);
    EXPECT_EQ(fclose(fp), EOF);
    // The failed file neither took the name nor stayed as a temporary file.
    EXPECT_FALSE(kerneltest::NativeExists(m_sHome + "/full.bdf"));
    EXPECT_TRUE(TempFilesOf(m_sHome, "full.bdf").empty());
}

TEST_F(DosFile, FcloseReportsAFailedFinalFlush) {
    WriteNative(m_sHome + "/small.bdf", "earlier");
    FILE* fp = fopen("c:\\small.bdf", "w");
    ASSERT_NE(fp, nullptr);
    DosSetWriteFailAt(5);
    EXPECT_GE(fputs("0123456789\n", fp), 0);  // buffered: no error yet
    EXPECT_EQ(fclose(fp), EOF);
    EXPECT_EQ(ReadNative(m_sHome + "/small.bdf"), "earlier");
    EXPECT_TRUE(TempFilesOf(m_sHome, "small.bdf").empty());
}

TEST_F(DosFile, LimitCountsOverAllStreamsFromTheCall) {
    FILE* fp1 = fopen("c:\\a.bdf", "wb");
    FILE* fp2 = fopen("c:\\b.bdf", "wb");
    ASSERT_NE(fp1, nullptr);
    ASSERT_NE(fp2, nullptr);
    DosSetWriteFailAt(6);
    fputs("abcd", fp1);
    EXPECT_EQ(fflush(fp1), 0);
    fputs("efgh", fp2);
    EXPECT_EQ(fflush(fp2), EOF);
    DosSetWriteFailAt(-1);
    fputs("ij", fp2);
    EXPECT_EQ(fflush(fp2), 0);  // the hook is off again
    EXPECT_EQ(TempContents(m_sHome, "b.bdf"), "efij");
    EXPECT_EQ(fclose(fp1), 0);
    EXPECT_EQ(fclose(fp2), EOF);  // it failed once: not kept
    EXPECT_EQ(ReadNative(m_sHome + "/a.bdf"), "abcd");
    EXPECT_FALSE(kerneltest::NativeExists(m_sHome + "/b.bdf"));
}

TEST_F(DosFile, LimitOfZeroFailsTheFirstByte) {
    FILE* fp = fopen("c:\\zero.bdf", "w");
    ASSERT_NE(fp, nullptr);
    DosSetWriteFailAt(0);
    fputs("x", fp);
    EXPECT_EQ(fflush(fp), EOF);
    EXPECT_EQ(fclose(fp), EOF);
    EXPECT_EQ(ReadNative(m_sHome + "/zero.bdf"), "");
}

TEST_F(DosFile, EnvironmentVariableSetsTheLimitForAWholeProcess) {
    std::string sFile = m_sRoot + "/env.bdf";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv(kChildVar, sFile.c_str(), 1);
        setenv("TOBAXIL_WRITE_FAIL_AT", "1000", 1);
        execl("/proc/self/exe", "child", (char*)nullptr);
        _exit(127);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    std::istringstream report(ReadNative(sFile + ".report"));
    int nLines = -1, nErr = -1, nClose = -1, nReached = -1;
    report >> nLines >> nErr >> nClose >> nReached;
    EXPECT_GE(nLines * 12, 1000);  // 11 bytes each, 12 on disk
    EXPECT_LT(nLines, 10000);
    EXPECT_EQ(nErr, ENOSPC);
    EXPECT_EQ(nClose, EOF);
    EXPECT_EQ(nReached, 1000);
    EXPECT_FALSE(kerneltest::NativeExists(sFile));
}

// A real full file system (a small tmpfs, where this machine lets the test
// mount one): the error of the file system reaches the caller, and the
// earlier file of the name stays whole.
TEST_F(DosFile, FullFileSystemReportsEnospcAndKeepsTheEarlierFile) {
    const std::string sMount = m_sRoot + "/small";
    fs::create_directories(sMount);
    if (mount("tmpfs", sMount.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    const std::string sEarlier(20000, 'e');
    WriteNative(sMount + "/f.bdf", sEarlier);
    FILE* fp = fopen(("z:" + sMount + "/f.bdf").c_str(), "w");
    ASSERT_NE(fp, nullptr);
    int n = 0;
    for (int i = 0; i < 100000 && n >= 0; ++i) n = fprintf(fp, "%02x\n", i & 0xFF);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(fclose(fp), EOF);
    EXPECT_EQ(ReadNative(sMount + "/f.bdf"), sEarlier);
    EXPECT_TRUE(TempFilesOf(sMount, "f.bdf").empty());
    umount(sMount.c_str());
}

// A name that is a device or a FIFO is never written through, nor replaced.
TEST_F(DosFile, DevicesAndFifosAreNotOpenedForWriting) {
    if (kerneltest::NativeExists("/dev/full")) {
        EXPECT_EQ(fopen("z:\\dev\\full", "w"), nullptr);
        EXPECT_EQ(errno, EEXIST);
    }
    ASSERT_EQ(mkfifo((m_sHome + "/pipe.a16").c_str(), 0600), 0);
    EXPECT_EQ(fopen("c:\\pipe.a16", "w"), nullptr);  // at once, not blocked
    struct stat st;
    ASSERT_EQ(lstat((m_sHome + "/pipe.a16").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(TempFilesOf(m_sHome, "pipe.a16").empty());
}

// "w" gives the name a new entry only at a successful fclose; a link of the
// name (as typed or a case variant, dangling or not) is replaced, its
// target never written.
TEST_F(DosFile, ReplacesLinksOfTheNameInsteadOfFollowingThem) {
    fs::create_directories(m_sRoot + "/outside");
    WriteNative(m_sRoot + "/outside/target", "target");
    struct CASE {
        const char* pszLink;  // the entry in c:\ (a link)
        const char* pszOpen;  // the name given to fopen
        bool bDangling;
    } aCases[] = {
        {"t.a18", "c:\\t.a18", false},
        {"u.a18", "c:\\U.A18", false},
        {"v.a18", "c:\\v.a18", true},
    };
    for (const CASE& c : aCases) {
        SCOPED_TRACE(c.pszOpen);
        const std::string sLink = m_sHome + "/" + c.pszLink;
        fs::create_symlink(c.bDangling ? m_sRoot + "/outside/none" : m_sRoot + "/outside/target", sLink);
        FILE* fp = fopen(c.pszOpen, "w");
        ASSERT_NE(fp, nullptr);
        fputs("new\n", fp);
        EXPECT_TRUE(fs::is_symlink(sLink));  // not yet replaced
        EXPECT_EQ(fclose(fp), 0);
        EXPECT_FALSE(fs::is_symlink(sLink));
        EXPECT_EQ(ReadNative(sLink), "new\r\n");
        EXPECT_EQ(ReadNative(m_sRoot + "/outside/target"), "target");
        EXPECT_FALSE(kerneltest::NativeExists(m_sRoot + "/outside/none"));
        EXPECT_TRUE(TempFilesOf(m_sHome, c.pszLink).empty());
    }
}

TEST_F(DosFile, ReplacementKeepsThePermissionsOfTheEarlierFile) {
    WriteNative(m_sHome + "/ro.a16", "earlier");
    ASSERT_EQ(chmod((m_sHome + "/ro.a16").c_str(), 0640), 0);
    FILE* fp = fopen("c:\\ro.a16", "w");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fclose(fp), 0);
    struct stat st;
    ASSERT_EQ(stat((m_sHome + "/ro.a16").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 0);
}

// A large earlier file is freed apart from the rename; nothing of it stays
// (its extra link goes soon after), and a large file written in pieces of
// megabytes (synced on the way) reads back whole.
TEST_F(DosFile, LargeFilesReplaceAndAreReplacedWhole) {
    const std::string sBig(20 << 20, 'x');
    FILE* fp = fopen("c:\\big.k99", "wb");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(fwrite(sBig.data(), 1, sBig.size(), fp), sBig.size());
    EXPECT_EQ(fclose(fp), 0);
    EXPECT_EQ(ReadNative(m_sHome + "/big.k99"), sBig);
    fp = fopen("c:\\big.k99", "w");
    ASSERT_NE(fp, nullptr);
    fputs("new\n", fp);
    EXPECT_EQ(fclose(fp), 0);
    EXPECT_EQ(ReadNative(m_sHome + "/big.k99"), "new\r\n");
    for (int i = 0; i < 500 && !TempFilesOf(m_sHome, "big.k99").empty(); ++i) usleep(10000);
    EXPECT_TRUE(TempFilesOf(m_sHome, "big.k99").empty());
}

TEST_F(DosFile, DiscardedStreamKeepsTheEarlierFile) {
    WriteNative(m_sHome + "/keep.k16", "earlier");
    FILE* fp = fopen("c:\\keep.k16", "w");
    ASSERT_NE(fp, nullptr);
    fputs("partial\n", fp);
    fflush(fp);
    EXPECT_EQ(DosFdiscard(fp), 0);
    EXPECT_EQ(ReadNative(m_sHome + "/keep.k16"), "earlier");
    EXPECT_TRUE(TempFilesOf(m_sHome, "keep.k16").empty());
    // A name without an earlier file stays absent.
    fp = fopen("c:\\none.k16", "w");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(DosFdiscard(fp), 0);
    EXPECT_FALSE(kerneltest::NativeExists(m_sHome + "/none.k16"));
}

// A temporary file whose writer was killed is removed by the next writer of
// the name; one whose writer lives (its lock held) is left alone.
TEST_F(DosFile, NextWriterRemovesLeftoversOfKilledWritersOnly) {
    WriteNative(m_sHome + "/.x.a16.tmpAbC123", "killed");
    WriteNative(m_sHome + "/.x.a16.tmpAbC123.keep", "not ours");
    FILE* fpLive = fopen("c:\\x.a16", "w");
    ASSERT_NE(fpLive, nullptr);
    EXPECT_FALSE(kerneltest::NativeExists(m_sHome + "/.x.a16.tmpAbC123"));
    EXPECT_TRUE(kerneltest::NativeExists(m_sHome + "/.x.a16.tmpAbC123.keep"));
    fputs("first\n", fpLive);
    FILE* fpSecond = fopen("c:\\x.a16", "w");
    ASSERT_NE(fpSecond, nullptr);
    fputs("second\n", fpSecond);
    EXPECT_EQ(TempFilesOf(m_sHome, "x.a16").size(), 3u);  // two live ones, and .keep
    EXPECT_EQ(fclose(fpLive), 0);
    EXPECT_EQ(fclose(fpSecond), 0);
    EXPECT_EQ(ReadNative(m_sHome + "/x.a16"), "second\r\n");
}
