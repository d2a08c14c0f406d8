// The program's own resources, made known to the platform layer at start-up.
#pragma once

// Registers the built-in bitmaps and icon (once; calling again is harmless).
void RegisterProgramResources();
