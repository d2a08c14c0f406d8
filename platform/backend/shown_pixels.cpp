// Reading back what the toolkit shows of a window (presentation.h), for checks of what
// reaches the screen.
#include "platform/backend/native_widgets.h"
#include "platform/backend/presentation.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstring>

std::vector<DWORD> ShownPixels(HWND window) {
    auto record = LookupWindow(window);
    QWidget* client = record != nullptr ? ClientWidgetOf(*record) : nullptr;
    if (client == nullptr || !client->isVisible() || client->screen() == nullptr) {
        return {};
    }
    // The screen's own copy of the top-level window, cut to the client area: the words are
    // those the toolkit hands on, unconverted.
    QWidget* top = client->window();
    QPoint origin = client->mapTo(top, QPoint(0, 0));
    QImage shown =
        client->screen()
            ->grabWindow(top->winId(), origin.x(), origin.y(), client->width(), client->height())
            .toImage();
    if (shown.isNull() || shown.depth() != 32) {
        return {};
    }
    std::vector<DWORD> pixels(static_cast<std::size_t>(shown.width()) * shown.height());
    for (int row = 0; row < shown.height(); ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * shown.width(),
                    shown.constScanLine(row), static_cast<std::size_t>(shown.width()) * 4);
    }
    return pixels;
}
