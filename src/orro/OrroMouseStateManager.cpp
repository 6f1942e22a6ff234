/*
 * Converts the cursor hide delay from seconds to frames at the window's target rate, then runs the
 * base reset; without a window the old delay stays.
 */
#include "orro/OrroMouseStateManager.h"

#include "orro/Orro3dWindow.h"

#include <memory>

namespace Orro {

OrroMouseStateManager::OrroMouseStateManager() = default;

OrroMouseStateManager::~OrroMouseStateManager() = default;

void OrroMouseStateManager::ResetCursorHideCountdown() {
    if (const auto window = std::dynamic_pointer_cast<Orro3dWindow>(mWindow.lock())) {
        SetCursorHideDelay(mCursorHideDelaySeconds * window->GetTargetFps());
    }
    Kit::MouseStateManager::ResetCursorHideCountdown();
}

} // namespace Orro
