#pragma once
// What of SDL is set up at this moment. The speaker promises to start only SDL's audio (and the
// event queue SDL ties to it) and to shut audio down while the game waits; its tests check that
// through these, so that no code outside this folder needs SDL's headers.

namespace kw::term {

bool sdlAudioIsUp();
// Any subsystem other than audio and events.
bool sdlIsUpBeyondAudioAndEvents();

}  // namespace kw::term
