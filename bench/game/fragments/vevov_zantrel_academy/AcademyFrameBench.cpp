// The academy overlay's work of a frame: the drawing of a page with three open layouts over its
// background when only the panels are redrawn, a species grid's full load of 30 cells (the init's
// pictures, the loader rendering each cell, its region released), and the lesson reader's load of a
// course of 40 layouts; and the move learners page's init over 251 species.

#include "../../FrameSounds.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"
#include "game/fragments/vevov_zantrel_academy/MoveIndex.h"
#include "game/fragments/vevov_zantrel_academy/MoveLearners.h"
#include "game/save/CreatureTables.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Entries in each archive that Install creates. Every number passed to Install must stay below it;
// the highest used here is 134.
constexpr std::uint32_t kEntries = 160;
constexpr std::int16_t kBackground = 16;
constexpr std::uint16_t kPage = 7;

// Writes the high byte first, so 0x1234 becomes 12 34. It does not grow the vector: the caller
// must have resized it to at least at + 2 bytes.
void PutBe16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    PutBe16(b, at, static_cast<std::uint16_t>(v >> 16));
    PutBe16(b, at + 2, static_cast<std::uint16_t>(v));
}

// A layout: a full-screen group holding six panels "WP00".. of 96 x 48 in a row at y.
std::vector<std::uint8_t> LayoutFile(std::int16_t y) {
    std::vector<std::uint8_t> l;
    // Appends a 16-byte record: the code 16 at 0, the name at 4, then x, y, width and height as
    // 16-bit values from 8. The offset is taken before the resize, which zeroes the new bytes, so
    // the two at offset 2 stay zero.
    auto group = [&](std::uint32_t name, std::int16_t gx, std::int16_t gy, std::int16_t w, std::int16_t h) {
        const std::size_t at = l.size();
        l.resize(at + 16);
        PutBe16(l, at, 16);
        PutBe32(l, at + 4, name);
        PutBe16(l, at + 8, static_cast<std::uint16_t>(gx));
        PutBe16(l, at + 10, static_cast<std::uint16_t>(gy));
        PutBe16(l, at + 12, static_cast<std::uint16_t>(w));
        PutBe16(l, at + 14, static_cast<std::uint16_t>(h));
    };
    // Appends a 4-byte record that has only a code. Below, 1 opens the children of the group
    // before it, 2 closes them and 0 ends the file, so each 1 needs its 2.
    auto code = [&](std::uint16_t c) {
        const std::size_t at = l.size();
        l.resize(at + 4);
        PutBe16(l, at, c);
    };
    group(UI_NAME('L', 'A', 'Y', 'O'), 0, 0, 640, 480);
    code(1);
    for (int i = 0; i < 6; ++i) {
        // Panels start at x = 20, 120 and so on to 520. The last one ends at 616, inside the 640
        // of the group, with 4 pixels between neighbours.
        group(UI_NAME('W', 'P', '0', static_cast<char>('0' + i)), static_cast<std::int16_t>(20 + 100 * i), y, 96, 48);
    }
    code(2);
    code(0);
    return l;
}

// Stands in for the library's wait for the video, so that no waiting enters the measured times.
void NoVideoWait() {}

// A heap, the display-list buffers over a 640 x 480 target and an asset set whose layouts and page
// backgrounds are installed as loaded.
struct BenchAcademy {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(16 * 1024 * 1024);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    // Where a frame's commands start, and its dynamic data (matrices, vertices) below the top.
    DisplayCommand* start = nullptr;
    std::uint8_t* top = nullptr;

    // Each frame starts a fresh buffer: a long run would fill it and draw only part of its frames.
    void StartFrame() const {
        gDlCursor = start;
        gDlBuffers.top = top;
    }

