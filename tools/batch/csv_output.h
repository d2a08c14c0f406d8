// The batch runner's CSV on its way out: rows gathered in a block of its own and handed to the
// stream whole, so that a frame costs its formatting and a write call comes once a block. A
// failed write is kept, not retried: the rest is dropped and the caller reports it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

// Bytes gathered before a write: about 2800 rows of ten particles' frames.
constexpr std::size_t CSV_BLOCK_BYTES = 1 << 18;

struct CsvOutputRecord {
    std::FILE* file;  // where the blocks go; best unbuffered (setvbuf _IONBF): they are blocks
    std::size_t used; // bytes gathered in `block`, not yet written
    int error;        // errno of the first write that failed; 0 while every write succeeded
    char block[CSV_BLOCK_BYTES];
};

// Starts gathering for `file`, with nothing gathered and no error.
void OpenCsvOutput(CsvOutputRecord& output, std::FILE* file);

// Text as it stands (the header line).
void WriteCsvText(CsvOutputRecord& output, std::string_view text);

// One row per particle, `label,time,j,x,y,z`, for j from 0 to count - 1 (a label of at most
// CSV_LABEL_MAX characters), from positions interleaved: x, y, z of particle 0, then of 1, ...
void WriteCsvFrame(CsvOutputRecord& output, std::string_view label, double time,
                   const double* positions, int count);

// Writes what is gathered and flushes the stream; true when everything since OpenCsvOutput was
// written, false with `error` set otherwise.
bool FlushCsvOutput(CsvOutputRecord& output);
