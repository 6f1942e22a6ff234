// The front end's dealings with the save and the Cartlink over a flash and cartridges of the test's
// own: the unlock bits written to bank 3 (and a write that fails), the two button codes of the test's
// own, the notice the player entry asks for when a human's cartridge was not read yet, the player
// entry's cartridge pictures, and the series winner's unlock and store.

#include "../../cartlink/CartlinkFixture.h"
#include "../../graphics/AssetGroups.h"
#include "../cartlink_save_box/SaveBoxFixture.h"
#include "../minigame_library/MgScreenFixture.h"

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_front_end/MgSeries.h"
#include "game/fragments/minigame_front_end/MgUnlock.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/SceneGraph.h"
#include "game/save/SaveProgress.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kUp = 0x0800, kDown = 0x0400, kAR = 0x8010;

class MgUnlockTest : public LoadedSave {
  protected:
    MgUnlockTest() {
        Audio_InitCmdQueue();
        MgFillDistinctEffects();
        Lang_SetEnglish(1);
        // Code A: up and down in turn; code B: up, down, then A with R held together.
        for (int i = 0; i < MG_UNLOCK_CODE_LENGTH; ++i) {
            gMgUnlockCodeA[i] = i % 2 == 0 ? kUp : kDown;
            gMgUnlockCodeB[i] = i < 2 ? gMgUnlockCodeA[i] : kAR;
        }
        MgUnlock_ResetForTests();
    }
    ~MgUnlockTest() override {
        Lang_SetEnglish(0);
        std::memset(gMgUnlockCodeA, 0, sizeof gMgUnlockCodeA);
        std::memset(gMgUnlockCodeB, 0, sizeof gMgUnlockCodeB);
        MgUnlock_ResetForTests();
        gPadStates[0] = PadState{};
        Game::Sound::ResetFrontDataForTests();
    }

    static std::uint8_t Bits() {
        std::uint8_t block[SAVE_SETTINGS_BLOCK_SIZE];
        Save_GetSettingsBlock(block);
        return block[0];
    }
    // One frame's presses of controller 1; the sounds they queued.
    static std::vector<QueuedCmd> Press(std::uint16_t pressed) {
        gPadStates[0].pressed = pressed;
        return MgSoundsOf([] { MgUnlock_CheckCodes(); });
    }
    static void Presses(const std::vector<std::uint16_t>& presses) {
        for (std::uint16_t p : presses) {
            Press(p);
        }
    }
    static std::vector<std::uint16_t> CodeA(int n) { return {gMgUnlockCodeA, gMgUnlockCodeA + n}; }
};

// The bits are ORed into the settings block and bank 3 is written to the flash at once, inside a
// heap region of their own; bit 2's setter goes without it.
TEST_F(MgUnlockTest, TheBitsAreSavedAtOnce) {
    const std::int32_t free = Heap_GetFreeBytes();
    const int writes = mFlash.fileWrites;
    MgUnlock_SetBit0();
    EXPECT_EQ(Bits() & 7, 1);
    EXPECT_GT(mFlash.fileWrites, writes);
    EXPECT_EQ(Heap_GetFreeBytes(), free);
    MgUnlock_SetBit2();
    MgUnlock_SetBit1();
    EXPECT_EQ(Bits() & 7, 7);
    DropBanks();
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(Bits() & 7, 7) << "read back from the flash";
}

