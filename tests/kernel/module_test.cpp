// GetModuleFileName: the DOS form of the executable's path, and the settings
// file next to it even when the build path is long.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "kernel_test_env.h"
#include "win16.h"

namespace fs = std::filesystem;
using kerneltest::KernelTest;

namespace {

std::string SelfPath() { return fs::read_symlink("/proc/self/exe").string(); }

// The settings path as the program builds it: drive + directory of the
// module path read into 80 bytes, then "TOBAXIL.INI", in 80 bytes.
std::string SettingsPath(std::string& sModule) {
    char szModule[80], szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szIni[80];
    GetModuleFileName(nullptr, szModule, sizeof szModule);
    sModule = szModule;
    _splitpath(szModule, szDrive, szDir, nullptr, nullptr);
    std::string s = std::string(szDrive) + szDir + "TOBAXIL.INI";
    if (s.size() >= sizeof szIni) return "<too long: " + s + ">";
    return s;
}

// When run as a child with this variable set, the test program reports its
// module path and settings path to the named file and exits.
const char* kReportVar = "TOBAXIL_MODULE_REPORT";

[[maybe_unused]] const bool kChildReport = [] {
    const char* pszReport = std::getenv(kReportVar);
    if (!pszReport) return false;
    std::string sModule;
    std::string sIni = SettingsPath(sModule);
    std::string sNative;
    if (!DosToNative(sIni.c_str(), sNative)) sNative = "<unmapped>";
    kerneltest::WriteNative(pszReport, sModule + "\n" + sIni + "\n" + sNative + "\n");
    _exit(0);
}();

}  // namespace

class ModuleFileName : public KernelTest {};

TEST_F(ModuleFileName, IsTheDosFormOfTheExecutable) {
    char sz[_MAX_PATH];
    int n = GetModuleFileName(nullptr, sz, sizeof sz);
    ASSERT_GT(n, 3);
    EXPECT_EQ(n, (int)std::strlen(sz));
    EXPECT_EQ(sz[1], ':');
    std::string sNative;
    ASSERT_TRUE(DosToNative(sz, sNative));
    EXPECT_EQ(sNative, SelfPath());
}

TEST_F(ModuleFileName, SettingsFileIsBesideTheExecutable) {
    std::string sModule;
    std::string sIni = SettingsPath(sModule);
    std::string sNative;
    ASSERT_TRUE(DosToNative(sIni.c_str(), sNative)) << sIni;
    EXPECT_EQ(sNative, fs::path(SelfPath()).parent_path().string() + "/TOBAXIL.INI");
}

TEST_F(ModuleFileName, SmallBufferGetsADriveOfItsOwn) {
    std::string sName = fs::path(SelfPath()).filename().string();
    char sz[20];
    std::memset(sz, 'G', sizeof sz);
    int n = GetModuleFileName(nullptr, sz, sizeof sz);
    EXPECT_EQ(n, (int)std::strlen(sz));
    EXPECT_LE(n, 19);
    // "<letter>:\<name>", cut only in the name.
    EXPECT_EQ(std::string(sz, 3), "y:\\");
    EXPECT_EQ(std::string(sz + 3), sName.substr(0, 16));
    std::string sNative;
    ASSERT_TRUE(DosToNative("y:\\TOBAXIL.INI", sNative));
    EXPECT_EQ(sNative, fs::path(SelfPath()).parent_path().string() + "/TOBAXIL.INI");
}

TEST_F(ModuleFileName, BadBuffers) {
    char sz[4] = "abc";
    EXPECT_EQ(GetModuleFileName(nullptr, sz, 0), 0);
    EXPECT_STREQ(sz, "abc");
    EXPECT_EQ(GetModuleFileName(nullptr, nullptr, 80), 0);
    EXPECT_EQ(GetModuleFileName(nullptr, sz, 1), 0);
    EXPECT_STREQ(sz, "");
}

// Runs a copy of this program, placed in sDir under sName, and returns what
// it reports: module path, settings path, and the settings file's native path.
static std::vector<std::string> RunCopyIn(const std::string& sRoot, const std::string& sDir, const std::string& sName) {
    fs::create_directories(sDir);
    std::string sCopy = sDir + "/" + sName;
    std::error_code ec;
    fs::create_hard_link(SelfPath(), sCopy, ec);
    if (ec) fs::copy_file(SelfPath(), sCopy, ec);
    if (ec) return {"<cannot copy: " + ec.message() + ">"};
    std::string sReport = sRoot + "/report.txt";
    fs::remove(sReport, ec);
    pid_t pid = fork();
    if (pid < 0) return {"<fork failed>"};
    if (pid == 0) {
        setenv(kReportVar, sReport.c_str(), 1);
        execl(sCopy.c_str(), sCopy.c_str(), (char*)nullptr);
        _exit(127);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) return {"<child failed>"};
    std::istringstream report(kerneltest::ReadNative(sReport));
    std::vector<std::string> lines;
    for (std::string s; std::getline(report, s);) lines.push_back(s);
    return lines;
}

// A copy of this program in a deep directory: its settings file must still
// be found beside it through the 80-byte buffers of the program.
TEST_F(ModuleFileName, LongBuildPathKeepsTheSettingsFileBesideTheExecutable) {
    std::string sDeep = m_sRoot + "/a-rather-long-build-directory-name/with/several/levels/of/nesting/bin";
    std::vector<std::string> report = RunCopyIn(m_sRoot, sDeep, "test_kernel_copy");
    ASSERT_EQ(report.size(), 3u) << report[0];
    EXPECT_EQ(report[0], "y:\\test_kernel_copy");
    EXPECT_EQ(report[1], "y:\\TOBAXIL.INI");
    EXPECT_EQ(report[2], sDeep + "/TOBAXIL.INI");
}

// The directory of the DOS form may hold 65 bytes, back-slashes included.
TEST_F(ModuleFileName, DirectoryOf65BytesIsKeptAnd66GetsADrive) {
    for (size_t nDosDir : {65u, 66u}) {
        // A native directory of n - 1 bytes has the DOS form "\...\" of n on z:.
        size_t nNative = nDosDir - 1;
        if (m_sRoot.size() + 2 > nNative) GTEST_SKIP() << "temporary directory too long: " << m_sRoot;
        std::string sDir = m_sRoot + "/" + std::string(nNative - m_sRoot.size() - 1, 'd');
        std::vector<std::string> report = RunCopyIn(m_sRoot, sDir, "tk");
        ASSERT_EQ(report.size(), 3u) << report[0];
        std::string sDosDir = sDir;
        std::replace(sDosDir.begin(), sDosDir.end(), '/', '\\');
        if (nDosDir == 65) {
            EXPECT_EQ(report[0], "z:" + sDosDir + "\\tk");
            EXPECT_EQ(report[1], "z:" + sDosDir + "\\TOBAXIL.INI");
            EXPECT_EQ(report[1].size(), 78u);
        } else {
            EXPECT_EQ(report[0], "y:\\tk");
        }
        EXPECT_EQ(report[2], sDir + "/TOBAXIL.INI");
    }
}