    // The heap comes first because the later steps and Install work on it. The start and top of a
    // frame are taken last, once the render target has been set, so StartFrame goes back to the
    // state the set-up left and not to one before it.
    BenchAcademy() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        gSystemPool = Pool_Create(0x2000, 0);
        Assets_Init(0);
        Academy_ResetForTests();
        AcademyLib_SetVideoWaitForTests(NoVideoWait);
        AcademyLib_ResetTagDepth();
        start = gDlCursor;
        top = gDlBuffers.top;
    }
    // The body runs before the members are destroyed, so the resets still find the heap's bytes in
    // place. The heap itself is detached only after the globals that may point into it have been
    // reset or cleared.
    ~BenchAcademy() {
        Academy_ResetForTests();
        AcademyLib_ResetForTests();
        Text_ResetForTests();
        Assets_ResetForTests();
        Handle_ResetForTests();
        UiNode_ResetForTests();
        Gfx_ResetScissor();
        gSystemPool = nullptr;
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }

    // Puts a file into an archive as if it had been loaded: a copy on the game heap, with its
    // handle in entry n. The copy lets callers pass a temporary vector. Needs a live heap and n
    // below kEntries.
    void Install(std::uint32_t slot, std::uint32_t n, const std::vector<std::uint8_t>& file) {
        AssetSet* set = Assets_Get();
        if (set->archives[slot] == nullptr) {
            // The archive is made on the first install into its slot: 16 + 16 * 160 = 2576 bytes.
            // They are zeroed so that entries nobody installs have an empty handle.
            const std::uint32_t bytes = 16 + 16 * kEntries;
            auto* archive = static_cast<AssetArchive*>(Heap_Alloc(bytes, 0));
            std::memset(archive, 0, bytes);
            archive->count = kEntries;
            set->archives[slot] = archive;
        }
        void* data = Heap_Alloc(static_cast<std::uint32_t>(file.size()), 0);
        std::memcpy(data, file.data(), file.size());
        set->archives[slot]->entries[n].handle = Handle_Register(data);
    }
};

// A page that animates only inside its panels: it stays and lets the frame restore just them.
std::uint16_t AnimatingPage() {
    AcademyLib_AllowPanelRedraw();
    return kPage;
}

void BM_AcademyFrameThreeLayoutsPartialRedraw(benchmark::State& state) {
    BenchAcademy academy;
    for (std::uint32_t n = 1; n <= 3; ++n) {
        // The rows of panels lie at y = 180, 300 and 420; the last ends at 468, above the bottom
        // edge at 480.
        academy.Install(ASSET_ARCHIVE_LAYOUTS, n, LayoutFile(static_cast<std::int16_t>(60 + 120 * n)));
    }
    academy.Install(ASSET_ARCHIVE_ENTRY8, kBackground,
                    std::vector<std::uint8_t>(300 * ACADEMY_BACKGROUND_TILE_BYTES, 0x42));
    // The page's own layouts are the three here, not those its init opens.
    gAcademyPages[kPage].init = nullptr;
    gAcademyPages[kPage].draw = nullptr;
    gAcademyPages[kPage].update = AnimatingPage;
    // The page is chosen only after its table entry has been replaced, so the functions set above
    // are the ones in place from its first frame.
    Academy_SetPage(kPage);
    for (std::uint16_t n = 1; n <= 3; ++n) {
        Academy_OpenLayout(n);
    }
    AcademyLib_ForceFullRedraw(0);
    // The first frames of a page redraw the whole background until both buffers hold it.
    std::int32_t redraw = 1;
    // The permission to redraw only panels is cleared before each update because AnimatingPage
    // grants it anew each time; the choice is made after that. The loop stops at the first frame
    // that needs no full redraw, or after 8, and the check below catches a page that never
    // settles.
    for (int frame = 0; frame < 8 && redraw != 0; ++frame) {
        AcademyLib_ClearPanelRedraw();
        Academy_UpdatePage();
        redraw = AcademyLib_ChooseRedraw();
    }
    // Three layouts of six panels give the 18. Without this check a failed set-up would still
    // produce a time, but for drawing less than intended.
    if (gAcademy.background == nullptr || gAcademyLayoutCount != 3 || gAcademyPanels.count != 18 || redraw != 0) {
        state.SkipWithError("the page, its three layouts or its panels are not set up");
        return;
    }
    for (auto _ : state) {
        academy.StartFrame();
        AcademyLib_ClearPanelRedraw();
        benchmark::DoNotOptimize(Academy_UpdatePage());
        Academy_DrawFrameContents();
        benchmark::DoNotOptimize(gDlCursor);
    }
    // Every frame starts at the same place, so this is the length of the last frame and not a sum
    // over all of them.
    state.counters["commands"] = static_cast<double>(gDlCursor - academy.start);
    Academy_CloseLayouts();
}
BENCHMARK(BM_AcademyFrameThreeLayoutsPartialRedraw);

