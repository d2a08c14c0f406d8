// Shared fixtures: the settings record is global, so tests that change it put it back.
#pragma once

#include <gtest/gtest.h>

// Every field of SimulationSettings back to its start-up default.
void RestoreDefaultSettings();

// Starts and ends each test with default settings and an empty particle list.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};
