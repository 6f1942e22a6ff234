#include "NoteFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace KorvaneTest {
namespace {

class NoteProcessingTest : public NoteFixture {
  protected:
    // The levels of n updates.
    static std::vector<float> Trace(AdsrState& adsr, int n) {
        std::vector<float> levels;
        for (int i = 0; i < n; ++i) {
            levels.push_back(Adsr_Update(&adsr));
        }
        return levels;
    }
    static int StateOf(const AdsrState& adsr) { return adsr.action & ADSR_STATE_MASK; }
    static AdsrState Started(const std::uint8_t* envelope) {
        AdsrState adsr{};
        Adsr_Init(&adsr, envelope);
        adsr.action = ADSR_INITIAL;
        return adsr;
    }
};

// 32 kHz: three updates a frame, so a point's delay counts 3/4 of an update.
TEST_F(NoteProcessingTest, ASegmentRisesOverItsScaledDelayThenTheEnvelopeEnds) {
    StartNotes(1);
    AdsrState adsr = Started(Envelope({{100, 32767}, {0, 0}}));
    const std::vector<float> levels = Trace(adsr, 77);
    for (int k = 1; k <= 75; ++k) {
        EXPECT_NEAR(levels[k - 1], k / 75.0f, 1e-5f) << k;
    }
    EXPECT_EQ(StateOf(adsr), ADSR_DISABLED);
    EXPECT_NEAR(levels[75], 1.0f, 1e-5f);
    EXPECT_EQ(levels[76], 0.0f);
}

TEST_F(NoteProcessingTest, AHangHoldsUntilReleasedAndAReleaseEndsBelowTheThreshold) {
    StartNotes(1);
    AdsrState adsr = Started(Envelope({{4, 32767}, {-1, 0}}));
    const std::vector<float> rise = Trace(adsr, 6);
    EXPECT_NEAR(rise[0], 1.0f / 3, 1e-6f);
    EXPECT_NEAR(rise[1], 2.0f / 3, 1e-6f);
    EXPECT_FLOAT_EQ(rise[2], 1.0f);
    EXPECT_FLOAT_EQ(rise[5], 1.0f);
    EXPECT_EQ(StateOf(adsr), ADSR_HANG);

    adsr.fadeOutVel = 1.0f / 3;
    adsr.action |= ADSR_RELEASE_REQUESTED;
    const std::vector<float> fall = Trace(adsr, 4);
    EXPECT_FLOAT_EQ(fall[0], 1.0f);
    EXPECT_NEAR(fall[1], 2.0f / 3, 1e-6f);
    EXPECT_NEAR(fall[2], 1.0f / 3, 1e-6f);
    EXPECT_EQ(fall[3], 0.0f);
    EXPECT_EQ(StateOf(adsr), ADSR_DISABLED);
}

TEST_F(NoteProcessingTest, ADecayStopsAtTheSustainHoldsThenReleases) {
    StartNotes(1);
    AdsrState adsr = Started(Envelope({{1, 32767}, {-1, 0}}));
    Trace(adsr, 2);
    adsr.sustain = 0.25f;
    adsr.fadeOutVel = 0.3f;
    adsr.action |= ADSR_DECAY_REQUESTED;
    const std::vector<float> decay = Trace(adsr, 4);
    EXPECT_FLOAT_EQ(decay[0], 1.0f);
    EXPECT_FLOAT_EQ(decay[1], 0.7f);
    EXPECT_NEAR(decay[2], 0.4f, 1e-6f);
    // Below the sustain: held there.
    EXPECT_FLOAT_EQ(decay[3], 0.25f);
    EXPECT_EQ(StateOf(adsr), ADSR_SUSTAIN);
    const std::vector<float> hold = Trace(adsr, 128);
    EXPECT_FLOAT_EQ(hold[127], 0.25f);
    EXPECT_EQ(StateOf(adsr), ADSR_RELEASE);
    adsr.fadeOutVel = 0.25f;
    EXPECT_EQ(Adsr_Update(&adsr), 0.0f);
    EXPECT_EQ(StateOf(adsr), ADSR_DISABLED);

    // Both requests in one update: the release, checked after the decay, wins.
    AdsrState both = Started(Envelope({{-1, 0}}));
    both.action |= ADSR_DECAY_REQUESTED | ADSR_RELEASE_REQUESTED;
    Adsr_Update(&both);
    EXPECT_EQ(StateOf(both), ADSR_RELEASE);
    EXPECT_EQ(both.action & (ADSR_DECAY_REQUESTED | ADSR_RELEASE_REQUESTED), 0);
}

TEST_F(NoteProcessingTest, SkipGoToAndRestartPoints) {
    StartNotes(1);
    struct Case {
        std::int16_t last;
        // The level of the seventh and eighth updates.
        float seventh;
        float eighth;
    };
    const float quarter = (16384.0f / 32767) * (16384.0f / 32767);
    const Case cases[] = {
        {-3, 0.0f, quarter / 3},            // restart: the next update begins again at the first point
        {-2, quarter / 3, 2 * quarter / 3}, // go to point 1 at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        AdsrState adsr = Started(Envelope({{-4, 0}, {4, 16384}, {4, 0}, {c.last, 1}}));
        const std::vector<float> levels = Trace(adsr, 8);
        EXPECT_NEAR(levels[2], quarter, 1e-6f);
        EXPECT_NEAR(levels[5], 0.0f, 1e-6f);
        EXPECT_NEAR(levels[6], c.seventh, 1e-6f);
        EXPECT_NEAR(levels[7], c.eighth, 1e-6f);
    }
}

TEST_F(NoteProcessingTest, AnEnvelopeThatCannotBeReadEnds) {
    StartNotes(1);
    // A go-to onto itself would never end the update.
    AdsrState loop = Started(Envelope({{-2, 0}}));
    EXPECT_EQ(Adsr_Update(&loop), 0.0f);
    EXPECT_EQ(StateOf(loop), ADSR_DISABLED);
    // The game's own envelope (outside the driver's memory) is read as it is.
    const std::uint8_t own[8] = {0x00, 0x04, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    AdsrState game = Started(own);
    EXPECT_EQ(game.envelopePoints, 256);
    EXPECT_FLOAT_EQ(Trace(game, 4)[3], 1.0f);
    EXPECT_EQ(StateOf(game), ADSR_HANG);
    AdsrState none = Started(nullptr);
    Adsr_Update(&none);
    EXPECT_EQ(StateOf(none), ADSR_DISABLED);
    // An envelope of the sound data is not read past the end of the driver's memory.
    std::uint8_t* end = gSoundDriver.heapBuffer + gSoundDriver.heapSize - 4;
    SoundDataBuilder::Be16(end, 4);
    SoundDataBuilder::Be16(end + 2, 32767);
    AdsrState last = Started(end);
    EXPECT_EQ(last.envelopePoints, 1);
    Trace(last, 4);
    EXPECT_EQ(StateOf(last), ADSR_DISABLED);
}

TEST_F(NoteProcessingTest, TheSampleStateFollowsTheSoundMode) {
    for (std::size_t i = 0; i < data.panVolumes.size(); ++i) {
        data.panVolumes[i] = static_cast<float>(i) / 1024.0f;
    }
    for (std::size_t i = 0; i < data.haasDelays.size(); ++i) {
        data.haasDelays[i] = static_cast<std::uint8_t>(i);
    }
    StartNotes(1);
    Note& note = NoteAt(0);
    struct Case {
        std::uint8_t mode;
        bool headset;
        std::uint8_t stereoBits;
        std::uint8_t flags;
        bool delay;
        std::uint8_t leftDelay;
        std::uint8_t rightDelay;
        // Pan volume entries of the left and right side; -1 the mono volume.
        int left;
        int right;
    };
    // Pan 100: the headset curve at 0..127, headset stereo at 127.., plain at 255...
    const Case cases[] = {
        {1, true, 0x01, 0x83, true, 26, 100, 100, 27}, {1, true, 0x1C, 0x33, true, 26, 100, 100, 27},
        {3, true, 0x0F, 0x03, false, 0, 0, -1, -1},    {2, true, 0x0C, 0x33, false, 0, 0, 355, 282},
        {1, false, 0x04, 0x23, false, 0, 0, 355, 282}, {0, false, 0x00, 0x03, false, 0, 0, 355, 282},
        {0, true, 0x02, 0x53, false, 0, 0, 227, 154},  {0, true, 0x3C, 0x23, false, 0, 0, 227, 154},
        {0, true, 0x24, 0x33, false, 0, 0, 227, 154},  {0, true, 0x18, 0x13, false, 0, 0, 227, 154},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.mode} << " " << c.headset << " " << int{c.stereoBits});
        gSoundDriver.soundMode = c.mode;
        note.stereoHeadsetEffects = c.headset ? 1 : 0;
        note.sampleState = NoteSampleState{};
        note.sampleState.flags = 0x03;
        const NoteSynthesisParams p{12, 20, 100, 7, c.stereoBits, 2.5f, 0.5f, nullptr};
        Note_SetSynthesisParams(&note, &p);
        const NoteSampleState& s = note.sampleState;
        EXPECT_EQ(s.flags, c.flags);
        EXPECT_EQ((s.mode & NOTE_MODE_STEREO_DELAY) != 0, c.delay);
        EXPECT_EQ(s.leftDelay, c.leftDelay);
        EXPECT_EQ(s.rightDelay, c.rightDelay);
        const auto volume = [](int entry) {
            const float side = entry < 0 ? 0.707f : static_cast<float>(entry) / 1024.0f;
            return static_cast<std::uint16_t>(static_cast<int>(side * 0.5f * 4095.999f));
        };
        EXPECT_EQ(s.targetVolLeft, volume(c.left));
        EXPECT_EQ(s.targetVolRight, volume(c.right));
        // 2.5 is played in two parts at 1.25.
        EXPECT_NE(s.mode & NOTE_MODE_TWO_PARTS, 0);
        EXPECT_EQ(s.pitch, 40960);
        EXPECT_EQ(s.reverbSend, 12);
        EXPECT_EQ(s.gain, 20);
        EXPECT_EQ(s.surroundIndex, 7);
    }
    // One part below 2, and at most 1.99998 in either.
    for (const auto& [frequency, pitch, parts] :
         {std::tuple{1.0f, 32768, false}, std::tuple{1.999999f, 65535, false},
          std::tuple{5.0f, 65535, true}}) {
        Note_SetResamplingRate(&note, frequency);
        EXPECT_EQ(note.sampleState.pitch, pitch) << frequency;
        EXPECT_EQ((note.sampleState.mode & NOTE_MODE_TWO_PARTS) != 0, parts) << frequency;
    }
}

