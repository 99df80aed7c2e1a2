// Placeholder speaker until the sound queue and the tune parser land: every call returns at once.
#include "console/speaker.h"
namespace kw {
bool Speaker::tone(double, double) { return true; }
bool Speaker::playTune(std::string_view) { return true; }
int Speaker::tuneNotesPending() { return 0; }
void Speaker::beep() {}
void Speaker::enqueue(double, double) {}
void Speaker::waitForRoom() {}
}  // namespace kw
