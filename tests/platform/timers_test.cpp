// Window timers: WM_TIMER at the timer's interval from GetMessageA's own wait and from a modal
// loop, after everything else that is queued, never piled up, and ended by KillTimer and by the
// window's destruction.
#include "platform/dialogs.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Taken from the range at and above WM_USER, so it cannot be confused with a system message. It
// serves as the rival of a timer message and as the fallback that ends a wait.
constexpr UINT OTHER_MESSAGE = WM_USER + 5;

// Filled by RecordingProc during dispatch, so a timer message that a test takes from GetMessageA
// and does not dispatch leaves no entry here.
std::vector<MSG> received;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER || message == OTHER_MESSAGE) {
        MSG seen{};
        seen.hwnd = window;
        seen.message = message;
        seen.wParam = wParam;
        received.push_back(seen);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int TimerMessages(UINT_PTR id) {
    int count = 0;
    for (const MSG& m : received) {
        count += m.message == WM_TIMER && m.wParam == id ? 1 : 0;
    }
    return count;
}

// Should GetMessageA's wait not end for a timer, this posts a message after a while that ends it.
class FallbackMessage {
  public:
    explicit FallbackMessage(HWND window)
        : thread_([this, window] {
              // Polling in 5 ms steps instead of one long sleep lets the destructor's join return
              // soon after done_ is set.
              auto giveUp = Clock::now() + std::chrono::seconds(3);
              while (!done_ && Clock::now() < giveUp) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
              if (!done_) {
                  PostMessageA(window, OTHER_MESSAGE, 0, 0);
              }
          }) {}
    ~FallbackMessage() {
        // The flag must be set before the join, or the join would last until the three seconds are
        // over and the message would be posted after all.
        done_ = true;
        thread_.join();
    }

  private:
    // Declared before thread_ because members are initialised in this order and the thread reads
    // the flag as soon as it starts.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class TimersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        StartPlatformForTests();
        RegisterTestWindowClass("TimerTestClass", RecordingProc, BLACK_BRUSH);
    }
    void SetUp() override {
        received.clear();
        window = CreateWindowExA(0, "TimerTestClass", "timers", 0, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        PumpPendingMessages();
        // Cleared a second time to drop whatever the pump above dispatched, so counts start at
        // zero.
        received.clear();
    }
    void TearDown() override {
        DestroyWindow(window);
        PumpPendingMessages();
    }
    HWND window = nullptr;
};

TEST_F(TimersTest, GetMessageWaitsForTheTimerAndGivesItsIdentifierAtEachInterval) {
    // Measured from before the timer is set: the set-up after it may take a while.
    auto start = Clock::now();
    ASSERT_EQ(SetTimer(window, 7, 60, nullptr), 7u);
    FallbackMessage fallback(window);
    std::vector<Clock::duration> arrivals;
    while (arrivals.size() < 3) {
        MSG message;
        ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
        // A paint request has to be dispatched, not just skipped: it keeps coming back until the
        // window's procedure validates the area.
        if (message.message == WM_PAINT) {
            DispatchMessageA(&message);
            continue;
        }
        ASSERT_EQ(message.message, WM_TIMER) << "the wait did not end for the timer";
        EXPECT_EQ(message.hwnd, window);
        EXPECT_EQ(message.wParam, 7u);
        arrivals.push_back(Clock::now() - start);
    }
    EXPECT_TRUE(KillTimer(window, 7));
    // Arrival k is due at 60 * (k + 1) ms, with 5 ms allowed for early rounding and a second for a
    // slow machine: the third must fall from 175 up to, but not including, 1180 ms.
    for (size_t k = 0; k < arrivals.size(); ++k) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(arrivals[k]).count();
        EXPECT_GE(ms, 60 * static_cast<long long>(k + 1) - 5) << "timer message " << k;
        EXPECT_LT(ms, 60 * static_cast<long long>(k + 1) + 1000) << "timer message " << k;
    }
}

TEST_F(TimersTest, ComesAfterPostedMessagesAndOnceHoweverLongTheLoopWasBusy) {
    ASSERT_NE(SetTimer(window, 1, 20, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // ten intervals pass unserved
    PostMessageA(window, OTHER_MESSAGE, 0, 0);
    PumpPendingMessages();
    // Two entries, not eleven: the ten missed intervals give one timer message, and it comes
    // second although it was due before the other message was posted.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, OTHER_MESSAGE);
    EXPECT_EQ(received[1].message, WM_TIMER);
    KillTimer(window, 1);
}

TEST_F(TimersTest, SetAnewWithItsIdentifierKilledAndDestroyedWithItsWindow) {
    ASSERT_EQ(SetTimer(window, 2, 5000, nullptr), 2u);
    ASSERT_EQ(SetTimer(window, 2, 20, nullptr), 2u); // the same timer, now every 20 ms
    ASSERT_NE(SetTimer(window, 3, 20, nullptr), 0u);
    // Had timer 2 kept its first interval, two messages would need ten seconds.
    EXPECT_TRUE(PumpMessagesUntil([] { return TimerMessages(2) >= 2 && TimerMessages(3) >= 2; }));
    EXPECT_TRUE(KillTimer(window, 2));
    EXPECT_FALSE(KillTimer(window, 2));
    // Timer 3 is still running here, so the silence below shows that destroying the window ended
    // it.
    DestroyWindow(window);
    // Keeps TearDown from passing the destroyed handle to DestroyWindow again.
    window = nullptr;
    received.clear();
    // The condition never holds, so the pump runs for its full 100 ms, enough for five intervals
    // of 20 ms.
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_TRUE(received.empty()) << "a timer outlived KillTimer or its window";
    EXPECT_FALSE(KillTimer(nullptr, 3));
}

std::atomic<int> procCalls{0};
void CountingTimerProc(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER && id == 4) {
        procCalls.fetch_add(1);
    }
}

TEST_F(TimersTest, ATimerProcIsCalledInsteadOfTheWindowProcedure) {
    procCalls = 0;
    ASSERT_NE(SetTimer(window, 4, 10, CountingTimerProc), 0u);
    EXPECT_TRUE(PumpMessagesUntil([] { return procCalls >= 2; }));
    EXPECT_EQ(TimerMessages(4), 0);
    KillTimer(window, 4);
}

TEST_F(TimersTest, RefusedWithoutAWindowAndOffTheInterfaceThread) {
    EXPECT_EQ(SetTimer(nullptr, 1, 10, nullptr), 0u);
    // Starts as 1 so that the zero checked below can only come from SetTimer's answer.
    UINT_PTR fromOther = 1;
    std::thread([&] { fromOther = SetTimer(window, 1, 10, nullptr); }).join();
    EXPECT_EQ(fromOther, 0u);
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(TimerMessages(1), 0);
}

// The box's own loop serves the timer: its procedure answers the box.
void PressEnterInTheBox(HWND, UINT, UINT_PTR, DWORD) {
    // Enter presses the box's default button, which makes MessageBoxA return IDOK.
    SimulateKeyToFront(VK_RETURN, '\r');
}

TEST_F(TimersTest, ComeInAModalLoop) {
    ShowWindow(window, SW_SHOW);
    ASSERT_NE(SetTimer(window, 5, 100, PressEnterInTheBox), 0u);
    auto start = Clock::now();
    EXPECT_EQ(MessageBoxA(window, "waits for a timer", "Timer", MB_OK), IDOK);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    KillTimer(window, 5);
}

} // namespace
