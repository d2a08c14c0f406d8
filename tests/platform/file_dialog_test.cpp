// The open and save dialogs under the toolkit's offscreen platform, driven by keys typed from
// within their modal loops: names typed and accepted, cancels, the default extension, a buffer
// too small, the overwrite question and the missing file's warning (each sending the user back
// to the dialog), non-ASCII names, the request's errors, and another thread's sent message
// served while a dialog is open.
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Message that makes OwnerProc run one step; the WM_USER range keeps it apart from the system's
// own messages.
constexpr UINT RUN_STEP = WM_USER + 11;
// Pairs of label and pattern, each ended by a zero; the literal's own closing zero makes the
// double zero that ends the list. Filter index 1 is the *.scn pair, index 2 the one for all files.
constexpr char scenarioFilter[] = "Scenarios (*.scn)\0*.scn\0All files (*)\0*\0";

// The steps of the user, one per posted message, so that each runs in whatever modal loop is
// open by then (the file dialog's, or a box's in front of it). A step that sets
// `stepPostedElsewhere` leaves the next one's message to another thread.
std::vector<std::function<void()>> steps;
// Index of the step to play next. It advances before the step is called, so a RUN_STEP handled
// while a step is still running takes the following step and does not repeat this one.
std::size_t nextStep = 0;
bool stepPostedElsewhere = false;

