#pragma once
// What the terminal's terminfo entry tells the session: whether the game can run on it at
// all, the strings the presenter draws with, and the byte sequences of its keys.

#include <optional>

#include "console/key_decoder.h"
#include "console/term/presenter.h"
#include "console/term/terminal.h"

namespace kw::term {

// Looks the terminal up before anything is sent to it or changed, so that a refusal leaves it
// untouched.
std::optional<SetUpFailure> lookUpTerminal();

// The strings of the loaded entry that the presenter draws with.
TerminalStrings readTerminalStrings();

// Teaches the decoder the sequences the loaded entry gives for the function keys, the arrows
// and the paging keys.
void addTerminfoKeys(KeyDecoder& decoder);

}  // namespace kw::term
