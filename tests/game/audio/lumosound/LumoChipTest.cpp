// The chip's output for register cases: the pulse duties and their shortest period, the envelope,
// length and sweep stops, the noise samples with their volume and the bounded sample read, the
// mix, and the write queue's order when more writes come between two renders than it holds.

#include "LumoFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace KorvaneTest {
namespace {

class LumoChipTest : public LumoFixture {
  protected:
    // Sound on, right volume v, the given channel enables.
    static void MasterOn(std::uint8_t enables, std::uint8_t v = 0) {
        Write(0x26, 0x8F);
        Write(0x24, v);
        Write(0x25, enables);
    }
    // A triggered note on pulse 1 (0x10..0x14) or pulse 2 (0x15..0x19).
    static void PulseNote(int pulse, std::uint8_t dutyLength, std::uint8_t envelope, std::uint16_t f,
                          std::uint8_t control = 0x80) {
        const std::uint32_t base = pulse == 1 ? 0x10 : 0x15;
        Write(base + 1, dutyLength);
        Write(base + 2, envelope);
        Write(base + 3, static_cast<std::uint8_t>(f));
        Write(base + 4, static_cast<std::uint8_t>(control | (f >> 8)));
    }
    // A noise sample of one value, and its table entry at d = 0, s = 0.
    void ConstantNoise(std::int16_t value, std::uint32_t count = 64) {
        SetNoiseSample(0, std::vector<std::int16_t>(count, value), 2 * count);
        SetNoiseEntry(0, 0, 0, 1.0f);
    }
    static void NoiseNote(std::uint8_t envelope, std::uint8_t control = 0x80) {
        Write(0x20, 0);
        Write(0x21, envelope);
        Write(0x22, 0x00);
        Write(0x23, control);
    }
    static int Positive(const std::vector<std::int16_t>& s) {
        int n = 0;
        for (std::int16_t v : s) {
            n += v > 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(LumoChipTest, RendersNothingWithoutABufferACountOrTheRunningSound) {
    Install();
    std::int16_t out[4] = {7, 7, 7, 7};
    EXPECT_EQ(LumoChip_Render(nullptr, 4), 0);
    EXPECT_EQ(LumoChip_Render(out, 0), 0);
    LumoSound_Stop();
    EXPECT_EQ(LumoChip_Render(out, 4), 0);
    EXPECT_EQ(out[0], 7);
}

TEST_F(LumoChipTest, PulseDutiesSplitThePeriod) {
    Install();
    // F = 1024: a period of 8000 units, 125 samples; volume 15 gives 30720 >> 5 = 960.
    struct Case {
        std::uint8_t duty;
        int highPerThousand;
    };
    const Case cases[] = {{0, 125}, {1, 250}, {2, 500}, {3, 750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duty);
        LumoChip_Init(LUMO_SOUND_RATE, mWork.data());
        MasterOn(0x02);
        PulseNote(2, static_cast<std::uint8_t>(c.duty << 6), 0xF0, 1024);
        const auto s = Render(1000);
        EXPECT_NEAR(Positive(s), c.highPerThousand, 10);
        for (std::int16_t v : s) {
            ASSERT_TRUE(v == 960 || v == -960) << v;
        }
    }
}

TEST_F(LumoChipTest, TheShortestPeriodStillLastsASampleAPart) {
    Install();
    MasterOn(0x01);
    // F = 2047: P = 7 units; each part lasts one sample, whatever the duty.
    for (std::uint8_t duty : {0, 3}) {
        PulseNote(1, static_cast<std::uint8_t>(duty << 6), 0xF0, 2047);
        const auto s = Render(40);
        for (std::size_t i = 1; i < s.size(); ++i) {
            ASSERT_EQ(s[i], -s[i - 1]) << "duty " << int{duty} << " sample " << i;
        }
    }
}

TEST_F(LumoChipTest, TheConverterOffValueStopsTheChannelAndClearsItsBit) {
    Install();
    MasterOn(0x01);
    PulseNote(1, 0x80, 0xF0, 1024);
    EXPECT_NE(Render(8)[4], 0);
    EXPECT_EQ(LumoChip_ReadRegister(0x26) & 1, 1);
    Write(0x12, 0x08);
    for (std::int16_t v : Render(200)) {
        ASSERT_EQ(v, 0);
    }
    EXPECT_EQ(LumoChip_ReadRegister(0x26) & 0x81, 0x80);
}

TEST_F(LumoChipTest, TheEnvelopeStepsDownUntilTheChannelStops) {
    Install();
    MasterOn(0x01);
    // Volume 2, down, period 1: a step every R = 16000 units (250 samples).
    PulseNote(1, 0x80, 0x21, 1024);
    const auto s = Render(1000);
    EXPECT_EQ(std::abs(s[100]), 128);
    EXPECT_EQ(std::abs(s[300]), 64);
    EXPECT_EQ(s[600], 0);
    for (std::size_t i = 760; i < s.size(); ++i) {
        ASSERT_EQ(s[i], 0);
    }
    EXPECT_EQ(LumoChip_ReadRegister(0x26) & 1, 1) << "an envelope stop leaves the bit";
    // Going up, the volume stops at 30720.
    PulseNote(1, 0x80, 0xE9, 1024);
    const auto up = Render(1000);
    EXPECT_EQ(std::abs(up[999]), 960);
}

TEST_F(LumoChipTest, TheLengthStopsTheChannelAndClearsItsBit) {
    Install();
    MasterOn(0x01);
    // L = 32 with the length enabled: ((64 - 32) * 16000) >> 2 = 128000 units, 2000 samples.
    PulseNote(1, 0x80 | 32, 0xF0, 1024, 0xC0);
    const auto s = Render(2100);
    EXPECT_NE(s[1999], 0);
    EXPECT_EQ(s[2001], 0);
    EXPECT_EQ(LumoChip_ReadRegister(0x26) & 0x81, 0x80);
}

TEST_F(LumoChipTest, ASweepUpDoublesTheFrequencyUntilItOverflows) {
    Install();
    MasterOn(0x01);
    // Period 1 (8000 units, 125 samples), up, shift 0: F 256, 512, 1024, then 2048 stops it at
    // the third step, sample 375.
    Write(0x10, 0x10);
    PulseNote(1, 0x80, 0xF0, 256);
    const auto s = Render(500);
    EXPECT_NE(s[374], 0);
    for (std::size_t i = 375; i < s.size(); ++i) {
        ASSERT_EQ(s[i], 0);
    }
    EXPECT_EQ(LumoChip_ReadRegister(0x26) & 0x81, 0x80);
}

TEST_F(LumoChipTest, NoiseVolumeStartsAtItsNibbleAndRisesToAtMostThreeQuarters) {
    ConstantNoise(10000);
    Install();
    MasterOn(0x08);
    NoiseNote(0xF0);
    EXPECT_EQ(Render(4)[2], 7500 >> 5);
    // Nibble 1, up, period 1: a step every R * 4 = 64000 units, 250 samples.
    NoiseNote(0x19);
    const auto s = Render(5000);
    EXPECT_EQ(s[10], 500 >> 5);
    EXPECT_EQ(s[3400], static_cast<int>(10000 * 0.7f) >> 5);
    EXPECT_EQ(s[3600], 7500 >> 5);
    EXPECT_EQ(s[4999], 7500 >> 5);
}

TEST_F(LumoChipTest, NoiseSamplesComeFromTheDirectoryAndLoopAtWhatWasRead) {
    // Sample 17 (entry 1 with the 7-bit width): one pulse in 10,000 samples, of which only the
    // first 4,416 fit the buffer.
    std::vector<std::int16_t> pulse(10000, 0);
    pulse[0] = 32000;
    SetNoiseSample(17, pulse, 20000);
    SetNoiseEntry(2, 5, 1, 1.0f);
    SetNoiseEntry(0, 0, 255, 1.0f);
    Install();
    MasterOn(0x08);
    Write(0x21, 0xF0);
    Write(0x22, 0x5A);
    Write(0x23, 0x80);
    const auto s = Render(9000);
    std::vector<std::size_t> loud;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != 0) {
            loud.push_back(i);
        }
    }
    EXPECT_EQ(loud, (std::vector<std::size_t>{0, 4416, 8832}));
    for (std::size_t i = LUMO_SOUND_WORK_BYTES; i < mWork.size(); ++i) {
        ASSERT_EQ(mWork[i], 0xAA) << "read past the sample buffer at " << i;
    }
    // The table's "none" silences the channel.
    Write(0x22, 0x00);
    Write(0x23, 0x80);
    for (std::int16_t v : Render(100)) {
        ASSERT_EQ(v, 0);
    }
}

TEST_F(LumoChipTest, TheMixSumsTheEnabledChannelsTimesTheRightVolume) {
    ConstantNoise(-3200);
    Install();
    struct Case {
        std::uint8_t enables;
        std::uint8_t master;
        int expected;
    };
    // Both pulses on their high part (duty 3 starts high): 960 each before the shift's rounding.
    const Case cases[] = {
        {0x01, 0x00, 960},
        {0x03, 0x07, (61440 >> 5) * 8},
        {0x0B, 0x73, ((61440 - 2400) >> 5) * 4},
        {0x08, 0x01, (-2400 >> 5) * 2},
        {0xF4, 0x07, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.enables});
        LumoChip_Init(LUMO_SOUND_RATE, mWork.data());
        MasterOn(c.enables, c.master);
        PulseNote(1, 0xC0, 0xF0, 1024);
        PulseNote(2, 0xC0, 0xF0, 1024);
        NoiseNote(0xF0);
        EXPECT_EQ(Render(3)[0], c.expected);
    }
    // Sound off: silence, whatever the channels hold.
    Write(0x26, 0x00);
    for (std::int16_t v : Render(50)) {
        ASSERT_EQ(v, 0);
    }
}

TEST_F(LumoChipTest, MoreWritesThanTheQueueHoldsKeepTheirOrderAndFinalState) {
    Install();
    MasterOn(0x01);
    PulseNote(1, 0x80, 0xF0, 1024);
    for (int i = 0; i < 150; ++i) {
        Write(0x24, static_cast<std::uint8_t>(i & 7));
    }
    Write(0x24, 0x03);
    EXPECT_EQ(LumoChip_ReadShadow(0xFF24), 0x03);
    EXPECT_EQ(LumoChip_ReadShadow(0xFF12), 0xF0);
    const auto s = Render(4);
    EXPECT_EQ(std::abs(s[2]), 960 * 4) << "the note's writes were kept and the last volume won";
}

} // namespace
} // namespace KorvaneTest
