// Modal dialogs from a template and message boxes under the toolkit's offscreen platform:
// Enter, Esc, the close box and buttons, item texts and their limits, focus on the first tab
// stop, the answers of OK and Yes/No boxes, another thread's sent messages served while either
// is open, and the fatal message.
#include "platform/dialogs.h"
#include "platform/fatal_exit.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr UINT RUN_ACTION = WM_USER + 7;

const DialogControlTemplate setupControls[] = {
    {BUTTON_CLASS, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 24, 169, 50, 14},
    {BUTTON_CLASS, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 110, 169, 50, 14},
    {EDIT_CLASS, 101, nullptr, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 105, 11, 51, 12},
    {EDIT_CLASS, 102, nullptr, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 105, 31, 51, 12},
    {STATIC_CLASS, IDC_STATIC, "Number of particles", SS_LEFT | WS_GROUP, 28, 12, 67, 11},
};
const DialogTemplate testDialogs[] = {
    {2, "Setup", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     "MS Sans Serif", 10, 0, 0, 184, 195, setupControls, std::size(setupControls)},
};

// What the dialog procedure saw, and what the test does once the dialog is open.
std::function<void(HWND)> actionInDialog;
HWND focusWhenOpen = nullptr;
int commandSeen = 0;
std::string textOnOk;
UINT lengthOnOk = 0;
UINT emptyLengthOnOk = 99;

INT_PTR SetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, 101, "0.00000001");
        PostMessageA(dialog, RUN_ACTION, 0, 0);
        return TRUE;
    case RUN_ACTION:
        focusWhenOpen = GetFocus();
        actionInDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        commandSeen = LOWORD(wParam);
        if (commandSeen == IDOK) {
            char buffer[100];
            lengthOnOk = GetDlgItemTextA(dialog, 101, buffer, 10);
            textOnOk = buffer;
            emptyLengthOnOk = GetDlgItemTextA(dialog, 102, buffer, 10);
        }
        EndDialog(dialog, static_cast<INT_PTR>(LOWORD(wParam)));
        return TRUE;
    default:
        return FALSE;
    }
}

// The owner window, with a combo box for another thread to query and a hook for messages
// that the loops of message boxes dispatch.
std::function<void()> ownerHook;

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RUN_ACTION && ownerHook) {
        ownerHook();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class DialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        StartPlatformForTests();
        ResourceTable table;
        table.dialogs = testDialogs;
        table.dialogCount = std::size(testDialogs);
        RegisterResourceTable(table);
        RegisterTestWindowClass("DialogOwnerClass", OwnerProc, BLACK_BRUSH);
    }
    void SetUp() override {
        commandSeen = 0;
        textOnOk.clear();
        focusWhenOpen = nullptr;
        owner = CreateWindowExA(0, "DialogOwnerClass", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400,
                                nullptr, nullptr, nullptr, nullptr);
        ShowWindow(owner, SW_SHOW);
        combo = CreateWindowExA(0, COMBOBOX_CLASS, nullptr,
                                WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_HASSTRINGS, 10, 10, 100,
                                60, owner, nullptr, nullptr, nullptr);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Animate"));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Trail mode"));
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
    }
    void TearDown() override {
        ownerHook = nullptr;
        DestroyWindow(owner);
        PumpPendingMessages();
    }
    INT_PTR RunSetup(std::function<void(HWND)> action) {
        actionInDialog = std::move(action);
        return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2), owner, SetupProc, 0);
    }
    static void Type(HWND window, WPARAM key, char character) {
        SimulateKeyInput(window, WM_KEYDOWN, key, character, false, false);
        SimulateKeyInput(window, WM_KEYUP, key, 0, false, false);
    }
    static void Click(HWND button) {
        SimulateMouseInput(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
        SimulateMouseInput(button, WM_LBUTTONUP, 5, 5, 0);
    }
    HWND owner = nullptr;
    HWND combo = nullptr;
};

