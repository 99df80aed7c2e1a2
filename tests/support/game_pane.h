#pragma once
// The built game in a real terminal: a tmux pane running it in a scratch directory with a
// word file made by the test, and its 40 x 25 page read back wherever the window puts it.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/pcm_analysis.h"
#include "support/tmux_pane.h"

namespace kw::testing {

inline std::string utf8Of(char32_t c) {
    std::string out;
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

inline std::u32string glyphsOf(const std::string& utf8) {
    std::u32string out;
    std::string_view rest(utf8);
    while (!rest.empty()) {
        const auto d = cp437::decodeUtf8(rest);
        out += d ? d->codePoint : U'?';
        rest.remove_prefix(d ? d->used : 1);
    }
    return out;
}

// The PC colour (0-15) of a curses colour number, -1 for the terminal default.
inline int pcColour(int curses) {
    for (int pc = 0; pc < 16; ++pc)
        if (cursesColour(pc) == curses) return pc;
    return -1;
}

// The game's page as the pane shows it; rows and columns count from 1.
class Page {
public:
    Page() = default;
    Page(Grid grid, int top, int left) : grid_(std::move(grid)), top_(top), left_(left) {}

    bool complete() const { return static_cast<int>(grid_.size()) >= top_ + 25; }
    const Shown& at(int row, int column) const {
        static const Shown kNothing{};
        const auto r = static_cast<std::size_t>(top_ + row - 1);
        const auto c = static_cast<std::size_t>(left_ + column - 1);
        if (r >= grid_.size() || c >= grid_[r].size()) return kNothing;
        return grid_[r][c];
    }
    std::string text(int row, int column, int length) const {
        std::string out;
        for (int c = column; c < column + length; ++c) out += utf8Of(at(row, c).glyph);
        return out;
    }
    std::string row(int r) const { return text(r, 1, 40); }
    int foreground(int row, int column) const { return pcColour(at(row, column).foreground); }
    int background(int row, int column) const { return pcColour(at(row, column).background); }
    bool blank() const {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 40; ++c)
                if (at(r, c).glyph != U' ') return false;
        return true;
    }
    // Glyphs and the colours a player can see: a blank shows only its background.
    bool looksLike(const Page& other) const {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 40; ++c) {
                const Shown& a = at(r, c);
                const Shown& b = other.at(r, c);
                if (a.glyph != b.glyph || a.background != b.background) return false;
                if (a.glyph != U' ' && (a.foreground != b.foreground || a.blink != b.blink))
                    return false;
            }
        return true;
    }
    std::string dump() const {
        std::string out;
        for (int r = 1; r <= 25; ++r) out += row(r) + "\n";
        return out;
    }

private:
    Grid grid_;
    int top_ = 0;
    int left_ = 0;
};

// What a page should show: a glyph and PC colours for each cell (a foreground of 16 + c is
// colour c blinking). Cells not set are blanks on black.
class ExpectedPage {
public:
    struct Cell {
        char32_t glyph = U' ';
        int foreground = 7;
        int background = 0;
    };
    void put(int row, int column, const std::string& utf8, int foreground, int background) {
        for (char32_t g : glyphsOf(utf8)) {
            cells_[row - 1][column - 1] = Cell{g, foreground, background};
            ++column;
        }
    }
    const Cell& at(int row, int column) const { return cells_[row - 1][column - 1]; }

private:
    std::array<std::array<Cell, 40>, 25> cells_{};
};

// Every cell compared; the first differences are listed.
inline ::testing::AssertionResult showsPage(const Page& shown, const ExpectedPage& want) {
    std::string differences;
    int count = 0;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 40; ++c) {
            const ExpectedPage::Cell& w = want.at(r, c);
            const Shown& s = shown.at(r, c);
            bool same = s.glyph == w.glyph && s.background == cursesColour(w.background);
            if (w.glyph != U' ')
                same = same && s.foreground == cursesColour(w.foreground & 15) &&
                       s.blink == (w.foreground >= 16);
            if (!same && ++count <= 8)
                differences += "  (" + std::to_string(r) + ", " + std::to_string(c) + "): shows '" +
                               utf8Of(s.glyph) + "' fg " + std::to_string(pcColour(s.foreground)) +
                               (s.blink ? " blinking" : "") + " bg " +
                               std::to_string(pcColour(s.background)) + ", wants '" +
                               utf8Of(w.glyph) + "' fg " + std::to_string(w.foreground) + " bg " +
                               std::to_string(w.background) + "\n";
        }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " cells differ:\n"
                                         << differences << shown.dump();
}

