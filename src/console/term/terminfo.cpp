#include "console/term/terminfo.h"

// After our own headers: term.h names every capability as a macro.
#include <term.h>
#undef lines
#undef columns

namespace kw::term::terminfo {

bool load(const char* terminalName) {
    int verdict = 0;
    return setupterm(const_cast<char*>(terminalName), -1, &verdict) == 0;
}

std::string text(const char* capability) {
    const char* value = tigetstr(const_cast<char*>(capability));
    // curses marks a capability that is not a string with the pointer (char*)-1.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

std::string expanded(const char* capability, int first) {
    const std::string pattern = text(capability);
    if (pattern.empty()) return {};
    const char* value = tiparm(pattern.c_str(), first);
    return value != nullptr ? value : "";
}

std::string expanded(const char* capability, int first, int second) {
    const std::string pattern = text(capability);
    if (pattern.empty()) return {};
    const char* value = tiparm(pattern.c_str(), first, second);
    return value != nullptr ? value : "";
}

}  // namespace kw::term::terminfo
