#include "console/console.h"

#include <algorithm>
#include <cmath>

#include "console/cp437.h"

namespace kw {

Console::Console(ConsoleBackends b)
    : events_(b.events),
      audio_(b.audio),
      speech_(b.speech),
      random_(b.random),
      display_(b.display),
      speaker_(*this, b.audio),
      files_(b.files, errors_) {}

void Console::setTextWidth(int columns) {
    check(screen_.setTextWidth(columns));
}
void Console::selectPages(int active, int visible) {
    check(screen_.selectPages(active, visible));
}
void Console::clearPage() {
    screen_.clearPage();
}
void Console::hideSoftKeyLine() {
    screen_.hideSoftKeyLine();
}
void Console::moveCursor(int row, int column) {
    check(screen_.moveCursor(row, column));
}
void Console::setCursorVisible(bool visible) {
    screen_.setCursorVisible(visible);
}
void Console::setCursorShape(int first, int last) {
    check(screen_.setCursorShape(first, last));
}
void Console::setColour(int fg, int bg) {
    check(screen_.setColour(fg, bg));
}
void Console::setForeground(int fg) {
    check(screen_.setForeground(fg));
}
void Console::write(std::string_view text) {
    screen_.write(text);
}
void Console::writeLine(std::string_view text) {
    screen_.writeLine(text);
}
void Console::writeGlyphs(std::string_view text) {
    screen_.writeGlyphs(text);
}
void Console::writeScore(float value) {
    screen_.writeScore(value);
}
void Console::tabTo(int column) {
    check(screen_.tabTo(column));
}
int Console::cursorRow() const {
    return screen_.cursorRow();
}
int Console::cursorColumn() const {
    return screen_.cursorColumn();
}

int Console::cellChar(int row, int column) {
    const int code = screen_.cellChar(row, column);
    if (code < 0) {
        errors_.reportOnce(kIllegalArgument);
        return 32;
    }
    return code;
}

void Console::assignSoftKey(int n, std::string_view text) {
    check(keys_.assignSoftKey(n, text));
}

void Console::announce(const Announcement& sentence) {
    if (display_) display_->announce(sentence, gameLanguage_);
}

void Console::present() {
    if (display_ && screen_.version() != presentedVersion_) {
        display_->present(screen_);
        presentedVersion_ = screen_.version();
    }
}

void Console::waitUntil(double deadline, WakeOn wake) {
    present();
    audio_.idle(events_.now());
    events_.waitUntil(deadline, wake, keys_);
}

void Console::waitIdleForKey() {
    present();
    audio_.idle(events_.now());
    // Signals and resizes wake the wait by themselves, so only the speaker can need it to end
    // without a key: to pause or close its device. With nothing due the game sleeps until a
    // key comes, and costs the processor nothing meanwhile.
    const double deadline = audio_.nextIdleDue().value_or(kNoDeadline);
    events_.waitUntil(deadline, WakeOn::idleKeyWait, keys_);
}

Key Console::pollKey() {
    events_.collectKeys(keys_);
    if (keys_.empty()) {
        // The first empty poll answers at once, so emptying the queue costs nothing; a loop
        // that polls again and again waits here for the next key instead of spinning.
        if (++emptyPolls_ >= 2) waitIdleForKey();
        if (keys_.empty()) {
            present();
            if (events_.gameStopped()) return Key::gameStop();
            return {};
        }
    }
    emptyPolls_ = 0;
    return keys_.poll();
}

Key Console::waitForKey() {
    Key key;
    do {
        key = pollKey();
    } while (key.isNone());
    return key;
}

// A sound after a quiet spell may first have to open the audio device, which takes longer than
// drawing: the screen is brought up to date before, so the answer to a key is never held up.
void Console::tone(double frequencyHz, double durationTicks) {
    present();
    check(speaker_.tone(frequencyHz, durationTicks));
}
void Console::playTune(std::string_view tune) {
    present();
    check(speaker_.playTune(tune));
}
int Console::tuneNotesPending() {
    return speaker_.tuneNotesPending();
}
void Console::beep() {
    present();
    speaker_.beep();
}

void Console::pause(int seconds) {
    if (seconds <= 0) return;
    const double ticks = 18.0 * seconds + std::nearbyint(seconds / 5.0);
    const double deadline = events_.now() + ticks * Speaker::kTickSeconds;
    // What the terminal delivered before the pause is taken in first, and only then counted:
    // a key typed just before it was not pressed during it, and must not end it at once.
    events_.collectKeys(keys_);
    const std::uint64_t arrivalsBefore = keys_.arrivals();
    while (keys_.arrivals() == arrivalsBefore && events_.now() < deadline)
        waitUntil(deadline, WakeOn::keyOrTime);
    if (speech_ == nullptr) return;
    // The pause ends at the later of its own end and the end of the word being said, so that
    // what comes next never cuts the word off.
    while (keys_.arrivals() == arrivalsBefore) {
        const auto until = speech_->speakingUntil(events_.now());
        if (!until) return;
        waitUntil(*until, WakeOn::keyOrTime);
    }
    speech_->stop();
}

void Console::speak(std::string_view word, std::string_view languageCode) {
    if (speech_ == nullptr) return;
    present();
    const double start = std::max(events_.now(), speaker_.soundsEndAt());
    speech_->say(cp437::toUtf8(word), languageCode, start);
}

double Console::clockSeconds() {
    return std::floor(events_.secondsSinceMidnight() * 100.0) / 100.0;
}

void Console::reseed(double value) {
    random_.reseed(value);
}
float Console::random() {
    return random_.random();
}

void Console::openWordFile(const std::string& name, int file, int recordLength) {
    files_.openWordFile(name, file, recordLength);
}
std::int64_t Console::fileLength(int file) {
    return files_.fileLength(file);
}
void Console::readWordRecord(int file, std::int64_t n) {
    files_.readWordRecord(file, n);
}
void Console::readWordRecords(int file, std::int64_t first, std::span<std::uint8_t> into) {
    files_.readWordRecords(file, first, into);
}
std::span<const std::uint8_t> Console::wordRecordBuffer(int file) const {
    return files_.wordRecordBuffer(file);
}

}  // namespace kw
