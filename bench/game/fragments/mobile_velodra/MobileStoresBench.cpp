// The Mobile Velodra mode's load of its stores and its team check. MobileVelodra_LoadStores with
// every store full: eight rule sets, six battle records and eight teams in the flash save, five,
// three and one on the cartridge, and a party of six (goal under 1 ms); the cartridge is one of the
// bench's own behind the record streams, so that the load's own work is measured rather than the
// emulated accessory's. MobileVelodra_CheckAllRuleSets over the twelve places of the team-battle
// menu with a full party and team that pass every rule set, so that each is checked whole (goal
// under 50 us).

#include "FakeFlash.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/save/RecordStreams.h"
#include "game/save/Save.h"
#include "game/save/SaveBanks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

struct Kind {
    std::int32_t kind, count, size;
};
constexpr Kind kCartridge[] = {{MOBILE_KIND_PARTY, 6, 88},
                               {MOBILE_KIND_CART_RULES, MOBILE_CART_RULES, 68},
                               {MOBILE_KIND_CART_RECORDS, MOBILE_CART_RECORDS, 1168},
                               {MOBILE_KIND_CART_TEAM, MOBILE_CART_TEAMS, 544}};

const Kind* KindOf(std::int32_t kind) {
    for (const Kind& k : kCartridge) {
        if (k.kind == kind) {
            return &k;
        }
    }
    return nullptr;
}

std::int32_t Count(std::int32_t kind) {
    const Kind* k = KindOf(kind);
    return k != nullptr ? k->count : 0;
}

std::int32_t Size(std::int32_t kind) {
    const Kind* k = KindOf(kind);
    return k != nullptr ? k->size : 0;
}

std::int32_t AreaCount(std::int32_t kind, std::int32_t, std::int32_t) {
    return Count(kind);
}

// Every entry a full member or record of its kind.
std::int32_t ReadEntry(std::int32_t kind, std::int32_t, std::int32_t, std::int32_t index, void* out) {
    std::memset(out, 0, static_cast<std::size_t>(Size(kind)));
    if (kind == MOBILE_KIND_PARTY) {
        auto* mon = static_cast<MonRecord*>(out);
        mon->species = static_cast<std::uint8_t>(1 + index);
        mon->level = 50;
    } else if (kind == MOBILE_KIND_CART_TEAM) {
        auto* team = static_cast<TeamRecord*>(out);
        for (MonRecord& m : team->members) {
            m.species = 3;
            m.level = 40;
        }
    }
    return 1;
}

std::int32_t WriteEntry(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const void*) {
    return 1;
}

void Truncate(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

const RecordStreamCartridge kCartridgeCalls{Count, Size, AreaCount, ReadEntry, WriteEntry, Truncate};

void BM_MobileLoadStoresFull(benchmark::State& state) {
    std::vector<std::uint8_t> heap(512 * 1024);
    Heap_Init(heap.data(), heap.data() + heap.size());
    // Record streams are blocks of the system pool.
    gSystemPool = Pool_Create(0x10000, 1);
    Save_ResetForTests();
    KorvaneTest::FakeFlash flash;
    flash.Install();
    Save_EnsureAllBanksLoaded();
    static MobileWork w;
    static MobileSession session;
    std::memset(&w, 0, sizeof w);
    MobileVelodra_InitRuleStore(&w.stores.ownRules, 1, 0);
    MobileVelodra_InitRecordStore(&w.stores.ownRecords, 1, 0);
    MobileVelodra_InitTeamStore(&w.stores.ownTeams, 1, 0);
    BattleRules rules{};
    static TeamPairRecord record;
    TeamRecord team{};
    for (MonRecord& m : team.members) {
        m.species = 2;
        m.level = 30;
    }
    for (int i = 0; i < 8; ++i) {
        MobileVelodra_AddRule(&w.stores.ownRules, &rules);
        MobileVelodra_AddRecord(&w.stores.ownRecords, &record);
        MobileVelodra_AddTeam(&w.stores.ownTeams, &team);
    }
    MobileVelodra_WriteRuleStore(&w.stores.ownRules);
    MobileVelodra_WriteRecordStore(&w.stores.ownRecords);
    MobileVelodra_WriteTeamStore(&w.stores.ownTeams);
    RecordStream_SetCartridgeForTests(&kCartridgeCalls);
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(&w, 0, sizeof w);
        w.session = &session;
        w.sel.port = 0;
        state.ResumeTiming();
        MobileVelodra_LoadStores(&w);
    }
    if (w.stores.ownTeams.header.count != MOBILE_OWN_TEAMS || w.stores.cartRecords.header.count != MOBILE_CART_RECORDS ||
        w.party[5].species != 6) {
        state.SkipWithError("the stores did not load full");
    }
    RecordStream_SetCartridgeForTests(nullptr);
    Save_ResetForTests();
    gSystemPool = nullptr;
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_MobileLoadStoresFull)->Unit(benchmark::kMicrosecond);

// Every species allowed, levels 1..100, a cap above the sum of six members at 50.
BattleRules Open() {
    BattleRules r{};
    Bitset_Fill256(r.allowedSpecies, 1);
    r.minLevel = 1;
    r.maxLevel = 100;
    r.levelSumCap = 600;
    r.flags = BATTLE_RULES_FULL_TEAM;
    return r;
}

void BM_MobileCheckAllRuleSets(benchmark::State& state) {
    static MobileWork w;
    std::memset(&w, 0, sizeof w);
    for (BattleRules& r : w.builtIn) {
        r = Open();
    }
    MobileVelodra_InitRuleStore(&w.stores.ownRules, 1, 0);
    const BattleRules own = Open();
    for (int i = 0; i < MOBILE_RULES_MAX; ++i) {
        MobileVelodra_AddRule(&w.stores.ownRules, &own);
    }
    TeamRecord team{};
    for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
        w.party[i].species = static_cast<std::uint8_t>(1 + i);
        w.party[i].level = 50;
        w.party[i].heldItem = static_cast<std::uint8_t>(78 + i);
        team.members[i] = w.party[i];
        team.members[i].species = static_cast<std::uint8_t>(100 + i);
    }
    for (auto _ : state) {
        MobileVelodra_CheckAllRuleSets(&w, &team);
        benchmark::DoNotOptimize(w.eligible);
    }
    if (w.eligible[MOBILE_RULE_CHOICES - 1] != 1) {
        state.SkipWithError("the team did not pass every rule set");
    }
}
BENCHMARK(BM_MobileCheckAllRuleSets)->Unit(benchmark::kMicrosecond);

} // namespace