TEST_F(DialogTest, KeysCloseBoxAndButtonsEndTheDialogWithTheirCommand) {
    struct Case {
        const char* name;
        std::function<void(HWND)> action;
        int result;
    };
    const Case cases[] = {
        {"Enter in an edit field", [](HWND d) { Type(GetDlgItem(d, 102), VK_RETURN, '\r'); }, IDOK},
        {"Esc in an edit field", [](HWND d) { Type(GetDlgItem(d, 101), VK_ESCAPE, 27); }, IDCANCEL},
        {"close box", [](HWND d) { SimulateCloseRequest(d); }, IDCANCEL},
        {"OK button", [](HWND d) { Click(GetDlgItem(d, IDOK)); }, IDOK},
        {"Cancel button", [](HWND d) { Click(GetDlgItem(d, IDCANCEL)); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        commandSeen = 0;
        EXPECT_EQ(RunSetup(c.action), c.result) << c.name;
        EXPECT_EQ(commandSeen, c.result) << c.name;
    }
}

TEST_F(DialogTest, InitialisationFocusesTheFirstTabStopAndItemTextsKeepTheirLimit) {
    HWND okButton = nullptr;
    EXPECT_EQ(RunSetup([&](HWND d) {
                  okButton = GetDlgItem(d, IDOK);
                  Type(GetDlgItem(d, 102), VK_RETURN, '\r');
              }),
              IDOK);
    EXPECT_EQ(focusWhenOpen, okButton);
    // Ten characters with a limit of ten: nine arrive; an empty field reads as 0.
    EXPECT_EQ(lengthOnOk, 9u);
    EXPECT_EQ(textOnOk, "0.0000000");
    EXPECT_EQ(emptyLengthOnOk, 0u);
}

TEST_F(DialogTest, TypedTextReachesTheItemTextAndTheFocusReturnsAfter) {
    SetFocus(combo);
    HWND focusBefore = GetFocus();
    ASSERT_NE(focusBefore, nullptr);
    RunSetup([](HWND d) {
        HWND field = GetDlgItem(d, 101);
        SetDlgItemTextA(d, 101, "12");
        SetFocus(field);
        Type(field, '5', '5');
        Type(field, VK_RETURN, '\r');
    });
    EXPECT_EQ(textOnOk, "125");
    EXPECT_EQ(GetFocus(), focusBefore);
}

WNDPROC previousFieldProc = nullptr;

LRESULT EnterSwallowingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam == VK_RETURN && (message == WM_KEYDOWN || message == WM_CHAR)) {
        return 0;
    }
    return CallWindowProcA(previousFieldProc, window, message, wParam, lParam);
}

TEST_F(DialogTest, ReplacedFieldProcedureKeepsEnterFromTheDefaultButton) {
    // The keys are typed first; Cancel is clicked by a message queued after them, so that an
    // Enter let through would have ended the dialog with OK before.
    int step = 0;
    char typed[16] = "";
    EXPECT_EQ(RunSetup([&](HWND d) {
                  HWND field = GetDlgItem(d, 102);
                  if (step++ == 0) {
                      previousFieldProc = reinterpret_cast<WNDPROC>(SetWindowLongA(
                          field, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(EnterSwallowingProc)));
                      SetFocus(field);
                      Type(field, VK_RETURN, '\r');
                      Type(field, '7', '7');
                      PostMessageA(d, RUN_ACTION, 0, 0);
                  } else {
                      GetDlgItemTextA(d, 102, typed, sizeof typed);
                      Click(GetDlgItem(d, IDCANCEL));
                  }
              }),
              IDCANCEL);
    EXPECT_STREQ(typed, "7");
}

TEST_F(DialogTest, AnotherThreadsSentMessageIsServedWhileADialogIsOpen) {
    std::atomic<LRESULT> answer{-2};
    std::thread worker;
    HWND queried = combo;
    INT_PTR result = RunSetup([&](HWND d) {
        worker = std::thread([&answer, queried, d] {
            answer = SendMessageA(queried, CB_GETCURSEL, 0, 0);
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        });
    });
    worker.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(answer.load(), 1);
}

TEST_F(DialogTest, AnotherThreadsSentMessageIsServedWhileAMessageBoxIsOpen) {
    std::atomic<LRESULT> answer{-2};
    std::thread worker;
    HWND queried = combo;
    HWND window = owner;
    bool boxClosed = false;
    ownerHook = [&] {
        if (answer.load() == -2) {
            worker = std::thread([&answer, queried, window] {
                answer = SendMessageA(queried, CB_GETCURSEL, 0, 0);
                PostMessageA(window, RUN_ACTION, 0, 0);
            });
        } else {
            SimulateKeyToFront(VK_RETURN, '\r');
            boxClosed = true;
        }
    };
    PostMessageA(owner, RUN_ACTION, 0, 0);
    EXPECT_EQ(MessageBoxA(owner, "The simulation thread has been terminated", "Warning", MB_OK),
              IDOK);
    worker.join();
    EXPECT_TRUE(boxClosed);
    EXPECT_EQ(answer.load(), 1);
}

