#pragma once

#include "kit/window/MouseStateManager.h"

#include <cstdint>

namespace Orro {

// The render window's mouse policy: the pointer hides after a delay counted in seconds, turned into
// pictures at the window's target picture rate each time the countdown restarts.
class OrroMouseStateManager : public Kit::MouseStateManager {
  public:
    OrroMouseStateManager();
    ~OrroMouseStateManager() override;

    // Hide delay in frames = the seconds x the render window's target rate, then the base's restart.
    void ResetCursorHideCountdown() override;

    // In seconds; the base's SetCursorHideDelay counts frames.
    void SetCursorHideDelaySeconds(std::int32_t seconds) { mCursorHideDelaySeconds = seconds; }
    std::int32_t GetCursorHideDelaySeconds() const { return mCursorHideDelaySeconds; }

  private:
    std::int32_t mCursorHideDelaySeconds = 3;
};

} // namespace Orro
