// The front end's callbacks for the program's code-address table.

#include "game/fragments/minigame_front_end/MgFrontEnd.h"

#include "game/fragments/minigame_front_end/MgBoardSigns.h"
#include "game/fragments/minigame_front_end/MgDie8.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgQuizSetup.h"
#include "game/fragments/minigame_front_end/MgSeries.h"
#include "game/fragments/minigame_front_end/MgStage.h"
#include "game/fragments/minigame_front_end/MgTokenBoard.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

namespace {

// Gathers the front end's model, camera and guide callbacks in one table of a common function type
// and hands it to the library together with the matching addresses. The cast drops each callback's
// real signature, so a caller has to convert the pointer back to that signature before calling it.
// The table is matched by position: a callback added or moved here needs the same change in the
// enum and in the address array.
template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

// In the order of MgFrontEndCallback.
const GameFunction kCallbacks[MG_FE_CALLBACKS] = {
    Code(&MgPointer_DrawModel),
    Code(&MgGuide_EyesMouthCallbackP),
    Code(&MgGuide_EyesMouthCallbackB),
    Code(&MgGuide_EyesMouthCallbackK),
    Code(&MgGuide_PadFaceCallback),
    Code(&MgGuide_PlayerNumberCallback),
    Code(&MgGuide_PlayerBoxCallback),
    Code(&MgGuide_InlineAnimCallback0),
    Code(&MgGuide_InlineAnimCallback1),
    Code(&MgGuide_InlineAnimCallback2),
    Code(&MgGuide_InlineAnimCallback3),
    Code(&MgGuide_InlinePlayerCallback),
    Code(&MgGuide_InlineDigitCallback),
    Code(&MgGuide_UpdateIcon),
    Code(&MgGuide_DrawIconModel),
    Code(&MgModeMenu_DrawPanel),
    Code(&MgPlayerEntry_DrawPanel),
    Code(&MgPlayerEntry_DrawLight),
    Code(&MgPlayerEntry_DrawCartridge),
    Code(&MgLevelMenu_DrawPanel),
    Code(&MgGameSelect_DrawPanel),
    Code(&MgGameSelect_DrawCursor),
    Code(&MgGameSelect_DrawBoardModel),
    Code(&MgQuizLevel_DrawPanelModel),
    Code(&MgTokenBoard_DrawPanelModel),
    Code(&MgTokenPool_DrawModel),
    Code(&MgBoardPieces_DrawModel),
    Code(&MgStage_CameraCallback),
    Code(&MgStage_DrawConfettiModel),
    Code(&MgStage_DrawStarModel),
    Code(&MgDie8_CameraCallback),
    Code(&MgDie8_DrawModel),
    Code(&MgDie8_DrawSpotModel),
    Code(&MgGoalChooser_DrawModel),
    Code(&MgEventCards_DrawModel),
};

} // namespace

extern "C" {

// Passed by value when the table is bound, so it has to hold its final value before that call;
// until something sets it, it is zero.
uint32_t gMgFrontEndRomStart;
// Entry i belongs to entry i of kCallbacks.
uint32_t gMgFrontEndCallbackAddresses[MG_FE_CALLBACKS];
CodeAddressEntry gMgFrontEndCodeAddresses[MG_FE_CALLBACKS];

// All three arrays have MG_FE_CALLBACKS entries, and that one count is passed for them together.
void MgFrontEnd_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gMgFrontEndCodeAddresses, MG_FE_CALLBACKS, gMgFrontEndRomStart,
                                    gMgFrontEndCallbackAddresses, kCallbacks);
}

} // extern "C"
