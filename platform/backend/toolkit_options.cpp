// The toolkit's options that the program accepts on its command line: those its application
// object takes out of the arguments, on every platform plugin, and the X11 plugin's window
// options.
#include "platform/toolkit_options.h"

#include <cstring>
#include <string_view>

namespace {

const char* const OPTIONS_WITH_A_VALUE[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowtitle",    "title",
    "qwindowicon",     "icon",
    "session",         "style",
    "stylesheet",
};
const char* const OPTIONS_ALONE[] = {"reverse", "widgetcount", "testability", "qdevel"};
const char* const OPTIONS_WITH_AN_EQUALS_VALUE[] = {"style", "stylesheet", "qmljsdebugger"};

// The option's name without its dashes; empty when it does not start with one or two.
std::string_view NameOf(const char* argument) {
    std::string_view text = argument;
    if (text.size() < 2 || text[0] != '-') {
        return {};
    }
    text.remove_prefix(text[1] == '-' ? 2 : 1);
    return text;
}

template <size_t N>
bool Lists(const char* const (&names)[N], std::string_view name) {
    for (const char* listed : names) {
        if (name == listed) {
            return true;
        }
    }
    return false;
}

} // namespace

int ToolkitOptionLength(const char* argument) {
    std::string_view name = NameOf(argument);
    if (name.empty()) {
        return 0;
    }
    if (Lists(OPTIONS_WITH_A_VALUE, name)) {
        return 2;
    }
    if (Lists(OPTIONS_ALONE, name)) {
        return 1;
    }
    size_t equals = name.find('=');
    return equals != std::string_view::npos &&
                   Lists(OPTIONS_WITH_AN_EQUALS_VALUE, name.substr(0, equals))
               ? 1
               : 0;
}

bool IsToolkitPlatformOption(const char* argument) {
    return NameOf(argument) == "platform";
}
