// The PCF job: bdftopcf's output gzipped in the process, written as
// NAME.pcf.gz through the safe writer, with no gzip program on PATH.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/tools.h"

namespace fs = std::filesystem;
using namespace fontexport;

namespace {

std::string ReadAll(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Gunzip(const std::string& s) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    std::string sOut(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    z.avail_in = (uInt)s.size();
    z.next_out = reinterpret_cast<Bytef*>(sOut.data());
    z.avail_out = (uInt)sOut.size();
    int n = inflate(&z, Z_FINISH);
    sOut.resize(z.total_out);
    inflateEnd(&z);
    return n == Z_STREAM_END ? sOut : "";
}

// PATH holding only bdftopcf (a link to the installed one), for the
// runner's lifetime.
class OnlyBdftopcf {
public:
    explicit OnlyBdftopcf(const std::string& sDir) : m_sOld(std::getenv("PATH") ? std::getenv("PATH") : "") {
        fs::create_directories(sDir);
        for (const char* psz : {"/usr/bin/bdftopcf", "/bin/bdftopcf"})
            if (fs::exists(psz)) {
                fs::create_symlink(psz, sDir + "/bdftopcf");
                break;
            }
        setenv("PATH", sDir.c_str(), 1);
    }
    ~OnlyBdftopcf() { setenv("PATH", m_sOld.c_str(), 1); }

private:
    std::string m_sOld;
};

class PcfJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        char sz[] = "/tmp/tobaxil-tools-test.XXXXXX";
        ASSERT_TRUE(mkdtemp(sz));
        m_sDir = sz;
        if (!fs::exists("/usr/bin/bdftopcf")) GTEST_SKIP() << "bdftopcf is not installed (xfonts-utils)";
    }
    void TearDown() override { fs::remove_all(m_sDir); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> a;
        for (const auto& e : fs::directory_iterator(m_sDir + "/out")) a.push_back(e.path().filename().string());
        std::sort(a.begin(), a.end());
        return a;
    }
    std::string m_sDir;
};

TEST_F(PcfJobTest, GzipsBdftopcfOutputWithoutGzipProgram) {
    const std::string sOut = m_sDir + "/out";
    fs::create_directories(sOut);
    fs::copy_file(std::string(TOBAXIL_TEST_SOURCE_DIR) + "/tests/fonts/tbxtest.bdf", sOut + "/t.bdf");
    // What bdftopcf makes of the file, as the reference.
    ASSERT_TRUE(std::system(("bdftopcf -o '" + m_sDir + "/t.pcf' '" + sOut + "/t.bdf'").c_str()) == 0);
    std::vector<std::string> aMade;
    std::string sError;
    {
        OnlyBdftopcf path(m_sDir + "/bin");
        TOOL_RUNNER runner;
        runner.Start(PcfJob(sOut + "/t.bdf", PcfName(sOut + "/t.bdf")));
        ASSERT_TRUE(runner.Wait(aMade, sError)) << sError;
    }
    ASSERT_EQ(aMade, std::vector<std::string>{sOut + "/t.pcf.gz"});
    const std::string sGz = ReadAll(sOut + "/t.pcf.gz");
    // A gzip member with no name and no time stamp, as gzip -n writes.
    ASSERT_GE(sGz.size(), 18u);
    EXPECT_EQ((unsigned char)sGz[0], 0x1f);
    EXPECT_EQ((unsigned char)sGz[1], 0x8b);
    EXPECT_EQ(sGz[3], 0) << "flags: no name, no comment";
    EXPECT_EQ(sGz.substr(4, 4), std::string(4, '\0')) << "time stamp";
    EXPECT_EQ(Gunzip(sGz), ReadAll(m_sDir + "/t.pcf"));
    // No temporary file is left beside it.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"t.bdf", "t.pcf.gz"}));
}

TEST_F(PcfJobTest, BdftopcfFailureWritesNothing) {
    const std::string sOut = m_sDir + "/out";
    fs::create_directories(sOut);
    std::ofstream(sOut + "/bad.bdf") << "STARTFONT 2.1\nthis is no BDF file\n";
    std::ofstream(sOut + "/bad.pcf.gz") << "earlier";
    std::vector<std::string> aMade;
    std::string sError;
    TOOL_RUNNER runner;
    runner.Start(PcfJob(sOut + "/bad.bdf", PcfName(sOut + "/bad.bdf")));
    EXPECT_FALSE(runner.Wait(aMade, sError));
    EXPECT_NE(sError.find("bdftopcf failed"), std::string::npos) << sError;
    EXPECT_TRUE(aMade.empty());
    // The earlier file keeps what it had, and nothing else is left.
    EXPECT_EQ(ReadAll(sOut + "/bad.pcf.gz"), "earlier");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"bad.bdf", "bad.pcf.gz"}));
}

}  // namespace
