// The port screen run whole through the cartridge viewer's handler on the engine core, as the
// program's own entry of "fragment10", with scripted controllers and a save of the test's own: the
// request's fades and sound changes on A and B, the toggle stored, and a controller number outside
// the four pads read as controller 1.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"
#include "support/AudioCmdCapture.h"

#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/port_select/PortSelect.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kTower = 0x826E0400u;
constexpr std::uint32_t kRoom = 0x42A10585u;
// The room's fades and sounds without its readiness tests, so that the empty ports count as usable.
constexpr std::uint32_t kRoomAnyPort = 0x42A10500u;

// The port screen's entry over a heap left with sRoom free bytes (all of it when negative).
std::int32_t sRoom = -1;
std::uint32_t OverAFullHeap(std::uint32_t argument, void* pointer) {
    void* filler = LeaveRoom(sRoom);
    const std::uint32_t result = gPortSelectFragment.entry(argument, pointer);
    Heap_Free(filler);
    return result;
}

class PortSelectRun : public ModeTest {
  protected:
    PortSelectRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(PORT_SELECT_NAME, gPortSelectFragment.entry);
        Pad_ResetForTests();
        PortSelect_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
    }
    ~PortSelectRun() override {
        sRoom = -1;
        gPortScreenArgs[PORT_SCREEN_CARTRIDGE_VIEWER] = PortScreenArgs{};
        Save_ResetForTests();
        Pad_ResetForTests();
        PortSelect_ResetForTests();
    }

    // 30 quiet frames for the opening, the buttons one at a time with a quiet frame after each,
    // then quiet frames for the closing and the fade.
    static std::vector<PadFrame> Pressing(const std::vector<std::uint16_t>& buttons) {
        std::vector<PadFrame> out(30, Port1(0));
        for (std::uint16_t b : buttons) {
            out.push_back(Port1(b));
            out.push_back(Port1(0));
        }
        out.resize(out.size() + 60, Port1(0));
        return out;
    }

    // The viewer's turn with the request; the port screen's result and the sound fades queued.
    std::int32_t RunViewer(std::uint32_t controller, std::uint32_t options, std::vector<QueuedCmd>* fades) {
        gPortScreenArgs[PORT_SCREEN_CARTRIDGE_VIEWER] = PortScreenArgs{{17u << 16 | controller, options}};
        std::int32_t next = -1;
        OnGameThread([&] {
            Pad_Init();
            AudioCmdCapture::Mark();
            GameFlow_RunCartridgeViewer();
            *fades = AudioCmdCapture::TakeOp(0x83);
            next = GameState_Get();
        });
        EXPECT_EQ(next, GAME_STATE_HUB);
        return gPortSelect.result;
    }

    bool RoomRan() const {
        for (const auto& run : mOverlays.Runs()) {
            if (run.name == "fragment13")
                return true;
        }
        return false;
    }

    // Byte 2 of the save's progress counters set to the value, or read (0xFF: not set).
    std::uint8_t CountersByte2(std::int32_t value = 0xFF) {
        std::uint8_t byte = 0;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'S', 'A', 'V'));
            ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
            std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE] = {};
            Save_GetProgressCounters(counters);
            if (value != 0xFF) {
                counters[2] = static_cast<std::uint8_t>(value);
                Save_SetProgressCounters(counters);
                Save_SealRecord(SAVE_KIND_PROGRESS, 0);
                EXPECT_NE(Save_WriteBank(3), -1);
            }
            byte = counters[2];
            Heap_PopTag(GAME_TAG('T', 'S', 'A', 'V'));
        });
        return byte;
    }

    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

// Five players faded over 5 frames (3 units a frame).
std::vector<QueuedCmd> AllSoundFaded() {
    std::vector<QueuedCmd> out;
    for (std::uint32_t p = 0; p <= 4; ++p)
        out.push_back(QueuedCmd::S32(0x83000000u | p << 16, 15));
    return out;
}

TEST_F(PortSelectRun, TheTowerRequestConfirmsWithAFadeAndFadesAllSound) {
    ScriptedPads pads(Pressing({PAD_BUTTON_A}));
    std::vector<QueuedCmd> fades;
    EXPECT_EQ(RunViewer(0, kTower, &fades), 0);
    EXPECT_EQ(fades, AllSoundFaded());
    EXPECT_TRUE(RoomRan());
    EXPECT_EQ(gPortSelect.outer, 3);
    EXPECT_EQ(gPortSelect.fadingOut, 1);
}