// A write the flash refuses is reported, to the player too; the bits stay set in memory and owed,
// so that the next write takes them.
TEST_F(MgUnlockTest, AFailedWriteIsReportedAndTheBitsStayInMemory) {
    Port::ResetSaveFileWriterForTests();
    mFlash.failNextPrograms = 100;
    testing::internal::CaptureStderr();
    MgUnlock_SetBits(2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[minigame] the unlock bits could not be saved\n"), std::string::npos) << said;
    EXPECT_EQ(Port::TakeSaveFailure(),
              "The game's save could not be written to the flash memory (bank 3). The progress is kept in "
              "memory and written again at the next save.");
    EXPECT_EQ(Bits() & 2, 2);
    EXPECT_EQ(MgUnlock_GetOwedBits(), 2);
    mFlash.failNextPrograms = 0;
    MgUnlock_SetBits(1);
    EXPECT_EQ(MgUnlock_GetOwedBits(), 0);
    DropBanks();
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(Bits() & 3, 3) << "read back from the flash";
}

// Bits the save has no room for are owed, with one line: the front end's end, its heap given back,
// writes them. A bank still unreadable then is told to the player, and the bits are owed no more.
TEST_F(MgUnlockTest, BitsTheSaveHadNoRoomForAreWrittenOnceTheFrontEndEndsOrThePlayerIsTold) {
    Port::ResetSaveFileWriterForTests();
    const auto fill = [] { return Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x4000), 1); };
    DropBanks();
    void* filler = fill();
    testing::internal::CaptureStderr();
    MgUnlock_SetBit0();
    MgUnlock_SetBit2();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line =
        "[minigame] the save could not be loaded: the unlock is saved once the front end ends\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(MgUnlock_GetOwedBits(), 5);
    EXPECT_EQ(Port::TakeSaveFailure(), "") << "not before the front end's end";
    Heap_Free(filler);
    MgUnlock_WriteOwed();
    EXPECT_EQ(MgUnlock_GetOwedBits(), 0);
    DropBanks();
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(Bits() & 7, 5) << "read back from the flash";

    DropBanks();
    filler = fill();
    testing::internal::CaptureStderr();
    MgUnlock_SetBit1();
    MgUnlock_WriteOwed();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(MgUnlock_GetOwedBits(), 0);
    EXPECT_EQ(
        Port::TakeSaveFailure(),
        "The mini-game unlock was not recorded in the game's save: the game's memory had no room left to "
        "read the save. Earn it again on the series screen.");
    Heap_Free(filler);
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(Bits() & 7, 5) << "bit 1 not in the save";
}

// 30 right presses in a row enter a code (sound 53004 on the last, its bit saved, the code from its
// start again); a wrong press, a repeated one included, starts that code again; a two-button word
// must match whole; both codes follow the same presses apart; without English nothing is read.
TEST_F(MgUnlockTest, TheCodesAreEnteredPressByPress) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> presses;
        int a, b;
    };
    const Case cases[] = {
        {"both start alike", {kUp, kDown}, 2, 2},
        {"a repetition", {kUp, kUp}, 0, 0},
        {"a wrong press after a right one", {kUp, kDown, kDown}, 0, 0},
        {"one button of two", {kUp, kDown, 0x8000}, 0, 0},
        {"the two together", {kUp, kDown, kAR}, 0, 3},
        {"no press keeps the place", {kUp, 0, kDown}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MgUnlock_ResetCodes();
        Presses(c.presses);
        EXPECT_EQ(gMgUnlockCodePositions[0], c.a);
        EXPECT_EQ(gMgUnlockCodePositions[1], c.b);
    }
    MgUnlock_ResetCodes();
    std::vector<std::uint16_t> a = CodeA(29);
    Presses(a);
    EXPECT_EQ(Bits() & 3, 0);
    EXPECT_EQ(Press(gMgUnlockCodeA[29]), MgSoundsOf([] { Sound_PlayEffect(MG_UNLOCK_CODE_EFFECT); }));
    EXPECT_EQ(Bits() & 3, 1);
    EXPECT_EQ(gMgUnlockCodePositions[0], 0);
    EXPECT_EQ(gMgUnlockCodePositions[1], 2) << "code B followed the same presses on its own";
    MgUnlock_ResetCodes();
    Presses({kUp, kDown});
    Presses(std::vector<std::uint16_t>(28, kAR));
    EXPECT_EQ(Bits() & 3, 3);

    Lang_SetEnglish(0);
    MgUnlock_ResetCodes();
    Presses({kUp, kDown});
    EXPECT_EQ(gMgUnlockCodePositions[0], 0) << "not English";
}

