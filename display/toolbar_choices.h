// The toolbar's reading of the placement, mass and sprite choices, as the view calls it on each
// placing click. The shell wires its own readers; until then each returns the choice already in
// SimulationSettings, unchanged.
#pragma once

struct ToolbarReadersRecord {
    int (*readPlacementMode)(); // stores PlacementMode and returns it
    int (*readMassClass)();     // stores MassClass and returns it
    int (*readSpriteCode)();    // stores SpriteCode and returns it
};

extern ToolbarReadersRecord ToolbarReaders;

// The defaults: the current field of SimulationSettings.
int KeepPlacementMode();
int KeepMassClass();
int KeepSpriteCode();
