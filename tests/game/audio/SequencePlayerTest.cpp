/*
 * Tests the sequence player: its script reader and control flow, tempo, ports, fades, volumes,
 * set-up and shutdown. The first tests run a script on a bare player, without channels or ticks,
 * and count how often a marker command is reached. The rest start a player through the fixture,
 * run whole updates and look at the driver's state. An update may or may not bring a script tick,
 * depending on the tempo, while fades step with updates, so the two must not be confused when
 * changing an expected number.
 */
#include "SequenceFixture.h"

#include "game/core/Application.h"
#include "game/audio/SoundHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using SequencePlayerTest = SequenceFixture;

// The script at the start of a bare player's data, run by a loop that counts command 0x01 and
// leaves everything else to the shared control flow.
struct SeqScript {
    // The player's seqData and position point into this vector. It must not grow after
    // construction, and a copied SeqScript would still read the bytes of the first one.
    std::vector<std::uint8_t> bytes;
    SeqPlayer player{};

    explicit SeqScript(const SeqAssembler& a) : bytes(a.Bytes()) {
        player.seqData = bytes.data();
        player.seqSize = static_cast<std::uint32_t>(bytes.size());
        player.scriptState.pc = bytes.data();
    }
    // The control flow's first non-zero result; count the 0x01 commands run.
    std::int32_t Run(int& count, std::int8_t value = 0) {
        SeqScriptState* st = &player.scriptState;
        // The branch commands test this value, so a case sets it before the first command runs.
        st->value = value;
        // The limit stops a script that never ends. Reading past the data gives zeros, which are
        // skipped here, so such a script would otherwise run on forever.
        for (int n = 0; n < 100000; ++n) {
            const std::uint8_t cmd = SeqScript_ReadU8(&player, st);
            if (cmd >= 0xF2) {
                const std::uint16_t arg = SeqScript_ReadArg(&player, st, cmd);
                if (const std::int32_t r = SeqScript_RunControlFlow(&player, st, cmd, arg); r != 0) {
                    return r;
                }
            } else if (cmd == 0x01) {
                ++count;
            }
        }
        return 0;
    }
};

TEST_F(SequencePlayerTest, ScriptsReadBigEndianVarsAndArgumentsAndZerosPastTheirData) {
    Start();
    SeqAssembler a;
    a.Op({0x05, 0x81, 0x00, 0xFF, 0xFF, 0x12, 0x34});
    SeqScript s(a);
    SeqScriptState* st = &s.player.scriptState;
    // A first byte below 0x80 is the whole number. With the top bit set, its other seven bits are
    // the high part of a 15-bit value: 0x81 0x00 gives 1 x 256 + 0, and 0xFF 0xFF gives 0x7FFF.
    EXPECT_EQ(SeqScript_ReadVar(&s.player, st), 5);
    EXPECT_EQ(SeqScript_ReadVar(&s.player, st), 256);
    EXPECT_EQ(SeqScript_ReadVar(&s.player, st), 0x7FFF);
    EXPECT_EQ(SeqScript_ReadU16(&s.player, st), 0x1234);
    // Past the data: zeros, and the position still moves.
    EXPECT_EQ(SeqScript_ReadU16(&s.player, st), 0);
    // Seven bytes of script and the two read beyond them.
    EXPECT_EQ(st->pc, s.bytes.data() + 9);

    // Arguments by the table: 0xA6 a byte and a u16, 0xE1 three bytes, 0xA5 none.
    SeqAssembler b;
    b.Op({0x07, 0x01, 0x02, 0x09, 0x08, 0x07});
    SeqScript t(b);
    std::uint16_t args[3];
    EXPECT_EQ(SeqScript_ReadArgs(&t.player, &t.player.scriptState, 0xA6, args), 2);
    EXPECT_EQ(args[0], 7);
    EXPECT_EQ(args[1], 0x0102);
    EXPECT_EQ(SeqScript_ReadArgs(&t.player, &t.player.scriptState, 0xE1, args), 3);
    EXPECT_EQ(args[2], 7);
    EXPECT_EQ(SeqScript_ReadArgs(&t.player, &t.player.scriptState, 0xA5, args), 0);
    // 0xA6 took three bytes, 0xE1 three and 0xA5 none.
    EXPECT_EQ(t.player.scriptState.pc, t.bytes.data() + 6);
}

