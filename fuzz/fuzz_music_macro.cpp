// Tune texts into the music-macro parser, with the settings left by a tune before. A tune
// either fails whole or gives notes that can be played: finite, positive times, audible or
// silent frequencies, and settings inside their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/music_macro.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool inRange(const kw::MusicSettings& s) {
    return s.octave >= 0 && s.octave <= 6 && s.defaultLength >= 1 && s.defaultLength <= 64 &&
           s.tempo >= 32 && s.tempo <= 255 &&
           (s.articulation == 1.0 || s.articulation == 7.0 / 8.0 || s.articulation == 3.0 / 4.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    kw::MusicSettings settings;
    settings.octave = data[0] % 7;
    settings.defaultLength = 1 + data[1] % 64;
    settings.tempo = 32 + data[2] % 224;
    static constexpr double kArticulations[] = {1.0, 7.0 / 8.0, 3.0 / 4.0};
    settings.articulation = kArticulations[data[3] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    const auto tune = kw::parseMusicMacro(text, settings);
    if (!tune) return 0;
    check(inRange(tune->settings));
    for (const kw::MusicItem& item : tune->items) {
        check(std::isfinite(item.soundSeconds) && std::isfinite(item.silenceSeconds));
        check(item.soundSeconds >= 0 && item.silenceSeconds >= 0);
        if (item.kind == kw::MusicItem::Kind::note) {
            check(item.soundSeconds > 0);
            check(item.frequencyHz >= 0 && item.frequencyHz < 20000);
        }
    }
    return 0;
}
