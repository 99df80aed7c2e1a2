// Start-up: the language, the function keys, the pages that never change, the word file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/game.h"
#include "words/rules.h"

namespace kw {
namespace {

constexpr const char* kWordFileName = "freneng.F2";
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
    c_.openRecordFile(language_.wordFileName, WordSource::kWordFile, words::kRecordLength);

    c_.selectPages(0, 0);
    c_.clearPage();
    c_.setTextWidth(kTextWidth);
    c_.hideSoftKeyLine();

    // The notice again, without the wait; it stays in view while the help pages are written.
    notices_.writePleaseWaitBox();

    help_.writeHelpPages();

    switch (words_.findPlayableRecords()) {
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

void Game::setUpLanguage() {
    language_.wordFileName = kWordFileName;
    const std::string languageCode = language_.wordFileName.substr(language_.wordFileName.size() - 2);
    language_.languageLetter = languageCode.substr(0, 1);
    if (languageCode == "F2")
        language_.fillerPool.assign(kFrenchFillerPool.begin(), kFrenchFillerPool.end());
}

void Game::assignSpecialKeys() {
    c_.setCursorVisible(true);
    // No key keeps a text it had before the program started.
    for (int k = 1; k <= KeyQueue::kSoftKeys; ++k) c_.assignSoftKey(k, "");
    if (language_.languageLetter == "F") {
        specialKeys_.specialKeyCount = static_cast<int>(kFrenchKeyLetters.size());
        for (int k = 1; k <= specialKeys_.specialKeyCount; ++k) {
            specialKeys_.specialKeyText[k] = std::string(1, static_cast<char>(kFrenchKeyLetters[k - 1]));
            c_.assignSoftKey(k, specialKeys_.specialKeyText[k]);
        }
    }
}

}  // namespace kw
