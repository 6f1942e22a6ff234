// The modes over a heap with too little room left when their overlay starts: each is run by its
// own state's handler (or, for a scene no handler runs, by its registry entry), finds no room for
// its screen or its display-list buffers (or, for one that changes its save, for the save it reads
// first), says so once and leaves the way it does when backed out of, and the game goes on to the
// next state.

#include "../ModeFixture.h"
#include "../PadFixtures.h"

#include "game/audio/LumoSound.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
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
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/layout_viewer/LayoutViewer.h"
#include "game/fragments/logo/Logo.h"
#include "game/fragments/main_menu/MainMenu.h"
#include "game/fragments/mode_select/ModeSelect.h"
#include "game/fragments/move_lesson_chooser/MoveLessonChooser.h"
#include "game/fragments/music_player/MusicPlayer.h"
#include "game/fragments/options/Options.h"
#include "game/fragments/picture_viewer/PictureViewer.h"
#include "game/fragments/port_select/PortSelect.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/team_entry/TeamEntry.h"
#include "game/fragments/title/Title.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"
#include "game/fragments/zoom_view/ZoomView.h"
#include "game/graphics/ModelOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    std::int32_t RunOver(const char* overlay, FragmentEntryFunction entry, std::int32_t state,
                         std::int32_t room, std::string& said) {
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
    // A mode that reads its save before its screen: what it says when it finds no room even for the
    // save (at 4 KiB), and a room for its screen but not then for the save too (what it took before
    // its save was read, and 16 KiB, less than a bank).
    const char* saveLine = nullptr;
    std::int32_t screenRoom = 0;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.what;
}

// Lab rows: controller 2's cartridge is chosen, the front sends the Lab to the given screen, then ends.
std::vector<std::pair<const char*, std::vector<std::uint32_t>>> LabVia(std::uint32_t screen) {
    return {{"fragment10", {1}}, {"fragment30", {screen, 8}}};
}

const Row kRows[] = {
    {"ModeSelect",
     MODE_SELECT_NAME,
     gModeSelectFragment.entry,
     GAME_STATE_HUB,
     {},
     "[mode select] no room for its screen: back to the main menu\n",
     GAME_STATE_MAIN_MENU,
     0x50000},
    {"EventSelect",
     EVENT_SELECT_NAME,
     gEventSelectFragment.entry,
     GAME_STATE_EVENT,
     {},
     "[event] no room for its screen: back to the main menu\n",
     GAME_STATE_MAIN_MENU,
     0x50000},
    {"FreeBattle",
     FREE_BATTLE_NAME,
     gFreeBattleSelectFragment.entry,
     GAME_STATE_FREE_BATTLE,
     {},
     "[free battle] no room for its screen: back to the hub\n",
     GAME_STATE_HUB,
     0x50000},
    {"Options",
     OPTIONS_NAME,
     gOptionsFragment.entry,
     GAME_STATE_DEBUG_OR_OPTIONS,
     {},
     "[options] no room for its screen: the options are left unchanged\n",
     GAME_STATE_MAIN_MENU,
     0x70000,
     "[options] the save could not be read: the options are left unchanged\n",
     0x172000},
    {"Logo",
     LOGO_NAME,
     gLogoFragment.entry,
     GAME_STATE_INTRO,
     {},
     "[logo] no room for its screen: the logo is skipped\n",
     GAME_STATE_TITLE,
     0x50000},
    {"Opening",
     SEQ_NAME,
     gSequenceFragment.entry,
     GAME_STATE_INTRO,
     {},
     "[sequence] no room for its screen: the scene is skipped\n",
     GAME_STATE_TITLE,
     0x60000},
    {"PortSelect",
     PORT_SELECT_NAME,
     gPortSelectFragment.entry,
     GAME_STATE_LAB,
     {},
     "[port select] no room for its screen: back\n",
     GAME_STATE_HUB,
     0x50000},
    {"LabFront",
     LAB_FRONT_NAME,
     gLabFrontFragment.entry,
     GAME_STATE_LAB,
     {{"fragment10", {1}}},
     "[lab] no room for its screen: the Lab is left\n",
     GAME_STATE_HUB,
     0x60000},
    {"LabPc", "fragment31", &LabPc_Main, GAME_STATE_LAB, LabVia(0),
     "[lab pc] no room for its screen: back to the Lab\n", GAME_STATE_HUB, 0x78000},
    {"Exchange", EXCHANGE_NAME, gExchangeFragment.entry, GAME_STATE_LAB, LabVia(5),
     "[exchange] no room for its screen: back to the Lab\n", GAME_STATE_HUB, 0x60000},
    {"CreatureBook", CREATURE_BOOK_NAME, gCreatureBookFragment.entry, GAME_STATE_LAB, LabVia(1),
     "[creature book] no room for its screen: back to the Lab\n", GAME_STATE_HUB, 0x60000},
    {"Gift",
     SURPRISE_GIFT_NAME,
     gSurpriseGiftFragment.entry,
     GAME_STATE_GIFT,
     {{"fragment10", {1}}},
     "[gift] no room for its screen: no gift is handed over\n",
     GAME_STATE_MAIN_MENU,
     0x60000,
     "[gift] the save could not be read: no gift is handed over\n",
     0x180000},
    {"Castle",
     CASTLE_NAME,
     gCastleFragment.entry,
     GAME_STATE_CASTLE,
     {},
     "[castle] no room for its screen: back to the hub\n",
     GAME_STATE_HUB,
     0x50000,
     "[castle] the save could not be read: back to the hub\n",
     0x172000},
    {"Academy",
     "fragment44",
     &Academy_Main,
     GAME_STATE_ACADEMY,
     {},
     "[academy] no room for its screen: the academy is left\n",
     GAME_STATE_HUB,
     0x60000,
     "[academy] the save could not be read: the academy is left\n",
     0x180000},
};

