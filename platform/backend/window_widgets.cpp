// The toolkit's widgets behind each window: a frame (the window's rectangle and its border;
// for a top-level window, the native window) and a client widget that shows the window's
// pixels and turns the toolkit's input and size events into the window's messages.
// Implements core/backend_widgets.h.
#include "platform/core/backend_widgets.h"

#include "platform/backend/control_widgets.h"
#include "platform/backend/first_paint_report.h"
#include "platform/backend/key_routing.h"
#include "platform/backend/menu_bar.h"
#include "platform/backend/native_icon.h"
#include "platform/backend/native_widgets.h"
#include "platform/backend/opaque_image.h"
#include "platform/backend/outside_destruction.h"
#include "platform/core/focus_capture.h"
#include "platform/core/message_queue.h"
#include "platform/core/window_sizing.h"
#include "platform/message_loop.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

WPARAM KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM state = 0;
    state |= (buttons & Qt::LeftButton) ? MK_LBUTTON : 0;
    state |= (buttons & Qt::RightButton) ? MK_RBUTTON : 0;
    state |= (buttons & Qt::MiddleButton) ? MK_MBUTTON : 0;
    state |= (modifiers & Qt::ShiftModifier) ? MK_SHIFT : 0;
    state |= (modifiers & Qt::ControlModifier) ? MK_CONTROL : 0;
    return state;
}

WORD SignedHalf(int value) {
    return static_cast<WORD>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
}

} // namespace

namespace {

// The toolkit splits the drawing of an image of many rows among worker threads of its own,
// whose hand-offs the thread checker cannot see (it reports them as races on the pixels and on
// the toolkit's own data); an image of this many rows at most it draws on the calling thread.
constexpr int BAND_ROWS = 64;

// Copies the area of the surface to the painter in bands of at most BAND_ROWS rows, each an
// opaque copy of the surface's pixels.
void DrawInBands(QPainter& painter, const PixelSurface& surface, const QRect& area) {
    for (int top = area.top(); top <= area.bottom(); top += BAND_ROWS) {
        int rows = std::min(BAND_ROWS, area.bottom() + 1 - top);
        QRect band(area.left(), top, area.width(), rows);
        painter.drawImage(band.topLeft(), OpaqueImageOf(surface, band));
    }
}

class ClientWidget : public QWidget {
  public:
    ClientWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }
    HWND Window() const { return window_; }

  protected:
    void paintEvent(QPaintEvent* event) override {
        auto record = LookupWindow(window_);
        QPainter painter(this);
        if (record == nullptr) {
            painter.fillRect(event->rect(), Qt::black);
            return;
        }
        PixelSurface& surface = *record->surface;
        std::shared_lock<std::shared_mutex> reading(surface.lock);
        QRect whole(0, 0, surface.width, surface.height);
        for (const QRect& area : event->region()) {
            QRect inside = area.intersected(whole);
            if (!inside.isEmpty()) {
                DrawInBands(painter, surface, inside);
            }
            QRegion outside = QRegion(area).subtracted(QRegion(whole));
            for (const QRect& rest : outside) {
                painter.fillRect(rest, Qt::black);
            }
        }
        ReportFirstPaint();
    }

    void resizeEvent(QResizeEvent*) override {
        auto record = LookupWindow(window_);
        if (record == nullptr || record->parent != nullptr || record->destroying ||
            window()->isMinimized()) {
            return; // child windows take their size from MoveWindow
        }
        ApplyClientSize(record, width(), height(),
                        window()->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, true);
    }

