// The fatal application exit: the last word of a program that cannot go on.
#pragma once

#include "platform/win32_types.h"

// Exit status of a process ended by FatalAppExitA.
constexpr int FATAL_APP_EXIT_STATUS = 3;

// Writes `text` and a newline to standard error, shows it in a modal message box when the window
// layer is up, and ends the process at once with FATAL_APP_EXIT_STATUS. Never returns.
[[noreturn]] void FatalAppExitA(UINT action, LPCSTR text);

// The window layer installs this to show the text in a message box before the process ends.
using FatalMessagePresenter = void (*)(LPCSTR text);
void SetFatalMessagePresenter(FatalMessagePresenter presenter);
