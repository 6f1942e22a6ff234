/*
 * Drives the handheld's sound emulation through its registers and checks the 16-bit stereo samples
 * it renders, against exact values or against a second rendering of the same notes. A posted write
 * waits in a queue with a processor time stamp until a render takes it out at the frame its stamp
 * falls on. The earlier tests call the render themselves; the last ones post whole frames and look
 * at the buffers handed to a fake audio stream. That stream is one global object shared by the
 * callbacks, so the fixture empties it and restarts the sound before each test.
 */
#include "LumoFixture.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace KorvaneTest {
namespace {

// A render spreads these stamps over its own frames, however many it has: stamp 8892, half way,
// lands on frame 400 of an 800-frame render.
constexpr std::uint32_t kFrameStamps = 17784; // processor time stamps of a 60 Hz frame
// NR1x is the first square channel, NR2x the second, NR3x the wave and NR4x the noise. NR50 and
// NR51 set the mixer's levels and routing, and NR52 holds the power bit and one status bit for
// each channel.
constexpr std::uint16_t kNr10 = 0xFF10, kNr11 = 0xFF11, kNr12 = 0xFF12, kNr13 = 0xFF13, kNr14 = 0xFF14;
constexpr std::uint16_t kNr21 = 0xFF16, kNr22 = 0xFF17, kNr24 = 0xFF19;
constexpr std::uint16_t kNr30 = 0xFF1A, kNr31 = 0xFF1B, kNr32 = 0xFF1C, kNr34 = 0xFF1E;
constexpr std::uint16_t kNr41 = 0xFF20, kNr42 = 0xFF21, kNr43 = 0xFF22, kNr44 = 0xFF23;
constexpr std::uint16_t kNr50 = 0xFF24, kNr51 = 0xFF25, kNr52 = 0xFF26;

// The handheld sound stream as the application would give it.
struct FakeStream {
    // One entry for each buffer queued, with left and right interleaved, so an entry's size is
    // twice its frames.
    std::vector<std::vector<std::int16_t>> submitted;
    // Bytes still held by the stream, four to a frame. Queueing does not raise it, so every fill
    // sees the same figure until a test sets another.
    std::uint32_t pending = 0;
};
FakeStream gStream;

int32_t FakeSetRate(uint32_t asked) {
    return asked == 48000 ? 48009 : -1;
}
void FakeQueue(const void* pcm, uint32_t bytes) {
    // The samples are copied because the sound goes round a few buffers and fills them again; a
    // stored pointer would show later audio.
    const auto* samples = static_cast<const std::int16_t*>(pcm);
    gStream.submitted.emplace_back(samples, samples + bytes / 2);
}
uint32_t FakePending() {
    return gStream.pending;
}

// Noise tables whose every byte says where it is: 0..127, so twice it stays below 256.
const std::vector<std::uint8_t>& NoiseTables() {
    // Built on the first call and kept for the whole run, so the pointer that Start hands to the
    // sound stays valid.
    static const std::vector<std::uint8_t> tables = [] {
        std::vector<std::uint8_t> bytes(LUMO_APU_NOISE_TABLE_BYTES);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // 31 is odd, so 128 neighbouring bytes all differ, and each block of 16,384 bytes adds
            // another 5. The first byte at 0x8000 is 2 * 5 = 10, and the byte 513 past 0x40000 is
            // (31 + 80) & 0x7F = 111.
            bytes[i] = static_cast<std::uint8_t>((i * 31 + (i >> 14) * 5) & 0x7F);
        }
        return bytes;
    }();
    return tables;
}

