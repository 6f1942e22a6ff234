// The battle cheats and handheld codes: port masks from the settings or PORT_CHEATS, which sides
// they cover, the hooks' effects on a synthetic battle, code parsing, the per-slot code caches and
// whether anything is on.

#include "port/enhancements/Cheats.h"

#include "game/core/Application.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/save/Monsters.h"
#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/Enhancements.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;

// RecordWrite is a plain function without a context argument, so it finds the running fixture's
// list through this pointer. It is set only between the fixture's constructor and destructor.
std::vector<std::pair<int, int>>* sWrites = nullptr;

// Stands in for the memory writer of Cheats_ApplyLumoCodes. It appends without checking sWrites,
// so it may run only while a fixture is alive, and a test that counts writes has to clear mWrites
// first.
void RecordWrite(uint16_t address, uint8_t value) {
    sWrites->emplace_back(address, value);
}

// A battle of two human sides with one monster each, everything else zero. The body of the
// constructor runs after the members exist, so both switches are already unset and the settings
// folder is there when the cheats are reset.
class Cheats : public ::testing::Test {
  protected:
    Cheats() {
        Port::Enhancements::ResetCheatsForTests();
        // A settings file behind the variables, so that clearing removes them.
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(
            std::make_shared<Kit::Config>((mHome / "korvane.cfg.json").string(), nullptr)));
        mSetup = std::make_unique<BattleSetup>();
        std::memset(mSetup.get(), 0, sizeof *mSetup);
        // gBattle holds raw pointers into mSetup, which the fixture owns.
        gBattle = BattleContext{};
        gBattle.setup = mSetup.get();
        for (int s = 0; s < 2; ++s) {
            gBattle.sides[s] = &mSetup->sides[s];
            gBattle.battlers[s] = &mSetup->sides[s].battler;
            gBattle.active[s] = &mSetup->sides[s].roster[0];
            mSetup->sides[s].controlMode = 1;
            // Port equals side here: bit 0 of a mask covers side 0 and bit 1 covers side 1, unless
            // a test changes the ports.
            mSetup->sides[s].ports[0] = static_cast<uint8_t>(s);
            mSetup->sides[s].battler.species = 25;
            mSetup->sides[s].roster[0].level = 50;
        }
        sWrites = &mWrites;
    }
    // Runs before the members are destroyed, so the globals let go of mWrites and mSetup while
    // those still exist. Left pointing there, they would dangle into the next test.
    ~Cheats() override {
        sWrites = nullptr;
        gBattle = BattleContext{};
        CVarBridgeSetConsoleVariable(nullptr);
        Port::Enhancements::ResetCheatsForTests();
    }

    BattleSide& Side(int s) { return mSetup->sides[s]; }

    KorvaneTest::TempDir mHome;
    std::unique_ptr<BattleSetup> mSetup;
    std::vector<std::pair<int, int>> mWrites;
    ScopedEnv mCheats{"PORT_CHEATS", std::nullopt};
    ScopedEnv mLumo{"PORT_LUMO_CHEATS", std::nullopt};
};

// A kind's variable is its key behind "gCheats.". Code slots count from 0 in calls but from 1 in
// the variable's name, so slot 0 is Lumo1.
TEST_F(Cheats, TheTableNamesItsVariables) {
    EXPECT_STREQ(Cheats_GetKindInfo(5)->key, "MoveFirst");
    EXPECT_STREQ(Cheats_GetKindInfo(3)->label, "Your moves never miss");
    EXPECT_STREQ(Cheats_GetKindInfo(1)->description, "Your moves use no PP");
    EXPECT_EQ(Cheats_KindCVarName(7), "gCheats.FoeMinStats");
    EXPECT_EQ(Cheats_LumoCodesCVarName(0), "gCheats.Lumo1.Codes");
}

