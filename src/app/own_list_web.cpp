// The player's own list in the browser: a "word<TAB>clue" text checked and turned into a word
// file by the same library the command-line tool uses. The page hands the text in; a list with
// faults is answered with them, line by line, and a sound one becomes the game's word file,
// on which the game starts again. A word holding a letter that no key of the language types is
// taken, with a warning beside the list's acceptance.
#include "app/own_list_web.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "wordfile/word_file.h"

// clang-format off
EM_JS(void, kwShowListFaults, (const char* report, int faultCount), {
    Module.kwPage.showListFaults(UTF8ToString(report), faultCount);
});
EM_JS(void, kwUseOwnWordFile, (const unsigned char* records, int size, int entryCount,
                               const char* warnings), {
    Module.kwPage.useOwnWordFile(HEAPU8.slice(records, records + size), entryCount,
                                 UTF8ToString(warnings));
});
// clang-format on

namespace {
std::optional<kw::words::LanguageSet> gLanguage;
}  // namespace

void kw::web::setOwnListLanguage(const words::LanguageSet& language) {
    gLanguage = language;
}

extern "C" EMSCRIPTEN_KEEPALIVE void kwLoadOwnList(const char* text, int size) {
    const auto parsed =
        kw::words::parseList(std::string_view(text, static_cast<std::size_t>(size)));
    if (parsed.faultCount > 0 || parsed.entries.empty()) {
        // One fault a line: its line number (0 for the whole list), a tab, the message.
        std::string report;
        for (const auto& fault : parsed.faults)
            report += std::to_string(fault.line) + "\t" + fault.message + "\n";
        if (parsed.faultCount == 0) report += "0\tthe list holds no word\n";
        kwShowListFaults(report.c_str(),
                         static_cast<int>(parsed.faultCount == 0 ? 1 : parsed.faultCount));
        return;
    }
    // One warning a line, as the faults are: its line number, a tab, the message.
    std::string warnings;
    for (const auto& warning : kw::words::lettersWithoutKeyWarnings(
             parsed.entries, gLanguage.value_or(kw::words::defaultLanguageSet())))
        warnings += std::to_string(warning.line) + "\t" + warning.message + "\n";
    const std::string records = kw::words::encodeRecords(parsed.entries);
    kwUseOwnWordFile(reinterpret_cast<const unsigned char*>(records.data()),
                     static_cast<int>(records.size()), static_cast<int>(parsed.entries.size()),
                     warnings.c_str());
}
