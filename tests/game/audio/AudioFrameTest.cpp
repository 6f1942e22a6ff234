// The audio frame: tasks every R retraces, the output two frames behind, the sample count, the
// reset handshake and the stop, the note counts and releases, the layer queries and the step
// tables.

#include "SoundFixture.h"

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/Notes.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Starts the driver with the two profile values these tests vary and checks that no reset is under
// way. The default of one retrace lets every call of the frame function build a frame.
class AudioFrameTest : public SoundFixture {
  protected:
    // 32 kHz at 60 Hz: 544 samples a frame, 528 to 560.
    void Start(std::uint8_t retraces = 1, std::uint8_t notes = 4) {
        // The profile has to be filled in before the fixture's Start, which brings the driver up
        // from this data.
        data.profiles[0].retracesPerTask = retraces;
        data.profiles[0].noteCount = notes;
        SoundFixture::Start();
        ASSERT_EQ(gSoundDriver.resetStatus, 0);
    }
    // Frames until one makes a task or the limit: the tasks' frame numbers (1 = the first call).
    static std::vector<int> TaskFrames(int calls) {
        std::vector<int> frames;
        // All calls are made even after a task has appeared, so the driver advances by exactly
        // that many frames.
        for (int i = 1; i <= calls; ++i) {
            if (Audio_RunFrame() != nullptr) {
                frames.push_back(i);
            }
        }
        return frames;
    }
};

// At file scope because the hook is a plain function without context. The test that installs it
// sets the count to 0 first.
int sHookCalls = 0;
void CountHook() {
    ++sHookCalls;
}

// Calls 2 and 4 build a task, calls 3 and 5 hand it out, and the odd first call has nothing to
// give.
TEST_F(AudioFrameTest, WithTwoRetracesATaskIsBuiltOnEvenCallsAndHandedOutOnTheNextCall) {
    Start(2);
    SoundDriverState& s = gSoundDriver;
    sHookCalls = 0;
    gSoundDriverHooks.frame = CountHook;
    EXPECT_EQ(Audio_RunFrame(), nullptr) << "nothing built yet";
    EXPECT_EQ(s.aiBufferIndex, 0) << "no frame on an odd call";
    EXPECT_EQ(Audio_RunFrame(), nullptr) << "built, not yet handed out";
    // Read between building and handing out, while it still names the record that was just built.
    const int built = s.taskBufferToggle;
    AudioTask* task = Audio_RunFrame();
    ASSERT_EQ(task, &s.taskRecords[built]);
    EXPECT_EQ(task->type, AUDIO_TASK_TYPE);
    EXPECT_EQ(task->data, s.commandLists[built]);
    EXPECT_GT(task->dataSize, 0u);
    EXPECT_EQ(task->dataSize % 8, 0u);
    EXPECT_EQ(task->ucodeBootSize, 4096u);
    EXPECT_EQ(Audio_RunFrame(), nullptr);
    // The two records take turns, so a task that has been handed out is not overwritten while the
    // next one is built.
    EXPECT_EQ(Audio_RunFrame(), &s.taskRecords[built ^ 1]);
    EXPECT_EQ(sHookCalls, 5) << "the per-frame hook runs on every call";
}

TEST_F(AudioFrameTest, TheSampleCountFollowsWhatTheOutputStillHolds) {
    struct Case {
        std::uint8_t retraces;
        std::uint32_t queuedBytes;
        std::int16_t samples;
    };
    // A queued sample frame is 4 bytes. The count is 544 less what is queued, not below 0, rounded
    // down to 16, plus 144, and then held between 528 and 560. In the second case 536 bytes are
    // 134 frames, which leaves 410, then 400, then 544. With two retraces the buffer's length is
    // the limit.
    for (const Case c : {Case{1, 0, 560},               // 544 + 144, lowered to the longest
                         Case{1, (544 - 410) * 4, 544}, // 410 rounds down to 400, + 144
                         Case{1, 1600, 528},            // 144 + 144, raised to the shortest
                         Case{1, 8000, 528},            // nothing wanted: 144, then the shortest
                         Case{2, 0, AUDIO_AI_BUFFER_FRAMES}}) {
        SCOPED_TRACE(c.queuedBytes);
        SCOPED_TRACE(c.retraces);
        // Start runs once for each case, so the driver from the previous case is cleared first.
        Game::ResetSoundDriverForTests();
        Start(c.retraces);
        App().outputRemaining = c.queuedBytes;
        // With two retraces the first call builds nothing, so it takes as many calls as retraces
        // to get one filled buffer.
        for (int i = 0; i < c.retraces; ++i) {
            Audio_RunFrame();
        }
        EXPECT_EQ(gSoundDriver.aiBufferLengths[gSoundDriver.aiBufferIndex], c.samples);
    }
}

