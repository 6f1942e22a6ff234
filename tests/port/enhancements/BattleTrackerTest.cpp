/*
 * Plays the part of the game for the battle tracker: sets up battle records, calls the hooks in
 * the order a battle would and reads the result from gBattleTracker. A battle runs from
 * Enh_OnBattleStart through send-outs, messages, moves and frames to Enh_OnBattleEnd; the
 * order-select screen has its own pair of calls. What is learned goes to the card of the creature
 * and to a trainer memory, which is stored beside a temporary flash file and read again by later
 * battles. The tracker, the battle context, the session and the screen are globals, so the fixture
 * points them at its own data and clears them afterwards.
 */
#include "port/enhancements/BattleTracker.h"

#include "game/core/Application.h"
#include "game/core/MatchSession.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/order_select/OrderSelect.h"
#include "game/save/CreatureTables.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/Exchange.h"
#include "port/runtime/GameRecords.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// The texts the game's message tables would hold: group 16 templates and group 8 item names.
std::map<std::pair<int32_t, int32_t>, std::string> sTexts;

// Returns a pointer into the map's own string, so it holds only until that entry is changed or the
// map is cleared. A text that was not set gives null.
const char* FakeText(int32_t group, int32_t index) {
    const auto it = sTexts.find({group, index});
    return it != sTexts.end() ? it->second.c_str() : nullptr;
}

// The fixture owns the application, session and setup that the globals point to, so TearDown has
// to detach them before these members are destroyed. The folder is declared before the flash
// variable, whose value is built from it.
class BattleTracking : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::ResetEnhancementSettingsForTests();
        Port::ResetTrainerMemoryForTests();
        Port::Enhancements::ResetBattleTrackerForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
        mApp.Enh_GetMentorText = FakeText;
        Game_InstallApplication(&mApp);
        sTexts.clear();
        std::memset(&mSession, 0, sizeof mSession);
        // By default the tests run in a mode that yields a memory key, with trainer row 4.
        mSession.mode = 0x0601;
        mSession.row = 4;
        Port::Enhancements::SetTrackerSessionForTests(&mSession);
        mSetup = std::make_unique<BattleSetup>();
        std::memset(mSetup.get(), 0, sizeof *mSetup);
        gBattle = BattleContext{};
        gBattle.setup = mSetup.get();
        // The tracker reaches both sides through these pointers, so a later write to mSetup is
        // what it sees at its next hook.
        for (int s = 0; s < 2; ++s) {
            gBattle.sides[s] = &mSetup->sides[s];
            gBattle.battlers[s] = &mSetup->sides[s].battler;
        }
    }
    void TearDown() override {
        std::memset(&gOrderSelectState, 0, sizeof gOrderSelectState);
        gBattle = BattleContext{};
        Port::Enhancements::SetTrackerSessionForTests(nullptr);
        Port::Enhancements::ResetBattleTrackerForTests();
        Game_InstallApplication(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
        Port::ResetTrainerMemoryForTests();
    }

    // Side 0 the player with three members, side 1 a computer trainer with six, three brought.
    void Teams() {
        BattleSide& player = mSetup->sides[0];
        player.rosterCount = 3;
        player.memberCount = 3;
        for (int m = 0; m < 3; ++m) {
            // Members 0, 1 and 2 are species 40, 39 and 38, the reverse of species order, which
            // shows that the viewer's own side is not sorted.
            player.roster[m] = Member(static_cast<uint8_t>(40 - m), 50, 100);
        }
        BattleSide& foe = mSetup->sides[1];
        foe.computer = 1;
        foe.rosterCount = 6;
        foe.memberCount = 3;
        // Species 30 appears twice, at levels 60 and 55, so the list cannot be put in order by
        // species alone.
        const uint8_t species[6] = {30, 20, 30, 10, 25, 15};
        const uint8_t levels[6] = {60, 50, 55, 50, 50, 50};
        for (int m = 0; m < 6; ++m) {
            foe.roster[m] = Member(species[m], levels[m], 90);
        }
        // Eight bytes without a terminator.
        std::memcpy(foe.identity, "RIVALXYZ", 8);
    }

    // Moves 33 and 144 take slots 0 and 1, so they are seen as bits 0b01 and 0b10. Entry 2 of the
    // stats is Speed.
    static MonRecord Member(uint8_t species, uint8_t level, uint16_t hp) {
        MonRecord mon{};
        mon.species = species;
        mon.level = level;
        mon.hp = hp;
        mon.maxHp = 100;
        mon.moves[0] = 33;
        mon.moves[1] = 144;
        mon.stats[2] = 80;
        return mon;
    }

    // The game's own state is changed before the hook is called, so the hook finds the new
    // creature already in play.
    void SendOut(int side, int member) {
        gBattle.active[side] = &mSetup->sides[side].roster[member];
        mSetup->sides[side].inPlay = static_cast<uint8_t>(member);
        Enh_OnSendOut(side, member);
    }

    // The order-select screen with one player a side: side 0 the player with four cards, side 1 a
    // computer trainer with six; three picks each, none made yet.
    OrderCard* OrderScreen() {
        // Clearing first also removes the column pointers that an earlier case may have changed.
        std::memset(&gOrderSelectState, 0, sizeof gOrderSelectState);
        OrderCard* cards[2] = {&gOrderSelectState.card[0], &gOrderSelectState.card[3]};
        const uint8_t species[2][6] = {{40, 39, 38, 37, 0, 0}, {30, 20, 30, 10, 25, 15}};
        for (int s = 0; s < 2; ++s) {
            gOrderSelectState.column[s].card[0] = cards[s];
            cards[s]->player = s == 0 ? 0 : -1;
            cards[s]->picksNeeded = 3;
            // 0xFF in each byte is -1, which means no pick in that slot.
            std::memset(cards[s]->picks, 0xFF, sizeof cards[s]->picks);
            for (int m = 0; m < 6; ++m) {
                // Species 0 in the table stands for no card and leaves an empty record.
                cards[s]->members[m] = species[s][m] != 0 ? Member(species[s][m], 50, 100) : MonRecord{};
            }
        }
        return cards[0];
    }

    // Cards may be sorted while rosters are not, so a member is found through memberCard. On side
    // 1, member 3 (species 10) is card 0. The result refers to the tracker itself and can be
    // written to.
    TrackedCard& Card(int side, int member) {
        return gBattleTracker.sides[side].cards[gBattleTracker.memberCard[side][member]];
    }

    TempDir mDir;
    ScopedEnv mFlash{"PORT_FLASH_FILE", (mDir / "game.flash").string()};
    ScopedEnv mLog{"PORT_ENH_LOG", std::nullopt};
    GameApplication mApp{};
    MatchSession mSession;
    std::unique_ptr<BattleSetup> mSetup;
};

