// The Merge on Contact menu item.
#include "shell/merge_on_contact.h"

#include "model/identifiers.h"
#include "model/simulation_settings.h"
#include "platform/resources.h"
#include "platform/window_api.h"

void ShowMergeOnContact(HMENU menu) {
    // Any nonzero setting counts as on, here and in the toggle.
    UINT mark = SimulationSettings.MergeOnContact != 0 ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(menu, static_cast<UINT>(CMD_MERGE_ON_CONTACT), MF_BYCOMMAND | mark);
}

void ToggleMergeOnContact(HWND mainWindow) {
    // Stored before the menu is updated, because ShowMergeOnContact reads the setting back to
    // choose the mark.
    SimulationSettings.MergeOnContact = SimulationSettings.MergeOnContact != 0 ? 0 : 1;
    ShowMergeOnContact(GetMenu(mainWindow));
}
