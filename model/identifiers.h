// The program's identifiers, one home for each: the string-table entries (each choice's code is
// the identifier of its name), the bitmaps (a picture sprite's code is its image bitmap's), the
// menu, its commands, the dialogs and their controls, and the icon. The resources, the display
// and the shell all name them from here.
#pragma once

// Choice codes and the string entries of their names.
constexpr int SPRITE_RED = 1;
constexpr int SPRITE_CYAN = 2;
constexpr int SPRITE_GREEN = 3;
constexpr int SPRITE_MAGENTA = 4;
constexpr int SPRITE_WHITE = 5;
constexpr int SPRITE_GREY = 6;
constexpr int SPRITE_BLUE = 7;
constexpr int SPRITE_YELLOW = 8;
constexpr int MASS_LIGHT = 9;
constexpr int MASS_MEDIUM = 10;
constexpr int MASS_HEAVY = 11;
constexpr int PLACEMENT_POINT = 12;
constexpr int PLACEMENT_VECTOR = 13;
constexpr int DRAW_ANIMATE = 19;
constexpr int DRAW_TRAIL = 20;
// The names of the five picture sprites, "Bitmap1" to "Bitmap5", are the entries 14 to 18.
constexpr int STRING_BITMAP1 = 14;

// A choice as the toolbar offers it: the string entry of its name and its code.
struct ChoiceItem {
    int stringId;
    int code;
};
// The thirteen pictures in the toolbar's order: a ball's name is the entry of its code, a picture
// sprite's the entry of its "BitmapN".
constexpr int SPRITE_CHOICE_COUNT = 13;

// Bitmaps: each ball's image has its sprite code; the balls share one mask; each picture sprite's
// code is its image's identifier, and its mask follows it.
constexpr int BITMAP_BALL_MASK = 105;
constexpr int SPRITE_BITMAP1 = 106;
constexpr int BITMAP_BITMAP1_MASK = 108;
constexpr int SPRITE_BITMAP2 = 109;
constexpr int BITMAP_BITMAP2_MASK = 110;
constexpr int SPRITE_BITMAP3 = 111;
constexpr int BITMAP_BITMAP3_MASK = 112;
constexpr int SPRITE_BITMAP4 = 113;
constexpr int BITMAP_BITMAP4_MASK = 114;
constexpr int SPRITE_BITMAP5 = 115;
constexpr int BITMAP_BITMAP5_MASK = 116;

inline constexpr ChoiceItem SPRITE_CHOICES[SPRITE_CHOICE_COUNT] = {
    {SPRITE_RED, SPRITE_RED},
    {SPRITE_CYAN, SPRITE_CYAN},
    {SPRITE_GREEN, SPRITE_GREEN},
    {SPRITE_MAGENTA, SPRITE_MAGENTA},
    {SPRITE_WHITE, SPRITE_WHITE},
    {SPRITE_GREY, SPRITE_GREY},
    {SPRITE_BLUE, SPRITE_BLUE},
    {SPRITE_YELLOW, SPRITE_YELLOW},
    {STRING_BITMAP1, SPRITE_BITMAP1},
    {STRING_BITMAP1 + 1, SPRITE_BITMAP2},
    {STRING_BITMAP1 + 2, SPRITE_BITMAP3},
    {STRING_BITMAP1 + 3, SPRITE_BITMAP4},
    {STRING_BITMAP1 + 4, SPRITE_BITMAP5}};

// The main window's menu and icon.
constexpr int MENU_MAIN = 1;
constexpr int ICON_MAIN = 1;

// Menu commands.
constexpr int CMD_EXIT = 101;
constexpr int CMD_SUSPEND = 102;
constexpr int CMD_RESUME = 103;
constexpr int CMD_INCREASE_PRIORITY = 104;
constexpr int CMD_DECREASE_PRIORITY = 105;
constexpr int CMD_ABOUT = 106;
constexpr int CMD_SETUP = 107;
constexpr int CMD_TERMINATE = 108;
constexpr int CMD_CREATE = 109;
constexpr int CMD_OPEN_SCENARIO = 110;
constexpr int CMD_SAVE_SCENARIO = 111;
constexpr int CMD_SAVE_PICTURE = 112;
constexpr int CMD_SPEED_FASTEST = 113; // playback speeds: as fast as possible
constexpr int CMD_SPEED_1024 = 114;    // 1024, 128 and 32 frames per second
constexpr int CMD_SPEED_128 = 115;
constexpr int CMD_SPEED_32 = 116;
constexpr int CMD_FIT_ALL = 117;
constexpr int CMD_SPEED_FASTER = 118; // one step up or down the scale of playback speeds
constexpr int CMD_SPEED_SLOWER = 119;
// What each frame keeps at the view's centre: nothing, the heaviest body, the centre of mass.
constexpr int CMD_FOLLOW_OFF = 134;
constexpr int CMD_FOLLOW_HEAVIEST = 135;
constexpr int CMD_FOLLOW_CENTRE_OF_MASS = 136;
// Merge on Contact, a checked item.
constexpr int CMD_MERGE_ON_CONTACT = 130;
// Run Again: the same start placed again; New Run: Terminate and Create in one step.
constexpr int CMD_RUN_AGAIN = 126;
constexpr int CMD_NEW_RUN = 127;

// Dialogs, and the Setup dialog's seven edit fields (OK and Cancel are IDOK and IDCANCEL).
constexpr int DIALOG_SETUP = 2;
constexpr int DIALOG_ABOUT = 106;
constexpr int IDC_PARTICLE_TARGET = 101;
constexpr int IDC_SOFTENING_TERM = 102; // labelled "Accuracy"
constexpr int IDC_STEP_FACTOR = 103;    // labelled "Softening parameter"
constexpr int IDC_OUTPUT_INTERVAL = 104;
constexpr int IDC_DURATION = 105;
constexpr int IDC_MASS_SCALE = 1000;
constexpr int IDC_SPEED_SCALE = 1001;
// The About dialog's line with the program's version.
constexpr int IDC_ABOUT_VERSION = 1002;

// The toolbar's readout, the one toolbar control with an identifier (the boxes have none).
constexpr int IDC_READOUT = 1100;
