// The leave prompts of the storage PC over the real Lab widgets, the storage of the test's own and
// a scripted Cartlink: which prompt a sub-screen opens, the answers, and the save prompt's commit,
// its wait for the same cartridge and the way out of that wait.

#include "../storage_library/StorageFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <cstdint>
#include <deque>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sPromptCues;
std::deque<std::int32_t> sCheckSameAnswers;
std::int32_t sCheckSameCalls = 0;
std::int32_t sLeaveCalls = 0;

void NotePromptCue(int32_t cue) {
    // The prompts' own cues; the library's window cues are its tests' business.
    const std::int32_t own[] = {72, 97, 300, 301, 302};
    if (std::find(std::begin(own), std::end(own), cue) != std::end(own)) {
        sPromptCues.push_back(cue);
    }
}

void CountLeave() {
    ++sLeaveCalls;
}

class LabPcPrompts : public StorageTest {
  protected:
    LabPcPrompts() {
        sPromptCues.clear();
        sCheckSameAnswers.clear();
        sCheckSameCalls = 0;
        sLeaveCalls = 0;
        Sound_SetCueListenerForTests(&NotePromptCue);
        mCartlinkTable = *LabStorage_Cartlink();
        mCartlinkTable.stepCheckSame = [](int32_t) {
            ++sCheckSameCalls;
            if (sCheckSameAnswers.empty()) {
                return 0;
            }
            const std::int32_t answer = sCheckSameAnswers.front();
            sCheckSameAnswers.pop_front();
            return answer;
        };
        LabStorage_SetCartlinkForTests(&mCartlinkTable);
        LabLib_InitWidgets();
        PutCartridgeMon(0x20, 0, Creature(10));
        PutCartridgeMon(0x20, 0, Creature(11));
        LabPc_LoadMons(mPool);
        LabMail_Load(mPool);
        LabStorage_Load(mPool);
    }
    ~LabPcPrompts() override {
        Sound_SetCueListenerForTests(nullptr);
        Video_SetFramesPerSecondForTests(0);
        LabPcQuit_ResetForTests();
        Pad_ResetForTests();
    }

    // Frames of the widgets with controller 1 pressing the buttons in the first one.
    static void Frames(int n, std::uint16_t press = 0) {
        for (int i = 0; i < n; ++i) {
            gPadStates[0].pressed = i == 0 ? press : 0;
            LabLib_UpdateWidgets();
        }
        gPadStates[0].pressed = 0;
    }
    // Opens, and lets the window finish opening.
    static void Open(std::uint32_t screen) {
        LabPcQuit_Open(screen, CountLeave);
        Frames(10);
    }
    static void ChangeACreature() {
        gLabMonBoxes[0].entries[0]->mon.level = 33;
        gLabMonBoxes[0].changed = 1;
    }
    // A change saved from creature arranging whose cartridge transfer fails, and B during the wait
    // for the cartridge.
    void GiveUpAFailedTransfer() {
        ChangeACreature();
        Open(1);
        mStoreResult = 0;
        Frames(1, 0x8000);
        Frames(gLabPcQuitSave->wait + 3);
        ASSERT_EQ(gLabPcQuitSave->retry, LAB_PC_SAVE_WAIT_CARTRIDGE);
        Frames(12, 0x4000);
    }

    LabStorageCartlink mCartlinkTable{};
};

