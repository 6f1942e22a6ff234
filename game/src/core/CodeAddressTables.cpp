// Every overlay family's code-address table, bound in one place after each slot assignment.

#include "game/core/CodeAddressTables.h"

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
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_maths/MgDie.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/fragments/room_scene/RoomScene.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"
#include "game/fragments/zantrel_quiz/Quiz.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// The array is taken by reference so that its length is deduced. The headers must therefore
// declare the tables with their bounds; a plain pointer would not compile.
template <std::size_t N>
constexpr CodeAddressTable TableOf(CodeAddressEntry (&entries)[N]) {
    // Stores the address and the length, not a copy. Entries a binder fills in later are seen
    // through the table already built.
    return CodeAddressTable{entries, static_cast<std::uint32_t>(N)};
}

// In the order of gGameCodeTables.
void (*const kBinders[])(void) = {
    AreaMap_BindCodeAddresses,    BattleScene_BindCodeAddresses, CastleScene_BindCodeAddresses,
    Exchange_BindCodeAddresses,   MgDie_BindCodeAddresses,       MgFrontEnd_BindCodeAddresses,
    MgLibrary_BindCodeAddresses,  MgPulse_BindCodeAddresses,     Minigame00_BindCodeAddresses,
    Minigame01_BindCodeAddresses, Minigame02_BindCodeAddresses,  Minigame03_BindCodeAddresses,
    Minigame04_BindCodeAddresses, Minigame05_BindCodeAddresses,  Minigame06_BindCodeAddresses,
    Minigame07_BindCodeAddresses, Minigame08_BindCodeAddresses,  Minigame09_BindCodeAddresses,
    Minigame10_BindCodeAddresses, Minigame11_BindCodeAddresses,  MobileVelodra_BindCodeAddresses,
    Quiz_BindCodeAddresses,       Room_BindCodeAddresses,        UtilOverlay_BindCodeAddresses,
};

} // namespace

extern "C" {

// Position ties a table to its binder, not the name: Minigame09_BindCodeAddresses stands in the
// place of gHaulCodeAddresses, and Minigame11_BindCodeAddresses in that of gCatchCodeAddresses. A
// new family needs its line at the same place in both lists and a higher GAME_CODE_TABLES.
const CodeAddressTable gGameCodeTables[GAME_CODE_TABLES] = {
    TableOf(gAreaMapCodeAddresses),       TableOf(gBattleSceneCodeAddresses),
    TableOf(gCastleSceneCodeAddresses),   TableOf(gExchangeCodeAddresses),
    TableOf(gMgDieCodeAddresses),         TableOf(gMgFrontEndCodeAddresses),
    TableOf(gMgLibraryCodeAddresses),     TableOf(gMgPulseCodeAddresses),
    TableOf(gMg00CodeAddresses),          TableOf(gMg01CodeAddresses),
    TableOf(gMg02CodeAddresses),          TableOf(gMg03CodeAddresses),
    TableOf(gMg04CodeAddresses),          TableOf(gMg05CodeAddresses),
    TableOf(gMg06CodeAddresses),          TableOf(gMg07CodeAddresses),
    TableOf(gMg08CodeAddresses),          TableOf(gHaulCodeAddresses),
    TableOf(gMg10CodeAddresses),          TableOf(gCatchCodeAddresses),
    TableOf(gMobileVelodraCodeAddresses), TableOf(gQuizCodeAddresses),
    TableOf(gRoomCodeAddresses),          TableOf(gUtilOverlayCodeAddresses),
};

// Has to run again after a slot assignment, since the addresses depend on the slots. It goes
// through the whole list, with no test for which families are loaded.
void Game_BindCodeAddresses(void) {
    for (const auto bind : kBinders) {
        bind();
    }
}

} // extern "C"

// Checks the number of binders only. A table missing from gGameCodeTables would still compile and
// leave an empty last element, because its size is fixed by the constant, and two lines in swapped
// order would go unnoticed as well.
static_assert(std::size(kBinders) == GAME_CODE_TABLES);
