// The speech stream decoder over streams the tests pack: the header block first, the refill sizes,
// silent runs and fields across word boundaries, the buffered-sample limits and playback's share.

#include "game/audio/SpeechStream.h"

#include "support/SpeechStreamBuilder.h"

#include "port/runtime/MessageQueues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

// Any address but 0 would do, since opening refuses a base of 0. MemoryRead subtracts it to find
// the offset in gStream.
constexpr std::uint32_t kBase = 0x00100000;

struct Read {
    std::uint32_t address;
    std::uint32_t bytes;
};

// The stream lives at kBase; every read is recorded, copied and answered at once.
std::vector<std::uint8_t> gStream;
// Shared by the tests of this file, so the fixture's constructor clears it before each one; a test
// that opens several streams clears it itself.
std::vector<Read> gReads;

// Stands in for the asynchronous memory read. The completion message is posted before returning,
// so the data is ready by the decoder's next step.
void MemoryRead(std::uint32_t address, void* destination, std::uint32_t bytes, MessageQueue* completion) {
    gReads.push_back({address, bytes});
    const std::uint32_t offset = address - kBase;
    // The decoder asks for whole blocks even of short streams. Bytes past the end read as zeros,
    // and an address below kBase wraps to a large offset and gives zeros too.
    std::memset(destination, 0, bytes);
    if (offset < gStream.size()) {
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, gStream.size() - offset));
        std::memcpy(destination, gStream.data() + offset, n);
    }
    port_osSendMesg(completion, 0, 0);
}

// Steps a decoder over a stream built in memory. A step requests or takes a block and decodes
// frames into the ring, Start lets playback begin, and Consume advances the read position; the
// tests inspect the decoder's fields between these calls.
class SpeechStreamTest : public ::testing::Test {
  protected:
    SpeechStreamTest() : d(std::make_unique<SpeechStreamDecoder>()) { gReads.clear(); }

    void Open(const std::vector<std::uint8_t>& stream) {
        gStream = stream;
        SpeechStream_Open(d.get(), kBase, MemoryRead);
    }
    // Steps, playing, taking every decoded sample, until the stream ends (at most limit steps);
    // every sample taken.
    std::vector<std::int16_t> PlayAll(int limit = 2000) {
        std::vector<std::int16_t> out;
        for (int i = 0; i < limit && d->state != SPEECH_STREAM_ENDED; ++i) {
            SpeechStream_Step(d.get());
            SpeechStream_Start(d.get());
            // The position must be read before Consume, which moves it on. The samples are then
            // picked from the ring with a wrap at its size.
            const std::uint32_t at = d->consumedSamples;
            const std::uint32_t n = SpeechStream_Consume(d.get(), 320);
            for (std::uint32_t k = 0; k < n; ++k) {
                out.push_back(d->ring[(at + k) % SPEECH_RING_SAMPLES]);
            }
        }
        return out;
    }

    std::unique_ptr<SpeechStreamDecoder> d;
};

// The samples of frames decoded one after another by a fresh decoder, silent frames as zeros.
std::vector<std::int16_t> Reference(const std::vector<const GsmFrame*>& frames) {
    // One state serves the whole list, because a frame's decoding depends on those before it. A
    // silent frame adds zeros and leaves the state untouched, which is what the stream decoder has
    // to match.
    GsmState s;
    Gsm_InitState(&s);
    std::vector<std::int16_t> out;
    for (const GsmFrame* f : frames) {
        std::int16_t pcm[GSM_FRAME_SAMPLES] = {};
        if (f != nullptr) {
            Gsm_DecodeFrameState(&s, f, pcm);
        }
        out.insert(out.end(), pcm, pcm + GSM_FRAME_SAMPLES);
    }
    return out;
}

