// The widgets' place in the window record: made on first use, let go with the record.
#include "platform/backend/native_widgets.h"

QWidget* FrameWidgetOf(const PlatformWindow& record) {
    return record.native != nullptr ? record.native->frame : nullptr;
}

QWidget* ClientWidgetOf(const PlatformWindow& record) {
    return record.native != nullptr ? record.native->client : nullptr;
}

void SetNativeWidgets(PlatformWindow& record, QWidget* frame, QWidget* client) {
    if (record.native == nullptr) {
        record.native = std::make_shared<NativeWidgets>();
    }
    record.native->frame = frame;
    record.native->client = client;
}