// The key is built from bytes, from the top: row, flags, room, mode, and 02 in all the valid
// cases. Mode 0x0305 with room 9 and row 2 gives 0x0200093502: the two halves of the mode are
// folded into 35. The room enters only in some modes; 0x0601 leaves it 0 although the session says
// 7. A row of 256 does not fit its byte, so there is no key.
TEST_F(BattleTracking, MemoryKeysByModeGroup) {
    const struct {
        uint16_t mode;
        uint16_t room;
        uint16_t flags;
        int16_t row;
        bool valid;
        TrainerMemoryKey key;
    } cases[] = {
        {0x0601, 7, 1, 4, true, 0x04'01'00'61'02ull},  {0x0305, 9, 0, 2, true, 0x02'00'09'35'02ull},
        {0x0001, 5, 0, 3, true, 0x03'00'05'01'02ull},  {0x0003, 5, 0, 3, true, 0x03'00'00'03'02ull},
        {0x0000, 5, 0, 3, true, 0x03'00'00'00'02ull},  {0x0002, 5, 0, 3, false, 0},
        {0x0004, 5, 0, 3, false, 0},                   {0x0401, 5, 0, 3, false, 0},
        {0x0601, 0, 0, 256, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        mSession.mode = c.mode;
        mSession.room = c.room;
        mSession.flags = c.flags;
        mSession.row = c.row;
        TrainerMemoryKey key = 0;
        // With -1 the row comes from the session; another value takes its place, as the 9 below
        // does, and shows up above bit 32.
        EXPECT_EQ(Enh_MemoryKeyFor(&key, -1), c.valid ? 1 : 0);
        if (c.valid) {
            EXPECT_EQ(key, c.key);
        }
    }
    mSession.mode = 0x0601;
    TrainerMemoryKey key = 0;
    EXPECT_EQ(Enh_MemoryKeyFor(&key, 9), 1);
    EXPECT_EQ(key >> 32, 9u);
}

// With two humans or two computers there is no one side to show the battle for, so the viewer is
// -1 and no key is made. Each case starts a new battle without ending the last, and the new start
// replaces its state.
TEST_F(BattleTracking, TheViewerIsTheOnlyHumanSide) {
    const struct {
        uint8_t computer0, computer1;
        int viewer;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {0, 0, -1}, {1, 1, -1}};
    for (const auto& c : cases) {
        Teams();
        mSetup->sides[0].computer = c.computer0;
        mSetup->sides[1].computer = c.computer1;
        Enh_OnBattleStart();
        EXPECT_EQ(gBattleTracker.viewer, c.viewer);
        EXPECT_EQ(gBattleTracker.keyValid, c.viewer >= 0 ? 1 : 0) << "a key only against a computer trainer";
        EXPECT_EQ(gBattleTracker.active, 1) << "tracked for the bars either way";
    }
}

TEST_F(BattleTracking, TheOpponentIsListedBySpeciesAndLevelAndTheRestIsRuledOut) {
    Teams();
    Enh_OnBattleStart();
    // Each entry is the roster index behind a card, by rising species and then rising level.
    const uint8_t expected[6] = {3, 5, 1, 4, 2, 0}; // species 10, 15, 20, 25, 30 (L55), 30 (L60)
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gBattleTracker.order[1][i], expected[i]) << i;
    }
    EXPECT_EQ(gBattleTracker.order[0][2], 2) << "the viewer's own order";
    EXPECT_EQ(gBattleTracker.sides[1].hiddenMoves, 1);
    EXPECT_EQ(gBattleTracker.sides[0].cards[0].movesSeen, 0x0F);
    EXPECT_EQ(gBattleTracker.sides[1].cards[0].flags, 0) << "unknown until seen";

    // The foe brings three of its six. After two send-outs the unseen ones stay open; the third
    // fills the team, and members 1, 3 and 5 are ruled out at once.
    SendOut(1, 0);
    SendOut(1, 4);
    EXPECT_EQ(Card(1, 0).flags & TRACKED_ACTIVE, 0);
    EXPECT_EQ(Card(1, 1).flags, 0);
    SendOut(1, 2);
    for (const int member : {1, 3, 5}) {
        EXPECT_EQ(Card(1, member).flags, TRACKED_KNOWN | TRACKED_RULED_OUT) << member;
    }
    EXPECT_EQ(Card(1, 2).flags, TRACKED_KNOWN | TRACKED_CHOSEN | TRACKED_ENTERED | TRACKED_ACTIVE);
    EXPECT_EQ(TrackedCard_DisplayState(&Card(1, 1)), 1);
    const TrainerMemoryRecord* record = TrainerMemoryStore_Find(TrainerMemory_Get(), gBattleTracker.key);
    ASSERT_NE(record, nullptr);
    // The identity has no terminator, but the name in the record does, as reading it as a string
    // gives just the eight letters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->name)), "RIVALXYZ");
}