// The player entry's confirmation: the notice (guide panel 6, frame 0) when a human's cartridge is
// present and its contents were not read; either way the rosters' phase starts from its first wait.
class MgNoticeTest : public CartlinkGameTest {
  protected:
    MgNoticeTest() {
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        gMgSelect = &gMgSelectState;
        gMgSelectState.session = mSession.get();
        mGuide.panel = -1;
        mGuide.frame = -1;
        gMgGuide = &mGuide;
    }
    ~MgNoticeTest() override {
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        gMgSelect = nullptr;
        gMgGuide = nullptr;
    }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgGuide mGuide{};
};

TEST_F(MgNoticeTest, TheNoticeIsShownForAHumansUnreadCartridge) {
    HandheldSave save(HandheldGeneration::Second);
    save.Seal();
    Plug(1, save);
    ASSERT_EQ(Scan() & 2u, 2u);
    struct Case {
        std::uint8_t humans;
        std::uint32_t flags;
        bool notice;
    };
    const Case cases[] = {
        {0x3, 0, true},
        {0x3, MG_PLAYER_CARTRIDGE_READ, false},
        {0x1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.humans) << " " << c.flags);
        mSession->humans = c.humans;
        mSession->players[1].flags = c.flags;
        mGuide.panel = -1;
        mGuide.frame = -1;
        gMgSelectState.waitFrames = 3;
        MgSelect_CheckCartridgeNotice();
        EXPECT_EQ(mGuide.panel, c.notice ? 6 : -1);
        EXPECT_EQ(mGuide.frame, c.notice ? 0 : -1);
        EXPECT_EQ(gMgSelectState.phase, MG_SELECT_ROSTERS);
        EXPECT_EQ(gMgSelectState.waitFrames, 0);
    }
}

// The player entry's cartridge picture: image group 419's picture of the cartridge's edition while
// it is in the port, none for an empty Cartlink, and none at the next draw once it has been taken
// out (the picture is looked up at every draw).
class MgCartridgePictureTest : public CartlinkGameTest {
  protected:
    MgCartridgePictureTest() {
        Assets_Init(0);
        mObject.extra = &mRecord;
        mObject.node.node.callbackArg = reinterpret_cast<std::uintptr_t>(&mObject);
        gSceneDraw.object = &mObject.node;
    }
    ~MgCartridgePictureTest() override {
        gSceneDraw.object = nullptr;
        gDlCursor = nullptr;
        Assets_ResetForTests();
        Handle_ResetForTests();
    }

    // The picture the draw hook binds to segment 15, or null when it draws nothing.
    const void* Drawn() {
        std::vector<DisplayCommand> list(64);
        gDlCursor = list.data();
        MgPlayerEntry_DrawCartridge(5, nullptr);
        for (const DisplayCommand* c = list.data(); c != gDlCursor; ++c) {
            if (c->w0 == 0xDB06003Cu) {
                return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c->w1));
            }
        }
        return nullptr;
    }

    MgCartPicture mRecord{nullptr, nullptr, 1};
    MgObj mObject{};
};

