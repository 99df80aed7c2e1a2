#pragma once
// Points stdout and stderr at /dev/null for its lifetime. The libraries loaded at run time (the
// sound libraries SDL brings in, the speech synthesiser) print their complaints straight to the
// descriptors (ALSA prints several lines when no card opens), which would land on the game's
// screen. Those loads run on threads of their own, so the hush is counted: the descriptors are
// given back when the last one that hushed them is done, never while another still needs it.

namespace kw::term {

class QuietOutput {
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;
};

}  // namespace kw::term
