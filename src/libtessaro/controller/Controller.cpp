/*
 * Samples the buttons, sticks and gyro into a fresh record, puts it at the front of a short
 * history, and merges a record from that history into the caller's pad. Reading further back in
 * the history is what simulates input lag.
 */
#include "libtessaro/controller/Controller.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/ControllerButton.h"
#include "kit/controller/controldevice/controller/ControllerGyro.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"

#include <algorithm>
#include <cstring>

namespace KVT {

void Controller::ReadToPad(ControllerPad* pad) {
    ControllerPad now;
    std::memset(&now, 0, sizeof now);
    for (const auto& [bitmask, button] : mButtons) {
        button->UpdatePad(now.button);
    }
    mLeftStick->UpdatePad(now.stickX, now.stickY);
    mRightStick->UpdatePad(now.rightStickX, now.rightStickY);
    mGyro->UpdatePad(now.gyroX, now.gyroY);
    mPadBuffer.push_front(now);

    // A null pad still records the sample, so the history keeps its pace.
    if (pad != nullptr) {
        const std::int32_t lag = mConsoleVariables ? mConsoleVariables->GetInteger("gSimulatedInputLag", 0) : 0;
        // Taken as unsigned, a negative setting picks the oldest record.
        const std::uint64_t wanted = static_cast<std::uint64_t>(static_cast<std::int64_t>(lag));
        // Index 0 is the sample just taken. With 4 records held, a lag of 2 reads index 2 and a
        // lag of 9 is capped at index 3.
        const std::size_t index = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, mPadBuffer.size() - 1));
        const ControllerPad& read = mPadBuffer[index];
        // Merges rather than overwrites: buttons add up, and an axis is filled in only while the
        // pad still holds zero there, so a value already present wins.
        pad->button |= read.button;
        if (pad->stickX == 0) {
            pad->stickX = read.stickX;
        }
        if (pad->stickY == 0) {
            pad->stickY = read.stickY;
        }
        if (pad->rightStickX == 0) {
            pad->rightStickX = read.rightStickX;
        }
        if (pad->rightStickY == 0) {
            pad->rightStickY = read.rightStickY;
        }
        if (pad->gyroX == 0.0f) {
            pad->gyroX = read.gyroX;
        }
        if (pad->gyroY == 0.0f) {
            pad->gyroY = read.gyroY;
        }
    }

    // Trimmed after the read, so the oldest record can still be used in the call that drops it.
    while (mPadBuffer.size() > kHistory) {
        mPadBuffer.pop_back();
    }
}

} // namespace KVT