// Plays one step per RUN_STEP and then posts the next RUN_STEP itself, so the chain keeps going
// inside whichever loop is dispatching messages. The message posted after the last step finds
// nothing left and ends the chain.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RUN_STEP) {
        if (nextStep < steps.size()) {
            steps[nextStep++]();
            // Reads the flag and clears it at once, so a step holds back only the one message that
            // follows it.
            if (!std::exchange(stepPostedElsewhere, false)) {
                PostMessageA(window, RUN_STEP, 0, 0);
            }
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// What the user does in a step.
std::function<void()> TypeAndEnter(std::string text) {
    // The text is captured by copy because the step runs long after TypeAndEnter has returned.
    return [text] {
        SimulateTextToFront(text.c_str());
        SimulateKeyToFront(VK_RETURN, '\r');
    };
}
std::function<void()> Press(WPARAM key, char character) {
    return [key, character] { SimulateKeyToFront(key, character); };
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        StartPlatformForTests();
        RegisterTestWindowClass("FileDialogOwnerClass", OwnerProc, BLACK_BRUSH);
    }
    void SetUp() override {
        // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
        // writable string. Each test gets a folder of its own.
        std::string pattern = ::testing::TempDir() + "astrelon-file-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        directory = scratch.string();
        // The content lets a test prove later that the file was not overwritten. The stream is a
        // temporary, so the file is closed by the end of the statement, before a dialog can look
        // at it.
        std::ofstream(scratch / "orbit.scn") << "kept";
        std::ofstream(scratch / "Bahn \xC3\xBC.scn") << "umlaut";
        owner = CreateWindowExA(0, "FileDialogOwnerClass", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 500,
                                400, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(owner, SW_SHOW);
    }
    void TearDown() override {
        // The list is global and its steps may refer to locals of the finished test. Once it is
        // empty, a RUN_STEP still in the queue finds nothing to call.
        steps.clear();
        DestroyWindow(owner);
        PumpPendingMessages();
        std::filesystem::remove_all(scratch);
    }

    // A request over the scratch folder with the scenario filter and `file` as the buffer.
    OPENFILENAMEA Request(char* file, DWORD size) const {
        // Fields not set below stay zero. The request points into `directory` and the caller's
        // buffer, so both must outlive it.
        OPENFILENAMEA request{};
        request.lStructSize = sizeof request;
        request.hwndOwner = owner;
        request.lpstrFilter = scenarioFilter;
        request.nFilterIndex = 1;
        request.lpstrFile = file;
        request.nMaxFile = size;
        request.lpstrInitialDir = directory.c_str();
        request.lpstrDefExt = "scn";
        return request;
    }
    // Runs the dialog while the steps play; false when steps were left over or the dialog was
    // still open after them (a quit request from a watchdog then ends it, as a cancel).
    static bool Run(bool save, OPENFILENAMEA& request, std::vector<std::function<void()>> played,
                    BOOL& result) {
        steps = std::move(played);
        nextStep = 0;
        // Shared with the watchdog thread, hence atomic: `returned` tells it to stop, `rescued`
        // records that it had to step in.
        std::atomic<bool> returned{false};
        std::atomic<bool> rescued{false};
        HWND window = request.hwndOwner;
        std::thread watchdog([&returned, &rescued, window] {
            // Up to 1000 waits of 10 ms, so a stuck dialog is ended after about ten seconds
            // instead of hanging the test run.
            for (int waited = 0; waited < 1000 && !returned; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!returned) {
                rescued = true;
                PostMessageA(window, WM_QUIT, 0, 0);
            }
        });
        // Posted before the dialog exists: the message waits in the queue until the dialog's modal
        // loop takes it, which is how the first step comes to run inside the dialog.
        PostMessageA(window, RUN_STEP, 0, 0);
        result = save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
        returned = true;
        // The watchdog holds references to this function's locals, so it must end before they go.
        // Joining also settles `rescued` and any quit request it posted before the two are dealt
        // with below.
        watchdog.join();
        // Takes the watchdog's quit request too.
        PumpPendingMessages();
        return nextStep == steps.size() && !rescued;
    }

    std::filesystem::path scratch;
    std::string directory;
    HWND owner = nullptr;
};

// Each case has its own name buffer but shares the scratch folder. As the dialogs create no files,
// a name accepted in one case, such as plan.scn, still does not exist for the next, and the order
// of the cases does not matter.
TEST_F(FileDialogTest, TypedNamesCancelsAndPromptsGiveTheirAnswer) {
    const std::string orbit = directory + "/orbit.scn";
    struct Case {
        const char* name;
        bool save;
        DWORD flags;
        const char* initialName;
        std::vector<std::function<void()>> steps;
        BOOL result;
        std::string path; // when TRUE
    };
    // A key press after a refused name answers the box in front, not the dialog. In the overwrite
    // case "orbit" becomes orbit.scn, which exists, so the question appears; Enter picks No, the
    // dialog is back in front, and "fresh" is typed into it.
    const Case cases[] = {
        {"open a file typed by name",
         false,
         OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
         "",
         {TypeAndEnter("orbit.scn")},
         TRUE,
         orbit},
        {"open the initial name with Enter alone",
         false,
         OFN_FILEMUSTEXIST,
         "orbit.scn",
         {Press(VK_RETURN, '\r')},
         TRUE,
         orbit},
        {"open a non-ASCII name",
         false,
         OFN_FILEMUSTEXIST,
         "",
         {TypeAndEnter("Bahn \xC3\xBC.scn")},
         TRUE,
         directory + "/Bahn \xC3\xBC.scn"},
        {"a missing file warned about, then an existing one",
         false,
         OFN_FILEMUSTEXIST,
         "",
         {TypeAndEnter("missing.scn"), Press(VK_RETURN, '\r'), TypeAndEnter("orbit.scn")},
         TRUE,
         orbit},
        {"a missing folder warned about, then cancelled",
         true,
         OFN_PATHMUSTEXIST,
         "",
         {TypeAndEnter("nowhere/plan"), Press(VK_RETURN, '\r'), Press(VK_ESCAPE, 27)},
         FALSE,
         ""},
        {"open cancelled with Esc",
         false,
         OFN_FILEMUSTEXIST,
         "",
         {Press(VK_ESCAPE, 27)},
         FALSE,
         ""},
        {"save cancelled with Esc",
         true,
         OFN_OVERWRITEPROMPT,
         "plan",
         {Press(VK_ESCAPE, 27)},
         FALSE,
         ""},
        {"save with the default extension added",
         true,
         OFN_OVERWRITEPROMPT,
         "",
         {TypeAndEnter("plan")},
         TRUE,
         directory + "/plan.scn"},
        {"save keeps an extension typed",
         true,
         OFN_OVERWRITEPROMPT,
         "",
         {TypeAndEnter("plan.txt")},
         TRUE,
         directory + "/plan.txt"},
        {"overwrite answered No (the default), then a new name",
         true,
         OFN_OVERWRITEPROMPT,
         "",
         {TypeAndEnter("orbit"), Press(VK_RETURN, '\r'), TypeAndEnter("fresh")},
         TRUE,
         directory + "/fresh.scn"},
        {"overwrite answered No, then cancelled",
         true,
         OFN_OVERWRITEPROMPT,
         "",
         {TypeAndEnter("orbit"), Press(VK_RETURN, '\r'), Press(VK_ESCAPE, 27)},
         FALSE,
         ""},
        {"overwrite answered Yes",
         true,
         OFN_OVERWRITEPROMPT,
         "",
         {TypeAndEnter("orbit"), Press('Y', 'y')},
         TRUE,
         orbit},
        {"an existing file saved over without the flag",
         true,
         0,
         "",
         {TypeAndEnter("orbit")},
         TRUE,
         orbit},
    };
    for (const Case& c : cases) {
        char file[260];
        std::strcpy(file, c.initialName);
        OPENFILENAMEA request = Request(file, sizeof file);
        request.Flags = c.flags;
        // Neither TRUE nor FALSE, so a result that was never set would match no case.
        BOOL result = -1;
        EXPECT_TRUE(Run(c.save, request, c.steps, result)) << c.name << ": steps left over";
        EXPECT_EQ(result, c.result) << c.name;
        // Zero for an accepted name and for a cancel alike; with a FALSE result, this is what
        // tells a cancel from a failure.
        EXPECT_EQ(CommDlgExtendedError(), 0u) << c.name;
        if (c.result) {
            EXPECT_EQ(std::string(file), c.path) << c.name;
            // Both offsets count from the start of the full path. With the folder /tmp/x, of 6
            // characters, the path /tmp/x/orbit.scn has its name at 7 and its extension, past the
            // dot, at 13.
            EXPECT_EQ(request.nFileOffset, directory.size() + 1) << c.name;
            EXPECT_STREQ(file + request.nFileExtension,
                         c.path.substr(c.path.rfind('.') + 1).c_str())
                << c.name;
        } else {
            // A cancel leaves the caller's buffer as it was, even after other names were typed and
            // refused.
            EXPECT_STREQ(file, c.initialName) << c.name;
        }
    }
    // Nothing in the dialogs writes a file.
    EXPECT_EQ(ReadAll(scratch / "orbit.scn"), "kept");
}

TEST_F(FileDialogTest, TheFilterChosenAndTheNameAloneAreWrittenBack) {
    char file[260] = "";
    char title[8];
    OPENFILENAMEA request = Request(file, sizeof file);
    // Starts on the second filter, and no step changes it, so 2 must come back.
    request.nFilterIndex = 2;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = sizeof title;
    BOOL result = FALSE;
    EXPECT_TRUE(Run(false, request, {TypeAndEnter("orbit.scn")}, result));
    EXPECT_TRUE(result);
    EXPECT_EQ(request.nFilterIndex, 2u);
    // Cut to the title buffer, zero included.
    EXPECT_STREQ(title, "orbit.s");
}

TEST_F(FileDialogTest, APathLongerThanTheBufferFailsWithTheSizeNeeded) {
    // Too small wherever the temporary folder lies, since the scratch folder's own name already
    // has 27 characters.
    char file[16] = "";
    OPENFILENAMEA request = Request(file, sizeof file);
    BOOL result = TRUE;
    EXPECT_TRUE(Run(false, request, {TypeAndEnter("orbit.scn")}, result));
    EXPECT_FALSE(result);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    // On this error the buffer's first two bytes hold the size needed instead of a path. They are
    // copied out because a char array need not be aligned for a WORD.
    std::memcpy(&needed, file, sizeof needed);
    // Folder, slash and name, and the closing zero: a folder path of 40 characters needs 40 + 10 +
    // 1 = 51.
    EXPECT_EQ(needed, directory.size() + std::strlen("/orbit.scn") + 1);
}

// The bad requests are made directly, without Run, so no steps are played and no watchdog is
// waiting: they must fail before a dialog opens.
TEST_F(FileDialogTest, ABadRequestOrAnotherThreadFailsWithoutADialog) {
    char file[260] = "";
    OPENFILENAMEA request = Request(nullptr, 0);
    EXPECT_FALSE(GetSaveFileNameA(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    request = Request(file, sizeof file);
    request.lStructSize = sizeof request - 1;
    EXPECT_FALSE(GetOpenFileNameA(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

    // A valid request again, so that the calling thread is the only thing wrong with it.
    request = Request(file, sizeof file);
    BOOL result = TRUE;
    DWORD error = 0;
    std::thread([&] {
        result = GetOpenFileNameA(&request);
        // Read inside the thread, because the error belongs to the thread that made the call.
        error = CommDlgExtendedError();
    }).join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, CDERR_INITIALIZATION);
    // Each thread has its own last error; a cancel clears it.
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    EXPECT_TRUE(Run(false, request, {Press(VK_ESCAPE, 27)}, result));
    EXPECT_FALSE(result);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, AnotherThreadsSentMessageIsServedAndTheFocusReturns) {
    HWND combo = CreateWindowExA(0, COMBOBOX_CLASS, nullptr,
                                 WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_HASSTRINGS, 10, 10, 100,
                                 60, owner, nullptr, nullptr, nullptr);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Animate"));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Trail mode"));
    // Selects "Trail mode", so the worker's query must be answered with 1.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    // Asked for instead of assumed to be `combo`, since a CBS_DROPDOWN box has an edit field that
    // can hold the focus itself.
    HWND focusBefore = GetFocus();
    ASSERT_NE(focusBefore, nullptr);

    // Starts at a value that is neither the expected index 1 nor CB_ERR, which is -1.
    std::atomic<LRESULT> answer{-2};
    std::thread worker;
    char file[260] = "";
    OPENFILENAMEA request = Request(file, sizeof file);
    BOOL result = TRUE;
    // The dialog's loop answers the worker's query; the worker then posts the step that cancels.
    HWND window = owner;
    bool ran = Run(false, request,
                   {[&] {
                        // Keeps OwnerProc from posting the Esc step at once, which could close the
                        // dialog before the worker's query was served.
                        stepPostedElsewhere = true;
                        worker = std::thread([&answer, combo, window] {
                            // Blocks until the window's thread handles the message, which at this
                            // point only the dialog's loop can do. The Esc step is posted after
                            // the answer, so a dialog that did not serve it would stay open until
                            // the watchdog ends it.
                            answer = SendMessageA(combo, CB_GETCURSEL, 0, 0);
                            PostMessageA(window, RUN_STEP, 0, 0);
                        });
                    },
                    Press(VK_ESCAPE, 27)},
                   result);
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(result);
    EXPECT_EQ(answer.load(), 1);
    EXPECT_EQ(GetFocus(), focusBefore);
}

} // namespace
