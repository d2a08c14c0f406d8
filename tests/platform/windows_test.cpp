// Windows and messages under the toolkit's offscreen platform: creation, sizes, painting,
// mouse and key input, focus and text.
#include "platform/backend/presentation.h"
#include "platform/gdi.h"
#include "platform/keyboard_state.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Every message a test window receives, and what WM_CREATE answers.
std::vector<MSG> received;
// What RecordingProc returns for WM_CREATE. With -1 the creation fails and CreateWindowExA gives
// null; SetUp puts it back to 0 before it creates the top window.
LRESULT createResult = 0;
// When true, RecordingProc answers WM_PAINT with BeginPaint and EndPaint; when false, the message
// falls through to DefWindowProcA, so a test can check the default painting instead.
bool paintWithBeginPaint = true;
// GetKeyState of Ctrl, Shift and Alt while each WM_KEYDOWN is handled.
struct HeldModifiers {
    bool control, shift, alt;
};
// One entry for each WM_KEYDOWN handled by any test window, in the order of handling, so that
// entry k can be compared with the k-th key typed.
std::vector<HeldModifiers> heldAtKeyDown;

// The window procedure of both test classes. It records the message before acting on it, so
// messages sent during creation and destruction are seen too. Apart from WM_CREATE and, by choice,
// WM_PAINT, everything goes on to DefWindowProcA, whose behaviour several tests rely on: closing,
// handing the wheel to the parent, default painting.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG seen{};
    seen.hwnd = window;
    seen.message = message;
    seen.wParam = wParam;
    seen.lParam = lParam;
    received.push_back(seen);
    if (message == WM_KEYDOWN) {
        // GetKeyState returns a signed short whose high bit means "down", hence the test for a
        // negative value. It has to be read here, inside the handler, because the state follows
        // the message being handled and may differ once the queue is empty.
        heldAtKeyDown.push_back(
            {GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0});
    }
    if (message == WM_CREATE) {
        return createResult;
    }
    if (message == WM_PAINT && paintWithBeginPaint) {
        PAINTSTRUCT paint;
        // BeginPaint erases the invalid area with the class brush and validates it. If the area
        // stayed invalid, WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Picks the recorded messages of one kind for one window, oldest first, and returns copies, so a
// result outlives a later clear of the record. Only handle values are compared, so it also works
// for windows already destroyed.
std::vector<MSG> Received(HWND window, UINT message) {
    std::vector<MSG> matching;
    for (const MSG& m : received) {
        if (m.hwnd == window && m.message == message) {
            matching.push_back(m);
        }
    }
    return matching;
}

// Gives each test a shown top-level window and an empty start to the record. The record includes
// what creating and first showing that window sent, so tests that count later messages clear it
// first.
class WindowsTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, because a class name can be registered only once: doing this
    // in SetUp would fail from the second test on.
    static void SetUpTestSuite() {
        StartPlatformForTests();
        RegisterTestClass("PlainTestClass", 0, GetStockObject(GRAY_BRUSH));
        RegisterTestClass("RedrawTestClass", CS_HREDRAW | CS_VREDRAW, GetStockObject(BLACK_BRUSH));
    }
    static void RegisterTestClass(const char* name, UINT style, HGDIOBJ brush) {
        WNDCLASSA windowClass{};
        windowClass.style = style;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(brush);
        windowClass.lpszClassName = name;
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    void SetUp() override {
        // The shared state is reset before the window is created, since creation already calls
        // RecordingProc: a createResult of -1 left by another test would make this creation fail.
        received.clear();
        heldAtKeyDown.clear();
        createResult = 0;
        paintWithBeginPaint = true;
        top = CreateWindowExA(0, "PlainTestClass", "Test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(top, nullptr);
        ShowWindow(top, SW_SHOW);
        // Lets the first showing and painting finish, so that a test starts with the queue
        // handled.
        PumpPendingMessages();
    }
    void TearDown() override {
        DestroyWindow(top);
        PumpPendingMessages();
    }
    // Makes a visible child of the top window at a position in its client area. Width and height
    // are the outer size: with WS_BORDER in `extra` the client area is 2 smaller each way, so 6 x
    // 4 leaves 4 x 2.
    HWND Child(const char* className, int x, int y, int width, int height, DWORD extra = 0) {
        return CreateWindowExA(0, className, nullptr, WS_CHILD | WS_VISIBLE | extra, x, y, width,
                               height, top, nullptr, nullptr, nullptr);
    }
    HWND top = nullptr;
};

TEST_F(WindowsTest, CreateAnswerOfMinusOneFailsTheCreation) {
    // Set only now, after SetUp has made the top window with the answer 0, so that just the
    // child's creation is refused.
    createResult = -1;
    received.clear();
    HWND child = Child("PlainTestClass", 0, 0, 10, 10);
    EXPECT_EQ(child, nullptr);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().message, WM_CREATE);
    // The handle was passed to the procedure with WM_CREATE, but it must not name a window once
    // the creation has failed.
    EXPECT_FALSE(IsWindow(received.front().hwnd));
    createResult = 0;
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
}

TEST_F(WindowsTest, ClassNamesAreRegisteredOnce) {
    WNDCLASSA again{};
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = "PlainTestClass";
    // Zero is the failure value of RegisterClassA; the name was taken in SetUpTestSuite, and the
    // same procedure makes no difference.
    EXPECT_EQ(RegisterClassA(&again), 0);
}

TEST_F(WindowsTest, TopLevelWindowAnnouncesItsClientSizeWhenFirstShown) {
    std::vector<MSG> sizes = Received(top, WM_SIZE);
    // The record reaches back to SetUp, so exactly one WM_SIZE means that creating and showing the
    // window together announced the size once.
    ASSERT_EQ(sizes.size(), 1u);
    RECT client;
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(LOWORD(sizes[0].lParam), client.right);
    EXPECT_EQ(HIWORD(sizes[0].lParam), client.bottom);
    EXPECT_GT(client.right, 0);
}

TEST_F(WindowsTest, MoveWindowSendsTheNewClientSizeWithoutTheBorder) {
    // Created with no size, so that the move below is certain to change it.
    HWND child = Child("PlainTestClass", 0, 0, 0, 0, WS_BORDER);
    ASSERT_NE(child, nullptr);
    received.clear();
    ASSERT_TRUE(MoveWindow(child, 5, 33, 640, 480, TRUE));
    std::vector<MSG> sizes = Received(child, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // The border takes one pixel on each side: 640 - 2 = 638 and 480 - 2 = 478.
    EXPECT_EQ(LOWORD(sizes[0].lParam), 638);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 478);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 638);
    EXPECT_EQ(client.bottom, 478);

    received.clear();
    // The outer size is the same as before and only the position changes.
    MoveWindow(child, 9, 9, 640, 480, TRUE);
    EXPECT_TRUE(Received(child, WM_SIZE).empty()) << "a move alone changes no size";
    MoveWindow(child, 0, 0, 0, 0, TRUE);
    sizes = Received(child, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // An outer size of 0 is smaller than the border, yet the client size stops at 0 x 0. A plain
    // subtraction would give -2, which would be packed as 65534 in each half.
    EXPECT_EQ(sizes[0].lParam, 0);
}

// Client coordinates between windows of one top-level window, borders included; a window of
// another top-level window has no common coordinates.
TEST_F(WindowsTest, PointsMapBetweenTheClientAreasOfOneTopLevelWindow) {
    // The client origin of `outer` lies at (11, 21) in the top window: its position plus one pixel
    // of border. `inner` adds (3 + 1, 4 + 1), so its own client origin lies at (15, 26).
    HWND outer = Child("PlainTestClass", 10, 20, 200, 100, WS_BORDER);
    HWND inner = CreateWindowExA(0, "PlainTestClass", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 3,
                                 4, 50, 40, outer, nullptr, nullptr, nullptr);
    POINT points[2] = {{0, 0}, {-5, 7}};
    int shift = MapWindowPoints(inner, top, points, 2);
    EXPECT_EQ(points[0].x, 10 + 1 + 3 + 1);
    EXPECT_EQ(points[0].y, 20 + 1 + 4 + 1);
    EXPECT_EQ(points[1].x, -5 + 15);
    EXPECT_EQ(points[1].y, 7 + 26);
    // The return value packs the shift added to each point, y in the high word and x in the low
    // one.
    EXPECT_EQ(shift, 26 << 16 | 15);
    // Mapping back must restore the points. They then hold (0, 0) and (-5, 7), which the failing
    // call further down has to leave alone.
    MapWindowPoints(top, inner, points, 2);
    EXPECT_EQ(points[1].x, -5);
    EXPECT_EQ(points[1].y, 7);
    // With no points, only the shift is computed. From `outer` to `inner` it is -(4 + 1) = -5 in
    // y; HIWORD is unsigned and would read 65531, hence the cast to short.
    EXPECT_EQ(static_cast<short>(HIWORD(MapWindowPoints(outer, inner, nullptr, 0))), -5);

    HWND other = CreateWindowExA(0, "PlainTestClass", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    // No shift exists between the two windows, so the answer is 0 and the points keep their
    // values.
    EXPECT_EQ(MapWindowPoints(inner, other, points, 2), 0);
    EXPECT_EQ(points[1].x, -5);
    DestroyWindow(other);
}

TEST_F(WindowsTest, UserResizeOfTheFrameSendsTheNewClientSize) {
    received.clear();
    SimulateUserResize(top, 520, 410);
    // The new size may not arrive within the call above, so messages are pumped until a WM_SIZE is
    // seen. More than one may have come by then, and the last is the one to compare with the
    // client area.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Received(top, WM_SIZE).empty(); }));
    MSG last = Received(top, WM_SIZE).back();
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(LOWORD(last.lParam), client.right);
    EXPECT_EQ(HIWORD(last.lParam), client.bottom);
    EXPECT_EQ(client.right, 520);
}

TEST_F(WindowsTest, PaintErasesTheInvalidAreaWithTheClassBrushAndValidatesIt) {
    HWND child = Child("PlainTestClass", 10, 10, 30, 20);
    PumpPendingMessages();
    HDC context = GetDC(child);
    // White differs from the gray class brush, so afterwards each pixel tells whether it was
    // erased.
    SelectObject(context, GetStockObject(WHITE_BRUSH));
    PatBlt(context, 0, 0, 30, 20, PATCOPY);
    ReleaseDC(child, context);
    received.clear();
    // Right and bottom are exclusive: columns 5 to 14 and rows 5 to 9, the same bounds as in
    // `erased` below.
    RECT part{5, 5, 15, 10};
    InvalidateRect(child, &part, TRUE);
    PumpPendingMessages();
    EXPECT_EQ(Received(child, WM_PAINT).size(), 1u) << "one paint, then the area is valid";
    context = GetDC(child);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool erased = x >= 5 && x < 15 && y >= 5 && y < 10;
            ASSERT_EQ(GetPixel(context, x, y), erased ? RGB(128, 128, 128) : RGB(255, 255, 255))
                << x << "," << y;
        }
    }
    ReleaseDC(child, context);
}

