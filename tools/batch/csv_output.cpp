// The batch runner's CSV gathered in blocks and written with fwrite, which carries on after a
// short write and stops at an error with errno set.
#include "tools/batch/csv_output.h"

#include "tools/batch/csv_rows.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void WriteBlock(CsvOutputRecord& output) {
    if (output.used != 0 && output.error == 0) {
        errno = 0;
        if (std::fwrite(output.block, 1, output.used, output.file) != output.used) {
            output.error = errno != 0 ? errno : EIO;
        }
    }
    output.used = 0;
}

} // namespace

void OpenCsvOutput(CsvOutputRecord& output, std::FILE* file) {
    output.file = file;
    output.used = 0;
    output.error = 0;
}

void WriteCsvText(CsvOutputRecord& output, std::string_view text) {
    while (!text.empty()) {
        if (output.used == CSV_BLOCK_BYTES) {
            WriteBlock(output);
        }
        std::size_t part = std::min(text.size(), CSV_BLOCK_BYTES - output.used);
        std::memcpy(output.block + output.used, text.data(), part);
        output.used += part;
        text.remove_prefix(part);
    }
}

// The label and the time are the same in every row of a frame: written once, copied to each row.
void WriteCsvFrame(CsvOutputRecord& output, std::string_view label, double time,
                   const double* positions, int count) {
    char rowStart[CSV_ROW_START_MAX];
    auto startLength =
        static_cast<std::size_t>(AppendCsvRowStart(rowStart, label, time) - rowStart);
    for (int j = 0; j < count; ++j) {
        if (CSV_BLOCK_BYTES - output.used < CSV_ROW_MAX) {
            WriteBlock(output);
        }
        char* start = output.block + output.used;
        std::memcpy(start, rowStart, startLength);
        char* end = AppendCsvRowRest(start + startLength, j, positions[3 * j], positions[3 * j + 1],
                                     positions[3 * j + 2]);
        output.used += static_cast<std::size_t>(end - start);
    }
}

bool FlushCsvOutput(CsvOutputRecord& output) {
    WriteBlock(output);
    if (output.error == 0) {
        errno = 0;
        if (std::fflush(output.file) != 0 || std::ferror(output.file) != 0) {
            output.error = errno != 0 ? errno : EIO;
        }
    }
    return output.error == 0;
}