void BM_SpeciesGridFullLoad30Cells(benchmark::State& state) {
    BenchAcademy academy;
    std::vector<std::int16_t> list;
    // Forty species are more than the 30 cells can take, so the end of the list leaves no cell
    // empty.
    for (std::int16_t s = 1; s <= 40; ++s) {
        list.push_back(s);
    }
    list.push_back(ACADEMY_LIST_END);
    // Six columns, five rows loaded at once (visible rows 0..4).
    SpeciesGrid grid{};
    std::int32_t placed = 0;
    for (auto _ : state) {
        academy.StartFrame();
        // The tag encloses everything a load takes from the heap. Popping it at the end of each
        // iteration keeps a long run from filling the heap.
        Heap_PushTag(GAME_TAG('G', 'R', 'I', 'D'));
        // Starts from an empty grid, so each iteration loads all its cells again and none is left
        // over from the last one.
        grid = SpeciesGrid{};
        grid.kind = SPECIES_GRID_KIND;
        grid.x = 40;
        grid.y = 60;
        grid.columns = 6;
        grid.columnWidth = 90;
        grid.rowHeight = 70;
        grid.visibleRows = 4;
        grid.extraRows = 1;
        grid.speed = 35;
        SpeciesGrid_InitDefault(&grid, list.data());
        SpeciesGrid_RunLoaders();
        // The loaders render the cells into a region of their own, so drawing is pointed back at
        // the screen's target before that region is released.
        Gfx_SetRenderTarget(&gDlCursor, &academy.target);
        SpeciesGrid_ReleaseLoaders();
        placed = 0;
        for (const SpeciesGridCell& cell : grid.cells) {
            placed += cell.state == 1 ? 1 : 0;
        }
        Heap_PopTag(GAME_TAG('G', 'R', 'I', 'D'));
        benchmark::DoNotOptimize(gDlCursor);
    }
    // 6 columns * (4 visible + 1 extra) rows = 30. The count comes from the last iteration, which
    // is why placed is declared outside the loop.
    if (placed != 30) {
        state.SkipWithError("the grid did not load 30 cells");
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - academy.start);
}
BENCHMARK(BM_SpeciesGridFullLoad30Cells);

// A lesson of 24 nodes: a group holding texts and pictures three levels deep, its panel and "endl".
std::vector<std::uint8_t> LessonFile(std::uint32_t id) {
    std::vector<std::uint8_t> l;
    // Lays out its first 16 bytes like a group in LayoutFile, with x left at zero and a fixed size
    // of 200 x 20. The larger nodes, 24 bytes for a picture and 36 for a text, are zero in the
    // rest.
    auto node = [&](std::uint16_t code, std::size_t size, std::uint32_t name, std::int16_t y) {
        const std::size_t at = l.size();
        l.resize(at + size);
        PutBe16(l, at, code);
        PutBe32(l, at + 4, name);
        PutBe16(l, at + 10, static_cast<std::uint16_t>(y));
        PutBe16(l, at + 12, 200);
        PutBe16(l, at + 14, 20);
    };
    auto code = [&](std::uint16_t c) {
        const std::size_t at = l.size();
        l.resize(at + 4);
        PutBe16(l, at, c);
    };
    // The name ends in the layout's id, so the roots of the 40 lessons differ.
    node(16, 16, UI_NAME('L', 'E', 'S', static_cast<char>(id)), 0);
    code(1);
    node(16, 16, UI_NAME('W', 'P', '0', '0'), 0);
    for (int i = 0; i < 7; ++i) {
        // The seven groups start 300 apart, from 0 to 1800, and "endl" follows at 2100 = 7 * 300.
        // Each group closes its own children before the next begins.
        node(16, 16, UI_NAME('p', 'a', 'g', static_cast<char>('0' + i)), static_cast<std::int16_t>(300 * i));
        code(1);
        node(19, 36, UI_NAME('t', 'x', 't', static_cast<char>('0' + i)), 10);
        node(18, 24, UI_NAME('p', 'i', 'c', static_cast<char>('0' + i)), 40);
        code(2);
    }
    node(19, 36, UI_NAME('e', 'n', 'd', 'l'), 2100);
    code(2);
    code(0);
    return l;
}

