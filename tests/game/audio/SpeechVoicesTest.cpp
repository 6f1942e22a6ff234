// The stream voices in a started driver: their set-up from the profile, a note's silent first two
// updates, reads that wrap the ring, the round-robin takeover, a stream's end, the DMA read from the
// cartridge image, and a stream note through the synthesis and the audio task interpreter.

#include "NoteFixture.h"

#include "game/audio/AudioDma.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SpeechStream.h"
#include "game/audio/Synthesis.h"

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTaskInterpreter.h"

#include "support/SoundDmaRecorder.h"
#include "support/SpeechStreamBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test sets the voice count in the profile, starts the driver, then lets notes read a stream
// in driver memory or on the cartridge. Every generated frame is also kept as a reference, and a
// plain frame-by-frame decode of those frames gives the samples a voice must return. Most checks
// go through one simulated audio frame, which pumps all voices and then reads for one note, so the
// count and order of these updates decide whether a note is opening, priming or playing. The last
// test builds and runs real command lists instead.
constexpr std::uint32_t kSpeechCodec = 5;

class SpeechVoicesTest : public NoteFixture {
  protected:
    // The voice count goes into the profile before the start, because the driver sets up its
    // voices from that profile.
    void StartVoices(std::uint8_t voices, std::uint8_t notes = 4) {
        data.profiles[0].streams = voices;
        StartNotes(notes);
    }
    // A stream of the frames in the driver's memory and a codec-5 sample of it there.
    SampleHeader* MemoryStream(int frames) {
        SpeechStreamBuilder b;
        // Frames are coded in runs of at most 128, so 130 frames would make one run of 128 and one
        // of 2. Patterns are numbered on across the runs, starting at 1.
        for (int i = 0; i < frames; i += 128) {
            std::vector<GsmFrame> run;
            for (int k = i; k < frames && k < i + 128; ++k) {
                run.push_back(PatternFrame(static_cast<std::uint32_t>(k + 1)));
                reference.push_back(run.back());
            }
            b.CodedRun(run);
        }
        const auto bytes = b.Build();
        std::uint8_t* at = DriverBytes(static_cast<std::uint32_t>(bytes.size()));
        std::memcpy(at, bytes.data(), bytes.size());
        auto* h = static_cast<SampleHeader*>(static_cast<void*>(DriverBytes(sizeof(SampleHeader))));
        // The codec and the byte size share one word. The medium bits stay zero, so the address
        // below is taken as a pointer to memory.
        h->flags = kSpeechCodec << SAMPLE_FLAG_CODEC_SHIFT | static_cast<std::uint32_t>(bytes.size())
                                                                 << SAMPLE_FLAG_SIZE_SHIFT;
        h->address = reinterpret_cast<std::uintptr_t>(at);
        return h;
    }
    // The reference samples of the frames the streams were made of.
    std::vector<std::int16_t> Expected(std::size_t from, std::size_t n) const {
        // The decoder state carries over from frame to frame, so decoding starts at the first
        // frame even when from is far into the stream. The caller must keep from + n within the
        // reference's 160 samples a frame.
        GsmState s;
        Gsm_InitState(&s);
        std::vector<std::int16_t> all;
        for (const GsmFrame& f : reference) {
            std::int16_t pcm[GSM_FRAME_SAMPLES];
            Gsm_DecodeFrameState(&s, &f, pcm);
            all.insert(all.end(), pcm, pcm + GSM_FRAME_SAMPLES);
        }
        return std::vector<std::int16_t>(all.begin() + static_cast<std::ptrdiff_t>(from),
                                         all.begin() + static_cast<std::ptrdiff_t>(from + n));
    }
    // One audio frame's share: the pump, then the note's read.
    static const std::int16_t* Update(const SampleHeader* h, std::int32_t n, bool first, std::int32_t note = 0) {
        // The pump runs before the read, so on a note's first update it finds no voice of that
        // note yet. What is decoded by the end of that update comes from the opening read itself.
        SpeechStream_PumpAll();
        return SpeechStream_ReadSamples(h, n, first ? 1 : 0, note);
    }

    // Grows with each stream made and is not cleared between them, so Expected only fits a test
    // that compares a single stream.
    std::vector<GsmFrame> reference;
};

TEST_F(SpeechVoicesTest, TheProfileSetsUpItsVoicesInTheMiscPool) {
    StartVoices(3);
    EXPECT_EQ(SpeechStream_UsedVoices(), 3);
    for (int i = 0; i < SPEECH_STREAM_VOICES; ++i) {
        const SpeechVoice* v = SpeechStream_Voice(i);
        // Only the voices in use own a decoder; the other slots exist but hold null.
        EXPECT_EQ(v->decoder != nullptr, i < 3) << i;
        EXPECT_EQ(v->inUse, 0);
        if (v->decoder != nullptr) {
            const auto* at = reinterpret_cast<const std::uint8_t*>(v->decoder);
            EXPECT_GE(at, gSoundDriver.miscPool.start);
            EXPECT_LT(at, gSoundDriver.miscPool.start + gSoundDriver.miscPool.size);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v->decoder->ring) % 16, 0u);
        }
    }
    // Without voices a stream note reads nothing.
    SpeechStream_InitSlots(0);
    EXPECT_EQ(SpeechStream_ReadSamples(MemoryStream(2), 100, 1, 0), nullptr);
    // A request for more voices than there are is cut to 7, and the count granted is returned.
    EXPECT_EQ(SpeechStream_InitSlots(12), 7);
}