TEST_F(NoteProcessingTest, PortamentoAndVibratoScaleThePitch) {
    for (std::size_t i = 0; i < data.octaveBend.size(); ++i) {
        data.octaveBend[i] = 1.0f + static_cast<float>(i) / 256.0f;
    }
    for (std::size_t i = 0; i < data.vibratoCurve.size(); ++i) {
        data.vibratoCurve[i] = static_cast<std::int16_t>(i * 100);
    }
    StartNotes(1);
    SequenceRecords seq;
    SeqLayer& layer = seq.layers[0];
    layer.portamento = Portamento{1, 0, 0x4000, 0.5f};
    seq.channel.vibrato = VibratoRamp{1024, 0, 1024, 2048, 0, 2, 1};
    Note* note = SeqLayer_AllocNote(&layer);
    ASSERT_NE(note, nullptr);
    Note_InitVibrato(note);
    Note_InitPortamento(note);
    EXPECT_EQ(note->vibratoState.params, &seq.channel.vibrato);
    EXPECT_EQ(note->vibratoState.extent, 0.0f); // the extent ramps over two updates
    EXPECT_EQ(note->vibratoState.rate, 1024.0f);

    // Update 1: portamento a quarter of the way; the vibrato waits its delay.
    Note_UpdatePitchModulation(note);
    EXPECT_FLOAT_EQ(note->portamentoFreqScale, 1.0f + 0.5f * (192.0f / 256));
    EXPECT_FLOAT_EQ(note->vibratoFreqScale, 1.0f);
    // Update 2: half the extent, curve entry 1.
    Note_UpdatePitchModulation(note);
    EXPECT_FLOAT_EQ(note->portamentoFreqScale, 1.0f + 0.5f * (255.0f / 256));
    EXPECT_EQ(note->portamento.mode, 0);
    EXPECT_FLOAT_EQ(note->vibratoState.extent, 1024.0f);
    EXPECT_FLOAT_EQ(note->vibratoFreqScale, 65536.0f / (1024.0f / 4096 * 100 + 65536));
    // Update 3: the whole extent, curve entry 2; the portamento has ended and holds.
    Note_UpdatePitchModulation(note);
    EXPECT_FLOAT_EQ(note->portamentoFreqScale, 1.0f + 0.5f * (255.0f / 256));
    EXPECT_FLOAT_EQ(note->vibratoFreqScale, 65536.0f / (2048.0f / 4096 * 200 + 65536));

    // A layer that does not follow the channel's vibrato has its own.
    layer.followFlags = 0;
    Note_InitVibrato(note);
    EXPECT_EQ(note->vibratoState.params, &layer.vibrato);
}

