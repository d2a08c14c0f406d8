// The first-paint byte: the environment is read once, at the first paint, and the descriptor is
// closed after the byte so that the reader also sees its end.
#include "platform/backend/first_paint_report.h"

#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {

bool firstPaintSeen = false;

int ReportDescriptor() {
    const char* text = std::getenv("ASTRELON_FIRST_PAINT_FD");
    if (text == nullptr || *text == '\0') {
        return -1;
    }
    char* end = nullptr;
    long descriptor = std::strtol(text, &end, 10);
    if (*end != '\0' || descriptor < 0 || descriptor > INT_MAX) {
        return -1;
    }
    return static_cast<int>(descriptor);
}

} // namespace

void ReportFirstPaint() {
    if (firstPaintSeen) {
        return;
    }
    firstPaintSeen = true;
    int descriptor = ReportDescriptor();
    if (descriptor < 0) {
        return;
    }
    // A paint event draws into the window's backing store, which the toolkit hands to the
    // window system right after the paint events of the same pass: a zero timer runs after it.
    QTimer::singleShot(0, [descriptor] {
        const char byte = 'P';
        while (write(descriptor, &byte, 1) < 0 && errno == EINTR) {
        }
        close(descriptor);
    });
}
