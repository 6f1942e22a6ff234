/*
 * Checks how reverbs are set up from a profile row, how they change at run time, and how filter
 * values are loaded or built. Settings go in as big-endian records in the fixture's own array;
 * Start lets the driver find them through the installed address table, and the tests then read the
 * outcome from gSoundDriver.reverbs. Records, reverb count and profile rows must therefore be
 * complete before Start. The first set-up fixes the size of the rings, so the tests of later
 * changes depend on the settings they started with.
 */
#include "SoundFixture.h"

#include "game/audio/Reverb.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kSettingsAddress = 0x80200000;

// The profile row's reverb settings as the game's data holds them: 24-byte big-endian records at a
// console address the lifting knows.
class ReverbTest : public SoundFixture {
  protected:
    // The table entry and the profile row must name the same address, since the row holds only a
    // number and the entry ties it to mSettings.
    ReverbTest() {
        mData[0] = {kSettingsAddress, 0, mSettings.data()};
        mTables.data = mData;
        mTables.dataCount = 1;
        mTables.displayCommandType = -1;
        Port_InstallGameTables(&mTables);
        data.profiles[0].reverbSettings = kSettingsAddress;
    }
    // The installed tables point into members of this fixture, so they are taken out here, while
    // those members still exist.
    ~ReverbTest() override {
        Port::ResetLiftingForTests();
        Port_InstallGameTables(nullptr);
    }

    // Byte 0 holds the rate, bytes 2 to 15 the seven words, byte 16 the feed target and bytes 18
    // to 23 the last three words. Bytes 1 and 17 are not written and keep their zero. The index
    // must be 0 to 2, because mSettings has room for three records.
    void Write(int index, const ReverbSettings& s) {
        std::uint8_t* b = mSettings.data() + index * REVERB_SETTINGS_BYTES;
        const std::uint16_t words[] = {s.windowSize, s.decayRatio,      s.secondTapDelay, s.secondTapVolume,
                                       s.wetVolume,  s.leakRightToLeft, s.leakLeftToRight};
        b[0] = s.downsampleRate;
        for (int i = 0; i < 7; ++i) {
            SoundDataBuilder::Be16(b + 2 + 2 * i, words[i]);
        }
        b[16] = static_cast<std::uint8_t>(s.feedTarget);
        SoundDataBuilder::Be16(b + 18, s.feedStrength);
        SoundDataBuilder::Be16(b + 20, static_cast<std::uint16_t>(s.filterLeft));
        SoundDataBuilder::Be16(b + 22, static_cast<std::uint16_t>(s.filterRight));
    }
    // Starts with one reverb of these settings.
    ReverbState& StartWith(const ReverbSettings& s) {
        // The record and the count have to be in place before Start reads them. The returned
        // reference is to the driver's own state, so it shows later changes too.
        Write(0, s);
        data.profiles[0].reverbCount = 1;
        Start();
        return gSoundDriver.reverbs[0];
    }
    // The set is an entry of table 0, the low-pass table, and all eight values must match.
    static bool IsLowPassSet(const std::int16_t* values, int set) {
        for (int i = 0; i < 8; ++i) {
            if (values[i] != SoundDataBuilder::FilterValue(0, set, i)) {
                return false;
            }
        }
        return true;
    }

    std::array<std::uint8_t, 3 * REVERB_SETTINGS_BYTES> mSettings{};
    GameAddressEntry mData[1]{};
    GameTables mTables{};
};

// Fields not named here stay zero, which for the two filters means no filter.
ReverbSettings Settings(std::uint8_t rate, std::uint16_t window) {
    ReverbSettings s{};
    s.downsampleRate = rate;
    s.windowSize = window;
    return s;
}