TEST_F(SpeechStreamTest, OpeningNeedsACallbackAndABase) {
    SpeechStream_Open(d.get(), kBase, nullptr);
    EXPECT_EQ(d->state, SPEECH_STREAM_CLOSED);
    SpeechStream_Open(d.get(), 0, MemoryRead);
    EXPECT_EQ(d->state, SPEECH_STREAM_CLOSED);
    SpeechStream_Step(d.get());
    EXPECT_TRUE(gReads.empty()) << "a closed stream reads nothing";
    // The two refused opens do not stand in the way of a proper one, which also sets the starting
    // lag and the frames per step.
    SpeechStream_Open(d.get(), kBase, MemoryRead);
    EXPECT_EQ(d->state, SPEECH_STREAM_STARTING);
    EXPECT_EQ(d->gsm.previousLag, 40);
    EXPECT_EQ(d->framesPerStep, 2);
}

TEST_F(SpeechStreamTest, TheFirstStepAsksForTheHeaderBlockAndDecodingStartsAtBit96) {
    SpeechStreamBuilder b;
    const GsmFrame f = PatternFrame(3);
    b.CodedRun({f, f});
    Open(b.Build());
    EXPECT_EQ(SpeechStream_Step(d.get()), 0u);
    ASSERT_EQ(gReads.size(), 1u);
    EXPECT_EQ(gReads[0].address, kBase);
    EXPECT_EQ(gReads[0].bytes, 1024u);
    EXPECT_EQ(d->fetchedBytes, 0u) << "the block is taken at the next step";

    // The header takes 96 bits, a coded run's flag and count 8, and a coded frame 260, so two
    // frames end at bit 96 + 8 + 520 = 624.
    EXPECT_EQ(SpeechStream_Step(d.get()), 320u);
    EXPECT_EQ(d->framesLeft, 0);
    EXPECT_EQ(d->bitPos, 96u + 8 + 2 * 260);
    EXPECT_EQ(gReads.size(), 1u) << "a stream of fewer than 256 words is one block";
    const auto expected = Reference({&f, &f});
    EXPECT_EQ(std::vector<std::int16_t>(d->ring, d->ring + 320), expected);
}

TEST_F(SpeechStreamTest, BlocksAreOfAKibibyteAndTheLastOneOfTheWordsLeft) {
    struct Case {
        std::uint32_t words;
        std::vector<std::uint32_t> reads;
    };
    // 300 words are 1200 bytes, one block of 1024 and 176 left; 700 words are 2800, two blocks and
    // 752. The first read is a full block even for 200 words, since the length is not known before
    // the header arrives.
    const Case cases[] = {
        {200, {1024}}, {256, {1024}}, {300, {1024, 176}}, {512, {1024, 1024}}, {700, {1024, 1024, 752}},
    };
    for (const Case& c : cases) {
        gReads.clear();
        SpeechStreamBuilder b;
        b.SilentRun(1);
        // The header's length decides; the stream's frames are not read that far.
        Open(b.Build(1, c.words));
        // Ten steps are more than the three reads of the longest case need, so an extra read would
        // show in the count.
        for (int i = 0; i < 10; ++i) {
            SpeechStream_Step(d.get());
        }
        ASSERT_EQ(gReads.size(), c.reads.size()) << c.words << " words";
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            EXPECT_EQ(gReads[i].bytes, c.reads[i]) << c.words << " words, read " << i;
            EXPECT_EQ(gReads[i].address, kBase + 1024 * i);
        }
    }
}

