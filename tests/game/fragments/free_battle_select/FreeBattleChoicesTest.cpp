// The free battle selection's choices over the save on the fake flash: the arena list by progress
// bits, the remembered item's placement, the commit's bytes 84..89, the disabled items by
// connected controllers, the roulette's timing and the menus' A and B. Cues recorded.

#include "game/fragments/free_battle_select/FreeBattleSelect.h"

#include "../../GameFixtures.h"
#include "../../LoaderFixture.h"
#include "../../save/FakeFlash.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include "port/runtime/ControllerRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// The cue listener is a plain function without a context argument, so its record has to live
// outside the fixture.
std::vector<std::int32_t> gCues;
void RecordCue(std::int32_t cue) { gCues.push_back(cue); }

class FreeBattle : public LoaderTest {
  protected:
    // The resets come first, then the fake flash and the listener go in. The request pointer is
    // set last because it belongs to the state that FreeBattle_ResetForTests() resets.
    FreeBattle() {
        FreeBattle_ResetForTests();
        Pad_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        gCues.clear();
        Sound_SetCueListenerForTests(RecordCue);
        gFreeBattle.request = &mRequest;
    }
    // Unhooks the recorder and resets the selection, whose request pointer would otherwise outlive
    // the mRequest member it points to.
    ~FreeBattle() override {
        Sound_SetCueListenerForTests(nullptr);
        FreeBattle_ResetForTests();
        Pad_ResetForTests();
        Save_ResetForTests();
    }

    // Controllers 1..4 connected by the mask.
    void Connect(std::uint32_t mask) {
        for (std::int32_t p = 0; p < 4; ++p) {
            // A null status means that no controller is there. Bit 0 is the first port, so 0b0101
            // connects controllers 1 and 3; connected ports share one status object.
            PadStatePtrs[p]->status = (mask >> p & 1) != 0 ? &mStatus : nullptr;
        }
    }

    // Returns a copy, so the first list survives when the next build overwrites the same buffer.
    static std::vector<std::uint8_t> List(std::int32_t count) {
        return {gFreeBattle.arenaList, gFreeBattle.arenaList + count};
    }

    FakeFlash mFlash;
    FreeBattleChoice mRequest{};
    ContStatus mStatus{PORT_CONT_TYPE_PRESENT, 0, 0};
};

TEST_F(FreeBattle, TheArenaListHoldsTheFirstThreeSlotsAndThoseWhoseArenaIsOpen) {
    std::vector<std::uint8_t> before, after;
    RunOnGameThread([&] {
        // The bank is loaded before any list is built, since the list depends on the save's
        // progress bits.
        Save_EnsureBankLoaded(3);
        before = List(FreeBattle_BuildArenaList(gFreeBattle.arenaList));
        // Slot 6 is arena 0, slot 29 arena 29; arena 28 (slot 0) is listed whatever its bit.
        Save_SetProgressBit(0);
        Save_SetProgressBit(29);
        after = List(FreeBattle_BuildArenaList(gFreeBattle.arenaList));
    });
    // Has to stop the test on a shorter list, because the next line reads up to begin() + 3.
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(before.begin(), before.begin() + 3), (std::vector<std::uint8_t>{0, 1, 2}));
    // Built from the earlier list and not from fixed numbers, so only the two newly opened slots
    // are judged, wherever sorting puts them.
    std::vector<std::uint8_t> expected = before;
    expected.push_back(6);
    expected.push_back(29);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected) << "in slot order";
    // The entry after the last slot is 255, which marks the end of the list.
    EXPECT_EQ(gFreeBattle.arenaList[after.size()], 255);
}

// The list's first visible item and the cursor row that show an item; one past the list (a
// save reset since) starts on the random item.
TEST_F(FreeBattle, TheRememberedItemIsPlacedOnScreenOrForgotten) {
    struct Case {
        std::int32_t count, item;
        std::uint8_t top, row;
    };
    // The item shown is top + row - 1, with item 0 the random one. Item 15 of 20 gives 11 + 5 - 1;
    // item 20 gives 11 + 10 - 1, the last of ten visible rows. Item 12 in a list of 3, and -1,
    // fall back to top 0, row 1.
    for (const Case c : {Case{3, 0, 0, 1}, Case{3, 3, 0, 4}, Case{20, 15, 11, 5}, Case{20, 2, 0, 3},
                         Case{20, 20, 11, 10}, Case{3, 12, 0, 1}, Case{3, -1, 0, 1}}) {
        gFreeBattle.arenaCount = c.count;
        FreeBattle_PlaceItem(&gFreeBattle, c.item);
        EXPECT_EQ(gFreeBattle.values[7], c.top) << c.count << " " << c.item;
        EXPECT_EQ(gFreeBattle.values[4], c.row) << c.count << " " << c.item;
    }
}

