// SIGTERM and SIGINT end the program as closing its main window does: the window gets
// WM_CLOSE, is destroyed on the interface thread, and the message loop ends with status 0;
// from any thread, and while a message box or a modal dialog is open. When the interface thread
// hangs, a second signal ends the process with the signal's default action.
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/resources.h"
#include "platform/termination_signals.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

constexpr UINT OPEN_MODAL = WM_USER + 3;

const DialogControlTemplate dialogControls[] = {
    {BUTTON_CLASS, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 50, 14},
};
const DialogTemplate dialogs[] = {
    {5, "Open", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     "MS Sans Serif", 10, 0, 0, 100, 60, dialogControls, std::size(dialogControls)},
};

INT_PTR PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// What the main window saw, and what it runs when asked to open a modal loop.
int closesSeen = 0;
int destroysSeen = 0;
bool modalReturned = false;
std::function<void(HWND)> openModal;

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        ++closesSeen;
        break;
    case WM_DESTROY:
        ++destroysSeen;
        PostQuitMessage(0);
        return 0;
    case OPEN_MODAL:
        openModal(window);
        modalReturned = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct SignalCase {
    int signal;
    bool fromAnotherThread;
};

class TerminationSignalsTest : public ::testing::TestWithParam<SignalCase> {
  protected:
    static void SetUpTestSuite() {
        // Caught whatever this test program's starter ignored.
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        StartPlatformForTests();
        ResourceTable table;
        table.dialogs = dialogs;
        table.dialogCount = std::size(dialogs);
        RegisterResourceTable(table);
        RegisterTestWindowClass("SignalledMainClass", MainProc, BLACK_BRUSH);
    }
    void SetUp() override {
        closesSeen = destroysSeen = 0;
        modalReturned = false;
        window = CreateWindowExA(0, "SignalledMainClass", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        ASSERT_TRUE(EndProgramOnTerminationSignals(window));
        // A signal that went nowhere would leave the loops waiting for ever: SIGALRM ends the
        // test program instead.
        alarm(20);
    }
    void TearDown() override { alarm(0); }
    void Signal() const {
        if (GetParam().fromAnotherThread) {
            std::thread([signal = GetParam().signal] { raise(signal); }).join();
        } else {
            raise(GetParam().signal);
        }
    }
    // The message loop as the program runs it, until WM_QUIT; its exit code.
    static int RunLoop() {
        MSG message{};
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return static_cast<int>(message.wParam);
    }
    void ExpectEndedAsClosed() const {
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(closesSeen, 1);
        EXPECT_EQ(destroysSeen, 1);
    }
    HWND window = nullptr;
};

TEST_P(TerminationSignalsTest, DestroysTheWindowAndEndsTheLoop) {
    Signal();
    EXPECT_EQ(RunLoop(), 0);
    ExpectEndedAsClosed();
}

TEST_P(TerminationSignalsTest, EndsAnOpenMessageBox) {
    openModal = [this](HWND owner) {
        Signal();
        MessageBoxA(owner, "Still open", "Box", MB_OK);
    };
    PostMessageA(window, OPEN_MODAL, 0, 0);
    EXPECT_EQ(RunLoop(), 0);
    EXPECT_TRUE(modalReturned);
    ExpectEndedAsClosed();
}

TEST_P(TerminationSignalsTest, EndsAnOpenDialog) {
    openModal = [this](HWND owner) {
        Signal();
        DialogBoxParamA(nullptr, MAKEINTRESOURCEA(5), owner, PlainDialogProc, 0);
    };
    PostMessageA(window, OPEN_MODAL, 0, 0);
    EXPECT_EQ(RunLoop(), 0);
    EXPECT_TRUE(modalReturned);
    ExpectEndedAsClosed();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGINT, false},
                                           SignalCase{SIGTERM, true}),
                         [](const auto& info) {
                             return std::string(info.param.signal == SIGTERM ? "Term" : "Int") +
                                    (info.param.fromAnotherThread ? "FromAnotherThread" : "");
                         });

// In a process of its own: the interface thread hangs in a read that never returns, as in an
// open that blocks; another thread sends `first`, then, once the process has lived on after it,
// `second`. A process still there after that ends by SIGALRM.
void HangThroughTwoSignals(int first, int second) {
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    StartPlatformForTests();
    RegisterTestWindowClass("HungMainClass", DefWindowProcA, BLACK_BRUSH);
    HWND window = CreateWindowExA(0, "HungMainClass", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr || !EndProgramOnTerminationSignals(window)) {
        std::fprintf(stderr, "not set up\n");
        std::_Exit(1);
    }
    alarm(5);
    std::thread([first, second] {
        kill(getpid(), first);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::fprintf(stderr, "alive after the first signal\n");
        kill(getpid(), second);
    }).detach();
    int never[2];
    if (pipe(never) == 0) {
        char byte;
        [[maybe_unused]] ssize_t got = read(never[0], &byte, 1);
    }
    std::_Exit(0);
}

TEST(TerminationSignalsOfAHungInterfaceThread, ASecondSignalTakesTheDefaultAction) {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer defers a signal to points of delivery of its own; with the toolkit started
    // (whose calls it leaves unchecked) the second signal here never reaches its default action.
    GTEST_SKIP() << "signal delivery is deferred under ThreadSanitizer";
#endif
    const int pairs[][2] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::to_string(pair[0]) + " then " + std::to_string(pair[1]));
        EXPECT_EXIT(HangThroughTwoSignals(pair[0], pair[1]), ::testing::KilledBySignal(pair[1]),
                    "alive after the first signal");
    }
}

} // namespace