TEST_F(AudioFrameTest, TheBufferFilledTwoFramesEarlierGoesToTheOutput) {
    Start();
    SoundDriverState& s = gSoundDriver;
    // Gives the first buffer 544 samples, whereas the empty output below gives the later ones 560.
    // The length handed over therefore also tells which buffer it belongs to.
    App().outputRemaining = (544 - 410) * 4;
    ASSERT_NE(Audio_RunFrame(), nullptr);
    const int first = s.aiBufferIndex;
    ASSERT_EQ(s.aiBufferLengths[first], 544);
    App().outputRemaining = 0;
    Audio_RunFrame();
    Audio_RunFrame();
    // Every call hands a buffer over, so the third entry is what the third call gave to the
    // output.
    ASSERT_EQ(App().outputBuffers.size(), 3u);
    EXPECT_EQ(App().outputBuffers[2].first, s.aiBuffers[first]);
    EXPECT_EQ(App().outputBuffers[2].second, 544u * 4);
    // Three buffers take turns; two calls after the first, the index is two places on, modulo 3.
    EXPECT_EQ(s.aiBufferIndex, (first + 2) % 3);
}

// After a stop the driver plays out 16 more tasks (a reset to profile 0 runs meanwhile), stops
// handing buffers to the output and makes nothing more.
TEST_F(AudioFrameTest, AStoppedDriverMakesSixteenMoreTasks) {
    Start();
    SoundDriverState& s = gSoundDriver;
    Audio_StopDriver();
    EXPECT_EQ(s.stopCounter, 1);
    // The reset has only been queued as a command, so it has not begun before the next frame.
    EXPECT_EQ(s.resetStatus, 0);
    EXPECT_EQ(s.cmdQueue.entries[0].word, 0xF9000000u) << "a reset to profile 0 was asked for";
    // Some of the calls make no task because of the reset, so 60 leaves ample room: the count ends
    // at 16 because of the stop, not because the calls ran out.
    EXPECT_EQ(TaskFrames(60).size(), 16u);
    EXPECT_EQ(Audio_CheckResetDone(), 1);
    const std::size_t handed = App().outputBuffers.size();
    EXPECT_EQ(TaskFrames(5).size(), 0u);
    EXPECT_EQ(App().outputBuffers.size(), handed);
    // A start request after the stop must leave the player disabled.
    SoundLoad_StartSeqPlayer(0, 0);
    EXPECT_EQ(SoundDriver_Player(0)->flags & SEQ_PLAYER_ENABLED, 0) << "nothing starts while stopping";
}

