// The shared model overlay's routines by console address, and the resident battle set-up routine,
// for the program's code-address table: model data names them as scene-node callbacks.

#include "game/graphics/CreatureParticles.h"
#include "game/graphics/Materials.h"
#include "game/graphics/ModelFx.h"
#include "game/graphics/ModelOverlay.h"

#include <cstdint>

namespace {

// Ties console code addresses to host functions, so that a number found in model data can be
// turned into a callable pointer. Each row holds a ROM start, a console address and a function
// cast to one common pointer type. The first row, with ROM start 0, is the resident battle set-up
// routine, and the rest belong to the overlay. The count is worked out from the array, and the
// check at the end stops the build when the number of rows changes.
template <typename Function>
GameFunction Code(Function f) {
    // The routines have different signatures, so the cast is what lets them share one table. It
    // keeps the address but not the signature: a caller has to convert the pointer back to the
    // routine's real type before calling it.
    return reinterpret_cast<GameFunction>(f);
}

// The fixed start from the header, the same value ModelOverlay_Load begins with before it asks the
// registry.
constexpr std::uint32_t kRom = MODEL_OVERLAY_ROM_START;

} // namespace

extern "C" {

// Overlay rows stand in ascending address order. Several addresses lead to ModelFx_Ignore, so a
// host function does not identify a single console address. A new row also needs the number in the
// closing static_assert raised.
const CodeAddressEntry gModelOverlayCodeAddresses[] = {
    {0, BATTLE_SETUP_ROUTINE_ADDRESS, Code(&Battle_SetUpResident)},
    {kRom, 0x81000180u, Code(&Mat_ClockForRate)},
    {kRom, 0x810001D4u, Code(&Mat_EmitTileSizeScroll0)},
    {kRom, 0x81000248u, Code(&Mat_EmitTileSizeScroll1)},
    {kRom, 0x810002C4u, Code(&Mat_EmitTexBlock4b)},
    {kRom, 0x810004FCu, Code(&Mat_EmitTexBlockI4)},
    {kRom, 0x81000550u, Code(&Mat_LerpByte)},
    {kRom, 0x810006C4u, Code(&Mat_FindKeySegment)},
    {kRom, 0x8100072Cu, Code(&Mat_LerpColor5)},
    {kRom, 0x81000894u, Code(&Mat_LerpColor4)},
    {kRom, 0x810009C0u, Code(&Mat_PolyChannel)},
    {kRom, 0x81000E54u, Code(&Mat_PolyColor5)},
    {kRom, 0x8100107Cu, Code(&Mat_PolyColor4)},
    {kRom, 0x8100124Cu, Code(&Mat_EmitTextureLoad)},
    {kRom, 0x81001F14u, Code(&Mat_EmitTextureTile)},
    {kRom, 0x810020E0u, Code(&Mat_EmitCombine)},
    {kRom, 0x810023ACu, Code(&Mat_AnimFrame)},
    {kRom, 0x810024E0u, Code(&Mat_EmitMaterial)},
    {kRom, 0x8100338Cu, Code(&Mat_OnDrawType0)},
    {kRom, 0x810033DCu, Code(&Mat_OnDrawType1)},
    {kRom, 0x8100343Cu, Code(&Mat_OnDrawType2)},
    {kRom, 0x8100348Cu, Code(&Mat_EmitForActor)},
    {kRom, 0x810034C0u, Code(&Mat_OnDrawType4)},
    {kRom, 0x81003510u, Code(&ModelFx_Ignore)},
    {kRom, 0x81003524u, Code(&ModelFx_Ignore)},
    {kRom, 0x8100352Cu, Code(&ModelFx_OnDrawVertexAlpha)},
    {kRom, 0x81003680u, Code(&ModelFx_OnDrawLightColor)},
    {kRom, 0x81003750u, Code(&ModelFx_Ignore)},
    {kRom, 0x8100375Cu, Code(&ModelFx_Ignore)},
    {kRom, 0x81003768u, Code(&ModelFx_OnDrawScaleTint)},
    {kRom, 0x810037E0u, Code(&ModelFx_BuildFlipbookI8)},
    {kRom, 0x810038BCu, Code(&ModelFx_OnDrawFlipbookI8)},
    {kRom, 0x81003910u, Code(&ModelFx_BuildTwoLists)},
    {kRom, 0x81003948u, Code(&ModelFx_OnDrawTwoLists)},
    {kRom, 0x81003990u, Code(&ModelFx_BuildListUnlessEffect)},
    {kRom, 0x810039CCu, Code(&ModelFx_OnDrawListUnlessEffect)},
    {kRom, 0x81003A20u, Code(&ModelFx_BuildTwoListsUnlessEffect)},
    {kRom, 0x81003A74u, Code(&ModelFx_OnDrawTwoListsUnlessEffect)},
    {kRom, 0x81003AC0u, Code(&ModelFx_BuildFlipbookRgba16)},
    {kRom, 0x81003B78u, Code(&ModelFx_OnDrawFlipbookRgba16)},
    {kRom, 0x81003C30u, Code(&ModelFx_OnDrawShowInRange)},
    {kRom, 0x81003CC0u, Code(&ModelFx_OnDrawHideInRange)},
    {kRom, 0x81003D50u, Code(&ModelFx_SelectPatternTexture)},
    {kRom, 0x81003DACu, Code(&ModelFx_OnDrawPatternTexture)},
    {kRom, 0x81003E60u, Code(&Particle_ClearRecord)},
    {kRom, 0x81003ECCu, Code(&Particle_SetUpObject)},
    {kRom, 0x81003F44u, Code(&Particle_ResetDraw)},
    {kRom, 0x81003F58u, Code(&Particle_Spawn)},
    {kRom, 0x810045C4u, Code(&Particle_MaybeSpawn)},
    {kRom, 0x81004818u, Code(&Particle_Draw)},
    {kRom, 0x81005480u, Code(&Particle_DrawAll)},
    {kRom, 0x81005524u, Code(&Particle_OnDrawNode)},
    {kRom, 0x81005628u, Code(&Particle_Pack)},
    {kRom, 0x81005758u, Code(&Particle_Unpack)},
    {kRom, 0x810059D0u, Code(&ModelFx_BuildMeshEffect)},
    {kRom, 0x81005AC0u, Code(&ModelFx_OnDrawMeshEffect)},
    {kRom, 0x81005B50u, Code(&ModelFx_BuildScrollPair)},
    {kRom, 0x81005DB4u, Code(&ModelFx_OnDrawScrollPair)},
    {kRom, 0x81005E00u, Code(&ModelFx_BuildScrollFlipbook)},
    {kRom, 0x81005F38u, Code(&ModelFx_OnDrawScrollFlipbook)},
    {kRom, 0x81005F80u, Code(&ModelFx_CaptureNode)},
    {kRom, 0x81005FB0u, Code(&ModelFx_Ignore)},
    {kRom, 0x81005FBCu, Code(&ModelFx_Ignore)},
    {kRom, 0x81005FC8u, Code(&ModelFx_Mark123)},
    {kRom, 0x81005FE0u, Code(&ModelFx_Mark456)},
    {kRom, 0x81005FF8u, Code(&ModelFx_Mark0)},
    {kRom, 0x8100600Cu, Code(&ModelFx_Ignore)},
};

// Total bytes divided by the bytes of one row, so the count follows the table. It has to stand
// after the array, whose length is known only once its rows are listed.
const uint32_t gModelOverlayCodeAddressCount = sizeof gModelOverlayCodeAddresses / sizeof gModelOverlayCodeAddresses[0];

} // extern "C"

// One resident routine and the overlay's 66.
static_assert(sizeof gModelOverlayCodeAddresses / sizeof gModelOverlayCodeAddresses[0] == 67);
