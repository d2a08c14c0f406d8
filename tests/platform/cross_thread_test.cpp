// Messages sent from a worker thread to a window of the interface thread, and both threads
// drawing into one window at once.
#include "platform/core/device_context.h"
#include "platform/core/thread_wait.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Starts worker threads against one window per test and judges the outcome from flags and counters
// that the workers and QueryProc leave behind. SetUp resets most of that state before it creates
// the window, so a worker must not outlive its test. A worker sets `sending` just before the call
// under test and SendOneQuery sets `returned` after it, which tells the interface thread how far
// the worker has come. Each test then decides when the interface thread pumps, waits or sleeps,
// since that decides when a sent message is answered.
constexpr UINT QUERY = WM_USER + 7;
constexpr UINT WORKER_DONE = WM_USER + 8;
constexpr UINT WATCHDOG = WM_USER + 9;

std::atomic<int> queriesHandled{0};
std::atomic<bool> handledOnInterfaceThread{false};
// Not atomic: SetUpTestSuite writes it before a worker exists, and starting a thread makes earlier
// writes visible to it.
std::thread::id interfaceThread;
std::atomic<int> focusGainedOnInterfaceThread{0};

LRESULT QueryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case QUERY:
        queriesHandled.fetch_add(1);
        handledOnInterfaceThread = std::this_thread::get_id() == interfaceThread;
        // The answer depends on wParam, so a right result shows that the argument went over and
        // the reply came back: 14 gives 42.
        return static_cast<LRESULT>(wParam) * 3;
    case WM_SETFOCUS:
        if (std::this_thread::get_id() == interfaceThread) {
            focusGainedOnInterfaceThread.fetch_add(1);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back
        // and the pumps would not run dry.
        HDC context = BeginPaint(window, &paint);
        SelectObject(context, GetStockObject(GRAY_BRUSH));
        // The fill starts at 0,0, so the right and bottom edges of the paint rectangle serve as
        // width and height.
        PatBlt(context, 0, 0, paint.rcPaint.right, paint.rcPaint.bottom, PATCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// State that a test and its worker both reach. The window handle is plain because SetUp stores it
// before the worker is created; the other fields change while both threads run and are atomic.
struct Shared {
    HWND window = nullptr;
    std::atomic<LRESULT> answer{0};
    std::atomic<bool> sending{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> stop{false};
    std::atomic<long> blits{0};
};
Shared shared;

DWORD DrawUntilEnded(LPVOID);

// Blocks in SendMessageA until the interface thread has answered. The answer is stored before
// WORKER_DONE is posted, so a loop that has seen WORKER_DONE can read it. Exit code 5 marks an
// ordinary return, as opposed to a forced end.
DWORD SendOneQuery(LPVOID) {
    // Set before the send, so it means that the call is about to happen; tests that need the
    // worker inside its wait sleep a little after seeing it.
    shared.sending = true;
    shared.answer = SendMessageA(shared.window, QUERY, 14, 0);
    shared.returned = true;
    PostMessageA(shared.window, WORKER_DONE, 0, 0);
    return 5;
}

class CrossThreadTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        StartPlatformForTests();
        interfaceThread = std::this_thread::get_id();
        RegisterTestWindowClass("CrossThreadTestClass", QueryProc, BLACK_BRUSH);
    }
    void SetUp() override {
        queriesHandled = 0;
        shared.answer = 0;
        shared.sending = false;
        shared.returned = false;
        shared.stop = false;
        shared.blits = 0;
        shared.window =
            CreateWindowExA(0, "CrossThreadTestClass", "Cross", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(shared.window, SW_SHOW);
    }
    void TearDown() override {
        DestroyWindow(shared.window);
        // Handles what is still queued, so that it does not turn up in the next test's loop.
        PumpPendingMessages();
    }
};

// Runs the real message loop until the message `until` arrives or a watchdog ends it.
bool RunLoopUntil(UINT until) {
    // A second limit beside the watchdog, looked at when a message has arrived; GetMessageA blocks
    // while the queue is empty, and then it takes the watchdog's post to wake the loop.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    HANDLE timer = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            Sleep(10000);
            PostMessageA(nullptr, WATCHDOG, 0, 0);
            return 0;
        },
        nullptr, 0, nullptr);
    MSG message;
    bool arrived = false;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        // The awaited message is taken off the queue but not dispatched, so QueryProc does not see
        // it.
        if (message.message == until) {
            arrived = true;
            break;
        }
        if (message.message == WATCHDOG || std::chrono::steady_clock::now() > deadline) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Ends the watchdog early; otherwise its message could come up to ten seconds later, in the
    // middle of another test.
    TerminateThread(timer, 0);
    CloseHandle(timer);
    return arrived;
}

