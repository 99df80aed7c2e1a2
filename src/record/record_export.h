#pragma once
// --stats --csv: every finished word of the terminal's record, as the CSV both editions write.

#include <vector>

#include "record/learner_record.h"
#include "record/record_csv.h"

namespace kw::record {

// Every row of the record, in the order the words were finished.
std::vector<ExportRow> readExportRows(const LearnerRecord& record);

}  // namespace kw::record
