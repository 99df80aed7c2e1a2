// The disk-error screen: how to mend the common disk troubles, shown on the top rows of the
// special-character page.
#include "screens/disk_error.h"

#include <string>
#include <vector>

namespace kw {
namespace {

constexpr int kErrorPage = 4;
constexpr int kAfterErrorPage = 0;
constexpr int kMessageForeground = 4;  // red
constexpr int kMessageBackground = 0;  // black
constexpr int kMessageRows = 3;
constexpr int kRowWidth = 40;
constexpr int kBlockCursorFirstLine = 2;
constexpr int kBlockCursorLastLine = 10;

std::vector<std::string> messageFor(int errorNumber) {
    switch (errorNumber) {
        case kDeviceTimeout:
        case kDeviceFault:
            return {"Device Time out.", "Correct Problem and hit any key."};
        case kFileNotFound:
            return {"File Not Found.", "Put Program Disk in drive,", "and hit any key."};
        case kPermissionDenied:
            return {"Permission Denied.", "Remove Write Tab and press any key."};
        case kDiskNotReady:
            return {"Disk not ready.", "Close Drive door and press any key."};
        default:
            return {};
    }
}

// The word file that cannot be played: its message stands on the cleared page 0.
constexpr int kUnplayablePage = 0;
constexpr int kUnplayableRow = 2;
constexpr int kUnplayableColumn = 2;
constexpr int kUnplayableForeground = 15;  // bright white
constexpr int kUnplayableBackground = 0;   // on black
constexpr int kUnplayableExitStatus = 1;

}  // namespace

// A failure while this screen runs (its own key read, say) is not shown again: the error
// channel throws PlatformError out of the handler, which ends the program with the terminal
// restored, instead of opening the screen inside itself without end.
void DiskErrorScreen::showDiskError(int errorNumber) {
    c_.selectPages(kErrorPage, kErrorPage);
    c_.setColour(kMessageForeground, kMessageBackground);
    c_.moveCursor(1, 1);
    diskErrorCode = errorNumber;
    const std::vector<std::string> lines = messageFor(diskErrorCode);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size()) c_.writeLine(lines[i]);
        else c_.write(lines[i]);
    }
    c_.setCursorVisible(true);
    c_.setCursorShape(kBlockCursorFirstLine, kBlockCursorLastLine);
    // With no key to come, the failed operation is not tried again and the screen stays.
    if (c_.waitForKey().isEnd()) {
        c_.errors().stopRetries();
        return;
    }
    c_.setCursorVisible(false);
    for (errorRow = 1; errorRow <= kMessageRows; ++errorRow) {
        c_.moveCursor(errorRow, 1);
        c_.write(std::string(kRowWidth, ' '));
    }
    c_.selectPages(kAfterErrorPage, kAfterErrorPage);
    // The platform now tries the failed operation again; if it fails once more, it comes back.
}

int DiskErrorScreen::showUnplayableFile(const std::string& wordFileName, const std::string& fault) {
    c_.selectPages(kUnplayablePage, kUnplayablePage);
    c_.setColour(kUnplayableForeground, kUnplayableBackground);
    c_.clearPage();
    const std::vector<std::string> lines{"The word file " + wordFileName, fault, "",
                                         "It cannot be played.", "Press any key to end."};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        c_.moveCursor(kUnplayableRow + static_cast<int>(i), kUnplayableColumn);
        c_.write(lines[i]);
    }
    c_.setCursorVisible(true);
    if (c_.waitForKey().isEnd()) return kInputEndedStatus;
    return kUnplayableExitStatus;
}

}  // namespace kw