TEST_F(CrossThreadTest, WorkersSendIsServedByTheMessageLoopOnTheInterfaceThread) {
    HANDLE worker = CreateThread(nullptr, 0, SendOneQuery, nullptr, 0, nullptr);
    ASSERT_TRUE(RunLoopUntil(WORKER_DONE));
    EXPECT_EQ(shared.answer.load(), 42);
    EXPECT_EQ(queriesHandled.load(), 1);
    EXPECT_TRUE(handledOnInterfaceThread.load());
    // WORKER_DONE is posted before the worker returns, so its exit code may still read
    // STILL_ACTIVE for a moment and has to be polled.
    ASSERT_TRUE(WaitFor([&] {
        DWORD code = 0;
        return GetExitCodeThread(worker, &code) && code == 5;
    }));
    CloseHandle(worker);
}

TEST_F(CrossThreadTest, SendIsNotServedWhileTheInterfaceThreadSleeps) {
    HANDLE worker = CreateThread(nullptr, 0, SendOneQuery, nullptr, 0, nullptr);
    ASSERT_TRUE(WaitFor([] { return shared.sending.load(); }));
    // Long enough for the worker to get into its send; Sleep must leave the message unanswered,
    // unlike the loop that follows.
    Sleep(200);
    EXPECT_EQ(queriesHandled.load(), 0);
    EXPECT_FALSE(shared.returned.load());
    ASSERT_TRUE(RunLoopUntil(WORKER_DONE));
    EXPECT_EQ(shared.answer.load(), 42);
    TerminateThread(worker, 0);
    CloseHandle(worker);
}

// The wait for a thread's end answers what it sends, ends with it, and dispatches nothing that
// was posted; a thread that does not end runs the wait out.
TEST_F(CrossThreadTest, WaitForThreadEndAnswersTheThreadAndEndsWithIt) {
    // Queued ahead of the worker's query, so a wait that dispatched posted messages would count
    // two queries instead of one.
    PostMessageA(shared.window, QUERY, 1, 0);
    HANDLE worker = CreateThread(nullptr, 0, SendOneQuery, nullptr, 0, nullptr);
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitForThreadEnd(worker, 5000));
    // Far below the 5000 ms limit, which shows that the wait ended with the thread and did not run
    // out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(shared.answer.load(), 42);
    EXPECT_EQ(queriesHandled.load(), 1) << "the posted query waits for the loop";
    CloseHandle(worker);

    // DrawUntilEnded loops for ever, so this wait can finish by its time limit alone.
    HANDLE sleeper = CreateThread(nullptr, 0, DrawUntilEnded, nullptr, 0, nullptr);
    started = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitForThreadEnd(sleeper, 100));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    TerminateThread(sleeper, 0);
    CloseHandle(sleeper);
    PumpPendingMessages();
    // The pump now delivers the query posted at the start, the second one after the worker's.
    EXPECT_EQ(queriesHandled.load(), 2);
}