void BM_LessonReaderLoadCourse40Layouts(benchmark::State& state) {
    BenchAcademy academy;
    constexpr std::uint32_t kList = 0x81E72000u;
    std::vector<std::uint8_t> list;
    // Keeps the course list and the archive in step: the id goes into the list as two bytes, high
    // byte first, and a lesson is installed under the same number.
    auto add = [&](std::int16_t id) {
        list.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(id) >> 8));
        list.push_back(static_cast<std::uint8_t>(id));
        academy.Install(ASSET_ARCHIVE_LAYOUTS, static_cast<std::uint32_t>(id), LessonFile(static_cast<std::uint32_t>(id)));
    };
    // These five and the 35 from 100 to 134 make the 40 layouts.
    for (const std::int16_t id : {4, 48, 49, 88, 89}) {
        add(id);
    }
    for (std::int16_t id = 100; id < 135; ++id) {
        add(id);
    }
    // The two bytes read as -1, which ends the list.
    list.push_back(0xFF);
    list.push_back(0xFF);
    // Ties the address kList to the bytes of the list. The pointer is taken after the last
    // push_back, since a growing vector may move its bytes.
    const GameAddressEntry data[] = {{kList, 0, list.data()}};
    GameTables tables{};
    tables.data = data;
    tables.dataCount = 1;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    gAcademyData.lessonLayouts[0] = kList;
    const KorvaneBench::FrameSoundDrops drops;
    for (auto _ : state) {
        // A cleared reader and a cleared open flag make every iteration load the whole course
        // instead of meeting the state of the one before.
        gLessonReader = LessonReader{};
        gAcademy.ogscOpen = 0;
        LessonReader_LoadCourse(&gLessonReader);
        benchmark::DoNotOptimize(gLessonReader.slots[39].root);
        // The clean-up is left out of the time. It undoes what a load leaves behind, the OGSC tag,
        // the panels and the sounds, which would otherwise pile up from one iteration to the next.
        state.PauseTiming();
        AcademyLib_PopTag(GAME_TAG('O', 'G', 'S', 'C'));
        AcademyLib_ClearPanels();
        KorvaneBench::TakeFrameSounds();
        state.ResumeTiming();
    }
    if (gLessonReader.layoutCount != 40 || gLessonReader.slots[39].root == nullptr) {
        state.SkipWithError("the course did not load its 40 layouts");
    }
    drops.FailOnDrops(state);
    // The tables are taken out while the local array and list they point to still exist.
    Port_InstallGameTables(nullptr);
    Port::ResetLiftingForTests();
}
BENCHMARK(BM_LessonReaderLoadCourse40Layouts);

// Every species has ten level-up entries, the move among them for every other species, and the
// move by a machine of each generation for every third.
void BM_MoveLearnersInit251Species(benchmark::State& state) {
    BenchAcademy academy;
    constexpr std::uint8_t kMove = 33;
    academy.Install(ASSET_ARCHIVE_LAYOUTS, 98, LayoutFile(100));
    // Indexed by species number, hence one more than the count. The outer vector is never resized,
    // so the pointers stored in gSpeciesLines stay valid through the loop.
    std::vector<std::vector<std::uint8_t>> lists(CREATURE_SPECIES_COUNT + 1);
    for (int species = 1; species <= CREATURE_SPECIES_COUNT; ++species) {
        std::vector<std::uint8_t>& list = lists[species];
        for (int i = 0; i < 10; ++i) {
            // Even species get the move as their sixth entry, at level 26. The other entries use
            // moves 40 to 49, so 33 cannot turn up by accident.
            const bool learns = i == 5 && species % 2 == 0;
            list.insert(list.end(), {static_cast<std::uint8_t>(5 * i + 1),
                                     static_cast<std::uint8_t>(learns ? kMove : 40 + i), 0x4F});
        }
        // A zero triple ends the list. It must be in place before data() is taken, because an
        // insertion may move the bytes.
        list.insert(list.end(), {0, 0, 0});
        gSpeciesLines[species].levelUpMoves = list.data();
        gSpeciesLines[species].baseSpecies = static_cast<std::uint8_t>(species);
        gSpeciesOrder[species - 1] = static_cast<std::uint8_t>(species);
        if (species % 3 == 0) {
            // Bit 0 of byte 1 is machine index 8, the index at which both machine tables below
            // hold the move.
            gSpeciesData[species - 1].machines[1] |= 0x01;
            if (species <= CREATURE_GEN1_SPECIES_COUNT) {
                gGen1SpeciesData[species - 1].machines[1] |= 0x01;
            }
        }
    }
    gMachineMovesGen1[8] = kMove;
    gMachineMovesGen2[8] = kMove;
    gAcademyMoveList.chosenMove = kMove;
    std::int32_t learners = 0;
    for (auto _ : state) {
        academy.StartFrame();
        Heap_PushTag(GAME_TAG('W', 'A', 'L', 'L'));
        MoveLearners_Init();
        learners = gMoveLearners.count;
        SpeciesGrid_ReleaseLoaders();
        Academy_CloseLayouts();
        Heap_PopTag(GAME_TAG('W', 'A', 'L', 'L'));
    }
    // 125 even species and 83 multiples of three, less the 41 multiples of six counted twice, give
    // 167.
    if (learners != 167) {
        state.SkipWithError("the learners are not the species that learn the move");
    }
    state.counters["learners"] = learners;
    // The entries point into lists, which ends with this function, so they are cleared before it
    // returns.
    for (int species = 0; species <= CREATURE_SPECIES_COUNT; ++species) {
        gSpeciesLines[species] = SpeciesLines{};
    }
}
BENCHMARK(BM_MoveLearnersInit251Species);

} // namespace