TEST_F(SequencePlayerTest, LoopsAndCallsNestFourDeepAndIgnoreAFifth) {
    Start();
    // Builds n loop starts, one marker and n loop ends, so the marker runs count to the power of n
    // times as long as the loops all nest.
    const auto loops = [](int n, int count) {
        SeqAssembler a;
        for (int i = 0; i < n; ++i) {
            a.Op({0xF8, count});
        }
        a.Op({0x01});
        for (int i = 0; i < n; ++i) {
            a.Op({0xF7});
        }
        return a.Op({0xFF});
    };
    SeqAssembler calls;
    // The main script calls 1, which calls 2, and so on to 4. With the fifth call ignored, each of
    // the four runs its marker once; had it been made, the three markers at label 5 would raise
    // the count to 7.
    calls.Op({0xFC}).At("1").Op({0xFF});
    for (int i = 1; i <= 4; ++i) {
        // The fifth call, at depth 4, is not made: 0x01 runs once, the returns unwind.
        calls.Label(std::to_string(i)).Op({0xFC}).At(std::to_string(i + 1)).Op({0x01, 0xFF});
    }
    calls.Label("5").Op({0x01, 0x01, 0x01, 0xFF});
    SeqAssembler leave;
    // 0xF6 drops the loop, so the 0xF7 behind it finds none to repeat and the marker runs once
    // instead of five times.
    leave.Op({0xF8, 5, 0x01, 0xF6, 0xF7, 0xFF});
    SeqAssembler atDepth0;
    atDepth0.Op({0xF6, 0xF7, 0x01, 0xFF});
    SeqAssembler returned;
    returned.Op({0xFC}).At("s").Op({0x01, 0xFF}).Label("s").Op({0x01, 0x01, 0xFF});
    SeqAssembler delays;
    delays.Op({0xFD, 0x00, 0x01, 0xFD, 0x81, 0x00});
    SeqAssembler wait;
    wait.Op({0xFE});

    const struct {
        const char* name;
        SeqAssembler script;
        int count;
        std::int32_t result;
    } cases[] = {
        {"loop of 3", loops(1, 3), 3, -1},
        {"loop of 0 runs 256 times", loops(1, 0), 256, -1},
        {"nested 2 x 2 x 2 x 2", loops(4, 2), 16, -1},
        {"a fifth loop start is ignored", loops(5, 2), 16, -1},
        {"a fifth call is ignored", calls, 4, -1},
        {"call and return", returned, 3, -1},
        {"0xF6 leaves the loop", leave, 1, -1},
        {"0xF6 and 0xF7 at depth 0 do nothing", atDepth0, 1, -1},
        {"0xFD 0 goes on, 0xFD 0x8100 waits 256", delays, 1, 256},
        {"0xFE waits 1", wait, 0, 1},
    };
    for (const auto& c : cases) {
        SeqScript s(c.script);
        int count = 0;
        EXPECT_EQ(s.Run(count), c.result) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_LE(s.player.scriptState.depth, 4) << c.name;
    }
}

// 0xF2 and 0xF9 jump on a negative value, 0xF3 and 0xFA on zero, 0xF5 on zero or more, and 0xF4
// and 0xFB in any case.
TEST_F(SequencePlayerTest, BranchesFollowTheScriptValue) {
    Start();
    const struct {
        std::uint8_t cmd;
        std::int8_t value;
        bool jumps;
    } cases[] = {
        {0xF2, -1, true}, {0xF2, 0, false}, {0xF3, 0, true},  {0xF3, 1, false}, {0xF4, 5, true},
        {0xF5, 0, true},  {0xF5, -1, false}, {0xF9, -2, true}, {0xF9, 0, false}, {0xFA, 0, true},
        {0xFA, 5, false}, {0xFB, -1, true},
    };
    for (const auto& c : cases) {
        SeqAssembler a;
        a.Op({c.cmd});
        // Commands up to 0xF4 hold a one-byte distance, and those above hold a 16-bit position in
        // the sequence. The wrong form would shift every byte that follows.
        if (c.cmd <= 0xF4) {
            a.Rel8("to");
        } else {
            a.At("to");
        }
        // Without a jump the script ends here with a count of 0; the marker is reached only
        // through the label.
        a.Op({0xFF}).Label("to").Op({0x01, 0xFF});
        SeqScript s(a);
        int count = 0;
        s.Run(count, c.value);
        EXPECT_EQ(count, c.jumps ? 1 : 0) << std::hex << int{c.cmd} << " " << std::dec << int{c.value};
    }
}