TEST_F(LabPcPrompts, EachSubScreenOpensThePromptItsChangesCallFor) {
    struct Case {
        const char* name;
        std::uint32_t screen;
        bool creatureChanged;
        bool noFighter;
        LabPcQuitPrompt** opened;
        std::int16_t centreX;
    };
    const Case cases[] = {
        {"list, nothing changed", 0, false, false, &gLabPcQuitConfirm, 380},
        {"list, a creature changed", 0, true, false, &gLabPcQuitSave, 380},
        {"creature arranging", 1, true, false, &gLabPcQuitSave, 320},
        {"item arranging looks at items only", 3, true, false, &gLabPcQuitConfirm, 320},
        {"box arranging", 2, true, false, &gLabPcQuitSave, 320},
        {"mail", 4, true, false, &gLabPcQuitSave, 320},
        {"list without a fighter", 0, true, true, &gLabPcQuitNoFighter, 380},
        {"creature arranging without a fighter", 1, false, true, &gLabPcQuitNoFighter, 320},
        {"box arranging without a fighter", 2, false, true, &gLabPcQuitConfirm, 320},
    };
    for (const Case& c : cases) {
        for (std::uint8_t i = 0; i < gLabMonBoxes[0].count; ++i) {
            gLabMonBoxes[0].entries[i]->mon.hp = c.noFighter ? 0 : 20;
        }
        gLabMonBoxes[0].changed = 0;
        gLabMonBoxes[0].entries[0]->mon.level = 10;
        if (c.creatureChanged) {
            ChangeACreature();
        }
        LabPcQuit_Open(c.screen, CountLeave);
        ASSERT_NE(*c.opened, nullptr) << c.name;
        const LabWidgetSlot& slot = gLabWidgets[(*c.opened)->slot];
        EXPECT_EQ(slot.target.x + slot.target.w / 2, c.centreX) << c.name;
        EXPECT_EQ(gLabPcDialogDone, 0) << c.name;
        Frames(10);
        Frames(12, 0x4000);
        EXPECT_EQ(*c.opened, nullptr) << c.name << ": B closes it";
        EXPECT_EQ(gLabPcDialogDone, 1) << c.name;
        EXPECT_EQ(sLeaveCalls, 0) << c.name;
    }
}

TEST_F(LabPcPrompts, ConfirmAndNoFighterAnswers) {
    Open(1);
    ASSERT_NE(gLabPcQuitConfirm, nullptr);
    EXPECT_EQ(gLabPcScreenFocus, 0) << "the prompt has the input once open";
    Frames(1, 0x0400);
    EXPECT_EQ(gLabPcQuitConfirm->block.current, 1);
    Frames(12, 0x8000);
    EXPECT_EQ(sLeaveCalls, 0) << "no";
    Open(1);
    Frames(12, 0x8000);
    EXPECT_EQ(sLeaveCalls, 1) << "yes";
    EXPECT_EQ(sPromptCues, (std::vector<std::int32_t>{72, 302}));

    // Its first option would leave unsaved like the second: it stays disabled.
    for (std::uint8_t i = 0; i < gLabMonBoxes[0].count; ++i) {
        gLabMonBoxes[0].entries[i]->mon.hp = 0;
    }
    Open(0);
    ASSERT_NE(gLabPcQuitNoFighter, nullptr);
    EXPECT_EQ(gLabPcQuitNoFighter->block.current, 1);
    Frames(1, 0x0800);
    EXPECT_EQ(gLabPcQuitNoFighter->block.current, 2) << "up skips the disabled first option";
    Frames(1, 0x0400);
    EXPECT_EQ(gLabPcQuitNoFighter->block.current, 1) << "down wraps past it";
    Frames(12, 0x8000);
    EXPECT_EQ(sLeaveCalls, 2) << "quit without saving leaves";
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{}) << "and commits nothing";
}

TEST_F(LabPcPrompts, SavePromptPulseAndWaitFollowTheVideoRate) {
    for (const auto& [fps, phases, waitBelow] :
         {std::tuple{60, std::vector<int>{19, 7, 3, 6}, 30}, std::tuple{50, std::vector<int>{16, 6, 3, 5}, 25}}) {
        Video_SetFramesPerSecondForTests(fps);
        for (int i = 0; i < 20; ++i) {
            LabPcQuit_SaveChanges(320, 240, CountLeave);
            ASSERT_NE(gLabPcQuitSave, nullptr);
            const LabTween& pulse = gLabPcQuitSave->pulse;
            EXPECT_EQ((std::vector<int>{pulse.delay, pulse.duration, pulse.hold, pulse.back}), phases) << fps;
            EXPECT_LT(gLabPcQuitSave->wait, waitBelow) << fps;
            EXPECT_EQ(gLabPcQuitSave->tag, std::string("<COL1,LOAD,240,120,30,255>"));
            Frames(10);
            Frames(12, 0x4000);
        }
    }
}