TEST_F(BattleTracking, MovesAreLearnedUntilTheCardTransforms) {
    Teams();
    Enh_OnBattleStart();
    SendOut(0, 0);
    SendOut(1, 3);
    // The first argument joins the two calls: the event is tagged with its side and move, and the
    // move is learned when the message with the same number is shown.
    Enh_TagEvent(5, 1, 33);
    Enh_LearnFromMessage(5);
    EXPECT_EQ(Card(1, 3).movesSeen, 0b01);
    Enh_TagEvent(6, 1, 99); // not one of its moves
    Enh_LearnFromMessage(6);
    EXPECT_EQ(Card(1, 3).movesSeen, 0b01);

    // Species 40 is the player's member 0, the creature in play opposite, so the tracker can tell
    // whose card was copied. The move used in this call still counts for the card, as bit 0b10,
    // and the card is marked as transformed as well.
    mSetup->sides[1].battler.flagsD |= BATTLER_D_TRANSFORMED;
    mSetup->sides[1].battler.species = 40;
    Enh_OnMoveUsed(1, 144);
    TrackedCard& card = Card(1, 3);
    EXPECT_EQ(card.movesSeen, 0b11);
    EXPECT_NE(card.flags & TRACKED_TRANSFORMED, 0);
    EXPECT_EQ(card.shownSpecies, 40);
    EXPECT_EQ(card.effectiveSpeed, SpeedRange_Exact(80)) << "the copied card's Speed";
    EXPECT_EQ(gBattleTracker.transformTargets[1][gBattleTracker.memberCard[1][3]], &mSetup->sides[0].roster[0]);
    // Puts move 55 among the card's moves, so only the transformation can keep bit 2 from being
    // set.
    card.moves[2] = 55;
    Enh_OnMoveUsed(1, 55);
    EXPECT_EQ(card.movesSeen, 0b11) << "a transformed card's moves are the copy's";

    const TrainerMemoryRecord* record = TrainerMemoryStore_Find(TrainerMemory_Get(), gBattleTracker.key);
    EXPECT_TRUE(TrainerMemoryCard_IsMoveSeen(TrainerMemoryRecord_FindCard(const_cast<TrainerMemoryRecord*>(record), 10), 33));
    // The memory file is there while the battle is still running.
    EXPECT_TRUE(std::filesystem::exists(mDir / "game.flash.memory"));
}

