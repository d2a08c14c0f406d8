// The interface thread's message queue and loop, and messages sent or posted to windows.
#pragma once

#include "platform/window_messages.h"

// Waits for the next message of the interface thread: posted messages and input first, then
// WM_PAINT for a window with an invalid area. FALSE when it is WM_QUIT. While it waits, the
// toolkit's events are processed and messages sent from other threads are handled.
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// Takes the next message without waiting, if there is one (PM_REMOVE) or looks at it.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Turns a key press into a WM_CHAR for the character it types, posted after it.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure of the message's window; returns its result.
LRESULT DispatchMessageA(const MSG* message);
// Makes the loop's GetMessageA return FALSE with this code once the queue is empty.
void PostQuitMessage(int exitCode);

// Window timers of the interface thread. A timer that is due gives its window one WM_TIMER when
// nothing else is queued and no window waits to be painted; the next one comes `elapse` ms after
// that message was taken, so they never pile up. With a TIMERPROC, DispatchMessageA calls it
// instead of the window procedure. SetTimer with an identifier the window already uses sets that
// timer anew. Interface thread and a window only: otherwise 0. Destroying a window ends its
// timers.
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);
constexpr UINT USER_TIMER_MINIMUM = 10; // ms; a shorter elapse is raised to it
// Returns the identifier, or 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
// FALSE when the window has no such timer.
BOOL KillTimer(HWND window, UINT_PTR id);

// Queues a message for the window (none: a message for the thread itself). Any thread.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Waits until the thread has ended, at most `milliseconds`; TRUE once it has (or when its state
// cannot be read), FALSE when the time is up. On the interface thread the wait answers the
// messages other threads send and keeps the windows presented, but dispatches neither posted
// messages nor input; elsewhere it is a plain wait at a safe point.
BOOL WaitForThreadEnd(HANDLE thread, DWORD milliseconds);

// Calls the window procedure and returns its result. From another thread the caller waits
// until the interface thread has handled the message in any loop it runs; the wait is a safe
// point (a suspension holds the caller there, a forced end ends it at once).
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