TEST_F(ReverbTest, TheProfileRowSetsItsReverbsUp) {
    ReverbSettings first = Settings(2, 56);
    first.decayRatio = 0x1234;
    first.secondTapDelay = 3;
    first.secondTapVolume = 0x200;
    first.wetVolume = 0x300;
    first.leakRightToLeft = 5;
    first.leakLeftToRight = 6;
    first.feedTarget = 1;
    first.feedStrength = 0x700;
    first.filterLeft = 3;
    ReverbSettings second = Settings(1, 3);
    // Stored as the byte 0xFF, so the later check for -1 also shows that the byte is read back as
    // signed.
    second.feedTarget = -1;
    second.filterRight = 15;
    Write(0, first);
    Write(1, second);
    data.profiles[0].reverbCount = 2;
    // The copied row still asks for two reverbs; only its address differs, so a reset to it tests
    // the failed lookup and not a count of zero.
    data.profiles.push_back(data.profiles[0]);
    data.profiles[1].reverbSettings = 0x80300000; // names no loaded data
    Start();
    const SoundDriverState& s = gSoundDriver;
    const ReverbState& a = s.reverbs[0];
    EXPECT_EQ(a.useFlag, 8);
    // The limit is the window divided by the rate: 56 / 2 = 28. The ring gets 56 x 64 / 2 = 1,792
    // samples.
    EXPECT_EQ(a.firstRingLimit, 28);
    EXPECT_EQ(a.ringSize, 56 * 64 / 2);
    EXPECT_EQ(a.ringCapacity, a.ringSize);
    EXPECT_EQ(a.resamplePitch, 0x4000);
    EXPECT_NE(a.loadResampleLeft, nullptr);
    EXPECT_NE(a.saveResampleRight, nullptr);
    EXPECT_EQ(a.decayRatio, 0x1234);
    // Kept in samples, 3 x 64 = 192, and not divided by the rate as the ring size is.
    EXPECT_EQ(a.secondTapDelay, 3 * 64);
    EXPECT_EQ(a.secondTapVolume, 0x200);
    EXPECT_EQ(a.wetVolume, 0x300);
    EXPECT_EQ(a.leakRightToLeft, 5);
    EXPECT_EQ(a.leakLeftToRight, 6);
    EXPECT_EQ(a.feedTarget, 1);
    EXPECT_EQ(a.feedStrength, 0x700);
    EXPECT_EQ(a.resampleFlags, 1);
    EXPECT_EQ(a.framesToIgnore, 2);
    ASSERT_NE(a.ringLeft, nullptr);
    ASSERT_NE(a.ringRight, nullptr);
    EXPECT_EQ(a.ringLeft[a.ringSize - 1], 0);
    EXPECT_EQ(a.filterLeft, a.filterStorageLeft);
    ASSERT_NE(a.filterLeft, nullptr);
    EXPECT_TRUE(IsLowPassSet(a.filterLeft, 3));
    EXPECT_NE(a.filterStateLeft, nullptr);
    EXPECT_EQ(a.filterRight, nullptr);
    // The ring is a sample like any other.
    EXPECT_EQ(a.sound.sample, &a.sample);
    EXPECT_EQ(a.sound.tuning, 1.0f);
    // The size is in bytes, 1,792 x 2 = 3,584, while the loop end below counts samples.
    EXPECT_EQ(SampleHeader_Size(&a.sample), std::uint32_t{a.ringSize} * 2);
    EXPECT_EQ(SampleHeader_Codec(&a.sample), 4u);
    EXPECT_EQ(SampleHeader_Medium(&a.sample), 0u);
    EXPECT_EQ(a.sample.address, reinterpret_cast<std::uintptr_t>(a.ringLeft));
    EXPECT_EQ(a.sample.loop, &a.loop);
    EXPECT_EQ(a.loop.end, a.ringSize);
    EXPECT_EQ(a.loop.count, 1);

    const ReverbState& b = s.reverbs[1];
    EXPECT_EQ(b.useFlag, 8);
    EXPECT_EQ(b.ringSize, 256) << "3 units: at least 256 samples";
    EXPECT_EQ(b.loadResampleLeft, nullptr) << "full rate needs no resampling";
    EXPECT_EQ(b.feedTarget, -1);
    ASSERT_NE(b.filterRight, nullptr);
    EXPECT_TRUE(IsLowPassSet(b.filterRight, 15));
    EXPECT_EQ(s.reverbs[2].useFlag, 0);

    // Changing to the second row must also switch off the two reverbs that the first row set up.
    gSoundDriver.resetTargetProfile = 1;
    gSoundDriver.resetStatus = 5;
    FinishReset();
    for (const ReverbState& r : gSoundDriver.reverbs) {
        EXPECT_EQ(r.useFlag, 0);
    }
}

