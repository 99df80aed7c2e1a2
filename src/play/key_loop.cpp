#include "play/key_loop.h"

#include "play/spoken_play.h"
#include "screens/closing_screen.h"
#include "screens/help_pages.h"
#include "screens/key_tones.h"
#include "screens/play_page.h"
#include "screens/special_page.h"
#include "screens/spoken_pages.h"

namespace kw {

namespace {

constexpr int kIllegalNoticeSeconds = 1;

}  // namespace

void drainKeys(Console& console) {
    // Polls only while a key waits: an empty poll right after another one would make the
    // console wait for the next key, and a drain must never wait (nor swallow that key).
    for (;;) {
        console.events().collectKeys(console.keys());
        if (console.keys().empty()) return;
        console.pollKey();
    }
}

KeyAction keyActionFor(const Key& key) {
    if (key.isExtended(scan::kPageUp)) return KeyAction::showHelp;
    if (key.isExtended(scan::kPageDown)) return KeyAction::showSpecialPage;
    if (key.isCharacter(kEscapeCode)) return KeyAction::quit;
    return KeyAction::judge;
}

WordOutcome KeyLoop::runKeyLoop(Round& round, int firstBoxColour) {
    for (;;) {
        const Key key = c_.pollKey();
        // An empty poll goes straight back to polling; the console gives the processor away
        // when polls keep finding nothing.
        if (key.isNone()) continue;
        if (key.isGameStop()) return WordOutcome::gameStopped;

        switch (keyActionFor(key)) {
            case KeyAction::showHelp:
                views_.help.showHelp();
                continue;
            case KeyAction::showSpecialPage:
                views_.special.showSpecialPage();
                continue;
            case KeyAction::quit:
                c_.announce(spoken::closing(views_.playPage.gameScore));
                if (views_.closing.showClosingScreen() == kGameStoppedStatus)
                    return WordOutcome::gameStopped;
                return WordOutcome::quit;
            case KeyAction::judge:
                break;
        }

        const Judgement judgement = round.judge(key);
        if (judgement.verdict == Verdict::rejected) {
            soundKeyTone(c_, kRejectedKeyTone);
            drainKeys(c_);
            continue;
        }
        views_.playPage.echoKey(static_cast<char>(key.code));
        if (const auto said = spoken::judgedKey(judgement, round)) c_.announce(*said);
        showJudgement(judgement);
        if (judgement.outcome == RoundOutcome::lost) return WordOutcome::lost;
        if (judgement.outcome == RoundOutcome::solved) {
            views_.playPage.redrawTypedLettersBox(round.placedLetters(), firstBoxColour);
            return WordOutcome::solved;
        }
        views_.playPage.showTypedLetters(round.placedLetters(), firstBoxColour);
        soundKeyTone(c_, kTakenKeyTone);
    }
}

void KeyLoop::showJudgement(const Judgement& judgement) {
    PlayPageView& page = views_.playPage;
    switch (judgement.verdict) {
        case Verdict::correct:
            page.showDrop(judgement.position, judgement.letter);
            return;
        case Verdict::illegalEntry:
            c_.beep();
            page.showIllegalEntry();
            c_.pause(kIllegalNoticeSeconds);
            page.clearIllegalEntry();
            break;
        case Verdict::wrong:
            page.showWrongLetter(judgement.letter, judgement.wrongPositions);
            break;
        case Verdict::outOfTurn:
        case Verdict::rejected:
            break;
    }
    // Every miss, and an illegal entry too, shows WORD% again and sounds the low tone; keys
    // typed meanwhile are thrown away.
    page.showWordScore(judgement.wordScore);
    soundKeyTone(c_, kMissTone);
    drainKeys(c_);
}

}  // namespace kw
