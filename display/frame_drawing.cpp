// Frame drawing and the write-back at the end of a run.
#include "display/frame_drawing.h"

#include "display/display_windows.h"
#include "display/draw_mode.h"
#include "display/sprite_drawing.h"
#include "display/view_follow.h"
#include "display/view_pixels.h"
#include "integrator/display_snapshot.h"
#include "integrator/output_schedule.h"
#include "integrator/run_progress.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/gdi.h"

#include <cmath>

namespace {

// Animate: the previous block blackened, then the picture copied opaque at its new place. The
// previous block lies where the last frame drew it, before this frame's follow moved the offset.
void AnimateParticle(HDC context, int i, OffsetShift followed) {
    const BITMAP& info = DisplaySnapshot.bitmapInfo[i];
    ZoomMap last = CurrentZoomMap();
    last.offsetX -= followed.x;
    last.offsetY -= followed.y;
    WindowPixel before = SpritePlacement({PreviousDrawnX(i), PreviousDrawnY(i)}, info, last);
    EraseSprite(context, before.x, before.y, info);
    WindowPixel now = SpritePlacement(SnapshotPosition(i), info);
    DrawSpriteOpaque(context, now.x, now.y, DisplaySnapshot.image[i], info);
}

// Trail: the picture through its mask; earlier pictures stay.
void TrailParticle(HDC context, int i) {
    const BITMAP& info = DisplaySnapshot.bitmapInfo[i];
    WindowPixel now = SpritePlacement(SnapshotPosition(i), info);
    DrawSpriteTransparent(context, now.x, now.y, DisplaySnapshot.image[i], DisplaySnapshot.mask[i],
                          info);
}

} // namespace

void DrawFrame() {
    HWND view = SimulationViewHandle;
    HDC context = GetDC(view);
    ReadDrawMode();
    // The frame's one StopFlag test; when clear, every particle is predicted in index order. The
    // drawing follows in the same order, so the newest particle is drawn first.
    if (PredictFrame()) {
        OffsetShift followed = FollowInFrame();
        bool animate = SimulationSettings.DrawMode == DRAW_ANIMATE;
        for (int i = 0; i < DisplaySnapshot.count; ++i) {
            if (animate) {
                AnimateParticle(context, i, followed);
            } else {
                TrailParticle(context, i);
            }
            KeepDrawnPosition(i);
        }
    }
    ReleaseDC(view, context);
}

std::int16_t RecordCoordinate(double v) {
    if (std::isnan(v)) {
        return INT16_MIN;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(ToPixel(v) & 0xFFFF));
}

void WriteBackPositions() {
    ForEachPlacedRecord(DisplaySnapshot.count, [](int k, ParticleRecord* record) {
        record->x = RecordCoordinate(ReadSnapshotValue(DisplaySnapshot.x, k));
        record->y = RecordCoordinate(ReadSnapshotValue(DisplaySnapshot.y, k));
    });
}
