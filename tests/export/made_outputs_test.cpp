// The install takes the bytes the export wrote, never the file of that
// name as it is now: another run may have replaced it since.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "export/install.h"
#include "export/made_outputs.h"

using namespace fontexport;

namespace {

// Files are installed from a temporary home and the result compared with what the run noted, not
// with what lies on disk. KeepMadeOutputs switches on a record shared by the whole process,
// NoteMadeOutput fills it by path, and InstallFonts looks there. Keeping must therefore be on
// before anything is noted, and each test turns it off at its end.
std::string ReadAll(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next call.
void WriteAll(const std::string& sPath, const std::string& s) { std::ofstream(sPath, std::ios::binary) << s; }

struct Home {
    std::string s;
    Home() {
        char sz[] = "/tmp/tobaxil-made-test.XXXXXX";
        s = mkdtemp(sz) ? sz : "";
        std::filesystem::create_directories(s + "/out");
    }
    ~Home() {
        // The error code form keeps remove_all from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(s, ec);
    }
    XDG_DIRS Dirs() const { return {s + "/.local/share", s + "/.config", s + "/.cache", s}; }
};

}  // namespace

TEST(MadeOutputs, TheInstallTakesTheBytesTheRunWrote) {
    Home home;
    ASSERT_FALSE(home.s.empty());
    const std::string sOtb = home.s + "/out/ipag.u18.otb";
    KeepMadeOutputs(true);
    NoteMadeOutput(sOtb, "the run's own bytes");
    WriteAll(sOtb, "another run's bytes");  // put in its place after the rename
    std::string sReport, sError;
    ASSERT_TRUE(InstallFonts(home.Dirs(), "ipag", {}, {sOtb}, sReport, sError)) << sError;
    EXPECT_EQ(ReadAll(FontDir(home.Dirs()) + "/otb/ipag.u18.otb"), "the run's own bytes");
    KeepMadeOutputs(false);
    // Turning the keeping off also forgets what was noted, so nothing reaches the next test.
    EXPECT_EQ(MadeOutput(sOtb), nullptr);
}

TEST(MadeOutputs, AFileTheRunDidNotWriteIsNotInstalled) {
    Home home;
    const std::string sOtb = home.s + "/out/ipag.u18.otb";
    WriteAll(sOtb, "bytes of no run");
    // Keeping is on but nothing is noted, so the file's mere presence must not be enough.
    KeepMadeOutputs(true);
    std::string sReport, sError;
    EXPECT_FALSE(InstallFonts(home.Dirs(), "ipag", {}, {sOtb}, sReport, sError));
    EXPECT_NE(sError.find("was not made by this run"), std::string::npos) << sError;
    EXPECT_FALSE(std::filesystem::exists(FontDir(home.Dirs()) + "/otb/ipag.u18.otb"));
    KeepMadeOutputs(false);
}