TEST_F(NoteProcessingTest, TheNotePassReleasesFreesAndHandsNotesOver) {
    StartNotes(1);
    Note& note = NoteAt(0);
    SequenceRecords low(1, 8);
    SequenceRecords high(3, 8);
    const std::uint8_t* hold = Envelope({{1, 32767}, {-1, 0}});
    low.channel.adsr.envelope = hold;
    high.channel.adsr.envelope = Envelope({{0, 0}});
    SeqLayer& a = low.layers[0];
    SeqLayer& b = high.layers[0];
    ASSERT_EQ(SeqLayer_AllocNote(&a), &note);
    Note_InitVibrato(&note);
    Note_InitPortamento(&note);
    a.noteFreqScale = 0.5f;
    a.noteVelocity = 1.0f;
    a.notePan = 64;

    // The layer's values reach the sample state, scaled by the envelope and the resample ratio.
    Audio_ProcessNotes();
    Audio_ProcessNotes();
    EXPECT_EQ(note.sampleState.pitch, 16384);
    EXPECT_EQ(note.sampleState.targetVolLeft,
              static_cast<std::uint16_t>(static_cast<int>(data.panVolumes[255 + 64] * 4095.999f)));

    // Stolen: it fades out over one frame, then plays for the waiting layer in the same update.
    ASSERT_EQ(SeqLayer_AllocNote(&b), &note);
    for (int i = 0; i < 4; ++i) {
        Audio_ProcessNotes();
        EXPECT_EQ(note.parentLayer, SEQ_LAYER_NONE) << i;
    }
    EXPECT_EQ(StateOf(note.adsr), ADSR_DISABLED);
    Audio_ProcessNotes();
    EXPECT_EQ(note.parentLayer, &b);
    EXPECT_EQ(b.note, &note);
    EXPECT_EQ(note.wantedParentLayer, SEQ_LAYER_NONE);
    EXPECT_EQ(note.priority, 3);
    EXPECT_EQ(ListOf(note, gSoundDriver.globalNotePool), 3);
    EXPECT_NE(note.sampleState.flags & NOTE_SAMPLE_NEEDS_INIT, 0);
    // B's envelope ends at once; the next pass frees the note and tells B.
    Audio_ProcessNotes();
    EXPECT_EQ(note.priority, 0);
    EXPECT_EQ(note.parentLayer, SEQ_LAYER_NONE);
    EXPECT_NE(b.flags & SEQ_LAYER_NOTE_ENDED, 0);
    EXPECT_EQ(ListOf(note, gSoundDriver.globalNotePool), 0);

    // A layer that has moved on to another note lets this one go.
    ASSERT_EQ(SeqLayer_AllocNote(&a), &note);
    Note other{};
    a.note = &other;
    Audio_ProcessNotes();
    EXPECT_EQ(note.releaseKind, NOTE_RELEASE_RELEASED);
    EXPECT_EQ(note.priority, 1);

    // A layer no longer enabled lets it go fully, to the front of the decaying notes.
    a.flags = SEQ_LAYER_ENABLED;
    low.channel.adsr.envelope = hold;
    Note_Disable(&note);
    AudioList_Remove(&note.listNode);
    AudioList_PushBack(&gSoundDriver.globalNotePool.disabled, &note.listNode);
    ASSERT_EQ(SeqLayer_AllocNote(&a), &note);
    a.flags = 0;
    Audio_ProcessNotes();
    EXPECT_EQ(note.releaseKind, NOTE_RELEASE_RELEASED);
    EXPECT_EQ(ListOf(note, gSoundDriver.globalNotePool), 1);
}

} // namespace
} // namespace KorvaneTest
