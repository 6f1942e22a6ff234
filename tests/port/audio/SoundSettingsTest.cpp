/*
 * Stores sound settings through the Port_ functions and checks what comes back, both as the
 * clamped settings and as the gains and queue targets derived from them. The functions share one
 * set of stored settings, so the fixture resets it before and after each test. A test calls Set
 * and then reads a derived value; the output gain also depends on the window focus, which is set
 * separately.
 */
#include "port/audio/SoundSettings.h"

#include <gtest/gtest.h>

namespace {

class SoundSettingsTest : public testing::Test {
  protected:
    void SetUp() override { Port::ResetSoundSettings(); }
    void TearDown() override { Port::ResetSoundSettings(); }

    // The arguments follow the member order of SoundSettings, because the aggregate initialisation
    // below assigns by position.
    static void Set(int master, int music, int effects, int voices, int handheld, bool on, bool mute,
                    int delay) {
        const SoundSettings settings{master, music, effects, voices, handheld, on, mute, delay};
        Port_SetSoundSettings(&settings);
    }
};

TEST_F(SoundSettingsTest, StartsAtFullVolumeWithSoundOnAndNoDelayMode) {
    SoundSettings s{};
    Port_GetSoundSettings(&s);
    EXPECT_EQ(s.masterVolume, 100);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(s.voicesVolume, 100);
    EXPECT_EQ(s.handheldVolume, 100);
    EXPECT_TRUE(s.soundOn);
    EXPECT_FALSE(s.muteInBackground);
    EXPECT_EQ(s.delayMode, 0);
    EXPECT_FLOAT_EQ(Port_GetOutputGain(false), 1.0f);
}

TEST_F(SoundSettingsTest, VolumesAndTheDelayModeAreClampedWhenStored) {
    Set(150, -5, 0, 100, 37, false, true, 7);
    SoundSettings s{};
    Port_GetSoundSettings(&s);
    EXPECT_EQ(s.masterVolume, 100);
    EXPECT_EQ(s.musicVolume, 0);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_EQ(s.voicesVolume, 100);
    EXPECT_EQ(s.handheldVolume, 37);
    EXPECT_FALSE(s.soundOn);
    EXPECT_TRUE(s.muteInBackground);
    EXPECT_EQ(s.delayMode, 2);
    Set(100, 100, 100, 100, 100, true, false, -3);
    Port_GetSoundSettings(&s);
    EXPECT_EQ(s.delayMode, 0);
    // Null is accepted by both calls; the test only needs them to return.
    Port_SetSoundSettings(nullptr);
    Port_GetSoundSettings(nullptr);
}

TEST_F(SoundSettingsTest, CategoryGainsAreQ15OfTheirOwnVolume) {
    struct Case {
        int volume;
        std::uint32_t gain;
    };
    // The gain is volume * 0x8000 / 100 with the fraction dropped: 1 gives 327.68, stored as 327,
    // and 99 gives 32440.32, stored as 32440.
    for (const Case c : {Case{100, 0x8000}, Case{50, 16384}, Case{1, 327}, Case{0, 0}, Case{99, 32440}}) {
        // Only one volume leaves 100 at a time, so a category that read its neighbour's volume
        // would return 0x8000 and fail.
        Set(100, c.volume, 100, 100, 100, true, false, 0);
        EXPECT_EQ(Port_GetCategoryGain(0), c.gain) << c.volume;
        Set(100, 100, c.volume, 100, 100, true, false, 0);
        EXPECT_EQ(Port_GetCategoryGain(1), c.gain) << c.volume;
        Set(100, 100, 100, c.volume, 100, true, false, 0);
        EXPECT_EQ(Port_GetCategoryGain(2), c.gain) << c.volume;
    }
    // With every volume at 0 and sound off, an index past the three categories still yields unity
    // gain.
    Set(0, 0, 0, 0, 0, false, false, 0);
    EXPECT_EQ(Port_GetCategoryGain(3), 0x8000u);
    EXPECT_EQ(Port_GetCategoryGain(0xffffffffu), 0x8000u);
}

TEST_F(SoundSettingsTest, OutputGainsAreSquaredAndSilentWhenOffOrMutedInTheBackground) {
    struct Case {
        int master;
        int handheld;
        bool on;
        bool mute;
        bool focused;
        float main;
        float lumo;
    };
    // Volumes are squared as fractions: master 50 gives 0.5 * 0.5 = 0.25, and handheld 50
    // multiplies that by another 0.25 to 0.0625. The handheld volume affects only the gain asked
    // for with true.
    const Case cases[] = {
        {50, 100, true, false, true, 0.25f, 0.25f}, {50, 50, true, false, true, 0.25f, 0.0625f},
        {100, 0, true, false, true, 1.0f, 0.0f},    {100, 100, false, false, true, 0.0f, 0.0f},
        {100, 100, true, true, false, 0.0f, 0.0f},  {100, 100, true, true, true, 1.0f, 1.0f},
        {100, 100, true, false, false, 1.0f, 1.0f}, {0, 100, true, false, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Set(c.master, 100, 100, 100, c.handheld, c.on, c.mute, 0);
        Port_SetWindowFocused(c.focused);
        EXPECT_FLOAT_EQ(Port_GetOutputGain(false), c.main) << c.master << " " << c.handheld;
        EXPECT_FLOAT_EQ(Port_GetOutputGain(true), c.lumo) << c.master << " " << c.handheld;
    }
}

TEST_F(SoundSettingsTest, TheDelayModeShortensOrLengthensTheQueueTarget) {
    struct Case {
        int mode;
        double in;
        double out;
    };
    // Mode 1 takes 0.6 of the target but not below 0.02, so 0.03 gives 0.02 rather than 0.018.
    // Mode 2 raises the target to at least 0.12 and leaves 0.2 alone. Mode 0 passes 0.005 through,
    // so it applies no floor.
    for (const Case c : {Case{0, 0.07, 0.07}, Case{1, 0.07, 0.042}, Case{1, 0.02, 0.02}, Case{1, 0.03, 0.02},
                         Case{2, 0.07, 0.12}, Case{2, 0.2, 0.2}, Case{0, 0.005, 0.005}}) {
        Set(100, 100, 100, 100, 100, true, false, c.mode);
        EXPECT_DOUBLE_EQ(Port_AdjustQueueTarget(c.in), c.out) << c.mode << " " << c.in;
    }
}

} // namespace
