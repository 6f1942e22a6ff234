// The creature editor's loads, edits and saves over the game's Cartlink code with synthetic
// cartridges of both generations, the cartridge's party and boxes held by the test.

#include "../../cartlink/CartlinkFixture.h"
#include "../../cartlink/HandheldSaves.h"
#include "../storage_library/CartridgeAreas.h"

#include "game/cartlink/CartlinkData.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/cart_creature_editor/CartMonEditor.h"
#include "game/save/Monsters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Runs the creature editor on a cartridge whose party and boxes live in test memory (mAreas) and
// whose writes are noted in mLog. PlugAndInit connects a cartridge, stores the party and starts
// the editor on it. A test then picks a row with OnRow and either hands a value to
// CartMonEditor_Apply or sends buttons through Press, as a user would. Results are read from the
// editor's current record, or from the stored areas when a save is meant to have reached them.
constexpr std::int32_t kParty = 0x20;
constexpr std::int32_t kBox = 0x21;

class CartMonEditor : public CartlinkGameTest {
  protected:
    CartMonEditor() {
        // Identity list orders: position p is species p and move p.
        std::vector<std::uint8_t> order(253);
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = static_cast<std::uint8_t>(i + 1);
        }
        mCreatures.ListOrder(0, 1, order);
        mCreatures.ListOrder(2, 1, std::vector<std::uint8_t>(order.begin(), order.begin() + 251));
        for (const std::int32_t species : {25, 160, 200}) {
            SpeciesData row{};
            std::memcpy(row.baseStats, (const std::uint8_t[6]){35, 55, 40, 90, 50, 50}, 6);
            mCreatures.Species(species, row);
        }
        MoveData move{};
        move.pp = 15;
        mCreatures.Move(170, move);
        mCreatures.Lift();
        Pad_ResetForTests();
        // The editor's state and tables are globals that last from test to test, so they are
        // cleared both before and after each one.
        gCartMonEditor = CartMonEditorState{};
        gCartMonEditorData = CartMonEditorData{};
    }
    ~CartMonEditor() override {
        gCartMonEditor = CartMonEditorState{};
        gCartMonEditorData = CartMonEditorData{};
    }

    // A cartridge of the generation in port 1, scanned, with the party of the given size.
    void PlugAndInit(HandheldGeneration generation, int partySize = 2) {
        HandheldSave save(generation);
        save.Seal();
        Plug(0, save);
        // Bit 0 of the scan result stands for the first port, where the save was plugged in.
        ASSERT_NE(Scan() & 1u, 0u);
        for (int i = 0; i < partySize; ++i) {
            MonRecord mon = Mon(25, 1000 + 100 * i, "PIKA");
            mon.level = 10;
            mAreas.Put(kParty, 0, &mon);
        }
        // The editor reads the party while it starts, so the records have to be stored before this
        // call.
        CartMonEditor_Init(&gCartMonEditor);
    }
    void OnRow(std::int32_t row) { gCartMonEditor.row = row; }
    // The D-pad is an argument of its own beside the pad's pressed buttons, so directions go in
    // the second parameter and the other buttons in the first.
    void Press(std::uint16_t pressed, std::uint16_t dpad = 0) {
        PadState pad{};
        pad.pressed = pressed;
        CartMonEditor_HandleInput(&gCartMonEditor, &pad, dpad);
    }
    MonRecord PartyEntry(std::size_t i) {
        MonRecord mon{};
        // Copies the entry as the cartridge holds it, not the editor's working record, so an edit
        // shows here only after a save.
        std::memcpy(&mon, mAreas.Of(kParty)[i].data(), sizeof mon);
        return mon;
    }

    // Declared before mAreas, which is given its address, so the log is built first and destroyed
    // last.
    std::vector<std::string> mLog;
    CartridgeAreas mAreas{0, &mLog};
};

// Rows: 4 species, 6 move 1. Position 0 is the empty choice ("None"): no creature to save.
TEST_F(CartMonEditor, SpeciesAndMovesTheCartridgeCannotHoldLeaveTheRecord) {
    // The cases stand on both sides of the limits: the first generation takes species 151 and move
    // 165 but not species 200 or move 170, and the second takes species 200 and move 170 but not
    // species 252.
    const struct {
        HandheldGeneration generation;
        std::int32_t row;
        std::int32_t position;
        bool changes;
    } cases[] = {
        {HandheldGeneration::Second, 4, 200, true}, {HandheldGeneration::First, 4, 200, false},
        {HandheldGeneration::First, 4, 151, true},  {HandheldGeneration::Second, 4, 252, false},
        {HandheldGeneration::Second, 6, 170, true}, {HandheldGeneration::First, 6, 170, false},
        {HandheldGeneration::First, 6, 165, true},  {HandheldGeneration::Second, 4, 0, false},
        {HandheldGeneration::First, 4, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " position " << c.position << " first "
                                        << (c.generation == HandheldGeneration::First));
        ResetPorts();
        // PlugAndInit adds two records each time, so without clearing, the party would grow with
        // every case.
        mAreas.Of(kParty).clear();
        PlugAndInit(c.generation);
        ASSERT_NE(gCartMonEditor.current, nullptr);
        // A copy, because the editor changes the current record in place.
        const MonRecord before = *gCartMonEditor.current;
        OnRow(c.row);
        CartMonEditor_Apply(&gCartMonEditor, c.position);
        const MonRecord& after = *gCartMonEditor.current;
        if (c.row == 4) {
            EXPECT_EQ(after.species, c.changes ? c.position : before.species);
            if (c.changes) {
                // A new species keeps level 10 but needs its own experience for that level, and
                // its hit points are filled up to the new maximum.
                EXPECT_EQ(after.experience, Mon_ExpForLevel(c.position, 10));
                EXPECT_EQ(after.hp, after.maxHp);
            }
        } else {
            EXPECT_EQ(after.moves[0], c.changes ? c.position : before.moves[0]);
            EXPECT_EQ(after.pp[0], c.changes ? Move_GetPP(c.position) : before.pp[0]);
        }
    }
}