    void mousePressEvent(QMouseEvent* event) override { Mouse(event, true); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Mouse(event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override { Mouse(event, false); }
    void mouseMoveEvent(QMouseEvent* event) override { Deliver(WM_MOUSEMOVE, event); }
    void wheelEvent(QWheelEvent* event) override { Wheel(event); }
    void keyPressEvent(QKeyEvent* event) override { Key(event); }
    void keyReleaseEvent(QKeyEvent* event) override { Key(event); }
    bool focusNextPrevChild(bool) override { return false; } // Tab is a key like any other

  private:
    void Mouse(QMouseEvent* event, bool down) {
        switch (event->button()) {
        case Qt::LeftButton:
            Deliver(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, event);
            break;
        case Qt::RightButton:
            Deliver(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, event);
            break;
        case Qt::MiddleButton:
            Deliver(down ? WM_MBUTTONDOWN : WM_MBUTTONUP, event);
            break;
        default:
            break;
        }
    }

    // To the window under the pointer, or to the capturing window in its own coordinates.
    void Deliver(UINT message, QMouseEvent* event) {
        HWND target = window_;
        QPoint position = event->position().toPoint();
        HWND capture = GetCapture();
        if (capture != nullptr && capture != window_) {
            auto record = LookupWindow(capture);
            if (record != nullptr && ClientWidgetOf(*record) != nullptr) {
                target = capture;
                position =
                    ClientWidgetOf(*record)->mapFromGlobal(event->globalPosition().toPoint());
            }
        }
        PostInputMessage(target, message, KeyStateOf(event->buttons(), event->modifiers()),
                         MAKELPARAM(SignedHalf(position.x()), SignedHalf(position.y())), 0);
    }

    // The vertical turn, in the toolkit's eighths of a degree (120 a notch, as WHEEL_DELTA), to
    // the window under the pointer or to the capturing one, with the pointer's screen position.
    // A turn that is only sideways is left to the toolkit.
    void Wheel(QWheelEvent* event) {
        int turn = event->angleDelta().y();
        if (turn == 0) {
            event->ignore();
            return;
        }
        HWND target = window_;
        HWND capture = GetCapture();
        if (capture != nullptr && LookupWindow(capture) != nullptr) {
            target = capture;
        }
        QPoint screen = event->globalPosition().toPoint();
        WPARAM keys = KeyStateOf(event->buttons(), event->modifiers());
        PostInputMessage(target, WM_MOUSEWHEEL,
                         MAKEWPARAM(static_cast<WORD>(keys), SignedHalf(turn)),
                         MAKELPARAM(SignedHalf(screen.x()), SignedHalf(screen.y())), 0);
    }

    // To the window with the focus, or to this one when none of ours has it. A replayed key that
    // a control's widget left alone arrives here on its way up, and was a message already.
    void Key(QKeyEvent* event) {
        if (ReplayingKey()) {
            return;
        }
        HWND target = FocusWindow();
        if (LookupWindow(target) == nullptr) {
            target = window_;
        }
        PostKeyAsMessage(target, *event);
    }

    HWND window_;
};

class FrameWidget : public QWidget {
  public:
    FrameWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {}
    ClientWidget* client = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override {
        auto record = LookupWindow(window_);
        if (record != nullptr && record->border > 0) {
            QPainter painter(this);
            painter.setPen(Qt::black);
            painter.drawRect(0, 0, width() - 1, height() - 1);
        }
    }

    void closeEvent(QCloseEvent* event) override {
        event->ignore(); // the program decides, through WM_CLOSE
        PostMessageA(window_, WM_CLOSE, 0, 0);
    }

    void changeEvent(QEvent* event) override {
        auto record = LookupWindow(window_);
        if (record != nullptr && record->parent == nullptr && !record->destroying) {
            if (event->type() == QEvent::WindowStateChange) {
                if (isMinimized()) {
                    ApplyClientSize(record, 0, 0, SIZE_MINIMIZED, true);
                } else if (client != nullptr) {
                    ApplyClientSize(record, client->width(), client->height(),
                                    isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, true);
                }
            } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
                // An activated window takes the focus unless one of its own windows has it.
                HWND focus = FocusWindow();
                auto focused = LookupWindow(focus);
                while (focused != nullptr && focused->parent != nullptr) {
                    focused = LookupWindow(focused->parent);
                }
                if (focused == nullptr || focused.get() != record.get()) {
                    SetFocus(window_);
                }
            }
        }
        QWidget::changeEvent(event);
    }

  private:
    HWND window_;
};

} // namespace

