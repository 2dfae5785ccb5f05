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
#include "resources/resource.h"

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
    // By name, by --font=FILE, and as the one operand (as otf2bdf takes it).
    const std::vector<std::pair<std::string, std::string>> kWays = {
        {"inst", "--font=TbxFixture"}, {"file", "--font=" + file.string()}, {"bare", file.string()}};
    for (const auto& [sName, sFont] : kWays) {
        r = RunBatch({sFont, "-x", "8", "-y", "16", "--name=" + sName, "--output-dir=" + dir.Path().string()});
        ASSERT_EQ(r.nExit, 0) << r.sErr;
    }
    const std::string sInstalled = ReadAll(dir.Path() / "inst.a16");
    ASSERT_NE(sInstalled.find("TbxFixture"), std::string::npos);
    EXPECT_EQ(Replace(ReadAll(dir.Path() / "file.a16"), "TbxFileFont", "TbxFixture"), sInstalled);
    EXPECT_EQ(Replace(ReadAll(dir.Path() / "bare.a16"), "TbxFileFont", "TbxFixture"), sInstalled);
    // A file that may not be read: the system's reason, not fontconfig's.
    if (geteuid() == 0) return;
    fs::permissions(file, fs::perms::none);
    r = RunBatch({"--font=" + file.string(), "--list-fonts"});
    EXPECT_EQ(r.nExit, 2);
    EXPECT_EQ(r.sErr, "tobaxil-batch: --font: cannot use the font file '" + file.string() + "': Permission denied\n");
}

// No installed font: the list fails with the reason, as the dialog would
// not start with an empty font box either.
TEST(BatchFrontEnd, ListsNoFontWhenNoneIsInstalled) {
    TempDir dir;
    fs::create_directories(dir.Path() / "fonts");
    const fs::path conf = dir.Path() / "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << (dir.Path() / "fonts").string()
                        << "</dir>\n  <cachedir>" << (dir.Path() / "cache").string() << "</cachedir>\n</fontconfig>\n";
    RESULT r = RunBatch({"--list-fonts"}, {"FONTCONFIG_FILE=" + conf.string()});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_EQ(r.sOut, "");
    EXPECT_EQ(r.sErr, "tobaxil-batch: no installed font: the font box is empty\n");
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
    EXPECT_EQ(r.sErr,
              "tobaxil-batch: can't open '" + out.string() + "/ipag.r18' (" + sDos + "\\ipag.r18): Is a directory\n");
    EXPECT_EQ(r.sOut, "");
    // A folder that may not be written: the system's reason.
    if (geteuid() == 0) return;  // root writes it all the same
    fs::remove(out / "ipag.r18");
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
    r = RunBatch(args);
    fs::permissions(out, fs::perms::owner_all);
    EXPECT_EQ(r.nExit, 1);
    EXPECT_EQ(r.sErr, "tobaxil-batch: can't open '" + out.string() + "/ipag.a18' (" + sDos +
                          "\\ipag.a18): Permission denied\n");
}

// The font box cuts a family name to 31 bytes; the full name and the
// font's file choose that entry too, and the box stays as it is.
TEST(BatchFrontEnd, ChoosesAFamilyLongerThanTheFontBoxShows) {
    const std::string sFull = "Tbx Long Family Name For The Font Box";
    const std::string sEntry = sFull.substr(0, 31);
    const std::vector<std::string> kFonts = {sFull, sEntry, "tbx long family name for the font box",
                                             (fs::path(TestFontDir()) / "tbxlong.bdf").string()};
    for (const std::string& sFont : kFonts) {
        RESULT r = RunBatch({"--font=" + sFont, "--settings"});
        ASSERT_EQ(r.nExit, 0) << sFont << ": " << r.sErr;
        EXPECT_EQ(r.sOut.substr(0, r.sOut.find('\n')), std::to_string(IDC_FONT) + " font=" + sEntry) << sFont;
    }
}

