/*
 * Stages a two-sided battle on the game's global state for rule tests and takes it down again. The
 * constructor clears the rule tables, points gBattle at the fixture's own setup, fills a member
 * per side, routes the cheat hooks to the test's callbacks and installs a table set that is still
 * empty. A test then registers handlers and scripts, installs the tables again, starts a move and
 * reads the outcome back from the event ring. The state is global, so one such fixture can be
 * alive at a time.
 */
#include "MoveFixture.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/Lifting.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace KorvaneTest {

namespace {

// The cheat hooks are plain function pointers with no context argument, so they reach the live
// fixture through this pointer. It is set before the hooks are installed and cleared after they
// are removed.
MoveRulesTest* sMoveTest = nullptr;

} // namespace

// An unset callback answers 0 or does nothing, so a test switches on just the cheats it assigns.
struct MoveHooks {
    static std::int32_t InfiniteHp(std::int32_t side, std::int32_t amount) {
        // An amount of 0 answers 0 without asking the test's callback.
        return amount != 0 && sMoveTest->mInfiniteHp && sMoveTest->mInfiniteHp(side) ? 1 : 0;
    }
    static std::int32_t FoeNeverHits(std::int32_t attacker, std::int32_t defender) {
        // A side acting on itself gets 0 before the callback is asked.
        return attacker != defender && sMoveTest->mFoeNeverHits && sMoveTest->mFoeNeverHits(attacker, defender) ? 1
                                                                                                                 : 0;
    }
    static std::int32_t NeverMiss(std::int32_t side) {
        return sMoveTest->mNeverMiss && sMoveTest->mNeverMiss(side) ? 1 : 0;
    }
    static std::int32_t InfinitePp(std::int32_t side) {
        return sMoveTest->mInfinitePp && sMoveTest->mInfinitePp(side) ? 1 : 0;
    }
    static void StatusGood(std::int32_t side) {
        if (sMoveTest->mStatusGood) {
            sMoveTest->mStatusGood(side);
        }
    }
};

