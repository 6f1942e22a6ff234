#pragma once

// The sound driver on the real host runtime over synthetic sound data: the driver and its resident
// arrays are reset around each test, and the application's side is a fake that records the rates
// asked of the output, the announcer patch, and hands out announcer switches.

#include "game/audio/SoundDriver.h"

#include "support/SoundDataBuilder.h"
#include "support/SoundDmaRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace KorvaneTest {

struct SoundApplicationFake {
    // Every rate asked of the output; it grants asked + 6.
    std::vector<std::uint32_t> askedRates;
    int patchCalls = 0;
    // The font table's entry count as the patch read it (big-endian).
    std::uint16_t patchedFontCount = 0;
    // The output: every buffer handed to it (its address and bytes), and the bytes it reports still
    // queued.
    std::vector<std::pair<const void*, std::uint32_t>> outputBuffers;
    std::uint32_t outputRemaining = 0;
    // The announcer switch; empty answers 0.
    std::function<std::int32_t(std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint32_t*)> takeSwitch;
};

class SoundFixture : public ::testing::Test {
  protected:
    SoundFixture();
    ~SoundFixture() override;

    // Installs the data and starts the driver (a null buffer: the driver's own heap).
    void Start(void* buffer = nullptr, std::uint32_t size = 0);
    // A later start over the data as the first one left it, as in the program.
    void StartAgain(void* buffer = nullptr, std::uint32_t size = 0);
    // Reset steps until the reset is over; the number of calls.
    int FinishReset();
    // The loads' share of n audio frames.
    static void LoadFrames(int n, int reset = 0);

    SoundDataBuilder data;
    static SoundApplicationFake& App();
};

} // namespace KorvaneTest
