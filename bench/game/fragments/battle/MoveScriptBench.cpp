// One damaging move through its effect script: the start of the move, then 20 commands dispatched
// through a table set of the bench's own (the handlers' console addresses turned into the host
// functions), on the host runtime without a battle thread. The defender's hit points are put back
// before each move, so every move runs the whole script.

#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/MoveAccuracy.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/fragments/battle/MoveScript.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Keys for the address tables, spaced 4 apart for the handlers: handler 3 is entered as
// 0x8040000C.
constexpr std::uint32_t kHandlers = 0x80400000u;
constexpr std::uint32_t kScripts = 0x80500000u;
constexpr std::int32_t kEffect = 0;
constexpr std::int32_t kMove = 33;

void BM_DamagingMoveScript(benchmark::State& state) {
    // A handler's position here is also its command byte. MoveCmd_NextHitIndex stands at 11 and
    // 19, so two different bytes lead to the same function.
    const MoveCommandHandler handlers[] = {
        MoveCmd_RollCritical,     MoveCmd_LoadAttackDefence, MoveCmd_CalcDamage,     MoveCmd_ApplyTypeModifiers,
        MoveCmd_ApplyRandomFactor, MoveCmd_CheckAccuracy,    MoveCmd_MissOutcome,    MoveCmd_ItemFlinch,
        MoveCmd_ApplyDamage,      MoveCmd_CopyEffectiveness, MoveCmd_RageCounter,    MoveCmd_NextHitIndex,
        MoveCmd_ScaleByHitIndex,  MoveCmd_LeaveOneHp,        MoveCmd_ClearCritical,  MoveCmd_Flinch,
        MoveCmd_AddDamageTaken,   MoveCmd_EscalatingPower,   MoveCmd_HappinessPower, MoveCmd_NextHitIndex,
    };
    std::vector<GameAddressEntry> functions;
    std::vector<std::uint8_t> script;
    // Ties byte, table slot and function together. For i = 5, the script byte 5 picks
    // gMoveCommandTable[5], which holds 0x80400014, and the function table maps that address to
    // MoveCmd_CheckAccuracy.
    for (std::uint32_t i = 0; i < std::size(handlers); ++i) {
        functions.push_back(GameAddressEntry{kHandlers + 4 * i, 0, reinterpret_cast<void*>(handlers[i])});
        gMoveCommandTable[i] = kHandlers + 4 * i;
        script.push_back(static_cast<std::uint8_t>(i));
    }
    // The end byte goes in before script.data() is taken below, since a later push_back could move
    // the vector's storage and leave the table with a stale pointer.
    script.push_back(MOVE_SCRIPT_END);
    const GameAddressEntry data[] = {{kScripts, 0, script.data()}};
    GameTables tables{};
    tables.functions = functions.data();
    tables.functionCount = static_cast<std::uint32_t>(functions.size());
    tables.data = data;
    tables.dataCount = 1;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // Completes the chain from move to script: the move's data names effect 0, this slot gives
    // that effect the script's address, and the data table turns the address into the bytes.
    gMoveEffectTable[kEffect] = kScripts;

    // A sure move with neutral stages: the accuracy check runs to its end without a miss.
    gMoveData[kMove - 1] = MoveData{kEffect, 80, 0, 255, 20, 0};
    std::fill(std::begin(gBattleStageRatios), std::end(gBattleStageRatios), std::uint8_t{1});
    // An end mark in the first slot makes both tables empty, so no type or held item pair is
    // found.
    gTypeChart[0] = CREATURE_TABLE_END;
    gHeldEffectPairs[0] = CREATURE_TABLE_END;
    auto setup = std::make_unique<BattleSetup>();
    std::memset(setup.get(), 0, sizeof *setup);
    gBattle = BattleContext{};
    gBattle.setup = setup.get();
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleSide& side = setup->sides[s];
        MonRecord& mon = side.roster[0];
        mon.species = static_cast<std::uint8_t>(1 + s);
        mon.level = 50;
        mon.hp = mon.maxHp = 999;
        std::fill(std::begin(mon.stats), std::end(mon.stats), std::uint16_t{150});
        gBattle.sides[s] = &side;
        gBattle.active[s] = &mon;
        gBattle.battlers[s] = &side.battler;
        // Comes last in the loop because the battler is set up from the record's level, hit points
        // and stats filled above.
        Battler_InitFromMon(&side.battler, &mon);
    }
    Battle_ClearEvents();
    // Seeded once, outside the loop: the sequence of rolls repeats from run to run but differs
    // between iterations.
    BattleRandom_Seed(0x2468ACE0u);

    for (auto _ : state) {
        setup->sides[1].roster[0].hp = 999;
        // The context is global and keeps what the previous move left, so the fields that steer
        // the script are set again before each start.
        MoveContext& c = gMoveContext;
        c.attacker = 0;
        c.defender = 1;
        c.missed = 0;
        c.hitIndex = 0;
        c.effectiveness = MOVE_EFFECTIVENESS_NEUTRAL;
        Battle_StartMove(kMove);
        MoveScript_Run();
        benchmark::DoNotOptimize(c.damage);
    }
    // With 20 handlers the cursor must rest at 20, the index of the end byte. Only the last
    // iteration's run is checked.
    if (gMoveScriptCursor != static_cast<std::int32_t>(std::size(handlers))) {
        state.SkipWithError("the script did not run to its end");
    }
    state.SetItemsProcessed(state.iterations());

    // The tables and the battle state point at locals, so they are cleared before those are
    // destroyed.
    Port_InstallGameTables(nullptr);
    Port::ResetLiftingForTests();
    std::memset(gMoveCommandTable, 0, sizeof gMoveCommandTable);
    std::memset(gMoveEffectTable, 0, sizeof gMoveEffectTable);
    gBattle = BattleContext{};
}
BENCHMARK(BM_DamagingMoveScript);

} // namespace