// Queued writes and sounding channels carry over from one render to the next, so a test with
// several cases calls Start again before each of them.
class LumoApuTest : public LumoTest {
  protected:
    void SetUp() override {
        gStream = FakeStream{};
        GameApplication application{};
        application.Port_SetAudioRate = FakeSetRate;
        application.Port_QueueLumoAudio = FakeQueue;
        application.Port_GetLumoAudioPending = FakePending;
        Game_InstallApplication(&application);
        Start(1);
    }
    // TV type 1 runs at 60 Hz and type 0 at 50 Hz, which decides the size of the output buffers.
    void Start(std::uint32_t tvType) {
        LumoApu_Init(tvType);
        LumoApu_Start(NoiseTables().data(), tvType);
        LumoApu_SetClockScale(0);
        // These three are written directly and not posted, so they take no room in the queue. The
        // power comes first, because the channel registers ignore writes while it is off.
        LumoApu_WriteRegister(kNr52, 0x80);
        LumoApu_WriteRegister(kNr50, 0x77);
        LumoApu_WriteRegister(kNr51, 0xFF);
    }
    // With the default stamp of 0 a write takes effect at the start of the next render, after
    // those posted before it.
    static std::uint32_t Post(std::uint16_t address, std::uint8_t value, std::uint32_t stamp = 0) {
        return LumoApu_PostRegister(address, value, stamp);
    }
    // Left and right of each frame.
    static std::vector<std::int16_t> Render(std::uint32_t frames) {
        std::vector<std::uint8_t> bytes(frames * 4);
        LumoApu_Render(frames, bytes.data());
        std::vector<std::int16_t> samples(frames * 2);
        std::memcpy(samples.data(), bytes.data(), bytes.size());
        return samples;
    }
    // The same frames as Render, one render each.
    static std::vector<std::int16_t> RenderFrameByFrame(std::uint32_t frames) {
        // Writes posted with stamp 0 beforehand are all taken by the first of these renders, just
        // as one long render takes them at its first frame.
        std::vector<std::int16_t> samples;
        for (std::uint32_t frame = 0; frame < frames; ++frame) {
            const std::vector<std::int16_t> one = Render(1);
            samples.insert(samples.end(), one.begin(), one.end());
        }
        return samples;
    }
    // Channel 1 at full volume in the high part of its duty, through the given mixer setting.
    void StartLoudSquare(std::uint8_t nr50, std::uint8_t nr51) {
        // The period bits stay 0, the lowest pitch. Period 0x700 leaves 256 steps and lasts about
        // 94 frames, so 0 leaves 2048 steps, about 750 frames, and a render of a few frames stays
        // inside the high part.
        Start(1);
        Post(kNr50, nr50);
        Post(kNr51, nr51);
        Post(kNr11, 0x40);
        Post(kNr12, 0xF0);
        Post(kNr14, 0x80);
    }
    // Bit 0 is channel 1 and bit 3 is channel 4. A posted trigger already reads as on before any
    // render, so a check of the note itself has to come after one.
    static bool On(std::uint32_t channel) { return (LumoApu_ReadStatus(kNr52) >> channel & 1) != 0; }
};

// ---- Notes and their ends --------------------------------------------------------------------

TEST_F(LumoApuTest, ANoteStoppedAtHalfTheFrameSoundsHalfTheFrameWithAShortTail) {
    for (std::int32_t doubleSpeed : {0, 1}) {
        SCOPED_TRACE(doubleSpeed ? "double speed" : "normal speed");
        Start(1);
        LumoApu_SetClockScale(doubleSpeed);
        LumoApu_WriteRegister(kNr51, 0x11);
        Post(kNr11, 0x80); // duty: half of each period
        Post(kNr12, 0xF0); // full volume, no envelope
        Post(kNr13, 0x00);
        EXPECT_EQ(Post(kNr14, 0x87) & 0xFF, 2u) << "the trigger is pending";
        EXPECT_TRUE(On(0)) << "reads on before any render";
        // Half of the stamps is frame 400 of the 800. Volume 0 without an envelope switches the
        // channel off, which leaves the short tail.
        Post(kNr12, 0x00, kFrameStamps / 2);
        const std::vector<std::int16_t> s = Render(800);
        EXPECT_FALSE(On(0));
        EXPECT_EQ(s[0], 32 * 127);
        EXPECT_EQ(s[1], 32 * 127);
        // Ends as the last frame whose left sample is not 0: at least 399, the frame before the
        // stop, and at most 32 more for the tail.
        std::size_t last = 0;
        for (std::size_t i = 0; i < 800; ++i) {
            if (s[i * 2] != 0) {
                last = i;
            }
        }
        EXPECT_GE(last, 399u);
        EXPECT_LE(last, 399u + 32) << "the tail lasts at most 32 samples";
        // Both sides of the first 399 frames are counted, hence the division by 2. They hold a
        // little over four periods of 94 frames, and the broken last one is why the count may be
        // up to 24 off.
        const auto high =
            std::count_if(s.begin(), s.begin() + 798, [](std::int16_t v) { return v == 32 * 127; });
        EXPECT_NEAR(static_cast<double>(high) / 2, 200, 24) << "sounding half of the first 400 frames";
        EXPECT_LT(s[401 * 2], s[400 * 2]) << "the tail falls";
    }
}

