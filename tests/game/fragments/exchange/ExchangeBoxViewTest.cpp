// The exchange box view: the record and party rules, the pick refusals on either side, the
// cursor's wrap-around, the paging between the boxes that hold creatures (wrapping at both ends,
// or refused when there are none), and the language's layout.

#include "ExchangeButtons.h"

#include "../lab_library/LabFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Language.h"
#include "game/core/Pools.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeBoxView.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace ExchangeButtons;
// Tests the exchange box view by filling the global exchange sides, opening the view on one of
// them and feeding it single button presses. Box 0 of a side is its party and the higher boxes are
// storage. The rule functions for records and stranded parties are called directly on the same
// data; the view is then checked to apply them on A, along with cursor movement, paging, layout
// and cell colours. Results show up as view fields, sound cues, an open message panel or drawn
// commands.
constexpr std::uint16_t kL = 0x0020, kR = 0x0010;

// The defaults make a record that passes every pick rule: a valid first move, some HP, no egg flag
// and no item. Each test then spoils just the one property it is about.
MonRecord Mon(std::uint8_t species, std::uint8_t flags = 0, std::uint16_t hp = 20, std::uint8_t item = 0) {
    MonRecord m{};
    m.species = species;
    m.moves[0] = 33;
    m.flags = flags;
    m.hp = hp;
    m.heldItem = item;
    m.level = 12;
    return m;
}

// Records past the new count keep whatever an earlier call put there; only the count hides them.
void SetBox(std::int32_t side, std::int32_t slot, const std::vector<MonRecord>& mons) {
    ExchangeBox& box = gExchangeSides[side].boxes[slot];
    box.count = static_cast<std::uint8_t>(mons.size());
    for (std::size_t i = 0; i < mons.size(); ++i) box.mons[i] = mons[i];
}

class ExchangeBoxViewTest : public LabTest {
  protected:
    ExchangeBoxViewTest() {
        gSystemPool = Pool_Create(0x4000, 0);
        LabLib_InitWidgets();
        gExchange = ExchangeFlow{};
        // The sides sit in ports 0 and 2, so code that confuses a side with its port reads the
        // wrong slot.
        gExchange.sidePorts[0] = 0;
        gExchange.sidePorts[1] = 2;
        for (ExchangeSide& s : gExchangeSides) s = ExchangeSide{};
        gCartlinkSlots[0].gameId = 5;
        gCartlinkSlots[2].gameId = 6;
    }
    ~ExchangeBoxViewTest() override {
        // Closing is done only while a view exists, which also covers a test that stopped before
        // its own close.
        if (gExchangeBoxView != nullptr) Exchange_BoxViewClosed();
        for (CartlinkSlot& s : gCartlinkSlots) s = CartlinkSlot{};
        Exchange_ResetForTests();
        MsgPanel_ResetForTests();
    }
    // The view of the side opened, the boxes the test's own, the parts that never change drawn.
    ExchangeBoxView& Open(std::int32_t side) {
        Exchange_OpenBoxView(side, gExchange.sidePorts[side]);
        // The updates let the window finish opening before the test sends any input.
        for (int i = 0; i < 20; ++i) LabLib_UpdateWidgets();
        ExchangeBoxView& v = *gExchangeBoxView;
        v.boxStatic = v.headerStatic = 0;
        if (v.box != nullptr) v.box->updateOn = 1;
        // Cues from the opening are dropped so that a test sees only those it causes.
        TakeCues();
        return v;
    }
    // Input goes straight to the view, with no widget update, so one press is exactly one input
    // step.
    static void Press(std::uint16_t buttons) {
        Hold(buttons);
        Exchange_BoxViewInput();
        Hold(0);
    }
    SyntheticSineTable mSines;
};