// Each update adds tempo plus tempoChange to a sum, and a tick comes when the sum reaches
// tempoConversion. 3000 against 12000 gives a tick every fourth update, so 3 in 12; 2000 + 1000
// gives the same.
TEST_F(SequencePlayerTest, TheTempoAccumulatesToAtMostOneTickAnUpdate) {
    SeqAssembler a;
    a.Op({0xFD}).Var(0x7FFF);
    const struct {
        std::uint16_t tempo;
        std::int16_t change;
        std::int16_t tempoMax;
        int ticks;
    } cases[] = {
        {5760, 0, 11520, 6},   // every second update
        {5760, 0, 5760, 12},   // every update
        {20000, 0, 11520, 12}, // never two in one update
        {3000, 0, 12000, 3},   // every fourth
        {2000, 1000, 12000, 3},
        {5760, -6000, 5760, 0}, // below zero adds nothing
    };
    for (const auto& c : cases) {
        Game::ResetSoundDriverForTests();
        Play(a);
        // Overwritten after Play, so that the ratios are round numbers whatever the fixture's
        // sample rate gives.
        gSoundDriver.tempoConversion = c.tempoMax;
        SeqPlayer& p = Player();
        p.tempo = c.tempo;
        p.tempoChange = c.change;
        Updates(12);
        EXPECT_EQ(p.scriptCounter, c.ticks) << c.tempo << " " << c.change << " " << c.tempoMax;
        // tickCount rises with each update, even when the tempo yields no script tick.
        EXPECT_EQ(p.tickCount, 12u);
    }
}

// 0x80 + n reads port n into the script value, 0x70 + n stores the value, and 0x50 + n subtracts
// the port from it. Reading ports 0 and 1 sets them back to 255, so a message there is seen once,
// while port 2 keeps its 7 and can be used again for 16 - 7.
TEST_F(SequencePlayerTest, PortCommandsReadWriteAndEmptyOnlyPortsZeroAndOne) {
    SeqAssembler a;
    a.Op({0x80, 0x73, 0x81, 0x74, 0x82, 0x75, 0xCC, 16, 0x52, 0x76, 0xFD}).Var(0x7FFF);
    Play(a);
    SeqPlayer& p = Player();
    p.ioPorts[0] = 5;
    p.ioPorts[1] = 6;
    p.ioPorts[2] = 7;
    Updates(1);
    const std::uint8_t expected[8] = {255, 255, 7, 5, 6, 7, 16 - 7, 255};
    EXPECT_EQ(std::memcmp(p.ioPorts, expected, 8), 0);
}

TEST_F(SequencePlayerTest, StopAndARestartOnItselfEndTheTickAtOnce) {
    // 0xC6: the channel started before it never runs.
    SeqAssembler stop;
    stop.Op({0x90}).At("ch").Op({0xC6, 0xDD, 10}).Label("ch").Op({0xCC, 5, 0x70, 0xFD}).Var(0x7FFF);
    Play(stop);
    Updates(3);
    EXPECT_NE(Player().flags & SEQ_PLAYER_STOPPED, 0);
    EXPECT_NE(Channel(0).flags & SEQ_CHANNEL_ENABLED, 0);
    // The channel is enabled but has not stored its 5, and the tempo below shows that 0xDD after
    // the stop did not run either.
    EXPECT_EQ(Channel(0).ioPorts[0], 255);
    EXPECT_EQ(Player().tempo, SEQ_DEFAULT_TEMPO);

    // 0xC4 on itself: the player starts over and the rest of the tick is not run.
    Game::ResetSoundDriverForTests();
    SeqAssembler restart;
    // Player 255 means the player itself, here with sequence 0. The restart undoes the first 0xDD,
    // and the second must not run, since it would set the tempo of the player just started.
    restart.Op({0xDD, 16, 0xC4, 0xFF, 0x00, 0xDD, 20, 0xFD}).Var(0x7FFF);
    Play(restart);
    Updates(1);
    EXPECT_NE(Player().flags & SEQ_PLAYER_ENABLED, 0);
    EXPECT_EQ(Player().tempo, SEQ_DEFAULT_TEMPO);
    // The new script waits at its first byte for a later update.
    EXPECT_EQ(Player().scriptState.pc, Player().seqData);
}

