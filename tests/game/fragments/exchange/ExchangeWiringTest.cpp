// The exchange in the game flow: the Lab's screen 5 runs the registry's entry of its overlay, the
// program's own Exchange_Main, whose title B leaves, or whose partner chooser B closes with no
// partner; it hands back to the front screen.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeChooser.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class ExchangeWiring : public ModeTest {
  protected:
    ExchangeWiring() { mOverlays.Link(EXCHANGE_NAME, gExchangeFragment.entry); }
    ~ExchangeWiring() override {
        LabLib_ResetForTests();
        Exchange_ResetForTests();
    }
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(ExchangeWiring, TheLabsExchangeScreenRunsUntilBAtItsTitle) {
    mOverlays.Script("fragment10", {1});
    mOverlays.Script("fragment30", {5, 8});
    std::vector<PadFrame> frames;
    for (int i = 0; i < 120; ++i) frames.push_back(Port1(i % 4 == 0 ? 0x4000 : 0));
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
    // The linked entry runs unlogged between the two front screens and answers the front's number.
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1", "fragment30 8", "fragment30 5"}));
    EXPECT_EQ(gExchange.mainState, static_cast<std::uint32_t>(EXCHANGE_LEAVING));
    EXPECT_EQ(gExchange.loadedPartner, -1) << "no partner cartridge touched";
    EXPECT_GT(gExchange.frameCounter, 9u) << "it ran frames of its own";
}

TEST_F(ExchangeWiring, WithNoOtherCartridgeTheChooserRefusesAAndBLeavesTheExchange) {
    mOverlays.Script("fragment10", {1});
    mOverlays.Script("fragment30", {5, 8});
    // A at the title opens the chooser; A on its empty row is refused; B closes it with no partner.
    std::vector<PadFrame> frames;
    for (int i = 0; i < 120; ++i) frames.push_back(Port1(i % 8 == 0 ? 0x8000 : 0));
    for (int i = 0; i < 240; ++i) frames.push_back(Port1(i % 8 == 0 ? 0x4000 : 0));
    frames.insert(frames.end(), 60, Port1(0));
    ScriptedPads pads(frames);
    std::int32_t after = 0;
    OnGameThread([&] {
        // Every port as a scan leaves it without a cartridge.
        for (CartlinkSlot& slot : gCartlinkSlots) slot.loadState = CARTLINK_LOAD_RESET;
        Pad_Init();
        GameState_Set(0);
        GameState_Set(GAME_STATE_LAB);
        GameMain_Step();
        after = GameState_Get();
        for (CartlinkSlot& slot : gCartlinkSlots) slot = CartlinkSlot{};
    });
    EXPECT_EQ(after, GAME_STATE_HUB);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1", "fragment30 8", "fragment30 5"}));
    EXPECT_EQ(gExchange.mainState, static_cast<std::uint32_t>(EXCHANGE_LEAVING));
    EXPECT_EQ(gExchangeChooser.phase, 0u) << "the chooser ran and closed";
    EXPECT_EQ(gExchangeChooser.figureCount, 1) << "only side 0's figure";
    EXPECT_EQ(gExchange.sidePorts[1], EXCHANGE_NO_PORT);
}

} // namespace
} // namespace KorvaneTest
