/*
 * Checks how music macro text becomes a list of notes, rests and mode changes. Each test parses a
 * string from given settings and compares the resulting items with hand-worked frequencies and
 * durations. The parse result is optional: it is empty for malformed text, and otherwise holds
 * both the items and the settings left at the end, which a caller passes to the next parse to
 * carry them on.
 */
#include "console/music_macro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kw {
namespace {

using Kind = MusicItem::Kind;

MusicItem note(double hz, double sound, double silence) {
    return MusicItem{Kind::note, hz, sound, silence};
}
// A rest keeps its whole length in the sounding field and leaves the silence at zero, so
// articulation never splits it.
MusicItem rest(double seconds) {
    return MusicItem{Kind::rest, 0, seconds, 0};
}

void expectItems(const std::vector<MusicItem>& actual, const std::vector<MusicItem>& expected,
                 const std::string& text) {
    // A fatal failure here leaves only this helper, which is enough to keep the loop from indexing
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << text;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(text + " item " + std::to_string(i));
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].frequencyHz, expected[i].frequencyHz);
        EXPECT_NEAR(actual[i].soundSeconds, expected[i].soundSeconds, 1e-12);
        EXPECT_NEAR(actual[i].silenceSeconds, expected[i].silenceSeconds, 1e-12);
    }
}

TEST(MusicMacro, CelebrationTuneInEitherCase) {
    const std::vector<int> hz = {2093, 2218, 2350, 2489, 2637, 2794,
                                 2960, 3136, 3323, 3520, 3730, 3951};
    // A whole note is four beats, 240 / tempo seconds, so a 64th at tempo 255 lasts about 0.0147
    // s. ML leaves no gap, hence the zero silence below.
    const double length = 240.0 / (255.0 * 64.0);
    std::vector<MusicItem> expected = {MusicItem{Kind::background}};
    for (int f : hz) expected.push_back(note(f, length, 0));

    for (std::string text : {"MBt255MLL64O5CC#DD#EFF#GG#AA#B", "mbt255mll64o5cc#dd#eff#gg#aa#b",
                             "MBT255MLL64O5CC#DD#EFF#GG#AA#B"}) {
        const auto tune = parseMusicMacro(text, MusicSettings{});
        ASSERT_TRUE(tune) << text;
        expectItems(tune->items, expected, text);
        EXPECT_EQ(tune->settings, (MusicSettings{5, 64, 255, 1.0})) << text;
    }
}

// Starting from the default settings: octave 4, quarter notes, tempo 120 (a quarter note lasts
// half a second), normal articulation (7/8 sounds, 1/8 quiet).
TEST(MusicMacro, CommandsTranslate) {
    struct Case {
        std::string text;
        std::vector<MusicItem> items;
    };
    // Each dot multiplies the length by 1.5 rather than adding ever smaller parts: "C.." lasts 0.5
    // * 2.25 = 1.125 s, split 7/8 and 1/8 into 0.984375 and 0.140625. Octave steps stop at the
    // ends, so "O0<C" stays at 65 Hz.
    const std::vector<Case> cases = {
        // Pitch: letters, accidentals, octaves, note numbers.
        {"C", {note(1047, 0.4375, 0.0625)}},
        {"A", {note(1760, 0.4375, 0.0625)}},
        {"C# C+ D-",
         {note(1109, 0.4375, 0.0625), note(1109, 0.4375, 0.0625), note(1109, 0.4375, 0.0625)}},
        {"O2A", {note(440, 0.4375, 0.0625)}},
        {"O0C", {note(65, 0.4375, 0.0625)}},
        {"O4>C<<C", {note(2093, 0.4375, 0.0625), note(523, 0.4375, 0.0625)}},
        {"O0<C O6>C", {note(65, 0.4375, 0.0625), note(4186, 0.4375, 0.0625)}},
        {"N1N84", {note(65, 0.4375, 0.0625), note(7902, 0.4375, 0.0625)}},
        // Lengths, dots and rests.
        {"C8", {note(1047, 0.21875, 0.03125)}},
        {"L2C", {note(1047, 0.875, 0.125)}},
        {"C.", {note(1047, 0.65625, 0.09375)}},
        {"C..", {note(1047, 0.984375, 0.140625)}},
        {"T60C", {note(1047, 0.875, 0.125)}},
        {"N0", {rest(0.5)}},
        {"P8P2.", {rest(0.25), rest(1.5)}},
        // The longest rest: a whole note at the slowest tempo with fifteen dots.
        {"T32P1...............", {rest(7.5 * 14348907.0 / 32768.0)}},
        // Articulation.
        {"MLC", {note(1047, 0.5, 0)}},
        {"MSC", {note(1047, 0.375, 0.125)}},
        {"MLMNC", {note(1047, 0.4375, 0.0625)}},
        // Modes.
        {"MFMB", {MusicItem{Kind::foreground}, MusicItem{Kind::background}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto tune = parseMusicMacro(c.text, MusicSettings{});
        ASSERT_TRUE(tune) << c.text;
        expectItems(tune->items, c.items, c.text);
    }
}

TEST(MusicMacro, MalformedTextGivesNoTune) {
    for (const std::string& text : std::vector<std::string>{
             "X", "M", "MX", "T", "T31", "T256", "L0", "L65", "O7", "O", "N85", "N", "P0", "P65",
             "P", "C0", "C65", "O0C-", "O6B#", "CC#X", "T99999999999999999999",
             // Notes and rests longer than the longest tone, up to infinity.
             "T32L1C" + std::string(16, '.'), "P1" + std::string(2000, '.'),
             "N1" + std::string(2000, '.')}) {
        EXPECT_FALSE(parseMusicMacro(text, MusicSettings{})) << text;
    }
}

TEST(MusicMacro, SettingsCarryIntoTheNextTune) {
    const auto first = parseMusicMacro("O2L8T60MS", MusicSettings{});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->items.empty());
    const auto second = parseMusicMacro("A", first->settings);
    ASSERT_TRUE(second);
    // An eighth at tempo 60 lasts 240 / 60 / 8 = 0.5 s, and MS sounds three quarters of it.
    expectItems(second->items, {note(440, 0.375, 0.125)}, "A after O2L8T60MS");
}

}  // namespace
}  // namespace kw
