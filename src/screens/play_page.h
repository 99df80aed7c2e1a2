#pragma once
// The play page: drawn on page 1 for every word while the notice stays in view, then shown all
// at once; afterwards it shows what the key loop and the end of a word tell it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace kw {

// What the page shows of a word and of the game when it is drawn.
struct PlayPageContent {
    std::string hiddenRow;
    std::string clue;
    std::string letterCountText;
    int wordsPlayed = 0;
    // GAME%, as the game's totals give it; none on the first word's page.
    std::optional<float> gameScore;
};

class PlayPageView {
public:
    explicit PlayPageView(Console& console) : c_(console) {}

    // Step 1 of the drawing, before the hidden row is composed: the page cleared out of sight.
    void preparePlayPage();
    // The rest of the drawing, and the page shown.
    void drawPlayPage(const PlayPageContent& content);
    void chooseBorderChar();

    // What the key loop shows of a judged key.
    void echoKey(char typed);
    void showDrop(int position, char letter);
    void showWrongLetter(char letter, const std::vector<int>& positions);
    void showIllegalEntry();
    void clearIllegalEntry();
    void showWordScore(float wordScore);
    // The typed-letters box, as wide as the letters placed; with its letters, or empty for the
    // celebration to fill.
    void redrawTypedLettersBox(const std::string& placedLetters, int firstBoxColour);
    void showTypedLetters(const std::string& placedLetters, int firstBoxColour);

    // The end of a word.
    void showSolved(const std::string& word);
    // The missing letters of a lost word, each with a tone and a pause. afterLastLetter is
    // called once the last of them has shown and its tone is queued, before its pause (or at
    // the end, when none is missing).
    void revealWord(const std::string& word, const std::string& hiddenRow, int placedCount,
                    const std::function<void()>& afterLastLetter = {});

    int gridColour = 0;
    int borderColour = 0;
    int borderChar = 0;
    int clueColumn = 0;
    std::string wordsPlayedText;
    // The GAME% last shown, and whether the page has shown 000.0 yet.
    float gameScore = 0;
    bool gameZeroShown = false;

private:
    Console& c_;
};

// How a character of the word stands on the third level and in the typed-letters box: a
// blank is shown as code 255, which looks the same but tells a placed blank from an empty cell.
constexpr char kPlacedBlank = '\xFF';
constexpr char thirdLevelForm(char c) {
    return c == ' ' ? kPlacedBlank : c;
}
inline std::string thirdLevelForm(std::string text) {
    for (char& c : text) c = thirdLevelForm(c);
    return text;
}

}  // namespace kw
