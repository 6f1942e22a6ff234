// The overlay's routines through the code-address table, as model data and the species hooks
// reach them.

#include "OverlayFixture.h"

#include "game/graphics/CreatureParticles.h"
#include "game/graphics/ModelFx.h"
#include "game/graphics/ModelOverlay.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace KorvaneTest;

namespace {

// Installs the overlay's code-address table as the game's, so that console addresses in model data
// turn into host functions.
class OverlayRoutines : public ::testing::Test {
  protected:
    OverlayRoutines() {
        mTables.codeAddresses = gModelOverlayCodeAddresses;
        mTables.codeAddressCount = gModelOverlayCodeAddressCount;
        mTables.displayCommandType = -1;
        Port_InstallGameTables(&mTables);
        // Table entries carry a ROM offset as well as a console address, so the slot is tied to
        // the overlay's ROM start before any lookup.
        Port_FragmentAssignSlot(MODEL_OVERLAY_SLOT, MODEL_OVERLAY_ROM_START);
    }
    ~OverlayRoutines() override {
        // The installed pointer refers to mTables, so it is withdrawn before that member goes
        // away.
        Port_InstallGameTables(nullptr);
        Port::ResetOverlaysForTests();
        // The particle state may still point into a test's blob, which is gone by now.
        gParticleState = ParticleState{};
    }

    template <typename Function>
    static std::uint64_t Host(Function f) {
        // Function pointers become integers here, so that they compare with what the table lookup
        // returns.
        return reinterpret_cast<std::uintptr_t>(f);
    }

    GameTables mTables{};
};

} // namespace

TEST_F(OverlayRoutines, TableIsAscendingAndHoldsEveryRoutine) {
    const CodeAddressEntry* e = gModelOverlayCodeAddresses;
    for (std::uint32_t i = 1; i < gModelOverlayCodeAddressCount; ++i) {
        // Strictly ascending by ROM offset, then by console address, which also rules out
        // duplicates.
        EXPECT_LT(std::tie(e[i - 1].romOffset, e[i - 1].consoleAddress), std::tie(e[i].romOffset, e[i].consoleAddress))
            << i;
    }
    EXPECT_EQ(Port_CodeAddressToHost(BATTLE_SETUP_ROUTINE_ADDRESS), Host(&Battle_SetUpResident));
    EXPECT_EQ(Port_CodeAddressToHost(0x810038BCu), Host(&ModelFx_OnDrawFlipbookI8));
    EXPECT_EQ(Port_CodeAddressToHost(0x81005524u), Host(&Particle_OnDrawNode));
    EXPECT_EQ(Port_CodeAddressToHost(0x8100600Cu), Host(&ModelFx_Ignore));
    EXPECT_EQ(Port_CodeAddressToHost(0x81003EA0u), 0u) << "no routine there";
}

TEST_F(OverlayRoutines, ModelDataSetsCallbacksByConsoleAddress) {
    OverlayScene scene;
    SceneNode node{};
    SceneNode_InitHeader(&node, SCENE_LIST);
    // The node is given a console address and ends up with a host function; the argument passes
    // through unchanged.
    SceneNode_SetCallback(&node, 0x81003948u, 0x1234);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(node.callback), Host(&ModelFx_OnDrawTwoLists));
    EXPECT_EQ(node.callbackArg, 0x1234u);
}

TEST_F(OverlayRoutines, SpeciesHooksSetUpTheParticles) {
    OverlayScene scene(92);
    BigEndianBlob blob;
    CreatureModel model(scene, blob);
    const std::uint32_t block = blob.Bytes(std::vector<std::uint8_t>(PARTICLES_PER_MODEL * sizeof(ParticleRecord), 0));
    auto* records = reinterpret_cast<ParticleRecord*>(blob.Host(block));
    // Set beforehand, so that its clearing shows the begin hook at work; nodeCounter = 4 does the
    // same for the step hook.
    records[3].active = 1;
    model.SetParticleBlock(block);
    Obj_BeginSpeciesExpression(&scene.Object());
    EXPECT_EQ(gParticleState.block, records);
    EXPECT_EQ(records[3].active, 0);
    gParticleState.nodeCounter = 4;
    Obj_StepSpeciesExpression(&scene.Object());
    EXPECT_EQ(gParticleState.nodeCounter, 0);
}
