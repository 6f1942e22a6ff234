#include "RollFixture.h"

#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/fragments/random_team_roll/RandomTeamRoll.h"
#include "game/save/CreatureTables.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t kTypeCodes[ROLL_TYPE_COUNT] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 19, 20, 21, 22, 23, 24, 25, 26, 27};
constexpr int kSpeciesPerType = 40;

// Every species of two types, learning 40 moves from mixed sources; a class with 40 species in each
// type's list; moves spread over the attack and support classes, a few partner rows and items.
struct RollTables {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(1024 * 1024);
    KorvaneTest::SyntheticRoll tables;

    RollTables() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        for (int m = 1; m <= CREATURE_MOVE_COUNT; ++m) {
            tables.Move(m, kTypeCodes[m % ROLL_TYPE_COUNT], static_cast<std::uint8_t>(m % 60));
        }
        std::vector<std::vector<std::uint8_t>> byType(ROLL_TYPE_COUNT);
        for (int s = 1; s <= CREATURE_SPECIES_COUNT; ++s) {
            const int t1 = s % ROLL_TYPE_COUNT;
            const int t2 = (s * 7) % ROLL_TYPE_COUNT;
            std::vector<std::uint8_t> moves;
            for (int m = 1; m <= CREATURE_MOVE_COUNT && moves.size() < 40; ++m) {
                if (m % ROLL_TYPE_COUNT == t1 || m % ROLL_TYPE_COUNT == t2 || (m + s) % 9 == 0) {
                    moves.push_back(static_cast<std::uint8_t>(m));
                }
            }
            tables.Species(s, kTypeCodes[t1], kTypeCodes[t2], 250 + (s * 37) % 350, moves, s % 2 != 0 ? 0x04 : 0x01);
            byType[t1].push_back(static_cast<std::uint8_t>(s));
            byType[t2].push_back(static_cast<std::uint8_t>(s));
        }
        tables.Lift();
        tables.Class(0, 50, 450);
        for (int t = 0; t < ROLL_TYPE_COUNT; ++t) {
            std::vector<std::uint8_t> list;
            for (int k = 0; k < kSpeciesPerType; ++k) {
                list.push_back(byType[t][k % byType[t].size()]);
            }
            tables.ClassSpecies(0, kTypeCodes[t], list);
        }
        std::vector<std::uint8_t> a, b, x, y;
        for (int m = 1; m <= CREATURE_MOVE_COUNT; ++m) {
            (m % 4 == 0 ? a : m % 4 == 1 ? b : m % 8 == 2 ? x : y).push_back(static_cast<std::uint8_t>(m));
        }
        KorvaneTest::SyntheticRoll::Counted(gRollAttackClassA, a);
        KorvaneTest::SyntheticRoll::Counted(gRollAttackClassB, b);
        KorvaneTest::SyntheticRoll::Counted(gRollMoveClassX, x);
        KorvaneTest::SyntheticRoll::Counted(gRollMoveClassY, y);
        KorvaneTest::SyntheticRoll::Counted(gRollExcludedMoves, {7, 14, 21});
        for (int i = 0; i < 8; ++i) {
            gRollPartners[i] = RollPartner{static_cast<std::uint8_t>(4 + 8 * i), static_cast<std::uint8_t>(10 + 8 * i), 3};
        }
        for (RollPattern& pattern : gRollHumanPatterns) {
            tables.Pattern(pattern, {}, {3, 9, 27});
        }
        for (int i = 0; i < ROLL_GENERAL_ITEMS; ++i) {
            gRollGeneralItems[i] = static_cast<std::uint8_t>(100 + i);
        }
        for (int i = 0; i < ROLL_MORE_ITEMS; ++i) {
            gRollMoreItems[i] = static_cast<std::uint8_t>(110 + i);
        }
        for (int t = 0; t < ROLL_TYPE_COUNT; ++t) {
            gRollTypeItems[t][0] = static_cast<std::uint8_t>(130 + t);
        }
        // Mode group 1's random cup: every learnset source.
        MatchSession_CreateSimple(0);
        MatchSession_SetMode(0x0102);
        MatchSession_SetRoom(1);
    }
    ~RollTables() {
        MatchSession_Clear();
        Heap_Init(nullptr, nullptr);
    }
};

void BM_RandomTeamRoll(benchmark::State& state) {
    RollTables tables;
    MonRecord team[ROLL_TEAM_SIZE];
    std::int32_t round = 0;
    for (auto _ : state) {
        func_84302148(team, round, 0);
        round = (round + 1) & 7;
        benchmark::DoNotOptimize(team);
    }
    if (team[0].species == 0 || team[0].moves[0] == 0) {
        state.SkipWithError("the roll found no species or no move");
    }
}
BENCHMARK(BM_RandomTeamRoll)->Unit(benchmark::kMicrosecond);

} // namespace
