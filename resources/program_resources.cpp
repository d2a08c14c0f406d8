// The program's resource table: the embedded bitmap and icon files.
#include "resources/program_resources.h"

#include "resources/embedded_files.h"
#include "resources/program_tables.h"

// Collects the built-in tables and their counts into one record and hands it to the platform
// layer, on the first call only.
void RegisterProgramResources() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    ResourceTable table;
    table.bitmaps = embeddedBitmaps;
    table.bitmapCount = embeddedBitmapsCount;
    table.icons = embeddedIcons;
    table.iconCount = embeddedIconsCount;
    table.strings = ProgramStrings;
    table.stringCount = ProgramStringCount;
    table.menus = ProgramMenus;
    table.menuCount = ProgramMenuCount;
    table.dialogs = ProgramDialogs;
    table.dialogCount = ProgramDialogCount;
    // The record is local, but the arrays it points to last as long as the program.
    RegisterResourceTable(table);
}
