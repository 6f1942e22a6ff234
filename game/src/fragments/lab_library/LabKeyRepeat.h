#pragma once

// The key repeat the Lab's lists and cyclers share: the first accepted button of an order, and the
// held half of the repeat with its sound counter.

#include <cstddef>
#include <cstdint>

namespace LabKeys {

// The first code of the order that is accepted and among the buttons; 0 for none.
template <std::size_t N>
std::uint16_t FirstOf(const std::uint16_t (&order)[N], std::uint16_t accepted, std::uint16_t buttons) {
    for (const std::uint16_t code : order) {
        if ((accepted & code & buttons) != 0) {
            return code;
        }
    }
    return 0;
}

struct Repeat {
    // The held code repeated this frame, 0 for none.
    std::uint16_t code;
    // The sound counter came round: the cursor cue is due.
    bool cue;
};

// Without a fresh press: the timer counts the reading frames down to 0; from then on the held code
// repeats every frame (the timer kept at 1) and the sound counter, reloaded with the period, tells
// every period-th repeat.
inline Repeat RepeatHeld(std::uint8_t& timer, std::uint8_t& sound, std::uint16_t held, std::uint8_t period) {
    if (timer > 0 && --timer > 0) {
        return {0, false};
    }
    if (held == 0) {
        return {0, false};
    }
    timer = 1;
    if (--sound > 0) {
        return {held, false};
    }
    sound = period;
    return {held, true};
}

} // namespace LabKeys
