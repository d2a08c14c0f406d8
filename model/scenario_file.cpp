// Scenario parsing: fields separated by blanks or tabs; blank lines and lines starting with '#'
// are skipped; numbers are decimal (or inf, -inf, nan) and must fill their field. The parser
// looks at the text in place and keeps only what the scenario holds, so that reading a file
// takes little more memory than the file itself.
#include "model/scenario_file.h"

#include "model/identifiers.h"
#include "platform/fatal_exit.h"
#include "platform/file_replacement.h"
#include "platform/resources.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

namespace {

// The first fields of a line, as views into it. No directive takes more than seven, so a count
// of eight stands for "eight or more": a line of millions of fields costs no memory.
struct LineFields {
    static constexpr size_t MOST = 8;
    std::string_view field[MOST];
    size_t count = 0;
};

LineFields SplitFields(std::string_view line) {
    LineFields fields;
    size_t at = 0;
    while (at < line.size() && fields.count < LineFields::MOST) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            ++end;
        }
        if (end > at) {
            fields.field[fields.count++] = line.substr(at, end - at);
        }
        at = end;
    }
    return fields;
}

// [+-]digits[.digits][(e|E)[+-]digits], with digits on at least one side of the point.
bool IsDecimal(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        size_t exponentDigits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return at == text.size();
}

// What the program can hold beyond decimals, as "%g" and "%.17g" write it.
bool IsSpecialValue(std::string_view text) {
    return text == "inf" || text == "+inf" || text == "-inf" || text == "nan" || text == "+nan" ||
           text == "-nan";
}

enum class NumberRead { READ, NOT_A_NUMBER, OUT_OF_RANGE };

// A field is read where it stands: the text goes on with a blank, a tab, a line end or the zero
// byte after the text, any of which ends the conversion. A nonzero decimal that would read as 0,
// or one beyond the largest double, is out of range ("%.17g" writes neither); a subnormal is read.
NumberRead ReadNumber(std::string_view text, double& value) {
    if (!IsDecimal(text) && !IsSpecialValue(text)) {
        return NumberRead::NOT_A_NUMBER;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.data(), &end);
    if (end != text.data() + text.size()) {
        return NumberRead::NOT_A_NUMBER;
    }
    if (errno == ERANGE && (value == 0 || std::isinf(value))) {
        return NumberRead::OUT_OF_RANGE;
    }
    return NumberRead::READ;
}

