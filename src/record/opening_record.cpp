/*
 * Runs the opening on a thread and joins that thread before forwarding a call, so the calls reach
 * record_ only once it is written.
 */
#include "record/opening_record.h"

#include <utility>

namespace kw::record {

OpeningRecord::OpeningRecord(std::function<LearnerRecord()> open)
    : opener_([this, open = std::move(open)] {
          record_ = open();
          // Set after the assignment, so a true settled() means record_ is in place.
          opened_ = true;
      }) {}

OpeningRecord::~OpeningRecord() {
    // Destroying a thread that is still joinable would end the program.
    ready();
}

LearnerRecord& OpeningRecord::ready() const {
    if (opener_.joinable()) opener_.join();
    return record_;
}

void OpeningRecord::add(const FinishedWord& finished) {
    ready().add(finished);
}

std::vector<HistoryEntry> OpeningRecord::history(std::string_view languageCode) const {
    return ready().history(languageCode);
}

std::vector<std::string> OpeningRecord::notesAfterGame() const {
    return ready().notesAfterGame();
}

}  // namespace kw::record
