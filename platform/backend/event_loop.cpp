// The toolkit's event loop as the core's loops drive it (core/backend_event_loop.h).
#include "platform/core/backend_event_loop.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <vector>

namespace {

// The notifiers live as long as the process, reachable from here.
std::vector<QSocketNotifier*>& Notifiers() {
    static auto* notifiers = new std::vector<QSocketNotifier*>;
    return *notifiers;
}

} // namespace

void ProcessToolkitEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProcessToolkitEventsAtMost(int milliseconds) {
    if (milliseconds <= 0) {
        ProcessPendingToolkitEvents();
        return;
    }
    // Its timeout ends the wait when no other event comes first; it has nothing else to do.
    static QTimer* wake = [] {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        return timer;
    }();
    wake->start(milliseconds);
    ProcessToolkitEvents();
    wake->stop();
}

void ProcessPendingToolkitEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProcessToolkitEventsExceptInputUntil(const std::function<bool()>& done) {
    // The ticks bring the wait back to look at done(), which sends no event of its own.
    QTimer tick;
    tick.start(1);
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
}

void CallWhenReadable(int descriptor, void (*handler)()) {
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [handler] { handler(); });
    Notifiers().push_back(notifier);
}
