/*
 * Translates a tune text in one pass into timed notes, rests and mode changes. parseMusicMacro
 * takes upper-cased characters from a Reader, updates its own copy of the settings as commands
 * arrive, and gives each note or rest a duration from the settings in force at that point. Items
 * and settings leave together in one result, so a text that fails anywhere yields neither, and the
 * caller's settings stay as they were.
 */
#include "console/music_macro.h"

#include <array>
#include <cctype>
#include <cmath>

namespace kw {

namespace {

constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;
constexpr int kNoteCount = 12 * (kHighestOctave + 1);
// Each dot makes a note half as long again, so enough of them make it last for ever (or
// overflow to infinity) and the tune would never end. A note or rest may last no longer than
// the longest tone, 65535 clock ticks of 1/18.2 s.
constexpr double kLongestItemSeconds = 65535 / 18.2;

// Semitones above C of each note letter, A to G.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    // The next character, upper-cased; 0 at the end.
    char next() {
        skipBlanks();
        if (pos_ >= text_.size()) return 0;
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
    }
    char peek() {
        skipBlanks();
        if (pos_ >= text_.size()) return 0;
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
    }
    // A decimal number if one follows; a very long one saturates so that it fails its range check.
    std::optional<int> number() {
        // Blanks are skipped before the first digit only: "L1 6" reads 1, and the 6 is then taken
        // as a command, which fails the text.
        skipBlanks();
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
            return std::nullopt;
        int value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            // Further digits are consumed but not added, which keeps value from overflowing:
            // 1234567 stops at 123456, still above the ranges asked for here.
            if (value < 100000) value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        return value;
    }
    int dots() {
        int count = 0;
        while (peek() == '.') {
            // peek has already moved pos_ past blanks and onto the dot, so this step consumes
            // exactly that dot, and "C. ." counts two.
            ++pos_;
            ++count;
        }
        return count;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<int> numberIn(Reader& in, int low, int high) {
    const auto value = in.number();
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

double lengthSeconds(const MusicSettings& s, int length, int dots) {
    // A whole note is four quarter notes, 4 x 60 / tempo seconds. At tempo 120 a length of 4 gives
    // 240 / 480 = 0.5 s, and one dot makes it 0.75 s.
    double seconds = 240.0 / (s.tempo * static_cast<double>(length));
    for (int i = 0; i < dots; ++i) seconds *= 1.5;
    return seconds;
}

MusicItem noteItem(const MusicSettings& s, int noteIndex, int length, int dots) {
    const double whole = lengthSeconds(s, length, dots);
    MusicItem item;
    item.kind = MusicItem::Kind::note;
    item.frequencyHz = musicNoteFrequencyHz(noteIndex);
    item.soundSeconds = whole * s.articulation;
    // The gap is what remains of the whole, so articulation never changes the tune's pace: 0.5 s
    // at 7/8 is 0.4375 s of sound and 0.0625 s of quiet.
    item.silenceSeconds = whole - item.soundSeconds;
    return item;
}

MusicItem restItem(const MusicSettings& s, int length, int dots) {
    MusicItem item;
    item.kind = MusicItem::Kind::rest;
    // Articulation does not apply to a rest: the full length goes into soundSeconds and
    // silenceSeconds stays 0.
    item.soundSeconds = lengthSeconds(s, length, dots);
    return item;
}

}  // namespace

int musicNoteFrequencyHz(int noteIndex) {
    // Whole hertz: the top octave is rounded from equal temperament on A = 440 Hz, and each
    // octave below halves the one above it, halves rounding up. This gives octave 5 its
    // familiar values (C 2093, C# 2218, ... B 3951).
    static const std::array<double, 12> topOctave = [] {
        std::array<double, 12> table{};
        for (int p = 0; p < 12; ++p) {
            // A of octave 2 has index 12 x 2 + 9 = 33. For the top A, p is 9, so the distance is
            // 72 + 9 - 33 = 48 semitones, four octaves up: 7040 Hz.
            const int semitonesFromA440 = 12 * kHighestOctave + p - 33;  // A of octave 2
            table[p] = std::nearbyint(440.0 * std::pow(2.0, semitonesFromA440 / 12.0));
        }
        return table;
    }();
    if (noteIndex < 0 || noteIndex >= kNoteCount) return 0;
    const int octave = noteIndex / 12;
    const double divisor = std::ldexp(1.0, kHighestOctave - octave);
    // Each octave is divided from the top one directly, and adding 0.5 before floor rounds halves
    // up: B is 7902 in octave 6, and in octave 4 it is 7902 / 4 = 1975.5, which becomes 1976.
    return static_cast<int>(std::floor(topOctave[noteIndex % 12] / divisor + 0.5));
}

std::optional<MusicTune> parseMusicMacro(std::string_view text, const MusicSettings& settings) {
    MusicTune tune;
    MusicSettings& s = tune.settings;
    s = settings;
    Reader in(text);
    while (!in.atEnd()) {
        const char c = in.next();
        switch (c) {
            case 'M': {
                // The second letter is required: at the end of the text next gives 0, which falls
                // to the default and fails the tune.
                switch (in.next()) {
                    case 'F':
                        tune.items.push_back({MusicItem::Kind::foreground});
                        break;
                    case 'B':
                        tune.items.push_back({MusicItem::Kind::background});
                        break;
                    case 'L':
                        s.articulation = 1.0;
                        break;
                    case 'N':
                        s.articulation = 7.0 / 8.0;
                        break;
                    case 'S':
                        s.articulation = 3.0 / 4.0;
                        break;
                    default:
                        return std::nullopt;
                }
                break;
            }
            case 'T': {
                const auto v = numberIn(in, 32, 255);
                if (!v) return std::nullopt;
                s.tempo = *v;
                break;
            }
            case 'L': {
                const auto v = numberIn(in, 1, 64);
                if (!v) return std::nullopt;
                s.defaultLength = *v;
                break;
            }
            case 'O': {
                const auto v = numberIn(in, kLowestOctave, kHighestOctave);
                if (!v) return std::nullopt;
                s.octave = *v;
                break;
            }
            case '<':
                // A step past either end of the range is ignored, whereas an O number out of range
                // fails the whole text.
                if (s.octave > kLowestOctave) --s.octave;
                break;
            case '>':
                if (s.octave < kHighestOctave) ++s.octave;
                break;
            case 'N': {
                // The notation's numbers lie one above the note index because 0 is taken by the
                // rest: N1 is index 0 and N84 is index 83.
                const auto v = numberIn(in, 0, kNoteCount);
                if (!v) return std::nullopt;
                const int dots = in.dots();
                if (*v == 0) tune.items.push_back(restItem(s, s.defaultLength, dots));
                else tune.items.push_back(noteItem(s, *v - 1, s.defaultLength, dots));
                break;
            }
            case 'P': {
                const auto v = numberIn(in, 1, 64);
                if (!v) return std::nullopt;
                tune.items.push_back(restItem(s, *v, in.dots()));
                break;
            }
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'E':
            case 'F':
            case 'G': {
                // The accidental is applied to the index, not the letter, so it can cross an
                // octave: B# in octave 3 is 36 + 11 + 1 = 48, the C of octave 4.
                int noteIndex = 12 * s.octave + kLetterSemitone[c - 'A'];
                const char accidental = in.peek();
                if (accidental == '#' || accidental == '+') {
                    in.next();
                    ++noteIndex;
                } else if (accidental == '-') {
                    in.next();
                    --noteIndex;
                }
                // C- of octave 0 and B# of octave 6 have no pitch in the notation's range.
                if (noteIndex < 0 || noteIndex >= kNoteCount) return std::nullopt;
                int length = s.defaultLength;
                // numberIn treats an absent number as a failure, so the digit is looked for first:
                // a plain C takes the default length, while C65 fails the text.
                if (std::isdigit(static_cast<unsigned char>(in.peek()))) {
                    const auto v = numberIn(in, 1, 64);
                    if (!v) return std::nullopt;
                    length = *v;
                }
                tune.items.push_back(noteItem(s, noteIndex, length, in.dots()));
                break;
            }
            default:
                return std::nullopt;
        }
        // A command adds at most one item, so looking at the last one after each command covers
        // them all.
        if (!tune.items.empty()) {
            const MusicItem& last = tune.items.back();
            // The negated form also rejects NaN: with enough dots the length becomes infinite, the
            // gap is then infinity minus infinity, and no comparison with the sum holds.
            if (!(last.soundSeconds + last.silenceSeconds <= kLongestItemSeconds))
                return std::nullopt;
        }
    }
    return tune;
}

}  // namespace kw