// In these templates #42 is the place of the item name and #10 another name. Item numbers are one
// above the text index: GOLD BERRY has index 1 and is stored as 2. The line also ends in BERRY,
// index 0, which must lose to the longer name. A line without a match leaves the item as it was.
TEST_F(BattleTracking, ItemMessagesCreditTheLongerName) {
    sTexts[{16, 45}] = "#10 held #42!";
    sTexts[{16, 64}] = "It holds #42";
    sTexts[{8, 0}] = "BERRY";
    sTexts[{8, 1}] = "GOLD BERRY";
    sTexts[{8, 2}] = "LEAF";
    Teams();
    Enh_OnBattleStart();
    SendOut(1, 3);
    Enh_OnItemMessage(1, 45, "FOE held GOLD BERRY!");
    EXPECT_EQ(Card(1, 3).item, 2);
    Enh_OnItemMessage(1, 64, "It holds LEAF");
    EXPECT_EQ(Card(1, 3).item, 3);
    Enh_OnItemMessage(1, 64, "Well, It holds BERRY"); // no other placeholder: the whole line must match
    EXPECT_EQ(Card(1, 3).item, 3);
    Enh_OnItemMessage(1, 46, "FOE held BERRY!"); // not an item message
    EXPECT_EQ(Card(1, 3).item, 3);
    // A line that is not terminated within its 128 bytes is read no further.
    std::vector<char> line(128, 'x');
    std::memcpy(line.data(), "FOE held ", 9);
    Enh_OnItemMessage(1, 45, line.data());
    EXPECT_EQ(Card(1, 3).item, 3);
    const TrainerMemoryRecord* record = TrainerMemoryStore_Find(TrainerMemory_Get(), gBattleTracker.key);
    EXPECT_EQ(TrainerMemoryRecord_FindCard(const_cast<TrainerMemoryRecord*>(record), 10)->item, 3);
}

