// The cost of one frame: DrawFrame for 10 and 100 particles in Animate and in Trail mode, with
// the draw-mode query answered by a live interface thread, against the same frame without the
// query. The frames run on a worker while the main thread runs the message loop, as in the
// program; the end prints each frame rate and its ratio to the frame without the query.
#include "bench/benchmarks_beside_message_loop.h"
#include "bench/ratio_reporter.h"
#include "display/display_windows.h"
#include "display/frame_drawing.h"
#include "display/sprite_catalogue.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/run_start.h"
#include "integrator/simulation_thread.h"
#include "model/memory_blocks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/platform_startup.h"
#include "platform/window_api.h"
#include "resources/program_resources.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT BENCHMARKS_DONE = WM_USER + 2;

HWND mainWindow = nullptr;
HWND drawModeBox = nullptr;
// A run of n particles spread over the view and drifting, with every force term zero, as
// RunIntegration leaves it before its first frame.
void PrepareRun(int n) {
    for (int k = 0; k < n; ++k) {
        CreateParticleRecord(0, 0, LookupSprite(1 + k % 8));
    }
    IntegratorState.ParticleCount = n;
    IntegratorState.OutputTime = 0.0;
    AllocDisplaySnapshot(n, nullptr);
    AllocWorkingArrays(n);
    LoadParticles();
    for (int k = 0; k < n; ++k) {
        IntegratorState.PosX[k] = 20.0 + (k * 37) % 600;
        IntegratorState.PosY[k] = 20.0 + (k * 53) % 440;
        IntegratorState.VelX[k] = 3.0 + k % 5;
        IntegratorState.VelY[k] = 2.0 - k % 3;
    }
}

void EndPreparedRun() {
    FreeWorkingArrays();
    FreeDisplaySnapshot();
    FreeParticleList();
}

// Arguments: particle count, draw mode (0 Animate, 1 Trail mode), with the query (1) or not (0).
void BM_DrawFrame(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    bool trail = state.range(1) != 0;
    bool query = state.range(2) != 0;
    SendMessageA(drawModeBox, CB_SETCURSEL, trail ? 1 : 0, 0);
    SimulationSettings.DrawMode = trail ? DRAW_TRAIL : DRAW_ANIMATE;
    DrawModeBoxHandle = query ? drawModeBox : nullptr;
    PrepareRun(n);
    for (auto _ : state) {
        IntegratorState.OutputTime = IntegratorState.OutputTime + 0.01;
        DrawFrame();
    }
    EndPreparedRun();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"n", "trail", "query"})
    ->ArgsProduct({{10, 100}, {0, 1}, {1, 0}})
    ->UseRealTime();

void RegisterWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatformStartup(argc, argv);
    RegisterProgramResources();
    RegisterWindowClass("DisplayBenchMain", DefWindowProcA);
    RegisterWindowClass("DisplayBenchView", DefWindowProcA);
    mainWindow = CreateWindowExA(0, "DisplayBenchMain", "Bench", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 700, 560, nullptr, nullptr, nullptr, nullptr);
    HWND view = CreateWindowExA(0, "DisplayBenchView", nullptr, WS_CHILD | WS_VISIBLE, 0, 40, 640,
                                480, mainWindow, nullptr, nullptr, nullptr);
    // The toolbar's draw-mode box: a combo box with the two modes as item data.
    drawModeBox = CreateWindowExA(0, COMBOBOX_CLASS, nullptr,
                                  WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_HASSTRINGS, 0, 0, 60,
                                  60, mainWindow, nullptr, nullptr, nullptr);
    const char* names[2] = {"Animate", "Trail mode"};
    for (int k = 0; k < 2; ++k) {
        LRESULT index =
            SendMessageA(drawModeBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[k]));
        SendMessageA(drawModeBox, CB_SETITEMDATA, static_cast<WPARAM>(index), DRAW_ANIMATE + k);
    }
    ShowWindow(mainWindow, SW_SHOW);
    SimulationViewHandle = view;
    HDC reference = GetDC(view);
    LoadSpriteCatalogue(reference);
    ReleaseDC(view, reference);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    RunBenchmarksBesideMessageLoop(&reporter, mainWindow, BENCHMARKS_DONE);
    for (int n : {10, 100}) {
        for (int trail : {0, 1}) {
            std::string name = "BM_DrawFrame/n:" + std::to_string(n) +
                               "/trail:" + std::to_string(trail) + "/query:";
            auto with = reporter.nanoseconds.find(name + "1/real_time");
            auto without = reporter.nanoseconds.find(name + "0/real_time");
            if (with != reporter.nanoseconds.end() && without != reporter.nanoseconds.end()) {
                std::printf("%s, N = %d: %.0f frames/s with the query, %.0f without; "
                            "frame with query / frame without = %.2f\n",
                            trail ? "Trail mode" : "Animate", n, 1e9 / with->second,
                            1e9 / without->second, with->second / without->second);
            }
        }
    }
    ReleaseSpriteCatalogue();
    benchmark::Shutdown();
    return 0;
}
