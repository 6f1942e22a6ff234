// The room run whole through the cartridge viewer's handler on the engine core, as the program's
// own entry of "fragment13", with scripted controllers: it fades in, B with nothing changed leaves
// through the exit fade, and the game goes back to the hub.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/room_scene/RoomScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class RoomRun : public ModeTest {
  protected:
    RoomRun() {
        // The screens' shared display-list file lies in the image.
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(ROOM_SCENE_NAME, gRoomSceneFragment.entry);
        Pad_ResetForTests();
        Room_ResetForTests();
        gRoomData.camera.maxZ = 10.0f;
        gRoomData.camera.minZ = -10.0f;
    }
    ~RoomRun() override {
        Pad_ResetForTests();
        Room_ResetForTests();
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(RoomRun, TheViewerRunsTheRoomForItsPortAndBLeavesWhenNothingChanged) {
    EXPECT_EQ(gRoomSceneFragment.romOffset, 0xEE080u);
    EXPECT_EQ(gRoomSceneFragment.consoleBase, 0x82400000u);
    mOverlays.Script("fragment10", {2});
    constexpr std::size_t kPressAt = 40;
    std::vector<PadFrame> frames(kPressAt, Port1(0));
    frames.push_back(Port1(PAD_BUTTON_B));
    frames.resize(kPressAt + 40, Port1(0));
    ScriptedPads pads(frames);
    std::int32_t next = -1;
    OnGameThread([&] {
        Pad_Init();
        GameFlow_RunCartridgeViewer();
        next = GameState_Get();
    });
    EXPECT_EQ(next, GAME_STATE_HUB);
    EXPECT_EQ(gRoomState.port, 2) << "the room ran for the chosen port";
    EXPECT_EQ(gRoomState.mode, ROOM_MODE_DONE);
    EXPECT_EQ(gRoomState.writePending, 0);
    // The read that saw B, then the twelve frames of the exit fade.
    EXPECT_GE(pads.Reads(), kPressAt + 1 + 12);
    EXPECT_LT(pads.Reads(), kPressAt + 30);
}

// With the heap nearly full when the room starts, room for its screen but not its display-list
// buffers (whose 0xC4000 bytes are the larger), or for neither, no frame could pass: the room is
// left at once with one line, before it reads a controller, and the game goes back to the hub.
std::int32_t sRoom = 0;
std::uint32_t RoomOverAFullHeap(std::uint32_t argument, void* pointer) {
    void* filler = LeaveRoom(sRoom);
    const std::uint32_t result = gRoomSceneFragment.entry(argument, pointer);
    Heap_Free(filler);
    return result;
}

TEST_F(RoomRun, WithoutRoomForItsScreenOrItsBuffersTheRoomIsLeftAtOnce) {
    mOverlays.Link(ROOM_SCENE_NAME, &RoomOverAFullHeap);
    for (const std::int32_t room : {0xA0000, 0x80000}) {
        SCOPED_TRACE(room);
        sRoom = room;
        mOverlays.Script("fragment10", {2});
        ScriptedPads pads(std::vector<PadFrame>(40, Port1(0)));
        std::int32_t next = -1;
        testing::internal::CaptureStderr();
        OnGameThread([&] {
            Pad_Init();
            GameFlow_RunCartridgeViewer();
            next = GameState_Get();
        });
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(next, GAME_STATE_HUB);
        const std::string line = "[room] no room for the room's screen: the room is left\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
        EXPECT_EQ(gRoomState.port, 0) << "the room never started";
    }
}

} // namespace
} // namespace KorvaneTest
