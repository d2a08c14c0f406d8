/*
 * Holds the one shared window record, zeroed so its handles start null.
 */
#include "shell/shell_windows.h"

ShellWindowsRecord ShellWindows{};
