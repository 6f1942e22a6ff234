// The storage PC's move animations over the real Lab transition and the in-memory storage: each
// kind changes its data once, in the middle frame, and ends with its own callback.

#include "../storage_library/StorageFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabBoxScreen.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabMonScreen.h"
#include "game/fragments/storage_pc/LabItemScreen.h"
#include "game/fragments/storage_pc/LabMailScreen.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/save/Monsters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sAnimCues;

class LabPcAnimations : public StorageTest {
  protected:
    LabPcAnimations() {
        sAnimCues.clear();
        Sound_SetCueListenerForTests([](int32_t cue) { sAnimCues.push_back(cue); });
        Video_SetFramesPerSecondForTests(60);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // The creatures are written to the cartridge and the save first, because the loads further
        // down read them into the pool. Party creatures 10, 11 and 12 hold items 1, 2 and 3, which
        // the held items case relies on.
        for (std::uint8_t i = 0; i < 3; ++i) {
            PutCartridgeMon(0x20, 0, Creature(static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(i + 1)));
        }
        // Flag 1 makes this creature an egg. Its friendship byte then counts hatch cycles, which a
        // transfer must not overwrite.
        MonRecord egg = Creature(20);
        egg.flags = 1;
        egg.friendship = 9;
        PutCartridgeMon(0x21, 0, Creature(21));
        PutCartridgeMon(0x21, 0, egg);
        PutSaveMon(0, Creature(30));
        LabPc_LoadMons(mPool);
        LabMail_Load(mPool);
        LabStorage_Load(mPool);
        LabBoxName_Load(mPool);
        // The creature screen finishes the creature kinds and draws their rows.
        std::memset(&mScreen, 0, sizeof mScreen);
        gLabMonScreen = &mScreen;
        std::memset(&mBoxScreen, 0, sizeof mBoxScreen);
        gLabBoxScreen = &mBoxScreen;
        // The item screen ends the item kinds.
        std::memset(&mItemScreen, 0, sizeof mItemScreen);
        mItemScreen.list[1] = 1;
        gLabItemScreen = &mItemScreen;
        // The mail screen ends the mail kinds: an exchange.
        std::memset(&mMailScreen, 0, sizeof mMailScreen);
        mMailScreen.command = LAB_MAIL_EXCHANGE;
        gLabMailScreen = &mMailScreen;
    }
    ~LabPcAnimations() override {
        // These point at members of the fixture, so they must not outlive it. The transition is
        // replaced by an empty one as well, since its callbacks could still work on these screens.
        gLabMonScreen = nullptr;
        gLabBoxScreen = nullptr;
        gLabItemScreen = nullptr;
        gLabMailScreen = nullptr;
        LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
        Sound_SetCueListenerForTests(nullptr);
        Video_SetFramesPerSecondForTests(0);
        LabPcDialogs_ResetForTests();
        Gfx_ResetScissor();
    }
    // Frames of a screen's drawing: the underlay before its rows, the step after them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The cursor returns to the start each time, so the list holds just the latest frame's
            // commands, which the stat item test reads back.
            gDlCursor = mFrame.Start();
            LabLib_TransitionStart();
            LabLib_StepTransition();
        }
    }
    // Gives the transition a zeroed payload of the kind's own type. It has to be called before the
    // kind starts, since the animation finds its data through gLabTransition.target.
    template <typename T>
    static T* Payload() {
        auto* t = static_cast<T*>(Pool_AllocSystem(sizeof(T)));
        std::memset(t, 0, sizeof(T));
        gLabTransition.target = t;
        return t;
    }
    static LabMonBox* Party() { return &gLabMonBoxes[0]; }
    static LabMonBox* CartridgeBox(int n) { return gLabMonSources[1].boxes[n]; }
    static LabMonBox* SaveBox(int n) { return gLabMonSources[2].boxes[n]; }

    FrameList mFrame{0x10000};
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    LabMonScreen mScreen;
    LabBoxScreen mBoxScreen;
    LabItemScreen mItemScreen;
    LabMailScreen mMailScreen;
};

