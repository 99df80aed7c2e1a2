#pragma once
// The special-character page, written once at start-up, and the viewer that shows it on PgDn.

#include <array>
#include <string>

#include "console/announcement.h"
#include "console/console.h"

namespace kw {

// The texts of the function keys that type the language's special letters: index 1 to 10.
struct SpecialKeys {
    int specialKeyCount = 0;
    std::array<std::string, 11> specialKeyText{};
};

class SpecialPage {
public:
    explicit SpecialPage(Console& console) : c_(console) {}
    void buildSpecialPage(const SpecialKeys& keys);
    // Shows the page until PgDn; then the play page again.
    void showSpecialPage();

private:
    Console& c_;
    Announcement spoken_;  // what the page says as it opens
};

}  // namespace kw
