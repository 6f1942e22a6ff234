// The event selection's pieces: the side status, the party check's rules, the result and the
// cursor it restores, the options' bounds and skipped rows, the panels' eased displacements with
// one cue a side a frame, the message bar's fade, and full and partial frames. Cues recorded.

#include "game/fragments/event_select/EventSelect.h"

#include "../../GameFixtures.h"
#include "../../LoaderFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Cues are collected here through a listener the fixture installs, so a test can compare the whole
// sequence of sounds with the one it expects. Some tests call the rule functions directly with
// plain values; the others set up the global screen or panel state and then call the input
// handler, the update or the draw. That state outlives a single call, so the fixture resets it
// before and after a test, and a test empties the cue list itself where it wants to count from a
// certain point.
std::vector<std::int32_t> gCues;
void RecordCue(std::int32_t cue) { gCues.push_back(cue); }

class EventSelect : public LoaderTest {
  protected:
    EventSelect() {
        EventSelect_ResetForTests();
        Pad_ResetForTests();
        gCues.clear();
        Sound_SetCueListenerForTests(RecordCue);
    }
    ~EventSelect() override {
        // The listener goes first, so that nothing the resets below do can still reach the
        // recorder.
        Sound_SetCueListenerForTests(nullptr);
        EventSelect_ResetForTests();
        Pad_ResetForTests();
    }

    // Overwrites the first controller's state with one frame of input. A pressed button also
    // counts as repeated and held, and the second argument adds buttons that are only held. The
    // state stays until the next call, so the tests call this again before each input step.
    static void Pad(std::uint16_t pressed, std::uint16_t held = 0) {
        PadStatePtrs[0]->pressed = pressed;
        PadStatePtrs[0]->repeated = pressed;
        PadStatePtrs[0]->held = static_cast<std::uint16_t>(held | pressed);
    }
};

TEST_F(EventSelect, ASideIsReadyOnlyWithALoadedCartridgeAndAFullParty) {
    struct Case {
        std::int32_t gameId, loadState, party, connected, status;
    };
    // The last two cases differ only in the connection and both give 4, so load state 2 decides
    // the status alone. With game 5 loaded, six members give 0 and five give 5.
    for (const Case c : {Case{5, 0, 6, 1, 0}, Case{5, 0, 5, 1, 5}, Case{2, 1, 6, 1, 3}, Case{0, 0, 0, 1, 1},
                         Case{0, 1, 0, 0, 2}, Case{0, 2, 0, 1, 4}, Case{0, 2, 0, 0, 4}}) {
        EXPECT_EQ(EventSelect_SideStatus(c.gameId, c.loadState, c.party, c.connected), c.status)
            << c.gameId << " " << c.loadState << " " << c.party << " " << c.connected;
    }
}

// The record starts zeroed, so its flags and other fields stay 0 and only the three values given
// here can trip a rule.
MonRecord Member(std::uint8_t species, std::uint8_t level, std::uint8_t item = 0) {
    MonRecord m{};
    m.species = species;
    m.level = level;
    m.heldItem = item;
    return m;
}