// A fade over 4 updates moves the volume by 0.25 each time. The first step falls in the same
// update as the command, hence 0.75 after one update.
TEST_F(SequencePlayerTest, FadesStepEachUpdateAndAFadeOutEndsThePlayer) {
    SeqAssembler out;
    out.Op({0xDA, 2}).U16(4).Op({0xDB, 0x7F, 0xFD}).Var(0x7FFF);
    Play(out);
    Updates(1);
    SeqPlayer& p = Player();
    EXPECT_EQ(p.state, 2);
    EXPECT_FLOAT_EQ(p.fadeVolume, 0.75f) << "0xDB during a fade-out changes nothing";
    Updates(2);
    EXPECT_FLOAT_EQ(p.fadeVolume, 0.25f);
    EXPECT_NE(p.flags & SEQ_PLAYER_ENABLED, 0);
    Updates(1);
    EXPECT_EQ(p.flags & SEQ_PLAYER_ENABLED, 0) << "disabled in the update the fade ends";

    // During a fade-in 0xDB starts over from silence.
    Game::ResetSoundDriverForTests();
    SeqAssembler in;
    in.Op({0xDA, 1}).U16(4).Op({0xDB, 0x7F, 0xFD}).Var(0x7FFF);
    Play(in);
    Updates(1);
    EXPECT_EQ(Player().state, 0);
    EXPECT_FLOAT_EQ(Player().fadeVolume, 0.25f);
    EXPECT_FLOAT_EQ(Player().appliedVolume, 0.25f);

    // Skipped ticks take no fade steps.
    Game::ResetSoundDriverForTests();
    Load(out);
    SoundLoad_StartSeqPlayerSkipping(0, 0, 3);
    // The three skipped ticks run the script, so the fade is set up with its 4 updates, but none
    // of them is used and the volume is still full.
    SeqPlayer_SkipTicks(&Player());
    EXPECT_EQ(Player().skipTicks, 0);
    EXPECT_EQ(Player().scriptCounter, 3);
    EXPECT_EQ(Player().fadeTimer, 4);
    EXPECT_FLOAT_EQ(Player().fadeVolume, 1.0f);
}

// At file scope because the hook is given only a category and has nowhere else to find the test's
// gains. 32768 stands for a gain of 1.
std::uint32_t sGains[3] = {32768, 32768, 32768};
std::uint32_t FakeGain(std::uint32_t category) {
    return category < 3 ? sGains[category] : 32768;
}

TEST_F(SequencePlayerTest, ThePortsVolumesScalePlayersByTheirCategory) {
    StartNotes(4);
    GameApplication app{};
    app.Port_GetCategoryGain = FakeGain;
    Game_InstallApplication(&app);
    sGains[0] = 16384; // music: players 0 and 2
    sGains[1] = 8192;  // effects: 1 and 5
    sGains[2] = 32768; // voices: 3 and 4
    const float expected[6] = {0.5f, 0.25f, 0.5f, 1.0f, 1.0f, 0.25f};
    for (int i = 0; i < 6; ++i) {
        SeqPlayer& p = Player(i);
        p.fadeVolume = 0.8f;
        // Asks for a recalculation in any case, so the result does not depend on whether the gain
        // has changed since set-up.
        p.flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
        SeqPlayer_UpdateVolume(&p);
        EXPECT_FLOAT_EQ(p.appliedVolume, 0.8f * expected[i]) << i;
    }
    // A gain seen already recalculates nothing; a new one does.
    SeqPlayer& music = Player(0);
    // No volume here could come out as 7, so finding it again shows that nothing was calculated.
    music.appliedVolume = 7.0f;
    SeqPlayer_UpdateVolume(&music);
    EXPECT_EQ(music.appliedVolume, 7.0f);
    sGains[0] = 32768;
    SeqPlayer_UpdateVolume(&music);
    EXPECT_FLOAT_EQ(music.appliedVolume, 0.8f);
    // The internal player is never scaled.
    SeqPlayer& internal = *SoundDriver_InternalPlayer();
    internal.fadeVolume = 0.5f;
    internal.flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
    // If these were applied, 0.5 would drop to about 0.015.
    sGains[0] = sGains[1] = sGains[2] = 1000;
    SeqPlayer_UpdateVolume(&internal);
    EXPECT_FLOAT_EQ(internal.appliedVolume, 0.5f);
    // The gains outlive the test, so they go back to 1 for whatever runs next.
    sGains[0] = sGains[1] = sGains[2] = 32768;
}

