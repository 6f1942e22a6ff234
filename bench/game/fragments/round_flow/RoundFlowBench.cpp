/*
 * Times two unrelated jobs: rolling a random team, and drawing the result screen. For the roll,
 * RollTables fills the game's species, move, class and item tables with regular made-up data and
 * opens a match session, and the loop then rolls team after team while the round number changes.
 * For the drawing, images are loaded and thirteen panels are filled in directly, without the code
 * that would normally lead up to them. The display list is rewound for each frame, and its size is
 * reported against the buffer.
 */
#include "RollFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/random_team_roll/RandomTeamRoll.h"
#include "game/fragments/round_flow/RoundScreen.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/save/CreatureTables.h"

#include "orro/interpreter/RenderTargets.h"
#include "support/GameGraphicsData.h"

#include "../../LoadedImageGroups.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The codes have gaps: position 6 holds code 7 and position 9 holds code 19. The loops below count
// in positions and translate through this table when they enter moves, species and class lists.
constexpr std::uint8_t kTypeCodes[ROLL_TYPE_COUNT] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 19, 20, 21, 22, 23, 24, 25, 26, 27};
constexpr int kSpeciesPerType = 40;

// Every species of two types, learning 40 moves from mixed sources; a class with 40 species in each
// type's list; moves spread over the attack and support classes, a few partner rows and items.
struct RollTables {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(1024 * 1024);
    KorvaneTest::SyntheticRoll tables;

    // Moves come first, then the species that learn them, then the class lists, which are built
    // from the types the species were given.
    RollTables() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        for (int m = 1; m <= CREATURE_MOVE_COUNT; ++m) {
            tables.Move(m, kTypeCodes[m % ROLL_TYPE_COUNT], static_cast<std::uint8_t>(m % 60));
        }
        std::vector<std::vector<std::uint8_t>> byType(ROLL_TYPE_COUNT);
        for (int s = 1; s <= CREATURE_SPECIES_COUNT; ++s) {
            const int t1 = s % ROLL_TYPE_COUNT;
            // With 18 types, species 4 gets positions 4 and 28 % 18 = 10. For species 3 the two
            // fall together, since 21 % 18 is 3 again.
            const int t2 = (s * 7) % ROLL_TYPE_COUNT;
            std::vector<std::uint8_t> moves;
            // Takes moves in rising order up to 40: those of either type, and those where (m + s)
            // divides by 9. With 18 types, species 5 starts with 4, 5, 13 and 17: move 4 because 4
            // + 5 = 9, move 5 by its first type, 13 because of 18, and 17 by its second type.
            for (int m = 1; m <= CREATURE_MOVE_COUNT && moves.size() < 40; ++m) {
                if (m % ROLL_TYPE_COUNT == t1 || m % ROLL_TYPE_COUNT == t2 || (m + s) % 9 == 0) {
                    moves.push_back(static_cast<std::uint8_t>(m));
                }
            }
            // The number before the moves runs from 250 to 599: species 10 gets 250 + 370 % 350 =
            // 270. Odd and even species get different source bits.
            tables.Species(s, kTypeCodes[t1], kTypeCodes[t2], 250 + (s * 37) % 350, moves, s % 2 != 0 ? 0x04 : 0x01);
            byType[t1].push_back(static_cast<std::uint8_t>(s));
            byType[t2].push_back(static_cast<std::uint8_t>(s));
        }
        tables.Lift();
        tables.Class(0, 50, 450);
        for (int t = 0; t < ROLL_TYPE_COUNT; ++t) {
            std::vector<std::uint8_t> list;
            for (int k = 0; k < kSpeciesPerType; ++k) {
                // A shorter list is gone round again: with 17 species, k = 17 takes the first one
                // once more. The list must not be empty, since the remainder divides by its size.
                list.push_back(byType[t][k % byType[t].size()]);
            }
            tables.ClassSpecies(0, kTypeCodes[t], list);
        }
        // The loop puts each move into exactly one of four lists. Multiples of 4 go to a and those
        // with remainder 1 to b; of the rest, remainder 2 by 8 goes to x and the others to y. So 8
        // goes to a, 9 to b, 10 to x, and 6, 7 and 11 to y.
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
            // Taken as move numbers, the first of a row is a multiple of 4 and so in list a, and
            // the second leaves 2 by 8 and so is in x: 4 with 10 in the first row, 60 with 66 in
            // the last.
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
    // The session is cleared while the heap still stands; then the heap's range is dropped before
    // the vector behind it is freed.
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
        // Goes through rounds 0 to 7 and starts over, as 8 & 7 is 0, so the time is a mean over
        // the rounds.
        round = (round + 1) & 7;
        benchmark::DoNotOptimize(team);
    }
    // Checked on the last team, outside the timing: a zero species or move means that the tables
    // gave the roll nothing to choose, and its time would say little.
    if (team[0].species == 0 || team[0].moves[0] == 0) {
        state.SkipWithError("the roll found no species or no move");
    }
}
BENCHMARK(BM_RandomTeamRoll)->Unit(benchmark::kMicrosecond);

} // namespace