TEST_F(CartMonEditor, LoadReachesBoxTenAtMostAndTheRecordIndexWrapsWithinTheLoadedRecords) {
    PlugAndInit(HandheldGeneration::Second, 1);
    for (int i = 0; i < 3; ++i) {
        MonRecord mon = Mon(160, 5000, "BOX10");
        mon.level = 20 + i;
        // The areas count boxes from 0, so index 9 is the box that the editor calls 10. The levels
        // 20, 21 and 22 tell its three records apart.
        mAreas.Put(kBox, 9, &mon);
    }
    // One record: C-up and C-down keep it.
    Press(PAD_BUTTON_C_UP);
    EXPECT_EQ(gCartMonEditor.recordIndex, 0);
    Press(PAD_BUTTON_C_DOWN);
    EXPECT_EQ(gCartMonEditor.recordIndex, 0);

    // The list offers all fourteen boxes; box 12 loads box 10.
    OnRow(1);
    Press(PAD_BUTTON_A);
    ASSERT_EQ(gCartMonEditor.editState, CART_MON_LIST);
    EXPECT_EQ(gCartMonEditor.popup.last, 14);
    for (int i = 0; i < 12; ++i) {
        Press(0, PAD_BUTTON_D_DOWN);
    }
    EXPECT_EQ(gCartMonEditor.popup.cursor, 12);
    // With the top at 3, the selected entry 12 is the tenth line of the window.
    EXPECT_EQ(gCartMonEditor.popup.top, 3) << "the window follows the selection";
    Press(PAD_BUTTON_A);
    EXPECT_EQ(gCartMonEditor.source, 10);
    ASSERT_EQ(gCartMonEditor.count, 3);
    EXPECT_EQ(gCartMonEditor.current->level, 20);
    // From the first record, C-up goes round to the last one, level 22, and C-down comes back to
    // level 20.
    Press(PAD_BUTTON_C_UP);
    EXPECT_EQ(gCartMonEditor.current->level, 22);
    Press(PAD_BUTTON_C_DOWN);
    EXPECT_EQ(gCartMonEditor.current->level, 20);
}

TEST_F(CartMonEditor, NumbersAreLimitedToTheRowAndALevelOfZeroIsCorrectedByTheExperience) {
    PlugAndInit(HandheldGeneration::Second);
    MonRecord& mon = *gCartMonEditor.current;
    // Level through its decimal popup: 010, the hundreds digit up to 110, limited to 100.
    OnRow(14);
    Press(PAD_BUTTON_A);
    ASSERT_EQ(gCartMonEditor.editState, CART_MON_DECIMAL);
    EXPECT_EQ(gCartMonEditor.popup.cursor, 0) << "the cursor opens on the rightmost digit";
    Press(0, PAD_BUTTON_D_LEFT);
    Press(0, PAD_BUTTON_D_LEFT);
    Press(0, PAD_BUTTON_D_UP);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(mon.level, 100);
    EXPECT_EQ(mon.experience, Mon_ExpForLevel(25, 100));

    CartMonEditor_Apply(&gCartMonEditor, 0);
    // The experience is the one for level 0, but the level is then worked out from the experience
    // again and so does not stay 0.
    EXPECT_EQ(mon.experience, Mon_ExpForLevel(25, 0));
    EXPECT_NE(mon.level, 0);
    EXPECT_EQ(mon.hp, mon.maxHp);

    // HP never above the maximum; the DV word through the hexadecimal popup, wrapping F to 0.
    OnRow(15);
    CartMonEditor_Apply(&gCartMonEditor, 999);
    EXPECT_EQ(mon.hp, mon.maxHp);
    OnRow(22);
    // The cursor is on the lowest digit, so one step up turns F into 0. The digits do not carry;
    // otherwise the result would be 0x0010.
    mon.dvWord = 0x000F;
    Press(PAD_BUTTON_A);
    ASSERT_EQ(gCartMonEditor.editState, CART_MON_HEX);
    Press(0, PAD_BUTTON_D_UP);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(mon.dvWord, 0x0000);
}

