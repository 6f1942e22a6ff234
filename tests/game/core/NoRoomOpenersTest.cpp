// The modes over a heap with too little room left when their overlay starts: each is run by its
// own state's handler (or, for a scene no handler runs, by its registry entry), finds no room for
// its screen or its display-list buffers, says so once and leaves the way it does when backed out
// of, and the game goes on to the next state.

#include "../ModeFixture.h"
#include "../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/castle_clear_scene/CastleClearScene.h"
#include "game/fragments/clock_scene/ClockScene.h"
#include "game/fragments/creature_book/CreatureBook.h"
#include "game/fragments/ending/Ending.h"
#include "game/fragments/event_select/EventSelect.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/fatal_error/FatalError.h"
#include "game/fragments/free_battle_select/FreeBattleSelect.h"
#include "game/fragments/gift/SurpriseGift.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/logo/Logo.h"
#include "game/fragments/mode_select/ModeSelect.h"
#include "game/fragments/options/Options.h"
#include "game/fragments/port_select/PortSelect.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/title/Title.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"
#include "game/fragments/zoom_view/ZoomView.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// The entry run over a heap with only sRoom bytes left free.
std::int32_t sRoom = 0;
FragmentEntryFunction sEntry = nullptr;
std::uint32_t OverAFullHeap(std::uint32_t argument, void* pointer) {
    void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - sRoom), 1);
    const std::uint32_t result = sEntry(argument, pointer);
    Heap_Free(filler);
    return result;
}

void ExpectOnce(const std::string& said, const std::string& line) {
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
}

class NoRoom : public ModeTest {
  protected:
    NoRoom() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        Pad_ResetForTests();
    }
    ~NoRoom() override { Pad_ResetForTests(); }

    // The overlay's entry linked over a heap with room bytes left; the state after one turn of the
    // state's handler, and what it said.
    std::int32_t RunOver(const char* overlay, FragmentEntryFunction entry, std::int32_t state, std::int32_t room,
                         std::string& said) {
        sEntry = entry;
        sRoom = room;
        mOverlays.Link(overlay, &OverAFullHeap);
        ScriptedPads pads({});
        testing::internal::CaptureStderr();
        const std::int32_t next = Turn(state);
        said = testing::internal::GetCapturedStderr();
        return next;
    }

    ControllerServer mControllers;
};

// One mode reached through a state's handler: the overlays the way there takes answer as scripted.
struct Row {
    const char* what;
    const char* overlay;
    FragmentEntryFunction entry;
    std::int32_t state;
    std::vector<std::pair<const char*, std::vector<std::uint32_t>>> scripts;
    const char* line;
    std::int32_t next;
    // Enough for its buffers but not for its screen behind them.
    std::int32_t buffersRoom;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.what;
}

// Lab rows: controller 2's cartridge is chosen, the front sends the Lab to the given screen, then ends.
std::vector<std::pair<const char*, std::vector<std::uint32_t>>> LabVia(std::uint32_t screen) {
    return {{"fragment10", {1}}, {"fragment30", {screen, 8}}};
}

const Row kRows[] = {
    {"ModeSelect", MODE_SELECT_NAME, gModeSelectFragment.entry, GAME_STATE_HUB, {},
     "[mode select] no room for its screen: back to the main menu\n", GAME_STATE_MAIN_MENU, 0x50000},
    {"EventSelect", EVENT_SELECT_NAME, gEventSelectFragment.entry, GAME_STATE_EVENT, {},
     "[event] no room for its screen: back to the main menu\n", GAME_STATE_MAIN_MENU, 0x50000},
    {"FreeBattle", FREE_BATTLE_NAME, gFreeBattleSelectFragment.entry, GAME_STATE_FREE_BATTLE, {},
     "[free battle] no room for its screen: back to the hub\n", GAME_STATE_HUB, 0x50000},
    {"Options", OPTIONS_NAME, gOptionsFragment.entry, GAME_STATE_DEBUG_OR_OPTIONS, {},
     "[options] no room for its screen: the options are left unchanged\n", GAME_STATE_MAIN_MENU, 0x50000},
    {"Logo", LOGO_NAME, gLogoFragment.entry, GAME_STATE_INTRO, {}, "[logo] no room for its screen: the logo is skipped\n",
     GAME_STATE_TITLE, 0x50000},
    {"Opening", SEQ_NAME, gSequenceFragment.entry, GAME_STATE_INTRO, {},
     "[sequence] no room for its screen: the scene is skipped\n", GAME_STATE_TITLE, 0x60000},
    {"PortSelect", PORT_SELECT_NAME, gPortSelectFragment.entry, GAME_STATE_LAB, {},
     "[port select] no room for its screen: back\n", GAME_STATE_HUB, 0x50000},
    {"LabFront", LAB_FRONT_NAME, gLabFrontFragment.entry, GAME_STATE_LAB, {{"fragment10", {1}}},
     "[lab] no room for its screen: the Lab is left\n", GAME_STATE_HUB, 0x60000},
    {"LabPc", "fragment31", &LabPc_Main, GAME_STATE_LAB, LabVia(0), "[lab pc] no room for its screen: back to the Lab\n",
     GAME_STATE_HUB, 0x78000},
    {"Exchange", EXCHANGE_NAME, gExchangeFragment.entry, GAME_STATE_LAB, LabVia(5),
     "[exchange] no room for its screen: back to the Lab\n", GAME_STATE_HUB, 0x60000},
    {"CreatureBook", CREATURE_BOOK_NAME, gCreatureBookFragment.entry, GAME_STATE_LAB, LabVia(1),
     "[creature book] no room for its screen: back to the Lab\n", GAME_STATE_HUB, 0x60000},
    {"Gift", SURPRISE_GIFT_NAME, gSurpriseGiftFragment.entry, GAME_STATE_GIFT, {{"fragment10", {1}}},
     "[gift] no room for its screen: no gift is handed over\n", GAME_STATE_MAIN_MENU, 0x60000},
    {"Castle", CASTLE_NAME, gCastleFragment.entry, GAME_STATE_CASTLE, {},
     "[castle] no room for its screen: back to the hub\n", GAME_STATE_HUB, 0x50000},
    {"Academy", "fragment44", &Academy_Main, GAME_STATE_ACADEMY, {},
     "[academy] no room for its screen: the academy is left\n", GAME_STATE_HUB, 0x60000},
};

