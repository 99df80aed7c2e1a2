#pragma once
// The disk-error screen, answered by a key after which the failed operation is tried again,
// and the screen for a word file that holds nothing to play, after which the program ends.

#include <string>

#include "console/console.h"

namespace kw {

class DiskErrorScreen {
public:
    explicit DiskErrorScreen(Console& console) : c_(console) {}
    void showDiskError(int errorNumber);
    // Returns the exit status the program ends with once the player has answered.
    int showUnplayableFile(const std::string& wordFileName, const std::string& fault);

    int diskErrorCode = 0;
    int errorRow = 0;

private:
    Console& c_;
};

}  // namespace kw
