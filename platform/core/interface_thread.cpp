// Cross-thread tasks carried by an event counter that the toolkit's loop watches: a writer
// wakes whichever loop the interface thread is in, and the counter's write and read order the
// queue's contents for the thread sanitizer as well as for the program.
#include "platform/core/interface_thread.h"

#include "platform/core/backend_event_loop.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {

std::atomic<std::thread::id> interfaceThreadId{};
std::atomic<bool> started{false};
int wakeCounter = -1;

std::mutex tasksLock;
std::deque<std::function<void()>>& Tasks() {
    static std::deque<std::function<void()>> tasks;
    return tasks;
}

void DrainWakeCounter() {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t read = ::read(wakeCounter, &count, sizeof count);
}

} // namespace

void StartInterfaceThreadServices() {
    wakeCounter = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    interfaceThreadId.store(std::this_thread::get_id());
    CallWhenReadable(wakeCounter, RunInterfaceThreadTasks);
    started.store(true, std::memory_order_release);
}

bool IsInterfaceThread() {
    return interfaceThreadId.load() == std::this_thread::get_id();
}

bool PlatformStarted() {
    return started.load(std::memory_order_acquire);
}

void WakeInterfaceThread() {
    if (wakeCounter >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wakeCounter, &one, sizeof one);
    }
}

void RunOnInterfaceThread(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> guard(tasksLock);
        Tasks().push_back(std::move(task));
    }
    WakeInterfaceThread();
}

void RunInterfaceThreadTasks() {
    DrainWakeCounter();
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> guard(tasksLock);
            if (Tasks().empty()) {
                return;
            }
            task = std::move(Tasks().front());
            Tasks().pop_front();
        }
        task();
    }
}
