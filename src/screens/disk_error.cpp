// The disk-error screen: how to mend the common disk troubles, shown on the top rows of the
// special-character page.
#include "screens/disk_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"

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
// Each row of the message stays within columns 2 to 39, and a long name takes a few rows.
constexpr std::size_t kUnplayableWidth = 38;
constexpr std::size_t kUnplayableNameRows = 3;

// The file's name as the screen shows it: the name is the system's, in UTF-8, and each of its
// characters is shown as the code page's glyph of it, or as '?' when the code page has none
// (or the bytes are no character at all).
std::string glyphsOfName(std::string_view name) {
    std::string glyphs;
    while (!name.empty()) {
        const auto decoded = cp437::decodeUtf8(name);
        const std::size_t used = decoded ? decoded->used : name.size();
        const auto code = decoded ? cp437::fromUnicode(decoded->codePoint) : std::nullopt;
        glyphs += code ? static_cast<char>(*code) : '?';
        name.remove_prefix(used);
    }
    return glyphs;
}

// "The word file NAME" on one row when it fits; otherwise the name on rows of its own under
// "The word file", and a name too long even for those shortened from the left, where a path
// says least about the file.
std::vector<std::string> nameRows(const std::string& name) {
    const std::string lead = "The word file";
    const std::string glyphs = glyphsOfName(name);
    if (lead.size() + 1 + glyphs.size() <= kUnplayableWidth) return {lead + " " + glyphs};
    std::vector<std::string> rows{lead};
    const std::string ellipsis = "...";
    constexpr std::size_t kRoom = kUnplayableWidth * kUnplayableNameRows;
    const std::string shown =
        glyphs.size() <= kRoom
            ? glyphs
            : ellipsis + glyphs.substr(glyphs.size() - (kRoom - ellipsis.size()));
    for (std::size_t at = 0; at < shown.size(); at += kUnplayableWidth)
        rows.push_back(shown.substr(at, kUnplayableWidth));
    return rows;
}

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
    if (c_.waitForKey().isGameStop()) {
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
    std::vector<std::string> lines = nameRows(wordFileName);
    lines.insert(lines.end(), {fault, "", "It cannot be played.", "Press any key to end."});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        c_.moveCursor(kUnplayableRow + static_cast<int>(i), kUnplayableColumn);
        // Every code a glyph: the name's are characters, never controls.
        c_.writeGlyphs(lines[i]);
    }
    c_.setCursorVisible(true);
    if (c_.waitForKey().isGameStop()) return kGameStoppedStatus;
    return kUnplayableExitStatus;
}

}  // namespace kw
