// The queue: retrieval order, paint accumulation, timers, waiting.
#include "user/input.h"
#include "user_fixture.h"

using namespace user_test;

namespace {

class Queue : public UserTest {};

constexpr UINT WM_TEST = WM_USER + 50;

// Takes the next message without dispatching it (paints are dispatched, so
// that they stop waiting).
UINT Next(MSG& msg) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
    if (msg.message == WM_PAINT) DispatchMessage(&msg);
    return msg.message;
}

TEST_F(Queue, PostedBeforeInputBeforePaintBeforeTimer) {
    HWND hDlg = MakeTestDialog();
    ASSERT_NE(hDlg, nullptr);
    headless::DispatchPending();  // the first paint
    InvalidateRect(hDlg, nullptr, TRUE);
    ASSERT_EQ(SetTimer(hDlg, 5, 100, nullptr), 5u);
    headless::AdvanceClock(100);
    user::InputKey(user::IdOf(hDlg), 'Q', true, 0);
    PostMessage(hDlg, WM_TEST, 1, 0);
    PostMessage(hDlg, WM_TEST, 2, 0);
    MSG msg;
    std::vector<UINT> aOrder;
    while (UINT u = Next(msg)) {
        aOrder.push_back(u);
        if (u == WM_TIMER) break;
    }
    std::vector<UINT> aExpected = {WM_TEST, WM_TEST, WM_KEYDOWN, WM_PAINT, WM_TIMER};
    EXPECT_EQ(aOrder, aExpected);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // the timer waits for its next period
}

TEST_F(Queue, NoRemoveLeavesTheMessage) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    PostMessage(hDlg, WM_TEST, 7, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_TEST);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, PaintAreasAccumulate) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    int nErased = CountSeen(WM_ERASEBKGND, hDlg);  // the first paint erased
    std::vector<RECT> aPainted;
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u != WM_PAINT || h != hDlg) return FALSE;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        aPainted.push_back(ps.rcPaint);
        EndPaint(h, &ps);
        return TRUE;
    };
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(hDlg, &a, FALSE);
    InvalidateRect(hDlg, &b, FALSE);
    headless::DispatchPending();
    ASSERT_EQ(aPainted.size(), 1u);  // one WM_PAINT for both
    EXPECT_EQ(aPainted[0].left, 10);
    EXPECT_EQ(aPainted[0].top, 5);
    EXPECT_EQ(aPainted[0].right, 40);
    EXPECT_EQ(aPainted[0].bottom, 20);
    EXPECT_EQ(CountSeen(WM_ERASEBKGND, hDlg), nErased);  // no erase was asked
    InvalidateRect(hDlg, &a, TRUE);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_ERASEBKGND, hDlg), nErased + 1);
}

// An area invalidated while the window paints (after its BeginPaint) is
// painted by a later WM_PAINT, not lost; a procedure that never paints is
// still validated, so that the paint is not offered forever.
TEST_F(Queue, InvalidatedWhilePaintingPaintsAgain) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    std::vector<RECT> aPainted;
    RECT rcLater{50, 50, 60, 60};
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u != WM_PAINT || h != hDlg) return FALSE;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        aPainted.push_back(ps.rcPaint);
        EndPaint(h, &ps);
        if (aPainted.size() == 1) InvalidateRect(h, &rcLater, FALSE);
        return TRUE;
    };
    RECT rcFirst{10, 10, 20, 20};
    InvalidateRect(hDlg, &rcFirst, FALSE);
    headless::DispatchPending();
    ASSERT_EQ(aPainted.size(), 2u);
    EXPECT_EQ(aPainted[1].left, 50);
    EXPECT_EQ(aPainted[1].bottom, 60);
    // A procedure that answers WM_PAINT without painting is painted once.
    int nPaints = 0;
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL { return u == WM_PAINT && h == hDlg && ++nPaints; };
    InvalidateRect(hDlg, nullptr, FALSE);
    headless::DispatchPending();
    EXPECT_EQ(nPaints, 1);
}

HWND s_hwndToDestroy = nullptr;

// The Go button's procedure, destroying a window when it paints.
LRESULT CALLBACK DestroyingButtonProc(HWND h, UINT u, WPARAM w, LPARAM l) {
    if (u == WM_PAINT && s_hwndToDestroy) {
        HWND hKill = s_hwndToDestroy;
        s_hwndToDestroy = nullptr;
        DestroyWindow(hKill);
    }
    return user::ButtonWndProc(h, u, w, l);
}

// A control that destroys its dialog while the dialog's tree is painted
// ends that paint harmlessly.
TEST_F(Queue, ChildMayDestroyItsDialogWhilePainting) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    user::FromHandle(GetDlgItem(hDlg, IDC_GO))->pfnWndProc = DestroyingButtonProc;
    s_hwndToDestroy = hDlg;
    InvalidateRect(hDlg, nullptr, TRUE);
    headless::DispatchPending();
    EXPECT_EQ(s_hwndToDestroy, nullptr);
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_TRUE(headless::TopLevelWindows().empty());
}