TEST_F(WindowsTest, DefaultPaintValidatesAndCloseRequestDestroysTheWindow) {
    // Set before the child exists, so that its first WM_PAINT already takes the default path.
    // Exactly one paint shows that DefWindowProcA validated the area.
    paintWithBeginPaint = false;
    HWND child = Child("PlainTestClass", 0, 0, 8, 8);
    PumpPendingMessages();
    EXPECT_EQ(Received(child, WM_PAINT).size(), 1u);
    received.clear();
    // Only the request is simulated; the window goes because RecordingProc leaves WM_CLOSE to
    // DefWindowProcA, which destroys it.
    SimulateCloseRequest(top);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !IsWindow(top); }));
    EXPECT_EQ(Received(top, WM_CLOSE).size(), 1u);
    EXPECT_EQ(Received(top, WM_DESTROY).size(), 1u);
    EXPECT_EQ(Received(child, WM_DESTROY).size(), 1u) << "children go with their parent";
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowsTest, ResizeInvalidatesAllOfARedrawClassAndOnlyTheNewPartOtherwise) {
    HWND redraw = Child("RedrawTestClass", 0, 0, 20, 20);
    HWND plain = Child("PlainTestClass", 30, 0, 20, 20);
    PumpPendingMessages();
    for (HWND window : {redraw, plain}) {
        HDC context = GetDC(window);
        SelectObject(context, GetStockObject(WHITE_BRUSH));
        PatBlt(context, 0, 0, 20, 20, PATCOPY);
        ReleaseDC(window, context);
        // Each window keeps its place and grows from 20 to 24 columns, so columns 20 to 23 are
        // new. Pixel (2, 2) stands for the old part and (22, 2) for the new one.
        MoveWindow(window, window == redraw ? 0 : 30, 0, 24, 20, TRUE);
    }
    PumpPendingMessages();
    HDC context = GetDC(redraw);
    EXPECT_EQ(GetPixel(context, 2, 2), RGB(0, 0, 0)) << "all erased with the black brush";
    ReleaseDC(redraw, context);
    context = GetDC(plain);
    EXPECT_EQ(GetPixel(context, 2, 2), RGB(255, 255, 255)) << "old pixels kept";
    EXPECT_EQ(GetPixel(context, 22, 2), RGB(128, 128, 128)) << "new column erased";
    ReleaseDC(plain, context);
}

