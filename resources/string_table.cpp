// The string table: the names of the choices, under the choice codes that stand for them.
#include "resources/program_tables.h"

const StringResource ProgramStrings[] = {
    {1, "Red"},      {2, "Cyan"},        {3, "Green"},        {4, "Magenta"},  {5, "White"},
    {6, "Grey"},     {7, "Blue"},        {8, "Yellow"},       {9, "Light"},    {10, "Medium"},
    {11, "Heavy"},   {12, "Point mode"}, {13, "Vector mode"}, {14, "Bitmap1"}, {15, "Bitmap2"},
    {16, "Bitmap3"}, {17, "Bitmap4"},    {18, "Bitmap5"},     {19, "Animate"}, {20, "Trail mode"},
};
const SIZE_T ProgramStringCount = sizeof ProgramStrings / sizeof ProgramStrings[0];
