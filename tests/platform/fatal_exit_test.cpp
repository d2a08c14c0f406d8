/*
 * Death tests run FatalAppExitA in a child process and match its exit status and standard error,
 * first with no presenter set by the test, then with one installed.
 */
#include "platform/fatal_exit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {
void PresentOnStandardError(LPCSTR text) {
    std::fprintf(stderr, "[presented] %s\n", text);
}
} // namespace

TEST(FatalExitDeathTest, WritesTheTextAndEndsWithItsStatus) {
    EXPECT_EXIT(FatalAppExitA(0, "first line\nsecond line"),
                ::testing::ExitedWithCode(FATAL_APP_EXIT_STATUS),
                ::testing::HasSubstr("first line\nsecond line\n"));
}

TEST(FatalExitDeathTest, ShowsTheTextThroughTheInstalledPresenter) {
    auto withPresenter = [] {
        // Installed inside the dying statement, so the presenter is set only in the child.
        SetFatalMessagePresenter(PresentOnStandardError);
        FatalAppExitA(0, "out of memory");
    };
    EXPECT_EXIT(withPresenter(), ::testing::ExitedWithCode(FATAL_APP_EXIT_STATUS),
                ::testing::HasSubstr("out of memory\n[presented] out of memory\n"));
}
