// The playback speed and the wait of each frame for its due time.
#include "integrator/frame_pacing.h"

#include "model/shared_value.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

namespace {

using Clock = std::chrono::steady_clock;

constinit SharedInt frameRateLimit{FRAME_RATE_UNLIMITED};

// Sleeps in whole milliseconds, at most one slice; under a millisecond it only gives the
// processor away, so that frames keep their due times closer than the sleep's granularity.
void SleepTowards(Clock::duration left) {
    auto wholeMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    if (wholeMilliseconds > static_cast<long long>(FRAME_WAIT_SLICE_MS)) {
        wholeMilliseconds = FRAME_WAIT_SLICE_MS;
    }
    Sleep(static_cast<DWORD>(wholeMilliseconds));
}

} // namespace

void SetFrameRateLimit(int framesPerSecond) {
    frameRateLimit = framesPerSecond;
}

int FrameRateLimit() {
    return frameRateLimit;
}

void WaitForFrameDue(FramePacer& pacer) {
    for (;;) {
        int rate = FrameRateLimit();
        if (rate <= 0 || SimulationSettings.StopFlag != 0) {
            pacer.anchored = false;
            return;
        }
        Clock::time_point now = Clock::now();
        if (!pacer.anchored) {
            pacer.anchored = true;
            pacer.lastDue = now;
            return;
        }
        // Read again on every pass: a new speed applies to the wait in progress.
        Clock::duration period = std::chrono::nanoseconds(1'000'000'000LL / rate);
        Clock::time_point due = pacer.lastDue + period;
        if (now >= due) {
            pacer.lastDue = now - due < period / 2 ? due : now;
            return;
        }
        SleepTowards(due - now);
    }
}