TEST_F(CrossThreadTest, WorkerBlockedInSendIsSuspendedAndTerminatedAtOnce) {
    HANDLE worker = CreateThread(nullptr, 0, SendOneQuery, nullptr, 0, nullptr);
    ASSERT_TRUE(WaitFor([] { return shared.sending.load(); }));
    Sleep(50); // into its wait
    auto started = std::chrono::steady_clock::now();
    // SuspendThread returns the previous suspend count, so 0 says that the worker was not
    // suspended yet.
    EXPECT_EQ(SuspendThread(worker), 0u);
    // 77 differs from the 5 of an ordinary return, so the exit code tells which of the two ended
    // the thread.
    EXPECT_TRUE(TerminateThread(worker, 77));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(worker, &code));
    EXPECT_EQ(code, 77u);
    EXPECT_FALSE(shared.returned.load());
    // The message whose sender is gone is dropped, not handled.
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(queriesHandled.load(), 0);
    CloseHandle(worker);
}

TEST_F(CrossThreadTest, SuspendedSenderStaysHeldAfterItsMessageIsServed) {
    HANDLE worker = CreateThread(nullptr, 0, SendOneQuery, nullptr, 0, nullptr);
    ASSERT_TRUE(WaitFor([] { return shared.sending.load(); }));
    Sleep(50);
    SuspendThread(worker);
    PumpMessagesUntil([] { return queriesHandled.load() == 1; });
    // Time in which a sender that was not really held would run on and set `returned`.
    Sleep(100);
    EXPECT_FALSE(shared.returned.load()) << "held until resumed";
    ResumeThread(worker);
    ASSERT_TRUE(RunLoopUntil(WORKER_DONE));
    EXPECT_EQ(shared.answer.load(), 42);
    CloseHandle(worker);
}

// Holds a context of the window at a safe point until it is ended.
DWORD DrawUntilEnded(LPVOID) {
    HDC context = GetDC(shared.window);
    // Set after GetDC, so whoever sees the flag can count on the context being held.
    shared.sending = true;
    for (;;) {
        PatBlt(context, 0, 0, 4, 4, BLACKNESS);
        Sleep(1);
    }
}

// Ends with a context it never gave back.
DWORD ReturnHoldingAContext(LPVOID) {
    GetDC(shared.window);
    return 7;
}

// Once a thread's end can be seen, whether it was ended by force (running or suspended first) or
// returned, it holds no context any more.
TEST_F(CrossThreadTest, ThreadHoldsNoContextOnceItsEndIsVisible) {
    // A baseline, so that the checks compare differences and do not depend on contexts held before
    // the test.
    int heldBefore = WindowContextsHeld();
    for (int round = 0; round < 40; ++round) {
        for (bool suspendedFirst : {false, true}) {
            // The previous worker left this true; without the reset the wait below could pass
            // before the new worker has its context.
            shared.sending = false;
            HANDLE worker = CreateThread(nullptr, 0, DrawUntilEnded, nullptr, 0, nullptr);
            ASSERT_TRUE(WaitFor([] { return shared.sending.load(); }));
            EXPECT_EQ(WindowContextsHeld(), heldBefore + 1);
            if (suspendedFirst) {
                SuspendThread(worker); // as the menu holds a run before Terminate
            }
            TerminateThread(worker, 2);
            CloseHandle(worker);
            // Checked straight after TerminateThread, with no wait between, so the context must be
            // back by the time that call returns.
            ASSERT_EQ(WindowContextsHeld(), heldBefore)
                << (suspendedFirst ? "suspended first" : "running") << ", round " << round;
        }
        HANDLE worker = CreateThread(nullptr, 0, ReturnHoldingAContext, nullptr, 0, nullptr);
        DWORD code = STILL_ACTIVE;
        ASSERT_TRUE(
            WaitFor([&] { return GetExitCodeThread(worker, &code) && code != STILL_ACTIVE; }));
        ASSERT_EQ(WindowContextsHeld(), heldBefore) << "returned, round " << round;
        EXPECT_EQ(code, 7u);
        CloseHandle(worker);
    }
}

DWORD TakeFocus(LPVOID) {
    SetFocus(shared.window);
    return 0;
}

