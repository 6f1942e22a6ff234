// The front end's modes over a heap with too little room left when their overlay starts: each is
// run by its own state's handler, finds no room for its screen or its display-list buffers, says
// so once and leaves the way it does when backed out of, and the game goes on to the next state.

#include "../ModeFixture.h"
#include "../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/event_select/EventSelect.h"
#include "game/fragments/free_battle_select/FreeBattleSelect.h"
#include "game/fragments/mode_select/ModeSelect.h"
#include "game/fragments/options/Options.h"
#include "game/fragments/title/Title.h"

#include <gtest/gtest.h>

#include <string>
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

class NoRoom : public ModeTest {
  protected:
    NoRoom() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        Pad_ResetForTests();
    }
    ~NoRoom() override { Pad_ResetForTests(); }

    // The state after one turn of the state's handler, and what it said.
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

void ExpectOnce(const std::string& said, const std::string& line) {
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
}

struct Row {
    const char* overlay;
    FragmentEntryFunction entry;
    std::int32_t state;
    const char* line;
    std::int32_t next;
};

// Room for neither (0x1000), or for the buffers but not the screen behind them.
constexpr std::int32_t kRooms[] = {0x1000, 0x50000};

TEST_F(NoRoom, EachModeLeavesAtOnceWithOneLineAndTheGameGoesOn) {
    const Row rows[] = {
        {MODE_SELECT_NAME, gModeSelectFragment.entry, GAME_STATE_HUB,
         "[mode select] no room for its screen: back to the main menu\n", GAME_STATE_MAIN_MENU},
        {EVENT_SELECT_NAME, gEventSelectFragment.entry, GAME_STATE_EVENT,
         "[event] no room for its screen: back to the main menu\n", GAME_STATE_MAIN_MENU},
        {FREE_BATTLE_NAME, gFreeBattleSelectFragment.entry, GAME_STATE_FREE_BATTLE,
         "[free battle] no room for its screen: back to the hub\n", GAME_STATE_HUB},
        {OPTIONS_NAME, gOptionsFragment.entry, GAME_STATE_DEBUG_OR_OPTIONS,
         "[options] no room for its screen: the options are left unchanged\n", GAME_STATE_MAIN_MENU},
    };
    for (const Row& row : rows) {
        for (const std::int32_t room : kRooms) {
            SCOPED_TRACE(std::string(row.overlay) + " " + std::to_string(room));
            std::string said;
            EXPECT_EQ(RunOver(row.overlay, row.entry, row.state, room, said), row.next);
            ExpectOnce(said, row.line);
        }
    }
}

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

} // namespace
} // namespace KorvaneTest