TEST_F(LumoApuTest, ChannelsStopByTheirSweepLengthAndEnvelope) {
    struct Write {
        std::uint16_t address;
        std::uint8_t value;
    };
    struct Case {
        const char* name;
        std::uint32_t channel;
        std::vector<Write> writes;
        // Frames after which the channel must still be on, and then off. They are one apart, which
        // pins the stop to an exact frame.
        std::uint32_t onAfter, offAfter;
    };
    // A sweep step takes 400 frames, a length step 200 and an envelope step 800. Period 0x5DC is
    // 1500, and sweeping up with shift 1 adds 750, which makes 2250 and passes 2047 at the first
    // step. Length 0x3F leaves 64 - 63 = 1 step, and 0xFF on the wave 256 - 255 = 1. Noise volume
    // 2 needs two envelope steps, 1600 frames.
    const Case cases[] = {
        {"sweep up past 2047", 0, {{kNr10, 0x11}, {kNr12, 0xF0}, {kNr13, 0xDC}, {kNr14, 0x85}}, 399, 400},
        {"sweep down, shift 0", 0, {{kNr10, 0x18}, {kNr12, 0xF0}, {kNr13, 0xDC}, {kNr14, 0x85}}, 399, 400},
        {"sweep down to 0 in ten steps",
         0,
         {{kNr10, 0x19}, {kNr12, 0xF0}, {kNr13, 0xDC}, {kNr14, 0x85}},
         3999,
         4000},
        {"length 1 of square 2", 1, {{kNr21, 0x3F}, {kNr22, 0xF0}, {kNr24, 0xC7}}, 199, 200},
        {"envelope down from 1", 0, {{kNr12, 0x11}, {kNr14, 0x87}}, 799, 800},
        {"wave length 1", 2, {{kNr30, 0x80}, {kNr31, 0xFF}, {kNr32, 0x20}, {kNr34, 0xC7}}, 199, 200},
        {"noise length 1", 3, {{kNr41, 0x3F}, {kNr42, 0xF0}, {kNr44, 0xC0}}, 199, 200},
        {"noise envelope down from 2", 3, {{kNr42, 0x21}, {kNr44, 0x80}}, 1599, 1600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Start(1);
        for (const Write& w : k.writes) {
            Post(w.address, w.value);
        }
        Render(k.onAfter);
        EXPECT_TRUE(On(k.channel));
        Render(k.offAfter - k.onAfter);
        EXPECT_FALSE(On(k.channel));
    }
}

TEST_F(LumoApuTest, TheMixerRoutesAndScalesEachSide) {
    struct Case {
        std::uint8_t nr50, nr51;
        std::int16_t left, right;
    };
    // The high digit of NR50 is the left level and the low digit the right. Level n divides its
    // side by 8 - n and rounds down: 4064 / 8 = 508 for level 0, 4064 / 5 = 812 for level 3. In
    // NR51 bit 4 sends channel 1 to the left and bit 0 to the right, so 0xEE leaves it out of
    // both.
    const Case cases[] = {
        {0x77, 0x11, 4064, 4064}, {0x07, 0x11, 508, 4064}, {0x30, 0x10, 812, 0},
        {0x77, 0x01, 0, 4064},    {0x77, 0xEE, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nr51);
        StartLoudSquare(k.nr50, k.nr51);
        const std::vector<std::int16_t> s = Render(1);
        EXPECT_EQ(s[0], k.left);
        EXPECT_EQ(s[1], k.right);
    }
}

// The mixer goes over a run several frames at a time and the rest one by one: every frame of the
// run, and both sides of it, keep their own scaling and routing.
TEST_F(LumoApuTest, EveryFrameOfARunIsMixedWithItsSidesScaling) {
    struct Case {
        std::uint8_t nr50, nr51;
        std::int16_t left, right;
    };
    // Different levels on the two sides would show a swap or a shared factor: 0x52 gives 4064 / 3
    // = 1354 on the left and 4064 / 6 = 677 on the right.
    const Case cases[] = {
        {0x52, 0x11, 1354, 677},
        {0x61, 0x11, 2032, 580},
        {0x34, 0x10, 812, 0},
        {0x07, 0x01, 0, 4064},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nr50);
        StartLoudSquare(k.nr50, k.nr51);
        // 11 is prime, so a loop that takes 2 to 10 frames at a time leaves some over for the
        // one-by-one path.
        const std::vector<std::int16_t> s = Render(11);
        for (std::size_t frame = 0; frame < 11; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(s[frame * 2], k.left);
            EXPECT_EQ(s[frame * 2 + 1], k.right);
        }
    }
}

