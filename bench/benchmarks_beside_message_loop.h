// Benchmarks run on a worker thread while the main thread runs the message loop, as the program
// runs its simulation thread beside the interface thread.
#pragma once

#include "platform/message_loop.h"
#include "platform/window_api.h"

#include <benchmark/benchmark.h>

#include <thread>

// Runs the benchmarks selected on the command line into `reporter` on a worker and dispatches the
// main thread's messages until the worker posts `doneMessage` to `window` once they have run.
inline void RunBenchmarksBesideMessageLoop(benchmark::BenchmarkReporter* reporter, HWND window,
                                           UINT doneMessage) {
    std::thread worker([&] {
        benchmark::RunSpecifiedBenchmarks(reporter);
        PostMessageA(window, doneMessage, 0, 0);
    });
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) && message.message != doneMessage) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    worker.join();
}
