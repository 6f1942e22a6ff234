// The command ring: appends on a full ring, the send, the drain with its deferral marker, and the
// dispatch of channel, player and global ops.

#include "SoundFixture.h"

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/Notes.h"
#include "game/audio/SeqPlayer.h"

#include "port/runtime/MessageQueues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class AudioCmdQueueTest : public SoundFixture {
  protected:
    void Start(std::uint8_t players = 4) {
        data.profiles[0].players = players;
        SoundFixture::Start();
        ASSERT_EQ(gSoundDriver.resetStatus, 0);
    }
    static AudioCmdQueue& Q() { return gSoundDriver.cmdQueue; }
    // Player 0's port n = value: an op whose effect shows which commands ran.
    static void QueuePort(std::uint8_t port, std::uint8_t value) {
        Audio_QueueCmdS8(0x46000000u | port, static_cast<std::int8_t>(value));
    }
    static std::uint8_t Port(int port, int player = 0) { return SoundDriver_Player(player)->ioPorts[port]; }
    static SeqChannel& Channel(int index, int player = 0) {
        return *SoundDriver_Player(player)->channels[index];
    }
};

TEST_F(AudioCmdQueueTest, AFullRingDropsFurtherCommandsAndSaysSoOnce) {
    Start();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 300; ++i) {
        Audio_QueueCmdS32(0x47000000u, i);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Q().writeIndex, 255);
    EXPECT_EQ(Q().sentIndex, 0);
    EXPECT_EQ(Audio_DroppedCmdCount(), 45u);
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(Q().entries[i].value, static_cast<std::uint64_t>(i));
    }
    EXPECT_EQ(Q().entries[255].word, 0u) << "the free slot is not written";
    EXPECT_EQ(said.find("[audio]"), 0u) << said;
    EXPECT_EQ(said.find("[audio]", 1), std::string::npos) << "one line for all drops";

    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_EQ(SoundDriver_Player(0)->tempo, 254 * SEQ_TICKS_PER_BEAT) << "the 255th command ran last";
    Audio_QueueCmdS32(0x47000000u, 7);
    EXPECT_EQ(Q().writeIndex, 0) << "after the send the ring takes commands again";
    EXPECT_EQ(Audio_DroppedCmdCount(), 45u);
}

TEST_F(AudioCmdQueueTest, AFullMessageQueueLeavesTheCommandsForTheNextSend) {
    Start();
    for (std::uint8_t i = 0; i < 5; ++i) {
        QueuePort(i, static_cast<std::uint8_t>(10 + i));
        EXPECT_EQ(Audio_SendCmdQueue(), i < 4 ? 0 : -1) << "send " << int{i};
    }
    EXPECT_EQ(Q().sentIndex, 4) << "the failed send leaves its command unsent";
    Audio_DrainCmdQueue();
    EXPECT_EQ(Port(4), 255) << "not sent yet";
    QueuePort(5, 15);
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Port(i), 10 + i) << i;
    }
}

// A batch A, marker, B: B waits for a later frame, which is the next frame that brings a message,
// or the frame after next when the game sends nothing (the audio side posts the rest itself).
TEST_F(AudioCmdQueueTest, CommandsAfterAMarkerRunInALaterFrame) {
    struct Case {
        const char* name;
        bool sendC;
        int framesUntilB;
    };
    for (const Case c : {Case{"nothing more is sent", false, 2}, Case{"C comes next frame", true, 1}}) {
        SCOPED_TRACE(c.name);
        Game::ResetSoundDriverForTests();
        Start();
        QueuePort(0, 1); // A
        Audio_QueueCmdS32(0xF8000000u, 0);
        QueuePort(1, 2); // B
        ASSERT_EQ(Audio_SendCmdQueue(), 0);
        Audio_DrainCmdQueue();
        EXPECT_EQ(Port(0), 1);
        EXPECT_EQ(Port(1), 255);
        EXPECT_EQ(Q().entries[0].word >> 24, 0u) << "an executed command's op is cleared";
        EXPECT_EQ(Q().entries[1].word >> 24, 0xF8u) << "the marker stays";
        if (c.sendC) {
            QueuePort(2, 3); // C
            ASSERT_EQ(Audio_SendCmdQueue(), 0);
        }
        for (int frame = 1; frame < c.framesUntilB; ++frame) {
            Audio_DrainCmdQueue();
            EXPECT_EQ(Port(1), 255) << "frame " << frame;
        }
        Audio_DrainCmdQueue();
        EXPECT_EQ(Port(1), 2);
        EXPECT_EQ(Port(2), c.sendC ? 3 : 255);
        EXPECT_EQ(Q().resumePending, 0);
    }
}

