// The sixteen colours every bitmap of the program uses, in palette order, and the character
// that stands for each in a text pixel map: '.' black, lower case the dark colours, upper case
// the bright ones ('w' grey, 'S' silver).
#pragma once

#include <cstdint>

struct PaletteColour {
    char symbol;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

constexpr int PALETTE_SIZE = 16;
constexpr int PALETTE_BLACK = 0;
constexpr int PALETTE_WHITE = 15;

constexpr PaletteColour PALETTE[PALETTE_SIZE] = {
    {'.', 0x00, 0x00, 0x00}, // black
    {'r', 0x80, 0x00, 0x00}, // dark red
    {'g', 0x00, 0x80, 0x00}, // dark green
    {'y', 0x80, 0x80, 0x00}, // olive
    {'b', 0x00, 0x00, 0x80}, // navy
    {'m', 0x80, 0x00, 0x80}, // purple
    {'c', 0x00, 0x80, 0x80}, // teal
    {'w', 0x80, 0x80, 0x80}, // grey
    {'S', 0xC0, 0xC0, 0xC0}, // silver
    {'R', 0xFF, 0x00, 0x00}, // red
    {'G', 0x00, 0xFF, 0x00}, // green
    {'Y', 0xFF, 0xFF, 0x00}, // yellow
    {'B', 0x00, 0x00, 0xFF}, // blue
    {'M', 0xFF, 0x00, 0xFF}, // magenta
    {'C', 0x00, 0xFF, 0xFF}, // cyan
    {'W', 0xFF, 0xFF, 0xFF}, // white
};

// The palette index of a map character, or -1 for a character that names no colour.
constexpr int PaletteIndexOf(char symbol) {
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        if (PALETTE[i].symbol == symbol) {
            return i;
        }
    }
    return -1;
}
