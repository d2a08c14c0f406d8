// A scenario's pictures are named by the string table: without the program's resources
// registered, a scenario that names a picture ends the program with a message saying so,
// while one without pictures reads and writes as before.
#include "model/scenario_file.h"

#include "model/identifiers.h"
#include "platform/fatal_exit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

const char* const MISSING_NAMES = "the pictures' names are not in the string table";

bool Parse(const std::string& text) {
    Scenario scenario;
    std::string error;
    return ParseScenario(text, "test.scn", scenario, error);
}

} // namespace

TEST(ScenarioPicturesDeathTest, ANamedPictureWithoutTheStringTableEndsTheProgram) {
    // A known picture, an unknown one (whose message would list the names) and a written one.
    EXPECT_EXIT(Parse("particle 1 2 0 0 5 Red\n"), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                HasSubstr(MISSING_NAMES));
    EXPECT_EXIT(Parse("particle 1 2 0 0 5 Mauve\n"), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                HasSubstr(MISSING_NAMES));
    Scenario pictured{{}, {{1, 2, 0, 0, 5, SPRITE_RED, 1}}};
    EXPECT_EXIT(ScenarioText(pictured), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                HasSubstr(MISSING_NAMES));
}

TEST(ScenarioPicturesDeathTest, AScenarioWithoutPicturesNeedsNoStringTable) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario("set Duration 3\nparticle 1 2 0 0 5\n", "test.scn", scenario, error))
        << error;
    EXPECT_EQ(ScenarioText(scenario), "set Duration 3\nparticle 1 2 0 0 5\n");
}
