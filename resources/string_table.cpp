// The string table: the names of the choices, under the choice codes that stand for them.
#include "resources/program_tables.h"

#include "model/identifiers.h"

// Pairs each choice code with the name shown for it, as constant data that
// RegisterProgramResources passes on. The five bitmap names use consecutive codes, so Bitmap5 is
// STRING_BITMAP1 + 4 and that whole run must stay free of other strings.
const StringResource ProgramStrings[] = {
    {SPRITE_RED, "Red"},
    {SPRITE_CYAN, "Cyan"},
    {SPRITE_GREEN, "Green"},
    {SPRITE_MAGENTA, "Magenta"},
    {SPRITE_WHITE, "White"},
    {SPRITE_GREY, "Grey"},
    {SPRITE_BLUE, "Blue"},
    {SPRITE_YELLOW, "Yellow"},
    {MASS_LIGHT, "Light"},
    {MASS_MEDIUM, "Medium"},
    {MASS_HEAVY, "Heavy"},
    {PLACEMENT_POINT, "Point mode"},
    {PLACEMENT_VECTOR, "Vector mode"},
    {STRING_BITMAP1, "Bitmap1"},
    {STRING_BITMAP1 + 1, "Bitmap2"},
    {STRING_BITMAP1 + 2, "Bitmap3"},
    {STRING_BITMAP1 + 3, "Bitmap4"},
    {STRING_BITMAP1 + 4, "Bitmap5"},
    {DRAW_ANIMATE, "Animate"},
    {DRAW_TRAIL, "Trail mode"},
};
// Follows the array by itself, 20 rows at present.
const SIZE_T ProgramStringCount = sizeof ProgramStrings / sizeof ProgramStrings[0];
