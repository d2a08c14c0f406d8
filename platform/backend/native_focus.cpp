// Following the toolkit's focus: an event filter on the control's widget.
#include "platform/backend/native_focus.h"

#include "platform/core/interface_thread.h"
#include "platform/window_api.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

// Makes the window the focus window when the toolkit gives its widget the focus. Deferred to
// the task queue, outside the toolkit's focus handling, and dropped if the focus moved on.
class NativeFocusFollower : public QObject {
  public:
    NativeFocusFollower(HWND window, QObject* parent) : QObject(parent), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QWidget> widget = qobject_cast<QWidget*>(watched);
            HWND window = window_;
            RunOnInterfaceThread([widget, window] {
                if (widget != nullptr && widget->hasFocus() && GetFocus() != window &&
                    IsWindow(window)) {
                    SetFocus(window);
                }
            });
        }
        return false;
    }

  private:
    HWND window_;
};

} // namespace

void FollowNativeFocus(QWidget* widget, HWND window) {
    widget->installEventFilter(new NativeFocusFollower(window, widget));
}
