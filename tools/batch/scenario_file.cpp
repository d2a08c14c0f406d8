// Scenario parsing: fields separated by blanks or tabs; blank lines and lines starting with '#'
// are skipped; numbers are decimal and must fill their field.
#include "tools/batch/scenario_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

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

bool ReadNumber(const std::string& text, double& value) {
    if (!IsDecimal(text)) {
        return false;
    }
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

bool IsSettingName(const std::string& name) {
    return name == "StepFactor" || name == "SofteningTerm" || name == "Duration" ||
           name == "OutputInterval";
}

} // namespace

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
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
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
                return fail("unknown setting '" + fields[1] +
                            "' (StepFactor, SofteningTerm, Duration or OutputInterval)");
            }
            ScenarioSetting setting{fields[1], 0.0};
            if (!ReadNumber(fields[2], setting.value)) {
                return fail("'" + fields[2] + "' is not a decimal number");
            }
            scenario.settings.push_back(setting);
        } else if (fields[0] == "particle") {
            if (fields.size() != 6) {
                return fail("'particle' takes five numbers: X Y VX VY MASS");
            }
            double values[5];
            for (int k = 0; k < 5; ++k) {
                if (!ReadNumber(fields[k + 1], values[k])) {
                    return fail("'" + fields[k + 1] + "' is not a decimal number");
                }
            }
            scenario.particles.push_back({values[0], values[1], values[2], values[3], values[4]});
        } else {
            return fail("unknown directive '" + fields[0] + "'");
        }
    }
    if (scenario.particles.empty()) {
        return fail("no particle line in the scenario");
    }
    return true;
}

bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error) {
    struct stat status {};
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
    return ParseScenario(text.str(), path, scenario, error);
}
