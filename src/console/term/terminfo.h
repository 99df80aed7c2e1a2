// The terminal's terminfo entry, asked by capability name. The presenter reads its strings
// through the session; the benchmarks that compute the fewest bytes an update could take ask
// the same entry here, so that only the terminal backend includes the terminfo headers.
#pragma once

#include <string>

namespace kw::term::terminfo {

// Loads the entry of the named terminal; false when there is none.
bool load(const char* terminalName);
// The string capability, or empty when the entry lacks it.
std::string text(const char* capability);
// The string capability with its parameters filled in, or empty when the entry lacks it.
std::string expanded(const char* capability, int first);
std::string expanded(const char* capability, int first, int second);

}  // namespace kw::term::terminfo