// ---- the round screen's drawing ----------------------------------------------------------------

namespace {

using KorvaneBench::DrawBenchHeap;
using KorvaneBench::PutLoadedGroup;

// Places a panel as fully shown and returns it, so that the caller can fill the part belonging to
// its type. The slot isn't checked, and using one twice overwrites the earlier panel.
RoundPanel& BenchPanel(std::int32_t slot, std::int16_t type, std::int16_t index, std::int16_t x, std::int16_t y,
                       std::int16_t w, std::int16_t h) {
    RoundPanel& panel = gRoundScreen.panels[slot];
    panel.type = type;
    panel.index = index;
    panel.life = ROUND_LIFE_SHOWN;
    panel.x = x;
    panel.y = y;
    panel.width = w;
    panel.height = h;
    return panel;
}

// A result screen of 13 panels: banners, the two sides with three members each, the emblem rows,
// the record, the menu, the title, a message and the line-up's page, with every image they draw.
void BM_RoundScreenDrawResult(benchmark::State& state) {
    DrawBenchHeap heap;
    heap.forget = [] { Round_ResetForTests(); };
    AssetSet* set = Assets_Init(0);
    AssetArchive* archive = KorvaneBench::PutImageArchive(set, 320);
    using KorvaneTest::MakeImage;
    PutLoadedGroup(archive, 81, {MakeImage(32, 8, 0, 2), MakeImage(32, 8, 0, 2), MakeImage(128, 124, 4, 1)});
    PutLoadedGroup(archive, 82, {MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2)});
    PutLoadedGroup(archive, 83, {MakeImage(32, 8, 0, 2), MakeImage(32, 8, 0, 2), MakeImage(8, 8, 0, 2),
                                 MakeImage(64, 32, 0, 2)});
    PutLoadedGroup(archive, 84, {MakeImage(48, 48, 4, 1)});
    PutLoadedGroup(archive, 86, {MakeImage(32, 32, 0, 2)});
    PutLoadedGroup(archive, 88, {MakeImage(32, 32, 4, 1), MakeImage(32, 32, 4, 1)});
    PutLoadedGroup(archive, 95, {MakeImage(64, 32, 0, 2)});
    PutLoadedGroup(archive, 97, {MakeImage(64, 24, 0, 2), MakeImage(64, 24, 0, 2)});
    PutLoadedGroup(archive, 103, {MakeImage(16, 16, 0, 2)});
    PutLoadedGroup(archive, 109, {MakeImage(128, 160, 4, 1), MakeImage(128, 90, 4, 1), MakeImage(98, 60, 4, 1)});
    PutLoadedGroup(archive, 110, {MakeImage(96, 24, 0, 2), MakeImage(96, 24, 0, 2)});