// [+-]digits within the 32-bit range, read where it stands as ReadNumber does.
bool ReadWholeNumber(std::string_view text, double& value) {
    size_t digitsAt = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (digitsAt == text.size() ||
        text.find_first_not_of("0123456789", digitsAt) != std::string_view::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long long whole = std::strtoll(text.data(), &end, 10);
    if (end != text.data() + text.size() || errno == ERANGE || whole < INT_MIN || whole > INT_MAX) {
        return false;
    }
    value = static_cast<double>(whole);
    return true;
}

bool IsSettingName(std::string_view name) {
    for (const char* known : SCENARIO_SETTING_NAMES) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

std::string SettingNames() {
    std::string names;
    for (const char* known : SCENARIO_SETTING_NAMES) {
        names += names.empty() ? known : std::string(", ") + known;
    }
    return names;
}

// A picture's name as the toolbar shows it: the string-table entry of the choice. Without the
// entry every picture would be unknown and every written one lost, so its absence, the table not
// registered yet, ends the program instead.
std::string NameOfString(int identifier) {
    char name[64];
    if (LoadStringA(nullptr, static_cast<UINT>(identifier), name, sizeof name) == 0) {
        FatalAppExitA(0, ("Scenario files: the pictures' names are not in the string table "
                          "(string " +
                          std::to_string(identifier) +
                          "); the program's resources must be registered before a scenario "
                          "names a picture")
                             .c_str());
    }
    return name;
}

// The sprite code of the picture named `name`, or 0 for none.
int SpriteNamed(std::string_view name) {
    for (const ChoiceItem& choice : SPRITE_CHOICES) {
        if (name == NameOfString(choice.stringId)) {
            return choice.code;
        }
    }
    return 0;
}

std::string PictureNames() {
    std::string names;
    for (const ChoiceItem& choice : SPRITE_CHOICES) {
        names += (names.empty() ? "" : ", ") + NameOfString(choice.stringId);
    }
    return names;
}

// The length of the UTF-8 sequence starting at `at`, or 0 when it is not one: no overlong forms,
// no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char first = byte(at);
    size_t length = first < 0x80                     ? 1
                    : first >= 0xC2 && first <= 0xDF ? 2
                    : first >= 0xE0 && first <= 0xEF ? 3
                    : first >= 0xF0 && first <= 0xF4 ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (first == 0xE0) {
        low = 0xA0;
    } else if (first == 0xED) {
        high = 0x9F;
    } else if (first == 0xF0) {
        low = 0x90;
    } else if (first == 0xF4) {
        high = 0x8F;
    }
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = byte(at + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// What keeps a line from being read as text, or "": a zero byte, another control character
// than the tab, or bytes that are not UTF-8. A message may then quote any part of the line.
std::string TextFault(std::string_view line) {
    for (size_t at = 0; at < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[at]);
        if (c == 0) {
            return "a zero byte: this is not a text file";
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", c);
            return std::string("the control character ") + code + ": this is not a text file";
        }
        size_t length = Utf8SequenceLength(line, at);
        if (length == 0) {
            return "bytes that are not UTF-8 text";
        }
        at += length;
    }
    return "";
}

// A field as a message quotes it: at most 40 bytes, cut between two characters.
std::string Quoted(std::string_view field) {
    constexpr size_t LONGEST = 40;
    if (field.size() <= LONGEST) {
        return "'" + std::string(field) + "'";
    }
    size_t cut = LONGEST;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "'" + std::string(field.substr(0, cut)) + "...'";
}

constexpr const char* OUT_OF_RANGE_MESSAGE =
    " is beyond the range of a double: a nonzero number's magnitude must be from "
    "4.9406564584124654e-324 to 1.7976931348623157e+308";

// A later `set` of a name wins, so one entry per name is kept: many settings cost no memory.
void SetSetting(std::vector<ScenarioSetting>& settings, std::string_view name, double value) {
    for (ScenarioSetting& setting : settings) {
        if (setting.name == name) {
            setting.value = value;
            return;
        }
    }
    settings.push_back({std::string(name), value});
}

// The mark some editors put at the start of a UTF-8 file: invisible, and no part of the text.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// ParseScenario on a text that a zero byte follows in memory, as a std::string and ReadBounded
// hold it: the zero byte ends a number in the last field.
bool ParseScenarioText(std::string_view text, const std::string& name, Scenario& scenario,
                       std::string& error) {
    if (static_cast<long long>(text.size()) > SCENARIO_MAX_BYTES) {
        error = name + ": the scenario is larger than " + std::to_string(SCENARIO_MAX_BYTES >> 20) +
                " MiB";
        return false;
    }
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    int number = 0;
    auto fail = [&](const std::string& message) {
        error = name + ":" + std::to_string(number) + ": " + message;
        return false;
    };
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::string fault = TextFault(line);
        if (!fault.empty()) {
            return fail("the line holds " + fault);
        }
        LineFields fields = SplitFields(line);
        const std::string_view* field = fields.field;
        if (fields.count == 0 || field[0][0] == '#') {
            continue;
        }
        if (field[0] == "set") {
            if (fields.count != 3) {
                return fail("'set' takes a name and a value");
            }
            if (!IsSettingName(field[1])) {
                return fail("unknown setting " + Quoted(field[1]) + " (" + SettingNames() + ")");
            }
            double value = 0.0;
            if (field[1] == "ParticleTarget") {
                if (!ReadWholeNumber(field[2], value)) {
                    return fail(Quoted(field[2]) + " is not a whole number in the 32-bit range");
                }
            } else if (field[1] == "MergeOnContact") {
                if (field[2] != "0" && field[2] != "1") {
                    return fail("MergeOnContact is 0 (off) or 1 (on)");
                }
                value = field[2] == "1" ? 1.0 : 0.0;
            } else if (NumberRead read = ReadNumber(field[2], value); read != NumberRead::READ) {
                return fail(Quoted(field[2]) + (read == NumberRead::OUT_OF_RANGE
                                                    ? OUT_OF_RANGE_MESSAGE
                                                    : " is not a decimal number"));
            }
            SetSetting(scenario.settings, field[1], value);
        } else if (field[0] == "pace") {
            double value = 0.0;
            if (fields.count != 2 || !ReadWholeNumber(field[1], value) || value < 0 ||
                value > SCENARIO_MAX_PACE) {
                return fail("'pace' takes a whole number of frames per second from 0 (as fast "
                            "as possible) to " +
                            std::to_string(SCENARIO_MAX_PACE));
            }
            scenario.pace = static_cast<int>(value);
        } else if (field[0] == "particle") {
            if (fields.count != 6 && fields.count != 7) {
                return fail(
                    "'particle' takes five numbers and a picture: X Y VX VY MASS [PICTURE]");
            }
            if (scenario.particles.size() == SCENARIO_MAX_PARTICLES) {
                return fail("more than " + std::to_string(SCENARIO_MAX_PARTICLES) +
                            " particles in the scenario");
            }
            double values[5];
            for (int k = 0; k < 5; ++k) {
                if (NumberRead read = ReadNumber(field[k + 1], values[k]);
                    read != NumberRead::READ) {
                    return fail(Quoted(field[k + 1]) + (read == NumberRead::OUT_OF_RANGE
                                                            ? OUT_OF_RANGE_MESSAGE
                                                            : " is not a decimal number"));
                }
            }
            int sprite = 0;
            if (fields.count == 7 && (sprite = SpriteNamed(field[6])) == 0) {
                return fail("unknown picture " + Quoted(field[6]) + " (" + PictureNames() + ")");
            }
            scenario.particles.push_back(
                {values[0], values[1], values[2], values[3], values[4], sprite, number});
        } else {
            return fail("unknown directive " + Quoted(field[0]));
        }
    }
    if (scenario.particles.empty()) {
        if (number == 0) {
            error = name + ": no particle line in the scenario (it is empty)";
            return false;
        }
        return fail("no particle line in the scenario");
    }
    return true;
}

// Reads up to one byte beyond the limit, so that an endless source (a device, a pipe) ends and
// the parser then refuses its size. The text is followed by a zero byte. A regular file is read
// into a buffer of its size; another source's buffer grows by half at a time, so that the peak
// (the old buffer and the new) stays within 2.5 times what was read. False with the read's errno
// when the stream failed.
bool ReadBounded(std::FILE* file, std::vector<char>& text, int& readError) {
    constexpr size_t MOST = static_cast<size_t>(SCENARIO_MAX_BYTES) + 1;
    constexpr size_t FIRST = 1 << 16;
    size_t room = FIRST; // the bytes the buffer takes, the zero byte's included
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        // One byte more for the read that finds the end, one for the zero byte.
        room = std::min(static_cast<size_t>(status.st_size), MOST) + 2;
    }
    size_t size = 0;
    readError = 0;
    while (size < MOST) {
        if (size + 1 == text.size()) {
            room = std::min(MOST + 1, size + std::max(size / 2, FIRST));
        }
        if (text.size() < room) {
            text.reserve(room); // exactly: resize alone would double the buffer
            text.resize(room);
        }
        size_t wanted = std::min(text.size() - 1, MOST) - size;
        size_t got = std::fread(text.data() + size, 1, wanted, file);
        size += got;
        if (got < wanted) {
            readError = errno;
            break;
        }
    }
    text.resize(size + 1); // the bytes beyond were zero from the start
    return std::ferror(file) == 0;
}

} // namespace