class NoRoomRow : public NoRoom, public testing::WithParamInterface<std::tuple<Row, bool>> {};

TEST_P(NoRoomRow, TheModeLeavesAtOnceWithOneLineAndTheGameGoesOn) {
    const auto& [row, buffersOnly] = GetParam();
    for (const auto& [name, answers] : row.scripts) {
        mOverlays.Script(name, answers);
    }
    std::string said;
    EXPECT_EQ(RunOver(row.overlay, row.entry, row.state, buffersOnly ? row.buffersRoom : 0x1000, said),
              row.next);
    if (!buffersOnly && row.saveLine != nullptr) {
        ExpectOnce(said, row.saveLine);
        EXPECT_EQ(said.find("[gfx] no room for the display-list buffers"), std::string::npos)
            << "nothing tried after the save";
        return;
    }
    ExpectOnce(said, row.line);
    EXPECT_EQ(said.find("[gfx] no room for the display-list buffers") == std::string::npos, buffersOnly)
        << "the buffers were made and the screen then found no room, or neither was made";
}

INSTANTIATE_TEST_SUITE_P(Modes, NoRoomRow, testing::Combine(testing::ValuesIn(kRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Row, bool>>& info) {
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) ? "_BuffersButNoScreen" : "_Neither");
                         });

// The modes that show and change their save read it before their screen takes the room: with room
// for the screen but not then for the save too, the save is read and the screen then finds no room,
// so that no mode is played over a save it could not read (what it recorded would go nowhere, a gift
// would be given again, the options would erase nothing).
TEST_F(NoRoom, WithRoomForItsScreenButNotForItsSaveTooTheModeIsNotPlayedWithoutItsSave) {
    for (const Row& row : kRows) {
        if (row.screenRoom == 0) {
            continue;
        }
        SCOPED_TRACE(row.what);
        for (const auto& [name, answers] : row.scripts) {
            mOverlays.Script(name, answers);
        }
        std::string said;
        EXPECT_EQ(RunOver(row.overlay, row.entry, row.state, row.screenRoom, said), row.next);
        ExpectOnce(said, row.line);
        EXPECT_EQ(said.find("[save] no room in the game's memory for bank"), std::string::npos) << said;
    }
}

