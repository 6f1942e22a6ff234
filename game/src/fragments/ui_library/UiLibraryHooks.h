#pragma once

// What the library's files share: its cues go through one place, so that a test can hear them.

#include <cstdint>

namespace Game::UiLib {

void PlayCue(std::int32_t cue);

// The motion kinds and the capture note (the library's own per-run state), forgotten for tests.
void ResetWindowMotionForTests();
void ResetCaptureForTests();

} // namespace Game::UiLib
