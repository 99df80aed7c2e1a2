// Start-up: the language, the function keys, the pages that never change, the word file.
#include <string>

#include "game/game.h"
#include "words/language_set.h"
#include "words/rules.h"

namespace kw {
namespace {

constexpr int kWordFile = 1;
constexpr int kTextWidth = 40;

// The colours the first turn starts from: red on black.
constexpr int kHandOverForeground = 4;
constexpr int kHandOverBackground = 0;

}  // namespace

void Game::start() {
    s_ = GameState{};
    // From here on every failing file or device operation shows the disk-error screen and is
    // tried again once the player has answered it.
    c_.errors().install([this](int errorNumber) { showDiskError(errorNumber); });
    setUpLanguage();
    assignSpecialKeys();
    c_.setTextWidth(kTextWidth);
    buildSpecialPage();
    showPleaseWait();
    c_.openRecordFile(s_.wordFileName, kWordFile, words::kRecordLength);

    c_.selectPages(0, 0);
    c_.clearPage();
    c_.setTextWidth(kTextWidth);
    c_.hideSoftKeyLine();

    // The notice again, without the wait; it stays in view while the help pages are written.
    writePleaseWaitBox();

    writeHelpPages();

    s_.wordCount = words::recordCountForLength(c_.fileLength(kWordFile));
    s_.recentWords.assign(static_cast<std::size_t>(s_.wordCount) + 2, 0);
    findPlayableRecords();

    c_.setColour(kHandOverForeground, kHandOverBackground);
    // The first turn (startNextWord) follows in the cycle of turns.
}

void Game::setUpLanguage() {
    s_.wordFileName = std::string(words::defaultLanguageSet().wordFileName);
    // The file's name says the language: its next-to-last character is the set's letter, and
    // the last one the file's format.
    const std::string languageCode = s_.wordFileName.substr(s_.wordFileName.size() - 2);
    s_.languageLetter = languageCode.substr(0, 1);
    const auto set = words::languageSetByLetter(languageCode[0]);
    if (set && languageCode[1] == '2')
        s_.fillerPool.assign(set->fillerPool.begin(), set->fillerPool.end());
}

void Game::assignSpecialKeys() {
    c_.setCursorVisible(true);
    // No key keeps a text it had before the program started.
    for (int k = 1; k <= KeyQueue::kSoftKeys; ++k) c_.assignSoftKey(k, "");
    const auto set = words::languageSetByLetter(s_.languageLetter.empty() ? '\0' : s_.languageLetter[0]);
    if (set) {
        s_.specialKeyCount = static_cast<int>(set->specialKeyLetters.size());
        for (int k = 1; k <= s_.specialKeyCount; ++k) {
            s_.specialKeyText[k] = std::string(1, static_cast<char>(set->specialKeyLetters[k - 1]));
            c_.assignSoftKey(k, s_.specialKeyText[k]);
        }
    }
}

void Game::startNextWord() {
    s_.wordScore = 100.0f;
    chooseWord();
}

// A record whose word is shorter than 3 characters can never give a hidden row, and a file
// without records has nothing to read: the draw is made among the playable records only. When
// every record is playable, the list is 1 to wordCount and the draws are the plain ones.
void Game::findPlayableRecords() {
    s_.playableRecords.clear();
    for (int n = 1; n <= s_.wordCount; ++n) {
        c_.readRecord(kWordFile, n);
        const auto buffer = c_.recordBuffer(kWordFile);
        const std::string_view field(reinterpret_cast<const char*>(buffer.data()),
                                     words::kWordFieldLength);
        if (words::isPlayableWord(words::withoutTrailingBlanks(field)))
            s_.playableRecords.push_back(n);
    }
    if (s_.wordCount == 0) showUnplayableFile("has no record.");
    if (s_.playableRecords.empty()) showUnplayableFile("has no word of 3 to 8 letters.");
}

}  // namespace kw
