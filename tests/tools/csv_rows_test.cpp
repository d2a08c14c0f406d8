// The batch runner's CSV rows against printf's: every number as "%.17g" writes it, every row as
// "%s,%.17g,%d,%.17g,%.17g,%.17g\n", and the blocks on their way to a stream, full disk included.
#include "tools/batch/csv_output.h"
#include "tools/batch/csv_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Printed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Appended(double value) {
    char text[CSV_NUMBER_MAX + 1];
    std::memset(text, '#', sizeof text);
    char* end = AppendCsvNumber(text, value);
    EXPECT_LE(end - text, static_cast<std::ptrdiff_t>(CSV_NUMBER_MAX));
    EXPECT_EQ(text[CSV_NUMBER_MAX], '#') << "written past CSV_NUMBER_MAX";
    return std::string(text, end);
}

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// SplitMix64: the same sequence on every machine.
std::uint64_t NextBits(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Compares a run of values and reports the first few that differ, not a hundred thousand lines.
void ExpectAllAsPrinted(const std::vector<double>& values) {
    int differing = 0;
    for (double value : values) {
        std::string printed = Printed(value);
        std::string appended = Appended(value);
        if (appended != printed && ++differing <= 5) {
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint64_t>(value)
                          << ": printf " << printed << ", appended " << appended;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << values.size();
}

} // namespace

TEST(CsvNumber, WritesTheCharactersOfPrintfForTheEdgeCases) {
    const double p53 = 9007199254740992.0; // 2^53
    struct Case {
        double value;
        const char* text; // as glibc's printf writes it
    } cases[] = {
        {+0.0, "0"},
        {-0.0, "-0"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
        {FromBits(0x7FF0000000000001ull), "nan"},  // signalling, payload 1
        {FromBits(0xFFF80000DEADBEEFull), "-nan"}, // quiet, negative, with a payload
        {FromBits(1), "4.9406564584124654e-324"},  // the smallest subnormal
        {-FromBits(1), "-4.9406564584124654e-324"},
        {FromBits(0x000FFFFFFFFFFFFFull), "2.2250738585072009e-308"}, // the largest subnormal
        {DBL_MIN, "2.2250738585072014e-308"},
        {-DBL_MIN, "-2.2250738585072014e-308"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {-DBL_MAX, "-1.7976931348623157e+308"},
        {1.0, "1"},
        {-1.0, "-1"},
        {100.0, "100"},
        {p53, "9007199254740992"},
        {p53 + 2, "9007199254740994"},
        {9999999999999998.0, "9999999999999998"},
        {1e16, "10000000000000000"},
        {1e16 + 2, "10000000000000002"},
        {99999999999999984.0, "99999999999999984"}, // the double below 1e17: 17 digits, no exponent
        {1e17, "1e+17"},
        {1e17 + 16, "1.0000000000000002e+17"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {1e22, "1e+22"},
        {0.1, "0.10000000000000001"}, // the 17th digit rounded up
        {1.0 / 3.0, "0.33333333333333331"},
        {2.0 / 3.0, "0.66666666666666663"},
        {-2.0 / 3.0, "-0.66666666666666663"},
        {0.30000000000000004, "0.30000000000000004"},
        {1.2345678901234567, "1.2345678901234567"}, // 17 significant digits
        {-98765.432109876536, "-98765.432109876536"},
        {200.49995000000001, "200.49995000000001"},
        {0.0001, "0.0001"}, // the fixed form down to 1e-4, the exponent form below
        {9.9999999999999991e-5, "9.9999999999999991e-05"},
        {1e-5, "1.0000000000000001e-05"},
        {0.001, "0.001"},
        {-0.000012345678901234568, "-1.2345678901234568e-05"},
        // Ties at the 17th digit go to the even digit, as glibc rounds.
        {1000000000000000.25, "1000000000000000.2"},
        {1000000000000000.75, "1000000000000000.8"},
        {2.98023223876953125e-8, "2.9802322387695312e-08"}, // 2^-25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Printed(c.value), c.text) << "the table's own expectation";
        EXPECT_EQ(Appended(c.value), c.text);
    }
}

TEST(CsvNumber, WritesTheCharactersOfPrintfForRandomBitPatterns) {
    std::uint64_t state = 20261221;
    std::vector<double> values;
    for (int k = 0; k < 200000; ++k) { // any bits: every exponent, NaNs with payloads
        values.push_back(FromBits(NextBits(state)));
    }
    for (int k = 0; k < 100000; ++k) { // positions and times as runs have them
        double unit = static_cast<double>(NextBits(state) >> 11) / 9007199254740992.0;
        values.push_back(k % 2 == 0 ? 2000.0 * unit - 1000.0 : 100.0 * unit);
    }
    ExpectAllAsPrinted(values);
}

// Few significant bits at every exponent: exact decimals, many of them with an 18th digit of 5,
// a tie that must go to the even 17th digit, and every step of the fixed and exponent forms.
TEST(CsvNumber, WritesTheCharactersOfPrintfForShortMantissasAtEveryExponent) {
    std::vector<double> values;
    for (int exponent = -1074; exponent <= 971; ++exponent) {
        for (int odd = 1; odd < 64; odd += 2) {
            values.push_back(std::ldexp(odd, exponent));
            values.push_back(-std::ldexp(odd, exponent));
        }
    }
    // Quarters between 2^50 and 2^51: sixteen integer digits and .25 or .75.
    std::uint64_t state = 7;
    for (int k = 0; k < 20000; ++k) {
        double whole = std::ldexp(1.0, 50) + static_cast<double>(NextBits(state) >> 14);
        values.push_back(whole + (k % 2 == 0 ? 0.25 : 0.75));
    }
    ExpectAllAsPrinted(values);
}

TEST(CsvRow, WritesTheCharactersOfPrintfsRow) {
    struct Case {
        const char* label;
        double time, x, y, z;
        int index;
    } cases[] = {
        {"0", 0.0, 200.5, 100.0, 0.0, 0},
        {"1", 0.001, 200.49995000000001, 100.0, -0.0, 1},
        {"9", 0.0089999999999999993, -1e-300, 1e300, NAN, 9},
        {"10", 0.01, INFINITY, -INFINITY, -NAN, 10},
        {"end", 0.05037584242680105, 1.0 / 3.0, -2.0 / 3.0, 0.1, 99},
        {"9223372036854775807", DBL_MAX, -DBL_MAX, DBL_MIN, FromBits(1), INT_MAX},
        {"-9223372036854775808", -DBL_MIN, -FromBits(1), -0.000012345678901234567,
         -1.2345678901234567e-300, INT_MIN}, // the longest row there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        char printed[256];
        std::snprintf(printed, sizeof printed, "%s,%.17g,%d,%.17g,%.17g,%.17g\n", c.label, c.time,
                      c.index, c.x, c.y, c.z);
        char row[CSV_ROW_MAX + 1];
        std::memset(row, '#', sizeof row);
        // A row as the runner writes it: its frame's start, then the rest.
        char* end =
            AppendCsvRowRest(AppendCsvRowStart(row, c.label, c.time), c.index, c.x, c.y, c.z);
        EXPECT_EQ(std::string(row, end), printed);
        EXPECT_EQ(row[CSV_ROW_MAX], '#') << "written past CSV_ROW_MAX";
    }
    std::string longest = cases[std::size(cases) - 1].label;
    EXPECT_EQ(longest.size(), CSV_LABEL_MAX);
}

TEST(CsvRow, FrameLabelsAreTheirNumbersInDecimal) {
    for (long long frame : {0LL, 7LL, 10LL, 99999LL, 100000LL, LLONG_MAX, LLONG_MIN}) {
        char label[CSV_LABEL_MAX];
        char* end = AppendFrameLabel(label, frame);
        EXPECT_EQ(std::string(label, end), std::to_string(frame));
    }
}

// Frames over many blocks come out as printf writes them, in order, to the byte.
TEST(CsvOutput, FramesOverManyBlocksMatchPrintf) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    auto output = std::make_unique<CsvOutputRecord>();
    OpenCsvOutput(*output, file);
    WriteCsvText(*output, "frame,time,index,x,y,z\n");
    std::string expected = "frame,time,index,x,y,z\n";
    std::uint64_t state = 1;
    constexpr int PARTICLES = 7;
    double positions[3 * PARTICLES];
    for (int frame = 0; frame < 20000; ++frame) {
        std::string label = frame == 19999 ? "end" : std::to_string(frame);
        double time = 0.001 * frame;
        for (double& p : positions) {
            p = 1000.0 * static_cast<double>(NextBits(state) >> 11) / 9007199254740992.0;
        }
        WriteCsvFrame(*output, label, time, positions, PARTICLES);
        for (int j = 0; j < PARTICLES; ++j) {
            char row[256];
            std::snprintf(row, sizeof row, "%s,%.17g,%d,%.17g,%.17g,%.17g\n", label.c_str(), time,
                          j, positions[3 * j], positions[3 * j + 1], positions[3 * j + 2]);
            expected += row;
        }
    }
    ASSERT_GT(expected.size(), 10 * CSV_BLOCK_BYTES);
    EXPECT_TRUE(FlushCsvOutput(*output));
    EXPECT_EQ(output->error, 0);
    std::string written(expected.size() + 1, '\0');
    std::rewind(file);
    written.resize(std::fread(written.data(), 1, written.size(), file));
    std::fclose(file);
    EXPECT_TRUE(written == expected)
        << "written " << written.size() << " bytes, expected " << expected.size();
}

// A full disk: the first block that cannot be written is kept as the error; small output that
// never filled a block fails at the flush.
TEST(CsvOutput, AFullDiskIsReportedWithItsError) {
    for (int frames : {1, 30000}) {
        SCOPED_TRACE(frames);
        std::FILE* file = std::fopen("/dev/full", "w");
        ASSERT_NE(file, nullptr);
        std::setvbuf(file, nullptr, _IONBF, 0);
        auto output = std::make_unique<CsvOutputRecord>();
        OpenCsvOutput(*output, file);
        const double positions[3] = {1.0, 2.0, 3.0};
        for (int frame = 0; frame < frames; ++frame) {
            WriteCsvFrame(*output, "0", 0.5, positions, 1);
        }
        if (frames == 30000) {
            EXPECT_EQ(output->error, ENOSPC) << "already while the frames are written";
        }
        EXPECT_FALSE(FlushCsvOutput(*output));
        EXPECT_EQ(output->error, ENOSPC);
        std::fclose(file);
    }
}