TEST_F(CrossThreadTest, WorkersSetFocusIsCarriedOutByTheInterfaceThread) {
    // Takes the focus away first, so that the worker's SetFocus is a real change and brings a
    // WM_SETFOCUS.
    SetFocus(nullptr);
    // Cleared after the focus is gone, because showing the window in SetUp may already have
    // counted one.
    focusGainedOnInterfaceThread = 0;
    HANDLE worker = CreateThread(nullptr, 0, TakeFocus, nullptr, 0, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([] { return GetFocus() == shared.window; }));
    EXPECT_EQ(focusGainedOnInterfaceThread.load(), 1);
    TerminateThread(worker, 0);
    CloseHandle(worker);
}

// Draws 8 by 8 blocks across the window until `stop` is set, taking and releasing a context each
// round so that it meets the window in every state the test puts it in.
DWORD DrawBlocks(LPVOID) {
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP ball = CreateCompatibleBitmap(nullptr, 8, 8);
    SelectObject(source, ball);
    SelectObject(source, GetStockObject(WHITE_BRUSH));
    PatBlt(source, 0, 0, 8, 8, PATCOPY);
    long round = 0;
    while (!shared.stop.load()) {
        HDC context = GetDC(shared.window);
        RECT client;
        GetClientRect(shared.window, &client);
        // Steps through 40 columns from -8 to 304, and the next line moves down a row after each
        // 40 rounds: round 41 gives x = 0 and y = 0. Blocks at the edges are partly or wholly
        // outside and must be clipped.
        int x = static_cast<int>(round * 8 % 320) - 8;
        int y = static_cast<int>(round / 40 * 8 % 240) - 8;
        BitBlt(context, x, y, 8, 8, nullptr, 0, 0, BLACKNESS);
        // With an all-white source, AND leaves the black block as it is and the OR after it turns
        // it white.
        BitBlt(context, x, y, 8, 8, source, 0, 0, SRCAND);
        BitBlt(context, x, y, 8, 8, source, 0, 0, SRCPAINT);
        ReleaseDC(shared.window, context);
        shared.blits.fetch_add(3);
        ++round;
    }
    // The context goes first, because a bitmap still selected into one cannot be deleted.
    DeleteDC(source);
    DeleteObject(ball);
    return 0;
}

TEST_F(CrossThreadTest, WorkerDrawsWhileTheInterfaceThreadPaintsResizesAndPresents) {
    PumpPendingMessages();
    HANDLE worker = CreateThread(nullptr, 0, DrawBlocks, nullptr, 0, nullptr);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int step = 0;
    while (std::chrono::steady_clock::now() < until) {
        InvalidateRect(shared.window, nullptr, TRUE);
        if (++step % 10 == 0) {
            // Holds the worker while the size changes; step 10, for example, makes the window 310
            // by 210.
            SuspendThread(worker);
            MoveWindow(shared.window, 0, 0, 300 + step % 50, 200 + step % 30, TRUE);
            ResumeThread(worker);
        }
        PumpMessagesUntil([] { return false; }, 5);
    }
    shared.stop = true;
    ASSERT_TRUE(WaitFor([&] {
        DWORD code = STILL_ACTIVE;
        return GetExitCodeThread(worker, &code) && code != STILL_ACTIVE;
    }));
    CloseHandle(worker);
    // Three blits a round, so this asks for at least 34 rounds and shows that the worker really
    // drew during the paints.
    EXPECT_GT(shared.blits.load(), 100);
    // A last paint leaves the whole client area in the paint's colour.
    InvalidateRect(shared.window, nullptr, TRUE);
    PumpPendingMessages();
    HDC context = GetDC(shared.window);
    RECT client;
    GetClientRect(shared.window, &client);
    // A step of 7 is smaller than the 8 pixel blocks, so a whole block left over from the worker
    // would be hit by at least one sample.
    for (int y = 0; y < client.bottom; y += 7) {
        for (int x = 0; x < client.right; x += 7) {
            ASSERT_EQ(GetPixel(context, x, y), RGB(128, 128, 128));
        }
    }
    ReleaseDC(shared.window, context);
}

} // namespace