const char* const SCENARIO_SETTING_NAMES[8] = {"ParticleTarget", "SofteningTerm", "StepFactor",
                                               "OutputInterval", "Duration",      "MassScale",
                                               "SpeedScale",     "MergeOnContact"};

bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error) {
    return ParseScenarioText(text, name, scenario, error);
}

bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = path + ": cannot read the scenario file: " + why;
        return false;
    };
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return fail("it is a directory");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return fail(std::strerror(errno));
    }
    std::vector<char> text;
    int readError = 0;
    bool read = ReadBounded(file, text, readError);
    std::fclose(file);
    if (!read) {
        return fail(std::strerror(readError));
    }
    return ParseScenarioText({text.data(), text.size() - 1}, path, scenario, error);
}

bool ReadScenarioStream(std::FILE* stream, const std::string& name, Scenario& scenario,
                        std::string& error) {
    std::vector<char> text;
    int readError = 0;
    if (!ReadBounded(stream, text, readError)) {
        error = name + ": cannot read the scenario: " + std::strerror(readError);
        return false;
    }
    return ParseScenarioText({text.data(), text.size() - 1}, name, scenario, error);
}

bool CheckPositionsFitRecords(const Scenario& scenario, const std::string& name,
                              std::string& error) {
    for (const ScenarioParticle& p : scenario.particles) {
        for (double v : {p.x, p.y}) {
            // Written as a negated range so that nan, for which every comparison is false, is
            // refused as well. Infinities fail the range, and 12.5 differs from its floor of 12.
            if (!(v >= INT16_MIN && v <= INT16_MAX) || v != std::floor(v)) {
                char text[64];
                // Seventeen digits, so that a value just beside a whole number is not shown as
                // that whole number.
                std::snprintf(text, sizeof text, "%.17g", v);
                error = name + ":" + std::to_string(p.line) + ": the position " + text +
                        " is not a whole number from " + std::to_string(INT16_MIN) + " to " +
                        std::to_string(INT16_MAX) + " (pixels of the view)";
                return false;
            }
        }
    }
    return true;
}

std::string ScenarioText(const Scenario& scenario) {
    std::string text;
    char line[256];
    for (const ScenarioSetting& setting : scenario.settings) {
        std::snprintf(line, sizeof line, "set %s %.17g\n", setting.name.c_str(), setting.value);
        text += line;
    }
    if (scenario.pace >= 0) {
        text += "pace " + std::to_string(scenario.pace) + "\n";
    }
    for (const ScenarioParticle& p : scenario.particles) {
        std::snprintf(line, sizeof line, "particle %.17g %.17g %.17g %.17g %.17g", p.x, p.y, p.vx,
                      p.vy, p.mass);
        text += line;
        for (const ChoiceItem& choice : SPRITE_CHOICES) {
            if (choice.code == p.sprite) {
                text += " " + NameOfString(choice.stringId);
            }
        }
        text += "\n";
    }
    return text;
}

bool WriteScenarioFile(const std::string& path, const std::string& text, std::string& error) {
    std::string why;
    if (!ReplaceFileContents(path, text.data(), text.size(), why)) {
        error = path + ": cannot write the scenario file: " + why;
        return false;
    }
    return true;
}
