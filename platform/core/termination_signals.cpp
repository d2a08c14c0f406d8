// Termination signals through a self-pipe: the handler only writes a byte (async-signal-safe,
// errno kept), and a notifier on the interface thread turns the byte into a posted WM_CLOSE.
// The handler also gives both signals back their default action, so that a second one ends the
// process even when the interface thread is stuck and never reads the byte.
#include "platform/termination_signals.h"

#include "platform/core/backend_event_loop.h"
#include "platform/core/interface_thread.h"
#include "platform/message_loop.h"
#include "platform/window_api.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT};

int signalPipe[2] = {-1, -1};
HWND windowToClose = nullptr;

void NoteTerminationSignal(int) {
    int savedErrno = errno;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // Only signals that carry this handler go back: one ignored from the start stays ignored.
    for (int number : TERMINATION_SIGNALS) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 &&
            current.sa_handler == NoteTerminationSignal) {
            sigaction(number, &fallback, nullptr);
        }
    }
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void CloseWindowOnSignal() {
    char bytes[64];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    PostMessageA(windowToClose, WM_CLOSE, 0, 0);
}

bool OpenSignalPipe() {
    if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        return false;
    }
    CallWhenReadable(signalPipe[0], CloseWindowOnSignal);
    return true;
}

bool CatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Other threads' system calls go on after the handler rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : TERMINATION_SIGNALS) {
        struct sigaction before {};
        if (sigaction(number, nullptr, &before) != 0) {
            return false;
        }
        // Ignored from the start, as a background job's SIGINT is: the starter wants it so.
        if (before.sa_handler != SIG_IGN && sigaction(number, &action, nullptr) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

BOOL EndProgramOnTerminationSignals(HWND window) {
    if (!IsInterfaceThread() || !IsWindow(window)) {
        return FALSE;
    }
    windowToClose = window;
    static const bool pipeOpen = OpenSignalPipe();
    return pipeOpen && CatchTerminationSignals() ? TRUE : FALSE;
}