// A long run of a square goes several samples at a time, a single frame one by one: each duty sounds
// the same either way.
TEST_F(LumoApuTest, EachDutySoundsTheSameRenderedWholeOrFrameByFrame) {
    // A little over two periods, so both edges of each duty come up in either rendering.
    constexpr std::uint32_t kFrames = 200;
    const auto startNote = [&](std::uint8_t duty) {
        StartLoudSquare(0x77, 0x11);
        Post(kNr11, static_cast<std::uint8_t>(duty << 6));
        Post(kNr13, 0x00);
        Post(kNr14, 0x87); // a period of about 94 frames
    };
    for (std::uint8_t duty = 0; duty < 4; ++duty) {
        SCOPED_TRACE(duty);
        startNote(duty);
        const std::vector<std::int16_t> whole = Render(kFrames);
        startNote(duty);
        const std::vector<std::int16_t> single = RenderFrameByFrame(kFrames);
        EXPECT_EQ(whole, single);
        EXPECT_NE(*std::max_element(whole.begin(), whole.end()), 0) << "the note sounds";
        // A flat level would pass the comparison too; two different levels show that the square
        // really switched.
        EXPECT_NE(*std::min_element(whole.begin(), whole.end()),
                  *std::max_element(whole.begin(), whole.end()));
    }
}

// The mixer goes over a long render several frames at a time, a single frame one by one: any
// setting of the four channels and the mixer, with envelopes, lengths and sweeps running out along
// the way, sounds the same either way.
TEST_F(LumoApuTest, EverySettingSoundsTheSameRenderedWholeOrFrameByFrame) {
    // Long enough for the timed steps to fall inside: seven length steps of 200 frames, three
    // sweep steps of 400 and one envelope step of 800.
    constexpr std::uint32_t kFrames = 1500;
    const auto startNotes = [&](std::uint32_t seed) {
        // A new generator from the same seed makes both calls post the same values. Braced lists
        // are evaluated from left to right, so each draw also goes to the same register.
        std::mt19937 random(seed);
        const auto next = [&] { return static_cast<std::uint8_t>(random()); };
        Start(1);
        Post(kNr50, next());
        Post(kNr51, next());
        for (std::uint16_t at = 0xFF30; at <= 0xFF3F; ++at) {
            Post(at, next());
        }
        const std::uint8_t notes[][2] = {
            {0x10, next()}, {0x11, next()}, {0x12, next()}, {0x13, next()}, {0x14, next()}, {0x16, next()},
            {0x17, next()}, {0x18, next()}, {0x19, next()}, {0x1A, 0x80},   {0x1B, next()}, {0x1C, next()},
            {0x1D, next()}, {0x1E, next()}, {0x20, next()}, {0x21, next()}, {0x22, next()}, {0x23, next()},
        };
        // Each channel's trigger register comes after its other registers and has bit 7 forced on,
        // so all four channels are triggered whatever was drawn.
        for (const auto& [reg, value] : notes) {
            const bool trigger = reg == 0x14 || reg == 0x19 || reg == 0x1E || reg == 0x23;
            Post(static_cast<std::uint16_t>(0xFF00 | reg),
                 trigger ? static_cast<std::uint8_t>(value | 0x80) : value);
        }
    };
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        startNotes(seed);
        const std::vector<std::int16_t> whole = Render(kFrames);
        startNotes(seed);
        const std::vector<std::int16_t> single = RenderFrameByFrame(kFrames);
        ASSERT_EQ(whole, single);
        EXPECT_NE(*std::max_element(whole.begin(), whole.end()), 0) << "something sounds";
    }
}

