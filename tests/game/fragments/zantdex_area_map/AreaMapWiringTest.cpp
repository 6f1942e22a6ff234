// The area map in the game flow: the book answering 3 runs the registry's entry of its overlay, the
// program's own AreaMap_Main, with the cartridge's game id and the book's species; B leaves it and
// the book runs again.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class AreaMapWiring : public ModeTest {
  protected:
    AreaMapWiring() { mOverlays.Link(AREA_MAP_NAME, gAreaMapFragment.entry); }
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(AreaMapWiring, TheBooksMapScreenRunsTheAreaMapUntilBLeavesIt) {
    struct Case {
        std::uint32_t species;
        std::int16_t searched;
    };
    // Above 253 the lists are searched as 201; the picture keeps the received number.
    for (const Case c : {Case{25, 25}, Case{300, 201}}) {
        SCOPED_TRACE(c.species);
        mOverlays.Clear();
        mOverlays.Script("fragment10", {1});
        mOverlays.Script("fragment30", {1, 9}); // the book, then no such screen
        std::vector<std::int32_t> bookScreens = {3, 7};
        std::vector<std::uintptr_t> bookEntries;
        mOverlays.OnRun("fragment32", [&](std::uint32_t, void* entry) {
            bookEntries.push_back(reinterpret_cast<std::uintptr_t>(entry));
            GameFlow_SetLabScreen(bookScreens.front());
            bookScreens.erase(bookScreens.begin());
            return c.species;
        });
        std::vector<PadFrame> frames;
        for (int i = 0; i < 60; ++i) frames.push_back(Port1(i % 4 == 0 ? 0x4000 : 0));
        frames.insert(frames.end(), 60, Port1(0));
        ScriptedPads pads(frames);
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            GameState_Set(0);
            GameState_Set(GAME_STATE_LAB);
            GameMain_Step();
            after = GameState_Get();
        });
        EXPECT_EQ(after, GAME_STATE_HUB);
        EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1", "fragment30 8", "fragment32 0", "fragment32 2",
                                                   "fragment30 1"}));
        EXPECT_EQ(bookEntries, (std::vector<std::uintptr_t>{bookEntries.front(), 0u})) << "the map answers 0";
        EXPECT_EQ(gAreaMap.species, c.searched);
        EXPECT_EQ(gAreaMap.receivedSpecies, static_cast<std::int16_t>(c.species));
        EXPECT_EQ(gAreaMapView.loopState, AREA_MAP_DONE) << "left through the fade-out";
        EXPECT_EQ(gAreaMap.lists[0], nullptr) << "the lists went back to the pool";
    }
}

} // namespace
} // namespace KorvaneTest
