// The terminal byte decoder: sequences of the common terminals, UTF-8, the lone-Esc timeout,
// and junk that must never turn into letters.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace kw {
namespace {

std::vector<std::string> drain(KeyQueue& keys) {
    std::vector<std::string> out;
    for (std::string k = keys.poll().pcForm(); !k.empty(); k = keys.poll().pcForm())
        out.push_back(k);
    return out;
}

// Feeds everything at t = 0 and settles held bytes long after the timeout.
std::vector<std::string> decode(std::string_view bytes) {
    KeyDecoder decoder;
    KeyQueue keys;
    decoder.feed(bytes, 0.0, keys);
    decoder.tick(10.0, keys);
    return drain(keys);
}

std::string ext(std::uint8_t code) {
    return extendedKey(code);
}
const std::string kModified = extendedKey(scan::kModifiedKey);
std::string ch(int code) {
    return std::string(1, static_cast<char>(code));
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> keys;
};

TEST(KeyDecoder, DecodesTheKeysOfCommonTerminals) {
    const std::vector<Case> cases = {
        // Plain keys and the control keys the game knows.
        {"letters", "aZ1 ", {"a", "Z", "1", " "}},
        {"DEL and ^H are Backspace", "\x7f\x08", {ch(8), ch(8)}},
        {"CR is Enter, LF is Ctrl-J", "\r\n", {ch(13), ch(10)}},
        {"Tab", "\t", {ch(9)}},
        {"Ctrl with a letter is a key of its own",
         "\x01\x04\x11\x13\x1d\x1f",
         {ch(1), ch(4), ch(17), ch(19), ch(29), ch(31)}},
        {"Ctrl-Space sends no key", std::string("\0", 1), {}},
        // xterm, screen and tmux: CSI and SS3 forms.
        {"xterm PgUp PgDn", "\x1b[5~\x1b[6~", {ext(73), ext(81)}},
        {"SS3 F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"F5-F10",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
        {"F11 F12", "\x1b[23~\x1b[24~", {ext(133), ext(134)}},
        {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
        {"SS3 arrows", "\x1bOA\x1bOD", {ext(72), ext(75)}},
        {"Home End both forms",
         "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~",
         {ext(71), ext(79), ext(71), ext(79), ext(71), ext(79)}},
        {"Insert Delete", "\x1b[2~\x1b[3~", {ext(82), ext(83)}},
        {"Shift+Tab", "\x1b[Z", {ext(15)}},
        // A modifier makes another key of an extended key, never the plain one.
        {"Ctrl+Up, Shift+F1, Ctrl+PgDn, Alt+PgUp, Shift+Home",
         "\x1b[1;5A\x1b[1;2P\x1b[6;5~\x1b[5;3~\x1b[1;2H",
         {kModified, kModified, kModified, kModified, kModified}},
        {"a modifier of 1 is none", "\x1b[1;1A", {ext(72)}},
        {"SS3 with a modifier", "\x1bO2P\x1bO5A\x1bO1;5B", {kModified, kModified, kModified}},
        // The linux console and rxvt.
        {"linux F1 F5", "\x1b[[A\x1b[[E", {ext(59), ext(63)}},
        {"rxvt Home End, shifted and ctrl keys",
         "\x1b[7~\x1b[8~\x1b[5^\x1b[3$\x1b[5@\x1b[a\x1bOd",
         {ext(71), ext(79), kModified, kModified, kModified, kModified, kModified}},
        {"linux Shift+F1 and Shift+F8", "\x1b[25~\x1b[34~", {kModified, kModified}},
        {"keypad in application mode", "\x1bOM\x1bOq\x1bOk", {ch(13), "1", "+"}},
        // UTF-8 accents to CP437; what CP437 lacks is dropped.
        {"French accents",
         "\xc3\xa9\xc3\xa7\xc3\x87\xc3\xb9\xc3\xa0",
         {ch(130), ch(135), ch(128), ch(151), ch(133)}},
        {"not in CP437",
         "\xe2\x82\xac"
         "a\xf0\x9f\x98\x80",
         {"a"}},
        {"malformed UTF-8",
         "\xc3(\xff"
         "b\x80",
         {"(", "b"}},
        {"pictures of control codes are not those keys",
         "\xe2\x86\x90\xe2\x97\x98\xe2\x8c\x82\xe2\x98\xba",
         {}},
        // Unknown and broken sequences are swallowed whole.
        {"unknown CSI", "\x1b[99~\x1b[1;5Xa", {"a"}},
        {"mouse report", "\x1b[<0;12;7Mz", {"z"}},
        // Alt with a key is a two-character key, whatever the key.
        {"Alt+letter", "\x1bxy", {kModified, "y"}},
        {"Alt+Ctrl+A, Alt+Backspace", "\x1b\x01\x1b\x7f", {kModified, kModified}},
        {"Alt with a UTF-8 letter", "\x1b\xc3\xa9z", {kModified, "z"}},
        {"rxvt Alt+PgUp", "\x1b\x1b[5~", {kModified}},
        {"Alt+Esc, then Esc", "\x1b\x1b\x1b", {kModified, ch(27)}},
        {"Alt+[ alone", "\x1b[", {kModified}},
        {"sequence cut by a control byte", "\x1b[1;\r", {ch(13)}},
        {"cut short at the end", "\x1b[1;5", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, TerminalStringsFromTerminfoWin) {
    KeyDecoder decoder;
    KeyQueue keys;
    decoder.addSequence("\x1b[G", scan::kPageDown);  // no generic meaning
    decoder.addSequence("\x1b[5~", scan::kF12);      // overrides the generic one
    decoder.addSequence("x", scan::kF1);             // not an escape sequence: ignored
    decoder.feed("\x1b[G\x1b[5~x", 0, keys);
    EXPECT_EQ(drain(keys), (std::vector<std::string>{ext(81), ext(134), "x"}));
}

TEST(KeyDecoder, TerminalStringsSplitAcrossReadsWaitForTheirRest) {
    // The first part alone is junk to the generic rules (Alt with Esc, a sequence broken off by
    // a control byte, Alt with a letter); it must wait for the rest all the same.
    struct Split {
        std::string first, rest;
        std::vector<std::string> cutShort;  // the first part alone, once the timeout has passed
    };
    const std::vector<Split> splits = {{"\x1b\x1b", "x", {kModified, "a"}},  // Alt with Esc
                                       {"\x1b[\x01", "z", {ch(1), "a"}},
                                       {"\x1bO\x01", "z", {ch(1), "a"}},
                                       {"\x1bk", "1", {kModified, "a"}}};
    for (const auto& [first, rest, cutShort] : splits) {
        SCOPED_TRACE(::testing::PrintToString(first + rest));
        KeyDecoder decoder;
        KeyQueue keys;
        decoder.addSequence(first + rest, scan::kF11);
        decoder.feed(first, 1.0, keys);
        decoder.feed(rest, 1.005, keys);
        EXPECT_EQ(drain(keys), std::vector<std::string>{ext(133)});
        // Cut short, it is settled by the timeout as the generic rules say.
        decoder.feed(first, 2.0, keys);
        decoder.tick(2.1, keys);
        decoder.feed("a", 2.2, keys);
        EXPECT_EQ(drain(keys), cutShort);
    }

    // Of two strings where one begins the other, the longer wins when it comes whole, and the
    // shorter is taken once the timeout has passed without the rest.
    KeyDecoder decoder;
    KeyQueue keys;
    decoder.addSequence("\x1bx", scan::kF12);
    decoder.addSequence("\x1bx1", scan::kF11);
    decoder.feed("\x1bx", 1.0, keys);
    decoder.feed("1", 1.005, keys);
    decoder.feed("\x1bx", 2.0, keys);
    decoder.tick(2.1, keys);
    EXPECT_EQ(drain(keys), (std::vector<std::string>{ext(133), ext(134)}));
}

TEST(KeyDecoder, LoneEscAfterTheTimeoutOnly) {
    KeyDecoder decoder(0.025);
    KeyQueue keys;
    decoder.feed("\x1b", 1.000, keys);
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 1.025);
    decoder.tick(1.010, keys);
    EXPECT_TRUE(keys.empty()) << "Esc is held while a sequence may follow";
    decoder.tick(1.025, keys);
    EXPECT_EQ(drain(keys), std::vector<std::string>{ch(27)});
    EXPECT_FALSE(decoder.deadline().has_value());

    // Esc, a pause longer than the timeout, then a letter: two keys.
    decoder.feed("\x1b", 2.0, keys);
    decoder.feed("a", 2.1, keys);
    EXPECT_EQ(drain(keys), (std::vector<std::string>{ch(27), "a"}));

    // Two lone Esc presses a while apart.
    decoder.feed("\x1b", 3.0, keys);
    decoder.tick(3.05, keys);
    decoder.feed("\x1b", 3.1, keys);
    decoder.tick(3.2, keys);
    EXPECT_EQ(drain(keys), (std::vector<std::string>{ch(27), ch(27)}));
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
    const std::vector<std::vector<std::string>> splits = {
        {"\x1b", "[5~"}, {"\x1b[", "5", "~"}, {"\x1bO", "P"}, {"\x1b[1;", "5A"}, {"\xc3", "\xa9"},
    };
    const std::vector<std::string> expected = {ext(73), ext(73), ext(59), kModified, ch(130)};
    for (std::size_t i = 0; i < splits.size(); ++i) {
        KeyDecoder decoder;
        KeyQueue keys;
        double t = 0;
        for (const std::string& part : splits[i]) {
            decoder.feed(part, t, keys);
            t += 0.005;  // well inside the timeout
        }
        EXPECT_EQ(drain(keys), std::vector<std::string>{expected[i]}) << "split " << i;
    }
}

TEST(KeyDecoder, HeldBytesThatTimeOutAreDroppedNotTyped) {
    KeyDecoder decoder(0.025);
    KeyQueue keys;
    decoder.feed("\x1b[1", 0.0, keys);
    decoder.tick(0.1, keys);
    decoder.feed("5~", 0.2, keys);  // the rest arriving far too late is plain text
    EXPECT_EQ(drain(keys), (std::vector<std::string>{"5", "~"}));
    // A sequence that grows too long without its final byte is junk, dropped at once.
    decoder.feed("\x1b[" + std::string(40, '1'), 0.5, keys);
    decoder.feed("q", 0.501, keys);
    EXPECT_EQ(drain(keys), std::vector<std::string>{"q"});
    decoder.feed("\xe2\x94", 1.0, keys);
    decoder.tick(1.1, keys);
    EXPECT_TRUE(keys.empty());
}

TEST(KeyDecoder, RandomBytesNeverStickOrCrash) {
    // Whatever arrives, the decoder holds back at most one unfinished sequence, settles it on
    // time, and then decodes normally again.
    std::uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    KeyDecoder decoder;
    KeyQueue keys;
    double t = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int n = 1 + static_cast<int>(next() % 8);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t r = next() >> 8;
            bytes.push_back(r % 4 == 0 ? '\x1b' : static_cast<char>(r & 0xff));
        }
        decoder.feed(bytes, t, keys);
        // The session acts on every signal key as soon as it is met.
        while (decoder.takeSignal()) decoder.tick(t, keys);
        t += 0.001;
        keys.clear();
    }
    decoder.tick(t + 1, keys);
    EXPECT_FALSE(decoder.deadline().has_value());
    keys.clear();
    decoder.feed("ok", t + 2, keys);
    EXPECT_EQ(drain(keys), (std::vector<std::string>{"o", "k"}));
}

TEST(KeyDecoder, SignalKeysAreHandedOverInTheirPlaceNotTyped) {
    KeyDecoder decoder;
    KeyQueue keys;
    decoder.feed(
        "a\x03"
        "b\x1c\x1a"
        "c",
        0, keys);
    EXPECT_EQ(drain(keys), std::vector<std::string>{"a"});
    EXPECT_EQ(decoder.takeSignal(), SignalKey::interrupt);
    EXPECT_EQ(decoder.takeSignal(), std::nullopt);
    decoder.tick(0, keys);
    EXPECT_EQ(drain(keys), std::vector<std::string>{"b"});
    EXPECT_EQ(decoder.takeSignal(), SignalKey::quit);
    decoder.tick(0, keys);
    EXPECT_EQ(decoder.takeSignal(), SignalKey::suspend);
    decoder.tick(0, keys);
    EXPECT_EQ(drain(keys), std::vector<std::string>{"c"});

    // Alt held with Ctrl-C still interrupts; the Alt is lost, not sent as a key.
    decoder.feed("\x1b\x03", 1, keys);
    EXPECT_EQ(decoder.takeSignal(), SignalKey::interrupt);
    EXPECT_TRUE(keys.empty());

    // The terminal's own settings: interrupt on Ctrl-K, and no suspend key at all.
    decoder.setSignalByte(SignalKey::interrupt, 0x0b);
    decoder.setSignalByte(SignalKey::suspend, std::nullopt);
    decoder.feed("\x03\x1a\x0b", 2, keys);
    EXPECT_EQ(drain(keys), (std::vector<std::string>{ch(3), ch(26)}));
    EXPECT_EQ(decoder.takeSignal(), SignalKey::interrupt);
}

TEST(KeyDecoder, TypableCodesAreExactlyThoseAKeyGivesAsALetter) {
    struct Typable {
        int code;
        bool typable;
    };
    const std::vector<Typable> table = {
        {'a', true}, {'Z', true}, {' ', true}, {13, true},  {10, true},  {1, true},    {17, true},
        {31, true},  {126, true}, {128, true}, {130, true}, {255, true}, {0, false},   {8, false},
        {9, false},  {27, false}, {3, false},  {26, false}, {28, false}, {127, false},
    };
    for (const Typable& t : table)
        EXPECT_EQ(isTypableCode(static_cast<std::uint8_t>(t.code)), t.typable) << t.code;

    // Against the decoder itself: every byte sent alone and every CP437 glyph sent as UTF-8.
    // A code is typable exactly when one of them gives it and it is not Backspace, Tab or Esc.
    std::array<bool, 256> given{};
    KeyDecoder decoder;
    KeyQueue keys;
    double t = 0;
    auto send = [&](const std::string& bytes) {
        decoder.feed(bytes, t, keys);
        decoder.tick(t += 1, keys);
        while (decoder.takeSignal()) decoder.tick(t, keys);
        for (const std::string& k : drain(keys))
            if (k.size() == 1) given[static_cast<std::uint8_t>(k[0])] = true;
    };
    for (int b = 0; b < 256; ++b) {
        send(std::string(1, static_cast<char>(b)));
        std::string utf8;
        cp437::appendUtf8(utf8, cp437::toUnicode(static_cast<std::uint8_t>(b)));
        send(utf8);
    }
    for (int code = 0; code < 256; ++code) {
        const bool command = code == 8 || code == 9 || code == 27;
        EXPECT_EQ(isTypableCode(static_cast<std::uint8_t>(code)), given[code] && !command) << code;
    }
}

TEST(KeyDecoder, FunctionKeyTextsComeOneCharacterPerPoll) {
    KeyDecoder decoder;
    KeyQueue keys;
    keys.assignSoftKey(1, "\x85");  // à
    keys.assignSoftKey(2, "ab");
    decoder.feed("\x1bOP\x1bOQz\x1b[21~", 0, keys);
    EXPECT_EQ(drain(keys), (std::vector<std::string>{ch(0x85), "a", "b", "z", ext(68)}));
}

}  // namespace
}  // namespace kw
