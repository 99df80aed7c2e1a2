// Figures of the real speaker: processor time while quiet and while a tune plays, peak memory
// with SDL loaded, and the time from start to a ready speaker with and without a device.
// SDL's dummy driver stands in for a device (it paces its audio thread like a sound card);
// ALSA with a device name that cannot exist stands for a machine without sound.
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "console/speaker.h"
#include "console/term/sdl_audio.h"

namespace {

using Clock = std::chrono::steady_clock;

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

long statusKiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

void useDevice(bool device) {
    if (device) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("AUDIODEV");
    } else {
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("AUDIODEV", "kw_no_such_device", 1);
    }
}

// The console's side of the speaker on the real clock: it sleeps until the deadline and lets
// the device rest before every wait, as the game's console does.
class RealTimeline : public kw::Timeline {
public:
    explicit RealTimeline(kw::AudioSink& sink) : sink_(sink) {}
    double now() override { return wallSeconds(); }
    void waitUntil(double deadline, kw::WakeOn) override {
        if (kw::SoundDevice* const device = sink_.device()) device->rest(now());
        const double left = deadline - now();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }

private:
    kw::AudioSink& sink_;
};

// Processor share of the whole process while the caller's thread sleeps, in percent.
double idleShare(double seconds) {
    const double cpu0 = processorSeconds();
    const double wall0 = wallSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return 100.0 * (processorSeconds() - cpu0) / (wallSeconds() - wall0);
}

}  // namespace

int main() {
    std::printf("peak memory before SDL starts: VmHWM %ld KiB\n", statusKiB("VmHWM"));

    for (bool device : {true, false}) {
        useDevice(device);
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            const double t0 = wallSeconds();
            auto sink = kw::term::openSpeakerSink();
            best = std::min(best, wallSeconds() - t0);
            if (sink->hasDevice() != device)
                std::printf("  (device opened: %d)\n", sink->hasDevice());
        }
        std::printf("start to ready speaker, %s: %.2f ms (best of 5)\n",
                    device ? "with a device" : "without a device", best * 1e3);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("AUDIODEV");
    {
        const double t0 = wallSeconds();
        auto sink = kw::term::openSpeakerSink();
        std::printf(
            "start to ready speaker, this machine's own choice of driver: %.2f ms "
            "(device: %s)\n",
            (wallSeconds() - t0) * 1e3, sink->hasDevice() ? "yes" : "no");
    }

    useDevice(true);
    kw::term::SpeakerSettings settings;
    settings.closeAfterIdleSeconds = 1.0;
    auto sink = kw::term::openSpeakerSink(settings);
    RealTimeline timeline(*sink);
    kw::Speaker speaker(timeline, *sink);

    std::printf("CPU, device open and paused (SDL keeps its thread running): %.2f %%\n",
                idleShare(2.0));

    const double cpu0 = processorSeconds();
    const double wall0 = wallSeconds();
    for (int i = 0; i < 10; ++i) speaker.playTune("MBt255MLL64O5CC#DD#EFF#GG#AA#B");
    while (speaker.tuneNotesPending() > 0)
        timeline.waitUntil(timeline.now() + 0.05, kw::WakeOn::time);
    timeline.waitUntil(timeline.now() + 0.1, kw::WakeOn::time);
    std::printf("CPU while the celebration tune plays (10 x 12 notes, %.2f s): %.2f %%\n",
                wallSeconds() - wall0,
                100.0 * (processorSeconds() - cpu0) / (wallSeconds() - wall0));
    std::printf("peak memory with SDL loaded and a tune played: VmHWM %ld KiB\n",
                statusKiB("VmHWM"));

    // Quiet: the console lets the device rest before each wait; it pauses, then closes.
    for (int i = 0; i < 3; ++i) timeline.waitUntil(timeline.now() + 0.5, kw::WakeOn::time);
    std::printf("device after 1.5 s of quiet: %s\n", sink->deviceOpen() ? "open" : "closed");
    std::printf("CPU while nothing plays (device closed): %.2f %%\n", idleShare(2.0));

    const double t0 = wallSeconds();
    speaker.tone(440, 1);
    std::printf("first tone after the quiet spell (device opened again): %.2f ms\n",
                (wallSeconds() - t0) * 1e3);
    return 0;
}
