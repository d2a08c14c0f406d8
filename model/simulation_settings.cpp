#include "model/simulation_settings.h"

// Statically initialised: every field holds its default before any code runs.
constinit SimulationSettingsRecord SimulationSettings;
