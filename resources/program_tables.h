// The program's string table, menu and dialog templates, as the layer's resource tables.
#pragma once

#include "platform/resources.h"

extern const StringResource ProgramStrings[];
extern const SIZE_T ProgramStringCount;
extern const MenuResource ProgramMenus[];
extern const SIZE_T ProgramMenuCount;
extern const DialogTemplate ProgramDialogs[];
extern const SIZE_T ProgramDialogCount;