// Ordinary players have a full set of channels of their own even before they are enabled. The
// internal player is running after set-up, but owns just channel 0; its other entries share the
// one disabled channel, so they can be followed without a null check.
TEST_F(SequencePlayerTest, TheSetUpGivesEveryPlayerItsChannelsAndTheInternalPlayerItsOwn) {
    SeqAssembler internal;
    internal.Op({0x90}).At("ch").Op({0xFD}).Var(0x7FFF).Label("ch").Op({0xCC, 7, 0x72, 0xFD}).Var(0x7FFF);
    data.internalScript = internal.Bytes();
    StartNotes(4, 8000);
    SoundDriverState& s = gSoundDriver;
    for (int i = 0; i < 6; ++i) {
        SeqPlayer& p = Player(i);
        for (int c = 0; c < SEQ_PLAYER_CHANNELS; ++c) {
            SeqChannel* channel = p.channels[c];
            // An ASSERT, as the checks below describe a player's own channel and mean nothing for
            // the shared one.
            ASSERT_NE(channel, SoundDriver_DisabledChannel());
            EXPECT_EQ(channel->player, &p);
            EXPECT_EQ(channel->channelIndex, c);
            EXPECT_EQ(channel->flags, 0);
            EXPECT_EQ(channel->notePriority, 3);
            EXPECT_EQ(channel->pan, 64);
            EXPECT_EQ(channel->adsr.envelope, gSoundDefaultEnvelope);
        }
        EXPECT_EQ(p.muteBehavior, 0x60);
        EXPECT_EQ(p.tempo, SEQ_DEFAULT_TEMPO);
        EXPECT_EQ(p.state, 1);
        EXPECT_EQ(p.ioPorts[7], 255);
        EXPECT_EQ(p.fadeVolume, 1.0f);
        EXPECT_EQ(p.muteVolumeScale, 0.5f);
        EXPECT_EQ(p.shortNoteGateTable, gSoundShortNoteGates);
        EXPECT_EQ(p.flags & SEQ_PLAYER_ENABLED, 0);
    }
    SeqPlayer& inner = s.internalPlayer;
    EXPECT_NE(inner.flags & SEQ_PLAYER_ENABLED, 0);
    EXPECT_EQ(inner.seqId, 255);
    EXPECT_EQ(inner.defaultFontId, 255);
    EXPECT_EQ(inner.channels[0], &s.internalChannel);
    EXPECT_EQ(s.internalChannel.player, &inner);
    for (int c = 1; c < SEQ_PLAYER_CHANNELS; ++c) {
        EXPECT_EQ(inner.channels[c], SoundDriver_DisabledChannel());
    }

    // Its script runs with the others and starts its channel.
    Updates(1);
    EXPECT_NE(s.internalChannel.flags & SEQ_CHANNEL_ENABLED, 0);
    EXPECT_EQ(s.internalChannel.ioPorts[2], 7);
}

TEST_F(SequencePlayerTest, EachUpdateSetsTheNoteSubRecordBase) {
    StartNotes(5, 32000);
    ASSERT_EQ(gSoundDriver.updatesPerTask, 3);
    for (int update = 0; update < 3; ++update) {
        Audio_ProcessSequences(update);
        // The base counts down through the task: with 5 notes and 3 updates it is 10, 5 and 0, so
        // each update has its own block of records.
        EXPECT_EQ(gSoundDriver.noteSubRecordBase, (2 - update) * 5);
    }
}

