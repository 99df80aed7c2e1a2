// Figures of the spoken words. With speech off: the time from start to the first frame and the
// peak memory of the game, beside those of an earlier build of it (KW_GAME_BEFORE names its
// program; the figures of this build alone without it). With speech on: the time from the end
// of a word's own sounds to the start of its speech, read from what SDL's disk driver wrote,
// paced as a sound card, through the console's own calls of a word's end.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/posix/posix_files.h"
#include "console/term/espeak_speech.h"
#include "console/term/sdl_audio.h"
#include "pty_session.h"
#include "words/word_file_record.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartRuns = 31;
constexpr int kSpeechRuns = 5;
constexpr double kNoteSeconds = 240.0 / (255.0 * 64.0);

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct StartFigures {
    std::vector<double> firstFrameMs;
    std::vector<double> peakKiB;
};

bool runGame(const std::string& program, const std::vector<std::string>& arguments,
             const fs::path& dir, StartFigures& f) {
    bench::PtyCommand command;
    command.argv = {program};
    command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
    command.directory = dir.string();
    command.environment = {{"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_STATE_HOME", (dir / "state").string()}};
    bench::PtySession s(command);
    if (!s.readUntil("WAIT", 5)) return false;
    f.firstFrameMs.push_back(bench::secondsSince(s.started()) * 1e3);
    if (!s.readUntil("Special Characters", 5)) return false;
    s.drainFor(0.5);
    f.peakKiB.push_back(static_cast<double>(bench::procStatusKiB(s.pid(), "VmHWM")));
    return true;
}

// The game's clock in real time, waits that sleep, and no keys.
class RealTime : public kw::EventSource {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    double secondsSinceMidnight() override { return 0; }
    void collectKeys(kw::KeyQueue&) override {}
    void waitUntil(double deadline, kw::WakeOn, kw::KeyQueue&) override {
        const double seconds = std::min(deadline - now(), 10.0);
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

// The end of one word as the game makes it, heard through the disk driver: the word's own
// sounds, its word said, the pause after. Gives the milliseconds from the end of the sounds to
// the first sample of speech, or a negative number when none was heard.
double speechDelayMs(bool solved, const fs::path& capture) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    int rate = 0;
    double soundsSeconds = 0;
    {
        kw::term::SdlSpeakerSink sink;
        rate = sink.sampleRate();
        kw::term::EspeakSpeech speech(sink, "fr");
        RealTime events;
        kw::PosixFileSystem files(".");
        kw::RandomGenerator random(1);
        kw::Console console{kw::ConsoleBackends{events, sink, files, random, nullptr, &speech}};
        if (speech.failure() || rate == 0) return -1;
        if (solved) {
            // The tune of a solved word, ten times, in the background.
            for (int i = 0; i < 10; ++i) console.playTune("MBt255MLL64O5CC#DD#EFF#GG#AA#B");
            soundsSeconds = 120 * kNoteSeconds;
        } else {
            // The last revealed letter of a lost word: its tone.
            console.tone(3000, 4);
            soundsSeconds = 4 / 18.2;
        }
        console.speak("grenouille", "fr");
        console.pause(solved ? 2 : 1);
        sink.idle(events.now());
    }
    std::ifstream in(capture, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> pcm(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), pcm.size() * sizeof(float), reinterpret_cast<char*>(pcm.data()));
    const auto first = std::find_if(pcm.begin(), pcm.end(), [](float v) { return v != 0; });
    if (first == pcm.end()) return -1;
    const auto soundsEnd = static_cast<std::size_t>(first - pcm.begin()) +
                           static_cast<std::size_t>(soundsSeconds * rate);
    const auto speech = std::find_if(pcm.begin() + static_cast<long>(soundsEnd + 2), pcm.end(),
                                     [](float v) { return v != 0; });
    if (speech == pcm.end()) return -1;
    return 1e3 * static_cast<double>(static_cast<std::size_t>(speech - pcm.begin()) - soundsEnd) /
           rate;
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "kw-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    std::ofstream(dir / "freneng.F2", std::ios::binary)
        << kw::words::encodeRecord("bouillon", "soupe claire");

    const char* before = std::getenv("KW_GAME_BEFORE");
    StartFigures was;
    StartFigures now;
    StartFigures speaking;
    for (int run = 0; run < kStartRuns; ++run) {
        if (before != nullptr && !runGame(before, {}, dir, was))
            std::puts("the earlier build failed");
        if (!runGame(KW_GAME_PATH, {}, dir, now)) std::puts("this build failed");
        if (!runGame(KW_GAME_PATH, {"--speak"}, dir, speaking)) std::puts("--speak failed");
    }
    std::printf("%-44s %10s %10s %10s\n", "medians of alternate runs", "before", "now", "--speak");
    const auto row = [&](const char* what, double b, double n, double s, const char* unit) {
        char bText[32] = "-";
        if (before != nullptr) std::snprintf(bText, sizeof bText, "%.2f", b);
        std::printf("%-44s %10s %10.2f %10.2f  %s\n", what, bText, n, s, unit);
    };
    row("start to first frame, speech off (ms)", median(was.firstFrameMs), median(now.firstFrameMs),
        median(speaking.firstFrameMs), "target: unchanged");
    row("peak memory VmHWM, speech off (MiB)", median(was.peakKiB) / 1024,
        median(now.peakKiB) / 1024, median(speaking.peakKiB) / 1024, "target: unchanged");

    std::printf("\n%-44s %10s %10s %10s\n", "end of the word's sounds to its speech", "median",
                "max", "target");
    for (const bool solved : {true, false}) {
        std::vector<double> delays;
        for (int run = 0; run < kSpeechRuns; ++run) {
            const double ms = speechDelayMs(solved, dir / "speech.pcm");
            if (ms < 0) {
                std::puts("no speech was heard (is espeak-ng installed?)");
                break;
            }
            delays.push_back(ms);
        }
        if (delays.empty()) continue;
        std::printf(
            "%-44s %10.1f %10.1f %10s\n",
            solved ? "  after a solved word's tune (ms)" : "  after a lost word's last letter (ms)",
            median(delays), *std::max_element(delays.begin(), delays.end()), "<= 150");
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
