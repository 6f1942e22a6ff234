#include "port/enhancements/AnalogToDigital.h"

#include "port/enhancements/EnhancementSettings.h"

#include <atomic>

namespace {

// Game threads set and tick them one at a time under the run token; atomics keep a host reader safe.
std::atomic<std::uint8_t> sCountdowns[3];
// Axis mask | hold << 8, as the last tick left it.
std::atomic<std::uint32_t> sPublished{3};

bool SettingOn() {
    // Asked on every read: the setting and its switch may change at any time.
    return Enh_GetAnalogToDigital() != 0;
}

} // namespace

extern "C" {

uint8_t Enh_TickAnalogToDigital(void) {
    std::uint32_t mask = 3;
    std::uint32_t hold = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t left = sCountdowns[i].load(std::memory_order_relaxed);
        if (left == 0) {
            continue;
        }
        sCountdowns[i].store(static_cast<std::uint8_t>(left - 1), std::memory_order_relaxed);
        if (i < 2) {
            mask &= ~(1u << i);
        } else {
            hold = 1;
        }
    }
    sPublished.store(mask | hold << 8, std::memory_order_relaxed);
    return static_cast<uint8_t>(hold);
}

uint8_t Enh_GetAnalogToDigitalMask(void) {
    return SettingOn() ? static_cast<uint8_t>(sPublished.load(std::memory_order_relaxed) & 3) : 0;
}

void Enh_SuspendAnalogToDigital(uint32_t mask) {
    for (int i = 0; i < 2; ++i) {
        if ((mask & (1u << i)) != 0) {
            sCountdowns[i].store(2, std::memory_order_relaxed);
        }
    }
}

void Enh_SuspendExtraButtonZ(void) {
    sCountdowns[2].store(2, std::memory_order_relaxed);
}

} // extern "C"

namespace Port {

void ResetAnalogToDigitalForTests() {
    for (auto& countdown : sCountdowns) {
        countdown.store(0);
    }
    sPublished.store(3);
}

} // namespace Port