// Statuses 5 to 3 make tasks; 2 and 1 and the frame the reset ends in make none, and that frame
// answers with the target profile.
TEST_F(AudioFrameTest, TheResetHandshake) {
    // Profiles 1 and 2 differ in their number of players, so the count after the reset shows which
    // of them was applied.
    data.profiles.push_back(SoundProfileRow{});
    data.profiles.push_back(SoundProfileRow{});
    data.profiles[1].players = 2;
    data.profiles[2].players = 3;
    Start();
    SoundDriverState& s = gSoundDriver;
    ASSERT_EQ(Audio_RequestReset(1), 0);
    // The request only queues a command; this frame runs it and puts the reset at status 5.
    Audio_RunFrame();
    ASSERT_EQ(s.resetStatus, 5);
    EXPECT_NE(Audio_RunFrame(), nullptr) << "status 5 still plays";
    ASSERT_EQ(s.resetStatus, 4);

    EXPECT_EQ(Audio_RequestReset(2), -3) << "early stage: the target changes";
    EXPECT_EQ(s.resetTargetProfile, 2);
    Audio_QueueCmdS8(0x46000000u, 1);
    // Asking again for the profile that is already the target gives -2 instead of -3. The port
    // command queued just before must be gone afterwards, which shows as equal sent and write
    // positions.
    EXPECT_EQ(Audio_RequestReset(2), -2);
    EXPECT_EQ(s.cmdQueue.sentIndex, s.cmdQueue.writeIndex) << "the unsent commands are dropped";

    std::vector<bool> made;
    // The limit of 100 frames makes a reset that never ends fail the test instead of hanging it.
    while (s.resetStatus != 0 && made.size() < 100) {
        EXPECT_EQ(Audio_CheckResetDone(), 0);
        made.push_back(Audio_RunFrame() != nullptr);
    }
    ASSERT_GE(made.size(), 5u);
    // The silent frames are the last five of the reset, so they are counted from the end; the one
    // before them, sixth from the end, still made a task.
    EXPECT_EQ(std::vector<bool>(made.end() - 5, made.end()), std::vector<bool>(5, false));
    EXPECT_TRUE(made[made.size() - 6]) << "status 3 still plays";
    EXPECT_EQ(Audio_CheckResetDone(), 1);
    // Profile 2 was applied, the target that replaced profile 1 in mid-reset.
    EXPECT_EQ(s.sequencePlayerCount, 3);
    EXPECT_NE(Audio_RunFrame(), nullptr);
}

TEST_F(AudioFrameTest, TwoRandomNumbersOfOneFrameDiffer) {
    Start();
    const std::uint32_t a = Audio_NextRandom();
    // No frame runs between the two calls, so the difference cannot come from a new frame.
    EXPECT_NE(Audio_NextRandom(), a);
}

// One sample in memory and one streamed from the cartridge, sharing a loop that ends at 1000. The
// members point at each other and the notes point into them, so the object must not be copied or
// moved and has to live as long as the notes use it.
struct NoteSetUp {
    SampleHeader inMemory{};
    SampleHeader streamed{};
    SampleLoop loop{};
    SoundFontSample memorySound{};
    SoundFontSample streamSound{};

    NoteSetUp() {
        loop.end = 1000;
        inMemory.loop = &loop;
        streamed.loop = &loop;
        SampleHeader_SetMedium(&streamed, SOUND_MEDIUM_CARTRIDGE);
        memorySound.sample = &inMemory;
        streamSound.sample = &streamed;
    }
    // Makes a note count as sounding: enabled, playing a sample rather than a wave, with its
    // envelope running. The action is assigned as a whole, so a release requested earlier is
    // cleared too.
    static void Sound(Note& note, SoundFontSample* sound) {
        note.sampleState.flags = NOTE_SAMPLE_ENABLED;
        note.sampleState.mode = 0;
        note.sampleState.sound = sound;
        note.adsr.action = ADSR_LOOP;
    }
};

TEST_F(AudioFrameTest, NoteCountsAndReleases) {
    Start(1, 4);
    NoteSetUp set;
    Note* notes = gSoundDriver.notes;
    NoteSetUp::Sound(notes[0], &set.memorySound);
    NoteSetUp::Sound(notes[1], &set.streamSound);
    NoteSetUp::Sound(notes[2], &set.streamSound);
    notes[2].adsr.action = ADSR_DISABLED; // its envelope has ended
    NoteSetUp::Sound(notes[3], &set.streamSound);
    notes[3].sampleState.mode = NOTE_MODE_SYNTHETIC_WAVE;
    // Notes 0, 1 and 3 are active. Only note 1 counts as streaming: note 0 plays from memory, note
    // 2 has ended, and note 3 plays a wave even though its sound is the streamed one.
    EXPECT_EQ(Audio_CountActiveNotes(), 3u);
    EXPECT_EQ(Audio_CountActiveStreamNotes(), 1u);

    // With 3 only the streaming notes are counted and released, so note 0 keeps sounding.
    EXPECT_EQ(Audio_CountOrReleaseNotes(3), 1u);
    EXPECT_NE(notes[1].adsr.action & ADSR_RELEASE_REQUESTED, 0);
    EXPECT_EQ(notes[0].adsr.action & ADSR_RELEASE_REQUESTED, 0);
    EXPECT_EQ(notes[1].adsr.fadeOutVel, gSoundDriver.updatesPerFrameInverse);

    // Op 0xFE with 1 stops the players and releases every active note.
    SoundDriver_Player(1)->flags |= SEQ_PLAYER_ENABLED;
    Audio_QueueCmdS32(0xFE000000u, 1);
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_NE(SoundDriver_Player(1)->flags & SEQ_PLAYER_FINISHED, 0);
    // These are the active notes that the earlier call left alone; note 2 had already ended and
    // gets no release request.
    for (int i : {0, 3}) {
        EXPECT_NE(notes[i].adsr.action & ADSR_RELEASE_REQUESTED, 0) << i;
    }
    EXPECT_EQ(notes[2].adsr.action & ADSR_RELEASE_REQUESTED, 0);
}

