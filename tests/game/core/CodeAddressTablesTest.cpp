// Every overlay family's code-address table, bound by the program's own path: once an overlay is
// put in its slot, the callbacks its data names (under its data's ROM offset, or the family's fixed
// one) reach their functions through the runtime's lookup.

#include "game/core/CodeAddressTables.h"

#include "game/core/Game.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/UtilOverlay.h"
#include "game/fragments/castle_clear_scene/CastleClearScene.h"
#include "game/fragments/exchange/ExchangeChooser.h"
#include "game/fragments/minigame_00/Minigame00.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_02/Minigame02.h"
#include "game/fragments/minigame_03/Minigame03.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_06/Minigame06.h"
#include "game/fragments/minigame_07/Minigame07.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_09/Minigame09.h"
#include "game/fragments/minigame_10/Minigame10.h"
#include "game/fragments/minigame_11/Minigame11.h"
#include "game/fragments/minigame_front_end/MgFrontEnd.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_maths/MgDie.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/fragments/room_scene/RoomScene.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"
#include "game/fragments/zantrel_quiz/Quiz.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace KorvaneTest {
namespace {

// Turns a function of whatever signature into a plain integer, so that callbacks of different
// types can stand in one table and be compared with what the lookup returns.
template <typename Function>
std::uintptr_t HostOf(Function* f) {
    return reinterpret_cast<std::uintptr_t>(f);
}

// One family: where its data keeps the overlay's ROM offset (null: the family's fixed one) and the
// first callback's console address (null: the family's fixed address), and that callback.
struct BoundFamily {
    const char* name;
    // With a pointer here the test picks an offset and writes it through the pointer, and fixedRom
    // stays an unused 0; with null, fixedRom is the offset.
    std::uint32_t* romStart;
    std::uint32_t fixedRom;
    // Points at the first entry of the family's address data. The test overwrites that one entry,
    // so it is the first callback of the family that gets checked.
    std::uint32_t* address;
    std::uint32_t fixedAddress;
    std::uintptr_t function;
};

// Works in passes over the table: choose and write an offset and an address for each family, put
// each offset in the slot its address falls in, look each address up, then undo the writes.
TEST(CodeAddressTables, EveryFamilysCallbacksAreReachedOnceItsOverlayIsInItsSlot) {
    // The position in this table matters, since the index k yields both the chosen ROM offset and
    // the chosen address. Die and mini-game 8 have only their offset chosen, mini-game 4 has both
    // fixed, and the two library entries share one ROM offset but get addresses in different
    // slots.
    const BoundFamily families[] = {
        {"area map", &gAreaMapRomStart, 0, gAreaMapCallbackAddresses, 0, HostOf(&AreaMap_FaceCameraA)},
        {"battle scene", &gBattleOverlayRomStart, 0, gBattleSceneCallbackAddresses, 0,
         HostOf(&BattleScene_NodeDraw)},
        {"castle scene", nullptr, CASTLE_SCENE_ROM_START, gCastleSceneCallbackAddresses, 0,
         HostOf(&CastleScene_SpriteNode)},
        {"exchange", &gExchangeRomStart, 0, gExchangeCallbackAddresses, 0, HostOf(&Exchange_DrawFigureLabel)},
        {"die", &gMgDieRomStart, 0, nullptr, MG_DIE_CAMERA_CALLBACK, HostOf(&MgDie_CameraCallback)},
        {"front end", &gMgFrontEndRomStart, 0, gMgFrontEndCallbackAddresses, 0, HostOf(&MgPointer_DrawModel)},
        {"library routine", nullptr, MG_LIBRARY_ROM_START, gMgLibraryAddresses, 0,
         HostOf(&MgSession_LoadRosters)},
        {"library callback", nullptr, MG_LIBRARY_ROM_START, gMgLibraryCallbackAddresses, 0,
         HostOf(&MgCount_DrawCard)},
        {"pulse", &gMgPulseRomStart, 0, &gMgPulseCallbackAddress, 0, HostOf(&MgPulse_RenderCallback)},
        {"mini-game 0", &gMg00RomStart, 0, gMg00CallbackAddresses, 0, HostOf(&Mg00_FaceCameraA)},
        {"mini-game 1", &gMg01RomStart, 0, gMg01CallbackAddresses, 0, HostOf(&Mg01_CameraCallback)},
        {"mini-game 2", &gMg02RomStart, 0, gMg02CallbackAddresses, 0, HostOf(&Minigame02_CameraCallback)},
        {"mini-game 3", &gMg03RomStart, 0, gMg03CallbackAddresses, 0, HostOf(&Mg03_CameraCallback)},
        {"mini-game 4", nullptr, MG04_ROM_START, nullptr, 0x863004E8u, HostOf(&Mg04_DrawNothing)},
        {"mini-game 5", &gMg05RomStart, 0, gMg05CallbackAddresses, 0, HostOf(&Minigame05_CameraCallback)},
        {"mini-game 6", &gMg06RomStart, 0, gMg06CallbackAddresses, 0, HostOf(&Mg06_CameraCallback)},
        {"mini-game 7", &gMg07RomStart, 0, gMg07CallbackAddresses, 0, HostOf(&CountCam_Update)},
        {"mini-game 8", &gMg08RomStart, 0, nullptr, 0x8670675Cu, HostOf(&Mg08_UpdateCamera)},
        {"mini-game 9", &gHaulRomStart, 0, gHaulCallbackAddresses, 0, HostOf(&HaulCam_Update)},
        {"mini-game 10", &gMg10RomStart, 0, gMg10CallbackAddresses, 0, HostOf(&Mg10_UpdatePlayer)},
        {"mini-game 11", &gCatchRomStart, 0, gCatchCallbackAddresses, 0, HostOf(&CatchPlayer_NodeUpdate)},
        {"mobile mode", &gMobileVelodraRomStart, 0, gMobileVelodraCallbackAddresses, 0,
         HostOf(&MobileVelodra_OnTopMenu)},
        {"quiz", nullptr, QUIZ_ROM_START, gQuizCallbackAddresses, 0, HostOf(&Quiz_TextNodeCallback)},
        {"room", nullptr, ROOM_SCENE_ROM_START, gRoomCallbackAddresses, 0, HostOf(&Room_RegisterHighlight)},
        {"util overlay", &gUtilOverlayRomStart, 0, gUtilOverlayAddresses, 0, HostOf(&Bits_Set)},
    };
    // The tables live in this stack frame, so null is installed in their place before the test
    // returns.
    GameTables tables{};
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    Game_InstallInterface();
    // Each family's overlay at a ROM offset and in a slot of its own (those with a fixed address in
    // the slot of its window), its first callback named there.
    struct Placed {
        std::uint32_t rom;
        std::uint32_t address;
    };
    std::vector<Placed> placed;
    for (std::size_t k = 0; k < std::size(families); ++k) {
        const BoundFamily& f = families[k];
        // Chosen offsets lie 0x10000 apart, so no two of them are equal: the area map (k = 0) gets
        // 0x400000 and the util overlay (k = 24) gets 0x580000.
        const std::uint32_t rom =
            f.romStart != nullptr ? 0x400000u + 0x10000u * static_cast<std::uint32_t>(k) : f.fixedRom;
        // Each index gets a window of 0x100000 bytes: k = 0 gives 0x81101230 and k = 1 gives
        // 0x81201230. The 0x1230 puts the callback inside its window instead of at the very start.
        const std::uint32_t address =
            f.address != nullptr ? 0x81000000u + ((static_cast<std::uint32_t>(k) + 1) << 20) + 0x1230u
                                 : f.fixedAddress;
        if (f.romStart != nullptr) {
            *f.romStart = rom;
        }
        if (f.address != nullptr) {
            *f.address = address;
        }
        placed.push_back({rom, address});
    }
    // Slots are assigned only after every offset and address is written, so a bind made by an
    // assignment reads finished data for all families.
    for (const Placed& p : placed) {
        // Bits 20 to 27 of the address, less 16, are the slot: 0x81101230 gives 0x11 - 16 = 1, and
        // mini-game 4's 0x863004E8 gives 0x63 - 16 = 83. The arithmetic is unsigned, so a value
        // below 16 there would wrap to a huge slot number.
        Port_FragmentAssignSlot(((p.address >> 20) & 0xFFu) - 16, p.rom);
    }
    for (std::size_t k = 0; k < std::size(families); ++k) {
        // A non-fatal check: one family's failure still lets the others be looked up and the
        // cleanup below run, and the name tells which family it was.
        EXPECT_EQ(Port_CodeAddressToHost(placed[k].address), families[k].function) << families[k].name;
    }

    // The offsets and addresses are globals that outlast this test, so each one written above goes
    // back to 0.
    for (const BoundFamily& f : families) {
        if (f.romStart != nullptr) {
            *f.romStart = 0;
        }
        if (f.address != nullptr) {
            *f.address = 0;
        }
    }
    // Called after the clearing and while the interface is still installed, so that this bind
    // reads the zeroed data and not the test's values.
    Game_BindCodeAddresses();
    Port::ResetOverlaysForTests();
    Port_InstallGameInterface(nullptr);
    Port_InstallGameTables(nullptr);
}

} // namespace
} // namespace KorvaneTest
