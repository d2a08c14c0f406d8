// The scenario format beyond what a run reads: the seven Setup values, a picture per particle,
// and every double the program can hold written as "%.17g" and read back to the same bits.
#include "model/scenario_file.h"

#include "model/identifiers.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The pictures' names come from the program's string table.
const bool resourcesRegistered = (RegisterProgramResources(), true);

Scenario Parsed(const std::string& text) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(ParseScenario(text, "test", scenario, error)) << error;
    return scenario;
}

std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST(ScenarioFile, ParticlesNameTheirPicturesAsTheToolbarDoes) {
    struct Case {
        const char* line;
        int sprite;
    } cases[] = {
        {"particle 1 2 3 4 5", 0}, // no picture named: left to whoever places it
        {"particle 1 2 3 4 5 Red", SPRITE_RED},
        {"particle 1 2 3 4 5 Yellow", SPRITE_YELLOW},
        {"particle 1 2 3 4 5\tBitmap1", SPRITE_BITMAP1},
        {"particle 1 2 3 4 5 Bitmap5", SPRITE_BITMAP5},
    };
    for (const Case& c : cases) {
        Scenario scenario = Parsed(c.line);
        ASSERT_EQ(scenario.particles.size(), 1u) << c.line;
        EXPECT_EQ(scenario.particles[0].sprite, c.sprite) << c.line;
        EXPECT_EQ(scenario.particles[0].mass, 5.0) << c.line;
    }
}

TEST(ScenarioFile, AllSevenSetupValuesAreRead) {
    Scenario scenario = Parsed("set ParticleTarget -7\n"
                               "set SofteningTerm 0.5\n"
                               "set StepFactor 0.02\n"
                               "set OutputInterval 1e-4\n"
                               "set Duration inf\n"
                               "set MassScale -inf\n"
                               "set SpeedScale nan\n"
                               "particle 1 2 3 4 5\n");
    ASSERT_EQ(scenario.settings.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(scenario.settings[k].name, SCENARIO_SETTING_NAMES[k]);
    }
    EXPECT_EQ(scenario.settings[0].value, -7.0);
    EXPECT_EQ(scenario.settings[3].value, 1e-4);
    EXPECT_EQ(scenario.settings[4].value, std::numeric_limits<double>::infinity());
    EXPECT_EQ(scenario.settings[5].value, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(scenario.settings[6].value));
}

// Whatever the program can hold, written as "%.17g", reads back to the same bits (a NaN as a NaN
// of the same sign).
TEST(ScenarioFile, EveryDoubleWrittenAsSeventeenDigitsReadsBackTheSame) {
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             1.0 / 3.0,
                             1e16,
                             1e17,
                             123456789012345678.0,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             5e-324,
                             -2.2250738585072009e-308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        Scenario scenario = Parsed(std::string("set Duration ") + text + "\nparticle " + text +
                                   " 0 0 0 " + text + "\n");
        ASSERT_EQ(scenario.settings.size(), 1u) << text;
        for (double read :
             {scenario.settings[0].value, scenario.particles[0].x, scenario.particles[0].mass}) {
            if (std::isnan(value)) {
                EXPECT_TRUE(std::isnan(read)) << text;
                EXPECT_EQ(std::signbit(read), std::signbit(value)) << text;
            } else {
                EXPECT_EQ(BitsOf(read), BitsOf(value)) << text;
            }
        }
    }
}