TEST_F(SpeechVoicesTest, ANotesFirstTwoUpdatesAreSilentAndItsSamplesFollowAsDecoded) {
    StartVoices(2);
    const SampleHeader* h = MemoryStream(40);
    EXPECT_EQ(Update(h, 150, true), nullptr) << "opening";
    const SpeechVoice* v = SpeechStream_Voice(0);
    EXPECT_EQ(v->state, SPEECH_VOICE_PRIMING);
    EXPECT_EQ(v->decoder->decodedSamples, 6u * 160) << "four steps: the header, then two frames a step";
    EXPECT_EQ(Update(h, 150, false), nullptr) << "priming";
    EXPECT_EQ(v->state, SPEECH_VOICE_PLAYING);

    // Samples from the ring while they lie in one piece, then from the voice's buffer when a read
    // wraps (at 2,550).
    std::size_t played = 0;
    bool wrapped = false;
    // 40 frames give 6,400 samples: 42 whole reads of 150 take 6,300 and leave 100 for the short
    // read below.
    while (played + 150 <= 40 * 160) {
        const std::int16_t* p = Update(h, 150, false);
        ASSERT_NE(p, nullptr) << played;
        // A read that ends exactly at the ring's end still lies in one piece, hence the strict
        // comparison.
        const bool wraps = played % SPEECH_RING_SAMPLES + 150 > SPEECH_RING_SAMPLES;
        EXPECT_EQ(p == v->output, wraps) << played;
        if (!wraps) {
            EXPECT_EQ(p, v->decoder->ring + played % SPEECH_RING_SAMPLES);
        }
        wrapped = wrapped || wraps;
        // Compared before the next update, since later frames are decoded over the same ring
        // positions.
        ASSERT_EQ(std::vector<std::int16_t>(p, p + 150), Expected(played, 150)) << played;
        played += 150;
    }
    EXPECT_TRUE(wrapped);

    // The last 100 samples with silence behind them; then the voice is free.
    const std::int16_t* p = Update(h, 150, false);
    // This read does not reach the ring's end; it comes from the voice's buffer because it has to
    // be filled up with silence.
    ASSERT_EQ(p, v->output);
    EXPECT_EQ(std::vector<std::int16_t>(p, p + 100), Expected(played, 100));
    EXPECT_EQ(std::vector<std::int16_t>(p + 100, p + 150), std::vector<std::int16_t>(50, 0));
    EXPECT_EQ(v->inUse, 0);
    EXPECT_EQ(v->state, SPEECH_VOICE_IDLE);
    EXPECT_EQ(v->decoder->state, SPEECH_STREAM_ENDED);
    EXPECT_EQ(Update(h, 150, false), nullptr);
}

TEST_F(SpeechVoicesTest, AStreamInMemoryIsCopiedOnlyAsFarAsItsSampleReaches) {
    StartVoices(1);
    SampleHeader* h = MemoryStream(3);
    const std::uint32_t size = SampleHeader_Size(h);
    // The stream must be shorter than one 1,024-byte piece, or a copy of a whole piece would not
    // run past its end.
    ASSERT_LT(size, 1024u);
    // What follows the stream in memory is not the stream's.
    auto* bytes = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(h->address));
    std::uint8_t* copy = DriverBytes(size + 64);
    std::memcpy(copy, bytes, size);
    std::memset(copy + size, 0xAA, 64);
    h->address = reinterpret_cast<std::uintptr_t>(copy);
    Update(h, 100, true);
    const SpeechStreamDecoder* d = SpeechStream_Voice(0)->decoder;
    EXPECT_EQ(std::memcmp(d->compressed, copy, size), 0);
    for (std::uint32_t i = size; i < size + 64; ++i) {
        ASSERT_EQ(d->compressed[i], 0) << i;
    }
    // All three frames are decoded while opening, where a longer stream would have reached six.
    EXPECT_EQ(d->decodedSamples, 3u * 160);
}

