// The one global record of everything the user can set and the counters and flags that the
// interface thread and the simulation thread share. Initialised with the defaults, never saved.
#pragma once

#include "model/identifiers.h"
#include "model/shared_value.h"

struct ViewOffsetRecord {
    // Pixels added to simulated x when a run is drawn. Default: 0.
    SharedInt x{0};
    // Pixels added to simulated y when a run is drawn. Default: 0.
    SharedInt y{0};
};

// The zoom of the view: a run's positions and the records' are scaled by 2^exponent, then
// shifted by (shiftX, shiftY) pixels and rounded to a pixel; a run's drawing adds ViewOffset
// after that. The shifts keep fractions, so that zooming out and back in about one point comes
// back to the same picture. At the defaults the drawing is the unzoomed one. Changed by the wheel
// over the view and by Fit All; reset with ViewOffset when a simulation thread is created.
struct ViewZoomRecord {
    // Power of 2 of the scale, from ZOOM_EXPONENT_MIN (1/64) to ZOOM_EXPONENT_MAX (64). Default: 0.
    SharedInt exponent{0};
    // Pixels added to scaled x, of records and of a run alike. Default: 0.
    SharedDouble shiftX{0.0};
    // Pixels added to scaled y, of records and of a run alike. Default: 0.
    SharedDouble shiftY{0.0};
};
inline constexpr int ZOOM_EXPONENT_MIN = -6;
inline constexpr int ZOOM_EXPONENT_MAX = 6;

// The choices first, then the stop request, the seven Setup values, the counters, the view
// offset and zoom and the snapshot flag. Every field is read and written whole by either thread.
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
    // Scale and shift of the view's drawing, changed by the wheel and Fit All. Default: 1, (0, 0).
    ViewZoomRecord ViewZoom;
    // The point each frame of a run keeps at the view's centre: CMD_FOLLOW_OFF (none),
    // CMD_FOLLOW_HEAVIEST or CMD_FOLLOW_CENTRE_OF_MASS. Ended by recentring and Fit All.
    // Default: CMD_FOLLOW_OFF.
    SharedInt FollowMode{CMD_FOLLOW_OFF};
    // Non-zero while the display snapshot's arrays exist; published once all of them do.
    // Default: 0.
    SharedInt SnapshotValid{0};
};

extern SimulationSettingsRecord SimulationSettings;