TEST_F(DialogTest, MessageBoxKeysGiveTheAnswerOfTheirButton) {
    struct Case {
        const char* name;
        UINT type;
        WPARAM key;
        char character;
        int answer;
    };
    const Case cases[] = {
        {"Yes/No, Enter", MB_YESNO | MB_ICONQUESTION, VK_RETURN, '\r', IDYES},
        {"Yes/No, Esc", MB_YESNO | MB_ICONWARNING, VK_ESCAPE, 27, IDNO},
        {"Yes/No with No the default, Enter", MB_YESNO | MB_DEFBUTTON2, VK_RETURN, '\r', IDNO},
        {"Yes/No with No the default, Y", MB_YESNO | MB_DEFBUTTON2, 'Y', 'y', IDYES},
        {"OK, Enter", MB_OK | MB_ICONERROR, VK_RETURN, '\r', IDOK},
        {"OK, Esc", MB_OK, VK_ESCAPE, 27, IDOK},
    };
    for (const Case& c : cases) {
        bool pressed = false;
        ownerHook = [&] { pressed = SimulateKeyToFront(c.key, c.character); };
        PostMessageA(owner, RUN_ACTION, 0, 0);
        // A UTF-8 text, as a message quoting a file name has it.
        EXPECT_EQ(MessageBoxA(owner, "Replace \xC3\xB6rbit.scn?", "Save As", c.type), c.answer)
            << c.name;
        EXPECT_TRUE(pressed) << c.name;
    }
}

// What the interface thread is doing when the fatal message arises.
enum class FatalWhile {
    OnTheInterfaceThread, // it raises the message itself
    InTheMessageLoop,     // another thread raises it
    Sleeping,             // ... while the interface thread sleeps, as in a stop's waits
    EndingTheOtherThread, // ... while it waits for that thread's forced end
};

// Raises the fatal message after a while outside any safe point, so that it cannot be ended
// before; the forced end then waits for it.
std::atomic<bool> raiserStarted{false};
DWORD RaiseFatalAfterAWhile(LPVOID) {
    raiserStarted = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    FatalAppExitA(0, "Attempted to allocate a block of size 64");
}

// In a process of its own: a window whose posted message, dispatched by the message box's
// loop, reports the box and presses its OK button; then the fatal exit.
void FatalExitShowingTheBox(FatalWhile when) {
    StartPlatformForTests();
    RegisterTestWindowClass("FatalOwnerClass", OwnerProc, BLACK_BRUSH);
    HWND window = CreateWindowExA(0, "FatalOwnerClass", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    ownerHook = [] {
        if (SimulateKeyToFront(VK_RETURN, '\r')) {
            std::fprintf(stderr, "box shown\n");
        }
    };
    if (when == FatalWhile::OnTheInterfaceThread) {
        PostMessageA(window, RUN_ACTION, 0, 0);
        FatalAppExitA(0, "Attempted to allocate a block of size 64");
    }
    // The other thread's box comes up some time later: keep asking until it is there.
    std::thread([window] {
        for (;;) {
            PostMessageA(window, RUN_ACTION, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
    HANDLE raiser = CreateThread(nullptr, 0, RaiseFatalAfterAWhile, nullptr, 0, nullptr);
    switch (when) {
    case FatalWhile::Sleeping:
        Sleep(5000);
        break;
    case FatalWhile::EndingTheOtherThread:
        while (!raiserStarted) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        TerminateThread(raiser, 2);
        break;
    default:
        PumpMessagesUntil([] { return false; }, 10000);
        break;
    }
    std::fprintf(stderr, "the interface thread went on without the box\n");
}

TEST(FatalMessageBox, ShowsTheTextWhateverTheInterfaceThreadIsDoing) {
    for (FatalWhile when : {FatalWhile::OnTheInterfaceThread, FatalWhile::InTheMessageLoop,
                            FatalWhile::Sleeping, FatalWhile::EndingTheOtherThread}) {
        EXPECT_EXIT(FatalExitShowingTheBox(when), ::testing::ExitedWithCode(FATAL_APP_EXIT_STATUS),
                    "size 64[^b]*box shown")
            << "case " << static_cast<int>(when);
    }
}

} // namespace