TEST_F(BattleTracking, FramesFollowTheShownHpAndCountFaints) {
    Teams();
    mSetup->sides[1].roster[5].hp = 0; // fainted before the battle
    Enh_OnBattleStart();
    SendOut(0, 1);
    SendOut(1, 0);
    const struct {
        float shown;
        uint16_t status;
        uint8_t toxic;
        uint16_t hp;
        // Shown health is cut to a whole number, 57.9 to 57, but a living creature keeps at least
        // 1, as 0.4 does. Status 0x08 gives code 3 with the toxic flag and 2 without. With 0x10
        // also set, 0x20 gives 5 and 0x40 gives 6.
        uint8_t code;
    } cases[] = {{57.9f, 0, 0, 57, 0}, {0.4f, 0x02, 0, 1, 1}, {1.0f, 0x08, 1, 1, 3},
                 {30.0f, 0x08, 0, 30, 2}, {30.0f, 0x30, 0, 30, 5}, {30.0f, 0x50, 0, 30, 6}};
    for (const auto& c : cases) {
        gBattle.shown[1].hp = c.shown;
        gBattle.shown[1].status = c.status;
        mSetup->sides[1].battler.flagsD = c.toxic;
        Enh_UpdateBattleFrame();
        EXPECT_EQ(Card(1, 0).hp, c.hp) << c.shown;
        EXPECT_EQ(Card(1, 0).status, c.code) << c.status;
    }
    mSetup->sides[1].battler.flagsC = BATTLER_C_SUBSTITUTE;
    // Shown health of exactly zero, not the record's own value, is what marks the faint here. The
    // counter starts at 1 in that frame and goes up by one with each frame after it.
    gBattle.shown[1].hp = 0.0f;
    Enh_UpdateBattleFrame();
    EXPECT_NE(Card(1, 0).flags & TRACKED_SHIELDED, 0);
    EXPECT_NE(Card(1, 0).flags & TRACKED_FAINTED, 0);
    EXPECT_EQ(Card(1, 0).faintFrames, 1);
    Enh_UpdateBattleFrame();
    EXPECT_EQ(Card(1, 0).faintFrames, 2);
    EXPECT_EQ(Card(1, 5).faintFrames, -1) << "fainted before the battle: never counted";
    EXPECT_EQ(TrackedCard_DisplayState(&Card(1, 5)), 3);
    // After the end the cards can still be read, but a send-out no longer changes them.
    Enh_OnBattleEnd();
    EXPECT_EQ(gBattleTracker.active, 0);
    Enh_OnSendOut(1, 1);
    EXPECT_EQ(Card(1, 1).flags, 0) << "nothing is tracked after the end";
}

TEST_F(BattleTracking, TheNextBattleStartsFromTheMemory) {
    sTexts[{16, 64}] = "It holds #42";
    sTexts[{8, 6}] = "CLAW";
    Teams();
    Enh_OnBattleStart();
    SendOut(1, 3);
    Enh_TagEvent(1, 1, 144);
    Enh_LearnFromMessage(1);
    Enh_OnItemMessage(1, 64, "It holds CLAW");
    Enh_OnBattleEnd();

    // Both resets drop what is held in memory, so the move bit and the item found in the next
    // battle must have come from disk. Item 7 is CLAW, text index 6.
    Port::ResetTrainerMemoryForTests(); // from the file
    Port::Enhancements::ResetBattleTrackerForTests();
    Enh_OnBattleStart();
    EXPECT_EQ(Card(1, 3).movesSeen, 0b10);
    EXPECT_EQ(Card(1, 3).item, 7);
    EXPECT_EQ(Card(1, 0).movesSeen, 0);
}

TEST_F(BattleTracking, TurnOrderNarrowsTheOpponentsSpeed) {
    Teams();
    Enh_OnBattleStart();
    SendOut(0, 0);
    SendOut(1, 3);
    // The viewer's Speed is 60 and the opponent's true Speed is 50, with equal stat stages, so
    // moving second fits both the estimate of 40 to 90 and the true value.
    mSetup->sides[0].battler.stats[2] = 60;
    mSetup->sides[1].battler.statStages[2] = 7;
    mSetup->sides[0].battler.statStages[2] = 7;
    mSetup->sides[1].battler.sentOutStats[2] = 50;
    mSetup->sides[1].battler.stats[2] = 50;
    // No species data here: the estimate so far is set by hand.
    Card(1, 3).speed = SpeedRange_Make(40, 90);
    const uint32_t before = Card(1, 3).speed;
    // Marks the order that follows as decided by Speed. Without this call an order says something
    // about items instead, as in the next test.
    Enh_NoteOrderBySpeed();
    Enh_OnTurnOrder(1); // the viewer first: the opponent's Speed is at most 60
    EXPECT_EQ(Card(1, 3).speed, before) << "resolved with the first move shown";
    Enh_TagEvent(2, 0, 33);
    Enh_LearnFromMessage(2);
    // The upper end falls from 90 to 60 and the lower end stays at 40.
    EXPECT_EQ(Card(1, 3).speed, SpeedRange_Make(SpeedRange_Low(before), 60));

    // Its true Speed outside what the order says: the estimate starts again.
    mSetup->sides[1].battler.sentOutStats[2] = 70;
    Enh_NoteOrderBySpeed();
    Enh_OnTurnOrder(1);
    Enh_OnMoveUsed(0, 33);
    EXPECT_EQ(Card(1, 3).effectiveSpeed, gBattleTracker.resetRange);
}

