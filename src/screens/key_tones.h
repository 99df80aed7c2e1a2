#pragma once
// The tones that answer keys, each named once: the key loop of the play page and the help and
// special pages answer a key they do not take with the same high blip.

#include "console/console.h"

namespace kw {

struct KeyTone {
    double frequencyHz;
    double durationTicks;
};

// A key that means nothing where it was typed (on the play page: one that is no character).
inline constexpr KeyTone kRejectedKeyTone{3000, 2.0};
// Every key the round took while the word goes on.
inline constexpr KeyTone kTakenKeyTone{50, 1.0};
// A miss, or an illegal entry.
inline constexpr KeyTone kMissTone{150, 3.0};

inline void soundKeyTone(Console& console, KeyTone tone) {
    console.tone(tone.frequencyHz, tone.durationTicks);
}

}  // namespace kw
