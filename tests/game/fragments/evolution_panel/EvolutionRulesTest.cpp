// The evolution rules over evolution and level-up lists of the test's own: each method with the
// cartridge's generation and the clock (read, failing, or not asked), the exchange table, the item
// kinds' table, and the level-up walk with its edition bits.

#include "../lab_library/LabFixture.h"

#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// The rule functions are called directly, without a panel, on one creature record that each case
// rewrites. They take their lists from the global species lines, which the fixture points at its
// own vectors. The generation comes from two places: the level check is driven through the loaded
// cartridge card, while the exchange check and the level-up walk are driven through the scripted
// cartridge functions. A test that changes the wrong one would leave its rule on the default
// second-generation game.
constexpr std::uint8_t kGen2GameId = 5;
constexpr std::uint8_t kGen1GameId = 1;

std::int32_t sEvoGameId = kGen2GameId;
// A negative hour makes the clock read fail.
std::int32_t sEvoHour = -1;

// Both functions look at the variables above when they are called, so a case can change game or
// hour without installing the table again. A failed read returns 1 and leaves the hour unwritten;
// a good one returns 0.
const EvoCartlink kScriptedCartlink{
    [](std::int32_t) { return sEvoGameId; },
    [](std::int32_t, std::uint8_t* hour) {
        if (sEvoHour < 0) {
            return 1;
        }
        *hour = static_cast<std::uint8_t>(sEvoHour);
        return 0;
    },
};

class EvolutionRules : public LabTest {
  protected:
    EvolutionRules() {
        sEvoGameId = kGen2GameId;
        sEvoHour = -1;
        Evo_SetCartlinkForTests(&kScriptedCartlink);
        gLabCartridgeCard.gameId = kGen2GameId;
        mMon.species = 10;
        mMon.level = 20;
    }
    ~EvolutionRules() override {
        Evo_SetCartlinkForTests(nullptr);
        // The line points into this fixture's vectors, so it is emptied before they are destroyed.
        gSpeciesLines[10] = SpeciesLines{};
        gLabCartridgeCard = LabCartridgeCard{};
    }
    void Evolutions(std::vector<std::uint8_t> list) {
        mEvolutions = std::move(list);
        // The closing 0 is added before the address is taken, because growing the vector can move
        // its data.
        mEvolutions.push_back(0);
        gSpeciesLines[10].evolutions = mEvolutions.data();
    }
    // Groups of level, move and edition bits, closed by a 0 in the place of a level.
    void LevelUp(std::vector<std::uint8_t> list) {
        mLevelUp = std::move(list);
        mLevelUp.push_back(0);
        gSpeciesLines[10].levelUpMoves = mLevelUp.data();
    }

    MonRecord mMon{};
    std::vector<std::uint8_t> mEvolutions;
    std::vector<std::uint8_t> mLevelUp;
};

