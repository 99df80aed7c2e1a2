#pragma once
// The console the game talks to: the text screen and keyboard, the speaker, the clock, random
// numbers and the word file, with one error path. It owns the pure models and reaches the
// outside world only through the backends it is given.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/announcement.h"
#include "console/errors.h"
#include "console/events.h"
#include "console/keyboard.h"
#include "console/random.h"
#include "console/speaker.h"
#include "console/speech.h"
#include "console/text_screen.h"
#include "console/word_files.h"

namespace kw {

// What a game returns when it was stopped from outside before it ended by itself: a test's
// script of keys has run out, or the browser's page has asked for a new game.
constexpr int kGameStoppedStatus = -1;

struct ConsoleBackends {
    EventSource& events;
    AudioSink& audio;
    FileSystem& files;
    RandomSource& random;
    Display* display = nullptr;  // none in tests: they read the page model
    // None unless the player asked for the words to be spoken: the game then plays exactly as
    // it does without a voice.
    SpeechOutput* speech = nullptr;
};

class Console : private Timeline {
public:
    explicit Console(ConsoleBackends backends);

    // Text screen and keyboard. An argument out of range reports error number 5 once and the
    // call does nothing (a retry could never succeed).
    void setTextWidth(int columns);
    void selectPages(int active, int visible);
    void clearPage();
    void hideSoftKeyLine();
    void moveCursor(int row, int column);
    void setCursorVisible(bool visible);
    void setCursorShape(int firstLine, int lastLine);
    void setColour(int foreground, int background);
    void setForeground(int foreground);
    void write(std::string_view text);
    void writeLine(std::string_view text);
    // `write` for texts from the word file: every code is shown as its glyph, 13 included.
    void writeGlyphs(std::string_view text);
    void writeScore(float value);
    void tabTo(int column);
    int cursorRow() const;
    int cursorColumn() const;
    int cellChar(int row, int column);
    void assignSoftKey(int n, std::string_view text);
    // Never waits for a key: empty text when none waits. A poll loop that keeps finding none
    // gives the processor away until a key comes, so a key is still taken up at once.
    Key pollKey();
    // Polls until a key comes; the game's stop when none ever will.
    Key waitForKey();
    bool gameStopped() const { return events_.gameStopped(); }

    // Sound, time, random numbers and files.
    void tone(double frequencyHz, double durationTicks);
    void playTune(std::string_view tune);
    int tuneNotesPending();
    void beep();
    // n seconds (18 n + round(n / 5) clock ticks), ended early by a key pressed meanwhile;
    // the key stays queued. While a word is being said the pause lasts until it has been said;
    // a key ends both.
    void pause(int seconds);
    // Says a word of the word file (CP437) in the language of the code once the sounds queued
    // so far have ended. Nothing without a voice.
    void speak(std::string_view word, std::string_view languageCode);
    double clockSeconds();
    void reseed(double value);
    float random();
    void openWordFile(const std::string& name, int file, int recordLength);
    std::int64_t fileLength(int file);
    void readWordRecord(int file, std::int64_t n);
    // Several records in one read: see WordFiles::readWordRecords.
    void readWordRecords(int file, std::int64_t first, std::span<std::uint8_t> into);
    std::span<const std::uint8_t> wordRecordBuffer(int file) const;

    // Says what the screen shows in a sentence for a screen reader, through the display; the
    // parts in the game's language are marked with the language set here ("fr").
    void announce(const Announcement& sentence);
    void setGameLanguage(std::string_view code) { gameLanguage_ = code; }

    // The seams, for start-up, the presenter and tests.
    ErrorChannel& errors() { return errors_; }
    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }
    KeyQueue& keys() { return keys_; }
    Speaker& speaker() { return speaker_; }
    EventSource& events() { return events_; }
    // Shows the visible page now (the console does it itself before every wait).
    void present();

private:
    double now() override { return events_.now(); }
    void waitUntil(double deadline, WakeOn wake) override;
    // The wait of a poll loop that keeps finding no key: until a key comes, or the speaker
    // next needs to be looked at.
    void waitIdleForKey();
    void check(bool ok) {
        if (!ok) errors_.reportOnce(kIllegalArgument);
    }

    EventSource& events_;
    AudioSink& audio_;
    SpeechOutput* speech_;
    RandomSource& random_;
    Display* display_;
    ErrorChannel errors_;
    TextScreen screen_;
    KeyQueue keys_;
    Speaker speaker_;
    WordFiles files_;
    std::string gameLanguage_;
    std::uint64_t presentedVersion_ = 0;
    int emptyPolls_ = 0;
};

}  // namespace kw