// The switch replaces all eight settings; a key counts only at a word's start and with a value.
TEST_F(Cheats, PortMasksComeFromTheSwitchOrTheSettings) {
    CVarSetInteger("gCheats.InfiniteHp", 0x1F);
    EXPECT_EQ(Cheats_GetPortMask(CHEAT_INFINITE_HP), 0xF) << "only four bits count";
    // Kind 8 is one past the last of the eight and reads as no port instead of running off the
    // table.
    EXPECT_EQ(Cheats_GetPortMask(8), 0);
    struct Case {
        const char* value;
        int kind, mask;
    };
    // InfiniteHp is still stored as 0x1F, so each 0 expected for it also shows that a set switch
    // never falls back to the setting. Values follow C prefixes: 012 is octal, 8 + 2 = 10, and 019
    // stops at the 9 and leaves 1. 0x10 has only bit 4, above the four ports, so it gives 0, while
    // 0xfF is 255 and is cut to 15.
    const Case cases[] = {
        {"InfiniteHp=3", CHEAT_INFINITE_HP, 3},
        {"NeverMiss:0x10", CHEAT_NEVER_MISS, 0},
        {"XInfiniteHp=1", CHEAT_INFINITE_HP, 0},
        {"InfiniteHp", CHEAT_INFINITE_HP, 0},
        {"NeverMiss=1", CHEAT_INFINITE_HP, 0},
        {"NeverMiss=1,InfiniteHp=0x5", CHEAT_INFINITE_HP, 5},
        {"NeverMiss=1 MoveFirst:012", CHEAT_MOVE_FIRST, 10},
        {"InfinitePp=9", CHEAT_INFINITE_HP, 0},
        // A tab is a blank as a space is; a value is digits only, so neither a sign nor a number
        // too large for the mask switches every port on.
        {"NeverMiss=1\tInfiniteHp=6", CHEAT_INFINITE_HP, 6},
        {"InfiniteHp=-1", CHEAT_INFINITE_HP, 0},
        {"InfiniteHp=+3", CHEAT_INFINITE_HP, 0},
        {"InfiniteHp= 3", CHEAT_INFINITE_HP, 0},
        {"InfiniteHp=99999999999999999999", CHEAT_INFINITE_HP, 0},
        {"InfiniteHp=0xFFFFFFFFFF", CHEAT_INFINITE_HP, 0},
        {"InfiniteHp=0xfF", CHEAT_INFINITE_HP, 15},
        {"InfiniteHp=019", CHEAT_INFINITE_HP, 1},
        {"InfiniteHp=7x", CHEAT_INFINITE_HP, 7},
    };
    for (const Case& c : cases) {
        // Nothing is reset between the cases, so the mask has to follow the switch's current text.
        ScopedEnv cheats("PORT_CHEATS", c.value);
        EXPECT_EQ(Cheats_GetPortMask(c.kind), c.mask) << c.value;
    }
}

// A side is covered through its first player's port, or its second's when two share it; never a
// computer side nor the demonstration.
TEST_F(Cheats, SidesAreCoveredThroughTheirPlayersPorts) {
    Side(1).ports[0] = 2;
    Side(1).ports[1] = 7; // port 3, modulo 4
    struct Case {
        int mask, players, computer, demonstration;
        bool side1;
    };
    // Mask 0x4 is port 2, the first player's, and 0x8 is port 3, the second's, which counts only
    // once controlMode is 2. The last row's 0x1 is side 0's port and must not reach side 1.
    const Case cases[] = {{0x4, 1, 0, 0, true},  {0x8, 1, 0, 0, false}, {0x8, 2, 0, 0, true},
                          {0x4, 1, 1, 0, false}, {0x4, 1, 0, 1, false}, {0x1, 1, 0, 0, false}};
    for (const Case& c : cases) {
        CVarSetInteger("gCheats.InfinitePp", c.mask);
        Side(1).controlMode = static_cast<uint8_t>(c.players);
        Side(1).computer = static_cast<uint8_t>(c.computer);
        gBattle.demonstration = static_cast<uint8_t>(c.demonstration);
        EXPECT_EQ(Cheats_IsInfinitePp(1), c.side1 ? 1 : 0) << c.mask << " " << c.players << " " << c.computer;
    }
    gBattle.demonstration = 0;
    // With all four ports on, a 0 below can come only from the side number or the missing setup,
    // not from the mask.
    CVarSetInteger("gCheats.InfinitePp", 0xF);
    EXPECT_EQ(Cheats_IsInfinitePp(2), 0);
    gBattle.setup = nullptr;
    EXPECT_EQ(Cheats_IsInfinitePp(0), 0) << "no battle set up";
}

