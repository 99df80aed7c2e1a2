#pragma once
// The two notices on page 0: PLEASE WAIT at start-up and SETTING UP GRID before every word.

#include "console/console.h"

namespace kw {

class Notices {
public:
    explicit Notices(Console& console) : c_(console) {}
    void showPleaseWait();
    // The box alone: no clearing, no wait; colours 7 on 0 after.
    void writePleaseWaitBox();
    void showSettingUpGrid();

private:
    Console& c_;
};

}  // namespace kw
