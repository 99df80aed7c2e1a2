#pragma once
// Turns the frames of the 40 x 25 page into the bytes a terminal needs to show them, with the
// strings of the terminal's own terminfo entry. Nothing here touches a terminal: the session
// writes what update() returns in one write, and tests compare the bytes directly.
//
// Per update only the cells that differ from what the terminal shows are sent, each reached by
// the shortest motion the terminal offers, and only the attributes and colours that differ from
// the terminal's current ones. The attributes are never reset at the end of an update: the
// presenter remembers them for the next one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/text_screen.h"

namespace kw::term {

// What one present shows: the visible page's cells and its cursor.
struct Frame {
    std::array<std::array<Cell, TextScreen::kColumns>, TextScreen::kRows> cells{};
    int cursorRow = 1;     // 1 to 25
    int cursorColumn = 1;  // 1 to 40
    bool cursorVisible = true;
    bool cursorBlock = false;  // a shape covering most of the cell, as the error screen asks for
    bool operator==(const Frame&) const = default;

    static Frame of(const TextScreen& screen);
    // The same, written over this frame.
    void assign(const TextScreen& screen);
};

// The strings and flags of a terminfo entry that the presenter uses. An empty string is one the
// terminal lacks; parameterised strings are expanded with tparm.
struct TerminalStrings {
    std::string cursorAddress;     // cup
    std::string columnAddress;     // hpa
    std::string rowAddress;        // vpa
    std::string cursorRight;       // cuf
    std::string cursorLeft;        // cub
    std::string cursorDown;        // cud
    std::string cursorUp;          // cuu
    std::string cursorRightOne;    // cuf1
    std::string cursorLeftOne;     // cub1
    std::string cursorDownOne;     // cud1
    std::string cursorUpOne;       // cuu1
    std::string carriageReturn;    // cr
    std::string clearScreen;       // clear
    std::string plainAttributes;   // sgr0
    std::string setAttributes;     // sgr
    std::string bold;              // bold
    std::string blink;             // blink
    std::string reverse;           // rev
    std::string foreground;        // setaf
    std::string background;        // setab
    std::string hideCursor;        // civis
    std::string normalCursor;      // cnorm
    std::string blockCursor;       // cvvis
    std::string marginsOff;        // rmam
    std::string marginsOn;         // smam
    int colours = 0;               // colors
    bool autoMargins = true;       // am
    bool lateWrap = true;          // xenl: a glyph in the last column leaves the cursor there
    bool backgroundErase = false;  // bce: clearing paints the current background
};

// How the PC's sixteen colours reach the terminal: as they are, as eight with the bright half
// drawn bold, or not at all, with reverse video for a coloured background and bold for bright.
enum class Palette { none, eight, sixteen };

struct PaneSize {
    int rows = 0;
    int columns = 0;
    bool operator==(const PaneSize&) const = default;
};

// The terminal's attributes as the presenter last set them.
struct Pen {
    int foreground = -1;  // terminfo colour number; -1 is the terminal's own
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Pen&) const = default;
};

enum class CursorLook { unknown, hidden, normal, block };

class Presenter {
public:
    explicit Presenter(TerminalStrings strings);

    Palette palette() const { return palette_; }

    // Forgets what the terminal shows (after a resize, a stop, or anything else that may have
    // drawn on it): the next update clears it and draws the page whole.
    void invalidate();

    // The bytes that take the terminal from what it shows to `frame`, centred in a pane of
    // `pane`. A pane smaller than the page gets a notice asking for a larger window instead.
    std::string update(const Frame& frame, PaneSize pane);

    // Expands ahead every string an update of the page can ask for: a cursor address for each
    // cell, the moves and colours by every parameter they can take. An update then never waits
    // for terminfo to interpret a string, which it otherwise does for most of the cells a key
    // changes the first time they change. It takes some milliseconds, so the session does it
    // while the game waits, once the page stands in the pane (and again after a resize has
    // moved it); until then, and after that, it does nothing.
    void prepare();

private:
    // What a cell needs of the pen; a blank outside the cursor shows nothing of its foreground.
    struct Need {
        Pen pen;
        bool foregroundMatters = true;
    };
    Need needOf(const Cell& cell, bool underCursor) const;
    bool penMeets(const Pen& pen, const Need& need) const;
    bool shows(const Cell& drawn, const Cell& wanted, bool underCursor) const;
    std::string penChange(const Need& need, Pen& result) const;
    std::string motion(int row, int column, bool glyphFollows) const;
    const std::string& expand(const std::string& capability, int first) const;
    const std::string& expand(const std::string& capability, int first, int second) const;
    // Where a tabled expansion is kept, or none for one that is kept in the map.
    std::optional<std::string>* tabledSlot(const std::string& capability, int first,
                                           int second) const;
    std::string smallPaneNotice(PaneSize pane);
    std::string clearPane();
    void putGlyph(std::string& out, const Cell& cell, int row, int column);

    struct Expansion {
        const void* capability = nullptr;
        int first = 0;
        int second = 0;
        bool operator==(const Expansion&) const = default;
    };
    struct ExpansionHash {
        std::size_t operator()(const Expansion& e) const;
    };

    TerminalStrings strings_;
    mutable std::unordered_map<Expansion, std::string, ExpansionHash> expansions_;
    // The tables: the strings of one parameter (hpa, vpa, cuf, cub, cud, cuu, setaf, setab)
    // by a parameter below kTabledParameters, and the cursor address by the cell of the page.
    static constexpr std::size_t kOneParameterStrings = 8;
    static constexpr int kTabledParameters = 256;
    mutable std::array<std::vector<std::optional<std::string>>, kOneParameterStrings>
        byParameter_{};
    mutable std::vector<std::optional<std::string>> cursorAddresses_ =
        std::vector<std::optional<std::string>>(TextScreen::kRows * TextScreen::kColumns);
    mutable std::array<std::optional<std::string>, 8> attributeSets_{};  // sgr by attributes
    Palette palette_ = Palette::none;
    PaneSize pane_{};
    int top_ = 0;               // pane row of the page's first row
    int left_ = 0;              // pane column of the page's first column
    bool valid_ = false;        // drawn_ tells what the terminal shows
    bool prepared_ = false;     // the tables hold every expansion of the page where it stands
    bool noticeShown_ = false;  // the small-window notice is on the terminal
    std::array<std::array<Cell, TextScreen::kColumns>, TextScreen::kRows> drawn_{};
    Pen pen_{};
    bool penKnown_ = false;
    int cursorRow_ = 0;  // pane position of the terminal's cursor, when known
    int cursorColumn_ = 0;
    bool cursorKnown_ = false;
    // After a glyph in the last column, where the cursor waits for the next glyph to wrap.
    bool pendingWrap_ = false;
    bool blinkAhead_ = false;  // a cell still to be drawn in this update blinks
    CursorLook look_ = CursorLook::unknown;
};

// A foreground that the presenter leaves unknown: the blank it was drawn for does not show it.
inline constexpr std::uint8_t kUnknownForeground = 0xFF;

}  // namespace kw::term