namespace {

// Zero is a valid entry in the tables and lists that close with an end mark, so those also get the
// mark in their first entry and read as empty. A test that writes rows there has to put the mark
// back after its last row.
void ClearRuleData() {
    std::memset(gMoveData, 0, sizeof gMoveData);
    std::memset(gItemData, 0, sizeof gItemData);
    std::memset(gSpeciesData, 0, sizeof gSpeciesData);
    std::memset(gTypeChart, 0, sizeof gTypeChart);
    gTypeChart[0] = CREATURE_TABLE_END;
    std::memset(gHeldEffectPairs, 0, sizeof gHeldEffectPairs);
    gHeldEffectPairs[0] = CREATURE_TABLE_END;
    std::memset(gBattleStageRatios, 0, sizeof gBattleStageRatios);
    std::memset(gBattleTypeFactors, 0, sizeof gBattleTypeFactors);
    gBattleTypeFactors[0] = 0xFF;
    std::memset(gBattleRatioPowers, 0, sizeof gBattleRatioPowers);
    std::memset(gBattleCriticalTable, 0, sizeof gBattleCriticalTable);
    gBattleCriticalTable[0] = 0xFF;
    std::memset(gBattlePriorityTable, 0, sizeof gBattlePriorityTable);
    gBattlePriorityTable[0] = 0xFF;
    std::memset(gBattleUsedUpEffects, 0, sizeof gBattleUsedUpEffects);
    gBattleUsedUpEffects[0] = 0xFF;
    std::memset(gBattleRandomPowers, 0, sizeof gBattleRandomPowers);
    gBattleRandomPowers[0] = 0xFF;
    std::memset(gBattleConsumableEffects, 0, sizeof gBattleConsumableEffects);
    gBattleConsumableEffects[0] = 0xFF;
    // The loop sees bare pointers, where sizeof would give the size of a pointer, so the length
    // comes from the constant.
    for (std::uint8_t* list : {gBattleAnnounceLists[0], gBattleAnnounceLists[1], gBattleAnnounceLists[2],
                               gBattleAnnounceLists[3], gBattleRandomCallExclusions}) {
        std::memset(list, 0, BATTLE_MOVE_LIST_BYTES);
        list[0] = 0xFF;
    }
    std::memset(gMoveEffectTable, 0, sizeof gMoveEffectTable);
    std::memset(gMoveCommandTable, 0, sizeof gMoveCommandTable);
    std::memset(gAiKnowledge, 0, sizeof gAiKnowledge);
    std::memset(gMoveScript, 0, sizeof gMoveScript);
    gMoveContext = MoveContext{};
    gBattleRandom = BattleRandomPool{};
    gMoveScriptCursor = 0;
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in SeenEvent's namespace;
// a failed comparison then prints fields instead of raw bytes.
void PrintTo(const SeenEvent& event, std::ostream* os) {
    *os << "{side " << event.side << " kind " << event.kind << " move " << event.move << " picture "
        << event.pictureKind << " messages";
    for (const std::int32_t m : event.messages) {
        *os << ' ' << m;
    }
    *os << '}';
}

MoveRulesTest::MoveRulesTest() {
    sMoveTest = this;
    // Runs before Member below, because a Battler takes its types from the species rows and must
    // not see those of an earlier test.
    ClearRuleData();
    gBattle = BattleContext{};
    std::memset(mSetup.get(), 0, sizeof *mSetup);
    gBattle.setup = mSetup.get();
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleSide& side = mSetup->sides[s];
        side.rosterCount = 1;
        side.memberCount = 1;
        side.membersAble = 1;
        gBattle.sides[s] = &side;
        gBattle.active[s] = &side.roster[0];
        gBattle.battlers[s] = &side.battler;
        // Side 0 gets species 10 and side 1 species 11, both at level 50 with 100 of 100 hit
        // points.
        Member(s, 10 + s, 50, 100, 100);
    }
    mApp.Cheats_IsInfiniteHp = MoveHooks::InfiniteHp;
    mApp.Cheats_IsFoeNeverHits = MoveHooks::FoeNeverHits;
    mApp.Cheats_IsNeverMiss = MoveHooks::NeverMiss;
    mApp.Cheats_IsStatusGood = MoveHooks::StatusGood;
    mApp.Cheats_IsInfinitePp = MoveHooks::InfinitePp;
    Game_InstallApplication(&mApp);
    Battle_ClearEvents();
    InstallTables();
}

// The game holds pointers into mApp, mTables and mSetup, so all are detached here, while those
// members still exist.
MoveRulesTest::~MoveRulesTest() {
    Port_InstallGameTables(nullptr);
    Port::ResetLiftingForTests();
    Game_InstallApplication(nullptr);
    ClearRuleData();
    gBattle = BattleContext{};
    sMoveTest = nullptr;
}

// Rewrites the record in place: fields without a parameter, such as status and heldItem, keep
// their values on a second call. Species and level are cut to a byte.
void MoveRulesTest::Member(std::int32_t side, std::int32_t species, std::int32_t level, std::uint16_t hp,
                           std::uint16_t maxHp, std::vector<std::uint16_t> stats) {
    MonRecord& m = Mon(side);
    m.species = static_cast<std::uint8_t>(species);
    m.level = static_cast<std::uint8_t>(level);
    m.hp = hp;
    m.maxHp = maxHp;
    std::copy(stats.begin(), stats.end(), m.stats);
    // Comes last because the Battler is built from the finished record.
    Battler_InitFromMon(&Bt(side), &m);
}

void MoveRulesTest::StartMove(std::int32_t move, const MoveData& row) {
    // Move ids count from 1, so move 33 uses row 32.
    gMoveData[move - 1] = row;
    MoveContext& c = gMoveContext;
    c.attacker = 0;
    c.defender = 1;
    // Held items are read from the records here, so a test sets heldItem before starting the move.
    c.attackerItem = Mon(0).heldItem;
    c.defenderItem = Mon(1).heldItem;
    c.missed = 0;
    c.secondaryBlocked = 0;
    c.hitIndex = 0;
    c.effectiveness = MOVE_EFFECTIVENESS_NEUTRAL;
    c.effectivenessShown = MOVE_EFFECTIVENESS_NEUTRAL;
    c.criticalShown = 0;
    c.substituteOutcome = 0;
    c.hangOnOutcome = 0;
    c.hpLost = 0;
    Battle_StartMove(move);
}

// Places the bytes at the end of the pool and the index on the first of them. Three bytes in a
// pool of ten fill positions 7 to 9 with the index at 7, and the read after them triggers the
// refill.
void MoveRulesTest::Pool(std::vector<std::uint8_t> bytes) {
    gBattleRandom = BattleRandomPool{};
    const std::size_t start = BATTLE_RANDOM_POOL_BYTES - bytes.size();
    std::copy(bytes.begin(), bytes.end(), gBattleRandom.bytes + start);
    gBattleRandom.index = static_cast<std::uint8_t>(start);
}

// Keeps one entry per address, sorted by address, so registering a command twice replaces its
// handler. Command 5 gets 0x80400014. The vector may move when it grows, so InstallTables must
// follow.
void MoveRulesTest::Handler(std::int32_t command, void (*handler)()) {
    const std::uint32_t address = kHandlerBase + 4 * static_cast<std::uint32_t>(command);
    mFunctions.erase(std::remove_if(mFunctions.begin(), mFunctions.end(),
                                    [address](const GameAddressEntry& e) { return e.address == address; }),
                     mFunctions.end());
    mFunctions.push_back(GameAddressEntry{address, 0, reinterpret_cast<void*>(handler)});
    std::sort(mFunctions.begin(), mFunctions.end(),
              [](const GameAddressEntry& a, const GameAddressEntry& b) { return a.address < b.address; });
    gMoveCommandTable[command] = address;
}

// Effect 12 gets 0x80500300, as 64 times 12 is 0x300. New bytes replace the old buffer, so the
// installed set is stale until InstallTables runs.
void MoveRulesTest::Script(std::int32_t effect, std::vector<std::uint8_t> bytes) {
    mScripts[effect] = std::move(bytes);
    gMoveEffectTable[effect] = kScriptBase + 64 * static_cast<std::uint32_t>(effect);
}

void MoveRulesTest::InstallTables() {
    mData.clear();
    // The map iterates by effect number, which leaves the entries in ascending address order.
    for (auto& [effect, bytes] : mScripts) {
        mData.push_back(GameAddressEntry{kScriptBase + 64 * static_cast<std::uint32_t>(effect), 0, bytes.data()});
    }
    mTables = GameTables{};
    mTables.functions = mFunctions.data();
    mTables.functionCount = static_cast<std::uint32_t>(mFunctions.size());
    mTables.data = mData.data();
    mTables.dataCount = static_cast<std::uint32_t>(mData.size());
    mTables.displayCommandType = -1;
    Port_InstallGameTables(&mTables);
}

std::vector<SeenEvent> MoveRulesTest::Events() const {
    std::vector<SeenEvent> seen;
    const BattleEventQueue& q = gBattle.events;
    // Walks from slot 0 to the write index, so it relies on the ring not having wrapped since it
    // was cleared. With the write index at 2 and that slot untouched, the result is slots 0 and 1.
    for (std::uint8_t i = 0;; i = static_cast<std::uint8_t>((i + 1) % BATTLE_EVENT_RING)) {
        const BattleEvent& e = q.ring[i];
        const bool current = i == q.writeIndex;
        if (!current || e.isNew != 0 || e.messageCount != 0) {
            // Just the low three bits of the picture flags are kept for comparison.
            SeenEvent s{e.side, e.kind, e.move, {}, e.pictureFlags & 7};
            for (std::int32_t m = 0; m < e.messageCount; ++m) {
                s.messages.push_back(e.messageIds[m]);
            }
            seen.push_back(s);
        }
        if (current) {
            return seen;
        }
    }
}

std::vector<std::int32_t> MoveRulesTest::Messages() const {
    std::vector<std::int32_t> all;
    for (const SeenEvent& e : Events()) {
        all.insert(all.end(), e.messages.begin(), e.messages.end());
    }
    return all;
}

} // namespace KorvaneTest
