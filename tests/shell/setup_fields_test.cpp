#include "shell/setup_fields.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "resources/program_tables.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using SetupFieldsTest = SettingsTest;

const SetupField& Field(int controlId) {
    for (const SetupField& field : SetupFields) {
        if (field.controlId == controlId) {
            return field;
        }
    }
    ADD_FAILURE() << "no field " << controlId;
    return SetupFields[0];
}

// What a field's read gives: at most nine characters, as the dialog's read limit lets through.
void StoreTyped(int controlId, const std::string& typed) {
    std::string arrived = typed.substr(0, SETUP_READ_LIMIT - 1);
    std::strcpy(TextBuffer, arrived.c_str());
    StoreSetupField(Field(controlId), TextBuffer, static_cast<int>(arrived.size()));
}

double Setting(int controlId) {
    const SimulationSettingsRecord& s = SimulationSettings;
    switch (controlId) {
    case IDC_PARTICLE_TARGET:
        return s.ParticleTarget;
    case IDC_SOFTENING_TERM:
        return s.SofteningTerm;
    case IDC_STEP_FACTOR:
        return s.StepFactor;
    case IDC_OUTPUT_INTERVAL:
        return s.OutputInterval;
    case IDC_DURATION:
        return s.Duration;
    case IDC_MASS_SCALE:
        return s.MassScale;
    default:
        return s.SpeedScale;
    }
}

} // namespace

// The table against the dialog's template: its fields in the template's tab order, each with
// the label that stands beside it in the dialog.
TEST_F(SetupFieldsTest, FieldsFollowTheDialogTemplateWithTheLabelsBesideThem) {
    const DialogTemplate* setup = nullptr;
    for (SIZE_T d = 0; d < ProgramDialogCount; ++d) {
        if (ProgramDialogs[d].identifier == DIALOG_SETUP) {
            setup = &ProgramDialogs[d];
        }
    }
    ASSERT_NE(setup, nullptr);
    std::vector<const DialogControlTemplate*> edits, labels;
    for (SIZE_T k = 0; k < setup->controlCount; ++k) {
        const DialogControlTemplate& control = setup->controls[k];
        if (std::strcmp(control.className, EDIT_CLASS) == 0) {
            edits.push_back(&control);
        } else if (std::strcmp(control.className, STATIC_CLASS) == 0) {
            labels.push_back(&control);
        }
    }
    ASSERT_EQ(edits.size(), static_cast<std::size_t>(SETUP_FIELD_COUNT));
    for (int k = 0; k < SETUP_FIELD_COUNT; ++k) {
        EXPECT_EQ(SetupFields[k].controlId, edits[k]->identifier) << "tab stop " << k;
        const DialogControlTemplate* beside = labels.front();
        for (const DialogControlTemplate* label : labels) {
            if (std::abs(label->y - edits[k]->y) < std::abs(beside->y - edits[k]->y)) {
                beside = label;
            }
        }
        EXPECT_STREQ(SetupFields[k].label, beside->text);
    }
    StoreTyped(IDC_SOFTENING_TERM, "0.5");
    EXPECT_EQ(SimulationSettings.SofteningTerm, 0.5); // "Accuracy" holds the softening term
    StoreTyped(IDC_STEP_FACTOR, "0.25");
    EXPECT_EQ(SimulationSettings.StepFactor, 0.25); // "Softening parameter" the step factor
}

TEST_F(SetupFieldsTest, DefaultsAreShownWithTheirFormats) {
    const char* shown[] = {"10", "0.05", "0.01", "0.001", "100000", "1e+06", "10"};
    for (int k = 0; k < SETUP_FIELD_COUNT; ++k) {
        FormatSetupField(SetupFields[k]);
        EXPECT_STREQ(TextBuffer, shown[k]) << SetupFields[k].label;
    }
}

TEST_F(SetupFieldsTest, EmptyFieldsStoreTheirFallbacks) {
    const double stored[] = {0, 0, 0, 0.00001, 10000000000.0, 1000000, 10};
    for (int k = 0; k < SETUP_FIELD_COUNT; ++k) {
        StoreTyped(SetupFields[k].controlId, "");
        EXPECT_EQ(Setting(SetupFields[k].controlId), stored[k]) << SetupFields[k].label;
    }
}

