// The layer's start-up: the toolkit's application object and the interface thread's services.
#include "platform/platform_startup.h"

#include "platform/backend/control_widgets.h"
#include "platform/backend/presentation.h"
#include "platform/backend/system_font.h"
#include "platform/core/fatal_handover.h"
#include "platform/core/interface_thread.h"
#include "platform/core/message_boxes.h"
#include "platform/dialogs.h"
#include "platform/fatal_exit.h"

#include <QApplication>

namespace {

int storedArgumentCount = 0;
QApplication* application = nullptr;

} // namespace

BOOL PlatformStartup(int argc, char** argv) {
    if (PlatformStarted()) {
        return TRUE;
    }
    storedArgumentCount = argc;
    // Whole device pixels per window pixel, so that a window pixel is a crisp block.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    application = new QApplication(storedArgumentCount, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    StartInterfaceThreadServices();
    CreateSystemFont();
    StartPresentation();
    RegisterStandardControlClasses();
    ServeFatalMessagesOnThisThread(ShowFatalMessage);
    SetFatalMessagePresenter(PresentFatalMessage);
    return TRUE;
}