// Writes of the squares' periods, and of NR14/NR24 with and without a trigger or a change of the
// length's enable, land at their stamps' frames inside a render as if the render stopped there, with
// sweeps, envelopes and lengths stepping in between.
TEST_F(LumoApuTest, SquareWritesInsideARenderSoundAsIfTheRenderStoppedAtThem) {
    constexpr std::uint32_t kFrames = 3000;
    // Frame i of the render takes the writes due by (i + 1) x its length in 16.16 stamps.
    constexpr std::uint64_t kFrameLength = (std::uint64_t{kFrameStamps} << 16) / kFrames;
    struct Write {
        std::uint16_t address;
        std::uint8_t value;
        // The same moment in two forms: stamp places the write inside the long render, frame tells
        // the stepped pass before which one-frame render to post it.
        std::uint32_t stamp, frame;
    };
    for (std::uint32_t seed = 1; seed <= 32; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto next = [&] { return static_cast<std::uint8_t>(random()); };
        // Envelopes of one or two retraces a step, sweeps of 400 samples, lengths of 200 a step.
        const auto envelope = [&] {
            // Volume 8 to 15 with at least 800 frames a step: no more than three steps fit in the
            // render, so a falling envelope cannot silence the note.
            return static_cast<std::uint8_t>(0x80 | (next() & 0x78) | (1 + next() % 2));
        };
        const auto trigger = [&] { return static_cast<std::uint8_t>(0x87 | (next() & 0x40)); };
        const std::uint8_t notes[][2] = {
            {0x10, static_cast<std::uint8_t>(0x14 | (next() & 0x0B))},
            {0x11, next()},
            {0x12, envelope()},
            {0x13, next()},
            {0x14, trigger()},
            {0x16, next()},
            {0x17, envelope()},
            {0x18, next()},
            {0x19, trigger()},
        };
        // Drawn once for each seed and used by both passes, so they differ in nothing but how the
        // writes are delivered.
        std::vector<Write> writes;
        // Mostly a few samples apart, now and then many.
        const auto gap = [&] { return 1 + random() % (random() % 8 == 0 ? 400 : 40); };
        for (std::uint32_t stamp = random() % 40; stamp < kFrameStamps; stamp += gap()) {
            const std::uint32_t pick = random() % 16;
            const std::uint16_t address = pick < 6 ? kNr13 : pick < 12 ? 0xFF18 : pick < 14 ? kNr14 : kNr24;
            // NR14/NR24 mostly keep the length's enable and do not trigger.
            std::uint8_t value = next();
            if ((address == kNr14 || address == kNr24) && random() % 4 != 0) {
                value &= 0x07;
            }
            std::uint32_t frame = 0;
            // A frame is 17784 / 3000 = 5.928 stamps long. Stamp 11 is due by 2 x 5.928 and
            // belongs to frame 1; stamp 12 is not and belongs to frame 2. The highest stamp,
            // 17783, gives frame 2999, so the stepped pass posts every write.
            while ((std::uint64_t{stamp} << 16) > kFrameLength * (frame + 1)) {
                ++frame;
            }
            writes.push_back({address, value, stamp, frame});
        }
        const auto startNotes = [&] {
            Start(1);
            for (const auto& [reg, value] : notes) {
                Post(static_cast<std::uint16_t>(0xFF00 | reg), value);
            }
            // Takes the opening writes out of the queue, so the timed ones meet notes that already
            // sound.
            Render(1);
        };
        startNotes();
        for (const Write& w : writes) {
            Post(w.address, w.value, w.stamp);
        }
        const std::vector<std::int16_t> whole = Render(kFrames);

        startNotes();
        std::vector<std::int16_t> stepped;
        std::size_t posted = 0;
        for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
            // Stamps rise along the list, so frames never fall and one index is enough. The writes
            // go out with stamp 0 because they belong before the single frame rendered next.
            for (; posted < writes.size() && writes[posted].frame == frame; ++posted) {
                Post(writes[posted].address, writes[posted].value);
            }
            const std::vector<std::int16_t> one = Render(1);
            stepped.insert(stepped.end(), one.begin(), one.end());
        }
        ASSERT_EQ(whole, stepped);
    }
}

TEST_F(LumoApuTest, WaveSmoothsItsOutputAndFadesTheOldNoteOutAfterATrigger) {
    // A flat wave leaves the level and the smoothing as the sole influence on the output, wherever
    // the channel is in the wave.
    for (std::uint16_t at = 0xFF30; at <= 0xFF3F; ++at) {
        Post(at, 0xFF); // every sample 15
    }
    Post(kNr51, 0x44);
    Post(kNr30, 0x80);
    Post(kNr32, 0x20); // level 32
    Post(kNr34, 0x87);
    std::vector<std::int16_t> s = Render(800);
    // Level 32 settles at 32 * 120 = 3840, and each frame covers half of the way left: 1920, 2880,
    // 3360.
    EXPECT_EQ(s[0], 1920) << "nothing sounded before: the note starts at once, half way up";
    EXPECT_EQ(s[2], 2880);
    EXPECT_EQ(s[4], 3360);
    EXPECT_NEAR(s[1598], 3840, 1) << "settled";

    Post(kNr32, 0x60); // level 8
    Post(kNr34, 0x87);
    s = Render(400);
    // The old note loses one level every 8 frames: at frame 100 it is at 32 - 12 = 20, so 20 * 120
    // = 2400, give or take a level.
    EXPECT_NEAR(s[100 * 2], (32 - 100 / 8) * 120, 120) << "the old level still sounds, falling";
    EXPECT_NEAR(s[299 * 2], 8 * 120, 1) << "the new note by 287 samples";
}

