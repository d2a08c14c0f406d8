// Watching for native windows destroyed by other clients (outside_destruction.h). The toolkit
// takes the destruction of one of its windows for a mere unmapping and hides the window; the
// display connection's own DestroyNotify event is what tells the two apart.
#include "platform/backend/outside_destruction.h"

#include "platform/backend/native_widgets.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <cstdint>

namespace {

// The X protocol's DestroyNotify event as the toolkit's X connection hands it on.
struct DestroyNotifyEvent {
    std::uint8_t responseType;
    std::uint8_t unused;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};
// Its type; one sent by a client (the top bit set) is not a destruction and is left alone.
constexpr std::uint8_t DESTROY_NOTIFY = 17;

class OutsideDestructionFilter : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* destroyed = static_cast<const DestroyNotifyEvent*>(message);
        if (destroyed->responseType != DESTROY_NOTIFY) {
            return false;
        }
        // Our own destruction of a window's widgets comes after the record is marked.
        for (const auto& record : WindowsInCreationOrder()) {
            QWidget* frame = FrameWidgetOf(*record);
            if (record->parent == nullptr && !record->destroying && frame != nullptr &&
                frame->internalWinId() == destroyed->window) {
                frame->close(); // the close event the title bar's button would send
            }
        }
        return false;
    }
};

} // namespace

void WatchForOutsideDestruction() {
    static bool watching = false;
    if (!watching) {
        QCoreApplication::instance()->installNativeEventFilter(new OutsideDestructionFilter);
        watching = true;
    }
}
