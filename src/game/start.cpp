// Start-up: the language, the function keys, the pages that never change, the word file.
#include <optional>
#include <string>

#include "game/game.h"
#include "words/language_set.h"
#include "words/rules.h"

namespace kw {
namespace {

constexpr int kTextWidth = 40;

// The colours the first turn starts from: red on black.
constexpr int kHandOverForeground = 4;
constexpr int kHandOverBackground = 0;

}  // namespace

std::optional<int> Game::start() {
    language_ = Language{};
    specialKeys_ = SpecialKeys{};
    // From here on every failing file or device operation shows the disk-error screen and is
    // tried again once the player has answered it.
    c_.errors().install([this](int errorNumber) { diskError_.showDiskError(errorNumber); });
    setUpLanguage();
    assignSpecialKeys();
    c_.setTextWidth(kTextWidth);
    special_.buildSpecialPage(specialKeys_);
    notices_.showPleaseWait();
    c_.openWordFile(language_.wordFileName, WordSource::kWordFile, words::kRecordLength);
    // A word file that could not be opened with no key left to answer its screen ends the game.
    if (const auto ended = endedInput()) return ended;

    c_.selectPages(0, 0);
    c_.clearPage();
    c_.setTextWidth(kTextWidth);
    c_.hideSoftKeyLine();

    // The notice again, without the wait; it stays in view while the help pages are written.
    notices_.writePleaseWaitBox();

    help_.writeHelpPages(wordFile_.language.name);

    const WordSource::Opened opened = words_.findPlayableRecords();
    if (const auto ended = endedInput()) return ended;
    switch (opened) {
        case WordSource::Opened::noRecord:
            return showUnplayableFile("has no record.");
        case WordSource::Opened::noPlayableWord:
            return showUnplayableFile("has no word of 3 to 8 letters.");
        case WordSource::Opened::ready:
            break;
    }

    c_.setColour(kHandOverForeground, kHandOverBackground);
    // The first turn follows in the cycle of turns.
    return std::nullopt;
}

// Which set the word file's name selects was settled when the program read its command line:
// by default the name's code "F2" selects the French set.
void Game::setUpLanguage() {
    language_.wordFileName = wordFile_.wordFileName;
    c_.setGameLanguage(wordFile_.language.code);
    language_.languageLetter = std::string(1, wordFile_.language.letter);
    language_.fillerPool.assign(wordFile_.language.fillerPool.begin(),
                                wordFile_.language.fillerPool.end());
    // The farewell names the language too.
    closing_.setLanguage(wordFile_.language);
}

void Game::assignSpecialKeys() {
    c_.setCursorVisible(true);
    // No key keeps a text it had before the program started.
    for (int k = 1; k <= KeyQueue::kSoftKeys; ++k) c_.assignSoftKey(k, "");
    const auto& letters = wordFile_.language.specialKeyLetters;
    specialKeys_.specialKeyCount = static_cast<int>(letters.size());
    for (int k = 1; k <= specialKeys_.specialKeyCount; ++k) {
        specialKeys_.specialKeyText[k] = std::string(1, static_cast<char>(letters[k - 1]));
        c_.assignSoftKey(k, specialKeys_.specialKeyText[k]);
    }
}

}  // namespace kw