TEST_F(EvolutionRules, LevelFriendshipAndStatMethodsByGenerationAndClock) {
    struct Case {
        const char* what;
        // Groups of method, parameter and target species. Methods 2 and 4 are stepped over in
        // full, so {2, 1, 30, 4, 1, 31, 1, 10, 12} reaches its third group and gives 12.
        std::vector<std::uint8_t> list;
        std::uint8_t level, friendship, held;
        std::uint16_t attack, defence;
        bool gen1;
        std::int32_t hour;
        // With 0 the hour is left out of the decision and the list's own target is returned, 41 in
        // the case below, although the clock would give 18.
        std::int32_t readClock;
        std::int32_t want;
    };
    // Friendship needs more than 220, so 221 passes. With parameter 2 the hour replaces the list's
    // target: 4 to 17 give 196, the rest 197, and an unreadable clock counts as day. Methods 5, 6
    // and 7 want attack above, below and equal to defence, and also the level. The first
    // generation skips friendship and stat methods but still takes a level method further on.
    const Case cases[] = {
        {"level reached", {1, 20, 11}, 20, 0, 0, 5, 5, false, -1, 1, 11},
        {"level short", {1, 21, 11}, 20, 0, 0, 5, 5, false, -1, 1, 0},
        {"the stop item", {1, 20, 11}, 20, 0, 112, 5, 5, false, -1, 1, 0},
        {"unknown methods skipped", {2, 1, 30, 4, 1, 31, 1, 10, 12}, 20, 0, 0, 5, 5, false, -1, 1, 12},
        {"first match wins", {1, 10, 13, 1, 5, 14}, 20, 0, 0, 5, 5, false, -1, 1, 13},
        {"friendship, parameter 1", {3, 1, 40}, 20, 221, 0, 5, 5, false, 22, 1, 40},
        {"friendship too low", {3, 1, 40}, 20, 220, 0, 5, 5, false, 12, 1, 0},
        {"friendship by day", {3, 2, 41}, 20, 230, 0, 5, 5, false, 4, 1, 196},
        {"friendship at 17", {3, 2, 41}, 20, 230, 0, 5, 5, false, 17, 1, 196},
        {"friendship by night", {3, 2, 41}, 20, 230, 0, 5, 5, false, 18, 1, 197},
        {"friendship before 4", {3, 2, 41}, 20, 230, 0, 5, 5, false, 3, 1, 197},
        {"clock unread: day", {3, 2, 41}, 20, 230, 0, 5, 5, false, -1, 1, 196},
        {"clock not asked", {3, 2, 41}, 20, 230, 0, 5, 5, false, 18, 0, 41},
        {"friendship, first generation", {3, 1, 40}, 20, 255, 0, 5, 5, true, 12, 1, 0},
        {"attack higher", {5, 20, 50, 6, 20, 51, 7, 20, 52}, 20, 0, 0, 9, 5, false, -1, 1, 50},
        {"attack lower", {5, 20, 50, 6, 20, 51, 7, 20, 52}, 20, 0, 0, 4, 5, false, -1, 1, 51},
        {"attack equal", {5, 20, 50, 6, 20, 51, 7, 20, 52}, 20, 0, 0, 5, 5, false, -1, 1, 52},
        {"stats below the level", {5, 21, 50, 6, 21, 51, 7, 21, 52}, 20, 0, 0, 5, 5, false, -1, 1, 0},
        {"stats, first generation", {7, 20, 52, 1, 20, 11}, 20, 0, 0, 5, 5, true, -1, 1, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is shared by all cases, so each one sets every field the rules look at.
        Evolutions(c.list);
        mMon.level = c.level;
        mMon.friendship = c.friendship;
        mMon.heldItem = c.held;
        mMon.stats[0] = c.attack;
        mMon.stats[1] = c.defence;
        gLabCartridgeCard.gameId = c.gen1 ? kGen1GameId : kGen2GameId;
        sEvoHour = c.hour;
        EXPECT_EQ(Evo_CheckLevel(&mMon, c.readClock), c.want);
    }
    gSpeciesLines[10].evolutions = nullptr;
    EXPECT_EQ(Evo_CheckLevel(&mMon, 1), 0) << "no list";
}

TEST_F(EvolutionRules, ExchangeEvolutionsByTheCartridgesGenerationAndTheHeldItem) {
    struct Case {
        std::uint8_t species, held, flags;
        std::int32_t gameId;
        std::int32_t want;
    };
    // Species 64 and 93 need no item, but item 112 or a set egg flag stops the evolution. The
    // others need their own item: 95 evolves with 143 and not with 82. The targets reached through
    // an item exist only in the second generation, so 61 with 82 gives 186 there and 0 in the
    // first.
    const Case cases[] = {
        {64, 0, 0, kGen1GameId, 65},     {93, 0, 0, kGen2GameId, 94},     {64, 112, 0, kGen2GameId, 0},
        {64, 0, 1, kGen2GameId, 0},      {61, 82, 0, kGen2GameId, 186},   {61, 82, 0, kGen1GameId, 0},
        {61, 83, 0, kGen2GameId, 0},     {79, 82, 0, kGen2GameId, 199},   {95, 143, 0, kGen2GameId, 208},
        {117, 151, 0, kGen2GameId, 230}, {123, 143, 0, kGen2GameId, 212}, {137, 172, 0, kGen2GameId, 233},
        {95, 82, 0, kGen2GameId, 0},     {1, 0, 0, kGen2GameId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.species) << " holding " << int(c.held) << " game " << c.gameId);
        mMon.species = c.species;
        mMon.heldItem = c.held;
        mMon.flags = c.flags;
        mMon.friendship = 100;
        sEvoGameId = c.gameId;
        EXPECT_EQ(Evo_CheckTrade(&mMon, 2), c.want);
    }
}

