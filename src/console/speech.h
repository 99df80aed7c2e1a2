#pragma once
// A voice that says each finished word in its language, after the word's own sounds. Each
// edition brings its own (a synthesiser in the terminal, the browser's voices in the page); a
// console without one says nothing, and its pauses are exactly as long as they always were.

#include <optional>
#include <string_view>

namespace kw {

class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // Says text (UTF-8) in the language of the code, from startSeconds on the events clock (the
    // end of the sounds already queued), or as soon after as it can. Returns whether anything
    // will be heard: not without a voice for the language, nor without a device to play on.
    virtual bool say(std::string_view text, std::string_view languageCode, double startSeconds) = 0;
    // When what was said last ends on the events clock, as far as is known at nowSeconds; none
    // once it has ended or been stopped. A voice that learns its end only when it comes gives a
    // time a little ahead, and is asked again then.
    virtual std::optional<double> speakingUntil(double nowSeconds) = 0;
    // Ends what is being said, and what is still to be said, at once: a key ends it.
    virtual void stop() = 0;
};

}  // namespace kw
