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

#include <dirent.h>
#include <sys/stat.h>

namespace {

// The pictures' names come from the program's string table.
const bool resourcesRegistered = (RegisterProgramResources(), true);

// A failed parse is recorded but does not stop the test, since a function that returns a value
// cannot use ASSERT_TRUE. Callers that index the result therefore assert its sizes first.
Scenario Parsed(const std::string& text) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(ParseScenario(text, "test", scenario, error)) << error;
    return scenario;
}

// A field as messages quote it, for fields of up to 40 bytes and longer ones.
std::string Quoted40(const std::string& field) {
    return field.size() <= 40 ? "'" + field + "'" : "'" + field.substr(0, 40) + "...'";
}

// Comparing bits tells -0.0 from 0.0, which == treats as equal. The copy through memcpy reads the
// representation without breaking the aliasing rules.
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
    // The five numbers are x, y, vx, vy and mass, so the mass must stay 5 whether or not a picture
    // follows it, and whether a space or a tab comes before the name.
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

    // A later set wins, and the name keeps its first place.
    Scenario again =
        Parsed("set Duration 1\nset StepFactor 2\nset Duration 3\nparticle 1 2 3 4 5\n");
    ASSERT_EQ(again.settings.size(), 2u);
    EXPECT_EQ(again.settings[0].name, "Duration");
    EXPECT_EQ(again.settings[0].value, 3.0);
    EXPECT_EQ(again.settings[1].value, 2.0);
}

// Whatever the program can hold, written as "%.17g", reads back to the same bits (a NaN as a NaN
// of the same sign).
TEST(ScenarioFile, EveryDoubleWrittenAsSeventeenDigitsReadsBackTheSame) {
    // The values sit at the edges of the format. 1e16 is written in plain digits while 1e17
    // switches to an exponent, 0.1 and 1/3 have no exact binary form, 5e-324 is the smallest
    // subnormal, and -2.2250738585072009e-308 is the subnormal of largest magnitude, just short of
    // -DBL_MIN.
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
        // The same text goes into a setting and into the first and last numbers of a particle, so
        // it is read both with a space after it and at the end of a line.
        Scenario scenario = Parsed(std::string("set Duration ") + text + "\nparticle " + text +
                                   " 0 0 0 " + text + "\n");
        ASSERT_EQ(scenario.settings.size(), 1u) << text;
        for (double read :
             {scenario.settings[0].value, scenario.particles[0].x, scenario.particles[0].mass}) {
            // A NaN equals nothing, itself included, and its text carries no payload, so only its
            // being a NaN and its sign can be compared.
            if (std::isnan(value)) {
                EXPECT_TRUE(std::isnan(read)) << text;
                EXPECT_EQ(std::signbit(read), std::signbit(value)) << text;
            } else {
                EXPECT_EQ(BitsOf(read), BitsOf(value)) << text;
            }
        }
    }
}

// What is not text is refused at its line, with a message that can be shown as it stands; a long
// field is quoted in part, cut between two characters.
TEST(ScenarioFile, WhatIsNotTextIsRefusedAtItsLine) {
    std::string tooMany;
    for (size_t k = 0; k <= SCENARIO_MAX_PARTICLES; ++k) {
        tooMany += "particle 1 2 3 4 5\n";
    }
    // The first text is built with an explicit length of 21, as its zero byte would otherwise end
    // it. The UTF-8 cases are comment lines, which shows that bytes are checked before a comment
    // is skipped. In the last case a cut after 40 bytes would split the first two-byte character,
    // so the quote stops after the 39 nines.
    struct Case {
        std::string text;
        std::string message; // the start of the message
    } cases[] = {
        {std::string("particle 1 2 3 4 5\n\0\n", 21), "test:2: the line holds a zero byte"},
        {"particle 1 2 3 4 5\x01\n", "test:1: the line holds the control character 0x01"},
        {"# caf\xe9\nparticle 1 2 3 4 5\n", "test:1: the line holds bytes that are not UTF-8"},
        {"# \xc0\xaf overlong\nparticle 1 2 3 4 5\n", "test:1: the line holds bytes that"},
        {"# \xed\xa0\x80 surrogate\nparticle 1 2 3 4 5\n", "test:1: the line holds bytes that"},
        {"# \xf4\x90\x80\x80 beyond U+10FFFF\nparticle 1 2 3 4 5\n", "test:1: the line holds"},
        {"# cut \xe2\x82\n", "test:1: the line holds bytes that are not UTF-8"},
        {tooMany, "test:10001: more than 10000 particles"},
        {std::string(SCENARIO_MAX_BYTES + 1, '#'), "test: the scenario is larger than 16 MiB"},
        {"particle 1 2 3 4 " + std::string(39, '9') + "\xc3\xa9\xc3\xa9 Red\n",
         "test:1: '" + std::string(39, '9') + "...' is not a decimal number"},
    };
    for (const Case& c : cases) {
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, "test", scenario, error));
        // Searching backwards from position 0 can match only there, so this tests that the error
        // starts with the message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    // Text beyond ASCII is fine where a comment holds it.
    Parsed("# Ünïcödé ☄ 🪐\nparticle 1 2 3 4 5\n");
}