TEST_F(AudioFrameTest, LayerQueriesNeedTheLayersOwnSampleNote) {
    Start(1, 4);
    NoteSetUp set;
    SeqPlayer& player = *SoundDriver_Player(1);
    SeqChannel& channel = *player.channels[2];
    // The channel must be the player's own and not the driver's shared disabled channel, otherwise
    // the changes below would be made to the wrong object.
    ASSERT_NE(&channel, &gSoundDriver.disabledChannel);
    SeqLayer& layer = gSoundDriver.layers[0];
    SeqLayer& other = gSoundDriver.layers[1];
    Note& note = gSoundDriver.notes[0];
    // Builds the one state in which every query answers: player and channel enabled, a layer with
    // its note on, and a sampled note that names this layer as its parent. It is run again before
    // each case, since each case breaks one of these.
    const auto arrange = [&] {
        player.flags = SEQ_PLAYER_ENABLED;
        channel.flags = SEQ_CHANNEL_ENABLED;
        channel.layers[3] = &layer;
        layer.flags = SEQ_LAYER_ENABLED | SEQ_LAYER_NOTE_ON;
        layer.note = &note;
        NoteSetUp::Sound(note, &set.memorySound);
        note.parentLayer = &layer;
        note.synthesis.samplePos = 300;
    };
    arrange();
    EXPECT_EQ(Audio_GetLayerSamplePos(1, 2, 3), 300u);
    // The sample ends at 1000 and the note stands at 300, so 700 are left.
    EXPECT_EQ(Audio_GetLayerSamplesLeft(1, 2, 3), 700);
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    EXPECT_EQ(Audio_GetLayerSampleProgress(1, 2, 3, &length, &position), 1);
    EXPECT_EQ(length, 1000u);
    EXPECT_EQ(position, 300u);
    EXPECT_EQ(Sound_GetNoteRemaining(1, 2, 3), 700);
    // At or past its end the note still sounds until the layer lets it go.
    note.synthesis.samplePos = 1200;
    // 0 is kept for a layer without a note of its own, so a note past its end answers 1.
    EXPECT_EQ(Sound_GetNoteRemaining(1, 2, 3), 1);

    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get everything they change
        // as arguments.
        void (*breakIt)(SeqPlayer&, SeqChannel&, SeqLayer&, Note&, SeqLayer&);
    };
    const Case cases[] = {
        {"player off", [](SeqPlayer& p, SeqChannel&, SeqLayer&, Note&, SeqLayer&) { p.flags = 0; }},
        {"channel off", [](SeqPlayer&, SeqChannel& c, SeqLayer&, Note&, SeqLayer&) { c.flags = 0; }},
        {"no note on",
         [](SeqPlayer&, SeqChannel&, SeqLayer& l, Note&, SeqLayer&) { l.flags = SEQ_LAYER_ENABLED; }},
        {"taken over", [](SeqPlayer&, SeqChannel&, SeqLayer&, Note& n, SeqLayer& o) { n.parentLayer = &o; }},
        {"a wave", [](SeqPlayer&, SeqChannel&, SeqLayer&, Note& n,
                      SeqLayer&) { n.sampleState.mode = NOTE_MODE_SYNTHETIC_WAVE; }},
        {"no sound",
         [](SeqPlayer&, SeqChannel&, SeqLayer&, Note& n, SeqLayer&) { n.sampleState.sound = nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        arrange();
        k.breakIt(player, channel, layer, note, other);
        EXPECT_EQ(Audio_GetLayerSamplePos(1, 2, 3), 0u);
        EXPECT_EQ(Audio_GetLayerSamplesLeft(1, 2, 3), 0);
        EXPECT_EQ(Sound_GetNoteRemaining(1, 2, 3), 0);
    }
    arrange();
    // The layer number is checked against the channel's layers, even though the state is otherwise
    // complete.
    EXPECT_EQ(Audio_GetLayerSamplesLeft(1, 2, 6), 0) << "no layer 6";
    EXPECT_EQ(Audio_GetChannelPort(1, 2, 9), 255);
    player.flags = 0;
    EXPECT_EQ(Audio_GetChannelPort(1, 2, 0), 255) << "the player is not enabled";
    // The player is still disabled here: the player's port is read all the same, whereas the
    // channel's port has just answered 255.
    player.ioPorts[5] = 17;
    EXPECT_EQ(Audio_GetPlayerPort(1, 5), 17) << "no enabled check";
}

TEST_F(AudioFrameTest, StepTablesGiveEachBandItsStepLength) {
    // Row 1: limits 10, 20, 30, then 32767; bands pick lengths 4, 5, 0 and 8.
    std::uint8_t* row = gSoundStepRows + SOUND_STEP_ROW_BYTES;
    const std::int16_t limits[15] = {10,    20,    30,    32767, 32767, 32767, 32767, 32767,
                                     32767, 32767, 32767, 32767, 32767, 32767, 32767};
    for (int i = 0; i < 15; ++i) {
        // A row is 15 big-endian limits of two bytes, followed from byte 30 by one pick for each
        // band. A pick is an index into the table of lengths.
        SoundDataBuilder::Be16(row + 2 * i, static_cast<std::uint16_t>(limits[i]));
    }
    const std::uint8_t picks[4] = {1, 2, 0, 3};
    for (int i = 0; i < 15; ++i) {
        row[30 + i] = picks[i < 4 ? i : 3];
    }
    // Through the picks 1, 2, 0 and 3 the bands get 4 up to 10, 5 up to 20, 0 up to 30 and 8
    // beyond that.
    const std::int16_t lengths[4] = {0, 4, 5, 8};
    for (int i = 0; i < 4; ++i) {
        SoundDataBuilder::Be16(gSoundStepLengths + 2 * i, static_cast<std::uint16_t>(lengths[i]));
    }
    Audio_SelectStepTable(1);
    EXPECT_EQ(Audio_GetStepLength(0), 4);
    // A limit is the first position of the next band, so 10 already has the length 5. At 32767 no
    // limit is larger, which gives 0.
    EXPECT_EQ(Audio_GetStepLength(10), 5);
    EXPECT_EQ(Audio_GetStepLength(25), 0);
    EXPECT_EQ(Audio_GetStepLength(32767), 0) << "past the last limit";

    // From 8: 4 + 4 (positions 8, 9), then 5s from 10: 23 - 8 = 15 = 5 x 3 leaves 0 at 13.
    std::int32_t position = 8;
    std::int32_t count = 23;
    // Each position uses up its own step length from the count and then moves on by one.
    EXPECT_EQ(Audio_AdvanceSteps(&position, &count), 0);
    EXPECT_EQ(position, 13);
    EXPECT_EQ(count, 0);
    position = 18;
    count = 100;
    // Positions 18 and 19 take 5 each. The length at 20 is 0, which would never use up the rest of
    // the count, so the call gives up with -1.
    EXPECT_EQ(Audio_AdvanceSteps(&position, &count), -1) << "a zero step at 20";
    // The number of rows is one past the last valid row, which leaves no table selected.
    Audio_SelectStepTable(SOUND_STEP_ROWS);
    EXPECT_EQ(Audio_GetStepLength(0), 0) << "no row";
}

} // namespace
} // namespace KorvaneTest
