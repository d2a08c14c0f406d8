// Scenario parsing: fields separated by blanks or tabs; blank lines and lines starting with '#'
// are skipped; numbers are decimal (or inf, -inf, nan) and must fill their field.
#include "model/scenario_file.h"

#include "model/identifiers.h"
#include "platform/file_replacement.h"
#include "platform/resources.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <sys/stat.h>

namespace {

// A run of separators counts as one, so no field is ever an empty string, and a blank line gives
// no fields at all. ParseScenario relies on this when it looks at the first character of the first
// field.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            ++end;
        }
        // Nothing lies between the two positions when the line ends in blanks.
        if (end > at) {
            fields.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return fields;
}

// [+-]digits[.digits][(e|E)[+-]digits], with digits on at least one side of the point.
bool IsDecimal(const std::string& text) {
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
    // The digits on both sides of the point are counted together: "5." and ".5" pass, while "."
    // and "+" stop here.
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
    // Whatever is left over, as in "1.5x", makes the field no number.
    return at == text.size();
}

// What the program can hold beyond decimals, as "%g" and "%.17g" write it.
bool IsSpecialValue(const std::string& text) {
    return text == "inf" || text == "+inf" || text == "-inf" || text == "nan" || text == "+nan" ||
           text == "-nan";
}

// The two checks come first because strtod alone is more lenient: it also takes hexadecimal,
// leading blanks and a number followed by other text. The value is left untouched on failure.
bool ReadNumber(const std::string& text, double& value) {
    if (!IsDecimal(text) && !IsSpecialValue(text)) {
        return false;
    }
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

// [+-]digits within the 32-bit range.
bool ReadWholeNumber(const std::string& text, double& value) {
    size_t digitsAt = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Refuses an empty field (0 equals 0) and a lone sign (1 equals 1), which the search for a
    // non-digit would let through.
    if (digitsAt == text.size() ||
        text.find_first_not_of("0123456789", digitsAt) != std::string::npos) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this number's. 2147483648 fails the INT_MAX test; a number too long
    // even for long long fails by ERANGE.
    errno = 0;
    long long whole = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || whole < INT_MIN || whole > INT_MAX) {
        return false;
    }
    value = static_cast<double>(whole);
    return true;
}