TEST_F(ExchangeBoxViewTest, InvalidRecords) {
    struct Case {
        std::uint8_t species;
        std::uint8_t moves[4];
        bool invalid;
    };
    // Moves are checked up to the first empty slot: {33, 0, 165, 0} passes because the 165 lies
    // behind a 0, while {33, 40, 255, 0} fails on its third move. A record whose first slot is
    // empty is invalid too.
    const Case cases[] = {
        {25, {33, 0, 0, 0}, false},   {252, {33, 0, 0, 0}, true},  {25, {0, 0, 0, 0}, true},
        {25, {165, 0, 0, 0}, true},   {25, {33, 252, 0, 0}, true}, {25, {33, 40, 255, 0}, true},
        {25, {33, 0, 165, 0}, false}, {25, {33, 40, 50, 60}, false},
    };
    for (const Case& c : cases) {
        MonRecord m{};
        m.species = c.species;
        for (int i = 0; i < 4; ++i) m.moves[i] = c.moves[i];
        EXPECT_EQ(Exchange_IsInvalidRecord(&m) != 0, c.invalid)
            << int(c.species) << " " << int(c.moves[0]) << " " << int(c.moves[1]) << " " << int(c.moves[2]);
    }
}

TEST_F(ExchangeBoxViewTest, APartyMustKeepAnAbleCreatureOnBothSides) {
    const MonRecord able = Mon(25), egg = Mon(25, 1), fainted = Mon(25, 0, 0);
    struct Case {
        const char* name;
        std::vector<MonRecord> party0, party1;
        std::uint8_t box0, index0, box1, index1;
        bool strands;
    };
    // A picked party member is replaced by what the other side gives, and the party is then
    // searched for a creature that is neither an egg nor fainted. In the second case side 1 loses
    // its able one and is left with an egg and a fainted one. Two box picks leave the parties
    // untouched and pass even with only eggs, but once side 0 gives from its party, side 1's
    // egg-only party counts as stranded.
    const Case cases[] = {
        {"both from boxes", {egg}, {egg}, 1, 0, 2, 0, false},
        {"side 1 gives its last able one for an egg", {able, egg}, {able, fainted}, 0, 1, 0, 0, true},
        {"side 0 gives its last able one for a fainted one", {able, egg}, {fainted, able}, 0, 0, 0, 0, true},
        {"side 0 gives its last able one for a box creature", {able}, {able}, 0, 0, 1, 0, false},
        {"side 1's party of eggs, side 1 giving from a box", {able, able}, {egg}, 0, 0, 2, 0, true},
        {"an able one stays on each side", {able, able}, {able, able}, 0, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBox(0, 0, c.party0);
        SetBox(1, 0, c.party1);
        // The box creatures are all able, so one of them arriving in a party is enough to keep it
        // going.
        SetBox(0, 1, {Mon(7)});
        SetBox(1, 1, {Mon(8)});
        SetBox(1, 2, {Mon(9)});
        gExchangeSides[0].pickedBox = c.box0;
        gExchangeSides[0].pickedIndex = c.index0;
        gExchangeSides[1].pickedBox = c.box1;
        gExchangeSides[1].pickedIndex = c.index1;
        EXPECT_EQ(Exchange_WouldStrandParty() != 0, c.strands);
    }
}

TEST_F(ExchangeBoxViewTest, PickRulesInOrder) {
    struct Case {
        const char* name;
        std::int32_t side;
        MonRecord mon;
        std::uint8_t side0Box;
        bool refused;
        std::int32_t cue;
    };
    MonRecord invalid = Mon(252);
    // Cue 0 means that the cue is not checked. In the mail case side 0 gives an able box creature,
    // so side 1 would not be stranded and only the mail can cause the refusal.
    const Case cases[] = {
        {"an empty cell", 1, Mon(0), 0, false, 5},
        {"an invalid record", 0, invalid, 0, true, 0},
        {"mail into side 0's box", 1, Mon(25, 0, 20, 0xB5), 1, true, 0},
        {"a stranded party", 1, Mon(25), 0, true, 0},
        {"a good pick", 0, Mon(25), 0, false, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgPanel_ResetForTests();
        LabLib_InitWidgets();
        for (ExchangeSide& s : gExchangeSides) s = ExchangeSide{};
        // The boxes are filled after the opening, so the checks made while opening see empty sides
        // and raise no panel of their own.
        ExchangeBoxView& v = Open(c.side);
        // Side 0 gave a party egg or a box creature; side 1's only able party member is the pick.
        SetBox(0, 0, {Mon(1, 1), Mon(2)});
        SetBox(0, 1, {Mon(3)});
        gExchangeSides[0].pickedBox = c.side0Box;
        gExchangeSides[0].pickedIndex = 0;
        if (c.mon.species != 0) {
            // The second member is an egg. With side 0's egg arriving for the pick, side 1 would
            // hold two eggs, which is the stranded case.
            SetBox(c.side, 0, {c.mon, Mon(4, 1)});
        }
        Press(kA);
        if (c.refused) {
            EXPECT_NE(gMsgPanel, nullptr);
        } else {
            EXPECT_EQ(gMsgPanel, nullptr);
        }
        if (c.cue != 0) {
            EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{c.cue});
        }
        if (c.cue == 144) {
            EXPECT_EQ(v.inputOn, 0) << "the info panel has the input";
        }
        Exchange_BoxViewClosed();
    }
}

TEST_F(ExchangeBoxViewTest, TheCursorWrapsOnBothAxes) {
    ExchangeBoxView& v = Open(0);
    // From row 0 and column 0, up leads to row 4 and left to column 5, and the opposite moves lead
    // back to 0. Each step plays cue 1.
    Press(kUp);
    EXPECT_EQ(v.row, 4);
    Press(kLeft);
    EXPECT_EQ(v.column, 5);
    Press(kRight);
    Press(kDown);
    EXPECT_EQ(v.column, 0);
    EXPECT_EQ(v.row, 0);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1, 1, 1}));
}

