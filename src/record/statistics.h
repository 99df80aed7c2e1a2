#pragma once
// --stats over the terminal's record: its rows read from SQLite, and the figures made from them
// by the model both editions share (record/learner_statistics.h).

#include <chrono>
#include <vector>

#include "record/learner_record.h"
#include "record/learner_statistics.h"

namespace kw::record {

// Every row of the record, in the order the words were finished.
std::vector<HistoryRow> readHistoryRows(const LearnerRecord& record);

// One entry per language in the record, in order of their codes.
std::vector<LanguageStatistics> queryStatistics(const LearnerRecord& record,
                                                std::chrono::system_clock::time_point now);

}  // namespace kw::record
