// The ceremony run through the program's registry on the engine core, over a save on a flash of
// its own: six monsters on show, the trophy's fall, the banners, and leaving only once settled.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/fragments/sequence/SeqCeremony.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class CeremonyRun : public ModeTest {
  protected:
    CeremonyRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(SEQ_NAME, gSequenceFragment.entry);
        Pad_ResetForTests();
        gSeqCeremonyRowIndex = 0;
        // A fall long enough for the trophy to finish its turns.
        gSeqCeremonyRows[0] = SeqCeremonyRow{0, 1000.0f, 0, 1, 0, 0, 0, 1, {}};
        const float accels[4] = {8.0f, 7.0f, 6.0f, 5.0f};
        std::memcpy(gSeqBannerTrailAccels, accels, sizeof accels);
        gSeqSparkleDivisor = 65536.0;
    }
    ~CeremonyRun() override {
        Pad_ResetForTests();
        gSeqCeremonyRows[0] = SeqCeremonyRow{};
        std::memset(gSeqBannerTrailAccels, 0, sizeof gSeqBannerTrailAccels);
        gSeqSparkleDivisor = 0;
        gSeqCeremony = SeqCeremony{};
    }

    struct Outcome {
        std::size_t reads;
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE];
    };
    // With leave at 0 or more, the heap is filled from its top for the ceremony so that that many
    // bytes are free when it starts.
    Outcome Run(std::vector<PadFrame> frames, std::int32_t leave = -1) {
        ScriptedPads pads(std::move(frames));
        Outcome out{};
        // Over a thousand frames: more retraces than a screen usually takes.
        RunGame(
            [&] {
                Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
                Pad_Init();
                ModelLoader_StartThread();
                CreditsRecord record{};
                record.mode = 0;
                if (leave >= 0) {
                    // No win in the save yet, and the bank out of memory again.
                    Heap_PushTag(GAME_TAG('C', 'L', 'E', 'R'));
                    Save_EnsureBankLoaded(3);
                    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
                    Save_GetPlayerEntry(entry, 0);
                    entry[6] = 0;
                    Save_SetPlayerEntry(entry, 0);
                    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
                    Save_WriteAllBanks();
                    Heap_PopTag(GAME_TAG('C', 'L', 'E', 'R'));
                }
                void* filler = LeaveRoom(leave);
                EXPECT_EQ(Fragment_RunNamed(SEQ_NAME, SEQ_MODE_CEREMONY, &record), 0u);
                Heap_Free(filler);
                ModelLoader_StopThreadForTests();
                Save_EnsureBankLoaded(3);
                Save_GetPlayerEntry(out.entry, 0);
                Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
            },
            kScheduler | kVideo, 10000);
        out.reads = pads.Reads();
        return out;
    }

    // The ceremony started with room left on the heap, too little for its screen: what it said and the
    // player entry it leaves, and how often the controllers were read.
    struct Skipped {
        std::string said;
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE];
        std::size_t reads;
    };
    Skipped SkipWithRoom(std::int32_t room) {
        ScriptedPads pads({});
        Skipped out{};
        testing::internal::CaptureStderr();
        RunGame(
            [&] {
                Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
                Pad_Init();
                CreditsRecord record{};
                record.mode = 0;
                void* filler = LeaveRoom(room);
                EXPECT_EQ(Fragment_RunNamed(SEQ_NAME, SEQ_MODE_CEREMONY, &record), 0u);
                Heap_Free(filler);
                Save_EnsureBankLoaded(3);
                Save_GetPlayerEntry(out.entry, 0);
                Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
            },
            kScheduler | kVideo, 200);
        out.said = testing::internal::GetCapturedStderr();
        out.reads = pads.Reads();
        return out;
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

// Five monsters of 81 frames, the sixth of 121, each switch 15 frames and each fade-in 13: the
// trophy phase starts on frame 646.
constexpr std::size_t kTrophyFrame = 5 * (81 + 15 + 13) + 121 + 15;

TEST_F(CeremonyRun, OnlyTheSettledCeremonyLeavesAndTheWinIsSaved) {
    std::vector<PadFrame> frames(3000, Port1(0));
    // Presses before the trophy phase and during its fall do nothing.
    for (const std::size_t at : {std::size_t{10}, std::size_t{300}, kTrophyFrame + 2})
        frames[at] = Port1(PAD_BUTTON_A);
    // Released, then pressed on every other frame from late on: the first press once settled leaves.
    for (std::size_t at = kTrophyFrame + 400; at < frames.size(); at += 2)
        frames[at] = Port1(PAD_BUTTON_START);
    const Outcome out = Run(frames);
    EXPECT_EQ(gSeqCeremony.state, SEQ_CEREMONY_SETTLED);
    EXPECT_EQ(gSeqCeremony.count, SEQ_CEREMONY_MONSTERS);
    EXPECT_EQ(gSeqCeremony.trophy.rotation.y, 0x7FFF);
    EXPECT_EQ(out.reads, kTrophyFrame + 400 + 1 + 32) << "left on the first press, then the closing";
    EXPECT_EQ(out.entry[6] & 0x0F, 0x0F) << "kind 0 won";
}

// However little of the heap is left once the ceremony's screen opens, the win is in the save at
// its end: the save is read before the stage takes the rest of the heap, or once the ceremony has
// given it back.
TEST_F(CeremonyRun, WhereverTheStageLeavesTheHeapTheWinIsSaved) {
    std::vector<PadFrame> frames(3000, Port1(0));
    for (std::size_t at = kTrophyFrame + 400; at < frames.size(); at += 2)
        frames[at] = Port1(PAD_BUTTON_START);
    for (const std::int32_t room : {0xF8000, 0xFC000, 0x100000, 0x108000, 0x10C000, 0x110000}) {
        SCOPED_TRACE(room);
        testing::internal::CaptureStderr();
        const Outcome out = Run(frames, room);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.entry[6] & 0x0F, 0x0F) << said;
    }
}

// With the heap too full for the ceremony's display-list buffers, but not for the save, the
// ceremony cannot be shown: it is skipped with one line, before a controller is read, and the win
// is saved all the same.
TEST_F(CeremonyRun, WithoutRoomForItsScreenTheCeremonyIsSkippedAndTheWinIsSaved) {
    const Skipped out = SkipWithRoom(0x50000);
    const std::string line = "[sequence] no room for its screen: the scene is skipped\n";
    EXPECT_NE(out.said.find(line), std::string::npos) << out.said;
    EXPECT_EQ(out.said.find(line), out.said.rfind(line)) << "one line";
    EXPECT_EQ(out.reads, 0u);
    EXPECT_EQ(out.entry[6] & 0x0F, 0x0F) << "kind 0 won";
}

// With no room for the save either, the player is told the win is not in it.
TEST_F(CeremonyRun, WithoutRoomForTheSaveEitherThePlayerIsToldTheWinIsNotSaved) {
    Port::ResetSaveFileWriterForTests();
    const Skipped out = SkipWithRoom(0x4000);
    EXPECT_NE(out.said.find("[save] no room in the game's memory for bank 3; it stays unloaded\n"),
              std::string::npos)
        << out.said;
    EXPECT_NE(out.said.find("[sequence] no room to read the save: this win is not saved\n"),
              std::string::npos)
        << out.said;
    EXPECT_EQ(
        Port::TakeSaveFailure(),
        "This win was not recorded in the game's save: the game's memory had no room left to read the save.");
}

} // namespace
} // namespace KorvaneTest
