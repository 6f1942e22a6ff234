#pragma once

#include <SDL3/SDL.h>

#include <optional>
#include <string>

namespace KorvaneTest {

// Makes SDL's next audio initialisation use the named driver ("dummy" plays into nothing at real
// speed; an unknown name makes the initialisation fail), overriding the environment, and puts the
// previous hint back on destruction. SDL reads it when its audio subsystem starts, so create it
// before that.
class ScopedAudioDriver {
  public:
    explicit ScopedAudioDriver(const char* name) {
        if (const char* previous = SDL_GetHint(SDL_HINT_AUDIO_DRIVER)) {
            mPrevious = previous;
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, name, SDL_HINT_OVERRIDE);
    }
    ~ScopedAudioDriver() {
        if (mPrevious) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, mPrevious->c_str(), SDL_HINT_OVERRIDE);
        } else {
            SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
        }
    }
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

  private:
    std::optional<std::string> mPrevious;
};

} // namespace KorvaneTest