TEST_F(FreeBattle, TheCommitWritesThePlayersStyleArenaAndResumeState) {
    struct Case {
        std::uint8_t s5, s6;
        std::uint8_t players[3];
        bool teams;
    };
    // The opponent's choice s5 gives player s5 - 1 when above 1, so 4 gives 3. The extra players'
    // choice s6 names one player up to 4 (3 gives 2) and a pair from 5 on: 5 is 1 and 2, 6 is 1
    // and 3, 7 is 2 and 3.
    const Case cases[] = {
        {1, 1, {254, 255, 254}, false}, {2, 1, {1, 255, 254}, true},  {1, 3, {254, 2, 254}, false},
        {1, 5, {254, 1, 2}, true},      {4, 6, {3, 1, 3}, true},       {3, 7, {2, 2, 3}, true},
    };
    gFreeBattle.arenaCount = 4;
    const std::uint8_t list[4] = {0, 1, 2, 7};
    std::copy(std::begin(list), std::end(list), gFreeBattle.arenaList);
    for (const Case& c : cases) {
        // Row 5 with a top of 0 is item 4. Item 0 is the random one, so this is the fourth arena
        // of the list, slot 7.
        const std::uint8_t values[8] = {1, 0, 4, 0, 5, c.s5, c.s6, 0};
        std::copy(std::begin(values), std::end(values), gFreeBattle.values);
        // 8 is the roulette's state. It must not be stored as it is, or the next visit would
        // resume in the middle of a spin.
        gFreeBattle.screen.requested = 8;
        FreeBattle_Commit(&gFreeBattle, 0);
        EXPECT_EQ(mRequest.players[0], 0);
        EXPECT_EQ(mRequest.players[1], c.players[0]) << int{c.s5} << " " << int{c.s6};
        EXPECT_EQ(mRequest.players[2], c.players[1]) << int{c.s5} << " " << int{c.s6};
        EXPECT_EQ(mRequest.players[3], c.players[2]) << int{c.s5} << " " << int{c.s6};
        EXPECT_EQ(mRequest.byte89 & 0x80, c.teams ? 0x80 : 0);
        // Style 1 gives 2; row 5 of an unscrolled list is entry 3, slot 7, arena 1.
        EXPECT_EQ(mRequest.word88, 2 << 1 | 1 << 3);
        EXPECT_EQ(mRequest.flag, 7) << "the roulette resumes on the list";
        // All eight menu values are kept in the request as they were, so a later visit can restore
        // the cursors.
        EXPECT_EQ(std::vector<std::uint8_t>(mRequest.values, mRequest.values + 8),
                  std::vector<std::uint8_t>(values, values + 8));
    }
    // The second argument ends up in bit 0 of word88: 0 for a confirmed selection, 1 for a
    // cancelled one.
    FreeBattle_Commit(&gFreeBattle, 1);
    EXPECT_EQ(mRequest.word88 & 1, 1);
    EXPECT_EQ(gFreeBattle.done, 1);
}

TEST_F(FreeBattle, AbsentControllersDisableTheirOpponentAndExtraPlayerItems) {
    // Menu items count from 1 but mask bits from 0, so I(3) is bit 2. A set bit disables its item.
    constexpr auto I = [](std::int32_t n) { return 1u << (n - 1); };
    struct Case {
        std::uint32_t connected;
        std::uint32_t opponent, extra;
    };
    // Extra items 2 to 4 are single controllers and 5 to 7 the pairs 2+3, 2+4 and 3+4. A pair is
    // off when either controller is missing: with 0b0101 only controller 3 can join, so 2, 4 and
    // all three pairs are off.
    const Case cases[] = {
        {0b0001, I(2) | I(3) | I(4), I(2) | I(3) | I(4) | I(5) | I(6) | I(7)},
        {0b0011, I(3) | I(4), I(3) | I(4) | I(5) | I(6) | I(7)},
        {0b1111, 0, 0},
        {0b1110, I(1) | I(2) | I(3) | I(4), 0},
        {0b0101, I(2) | I(4), I(2) | I(4) | I(5) | I(6) | I(7)},
    };
    for (const Case& c : cases) {
        Connect(c.connected);
        FreeBattle_UpdateMasks(&gFreeBattle);
        EXPECT_EQ(gFreeBattle.masks[FREE_MASK_OPPONENT], c.opponent) << c.connected;
        EXPECT_EQ(gFreeBattle.masks[FREE_MASK_EXTRA], c.extra) << c.connected;
    }
    // Once the opponent is chosen, its controller is no extra player's.
    Connect(0b1111);
    gFreeBattle.screen.target = 3;
    gFreeBattle.screen.drawn = 2;
    gFreeBattle.values[5] = 3;
    FreeBattle_UpdateMasks(&gFreeBattle);
    // Once chosen, the opponent's item is the only one left enabled in its own menu.
    EXPECT_EQ(gFreeBattle.masks[FREE_MASK_OPPONENT], ~I(3));
    // Controller 3 is taken, so its single item and the pairs with it, 5 and 7, are off. Item 6,
    // the pair 2+4, stays open.
    EXPECT_EQ(gFreeBattle.masks[FREE_MASK_EXTRA], I(3) | I(5) | I(7));
    // A fresh save: the random item and three arenas; the other six rows are off.
    gFreeBattle.arenaCount = 3;
    FreeBattle_UpdateMasks(&gFreeBattle);
    // Items 1 to 4 use bits 0 to 3, so each bit from 4 upwards is set.
    EXPECT_EQ(gFreeBattle.masks[FREE_MASK_ARENA], ~0u << 4);
    gFreeBattle.registeredCount = 0;
    EXPECT_EQ(gFreeBattle.masks[FREE_MASK_REGISTERED], ~0u << 1) << "the first item stays";
}

