/*
 * Fills the game's global data with a small course, and gives it back as zeros when the fixture
 * object goes. The row bytes and the scene list live in the object's own vectors while the global
 * data and the segments hold only pointers to them, so the object must outlive every use of the
 * game. A scene needs its layout installed before the set-up function builds it.
 */
#include "Mg08Course.h"

#include "game/core/Segments.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgResults.h"

#include <cstring>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kSharedSegment = 12, kGameSegment = 13, kListSegment = 14;

} // namespace

void Mg08BeginWithoutScreen(MgSession* session) {
    Minigame08_InitState(session);
    MgResult_Init(&gMg08.results, session);
    MgIntro_Init(MG08_LAYOUT, &gMg08.intro, session);
    MgCount_Init();
    MgEndMenu_Init(session);
    MgTimer_Init();
    Mg08_SetUpScene();
}

Mg08Course::Mg08Course() : mRows(MG08_PATTERN_ENTRIES) {
    Mg08Data& d = gMg08Data;
    std::memset(&d, 0, sizeof d);
    d.courseScale = 2.0f;
    d.verticalSpeed = 0.3f;
    d.sideSpeed = 0.3f;
    d.rowSpacing = 18.0f;
    d.runnerScale = 0.75f;
    d.creatureScale = 0.6f;
    d.animationRate = 1;
    d.dashForward = 0.2f;
    d.dashSide = 0.1f;
    d.courseLength = 8;
    d.endDistance = 16.0f;
    d.goalZ = -250.0f;
    d.rankStep = 0.5f;
    const float targets[4] = {-270.0f, -275.0f, -280.0f, -285.0f};
    std::memcpy(d.rankTargets, targets, sizeof targets);
    d.courseZScale = 0.1f;
    d.frontZ = -270;
    for (Mg08KindSize& size : d.kindSizes) {
        size = Mg08KindSize{2.0f, 1.0f};
    }
    for (int level = 0; level < 4; ++level) {
        for (int style = 0; style < 4; ++style) {
            d.firstChance[level][style] = 50;
            d.secondChance[level][style] = 20;
        }
        d.rankChance[level] = 10 * level;
        d.levelChance[level] = 10;
    }
    // Three entries for each lane, naming the other three runners: lane 1 has 0, 2 and 3.
    const int icons[MG08_ICONS] = {1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};
    std::memcpy(d.iconRunners, icons, sizeof icons);
    for (int i = 0; i < 9; ++i) {
        d.playerFrames[i] = i;
    }
    for (int i = 0; i < 5; ++i) {
        d.rankFrames[i] = i;
    }
    for (int entry = 0; entry < MG08_PATTERN_ENTRIES; ++entry) {
        // Entries of one pattern number share their row: number 12 gets column 4 + 2 = 6 and kind
        // 3.
        const int p = entry / MG08_PATTERNS_PER_BLOCK;
        SetRows(entry, {{static_cast<std::uint8_t>(4 + p % 5), 0, static_cast<std::uint8_t>(p % 9), 1, 9, 17}});
    }
}

Mg08Course::~Mg08Course() {
    // Also drops the row pointers before mRows frees the bytes behind them.
    std::memset(&gMg08Data, 0, sizeof gMg08Data);
    // The list is filled only by InstallLayout, so segments this object never bound are left
    // alone.
    if (!mLayout.empty()) {
        for (const std::uint32_t segment : {kSharedSegment, kGameSegment, kListSegment}) {
            Segment_Clear(segment);
        }
    }
}

void Mg08Course::InstallLayout() {
    Mg08Game& g = gMg08;
    // Segment 13 starts at the record itself, so a group's byte offset in the record is its offset
    // in the segment.
    const auto offset = [&g](const SceneNode& group) {
        return static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(&group) -
                                          reinterpret_cast<const std::uint8_t*>(&g));
    };
    mLayout = {0x09000000u, 0x05000000u};
    const auto link = [this](std::uint32_t segment, std::uint32_t at) {
        // The segment number takes the top byte: segment 13 with offset 0x120 gives 0x0D000120. An
        // offset must stay below 0x1000000.
        mLayout.insert(mLayout.end(), {0x0A000000u, segment << 24 | at});
    };
    for (const SceneNode& group : g.startGroups) {
        link(kGameSegment, offset(group));
    }
    for (const SceneNode* group : {&g.courseGroup, &g.floorGroup, &g.obstacleGroup, &g.iconGroup, &g.signGroup,
                                   &g.runnerGroup, &g.auraGroup, &g.arrowGroup}) {
        link(kGameSegment, offset(*group));
    }
    link(kSharedSegment, 0);
    mLayout.insert(mLayout.end(), {0x06000000u, 0x04000000u});
    Segment_Set(kSharedSegment, &MgSharedGroup, sizeof MgSharedGroup);
    Segment_Set(kGameSegment, &g, sizeof g);
    // Bound only once the list is complete, as an insert may move the vector's storage.
    Segment_Set(kListSegment, mLayout.data(), mLayout.size() * sizeof mLayout[0]);
    gMg08Data.layoutList = kListSegment << 24;
}

void Mg08Course::SetRows(int entry, std::initializer_list<Mg08Row> rows) {
    // An entry outside the table throws here, before the global table is written.
    std::vector<std::uint8_t>& bytes = mRows.at(static_cast<std::size_t>(entry));
    bytes.clear();
    for (const Mg08Row& r : rows) {
        bytes.insert(bytes.end(), {r.column, r.distance, r.kind, r.safe1, r.safe2, r.safe3});
    }
    bytes.insert(bytes.end(), {0, 0, MG08_KIND_END, 0, 0, 0});
    // Taken after the last insert, which may have moved the bytes; it holds until this entry is
    // set or cleared again.
    gMg08Data.patternRows[entry] = bytes.data();
}

void Mg08Course::ClearEntry(int entry) {
    mRows.at(static_cast<std::size_t>(entry)).clear();
    // A null pointer, unlike SetRows with an empty list, which still leaves an end marker to read.
    gMg08Data.patternRows[entry] = nullptr;
}

} // namespace KorvaneTest
