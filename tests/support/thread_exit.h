// A thread's exit code as the tests read it: STILL_ACTIVE while it lives.
#pragma once

#include "platform/threads.h"

inline DWORD ExitCode(HANDLE thread) {
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    return code;
}

inline bool Ended(HANDLE thread) {
    return ExitCode(thread) != STILL_ACTIVE;
}
