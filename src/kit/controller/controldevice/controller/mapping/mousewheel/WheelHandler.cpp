/*
 * Samples the window's mouse wheel and turns it into directions for buttons and a short-lived
 * buffer for sticks. Update must run once for each input step, because a step without movement
 * drains one notch from the buffer. The getters only read what the last Update left, so several
 * mappings can ask without using the movement up.
 */
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"

#include "kit/window/Window.h"

#include <cmath>
#include <stdexcept>

namespace Kit {

namespace {

// At most this many notches are kept, so a fast flick holds a stick for a few updates only.
constexpr float kMaxBufferedNotches = 3.0f;

// New movement is added and capped, while a still wheel moves the buffer one notch towards zero. A
// delta of 5 gives 3, then still updates give 2, 1 and 0. Movement the other way is subtracted: 3
// with a delta of -1 gives 2.
float UpdateBuffer(float buffered, float delta) {
    if (delta != 0.0f) {
        buffered += delta;
        if (std::fabs(buffered) > kMaxBufferedNotches) {
            buffered = std::copysign(kMaxBufferedNotches, buffered);
        }
        return buffered;
    }
    // A remainder of one notch or less goes straight to zero; taking 1 from 0.5 would give -0.5
    // and report the opposite direction.
    if (buffered == 0.0f || std::fabs(buffered) <= 1.0f) {
        return 0.0f;
    }
    return buffered > 0.0f ? buffered - 1.0f : buffered + 1.0f;
}

} // namespace

WheelHandler::WheelHandler(std::shared_ptr<Window> window) : mWindow(std::move(window)) {
    if (!mWindow) {
        throw std::runtime_error("WheelHandler requires Window dependency");
    }
}

WheelHandler::~WheelHandler() = default;

void WheelHandler::Update() {
    const CoordsF wheel = mWindow->GetMouseWheel();
    // A movement that is not a number would stick in the buffer for good.
    mCurrent = WheelCoords{std::isfinite(wheel.x) ? wheel.x : 0.0f, std::isfinite(wheel.y) ? wheel.y : 0.0f};

    mBuffered.x = UpdateBuffer(mBuffered.x, mCurrent.x);
    mBuffered.y = UpdateBuffer(mBuffered.y, mCurrent.y);

    mDirections = WheelDirections{WheelDirection::None, WheelDirection::None};
    if (mCurrent.x < 0.0f) {
        mDirections.x = WheelDirection::Left;
    } else if (mCurrent.x > 0.0f) {
        mDirections.x = WheelDirection::Right;
    }
    if (mCurrent.y < 0.0f) {
        mDirections.y = WheelDirection::Down;
    } else if (mCurrent.y > 0.0f) {
        mDirections.y = WheelDirection::Up;
    }
}

// The result is a magnitude and never negative: with x at -2, Left gives 2 and Right gives 0.
float WheelHandler::GetBufferedDirectionValue(WheelDirection direction) const {
    switch (direction) {
    case WheelDirection::Left:
        return mBuffered.x < 0.0f ? -mBuffered.x : 0.0f;
    case WheelDirection::Right:
        return mBuffered.x > 0.0f ? mBuffered.x : 0.0f;
    case WheelDirection::Up:
        return mBuffered.y > 0.0f ? mBuffered.y : 0.0f;
    case WheelDirection::Down:
        return mBuffered.y < 0.0f ? -mBuffered.y : 0.0f;
    default:
        return 0.0f;
    }
}

} // namespace Kit