void CreateNativeWidgets(const std::shared_ptr<PlatformWindow>& record, int x, int y) {
    HWND handle = HandleOf(record.get());
    if (record->controlKind != ControlKind::None) {
        CreateControlWidgets(record);
        return;
    }
    if (record->parent == nullptr) {
        WatchForOutsideDestruction();
        auto* frame = new FrameWidget(handle, nullptr);
        frame->setWindowTitle(QString::fromLatin1(record->text.c_str()));
        if (record->windowClass->icon != nullptr) {
            frame->setWindowIcon(NativeIconOf(record->windowClass->icon));
        }
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (record->menu != nullptr) {
            layout->setMenuBar(CreateNativeMenuBar(handle, record->menu, frame));
        }
        frame->client = new ClientWidget(handle, frame);
        layout->addWidget(frame->client);
        frame->resize(record->width, record->height);
        if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) {
            frame->move(x, y);
        }
        SetNativeWidgets(*record, frame, frame->client);
        return;
    }
    auto parent = LookupWindow(record->parent);
    auto* frame = new FrameWidget(handle, ClientWidgetOf(*parent));
    frame->client = new ClientWidget(handle, frame);
    frame->hide();
    SetNativeWidgets(*record, frame, frame->client);
    PlaceNativeWidgets(*record);
}

void PlaceNativeWidgets(PlatformWindow& record) {
    if (FrameWidgetOf(record) == nullptr) {
        return;
    }
    if (record.controlKind != ControlKind::None) {
        PlaceControlWidgets(record);
        return;
    }
    if (record.parent == nullptr) {
        FrameWidgetOf(record)->setGeometry(record.x, record.y, record.width, record.height);
        return;
    }
    FrameWidgetOf(record)->setGeometry(record.x, record.y, record.width, record.height);
    ClientWidgetOf(record)->setGeometry(record.border, record.border,
                                        std::max<LONG>(record.width - 2 * record.border, 0),
                                        std::max<LONG>(record.height - 2 * record.border, 0));
}

void ShowNativeWidgets(PlatformWindow& record, int command) {
    if (FrameWidgetOf(record) == nullptr) {
        return;
    }
    if (record.parent != nullptr) {
        FrameWidgetOf(record)->show();
        return;
    }
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        FrameWidgetOf(record)->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        FrameWidgetOf(record)->showMaximized();
        break;
    default:
        FrameWidgetOf(record)->show();
        break;
    }
    // A shown top-level window becomes the active one and takes the keyboard, also where no
    // window manager hands out the focus.
    if (command != SW_SHOWNOACTIVATE && command != SW_SHOWMINIMIZED && command != SW_MINIMIZE) {
        FrameWidgetOf(record)->activateWindow();
    }
}

void HideNativeWidgets(PlatformWindow& record) {
    if (FrameWidgetOf(record) != nullptr) {
        FrameWidgetOf(record)->hide();
    }
}

void DestroyNativeWidgets(PlatformWindow& record) {
    if (FrameWidgetOf(record) != nullptr) {
        FrameWidgetOf(record)->hide();
        FrameWidgetOf(record)->deleteLater();
        SetNativeWidgets(record, nullptr, nullptr);
    }
}

void LaidOutClientSize(PlatformWindow& record, LONG& width, LONG& height) {
    width = 0;
    height = 0;
    if (FrameWidgetOf(record) == nullptr) {
        return;
    }
    if (FrameWidgetOf(record)->layout() != nullptr) {
        FrameWidgetOf(record)->layout()->activate();
    }
    width = ClientWidgetOf(record)->width();
    height = ClientWidgetOf(record)->height();
}

void GiveNativeFocus(PlatformWindow& record) {
    if (ClientWidgetOf(record) != nullptr) {
        ClientWidgetOf(record)->setFocus(Qt::OtherFocusReason);
    }
}

void ActivateNativeWindow(PlatformWindow& record) {
    if (FrameWidgetOf(record) != nullptr && FrameWidgetOf(record)->isVisible()) {
        FrameWidgetOf(record)->activateWindow();
    }
}

void GrabNativeMouse(PlatformWindow& record, bool grab) {
    if (ClientWidgetOf(record) == nullptr) {
        return;
    }
    // Platforms without a pointer (offscreen) cannot grab; capture still redirects our input.
    QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return;
    }
    if (grab && ClientWidgetOf(record)->isVisible()) {
        ClientWidgetOf(record)->grabMouse();
    } else if (!grab) {
        ClientWidgetOf(record)->releaseMouse();
    }
}

bool NativeClientOrigin(const PlatformWindow& record, POINT& origin) {
    QWidget* client = ClientWidgetOf(record);
    if (client == nullptr) {
        return false;
    }
    QPoint screen = client->mapToGlobal(QPoint(0, 0));
    origin = POINT{screen.x(), screen.y()};
    return true;
}
