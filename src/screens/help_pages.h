#pragma once
// The two help pages, written once at start-up, and the viewer that shows them on PgUp.

#include <string_view>

#include "console/console.h"

namespace kw {

class HelpPages {
public:
    explicit HelpPages(Console& console) : c_(console) {}
    // The second page says which language's words need the accented letters.
    void writeHelpPages(std::string_view languageName);
    // Shows the first page, then the second, each until PgUp; then the play page again.
    void showHelp();

private:
    Console& c_;
};

}  // namespace kw
