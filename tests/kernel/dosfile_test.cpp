// DosFopen: DOS paths, text mode CR LF, binary mode, and write failures as
// on a full disk. The calls are written as the program writes them.
#define TOBAXIL_DOS_FOPEN  // fopen is DosFopen here, as in the program's files
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "crt/crt_hooks.h"
#include "kernel_test_env.h"
#include "win16.h"

namespace fs = std::filesystem;
using kerneltest::KernelTest;
using kerneltest::ReadNative;
using kerneltest::WriteNative;

namespace {

// When run as a child with this variable set (a native path), the test
// program writes 11-byte lines to that file until a write fails, reports
// "<lines written> <errno> <fclose result>" beside it and exits: so the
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
    int nClose = fp ? fclose(fp) : -2;
    kerneltest::WriteNative(std::string(pszFile) + ".report",
                            std::to_string(nLines) + " " + std::to_string(nErr) + " " + std::to_string(nClose));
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
    std::string sFile = ReadNative(m_sHome + "/full.bdf");
    ASSERT_EQ((long long)sFile.size(), kLimit);
    for (size_t i = 0; i + 8 <= sFile.size(); i += 8) ASSERT_EQ(sFile.substr(i + 6, 2), "\r\n") << i;
    // Later writes keep failing; closing reports the failure.
    fputs("more\n", fp);
    EXPECT_EQ(fflush(fp), EOF);
    EXPECT_EQ(fclose(fp), EOF);
}

TEST_F(DosFile, FcloseReportsAFailedFinalFlush) {
    FILE* fp = fopen("c:\\small.bdf", "w");
    ASSERT_NE(fp, nullptr);
    DosSetWriteFailAt(5);
    EXPECT_GE(fputs("0123456789\n", fp), 0);  // buffered: no error yet
    EXPECT_EQ(fclose(fp), EOF);
    EXPECT_EQ(ReadNative(m_sHome + "/small.bdf"), "01234");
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
    fclose(fp1);
    fclose(fp2);
    EXPECT_EQ(ReadNative(m_sHome + "/a.bdf"), "abcd");
    EXPECT_EQ(ReadNative(m_sHome + "/b.bdf"), "efij");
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
    int nLines = -1, nErr = -1, nClose = -1;
    report >> nLines >> nErr >> nClose;
    EXPECT_GE(nLines * 12, 1000);  // 11 bytes each, 12 on disk
    EXPECT_LT(nLines, 10000);
    EXPECT_EQ(nErr, ENOSPC);
    EXPECT_EQ(nClose, EOF);
    EXPECT_EQ(ReadNative(sFile).size(), 1000u);
}

// A real full device: the error of the file system reaches the caller.
TEST_F(DosFile, DeviceWithoutSpaceReportsEnospc) {
    if (!kerneltest::NativeExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    FILE* fp = fopen("z:\\dev\\full", "w");
    ASSERT_NE(fp, nullptr);
    int n = 0;
    for (int i = 0; i < 100000 && n >= 0; ++i) n = fprintf(fp, "%02x\n", i & 0xFF);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(fclose(fp), EOF);
}