// A family name with control characters (an escape sequence) is shown
// escaped on one line, in the list, the font information and the settings.
TEST(BatchFrontEnd, PrintsControlCharactersOfNamesEscaped) {
    TempDir dir;
    const fs::path file = dir.Path() / "esc.bdf";
    std::ofstream(file, std::ios::binary)
        << Replace(ReadAll(fs::path(TestFontDir()) / "tbxtest.bdf"), "FAMILY_NAME \"TbxFixture\"",
                   "FAMILY_NAME \"Tbx\x1B[2JClear\x7F\"");
    RESULT r = RunBatch({"--font=" + file.string(), "--list-fonts"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_NE(r.sOut.find("\nTbx\\x1B[2JClear\\x7F\n"), std::string::npos) << r.sOut;
    EXPECT_EQ(r.sOut.find('\x1B'), std::string::npos);
    r = RunBatch({"--font=" + file.string(), "--info", "--settings"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_NE(r.sOut.find("FaceName        : Tbx\\x1B[2JClear\\x7F\nHeight "), std::string::npos) << r.sOut;
    EXPECT_NE(r.sOut.find(" font=Tbx\\x1B[2JClear\\x7F\n"), std::string::npos) << r.sOut;
    EXPECT_EQ(r.sOut.find('\x1B'), std::string::npos);
}

// --output-dir as a user writes it: "~" and the dialog's DOS paths name
// the folders they stand for, never a folder called so.
TEST(BatchFrontEnd, UnderstandsTildeAndDosPathsInTheOutputDirectory) {
    TempDir home;
    const std::vector<std::pair<std::string, fs::path>> kDirs = {
        {"~/fonts", home.Path() / "fonts"},
        {"~", home.Path()},
        {"c:\\fonts\\bdf", home.Path() / "fonts" / "bdf"},
        {"C:\\Fonts\\BDF", home.Path() / "fonts" / "bdf"},
    };
    for (const auto& [sTyped, expected] : kDirs) {
        fs::remove_all(home.Path() / "fonts");
        RESULT r = RunBatch({"--font=TbxFixture", "--hankaku-charset=NONE", "--zenkaku-charset=NONE", "--name=t",
                             "--output-dir=" + sTyped},
                            {"HOME=" + home.Path().string()});
        ASSERT_EQ(r.nExit, 0) << sTyped << ": " << r.sErr;
        EXPECT_TRUE(fs::exists(expected / "t.a18")) << sTyped;
        EXPECT_EQ(r.sOut, "wrote t.a18 in " + expected.string() + "\n") << sTyped;
        for (const char* pszWrong : {"~", "c:\\fonts\\bdf", "C:\\Fonts\\BDF"})
            EXPECT_FALSE(fs::exists(fs::path(BinaryDir()) / pszWrong) || fs::exists(home.Path() / pszWrong)) << sTyped;
    }
}

// --quiet prints nothing at all with every export; without it one line
// names every file (and, after an install, the folder, then the xset
// command); an export's failure is one line of its own.
TEST(BatchFrontEnd, QuietWithEveryExportAndOneSummaryLine) {
    if (!HasExportTools()) GTEST_SKIP() << "bdftopcf, mkfontdir, fc-cache or gzip is missing";
    TempDir home;
    const std::vector<std::string> aEnv = {"HOME=" + home.Path().string(),
                                           "XDG_DATA_HOME=" + (home.Path() / "data").string(),
                                           "XDG_CONFIG_HOME=" + (home.Path() / "config").string()};
    const std::string sFontDir = (home.Path() / "data" / "fonts" / "tobaxil").string();
    // The one warning: the Unicode files' glyphs that IPA Gothic puts above
    // the cell at 8 x 16.
    const std::string sInkLost =
        "tobaxil-batch: warning: 2 glyphs of the Unicode files reach outside the cell and lose ink there: U+203E "
        "U+FFE3\n";
    const struct {
        const char* pszExport;
        const char* pszFiles;  // after t.a16, t.k16
        bool bInstall;
        bool bUnicode;
    } kExports[] = {
        {"--unicode", "t.m16.bdf, t.u16.bdf, t.w16.bdf", false, true},
        {"--pcf", "t.a16.pcf.gz, t.k16.pcf.gz", false, false},
        {"--otb", "t.m16.bdf, t.u16.bdf, t.w16.bdf, t.u16.otb, t.w16.otb", false, true},
        {"--install",
         "t.m16.bdf, t.u16.bdf, t.w16.bdf, t.a16.pcf.gz, t.k16.pcf.gz, t.u16.otb, t.u16.pcf.gz, t.w16.otb, "
         "t.w16.pcf.gz",
         true, true},
    };
    for (const auto& e : kExports) {
        TempDir out;
        std::vector<std::string> aArgs = {"--font=IPA Gothic",
                                          "-x",
                                          "8",
                                          "-y",
                                          "16",
                                          "--hankaku-charset=NONE",
                                          "--name=t",
                                          "--output-dir=" + out.Path().string(),
                                          e.pszExport};
        RESULT r = RunBatch(aArgs, aEnv);
        ASSERT_EQ(r.nExit, 0) << e.pszExport << ": " << r.sErr;
        EXPECT_EQ(r.sErr, e.bUnicode ? sInkLost : "") << e.pszExport;
        std::string sExpected = "wrote t.a16, t.k16, " + std::string(e.pszFiles) + " in " + out.Path().string();
        if (e.bInstall)
            sExpected += "; installed the PCF and OTB files in " + sFontDir + "; for X:\n  xset +fp " + sFontDir +
                         " && xset fp rehash";
        EXPECT_EQ(r.sOut, sExpected + "\n") << e.pszExport;
        aArgs.push_back("--quiet");
        r = RunBatch(aArgs, aEnv);
        EXPECT_EQ(r.nExit, 0) << e.pszExport << ": " << r.sErr;
        EXPECT_EQ(r.sOut + r.sErr, "") << e.pszExport;
    }
    RESULT r = RunBatch({"--uninstall=t"}, aEnv);
    EXPECT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "removed 6 files of t from " + sFontDir + "\n");
    EXPECT_EQ(r.sErr, "");
    // --quiet keeps the errors.
    r = RunBatch({"--uninstall=t", "--quiet"}, aEnv);
    EXPECT_EQ(r.nExit, 1);
    EXPECT_EQ(r.sOut, "");
    EXPECT_EQ(r.sErr.compare(0, 15, "tobaxil-batch: "), 0) << r.sErr;
    EXPECT_EQ(std::count(r.sErr.begin(), r.sErr.end(), '\n'), 1) << r.sErr;
    // bdftopcf missing: the error's one line, and no file named first
    // (the Unicode files are made before it).
    TempDir out, noTools;
    r = RunBatch({"--font=IPA Gothic", "-x", "8", "-y", "16", "--hankaku-charset=NONE", "--name=t",
                  "--output-dir=" + out.Path().string(), "--unicode", "--pcf"},
                 {"PATH=" + noTools.Path().string()});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_EQ(r.sErr.compare(0, 24, "tobaxil-batch: bdftopcf "), 0) << r.sErr;
    EXPECT_EQ(std::count(r.sErr.begin(), r.sErr.end(), '\n'), 1) << r.sErr;
    EXPECT_EQ(r.sErr.find("rote "), std::string::npos) << r.sErr;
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
