// The text of the toolbar's readout, composed from what the readout gathered: the simulation
// thread's phase, the run's time, share of Duration and energy error, a priority other than the
// one every new thread gets, the speed of a vector being dragged, and why the last click placed
// nothing. Segments are joined by " | ".
#pragma once

#include "display/view_notices.h"

#include <functional>
#include <string>

enum class ReadoutPhase {
    Terminated, // no simulation thread
    Placing,    // the thread waits for particles
    Running,    // a run under way (or starting), not suspended from the menu
    Suspended,  // suspended from the menu while it runs
    Finished,   // the thread has ended
};

struct ReadoutFacts {
    ReadoutPhase phase = ReadoutPhase::Terminated;
    bool suspended = false; // while placing: the thread is suspended from the menu
    int placed = 0;         // PlacedCount
    int target = 0;         // ParticleTarget
    bool hasFrame = false;  // the run has drawn a frame
    double time = 0.0;      // that frame's output time
    double duration = 0.0;  // Duration
    bool hasEnergy = false; // the run has measured its energy at a frame
    double initialEnergy = 0.0;
    double energy = 0.0;
    double mergeChange = 0.0;  // the energy merges on contact changed since initialEnergy
    int merges = 0;            // merges on contact in the run
    bool showPriority = false; // the living thread is not at below normal
    int priority = 0;
    bool dragging = false; // a vector drag is in progress
    double dragSpeed = 0.0;
    PlacementRefusal refusal = PlacementRefusal::None; // shown instead of the phase
    int framesPerSecond = 0; // the playback speed; 0 or less: as fast as possible
};

// The segments joined by " | ": the state (or a refusal), the time, the energy error (the
// integration's: what merges changed left out), a warning with its remedies when that error is
// above ENERGY_WARNING_ERROR, the merges, the playback speed, the priority, the drag speed. While
// `fits` refuses the line, the priority, then the merges, then the energy error, then the speed,
// then the time are left out, then the warning takes its short form, then it goes too; the state
// and the drag speed stay.
// The energy error above which the readout warns that the run went wrong.
constexpr double ENERGY_WARNING_ERROR = 0.01;
// The warning's words, and the few it keeps on a line too short for them.
extern const char* const ENERGY_WARNING_TEXT;
extern const char* const ENERGY_WARNING_SHORT_TEXT;

std::string ComposeReadout(const ReadoutFacts& facts,
                           const std::function<bool(const std::string&)>& fits = {});

// The words of a thread priority level: "lowest" to "highest"; a number for any other level.
std::string PriorityName(int level);
