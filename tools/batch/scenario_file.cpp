// Scenario parsing: fields separated by blanks or tabs; blank lines and lines starting with '#'
// are skipped; numbers are decimal (or inf, -inf, nan) and must fill their field.
#include "tools/batch/scenario_file.h"

#include "model/identifiers.h"
#include "resources/program_tables.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

// Splits greedily on runs of blanks and tabs, so no field is ever empty: "set  Duration\t5 " gives
// "set", "Duration" and "5". ParseScenario relies on this when it looks at the first character of
// the first field.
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
        // Trailing blanks leave `end` equal to `at` at the end of the line; without this test they
        // would add an empty field and upset the field counts.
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
    // Counted across both sides of the point, so "5." and ".5" pass while "." and "-" do not.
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
        // An exponent mark needs digits of its own: "1e5" passes, "1e" and "1e+" do not.
        if (exponentDigits == 0) {
            return false;
        }
    }
    // Anything left over refuses the text, such as the "x10" of "0x10" or the "m" of "5m".
    return at == text.size();
}

// What the program can hold beyond decimals, as "%g" and "%.17g" write it.
bool IsSpecialValue(const std::string& text) {
    // Compared letter for letter, so "INF", "infinity" and "nan(1)" are refused although strtod
    // would take them.
    return text == "inf" || text == "+inf" || text == "-inf" || text == "nan" || text == "+nan" ||
           text == "-nan";
}

// Checks the spelling before strtod converts, because strtod alone also accepts hexadecimal,
// leading blanks and a number followed by other text. `value` is left as it was on failure. Range
// is not checked: "1e999" is well spelled and becomes inf.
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
    // Refuses an empty text and a lone sign, where no digit follows `digitsAt`; the search refuses
    // "1e3" and "2.0".
    if (digitsAt == text.size() ||
        text.find_first_not_of("0123456789", digitsAt) != std::string::npos) {
        return false;
    }
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    long long whole = std::strtoll(text.c_str(), nullptr, 10);
    // 2147483647 passes and 2147483648 does not. A number too long even for long long is caught by
    // ERANGE.
    if (errno == ERANGE || whole < INT_MIN || whole > INT_MAX) {
        return false;
    }
    // A double holds every 32-bit integer exactly, so nothing is lost by sharing the field type of
    // the other settings.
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
const char* NameOfString(int identifier) {
    for (SIZE_T k = 0; k < ProgramStringCount; ++k) {
        if (ProgramStrings[k].identifier == static_cast<UINT>(identifier)) {
            return ProgramStrings[k].text;
        }
    }
    // An identifier without an entry gives an empty name, which no field from SplitFields can
    // match.
    return "";
}

// The sprite code of the picture named `name`, or 0 for none.
int SpriteNamed(const std::string& name) {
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
        names += (names.empty() ? "" : ", ") + std::string(NameOfString(choice.stringId));
    }
    return names;
}

} // namespace

// The names `set` accepts, matched with case, and listed in this order in the message for an
// unknown one. ParseScenario tests for "ParticleTarget" by its spelling, so a change of that name
// must be made there too.
const char* const SCENARIO_SETTING_NAMES[7] = {"ParticleTarget", "SofteningTerm", "StepFactor",
                                               "OutputInterval", "Duration",      "MassScale",
                                               "SpeedScale"};

// Appends to `scenario` without clearing it and stops at the first bad line, so after a failure it
// still holds what the earlier lines added. Repeated settings are all kept, in file order. Errors
// read "name:line: message", with lines counted from 1, skipped ones included.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        error = name + ":" + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // getline removes only the '\n'. With CRLF line ends the '\r' would stick to the last
        // field, and "5\r" would not be a number.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields = SplitFields(line);
        // A '#' may follow leading blanks, but only starts a comment as the first field: "set
        // Duration 5 # long" has five fields or more and is refused.
        if (fields.empty() || fields[0][0] == '#') {
            continue;
        }
        if (fields[0] == "set") {
            if (fields.size() != 3) {
                return fail("'set' takes a name and a value");
            }
            if (!IsSettingName(fields[1])) {
                return fail("unknown setting '" + fields[1] + "' (" + SettingNames() + ")");
            }
            ScenarioSetting setting{fields[1], 0.0};
            if (setting.name == "ParticleTarget") {
                if (!ReadWholeNumber(fields[2], setting.value)) {
                    return fail("'" + fields[2] + "' is not a whole number in the 32-bit range");
                }
            } else if (!ReadNumber(fields[2], setting.value)) {
                return fail("'" + fields[2] + "' is not a decimal number");
            }
            scenario.settings.push_back(setting);
        } else if (fields[0] == "particle") {
            if (fields.size() != 6 && fields.size() != 7) {
                return fail(
                    "'particle' takes five numbers and a picture: X Y VX VY MASS [PICTURE]");
            }
            double values[5];
            for (int k = 0; k < 5; ++k) {
                // Field 0 is the directive, so the numbers start at field 1: "particle 1 0 0 2.5
                // 10" gives position 1, 0, velocity 0, 2.5 and mass 10.
                if (!ReadNumber(fields[k + 1], values[k])) {
                    return fail("'" + fields[k + 1] + "' is not a decimal number");
                }
            }
            int sprite = 0;
            // The lookup runs only when a seventh field is there. A sprite of 0 therefore reaches
            // the particle only when its line names no picture.
            if (fields.size() == 7 && (sprite = SpriteNamed(fields[6])) == 0) {
                return fail("unknown picture '" + fields[6] + "' (" + PictureNames() + ")");
            }
            scenario.particles.push_back(
                {values[0], values[1], values[2], values[3], values[4], sprite});
        } else {
            return fail("unknown directive '" + fields[0] + "'");
        }
    }
    // Reached after the last line, so the message carries that line's number, or 0 for an empty
    // text.
    if (scenario.particles.empty()) {
        return fail("no particle line in the scenario");
    }
    return true;
}

bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error) {
    struct stat status {};
    // Tested first because a directory may open as a stream and fail only when read. If stat
    // itself fails, the open below reports the trouble.
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = path + ": cannot read the scenario file: it is a directory";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot read the scenario file: " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = path + ": cannot read the scenario file";
        return false;
    }
    // The path serves as the name, so a parse error starts with "path:line:".
    return ParseScenario(text.str(), path, scenario, error);
}
