// The toolkit's own command-line options, which PlatformStartup takes out of the arguments: known
// before the platform starts, so that a program can check its whole command line first, without
// a display.
#pragma once

// How many arguments, from `argument` on, make one of the toolkit's options: 1 for an option
// alone or with its value after '=', 2 for an option whose value is the next argument; 0 for
// anything else. One or two leading dashes.
int ToolkitOptionLength(const char* argument);

// Whether `argument` is the toolkit's option that names its platform (its value comes next).
bool IsToolkitPlatformOption(const char* argument);
