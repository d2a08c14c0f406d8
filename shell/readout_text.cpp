// The readout's segments and their number formats.
#include "shell/readout_text.h"

#include "platform/threads.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The format must take exactly one double. Text beyond 63 characters is cut off, not written past
// the buffer.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string PhaseText(const ReadoutFacts& f) {
    switch (f.phase) {
    case ReadoutPhase::Placing: {
        std::string text = "Place " + std::to_string(f.placed) + " of " + std::to_string(f.target);
        return f.suspended ? text + " (paused)" : text;
    }
    case ReadoutPhase::Running:
        return "Running";
    case ReadoutPhase::Suspended:
        return "Paused";
    case ReadoutPhase::Finished:
        return "Finished: Terminate, then Create for a new run";
    default:
        return "Terminated: Create for a new run";
    }
}

// A refusal takes the place of the phase text in the line's first segment; without one the phase
// shows through.
std::string RefusalText(const ReadoutFacts& f) {
    switch (f.refusal) {
    case PlacementRefusal::NoThread:
        return "No simulation thread: Create one first";
    case PlacementRefusal::RunOver:
        return "The run is over: Terminate, then Create";
    case PlacementRefusal::AllPlaced:
        return "All " + std::to_string(f.placed) + " particles are placed: the run is under way";
    case PlacementRefusal::RunTookParticles:
        return "A run has taken the particles: Terminate, then Create";
    case PlacementRefusal::BeyondRecords:
        return "Too far out to place a particle: zoom in";
    default:
        return PhaseText(f);
    }
}

// Three decimals while that stays short; the share only of a positive, finite Duration.
std::string TimeText(const ReadoutFacts& f) {
    // From 1e7 up the time switches to four significant digits, so 12345678 reads "1.235e+07". A
    // NaN fails the comparison and takes that form too.
    bool plain = std::fabs(f.time) < 1e7;
    std::string text = "t " + Format(plain ? "%.3f" : "%.4g", f.time);
    if (f.duration > 0.0 && std::isfinite(f.duration) && std::isfinite(f.time)) {
        // With a time of 2.5 and a Duration of 10 the segment reads "t 2.500 (25.00%)".
        text += " (" + Format("%.2f", 100.0 * f.time / f.duration) + "%)";
    }
    return text;
}

// Frames per second, the unit the Simulation menu's speeds are in.
std::string PaceText(const ReadoutFacts& f) {
    return f.framesPerSecond > 0 ? std::to_string(f.framesPerSecond) + " fps" : "fastest";
}

} // namespace

std::string PriorityName(int level) {
    switch (level) {
    case THREAD_PRIORITY_LOWEST:
        return "lowest";
    case THREAD_PRIORITY_BELOW_NORMAL:
        return "below normal";
    case THREAD_PRIORITY_NORMAL:
        return "normal";
    case THREAD_PRIORITY_ABOVE_NORMAL:
        return "above normal";
    case THREAD_PRIORITY_HIGHEST:
        return "highest";
    default:
        return std::to_string(level);
    }
}

const char* const ENERGY_WARNING_TEXT =
    "energy not kept: try Merge on Contact or a larger Accuracy";
const char* const ENERGY_WARNING_SHORT_TEXT = "try Merge on Contact or Accuracy";

// Builds the segments in display order, then tries ever shorter lines until one fits. Rank decides
// only what is left out, never the order on the line.
std::string ComposeReadout(const ReadoutFacts& f,
                           const std::function<bool(const std::string&)>& fits) {
    // Each segment with its rank: the higher, the sooner it gives way to a line that is too long;
    // a segment with a shorter form takes it before it gives way.
    struct Segment {
        std::string text;
        int rank;
        // Empty when the segment has no shorter form; its full text is then used even in a
        // shortened line.
        std::string shorter;
    };
    std::vector<Segment> segments{{RefusalText(f), 0, ""}};
    if (f.hasFrame) {
        segments.push_back({TimeText(f), 2, ""});
    }
    // A run whose energy starts at exactly 0 (no particles) has no relative error.
    if (f.hasEnergy && f.initialEnergy != 0.0) {
        // The change made by merges is taken out before comparing. With an initial energy of -100,
        // a current one of -95 and a merge change of 2, the error is |-97 + 100| / 100 = 0.03,
        // shown as "dE/E 3.0e-02" and large enough to add the warning.
        double error =
            std::fabs((f.energy - f.mergeChange) - f.initialEnergy) / std::fabs(f.initialEnergy);
        segments.push_back({"dE/E " + Format("%.1e", error), 4, ""});
        if (error > ENERGY_WARNING_ERROR) {
            segments.push_back({ENERGY_WARNING_TEXT, 1, ENERGY_WARNING_SHORT_TEXT});
        }
    }
    if (f.merges > 0) {
        segments.push_back({"merges " + std::to_string(f.merges), 5, ""});
    }
    segments.push_back({PaceText(f), 3, ""});
    if (f.showPriority) {
        segments.push_back({"priority: " + PriorityName(f.priority), 6, ""});
    }
    if (f.dragging) {
        segments.push_back({"Speed " + Format("%.1f", f.dragSpeed), 0, ""});
    }
    // Keeps the segments whose rank is below `dropped`, so a lower value gives a shorter line;
    // rank 0 survives every call made below.
    auto compose = [&segments](int dropped, bool shortened) {
        std::string text;
        for (const Segment& segment : segments) {
            if (segment.rank < dropped) {
                const std::string& words =
                    shortened && !segment.shorter.empty() ? segment.shorter : segment.text;
                text += (text.empty() ? "" : " | ") + words;
            }
        }
        return text;
    };
    // The first pass, at 7, keeps everything, as the highest rank is 6. Each further pass gives up
    // one more rank, down to 2, where only the state, the warning and the drag speed remain. A new
    // segment ranked above 6 would need a higher start, or it would never be shown.
    for (int dropped = 7; dropped >= 2; --dropped) {
        std::string text = compose(dropped, false);
        // Without a `fits` function the full line is returned on the first pass, so the unguarded
        // call after the loop never meets an empty one.
        if (!fits || fits(text)) {
            return text;
        }
    }
    std::string shortened = compose(2, true);
    // The last resort, rank 0 alone, is returned without asking whether it fits.
    return fits(shortened) ? shortened : compose(1, true);
}
