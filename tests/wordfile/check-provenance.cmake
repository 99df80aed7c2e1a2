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
