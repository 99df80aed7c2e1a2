// Start-up: the language, the function keys, the pages that never change, the word file.
#include <array>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "words/rules.h"

namespace kw {
namespace {

constexpr const char* kWordFileName = "freneng.F2";
constexpr int kWordFile = 1;
constexpr int kTextWidth = 40;

// The French filler pool, 78 CP437 codes: plain letters and the language's accented letters.
constexpr std::array<std::uint8_t, 78> kFrenchFillerPool{
    133, 131, 101, 130, 138, 140, 111, 150, 110, 121, 97,  131, 98,  99,  100, 130,
    138, 102, 103, 104, 97,  101, 140, 111, 150, 121, 131, 130, 105, 147, 150, 135,
    128, 106, 107, 108, 97,  101, 105, 147, 117, 109, 110, 111, 147, 112, 113, 114,
    115, 116, 117, 133, 131, 101, 140, 147, 117, 121, 118, 119, 120, 121, 122, 133,
    101, 105, 111, 147, 117, 121, 133, 131, 130, 138, 140, 147, 135, 128};

// F1 to F10 of the French key set: à â è é ê î ô û ç Ç.
constexpr std::array<std::uint8_t, 10> kFrenchKeyLetters{133, 131, 138, 130, 136,
                                                          140, 147, 150, 135, 128};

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
    s_.wordFileName = kWordFileName;
    const std::string languageCode = s_.wordFileName.substr(s_.wordFileName.size() - 2);
    s_.languageLetter = languageCode.substr(0, 1);
    if (languageCode == "F2")
        s_.fillerPool.assign(kFrenchFillerPool.begin(), kFrenchFillerPool.end());
}

void Game::assignSpecialKeys() {
    c_.setCursorVisible(true);
    // No key keeps a text it had before the program started.
    for (int k = 1; k <= KeyQueue::kSoftKeys; ++k) c_.assignSoftKey(k, "");
    if (s_.languageLetter == "F") {
        s_.specialKeyCount = static_cast<int>(kFrenchKeyLetters.size());
        for (int k = 1; k <= s_.specialKeyCount; ++k) {
            s_.specialKeyText[k] = std::string(1, static_cast<char>(kFrenchKeyLetters[k - 1]));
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