    // The screen keeps pointers to this local data and to the menu options below, so it may be
    // drawn only while this function is running.
    RoundRecord block{};
    RoundState round{};
    round.block = &block;
    gRoundScreen.state = &round;
    gRoundScreen.flags = ROUND_FLAG_ACTIVE;
    BenchPanel(0, ROUND_PANEL_MODE_BANNER, 0, 20, 10, 300, 40).part.banner = {1, {Image_Get(110, 0)}};
    BenchPanel(1, ROUND_PANEL_ROUND_BANNER, 0, 320, 10, 300, 40).part.banner = {1, {Image_Get(110, 1)}};
    // Side 0 fills slots 2 and 4, side 1 slots 3 and 5. The teams stand at y 60 and 260, the
    // emblem rows at 100 and 200.
    for (std::int16_t side = 0; side < 2; ++side) {
        RoundResultTeamPart& team = BenchPanel(2 + side, ROUND_PANEL_RESULT_TEAM, side, 20, 60 + 200 * side, 600,
                                               190).part.result;
        team.count = 3;
        team.winner = 0;
        team.labelAlpha = 255;
        for (int i = 0; i < 3; ++i) {
            // Shown and target values are equal, so the bars have no distance left to run and each
            // frame draws the same.
            team.shownHp[i] = team.targetHp[i] = 20;
            team.maxHp[i] = 40;
            // The three members differ: the first is plain, the second fainted, the third partly
            // covered.
            team.cover[i] = i == 2 ? 128 : 0;
            team.fainted[i] = i == 1;
        }
        BenchPanel(4 + side, ROUND_PANEL_EMBLEMS, side, 20, 100 + 100 * side, 600, 200).part.emblems = {3, -1};
    }
    BenchPanel(6, ROUND_PANEL_RECORD, 0, 170, 120, 300, 180);
    RoundMenuOption options[3] = {{1, 0, 20, 0, 0}, {0, 1, 21, 0, 0}, {1, 0, 22, 0, 0}};
    RoundMenuPart& menu = BenchPanel(7, ROUND_PANEL_MENU, 0, 200, 300, 240, 120).part.menu;
    // The 3 is the length of options and must follow it if entries are added.
    menu = {1, 0, 3, 1, options};
    BenchPanel(8, ROUND_PANEL_TITLE, 0, 180, 20, 280, 70);
    BenchPanel(9, ROUND_PANEL_MESSAGE, 0, 100, 380, 440, 60);
    BenchPanel(10, ROUND_PANEL_MODE_BANNER, 1, 20, 420, 200, 40);
    BenchPanel(11, ROUND_PANEL_ROUND_BANNER, 1, 420, 420, 200, 40);
    RoundPagePart& page = BenchPanel(12, ROUND_PANEL_PAGE, 0, 40, 200, 560, 150).part.page;
    // The four entries differ: entry 0 is beaten, 1 is the current one, 3 has a cover, and 2 has
    // none of these.
    page.entries = 4;
    page.showCurrent = 1;
    page.currentPosition = 1;
    page.cover[3] = 200;
    page.beaten[0] = 1;
    gRoundScreen.overlayAAlpha = gRoundScreen.overlayBAlpha = 255;

    Gfx_CreateDynamicBuffers(0x10000, 0);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    gDlCursor = gDlBuffers.buffers[0];
    Gfx_SetRenderTarget(&gDlCursor, &target);
    DisplayCommand* const start = gDlCursor;
    std::int64_t commands = 0;
    for (auto _ : state) {
        // Without the rewind the commands of successive frames would pile up and run past the
        // buffer.
        gDlCursor = start;
        RoundScreen_Draw();
        commands = gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["bytes"] = static_cast<double>(commands * sizeof(DisplayCommand));
    // The divisor is the buffer size requested above, so the two must be changed together.
    state.counters["of_0x10000"] = static_cast<double>(commands * sizeof(DisplayCommand)) / 0x10000;
}
BENCHMARK(BM_RoundScreenDrawResult)->Unit(benchmark::kMicrosecond);

} // namespace
