// Test fixtures of the KERNEL tests: a private temporary directory that is
// the home directory (drive c:) and holds the configuration directory, and
// small native file helpers.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/dospath.h"

namespace kerneltest {

// Gives each test a directory tree of its own and points the process at it through HOME and
// XDG_CONFIG_HOME. SetUp saves the old state before changing it, and TearDown restores it before
// deleting the tree. The free helpers touch native files directly, so tests can prepare and
// inspect them without the functions under test. A derived fixture that overrides SetUp or
// TearDown has to call the base version.
inline std::string MakeTempDir() {
    const char* pszBase = std::getenv("TOBAXIL_BINARY_DIR");
    std::string sBase = pszBase && *pszBase ? std::string(pszBase) + "/tmp-kernel" : "/tmp";
    std::filesystem::create_directories(sBase);
    std::string sTemplate = sBase + "/kt-XXXXXX";
    std::string s = sTemplate;
    // mkdtemp replaces the XXXXXX in place, so s names the new directory. An empty result reports
    // failure, which SetUp asserts on.
    if (!mkdtemp(s.data())) return {};
    // Symbolic links are resolved so that paths built from the root compare equal, as strings, to
    // paths taken from the working directory.
    return std::filesystem::canonical(s).string();
}

inline std::string ReadNative(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened gives an empty string, just as an empty file does.
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteNative(const std::string& sPath, const std::string& sText) {
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out << sText;
}

inline bool NativeExists(const std::string& sPath) {
    struct stat st;
    return stat(sPath.c_str(), &st) == 0;
}

// Each test gets a fresh home directory (c:) with its configuration below
// it, and the environment and working directory are put back afterwards.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sRoot = MakeTempDir();
        ASSERT_FALSE(m_sRoot.empty());
        m_sHome = m_sRoot + "/home";
        m_sConfig = m_sRoot + "/config";
        std::filesystem::create_directories(m_sHome);
        Save("HOME", m_sOldHome, m_bHadHome);
        Save("XDG_CONFIG_HOME", m_sOldXdg, m_bHadXdg);
        setenv("HOME", m_sHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_sConfig.c_str(), 1);
        m_sOldCwd = std::filesystem::current_path().string();
        DosResetAssignedDrives();
    }
    void TearDown() override {
        // Leaves the tree first, as a test may have made a directory inside it the working
        // directory.
        std::filesystem::current_path(m_sOldCwd);
        Restore("HOME", m_sOldHome, m_bHadHome);
        Restore("XDG_CONFIG_HOME", m_sOldXdg, m_bHadXdg);
        DosResetAssignedDrives();
        std::error_code ec;
        // A test may have taken write permission from a directory, and its entries could then not
        // be removed.
        std::filesystem::permissions(m_sRoot, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
        for (auto& e : std::filesystem::recursive_directory_iterator(m_sRoot, ec))
            if (e.is_directory(ec))
                std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_sRoot, ec);
    }
    // drives.ini of the platform's settings directory.
    void WriteDrivesIni(const std::string& sText) {
        std::filesystem::create_directories(m_sConfig + "/tobaxil");
        WriteNative(m_sConfig + "/tobaxil/drives.ini", sText);
    }

    std::string m_sRoot, m_sHome, m_sConfig;

private:
    static void Save(const char* pszName, std::string& sOld, bool& bHad) {
        const char* p = std::getenv(pszName);
        // Tells an unset variable from an empty one, since sOld is empty for both.
        bHad = p != nullptr;
        sOld = p ? p : "";
    }
    static void Restore(const char* pszName, const std::string& sOld, bool bHad) {
        if (bHad) setenv(pszName, sOld.c_str(), 1);
        else unsetenv(pszName);
    }
    std::string m_sOldHome, m_sOldXdg, m_sOldCwd;
    bool m_bHadHome = false, m_bHadXdg = false;
};

}  // namespace kerneltest
