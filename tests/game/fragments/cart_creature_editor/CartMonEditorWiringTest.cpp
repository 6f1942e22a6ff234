// The creature editor reached from the debug select (item 3) through state 11: without a cartridge
// in port 1 it leaves at once; with one, driven by scripted controllers, the cartridge's trainer id
// is raised by one and saved with the party, and a new scan of the cartridge reads it.

#include "../debug_select/DebugToolCartridge.h"
#include "../debug_select/DebugToolScript.h"
#include "../debug_select/DebugToolsFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/DebugTools.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/cart_creature_editor/CartMonEditor.h"
#include "game/fragments/debug_select/DebugSelect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

class CartMonEditorRun : public DebugToolRun {
  protected:
    CartMonEditorRun() : DebugToolRun(CART_MON_EDITOR_NAME, gCartMonEditorFragment.entry) {
        gCartMonEditor = CartMonEditorState{};
    }
    ~CartMonEditorRun() override { gCartMonEditor = CartMonEditorState{}; }

    // The trainer id of the cartridge's main data as a scan finds it.
    std::uint32_t TrainerIdOnCartridge() {
        std::uint32_t id = 0;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('R', 'E', 'A', 'D'));
            EXPECT_NE(Cartlink_ScanPorts() & 1u, 0u);
            EXPECT_NE(Cartlink_LoadMainData(0), 0);
            id = Cartlink_GetTrainerId(0);
            Heap_PopTag(GAME_TAG('R', 'E', 'A', 'D'));
        });
        return id;
    }
};

TEST_F(CartMonEditorRun, WithoutACartridgeTheEditorLeavesAtOnce) {
    mPresent = 0;
    ScriptedPads pads(DebugToolScript({PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN}, {}));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gCartMonEditor.row, 0) << "the editor set nothing up";
}

TEST_F(CartMonEditorRun, TheCartridgesTrainerIdIsSavedWithTheParty) {
    DebugToolCartridge cartridge(SealedSave());
    DebugTools_SetCartlinkForTests(nullptr);
    const std::uint32_t before = TrainerIdOnCartridge();
    Cartlink_ResetForTests();
    // "LUMOID" under "LOAD": its units digit up, then "SAVE" and "EXIT".
    ScriptedPads pads(
        DebugToolScript({PAD_BUTTON_D_DOWN, PAD_BUTTON_D_DOWN},
                        {PAD_BUTTON_D_DOWN, PAD_BUTTON_A, PAD_BUTTON_D_UP, PAD_BUTTON_A, PAD_BUTTON_D_UP,
                         PAD_BUTTON_D_RIGHT, PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_A}));
    EXPECT_EQ(RunState11(DebugToolCartridge::Scan), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gCartMonEditor.leaving, 1);
    EXPECT_EQ(gCartMonEditor.trainerId, static_cast<std::uint16_t>(before + 1));

    (void)cartridge.Saved();
    Cartlink_ResetForTests();
    Port::ResetCartlinkForTests();
    EXPECT_EQ(TrainerIdOnCartridge(), static_cast<std::uint16_t>(before + 1));
}

} // namespace
} // namespace KorvaneTest