TEST_F(Queue, PaintWaitsWhileOtherMessagesArePosted) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    int nPosted = 0;
    bool bPaintedBeforeAll = false;
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u == WM_TEST && ++nPosted < 3) PostMessage(h, WM_TEST, 0, 0);  // more work arrives
        if (u == WM_PAINT && nPosted < 3) bPaintedBeforeAll = true;
        return FALSE;
    };
    InvalidateRect(hDlg, nullptr, TRUE);
    PostMessage(hDlg, WM_TEST, 0, 0);
    headless::DispatchPending();
    EXPECT_EQ(nPosted, 3);
    EXPECT_FALSE(bPaintedBeforeAll);
    EXPECT_EQ(CountSeen(WM_PAINT, hDlg), 2);  // the first paint and this one
}

TEST_F(Queue, UpdatesOfALoopThatOnlyTurnsWaitForTheNextFrame) {
    headless::SetFrameInterval(16);
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();  // the first paint, at time 0
    const int nFirst = CountSeen(WM_PAINT, hDlg);
    MSG msg;
    // Updated at every turn, with nothing else taken: one paint a frame.
    for (int t = 0; t < 40; ++t) {
        InvalidateRect(hDlg, nullptr, TRUE);
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        headless::AdvanceClock(1);
    }
    EXPECT_EQ(CountSeen(WM_PAINT, hDlg), nFirst + 2);  // at 16 and at 32
    // The update left held is painted once its frame is due, and a wait
    // sleeps until then rather than spinning.
    headless::SetFastForward(true);
    headless::ResetStats();
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    EXPECT_EQ(headless::Now(), 48u);
    EXPECT_EQ(headless::Stats().nWaits, 1u);
    DispatchMessage(&msg);
    // A message taken in between (input, a posted one) paints at once.
    InvalidateRect(hDlg, nullptr, TRUE);
    PostMessage(hDlg, WM_TEST, 0, 0);
    EXPECT_EQ(Next(msg), (UINT)WM_TEST);
    EXPECT_EQ(Next(msg), (UINT)WM_PAINT);
    EXPECT_EQ(headless::Now(), 48u);
}

// A frame paints every window that waits, not only the first in the
// window tree: a control updated at every turn of a loop (a run's preview)
// leaves time for the others, so one disabled meanwhile shows grey within
// the frame.
TEST_F(Queue, AFramePaintsEveryWindowThatWaits) {
    headless::SetFrameInterval(16);
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    HWND hBusy = GetDlgItem(hDlg, IDC_NAME), hLocked = GetDlgItem(hDlg, IDC_GO);
    RECT rc = user::SurfaceRect(hLocked);
    auto Pixels = [&] {
        const gdi::Surface* p = headless::Surface(hDlg);
        std::vector<uint32_t> a;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) a.push_back(p->aPixels[y * p->nWidth + x]);
        return a;
    };
    const std::vector<uint32_t> aEnabled = Pixels();
    EnableWindow(hLocked, FALSE);
    MSG msg;
    for (int t = 0; t < 40; ++t) {
        InvalidateRect(hBusy, nullptr, TRUE);
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        headless::AdvanceClock(1);
    }
    EXPECT_NE(aEnabled, Pixels()) << "the disabled button was not painted while the edit kept changing";
}

// The host is shown every pixel a paint changes: a child whose whole area
// waits repaints all of it when its parent repaints a part over it, and
// the present must reach beyond that part.
TEST_F(Queue, APaintShowsAllThatItsChildrenPainted) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    HWND hChild = GetDlgItem(hDlg, IDC_NAME);
    const RECT rcChild = user::SurfaceRect(hChild);
    const RECT rcDlg = user::SurfaceRect(hDlg);
    auto Part = [&](const gdi::Surface& s) {
        std::vector<uint32_t> a;
        for (int y = rcChild.top; y < rcChild.bottom; ++y)
            for (int x = rcChild.left; x < rcChild.right; ++x) a.push_back(s.aPixels[y * s.nWidth + x]);
        return a;
    };
    SetWindowText(hChild, "changed, and so repainted whole");
    // The dialog's update ends halfway across the child.
    RECT rcLeft = {0, 0, (short)((rcChild.left + rcChild.right) / 2 - rcDlg.left), (short)(rcChild.bottom - rcDlg.top)};
    InvalidateRect(hDlg, &rcLeft, TRUE);
    headless::DispatchPending();
    EXPECT_TRUE(Part(headless::Shown(hDlg)) == Part(*headless::Surface(hDlg)))
        << "a part of what the child painted was never shown";
}

