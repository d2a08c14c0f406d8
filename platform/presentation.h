// Presentation of window pixels; started once by the platform's start-up.
#pragma once

void StartPresentation();
