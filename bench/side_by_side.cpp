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
#include "screen_model.h"
#include "words/word_file_record.h"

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
        case Kind::correct:
            return "correct letter";
        case Kind::wrong:
            return "wrong letter";
        case Kind::illegal:
            return "illegal entry";
    }
    return "";
}

struct Figures {
    std::vector<double> startMs;
    std::vector<double> waitCpuPercent;
    std::vector<double> peakKiB;
    std::map<Kind, std::vector<double>> firstByteMs, lastByteMs, bytes;
    std::map<Kind, std::vector<double>> floorBytes;  // ours only: see screen_model.h
    std::vector<double> pageBytes;                   // ours only: the play page as it appears
    std::vector<double> afterQuietMs;  // the first key after the wait: a closed device opens

    void add(Kind kind, const bench::Answer& a, double floor) {
        firstByteMs[kind].push_back(a.firstByteSeconds * 1e3);
        lastByteMs[kind].push_back(a.lastByteSeconds * 1e3);
        bytes[kind].push_back(static_cast<double>(a.bytes.size()));
        if (floor >= 0) floorBytes[kind].push_back(floor);
    }
};

double median(const std::vector<double>& v) {
    return v.empty() ? NAN : bench::percentile(v, 0.5);
}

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

// Our screen as rebuilt from everything the game wrote, for the floor of each update.
class Rebuilt {
public:
    void catchUp(const bench::PtySession& s) {
        model_.feed(s.transcript().substr(fed_));
        fed_ = s.transcript().size();
    }
    // The floor of the update that came since the last catch-up.
    double floorSince(const bench::PtySession& s) {
        const bench::ModelScreen before = model_;
        catchUp(s);
        return static_cast<double>(bench::updateFloor(before, model_));
    }

private:
    bench::ModelScreen model_;
    std::size_t fed_ = 0;
};