// Moving first against an estimate that says it is slower shows the priority item; one that may be
// faster shows nothing.
TEST_F(BattleTracking, MovingFirstWhenSlowerRevealsThePriorityItem) {
    // The item table is a global, so the changed effect is put back at the end.
    const uint8_t savedEffect = gItemData[9].effect;
    gItemData[9].effect = 74;
    Teams();
    mSetup->sides[1].roster[3].heldItem = 9;
    Enh_OnBattleStart();
    SendOut(0, 0);
    SendOut(1, 3);
    mSetup->sides[0].battler.stats[2] = 100;
    mSetup->sides[1].battler.statStages[2] = 7;
    // The order of the two matters, as a revealed item stays on the card. An upper bound of 100
    // can still tie with the viewer's 100 and reveals nothing; 99 is slower for certain and gives
    // item 9.
    for (const uint16_t high : {uint16_t{100}, uint16_t{99}}) {
        Card(1, 3).speed = Card(1, 3).effectiveSpeed = SpeedRange_Make(40, high);
        Enh_OnTurnOrder(2); // the opponent first, not by comparing Speed
        Enh_OnMoveUsed(1, 33);
        EXPECT_EQ(Card(1, 3).item, high < 100 ? 9 : 0) << high;
    }
    const TrainerMemoryRecord* record = TrainerMemoryStore_Find(TrainerMemory_Get(), gBattleTracker.key);
    EXPECT_EQ(TrainerMemoryRecord_FindCard(const_cast<TrainerMemoryRecord*>(record), 10)->item, 9);
    gItemData[9].effect = savedEffect;
}

TEST_F(BattleTracking, OrderSelectFollowsTheViewersPicks) {
    OrderCard* player = OrderScreen();
    Enh_OnOrderSelect();
    EXPECT_EQ(gBattleTracker.orderSelectMode, 1);
    EXPECT_EQ(gBattleTracker.active, 0);
    EXPECT_EQ(gBattleTracker.viewer, 0);
    EXPECT_EQ(gBattleTracker.keyValid, 1);
    EXPECT_EQ(gBattleTracker.sides[0].cardCount, 4) << "up to the last card with a species";
    EXPECT_EQ(gBattleTracker.sides[1].cardCount, 6);
    EXPECT_EQ(gBattleTracker.sides[0].broughtCount, 3);
    EXPECT_EQ(gBattleTracker.sides[1].cards[1].species, 20) << "the screen's own order, unsorted";
    EXPECT_EQ(gBattleTracker.sides[1].hiddenMoves, 1);
    EXPECT_EQ(gBattleTracker.sides[0].cards[3].movesSeen, 0x0F);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gBattleTracker.sides[0].cards[i].flags, 0) << "nothing picked yet";
    }

    const auto flags = [](int card) { return gBattleTracker.sides[0].cards[card].flags; };
    const uint8_t chosen = TRACKED_KNOWN | TRACKED_CHOSEN;
    const uint8_t ruledOut = TRACKED_KNOWN | TRACKED_RULED_OUT;
    // The frames run one after another on the same screen. Picks are card indices in pick order
    // and three are needed: {2, 0, 3} is complete, so card 1 is ruled out, while {2, -1, 3} has
    // one open and leaves cards 0 and 1 unknown. Indices 4 and 9 lie beyond the four cards and
    // count as no pick.
    const struct {
        int8_t picks[3];
        uint8_t expected[4];
    } frames[] = {
        {{2, -1, -1}, {0, 0, chosen, 0}},
        {{2, 0, 3}, {chosen, ruledOut, chosen, chosen}},
        {{2, 0, 3}, {chosen, ruledOut, chosen, chosen}}, // stays so while nothing changes
        {{2, -1, 3}, {0, 0, chosen, chosen}},            // an unpick opens the ruled-out card again
        {{2, 4, 9}, {0, 0, chosen, 0}},                  // beyond the cards: empty slots
        {{1, 0, 2}, {chosen, chosen, chosen, ruledOut}},
    };
    for (const auto& f : frames) {
        std::memcpy(player->picks, f.picks, sizeof f.picks);
        Enh_OnOrderSelect();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(flags(i), f.expected[i]) << int{f.picks[0]} << int{f.picks[1]} << int{f.picks[2]} << " card " << i;
        }
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gBattleTracker.sides[1].cards[i].flags, 0) << "the computer's picks stay hidden";
    }

    // Leaving the screen also gives up the viewer, so nothing is shown until the next screen or
    // battle.
    Enh_EndOrderSelect();
    EXPECT_EQ(gBattleTracker.orderSelectMode, 0);
    EXPECT_EQ(gBattleTracker.viewer, -1);
}

