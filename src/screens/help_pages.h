#pragma once
// The two help pages, written once at start-up, and the viewer that shows them on PgUp.

#include "console/console.h"

namespace kw {

class HelpPages {
public:
    explicit HelpPages(Console& console) : c_(console) {}
    void writeHelpPages();
    // Shows the first page, then the second, each until PgUp; then the play page again.
    void showHelp();

private:
    Console& c_;
};

}  // namespace kw