// Types the word but its last letter, with wrong letters and illegal entries in between. Our
// illegal entry is two updates, the notice and, a second later, its clearing: its floor is
// the sum of theirs.
void playKeys(bench::PtySession& s, Figures& f, bool ours, const std::string& correct) {
    std::size_t other = 0;
    int wrong = 0;
    std::size_t illegal = 0;
    Rebuilt screen;
    const auto answer = [&](const std::string& key, double& floor) {
        screen.catchUp(s);
        bench::Answer a = s.answer(key, kQuietSeconds);
        floor = ours ? screen.floorSince(s) : -1;
        return a;
    };
    const auto clearing = [&](bench::Answer& a, double& floor) {
        a.bytes += s.readQuiet(kIllegalQuietSeconds);
        if (ours) floor += screen.floorSince(s);
    };
    double floor = -1;
    for (std::size_t i = 0; i < correct.size(); ++i) {
        const bench::Answer right = answer(correct.substr(i, 1), floor);
        f.add(Kind::correct, right, floor);
        if (i == 0) f.afterQuietMs.push_back(right.firstByteSeconds * 1e3);
        // Up to two tries for a wrong letter: a letter the hidden row lacks is an illegal entry.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (wrong >= kWrongPerRun || other >= kOtherLetters.size()) break;
            const std::string key = kOtherLetters.substr(other++, 1);
            bench::Answer a = answer(key, floor);
            if (isIllegalAnswer(a.bytes, ours)) {
                clearing(a, floor);
                f.add(Kind::illegal, a, floor);
            } else {
                ++wrong;
                f.add(Kind::wrong, a, floor);
                break;
            }
        }
        if (i % 2 == 0 && illegal < kIllegalKeys.size()) {
            const std::string key = kIllegalKeys.substr(illegal++, 1);
            bench::Answer a = answer(key, floor);
            if (ours) clearing(a, floor);
            f.add(Kind::illegal, a, floor);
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
    // The game keeps its record as a player's game does, in the scratch folder instead of the
    // record of whoever runs the benchmark.
    command.environment.emplace_back("XDG_STATE_HOME", (scratch.path() / "state").string());
    bench::PtySession s(command);
    if (!s.readUntil("WAIT", 5)) return false;
    f.startMs.push_back(bench::secondsSince(s.started()) * 1e3);
    s.readQuiet(0.5);  // the rest of the notice; it stays one second
    std::string page;
    if (!s.readUntil("Special Characters", 5, &page)) return false;
    page += s.readQuiet(kQuietSeconds);
    // The SETTING UP GRID notice goes out just before, in an update of its own: only what
    // follows its text draws the play page.
    std::size_t pageStart = 0;
    if (const std::size_t notice = page.find("GRID..."); notice != std::string::npos)
        pageStart = notice + std::string("GRID...").size();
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
    // The floors are reckoned with the strings of the terminal the programs are given.
    const bench::FloorStrings strings(bench::PtyCommand{}.term.c_str());
    if (!strings.ok()) std::puts("(no terminfo entry for the floors: they are left out)");
    Scratch scratch;
    const bool havePeer = access(kPeerPath, X_OK) == 0;
    if (!havePeer)
        std::printf("(the peer %s is not installed: scripts/install-deps bench installs it)\n",
                    kPeerPath);

    Figures ours, oursSilent, peer;
    // Per round, ours and the peer's median key latency over every kind of key, and their ratio.
    std::vector<double> roundRatios;
    const auto allKeysMs = [](const Figures& f, std::size_t fromCorrect, std::size_t fromWrong,
                              std::size_t fromIllegal) {
        std::vector<double> all;
        const std::size_t from[] = {fromCorrect, fromWrong, fromIllegal};
        int k = 0;
        for (Kind kind : {Kind::correct, Kind::wrong, Kind::illegal}) {
            const auto it = f.firstByteMs.find(kind);
            if (it != f.firstByteMs.end())
                all.insert(all.end(), it->second.begin() + static_cast<long>(from[k]),
                           it->second.end());
            ++k;
        }
        return all;
    };
    const auto counts = [](const Figures& f, Kind kind) {
        const auto it = f.firstByteMs.find(kind);
        return it == f.firstByteMs.end() ? std::size_t(0) : it->second.size();
    };
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t oc = counts(ours, Kind::correct), ow = counts(ours, Kind::wrong),
                          oi = counts(ours, Kind::illegal);
        const std::size_t pc = counts(peer, Kind::correct), pw = counts(peer, Kind::wrong),
                          pi = counts(peer, Kind::illegal);
        if (!runOurs(scratch, true, ours)) std::puts("our game (audio device) did not start");
        if (havePeer && !runPeer(scratch, peer)) std::puts("the peer did not start");
        if (!runOurs(scratch, false, oursSilent))
            std::puts("our game (no audio device) did not start");
        const double o = median(allKeysMs(ours, oc, ow, oi));
        const double p = median(allKeysMs(peer, pc, pw, pi));
        if (p > 0) roundRatios.push_back(o / p);
    }

    std::printf(
        "\nside by side in a pty of 40 x 25, TERM=xterm-256color, medians of %d runs each\n"
        "(ours: with an audio device from SDL's dummy driver unless said otherwise)\n\n",
        kRounds);
    std::printf("%-38s %10s %10s %9s  %s\n", "", "ours", "peer", "ours/peer", "target");
    const double startMs = median(ours.startMs);
    const double peerStartMs = median(peer.startMs);
    row("start to first frame (ms)", startMs, peerStartMs, 1,
        havePeer ? verdict(startMs <= 1.5 * peerStartMs, "ratio <= 1.5") : "");
    const double waitCpu = median(ours.waitCpuPercent);
    row("CPU waiting for a key, 10 s (% core)", waitCpu, median(peer.waitCpuPercent), 4,
        verdict(waitCpu <= 0.02, "<= 0.02 %"));
    const double silentWaitCpu = median(oursSilent.waitCpuPercent);
    row("  the same, no audio device", silentWaitCpu, median(peer.waitCpuPercent), 4,
        verdict(silentWaitCpu <= 0.02, "<= 0.02 %"));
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
    const double roundRatio = median(roundRatios);
    std::printf("%-38s %10s %10s %9s  %s\n", "key latency, median of the runs' ratios", "", "",
                number(roundRatio, 2).c_str(),
                havePeer ? verdict(roundRatio <= 1.2, "<= 1.2").c_str() : "");
    row("  correct, the first after the wait", median(ours.afterQuietMs), median(peer.afterQuietMs),
        3, "");
    for (Kind kind : {Kind::correct, Kind::wrong, Kind::illegal}) {
        const std::string label = std::string("bytes per key, ") + kindName(kind);
        const double o = median(ours.bytes[kind]);
        row(label.c_str(), o, median(peer.bytes[kind]), 0,
            kind == Kind::correct ? verdict(o <= 80, "<= 80 bytes") : "");
        // Each answer against its own floor; the median of those ratios.
        std::vector<double> ratios;
        const auto& b = ours.bytes[kind];
        const auto& fl = ours.floorBytes[kind];
        for (std::size_t k = 0; k < std::min(b.size(), fl.size()); ++k)
            if (fl[k] > 0) ratios.push_back(b[k] / fl[k]);
        const double ratio = median(ratios);
        std::printf(
            "%-38s %10s %10s %9s  %s\n", "  its floor, and ours / floor",
            number(median(fl), 0).c_str(), "", number(ratio, 2).c_str(),
            kind == Kind::correct ? verdict(ratio <= 1.2, "ours / floor <= 1.2").c_str() : "");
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
