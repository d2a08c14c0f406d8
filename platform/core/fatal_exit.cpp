// The fatal application exit of platform/fatal_exit.h: the text on standard error, then in a
// message box when the window layer has installed its presenter, then the end.
#include "platform/fatal_exit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
std::atomic<FatalMessagePresenter> presenter{nullptr};

void WriteAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}
} // namespace

void SetFatalMessagePresenter(FatalMessagePresenter newPresenter) {
    presenter.store(newPresenter);
}

void FatalAppExitA(UINT /*action*/, LPCSTR text) {
    const char* message = text != nullptr ? text : "";
    // Straight to the descriptor: no buffer to flush, nothing that a broken heap could stop.
    WriteAll(STDERR_FILENO, message, std::strlen(message));
    WriteAll(STDERR_FILENO, "\n", 1);
    if (FatalMessagePresenter show = presenter.load()) {
        show(message);
    }
    std::_Exit(FATAL_APP_EXIT_STATUS);
}