TEST_F(EventSelect, ThePartyCheckMarksSpeciesLevelsDuplicatesItemsAndTheLevelSum) {
    BattleRules open{};
    // With every bit set no species is barred, so the table below tests the other rules on their
    // own.
    std::memset(open.allowedSpecies, 0xFF, sizeof open.allowedSpecies);
    open.minLevel = 1;
    open.maxLevel = 100;
    // The first flag turns the item check on; the other two lift the ban on shared items and on
    // shared species.
    constexpr std::uint32_t kItems = 1u << 26, kSameItem = 1u << 29, kSameSpecies = 1u << 30;
    struct Case {
        const char* what;
        std::vector<MonRecord> members;
        std::uint32_t flags;
        // A cap of 0 leaves the sum unchecked: the distinct party's three levels add up to 150 and
        // still pass.
        std::uint16_t cap;
        // One mask for each member: 2 for a level out of range, 4 for a repeated species, 8 for a
        // shared item. Each member of a clashing pair is marked, not just the second.
        std::vector<std::int16_t> bits;
        std::int16_t levelSum;
    };
    // The level sum takes the three lowest members: of 60, 50, 55 and 50 it is 50 + 50 + 55 = 155,
    // so a cap of 155 passes and 154 does not. An empty party counts as exactly 2997, three times
    // 999, and so fails a cap of 2996.
    const Case cases[] = {
        {"distinct", {Member(1, 50), Member(2, 50), Member(3, 50)}, 0, 0, {0, 0, 0}, 0},
        {"duplicates", {Member(5, 50), Member(6, 50), Member(5, 50)}, 0, 0, {4, 0, 4}, 0},
        {"duplicates allowed", {Member(5, 50), Member(5, 50)}, kSameSpecies, 0, {0, 0}, 0},
        {"same useful item", {Member(1, 50, 78), Member(2, 50, 78)}, kItems, 0, {8, 8}, 0},
        {"same item allowed", {Member(1, 50, 78), Member(2, 50, 78)}, kItems | kSameItem, 0, {0, 0}, 0},
        {"items unchecked", {Member(1, 50, 78), Member(2, 50, 78)}, 0, 0, {0, 0}, 0},
        {"same useless item", {Member(1, 50, 91), Member(2, 50, 91)}, kItems, 0, {0, 0}, 0},
        {"three lowest within", {Member(1, 60), Member(2, 50), Member(3, 55), Member(4, 50)}, 0, 155, {0, 0, 0, 0}, 0},
        {"three lowest over", {Member(1, 60), Member(2, 50), Member(3, 55), Member(4, 50)}, 0, 154, {0, 0, 0, 0}, 1},
        {"none within", {}, 0, 2997, {}, 0},
        {"none over", {}, 0, 2996, {}, 1},
        {"level out of range", {Member(1, 0), Member(2, 101)}, 0, 0, {2, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleRules rules = open;
        rules.flags = c.flags;
        rules.levelSumCap = c.cap;
        std::int16_t bits[MATCH_TEAM_SIZE];
        // Starts at a value that no case expects, so the check has to write the sum's verdict even
        // when it is 0.
        std::int16_t levelSum = -1;
        const std::int32_t passed =
            EventSelect_CheckParty(bits, &levelSum, &rules, static_cast<std::int32_t>(c.members.size()), c.members.data());
        // Only the entries of real members are compared, since the array is not initialised and
        // nothing is expected past the party's size.
        EXPECT_EQ(std::vector<std::int16_t>(bits, bits + c.members.size()), c.bits);
        EXPECT_EQ(levelSum, c.levelSum);
        // The return value must be 1 just when no member is marked and the sum is within its cap.
        // A party over the cap fails although all its members' masks are 0.
        const bool clean = levelSum == 0 && std::all_of(c.bits.begin(), c.bits.end(), [](std::int16_t b) { return b == 0; });
        EXPECT_EQ(passed, clean ? 1 : 0);
    }
    // A species the rules leave out, or a member marked as an egg.
    BattleRules few = open;
    std::memset(few.allowedSpecies, 0, sizeof few.allowedSpecies);
    few.allowedSpecies[0] = 0x80;
    MonRecord members[2] = {Member(1, 50), Member(1, 50)};
    // The egg flag and the barred species are expected to give the same mask, 1, so a caller
    // cannot tell the two apart from it.
    members[0].flags = 1;
    members[1].species = 2;
    std::int16_t bits[MATCH_TEAM_SIZE], levelSum = 0;
    EXPECT_EQ(EventSelect_CheckParty(bits, &levelSum, &few, 2, members), 0);
    EXPECT_EQ(bits[0], 1);
    EXPECT_EQ(bits[1], 1);
    EXPECT_EQ(EventSelect_CheckParty(bits, &levelSum, nullptr, 2, members), 1) << "no rules, no check";
}

TEST_F(EventSelect, TheResultPacksTheEventAndItsChoiceAndRestoresTheCursor) {
    struct Case {
        std::int32_t cell, levelClass, registered;
        std::uint32_t result;
        std::int32_t cursor;
    };
    // The upper half holds the cell plus one, which leaves 0 for no choice. The lower half is used
    // by two cells only: cell 3 stores the level class, so class 2 gives 4 << 16 | 2, and cell 4
    // stores the registered value. Restoring ignores the lower half and takes one off the upper.
    for (const Case c : {Case{0, 3, 3, 1u << 16, 0}, Case{1, 0, 0, 2u << 16, 1}, Case{2, 0, 0, 3u << 16, 2},
                         Case{3, 2, 5, 4u << 16 | 2, 3}, Case{4, 1, 3, 5u << 16 | 3, 4}, Case{-1, 2, 2, 0, 0}}) {
        EXPECT_EQ(EventSelect_PackResult(c.cell, c.levelClass, c.registered), c.result) << c.cell;
        EXPECT_EQ(EventSelect_CursorFromResult(c.result), c.cursor) << c.cell;
    }
    EXPECT_EQ(EventSelect_CursorFromResult(0x10000u), 0) << "the first visit";
    // This would be cell 5, one past the last, so the cursor falls back to the first cell.
    EXPECT_EQ(EventSelect_CursorFromResult(6u << 16), 0);
}

// Up and down skip the rows the switch turns off; B restores what the options held, row 3 keeps it.
TEST_F(EventSelect, OptionsStayInBoundsSkipDisabledRowsAndBRestores) {
    EventRecord request{};
    request.battleMinutes = 30;
    request.commandSeconds = 30;
    // The input handler is called without the screen's update, so the test fills in what it reads:
    // the request to edit, the state, the saved values and the enabled rows.
    EventSelectScreen& s = gEventSelect;
    s.request = &request;
    s.state = EVENT_STATE_OPTIONS;
    s.savedOptions[1] = s.savedOptions[2] = 30;
    s.rowEnabled[0] = s.rowEnabled[3] = 1;
    Pad(PAD_BUTTON_D_DOWN);
    EventSelect_OptionsInput();
    EXPECT_EQ(s.optionRow, 3) << "rows 1 and 2 are off with the switch";
    Pad(PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT);
    s.optionRow = 0;
    EventSelect_OptionsInput();
    EXPECT_EQ(s.optionRow, 0) << "ignored while left or right is held";
    // On row 0, A flips the switch. That also turns rows 1 and 2 on, which is why the next press
    // of down stops at row 1 instead of 3.
    Pad(PAD_BUTTON_A);
    EventSelect_OptionsInput();
    EXPECT_EQ(request.timeLimitsOn, 1);
    Pad(PAD_BUTTON_D_DOWN);
    EventSelect_OptionsInput();
    EXPECT_EQ(s.optionRow, 1);
    gCues.clear();
    // From 30 to 90 takes twelve steps of 5; the other eight presses meet the upper bound and must
    // stay silent.
    for (int i = 0; i < 20; ++i) {
        Pad(PAD_BUTTON_D_RIGHT);
        EventSelect_OptionsInput();
    }
    EXPECT_EQ(request.battleMinutes, 90);
    EXPECT_EQ(gCues, std::vector<std::int32_t>(12, 19)) << "a cue for each change only";
    s.optionRow = 2;
    // More presses than needed, so the value must stop at its lower bound of 10.
    for (int i = 0; i < 10; ++i) {
        Pad(PAD_BUTTON_D_LEFT);
        EventSelect_OptionsInput();
    }
    EXPECT_EQ(request.commandSeconds, 10);
    Pad(PAD_BUTTON_B);
    EventSelect_OptionsInput();
    EXPECT_EQ(request.timeLimitsOn, 0);
    EXPECT_EQ(request.battleMinutes, 30);
    EXPECT_EQ(request.commandSeconds, 30);
    EXPECT_EQ(s.state, EVENT_STATE_ARRIVING) << "the grid returns";
}

// This constructor runs after the base's reset, so the frame counts and the panels built here
// survive it. Short counts keep the expected values easy to work out.
class EventPanels : public EventSelect {
  protected:
    EventPanels() {
        gEventSelectData.enterFrames = 10;
        gEventSelectData.leaveFrames = 4;
        gEventSelectData.fadeFrames = 4;
        RunOnGameThread([] {
            gEventPanels.active = 1;
            EventSelect_BuildPanels();
        });
    }
    static void Frame() { EventSelect_Update(); }
};

TEST_F(EventPanels, EnteringEasesInLeavingRestartsOnlyFromAwayAndEachSideCuesOnceAFrame) {
    EventPanel* cell = gEventPanels.cells[0];
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(EventPanel_Find(EVENT_PANEL_CELL, 0), cell);
    EXPECT_EQ(cell->offset.x, 640) << "built away";
    // The second argument picks the side: 0 enters from +640 with cue 166, and 1 from -640 with
    // cue 165.
    EventPanel_StartEnter(cell, 0);
    std::vector<std::int16_t> xs;
    for (int f = 0; f < 10; ++f) {
        Frame();
        xs.push_back(cell->offset.x);
    }
    // Ten frames share the 640 pixels evenly, 64 a frame, and the last one lands exactly on 0.
    EXPECT_EQ(xs, (std::vector<std::int16_t>{576, 512, 448, 384, 320, 256, 192, 128, 64, 0}));
    EXPECT_EQ(cell->state, EVENT_SHOWN);
    EXPECT_EQ(gCues, std::vector<std::int32_t>{166});
    EventPanel* other = gEventPanels.cells[1];
    EventPanel_StartEnter(other, 0);
    for (int f = 0; f < 10; ++f) Frame();
    gCues.clear();
    // Both leave to the left in one frame: one cue.
    EventPanel_StartLeave(cell, 0);
    EventPanel_StartLeave(other, 0);
    EXPECT_EQ(gCues, std::vector<std::int32_t>{167});
    // An enter only takes hold once the panel is fully away, so this call must leave the running
    // departure as it is.
    EventPanel_StartEnter(cell, 0);
    EXPECT_EQ(cell->state, EVENT_LEAVING) << "no restart while leaving";
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(cell->state, EVENT_AWAY);
    EXPECT_EQ(cell->offset.x, 640) << "back at its entry";
    gCues.clear();
    EventPanel_StartEnter(cell, 1);
    EXPECT_EQ(cell->offset.x, -640) << "the return comes from the other side";
    EXPECT_EQ(gCues, std::vector<std::int32_t>{165});
    EventPanel_StartEnter(EventPanel_Find(EVENT_PANEL_MESSAGE, 0), 0);
    EXPECT_EQ(gCues, std::vector<std::int32_t>{165}) << "vertical moves are silent";
}

TEST_F(EventPanels, TheMessageBarFadesToTheCursorsEvent) {
    EventPanel* bar = EventPanel_Find(EVENT_PANEL_MESSAGE, 0);
    ASSERT_NE(bar, nullptr);
    // One frame passes with the old cursor, so the fade measured below begins with the cursor's
    // move.
    Frame();
    gEventSelect.cursor = 2;
    std::vector<std::int16_t> alphas;
    for (int f = 0; f < 4; ++f) {
        Frame();
        alphas.push_back(bar->data.message.fadeAlpha);
    }
    // The alpha is 255 * frame / 4 rounded down: 63, 127, 191. On the fourth frame the new event
    // takes over and the alpha drops back to 0 instead of reaching 255.
    EXPECT_EQ(alphas, (std::vector<std::int16_t>{63, 127, 191, 0}));
    EXPECT_EQ(bar->data.message.shownEvent, 2);
    EXPECT_EQ(bar->data.message.fading, 0);
}

// "FULL" repaints while it has frames; then only the boxes of the panels on screen are marked,
// each its present box grown by 2 and 5 pixels.
TEST_F(EventPanels, FullFramesWhileTheScreenChangesThenPartialOnes) {
    std::vector<DisplayCommand> list(1 << 15);
    // Drawing writes through this global cursor, so it is put back at the end, before it could
    // point into the test's own list after that is gone.
    DisplayCommand* saved = gDlCursor;
    EventPanel* cell = gEventPanels.cells[1];
    // Only cell 1 is brought in; cell 0 stays away for the last check.
    EventPanel_StartEnter(cell, 0);
    for (int f = 0; f < 10; ++f) Frame();
    ASSERT_EQ(gEventPanels.regions[0].id, 0x46554C4Cu);
    const auto draw = [&] {
        // Each draw starts again at the head of the list, so repeated draws do not add up.
        gDlCursor = list.data();
        EventSelect_Draw();
    };
    RunOnGameThread([&] {
        draw();
        EXPECT_EQ(gEventPanels.regions[0].frames, -1) << "every frame";
        EXPECT_EQ(gEventPanels.regions[cell->region].frames, 0) << "covered by the full repaint";
        // Replaces the endless -1 with a count that each draw lowers by one. The draw that takes
        // it to 0 already marks the single boxes.
        EventRedraw_SetFull(2);
        draw();
        EXPECT_EQ(gEventPanels.regions[0].frames, 1);
        draw();
        EXPECT_EQ(gEventPanels.regions[0].frames, 0);
        const RedrawRegion& r = gEventPanels.regions[cell->region];
        EXPECT_EQ(r.frames, -1);
        EXPECT_EQ(r.x0, 251 - 2);
        EXPECT_EQ(r.y0, 82 - 2);
        EXPECT_EQ(r.x1, 251 + 141 + 5);
        EXPECT_EQ(r.y1, 82 + 130 + 5);
        EXPECT_EQ(gEventPanels.regions[gEventPanels.cells[0]->region].frames, 0) << "a panel away is not marked";
    });
    gDlCursor = saved;
}

} // namespace
} // namespace KorvaneTest
