// Default toolbar readers: the choices stay what SimulationSettings holds.
#include "display/toolbar_choices.h"

#include "model/simulation_settings.h"

int KeepPlacementMode() {
    return SimulationSettings.PlacementMode;
}
int KeepMassClass() {
    return SimulationSettings.MassClass;
}
int KeepSpriteCode() {
    return SimulationSettings.SpriteCode;
}

ToolbarReadersRecord ToolbarReaders{KeepPlacementMode, KeepMassClass, KeepSpriteCode};