// The mask bit belongs to the side that benefits: the one being hit for InfiniteHp and
// FoeNeverHits, the one attacking for NeverMiss.
TEST_F(Cheats, DamageAccuracyAndTurnOrder) {
    CVarSetInteger("gCheats.InfiniteHp", 1);
    EXPECT_EQ(Cheats_IsInfiniteHp(0, 30), 1);
    // An amount of 0 answers 0 even for a covered side.
    EXPECT_EQ(Cheats_IsInfiniteHp(0, 0), 0);
    EXPECT_EQ(Cheats_IsInfiniteHp(1, 30), 0);
    // The first argument is the attacking side and the second its target, so mask 1 stops side 1's
    // move on side 0 but not the reverse.
    CVarSetInteger("gCheats.FoeNeverHits", 1);
    EXPECT_EQ(Cheats_IsFoeNeverHits(1, 0), 1);
    EXPECT_EQ(Cheats_IsFoeNeverHits(0, 0), 0) << "a move on oneself";
    EXPECT_EQ(Cheats_IsFoeNeverHits(0, 1), 0);
    CVarSetInteger("gCheats.NeverMiss", 2);
    EXPECT_EQ(Cheats_IsNeverMiss(1), 1);
    EXPECT_EQ(Cheats_IsNeverMiss(0), 0);
    // The hook returns an order, not a yes or no. Order 1 puts side 0 first and 2 puts side 1
    // first, so mask 1 turns 2 into 1 and mask 2 turns 1 into 2. With both sides or neither
    // covered the order stays, and so does a 3.
    struct Order {
        int mask, order, result;
    };
    for (const Order c : {Order{1, 2, 1}, Order{2, 1, 2}, Order{3, 2, 2}, Order{1, 3, 3}, Order{0, 2, 2}}) {
        CVarSetInteger("gCheats.MoveFirst", c.mask);
        EXPECT_EQ(Cheats_IsMoveFirst(c.order), c.result) << c.mask << " " << c.order;
    }
}

TEST_F(Cheats, StatCheatsAgainstTheComputerAndCancellingEachOther) {
    Side(1).computer = 1;
    // The cheat overwrites the battler's stats in place, so the zeroed ones are kept for the
    // second half of the test.
    const Battler before = Side(1).battler;
    // The bit is that of the player who benefits, side 0, while the stats lowered are those of
    // side 1. That side may be the computer's, since only the benefiting side needs a player.
    CVarSetInteger("gCheats.FoeMinStats", 1);
    Cheats_ApplyStatCheats(1);
    for (int k = 0; k < 5; ++k) {
        // Mon_CalcStat counts these stats from 1 and the battler's array from 0, hence k + 1.
        // Species 25 and level 50 come from the fixture; the two zeros ask for the lowest result,
        // where the perfect one below passes 0xFFFF twice.
        EXPECT_EQ(Side(1).battler.stats[k], Mon_CalcStat(k + 1, 25, 0, 50, 0)) << k;
        EXPECT_EQ(Side(1).battler.sentOutStats[k], Side(1).battler.stats[k]);
    }
    Cheats_ApplyStatCheats(0);
    EXPECT_EQ(Side(0).battler.stats[0], 0) << "the player's side is not the opponent";

    // Side 1 turns human so that its own FoeMinStats, mask 2, works on side 0, the side that
    // PerfectStats with mask 1 raises. Neither is applied then, and the stat keeps its zero.
    Side(1).computer = 0;
    Side(1).battler = before;
    CVarSetInteger("gCheats.PerfectStats", 1);
    CVarSetInteger("gCheats.FoeMinStats", 2);
    Cheats_ApplyStatCheats(0);
    EXPECT_EQ(Side(0).battler.stats[2], 0) << "both at once cancel";
    CVarSetInteger("gCheats.FoeMinStats", 0);
    Cheats_ApplyStatCheats(0);
    EXPECT_EQ(Side(0).battler.stats[2], Mon_CalcStat(3, 25, 0xFFFF, 50, 0xFFFF));
    // PerfectStats still covers side 0, but a battler of species 252 is passed over and keeps the
    // 7.
    Side(0).battler.species = 252;
    Side(0).battler.stats[2] = 7;
    Cheats_ApplyStatCheats(0);
    EXPECT_EQ(Side(0).battler.stats[2], 7);
}