TEST_F(EvolutionRules, EvolutionItemKindsHaveTheirOwnSpecies) {
    using Kind = std::int32_t (*)(std::int32_t);
    struct Case {
        Kind kind;
        std::vector<std::pair<int, int>> pairs;
    };
    // Species 133 shows why the kinds need separate tables: it becomes 136, 135 or 134 by kinds 3,
    // 4 and 5. A species that a kind does not list gives 0.
    const Case cases[] = {
        {Evo_ItemTargetKind2, {{30, 31}, {33, 34}, {35, 36}, {39, 40}, {37, 0}}},
        {Evo_ItemTargetKind3, {{37, 38}, {58, 59}, {133, 136}, {25, 0}}},
        {Evo_ItemTargetKind4, {{25, 26}, {133, 135}, {37, 0}}},
        {Evo_ItemTargetKind5, {{61, 62}, {90, 91}, {120, 121}, {133, 134}, {0, 0}}},
        {Evo_ItemTargetKind6, {{44, 45}, {70, 71}, {102, 103}, {191, 0}}},
        {Evo_ItemTargetKind7, {{44, 182}, {191, 192}, {45, 0}}},
    };
    // Only labels a failure, so the cases have to stay in the order of their kinds, from 2 up.
    int kind = 2;
    for (const Case& c : cases) {
        for (const auto& [from, to] : c.pairs) {
            EXPECT_EQ(c.kind(from), to) << "kind " << kind << " species " << from;
        }
        ++kind;
    }
}

TEST_F(EvolutionRules, LevelUpMovesAtTheLevelNotKnownAndOfTheEdition) {
    // {level, move, edition bits}
    LevelUp({5, 1, 0x0F, 20, 2, 0x0F, 20, 3, 0x04, 20, 4, 0x01, 20, 5, 0x0F, 20, 6, 0x08, 25, 7, 0x0F});
    // Move 5 is in the list at level 20 for every edition, but it is already known and so must
    // never come up.
    mMon.moves[0] = 5;
    struct Case {
        std::int32_t gameId;
        std::vector<std::int32_t> moves;
    };
    // Move 2 has all four edition bits and appears for each game. Games 5 and 6 also match bit
    // 0x04 and get move 3, games 1 and 3 match 0x01 and get 4, and games 7 and 0 match 0x08 and
    // get 6. Game 4 matches none of those single bits.
    const Case cases[] = {
        {5, {2, 3}}, {6, {2, 3}}, {1, {2, 4}}, {3, {2, 4}}, {4, {2}}, {7, {2, 6}}, {0, {2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameId);
        sEvoGameId = c.gameId;
        const std::uint8_t* cursor = nullptr;
        std::vector<std::int32_t> got;
        // The first call sets the cursor from the species' list and the later ones go on from it;
        // a 0 ends the walk.
        for (std::int32_t move = Learnset_FirstMove(&cursor, &mMon, 0); move != 0;
             move = Learnset_NextMove(&cursor, &mMon, 0)) {
            got.push_back(move);
        }
        EXPECT_EQ(got, c.moves);
        EXPECT_EQ(cursor[0], 25) << "the walk stops at the first entry above the level";
    }
    // Level 30 lies above every entry, so the walk passes them all: a move is offered only at its
    // exact level, not at a later one.
    mMon.level = 30;
    const std::uint8_t* cursor = nullptr;
    EXPECT_EQ(Learnset_FirstMove(&cursor, &mMon, 0), 0) << "nothing at a level the list lacks";
    EXPECT_EQ(cursor[0], 0) << "the end of the list";
    gSpeciesLines[10].levelUpMoves = nullptr;
    EXPECT_EQ(Learnset_FirstMove(&cursor, &mMon, 0), 0);
}

} // namespace
} // namespace KorvaneTest
