#pragma once
// The page hands the rows of its record to the game as UTF-8 fields, each ended by a NUL byte,
// eight a row in the CSV's order of columns; the page turns any NUL within a text into U+FFFD
// first. A score or a count that is not a number is taken as 0.

#include <string_view>
#include <vector>

#include "record/record_csv.h"

namespace kw::web {

std::vector<record::ExportRow> rowsOfFields(std::string_view fields);

}  // namespace kw::web
