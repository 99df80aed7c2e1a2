# The provenance file names the checksum of the committed list; a list edited by hand without
# running the generator (and so without its overrides) shows here.
file(SHA256 ${LIST} actual)
file(STRINGS ${PROVENANCE} line REGEX "^sha256 of freneng.tsv: ")
string(REGEX REPLACE "^sha256 of freneng.tsv: " "" recorded "${line}")
if(NOT actual STREQUAL recorded)
  message(FATAL_ERROR "freneng.tsv has sha256 ${actual}, but PROVENANCE records '${recorded}': "
                      "make the list with data/make-wordlist.py")
endif()