// The title has no way back: without room it goes on to the main menu, and found so again (the menu
// had none either, and sent the game back) the game stops in the idle state rather than turn
// between the two for ever. A menu that opened its screen in between, and a session played from
// it, show the game still goes on: the title then goes on to the menu again.
TEST_F(NoRoom, TheTitleGoesOnToTheMenuThenStopsRatherThanTurnWithIt) {
    mOverlays.OnRun(MAIN_MENU_NAME, [](std::uint32_t, void*) {
        EXPECT_NE(Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2), nullptr);
        Gfx_FreeDynamicBuffers();
        return 0u;
    });
    std::string said;
    EXPECT_EQ(RunOver(TITLE_NAME, gTitleFragment.entry, GAME_STATE_TITLE, 0x1000, said),
              GAME_STATE_MAIN_MENU);
    ExpectOnce(said, "[title] no room for its screen: on to the main menu\n");
    EXPECT_EQ(Turn(GAME_STATE_MAIN_MENU, GAME_STATE_TITLE), GAME_STATE_TITLE)
        << "the menu opened and went back";
    EXPECT_EQ(RunOver(TITLE_NAME, gTitleFragment.entry, GAME_STATE_TITLE, 0x1000, said),
              GAME_STATE_MAIN_MENU);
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
        {ZOOM_VIEW_NAME, gZoomViewFragment.entry, 2,
         "[zoom view] no room for its screen: back to the book\n"},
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

// The book opened again after a view, its area sound still playing from before the view: without
// room it goes to the Lab's front as with B, and leaves the sound stopped as that exit does.
TEST_F(NoRoom, TheBookReopenedWithoutRoomStopsItsAreaSound) {
    std::vector<std::uint8_t> sound(LUMO_SOUND_BUFFER_BYTES);
    sEntry = gCreatureBookFragment.entry;
    sRoom = 0x1000;
    testing::internal::CaptureStderr();
    OnGameThread([&] {
        LumoSound_Start(sound.data());
        ASSERT_EQ(LumoSound_IsRunning(), 1);
        OverAFullHeap(1, nullptr);
        EXPECT_EQ(LumoSound_IsRunning(), 0) << "the Lab front hears no book sound";
    });
    ExpectOnce(testing::internal::GetCapturedStderr(),
               "[creature book] no room for its screen: back to the Lab\n");
    EXPECT_EQ(gLabNextScreen, BOOK_TO_LAB_FRONT);
}

// Scenes and tools no state's handler runs by themselves, through their entries: each returns at
// once with its line.
TEST_F(NoRoom, TheScenesAndToolsReturnAtOnceThroughTheirEntries) {
    const struct {
        const char* what;
        FragmentEntryFunction entry;
        std::uint32_t argument;
        const char* line;
        // Room for neither by default.
        std::int32_t room = 0x1000;
    } scenes[] = {
        {"clock", gClockSceneFragment.entry, 0,
         "[clock] no room for its screen: the clock is left as it was\n"},
        {"castle clear", gCastleClearSceneFragment.entry, 0,
         "[castle clear] no room for its screen: the scene is skipped\n"},
        {"ending", gEndingFragment.entry, 0, "[ending] no room for its screen: the ending is skipped\n"},
        {"fatal error", gFatalErrorFragment.entry, 1,
         "[fatal error] no room for its screen: error 5 on controller port 2; check the cartridge in that "
         "port\n"},
        {"cartlink save", &CartlinkSaveScreen_Main, 0,
         "[cartlink save] no room for its screen: nothing is saved to the cartridge\n"},
        {"notice", gSequenceFragment.entry, SEQ_MODE_NOTICE,
         "[sequence] no room for its screen: the scene is skipped\n"},
        {"parade", gSequenceFragment.entry, SEQ_MODE_ENDING,
         "[sequence] no room for its screen: the scene is skipped\n"},
        {"music player", &MusicPlayer_Main, 0, "[debug] no room for the tool's screen: the tool is left\n"},
        {"layout viewer", &LayoutViewer_Main, 0,
         "[debug] no room for the tool's display lists: the tool is left\n"},
        {"picture viewer", &PictureViewer_Main, 0,
         "[debug] no room for the tool's display lists: the tool is left\n"},
        // Room for the buffers but not for the screen each resolution makes.
        {"layout viewer's screen", &LayoutViewer_Main, 0,
         "[debug] no room for the viewer's screen: back to the debug menu\n", 0x60000},
        {"picture viewer's screen", &PictureViewer_Main, 0,
         "[debug] no room for the viewer's screen: back to the debug menu\n", 0x60000},
        {"battle set-up",
         [](std::uint32_t, void*) { return static_cast<std::uint32_t>(Battle_SetUpResident()); }, 0,
         "[battle] no room for its screen: the battle's resident set-up is skipped\n"},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.what);
        sEntry = scene.entry;
        sRoom = scene.room;
        testing::internal::CaptureStderr();
        OnGameThread([&] {
            // A zeroed argument block (the ending's flag, the castle scene's arguments); the error
            // screen takes its message code as the pointer.
            alignas(8) std::uint8_t zeros[256] = {};
            void* pointer = scene.argument == 1 ? reinterpret_cast<void*>(std::intptr_t{5}) : zeros;
            OverAFullHeap(scene.argument, pointer);
        });
        ExpectOnce(testing::internal::GetCapturedStderr(), scene.line);
    }
}

