// Window and memory contexts, the objects selected into them and their drawing attributes.
#include "platform/core/device_context.h"

#include "platform/core/thread_end.h"
#include "platform/core/window_record.h"
#include "platform/threads.h"
#include "platform/window_api.h"

#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

// Handles are record addresses cast to HDC. NewContext sets this tag, FreeContext clears it, and
// LookupContext compares it before a call uses the record.
constexpr DWORD contextMagic = 0x44430001;

// Leaves the kind and the surface to the caller, which must set both before the handle goes out:
// DrawableArea dereferences the surface unchecked.
PlatformDeviceContext* NewContext() {
    auto* context = new PlatformDeviceContext;
    context->magic = contextMagic;
    context->brush = StockBrush(WHITE_BRUSH);
    context->pen = StockPen(BLACK_PEN);
    context->font = StockFont();
    return context;
}

// Deleting the record drops its share of the surface. Bitmap counts and the entry in HeldContexts
// are the caller's to settle.
void FreeContext(PlatformDeviceContext* context) {
    context->magic = 0;
    delete context;
}

// The window contexts that GetDC handed out and ReleaseDC has not taken back, with the thread
// that holds each. A thread ended by force unwinds past its ReleaseDC; what it still holds goes
// back when it ends, with the window's pixels the context kept alive. Never destroyed, so that
// the threads ending last still find it.
std::mutex heldLock;
// Use the returned map only with heldLock held, as every caller here does.
std::unordered_map<PlatformDeviceContext*, std::thread::id>& HeldContexts() {
    static auto* held = new std::unordered_map<PlatformDeviceContext*, std::thread::id>;
    return *held;
}

// May run twice on one thread, from the registered callback and from the thread-local destructor;
// the second run finds no entries left.
void ReleaseWindowContextsOfThisThread() {
    std::lock_guard<std::mutex> guard(heldLock);
    auto& held = HeldContexts();
    for (auto entry = held.begin(); entry != held.end();) {
        if (entry->second == std::this_thread::get_id()) {
            FreeContext(entry->first);
            entry = held.erase(entry);
        } else {
            ++entry;
        }
    }
}

// The layer's own threads give their contexts back before their end is visible; any other
// thread (the interface thread, a test's) when its thread-local objects go.
struct ReleaseHeldAtThreadEnd {
    ~ReleaseHeldAtThreadEnd() { ReleaseWindowContextsOfThisThread(); }
};
thread_local ReleaseHeldAtThreadEnd releaseHeldAtThreadEnd;

} // namespace

// Counts over all threads. Contexts made directly with CreateWindowContext are not in the map and
// so are not counted.
int WindowContextsHeld() {
    std::lock_guard<std::mutex> guard(heldLock);
    return static_cast<int>(HeldContexts().size());
}

PlatformDeviceContext* LookupContext(HDC context) {
    auto* record = reinterpret_cast<PlatformDeviceContext*>(context);
    return record != nullptr && record->magic == contextMagic ? record : nullptr;
}

HDC CreateWindowContext(HWND window, const RECT* clip) {
    auto record = LookupWindow(window);
    if (record == nullptr) {
        return nullptr;
    }
    PlatformDeviceContext* context = NewContext();
    context->kind = ContextKind::Window;
    context->window = window;
    context->surface = record->surface;
    if (clip != nullptr) {
        // The rectangle is copied, so the caller's need not outlive this call.
        context->clipped = true;
        context->clip = *clip;
    }
    return reinterpret_cast<HDC>(context);
}

RECT DrawableArea(const PlatformDeviceContext& context) {
    RECT bounds{0, 0, context.surface->width, context.surface->height};
    // With a 200 by 100 surface and a clip of (150, 50, 300, 80), the result is (150, 50, 200,
    // 80).
    return context.clipped ? IntersectionOfRects(bounds, context.clip) : bounds;
}

bool BrushPixel(HBRUSH brush, DWORD& pixel) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Checked before the object lookup because these values are colour numbers, not object
    // addresses: 6 asks for system colour 5.
    if (value >= 1 && value <= 32) {
        pixel = PixelFromColour(GetSysColor(static_cast<int>(value) - 1));
        return true;
    }
    GdiObjectHeader* header = LookupGdiObject(brush);
    if (header == nullptr || header->kind != GdiKind::Brush) {
        return false;
    }
    auto* record = reinterpret_cast<PlatformBrush*>(header);
    // Written for a hollow brush too, so callers must go by the return value and not by the pixel.
    pixel = record->pixel;
    return !record->hollow;
}

