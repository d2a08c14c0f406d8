// The picture view of the batch runner: a hidden top-level window holding a simulation view,
// both on the main thread, which is the platform's interface thread and also runs the run, so
// that the frames' drawing contexts come from the thread that owns the windows.
#include "tools/batch/batch_picture.h"

#include "display/display_hooks.h"
#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/sprite_catalogue.h"
#include "display/view_picture.h"
#include "integrator/run_hooks.h"
#include "model/identifiers.h"
#include "model/simulation_settings.h"
#include "platform/gdi.h"
#include "platform/offscreen_startup.h"
#include "platform/window_api.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char HOLDER_CLASS[] = "AstrelonBatchPictureHolder";

HWND holder = nullptr;

// A whole number in 1..PICTURE_MAX_SIDE spelled with digits only, from `text` up to `end`.
bool ReadSide(const char* text, const char* end, int& side) {
    if (end == text || end - text > 9) {
        return false;
    }
    long value = 0;
    for (const char* c = text; c != end; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c))) {
            return false;
        }
        value = value * 10 + (*c - '0');
    }
    if (value < 1 || value > PICTURE_MAX_SIDE) {
        return false;
    }
    side = static_cast<int>(value);
    return true;
}

bool RegisterClassOf(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

} // namespace

bool ReadViewSize(const char* text, int& width, int& height) {
    const char* by = std::strchr(text, 'x');
    return by != nullptr && ReadSide(text, by, width) &&
           ReadSide(by + 1, text + std::strlen(text), height);
}

bool ReadDrawModeName(const char* text, int& drawMode) {
    if (std::strcmp(text, "trail") == 0) {
        drawMode = DRAW_TRAIL;
        return true;
    }
    if (std::strcmp(text, "animate") == 0) {
        drawMode = DRAW_ANIMATE;
        return true;
    }
    return false;
}

bool PicturePathUsable(const std::string& path, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = path + ": cannot write the picture: " + why;
        return false;
    };
    if (path.empty()) {
        return fail("no file named");
    }
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return fail(S_ISDIR(status.st_mode) ? "it is a directory" : "it is not a regular file");
    }
    // An existing file is written where it really is (a symbolic link's target), a new one in
    // the folder named.
    char* resolved = realpath(path.c_str(), nullptr);
    std::string file = resolved != nullptr ? resolved : path;
    std::free(resolved);
    std::string::size_type slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return fail("its folder does not exist");
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return fail(std::string("its folder cannot be written: ") + std::strerror(errno));
    }
    return true;
}

bool OpenPictureView(int width, int height, int drawMode, std::string& error) {
    // No display is needed, whatever window system the environment names: nothing is shown.
    if (!PlatformStartupOffscreen("astrelon-batch")) {
        error = "the platform cannot start";
        return false;
    }
    if (!RegisterClassOf(SIMULATION_VIEW_CLASS, SimulationViewProc) ||
        !RegisterClassOf(HOLDER_CLASS, DefWindowProcA)) {
        error = "the view's window classes cannot be registered";
        return false;
    }
    // Never shown: the view keeps its pixels and no paint redraws it from the records.
    holder = CreateWindowExA(0, HOLDER_CLASS, "astrelon-batch", WS_POPUP, 0, 0, width, height,
                             nullptr, nullptr, nullptr, nullptr);
    HWND view = holder == nullptr
                    ? nullptr
                    : CreateWindowExA(0, SIMULATION_VIEW_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 0,
                                      0, width, height, holder, nullptr, nullptr, nullptr);
    if (view == nullptr) {
        error = "a view of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels cannot be made";
        return false;
    }
    SimulationViewHandle = view;
    HDC reference = GetDC(view);
    LoadSpriteCatalogue(reference);
    ReleaseDC(view, reference);
    WireDisplayHooks();
    RunHooks.focusMainWindow = nullptr; // there is no main window to focus
    SimulationSettings.DrawMode = drawMode;
    return true;
}

bool WritePictureAndClose(const std::string& path, std::string& error) {
    bool written = SaveViewPicture(path, error);
    ReleaseSpriteCatalogue();
    SimulationViewHandle = nullptr;
    DestroyWindow(holder);
    holder = nullptr;
    return written;
}

// The font library that the platform starts keeps a cache it never frees; that is not ours to
// fix, and a sanitizer build of the runner should neither fail on it nor add to its messages.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