// What the play page of a word shows before the first key, apart from the random parts
// (hidden row, grid and border colours, border glyph), which are read from the page itself.
struct PlayPageFacts {
    std::u32string hiddenRow;
    int gridColour = 0;
    int borderColour = 0;
    char32_t borderGlyph = U' ';
    std::string clue;
    int letterCount = 0;
    int wordsPlayed = 1;
    std::string gameScore = "000.0";
};

// The glyphs the border is drawn with.
inline bool isBorderGlyph(char32_t g) {
    for (int code : {17,  2,   3,   4,   5,   6,   22,  178, 179, 42,  15,  21,
                     176, 177, 219, 220, 221, 222, 223, 232, 233, 237, 240, 254})
        if (cp437::toUnicode(static_cast<std::uint8_t>(code)) == g) return true;
    return false;
}

// The hidden row: the cells of row 11 between the grid's walls; empty when there is no grid.
inline std::u32string hiddenRowOf(const Page& page) {
    int right = 0;
    for (int c = 2; c <= 40; ++c)
        if (page.at(8, c).glyph == U'╗') right = c;
    std::u32string row;
    for (int c = 3; c < right; c += 2) row += page.at(11, c).glyph;
    return row;
}

inline PlayPageFacts readPlayPage(const Page& page) {
    PlayPageFacts f;
    f.hiddenRow = hiddenRowOf(page);
    f.gridColour = page.foreground(8, 2);
    f.borderColour = page.foreground(7, 1);
    f.borderGlyph = page.at(7, 1).glyph;
    return f;
}

inline ExpectedPage playPage(const PlayPageFacts& f) {
    ExpectedPage p;
    const int length = static_cast<int>(f.hiddenRow.size());
    const int g = f.gridColour;
    const int right = 2 * length + 2;
    // The grid.
    for (int c = 2; c <= right; ++c) {
        const bool wall = c % 2 == 0;
        const bool first = c == 2;
        const bool last = c == right;
        p.put(8, c, !wall ? "═" : first ? "╔" : last ? "╗" : "╦", g, 0);
        p.put(10, c, !wall ? "═" : first ? "╠" : last ? "╣" : "╬", g, 0);
        p.put(12, c, !wall ? "═" : first ? "╠" : last ? "╣" : "╬", g, 0);
        p.put(14, c, !wall ? "═" : first ? "╚" : last ? "╝" : "╩", g, 0);
        if (wall)
            for (int r : {9, 11, 13}) p.put(r, c, "║", g, 0);
        else p.put(11, c, utf8Of(f.hiddenRow[static_cast<std::size_t>(c / 2 - 1)]), 2, 0);
    }
    p.put(9, 3, " ", 20, 0);
    // The pattern border.
    const std::string border = utf8Of(f.borderGlyph);
    for (int r = 7; r <= 15; ++r) {
        p.put(r, 1, border, f.borderColour, 0);
        p.put(r, right + 1, border, f.borderColour, 0);
    }
    for (int c = 1; c <= right + 1; ++c) {
        p.put(7, c, border, f.borderColour, 0);
        p.put(15, c, border, f.borderColour, 0);
    }
    // The last-letter box and the clue box.
    p.put(16, 1, "╔═╗", g, 0);
    p.put(17, 1, "║ ║", g, 0);
    p.put(18, 1, "╚═╝", g, 0);
    const int clueLength = static_cast<int>(glyphsOf(f.clue).size());
    const int clueColumn =
        static_cast<int>(std::lrint(static_cast<float>(2 * length + 6 - clueLength) / 2.0f - 1.0f));
    std::string rule;
    for (int i = 0; i < clueLength; ++i) rule += "═";
    p.put(17, clueColumn - 1, "╔" + rule + "╗", 2, 4);
    p.put(18, clueColumn - 1, "║" + f.clue + "║", 2, 4);
    p.put(19, clueColumn - 1, "╚" + rule + "╝", 2, 4);
    // The five boxes along the top.
    p.put(2, 3, "┌┐", 4, 0);
    p.put(3, 3, "││", 4, 0);
    p.put(4, 3, "└┘", 4, 0);
    const std::string count = std::to_string(f.wordsPlayed);
    const int n = static_cast<int>(count.size());
    std::string countRule;
    for (int i = 0; i < n; ++i) countRule += "═";
    p.put(2, 17 - n, "╔" + countRule + "╗", 4, 2);
    p.put(3, 17 - n, "║" + count + "║", 4, 2);
    p.put(4, 17 - n, "╚" + countRule + "╝", 4, 2);
    p.put(1, 20, "╔═════╗", 9, 2);
    p.put(2, 20, "║WORD%║", 9, 2);
    p.put(3, 20, "╠═════╣", 9, 2);
    p.put(4, 20, "║100.0║", 9, 2);
    p.put(5, 20, "╚═════╝", 9, 2);
    p.put(2, 28, "╔═╗", 0, 3);
    p.put(3, 28, "║" + std::to_string(f.letterCount) + "║", 0, 3);
    p.put(4, 28, "╚═╝", 0, 3);
    p.put(1, 32, "╔═════╗", 3, 4);
    p.put(2, 32, "║GAME%║", 3, 4);
    p.put(3, 32, "╠═════╣", 3, 4);
    p.put(4, 32, "║" + f.gameScore + "║", 3, 4);
    p.put(5, 32, "╚═════╝", 3, 4);
    // The key legend.
    p.put(22, 1, " PgUp ", 4, 2);
    p.put(22, 7, " Help", 4, 0);
    p.put(22, 30, " Esc ", 4, 2);
    p.put(22, 35, " Quit", 4, 0);
    p.put(24, 1, " PgDn ", 4, 2);
    p.put(24, 7, " See Special Characters", 4, 0);
    return p;
}