TEST_F(WindowsTest, ChangedPixelsAreShownSoonAfterEveryDrawingAndResize) {
    HWND child = Child("PlainTestClass", 0, 0, 40, 40);
    for (int round = 0; round < 3; ++round) {
        // The first round asks for the size the child already has, 40 x 40; the later ones make it
        // 41 and then 42 wide.
        MoveWindow(child, 0, 0, 40 + round, 40, TRUE);
        // Waits until nothing is outstanding, so that the pending state checked after the drawing
        // comes from the BitBlt and not from the move.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !AwaitingPresentation(child); }, 2000));
        HDC context = GetDC(child);
        // WHITENESS reads no source, so the source context can be null.
        BitBlt(context, round, round, 4, 4, nullptr, 0, 0, WHITENESS);
        ReleaseDC(child, context);
        EXPECT_TRUE(AwaitingPresentation(child));
        ASSERT_TRUE(PumpMessagesUntil([&] { return !AwaitingPresentation(child); }, 2000))
            << "round " << round;
    }
}

// Whatever the drawing leaves in the byte above red (raster operations on bitmaps with any
// bits in it), the toolkit is given opaque pixels of the same colours: a compositor that honours
// alpha would show nothing where that byte is 0.
TEST_F(WindowsTest, ShownPixelsAreOpaqueInTheirOwnColours) {
    constexpr int width = 24;
    constexpr int height = 16;
    HWND child = Child("PlainTestClass", 0, 0, width, height);
    PumpPendingMessages();
    // The top bytes differ on purpose, 0x80, 0x00, 0xff and 0x7f, so that the copies and the
    // exclusive-or below leave varied values there.
    const DWORD bits[] = {0x80123456, 0x00ff0000, 0xff00ff00, 0x7f0000ff};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, bits);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HDC context = GetDC(child);
    // A plain copy, an exclusive-or with what is already there, an inversion and a fill with ones:
    // four operations that treat the top byte differently.
    BitBlt(context, 1, 1, 2, 2, memory, 0, 0, SRCCOPY);
    BitBlt(context, 4, 1, 2, 2, memory, 0, 0, SRCINVERT);
    PatBlt(context, 8, 0, 8, 8, DSTINVERT);
    PatBlt(context, 0, 8, 8, 8, WHITENESS);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !AwaitingPresentation(child); }, 2000));
    PumpPendingMessages();

    std::vector<DWORD> shown = ShownPixels(child);
    ASSERT_EQ(shown.size(), std::size_t{width * height});
    // Faults are counted and checked once after the loop, so a failure reports one number instead
    // of up to 384 lines.
    int transparent = 0;
    int wrongColour = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            DWORD word = shown[static_cast<std::size_t>(y) * width + x];
            transparent += (word >> 24) != 0xff;
            COLORREF colour = GetPixel(context, x, y);
            // A COLORREF keeps red in its lowest byte, the shown words keep blue there, so the two
            // are swapped: RGB(0x12, 0x34, 0x56) is 0x00563412 and becomes 0x00123456.
            DWORD expected = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
            wrongColour += (word & 0xFFFFFF) != expected;
        }
    }
    EXPECT_EQ(transparent, 0) << "of " << width * height << " pixels";
    EXPECT_EQ(wrongColour, 0);
    ReleaseDC(child, context);
    // A bitmap must not be deleted while it is selected into a context, so the earlier one is put
    // back first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(WindowsTest, WindowContextIsClippedToTheClientArea) {
    HWND child = Child("PlainTestClass", 0, 0, 6, 4, WS_BORDER);
    PumpPendingMessages();
    HDC context = GetDC(child);
    SelectObject(context, GetStockObject(WHITE_BRUSH));
    // The fill reaches far beyond the window on all sides. It still succeeds, being cut to the
    // client area.
    EXPECT_TRUE(PatBlt(context, -5, -5, 100, 100, PATCOPY));
    EXPECT_EQ(GetPixel(context, 3, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(context, 4, 0), CLR_INVALID) << "client area is 4 x 2 inside the border";
    ReleaseDC(child, context);
}