class NoRoomRow : public NoRoom, public testing::WithParamInterface<std::tuple<Row, bool>> {};

TEST_P(NoRoomRow, TheModeLeavesAtOnceWithOneLineAndTheGameGoesOn) {
    const auto& [row, buffersOnly] = GetParam();
    for (const auto& [name, answers] : row.scripts) {
        mOverlays.Script(name, answers);
    }
    std::string said;
    EXPECT_EQ(RunOver(row.overlay, row.entry, row.state, buffersOnly ? row.buffersRoom : 0x1000, said), row.next);
    ExpectOnce(said, row.line);
    EXPECT_EQ(said.find("[gfx] no room for the display-list buffers") == std::string::npos, buffersOnly)
        << "the buffers were made and the screen then found no room, or neither was made";
}

INSTANTIATE_TEST_SUITE_P(Modes, NoRoomRow, testing::Combine(testing::ValuesIn(kRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Row, bool>>& info) {
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) ? "_BuffersButNoScreen" : "_Neither");
                         });

// The title has no way back: without room it goes on to the main menu, and found so again (the menu
// had none either, and sent the game back) the game stops in the idle state rather than turn
// between the two for ever.
TEST_F(NoRoom, TheTitleGoesOnToTheMenuThenStopsRatherThanTurnWithIt) {
    std::string said;
    EXPECT_EQ(RunOver(TITLE_NAME, gTitleFragment.entry, GAME_STATE_TITLE, 0x1000, said), GAME_STATE_MAIN_MENU);
    ExpectOnce(said, "[title] no room for its screen: on to the main menu\n");
    EXPECT_EQ(RunOver(TITLE_NAME, gTitleFragment.entry, GAME_STATE_TITLE, 0x50000, said), GAME_STATE_NOTHING);
    ExpectOnce(said, "[title] no room for its screen again: the game stops here; restart it\n");
}

// The book's views: the book sends the Lab to the view once, then back to its front, which ends
// the Lab; the view without room goes back to the book.
TEST_F(NoRoom, TheBooksViewsGoBackToTheBook) {
    const struct {
        const char* overlay;
        FragmentEntryFunction entry;
        std::int32_t screen;
        const char* line;
    } views[] = {
        {AREA_MAP_NAME, gAreaMapFragment.entry, 3, "[area map] no room for its screen: back to the book\n"},
        {ZOOM_VIEW_NAME, gZoomViewFragment.entry, 2, "[zoom view] no room for its screen: back to the book\n"},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.overlay);
        mOverlays.Script("fragment10", {1});
        mOverlays.Script("fragment30", {1, 8});
        std::int32_t books = 0;
        mOverlays.OnRun(CREATURE_BOOK_NAME, [&](std::uint32_t, void*) {
            GameFlow_SetLabScreen(books++ == 0 ? view.screen : 7);
            return 0u;
        });
        std::string said;
        EXPECT_EQ(RunOver(view.overlay, view.entry, GAME_STATE_LAB, 0x1000, said), GAME_STATE_HUB);
        ExpectOnce(said, view.line);
        EXPECT_EQ(books, 2) << "the book opened again after the view";
    }
}

// Scenes no state's handler runs by themselves, through their registry entries: each returns at
// once with its line.
TEST_F(NoRoom, TheScenesReturnAtOnceThroughTheirEntries) {
    const struct {
        const char* overlay;
        FragmentEntryFunction entry;
        std::uint32_t argument;
        const char* line;
    } scenes[] = {
        {CLOCK_SCENE_NAME, gClockSceneFragment.entry, 0, "[clock] no room for its screen: the clock is left as it was\n"},
        {CASTLE_SCENE_NAME, gCastleClearSceneFragment.entry, 0,
         "[castle clear] no room for its screen: the scene is skipped\n"},
        {ENDING_NAME, gEndingFragment.entry, 0, "[ending] no room for its screen: the ending is skipped\n"},
        {FATAL_ERROR_NAME, gFatalErrorFragment.entry, 1,
         "[fatal error] no room for its screen: error 5 on controller port 2; check the cartridge in that port\n"},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.overlay);
        sEntry = scene.entry;
        sRoom = 0x1000;
        mOverlays.Link(scene.overlay, &OverAFullHeap);
        testing::internal::CaptureStderr();
        OnGameThread([&] {
            // A zeroed argument block (the ending's flag, the castle scene's arguments); the error
            // screen takes its message code as the pointer.
            alignas(8) std::uint8_t zeros[256] = {};
            void* pointer = scene.argument != 0 ? reinterpret_cast<void*>(std::intptr_t{5}) : zeros;
            Fragment_RunNamed(scene.overlay, scene.argument, pointer);
        });
        ExpectOnce(testing::internal::GetCapturedStderr(), scene.line);
    }
}

} // namespace
} // namespace KorvaneTest
