// The game and a peer, the small curses word game hangman, side by side in pseudo-terminals
// of 40 x 25: time from start to the first frame, processor time while waiting for a key,
// peak memory, and for correct letters, wrong letters and illegal entries the time from the key
// to the first byte of the answer and the bytes of the answer. Runs alternate between the two
// programs and every figure is a median over all runs.
//
// Both programs get a word list of their own with one word, so that the benchmark knows which
// keys are right. Which of our wrong letters stand in the hidden row is only known from the
// answer: a letter missing from it is announced as an illegal entry.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pty_session.h"
#include "words/record_format.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPeerPath = "/usr/games/hangman";
constexpr int kRounds = 3;
constexpr double kWaitSeconds = 10.0;
// Long enough for the answer's tone and for the program to poll again: a key typed while the
// game still sounds a wrong key's tone would be drained unjudged.
constexpr double kQuietSeconds = 0.25;
// Our illegal-entry notice stays one second, then is cleared: that belongs to the same key.
constexpr double kIllegalQuietSeconds = 1.3;

const std::string kWord = "bouillon";
const std::string kClue = "soupe claire";
// Letters not in the word, tried as wrong letters, those that the filler pool holds most often
// first; digits are never in a word or a hidden row.
const std::string kOtherLetters = "yeazxwkjvtqgfhdmprsc";
const std::string kIllegalKeys = "123";
constexpr int kWrongPerRun = 5;  // fewer than the misses that lose the word

enum class Kind { correct, wrong, illegal };
const char* kindName(Kind k) {
    switch (k) {
        case Kind::correct: return "correct letter";
        case Kind::wrong: return "wrong letter";
        case Kind::illegal: return "illegal entry";
    }
    return "";
}

struct Figures {
    std::vector<double> startMs;
    std::vector<double> waitCpuPercent;
    std::vector<double> peakKiB;
    std::map<Kind, std::vector<double>> firstByteMs, lastByteMs, bytes;
    std::vector<double> pageBytes;  // ours only: the play page as it appears
    std::vector<double> afterQuietMs;  // the first key after the wait: a closed device opens

    void add(Kind kind, const bench::Answer& a) {
        firstByteMs[kind].push_back(a.firstByteSeconds * 1e3);
        lastByteMs[kind].push_back(a.lastByteSeconds * 1e3);
        bytes[kind].push_back(static_cast<double>(a.bytes.size()));
    }
};

double median(const std::vector<double>& v) { return v.empty() ? NAN : bench::percentile(v, 0.5); }

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "kw-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        // One record, in plain ASCII, which CP437 shares.
        std::ofstream(path_ / "freneng.F2", std::ios::binary)
            << kw::words::encodeRecord(kWord, kClue);
        // hangman seeks to a random place and takes the next whole line, so a list of one
        // line would never give it a word: the word is repeated.
        std::ofstream peer(path_ / "peer-words");
        for (int i = 0; i < 2000; ++i) peer << kWord << '\n';
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void measureWait(bench::PtySession& s, Figures& f) {
    s.drainFor(0.5);
    bench::ProcessCpuMeter meter(s.pid());
    const auto t0 = bench::Clock::now();
    while (bench::secondsSince(t0) < kWaitSeconds) {
        s.drainFor(0.1);
        meter.sample();
    }
    f.waitCpuPercent.push_back(100.0 * meter.usedSeconds() / bench::secondsSince(t0));
}

bool isIllegalAnswer(const std::string& bytes, bool ours) {
    return bytes.find(ours ? "Illegal" : "Not a valid guess") != std::string::npos;
}

// Types the word but its last letter, with wrong letters and illegal entries in between.
void playKeys(bench::PtySession& s, Figures& f, bool ours, const std::string& correct) {
    std::size_t other = 0;
    int wrong = 0;
    std::size_t illegal = 0;
    for (std::size_t i = 0; i < correct.size(); ++i) {
        const bench::Answer right = s.answer(correct.substr(i, 1), kQuietSeconds);
        f.add(Kind::correct, right);
        if (i == 0) f.afterQuietMs.push_back(right.firstByteSeconds * 1e3);
        // Up to two tries for a wrong letter: a letter the hidden row lacks is an illegal entry.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (wrong >= kWrongPerRun || other >= kOtherLetters.size()) break;
            const std::string key = kOtherLetters.substr(other++, 1);
            bench::Answer a = s.answer(key, kQuietSeconds);
            if (isIllegalAnswer(a.bytes, ours)) {
                a.bytes += s.readQuiet(kIllegalQuietSeconds);
                f.add(Kind::illegal, a);
            } else {
                ++wrong;
                f.add(Kind::wrong, a);
                break;
            }
        }
        if (i % 2 == 0 && illegal < kIllegalKeys.size()) {
            const std::string key = kIllegalKeys.substr(illegal++, 1);
            f.add(Kind::illegal, s.answer(key, ours ? kIllegalQuietSeconds : kQuietSeconds));
        }
    }
}