TEST_F(WindowsTest, MouseMessagesCarrySignedClientPositionAndKeyState) {
    HWND child = Child("PlainTestClass", 20, 20, 100, 100);
    PumpPendingMessages();
    struct Row {
        UINT message;
        int x;
        int y;
        WPARAM keys;
    };
    // Positions are relative to the child and may lie outside it, as -3, -7 does. The keys are the
    // state after the event, so a button press includes its own button and the release of the left
    // one leaves 0.
    const Row rows[] = {
        {WM_LBUTTONDOWN, 10, 20, MK_LBUTTON},
        {WM_MOUSEMOVE, 30, 40, MK_LBUTTON | MK_SHIFT},
        {WM_MOUSEMOVE, -3, -7, MK_LBUTTON | MK_CONTROL},
        {WM_LBUTTONUP, 50, 60, 0},
        {WM_RBUTTONDOWN, 99, 0, MK_RBUTTON},
        {WM_MOUSEMOVE, 1, 2, MK_MBUTTON | MK_RBUTTON},
    };
    for (const Row& row : rows) {
        received.clear();
        SimulateMouseInput(child, row.message, row.x, row.y, row.keys);
        PumpPendingMessages();
        std::vector<MSG> got = Received(child, row.message);
        ASSERT_EQ(got.size(), 1u) << std::hex << row.message;
        // GET_X_LPARAM keeps the sign: -3 is stored as 65533 in the low word and must come back as
        // -3.
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), row.x);
        EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), row.y);
        EXPECT_EQ(got[0].wParam, row.keys);
    }
}

