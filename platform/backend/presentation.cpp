// Showing changed window pixels on screen at the display's pace: the first change after a
// presentation asks for the next one, which comes at most once a frame and tells the toolkit
// which rectangles of which windows to repaint from their surfaces. Implements
// core/backend_presentation.h.
#include "platform/backend/presentation.h"

#include "platform/backend/native_widgets.h"
#include "platform/core/backend_presentation.h"
#include "platform/core/interface_thread.h"
#include "platform/core/rectangles.h"
#include "platform/core/window_record.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <mutex>

namespace {

constexpr int framePeriodMs = 16;

std::atomic<bool> presentationRequested{false};
// Interface thread only.
QTimer* presentationTimer = nullptr;
QElapsedTimer sinceLastPresentation;

void PresentChangedSurfaces() {
    presentationRequested.store(false);
    sinceLastPresentation.restart();
    for (const auto& record : WindowsInCreationOrder()) {
        if (ClientWidgetOf(*record) == nullptr) {
            continue;
        }
        RECT changed;
        {
            std::unique_lock<std::shared_mutex> held(record->surface->lock);
            changed = record->surface->changed;
            record->surface->changed = RECT{0, 0, 0, 0};
        }
        if (!IsRectEmpty(changed)) {
            ClientWidgetOf(*record)->update(changed.left, changed.top, changed.right - changed.left,
                                            changed.bottom - changed.top);
        }
    }
}

void SchedulePresentation() {
    if (presentationTimer->isActive()) {
        return;
    }
    qint64 elapsed = sinceLastPresentation.elapsed();
    presentationTimer->start(elapsed >= framePeriodMs ? 0
                                                      : static_cast<int>(framePeriodMs - elapsed));
}

} // namespace

void StartPresentation() {
    presentationTimer = new QTimer;
    presentationTimer->setSingleShot(true);
    QObject::connect(presentationTimer, &QTimer::timeout, [] { PresentChangedSurfaces(); });
    sinceLastPresentation.start();
}

bool AwaitingPresentation(HWND window) {
    auto record = LookupWindow(window);
    if (record == nullptr) {
        return false;
    }
    std::shared_lock<std::shared_mutex> reading(record->surface->lock);
    return !IsRectEmpty(record->surface->changed);
}

void RequestPresentation() {
    if (!PlatformStarted() || presentationRequested.exchange(true)) {
        return;
    }
    if (IsInterfaceThread()) {
        SchedulePresentation();
    } else {
        RunOnInterfaceThread([] { SchedulePresentation(); });
    }
}