// Only one player a side with both records there and the bars on is followed; two humans are
// followed without a viewer or a key.
TEST_F(BattleTracking, OrderSelectNeedsOnePlayerASideAndTheBars) {
    const struct {
        const char* name;
        void (*change)(OrderSelectState&);
        uint8_t tracked;
        int32_t viewer;
    } cases[] = {
        {"as set", [](OrderSelectState&) {}, 1, 0},
        {"bars off", [](OrderSelectState&) { Enh_SetSummaryBars(0); }, 0, -1},
        {"no side 1", [](OrderSelectState& s) { s.column[1].card[0] = nullptr; }, 0, -1},
        {"two a side", [](OrderSelectState& s) { s.column[0].card[1] = &s.card[1]; }, 0, -1},
        {"two humans", [](OrderSelectState& s) { s.column[1].card[0]->player = 1; }, 1, -1},
        {"two computers", [](OrderSelectState& s) { s.column[0].card[0]->player = -1; }, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Port::Enhancements::ResetBattleTrackerForTests();
        // Turned on again for each case, as the one with the bars off changes a setting that
        // lasts.
        Enh_SetSummaryBars(1);
        OrderCard* player = OrderScreen();
        // The change is made after the screen is built and before the hook sees it. The pick of
        // card 1 then shows only where side 0 is the viewer.
        c.change(gOrderSelectState);
        player->picks[0] = 1;
        Enh_OnOrderSelect();
        EXPECT_EQ(gBattleTracker.orderSelectMode, c.tracked);
        EXPECT_EQ(gBattleTracker.viewer, c.viewer);
        EXPECT_EQ(gBattleTracker.keyValid, c.viewer >= 0 ? 1 : 0);
        EXPECT_EQ(gBattleTracker.sides[0].cards[1].flags, c.viewer == 0 ? TRACKED_KNOWN | TRACKED_CHOSEN : 0);
    }
}

// What a battle taught about the trainer shows on the next order-select screen, and the battle
// that follows takes over from the screen.
TEST_F(BattleTracking, OrderSelectShowsTheMemoryAndGivesWayToTheBattle) {
    sTexts[{16, 64}] = "It holds #42";
    sTexts[{8, 6}] = "CLAW";
    Teams();
    Enh_OnBattleStart();
    SendOut(1, 3); // species 10
    Enh_TagEvent(1, 1, 144);
    Enh_LearnFromMessage(1);
    Enh_OnItemMessage(1, 64, "It holds CLAW");
    Enh_OnBattleEnd();

    OrderScreen();
    Enh_OnOrderSelect();
    // The screen keeps its own order, so species 10 is card 3 here, while in a battle it is sorted
    // to card 0. This refers to the tracker itself and is read before the next battle overwrites
    // it.
    const TrackedCard& remembered = gBattleTracker.sides[1].cards[3];
    EXPECT_EQ(remembered.species, 10);
    EXPECT_EQ(remembered.movesSeen, 0b10);
    EXPECT_EQ(remembered.item, 7);
    EXPECT_EQ(gBattleTracker.sides[1].cards[0].movesSeen, 0);

    Enh_OnBattleStart(); // without the screen's end
    EXPECT_EQ(gBattleTracker.orderSelectMode, 0);
    EXPECT_EQ(gBattleTracker.active, 1);
    EXPECT_EQ(gBattleTracker.sides[1].cards[0].species, 10) << "the battle's records, sorted";
    Enh_EndOrderSelect();
    EXPECT_EQ(gBattleTracker.viewer, 0) << "the screen's end no longer touches the battle";
}

// The bars' snapshot: names without the sign the bars draw themselves, move and item names with
// the move types, the viewer's exact Speed in play and a paralysed card's quartered range.
TEST_F(BattleTracking, TheSnapshotCarriesWhatTheBarsShow) {
    // Species and move data are indexed from zero, so species 40 is entry 39 and move 33 is entry
    // 32. The move names below follow the same rule.
    const SpeciesData savedSpecies[2] = {gSpeciesData[39], gSpeciesData[38]};
    const MoveData savedMove = gMoveData[32];
    gSpeciesData[39].genderRatio = 254; // species 40 always female
    gSpeciesData[38].genderRatio = 0;   // species 39 always male
    gMoveData[32].type = 20;
    sTexts[{6, 32}] = "TACKLE";
    sTexts[{6, 143}] = "MIMIC";
    sTexts[{8, 6}] = "CLAW";
    Teams();
    // Byte 0xBE is the female sign in the game's own text. It is dropped only from the end of a
    // female card's name, and not when it is the whole name.
    std::memcpy(mSetup->sides[0].roster[0].nickname, "AMY\xBE", 4);
    std::memcpy(mSetup->sides[0].roster[1].nickname, "BOB\xBE", 4);
    std::memcpy(mSetup->sides[0].roster[2].nickname, "\xBE", 1);
    // Status 0x40 quarters the Speed range shown: 80 to 120 becomes 20 to 30.
    mSetup->sides[1].roster[3].status = 0x40;
    Enh_OnBattleStart();
    SendOut(0, 0);
    mSetup->sides[0].battler.stats[2] = 123;
    Card(1, 3).speed = SpeedRange_Make(80, 120);
    Card(1, 3).item = 7;
    Enh_UpdateBattleFrame();

    auto snapshot = std::make_unique<SummaryBarsSnapshot>();
    ASSERT_TRUE(Enh_ReadSummaryBars(snapshot.get()));
    EXPECT_EQ(snapshot->viewer, 0);
    EXPECT_EQ(snapshot->orderSelect, 0);
    EXPECT_STREQ(snapshot->names[0][0], "AMY");
    EXPECT_EQ(snapshot->gender[0][0], 2);
    EXPECT_STREQ(snapshot->names[0][1], "BOB\u2640") << "a male card keeps the female sign";
    EXPECT_STREQ(snapshot->names[0][2], "\u2640") << "a one-character name keeps its sign";
    EXPECT_STREQ(snapshot->moveNames[0][0][0], "TACKLE");
    EXPECT_STREQ(snapshot->moveNames[0][0][1], "MIMIC");
    EXPECT_STREQ(snapshot->moveNames[0][0][2], "");
    EXPECT_EQ(snapshot->moveTypes[0][0][0], 9);
    // An empty move slot has no name and gets 18, the index used for no type.
    EXPECT_EQ(snapshot->moveTypes[0][0][2], 18);
    EXPECT_EQ(snapshot->shownSpeed[0][0], SpeedRange_Exact(123)) << "in play";
    EXPECT_EQ(snapshot->shownSpeed[0][1], SpeedRange_Exact(80)) << "the record's own";
    const int paralysed = gBattleTracker.memberCard[1][3];
    EXPECT_EQ(snapshot->shownSpeed[1][paralysed], SpeedRange_Make(20, 30));
    EXPECT_STREQ(snapshot->itemNames[1][paralysed], "CLAW");
    // Looks at a card other than the paralysed one, which alone was given an item.
    EXPECT_STREQ(snapshot->itemNames[1][0 == paralysed ? 1 : 0], "");
    EXPECT_EQ(snapshot->sides[1].cards[paralysed].species, 10);
    EXPECT_EQ(snapshot->shownSpecies[0][0], 40);
    gSpeciesData[39] = savedSpecies[0];
    gSpeciesData[38] = savedSpecies[1];
    gMoveData[32] = savedMove;
}

// Type numbers have gaps but icons do not: 7 becomes 6 and 9 becomes 8, one lower, while 20
// becomes 9 and 27 becomes 16, eleven lower. Numbers in a gap or out of range, -1 included, give
// 18.
TEST(TrackedCards, TypeIcons) {
    const struct {
        int32_t type, icon;
    } cases[] = {{0, 0}, {5, 5}, {6, 18}, {7, 6}, {9, 8}, {10, 18}, {19, 18}, {20, 9}, {27, 16}, {28, 18}, {-1, 18}};
    for (const auto& c : cases) {
        EXPECT_EQ(Enh_TypeIconIndex(c.type), c.icon) << c.type;
    }
}

} // namespace