// A byte-order mark opens a file as any other text would; elsewhere it is no blank.
TEST(ScenarioFile, AByteOrderMarkAtTheStartIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    Scenario scenario = Parsed(mark + "set Duration 2\nparticle 1 2 3 4 5\n");
    ASSERT_EQ(scenario.settings.size(), 1u);
    EXPECT_EQ(scenario.settings[0].value, 2.0);
    EXPECT_EQ(scenario.particles.at(0).line, 2);
    Parsed(mark + "# a comment first\nparticle 1 2 3 4 5\n");

    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {mark + "particle 1 2 3 4 5\nmove\n", "test:2: unknown directive 'move'"},
        {"particle 1 2 3 4 5\n" + mark + "particle 1 2 3 4 5\n", "test:2: unknown directive"},
        {mark + mark + "particle 1 2 3 4 5\n", "test:1: unknown directive"},
        {mark, "test: no particle line in the scenario"},
    };
    for (const Case& c : cases) {
        Scenario refused;
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, "test", refused, error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// A decimal beyond what a double holds is refused by name rather than read as an infinity or 0;
// subnormals, which "%.17g" writes, and the words for the infinities are read as before.
TEST(ScenarioFile, NumbersBeyondTheRangeOfADoubleAreRefused) {
    for (const char* number : {"1e400", "-1e400", "1e309", "1.8e308", "1e-400", "-1e-400", "2e-324",
                               "0.0000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000001"}) {
        for (const std::string& text :
             {"particle 1 2 3 4 " + std::string(number) + "\n",
              "set Duration " + std::string(number) + "\nparticle 1 2 3 4 5\n"}) {
            Scenario scenario;
            std::string error;
            EXPECT_FALSE(ParseScenario(text, "test", scenario, error)) << text;
            EXPECT_EQ(
                error.rfind("test:1: " + Quoted40(number) + " is beyond the range of a double", 0),
                0u)
                << error;
        }
    }
    const struct {
        const char* number;
        double value;
    } accepted[] = {
        {"1e-320", 1e-320},
        {"4.9406564584124654e-324", 5e-324},
        {"-2.5e-324", -5e-324}, // rounds up to the smallest subnormal
        {"0e-400", 0.0},
        {"-0", -0.0},
        {"1.7976931348623157e308", DBL_MAX},
        {"-inf", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& a : accepted) {
        Scenario scenario = Parsed(std::string("particle 1 2 3 4 ") + a.number + "\n");
        ASSERT_EQ(scenario.particles.size(), 1u) << a.number;
        EXPECT_EQ(BitsOf(scenario.particles[0].mass), BitsOf(a.value)) << a.number;
    }
}

// A file with no line at all has no line to name.
TEST(ScenarioFile, AnEmptyFileIsRefusedWithoutALine) {
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario("", "test", scenario, error));
    EXPECT_EQ(error, "test: no particle line in the scenario (it is empty)");
    EXPECT_FALSE(ParseScenario("set Duration 1\n\n", "test", scenario, error));
    EXPECT_EQ(error, "test:2: no particle line in the scenario");
}

TEST(ScenarioFile, PositionsForTheRecordsAreWholePixelsInTheirRange) {
    // Only x and y decide: they must be whole and between -32768 and 32767. Velocity and mass may
    // be fractions, huge, infinite or NaN. 32768 and -32769 are each one step outside.
    struct Case {
        const char* particle;
        bool fits;
    } cases[] = {
        {"particle -32768 32767 0.5 -0.5 1e300", true},
        {"particle 0 -0 nan inf -inf", true},
        {"particle 1.5 2 0 0 1", false},
        {"particle 1 32768 0 0 1", false},
        {"particle -32769 1 0 0 1", false},
        {"particle nan 1 0 0 1", false},
        {"particle 1 inf 0 0 1", false},
    };
    for (const Case& c : cases) {
        Scenario scenario = Parsed(std::string("# first\n") + c.particle + "\n");
        std::string error;
        EXPECT_EQ(CheckPositionsFitRecords(scenario, "test", error), c.fits) << c.particle;
        if (!c.fits) {
            EXPECT_EQ(error.rfind("test:2: the position ", 0), 0u) << error;
        }
    }
}

// Every setting and particle as text, read back the same; the pictures by their names.
TEST(ScenarioFile, TextOfAScenarioReadsBackToTheSameValues) {
    Scenario scenario;
    for (const char* name : SCENARIO_SETTING_NAMES) {
        scenario.settings.push_back({name, 1.0 / 3.0});
    }
    scenario.settings[0].value = -2147483648.0;
    scenario.settings.back().value = 1.0; // MergeOnContact: on or off
    scenario.particles = {{-5, 7, 0.1, -1e-300, 5e-324, SPRITE_BITMAP5, 0},
                          {32767, -32768, -0.0, 1e300, 2e6, 0, 0},
                          {3, 4, std::numeric_limits<double>::infinity(), 0, 1, SPRITE_GREY, 0}};
    std::string text = ScenarioText(scenario);
    Scenario read = Parsed(text);
    ASSERT_EQ(read.settings.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(read.settings[k].name, scenario.settings[k].name);
        EXPECT_EQ(BitsOf(read.settings[k].value), BitsOf(scenario.settings[k].value));
    }
    ASSERT_EQ(read.particles.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const ScenarioParticle &a = scenario.particles[k], &b = read.particles[k];
        for (auto field : {&ScenarioParticle::x, &ScenarioParticle::y, &ScenarioParticle::vx,
                           &ScenarioParticle::vy, &ScenarioParticle::mass}) {
            EXPECT_EQ(BitsOf(a.*field), BitsOf(b.*field)) << text;
        }
        EXPECT_EQ(a.sprite, b.sprite);
        EXPECT_EQ(b.line, 9 + k);
    }
    EXPECT_NE(text.find(" Bitmap5\n"), std::string::npos) << text;
}

// A playback speed in frames per second, 0 for as fast as possible; the last line wins, a file
// without one has none, and Save writes it back.
TEST(ScenarioFile, APaceLineGivesThePlaybackSpeed) {
    const std::string particle = "particle 1 2 3 4 5\n";
    EXPECT_EQ(Parsed(particle).pace, -1);
    EXPECT_EQ(Parsed("pace 128\n" + particle).pace, 128);
    EXPECT_EQ(Parsed("pace 0\n" + particle + "pace 4096\n").pace, 4096);
    EXPECT_EQ(Parsed("pace 0\n" + particle).pace, 0);
    for (int pace : {-1, 0, 1000000}) {
        Scenario scenario = Parsed(particle);
        scenario.pace = pace;
        EXPECT_EQ(Parsed(ScenarioText(scenario)).pace, pace);
    }
    for (const char* line :
         {"pace", "pace 12 13", "pace -1", "pace 2.5", "pace 1000001", "pace fast"}) {
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(ParseScenario(std::string(line) + "\n" + particle, "test", scenario, error))
            << line;
        EXPECT_EQ(error, "test:1: 'pace' takes a whole number of frames per second from 0 (as "
                         "fast as possible) to 1000000")
            << line;
    }
}

// A write replaces the file only once the new one is complete; a failure names the file and
// leaves the old one as it was.
TEST(ScenarioFile, WritingReplacesTheFileOrLeavesIt) {
    std::string directory = ::testing::TempDir() + "scenario_write";
    // The result is not checked because the directory may remain from an earlier run; the first
    // write below shows whether it can be used.
    mkdir(directory.c_str(), 0700);
    std::string path = directory + "/saved.scn";
    std::string error;
    ASSERT_TRUE(WriteScenarioFile(path, "particle 1 2 3 4 5\n", error)) << error;
    ASSERT_TRUE(WriteScenarioFile(path, "particle 6 7 8 9 10\n", error)) << error;
    Scenario read;
    ASSERT_TRUE(ReadScenario(path, read, error)) << error;
    // 6 comes from the second write, so the existing file was replaced and not appended to.
    EXPECT_EQ(read.particles.at(0).x, 6.0);

    // Two ways to fail: a folder that does not exist, and a path that is itself a directory and so
    // cannot become a file.
    for (const std::string& bad : {directory + "/no/such/folder.scn", directory}) {
        EXPECT_FALSE(WriteScenarioFile(bad, "particle 1 2 3 4 5\n", error));
        EXPECT_EQ(error.rfind(bad + ": cannot write the scenario file: ", 0), 0u) << error;
    }
    // Nothing was left beside the file.
    int entries = 0;
    // The loop has no step: it ends when readdir runs out, closing the directory on the way. If
    // opendir fails the body never runs, and the count of 0 fails the check below.
    for (DIR* folder = opendir(directory.c_str()); folder != nullptr;) {
        dirent* entry = readdir(folder);
        if (entry == nullptr) {
            closedir(folder);
            break;
        }
        // Adds 1 for each name that does not begin with a dot, which leaves out the "." and ".."
        // entries.
        entries += entry->d_name[0] != '.';
    }
    EXPECT_EQ(entries, 1);
}
