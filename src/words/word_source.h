#pragma once
// The word source: the records of the word file that can be played, the list of recent words
// that keeps a word from coming back too soon, and the draw of the next word.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/console.h"

namespace kw {

// A word drawn for a turn, trimmed, with the frame colour of its typed-letters box.
struct DrawnWord {
    int recordNumber = 0;
    std::string word;
    std::string clue;
    std::string letterCountText;
    int letterCount = 0;
    int firstBoxColour = 0;
};

// Asked before each draw: a word (CP437) that should be given next instead of a random one, as
// a review schedule wants. It is given past the recent-word window; when there is none, the
// plain draw follows, window and all.
class DrawPreference {
public:
    virtual ~DrawPreference() = default;
    // holdsWord says whether the word file has the word among its playable records.
    virtual std::optional<std::string> preferredWord(
        const std::function<bool(std::string_view)>& holdsWord) = 0;
};

class WordSource {
public:
    static constexpr int kWordFile = 1;

    explicit WordSource(Console& console) : c_(console) {}

    // Counts the records of the open word file and finds the playable ones.
    enum class Opened { ready, noRecord, noPlayableWord };
    Opened findPlayableRecords();

    // A record drawn at random, kept from coming back too soon, read and trimmed. Nothing when
    // no playable word is left (a file that changed under the game).
    std::optional<DrawnWord> chooseWord();

    // Without a preference, which is the default, every draw is the plain one.
    void setDrawPreference(DrawPreference* preference) { preference_ = preference; }

    int wordCount = 0;             // 16-bit: at most 32767 records are used
    std::vector<int> recentWords;  // indices 0 to wordCount + 1
    int recentWindow = 0;
    int recentFill = 0;
    int recordNumber = 0;
    // The record numbers whose words can be played (3 to 8 characters), found once at start-up.
    std::vector<int> playableRecords;

private:
    bool checkRecentWords();  // false: the draw is abandoned
    std::optional<DrawnWord> preferredDraw();
    DrawnWord readDrawnWord(int number);

    Console& c_;
    DrawPreference* preference_ = nullptr;
    // Each playable word's first record, for a preferred word named by its text.
    std::unordered_map<std::string, int> recordOfWord_;
};

// The word and clue of a record with their trailing blanks gone, and the letter count.
DrawnWord trimWordAndClue(const std::string& word, const std::string& clue);

}  // namespace kw
