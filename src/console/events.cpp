/*
 * Plays a script of keys against a clock that moves only when a wait or a manual advance moves it.
 * Scripting calls append to one queue, and delivery takes from its front alone, so an entry that
 * is not yet due, or that needs an idle wait, holds back those behind it.
 */
#include "console/events.h"

#include <algorithm>
#include <cmath>

namespace kw {

void VirtualEvents::keyAt(double seconds, std::string pcForm) {
    lastScriptedAt_ = seconds;
    script_.push_back(Scripted{false, seconds, std::move(pcForm)});
    ended_ = false;
}

void VirtualEvents::keyAfter(double delaySeconds, std::string pcForm) {
    // With the last timed key at 5, the clock at 8 and a delay of 2, the key lands at 10, not 7.
    keyAt(std::max(lastScriptedAt_, now_) + delaySeconds, std::move(pcForm));
}

void VirtualEvents::keyWhenIdle(std::string pcForm) {
    script_.push_back(Scripted{true, 0, std::move(pcForm)});
    ended_ = false;
}

void VirtualEvents::typeWhenIdle(std::string_view characters) {
    for (char c : characters) keyWhenIdle(std::string(1, c));
}

double VirtualEvents::secondsSinceMidnight() {
    // Wraps past midnight: an offset of 86390 with 20 seconds elapsed gives 10.
    return std::fmod(midnightOffset_ + now_, 86400.0);
}

void VirtualEvents::deliverDue(KeyQueue& keys) {
    while (!script_.empty() && !script_.front().whenIdle && script_.front().at <= now_) {
        keys.push(script_.front().key);
        script_.pop_front();
    }
}

void VirtualEvents::collectKeys(KeyQueue& keys) {
    deliverDue(keys);
}

void VirtualEvents::waitUntil(double deadline, WakeOn wake, KeyQueue& keys) {
    deliverDue(keys);
    if (wake == WakeOn::idleKeyWait) {
        ++idleWaits_;
        if (script_.empty()) {
            ended_ = true;
            return;
        }
        if (script_.front().whenIdle) {
            keys.push(script_.front().key);
            script_.pop_front();
            return;
        }
        // Nothing happens until the next key: the virtual clock jumps straight to it.
        now_ = std::max(now_, script_.front().at);
        deliverDue(keys);
        return;
    }
    // A key scripted for an idle wait does not cut a pause short.
    if (wake != WakeOn::time && !script_.empty() && !script_.front().whenIdle &&
        script_.front().at <= deadline) {
        now_ = std::max(now_, script_.front().at);
        deliverDue(keys);
        return;
    }
    // Idle waits have returned by now, so their infinite deadline never reaches the clock.
    now_ = std::max(now_, deadline);
    deliverDue(keys);
}

}  // namespace kw
