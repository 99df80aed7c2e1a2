/*
 * Characters, scan codes and PC forms all become keys in one bounded queue, which poll empties
 * from the front; a soft key's text is expanded when pushed, so a later reassignment leaves queued
 * keys unchanged.
 */
#include "console/keyboard.h"

namespace kw {

void KeyQueue::enqueue(Key key) {
    // Counted before the capacity check, so a pause notices a key even when the full queue drops
    // it.
    ++arrivals_;
    if (keys_.size() >= kCapacity) return;
    keys_.push_back(key);
}

void KeyQueue::pushCharacter(std::uint8_t code) {
    enqueue(Key::character(code));
}

void KeyQueue::pushExtended(std::uint8_t scanCode) {
    if (scanCode >= scan::kF1 && scanCode <= scan::kF10) {
        const std::string& text = softKeys_[scanCode - scan::kF1];
        if (!text.empty()) {
            for (char c : text) enqueue(Key::character(static_cast<std::uint8_t>(c)));
            return;
        }
    }
    enqueue(Key::extended(scanCode));
}

void KeyQueue::push(std::string_view pcForm) {
    if (pcForm.size() == 2 && pcForm[0] == '\0') {
        pushExtended(static_cast<std::uint8_t>(pcForm[1]));
    } else {
        for (char c : pcForm) pushCharacter(static_cast<std::uint8_t>(c));
    }
}

Key KeyQueue::poll() {
    if (keys_.empty()) return {};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool KeyQueue::assignSoftKey(int n, std::string_view text) {
    if (n < 1 || n > kSoftKeys) return false;
    softKeys_[n - 1] = std::string(text.substr(0, kSoftKeyLength));
    return true;
}

}  // namespace kw