TEST_F(AudioCmdQueueTest, ChannelCommandsReachTheMaskedChannelsAndOnlyTheProfilesPlayers) {
    // A row of four players (five or more give six).
    Start(4);
    ASSERT_EQ(gSoundDriver.sequencePlayerCount, 4);
    // Channel 255 goes by the player's mask.
    Audio_QueueCmdU16(0x90000000u, 0x8001);
    Audio_QueueCmdS8(0x0600FF03u, 42);
    // Players 4 and 6 lie outside the profile's; global ops from 0xE0 take any player byte.
    Audio_QueueCmdS8(0x46040000u, 9);
    Audio_QueueCmdS8(0x46060000u, 9);
    Audio_QueueCmdS8(0x06040000u, 9);
    Audio_QueueCmdS8(0xF0090000u, 3);
    // Mute exactly the profile's players.
    Audio_QueueCmdS32(0xF1FF0000u, 0);
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();

    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(Channel(c).ioPorts[3], c == 0 || c == 15 ? 42 : 255) << "channel " << c;
    }
    EXPECT_EQ(Port(0, 4), 255);
    EXPECT_EQ(Channel(0, 4).ioPorts[0], 255);
    EXPECT_EQ(gSoundDriver.soundMode, 3);
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ((SoundDriver_Player(p)->flags & SEQ_PLAYER_MUTED) != 0, p < 4) << "player " << p;
    }
}

TEST_F(AudioCmdQueueTest, ChannelOpsChangeTheirFieldAndFlagOnlyRealChanges) {
    Start();
    SeqChannel& c = Channel(2);
    c.changes = 0;
    const std::uint8_t weight = c.panChannelWeight;
    Audio_QueueCmdS8(0x07000200u, static_cast<std::int8_t>(weight));
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_EQ(c.changes, 0) << "the same pan weight is no change";

    std::int16_t filter[8] = {};
    Audio_QueueCmdF32(0x02000200u, 0.25f);
    Audio_QueueCmdS8(0x03000200u, 100);
    Audio_QueueCmdS8(0x08000200u, 3);
    Audio_QueueCmdS8(0x0A000200u, 5);
    Audio_QueueCmdS8(0x06000209u, 1); // port 9 does not exist
    Audio_QueueCmdPtr(0x13000231u, filter);
    Audio_QueueCmdS8(0x15000200u, -2);
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_EQ(c.volume, 0.25f);
    EXPECT_EQ(c.pan, 100);
    EXPECT_EQ(c.changes, SEQ_CHANGE_VOLUME | SEQ_CHANGE_PAN);
    EXPECT_NE(c.flags & SEQ_CHANNEL_MUTED, 0);
    EXPECT_EQ(c.vibrato.extentTarget, 40);
    EXPECT_EQ(c.vibrato.extentChangeDelay, 1);
    EXPECT_EQ(c.filter, filter);
    // Low-pass 3 and high-pass 1: the band table's set for the pair.
    EXPECT_NE(filter[0], 0);
    EXPECT_EQ(c.transposition, 254) << "the byte zero-extended";
}

TEST_F(AudioCmdQueueTest, PlayerFadesAndTempo) {
    Start();
    SeqPlayer& p = *SoundDriver_Player(0);
    p.fadeVolume = 0.5f;
    Audio_QueueCmdS32(0x4A007F00u, 10); // to 127 / 127 over 10 frames
    Audio_QueueCmdS32(0x47000000u, 120);
    Audio_QueueCmdS8(0x48000000u, -3);
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_EQ(p.savedVolume, 0.5f);
    EXPECT_EQ(p.fadeTimer, 10);
    EXPECT_FLOAT_EQ(p.fadeVelocity, 0.05f);
    EXPECT_EQ(p.tempo, 120 * 48);
    EXPECT_EQ(p.transposition, -3) << "sign-extended";

    // A fade-out is not interrupted by another fade.
    p.state = 2;
    p.fadeTimer = 4;
    Audio_QueueCmdS32(0x4A003F00u, 0);
    Audio_QueueCmdS32(0x4C000000u, 0);
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_EQ(p.fadeVolume, 0.5f);
    EXPECT_EQ(p.fadeTimer, 4);
    EXPECT_EQ(p.state, 2);

    // A fade of 0 frames takes its level at once.
    p.state = 0;
    p.flags = static_cast<std::uint8_t>(p.flags & ~SEQ_PLAYER_RECALCULATE_VOLUME);
    Audio_QueueCmdS32(0x4B003200u, 0); // 50 % of the current volume
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_FLOAT_EQ(p.fadeVolume, 0.25f);
    EXPECT_NE(p.flags & SEQ_PLAYER_RECALCULATE_VOLUME, 0);
}

TEST_F(AudioCmdQueueTest, TheInternalChannelsPortsAndPitch) {
    data.fineBend[130] = 1.5f;
    Start();
    SeqChannel& c = gSoundDriver.internalChannel;
    Audio_SetInternalChannelPorts(1, 2, 3);
    Audio_SetInternalChannelPitch(2, 5);
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_EQ(c.ioPorts[2], 2);
    EXPECT_EQ(c.ioPorts[1], 1);
    EXPECT_EQ(c.ioPorts[0], 3);
    EXPECT_EQ(c.freqScale, 1.5f);
    EXPECT_NE(c.changes & SEQ_CHANGE_FREQUENCY, 0);
    EXPECT_EQ(c.vibrato.extentTarget, 20);
    EXPECT_EQ(c.vibrato.extentChangeDelay, 32);
    Audio_ClearInternalChannelPorts();
    ASSERT_EQ(Audio_SendCmdQueue(), 0);
    Audio_DrainCmdQueue();
    EXPECT_EQ(c.ioPorts[4], 255);
}

} // namespace
} // namespace KorvaneTest
