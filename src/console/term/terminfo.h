// The terminal's terminfo entry, asked by capability name. The session reads the entry of the
// terminal it runs on through these; the benchmarks that compute the fewest bytes an update
// could take ask the same entry here, so that only this file includes the terminfo headers.
#pragma once

#include <string>

namespace kw::term::terminfo {

// Loads the entry of the named terminal; false when there is none.
bool load(const char* terminalName);

// How the entry of the terminal that TERM names was found.
enum class Lookup { found, hardCopy, unknown };
// Loads the entry of the terminal that TERM names, for the terminal on `fd`: its window size
// then stands for the entry's lines and columns.
Lookup loadFor(int fd);

// The string capability, or empty when the entry lacks it.
std::string text(const char* capability);
// The numeric capability, or 0 when the entry lacks it.
int number(const char* capability);
// Whether the entry has the boolean capability.
bool flag(const char* capability);
// The string capability with its parameters filled in, or empty when the entry lacks it.
std::string expanded(const char* capability, int first);
std::string expanded(const char* capability, int first, int second);

}  // namespace kw::term::terminfo