TEST_F(WindowsTest, CapturedMouseGoesToTheCapturingWindowInItsCoordinates) {
    HWND left = Child("PlainTestClass", 0, 0, 50, 50);
    HWND right = Child("PlainTestClass", 100, 0, 50, 50);
    PumpPendingMessages();
    SetCapture(right);
    received.clear();
    SimulateMouseInput(left, WM_MOUSEMOVE, 10, 5, MK_LBUTTON);
    PumpPendingMessages();
    std::vector<MSG> got = Received(right, WM_MOUSEMOVE);
    ASSERT_EQ(got.size(), 1u);
    // The point is 10 from the left edge of `left`, which starts at 0, while `right` starts at
    // 100: 10 - 100 = -90. Both start at y 0, so 5 stays.
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), -90);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 5);
    EXPECT_TRUE(Received(left, WM_MOUSEMOVE).empty());
    ReleaseCapture();
    received.clear();
    SimulateMouseInput(left, WM_MOUSEMOVE, 10, 5, 0);
    PumpPendingMessages();
    EXPECT_EQ(Received(left, WM_MOUSEMOVE).size(), 1u);
}

// The wheel: the signed turn and the key state in the first parameter, the pointer's screen
// position in the second, to the window under the pointer or the capturing one; the default
// procedure hands it on to the parent unchanged.
TEST_F(WindowsTest, WheelCarriesTurnKeysAndScreenPositionAndGoesUpToTheParent) {
    HWND child = Child("PlainTestClass", 20, 30, 100, 100);
    HWND other = Child("PlainTestClass", 150, 0, 50, 50);
    PumpPendingMessages();
    POINT topOrigin{0, 0};
    POINT childOrigin{0, 0};
    ASSERT_TRUE(ClientToScreen(top, &topOrigin));
    ASSERT_TRUE(ClientToScreen(child, &childOrigin));
    // The top window's screen position is up to the platform, so only the difference is fixed: the
    // child's position in its parent.
    EXPECT_EQ(childOrigin.x - topOrigin.x, 20);
    EXPECT_EQ(childOrigin.y - topOrigin.y, 30);
    struct Row {
        int delta;
        int x;
        int y;
        WPARAM keys;
        bool captured; // by `other`
    };
    const Row rows[] = {
        {WHEEL_DELTA, 10, 5, 0, false},
        {-2 * WHEEL_DELTA, 0, 99, MK_SHIFT, false},
        {30, -4, 60, MK_CONTROL | MK_LBUTTON, false}, // a finer wheel's part of a notch
        {WHEEL_DELTA, 10, 5, MK_RBUTTON, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.delta);
        received.clear();
        if (row.captured) {
            SetCapture(other);
        }
        // Aimed at the child even while `other` has the capture, so the expected screen position
        // is worked out from the child's origin in each row.
        SimulateMouseWheel(child, row.x, row.y, row.delta, row.keys);
        PumpPendingMessages();
        // Comes after the pumping, so that the capture still holds while the wheel message is
        // delivered.
        ReleaseCapture();
        HWND target = row.captured ? other : child;
        std::vector<MSG> got = Received(target, WM_MOUSEWHEEL);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), row.delta);
        EXPECT_EQ(GET_KEYSTATE_WPARAM(got[0].wParam), row.keys);
        // The position is in screen coordinates, unlike that of the button and move messages, so
        // it has to be converted before it can be compared with the row.
        POINT at{GET_X_LPARAM(got[0].lParam), GET_Y_LPARAM(got[0].lParam)};
        EXPECT_EQ(at.x, childOrigin.x + row.x) << "screen coordinates";
        EXPECT_EQ(at.y, childOrigin.y + row.y);
        ASSERT_TRUE(ScreenToClient(child, &at));
        EXPECT_EQ(at.x, row.x);
        EXPECT_EQ(at.y, row.y);
        EXPECT_EQ(Received(row.captured ? child : other, WM_MOUSEWHEEL).size(), 0u);
        std::vector<MSG> passedUp = Received(top, WM_MOUSEWHEEL);
        // One message in the top window as well: the receiving child left it to DefWindowProcA,
        // which passed it to the parent.
        ASSERT_EQ(passedUp.size(), 1u);
        EXPECT_EQ(passedUp[0].wParam, got[0].wParam);
        EXPECT_EQ(passedUp[0].lParam, got[0].lParam);
    }
}