TEST_F(LumoApuTest, NoiseReadsItsTableFromTheLoopStartAfterTheEnd) {
    struct Case {
        std::uint8_t nr43;
        // Where the table starts in the noise bytes, the byte of it that follows its last one, and
        // the factor on each doubled byte.
        std::uint32_t offset, loopStart, volume;
        std::uint32_t samplesPerByte;
    };
    const std::vector<std::uint8_t>& tables = NoiseTables();
    for (const Case& k : {Case{0x20, 0x8000, 2048, 50, 1}, Case{0x09, 0x40000, 513, 52, 2}}) {
        SCOPED_TRACE(k.nr43);
        Start(1);
        Post(kNr51, 0x88);
        Post(kNr42, 0xF0);
        Post(kNr43, k.nr43);
        Post(kNr44, 0x80);
        std::vector<std::int16_t> s;
        const std::uint32_t frames = 16384 * k.samplesPerByte + 4;
        // Rendering in parts means the place in the table has to carry over between renders. The
        // last part is what remains, 388 frames in the first case.
        for (std::uint32_t done = 0; done < frames; done += 800) {
            const std::vector<std::int16_t> part = Render(std::min<std::uint32_t>(800, frames - done));
            s.insert(s.end(), part.begin(), part.end());
        }
        // In the second case byte 0 holds 80 and gives 52 * 160 = 8320, while byte 513, the loop
        // start, holds 111 and gives 52 * 222 = 11544.
        const auto expected = [&](std::uint32_t byte) {
            return static_cast<std::int16_t>(k.volume * ((2 * tables[k.offset + byte]) & 0xFF));
        };
        for (std::uint32_t frame : {0u, 1u, 2u, 7u, 300u}) {
            EXPECT_EQ(s[frame * 2], expected(frame / k.samplesPerByte)) << "frame " << frame;
        }
        const std::uint32_t end = 16384 * k.samplesPerByte;
        EXPECT_EQ(s[(end - 1) * 2], expected(16383));
        EXPECT_EQ(s[end * 2], expected(k.loopStart));
    }
}

TEST_F(LumoApuTest, PowerOffClearsTheChannelRegistersAndIgnoresThemUntilPowerOn) {
    Post(kNr12, 0xF3);
    Post(kNr14, 0x87);
    // Register reads show what a render has applied, not what is still queued.
    Render(10);
    EXPECT_EQ(LumoApu_ReadStatus(kNr12), 0xF3);
    EXPECT_EQ(LumoApu_ReadStatus(kNr52), 0x81);

    // A write of NR52 with a channel bit clear reads that channel off until the next render.
    Post(kNr52, 0x8E);
    EXPECT_FALSE(On(0));
    Render(1);
    EXPECT_TRUE(On(0));

    Post(kNr52, 0x00);
    EXPECT_EQ(LumoApu_ReadStatus(kNr52) & 0x0F, 0) << "every channel reads off at once";
    Render(1);
    EXPECT_EQ(LumoApu_ReadStatus(kNr52), 0x00);
    EXPECT_EQ(LumoApu_ReadStatus(kNr12), 0x00);
    // With the power off the channel registers drop their writes, while the mixer's NR50 and the
    // wave memory still take theirs.
    Post(kNr12, 0xF0);
    Post(kNr14, 0x80);
    Post(kNr50, 0x55);
    Post(0xFF30, 0xAB);
    Render(1);
    EXPECT_EQ(LumoApu_ReadStatus(kNr12), 0x00) << "ignored while off";
    EXPECT_FALSE(On(0));
    EXPECT_EQ(LumoApu_ReadStatus(kNr50), 0x55);
    EXPECT_EQ(LumoApu_ReadStatus(0xFF30), 0xAB);
    EXPECT_EQ(LumoApu_ReadStatus(0xFF60), 0x00);

    Post(kNr52, 0x80);
    Post(kNr12, 0xF0);
    Post(kNr14, 0x80);
    Render(1);
    EXPECT_TRUE(On(0));

    // The sound's reset cuts the note without a tail and keeps what is queued.
    Post(kNr52, 0x80);
    // Needs the power write queued ahead of it: the reset leaves NR52 at 0, and the render would
    // otherwise ignore NR12.
    Post(kNr12, 0xF0);
    LumoApu_Reset();
    EXPECT_FALSE(On(0));
    EXPECT_EQ(LumoApu_ReadStatus(kNr52), 0x00);
    // 40 frames outlast the 32-sample tail of a stopped note, and no trigger is queued, so any
    // sound here would be left from the cut note.
    const std::vector<std::int16_t> s = Render(40);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }));
    EXPECT_EQ(LumoApu_ReadStatus(kNr12), 0xF0) << "the queued writes came after the reset";
}