bool IsSettingName(const std::string& name) {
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

// A picture's name as the toolbar shows it: the string-table entry of the choice.
std::string NameOfString(int identifier) {
    char name[64];
    LoadStringA(nullptr, static_cast<UINT>(identifier), name, sizeof name);
    return name;
}

// The sprite code of the picture named `name`, or 0 for none.
int SpriteNamed(const std::string& name) {
    // Every choice's code is above 0, which leaves 0 free to mean that no name matched. The
    // comparison is exact, upper and lower case included.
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
size_t Utf8SequenceLength(const std::string& text, size_t at) {
    // Plain char may be signed, and a byte such as 0xC3 would then compare as a negative number.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char first = byte(at);
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 upwards would lie above U+10FFFF: none of them may come first.
    size_t length = first < 0x80                     ? 1
                    : first >= 0xC2 && first <= 0xDF ? 2
                    : first >= 0xE0 && first <= 0xEF ? 3
                    : first >= 0xF0 && first <= 0xF4 ? 4
                                                     : 0;
    // A sequence cut off by the end of the line is refused here, before the loop below could read
    // past the text.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    // Four first bytes narrow the second: after 0xE0 a byte below 0xA0 would be overlong, as would
    // one below 0x90 after 0xF0; 0xED 0xA0 would begin the surrogates at U+D800, and 0xF4 0x90
    // would be U+110000.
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
std::string TextFault(const std::string& line) {
    // The step is the length of the character just checked, so each test meets a first byte and
    // never the middle of a sequence.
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
std::string Quoted(const std::string& field) {
    constexpr size_t LONGEST = 40;
    if (field.size() <= LONGEST) {
        return "'" + field + "'";
    }
    // The field has more than 40 bytes, so the byte at the cut exists. If it continues a
    // character, the cut moves back to that character's first byte: a two-byte character at 39 and
    // 40 is left out whole, and 39 bytes are quoted.
    size_t cut = LONGEST;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "'" + field.substr(0, cut) + "...'";
}

} // namespace

// Both the check of a name and the list in the error message walk this array, so a name added here
// is accepted and shown; the length is also declared in the header.
const char* const SCENARIO_SETTING_NAMES[7] = {"ParticleTarget", "SofteningTerm", "StepFactor",
                                               "OutputInterval", "Duration",      "MassScale",
                                               "SpeedScale"};

// Entries are appended as their lines are read and nothing is cleared first. The caller therefore
// passes an empty scenario, and after a failure it may hold the lines before the fault.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error) {
    if (static_cast<long long>(text.size()) > SCENARIO_MAX_BYTES) {
        error = name + ": the scenario is larger than " + std::to_string(SCENARIO_MAX_BYTES >> 20) +
                " MiB";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Takes the line number by reference, so a message carries the line being read at that moment.
    // It returns false so that a caller can report and leave in one statement.
    auto fail = [&](const std::string& message) {
        error = name + ":" + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Files are read in binary mode, so a line ending in CR LF still has its CR here. It must
        // go before TextFault, which would refuse it as a control character.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Checked before comments are skipped, so a line starting with '#' must be proper text
        // too.
        std::string fault = TextFault(line);
        if (!fault.empty()) {
            return fail("the line holds " + fault);
        }
        std::vector<std::string> fields = SplitFields(line);
        if (fields.empty() || fields[0][0] == '#') {
            continue;
        }
        if (fields[0] == "set") {
            if (fields.size() != 3) {
                return fail("'set' takes a name and a value");
            }
            if (!IsSettingName(fields[1])) {
                return fail("unknown setting " + Quoted(fields[1]) + " (" + SettingNames() + ")");
            }
            ScenarioSetting setting{fields[1], 0.0};
            // The particle target must be written as plain digits: "1e3" is refused here, though
            // the other settings accept it. A setting given twice is kept twice, in file order.
            if (setting.name == "ParticleTarget") {
                if (!ReadWholeNumber(fields[2], setting.value)) {
                    return fail(Quoted(fields[2]) + " is not a whole number in the 32-bit range");
                }
            } else if (!ReadNumber(fields[2], setting.value)) {
                return fail(Quoted(fields[2]) + " is not a decimal number");
            }
            scenario.settings.push_back(setting);
        } else if (fields[0] == "particle") {
            if (fields.size() != 6 && fields.size() != 7) {
                return fail(
                    "'particle' takes five numbers and a picture: X Y VX VY MASS [PICTURE]");
            }
            // Tested before the particle is added, so the 10000th is accepted and the 10001st
            // refused.
            if (scenario.particles.size() == SCENARIO_MAX_PARTICLES) {
                return fail("more than " + std::to_string(SCENARIO_MAX_PARTICLES) +
                            " particles in the scenario");
            }
            double values[5];
            for (int k = 0; k < 5; ++k) {
                if (!ReadNumber(fields[k + 1], values[k])) {
                    return fail(Quoted(fields[k + 1]) + " is not a decimal number");
                }
            }
            int sprite = 0;
            // Without a seventh field the lookup is skipped and the sprite stays 0, meaning that
            // no picture was named.
            if (fields.size() == 7 && (sprite = SpriteNamed(fields[6])) == 0) {
                return fail("unknown picture " + Quoted(fields[6]) + " (" + PictureNames() + ")");
            }
            scenario.particles.push_back(
                {values[0], values[1], values[2], values[3], values[4], sprite, number});
        } else {
            return fail("unknown directive " + Quoted(fields[0]));
        }
    }
    // The message carries the number of the last line read, or 0 for an empty text.
    if (scenario.particles.empty()) {
        return fail("no particle line in the scenario");
    }
    return true;
}

namespace {

// Reads up to one byte beyond the limit, so that an endless source (a device, a pipe) ends and
// ParseScenario then refuses its size. False with the read's errno when the stream failed.
bool ReadBounded(std::FILE* file, std::string& text, int& readError) {
    char chunk[1 << 16];
    size_t got = 0;
    // A text of exactly the limit, 16777216 bytes, is read once more, which tells it from a longer
    // one. The text can pass the limit by at most one chunk of 65536 bytes.
    while (static_cast<long long>(text.size()) <= SCENARIO_MAX_BYTES &&
           (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    // Saved at once, because the caller's fclose may change errno. It means something only when
    // ferror reports a failure.
    readError = errno;
    return std::ferror(file) == 0;
}

} // namespace

bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = path + ": cannot read the scenario file: " + why;
        return false;
    };
    // Opening a directory for reading can succeed and fail only at the first read, so it is named
    // plainly here. A failing stat is not reported: fopen then gives the reason.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return fail("it is a directory");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return fail(std::strerror(errno));
    }
    std::string text;
    int readError = 0;
    bool read = ReadBounded(file, text, readError);
    std::fclose(file);
    if (!read) {
        return fail(std::strerror(readError));
    }
    return ParseScenario(text, path, scenario, error);
}

bool ReadScenarioStream(std::FILE* stream, const std::string& name, Scenario& scenario,
                        std::string& error) {
    std::string text;
    int readError = 0;
    if (!ReadBounded(stream, text, readError)) {
        error = name + ": cannot read the scenario: " + std::strerror(readError);
        return false;
    }
    return ParseScenario(text, name, scenario, error);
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

// Seventeen significant digits are enough for a finite double to be read back exactly. A particle
// target comes out as plain digits, since its at most ten digits fit that precision, and so passes
// ReadWholeNumber.
std::string ScenarioText(const Scenario& scenario) {
    std::string text;
    // Wide enough for a particle line: a number takes at most 24 characters, so five with their
    // blanks add 125 to the eight of the word.
    char line[256];
    for (const ScenarioSetting& setting : scenario.settings) {
        std::snprintf(line, sizeof line, "set %s %.17g\n", setting.name.c_str(), setting.value);
        text += line;
    }
    for (const ScenarioParticle& p : scenario.particles) {
        std::snprintf(line, sizeof line, "particle %.17g %.17g %.17g %.17g %.17g", p.x, p.y, p.vx,
                      p.vy, p.mass);
        text += line;
        // The code 0 matches no choice, so such a line ends after the mass and reads back as one
        // without a picture.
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