TEST_F(WindowsTest, KeysGoToTheFocusWindowAndTranslateIntoCharacters) {
    HWND child = Child("PlainTestClass", 0, 0, 50, 50);
    HWND other = Child("PlainTestClass", 60, 0, 50, 50);
    PumpPendingMessages();
    received.clear();
    SetFocus(child);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(Received(child, WM_SETFOCUS).size(), 1u);
    struct Row {
        WPARAM key;
        char character;
        bool shift;
    };
    // The key stays a virtual key code while the character depends on the typing: 'A' without
    // Shift gives 'a', and Tab gives '\t' with or without Shift.
    for (Row row : {Row{VK_TAB, '\t', false}, Row{VK_TAB, '\t', true}, Row{VK_RETURN, '\r', false},
                    Row{VK_ESCAPE, 27, false}, Row{'A', 'a', false}}) {
        received.clear();
        // The input is aimed at `other`, which does not have the focus, to show that the focus
        // alone decides who receives it.
        SimulateKeyInput(other, WM_KEYDOWN, row.key, row.character, row.shift, false);
        SimulateKeyInput(other, WM_KEYUP, row.key, 0, row.shift, false);
        PumpPendingMessages();
        ASSERT_EQ(Received(child, WM_KEYDOWN).size(), 1u) << row.key;
        EXPECT_EQ(Received(child, WM_KEYDOWN)[0].wParam, row.key);
        ASSERT_EQ(Received(child, WM_CHAR).size(), 1u) << row.key;
        EXPECT_EQ(Received(child, WM_CHAR)[0].wParam, static_cast<WPARAM>(row.character));
        EXPECT_EQ(Received(child, WM_KEYUP).size(), 1u);
        EXPECT_TRUE(Received(other, WM_KEYDOWN).empty());
    }
    received.clear();
    SetFocus(other);
    EXPECT_EQ(Received(child, WM_KILLFOCUS).size(), 1u);
    ASSERT_EQ(Received(other, WM_SETFOCUS).size(), 1u);
    // WM_SETFOCUS names in its first parameter the window that lost the focus.
    EXPECT_EQ(reinterpret_cast<HWND>(Received(other, WM_SETFOCUS)[0].wParam), child);
}

