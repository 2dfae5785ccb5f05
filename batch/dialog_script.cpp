// The script that tobaxil-batch plays on the real dialog (dialog_script.h).
//
// Order matters as it does for a user: the font first (its defaults reset the
// option boxes), then the cell size and P/H (which derives Fixed Pitch and My
// Height from it), then the other controls, a refresh, and only then the XLFD
// names, since every refresh rewrites them from the defaults.
#include "batch/dialog_script.h"

#include "app/winmain.h"
#include "batch/font_names.h"
#include "batch/native_path.h"
#include "batch/progress.h"
#include "batch/text.h"
#include "dialog/dlgwork.h"
#include "dialog/fontexport.h"
#include "host/headless/frontend.h"
#include "resources/resource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace batch {

namespace {

// Longer than the refresh timer's longest delay (1000 ms after typing).
constexpr uint32_t kSettleMs = 1100;

std::string ComboRow(HWND hDlg, int idCtrl, int iRow) {
    LRESULT cch = SendDlgItemMessage(hDlg, idCtrl, CB_GETLBTEXTLEN, static_cast<WPARAM>(iRow), 0);
    if (cch < 0) return std::string();
    std::string s(static_cast<size_t>(cch) + 1, '\0');
    SendDlgItemMessage(hDlg, idCtrl, CB_GETLBTEXT, static_cast<WPARAM>(iRow), reinterpret_cast<LPARAM>(s.data()));
    s.resize(std::strlen(s.c_str()));
    return s;
}

// "BOLD(700)" -> "BOLD"; "(NONE)" -> "NONE".
std::string WithoutParens(const std::string& s) {
    if (s.size() > 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
    size_t i = s.find('(');
    return i == std::string::npos ? s : s.substr(0, i);
}

// "BOLD(700)" -> "700", else "".
std::string InParens(const std::string& s) {
    size_t i = s.find('(');
    if (i == std::string::npos || s.back() != ')') return std::string();
    return s.substr(i + 1, s.size() - i - 2);
}

// The row an option value names: the row's text, the text without its
// parenthesised value, that value, or a beginning that only one row has.
int MatchOptionRow(const std::vector<std::string>& aRows, const std::string& sValue) {
    for (size_t i = 0; i < aRows.size(); ++i)
        if (EqualNoCase(aRows[i], sValue)) return static_cast<int>(i);
    for (size_t i = 0; i < aRows.size(); ++i)
        if (EqualNoCase(WithoutParens(aRows[i]), sValue)) return static_cast<int>(i);
    for (size_t i = 0; i < aRows.size(); ++i)
        if (!InParens(aRows[i]).empty() && InParens(aRows[i]) == sValue) return static_cast<int>(i);
    int iFound = -1;
    for (size_t i = 0; i < aRows.size(); ++i) {
        if (StartsWithNoCase(aRows[i], sValue) || StartsWithNoCase(WithoutParens(aRows[i]), sValue)) {
            if (iFound >= 0) return -1;  // ambiguous
            iFound = static_cast<int>(i);
        }
    }
    return sValue.empty() ? -1 : iFound;
}

// ": REASON" of an errno, or "" for none.
std::string Reason(int nErr) { return nErr ? std::string(": ") + std::strerror(nErr) : std::string(); }

// Why a file could not be made, as the system judges it now: the name is
// a folder or a file that may not be written, or its folder is missing or
// closed to writing.
std::string OpenFailure(const std::string& sNative) {
    struct stat st;
    if (lstat(sNative.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
        return access(sNative.c_str(), W_OK) != 0 ? std::strerror(errno) : std::string();
    }
    const size_t iSlash = sNative.rfind('/');
    const std::string sDir = iSlash == std::string::npos ? "." : iSlash == 0 ? "/" : sNative.substr(0, iSlash);
    if (stat(sDir.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    return access(sDir.c_str(), W_OK | X_OK) != 0 ? std::strerror(errno) : std::string();
}

// A write's failure as the writer left errno, when it is one that a write
// gives (anything else may be from a later call).
std::string WriteFailure(int nErr) {
    const bool bWriteError = nErr == ENOSPC || nErr == EIO || nErr == EDQUOT || nErr == EFBIG || nErr == EROFS;
    return bWriteError ? std::strerror(nErr) : std::string();
}

std::string JoinChoices(const std::vector<std::string>& aRows) {
    std::string s;
    for (const std::string& sRow : aRows) {
        if (!s.empty()) s += ", ";
        s += ToUtf8(sRow);
    }
    return s;
}

}  // namespace

std::vector<std::string> ComboRows(HWND hDlg, int idCtrl) {
    std::vector<std::string> aRows;
    LRESULT n = SendDlgItemMessage(hDlg, idCtrl, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) aRows.push_back(ComboRow(hDlg, idCtrl, i));
    return aRows;
}

DialogScript::DialogScript(const BATCH_OPTIONS& options) : m_options(options) { Plan(); }

void DialogScript::Settle() {
    m_aSteps.push_back([] {
        headless::AdvanceClock(kSettleMs);
        return true;
    });
}

void DialogScript::Plan() {
    const BATCH_OPTIONS& o = m_options;
    // The first wait of the message loop comes after the first paint.
    if (o.bStartupOnly) return;
    if (o.aCells.empty()) {
        PlanRun(o.sWidth, o.sHeight);
        return;
    }
    // --cells: the runs one after the other, each played as a run of its
    // own size alone would be, so that its files are that run's.
    for (size_t i = 0; i < o.aCells.size(); ++i) {
        if (i > 0) m_aSteps.push_back([this] { return NextRun(); });
        PlanRun(std::to_string(o.aCells[i].nWidth), std::to_string(o.aCells[i].nHeight));
    }
}

bool DialogScript::NextRun() {
    if (m_bFailed || !RunCompleted()) return false;
    m_bRunAsked = m_bRunEnded = false;
    return true;
}

void DialogScript::PlanRun(const std::optional<std::string>& sWidth, const std::optional<std::string>& sHeight) {
    const BATCH_OPTIONS& o = m_options;
    // Each refresh (Settle) re-reads the dialog, sets the rasterizer up and
    // repaints the preview, so the script lets one happen only where the
    // next step depends on it; the dialog's own first refresh is among them.
    auto SetSizes = [this, sWidth, sHeight] {
        if (sWidth && !SetEdit(IDC_XDOTS, *sWidth, "--width")) return false;
        if (sHeight && !SetEdit(IDC_YDOTS, *sHeight, "--height")) return false;
        return true;
    };
    const bool bSizes = sWidth || sHeight;
    if (o.sFont) {
        m_aSteps.push_back([this] { return SelectFont(*m_options.sFont); });
        Settle();
        // A change of font takes the file character sets from the
        // rasterizer, which was still set up with the font before; the
        // refresh has now set it up with the chosen one, so another font
        // and back again make them follow it, as a user would do.
        m_aSteps.push_back([this, SetSizes] { return FollowFont() && SetSizes(); });
    } else if (bSizes) {
        m_aSteps.push_back(SetSizes);
    }
    if (o.sFont || bSizes) Settle();
    // P/H derives Fixed Pitch and My Height from the size the refresh read.
    if (bSizes) m_aSteps.push_back([] { return headless::Click(hWndRoot, IDC_PH); });
    m_aSteps.push_back([this] {
        const BATCH_OPTIONS& o = m_options;
        struct {
            const std::optional<std::string>& sValue;
            int idCtrl;
            const char* pszOption;
        } aLists[] = {
            {o.sWeight, IDC_WEIGHT, "--weight"},    {o.sPitch, IDC_PITCH, "--pitch"},
            {o.sFamily, IDC_FAMILY, "--family"},    {o.sOutPrec, IDC_OUTPREC, "--out-precision"},
            {o.sQuality, IDC_QUALITY, "--quality"}, {o.sCharSet, IDC_CHARSET, "--charset"},
        };
        for (const auto& list : aLists)
            if (list.sValue && !SelectRow(list.idCtrl, *list.sValue, list.pszOption)) return false;
        if (o.bItalic && !SetCheck(IDC_ITALIC, *o.bItalic)) return false;
        if (o.bFixedPitch && !SetCheck(IDC_FIXEDPITCH, *o.bFixedPitch)) return false;
        if (o.sFixedPitchWidth && !SetEdit(IDC_FIXEDPITCH_WIDTH, *o.sFixedPitchWidth, "--fixed-pitch")) return false;
        if (o.bMyHeight && !SetCheck(IDC_MYHEIGHT, *o.bMyHeight)) return false;
        if (o.myHeight) {
            if (!SetEdit(IDC_MYTOP, o.myHeight->sTop, "--my-height") ||
                !SetEdit(IDC_MYASCENT, o.myHeight->sAscent, "--my-height") ||
                !SetEdit(IDC_MYDESCENT, o.myHeight->sDescent, "--my-height"))
                return false;
        }
        if (o.bBackSlash && !SetCheck(IDC_BACKSLASH, *o.bBackSlash)) return false;
        if (o.bBackQuote && !SetCheck(IDC_BACKQUOTE, *o.bBackQuote)) return false;
        // Verbose only shows each glyph as it is drawn; the files are the same.
        if (!IsQuery(o) && !SetCheck(IDC_VERBOSE, false)) return false;
        if (o.sName && !SetEdit(IDC_FONTNAME, *o.sName, "--name")) return false;
        std::string sDosDir;  // the current directory unless told otherwise
        if (o.sOutputDir && !o.sOutputDir->empty()) {
            std::string sError;
            if (!NativeToDosDirectory(*o.sOutputDir, sDosDir, sError)) return UsageFail("--output-dir: " + sError);
        }
        if (!SetEdit(IDC_OUTDIR, sDosDir, "--output-dir")) return false;
        // The dialog's validator ends a directory with a back-slash.
        m_sDosOutDir = sDosDir;
        if (!sDosDir.empty() && sDosDir.back() != '\\' && sDosDir.back() != ':') m_sDosOutDir += '\\';
        if (o.sResX && !SetEdit(IDC_RESX, *o.sResX, "--resolution-x")) return false;
        if (o.sResY && !SetEdit(IDC_RESY, *o.sResY, "--resolution-y")) return false;
        return true;
    });
    Settle();
    m_aSteps.push_back([this] {
        const BATCH_OPTIONS& o = m_options;
        struct {
            const std::optional<std::string>& sValue;
            int idCtrl;
            const char* pszOption;
        } aFiles[] = {
            {o.sAlphaCharSet, IDC_ALPHA_CHARSET, "--alpha-charset"},
            {o.sHankakuCharSet, IDC_HANKAKU_CHARSET, "--hankaku-charset"},
            {o.sZenkakuCharSet, IDC_ZENKAKU_CHARSET, "--zenkaku-charset"},
        };
        for (const auto& file : aFiles)
            if (file.sValue && !SelectRow(file.idCtrl, *file.sValue, file.pszOption)) return false;
        const int aidXlfd[3] = {IDC_XLFD_ALPHA, IDC_XLFD_HANKAKU, IDC_XLFD_ZENKAKU};
        const char* apszXlfd[3] = {"--xlfd-alpha", "--xlfd-hankaku", "--xlfd-zenkaku"};
        for (int i = 0; i < 3; ++i)
            if (o.sXlfd[i] && !SetEdit(aidXlfd[i], *o.sXlfd[i], apszXlfd[i])) return false;
        return true;
    });
    if (IsQuery(o)) {
        m_aSteps.push_back([this] {
            const BATCH_OPTIONS& o = m_options;
            if (o.bSettings && !PrintSettings()) return false;
            if (o.idControlRect && !PrintControlRect(o.idControlRect)) return false;
            if (o.bInfo && !PrintInfo()) return false;
            if (!o.sPreviewPng.empty() && !SavePreview(o.sPreviewPng)) return false;
            if (!o.sScreenshotPng.empty() && !SaveScreenshot(o.sScreenshotPng)) return false;
            return true;
        });
        return;
    }
    m_aSteps.push_back([] { return headless::Click(hWndRoot, IDC_CONVERT); });
}

bool DialogScript::Step() {
    if (m_bClosed) return false;
    if (!hWndRoot || !IsWindow(hWndRoot)) return false;
    if (m_iNext < m_aSteps.size()) {
        STEP step = m_aSteps[m_iNext++];
        if (step()) return true;
        m_iNext = m_aSteps.size();  // a failed step ends the script
    }
    return Close();
}

bool DialogScript::Close() {
    m_bClosed = true;
    // END, as a user presses it: the dialog stops, saves (into the
    // throwaway settings file) and ends the program.
    return hWndRoot && IsWindow(hWndRoot) && headless::Click(hWndRoot, IDC_END);
}

int DialogScript::Answer(const headless::MESSAGE_BOX_RECORD& box) {
    const int nErr = errno;  // of the failure the box reports, if nothing since has set it
    if (box.sText == "Begin conversion ?") {
        if (dlgwork.nAlphaCharSet < 0 && dlgwork.nHankakuCharSet < 0 && dlgwork.nZenkakuCharSet < 0) {
            Fail("nothing to do: every file is NONE (--alpha-charset, --hankaku-charset, --zenkaku-charset)");
            return IDNO;
        }
        WarnOfCharSets();
        m_bRunAsked = true;
        return IDYES;
    }
    if (box.sText == "End of font conversion") {
        m_bRunEnded = true;
        const short anCharSet[3] = {dlgwork.nAlphaCharSet, dlgwork.nHankakuCharSet, dlgwork.nZenkakuCharSet};
        for (int i = 0; i < 3; ++i) {
            if (anCharSet[i] < 0) continue;
            const std::string sFile = ToUtf8(dlgwork.aszFileName[i]);
            // Without My Height the file's height is the realised font's,
            // which two cells of --cells may share.
            if (std::find(m_aWritten.begin(), m_aWritten.end(), sFile) != m_aWritten.end())
                Fail("--cells: two runs wrote " + sFile + " (the font is realised at one height for both cells)");
            m_aWritten.push_back(sFile);
        }
        // The progress line ends with the last file's full count when the
        // run went well; the summary follows at the program's end.
        EndProgress(!m_bFailed);
        return IDOK;
    }
    EndProgress(false);
    // One failure, one line: what the dialog says next (a write error after
    // "can't open", the end of the run) follows from it.
    if (!m_bFailed) std::fprintf(stderr, "tobaxil-batch: %s\n", NativeMessage(ToUtf8(box.sText), nErr).c_str());
    UINT fuIcon = box.fuStyle & MB_ICONMASK;
    if (fuIcon == MB_ICONSTOP || fuIcon == MB_ICONEXCLAMATION || fuIcon == 0) m_bFailed = true;
    UINT fuType = box.fuStyle & MB_TYPEMASK;
    // No question but the first one is expected; a yes keeps a run going.
    return (fuType == MB_YESNO || fuType == MB_YESNOCANCEL) ? IDYES : IDOK;
}

std::string DialogScript::NativeFile(const std::string& sDos) const {
    // The directory part as the user typed it, when the path lies in the
    // output directory put into the dialog.
    if (!m_sDosOutDir.empty() && sDos.size() > m_sDosOutDir.size() &&
        EqualNoCase(sDos.substr(0, m_sDosOutDir.size()), m_sDosOutDir) &&
        sDos.find('\\', m_sDosOutDir.size()) == std::string::npos) {
        std::string sDir = *m_options.sOutputDir;
        if (sDir.back() != '/') sDir += '/';
        return sDir + sDos.substr(m_sDosOutDir.size());
    }
    if (m_sDosOutDir.empty() && sDos.find_first_of(":\\") == std::string::npos) return sDos;
    std::string sNative;
    return headless::DosToNativePath(sDos.c_str(), sNative) ? sNative : sDos;
}

std::string DialogScript::NativeMessage(const std::string& sText, int nErr) const {
    // "can't open 'c:\\fonts\\ipag.a18'", "Write error on FILE '...'".
    size_t iOpen = sText.find(" '"), iClose = sText.rfind('\'');
    if (iOpen == std::string::npos || iClose <= iOpen + 2) return sText;
    ++iOpen;
    const std::string sDos = sText.substr(iOpen + 1, iClose - iOpen - 1);
    const std::string sNative = NativeFile(sDos);
    std::string sOut = sText.substr(0, iOpen + 1) + sNative + sText.substr(iClose);
    if (sNative != sDos) sOut += " (" + sDos + ")";
    std::string sNativePath;
    if (!headless::DosToNativePath(sDos.c_str(), sNativePath)) return sOut;
    const std::string sReason = sText.compare(0, 10, "can't open") == 0    ? OpenFailure(sNativePath)
                                : sText.compare(0, 11, "Write error") == 0 ? WriteFailure(nErr)
                                                                           : std::string();
    return sReason.empty() ? sOut : sOut + ": " + sReason;
}

// The character set the font is realised in for a file of that choice, by
// the rasterizer's own rule, as the run sets the font up for the file (the
// dialog's font, the file's set).
static int RealisedCharSet(short nCharSet) {
    LOGFONT lf = dlgwork.lf;
    HDC hdc = GetDC(0);
    int nRealised = hdc ? FONTCONVWORK::RealisedCharSet(hdc, &lf, nCharSet) : -1;
    if (hdc) ReleaseDC(0, hdc);
    return nRealised < 0 ? ANSI_CHARSET : nRealised;
}

void DialogScript::WarnOfCharSets() const {
    if (m_options.bQuiet) return;
    struct FILE_CHOICE {
        short nCharSet;
        int iFile;
        const char* pszWhat;
    } aFiles[] = {
        {dlgwork.nHankakuCharSet, 1, "half-width kana"},
        {dlgwork.nZenkakuCharSet, 2, "JIS X 0208"},
    };
    for (const FILE_CHOICE& f : aFiles) {
        if (f.nCharSet < 0) continue;
        const int nRealised = RealisedCharSet(f.nCharSet);
        if (nRealised == SHIFTJIS_CHARSET) continue;
        std::fprintf(stderr,
                     "tobaxil-batch: warning: %s: the font is realised in character set %s, not SHIFTJIS, so its "
                     "glyphs are not %s characters\n",
                     ToUtf8(dlgwork.aszFileName[f.iFile]).c_str(), CharSetName(nRealised).c_str(), f.pszWhat);
    }
}

std::string DialogScript::CharSetName(int nCharSet) {
    switch (nCharSet) {
    case ANSI_CHARSET: return "ANSI";
    case DEFAULT_CHARSET: return "DEFAULT";
    case SYMBOL_CHARSET: return "SYMBOL";
    case SHIFTJIS_CHARSET: return "SHIFTJIS";
    case OEM_CHARSET: return "OEM";
    default: return std::to_string(nCharSet);
    }
}

std::string DialogScript::Summary(const std::vector<std::string>& aMore) const {
    std::string sFiles;
    for (const std::string& sFile : m_aWritten) sFiles += (sFiles.empty() ? "" : ", ") + sFile;
    for (const std::string& sFile : aMore) sFiles += ", " + sFile;
    const std::string sDir = m_options.sOutputDir && !m_options.sOutputDir->empty() ? *m_options.sOutputDir : ".";
    return "wrote " + sFiles + " in " + sDir;
}

bool DialogScript::Flushed(const char* pszWhat) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    return Fail(std::string("cannot write ") + pszWhat + " to standard output: " + std::strerror(errno));
}

bool DialogScript::Fail(const std::string& sMessage) {
    std::fprintf(stderr, "tobaxil-batch: %s\n", sMessage.c_str());
    m_bFailed = true;
    return false;
}

bool DialogScript::UsageFail(const std::string& sMessage) {
    std::fprintf(stderr, "tobaxil-batch: %s\n", sMessage.c_str());
    m_sUsageError = sMessage;
    return false;
}

bool DialogScript::SetEdit(int idCtrl, const std::string& sUtf8, const char* pszOption) {
    std::string sCp932;
    if (!ToCp932(sUtf8, sCp932))
        return UsageFail(std::string(pszOption) + ": '" + sUtf8 + "' has characters that code page 932 cannot hold");
    // The edits' own limits stop a typist; text set from outside must not
    // pass them, or the dialog would cut it short without a word.
    const size_t cchLimit = idCtrl == IDC_FONTNAME ? 8
                            : (idCtrl == IDC_XLFD_ALPHA || idCtrl == IDC_XLFD_HANKAKU || idCtrl == IDC_XLFD_ZENKAKU)
                                ? 255
                            : idCtrl == IDC_OUTDIR ? 255
                                                   : 0;
    if (cchLimit && sCp932.size() > cchLimit)
        return UsageFail(std::string(pszOption) + ": at most " + std::to_string(cchLimit) + " characters, not '" +
                         sUtf8 + "'");
    // Pasted over the edit's text, as a user replaces it with a copied
    // text; a text that is already there is left alone, as a user would
    // leave it.
    char szNow[512] = "";
    GetDlgItemText(hWndRoot, idCtrl, szNow, sizeof szNow);
    if (sCp932 == szNow) return true;
    if (!headless::Paste(hWndRoot, idCtrl, sUtf8.c_str()))
        return Fail(std::string(pszOption) + ": cannot paste into the dialog's edit");
    return true;
}

bool DialogScript::SetCheck(int idCtrl, bool bOn) {
    bool bChecked = IsDlgButtonChecked(hWndRoot, idCtrl) == BST_CHECKED;
    if (bChecked == bOn) return true;
    // The check boxes are not automatic: the dialog sets the mark on a click.
    if (!headless::Click(hWndRoot, idCtrl)) return Fail("cannot click a check box of the dialog");
    return true;
}

bool DialogScript::SelectRow(int idCtrl, const std::string& sValue, const char* pszOption) {
    std::vector<std::string> aRows = ComboRows(hWndRoot, idCtrl);
    std::string sCp932;
    int iRow = ToCp932(sValue, sCp932) ? MatchOptionRow(aRows, sCp932) : -1;
    if (iRow < 0) return UsageFail(std::string(pszOption) + ": '" + sValue + "' is none of: " + JoinChoices(aRows));
    if (SendDlgItemMessage(hWndRoot, idCtrl, CB_GETCURSEL, 0, 0) == iRow) return true;
    if (!headless::SelectComboRow(hWndRoot, idCtrl, iRow)) return Fail("cannot choose in a list of the dialog");
    return true;
}

bool DialogScript::SelectFont(const std::string& sName) {
    std::vector<std::string> aRows = ComboRows(hWndRoot, IDC_FONT);
    m_iStartRow = static_cast<int>(SendDlgItemMessage(hWndRoot, IDC_FONT, CB_GETCURSEL, 0, 0));
    if (!m_options.aFontFileFamilies.empty()) {
        m_iFontRow = FindFamilyRow(aRows, m_options.aFontFileFamilies);
        if (m_iFontRow < 0) return UsageFail("--font: the font box does not list the font of '" + sName + "'");
    } else {
        std::string sError;
        m_iFontRow = FindFontRow(aRows, sName, "--font", sError);
        if (m_iFontRow < 0) return UsageFail(sError);
    }
    if (m_options.sNarrowFont) {
        std::string sError;
        const bool bFile = !m_options.aNarrowFontFileFamilies.empty();
        const int iRow = bFile ? FindFamilyRow(aRows, m_options.aNarrowFontFileFamilies)
                               : FindFontRow(aRows, *m_options.sNarrowFont, "--narrow-font", sError);
        if (iRow < 0 && bFile)
            return UsageFail("--narrow-font: the font box does not list the font of '" + *m_options.sNarrowFont + "'");
        if (iRow < 0) return UsageFail(sError);
        EXPORT_SetNarrowFont(aRows[static_cast<size_t>(iRow)].c_str());
    }
    if (m_iFontRow == m_iStartRow) return true;
    if (!headless::SelectComboRow(hWndRoot, IDC_FONT, m_iFontRow)) return Fail("cannot choose the font");
    return true;
}

bool DialogScript::FollowFont() {
    // The font the dialog started with was set up at its start already.
    if (m_iFontRow == m_iStartRow) return true;
    const int nCount = static_cast<int>(SendDlgItemMessage(hWndRoot, IDC_FONT, CB_GETCOUNT, 0, 0));
    const int iOther = m_iFontRow + 1 < nCount ? m_iFontRow + 1 : m_iFontRow - 1;
    if (iOther < 0 || !headless::SelectComboRow(hWndRoot, IDC_FONT, iOther) ||
        !headless::SelectComboRow(hWndRoot, IDC_FONT, m_iFontRow))
        return Fail("cannot choose the font");
    return true;
}

bool DialogScript::PrintInfo() {
    HWND hInfo = GetDlgItem(hWndRoot, IDC_FONTINFO);
    int cch = GetWindowTextLength(hInfo);
    std::string s(static_cast<size_t>(cch > 0 ? cch : 0) + 1, '\0');
    GetWindowText(hInfo, s.data(), static_cast<int>(s.size()));
    s.resize(std::strlen(s.c_str()));
    // The field's lines end in CR LF; any other control character (of a
    // face name) is shown escaped, so that a line stays one line.
    std::string sOut;
    for (size_t iLine = 0; iLine < s.size();) {
        size_t iEnd = s.find("\r\n", iLine);
        if (iEnd == std::string::npos) iEnd = s.size();
        sOut += Escaped(ToUtf8(s.substr(iLine, iEnd - iLine))) + "\n";
        iLine = iEnd + 2;
    }
    std::fputs(sOut.c_str(), stdout);
    return Flushed("the font information");
}

// One line per control in the template's order: its id, the label that
// names it, and what it holds (an edit's text, a list's chosen row, a
// check box's mark), control characters escaped as --list-fonts does.
bool DialogScript::PrintSettings() {
    enum KIND { kEdit, kList, kCheck };
    struct CONTROL {
        int id;
        const char* pszName;
        KIND kind;
    };
    static const CONTROL kControls[] = {
        {IDC_FONT, "font", kList},
        {IDC_XDOTS, "width", kEdit},
        {IDC_YDOTS, "height", kEdit},
        {IDC_WEIGHT, "weight", kList},
        {IDC_PITCH, "pitch", kList},
        {IDC_FAMILY, "family", kList},
        {IDC_OUTPREC, "out-precision", kList},
        {IDC_QUALITY, "quality", kList},
        {IDC_ITALIC, "italic", kCheck},
        {IDC_SAMPLE, "sample", kEdit},
        {IDC_CHARSET, "charset", kList},
        {IDC_ALPHA_CHARSET, "alpha-charset", kList},
        {IDC_HANKAKU_CHARSET, "hankaku-charset", kList},
        {IDC_ZENKAKU_CHARSET, "zenkaku-charset", kList},
        {IDC_FIXEDPITCH, "fixed-pitch", kCheck},
        {IDC_FIXEDPITCH_WIDTH, "fixed-pitch-width", kEdit},
        {IDC_MYHEIGHT, "my-height", kCheck},
        {IDC_MYTOP, "my-top", kEdit},
        {IDC_MYASCENT, "my-ascent", kEdit},
        {IDC_MYDESCENT, "my-descent", kEdit},
        {IDC_FONTNAME, "name", kEdit},
        {IDC_RESX, "resolution-x", kEdit},
        {IDC_RESY, "resolution-y", kEdit},
        {IDC_OUTDIR, "output-dir", kEdit},
        {IDC_BACKSLASH, "back-slash", kCheck},
        {IDC_BACKQUOTE, "back-quote", kCheck},
        {IDC_XLFD_ALPHA, "xlfd-alpha", kEdit},
        {IDC_XLFD_HANKAKU, "xlfd-hankaku", kEdit},
        {IDC_XLFD_ZENKAKU, "xlfd-zenkaku", kEdit},
        {IDC_VERBOSE, "verbose", kCheck},
        {IDC_FILE_ALPHA, "file-alpha", kEdit},
        {IDC_FILE_HANKAKU, "file-hankaku", kEdit},
        {IDC_FILE_ZENKAKU, "file-zenkaku", kEdit},
    };
    for (const CONTROL& control : kControls) {
        std::string sValue;
        if (control.kind == kCheck) {
            sValue = IsDlgButtonChecked(hWndRoot, control.id) == BST_CHECKED ? "on" : "off";
        } else if (control.kind == kList) {
            LRESULT iRow = SendDlgItemMessage(hWndRoot, control.id, CB_GETCURSEL, 0, 0);
            sValue = iRow < 0 ? std::string() : ToUtf8(ComboRow(hWndRoot, control.id, static_cast<int>(iRow)));
        } else {
            char szText[512] = "";
            GetDlgItemText(hWndRoot, control.id, szText, sizeof szText);
            sValue = ToUtf8(szText);
        }
        std::printf("%d %s=%s\n", control.id, control.pszName, Escaped(sValue).c_str());
    }
    return Flushed("the settings");
}

bool DialogScript::PrintControlRect(int idCtrl) {
    HWND hCtrl = GetDlgItem(hWndRoot, idCtrl);
    if (!hCtrl) return Fail("the dialog has no control " + std::to_string(idCtrl));
    RECT rc;
    GetWindowRect(hCtrl, &rc);
    POINT pt = {rc.left, rc.top};
    ScreenToClient(hWndRoot, &pt);
    std::printf("%d %d %d %d\n", pt.x, pt.y, rc.right - rc.left, rc.bottom - rc.top);
    return Flushed("the control's place");
}

bool DialogScript::SavePreview(const std::string& sPath) {
    RECT rc = dlgwork.rcInvalid;
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return Fail("the dialog shows no preview (are the settings valid?)");
    errno = 0;
    if (!headless::SavePngRect(hWndRoot, rc, sPath)) return Fail("cannot write '" + sPath + "'" + Reason(errno));
    return true;
}

bool DialogScript::SaveScreenshot(const std::string& sPath) {
    errno = 0;
    if (!headless::SavePng(hWndRoot, sPath)) return Fail("cannot write '" + sPath + "'" + Reason(errno));
    return true;
}

}  // namespace batch