// ---- The write queue -------------------------------------------------------------------------

TEST_F(LumoApuTest, AFullQueueDropsTheWrite) {
    Post(kNr12, 0xF0);
    // Together with NR12 these fill all 2,400 entries, so the trigger that follows finds no room.
    for (std::uint32_t i = 1; i < LUMO_APU_QUEUE_ENTRIES; ++i) {
        Post(kNr51, 0xFF);
    }
    Post(kNr14, 0x80); // the 2,401st
    EXPECT_TRUE(On(0)) << "pending as posted";
    Render(800);
    EXPECT_FALSE(On(0));
    Post(kNr14, 0x80);
    Render(800);
    EXPECT_TRUE(On(0)) << "the queue takes writes again";
}

TEST_F(LumoApuTest, ALaterRetracesWritesWaitForTheNextRender) {
    struct Post_ {
        std::uint16_t address;
        std::uint8_t value;
        std::uint32_t stamp;
    };
    struct Case {
        const char* name;
        std::vector<Post_> posts;
        bool onAfterFirst;
    };
    // A stamp lower than the one before it marks a new retrace. In 0, 100, 10 the first stamp is
    // not above the newest, so the render stops at the fall. In 5000, 20 it is above, so the queue
    // began in the earlier retrace and the fall is passed. 9000, 20, 10 falls twice, and the
    // second fall waits.
    const Case cases[] = {
        {"the stop belongs to the next retrace",
         {{kNr14, 0x80, 0}, {kNr51, 0xFF, 100}, {kNr12, 0x00, 10}},
         true},
        {"the first stamp is past the newest: the wrap is taken now",
         {{kNr14, 0x80, 5000}, {kNr12, 0x00, 20}},
         false},
        {"only one wrap a render", {{kNr51, 0xFF, 9000}, {kNr14, 0x80, 20}, {kNr12, 0x00, 10}}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Start(1);
        // Written directly, since a post would put its own stamp at the head of the queue and
        // change the case.
        LumoApu_WriteRegister(kNr12, 0xF0);
        for (const Post_& p : k.posts) {
            Post(p.address, p.value, p.stamp);
        }
        Render(800);
        EXPECT_EQ(On(0), k.onAfterFirst);
        Render(800);
        EXPECT_FALSE(On(0));
    }
}

TEST_F(LumoApuTest, WritesOfTheProcessorReachTheSoundWithTheirStamps) {
    LumoApu_Start(NoiseTables().data(), 1); // powered off
    LoadPlain();
    Code({
        0x3E, 0x80, 0xE0, 0x26, // NR52 on
        0x3E, 0x11, 0xE0, 0x25, // NR51
        0x3E, 0x77, 0xE0, 0x24, // NR50
        0x3E, 0xF0, 0xE0, 0x12, // NR12
        0x3E, 0x87, 0xE0, 0x14, // NR14: trigger
        0x18, 0xFE,
    });
    // Five writes of four bytes each end at 0xC014, where the program jumps to itself.
    StepUntil(0xC014);
    // The bus reads NR52 with bits 4 to 6 set: 0x70 and the channel bit make 0x71, and the render
    // adds the power bit 0x80.
    EXPECT_EQ(LumoBus_Read(kNr52), 0x71) << "channel 1 pending on, the power not yet rendered";
    const std::vector<std::int16_t> s = Render(800);
    EXPECT_EQ(LumoBus_Read(kNr52), 0xF1);
    EXPECT_NE(*std::max_element(s.begin(), s.end()), 0);
}

// ---- Output buffers and clips ----------------------------------------------------------------

TEST_F(LumoApuTest, EachBufferIsSizedToKeepTheStreamsQueueSteady) {
    struct Case {
        std::uint32_t tvType;
        std::uint32_t heldFrames;
        std::size_t frames;
    };
    // 48,000 samples a second are 800 frames at 60 Hz and 960 at 50 Hz. A low stock in the stream
    // adds 16 frames and a high one takes 16 away; the cases from 130 to 144 held frames change
    // nothing.
    const Case cases[] = {
        {1, 144, 800}, {1, 0, 816},   {1, 4000, 784}, {1, 100, 816}, {1, 150, 784},
        {1, 130, 800}, {1, 137, 800}, {0, 144, 960},  {0, 0, 976},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "TV " << k.tvType << ", held " << k.heldFrames);
        gStream = FakeStream{};
        Start(k.tvType);
        gStream.pending = k.heldFrames * 4;
        // Each call submits the buffer filled by the call before it and then fills the next one,
        // so the second submission is the first whose size follows the held frames.
        LumoApu_PostFrame();
        LumoApu_PostFrame();
        ASSERT_EQ(gStream.submitted.size(), 2u);
        EXPECT_EQ(gStream.submitted[0].size(), 160u * 2) << "the first buffer";
        EXPECT_EQ(gStream.submitted[1].size(), k.frames * 2);
    }
}