TEST_F(LabPcPrompts, AFailedCommitWaitsForTheSameCartridgeAndCommitsAgain) {
    ChangeACreature();
    Open(1);
    ASSERT_NE(gLabPcQuitSave, nullptr);
    mStoreResult = 0;
    Frames(1, 0x8000);
    EXPECT_EQ(gLabPcQuitSave->phase, 1);
    EXPECT_EQ(gLabPcQuitSave->block.cursorMode, 2);
    Frames(gLabPcQuitSave->wait + 1);
    EXPECT_EQ(sCheckSameCalls, 0);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{}) << "nothing is written while the prompt waits";
    Frames(1);
    EXPECT_EQ(gLabPcQuitSave->retry, LAB_PC_SAVE_WAIT_CARTRIDGE);
    EXPECT_EQ(sCheckSameCalls, 1) << "the check starts in the frame of the failure";
    EXPECT_EQ(sPromptCues, (std::vector<std::int32_t>{300, 97}));

    // Another cartridge, none, then the same one again.
    mStoreResult = 1;
    sCheckSameAnswers = {3, 0, 2};
    Frames(3);
    EXPECT_EQ(gLabPcQuitSave->retry, LAB_PC_SAVE_COUNTDOWN);
    TakeCalls();
    Frames(1);
    EXPECT_EQ(sPromptCues.back(), 300);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1", "storeIdentity 1"}))
        << "the retry stores the cartridge alone";
    EXPECT_EQ(sPromptCues, (std::vector<std::int32_t>{300, 97, 300, 301}));
    Frames(12);
    EXPECT_EQ(sLeaveCalls, 1);
    EXPECT_EQ(gLabPcQuitSave, nullptr);
}

TEST_F(LabPcPrompts, BWhileWaitingKeepsTheChangesForTheNextSave) {
    GiveUpAFailedTransfer();
    EXPECT_EQ(gLabPcQuitSave, nullptr) << "B gives up the wait";
    EXPECT_EQ(sLeaveCalls, 0);
    EXPECT_EQ(gLabPcDialogDone, 1);
    EXPECT_EQ(gLabPcCommitRetry, 1);

    // Nothing is marked changed any more, but the cartridge is still owed its transfer.
    TakeCalls();
    mStoreResult = 1;
    Open(1);
    ASSERT_NE(gLabPcQuitSave, nullptr);
    Frames(1, 0x8000);
    Frames(gLabPcQuitSave->wait + 3);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1", "storeIdentity 1"}));
    Frames(12);
    EXPECT_EQ(sLeaveCalls, 1);
    EXPECT_EQ(gLabPcCommitRetry, 0);
}

// A transfer owed after B gave up the wait: the game's banks in memory already hold their side of
// what neither the cartridge nor the game's save on disk holds yet, so no prompt lets the player
// leave unsaved, with new changes or without, nor the party one.
TEST_F(LabPcPrompts, WhileATransferIsOwedNoPromptOffersToLeaveUnsaved) {
    GiveUpAFailedTransfer();
    ASSERT_EQ(gLabPcQuitSave, nullptr);
    ASSERT_EQ(gLabPcCommitRetry, 1);

    for (const bool newChange : {false, true}) {
        SCOPED_TRACE(newChange);
        if (newChange) {
            gLabMonBoxes[0].entries[1]->mon.level = 44;
            gLabMonBoxes[0].changed = 1;
        }
        Open(1);
        ASSERT_NE(gLabPcQuitSave, nullptr);
        EXPECT_EQ(gLabPcQuitSave->disabled[1], 1);
        Frames(1, 0x0400);
        EXPECT_EQ(gLabPcQuitSave->block.current, 2) << "down skips quitting unsaved";
        Frames(12, 0x8000);
        EXPECT_EQ(gLabPcQuitSave, nullptr);
        EXPECT_EQ(sLeaveCalls, 0) << "the third option goes back";
        EXPECT_NE(gLabPcChanges & LAB_PC_CARTRIDGE_MONS, 0) << "still pending";
    }

    for (std::uint8_t i = 0; i < gLabMonBoxes[0].count; ++i) {
        gLabMonBoxes[0].entries[i]->mon.hp = 0;
    }
    gLabPcCommitRetry = 1;
    Open(0);
    ASSERT_NE(gLabPcQuitNoFighter, nullptr);
    EXPECT_EQ(gLabPcQuitNoFighter->block.current, 2) << "only going back is left";
    Frames(1, 0x0800);
    EXPECT_EQ(gLabPcQuitNoFighter->block.current, 2);
    Frames(12, 0x8000);
    EXPECT_EQ(sLeaveCalls, 0);
}

