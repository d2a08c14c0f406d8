// The toolbar's readout: a one-line label right of the four boxes (readout_text.h says what it
// shows). A timer of the toolbar refreshes it four times a second; clicks and drags in the view
// and menu commands refresh it at once. Interface thread only.
#pragma once

#include "model/identifiers.h"
#include "platform/win32_types.h"

// The toolbar's timer that refreshes the readout, and its interval.
constexpr UINT_PTR READOUT_TIMER = 1;
constexpr UINT READOUT_INTERVAL_MS = 250;

// Wires the run's frame hook (the energy at frames, at most every 250 ms) and the view's notices
// to the readout. Before any simulation thread is created.
void WireReadout();

// Creates the label (control identifier IDC_READOUT) as a child of the toolbar, at the toolbar's
// dialog unit 256 (six right of the last box), and starts the timer. From the toolbar's WM_CREATE.
void CreateReadout(HWND toolbar);
// From the toolbar's WM_SIZE: the label is as wide as the rest of the toolbar, one line high,
// centred in its height.
void PlaceReadout(int toolbarWidth, int toolbarHeight);

// The label's text for the state as it is now, set when it has changed. Nothing without a label.
void UpdateReadout();

// The label; none before the toolbar exists. Also GetDlgItem(toolbar, IDC_READOUT).
HWND ReadoutWindow();
