// The program's own resources, made known to the platform layer at start-up.
#pragma once

// Registers the built-in bitmaps, icon, strings, menu and dialogs (once; calling again is
// harmless).
void RegisterProgramResources();