// Nine jumps with cue 1 on frames 2, 4, ..., 18; the commit with cue 141 on frame 30.
TEST_F(FreeBattle, TheRouletteJumpsNineTimesAndCommitsOnTheThirtiethFrame) {
    gFreeBattle.arenaCount = 20;
    // Row 1 of an unscrolled list is the random item; choosing it in state 7 leads to the
    // roulette's state 8 instead of a commit.
    gFreeBattle.values[4] = 1;
    gFreeBattle.screen.drawn = 7;
    gFreeBattle.screen.requested = 7;
    FreeBattle_OnMenuChoice(&gFreeBattle.screen, 1);
    EXPECT_EQ(gFreeBattle.screen.requested, 8);
    EXPECT_EQ(gCues, std::vector<std::int32_t>{2});
    std::vector<std::pair<std::int32_t, std::int32_t>> cues;
    // Frames count from 1 to match the expected list. The bound of 40 keeps a roulette that never
    // commits from hanging the test.
    for (std::int32_t frame = 1; frame <= 40 && gFreeBattle.done == 0; ++frame) {
        // Emptied on each frame so that every cue can be paired with the frame it was played on.
        gCues.clear();
        FreeBattle_StepRoulette(&gFreeBattle);
        for (const std::int32_t cue : gCues) cues.emplace_back(frame, cue);
        const std::int32_t item = gFreeBattle.values[7] + gFreeBattle.values[4] - 1;
        // The first jump comes on frame 2. Until then the cursor is still on the random item,
        // which is item 0 and no arena.
        if (frame >= 2) {
            EXPECT_TRUE(item >= 1 && item <= 20) << item << " names an arena";
        }
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::int32_t frame = 2; frame <= 18; frame += 2) expected.emplace_back(frame, 1);
    expected.emplace_back(30, 141);
    EXPECT_EQ(cues, expected);
    EXPECT_EQ(mRequest.flag, 7);
}

TEST_F(FreeBattle, EachMenuLeadsOnOrBackWithItsCue) {
    struct Case {
        std::uint8_t state;
        std::int32_t value;
        std::uint8_t requested;
        std::int32_t cue;
    };
    // Each row holds the state, the chosen value, the state requested next and the cue. A value of
    // -1 is B; from state 4 it returns to 2, not to 3, since state 3 is only visited on the way
    // for some choices.
    const Case cases[] = {{1, 1, 2, 2},   {2, 1, 3, 2},  {2, 3, 4, 2},  {2, -1, 1, 3}, {3, 2, 4, 144},
                          {3, -1, 2, 3},  {4, 3, 7, 140}, {4, 5, 5, 140}, {4, 6, 6, 140}, {4, -1, 2, 3},
                          {5, 9, 7, 141}, {5, -1, 4, 3},  {6, 2, 7, 144}, {6, 3, 99, 5}, {7, -1, 4, 3}};
    // With two registered sets, choice 2 of state 6 is accepted and choice 3 is refused with cue
    // 5.
    gFreeBattle.registeredCount = 2;
    for (const Case& c : cases) {
        gCues.clear();
        gFreeBattle.screen.drawn = c.state;
        // 99 is no menu's state, so finding it afterwards shows that the choice requested nothing.
        gFreeBattle.screen.requested = 99;
        FreeBattle_OnMenuChoice(&gFreeBattle.screen, c.value);
        EXPECT_EQ(gFreeBattle.screen.requested, c.requested) << int{c.state} << " " << c.value;
        EXPECT_EQ(gCues, std::vector<std::int32_t>{c.cue}) << int{c.state} << " " << c.value;
    }
    // None of the table's choices may finish the selection. Only B at the first menu, tried next,
    // does so here, and it commits as cancelled.
    EXPECT_EQ(gFreeBattle.done, 0);
    gFreeBattle.screen.drawn = 1;
    FreeBattle_OnMenuChoice(&gFreeBattle.screen, -1);
    EXPECT_EQ(mRequest.word88 & 1, 1) << "cancelled";
    EXPECT_EQ(mRequest.flag, 0) << "the next visit starts at the first menu";
    EXPECT_EQ(gFreeBattle.done, 1);
}

} // namespace
} // namespace KorvaneTest
