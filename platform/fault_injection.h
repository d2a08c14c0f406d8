// Test-only seam: makes the next allocation or lock fail, so that the fatal paths can be tested.
// Each request is used up by the next call of its kind, on whichever thread makes it.
#pragma once

void PlatformFailNextGlobalAlloc();
void PlatformFailNextGlobalLock();
