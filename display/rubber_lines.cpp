// The lines left by vector drags, by the place of their particle in the list.
#include "display/rubber_lines.h"

#include <cstddef>
#include <vector>

namespace {

struct LeftLine {
    bool drawn;
    RubberLine line;
};

// At most one a placed particle; a placement truncates it to the particles before it.
std::vector<LeftLine> leftLines;

} // namespace

void NoteRubberLine(int placed, const RubberLine& line) {
    if (placed < 0) {
        return;
    }
    std::size_t at = static_cast<std::size_t>(placed);
    if (leftLines.size() <= at) {
        leftLines.resize(at + 1, LeftLine{false, {}});
    }
    leftLines[at] = LeftLine{true, line};
}

void ForgetRubberLinesFrom(int placed) {
    std::size_t from = placed > 0 ? static_cast<std::size_t>(placed) : 0;
    if (leftLines.size() > from) {
        leftLines.resize(from);
    }
}

bool RubberLineLeft(int placed, RubberLine& line) {
    if (placed < 0 || static_cast<std::size_t>(placed) >= leftLines.size() ||
        !leftLines[static_cast<std::size_t>(placed)].drawn) {
        return false;
    }
    line = leftLines[static_cast<std::size_t>(placed)].line;
    return true;
}
