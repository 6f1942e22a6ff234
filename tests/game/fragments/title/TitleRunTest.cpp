// The title screen run whole through the program's registry on the engine core, with scripted pads,
// a song that sounds or has ended, and the save on the flash file of the test's own.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/audio/Notes.h"
#include "game/audio/SoundDriver.h"
#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/title/Title.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kTestTag = GAME_TAG('T', 'E', 'S', 'T');

class TitleRun : public ModeTest {
  protected:
    TitleRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(TITLE_NAME, gTitleFragment.entry);
        Pad_ResetForTests();
        // Entry 0 of the command table starts the confirm blink.
        std::memset(gTitleCommandTable, 0, sizeof gTitleCommandTable);
        gTitleCommandTable[7] = 5;
    }
    ~TitleRun() override {
        Pad_ResetForTests();
        std::memset(gTitleCommandTable, 0, sizeof gTitleCommandTable);
        gSoundDriver.notes = mSavedNotes;
        gSoundDriver.noteCount = mSavedNoteCount;
    }

    // One synthesis voice sounds for the whole run: the title song has not ended.
    void SongPlays() {
        mNote.sampleState.flags = NOTE_SAMPLE_ENABLED;
        mNote.adsr.action = ADSR_LOOP;
        gSoundDriver.notes = &mNote;
        gSoundDriver.noteCount = 1;
    }

    // Byte 6 of the unlock flags and byte 10 of the second player entry (picture 2 earned), written.
    static void StoreProgress(std::uint8_t shown) {
        Heap_PushTag(kTestTag);
        Save_EnsureBankLoaded(3);
        std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE]{};
        Save_GetUnlockFlags(flags);
        flags[6] = shown;
        Save_SetUnlockFlags(flags);
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE]{};
        Save_GetPlayerEntry(entry, 1);
        entry[10] = 1;
        Save_SetPlayerEntry(entry, 1);
        Save_SealRecord(20, 0);
        Save_WriteAllBanks();
        Heap_PopTag(kTestTag);
    }

    static std::uint8_t StoredPicture() {
        Heap_PushTag(kTestTag);
        Save_EnsureBankLoaded(3);
        std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE]{};
        Save_GetUnlockFlags(flags);
        Heap_PopTag(kTestTag);
        return flags[6];
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
    ::Note mNote{};
    ::Note* mSavedNotes = gSoundDriver.notes;
    std::int32_t mSavedNoteCount = gSoundDriver.noteCount;
};

TEST_F(TitleRun, RevealsTheEarnedPictureIgnoringPressesAndEndsForTheDemoWhenTheSongHasEnded) {
    // 0 shows picture 0; 7 lies past the pictures and stands for 0 as well.
    for (const std::uint8_t shown : {0, 7}) {
        SCOPED_TRACE(static_cast<int>(shown));
        // A on every frame of the fade-in and the reveal.
        std::vector<PadFrame> frames;
        for (int i = 0; i < 80; ++i) {
            frames.push_back(Port1(i % 2 == 0 ? PAD_BUTTON_A : 0));
        }
        ScriptedPads pads(frames);
        std::uint32_t result = 9;
        std::uint8_t stored = 9;
        OnGameThread([&] {
            Pad_Init();
            StoreProgress(shown);
            result = Fragment_RunNamed(TITLE_NAME, 0, nullptr);
            stored = StoredPicture();
        });
        EXPECT_EQ(result, 1u) << "no voice sounds once the reveal is over";
        EXPECT_EQ(stored, 2);
        EXPECT_EQ(gTitle.reveal.current, 2);
        EXPECT_EQ(gTitle.selection, -1);
        // The fade-in, the 38 frames of the reveal and the 5 of the fade-out.
        EXPECT_GE(pads.Reads(), 38u + 5u);
        EXPECT_LT(pads.Reads(), 80u);
    }
}

TEST_F(TitleRun, APressOnceThePromptIsShownLeavesForTheMainMenu) {
    SongPlays();
    std::vector<PadFrame> frames(60, Port1(0));
    frames.push_back(Port1(PAD_BUTTON_A));
    frames.resize(200, Port1(0));
    ScriptedPads pads(frames);
    OnGameThread([] { Pad_Init(); });
    // The title state's own turn runs the screen and goes on to the main menu.
    EXPECT_EQ(Turn(GAME_STATE_TITLE), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gTitle.selection, 0);
    EXPECT_EQ(gTitle.prompt.state, TITLE_PROMPT_DONE);
    // The press, the confirm blink, the prompt's fade-out and the screen's.
    EXPECT_GT(pads.Reads(), 61u + 13u + 24u);
    EXPECT_LT(pads.Reads(), 200u);
}

TEST_F(TitleRun, WithoutAStandardControllerThePromptStaysHiddenAndOnlyTheSongsEndLeaves) {
    ScopedEnv none{"PORT_PADS", "0"};
    ScriptedPads pads(std::vector<PadFrame>(200, Port1(0)));
    std::uint32_t result = 9;
    OnGameThread([&] {
        Pad_Init();
        result = Fragment_RunNamed(TITLE_NAME, 0, nullptr);
    });
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(gTitle.prompt.flags & TITLE_PROMPT_STANDARD, 0);
    EXPECT_EQ(gTitle.prompt.state, TITLE_PROMPT_HIDDEN);
}

} // namespace
} // namespace KorvaneTest