// Whether the hidden row holds the word's letters in order.
inline bool hidesInOrder(const std::u32string& row, const std::u32string& word) {
    std::size_t at = 0;
    for (char32_t c : row)
        if (at < word.size() && c == word[at]) ++at;
    return at == word.size();
}

// The built game in a pane, playing from a word file of the test's words.
class GamePane : public TmuxPane {
public:
    explicit GamePane(const std::vector<WordEntry>& words) : words_(words) {
        fs::create_directories(playDirectory());
    }

    fs::path playDirectory() const { return dir() / "play"; }
    // The game's state home: its learner's record stays in the test's folder.
    fs::path stateHome() const { return dir() / "state"; }
    // The program run and its arguments: by default the built game, with none.
    fs::path programPath;
    std::vector<std::string> programArguments;
    // A copy of the built game in a directory of its own, with no word file beside it.
    void useCopyOfTheProgram() {
        fs::create_directories(dir() / "bin");
        programPath = dir() / "bin" / "kalderwinkle";
        fs::copy_file(KW_GAME_PATH, programPath, fs::copy_options::overwrite_existing);
    }
    void writeWordFile() const {
        std::ofstream(playDirectory() / "freneng.F2", std::ios::binary) << wordFileBytes(words_);
    }

    // Starts the game in a window of the given size; extra environment assignments go before
    // it. Audio goes to SDL's silent driver unless the test says otherwise.
    void launch(int width = 40, int height = 25, const std::string& environment = "",
                bool waitForGo = false, bool withWordFile = true) {
        if (withWordFile) writeWordFile();
        width_ = width;
        height_ = height;
        PaneProgram game;
        game.argv = {programPath.empty() ? std::string(KW_GAME_PATH) : programPath.string()};
        game.argv.insert(game.argv.end(), programArguments.begin(), programArguments.end());
        game.environment =
            "TERM=tmux-256color LC_ALL=C.UTF-8 XDG_STATE_HOME=" + shellQuote(stateHome().string()) +
            " " + (environment.empty() ? std::string("SDL_AUDIODRIVER=dummy") : environment);
        game.workingDirectory = playDirectory();
        game.waitForGo = waitForGo;
        game.width = width;
        game.height = height;
        start(game);
    }
    void resized(int width, int height) {
        width_ = width;
        height_ = height;
        command("resize-window -t 0 -x " + std::to_string(width) + " -y " + std::to_string(height));
    }

    Page page() {
        return Page(parseCapture(capture(), width_), (height_ - 25) / 2, (width_ - 40) / 2);
    }
    // Polls the pane until the page satisfies the condition; `last` gets the page last seen.
    bool waitForPage(const std::function<bool(const Page&)>& condition, Page& last,
                     std::chrono::milliseconds limit = 10000ms) {
        // A capture can catch the terminal half-way through drawing a page, so the condition
        // must hold on two captures in a row that look the same.
        return eventually(
            [&] {
                last = page();
                if (!last.complete() || !condition(last)) return false;
                const Page again = page();
                const bool settled = again.looksLike(last);
                last = again;
                return settled;
            },
            limit);
    }

    static bool isPlayPage(const Page& p) {
        return p.text(2, 21, 5) == "WORD%" && p.text(22, 2, 4) == "PgUp" &&
               hiddenRowOf(p).size() >= 16;
    }
    // The word whose clue the page shows, or null.
    const WordEntry* wordOn(const Page& p) const {
        for (const WordEntry& w : words_)
            if (p.row(18).find("║" + w.clue + "║") != std::string::npos) return &w;
        return nullptr;
    }
    // Waits for a play page with the given word count; gives its word.
    const WordEntry* waitForWord(int wordsPlayed, Page& shown,
                                 std::chrono::milliseconds limit = 10000ms) {
        // The word-count box ends in column 18 and grows to the left.
        const std::string count = std::to_string(wordsPlayed);
        const int n = static_cast<int>(count.size());
        if (!waitForPage(
                [&](const Page& p) {
                    return isPlayPage(p) && p.text(3, 17 - n, n + 2) == "║" + count + "║" &&
                           wordOn(p);
                },
                shown, limit))
            return nullptr;
        return wordOn(shown);
    }

private:
    std::vector<WordEntry> words_;
    int width_ = 40;
    int height_ = 25;
};