TEST_F(LabPcAnimations, FadeRunsFromFullThroughZeroAtTheMiddleFrame) {
    EXPECT_EQ(LabAnim_Fade(), 0);
    LabLib_SetTransition(3, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
    std::vector<std::int32_t> fades;
    for (int frame = 1; frame <= 30; ++frame) {
        // Read before the step, so fades[n] belongs to frame n + 1. With T frames left of 30 the
        // fade is (T - 15) x 255 / 15: positive while the old data fades out, 0 at the change,
        // negative while the new data fades in. The last frame has T = 1, which gives -238.
        fades.push_back(LabAnim_Fade());
        LabLib_StepTransition();
    }
    EXPECT_EQ(fades[0], 255);
    EXPECT_EQ(fades[1], 238);  // 14 x 255 / 15
    EXPECT_EQ(fades[15], 0);   // frame 16: T = 15
    EXPECT_EQ(fades[29], -238);
    // The 25 frames of this rate do not halve evenly: the first half gets 13, and 13 x 255 / 12 =
    // 276 would be past full.
    Video_SetFramesPerSecondForTests(50);
    LabLib_SetTransition(3, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
    EXPECT_EQ(LabAnim_Fade(), 255);  // T 25, H 12: 13 x 255 / 12, held
}

TEST_F(LabPcAnimations, EveryKindChangesItsDataInTheMiddleFrameOnly) {
    // Pairs of item and count: 5 of item 1, then 7 of item 2.
    std::uint8_t pairs[4] = {1, 5, 2, 7};
    struct Case {
        const char* name;
        std::function<void()> start;
        // Whether the change has been made.
        std::function<bool()> changed;
        std::vector<std::int32_t> endCues;
    };
    LabMonSlot* a = Party()->entries[0];
    LabMonSlot* b = Party()->entries[1];
    LabMailRecord mails[2] = {};
    mails[0].bytes[0] = 1;
    mails[1].bytes[0] = 2;
    std::uint8_t moving[2] = {3, 15};
    ASSERT_NE(gLabBoxNames[1], nullptr);
    char* name0 = gLabBoxNames[1][0];
    // The cases share their data and depend on this order: the item reorder leaves item 2 in
    // front, and the item swap after it brings item 1 back.
    const std::vector<Case> cases = {
        {"item reorder",
         [&] {
             auto* t = Payload<LabItemTransfer>();
             *t = LabItemTransfer{pairs, pairs + 2, 0, 1, 0, {0, 0}};
             gLabPcStep = 2;
             LabItemAnim_Reorder();
         },
         [&] { return pairs[0] == 2 && pairs[1] == 7 && pairs[2] == 1; }, {94}},
        {"item swap",
         [&] {
             auto* t = Payload<LabItemTransfer>();
             *t = LabItemTransfer{pairs, pairs + 2, 0, 0, 0, {0, 0}};
             gLabPcStep = 0;
             LabItemAnim_Swap();
         },
         [&] { return pairs[0] == 1; }, {94}},
        {"item move",
         [&] {
             auto* t = Payload<LabItemTransfer>();
             *t = LabItemTransfer{moving, nullptr, 0, 2, 0, {15, 0}};
             // Four of the fifteen are moved, so 11 must stay. The second pointer is null because
             // the other side has no stack of this item, which its shown count of 0 matches.
             gLabQtyChosen = 4;
             gLabPcStep = 0;
             LabItemAnim_Move();
         },
         [&] { return moving[1] == 11; }, {94}},
        {"creature reorder",
         [&] {
             auto* t = Payload<LabMonTransfer>();
             *t = LabMonTransfer{a, b, 0, 1, 0};
             LabMonAnim_Reorder();
         },
         [&] { return Party()->entries[0] == b; }, {94}},
        {"box reorder",
         [&] {
             // Box 0 holds two creatures and box 1 none, so an empty box numbered 0 in the first
             // place shows that the two traded places and were renumbered.
             auto* t = Payload<LabBoxTransfer>();
             t->first = CartridgeBox(0);
             t->second = CartridgeBox(1);
             t->firstRow = 0;
             t->secondRow = 1;
             LabBoxAnim_Start(11);
         },
         [&] { return CartridgeBox(0)->number == 0 && CartridgeBox(0)->count == 0; }, {94}},
        {"box rename",
         [&] {
             auto* t = Payload<LabBoxTransfer>();
             t->first = CartridgeBox(0);
             t->firstRow = 0;
             t->secondRow = LAB_ANIM_NO_ROW;
             std::strcpy(t->firstName, "NEW");
             LabBoxAnim_Start(13);
         },
         [&] { return std::string(name0) == "NEW"; }, {94}},
        {"held items",
         [&] {
             // Slot a holds item 1 and slot b item 2. Both are reached by pointer, so it does not
             // matter that the creature reorder has changed their places in the party.
             auto* t = Payload<LabHeldSwapTransfer>();
             *t = LabHeldSwapTransfer{a, b, 0, 1};
             LabListAnim_SwapItems();
         },
         [&] { return a->mon.heldItem == 2 && b->mon.heldItem == 1 && Party()->changed == 1; }, {94}},
        {"mail exchange",
         [&] {
             auto* t = Payload<LabMailTransfer>();
             *t = LabMailTransfer{&mails[0], &mails[1], 0, 0, 0, 1};
             LabMailAnim_Start(17);
         },
         [&] { return mails[0].bytes[0] == 2; }, {94}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sAnimCues.clear();
        // Earlier cases work on the party too; with the flag cleared, the 1 that the held items
        // case expects is its own.
        Party()->changed = 0;
        c.start();
        // Of the 30 frames the sixteenth makes the change, where the fade is 0 and neither the old
        // nor the new row shows. The 14 after it would reveal a second change, since exchanging
        // twice restores the old order.
        Frames(15);
        EXPECT_FALSE(c.changed());
        Frames(1);
        EXPECT_TRUE(c.changed());
        Frames(14);
        EXPECT_TRUE(c.changed()) << "changed once";
        EXPECT_EQ(sAnimCues, c.endCues);
        EXPECT_EQ(gLabTransition.framesLeft, 0);
    }
}

TEST_F(LabPcAnimations, AMovedStackIsDrawnWithItsCountOnEachSide) {
    std::uint8_t pair[2] = {3, 15};
    auto* t = Payload<LabItemTransfer>();
    *t = LabItemTransfer{pair, nullptr, 0, 2, 0, {15, 0}};
    // With 4 of 15 chosen, the counts drawn go from 15 and 0 to 11 and 4. They switch in frame 16,
    // together with the data.
    gLabQtyChosen = 4;
    LabItemAnim_Move();
    Frames(15);
    EXPECT_EQ(t->shown[0], 15);
    EXPECT_EQ(t->shown[1], 0);
    Frames(1);
    EXPECT_EQ(t->shown[0], 11);
    EXPECT_EQ(t->shown[1], 4);
    EXPECT_EQ(pair[1], 11) << "the source keeps what is left";
}

TEST_F(LabPcAnimations, MovingBoxContentsBetweenCartridgeAndSaveBefriendsAllButEggs) {
    LabMonBox* cart = CartridgeBox(0);
    LabMonBox* save = SaveBox(0);
    // The slots are noted beforehand, because the exchange moves the slot pointers from box to box
    // and the entries then name other creatures.
    LabMonSlot* cartFirst = cart->entries[0];
    LabMonSlot* egg = cart->entries[1];
    LabMonSlot* saved = save->entries[0];
    auto* t = Payload<LabBoxTransfer>();
    t->first = cart;
    t->second = save;
    t->firstRow = 0;
    t->secondRow = 0;
    t->secondPane = 1;
    LabBoxAnim_Start(10);
    Frames(30);
    EXPECT_EQ(save->count, 2);
    EXPECT_EQ(cart->count, 1);
    EXPECT_EQ(save->entries[0], cartFirst);
    EXPECT_EQ(cartFirst->box, save) << "the creatures belong to the box they moved into";
    EXPECT_EQ(saved->box, cart);
    // Friendship is set anew for creatures going either way, since both cross between the
    // cartridge and the game save.
    EXPECT_EQ(cartFirst->mon.friendship, LAB_TRANSFER_FRIENDSHIP);
    EXPECT_EQ(saved->mon.friendship, LAB_TRANSFER_FRIENDSHIP);
    EXPECT_EQ(egg->mon.friendship, 9) << "an egg keeps its hatch cycles";
    EXPECT_EQ(cart->changed, 1);
    EXPECT_EQ(save->changed, 1);
}

TEST_F(LabPcAnimations, AStatItemRollsItsNumberEvenWhenItStaysTheSame) {
    LabMonSlot* slot = Party()->entries[0];
    // At level 1 the stat is so small that the added stat experience is lost in rounding, which
    // gives the equal old and new values this test needs. The stats are recalculated because the
    // level was written by hand.
    slot->mon.level = 1;
    Mon_RecalcLevelAndStats(&slot->mon);
    const std::uint16_t defence = slot->mon.stats[1];
    std::uint8_t pair[2] = {28, 3};  // the defence item of the second numbering
    gLabItemStore->count2 = 1;
    std::memcpy(gLabItemStore->pairs2, pair, 2);
    gLabPcCurrentMon = slot;
    gLabPcItem = gLabItemStore->pairs2;
    gLabList.cursorY = 187;
    LabListAnim_StatItem();
    EXPECT_EQ(gLabListView, 1);
    // Defence has index 1 in stats but 2 in statExperience. The experience is already added here,
    // before a frame has run; the frames below just roll the number.
    EXPECT_EQ(slot->mon.statExperience[2], LAB_ITEM_STAT_STEP);
    EXPECT_EQ(sAnimCues, std::vector<std::int32_t>{99});
    const auto* t = static_cast<const LabStatTransfer*>(gLabTransition.target);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns[0], 3) << "defence is data column 3";
    EXPECT_EQ(t->oldValues[0], defence);
    EXPECT_EQ(t->newValues[0], t->oldValues[0]) << "equal old and new values";
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        // The numbers roll inside the cursor row's clip, which then returns to the list area.
        std::vector<DisplayCommand> scissors;
        for (const DisplayCommand& c : mFrame.Since(mFrame.Start())) {
            // A top byte of 0xED is the RDP's scissor command. The low 12 bits of each word hold y
            // in quarter pixels, so 187 is stored as 748 and the shift by 2 brings it back.
            if (c.w0 >> 24 == 0xED) {
                scissors.push_back(c);
            }
        }
        ASSERT_EQ(scissors.size(), 2u) << frame;
        EXPECT_EQ((scissors[0].w0 >> 2) & 0x3FF, 187u);
        EXPECT_EQ((scissors[0].w1 >> 2) & 0x3FF, 207u);
        EXPECT_EQ((scissors[1].w0 >> 2) & 0x3FF, 147u);
    }
    EXPECT_EQ(sAnimCues, (std::vector<std::int32_t>{99, 96}));
    EXPECT_EQ(gLabPcDialogDone, 1);
}

TEST_F(LabPcAnimations, ALevelItemRaisesTheLevelAndKeepsTheHpLost) {
    LabMonSlot* slot = Party()->entries[0];
    slot->mon.level = 10;
    // Experience is set to the start of level 10, so that it agrees with the level when the
    // creature is recalculated.
    slot->mon.experience = Mon_ExpForLevel(slot->mon.species, 10);
    Mon_RecalcLevelAndStats(&slot->mon);
    const std::uint8_t before = slot->mon.level;
    // Three points are missing. The maximum grows with the level, so the HP has to grow by the
    // same amount: 27 of 30, for example, would become 30 of 33.
    slot->mon.hp = static_cast<std::uint16_t>(slot->mon.maxHp - 3);
    gLabItemStore->count2 = 1;
    gLabItemStore->pairs2[0] = 32;  // the level item of the second numbering
    gLabItemStore->pairs2[1] = 1;
    gLabPcCurrentMon = slot;
    gLabPcItem = gLabItemStore->pairs2;
    // Cleared first, so that a timer set for an evolution or a new move would show in the check
    // below.
    gLabListItemTimer = 0;
    LabListAnim_StatItem();
    Frames(20);
    EXPECT_EQ(slot->mon.level, before + 1);
    EXPECT_EQ(slot->mon.hp, slot->mon.maxHp - 3);
    EXPECT_EQ(gLabListItemTimer, 0) << "no evolution and no move at the new level";
    EXPECT_EQ(gLabPcDialogDone, 1);
}

}  // namespace
}  // namespace KorvaneTest
