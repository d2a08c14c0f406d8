// The loop of a modal dialog or message box on the interface thread.
#pragma once

#include <functional>

// Dispatches the interface thread's messages (translating key presses) and processes the
// toolkit's events, which serve other threads' sent messages, until ended() holds. A quit
// request ends the loop too and stays pending for the loop outside.
void RunModalLoop(const std::function<bool()>& ended);
