// Arbitrary bytes as the word file: start-up and one turn, played by a player who types the
// expected letter most of the time. The game must show its pages or its messages and go on,
// never crash, read out of bounds or loop without waiting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/posix/posix_files.h"
#include "game/game.h"
#include "support/harness.h"

namespace {

using namespace kw;

// Keys for one turn: the expected letter, now and then a wrong one; the script ends when the
// second word begins or after a bounded number of keys.
class OneTurn : public VirtualEvents {
public:
    explicit OneTurn(Game*& game) : game_(game) {}
    void waitUntil(double deadline, WakeOn wake, KeyQueue& keys) override {
        if (++waits_ > 100000) std::abort();  // the game waits without end
        if (wake != WakeOn::idleKeyWait) return VirtualEvents::waitUntil(deadline, wake, keys);
        if (game_->wordsPlayed() >= 2 || ++keysSent_ > 64) {
            endInput();
            return;
        }
        const Round* round = game_->round();
        std::string key = "\r";
        if (round && keysSent_ % 5 != 0)
            key = std::string(1, round->word()[static_cast<std::size_t>(round->placedCount()) %
                                               round->word().size()]);
        else if (keysSent_ % 5 == 0) key = "x";
        keys.push(key);
        advance(0.1);
    }

private:
    Game*& game_;
    long waits_ = 0;
    int keysSent_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kw::testing::ScratchDirectory dir;
    dir.writeFile("freneng.F2", std::string(reinterpret_cast<const char*>(data), size));

    Game* game = nullptr;
    OneTurn events(game);
    SilentSink sound;
    PosixFileSystem files{dir.path()};
    RandomGenerator random(size);
    Console console{ConsoleBackends{events, sound, files, random, nullptr}};
    Game g{console};
    game = &g;
    g.run();
    return 0;
}