TEST_F(SpeechStreamTest, SilentRunsReadNoBitsAndAFieldAcrossAWordTakesItsHighBitsFromTheNext) {
    // By hand: six silent runs of one frame at bits 96, 101 .. 121, then one at bit 126 whose count,
    // 9, has its lowest bit at the end of the word (bit 127) and the rest at the next word's start.
    std::vector<std::uint8_t> stream(24, 0);
    stream[5] = 16;
    stream[11] = 6;
    // Fields are read from a word's lowest bit up. A silent run is a flag bit and a 4-bit count of
    // frames less one, five bits in all. Bits 0, 5 .. 25 are the flags of six runs with count 0,
    // bit 30 is the seventh flag and bit 31 the lowest bit of its count.
    const std::uint32_t word3 = 1u | 1u << 5 | 1u << 10 | 1u << 15 | 1u << 20 | 1u << 25 | 1u << 30 | 1u << 31;
    // The count's other three bits open the next word with weights 2, 4 and 8, so bit 2 adds 8 to
    // the 1 before it and makes 9.
    const std::uint32_t word4 = 1u << 2;
    // Words are stored with the highest byte first.
    for (int i = 0; i < 4; ++i) {
        stream[12 + i] = static_cast<std::uint8_t>(word3 >> (24 - 8 * i));
        stream[16 + i] = static_cast<std::uint8_t>(word4 >> (24 - 8 * i));
    }
    Open(stream);
    // Only the fetch: the frames are read by hand.
    d->framesPerStep = 0;
    // The first step asks for the block and the second takes it. With no frames per step the
    // reader stays at the first bit after the header.
    SpeechStream_Step(d.get());
    SpeechStream_Step(d.get());
    ASSERT_EQ(d->bitPos, 96u);
    std::int16_t out[GSM_FRAME_SAMPLES];
    for (int frame = 0; frame < 6; ++frame) {
        Gsm_ReadStreamFrame(d.get(), out);
        EXPECT_EQ(d->bitPos, 96u + 5 * (frame + 1));
    }
    // This call reads the five bits, 126 to 130, and gives the first of the ten silent frames
    // itself, which leaves nine to come without reading.
    Gsm_ReadStreamFrame(d.get(), out);
    EXPECT_EQ(d->bitPos, 131u);
    EXPECT_EQ(d->gsm.silentFrames, 9) << "a count of 9: ten silent frames";
    for (int frame = 0; frame < 9; ++frame) {
        Gsm_ReadStreamFrame(d.get(), out);
        EXPECT_EQ(out[0], 0);
    }
    EXPECT_EQ(d->bitPos, 131u) << "silent frames read no bits";
    EXPECT_EQ(d->gsm.silentFrames, 0);
}

TEST_F(SpeechStreamTest, AStreamDecodesItsRunsAsTheFramesTheyHold) {
    // Runs of coded and silent frames; coded frames fall across word boundaries everywhere, and a run
    // of 128 frames takes the full 7-bit count.
    std::vector<GsmFrame> frames;
    // A different pattern for each frame, so a frame lost, repeated or out of place changes the
    // samples.
    for (std::uint32_t i = 0; i < 140; ++i) {
        frames.push_back(PatternFrame(i + 1));
    }
    SpeechStreamBuilder b;
    std::vector<const GsmFrame*> reference;
    b.SilentRun(4);
    reference.insert(reference.end(), 4, nullptr);
    b.CodedRun({frames[0]});
    reference.push_back(&frames[0]);
    b.SilentRun(16);
    reference.insert(reference.end(), 16, nullptr);
    // Frames 1 to 128, a run of the longest length. The 11 frames left over need a run of their
    // own.
    b.CodedRun(std::vector<GsmFrame>(frames.begin() + 1, frames.begin() + 129));
    for (int i = 1; i < 129; ++i) {
        reference.push_back(&frames[i]);
    }
    b.CodedRun(std::vector<GsmFrame>(frames.begin() + 129, frames.end()));
    for (std::size_t i = 129; i < frames.size(); ++i) {
        reference.push_back(&frames[i]);
    }
    Open(b.Build());
    const auto played = PlayAll();
    EXPECT_EQ(d->state, SPEECH_STREAM_ENDED);
    EXPECT_EQ(played, Reference(reference));
    // 140 coded frames of 260 bits are 4550 bytes, more than the ring holds, so the later blocks
    // overwrite words already read.
    EXPECT_GT(gReads.size(), 4u) << "several blocks through the 4 KiB ring";
}

