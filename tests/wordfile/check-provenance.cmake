# The provenance file names the checksum of each committed list; a list edited by hand without
# running the generator (and so without its overrides) shows here.
get_filename_component(name ${LIST} NAME)
string(REPLACE "." "\\." name_pattern "${name}")
file(SHA256 ${LIST} actual)
file(STRINGS ${PROVENANCE} line REGEX "^sha256 of ${name_pattern}: ")
string(REGEX REPLACE "^sha256 of ${name_pattern}: " "" recorded "${line}")
if(NOT actual STREQUAL recorded)
  message(FATAL_ERROR "${name} has sha256 ${actual}, but PROVENANCE records '${recorded}': "
                      "make the list with data/make-wordlist.py")
endif()

# The list's own part of the file (from its heading to its checksum) states the list's size and
# the coverage the generator measured; a part copied from another run, or a count edited by
# hand, disagrees with the list.
file(READ ${PROVENANCE} provenance)
string(FIND "${provenance}" "${name}: how the word list was made" part_start)
string(FIND "${provenance}" "sha256 of ${name}:" part_end)
if(part_start EQUAL -1 OR part_end LESS part_start)
  message(FATAL_ERROR "PROVENANCE has no part for ${name}")
endif()
math(EXPR part_length "${part_end} - ${part_start}")
string(SUBSTRING "${provenance}" ${part_start} ${part_length} part)
# One entry a line; clues may hold ';', so the lines are counted by their ends, not as a list.
file(READ ${LIST} list_text)
string(REGEX MATCHALL "\n" line_ends "${list_text}")
list(LENGTH line_ends entry_count)
if(NOT part MATCHES "\nEntries: ([0-9]+)\n" OR NOT CMAKE_MATCH_1 EQUAL entry_count)
  message(FATAL_ERROR "${name} has ${entry_count} entries, but its part of PROVENANCE records "
                      "'${CMAKE_MATCH_1}': make the list with data/make-wordlist.py")
endif()
if(NOT part MATCHES "\nCoverage: [0-9]+ of the [0-9]+ most frequent words")
  message(FATAL_ERROR "the part of PROVENANCE for ${name} records no coverage: make the list "
                      "with data/make-wordlist.py")
endif()