// Fonts 0 and 1 share a temporary cache with two sides. Font 1 is loaded first and takes side 0,
// so the player's font 0 ends up on side 1.
TEST_F(SequencePlayerTest, ADisabledPlayerLeavesItsSequenceAndFontDiscardableAndTheFontLast) {
    SoundFontBuilder f(0);
    AddFont(f, 0, 0, 0);
    AddFont(f, 0, 0, 0);
    SeqAssembler a;
    a.Op({0xFD}).Var(0x7FFF);
    Load(a, {0});
    SoundLoad_SyncLoadFont(1);
    SoundLoad_StartSeqPlayer(0, 0);
    SoundTemporaryCache& fonts = gSoundDriver.fontCache.temporary;
    ASSERT_EQ(fonts.entries[0].id, 1);
    ASSERT_EQ(fonts.entries[1].id, 0);
    Updates(1);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_DONE);
    // Points the next load at the stopped font's side, so the test can see that disabling the
    // player turns it to the other one.
    fonts.nextSide = 1;

    SeqPlayer_Disable(&Player());
    EXPECT_EQ(Player().flags & SEQ_PLAYER_ENABLED, 0);
    EXPECT_NE(Player().flags & SEQ_PLAYER_FINISHED, 0);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_DISCARDABLE);
    // The font gets a different status from the sequence, though both may now be discarded.
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 0), SOUND_LOAD_DISCARDABLE_UNUSED);
    EXPECT_EQ(fonts.nextSide, 0) << "side 1 holds the font just stopped";

    // A missing sequence disables the player at its next tick.
    SoundLoad_StartSeqPlayer(0, 0);
    SoundLoad_SetSequenceStatus(0, SOUND_LOAD_NONE);
    Updates(1);
    EXPECT_EQ(Player().flags & SEQ_PLAYER_ENABLED, 0);
}

TEST_F(SequencePlayerTest, WritesAndLoadsOutsideTheSequenceAreIgnored) {
    // Sequence 1 (0x20 bytes) is loaded into sequence 0 where it fits, and not where it does not.
    SeqAssembler a;
    // 0xC7 adds its operand to the script value and writes the byte: 0x10 + 1 = 0x11 lands at
    // "in". The second write aims at 0x7FF0, far past the end.
    a.Op({0xCC, 0x10, 0xC7, 0x01}).At("in").Op({0xC7, 0x02}).U16(0x7FF0);
    // 0xB0 and 0xB1 ask for sequence 1 to be loaded at a position and name the port, 0 or 1, that
    // reports the end. 0x7000 lies outside, while "room" has exactly the 0x20 bytes needed.
    a.Op({0xB0, 1}).U16(0x7000).Op({0xB1, 1}).At("room").Op({0xFD}).Var(0x7FFF);
    a.Label("in").Op({0}).Label("room").Fill(0x20);
    data.sequences.assign(2, SoundEntry{});
    data.sequences[0].bytes = a.Bytes();
    data.sequences[1].size = 0x20;
    StartNotes(8, 8000);
    SoundLoad_StartSeqPlayer(0, 0);
    SeqPlayer& p = Player();
    // The size is rounded up to a multiple of 16, and this rounded size marks where the memory
    // behind the sequence begins.
    ASSERT_EQ(p.seqSize, (a.Here() + 15) & ~15u);
    // What lies behind the sequence.
    const std::vector<std::uint8_t> behind(p.seqData + p.seqSize, p.seqData + p.seqSize + 64);
    Updates(1);
    EXPECT_EQ(SeqByteOf(a.Offset("in")), 0x11);
    EXPECT_EQ(std::vector<std::uint8_t>(p.seqData + p.seqSize, p.seqData + p.seqSize + 64), behind);
    int started = 0;
    for (const SlowLoad& load : gSoundDriver.slowLoads) {
        if (load.status != SLOW_LOAD_IDLE) {
            ++started;
            EXPECT_EQ(load.ramStart, p.seqData + a.Offset("room"));
            EXPECT_EQ(load.done, reinterpret_cast<std::int8_t*>(&p.ioPorts[1]));
        }
    }
    // The load to 0x7000 must not even take a slot; the bytes compared above do not reach that far
    // and would not show it.
    EXPECT_EQ(started, 1);
}

} // namespace
} // namespace KorvaneTest
