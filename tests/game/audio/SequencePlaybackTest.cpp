#include "AdpcmSample.h"
#include "SequenceFixture.h"

#include "game/audio/Synthesis.h"

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTaskInterpreter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class SequencePlaybackTest : public SequenceFixture {
  protected:
    SequencePlaybackTest() {
        Port_ResetAudioAddressesForTests();
        Port_ResetAudioTaskInterpreterForTests();
    }
    ~SequencePlaybackTest() override { Port_ResetAudioTaskInterpreterForTests(); }
};

// Appends the sample's font records (header, loop with its decoder state, a zero codebook) for its
// data at offset in bank 0; the header's offset.
std::uint32_t AddSample(SoundFontBuilder& f, const AdpcmSample& s, std::uint32_t offset) {
    const std::uint32_t loop = f.Loop(s.loop.start, s.loop.end, s.loop.count, s.loop.sampleEnd, false);
    f.bytes.insert(f.bytes.end(), s.loop.state, s.loop.state + sizeof s.loop.state);
    const std::uint32_t book = f.Book(2, 1, 0);
    f.bytes.insert(f.bytes.end(), 32, 0);
    return f.Sample({.codec = 0, .medium = 0, .size = static_cast<std::uint32_t>(s.bytes.size()), .data = offset,
                     .loop = loop, .book = book});
}

// A sequence of two channels, each playing one long note of its own instrument, hard left and hard
// right, goes from the script through the notes and the synthesis to the interpreter's output.
TEST_F(SequencePlaybackTest, ATwoChannelSequenceSoundsItsNotesThroughTheInterpreter) {
    const AdpcmSample left(64, 0, 1024, -1);
    const AdpcmSample right(64, 0, 1024, -1, 5);
    SoundFontBuilder f(2);
    // Full level after one point, then hold it.
    const std::uint32_t envelope = f.Here();
    f.bytes.insert(f.bytes.end(), {0x00, 0x01, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    const std::uint32_t a = AddSample(f, left, 0);
    const std::uint32_t b = AddSample(f, right, static_cast<std::uint32_t>(left.bytes.size()));
    f.SetInstrument(0, f.Instrument(0, 127, 0, envelope, {}, {a, 1.0f}, {}));
    f.SetInstrument(1, f.Instrument(0, 127, 0, envelope, {}, {b, 1.0f}, {}));
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 2, 0, 0, 0)};
    data.banks = {SoundEntry{}};
    data.banks[0].policy = SOUND_POLICY_PERSISTENT;
    data.banks[0].bytes = left.bytes;
    data.banks[0].bytes.insert(data.banks[0].bytes.end(), right.bytes.begin(), right.bytes.end());
    // At 8 kHz the synthesis plays a note four times faster than its frequency: keys 20 and 30 play
    // their samples at their own rate. Pan 0 is all left, pan 127 all right.
    data.noteFrequencies[20] = 0.25f;
    data.noteFrequencies[30] = 0.25f;
    for (int i = 0; i < 128; ++i) {
        data.panVolumes[255 + i] = static_cast<float>(127 - i) / 127.0f;
    }

    SeqAssembler s;
    s.Op({0xD7}).U16(0x0003).Op({0x90}).At("left").Op({0x91}).At("right").Op({0xFD}).Var(0x7FFF);
    s.Label("left").Op({0xC1, 0, 0xC4, 0xDD, 0, 0x88}).At("l0").Op({0xFD}).Var(0x7FFF);
    s.Label("right").Op({0xC1, 1, 0xC4, 0xDD, 127, 0x88}).At("l1").Op({0xFD}).Var(0x7FFF);
    // Large notes: key, delay, velocity 127, gate 0.
    s.Label("l0").Op({20}).Var(0x7FFF).Op({127, 0, 0xC0}).Var(0x7FFF);
    s.Label("l1").Op({30}).Var(0x7FFF).Op({127, 0, 0xC0}).Var(0x7FFF);
    Load(s, {0}, 4);
    // The notes start at their target volumes, so that each frame's output is exact.
    for (int i = 0; i < 4; ++i) {
        NoteAt(i).startFlags = 0x80;
    }
    SoundLoad_StartSeqPlayer(0, 0);
    ASSERT_EQ(gSoundDriver.updatesPerTask, 1);

    std::vector<std::int16_t> output(2 * 144);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        std::int32_t count = 0;
        AudioListCmd* list = gSoundDriver.commandLists[frame & 1];
        Synth_BuildFrame(list, &count, output.data(), 144, gSoundDriver.commandListCapacity);
        Port_RunAudioTask(list, static_cast<std::uint32_t>(count) * 8);
        // 4095 of 4096 (x 16 for the mixer) on one side, nothing on the other.
        for (int m = 0; m < 144; ++m) {
            const std::int64_t k = frame * 144 + m;
            ASSERT_EQ(output[2 * m], static_cast<std::int16_t>((left.Resampled(k) * 65520) >> 16)) << m;
            ASSERT_EQ(output[2 * m + 1], static_cast<std::int16_t>((right.Resampled(k) * 65520) >> 16)) << m;
        }
    }
    EXPECT_NE(output[100], 0);
    EXPECT_NE(output[101], 0);
}

} // namespace
} // namespace KorvaneTest
