#include "console/term/terminal_description.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/key.h"
#include "console/shown_safely.h"
#include "console/term/terminfo.h"

namespace kw::term {
namespace {

// As the messages show it: the environment is anyone's to set, and a control in it would act
// on the terminal the message is meant for.
std::string termName() {
    const char* name = std::getenv("TERM");
    return shownSafely(name ? name : "");
}

}  // namespace

// Every page is drawn by moving the cursor to a cell: a terminal that cannot do that
// (TERM=dumb, a hard-copy terminal) would show a scroll of garbled rows.
std::optional<SetUpFailure> lookUpTerminal() {
    const terminfo::Lookup found = terminfo::loadFor(STDOUT_FILENO);
    if (found == terminfo::Lookup::unknown)
        return SetUpFailure{"kalderwinkle: this terminal (TERM=" + termName() + ") is not known",
                            1};
    if (found == terminfo::Lookup::hardCopy || terminfo::text("cup").empty())
        return SetUpFailure{"kalderwinkle: this terminal (TERM=" + termName() +
                                ") cannot move its cursor to a given place, which the game needs",
                            1};
    return std::nullopt;
}

TerminalStrings readTerminalStrings() {
    using terminfo::text;
    TerminalStrings s;
    s.cursorAddress = text("cup");
    s.columnAddress = text("hpa");
    s.rowAddress = text("vpa");
    s.cursorRight = text("cuf");
    s.cursorLeft = text("cub");
    s.cursorDown = text("cud");
    s.cursorUp = text("cuu");
    s.cursorRightOne = text("cuf1");
    s.cursorLeftOne = text("cub1");
    s.cursorDownOne = text("cud1");
    s.cursorUpOne = text("cuu1");
    s.carriageReturn = text("cr");
    s.clearScreen = text("clear");
    s.plainAttributes = text("sgr0");
    s.setAttributes = text("sgr");
    s.bold = text("bold");
    s.blink = text("blink");
    s.reverse = text("rev");
    s.foreground = text("setaf");
    s.background = text("setab");
    s.hideCursor = text("civis");
    s.normalCursor = text("cnorm");
    s.blockCursor = text("cvvis");
    s.marginsOff = text("rmam");
    s.marginsOn = text("smam");
    s.colours = terminfo::number("colors");
    s.autoMargins = terminfo::flag("am");
    s.lateWrap = terminfo::flag("xenl");
    s.backgroundErase = terminfo::flag("bce");
    return s;
}

void addTerminfoKeys(KeyDecoder& decoder) {
    struct Named {
        const char* name;
        std::uint8_t scanCode;
    };
    static constexpr Named kKeys[] = {
        {"kf11", scan::kF11},     {"kf12", scan::kF12},     {"kpp", scan::kPageUp},
        {"knp", scan::kPageDown}, {"khome", scan::kHome},   {"kend", scan::kEnd},
        {"kich1", scan::kInsert}, {"kdch1", scan::kDelete}, {"kcbt", scan::kShiftTab},
        {"kcuu1", scan::kUp},     {"kcud1", scan::kDown},   {"kcuf1", scan::kRight},
        {"kcub1", scan::kLeft},   {"kbeg", scan::kHome},
    };
    // F1 to F10 first, as the entry names them: kf1 to kf10.
    for (int n = 0; n < 10; ++n) {
        const std::string value = terminfo::text(("kf" + std::to_string(n + 1)).c_str());
        if (!value.empty()) decoder.addSequence(value, static_cast<std::uint8_t>(scan::kF1 + n));
    }
    for (const Named& k : kKeys) {
        const std::string value = terminfo::text(k.name);
        if (!value.empty()) decoder.addSequence(value, k.scanCode);
    }
}

}  // namespace kw::term
