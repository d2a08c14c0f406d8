// The heap a scenario's reading takes at its peak, for files at the size limit whose lines hold
// many fields, many settings or one huge number: every allocation of this program is counted.
#include "model/scenario_file.h"

#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

std::atomic<long long> heapInUse{0};
std::atomic<long long> heapPeak{0};

void* Counted(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    long long now = heapInUse += static_cast<long long>(malloc_usable_size(block));
    long long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void Uncounted(void* block) {
    heapInUse -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return Counted(std::malloc(size));
}
void* operator new[](std::size_t size) {
    return Counted(std::malloc(size));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Counted(std::aligned_alloc(static_cast<std::size_t>(align),
                                      (size + static_cast<std::size_t>(align) - 1) &
                                          ~(static_cast<std::size_t>(align) - 1)));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* block) noexcept {
    Uncounted(block);
}
void operator delete[](void* block) noexcept {
    Uncounted(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Uncounted(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Uncounted(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    Uncounted(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Uncounted(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    Uncounted(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    Uncounted(block);
}

namespace {

const bool resourcesRegistered = (RegisterProgramResources(), true);

// A scenario of exactly the size limit: `line` over and over, cut to fit, then `last`.
std::string FileOfLimitSize(const std::string& start, const std::string& line,
                            const std::string& last) {
    std::string text = start;
    size_t limit = static_cast<size_t>(SCENARIO_MAX_BYTES);
    while (text.size() + line.size() + last.size() <= limit) {
        text += line;
    }
    text += last;
    text.resize(limit, ' ');
    return text;
}

std::string WrittenFile(const std::string& text) {
    std::string path = ::testing::TempDir() + "scenario_memory.scn";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    return path;
}

// The most heap that `read` took beyond what was in use before it.
template <typename Read>
long long PeakOf(Read read) {
    long long before = heapInUse.load();
    heapPeak = before;
    read();
    return heapPeak.load() - before;
}

} // namespace

// The reading and the parsing together stay within three times the file's size, whether the file
// is refused (a line of millions of fields) or accepted.
TEST(ScenarioMemory, ReadingAFileAtTheLimitTakesAtMostThreeTimesItsSize) {
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"one line of fields", FileOfLimitSize("particle", " 1", "\n"), false},
        {"settings set again and again",
         FileOfLimitSize("", "set Duration 1\n", "particle 1 2 3 4 5\n"), true},
        {"one long number", FileOfLimitSize("particle 1 2 3 4 1.", "1", "\n"), true},
    };
    const long long limit = 3 * SCENARIO_MAX_BYTES;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = WrittenFile(c.text);
        std::string().swap(c.text);
        Scenario scenario;
        std::string error;
        bool accepted = false;
        long long peak = PeakOf([&] { accepted = ReadScenario(path, scenario, error); });
        EXPECT_EQ(accepted, c.accepted) << error;
        EXPECT_LE(peak, limit) << peak << " bytes for a file of " << SCENARIO_MAX_BYTES;
        std::printf("%s: peak %lld bytes, %.2f times the file\n", c.what, peak,
                    static_cast<double>(peak) / SCENARIO_MAX_BYTES);
        std::remove(path.c_str());
    }
}

// From a pipe, whose size is not known before the end, the buffer grows in steps that keep the
// peak within the same bound.
TEST(ScenarioMemory, ReadingAPipeAtTheLimitTakesAtMostThreeTimesItsSize) {
    for (long long size : {SCENARIO_MAX_BYTES, SCENARIO_MAX_BYTES / 2 + 1}) {
        std::string text = FileOfLimitSize("particle", " 1", "\n");
        text.resize(static_cast<size_t>(size - 1));
        text += '\n';
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::thread writer([&] {
            for (size_t at = 0; at < text.size();) {
                ssize_t wrote =
                    write(ends[1], text.data() + at, std::min<size_t>(text.size() - at, 1 << 16));
                if (wrote <= 0) {
                    break;
                }
                at += static_cast<size_t>(wrote);
            }
            close(ends[1]);
        });
        std::FILE* stream = fdopen(ends[0], "rb");
        ASSERT_NE(stream, nullptr);
        Scenario scenario;
        std::string error;
        long long peak = PeakOf([&] { ReadScenarioStream(stream, "pipe", scenario, error); });
        writer.join();
        std::fclose(stream);
        EXPECT_EQ(error.rfind("pipe:1: 'particle' takes five numbers", 0), 0u) << error;
        EXPECT_LE(peak, 3 * size) << peak << " bytes for " << size;
        std::printf("pipe of %lld bytes: peak %lld bytes, %.2f times its size\n", size, peak,
                    static_cast<double>(peak) / size);
    }
}