TEST_F(Queue, TimersFireOncePerDueTimeAndReArm) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    ASSERT_EQ(SetTimer(hDlg, 1, 500, nullptr), 1u);
    headless::AdvanceClock(400);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_TIMER), 0);
    // SetTimer with the same id starts the period over.
    ASSERT_EQ(SetTimer(hDlg, 1, 500, nullptr), 1u);
    headless::AdvanceClock(400);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_TIMER), 0);
    // Far past due: delivered once, not once per missed period.
    headless::AdvanceClock(5000);
    headless::DispatchPending();
    EXPECT_EQ(CountSeen(WM_TIMER), 1);
    headless::RunFor(1000);
    EXPECT_EQ(CountSeen(WM_TIMER), 3);
    EXPECT_TRUE(KillTimer(hDlg, 1));
    EXPECT_FALSE(KillTimer(hDlg, 1));
    headless::RunFor(2000);
    EXPECT_EQ(CountSeen(WM_TIMER), 3);
}

TEST_F(Queue, TimerFailuresAndCallbacks) {
    HWND hDlg = MakeTestDialog();
    DestroyWindow(hDlg);
    EXPECT_EQ(SetTimer(hDlg, 1, 100, nullptr), 0u);  // a stale window
    static int s_nCalls;
    s_nCalls = 0;
    UINT id = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT, DWORD) { ++s_nCalls; });
    EXPECT_NE(id, 0u);
    headless::RunFor(120);
    EXPECT_EQ(s_nCalls, 2);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Queue, QuitCarriesTheExitCodeAfterPostedMessages) {
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    PostQuitMessage(3);
    PostMessage(hDlg, WM_TEST, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TEST);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

// A loop like the program's: an idle program waits instead of spinning, and
// a wait with nothing scripted ends the run with a distinctive code.
TEST_F(Queue, IdleProgramWaitsAndEnds) {
    HWND hDlg = MakeTestDialog();
    ASSERT_NE(hDlg, nullptr);
    SCRIPT script;
    script.Then([&] { headless::AdvanceClock(10); });
    script.Install();
    headless::ResetStats();
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (!IsDialogMessage(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(msg.wParam, headless::kExitIdleNothingScripted);
    EXPECT_TRUE(headless::IdleEnded());
    headless::STATS s = headless::Stats();
    EXPECT_EQ(s.nWaits, 2u);  // one per idle turn: no spinning
    EXPECT_EQ(s.nIdleCalls, 2u);
    EXPECT_EQ(s.nEmptyPolls, 0u);
}

// A wait with no input pending is only reported: the host posts nothing
// itself, and what follows is its caller's choice (here: one more input,
// then the end).
TEST_F(Queue, AWaitWithNothingPendingIsReportedToTheCaller) {
    HWND hDlg = MakeTestDialog();
    ASSERT_NE(hDlg, nullptr);
    int nReports = 0;
    headless::SetNothingPendingHandler([&] {
        EXPECT_FALSE(headless::QuitPosted());
        EXPECT_TRUE(headless::IdleEnded());
        if (++nReports == 1) PostMessage(hDlg, WM_USER + 7, 0, 0);
        else PostQuitMessage(42);
    });
    MSG msg;
    int nUser = 0;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_USER + 7) ++nUser;
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.wParam, 42);
    EXPECT_EQ(nReports, 2);
    EXPECT_EQ(nUser, 1);
}

TEST_F(Queue, FastForwardJumpsToTheNextTimer) {
    HWND hDlg = MakeTestDialog();
    headless::SetFastForward(true);
    int nTimers = 0;
    g_onMessage = [&](HWND h, UINT u, WPARAM, LPARAM) -> BOOL {
        if (u == WM_TIMER && ++nTimers == 3) DestroyWindow(h);
        if (u == WM_DESTROY) PostQuitMessage(0);
        return FALSE;
    };
    SetTimer(hDlg, 1, 1000, nullptr);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.wParam, 0);
    EXPECT_EQ(nTimers, 3);
    EXPECT_EQ(headless::Now(), 3000u);
    EXPECT_FALSE(headless::IdleEnded());
}

TEST_F(Queue, GetDcOfNoWindowAndWindows) {
    HDC hdc = GetDC(nullptr);
    ASSERT_NE(hdc, nullptr);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(hdc, &tm));
    EXPECT_EQ(ReleaseDC(nullptr, hdc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, hdc), 0);  // released already
    HWND hDlg = MakeTestDialog();
    headless::DispatchPending();
    hdc = GetDC(hDlg);
    ASSERT_NE(hdc, nullptr);
    RECT rc{0, 0, 4, 4};
    FillRect(hdc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(ReleaseDC(hDlg, hdc), 1);
    const gdi::Surface* s = headless::Surface(hDlg);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->aPixels[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(s->aPixels[5] & 0xFFFFFF, 0xC0C0C0u);  // the dialog face
}

}  // namespace