HDC GetDC(HWND window) {
    ThreadCheckpoint();
    HDC context = CreateWindowContext(window, nullptr);
    if (context != nullptr) {
        // The static's initialiser runs once in the process, so the callback is registered a
        // single time however many threads call GetDC.
        [[maybe_unused]] static const bool releasedAtThreadEnd =
            (ReleaseAtEveryThreadEnd(ReleaseWindowContextsOfThisThread), true);
        // Naming the thread-local object makes this thread construct it, and only a constructed
        // object has its destructor run at the thread's end.
        [[maybe_unused]] ReleaseHeldAtThreadEnd* atEnd = &releaseHeldAtThreadEnd; // set up now
        std::lock_guard<std::mutex> guard(heldLock);
        HeldContexts().emplace(LookupContext(context), std::this_thread::get_id());
    }
    return context;
}

int ReleaseDC(HWND /*window*/, HDC context) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr || record->kind != ContextKind::Window) {
        return 0;
    }
    {
        // The entry goes before the record is freed. In the other order, a GetDC on another thread
        // could get the same address, find the key still present, and then lose its entry to this
        // erase.
        std::lock_guard<std::mutex> guard(heldLock);
        HeldContexts().erase(record);
    }
    FreeContext(record);
    return 1;
}

HDC CreateCompatibleDC(HDC /*reference*/) {
    ThreadCheckpoint();
    PlatformDeviceContext* context = NewContext();
    context->kind = ContextKind::Memory;
    // The 1 by 1 bitmap gives the context a surface from the start, so SelectObject and DeleteDC
    // can use the selected bitmap without a null check.
    context->defaultBitmap = LookupBitmap(CreateBitmap(1, 1, 1, 32, nullptr));
    context->defaultBitmap->selectedCount.fetch_add(1);
    context->bitmap = context->defaultBitmap;
    context->surface = context->bitmap->surface;
    return reinterpret_cast<HDC>(context);
}

BOOL DeleteDC(HDC context) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr || record->kind != ContextKind::Memory) {
        return FALSE;
    }
    // Takes back the count of whichever bitmap is selected. With the default still in place its
    // count falls from 1 to 0; with another selected, SelectObject has already brought the default
    // to 0. Only the default is deleted, the other stays its creator's.
    record->bitmap->selectedCount.fetch_sub(1);
    DeleteObject(reinterpret_cast<HBITMAP>(record->defaultBitmap));
    FreeContext(record);
    return TRUE;
}

// Hands back the object replaced, which callers keep to restore later. Only bitmaps are counted as
// selected; brushes, pens and fonts are just swapped.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    GdiObjectHeader* header = LookupGdiObject(object);
    if (record == nullptr || header == nullptr) {
        return nullptr;
    }
    switch (header->kind) {
    case GdiKind::Brush: {
        HBRUSH previous = record->brush;
        record->brush = static_cast<HBRUSH>(object);
        return previous;
    }
    case GdiKind::Pen: {
        HPEN previous = record->pen;
        record->pen = static_cast<HPEN>(object);
        return previous;
    }
    case GdiKind::Font: {
        HFONT previous = record->font;
        record->font = static_cast<HFONT>(object);
        return previous;
    }
    case GdiKind::Bitmap: {
        // A window context must keep drawing into its window's surface, so it takes no bitmap.
        if (record->kind != ContextKind::Memory) {
            return nullptr;
        }
        auto* bitmap = reinterpret_cast<PlatformBitmap*>(header);
        PlatformBitmap* previous = record->bitmap;
        if (bitmap != previous) {
            bitmap->selectedCount.fetch_add(1);
            previous->selectedCount.fetch_sub(1);
            record->bitmap = bitmap;
            // Drawing goes through the surface, so it has to change together with the bitmap.
            record->surface = bitmap->surface;
        }
        return reinterpret_cast<HBITMAP>(previous);
    }
    }
    return nullptr;
}

int SetROP2(HDC context, int mode) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    // Valid modes start at 1, so a return of 0 can only mean failure.
    if (record == nullptr || mode < R2_BLACK || mode > R2_WHITE) {
        return 0;
    }
    int previous = record->mixMode;
    record->mixMode = mode;
    return previous;
}

COLORREF SetTextColor(HDC context, COLORREF colour) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr) {
        return CLR_INVALID;
    }
    COLORREF previous = record->textColour;
    // Clearing the top byte keeps a stored colour from equalling CLR_INVALID, so the previous
    // colour returned cannot be mistaken for failure: 0x02FF8040 is kept as 0x00FF8040.
    record->textColour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC context, COLORREF colour) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr) {
        return CLR_INVALID;
    }
    COLORREF previous = record->backgroundColour;
    // Masked for the same reason as the text colour: CLR_INVALID stays reserved for a bad handle.
    record->backgroundColour = colour & 0x00FFFFFF;
    return previous;
}
