// Scenario files as the window opens them: only a regular file, found out without waiting, so
// that a named pipe with no writer or a device cannot hold the interface thread.
#pragma once

#include "model/scenario_file.h"

#include <string>

// Opens `path` without blocking and refuses anything but a regular file (after symbolic links)
// with a message that names the file and what it is; then reads and checks it as ReadScenario
// does, with the same size limit. On failure returns false with a message naming the file.
bool ReadRegularScenarioFile(const std::string& path, Scenario& scenario, std::string& error);
