// The platform's costs: a message sent from a worker to the idle interface thread against a
// bare mutex and condition-variable handoff between two threads, and 8 x 8 blits into a window
// context from a worker thread. The benchmarks run on a worker while the main thread runs the
// message loop, as in the program; the end prints the round trip as a ratio of the handoff.
#include "bench/benchmarks_beside_message_loop.h"
#include "bench/ratio_reporter.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/platform_startup.h"
#include "platform/window_api.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr UINT QUERY = WM_USER + 1;
constexpr UINT BENCHMARKS_DONE = WM_USER + 2;

HWND window = nullptr;

LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == QUERY) {
        return static_cast<LRESULT>(wParam) + 1;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The reference: one request and one reply through a mutex and a condition variable, the
// server waiting idle between requests.
void BM_BareHandoff(benchmark::State& state) {
    std::mutex lock;
    std::condition_variable changed;
    bool request = false;
    bool reply = false;
    bool quit = false;
    std::thread server([&] {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [&] { return request || quit; });
            if (quit) {
                return;
            }
            request = false;
            reply = true;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> held(lock);
        request = true;
        changed.notify_all();
        changed.wait(held, [&] { return reply; });
        reply = false;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = true;
        changed.notify_all();
    }
    server.join();
}
BENCHMARK(BM_BareHandoff)->UseRealTime();

void BM_SendMessageRoundTrip(benchmark::State& state) {
    WPARAM value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SendMessageA(window, QUERY, value++, 0));
    }
}
BENCHMARK(BM_SendMessageRoundTrip)->UseRealTime();

struct Sprite {
    HDC image = nullptr;
    HDC mask = nullptr;
    HBITMAP imageBits = nullptr;
    HBITMAP maskBits = nullptr;
    Sprite() {
        DWORD imagePixels[64];
        DWORD maskPixels[64];
        for (int i = 0; i < 64; ++i) {
            bool inside = (i % 8 - 3.5) * (i % 8 - 3.5) + (i / 8 - 3.5) * (i / 8 - 3.5) < 12;
            imagePixels[i] = inside ? 0x00FF4040 : 0;
            maskPixels[i] = inside ? 0 : 0x00FFFFFF;
        }
        imageBits = CreateBitmap(8, 8, 1, 32, imagePixels);
        maskBits = CreateBitmap(8, 8, 1, 32, maskPixels);
        image = CreateCompatibleDC(nullptr);
        mask = CreateCompatibleDC(nullptr);
        SelectObject(image, imageBits);
        SelectObject(mask, maskBits);
    }
    ~Sprite() {
        DeleteDC(image);
        DeleteDC(mask);
        DeleteObject(imageBits);
        DeleteObject(maskBits);
    }
};

void BM_BitBlt8x8Copy(benchmark::State& state) {
    Sprite sprite;
    HDC context = GetDC(window);
    int step = 0;
    for (auto _ : state) {
        BitBlt(context, step % 600, (step / 600 * 8) % 400, 8, 8, sprite.image, 0, 0, SRCCOPY);
        step += 3;
    }
    ReleaseDC(window, context);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BitBlt8x8Copy)->UseRealTime();

// One transparent sprite: the mask with SRCAND, then the image with SRCPAINT (two blits).
void BM_BitBlt8x8MaskAndPaint(benchmark::State& state) {
    Sprite sprite;
    HDC context = GetDC(window);
    int step = 0;
    for (auto _ : state) {
        int x = step % 600;
        int y = (step / 600 * 8) % 400;
        BitBlt(context, x, y, 8, 8, sprite.mask, 0, 0, SRCAND);
        BitBlt(context, x, y, 8, 8, sprite.image, 0, 0, SRCPAINT);
        step += 3;
    }
    ReleaseDC(window, context);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BitBlt8x8MaskAndPaint)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatformStartup(argc, argv);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = BenchProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "PlatformBenchClass";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "PlatformBenchClass", "Bench", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    RunBenchmarksBesideMessageLoop(&reporter, window, BENCHMARKS_DONE);
    auto handoff = reporter.nanoseconds.find("BM_BareHandoff/real_time");
    auto roundTrip = reporter.nanoseconds.find("BM_SendMessageRoundTrip/real_time");
    if (handoff != reporter.nanoseconds.end() && roundTrip != reporter.nanoseconds.end()) {
        std::printf("SendMessageA round trip / bare handoff = %.2f (goal: at most 1.5)\n",
                    roundTrip->second / handoff->second);
    }
    benchmark::Shutdown();
    return 0;
}
