// The start-up measurement's byte: written once, after a window's first paint, to the
// descriptor the environment names, which is then closed.
#include "platform/gdi.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// What a non-blocking read of the pipe gives now: a byte, its end, or nothing yet.
enum class PipeState { Byte, End, Empty };

PipeState ReadOnce(int descriptor, char& byte) {
    ssize_t got = read(descriptor, &byte, 1);
    if (got == 1) {
        return PipeState::Byte;
    }
    return got == 0 ? PipeState::End : PipeState::Empty;
}

TEST(FirstPaintReport, OneByteAfterTheFirstPaintThenTheDescriptorIsClosed) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    setenv("ASTRELON_FIRST_PAINT_FD", std::to_string(ends[1]).c_str(), 1);
    StartPlatformForTests();
    RegisterTestWindowClass("FirstPaintTestClass", DefWindowProcA, BLACK_BRUSH);
    HWND window = CreateWindowExA(0, "FirstPaintTestClass", "First paint", WS_OVERLAPPEDWINDOW, 0,
                                  0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    char byte = 0;
    PumpPendingMessages();
    EXPECT_EQ(ReadOnce(ends[0], byte), PipeState::Empty) << "a byte before the window is shown";

    ShowWindow(window, SW_SHOW);
    PipeState first = PipeState::Empty;
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return (first = ReadOnce(ends[0], byte)) != PipeState::Empty; }));
    EXPECT_EQ(first, PipeState::Byte);

    // Later paints add nothing: the next read finds the pipe's end.
    InvalidateRect(window, nullptr, TRUE);
    PipeState after = PipeState::Empty;
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return (after = ReadOnce(ends[0], byte)) != PipeState::Empty; }));
    EXPECT_EQ(after, PipeState::End);
    DestroyWindow(window);
    close(ends[0]);
}

} // namespace