bool runOurs(const Scratch& scratch, bool device, Figures& f) {
    bench::PtyCommand command;
    command.argv = {KW_GAME_PATH};
    command.directory = scratch.path().string();
    if (device) {
        // SDL's dummy driver paces its audio thread as a sound card would.
        command.environment = {{"SDL_AUDIODRIVER", "dummy"}};
        command.unset = {"AUDIODEV"};
    } else {
        command.environment = {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "kw_no_such_device"}};
    }
    bench::PtySession s(command);
    if (!s.readUntil("WAIT", 5)) return false;
    f.startMs.push_back(bench::secondsSince(s.started()) * 1e3);
    s.readQuiet(0.5);  // the rest of the notice; it stays one second
    std::string page;
    if (!s.readUntil("Special Characters", 5, &page)) return false;
    page += s.readQuiet(kQuietSeconds);
    // The SETTING UP GRID notice goes out just before, in an update of its own that ends by
    // setting the plain colours back: only what follows it draws the play page.
    std::size_t pageStart = 0;
    if (const std::size_t notice = page.find("GRID..."); notice != std::string::npos) {
        const std::string plain = "\x1b(B\x1b[m";
        if (const std::size_t end = page.find(plain, notice); end != std::string::npos)
            pageStart = end + plain.size();
    }
    f.pageBytes.push_back(static_cast<double>(page.size() - pageStart));
    measureWait(s, f);
    // The last letter solves the word, and its answer is the celebration: it is left out.
    playKeys(s, f, true, kWord.substr(0, kWord.size() - 1));
    f.peakKiB.push_back(static_cast<double>(bench::procStatusKiB(s.pid(), "VmHWM")));
    return true;
}

bool runPeer(const Scratch& scratch, Figures& f) {
    bench::PtyCommand command;
    command.argv = {kPeerPath, "-d", (scratch.path() / "peer-words").string()};
    command.directory = scratch.path().string();
    bench::PtySession s(command);
    if (!s.readUntil("Guess:", 5)) return false;
    f.startMs.push_back(bench::secondsSince(s.started()) * 1e3);
    s.readQuiet(kQuietSeconds);
    measureWait(s, f);
    // hangman takes each letter once: the distinct letters, all but the last.
    playKeys(s, f, false, "bouil");
    f.peakKiB.push_back(static_cast<double>(bench::procStatusKiB(s.pid(), "VmHWM")));
    return true;
}

std::string number(double v, int decimals) {
    if (std::isnan(v)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

void row(const char* what, double ours, double peer, int decimals, const std::string& target) {
    const std::string ratio = (std::isnan(peer) || peer == 0) ? "-" : number(ours / peer, 2);
    std::printf("%-38s %10s %10s %9s  %s\n", what, number(ours, decimals).c_str(),
                number(peer, decimals).c_str(), ratio.c_str(), target.c_str());
}

std::string verdict(bool met, const std::string& target) {
    return target + (met ? "  met" : "  MISSED");
}

}  // namespace

int main() {
    Scratch scratch;
    const bool havePeer = access(kPeerPath, X_OK) == 0;
    if (!havePeer)
        std::printf("(the peer %s is not installed: scripts/install-deps bench installs it)\n",
                    kPeerPath);

    Figures ours, oursSilent, peer;
    for (int round = 0; round < kRounds; ++round) {
        if (!runOurs(scratch, true, ours)) std::puts("our game (audio device) did not start");
        if (havePeer && !runPeer(scratch, peer)) std::puts("the peer did not start");
        if (!runOurs(scratch, false, oursSilent)) std::puts("our game (no audio device) did not start");
    }

    std::printf("\nside by side in a pty of 40 x 25, TERM=xterm-256color, medians of %d runs each\n"
                "(ours: with an audio device from SDL's dummy driver unless said otherwise)\n\n",
                kRounds);
    std::printf("%-38s %10s %10s %9s  %s\n", "", "ours", "peer", "ours/peer", "target");
    row("start to first frame (ms)", median(ours.startMs), median(peer.startMs), 1, "");
    const double waitCpu = median(ours.waitCpuPercent);
    row("CPU waiting for a key, 10 s (% core)", waitCpu, median(peer.waitCpuPercent), 4,
        verdict(waitCpu <= 0.1, "<= 0.1 %"));
    row("  the same, no audio device", median(oursSilent.waitCpuPercent),
        median(peer.waitCpuPercent), 4, "");
    const double peakMiB = median(ours.peakKiB) / 1024.0;
    row("peak memory VmHWM, audio device (MiB)", peakMiB, median(peer.peakKiB) / 1024.0, 2,
        verdict(peakMiB <= 12.0, "<= 12 MiB"));
    row("peak memory VmHWM, no audio device", median(oursSilent.peakKiB) / 1024.0,
        median(peer.peakKiB) / 1024.0, 2, "");
    for (Kind kind : {Kind::correct, Kind::wrong, Kind::illegal}) {
        const std::string label = std::string("key to first byte (ms), ") + kindName(kind);
        const double o = median(ours.firstByteMs[kind]);
        const double p = median(peer.firstByteMs[kind]);
        row(label.c_str(), o, p, 3, havePeer ? verdict(o / p <= 1.5, "ratio <= 1.5") : "");
    }
    row("  correct, the first after the wait", median(ours.afterQuietMs),
        median(peer.afterQuietMs), 3, "");
    for (Kind kind : {Kind::correct, Kind::wrong, Kind::illegal}) {
        const std::string label = std::string("bytes per key, ") + kindName(kind);
        const double o = median(ours.bytes[kind]);
        row(label.c_str(), o, median(peer.bytes[kind]), 0,
            kind == Kind::correct ? verdict(o <= 120, "<= 120 bytes") : "");
    }
    row("key to whole answer (ms), correct letter", median(ours.lastByteMs[Kind::correct]),
        median(peer.lastByteMs[Kind::correct]), 3, "");
    row("bytes as the play page appears", median(ours.pageBytes), NAN, 0, "");
    std::printf("\nsamples: ours %zu correct, %zu wrong, %zu illegal; peer %zu, %zu, %zu\n",
                ours.bytes[Kind::correct].size(), ours.bytes[Kind::wrong].size(),
                ours.bytes[Kind::illegal].size(), peer.bytes[Kind::correct].size(),
                peer.bytes[Kind::wrong].size(), peer.bytes[Kind::illegal].size());
    return 0;
}