// The move lesson's chooser without room: nothing is chosen, as when it is backed out of.
TEST_F(NoRoom, TheMoveLessonsChooserAnswersNothing) {
    Widget widget{};
    gMoveLessonChooserWidgets[0] = &widget;
    std::uint8_t buffer[MOVE_LESSON_BUFFER_BYTES] = {};
    buffer[MOVE_LESSON_ANSWER_ENTRY] = 0;
    sEntry = gMoveLessonChooserFragment.entry;
    sRoom = 0x1000;
    testing::internal::CaptureStderr();
    OnGameThread([&] { EXPECT_EQ(OverAFullHeap(0, buffer), 0u); });
    ExpectOnce(testing::internal::GetCapturedStderr(),
               "[move lesson] no room for the chooser's screen: nothing is chosen\n");
    EXPECT_EQ(buffer[MOVE_LESSON_ANSWER_ENTRY], MOVE_LESSON_NONE);
    gMoveLessonChooserWidgets[0] = nullptr;
}

// The cup's choice screens draw inside the cup's own screen: without room for it the cup is left
// for the hub at once, its match record given back.
TEST_F(NoRoom, TheCupIsLeftForTheHubWhenItsChoiceScreenFindsNoRoom) {
    ScriptedPads pads({});
    std::int32_t next = 0;
    testing::internal::CaptureStderr();
    OnGameThread([&] {
        void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x50000), 1);
        GameState_Set(GAME_STATE_HUB);
        GameState_Set(GAME_STATE_CUP);
        GameMain_Step();
        next = GameState_Get();
        Heap_Free(filler);
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(next, GAME_STATE_HUB);
    ExpectOnce(said, "[cup] no room for its screen: back to the hub\n");
    EXPECT_EQ(std::count(Log().begin(), Log().end(), std::string("fragment19 2")), 0) << "no cup was chosen";
}

// The team entry after the free battle's choice, with a screen of its own: without room for it the
// first player backs out, the choice comes again and is cancelled, and the game goes to the hub.
// The rooms leave space for the entry's own list of changed areas but not for its buffers, or for
// its buffers but not its screen.
TEST_F(NoRoom, TheTeamEntryBacksOutToTheChoiceWhenItsScreenFindsNoRoom) {
    for (const std::int32_t room : {0x60000, 0x90000}) {
        SCOPED_TRACE(room);
        std::int32_t choices = 0;
        mOverlays.OnRun(FREE_BATTLE_NAME, [&](std::uint32_t, void* pointer) {
            auto* block = static_cast<FreeBattleChoice*>(pointer);
            if (choices++ > 0)
                block->word88 = static_cast<decltype(block->word88)>(block->word88 | 1);
            return 0u;
        });
        std::string said;
        EXPECT_EQ(RunOver(TEAM_ENTRY_NAME, gTeamEntryFragment.entry, GAME_STATE_FREE_BATTLE, room, said),
                  GAME_STATE_HUB);
        ExpectOnce(said, "[entry] no room for the team entry's screen\n");
        EXPECT_EQ(choices, 2) << "back to the choice once";
    }
}

} // namespace
} // namespace KorvaneTest
