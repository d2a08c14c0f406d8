#include "shell/setup_fields.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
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
        {1234567.0, "1.235e+06", 1235000.0},       // "%g" gives "1.23457e+06"
        {-1234567.0, "-1.23e+06", -1230000.0},     // "-1.23457e+06"
        {0.000123456789, "0.0001235", 0.0001235},  // "0.000123457"
        {1e-320, "1e-320", 1e-320},                // "9.99989e-321", the nearest subnormal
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
        StoreTyped(1000, TextBuffer);
        double stored = SimulationSettings.MassScale;
        if (std::isnan(c.readBack)) {
            EXPECT_TRUE(std::isnan(stored)) << c.value;
        } else {
            EXPECT_EQ(stored, c.readBack) << c.value;
            EXPECT_EQ(std::signbit(stored), std::signbit(c.readBack)) << c.value;
        }
    }
}

// Over the range of normal doubles (the subnormals are in the table above), a shown value stays within the rounding of its shortest form
// (two significant digits: 5 %) and a second OK without editing changes nothing more.
TEST_F(SetupFieldsTest, OkWithoutEditingNeverMovesAValueByMoreThanItsRounding) {
    for (double magnitude = DBL_MIN; magnitude < 1e307; magnitude *= 7.3) {
        for (double value : {magnitude * 1.2345678, -magnitude * 9.8765432}) {
            SimulationSettings.StepFactor = value;
            FormatSetupField(Field(103));
            std::string first = TextBuffer;
            ASSERT_LE(first.size(), static_cast<std::size_t>(SETUP_READ_LIMIT - 1)) << value;
            StoreTyped(103, first);
            double stored = SimulationSettings.StepFactor;
            ASSERT_LE(std::fabs(stored - value), 0.05 * std::fabs(value)) << value << " " << first;
            FormatSetupField(Field(103));
            ASSERT_EQ(first, TextBuffer) << value;
        }
    }
}
