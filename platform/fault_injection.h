// Test-only seam: makes the next allocation or lock fail, so that the fatal paths can be tested.
// Each request is used up by the next call of its kind, on whichever thread makes it.
#pragma once

#include "platform/win32_types.h"

void PlatformFailNextGlobalAlloc();
void PlatformFailNextGlobalLock();
// Makes one allocation of the given thread fail: the one it makes after `skipped` more of its
// own. Allocations of other threads go through, so the failure falls where it is meant to.
void PlatformFailGlobalAllocOfThread(DWORD threadId, int skipped);
