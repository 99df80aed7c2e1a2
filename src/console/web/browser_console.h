#pragma once
// The browser's side of the console: the visible page as text in the page's DOM, keys from
// the page's keyboard events, the speaker's sounds on the WebAudio clock, and the word file
// fetched from the page's own folder. The page script (web/page.js) does the DOM and WebAudio
// work; these classes hand it what the console's models decide.
//
// Every wait returns control to the browser (Asyncify): the game's stack is put aside while
// the page goes on, so a waiting game neither freezes the tab nor spends processor time.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/events.h"
#include "console/speaker.h"
#include "console/speech.h"
#include "console/text_screen.h"
#include "console/word_files.h"

namespace kw::web {

// Time from the page's monotonic clock, keys from its keyboard events.
class BrowserEvents : public EventSource {
public:
    double now() override;
    double secondsSinceMidnight() override;
    void collectKeys(KeyQueue& keys) override;
    void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override;
    // The page asks for a new game (the player's own list came in): the game then meets the
    // end of its input at its next wait for a key, and returns.
    bool gameStopped() const override;
};

// Hands the browser a turn (its input, a frame) and goes on where it was.
void giveTurn();

// Whether the game ended because the page asked for a new one; the request is taken with it.
bool takeRestartRequest();

// The visible page as 25 row elements of 40 characters each. Only rows whose markup changed
// since the last call are handed to the page.
class BrowserDisplay : public Display {
public:
    void present(const TextScreen& screen) override;
    // The sentence goes to the page's live region, each part as text, the game's words in an
    // element marked with their language: nothing in it is ever read as markup.
    void announce(const Announcement& sentence, std::string_view gameLanguage) override;
    // The markup of one row of the visible page, with the cursor cell marked when it shows.
    static std::string rowMarkup(const TextScreen& screen, int row);

private:
    std::array<std::string, TextScreen::kRows> shown_{};
};

// Sounds go to the page, which schedules each on the WebAudio clock at its start time.
class BrowserSpeaker : public AudioSink {
public:
    void play(const SoundEvent& sound) override;
    // WebAudio plays a sound at the exact time it is given, if it has it before then; this
    // margin covers the page's timer, which may fire a few milliseconds late.
    double handOverLeadSeconds() const override { return 0.04; }
};

// Words said by the browser's own voices (speechSynthesis), when the page's toggle is on and the
// browser has a local voice for the language. The page schedules the word for its start time
// and says when it has ended, so the game asks again a little later while it is still heard.
class BrowserSpeech : public SpeechOutput {
public:
    bool say(std::string_view text, std::string_view languageCode, double startSeconds) override;
    std::optional<double> speakingUntil(double nowSeconds) override;
    void stop() override;
};

// Files fetched by name from the page's own folder. A fetch that fails gives the errno the
// console's error numbers know: 404 as a missing file, a network failure as a drive not ready.
class FetchedFiles : public FileSystem {
public:
    int open(const std::string& name, int& handle) override;
    int length(int handle, std::int64_t& bytes) override;
    int read(int handle, std::int64_t offset, std::span<std::uint8_t> into,
             std::size_t& got) override;
    void close(int handle) override;

private:
    std::map<int, std::vector<std::uint8_t>> files_;
    int nextHandle_ = 1;
};

}  // namespace kw::web
