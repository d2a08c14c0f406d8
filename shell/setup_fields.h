// The Setup dialog's seven edit fields: the setting each stands for, how its value is shown and
// read back, and what an empty field stores. The label beside each field is given with it,
// because two of them do not say what they hold: "Accuracy" is the softening term and
// "Softening parameter" is the step factor.
#pragma once

#include "model/simulation_settings.h"

constexpr int SETUP_FIELD_COUNT = 7;
// At most nine characters of a field are read back: a limit of ten with the terminating zero.
constexpr int SETUP_READ_LIMIT = 10;

// Each field stores into one setting: an integer one (shown with "%d", read as an integer) or a
// double one (shown with "%g", read as a double); the other member is null.
struct SetupField {
    int controlId;     // the edit field's identifier in the dialog
    const char* label; // the text of the label beside it
    SharedInt SimulationSettingsRecord::*integerSetting;
    SharedDouble SimulationSettingsRecord::*doubleSetting;
    double emptyValue; // stored when the field is empty
};

// In the order in which OK reads them, from "Number of particles" down to "Speed Scale Factor".
extern const SetupField SetupFields[SETUP_FIELD_COUNT];

// Formats the field's setting into TextBuffer: "%d", or "%g" shortened to fewer significant
// digits where needed, so that the text fits the read limit and reads back as (a rounding of)
// the value.
void FormatSetupField(const SetupField& field);

// Stores `text`, of which `length` characters arrived, into the field's setting: the empty
// value for none, otherwise the number at the start of the text (leading white space skipped,
// the rest ignored, 0 when no number starts it).
void StoreSetupField(const SetupField& field, const char* text, int length);