TEST_F(SpeechStreamTest, DecodingPausesAt2400SamplesAndAStartingStreamPrimesAt2240) {
    SpeechStreamBuilder b;
    for (int i = 0; i < 10; ++i) {
        b.SilentRun(16);
    }
    Open(b.Build());
    // This step only asks for the block, so the counting starts with the next one.
    SpeechStream_Step(d.get());
    std::uint32_t before = 0;
    // Seven steps of 320 reach 2240 and the eighth adds a single frame to reach 2400. Twelve steps
    // would give 3840 without the pause.
    for (int step = 0; step < 12; ++step) {
        const std::uint32_t now = SpeechStream_Step(d.get());
        EXPECT_LE(now - before, 2u * 160) << "at most two frames a step";
        before = now;
        EXPECT_EQ(d->state == SPEECH_STREAM_PRIMED, now >= 2240) << "step " << step;
    }
    EXPECT_EQ(d->decodedSamples, 2400u);
    EXPECT_EQ(SpeechStream_Consume(d.get(), 100), 0u) << "nothing is taken before playing";
    SpeechStream_Start(d.get());
    // Taking one sample brings the waiting count just under 2400, which allows one frame; with
    // 2,559 waiting the second is held back.
    EXPECT_EQ(SpeechStream_Consume(d.get(), 1), 1u);
    SpeechStream_Step(d.get());
    EXPECT_EQ(d->decodedSamples, 2560u) << "with 2,399 waiting one more frame, and only one";
}

TEST_F(SpeechStreamTest, AStreamShorterThanThePrimingDecodesOnlyItsFramesAndIsPrimed) {
    SpeechStreamBuilder b;
    const GsmFrame f = PatternFrame(9);
    b.CodedRun({f, f, f});
    Open(b.Build());
    // One step to fetch, one for two frames and one for the third. The two left over must not
    // decode beyond the run's end.
    for (int i = 0; i < 5; ++i) {
        SpeechStream_Step(d.get());
    }
    EXPECT_EQ(d->decodedSamples, 480u);
    EXPECT_EQ(d->framesLeft, 0);
    // 480 samples are far below 2240; the stream is primed because it has no frames left to wait
    // for.
    EXPECT_EQ(d->state, SPEECH_STREAM_PRIMED);
    SpeechStream_Start(d.get());
    EXPECT_EQ(SpeechStream_Consume(d.get(), 400), 400u);
    EXPECT_EQ(d->state, SPEECH_STREAM_PLAYING);
    // Of the 480 samples 80 remain, so the request is answered in part, and emptying the ring ends
    // the stream.
    EXPECT_EQ(SpeechStream_Consume(d.get(), 100), 80u);
    EXPECT_EQ(d->state, SPEECH_STREAM_ENDED);
    EXPECT_EQ(SpeechStream_Consume(d.get(), 100), 0u);
}

TEST_F(SpeechStreamTest, TheLastFrameCloseBehindTheStreamsEndIsRead) {
    // 512 words: after 61 coded and 27 silent frames the reader stands at bit 16,099 (byte 2,012, 36
    // bytes before the end) with one coded frame left.
    SpeechStreamBuilder b;
    std::vector<GsmFrame> frames;
    for (std::uint32_t i = 0; i < 61; ++i) {
        frames.push_back(PatternFrame(i + 100));
    }
    b.CodedRun(frames);
    // Single silent runs of five bits serve as padding: 96 + 8 + 61 * 260 is 15,964, and 27 * 5
    // more make 16,099.
    for (int i = 0; i < 27; ++i) {
        b.SilentRun(1);
    }
    ASSERT_EQ(b.BitCount(), 16099u);
    const GsmFrame last = PatternFrame(7);
    b.CodedRun({last});
    // The last run ends at bit 16,099 + 268 = 16,367, inside word 512, so no later word could hide
    // a reader that stops too early.
    ASSERT_EQ(b.Words(), 512u);
    Open(b.Build());
    const auto played = PlayAll();
    EXPECT_EQ(d->state, SPEECH_STREAM_ENDED);
    // 61 coded, 27 silent and one last coded frame. A reader that gave up near the end would come
    // out 160 samples short.
    ASSERT_EQ(played.size(), 89u * 160);
    std::vector<const GsmFrame*> reference;
    for (const GsmFrame& f : frames) {
        reference.push_back(&f);
    }
    reference.insert(reference.end(), 27, nullptr);
    reference.push_back(&last);
    EXPECT_EQ(played, Reference(reference));
}

} // namespace
} // namespace KorvaneTest