// A game save the flash refuses is no cartridge's fault: the prompt says so and asks again, without
// waiting on the cartridge; going back keeps the changes (and the next prompt offers no leaving
// unsaved), saving again writes them.
TEST_F(LabPcPrompts, AGameSaveTheFlashRefusesIsToldAndAskedAgain) {
    LabBoxName_Load(mPool);
    ASSERT_NE(gLabBoxNames[2], nullptr);
    for (const bool saveAgain : {false, true}) {
        SCOPED_TRACE(saveAgain);
        sPromptCues.clear();
        const char* name = saveAgain ? "AGAIN" : "RENAMED";
        std::strcpy(gLabBoxNames[2][0], name);
        Open(2);
        ASSERT_NE(gLabPcQuitSave, nullptr);
        mFlash.failNextPrograms = 1000;
        Frames(1, 0x8000);
        Frames(gLabPcQuitSave->wait + 3);
        EXPECT_EQ(sPromptCues, (std::vector<std::int32_t>{300, 97}));
        EXPECT_EQ(sCheckSameCalls, 0) << "no wait for the cartridge";
        EXPECT_EQ(gLabPcQuitSave->saveFailed, 1);
        EXPECT_NE(std::string(gLabPcQuitSave->block.prompt.message).find("could not be written"), std::string::npos);
        EXPECT_EQ(gLabPcQuitSave->phase, 0) << "the player chooses again";
        EXPECT_EQ(gLabPcQuitSave->block.cursorMode, 1);
        EXPECT_EQ(gLabPcQuitSave->disabled[1], 1);
        Frames(1, 0x0400);
        EXPECT_EQ(gLabPcQuitSave->block.current, 2);
        mFlash.failNextPrograms = 0;
        if (!saveAgain) {
            Frames(12, 0x8000);
            EXPECT_EQ(gLabPcQuitSave, nullptr);
            EXPECT_EQ(sLeaveCalls, 0);
            EXPECT_EQ(gLabPcDialogDone, 1);
            EXPECT_NE(gLabPcChanges & LAB_PC_SAVE_BOX_NAMES, 0) << "still pending";
            // The models and the records in memory agree now, but the game's save on disk does not:
            // the prompt that opens next still keeps the player from leaving unsaved.
            Open(2);
            ASSERT_NE(gLabPcQuitSave, nullptr);
            EXPECT_EQ(gLabPcQuitSave->disabled[1], 1) << "no leaving unsaved while the save is owed";
            Frames(1, 0x0400);
            Frames(12, 0x8000);
            EXPECT_EQ(gLabPcQuitSave, nullptr);
            EXPECT_EQ(sLeaveCalls, 0);
            continue;
        }
        Frames(1, 0x0800);
        Frames(1, 0x8000);
        EXPECT_EQ(gLabPcQuitSave->phase, 1) << "saving again";
        Frames(gLabPcQuitSave->wait + 2);
        EXPECT_EQ(sPromptCues, (std::vector<std::int32_t>{300, 97, 300, 301}));
        Frames(12);
        EXPECT_EQ(sLeaveCalls, 1);
        EXPECT_EQ(gLabPcChanges, 0);
        char stored[LAB_BOX_NAME_BYTES] = {};
        Save_GetBoxName(0, stored);
        EXPECT_STREQ(stored, name);
    }
}

} // namespace
} // namespace KorvaneTest
