// Word choice: a record drawn at random, kept from coming back too soon, read and trimmed.
#include "words/word_source.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "words/rules.h"

namespace kw {
namespace {

constexpr int kBoxColours = 15;        // frame colours 1 to 15 ...
constexpr int kExcludedBoxColour = 8;  // ... but never dark grey
// Records read at once when the playable ones are sought: the shipped word files in one read,
// the longest file the game plays (32767 records) in eight of 135 KiB.
constexpr int kScanBlockRecords = 4096;

}  // namespace

// A record whose word is shorter than 3 characters can never give a hidden row, and a file
// without records has nothing to read: the draw is made among the playable records only. When
// every record is playable, the list is 1 to wordCount and the draws are the plain ones.
WordSource::Opened WordSource::findPlayableRecords() {
    wordCount = words::recordCountForLength(c_.fileLength(kWordFile));
    recentWords.assign(static_cast<std::size_t>(wordCount) + 2, 0);
    playableRecords.clear();
    recordOfWord_.clear();
    // The records are read a block at a time, not one by one: a whole word file takes a read
    // or a few, where a read per record kept start-up waiting on thousands of system calls.
    const int blockRecords = std::min(wordCount, kScanBlockRecords);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(blockRecords) * words::kRecordLength);
    for (int first = 1; first <= wordCount; first += blockRecords) {
        const int count = std::min(blockRecords, wordCount - first + 1);
        const auto recordLength = static_cast<std::size_t>(words::kRecordLength);
        const std::span<std::uint8_t> records(block.data(),
                                              static_cast<std::size_t>(count) * recordLength);
        c_.readWordRecords(kWordFile, first, records);
        const char* bytes = reinterpret_cast<const char*>(records.data());
        for (int k = 0; k < count; ++k) {
            const std::string_view field(bytes + static_cast<std::size_t>(k) * recordLength,
                                         words::kWordFieldLength);
            std::string word = words::withoutTrailingBlanks(field);
            if (!words::isPlayableWord(word)) continue;
            playableRecords.push_back(first + k);
            recordOfWord_.emplace(std::move(word), first + k);
        }
    }
    if (wordCount == 0) return Opened::noRecord;
    if (playableRecords.empty()) return Opened::noPlayableWord;
    return Opened::ready;
}

std::optional<DrawnWord> WordSource::chooseWord() {
    if (auto preferred = preferredDraw()) return preferred;
    for (;;) {
        // A file with nothing playable is caught at start-up; here it can only be a file that
        // changed under the game until no word of it is left.
        if (playableRecords.empty()) return std::nullopt;
        const int playable = static_cast<int>(playableRecords.size());
        do {
            c_.reseed(c_.clockSeconds());
            // The word and clue fields are copied out of the record buffer once it is read.
            c_.reseed(c_.clockSeconds());
            recordNumber = playableRecords[words::drawBelow(c_.random(), playable)];
        } while (!checkRecentWords());

        DrawnWord drawn = readDrawnWord(recordNumber);
        if (words::isPlayableWord(drawn.word)) return drawn;

        // The file changed under the game (cut short or overwritten) and this record no longer
        // holds a word that can be finished: it leaves the draw, and the choice is made again
        // as if it had never been given.
        recentWords[static_cast<std::size_t>(recentFill)] = 0;
        --recentFill;
        playableRecords.erase(
            std::find(playableRecords.begin(), playableRecords.end(), recordNumber));
    }
}

DrawnWord WordSource::readDrawnWord(int number) {
    int firstBoxColour = 0;
    do {
        firstBoxColour = words::drawBelow(c_.random(), kBoxColours) + 1;
    } while (firstBoxColour == kExcludedBoxColour);

    c_.readWordRecord(kWordFile, number);
    const auto buffer = c_.wordRecordBuffer(kWordFile);
    const char* bytes = reinterpret_cast<const char*>(buffer.data());
    DrawnWord drawn =
        trimWordAndClue(std::string(bytes, words::kWordFieldLength),
                        std::string(bytes + words::kWordFieldLength, words::kClueFieldLength));
    drawn.recordNumber = number;
    drawn.firstBoxColour = firstBoxColour;
    return drawn;
}

// The preferred word bypasses the recent-word window and leaves it as it was: the plain draws
// around it keep their own rule.
std::optional<DrawnWord> WordSource::preferredDraw() {
    if (preference_ == nullptr) return std::nullopt;
    const auto holds = [this](std::string_view word) {
        return recordOfWord_.find(std::string(word)) != recordOfWord_.end();
    };
    const std::optional<std::string> wanted = preference_->preferredWord(holds);
    if (!wanted) return std::nullopt;
    const auto found = recordOfWord_.find(*wanted);
    if (found == recordOfWord_.end()) return std::nullopt;
    c_.reseed(c_.clockSeconds());
    DrawnWord drawn = readDrawnWord(found->second);
    // A file changed under the game may no longer hold the word there: the plain draw then
    // deals with the record as it does with any other.
    if (drawn.word != *wanted) return std::nullopt;
    recordNumber = found->second;
    return drawn;
}

bool WordSource::checkRecentWords() {
    // The window comes from the number of playable records, which is wordCount when every
    // record can be played.
    recentWindow = words::recentWindowFor(static_cast<int>(playableRecords.size()));
    const auto first = recentWords.begin() + 1;
    // The list is full when it holds the window's count; it can hold more only when records
    // have left the draw since (a file changed under the game), which must empty it as well.
    if (recentFill >= recentWindow) {
        std::fill(first, first + recentFill, 0);
        recentFill = 0;
    }
    if (std::find(first, first + recentFill, recordNumber) != first + recentFill) return false;
    ++recentFill;
    recentWords[static_cast<std::size_t>(recentFill)] = recordNumber;
    return true;
}

DrawnWord trimWordAndClue(const std::string& word, const std::string& clue) {
    DrawnWord drawn;
    drawn.word = words::withoutTrailingBlanks(word);
    drawn.clue = words::withoutTrailingBlanks(clue);
    // The digit is the last character of the number's decimal text, which has a leading blank
    // for a number that is not negative ("5" from " 5").
    const std::string lengthText = " " + std::to_string(drawn.word.size());
    drawn.letterCountText = lengthText.substr(lengthText.size() - 1);
    drawn.letterCount = drawn.letterCountText[0] - '0';
    return drawn;
}

}  // namespace kw