TEST_F(ExchangeBoxViewTest, PagingWrapsBetweenThePartyAndTheLastBoxAndIsRefusedWithoutBoxes) {
    ExchangeBoxView& v = Open(0);
    Press(kR);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{5}) << "no box holds creatures";
    EXPECT_EQ(v.position, 0);
    // Boxes 2 and 5 hold creatures.
    v.listLength = 2;
    v.list[1] = 2;
    v.list[2] = 5;
    // Three positions: the party at 0 and the two listed boxes at 1 and 2. The cycler has to be
    // set up again because the view was opened with no boxes to page to.
    LabLib_CyclerInit(&v.paging, &v.position, 3, EXCHANGE_PAGE_STEP, 33, 0, 0x30, 0, 10);
    const auto page = [&](std::uint16_t button) {
        Hold(button);
        Exchange_BoxViewInput();
        Hold(0);
        // Paging is animated, so input is run until the motion ends; the limit of 40 keeps a
        // motion that never ends from hanging the test.
        for (int i = 0; i < 40 && v.paging.motion != 0; ++i) Exchange_BoxViewInput();
    };
    page(kL);
    EXPECT_EQ(v.list[v.position], 5) << "left from the party: the last box";
    page(kR);
    EXPECT_EQ(v.position, 0) << "right from the last box: the party";
    const std::uint8_t front = v.front;
    page(kR);
    EXPECT_EQ(v.list[v.position], 2);
    EXPECT_NE(v.front, front) << "the icons rendered behind come to the front";
    // With paging forbidden the view answers with the same cue 5 as when there are no boxes, and
    // stays on box 2.
    v.pagingAllowed = 0;
    TakeCues();
    page(kR);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{5});
    EXPECT_EQ(v.list[v.position], 2);
}

TEST_F(ExchangeBoxViewTest, TheBoxListFollowsTheLanguageAndTheGeneration) {
    struct Case {
        bool english;
        std::uint8_t gameId;
        std::uint8_t tabs, boxes;
        std::int16_t nameX;
    };
    // The language decides the tabs and the name's position, while the game id changes only the
    // number of boxes: game 2 shows 8 of the 9 tabs as boxes.
    for (const Case c : {Case{true, 5, 14, 14, 534}, Case{false, 5, 9, 9, 509}, Case{false, 2, 9, 8, 509}}) {
        SCOPED_TRACE(testing::Message() << c.english << " " << int(c.gameId));
        Lang_SetEnglish(c.english ? 1 : 0);
        gCartlinkSlots[0].gameId = c.gameId;
        LabLib_InitWidgets();
        ExchangeBoxView& v = Open(0);
        EXPECT_EQ(v.tabs, c.tabs);
        EXPECT_EQ(v.boxes, c.boxes);
        EXPECT_EQ(v.nameX, c.nameX);
        Exchange_BoxViewClosed();
    }
}

