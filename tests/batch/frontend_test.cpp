// tobaxil-batch as a command-line tool: a font given as a file, the output
// directory made when missing, files named as typed in messages, warnings,
// output that cannot be written, and the private settings directory gone on
// every way out, signals included.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

#include "batch_support.h"
#include "kernel/dospath.h"

extern char** environ;

namespace {

using namespace batchtest;

std::string TestFontDir() {
    const char* psz = std::getenv("FONTCONFIG_FILE");
    return psz ? fs::path(psz).parent_path() / "fonts" : fs::path(BinaryDir()) / "tests" / "fonts";
}

std::string Replace(std::string s, const std::string& sFrom, const std::string& sTo) {
    for (size_t i = 0; (i = s.find(sFrom, i)) != std::string::npos; i += sTo.size()) s.replace(i, sFrom.size(), sTo);
    return s;
}

// A font file fontconfig does not know is realised as an installed one: the
// same glyphs as the installed font it copies, under its own name.
TEST(BatchFrontEnd, TakesAFontFile) {
    TempDir dir;
    const std::string sFixture = ReadAll(fs::path(TestFontDir()) / "tbxtest.bdf");
    ASSERT_FALSE(sFixture.empty());
    const fs::path file = dir.Path() / "other.bdf";
    std::ofstream(file, std::ios::binary) << Replace(sFixture, "TbxFixture", "TbxFileFont");
    RESULT r = RunBatch({"--font=" + file.string(), "--list-fonts"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_NE(r.sOut.find("\nTbxFileFont\n"), std::string::npos) << r.sOut;
    for (const char* pszFont : {"TbxFixture", "FILE"}) {
        const std::string sFont = std::string(pszFont) == "FILE" ? file.string() : pszFont;
        r = RunBatch({"--font=" + sFont, "-x", "8", "-y", "16",
                      "--name=" + std::string(pszFont == sFont ? "inst" : "file"),
                      "--output-dir=" + dir.Path().string()});
        ASSERT_EQ(r.nExit, 0) << r.sErr;
    }
    const std::string sInstalled = ReadAll(dir.Path() / "inst.a16");
    ASSERT_NE(sInstalled.find("TbxFixture"), std::string::npos);
    EXPECT_EQ(Replace(ReadAll(dir.Path() / "file.a16"), "TbxFileFont", "TbxFixture"), sInstalled);
}

// The output directory is made as mkdir -p makes it; messages and the
// summary name the files as the user typed them.
TEST(BatchFrontEnd, MakesTheDirectoryAndNamesFilesAsTyped) {
    TempDir dir;
    const fs::path out = dir.Path() / "new" / "fonts";
    const std::vector<std::string> aArgs = {"--font=IPA Gothic", "--zenkaku-charset=NONE", "--name=ipag"};
    auto args = aArgs;
    args.push_back("--output-dir=" + out.string());
    RESULT r = RunBatch(args);
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "wrote ipag.a18, ipag.r18 in " + out.string() + "\n");
    EXPECT_EQ(r.sErr, "");
    EXPECT_TRUE(fs::exists(out / "ipag.r18"));
    // --quiet: nothing at all.
    args.push_back("--quiet");
    r = RunBatch(args);
    EXPECT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_EQ(r.sOut + r.sErr, "");
    // A file that cannot be opened: one line, the native path first.
    fs::create_directory(out / "ipag.r18.d");
    fs::remove(out / "ipag.r18");
    fs::rename(out / "ipag.r18.d", out / "ipag.r18");
    args = aArgs;
    args.push_back("--output-dir=" + out.string() + "/");
    r = RunBatch(args);
    std::string sDos;
    ASSERT_TRUE(NativeToDos(out.string(), sDos));
    for (char& c : sDos) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));  // as the entry keeps it
    EXPECT_EQ(r.nExit, 1);
    EXPECT_EQ(r.sErr, "tobaxil-batch: can't open '" + out.string() + "/ipag.r18' (" + sDos + "\\ipag.r18)\n");
    EXPECT_EQ(r.sOut, "");
}

