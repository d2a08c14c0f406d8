// The reference for the start-up, memory and processor figures: the toolkit's application
// object and one small black window, nothing else. It reports its first paint the way the
// program does (ASTRELON_FIRST_PAINT_FD), so that both are timed alike.
#include "platform/backend/first_paint_report.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class MinimalWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        ReportFirstPaint();
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    MinimalWindow window;
    window.setWindowTitle("Minimal window");
    window.resize(320, 240);
    window.show();
    return application.exec();
}