TEST_F(ExchangeBoxViewTest, CellsAreColouredByFirstGenerationCompatibilityOnlyWithTheMarkingOn) {
    ExchangeBoxView& v = Open(0);
    // Compatible, holding mail, of the second generation; then empty cells, then beyond the party.
    SetBox(0, 0, {Mon(25), Mon(25, 0, 20, 181), Mon(200)});
    const std::uint16_t ok = 0x09A9, marked = 0x5007, beyond = 0x39CF;
    for (const bool marking : {true, false}) {
        SCOPED_TRACE(marking);
        v.marking = marking ? 1 : 0;
        Mark();
        Exchange_BoxViewDraw();
        std::vector<std::uint16_t> cells;
        // The first eight fill colours written are the first eight cells; the low half of the
        // command's second word holds the colour.
        for (const DisplayCommand& c : OfOp(Written(), 0xF7)) {
            if (cells.size() < 8) cells.push_back(static_cast<std::uint16_t>(c.w1));
        }
        // Three creatures and three empty cells make up the six party places. The seventh and
        // eighth cells lie beyond them and get their own colour, but only while marking is on.
        const std::vector<std::uint16_t> expected =
            marking ? std::vector<std::uint16_t>{ok, marked, marked, ok, ok, ok, beyond, beyond}
                    : std::vector<std::uint16_t>(8, ok);
        EXPECT_EQ(cells, expected);
    }
}

TEST_F(ExchangeBoxViewTest, OnOpeningSide1MustGiveFromItsPartyWhenItReceivesMail) {
    struct Case {
        const char* name;
        std::uint8_t side1Game;
        std::uint8_t item;
        std::int32_t cross;
        bool pagingOff, notice;
    };
    // Paging is turned off only when mail goes to a second-generation side, since a pick from a
    // box would put the mail creature in that box. The cross-generation notice leaves paging on.
    const Case cases[] = {
        {"mail to a second-generation side", 6, 181, 0, true, true},
        {"no mail", 6, 0, 0, false, false},
        {"mail to a first-generation side", 2, 181, 0, false, false},
        {"cross-generation: the second-generation side is told", 6, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgPanel_ResetForTests();
        LabLib_InitWidgets();
        gCartlinkSlots[2].gameId = c.side1Game;
        Exchange_CrossGeneration = c.cross;
        for (ExchangeSide& s : gExchangeSides) s = ExchangeSide{};
        // Unlike in the pick test, the record must be in place before the view opens, because this
        // rule is applied during opening.
        SetBox(0, 0, {Mon(25, 0, 20, c.item)});
        ExchangeBoxView& v = Open(1);
        EXPECT_EQ(v.pagingAllowed == 0, c.pagingOff);
        EXPECT_EQ(gMsgPanel != nullptr, c.notice);
        EXPECT_EQ(gLabPanelsShown, 0);
        Exchange_BoxViewClosed();
    }
}

TEST_F(ExchangeBoxViewTest, BClosesWithNothingPicked) {
    Open(1);
    Press(kB);
    // B only starts the closing; the view is freed and input handed back once the window has
    // finished its frames.
    for (int i = 0; i < 20; ++i) LabLib_UpdateWidgets();
    EXPECT_EQ(gExchangeSides[1].picked, 0);
    EXPECT_EQ(gExchangeBoxView, nullptr) << "closed and freed";
    EXPECT_EQ(gLabInputEnabled, 1);
    EXPECT_EQ(gLabPanelsShown, 1);
}

} // namespace
} // namespace KorvaneTest