TEST_F(PortSelectRun, TheRoomRequestKeepsTheMusicOnConfirmAndFadesAllSoundOnB) {
    {
        ScriptedPads pads(Pressing({PAD_BUTTON_D_RIGHT, PAD_BUTTON_A}));
        std::vector<QueuedCmd> fades;
        EXPECT_EQ(RunViewer(0, kRoomAnyPort, &fades), 1);
        EXPECT_TRUE(fades.empty());
        EXPECT_TRUE(RoomRan());
    }
    // With the room's own tests no empty port is usable: A is refused, B backs out. The request's
    // controller 9 lies outside the pads: controller 1's pad drives the screen.
    ScriptedPads pads(Pressing({PAD_BUTTON_A, PAD_BUTTON_B}));
    std::vector<QueuedCmd> fades;
    const std::size_t runs = mOverlays.Runs().size();
    EXPECT_EQ(RunViewer(9, kRoom, &fades), -1);
    EXPECT_EQ(gPortSelect.picker.allUnavailable, 1);
    EXPECT_EQ(fades, AllSoundFaded());
    for (std::size_t i = runs; i < mOverlays.Runs().size(); ++i)
        EXPECT_NE(mOverlays.Runs()[i].name, "fragment13");
}

// A request without a fade option entered over a covered picture fades in all the same.
TEST_F(PortSelectRun, ARequestWithoutFadesStillUncoversTheScreen) {
    ScriptedPads pads(Pressing({PAD_BUTTON_A}));
    std::vector<QueuedCmd> fades;
    EXPECT_EQ(RunViewer(0, 0, &fades), 0);
    EXPECT_TRUE(RoomRan());
}

// C-right flips the toggle; leaving stores it in bit 0 of counters byte 2 and keeps the other bits.
TEST_F(PortSelectRun, TheToggleIsStoredOnLeaving) {
    CountersByte2(0x40);
    ScriptedPads pads(Pressing({PAD_BUTTON_C_RIGHT, PAD_BUTTON_B}));
    std::vector<QueuedCmd> fades;
    EXPECT_EQ(RunViewer(0, kTower, &fades), -1);
    EXPECT_EQ(CountersByte2(), 0x41);
}

// Where the save finds no room behind the screen, the toggle cannot show what the save holds: one
// switched there is stored once the screen has given the heap back, the other bits as the save holds
// them; one left alone leaves the save's as it is.
TEST_F(PortSelectRun, AToggleSwitchedWhereTheSaveFoundNoRoomIsStoredOnceTheScreenHasGivenTheHeapBack) {
    mOverlays.Link(PORT_SELECT_NAME, &OverAFullHeap);
    // The least room in which the screen reads its save too.
    const auto saveRead = [&](std::int32_t room) {
        sRoom = room;
        ScriptedPads pads(Pressing({PAD_BUTTON_B}));
        std::vector<QueuedCmd> fades;
        testing::internal::CaptureStderr();
        RunViewer(0, kTower, &fades);
        const std::string said = testing::internal::GetCapturedStderr();
        return said.find("[port select] no room for its screen") == std::string::npos &&
               said.find("[save] no room in the game's memory for bank 3") == std::string::npos;
    };
    const std::int32_t low = LeastRoom(0x200000, saveRead);
    const struct {
        std::vector<std::uint16_t> buttons;
        std::uint8_t before, after;
    } cases[] = {{{PAD_BUTTON_C_RIGHT, PAD_BUTTON_B}, 0x40, 0x41}, {{PAD_BUTTON_B}, 0x41, 0x41}};
    for (const auto& [buttons, before, after] : cases) {
        SCOPED_TRACE(buttons.size());
        CountersByte2(before);
        sRoom = low - 16;
        Port::ResetSaveFileWriterForTests();
        ScriptedPads pads(Pressing(buttons));
        std::vector<QueuedCmd> fades;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunViewer(0, kTower, &fades), -1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("[save] no room in the game's memory for bank 3"), std::string::npos) << said;
        EXPECT_EQ(gPortSelect.picker.toggle, buttons.size() == 2 ? 1 : 0) << "shown off";
        sRoom = -1;
        EXPECT_EQ(CountersByte2(), after);
        EXPECT_EQ(Port::TakeSaveFailure(), "");
    }
}

} // namespace
} // namespace KorvaneTest
