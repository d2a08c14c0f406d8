// A fatal message raised on a thread that cannot show message boxes goes to the one that can (the
// interface thread), which shows it and ends the process, whatever it is doing then: in its
// message loop or a modal loop (a queued task), or in one of the layer's waits (Sleep, a forced
// end or a suspension of another thread), which break off for it (BreakPlatformWaitsFor).
#pragma once

// Makes the calling thread the one that shows handed-over fatal messages, with `show`.
void ServeFatalMessagesOnThisThread(void (*show)(const char* text));

// Hands the text to the serving thread and wakes its waits; only the first message is kept.
// False when no thread serves fatal messages.
bool HandOverFatalMessage(const char* text);
// The handing thread's last wait: a platform wait that neither a suspension nor a forced end
// leaves, so that the serving thread can show the message before the process ends.
[[noreturn]] void ParkUntilTheProcessEnds();

// On the serving thread: shows a handed-over message and ends the process. Returns at once when
// there is none, or when it is being shown already (further up this thread's stack).
void ServeHandedOverFatalMessage();
