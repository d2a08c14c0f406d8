// One row of the batch runner's CSV, "label,time,index,x,y,z\n", with exactly the characters of
// printf's "%s,%.17g,%d,%.17g,%.17g,%.17g\n" but a fraction of its cost: std::to_chars writes
// the numbers, and nothing is parsed or locked per row.
#pragma once

#include <cstddef>
#include <string_view>

// The longest number "%.17g" writes: "-2.2250738585072014e-308", and "-0.000012345678901234567"
// as long.
constexpr std::size_t CSV_NUMBER_MAX = 24;
// The longest label: a long long frame number, "-9223372036854775808".
constexpr std::size_t CSV_LABEL_MAX = 20;
// The longest row: the label, four numbers, an int index, five commas and the newline.
constexpr std::size_t CSV_ROW_MAX = CSV_LABEL_MAX + 4 * CSV_NUMBER_MAX + 11 + 6;

// Writes `value` as "%.17g" does, from `out`, which has room for CSV_NUMBER_MAX characters;
// returns the end of what it wrote.
char* AppendCsvNumber(char* out, double value);

// A frame's label, its number in decimal, from `out`, which has room for CSV_LABEL_MAX
// characters; returns the end.
char* AppendFrameLabel(char* out, long long frame);

// The start of a frame's rows, "label,time,", from `out`, which has room for CSV_ROW_START_MAX
// characters (a label of at most CSV_LABEL_MAX); returns the end. Every row of a frame starts
// with it.
constexpr std::size_t CSV_ROW_START_MAX = CSV_LABEL_MAX + CSV_NUMBER_MAX + 2;
char* AppendCsvRowStart(char* out, std::string_view label, double time);

// The rest of a row, "index,x,y,z\n", from `out`, which has room for CSV_ROW_MAX -
// CSV_ROW_START_MAX characters; returns the end, after the newline.
char* AppendCsvRowRest(char* out, int index, double x, double y, double z);
