#include "shell/setup_fields.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Settings = SimulationSettingsRecord;

const SetupField SetupFields[SETUP_FIELD_COUNT] = {
    {IDC_PARTICLE_TARGET, "Number of particles", &Settings::ParticleTarget, nullptr, 0.0},
    {IDC_SOFTENING_TERM, "Accuracy", nullptr, &Settings::SofteningTerm, 0.0},
    {IDC_STEP_FACTOR, "Softening parameter", nullptr, &Settings::StepFactor, 0.0},
    {IDC_OUTPUT_INTERVAL, "Time step", nullptr, &Settings::OutputInterval, 0.00001},
    {IDC_DURATION, "Duration of Simulation", nullptr, &Settings::Duration, 10000000000.0},
    {IDC_MASS_SCALE, "Mass Scale Factor", nullptr, &Settings::MassScale, 1000000.0},
    {IDC_SPEED_SCALE, "Speed Scale Factor", nullptr, &Settings::SpeedScale, 10.0},
};

namespace {

// The decimal integer at the start of the text, held to the 32-bit range (nine characters
// always fit, but the conversion must be defined for any text).
int TextToInteger(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// "%g" when its text fits in the characters that OK reads back; otherwise the largest precision
// whose text fits ("%.1g" always does). Cutting a longer text would make OK without editing
// store a different number: "1.23457e+06" read as its first nine characters is 1.23457.
void FormatDouble(double value) {
    std::snprintf(TextBuffer, sizeof TextBuffer, "%g", value);
    for (int precision = 5;
         precision >= 1 && std::strlen(TextBuffer) > static_cast<std::size_t>(SETUP_READ_LIMIT - 1);
         --precision) {
        std::snprintf(TextBuffer, sizeof TextBuffer, "%.*g", precision, value);
    }
}

} // namespace

void FormatSetupField(const SetupField& field) {
    if (field.integerSetting != nullptr) {
        std::snprintf(TextBuffer, sizeof TextBuffer, "%d",
                      static_cast<int>(SimulationSettings.*field.integerSetting));
    } else {
        FormatDouble(static_cast<double>(SimulationSettings.*field.doubleSetting));
    }
}

void StoreSetupField(const SetupField& field, const char* text, int length) {
    if (field.integerSetting != nullptr) {
        SimulationSettings.*field.integerSetting =
            length > 0 ? TextToInteger(text) : static_cast<int>(field.emptyValue);
    } else {
        SimulationSettings.*field.doubleSetting =
            length > 0 ? std::strtod(text, nullptr) : field.emptyValue;
    }
}