// A cure undoes the sent-in cuts, and the shown status waits for the event the cure belongs to.
TEST_F(Cheats, StatusIsCuredAndShownCuredAtItsEvent) {
    CVarSetInteger("gCheats.NoStatus", 1);
    struct Case {
        uint8_t status;
        uint16_t speed, attack;
        uint16_t speedAfter, attackAfter;
    };
    // Status 0x40 had quartered the speed, so 100 becomes 400, and 250 becomes 1000, held at 999.
    // Status 0x10 had halved the attack, so 120 becomes 240 and 500 is held at 999. Status 0x03
    // cut nothing, so both stats stay.
    for (const Case c : {Case{0x40, 250, 80, 999, 80}, Case{0x40, 100, 80, 400, 80}, Case{0x10, 90, 500, 90, 999},
                         Case{0x10, 90, 120, 90, 240}, Case{0x03, 90, 80, 90, 80}}) {
        gBattle.active[0]->status = c.status;
        Side(0).battler.stats[2] = c.speed;
        Side(0).battler.stats[0] = c.attack;
        // Called for its effect: despite the name, this is the hook that performs the cure.
        Cheats_IsStatusGood(0);
        EXPECT_EQ(gBattle.active[0]->status, 0);
        EXPECT_EQ(Side(0).battler.stats[2], c.speedAfter) << int{c.status};
        EXPECT_EQ(Side(0).battler.stats[0], c.attackAfter) << int{c.status};
    }
    // The cures above left marks behind, which would otherwise clear the shown status too early.
    Cheats_ResetStatusMarks();
    // A cure is tied to the event index about to be written, here 7. Event 6 leaves the shown
    // status alone and event 7 clears it.
    gBattle.events.writeIndex = 7;
    gBattle.shown[0].status = 0x40;
    gBattle.active[0]->status = 0x40;
    Cheats_IsStatusGood(0);
    Cheats_OnEventShown(6);
    EXPECT_EQ(gBattle.shown[0].status, 0x40);
    Cheats_OnEventShown(7);
    EXPECT_EQ(gBattle.shown[0].status, 0);

    // Confusion alone: cured, no mark.
    Side(0).battler.flagsC = BATTLER_C_CONFUSED;
    Side(0).battler.counter19 = 3;
    // Planted to catch a wrong mark: the write index is still 7, so a mark set by this cure would
    // clear it when event 7 is shown.
    gBattle.shown[0].status = 0x40;
    Cheats_IsStatusGood(0);
    EXPECT_EQ(Side(0).battler.flagsC, 0);
    EXPECT_EQ(Side(0).battler.counter19, 0);
    Cheats_OnEventShown(7);
    EXPECT_EQ(gBattle.shown[0].status, 0x40);

    // An idle battle with every event shown lets a waiting cure show.
    gBattle.active[0]->status = 0x08;
    Cheats_IsStatusGood(0);
    gBattle.phase = 1;
    // Read index 3 is behind write index 7, so events are still waiting and the cure stays hidden.
    // At 7 the two meet and the frame hook clears the shown status itself.
    gBattle.events.readIndex = 3;
    Cheats_OnBattleFrame();
    EXPECT_EQ(gBattle.shown[0].status, 0x40);
    gBattle.events.readIndex = 7;
    Cheats_OnBattleFrame();
    EXPECT_EQ(gBattle.shown[0].status, 0);
}

TEST_F(Cheats, CodeListsTakeTheFirstThirtyTwoWorkRamWrites) {
    std::vector<std::string> rejected;
    // Dashes are dropped and case does not matter. A code is the type 01, the value, then the
    // address with its low byte first. E000 lies just past the last accepted address DFFF, type 91
    // is refused, and the last code is one digit short.
    const auto codes = Cheats_ParseLumoCodes("01ff-00c0, 01FF00E0;91FF00C0 0112FFDF 01FF00C", &rejected);
    ASSERT_EQ(codes.size(), 2u);
    // Packed as the value above a 16-bit address: value FF at C000, then value 12 at DFFF.
    EXPECT_EQ(codes[0], 0xFFC000u);
    EXPECT_EQ(codes[1], 0x12DFFFu);
    EXPECT_EQ(rejected, (std::vector<std::string>{"01FF00E0", "91FF00C0", "01FF00C"}));
    std::string forty;
    for (int i = 0; i < 40; ++i) {
        char code[16];
        // Only the value differs, running from 00 to 27 in hex. The first 32 end at 1F, so the
        // first one refused is 20. Codes for the same address each count.
        std::snprintf(code, sizeof code, "01%02X00C0 ", i);
        forty += code;
    }
    rejected.clear();
    EXPECT_EQ(Cheats_ParseLumoCodes(forty.c_str(), &rejected).size(), 32u);
    ASSERT_EQ(rejected.size(), 8u);
    EXPECT_EQ(rejected[0], "012000C0 (more than 32 codes)");
    EXPECT_TRUE(Cheats_ParseLumoCodes(" ,; ", nullptr).empty());
}

