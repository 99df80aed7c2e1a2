#pragma once
// The game's shared state: one struct whose members carry the names the whole game uses.
// Every number starts at 0 and every text empty. Texts are CP437 bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kw {

struct GameState {
    // Start-up and language.
    std::string wordFileName;
    std::string languageLetter;
    std::string fillerPool;
    int specialKeyCount = 0;
    std::array<std::string, 11> specialKeyText{};  // index 1 to 10
    int wordCount = 0;                               // 16-bit: at most 32767 records are used
    std::vector<int> recentWords;                    // indices 0 to wordCount + 1
    float wordScore = 0;

    // Word choice.
    int recentWindow = 0;
    int recentFill = 0;
    int recordNumber = 0;
    int firstBoxColour = 0;
    std::string word;
    std::string clue;
    std::string letterCountText;
    int letterCount = 0;
    int wordsPlayed = 0;
    // The record numbers whose words can be played (3 to 8 characters), found once at start-up.
    std::vector<int> playableRecords;

    // Hidden row.
    std::string hiddenRow;
    int rowLength = 0;
    int wordLength = 0;
    int clueLength = 0;
    int gridTop = 0;

    // Play.
    std::string keyText;
    std::string placedLetters;
    int placedCount = 0;
    int searchStart = 0;
    int missCount = 0;
    int illegalEntry = 0;
    int wordLost = 0;
    int savedCursorRow = 0;
    int savedCursorColumn = 0;
    float scoreTotal = 0;
    int tuneDelay = 0;

    // Play page.
    int gridColour = 0;
    int borderColour = 0;
    int borderChar = 0;
    int clueColumn = 0;
    std::string wordsPlayedText;
    float gameScore = 0;
    float showGameScore = 0;
    float gameZeroShown = 0;

    // Disk-error screen.
    int diskErrorCode = 0;
    int errorRow = 0;
};

}  // namespace kw
