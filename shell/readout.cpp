// The readout's label, the facts it gathers on the interface thread, and when a refusal stops
// being shown.
#include "shell/readout.h"

#include "display/display_windows.h"
#include "display/view_notices.h"
#include "display/view_state.h"
#include "display/view_zoom.h"
#include "integrator/frame_pacing.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/threads.h"
#include "shell/readout_text.h"
#include "shell/thread_control.h"

#include <cmath>
#include <string>
#include <tuple>

namespace {

// Dialog units: the boxes end at 250; the label keeps six from them and two from the right edge.
constexpr int READOUT_LEFT = 256;
constexpr int READOUT_MARGIN = 2;

HWND readout = nullptr;
int readoutLeft = 0;  // pixels
int readoutRight = 0; // pixels kept free at the right
int lineHeight = 0;   // pixels
std::string shownText;

// A refusal is shown until the next change of what the readout reports: the phase, the count,
// the target or the thread.
using StateKey = std::tuple<ReadoutPhase, int, int, HANDLE>;
PlacementRefusal shownRefusal = PlacementRefusal::None;
StateKey refusalKey{};

bool Ended(HANDLE thread) {
    DWORD code = STILL_ACTIVE;
    return GetExitCodeThread(thread, &code) != FALSE && code != STILL_ACTIVE;
}

ReadoutPhase PhaseOf(HANDLE thread, ReadoutFacts& facts) {
    if (thread == nullptr) {
        return ReadoutPhase::Terminated;
    }
    if (Ended(thread)) {
        return ReadoutPhase::Finished;
    }
    // The priority a new thread gets is below normal: only another level is worth a word.
    int priority = GetThreadPriority(thread);
    facts.priority = priority;
    facts.showPriority =
        priority != THREAD_PRIORITY_BELOW_NORMAL && priority != THREAD_PRIORITY_ERROR_RETURN;
    bool suspended = RunState == RUN_STATE_SUSPENDED;
    if (SimulationSettings.SnapshotValid.Acquire() == 0 && facts.placed < facts.target) {
        facts.suspended = suspended;
        return ReadoutPhase::Placing;
    }
    return suspended ? ReadoutPhase::Suspended : ReadoutPhase::Running;
}

// The run's last frame and energy, while its snapshot lives (from its start to Terminate): a new
// run clears the record before it publishes SnapshotValid.
void GatherRun(ReadoutFacts& facts) {
    if (facts.phase == ReadoutPhase::Terminated || facts.phase == ReadoutPhase::Placing ||
        SimulationSettings.SnapshotValid.Acquire() == 0) {
        return;
    }
    if (RunEnergy.frames.Acquire() > 0) {
        facts.hasFrame = true;
        facts.time = RunEnergy.frameTime;
    }
    if (RunEnergy.measurements.Acquire() > 0) {
        facts.hasEnergy = true;
        facts.initialEnergy = RunEnergy.initialEnergy;
        facts.energy = RunEnergy.energy;
        facts.mergeChange = RunEnergy.mergeChange;
    }
    facts.merges = RunEnergy.merges;
}

// The speed that releasing would give: the velocity of the vector the rubber band shows.
void GatherDrag(ReadoutFacts& facts) {
    const SimulationViewStateRecord& view = SimulationViewState;
    const ParticleRecord* record = view.RecordBeingPlaced;
    if (!view.VectorPlacing || record == nullptr) {
        return;
    }
    facts.dragging = true;
    if (view.RubberLineShown) {
        SimVelocity v = DraggedVelocity(RecordPixelOf(*record), view.RubberLineEnd);
        facts.dragSpeed = std::hypot(v.x, v.y);
    }
}

ReadoutFacts GatherFacts() {
    ReadoutFacts facts;
    HANDLE thread = SimulationThreadHandle;
    facts.placed = SimulationSettings.PlacedCount;
    facts.target = SimulationSettings.ParticleTarget;
    facts.duration = SimulationSettings.Duration;
    facts.framesPerSecond = FrameRateLimit();
    facts.phase = PhaseOf(thread, facts);
    GatherRun(facts);
    GatherDrag(facts);
    return facts;
}

StateKey KeyOf(const ReadoutFacts& facts) {
    return {facts.phase, facts.placed, facts.target, SimulationThreadHandle.load()};
}

void NoteClick() {
    shownRefusal = LastPlacementRefusal;
    refusalKey = KeyOf(GatherFacts());
    UpdateReadout();
}

} // namespace

void WireReadout() {
    RunHooks.frameDone = MeasureRunEnergyAtFrame;
    ViewNotices.clickHandled = NoteClick;
    ViewNotices.dragChanged = UpdateReadout;
}

void CreateReadout(HWND toolbar) {
    LONG baseUnits = GetDialogBaseUnits();
    int horizontal = LOWORD(static_cast<DWORD>(baseUnits));
    readoutLeft = READOUT_LEFT * horizontal / 4;
    readoutRight = READOUT_MARGIN * horizontal / 4;
    HDC context = GetDC(toolbar);
    TEXTMETRICA metrics{};
    GetTextMetricsA(context, &metrics);
    ReleaseDC(toolbar, context);
    lineHeight = metrics.tmHeight;
    shownText.clear();
    readout = CreateWindowExA(0, STATIC_CLASS, "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP,
                              readoutLeft, 0, 0, lineHeight, toolbar,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_READOUT)), nullptr,
                              nullptr);
    SetTimer(toolbar, READOUT_TIMER, READOUT_INTERVAL_MS, nullptr);
    UpdateReadout();
}

void PlaceReadout(int toolbarWidth, int toolbarHeight) {
    if (readout == nullptr) {
        return;
    }
    int width = toolbarWidth - readoutLeft - readoutRight;
    int top = (toolbarHeight - lineHeight) / 2;
    MoveWindow(readout, readoutLeft, top > 0 ? top : 0, width > 0 ? width : 0, lineHeight, TRUE);
}

void UpdateReadout() {
    if (readout == nullptr || !IsWindow(readout)) {
        return;
    }
    ReadoutFacts facts = GatherFacts();
    if (KeyOf(facts) != refusalKey) {
        shownRefusal = PlacementRefusal::None;
    }
    facts.refusal = shownRefusal;
    RECT label{};
    GetClientRect(readout, &label);
    HDC context = GetDC(readout);
    std::string text = ComposeReadout(facts, [&](const std::string& line) {
        SIZE size{};
        GetTextExtentPoint32A(context, line.c_str(), static_cast<int>(line.size()), &size);
        return size.cx <= label.right;
    });
    ReleaseDC(readout, context);
    if (text != shownText) {
        SetWindowTextA(readout, text.c_str());
        shownText = text;
    }
}

HWND ReadoutWindow() {
    return readout;
}