// Window units v give max(v, 4) x 64 samples, at least 256; the first set-up's 8 units are the
// limit.
TEST_F(ReverbTest, AWindowNeverGrowsPastTheFirstRing) {
    ReverbState& r = StartWith(Settings(1, 8));
    struct Case {
        std::int64_t units;
        std::uint16_t ringSize;
    };
    // Each case starts from the ring the previous one left, so their order matters: 9 units follow
    // a ring of 512 and leave it at 512, and 1024 units follow one of 256 and leave that.
    const Case cases[] = {{3, 256}, {4, 256}, {5, 320}, {8, 512}, {9, 512}, {2, 256}, {-7, 256}, {1024, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        Reverb_Change(0, REVERB_CHANGE_WINDOW, c.units, 0);
        EXPECT_EQ(r.ringSize, c.ringSize);
    }
}

TEST_F(ReverbTest, ARingShorterThanItsPositionsStartsOver) {
    ReverbState& r = StartWith(Settings(1, 8));
    r.nextRingPosition = 400;
    r.secondRingPosition = 10;
    Reverb_Change(0, REVERB_CHANGE_WINDOW, 7, 0); // 448 samples
    EXPECT_EQ(r.nextRingPosition, 400);
    // Position 400 lies beyond 384 samples, so both positions return to 0, even the second one,
    // whose 10 would still fit.
    Reverb_Change(0, REVERB_CHANGE_WINDOW, 6, 0); // 384
    EXPECT_EQ(r.nextRingPosition, 0);
    EXPECT_EQ(r.secondRingPosition, 0);
}

// First set-up at half rate over 56 units: limit 28. A later window of 64 units is refused, whether
// it comes as a window change or as new settings, and so is one that passes the limit but would
// still outgrow the rings at another rate.
TEST_F(ReverbTest, LaterSetUpsKeepWithinTheFirstRings) {
    ReverbState& r = StartWith(Settings(2, 56));
    ASSERT_EQ(r.ringSize, 1792);
    Reverb_Change(0, REVERB_CHANGE_WINDOW, 64, 0);
    EXPECT_EQ(r.ringSize, 1792);

    // 64 / 2 = 32 exceeds the limit of 28. The decay ratio differs from the current one to show
    // that a refusal leaves the other fields alone too.
    ReverbSettings larger = Settings(2, 64);
    larger.decayRatio = 77;
    // New settings travel as a pointer in the integer value argument, and as a native structure,
    // not as a big-endian record.
    Reverb_Change(0, REVERB_CHANGE_SETTINGS, reinterpret_cast<std::intptr_t>(&larger), 0);
    EXPECT_EQ(r.decayRatio, 0) << "nothing changes";

    ReverbSettings quarter = Settings(4, 115); // 115 / 4 = 28, but 7,360 / 4 = 1,840 samples
    quarter.decayRatio = 88;
    Reverb_Change(0, REVERB_CHANGE_SETTINGS, reinterpret_cast<std::intptr_t>(&quarter), 0);
    EXPECT_EQ(r.ringSize, 1792);
    EXPECT_EQ(r.downsampleRate, 2);
    EXPECT_EQ(r.decayRatio, 0);

    // 20 units at full rate stay within the limit of 28, and their 1,280 samples fit the first
    // rings of 1,792, so rate, decay and filter are all taken over.
    ReverbSettings smaller = Settings(1, 20);
    smaller.decayRatio = 99;
    smaller.filterLeft = 2;
    Reverb_Change(0, REVERB_CHANGE_SETTINGS, reinterpret_cast<std::intptr_t>(&smaller), 0);
    EXPECT_EQ(r.ringSize, 1280);
    EXPECT_EQ(r.decayRatio, 99);
    EXPECT_EQ(r.downsampleRate, 1);
    EXPECT_TRUE(IsLowPassSet(r.filterLeft, 2));
}

TEST_F(ReverbTest, RunTimeChangesOfEachKind) {
    ReverbState& r = StartWith(Settings(1, 8));
    struct Case {
        std::int32_t kind;
        std::int64_t value;
        // Widening to 64 bits keeps the sign, so -300 and -3 must come back negative.
        std::function<std::int64_t(const ReverbState&)> field;
    };
    const Case cases[] = {
        {REVERB_CHANGE_DECAY, -300, [](const ReverbState& s) { return s.decayRatio; }},
        {REVERB_CHANGE_SECOND_TAP_VOLUME, 0x1111, [](const ReverbState& s) { return s.secondTapVolume; }},
        {REVERB_CHANGE_WET_VOLUME, 0x2222, [](const ReverbState& s) { return s.wetVolume; }},
        {REVERB_CHANGE_LEAK_RIGHT_TO_LEFT, 0x3333, [](const ReverbState& s) { return s.leakRightToLeft; }},
        {REVERB_CHANGE_LEAK_LEFT_TO_RIGHT, 0x4444, [](const ReverbState& s) { return s.leakLeftToRight; }},
        {REVERB_CHANGE_RESAMPLE_EFFECT, -3,
         [](const ReverbState& s) { return s.resampleEffectExtraSamples; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Reverb_Change(0, c.kind, c.value, 0);
        EXPECT_EQ(c.field(r), c.value);
    }
    // The last case of the loop left -3 extra samples, and a value other than zero turns the
    // effect on.
    EXPECT_EQ(r.resampleEffectOn, 1);
    Reverb_Change(0, REVERB_CHANGE_RESAMPLE_EFFECT, 0, 0);
    EXPECT_EQ(r.resampleEffectOn, 0);

    // Filters: a side without storage gets it; 0 takes the filter away and keeps the storage.
    ASSERT_EQ(r.filterStorageRight, nullptr);
    Reverb_Change(0, REVERB_CHANGE_FILTER_RIGHT, 4, 0);
    // Remembered to show that later changes reuse this memory and do not allocate again.
    std::int16_t* storage = r.filterStorageRight;
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(r.filterRight, storage);
    EXPECT_TRUE(IsLowPassSet(storage, 4));
    Reverb_Change(0, REVERB_CHANGE_FILTER_RIGHT, 0, 0);
    EXPECT_EQ(r.filterRight, nullptr);
    EXPECT_EQ(r.filterStorageRight, storage);
    Reverb_Change(0, REVERB_CHANGE_FILTER_RIGHT, 6, 0);
    EXPECT_EQ(r.filterRight, storage) << "the storage is used again";
    EXPECT_TRUE(IsLowPassSet(storage, 6));

    const ReverbState before = r;
    Reverb_Change(0, 10, 5, 0);
    Reverb_Change(3, REVERB_CHANGE_DECAY, 5, 0); // no such reverb
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
}

TEST_F(ReverbTest, ResampleBuffersThatCannotBeHadMeanFullRate) {
    ReverbState& r = StartWith(Settings(1, 8));
    SoundHeapPool& misc = gSoundDriver.miscPool;
    // Rounded down to a multiple of 16 so that the filler request below leaves at least 96 bytes.
    const auto left = static_cast<std::uint32_t>(misc.start + misc.size - misc.cursor) & ~15u;
    ASSERT_NE(SoundHeap_Alloc(&misc, left - 96), nullptr); // room for three of the four
    ReverbSettings half = Settings(2, 8);
    Reverb_Change(0, REVERB_CHANGE_SETTINGS, reinterpret_cast<std::intptr_t>(&half), 0);
    // The buffers obtained before the failure keep their pointers, so the rate, not this pointer,
    // tells whether the reverb resamples.
    EXPECT_NE(r.loadResampleLeft, nullptr);
    EXPECT_EQ(r.saveResampleRight, nullptr);
    EXPECT_EQ(r.downsampleRate, 1);
}

TEST_F(ReverbTest, FilterSetsByTheirCutoffs) {
    Start();
    struct Case {
        std::int32_t low;
        std::int32_t high;
        // Table (0 low-pass, 1 high-pass, 2 and 3 bands) and entry; -1: nothing written.
        int table;
        int entry;
    };
    // Equal cutoffs other than 0,0 and values outside 0 to 15 write nothing. Band entries for low
    // below high run by low, then high: low 1 with high 2 to 15 takes entries 0 to 13, low 2
    // starts at 14, and 14,15 is the last of 105.
    const Case cases[] = {
        {0, 0, 0, 0},   {5, 0, 0, 5},     {0, 7, 1, 6},   {1, 2, 2, 0},     {1, 15, 2, 13},
        {2, 3, 2, 14},  {14, 15, 2, 104}, {2, 1, 3, 0},   {15, 14, 3, 104}, {3, 3, -1, 0},
        {16, 0, -1, 0}, {0, 16, -1, 0},   {1, 16, -1, 0}, {-1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << "," << c.high);
        // The ninth value guards against writing too far, and the fill makes an untouched target
        // recognisable.
        std::int16_t target[9];
        std::fill(std::begin(target), std::end(target), std::int16_t{0x55});
        Filter_Load(target, c.low, c.high);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(target[i], c.table < 0 ? 0x55 : SoundDataBuilder::FilterValue(c.table, c.entry, i))
                << i;
        }
        EXPECT_EQ(target[8], 0x55) << "eight values";
    }
    std::int16_t target[8];
    Filter_Clear(target);
    EXPECT_EQ(target[7], 0);
}

TEST_F(ReverbTest, AFilterPairFromItsTwoParameters) {
    std::int16_t target[16];
    std::fill(std::begin(target), std::end(target), std::int16_t{0x55});
    Filter_BuildPair(target, 0.5f, 0.0625f);
    // With a = 0.5 and b = 0.0625, the four expected values match b, a x b, a and a x a + b, each
    // times 262,159, truncated and cut to 16 bits. For the last, 0.3125 x 262,159 gives 81,924,
    // and less 65,536 that is 16,388.
    EXPECT_EQ(target[0], static_cast<std::int16_t>(16384)); // trunc(0.0625 x 262,159) = 16,384
    EXPECT_EQ(target[1], static_cast<std::int16_t>(8192));
    EXPECT_EQ(target[8], 7) << "131,079 cut to 16 bits";
    EXPECT_EQ(target[9], 16388) << "81,924 cut to 16 bits";
    // The array was filled with 0x55, so these zeros must have been written by the call.
    for (int i : {2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}) {
        EXPECT_EQ(target[i], 0) << i;
    }
    Filter_BuildPair(target, -0.25f, 0.0f);
    // -0.25 x 262,159 is -65,539.75. Truncation gives -65,539 and so -3, where rounding down would
    // give -4.
    EXPECT_EQ(target[8], -3) << "-65,539: toward zero, then cut";
}

} // namespace
} // namespace KorvaneTest
