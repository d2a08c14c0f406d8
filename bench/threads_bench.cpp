// The thread service's costs: the checkpoint when nothing is pending, and how long SuspendThread
// takes to hold a thread that is busy in a loop with a checkpoint in it.
#include "platform/threads.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// The floor: the same loop without the checkpoint.
void BM_LoopWithoutCheckpoint(benchmark::State& state) {
    long counter = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(++counter);
    }
}
BENCHMARK(BM_LoopWithoutCheckpoint);

DWORD CheckpointLoop(LPVOID parameter) {
    auto* state = static_cast<benchmark::State*>(parameter);
    long counter = 0;
    for (auto _ : *state) {
        ThreadCheckpoint();
        benchmark::DoNotOptimize(++counter);
    }
    return 0;
}

// Measured on a thread of the layer's own, where the checkpoint has a record to look at.
void BM_CheckpointFastPath(benchmark::State& state) {
    HANDLE thread = CreateThread(nullptr, 0, CheckpointLoop, &state, 0, nullptr);
    DWORD code = STILL_ACTIVE;
    while (GetExitCodeThread(thread, &code) && code == STILL_ACTIVE) {
        Sleep(1);
    }
    CloseHandle(thread);
}
BENCHMARK(BM_CheckpointFastPath)->UseRealTime();

std::atomic<bool> stopBusy{false};
std::atomic<long> busyCounter{0};

DWORD BusyWithCheckpoints(LPVOID) {
    while (!stopBusy.load(std::memory_order_relaxed)) {
        busyCounter.fetch_add(1, std::memory_order_relaxed);
        ThreadCheckpoint();
    }
    return 0;
}

// One SuspendThread against a thread that is running its loop. Between two measurements the
// thread is resumed and seen counting again, so that every suspension meets it running.
void BM_SuspendBusyThread(benchmark::State& state) {
    stopBusy = false;
    HANDLE thread = CreateThread(nullptr, 0, BusyWithCheckpoints, nullptr, 0, nullptr);
    Sleep(5);
    for (auto _ : state) {
        SuspendThread(thread);
        state.PauseTiming();
        long held = busyCounter.load();
        ResumeThread(thread);
        while (busyCounter.load() < held + 100) {
        }
        state.ResumeTiming();
    }
    stopBusy = true;
    TerminateThread(thread, 0);
    CloseHandle(thread);
}
BENCHMARK(BM_SuspendBusyThread)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