TEST_F(CartMonEditor, SaveWritesTheLoadedPartyAndAnUnreadSourceIsNeverWritten) {
    PlugAndInit(HandheldGeneration::Second);
    OnRow(13);
    CartMonEditor_Apply(&gCartMonEditor, 77);
    OnRow(3);
    CartMonEditor_Apply(&gCartMonEditor, 4242);
    // Clears what was noted before the save, so the log holds only the save's own writes.
    mLog.clear();
    OnRow(2);
    Press(PAD_BUTTON_A);
    // The log prints the area in decimal: 32 is kParty, 0x20.
    EXPECT_EQ(mLog, (std::vector<std::string>{"write 32 0", "write 32 0"}));
    EXPECT_EQ(PartyEntry(0).friendship, 77);
    EXPECT_EQ(Cartlink_GetTrainerId(0), 4242u);

    // A box whose stream could not be opened (the system pool full) stays unloaded.
    MonRecord mon = Mon(160, 5000, "BOX3");
    mAreas.Put(kBox, 2, &mon);
    std::vector<void*> held;
    // Takes blocks of 12 bytes until the pool returns null, so that the load cannot get memory for
    // its stream.
    while (void* block = Pool_AllocSystem(12)) {
        held.push_back(block);
    }
    EXPECT_EQ(CartMonEditor_Load(&gCartMonEditor, 3), 0);
    // The blocks are given back before the save is tried, so its refusal comes from the failed
    // load and not from a full pool.
    for (void* block : held) {
        Pool_FreeSystem(block);
    }
    EXPECT_EQ(gCartMonEditor.count, 0);
    mLog.clear();
    EXPECT_EQ(CartMonEditor_Save(&gCartMonEditor), 0);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mAreas.Of(kBox, 2).size(), 1u);
}

TEST_F(CartMonEditor, TheKeyboardEditsTheNicknameAndAnEmptyOneGivesTheSpeciesName) {
    PlugAndInit(HandheldGeneration::Second);
    // The fixture has cleared the key table, so only the keys used here are set: two at the start
    // of the first row and the end key at the last position.
    gCartMonEditorData.keys[0][0] = 'X';
    gCartMonEditorData.keys[0][1] = 'Y';
    gCartMonEditorData.keys[6][14] = CART_MON_KEY_END;
    // The capacity counts the terminating zero, so 6 leaves room for five characters.
    gCartMonEditorData.textCapacity[11] = 6;
    OnRow(11);
    Press(PAD_BUTTON_A);
    ASSERT_EQ(gCartMonEditor.editState, CART_MON_TEXT);
    EXPECT_STREQ(gCartMonEditor.popup.text, "PIKA");
    // "XYPIKA" would be six bytes: the capacity keeps five.
    Press(PAD_BUTTON_A);
    Press(0, PAD_BUTTON_D_RIGHT);
    Press(PAD_BUTTON_A);
    Press(PAD_BUTTON_A);
    EXPECT_STREQ(gCartMonEditor.popup.text, "XPIKA");
    // A typed letter goes in front of the old name, so C-left takes away the X and leaves the name
    // whole.
    Press(PAD_BUTTON_C_LEFT);
    EXPECT_STREQ(gCartMonEditor.popup.text, "PIKA");
    // START moves the selection to the end key, and A on that key accepts the text and returns to
    // browsing.
    Press(PAD_BUTTON_START);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(gCartMonEditor.editState, CART_MON_BROWSE);
    EXPECT_STREQ(reinterpret_cast<const char*>(gCartMonEditor.current->nickname), "PIKA");

    Press(PAD_BUTTON_A);
    // C-up empties the whole text. Accepting it empty stores the species' name instead of a blank
    // one.
    Press(PAD_BUTTON_C_UP);
    Press(PAD_BUTTON_START);
    Press(PAD_BUTTON_A);
    EXPECT_STREQ(reinterpret_cast<const char*>(gCartMonEditor.current->nickname),
                 Species_GetNameOrDefault(25));
}

TEST_F(CartMonEditor, TheClockRunsThirtySubSecondsToASecond) {
    CartMonEditorState e{};
    // Every field is at its highest value, so the thirtieth tick has to carry through all of them;
    // the day after 255 is 0.
    e.clock = {255, 23, 59, 59, 0};
    for (int i = 0; i < 29; ++i) {
        CartMonEditor_TickClock(&e);
    }
    EXPECT_EQ(e.clock.second, 59);
    CartMonEditor_TickClock(&e);
    EXPECT_EQ(e.clock.day, 0);
    EXPECT_EQ(e.clock.hour, 0);
    EXPECT_EQ(e.clock.minute, 0);
    EXPECT_EQ(e.clock.second, 0);
}

} // namespace
} // namespace KorvaneTest
