// Shared set-up of the display tests: a top-level window holding a simulation view and a
// draw-mode box, the sprite catalogue, a canvas on which the expected pixels are composed with
// the platform's own primitives, runs prepared by hand or on a real simulation thread, and a clean
// slate after each test.
#pragma once

#include "model/sprite_entry.h"
#include "platform/win32_types.h"
#include "tests/support/settings_fixture.h"

#include <atomic>
#include <functional>
#include <vector>

// The draw-mode box is a combo box with the items "Animate" (19) and "Trail mode" (20), like the
// toolbar's, subclassed to count the selection queries it answers.
extern std::atomic<int> BoxQueries;      // selection queries answered
extern std::function<void()> OnBoxQuery; // runs on the interface thread at each selection query

constexpr COLORREF BLACK_PIXEL = 0x000000;
constexpr COLORREF GREY_PIXEL = 0x808080;
constexpr COLORREF WHITE_PIXEL = 0xFFFFFF;

// Expected pixels of the view, composed in a memory context of the view's size.
class Canvas {
  public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void Fill(int left, int top, int width, int height, COLORREF colour);
    // The picture with its black surround.
    void Opaque(const SpriteEntry& sprite, int left, int top);
    // The picture's shape (its pixels that are not black); the rest kept.
    void Transparent(const SpriteEntry& sprite, int left, int top);
    // A white line under XOR from (x0, y0) up to, not including, (x1, y1).
    void XorLine(int x0, int y0, int x1, int y1);
    std::vector<COLORREF> Pixels() const;

  private:
    int width_;
    int height_;
    HDC context_;
    HBITMAP bitmap_;
};

class DisplayTest : public SettingsTest {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Selects the draw-mode box's item: 0 Animate, 1 Trail mode, -1 none.
    void SelectDrawMode(int index);
    // The view's client size; the view sits at the top-left of the main window's client area.
    void ResizeView(int width, int height);
    void FillView(COLORREF colour);
    std::vector<COLORREF> ViewPixels() const;
    // Every pixel of the view against the canvas, with the first differences reported.
    void ExpectView(const Canvas& expected) const;

    // A run prepared by hand up to its first frame: n particles of the given sprites, positions
    // and velocities, with every force term zero, so a frame at OutputTime t shows each at
    // position + velocity * t exactly.
    struct Particle {
        int sprite;
        double x, y, vx, vy;
    };
    void PrepareFrames(const std::vector<Particle>& particles);

    // A real simulation thread running SimulationThreadStart with the display's hooks wired.
    HANDLE StartSimulationThread();
    // Pumps the interface thread's messages until the thread has ended.
    bool PumpUntilThreadEnded(int timeoutMs = 10000);
    // The thread's suspension count: what a suspension finds.
    DWORD SuspensionCount();

    HWND mainWindow = nullptr;
    HWND view = nullptr;
    HWND box = nullptr;
    int viewWidth = 96;
    int viewHeight = 64;
};