TEST_F(LumoApuTest, ABufferWithoutRoomIsSilentButItsTurnStillRunsTheSound) {
    // Room for two of the three buffers that the sound uses in turn.
    std::vector<std::uint8_t> area(2 * LUMO_APU_BUFFER_BYTES);
    LumoApu_PlaceBuffers(area.data(), static_cast<std::uint32_t>(area.size()));
    gStream.pending = 144 * 4;
    LumoApu_PostFrame(); // submits buffer 0, fills 1
    Post(kNr12, 0xF0);
    Post(kNr14, 0x80);
    LumoApu_PostFrame(); // submits 1; buffer 2 has no room
    EXPECT_TRUE(On(0)) << "the unset buffer's writes were applied";
    Post(kNr51, 0x00);
    // The turn still moves on: this call applies NR51 and fills buffer 0, which the next call
    // submits.
    LumoApu_PostFrame(); // nothing to submit
    LumoApu_PostFrame(); // submits 0
    ASSERT_EQ(gStream.submitted.size(), 3u);
    EXPECT_EQ(gStream.submitted[1].size(), 800u * 2);
    EXPECT_TRUE(std::all_of(gStream.submitted[2].begin(), gStream.submitted[2].end(), [](std::int16_t v) {
        return v == 0;
    })) << "buffer 0 was filled after the mixer was routed to nowhere";
}

TEST_F(LumoApuTest, ClipsPlayOnceInTwoVoicesInThePromptMode) {
    const std::vector<std::int8_t> loud(1000, 10), quiet(100, -3);
    const std::int8_t* clips[LUMO_APU_CLIP_COUNT] = {loud.data(), quiet.data()};
    const std::uint32_t sizes[LUMO_APU_CLIP_COUNT] = {1000, 100};
    LumoApu_SetPromptClips(clips, sizes);
    LumoApu_SetPromptMode(1);
    Post(kNr12, 0xF0);
    Post(kNr14, 0x80); // waits in the queue while the clips play
    LumoApu_QueuePrompt(2);
    LumoApu_PostFrame(); // fills 816 frames of clip 2
    LumoApu_QueuePrompt(3);
    LumoApu_PostFrame(); // clip 3 over the rest of clip 2
    LumoApu_QueuePrompt(1);
    LumoApu_PostFrame(); // silence
    LumoApu_PostFrame();
    ASSERT_EQ(gStream.submitted.size(), 4u);
    const std::vector<std::int16_t>& first = gStream.submitted[1];
    EXPECT_EQ(first.size(), 816u * 2);
    EXPECT_EQ(first[0], 640);
    EXPECT_EQ(first[1], 640);
    EXPECT_EQ(first[815 * 2], 640);
    const std::vector<std::int16_t>& second = gStream.submitted[2];
    // The newer clip plays alike on both sides, while the older one goes on with its right side
    // negated: 7 * 64 = 448 on the left and -13 * 64 = -832 on the right.
    EXPECT_EQ(second[0], (-3 + 10) * 64);
    EXPECT_EQ(second[1], (-3 - 10) * 64);
    EXPECT_EQ(second[100 * 2], 640) << "clip 3 over";
    EXPECT_EQ(second[100 * 2 + 1], -640);
    // 816 of the clip's samples went into the buffer before, which leaves 184 for this one.
    EXPECT_EQ(second[184 * 2], 0) << "clip 2 over after its 1,000 samples";
    const std::vector<std::int16_t>& third = gStream.submitted[3];
    EXPECT_TRUE(std::all_of(third.begin(), third.end(), [](std::int16_t v) { return v == 0; }));
    EXPECT_EQ(LumoApu_ReadStatus(kNr12), 0x00) << "the emulated sound did not run";

    LumoApu_SetPromptMode(0);
    LumoApu_PostFrame();
    EXPECT_EQ(LumoApu_ReadStatus(kNr12), 0xF0);
    EXPECT_TRUE(On(0));
}

} // namespace
} // namespace KorvaneTest
