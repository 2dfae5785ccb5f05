// The script that tobaxil-batch plays on the real dialog: every time the
// program would wait for input, the headless host calls Step, which does the
// next thing a user would do (choose a font, fill an edit, click a check
// box, let the refresh timer fire, press CONVERT START/STOP, press END).
#pragma once
#include "batch/batch_options.h"
#include "host/headless/headless.h"
#include "win16.h"

#include <functional>
#include <string>
#include <vector>

namespace batch {

// The entries of a list of the dialog (a combo box), in its order.
std::vector<std::string> ComboRows(HWND hDlg, int idCtrl);

class DialogScript {
public:
    explicit DialogScript(const BATCH_OPTIONS& options);

    // The idle handler: performs the next step; false when none is left.
    bool Step();
    // The message-box policy: yes to "Begin conversion ?", OK to the rest,
    // each of which is printed on standard error.
    int Answer(const headless::MESSAGE_BOX_RECORD& box);

    // A bad option value found while setting the controls (exit status 2).
    bool UsageError() const { return !m_sUsageError.empty(); }
    // The dialog reported a failure (a stop-icon message box), or a query
    // could not be answered.
    bool Failed() const { return m_bFailed; }
    // "Begin conversion ?" was answered and "End of font conversion" seen.
    bool RunCompleted() const { return m_bRunAsked && m_bRunEnded; }
    // A file of the dialog (its DOS path) named as the user typed its directory.
    std::string NativeFile(const std::string& sDos) const;
    // "wrote a.a18, a.r18, a.k18 in DIR": the files of the run, then aMore
    // (files made from them in the same directory).
    std::string Summary(const std::vector<std::string>& aMore) const;

private:
    using STEP = std::function<bool()>;  // false: stop and close the dialog
    void Plan();
    // The steps of one run, of that cell (none given: the dialog's own).
    void PlanRun(const std::optional<std::string>& sWidth, const std::optional<std::string>& sHeight);
    // Between the runs of --cells: the last one completed, and the next begins.
    bool NextRun();
    void Settle();
    bool Fail(const std::string& sMessage);
    bool UsageFail(const std::string& sMessage);
    bool SetEdit(int idCtrl, const std::string& sUtf8, const char* pszOption);
    bool SetCheck(int idCtrl, bool bOn);
    bool SelectRow(int idCtrl, const std::string& sValue, const char* pszOption);
    bool SelectFont(const std::string& sName);
    bool FollowFont();
    void WarnOfCharSets() const;
    static std::string CharSetName(int nCharSet);
    // A dialog's message with its file named as the user typed it, and
    // the system's reason (nErr: errno when the box opened) where there is one.
    std::string NativeMessage(const std::string& sText, int nErr) const;
    // False (and a failure) when standard output could not take what was printed.
    bool Flushed(const char* pszWhat);
    bool PrintInfo();
    bool PrintSettings();
    bool PrintControlRect(int idCtrl);
    bool SavePreview(const std::string& sPath);
    bool SaveScreenshot(const std::string& sPath);
    bool Close();

    const BATCH_OPTIONS& m_options;
    std::vector<STEP> m_aSteps;
    size_t m_iNext = 0;
    bool m_bClosed = false;
    int m_iFontRow = -1;
    int m_iStartRow = -1;
    std::string m_sDosOutDir;
    std::string m_sUsageError;
    bool m_bFailed = false;
    bool m_bRunAsked = false;
    bool m_bRunEnded = false;
    std::vector<std::string> m_aWritten;  // the three files of each run that completed
};

}  // namespace batch
