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

Lookup loadFor(int fd) {
    // setupterm's verdict when it fails: 1 for a hard-copy terminal, 0 for one that is not in
    // the database.
    int verdict = 0;
    if (setupterm(nullptr, fd, &verdict) == 0) return Lookup::found;
    return verdict == 1 ? Lookup::hardCopy : Lookup::unknown;
}

std::string text(const char* capability) {
    const char* value = tigetstr(const_cast<char*>(capability));
    // curses marks a capability that is not a string with the pointer (char*)-1.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

int number(const char* capability) {
    // curses answers -1 for a capability the entry lacks, -2 for one that is not a number.
    const int value = tigetnum(const_cast<char*>(capability));
    return value > 0 ? value : 0;
}

bool flag(const char* capability) {
    return tigetflag(const_cast<char*>(capability)) > 0;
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