TEST_F(WindowsTest, KeyStateGivesTheModifiersTypedWithTheKeyBeingHandled) {
    HWND child = Child("PlainTestClass", 0, 0, 50, 50);
    PumpPendingMessages();
    SetFocus(child);
    struct Row {
        bool control, shift;
    };
    const Row rows[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    // All typed before any is handled: each key is handled with its own modifiers, not the last.
    for (Row row : rows) {
        SimulateKeyInput(child, WM_KEYDOWN, 'Z', 0, row.shift, row.control);
        SimulateKeyInput(child, WM_KEYUP, 'Z', 0, row.shift, row.control);
    }
    PumpPendingMessages();
    // An ASSERT, because the loop below indexes the record by row and needs one entry for each
    // key.
    ASSERT_EQ(heldAtKeyDown.size(), std::size(rows));
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        EXPECT_EQ(heldAtKeyDown[k].control, rows[k].control) << "key " << k;
        EXPECT_EQ(heldAtKeyDown[k].shift, rows[k].shift) << "key " << k;
        EXPECT_FALSE(heldAtKeyDown[k].alt) << "key " << k;
    }
    EXPECT_EQ(GetKeyState(VK_BACK), 0) << "only the modifiers are known";
    EXPECT_EQ(GetKeyState('Z'), 0);
}

TEST_F(WindowsTest, OpaqueClippedTextFillsTheRectangleAndStaysInsideIt) {
    HWND child = Child("PlainTestClass", 0, 0, 120, 40);
    PumpPendingMessages();
    HDC context = GetDC(child);
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(context, &metrics));
    EXPECT_GT(metrics.tmHeight, 0);
    // The high word of the dialog base units is the vertical unit, expected to equal the text
    // height of a new window context.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(GetDialogBaseUnits())), metrics.tmHeight);
    SelectObject(context, GetStockObject(WHITE_BRUSH));
    PatBlt(context, 0, 0, 120, 40, PATCOPY);
    // Both setters return the previous colour, which shows the defaults of a new context: black
    // text on a white background.
    EXPECT_EQ(SetTextColor(context, RGB(255, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(context, RGB(0, 0, 255)), RGB(255, 255, 255));
    // The box is 30 columns wide and the text starts at its third, so 28 are left for twelve
    // characters and the clipping has something to cut.
    RECT box{10, 5, 40, 5 + metrics.tmHeight};
    EXPECT_TRUE(
        ExtTextOutA(context, 12, 5, ETO_OPAQUE | ETO_CLIPPED, &box, "Heavy Medium", 12, nullptr));
    int textPixels = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            COLORREF pixel = GetPixel(context, x, y);
            bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (!inside) {
                ASSERT_EQ(pixel, RGB(255, 255, 255)) << x << "," << y;
            } else {
                // Inside the box a pixel has exactly the background or the text colour. Smoothed
                // glyph edges would give mixed colours and fail here.
                ASSERT_TRUE(pixel == RGB(0, 0, 255) || pixel == RGB(255, 0, 0)) << x << "," << y;
                textPixels += pixel == RGB(255, 0, 0);
            }
        }
    }
    EXPECT_GT(textPixels, 10);
    RECT focus{2, 2, 9, 9};
    std::vector<COLORREF> before;
    // Row 2 is taken from column 0 to 9, so it covers the rectangle's top edge, columns 2 to 8,
    // and a little on either side.
    for (int i = 0; i < 10; ++i) {
        before.push_back(GetPixel(context, i, 2));
    }
    DrawFocusRect(context, &focus);
    EXPECT_NE(GetPixel(context, 2, 2), before[2]);
    // The focus rectangle is drawn by exclusive-or, so drawing it a second time in the same place
    // must restore the old pixels.
    DrawFocusRect(context, &focus);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(GetPixel(context, i, 2), before[static_cast<std::size_t>(i)]);
    }
    ReleaseDC(child, context);
}

} // namespace