TEST_F(SetupFieldsTest, TypedTextIsReadAsTheNumberAtItsStart) {
    struct Case {
        int controlId;
        const char* typed;
        double stored;
    } cases[] = {
        {IDC_PARTICLE_TARGET, "   ", 0},                  // spaces are not empty: no number, so 0
        {IDC_PARTICLE_TARGET, "12abc", 12},               // the rest is ignored
        {IDC_PARTICLE_TARGET, "1e3", 1},                  // an integer field stops at the exponent
        {IDC_PARTICLE_TARGET, "123456789012", 123456789}, // only nine characters arrive
        {IDC_PARTICLE_TARGET, "-4", -4},
        {IDC_OUTPUT_INTERVAL, "0.00000001", 0}, // ten characters: "0.0000000" arrives
        {IDC_OUTPUT_INTERVAL, "1e3", 1000},
        {IDC_DURATION, "-1", -1},
        {IDC_MASS_SCALE, "abc", 0},
        {IDC_SPEED_SCALE, " 2.5x", 2.5},
    };
    for (const Case& c : cases) {
        StoreTyped(c.controlId, c.typed);
        EXPECT_EQ(Setting(c.controlId), c.stored) << c.controlId << " \"" << c.typed << "\"";
    }
}

// OK without editing stores what was shown: a "%g" text too long for the read limit is shown with
// fewer digits instead of being cut, so the value comes back as itself or a rounding of it.
TEST_F(SetupFieldsTest, ShownValuesReadBackAsThemselvesOrTheirRounding) {
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    struct Case {
        double value;
        const char* shown;
        double readBack;
    } cases[] = {
        {0.05, "0.05", 0.05},
        {100000.0, "100000", 100000.0},
        {1234567.0, "1.235e+06", 1235000.0},      // "%g" gives "1.23457e+06"
        {-1234567.0, "-1.23e+06", -1230000.0},    // "-1.23457e+06"
        {0.000123456789, "0.0001235", 0.0001235}, // "0.000123457"
        {1e-320, "1e-320", 1e-320},               // "9.99989e-321", the nearest subnormal
        {4.9406564584124654e-324, "4.94e-324", 4.9406564584124654e-324},
        {-1e-300, "-1e-300", -1e-300},
        {1e308, "1e+308", 1e308},
        {-0.0, "-0", -0.0},
        {inf, "inf", inf},
        {-inf, "-inf", -inf},
        {nan, "nan", nan},
    };
    for (const Case& c : cases) {
        SimulationSettings.MassScale = c.value;
        FormatSetupField(Field(1000));
        EXPECT_STREQ(TextBuffer, c.shown) << c.value;
        StoreTyped(IDC_MASS_SCALE, TextBuffer);
        double stored = SimulationSettings.MassScale;
        if (std::isnan(c.readBack)) {
            EXPECT_TRUE(std::isnan(stored)) << c.value;
        } else {
            EXPECT_EQ(stored, c.readBack) << c.value;
            EXPECT_EQ(std::signbit(stored), std::signbit(c.readBack)) << c.value;
        }
    }
}

// Over the range of normal doubles (the subnormals are in the table above), a shown value stays
// within the rounding of its shortest form (two significant digits: 5 %) and a second OK without
// editing changes nothing more.
TEST_F(SetupFieldsTest, OkWithoutEditingNeverMovesAValueByMoreThanItsRounding) {
    for (double magnitude = DBL_MIN; magnitude < 1e307; magnitude *= 7.3) {
        for (double value : {magnitude * 1.2345678, -magnitude * 9.8765432}) {
            SimulationSettings.StepFactor = value;
            FormatSetupField(Field(103));
            std::string first = TextBuffer;
            ASSERT_LE(first.size(), static_cast<std::size_t>(SETUP_READ_LIMIT - 1)) << value;
            StoreTyped(IDC_STEP_FACTOR, first);
            double stored = SimulationSettings.StepFactor;
            ASSERT_LE(std::fabs(stored - value), 0.05 * std::fabs(value)) << value << " " << first;
            FormatSetupField(Field(103));
            ASSERT_EQ(first, TextBuffer) << value;
        }
    }
}