TEST_F(MgCartridgePictureTest, ACartridgeTakenOutIsGoneAtTheNextDraw) {
    std::vector<SyntheticImage> images;
    for (std::uint8_t i = 0; i < 7; ++i) {
        images.push_back(MakeImage(8, 8, 0, 2, static_cast<std::uint8_t>(i + 1)));
    }
    ASSERT_TRUE(InstallImageGroup(MG_ENTRY_CARTRIDGE_GROUP, images));
    Image_LoadGroup(MG_ENTRY_CARTRIDGE_GROUP);
    HandheldSave save(HandheldGeneration::Second);
    save.Seal();
    Plug(1, save);
    ASSERT_EQ(Scan() & 2u, 2u);
    const std::int32_t id = Cartlink_GetGameId(1);
    ASSERT_GE(id, 5);
    // The editions' pictures: 4, 2, 0, 6, 3, 5, 1 for ids 1..7.
    const std::int32_t entries[] = {4, 2, 0, 6, 3, 5, 1};
    const ImageRecord* picture = Image_Get(MG_ENTRY_CARTRIDGE_GROUP, entries[id - 1]);
    EXPECT_EQ(MgPlayerEntry_GetCartridgePicture(&mRecord), picture);
    EXPECT_EQ(Drawn(), Image_GetPixels(picture));
    const MgCartPicture empty{nullptr, nullptr, 0};
    EXPECT_EQ(MgPlayerEntry_GetCartridgePicture(&empty), nullptr);

    Faults().out[1] = true;
    EXPECT_EQ(Cartlink_VerifyOrRemove(1), 0);
    EXPECT_EQ(Drawn(), nullptr);
    EXPECT_EQ(mRecord.picture, nullptr);
}

// The series' winner and the save: the unlock of bit 2 and the store of a cartridge that cannot
// be written.
class MgSeriesSaveTest : public SaveBoxTest {
  protected:
    MgSeriesSaveTest() {
        mSeries->session = mSeries->tokenBoard.session = mSeries->stage.session = mSession.get();
        mSession->goal = 7;
    }
    ~MgSeriesSaveTest() override { std::memset(&gMgSelectState, 0, sizeof gMgSelectState); }
    static std::uint8_t Bits() {
        std::uint8_t block[SAVE_SETTINGS_BLOCK_SIZE];
        Save_GetSettingsBlock(block);
        return block[0];
    }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    std::unique_ptr<MgSeries> mSeries = std::make_unique<MgSeries>();
};

// Bit 2 is unlocked by the only human winning a goal above 6 at level 2, and by no other win.
TEST_F(MgSeriesSaveTest, TheOnlyHumanWinningAtLevelTwoUnlocksBitTwo) {
    const struct {
        std::uint8_t humans;
        std::int32_t winner, goal;
        std::uint8_t level;
        bool unlocks;
    } cases[] = {{0x1, 1, 9, 2, false},
                 {0x3, 0, 9, 2, false},
                 {0x1, 0, 6, 2, false},
                 {0x1, 0, 9, 3, false},
                 {0x2, 1, 7, 2, true}};
    ASSERT_EQ(Bits() & 4, 0);
    for (const auto& c : cases) {
        mSession->humans = c.humans;
        mSession->goal = c.goal;
        mSession->level = c.level;
        MgSeries_AwardWinner(mSeries.get(), c.winner);
        EXPECT_EQ((Bits() & 4) != 0, c.unlocks)
            << int{c.humans} << " goal " << c.goal << " level " << int{c.level};
    }
}

// The winner's cartridge cannot be written: the store ends once the save dialog gives it up, with
// its line, and the series goes on to the closing wait.
TEST_F(MgSeriesSaveTest, AStoreThatCannotBeWrittenGoesOnToTheClosingWait) {
    PlugCartridge(0, false);
    MgSession_InitSaveBox();
    mSession->players[0].flags = MG_PLAYER_FROM_CARTRIDGE;
    mSession->entries[0].tokens = 7;
    mSeries->state = MG_SERIES_STORE;
    // Past the cartridges' poll, with the stage gone.
    mSeries->frames = 31;
    mSeries->stage.phase = MG_STAGE_GONE;
    mSeries->stage.request = -1;
    testing::internal::CaptureStderr();
    int frames = 0;
    while (mSeries->state == MG_SERIES_STORE && frames < 8 * CARTLINK_SAVE_BOX_STILL_IN_CHECKS) {
        MgSeries_Update(mSeries.get());
        ++frames;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[minigame] the cartridge in port 0 could not be written\n");
    EXPECT_EQ(mSeries->state, MG_SERIES_END);
    EXPECT_EQ(mSeries->frames, 0u);
}

} // namespace
} // namespace KorvaneTest