// The environment that has the game's speaker write what it plays to a file, through SDL's
// disk driver, at the rate the speaker asks for.
inline std::string diskAudioTo(const fs::path& capture) {
    return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + shellQuote(capture.string());
}
constexpr int kCaptureRate = 48000;

// Waits for the game to sound a tone: what shows that a key was taken where the page does not
// change. Armed before the key is sent, it counts the tones of that pitch the capture holds, and
// waits for one more. SDL's disk driver starts the file afresh when the device opens again
// after a quiet spell, and on a loaded machine the new file may have grown past the old one's
// length before the next look, so a shorter file alone cannot tell. The kernel tells instead:
// each time the driver closes the file it wrote, the file is the last of its generation, and
// the count of the next starts afresh.
class ToneWait {
public:
    ToneWait(fs::path capture, double hz, double seconds)
        : capture_(std::move(capture)),
          hz_(hz),
          seconds_(seconds),
          watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (watch_ >= 0) inotify_add_watch(watch_, capture_.parent_path().c_str(), IN_CLOSE_WRITE);
    }
    ~ToneWait() {
        if (watch_ >= 0) close(watch_);
    }
    ToneWait(const ToneWait&) = delete;
    ToneWait& operator=(const ToneWait&) = delete;

    void arm() { before_ = waitingForNext_ ? 0 : count(); }
    // The driver writes ahead of the game's clock, so a tone seen in the file may still be
    // sounding for the game, which throws away the keys typed meanwhile. Once the tone is seen,
    // the file must also have grown by a little more than it is written ahead (or have been
    // closed, the game having gone quiet) before the next key may follow.
    bool heard(std::chrono::milliseconds limit = 5000ms) {
        if (!eventually([&] { return count() > before_; }, limit)) return false;
        const std::size_t seenAt = size_;
        return eventually(
            [&] {
                if (captureClosed()) {
                    // The next key's tone goes into the next file.
                    closedSize_ = readFloatPcm(capture_).size();
                    waitingForNext_ = true;
                    before_ = 0;
                    size_ = 0;
                    return true;
                }
                return readFloatPcm(capture_).size() >= seenAt + kCaptureRate * 15 / 100;
            },
            limit);
    }

private:
    // Whether the driver has closed the capture since the last look.
    bool captureClosed() {
        if (watch_ < 0) return false;
        bool closed = false;
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = read(watch_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && capture_.filename() == event->name) closed = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return closed;
    }
    int count() {
        const bool closed = captureClosed();
        const std::vector<float> pcm = readFloatPcm(capture_);
        // Most of the tone is enough: the rest may still be on its way to the file.
        const int tones = tonesAt(pcm, hz_, seconds_ * 0.8, kCaptureRate);
        if (closed) {
            // The file read now is the one just closed, unless the driver has already opened
            // it again and it is shorter: a tone more in the closed one was the key's. Either
            // way the next file starts empty, and until the driver opens it the closed file's
            // tones are of the generation before.
            if (pcm.size() >= size_ && tones > before_) return tones;
            closedSize_ = pcm.size();
            waitingForNext_ = pcm.size() >= size_;
            before_ = 0;
            size_ = 0;
            return waitingForNext_ ? 0 : tones;
        }
        if (waitingForNext_) {
            if (pcm.size() == closedSize_) return 0;
            waitingForNext_ = false;
        }
        if (pcm.size() < size_) before_ = 0;
        size_ = pcm.size();
        return tones;
    }
    fs::path capture_;
    double hz_;
    double seconds_;
    int watch_ = -1;
    bool waitingForNext_ = false;  // the driver closed the file and has not opened it again
    std::size_t closedSize_ = 0;
    int before_ = 0;
    std::size_t size_ = 0;
};

// Where each letter of the word drops as it is typed: the first place at or after the one
// after the previous drop where the hidden row holds it.
inline std::vector<int> dropPositions(const std::u32string& row, const std::u32string& word) {
    std::vector<int> positions;
    std::size_t from = 0;
    for (char32_t c : word) {
        const std::size_t p = row.find(c, from);
        positions.push_back(p == std::u32string::npos ? 0 : static_cast<int>(p) + 1);
        from = p == std::u32string::npos ? 0 : p + 1;
    }
    return positions;
}

}  // namespace kw::testing
