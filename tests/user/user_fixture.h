// Shared set-up of the USER tests: the headless host, a small resource
// script of their own, a recording dialog procedure and a scripted idle
// handler.
#pragma once
#include "gdi/gdi_surface.h"
#include "host/headless/headless.h"
#include "user/wm.h"
#include "user/resources.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace user_test {

enum {
    IDC_NAME = 300,
    IDC_FLAG = 301,
    IDC_GO = 302,
    IDC_LIST = 303,
    IDC_TEXT = 304,
    IDC_NUMBER = 305,
    IDM_EXTRA = 100,
};

struct RECORD {
    HWND hwnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the test dialog procedures saw, in order.
extern std::vector<RECORD> g_aSeen;
// What the test procedure answers to WM_INITDIALOG.
extern BOOL g_bInitResult;
// Called by the test procedure for every message; may act (destroy, end).
extern std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> g_onMessage;

BOOL CALLBACK TESTDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
int CountSeen(UINT uMsg, HWND hwnd = nullptr);
int CountCommand(int id, int nCode = -1);

// Runs scripted steps whenever the program would wait; false when done.
class SCRIPT {
public:
    void Then(std::function<void()> f) { m_steps.push_back(std::move(f)); }
    void Install();
    size_t Left() const { return m_steps.size(); }

private:
    std::deque<std::function<void()>> m_steps;
};

class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND MakeTestDialog(const char* pszName = "TestDlg", HWND hwndOwner = nullptr);
};

}  // namespace user_test