TEST_F(Cheats, EachSlotWritesItsCodesEveryFrame) {
    struct Case {
        const char* value;
        int slotWithCode; // -1 none
    };
    // The number before the colon counts slots from 1, so "2:" is slot 1 here. Slot 5 does not
    // exist, and without a colon the entry names no slot.
    for (const Case c : {Case{"2:01FF00C0", 1}, Case{"5:01FF00C0", -1}, Case{"201FF00C0", -1}}) {
        Port::Enhancements::ResetCheatsForTests();
        ScopedEnv lumo("PORT_LUMO_CHEATS", c.value);
        for (int slot = 0; slot < 4; ++slot) {
            mWrites.clear();
            Cheats_ApplyLumoCodes(RecordWrite, slot);
            EXPECT_EQ(mWrites.size(), slot == c.slotWithCode ? 1u : 0u) << c.value << " slot " << slot;
        }
    }
    // A null writer and slot 4, one past the last, must simply return.
    Cheats_ApplyLumoCodes(nullptr, 0);
    Cheats_ApplyLumoCodes(RecordWrite, 4);

    // From the settings: the summary line once per change that leaves codes.
    Port::Enhancements::ResetCheatsForTests();
    CVarSetString("gCheats.Lumo3.Codes", "01AA00C1 01BB00C2");
    // One call stands for one frame. Each capture is ended by reading it, so the text returned
    // belongs to that frame alone.
    const auto frame = [] {
        testing::internal::CaptureStderr();
        Cheats_ApplyLumoCodes(RecordWrite, 2);
        return testing::internal::GetCapturedStderr();
    };
    mWrites.clear();
    EXPECT_EQ(frame(), "[cheats] Lumetta (Cartlink 3): 2 cheat code(s) active\n");
    // 01AA00C1 writes AA to C100: the address bytes are swapped, and the list's order is kept.
    EXPECT_EQ(mWrites, (std::vector<std::pair<int, int>>{{0xC100, 0xAA}, {0xC200, 0xBB}}));
    EXPECT_EQ(frame(), "");
    // Emptying the list is a change too, but it leaves no codes, so it stops the writes without a
    // line. Filling it again reports once more.
    CVarSetString("gCheats.Lumo3.Codes", "");
    mWrites.clear();
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(mWrites.empty());
    CVarSetString("gCheats.Lumo3.Codes", "01AA00C1");
    EXPECT_EQ(frame(), "[cheats] Lumetta (Cartlink 3): 1 cheat code(s) active\n");
}

// Only a cheat with a port or a list that parses to a code counts; clearing removes them all.
TEST_F(Cheats, AnythingActiveAndClearingAll) {
    EXPECT_FALSE(Cheats_AnyActive());
    CVarSetString("gCheats.Lumo1.Codes", "zz 91FF00C0");
    EXPECT_FALSE(Cheats_AnyActive()) << "no acceptable code";
    // Slot 4 is the last, and Lumo1 still holds its useless list, so the search has to go on past
    // a slot without codes.
    CVarSetString("gCheats.Lumo4.Codes", "01FF00C0");
    EXPECT_TRUE(Cheats_AnyActive());
    Cheats_ClearAll();
    EXPECT_FALSE(Cheats_AnyActive());
    // Bit 4 is above the four ports and counts as nothing. 0x18 adds bit 3, which is port 3.
    CVarSetInteger("gCheats.FoeMinStats", 0x10);
    EXPECT_FALSE(Cheats_AnyActive());
    CVarSetInteger("gCheats.FoeMinStats", 0x18);
    EXPECT_TRUE(Cheats_AnyActive());
    Cheats_ClearAll();
    // The default of -1 comes back only if the variable is gone; one merely set to 0 would answer
    // 0.
    EXPECT_EQ(CVarGetInteger("gCheats.FoeMinStats", -1), -1);
}

} // namespace
