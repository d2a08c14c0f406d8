#include "shell/setup_fields.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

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
    case 101:
        return s.ParticleTarget;
    case 102:
        return s.SofteningTerm;
    case 103:
        return s.StepFactor;
    case 104:
        return s.OutputInterval;
    case 105:
        return s.Duration;
    case 1000:
        return s.MassScale;
    default:
        return s.SpeedScale;
    }
}

} // namespace

TEST_F(SetupFieldsTest, LabelsPairWithTheirSettingsInReadingOrder) {
    const int ids[] = {101, 102, 103, 104, 105, 1000, 1001};
    const char* labels[] = {
        "Number of particles",    "Accuracy",          "Softening parameter", "Time step",
        "Duration of Simulation", "Mass Scale Factor", "Speed Scale Factor"};
    for (int k = 0; k < SETUP_FIELD_COUNT; ++k) {
        EXPECT_EQ(SetupFields[k].controlId, ids[k]);
        EXPECT_STREQ(SetupFields[k].label, labels[k]);
    }
    StoreTyped(102, "0.5");
    EXPECT_EQ(SimulationSettings.SofteningTerm, 0.5); // "Accuracy" holds the softening term
    StoreTyped(103, "0.25");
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
        {101, "   ", 0},                  // spaces are not empty: no number, so 0
        {101, "12abc", 12},               // the rest is ignored
        {101, "1e3", 1},                  // an integer field stops at the exponent
        {101, "123456789012", 123456789}, // only nine characters arrive
        {101, "-4", -4},
        {104, "0.00000001", 0}, // ten characters: "0.0000000" arrives
        {104, "1e3", 1000},
        {105, "-1", -1},
        {1000, "abc", 0},
        {1001, " 2.5x", 2.5},
    };
    for (const Case& c : cases) {
        StoreTyped(c.controlId, c.typed);
        EXPECT_EQ(Setting(c.controlId), c.stored) << c.controlId << " \"" << c.typed << "\"";
    }
}

// OK without editing reads back what was shown, cut to nine characters.
TEST_F(SetupFieldsTest, ShownValuesReadBackAsTheirFirstNineCharacters) {
    struct Case {
        double value, readBack;
    } cases[] = {
        {0.05, 0.05},
        {0.000123456789, 0.0001234}, // shown "0.000123457"
        {1234567.0, 1.23457},        // shown "1.23457e+06"
        {100000.0, 100000.0},
    };
    for (const Case& c : cases) {
        SimulationSettings.MassScale = c.value;
        FormatSetupField(Field(1000));
        StoreTyped(1000, TextBuffer);
        EXPECT_EQ(SimulationSettings.MassScale, c.readBack) << c.value;
    }
}
