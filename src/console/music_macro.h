#pragma once
// The music macro notation as a pure translation: a tune text and the settings left by the tune
// before it go in, the notes, rests and mode changes it asks for come out. Nothing is played
// here; the speaker queues what comes out.

#include <optional>
#include <string_view>
#include <vector>

namespace kw {

// What a tune leaves behind for the next one: the notation's settings last from one tune to
// the next, as they did on the machines the notation comes from.
struct MusicSettings {
    int octave = 4;                   // 0 to 6
    int defaultLength = 4;            // 1 (whole note) to 64
    int tempo = 120;                  // quarter notes a minute, 32 to 255
    double articulation = 7.0 / 8.0;  // share of a note's length that sounds: 1, 7/8 or 3/4
    bool operator==(const MusicSettings&) const = default;
};

struct MusicItem {
    enum class Kind {
        note,        // frequencyHz sounds for soundSeconds, then silenceSeconds of quiet
        rest,        // soundSeconds of quiet
        foreground,  // MF: later calls wait for each sound before them to end
        background,  // MB: later calls only queue
    };
    Kind kind = Kind::rest;
    double frequencyHz = 0;
    double soundSeconds = 0;
    double silenceSeconds = 0;  // the articulation gap after a note; 0 in legato
    bool operator==(const MusicItem&) const = default;
};

struct MusicTune {
    std::vector<MusicItem> items;
    MusicSettings settings;  // the settings in force after the tune
};

// Translates a tune. Commands, in either case: MF MB ML MN MS, T n (32-255), L n (1-64),
// O n (0-6), < and >, N n (0-84, 0 a rest), P n (1-64), note letters A-G with # or + (sharp)
// or - (flat), an optional length (1-64) and dots (each makes the note half as long again).
// Blanks are skipped. A text that breaks any of these rules gives no tune at all.
std::optional<MusicTune> parseMusicMacro(std::string_view text, const MusicSettings& settings);

// The frequency of a note of the notation, 0 (C of octave 0) to 83 (B of octave 6), in whole
// hertz.
int musicNoteFrequencyHz(int noteIndex);

}  // namespace kw