TEST(BatchFrontEnd, WarnsOfKanaAndKanjiFilesWithoutShiftJis) {
    TempDir dir;
    RESULT r = RunBatch({"--font=DejaVu Sans", "--hankaku-charset=ANSI", "--zenkaku-charset=SHIFTJIS", "--name=d",
                         "--output-dir=" + dir.Path().string()});
    EXPECT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_EQ(r.sErr,
              "tobaxil-batch: warning: d.r18: the font is realised in character set ANSI, not SHIFTJIS, so its "
              "glyphs are not half-width kana characters\n"
              "tobaxil-batch: warning: d.k18: the font is realised in character set ANSI, not SHIFTJIS, so its "
              "glyphs are not JIS X 0208 characters\n");
    EXPECT_EQ(r.sOut, "wrote d.a18, d.r18, d.k18 in " + dir.Path().string() + "\n");
    // What counts is the set the font is realised in, not the choice: a
    // Japanese font lacking the chosen set is realised in SHIFTJIS.
    for (const char* pszChoice : {"--hankaku-charset=DEFAULT", "--hankaku-charset=OEM"}) {
        r = RunBatch({"--font=IPA Gothic", pszChoice, "--name=i", "--output-dir=" + dir.Path().string()});
        EXPECT_EQ(r.nExit, 0) << r.sErr;
        EXPECT_EQ(r.sErr, "") << pszChoice;
    }
}

// Runs the program with its standard output on a full device.
int RunIntoFullDevice(const std::vector<std::string>& aArgs, std::string& sErr) {
    TempDir dir;
    std::string sCmd = "'" + BatchPath() + "'";
    for (const std::string& s : aArgs) sCmd += " '" + s + "'";
    sCmd += " >/dev/full 2>'" + (dir.Path() / "err").string() + "'";
    int nStatus = std::system(sCmd.c_str());
    sErr = ReadAll(dir.Path() / "err");
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

TEST(BatchFrontEnd, OutputThatCannotBeWrittenFails) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    TempDir dir;
    const std::vector<std::vector<std::string>> kCases = {
        {"--list-fonts"},
        {"--font=IPA Gothic", "--info"},
        {"--font=IPA Gothic", "--settings"},
        // Never a device as the file: a failed write may remove its path.
        {"--font=IPA Gothic", "--preview=" + (dir.Path() / "missing" / "p.png").string()},
        {"--font=IPA Gothic", "--screenshot=" + (dir.Path() / "missing" / "s.png").string()},
        {"--font=IPA Gothic", "--zenkaku-charset=NONE", "--output-dir=" + dir.Path().string()},  // the summary
        {"--help"},
    };
    for (const auto& aArgs : kCases) {
        std::string sErr;
        EXPECT_EQ(RunIntoFullDevice(aArgs, sErr), 1) << aArgs.back();
        EXPECT_EQ(sErr.compare(0, 15, "tobaxil-batch: "), 0) << aArgs.back() << ": " << sErr;
        EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
    }
}

// The private settings directory is gone after a run, however it ends.
TEST(BatchFrontEnd, LeavesNoSettingsDirectoryBehind) {
    TempDir tmp, out;
    const std::string sTmpEnv = "TMPDIR=" + tmp.Path().string();
    for (const auto& aArgs : std::vector<std::vector<std::string>>{
             {"--font=IPA Gothic", "--zenkaku-charset=NONE", "--output-dir=" + out.Path().string()},
             {"--font=IPA Gothic", "--weight=HEAVY"},
             {"--font=IPA Gothic", "--xlfd-alpha=bogus", "--output-dir=" + out.Path().string()},
             {"--list-fonts"}}) {
        RESULT r = RunBatch(aArgs, {sTmpEnv});
        EXPECT_NE(r.nExit, -1);
        EXPECT_TRUE(fs::is_empty(tmp.Path())) << aArgs.back();
    }
    // Killed in the middle of a run: a large font makes the run last.
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        TempDir killedOut;
        std::vector<std::string> aArgv = {BatchPath(), "--font=IPA Gothic",
                                          "-x",        "200",
                                          "-y",        "200",
                                          "--quiet",   "--output-dir=" + killedOut.Path().string()};
        std::vector<char*> argv;
        for (std::string& s : aArgv) argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> aEnv = {sTmpEnv};
        for (char** p = environ; *p; ++p)
            if (std::string(*p).compare(0, 7, "TMPDIR=") != 0) aEnv.emplace_back(*p);
        std::vector<char*> envp;
        for (std::string& s : aEnv) envp.push_back(s.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
        // Until the run has made its private directory and begun its first file.
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool bRunning = false;
        while (!bRunning && std::chrono::steady_clock::now() < tEnd) {
            bRunning = !fs::is_empty(tmp.Path()) && !fs::is_empty(killedOut.Path());
            if (!bRunning) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(pid, nSignal);
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        ASSERT_TRUE(bRunning) << "the run did not begin";
        EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == nSignal) << "signal " << nSignal;
        EXPECT_TRUE(fs::is_empty(tmp.Path())) << "signal " << nSignal;
    }
}

}  // namespace
