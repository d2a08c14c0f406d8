// The display's window and thread handles, none until the shell or a test sets them.
#include "display/display_windows.h"

std::atomic<HWND> SimulationViewHandle{nullptr};
std::atomic<HWND> MainWindowHandle{nullptr};
std::atomic<HWND> DrawModeBoxHandle{nullptr};
std::atomic<HANDLE> SimulationThreadHandle{nullptr};
