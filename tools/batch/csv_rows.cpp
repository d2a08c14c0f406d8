// The batch runner's CSV rows through std::to_chars: with a precision, chars_format::general is
// "%.17g" to the character (the same exact decimal rounding, ties to even, the same exponent
// form "e-05", and nan, -nan, inf, -inf spelt as printf spells them, whatever a NaN's payload).
#include "tools/batch/csv_rows.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

char* AppendCsvNumber(char* out, double value) {
    // +0, the z of every planar particle, is printed as "0" without the exact decimal expansion.
    if (std::bit_cast<std::uint64_t>(value) == 0) {
        *out = '0';
        return out + 1;
    }
    return std::to_chars(out, out + CSV_NUMBER_MAX, value, std::chars_format::general, 17).ptr;
}

char* AppendFrameLabel(char* out, long long frame) {
    return std::to_chars(out, out + CSV_LABEL_MAX, frame).ptr;
}

char* AppendCsvRowStart(char* out, std::string_view label, double time) {
    std::memcpy(out, label.data(), label.size());
    out += label.size();
    *out++ = ',';
    out = AppendCsvNumber(out, time);
    *out++ = ',';
    return out;
}

char* AppendCsvRowRest(char* out, int index, double x, double y, double z) {
    out = std::to_chars(out, out + 11, index).ptr;
    *out++ = ',';
    out = AppendCsvNumber(out, x);
    *out++ = ',';
    out = AppendCsvNumber(out, y);
    *out++ = ',';
    out = AppendCsvNumber(out, z);
    *out++ = '\n';
    return out;
}
