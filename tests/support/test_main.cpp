// The main of every test program: death tests in the threadsafe style (the child process runs the
// test again from the start), since the platform runs threads of its own and a forked copy of a
// process with threads may not go on safely. A command-line flag still overrides it.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
