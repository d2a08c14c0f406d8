#include "shell/setup_fields.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const SetupField SetupFields[SETUP_FIELD_COUNT] = {
    {101, "Number of particles", true, 0.0},
    {102, "Accuracy", false, 0.0},
    {103, "Softening parameter", false, 0.0},
    {104, "Time step", false, 0.00001},
    {105, "Duration of Simulation", false, 10000000000.0},
    {1000, "Mass Scale Factor", false, 1000000.0},
    {1001, "Speed Scale Factor", false, 10.0},
};

namespace {

SharedDouble* DoubleSetting(int controlId) {
    SimulationSettingsRecord& s = SimulationSettings;
    switch (controlId) {
    case 102:
        return &s.SofteningTerm;
    case 103:
        return &s.StepFactor;
    case 104:
        return &s.OutputInterval;
    case 105:
        return &s.Duration;
    case 1000:
        return &s.MassScale;
    case 1001:
        return &s.SpeedScale;
    default:
        return nullptr;
    }
}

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
    if (field.isInteger) {
        std::snprintf(TextBuffer, sizeof TextBuffer, "%d",
                      static_cast<int>(SimulationSettings.ParticleTarget));
    } else if (SharedDouble* setting = DoubleSetting(field.controlId)) {
        FormatDouble(static_cast<double>(*setting));
    }
}

void StoreSetupField(const SetupField& field, const char* text, int length) {
    if (field.isInteger) {
        SimulationSettings.ParticleTarget =
            length > 0 ? TextToInteger(text) : static_cast<int>(field.emptyValue);
    } else if (SharedDouble* setting = DoubleSetting(field.controlId)) {
        *setting = length > 0 ? std::strtod(text, nullptr) : field.emptyValue;
    }
}
