// Dialog 2, Setup, and dialog 106, About. Positions and sizes in dialog units; controls in tab
// order. The font named here is drawn in the layer's system sans-serif face.
#include "resources/program_tables.h"

#include "model/identifiers.h"
#include "platform/controls.h"
#include "platform/dialogs.h"

namespace {

// ES_AUTOHSCROLL lets a value longer than the 51-unit box scroll as it is typed; without it,
// typing would stop at the right edge.
constexpr DWORD EDIT_FIELD =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
// Labels carry no WS_TABSTOP, so Tab passes over them wherever they stand among the fields.
constexpr DWORD LABEL = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD CENTRED_TEXT = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
constexpr DWORD PUSH_BUTTON = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Enter presses the button with this style, so each dialog gives it to its OK button alone.
constexpr DWORD DEFAULT_BUTTON = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

// The buttons stand first, so Tab goes from OK to Cancel and then down the fields. The labels
// share IDC_STATIC and belong to a field only by their row: the text at y 112 names the field at y
// 111. "Duration of Simulation" ends at 28 + 77 = 105, exactly where the fields begin, so a wider
// label would run into its field.
const DialogControlTemplate SetupControls[] = {
    {BUTTON_CLASS, IDOK, "OK", DEFAULT_BUTTON, 24, 169, 50, 14},
    {BUTTON_CLASS, IDCANCEL, "Cancel", PUSH_BUTTON, 110, 169, 50, 14},
    {EDIT_CLASS, IDC_PARTICLE_TARGET, nullptr, EDIT_FIELD, 105, 11, 51, 12},
    {EDIT_CLASS, IDC_SOFTENING_TERM, nullptr, EDIT_FIELD, 105, 31, 51, 12},
    {EDIT_CLASS, IDC_STEP_FACTOR, nullptr, EDIT_FIELD, 105, 51, 51, 12},
    {EDIT_CLASS, IDC_OUTPUT_INTERVAL, nullptr, EDIT_FIELD, 105, 71, 51, 12},
    {EDIT_CLASS, IDC_DURATION, nullptr, EDIT_FIELD, 105, 91, 51, 12},
    {STATIC_CLASS, IDC_STATIC, "Number of particles", LABEL, 28, 12, 67, 11},
    {STATIC_CLASS, IDC_STATIC, "Accuracy", LABEL, 28, 32, 33, 10},
    {STATIC_CLASS, IDC_STATIC, "Softening parameter", LABEL, 28, 52, 67, 10},
    {STATIC_CLASS, IDC_STATIC, "Time step", LABEL, 28, 72, 38, 11},
    {STATIC_CLASS, IDC_STATIC, "Duration of Simulation", LABEL, 28, 93, 77, 11},
    {EDIT_CLASS, IDC_MASS_SCALE, nullptr, EDIT_FIELD, 105, 111, 51, 12},
    {EDIT_CLASS, IDC_SPEED_SCALE, nullptr, EDIT_FIELD, 105, 131, 51, 12},
    {STATIC_CLASS, IDC_STATIC, "Mass Scale Factor", LABEL, 28, 112, 70, 10},
    {STATIC_CLASS, IDC_STATIC, "Speed Scale Factor", LABEL, 28, 134, 70, 9},
};

// The blocks are stacked by hand: the first ends at 9 + 107 = 116 and the next starts at 123, so a
// longer text needs everything below it moved. The version line joins two literals at compile
// time, which works only while ASTRELON_VERSION is a string literal; it has its own identifier,
// unlike the other texts.
const DialogControlTemplate AboutControls[] = {
    {STATIC_CLASS, IDC_STATIC,
     "Astrelon\n\nA gravity sandbox: place point masses and watch them move under their mutual "
     "gravitation,\nintegrated by a fourth-order predictor-corrector with individual time steps.",
     CENTRED_TEXT, 2, 9, 181, 107},
    {STATIC_CLASS, IDC_STATIC,
     "Comments and ideas are welcome:\ntell the Astrelon team what you would like it to do.",
     CENTRED_TEXT, 11, 123, 163, 26},
    {STATIC_CLASS, IDC_ABOUT_VERSION, "Version " ASTRELON_VERSION, CENTRED_TEXT, 11, 153, 163, 10},
    {BUTTON_CLASS, IDOK, "OK", DEFAULT_BUTTON, 66, 171, 50, 14},
};

} // namespace

// The extern declarations in program_tables.h give these const tables external linkage; without
// that include they would be private to this file. The control counts come from sizeof, so a new
// row needs no other edit.
const DialogTemplate ProgramDialogs[] = {
    {DIALOG_SETUP, "Setup",
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, "MS Sans Serif",
     10, 0, 0, 184, 195, SetupControls, sizeof SetupControls / sizeof SetupControls[0]},
    {DIALOG_ABOUT, "About", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SYSMODAL | DS_SETFONT,
     "MS Sans Serif", 10, 0, 0, 184, 199, AboutControls,
     sizeof AboutControls / sizeof AboutControls[0]},
};
const SIZE_T ProgramDialogCount = sizeof ProgramDialogs / sizeof ProgramDialogs[0];
