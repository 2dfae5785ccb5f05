// tobaxil-batch against the dialog: the batch front end's files equal those
// that the dialog writes when a user sets the same controls by clicks, keys
// and typing (driven here on the headless host by control id), every option
// reaches its control, bad values are reported, and a full disk ends the
// run with an error while the files written before stay complete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "batch_support.h"
#include "gdi/gdi_surface.h"
#include "host/headless/headless.h"
#include "kernel/dospath.h"
#include "kernel/profile_file.h"
#include "resources/resource.h"
#include "kernel/codepage.h"

// Two groups of code share this source: helpers in batchtest that start the batch program and
// capture what it did, and tests that hold its exit status, output and files against exact
// expectations. RunBatch builds the argument and environment vectors, spawns the child, drains its
// output and then collects its status. For the comparison with the dialog, RunDialogSession forks,
// and the child runs WinMain while an idle handler calls UserSession::Step for one user action at
// a time. The dialog is reached through the global hWndRoot, which is why each session needs a
// process of its own. Output goes to TempDir directories that disappear with their test.
extern char** environ;

namespace batchtest {

// An unset variable falls back to the current directory, so the tests can be started by hand from
// the build directory. A variable set to nothing is returned as it is and makes BatchPath
// "/tobaxil-batch".
std::string BinaryDir() {
    const char* psz = std::getenv("TOBAXIL_BINARY_DIR");
    return psz ? psz : ".";
}

std::string BatchPath() { return BinaryDir() + "/tobaxil-batch"; }
// The copy that reads the C library's test hooks from the environment.
std::string HookedBatchPath() { return BinaryDir() + "/tests/hooked/tobaxil-batch"; }

// rfind with position 0 can match at the start alone, so this is a prefix test:
// "TOBAXIL_WRITE_FAIL_AT=500" counts, "X_TOBAXIL_WRITE_" does not. One such entry is enough for
// RunBatch to start the hooked copy.
bool UsesTestHooks(const std::vector<std::string>& aEnv) {
    for (const std::string& s : aEnv)
        if (s.rfind("TOBAXIL_WRITE_", 0) == 0) return true;
    return false;
}

// "command -v" is built into the shell, hence the call through std::system. It exits with a
// non-zero status for a name it cannot find, and the first missing tool settles the answer.
bool HasExportTools() {
    for (const char* pszTool : {"bdftopcf", "mkfontdir", "fc-cache", "gzip"})
        if (std::system((std::string("command -v ") + pszTool + " >/dev/null 2>&1").c_str()) != 0) return false;
    return true;
}

// Binary mode keeps each byte as stored, carriage returns included, which the byte comparisons
// rely on. A file that cannot be opened gives an empty string and no error, so a caller that
// compares two files has to rule out emptiness itself.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads until end of file and then closes fd, which belongs to this function from the call on. On
// a pipe, end of file comes only after each copy of the write end is closed, the caller's own
// included.
std::string ReadFd(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    close(fd);
    return s;
}

// Runs tobaxil-batch with the arguments (and extra environment entries).
RESULT RunBatch(const std::vector<std::string>& aArgs, const std::vector<std::string>& aEnv) {
    // nExit stays at -1 on the early returns below, so a run that never started cannot be taken
    // for one that exited with 0, 1 or 2.
    RESULT result;
    std::vector<std::string> aArgv = {UsesTestHooks(aEnv) ? HookedBatchPath() : BatchPath()};
    aArgv.insert(aArgv.end(), aArgs.begin(), aArgs.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of aArgv, so the vector must not grow or change between
    // here and the spawn. The null pointer after them is the end mark that posix_spawn expects;
    // envp below is built under the same rule.
    for (std::string& s : aArgv) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> aEnvAll;
    for (char** p = environ; *p; ++p) {
        const std::string sEntry = *p;
        bool bReplaced = false;
        // Compares the names up to and including '='. Inherited "PATH=/bin" and extra "PATH=/x"
        // both give "PATH=" and match, while "HOME=" and "HOMEDIR=" differ. The inherited entry
        // has to go, because with two entries of one name a lookup commonly finds the first.
        for (const std::string& sExtra : aEnv)
            bReplaced = bReplaced || sEntry.compare(0, sEntry.find('=') + 1, sExtra, 0, sExtra.find('=') + 1) == 0;
        if (!bReplaced) aEnvAll.push_back(sEntry);
    }
    aEnvAll.insert(aEnvAll.end(), aEnv.begin(), aEnv.end());
    std::vector<char*> envp;
    for (std::string& s : aEnvAll) envp.push_back(s.data());
    envp.push_back(nullptr);
    // Standard error goes to a file, so that a long output cannot block.
    int afdOut[2];
    if (pipe(afdOut) != 0) return result;
    // mkstemp writes the chosen name over the X's, so this must be a writable array. The name is
    // needed again to read the file and to remove it.
    char szErrFile[] = "/tmp/tobaxil-batch-test-err.XXXXXX";
    int fdErr = mkstemp(szErrFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added: the pipe's write end
    // becomes descriptor 1, the error file becomes 2, and the read end, which only the parent
    // uses, is closed.
    posix_spawn_file_actions_adddup2(&actions, afdOut[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fdErr, 2);
    posix_spawn_file_actions_addclose(&actions, afdOut[0]);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not search PATH, so argv[0] has to be a
    // path to the program.
    int nSpawn = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before ReadFd, or end of file would never
    // come and the read would hang after the child is gone.
    close(afdOut[1]);
    if (nSpawn != 0) {
        close(afdOut[0]);
        close(fdErr);
        unlink(szErrFile);
        return result;
    }
    // The pipe is emptied before the wait. In the other order, a child that prints more than the
    // pipe holds would block in its write while the parent waits for it to exit.
    result.sOut = ReadFd(afdOut[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    // Follows the shell's convention for signals: a child ended by signal 11 gives 139, which no
    // test here expects as an exit status.
    result.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
    close(fdErr);
    // Read by name after the child has ended, so the text is complete.
    result.sErr = ReadAll(szErrFile);
    unlink(szErrFile);
    return result;
}

// Literals in this source are UTF-8, while the font box is read as code page 932 bytes; ChooseFont
// converts the name it looks for before it compares.
std::string Cp932(const std::string& sUtf8) {
    std::string s;
    kernel::Utf8ToCp932(sUtf8, s);
    return s;
}

// mkdtemp fills in the X's, creates the directory and returns a pointer into sz. Assigning it to
// m_path copies the text, so nothing refers to the local array afterwards.
TempDir::TempDir() {
    char sz[] = "/tmp/tobaxil-batch-test.XXXXXX";
    m_path = mkdtemp(sz);
}

TempDir::~TempDir() {
    // The overload with an error code reports failures through ec, so a file that cannot be
    // removed does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

}  // namespace batchtest

namespace {

using namespace batchtest;

// --- The dialog, driven by control id in a child process -------------------

// How the user makes the file character sets follow the chosen font (a
// change of font takes them from the font the preview was set up with,
// which is the one before until the refresh).
enum class FOLLOW { kAnotherFontAndBack, kDefaultValue };

// A user's session on the dialog, one action per wait of the message loop;
// each action checks that it took effect.
class UserSession {
public:
    // The directory is expected in DOS form, as the dialog's entry takes it; RunDialogSession
    // converts it first.
    UserSession(std::string sDosOutDir, FOLLOW follow) : m_sDosOutDir(std::move(sDosOutDir)), m_follow(follow) {}

    bool Step() {
        HWND h = hWndRoot;
        // Without a main window there is nothing to act on. The step counter is left as it is,
        // since it advances only in the switch below.
        if (!h) return false;
        // The counter moves on before the action is tried, so a failed action is not repeated. A
        // session that stops at action 5 leaves 6, and Done accepts only 14 or more, which needs
        // the last action, 13, to have been reached.
        switch (m_nStep++) {
        case 0: return Settle();
        case 1: return ChooseFont(kIpaGothic);
        case 2: return Settle();
        case 3:
            // Still the file character sets of the font the dialog began with.
            if (SelectedText(IDC_HANKAKU_CHARSET) != "(NONE)") return Fail("the kana file already follows the font");
            if (m_follow == FOLLOW::kDefaultValue) return headless::Click(h, IDC_DEFAULT);
            // Both choices fall within one step, with no Settle between them. The preview was set
            // up with IPA Gothic in the step before, so each change of font takes the file
            // character sets from that font, and step 4 can expect SHIFTJIS.
            return ChooseFont("IPA Pゴシック (TrueType)") && ChooseFont(kIpaGothic);
        case 4:
            if (SelectedText(IDC_HANKAKU_CHARSET) != "SHIFTJIS" || SelectedText(IDC_ZENKAKU_CHARSET) != "SHIFTJIS")
                return Fail("the file character sets do not follow the font");
            return Settle();
        // These are the sizes that the batch run gets with -x 9 and -y 18. The two must stay
        // equal, because the height also ends up in the names of the files that are compared.
        case 5: return TypeInto(IDC_XDOTS, "9") && TypeInto(IDC_YDOTS, "18");
        case 6: return Settle();
        case 7: return headless::Click(h, IDC_PH);
        case 8: return Settle();
        case 9: return headless::Click(h, IDC_VERBOSE);  // faster; the files are the same
        case 10: return TypeInto(IDC_FONTNAME, "ipag") && TypeInto(IDC_OUTDIR, m_sDosOutDir);
        case 11: return Settle();
        case 12: return headless::Click(h, IDC_CONVERT);
        case 13: return headless::Click(h, IDC_END);
        default: return false;
        }
    }

private:
    static constexpr const char* kIpaGothic = "IPAゴシック (TrueType)";

    // Moves the headless clock on by 1100 instead of sleeping, so that the dialog's timed refresh
    // can come due before the next action looks at the controls. It cannot fail and returns true
    // so that a step can return it directly.
    static bool Settle() {
        headless::AdvanceClock(1100);
        return true;
    }
    static bool Fail(const char* pszWhy) {
        std::fprintf(stderr, "session: %s\n", pszWhy);
        return false;
    }
    // CB_GETCURSEL answers with a negative value when no row is selected, and the result is then
    // the empty string. CB_GETLBTEXT is given no buffer size, so the entries read here must fit in
    // 63 bytes and a terminator.
    static std::string SelectedText(int idCtrl) {
        char sz[64] = "";
        LRESULT n = SendDlgItemMessage(hWndRoot, idCtrl, CB_GETCURSEL, 0, 0);
        if (n >= 0)
            SendDlgItemMessage(hWndRoot, idCtrl, CB_GETLBTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    // The font box's entry, chosen with the mouse or the keys.
    static bool ChooseFont(const std::string& sUtf8) {
        // The whole entry has to match, "(TrueType)" included, so "IPA Pゴシック (TrueType)" cannot be
        // taken for "IPAゴシック (TrueType)". If no row matches, or the box is empty, the session
        // stops with a message.
        const std::string sWanted = Cp932(sUtf8);
        LRESULT n = SendDlgItemMessage(hWndRoot, IDC_FONT, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char sz[64] = "";
            SendDlgItemMessage(hWndRoot, IDC_FONT, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
            if (sWanted == sz) return headless::SelectComboRow(hWndRoot, IDC_FONT, i);
        }
        return Fail("no such font");
    }
    // Selects the edit's text, as a user does, and types over it.
    static bool TypeInto(int idCtrl, const std::string& sText) {
        return headless::Retype(hWndRoot, idCtrl, sText.c_str());
    }

    std::string m_sDosOutDir;
    FOLLOW m_follow;
    int m_nStep = 0;

public:
    // Every action was taken (the session did not stop on a failed one).
    bool Done() const { return m_nStep > 13; }
};

// Runs the dialog in a child process (the program's globals serve one run)
// with a throwaway settings file; the child's exit status tells whether the
// session ran to its end with the run completed.
int RunDialogSession(const fs::path& outDir, const fs::path& configDir, FOLLOW follow) {
    // The child never returns into the test framework; each of its paths ends in _exit, which also
    // skips the exit handlers copied from the parent. Status 3 means that a path could not be
    // converted, 4 that the session or the conversion did not finish, and 0 success.
    pid_t pid = fork();
    if (pid == 0) {
        // The settings file of this program's directory is left alone: its
        // directory counts as unwritable, and the reads and writes go to an
        // empty per-user copy in a configuration directory of the test's.
        MakeIniFileName();
        // MakeIniFileName has to run first, because szIniFileName is the source of both the file
        // name for the per-user copy and the directory marked read-only below. The name is a DOS
        // path and needs converting before the file system calls.
        std::string sIni;
        if (!DosToNative(szIniFileName, sIni)) _exit(3);
        const fs::path ini(sIni);
        // Changes the environment of the child alone, so the parent and the next session are
        // unaffected. This and the settings file must be in place before WinMain starts.
        setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        fs::create_directories(configDir / "tobaxil");
        // Opening the temporary stream creates the empty file, and the end of the statement closes
        // it.
        std::ofstream(configDir / "tobaxil" / ini.filename()).flush();
        kernel::ProfileTreatDirAsReadOnly(ini.parent_path().string());
        std::string sDos;
        if (!NativeToDos(outDir.string(), sDos)) _exit(3);
        headless::Install();
        headless::SetFastForward(true);
        UserSession session(sDos, follow);
        // The handler holds a reference to session, which stays valid because WinMain returns
        // before this block is left.
        headless::SetIdleHandler([&session] { return session.Step(); });
        // Ends the message loop with an exit code of its own when nothing is left to wait for, so
        // that a stalled session does not hang the test.
        headless::SetNothingPendingHandler([] { PostQuitMessage(headless::kExitIdleNothingScripted); });
        char szCmdLine[] = "";
        int nResult =
            WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1)), nullptr, szCmdLine, SW_SHOWNORMAL);
        // The closing message box is the evidence that the conversion ran to its end; clicking
        // Convert and End would not show that by themselves.
        bool bEnded = false;
        for (const auto& box : headless::MessageBoxes())
            if (box.sText == "End of font conversion") bEnded = true;
        // _exit does not flush stdio buffers, so anything still held in them would be lost without
        // this call.
        std::fflush(nullptr);
        // Four things must hold together: WinMain returned 0, the closing message appeared, the
        // loop was not ended for idleness, and the last action was reached. Otherwise the parent
        // sees 4.
        _exit(nResult == 0 && bEnded && !headless::IdleEnded() && session.Done() ? 0 : 4);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
}

// The digits in the extensions are the font height: 18 from "-y 18" and from the dialog's height
// entry. The order matters to the full disk test, which adds up the sizes of the first two files
// to place its failure in the third.
const char* const kFiles[] = {"ipag.a18", "ipag.r18", "ipag.k18"};

class BatchTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing program gives this
    // one message instead of a row of failed runs.
    void SetUp() override { ASSERT_TRUE(fs::exists(BatchPath())) << BatchPath() << " is not built"; }
};

// The same files, whichever way the user made the file character sets
// follow the chosen font.
TEST_F(BatchTest, WritesTheDialogsFilesByteForByte) {
    TempDir batchDir;
    const fs::path settings = fs::path(BinaryDir()) / "TOBAXIL.INI";
    const bool bHadSettings = fs::exists(settings);
    // The time is meaningful only if the file existed; the default value merely fills the other
    // branch and is not compared.
    const auto timeBefore = bHadSettings ? fs::last_write_time(settings) : fs::file_time_type();
    RESULT r = RunBatch(
        {"--font=IPA Gothic", "-x", "9", "-y", "18", "--name=ipag", "--output-dir=" + batchDir.Path().string()});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_EQ(r.sErr, "");
    EXPECT_EQ(r.sOut, "wrote ipag.a18, ipag.r18, ipag.k18 in " + batchDir.Path().string() + "\n");
    EXPECT_NE(ReadAll(batchDir.Path() / "ipag.k18").find("\r\nCHARS 8836\r\n"), std::string::npos);

    // The dialog runs inside a fork of this test program, so its settings would belong beside the
    // test executable and not beside tobaxil-batch. The check in the loop confirms that the
    // redirection kept that place as it was.
    const fs::path testSettings = fs::read_symlink("/proc/self/exe").parent_path() / "TOBAXIL.INI";
    const bool bHadTestSettings = fs::exists(testSettings);
    for (FOLLOW follow : {FOLLOW::kAnotherFontAndBack, FOLLOW::kDefaultValue}) {
        SCOPED_TRACE(follow == FOLLOW::kDefaultValue ? "DEFAULT VALUE" : "another font and back");
        TempDir dialogDir, configDir;
        ASSERT_EQ(RunDialogSession(dialogDir.Path(), configDir.Path(), follow), 0);
        EXPECT_EQ(fs::exists(testSettings), bHadTestSettings);
        EXPECT_TRUE(fs::exists(configDir.Path() / "tobaxil" / "TOBAXIL.INI"));
        for (const char* pszFile : kFiles) {
            std::string sDialog = ReadAll(dialogDir.Path() / pszFile);
            std::string sBatch = ReadAll(batchDir.Path() / pszFile);
            // ReadAll gives an empty string for a missing file, so two missing files would compare
            // equal without this check.
            ASSERT_FALSE(sDialog.empty()) << pszFile;
            // A plain comparison inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print
            // both font files in full.
            EXPECT_TRUE(sDialog == sBatch)
                << pszFile << " differs: dialog " << sDialog.size() << " bytes, batch " << sBatch.size();
        }
    }
    // The batch run neither made nor changed the dialog's settings file.
    EXPECT_EQ(fs::exists(settings), bHadSettings);
    if (bHadSettings) { EXPECT_TRUE(fs::last_write_time(settings) == timeBefore); }
}

// The key is the text between the first blank and the first '=', and the value is all that follows
// it. In "X width=8" the blank is at 1 and '=' at 7, so the key is the 5 characters from 2 on,
// "width". Later '=' signs stay in the value, and lines without a blank or '=' are skipped. The
// blank has to come before the '='.
std::map<std::string, std::string> ParseSettings(const std::string& sOut) {
    std::map<std::string, std::string> m;
    std::istringstream in(sOut);
    std::string sLine;
    while (std::getline(in, sLine)) {
        size_t iSpace = sLine.find(' '), iEq = sLine.find('=');
        if (iSpace == std::string::npos || iEq == std::string::npos) continue;
        m[sLine.substr(iSpace + 1, iEq - iSpace - 1)] = sLine.substr(iEq + 1);
    }
    return m;
}

// The numbers given differ from one another (8, 16, 7, -1, 14, 3, 100, 96), so a value that lands
// in the wrong control shows up. Keep them distinct when adding options.
TEST_F(BatchTest, EveryOptionReachesItsControl) {
    TempDir outDir;
    RESULT r = RunBatch({"--font=IPAPGothic",
                         "-x",
                         "8",
                         "-y",
                         "16",
                         "--weight=BOLD",
                         "--italic",
                         "--pitch=FIXED",
                         "--family=MODERN",
                         "--out-precision=TT_ONLY",
                         "--quality=PROOF",
                         "--charset=ANSI",
                         "--alpha-charset=NONE",
                         "--hankaku-charset=OEM",
                         "--zenkaku-charset=DEFAULT",
                         "--fixed-pitch=7",
                         "--my-height=-1,14,3",
                         "--resolution-x=100",
                         "--resolution-y=96",
                         "--no-back-slash",
                         "--no-back-quote",
                         "--name=lcd16",
                         "--output-dir=" + outDir.Path().string(),
                         "--xlfd-alpha=-a-b-medium-r-normal--17-120-100-96-c-70-iso8859-1",
                         "--xlfd-hankaku=-x-y-bold-i-normal--17-120-100-96-c-70-jisx0201.1976-0",
                         "--xlfd-zenkaku=-x-y-bold-i-normal--17-120-100-96-c-140-jisx0208.1983-0",
                         "--settings"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    auto m = ParseSettings(r.sOut);
    std::string sDos;
    ASSERT_TRUE(NativeToDos(outDir.Path().string(), sDos));
    // The temporary directory's name may contain capitals, which the entry makes lower case. The
    // cast to unsigned char is needed because tolower is undefined for negative values other than
    // EOF.
    for (char& c : sDos) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));  // ES_LOWERCASE
    // Names come back as the dialog spells them, so BOLD is expected as "BOLD(700)" and NONE as
    // "(NONE)". The file extension follows the given ascent and descent and not -y: 14 + 3 = 17
    // gives "lcd16.a17" although the height is 16.
    const std::map<std::string, std::string> kExpected = {
        {"font", "IPA Pゴシック (TrueType)"},
        {"width", "8"},
        {"height", "16"},
        {"weight", "BOLD(700)"},
        {"italic", "on"},
        {"pitch", "FIXED"},
        {"family", "MODERN"},
        {"out-precision", "TT_ONLY_PRECIS"},
        {"quality", "PROOF_QUALITY"},
        {"charset", "ANSI"},
        {"alpha-charset", "(NONE)"},
        {"hankaku-charset", "OEM"},
        {"zenkaku-charset", "DEFAULT"},
        {"fixed-pitch", "on"},
        {"fixed-pitch-width", "7"},
        {"my-height", "on"},
        {"my-top", "-1"},
        {"my-ascent", "14"},
        {"my-descent", "3"},
        {"resolution-x", "100"},
        {"resolution-y", "96"},
        {"back-slash", "off"},
        {"back-quote", "off"},
        {"name", "lcd16"},
        {"output-dir", sDos},
        {"xlfd-alpha", "-a-b-medium-r-normal--17-120-100-96-c-70-iso8859-1"},
        {"xlfd-hankaku", "-x-y-bold-i-normal--17-120-100-96-c-70-jisx0201.1976-0"},
        {"xlfd-zenkaku", "-x-y-bold-i-normal--17-120-100-96-c-140-jisx0208.1983-0"},
        {"file-alpha", "lcd16.a17"},
    };
    // Looking up a missing key with [] inserts an empty string, so a setting that was not printed
    // fails against its expected text instead of being passed over.
    for (const auto& [sKey, sValue] : kExpected) EXPECT_EQ(m[sKey], sValue) << sKey;
    // The opposite switches.
    r = RunBatch({"--font=IPA Gothic", "--no-italic", "--no-fixed-pitch", "--no-my-height", "--back-slash",
                  "--back-quote", "--settings"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    m = ParseSettings(r.sOut);
    EXPECT_EQ(m["italic"], "off");
    EXPECT_EQ(m["fixed-pitch"], "off");
    EXPECT_EQ(m["my-height"], "off");
    EXPECT_EQ(m["back-slash"], "on");
    EXPECT_EQ(m["back-quote"], "on");
    EXPECT_EQ(m["output-dir"], "");  // the current directory unless told
}

// Status 2 stands for a command line that is refused, 1 for what the dialog rejects or a run that
// fails. The test treats the two differently: with 1, the first line must be all of standard
// error.
struct BAD_CASE {
    std::vector<std::string> aArgs;
    int nExit;
    std::string sFirstLine;  // of standard error
};

// Without a newline, find gives npos and substr returns the whole string.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

// Bad command lines: each is refused before anything is written, with one
// line that names the option and what it takes (the usage line and a hint
// may follow a bad command line); what only the dialog can judge keeps the
// dialog's message, and a failure of a run is one line.
TEST_F(BatchTest, BadCommandLinesSayWhatIsWrong) {
    TempDir outDir;
    const std::string sOut = "--output-dir=" + outDir.Path().string();
    const std::string sFont = "--font=IPA Gothic";
    // One empty file serves several cases: as a font that cannot be read, as a surplus argument,
    // and as an output path that is not a directory.
    const fs::path file = outDir.Path() / "afile";
    std::ofstream(file).flush();
    const std::string kBad = "tobaxil-batch: ";
    const std::string kName = "which a file name here cannot hold (use a-z, 0-9 and $&#%'-@_^(){}~!)";
    const BAD_CASE kCases[] = {
        {{}, 2, kBad + "no font given: --font=NAME (see --list-fonts) or --font=FILE"},
        {{sOut, "--name=x"}, 2, kBad + "no font given: --font=NAME (see --list-fonts) or --font=FILE"},
        {{sFont, "-x", "300"}, 2, kBad + "--width: '300' is not a number from 1 to 255"},
        {{sFont, "-x", "0"}, 2, kBad + "--width: '0' is not a number from 1 to 255"},
        {{sFont, "-y", "1x"}, 2, kBad + "--height: '1x' is not a number from 1 to 255"},
        {{sFont, "--fixed-pitch=abc"}, 2, kBad + "--fixed-pitch: 'abc' is not a number from 1 to 255"},
        {{sFont, "--fixed-pitch", "9"}, 2, kBad + "unexpected argument '9'; did you mean '--fixed-pitch=9'?"},
        {{sFont, "--my-height=0,0,0"}, 2, kBad + "--my-height: ascent + descent is 0, not a height from 1 to 255"},
        {{sFont, "--my-height=0,200,100"},
         2,
         kBad + "--my-height: ascent + descent is 300, not a height from 1 to 255"},
        {{sFont, "--my-height=x,18,0"}, 2, kBad + "--my-height: the top 'x' is not a number from -32768 to 32767"},
        {{sFont, "--my-height=1,2"}, 2, kBad + "--my-height needs TOP,ASCENT,DESCENT (e.g. 0,18,0), not '1,2'"},
        {{sFont, "--resolution-y=0"}, 2, kBad + "--resolution-y: '0' is not a number from 1 to 32767"},
        {{sFont, "--name=a b"}, 2, kBad + "--name: 'a b' has a blank, " + kName},
        {{sFont, "--name=a*b"}, 2, kBad + "--name: 'a*b' has '*', " + kName},
        {{sFont, "--name=IPAG"},
         2,
         kBad + "--name: 'IPAG' has capitals, which the file name would not keep (the "
                "dialog makes them lower case): write 'ipag'"},
        {{sFont, "--name=abcdefghi"}, 2, kBad + "--name: at most 8 characters, not 'abcdefghi'"},
        {{sFont, "--name="}, 2, kBad + "--name: the output name is empty"},
        {{sFont, "--xlfd-zenkaku=" + std::string(256, 'x')},
         2,
         kBad + "--xlfd-zenkaku: at most 255 characters, not '" + std::string(256, 'x') + "'"},
        {{sFont, "--weight=HEAVY"},
         2,
         kBad + "--weight: 'HEAVY' is none of: DEFAULT(0), THIN(100), EXTRALIGHT(200), "
                "LIGHT(300), NORMAL(400), MEDIUM(500), SEMIBOLD(600), BOLD(700), "
                "EXTRABOLD(800), BLACK(900)"},
        {{sFont, "--zenkaku-charset=S"},
         2,
         kBad + "--zenkaku-charset: 'S' is none of: ANSI, DEFAULT, SYMBOL, SHIFTJIS, OEM, (NONE)"},
        {{"--font=No Such Font"}, 2, kBad + "--font: no installed font matches 'No Such Font' (see --list-fonts)"},
        {{"--font=/no/such/font.ttf"},
         2,
         kBad + "--font: cannot use the font file '/no/such/font.ttf': No such file or directory"},
        {{"--font=" + file.string()},
         2,
         kBad + "--font: cannot use the font file '" + file.string() + "': not a font file that fontconfig can read"},
        {{"--bogus"}, 2, kBad + "unknown option '--bogus'"},
        // Mistakes get the nearest names, or the candidates.
        {{"--font=IPA Gothik"},
         2,
         kBad + "--font: no installed font matches 'IPA Gothik'; did you mean 'IPAGothic' or 'IPAPGothic'?"},
        {{"--font=ipa"},
         2,
         kBad + "--font: 'ipa' begins the names of several fonts: 'IPA Pゴシック (TrueType)', "
                "'IPAゴシック (TrueType)' and 'IPA明朝 (TrueType)'; give more of the name"},
        {{sFont, "--narrow-font=DejaVu Sans Mnoo"},
         2,
         kBad + "--narrow-font: no installed font matches 'DejaVu Sans Mnoo'; did you mean 'DejaVu Sans Mono'?"},
        {{sFont, "--narrow-font=ipa"},
         2,
         kBad + "--narrow-font: 'ipa' begins the names of several fonts: 'IPA Pゴシック (TrueType)', "
                "'IPAゴシック (TrueType)' and 'IPA明朝 (TrueType)'; give more of the name"},
        {{sFont, "--narrow-font=/no/such/font.ttf"},
         2,
         kBad + "--narrow-font: cannot use the font file '/no/such/font.ttf': No such file or directory"},
        {{sFont, "--narrow-font=No Such Font"},
         2,
         kBad + "--narrow-font: no installed font matches 'No Such Font' (see --list-fonts)"},
        {{sFont, "--narrow-font=Deja\tVu"}, 2, kBad + "--narrow-font: 'Deja\\x09Vu' holds a tab, which a text field cannot take"},
        {{"--widht=9"}, 2, kBad + "unknown option '--widht'; did you mean '--width'?"},
        {{"--quite"}, 2, kBad + "unknown option '--quite'; did you mean '--quiet'?"},
        {{sFont, file.string()},
         2,
         kBad + "unexpected argument '" + file.string() + "' (the font is given already: --font=IPA Gothic)"},
        {{sFont, "--output-dir=q:\\fonts"},
         2,
         kBad + "--output-dir: 'q:\\fonts': drive q: is not mapped (the dialog's drives: c: the home directory, "
                "z: the root, drives.ini)"},
        {{sFont, "--output-dir=~no-such-user-here/fonts"},
         2,
         kBad + "--output-dir: '~no-such-user-here/fonts': no such user's home directory"},
        // Text options are text: a control character acts as no key.
        {{sFont, "--xlfd-alpha=-a-b-medium-r-normal--18-180-75-75-c-90-iso8859-1\nSTARTCHAR evil"},
         2,
         kBad + "--xlfd-alpha: '-a-b-medium-r-normal--18-180-75-75-c-90-iso8859-1\\x0ASTARTCHAR evil' holds a "
                "newline, which a text field cannot take"},
        {{sFont, "--xlfd-hankaku=x\by"},
         2,
         kBad + "--xlfd-hankaku: 'x\\x08y' holds U+0008, which a text field cannot take"},
        {{"--font=IPA\tGothic"}, 2, kBad + "--font: 'IPA\\x09Gothic' holds a tab, which a text field cannot take"},
        {{sFont,
          "--weight=\xC2\x85"
          "BOLD"},
         2,
         kBad + "--weight: '\\u0085BOLD' holds U+0085, which a text field cannot take"},
        {{sFont, "--output-dir=out\x1B[2J"},
         2,
         kBad + "--output-dir: 'out\\x1B[2J' holds U+001B, which a text field cannot take"},
        {{sFont, "--my-height=0,18\r,0"},
         2,
         kBad + "--my-height: '0,18\\x0D,0' holds a carriage return, which a text field cannot take"},
        {{"--out=x"}, 2, kBad + "option '--out' is ambiguous; possibilities: '--out-precision' '--output-dir'"},
        {{"--italic=yes"}, 2, kBad + "option '--italic' takes no argument"},
        {{"-q"}, 2, kBad + "unknown option '-q'"},
        {{"extra"}, 2, kBad + "unexpected argument 'extra' (options only; a font file must exist)"},
        {{"--width"}, 2, kBad + "option '--width' needs an argument"},
        // What the dialog judges, and failures of the run: one line each.
        {{sFont, sOut, "--xlfd-alpha=bogus"}, 1, kBad + "XLFD for alphabet font is not valid"},
        {{sFont, sOut, "--alpha-charset=NONE", "--hankaku-charset=NONE", "--zenkaku-charset=NONE"},
         1,
         kBad + "nothing to do: every file is NONE (--alpha-charset, --hankaku-charset, --zenkaku-charset)"},
        {{sFont, "--output-dir=" + file.string()},
         1,
         kBad + "--output-dir: '" + file.string() + "' is not a directory"},
        {{sFont, "--output-dir=" + file.string() + "/sub"},
         1,
         kBad + "--output-dir: cannot make the directory '" + file.string() + "/sub': Not a directory"},
    };
    for (const BAD_CASE& c : kCases) {
        RESULT r = RunBatch(c.aArgs);
        std::string sCmd;
        // Collects the arguments for the failure messages, since all rows share the same few
        // assertions.
        for (const std::string& s : c.aArgs) sCmd += s + " ";
        EXPECT_EQ(r.nExit, c.nExit) << sCmd << "\n" << r.sErr;
        EXPECT_EQ(FirstLine(r.sErr), c.sFirstLine) << sCmd;
        if (c.nExit == 1) { EXPECT_EQ(r.sErr, c.sFirstLine + "\n") << sCmd; }
        EXPECT_EQ(r.sOut, "") << sCmd;
    }
    // Checked once after all the rows: a run that wrote anything into the shared directory would
    // raise the count above 1.
    EXPECT_EQ(std::distance(fs::directory_iterator(outDir.Path()), fs::directory_iterator()), 1);  // the file alone
}

// The list is compared as a whole, so the test needs exactly these fonts to be visible to the
// program. "Tbx Long Family Name For The Fo" has 31 characters, as many as a 32-byte LF_FACESIZE
// name holds beside its terminator.
TEST_F(BatchTest, ListsFontsAndShowsFontInformation) {
    RESULT r = RunBatch({"--list-fonts"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_EQ(r.sOut,
              "DejaVu Sans (TrueType)\n"
              "DejaVu Sans Mono (TrueType)\n"
              "DejaVu Serif (TrueType)\n"
              "IPA Pゴシック (TrueType)\n"
              "IPAゴシック (TrueType)\n"
              "IPA明朝 (TrueType)\n"
              "Tbx Long Family Name For The Fo\n"
              "TbxFixture\n");
    r = RunBatch({"--font=IPA Mincho", "-x", "9", "-y", "18", "--info"});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_NE(r.sOut.find("FaceName        : IPA明朝\n"), std::string::npos) << r.sOut;
    EXPECT_NE(r.sOut.find("Height          : 18\n"), std::string::npos) << r.sOut;
    EXPECT_NE(r.sOut.find("CharSet         : 0x80 SHIFTJIS\n"), std::string::npos) << r.sOut;
    // The information must use plain line feeds, with no carriage return left in it.
    EXPECT_EQ(r.sOut.find('\r'), std::string::npos);
}

TEST_F(BatchTest, WritesThePreviewAndTheWindow) {
    TempDir dir;
    RESULT r = RunBatch({"--font=IPA Gothic", "--preview=" + (dir.Path() / "p.png").string(),
                         "--screenshot=" + (dir.Path() / "s.png").string()});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    gdi::Surface preview, window;
    ASSERT_TRUE(gdi::LoadPng((dir.Path() / "p.png").string(), preview));
    ASSERT_TRUE(gdi::LoadPng((dir.Path() / "s.png").string(), window));
    // The preview has to fit into the window in both directions, or the search below would have no
    // position to try. These stop the test with a clearer message.
    ASSERT_LE(preview.nHeight, window.nHeight);
    ASSERT_LE(preview.nWidth, window.nWidth);
    // The preview is a part of the window below the controls, as it paints it.
    auto MatchesAt = [&](int x0, int y0) {
        for (int y = 0; y < preview.nHeight; ++y)
            for (int x = 0; x < preview.nWidth; ++x)
                if (preview.aPixels[static_cast<size_t>(y) * preview.nWidth + x] !=
                    window.aPixels[static_cast<size_t>(y + y0) * window.nWidth + x + x0])
                    return false;
        return true;
    };
    bool bFound = false;
    // Tries each position from the middle of the window down, as the preview is expected below the
    // controls. The loop bounds keep MatchesAt inside the window's pixels, and the first match
    // ends both loops.
    for (int y0 = window.nHeight / 2; y0 + preview.nHeight <= window.nHeight && !bFound; ++y0)
        for (int x0 = 0; x0 + preview.nWidth <= window.nWidth && !bFound; ++x0) bFound = MatchesAt(x0, y0);
    EXPECT_TRUE(bFound);
    int nInk = 0;
    // Counts black pixels, with the top byte masked off because it is no part of the colour. A
    // blank preview could match any blank area of the window, so the match above proves little
    // without this.
    for (uint32_t c : preview.aPixels) nInk += (c & 0xFFFFFF) == 0;
    EXPECT_GT(nInk, 100);
}

TEST_F(BatchTest, FullDiskFailsAndKeepsTheEarlierFilesComplete) {
    TempDir fullDir, cutDir;
    const std::vector<std::string> aArgs = {"--font=IPA Gothic", "-x", "9", "-y", "18", "--name=ipag"};
    auto args = aArgs;
    args.push_back("--output-dir=" + fullDir.Path().string());
    RESULT r = RunBatch(args);
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    // A complete run supplies the sizes, so the point of failure follows the fonts in use and
    // needs no fixed figure.
    const auto nFirstTwo = fs::file_size(fullDir.Path() / kFiles[0]) + fs::file_size(fullDir.Path() / kFiles[1]);
    args = aArgs;
    args.push_back("--output-dir=" + cutDir.Path().string());
    // The failure is placed 10000 bytes into the third file: if the first two had 3000 and 4000
    // bytes, the value would be 17000. The variable's prefix makes RunBatch choose the hooked
    // copy.
    r = RunBatch(args, {"TOBAXIL_WRITE_FAIL_AT=" + std::to_string(nFirstTwo + 10000)});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.sErr.find("Write error on FILE '"), std::string::npos) << r.sErr;
    EXPECT_NE(r.sErr.find("ipag.k18'"), std::string::npos) << r.sErr;
    EXPECT_EQ(std::count(r.sErr.begin(), r.sErr.end(), '\n'), 1) << "one failure, one line:\n" << r.sErr;
    // 15 is the length of "tobaxil-batch: ", so this tests how the message begins.
    EXPECT_EQ(r.sErr.compare(0, 15, "tobaxil-batch: "), 0) << r.sErr;
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(ReadAll(fullDir.Path() / kFiles[i]) == ReadAll(cutDir.Path() / kFiles[i])) << kFiles[i];
    // The file that failed is not left half written, nor its temporary file.
    EXPECT_FALSE(fs::exists(cutDir.Path() / kFiles[2]));
    // Only the two complete files may remain; a temporary file left under any name would make it
    // 3.
    EXPECT_EQ(std::distance(fs::directory_iterator(cutDir.Path()), fs::directory_iterator()), 2);
}

TEST_F(BatchTest, WritesIntoDirectoriesTheDirectoryEntryCannotName) {
    // A blank, capitals and Japanese: the entry would cut or refuse them, so
    // the directory gets a drive letter of its own for the run.
    TempDir dir;
    const fs::path odd = dir.Path() / "My Fonts" / "日本語";
    fs::create_directories(odd);
    // The path goes to the program as a single argument without a shell, so the blank needs no
    // quoting. No height is given, so the 18 in the expected extensions is the program's default.
    RESULT r = RunBatch({"--font=IPA Gothic", "--zenkaku-charset=NONE", "--name=odd", "--output-dir=" + odd.string()});
    ASSERT_EQ(r.nExit, 0) << r.sErr;
    EXPECT_TRUE(fs::exists(odd / "odd.a18"));
    EXPECT_TRUE(fs::exists(odd / "odd.r18"));
    EXPECT_FALSE(fs::exists(odd / "odd.k18"));
    EXPECT_FALSE(fs::exists(dir.Path() / "My"));  // not cut at the blank
}

TEST_F(BatchTest, HelpAndVersion) {
    RESULT r = RunBatch({"--help"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_NE(r.sOut.find("Usage: tobaxil-batch [OPTION]..."), std::string::npos);
    // Only the presence of each name is checked, so the help text can be reworded freely. The two
    // leading dashes matter: "--charset" is not found inside "--alpha-charset", so each option
    // needs its own mention.
    for (const char* psz :
         {"--font",          "--width",           "--height",          "--weight",       "--italic",
          "--pitch",         "--family",          "--out-precision",   "--quality",      "--charset",
          "--alpha-charset", "--hankaku-charset", "--zenkaku-charset", "--fixed-pitch",  "--no-fixed-pitch",
          "--my-height",     "--no-my-height",    "--resolution-x",    "--resolution-y", "--back-slash",
          "--no-back-slash", "--back-quote",      "--no-back-quote",   "--name",         "--output-dir",
          "--xlfd-alpha",    "--xlfd-hankaku",    "--xlfd-zenkaku",    "--list-fonts",   "--info",
          "--preview",       "--version"})
        EXPECT_NE(r.sOut.find(psz), std::string::npos) << psz;
    r = RunBatch({"--version"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_EQ(r.sOut,
              "tobaxil-batch (tobaxil) 0.2\n"
              "Copyright (C) 2027 The tobaxil authors\n"
              "License MIT: <https://opensource.org/licenses/MIT>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace
