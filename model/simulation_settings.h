// The one global record of everything the user can set and the counters and flags that the
// interface thread and the simulation thread share. Initialised with the defaults, never saved.
#pragma once

#include "model/shared_value.h"

// Choice codes: each is the string-table identifier of its display name, so one number serves as
// string identifier, combo-box item data and stored value.
constexpr int SPRITE_RED = 1;
constexpr int SPRITE_CYAN = 2;
constexpr int SPRITE_GREEN = 3;
constexpr int SPRITE_MAGENTA = 4;
constexpr int SPRITE_WHITE = 5;
constexpr int SPRITE_GREY = 6;
constexpr int SPRITE_BLUE = 7;
constexpr int SPRITE_YELLOW = 8;
constexpr int MASS_LIGHT = 9;
constexpr int MASS_MEDIUM = 10;
constexpr int MASS_HEAVY = 11;
constexpr int PLACEMENT_POINT = 12;
constexpr int PLACEMENT_VECTOR = 13;
constexpr int DRAW_ANIMATE = 19;
constexpr int DRAW_TRAIL = 20;

// The picture sprites' codes are their image bitmaps' identifiers; their display names are the
// string entries 14 to 18 ("Bitmap1" to "Bitmap5").
constexpr int SPRITE_BITMAP1 = 106;
constexpr int SPRITE_BITMAP2 = 109;
constexpr int SPRITE_BITMAP3 = 111;
constexpr int SPRITE_BITMAP4 = 113;
constexpr int SPRITE_BITMAP5 = 115;
constexpr int STRING_BITMAP1 = 14;

struct ViewOffsetRecord {
    // Pixels added to simulated x when a run is drawn. Default: 0.
    SharedInt x{0};
    // Pixels added to simulated y when a run is drawn. Default: 0.
    SharedInt y{0};
};

// Every field is read and written whole by either thread.
struct SimulationSettingsRecord {
    // Placement of the next click in the view: only 13 (Vector mode) draws a velocity. Default: 12.
    SharedInt PlacementMode{PLACEMENT_POINT};
    // Mass of the next particle: 9 is MassScale, 10 is 10 x MassScale, anything else 100 x.
    // Default: 9.
    SharedInt MassClass{MASS_LIGHT};
    // Picture of the next particle: 1 to 8 or a picture bitmap's identifier. Default: 1.
    SharedInt SpriteCode{SPRITE_RED};
    // How frames are drawn: only 19 animates, any other value draws trails. Default: 19.
    SharedInt DrawMode{DRAW_ANIMATE};
    // Non-zero asks the simulation thread to finish. Default: 0.
    SharedInt StopFlag{0};
    // Dimensionless factor of the time-step criterion. Default: 0.01.
    SharedDouble StepFactor{0.01};
    // Added to every pair's squared distance; square pixels. Default: 0.05.
    SharedDouble SofteningTerm{0.05};
    // Simulated time at which a run ends; simulated time units. Default: 100000.
    SharedDouble Duration{100000.0};
    // Simulated time between two frames; simulated time units. Default: 0.001.
    SharedDouble OutputInterval{0.001};
    // Mass of a Light particle; mass units. Default: 1000000.
    SharedDouble MassScale{1000000.0};
    // Velocity per pixel of a vector drawn in Vector mode. Default: 10.
    SharedDouble SpeedScale{10.0};
    // Particles a run waits for; placement is accepted while PlacedCount is below it. Default: 10.
    SharedInt ParticleTarget{10};
    // Records in the ParticleList. Published (release) once the newest record is complete and
    // acquired by the reader of the list. Default: 0.
    SharedInt PlacedCount{0};
    // Blocks held from AllocBlock; raised and lowered atomically from both threads. Default: 0.
    SharedInt AllocCount{0};
    // Pixel offset of the drawing of a run, changed by recentring. Default: (0, 0).
    ViewOffsetRecord ViewOffset;
    // Non-zero while the display snapshot's arrays exist; published once all of them do.
    // Default: 0.
    SharedInt SnapshotValid{0};
};

extern SimulationSettingsRecord SimulationSettings;