TEST_F(SpeechVoicesTest, TheEighthStreamNoteTakesAVoiceRoundRobinAndSilencesItsOwner) {
    // Notes 0 to 8 are used, more than the default of 4. Each stream lasts 4,800 samples, so none
    // ends here and a voice changes hands only by takeover.
    StartVoices(7, 16);
    const SampleHeader* h = MemoryStream(30);
    for (int note = 0; note < 7; ++note) {
        Update(h, 100, true, note);
        EXPECT_EQ(SpeechStream_Voice(note)->note, note);
    }
    // The second silent update of each note. After it, a null read means a lost voice and no
    // longer priming.
    for (int note = 0; note < 7; ++note) {
        Update(h, 100, false, note);
    }
    Update(h, 100, true, 7);
    EXPECT_EQ(SpeechStream_Voice(0)->note, 7) << "the counter came round to voice 0";
    EXPECT_EQ(Update(h, 100, false, 0), nullptr) << "note 0 lost its voice";
    EXPECT_NE(Update(h, 100, false, 1), nullptr) << "the others play on";
    // Note 7 has its own second silent update, so its result is dropped and the next read is the
    // first with samples.
    Update(h, 100, false, 7);
    EXPECT_NE(Update(h, 100, false, 7), nullptr) << "the new owner plays from its start";
    Update(h, 100, true, 8);
    EXPECT_EQ(SpeechStream_Voice(1)->note, 8) << "then voice 1";
}

TEST_F(SpeechVoicesTest, AStreamInTheCartridgeIsReadThroughTheDriversDma) {
    SpeechStreamBuilder b;
    for (std::uint32_t i = 0; i < 20; ++i) {
        reference.push_back(PatternFrame(i + 50));
    }
    b.CodedRun(reference);
    SoundEntry bank{};
    bank.bytes = b.Build();
    // The bank has to be in place before the start, and the stream's cartridge address is asked
    // for afterwards.
    data.banks = {bank};
    data.profiles[0].streams = 1;
    StartNotes(4);
    SoundDma_SetHook(RecordingDmaHook);
    // Emptied after the start, so that piece 0 is the stream's first transfer.
    RecordedDmaPieces().clear();
    const std::uint32_t address = data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 0);
    SampleHeader h{};
    // Medium 2 makes the address a cartridge address instead of a pointer. The size field stays
    // zero, and the first transfer is still a full 1,024 bytes.
    h.flags = kSpeechCodec << SAMPLE_FLAG_CODEC_SHIFT | 2u << SAMPLE_FLAG_MEDIUM_SHIFT;
    h.address = address;

    EXPECT_EQ(Update(&h, 160, true), nullptr);
    EXPECT_EQ(Update(&h, 160, false), nullptr);
    ASSERT_FALSE(RecordedDmaPieces().empty());
    EXPECT_EQ(RecordedDmaPieces()[0].device, address);
    EXPECT_EQ(RecordedDmaPieces()[0].size, 1024u);
    EXPECT_EQ(RecordedDmaPieces()[0].ram, SpeechStream_Voice(0)->decoder->compressed);
    const std::int16_t* p = Update(&h, 160, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<std::int16_t>(p, p + 160), Expected(0, 160));
    // The hook outlives the test's locals, so it is taken out again for the tests that follow.
    SoundDma_SetHook(nullptr);
}

// A codec-5 note as the synthesis plays it: silence for two frames, then the stream's samples load
// from the ring into the mix.
TEST_F(SpeechVoicesTest, AStreamNoteSoundsThroughTheSynthesisFromItsThirdFrame) {
    Port_ResetAudioAddressesForTests();
    Port_ResetAudioTaskInterpreterForTests();
    data.profiles[0].streams = 1;
    // At 8 kHz a frame is a single update, so frames and the stream's updates count alike.
    StartNotes(1, 8000);
    SoundFontSample sound{MemoryStream(60), 1.0f};
    Note& note = NoteAt(0);
    // Starts the note at its target volumes, so no ramp from zero hides the first samples.
    note.startFlags = 0x80;
    NoteSampleState& s = note.sampleState;
    s = NoteSampleState{};
    s.flags = NOTE_SAMPLE_ENABLED | NOTE_SAMPLE_NEEDS_INIT;
    s.pitch = 0x8000;
    s.targetVolLeft = 0x7FFF;
    s.targetVolRight = 0x7FFF;
    s.sound = &sound;
    s.surroundIndex = 255;

    std::vector<std::int16_t> output(2 * 600, 0);
    for (int frame = 0; frame < 4; ++frame) {
        SpeechStream_PumpAll();
        std::int32_t count = 0;
        AudioListCmd* list = gSoundDriver.commandLists[0];
        Synth_BuildFrame(list, &count, output.data(), 144, gSoundDriver.commandListCapacity);
        // Cleared between building and running the list, so a sample other than zero can only come
        // from this frame's commands. Each command is 8 bytes, which gives the task's size below.
        std::fill(output.begin(), output.end(), std::int16_t{0});
        Port_RunAudioTask(list, static_cast<std::uint32_t>(count) * 8);
        bool audible = false;
        // 144 stereo pairs are checked; the rest of the buffer is spare room.
        for (std::size_t i = 0; i < 2 * 144; ++i) {
            audible = audible || output[i] != 0;
        }
        EXPECT_EQ(audible, frame >= 2) << "frame " << frame;
    }
    Port_ResetAudioTaskInterpreterForTests();
}

} // namespace
} // namespace KorvaneTest
