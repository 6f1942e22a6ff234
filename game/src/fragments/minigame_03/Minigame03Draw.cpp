// Mini-game 3's presentation: the scene camera from the orbit camera and the creatures' models.

#include "game/fragments/minigame_03/Minigame03.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/SceneGraph.h"

#include "Minigame03Internal.h"

#include <cstdint>

namespace {

using namespace Mg03;

bool OrbitBound() {
    const Mg03OrbitCalls& o = gMg03OrbitCalls;
    return o.init != nullptr && o.place != nullptr && o.moveTo != nullptr && o.update != nullptr;
}

} // namespace

extern "C" {

int32_t Mg03_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    gMg03.cameraNode = camera;
    if (OrbitBound()) {
        const Mg03Orbit& o = gMg03.orbit;
        SceneCamera_SetLookAt(camera, 0, o.eye.x, o.eye.y, o.eye.z, o.centre.x, o.centre.y, o.centre.z);
    }
    return 0;
}

void Mg03_BuildCreatureModels(MgSession* session) {
    Mg03Work& g = gMg03;
    for (std::int32_t p = 0; p < MG03_PLAYERS; ++p) {
        const MgRosterEntry* entry = MgSession_GetCreatureEntry(session, MG03_GAME, p);
        const std::int16_t species = entry != nullptr ? static_cast<std::int16_t>(entry->mon.species) : 0;
        g.species[p] = species;
        if (species != MG03_SPECIES_A && species != MG03_SPECIES_B) {
            continue;
        }
        const auto hue = static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(session, MG03_GAME, p));
        const std::int32_t bank = species == MG03_SPECIES_A ? MG03_BANK_SPECIES_A : MG03_BANK_SPECIES_B;
        ModelBank_Load(bank);
        // Each player's models in an arena of their own, shrunk so that the next finds room.
        Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
        if (arena == nullptr) {
            continue;
        }
        if (species == MG03_SPECIES_A) {
            g.playModels[p] = Model_CreateColouredAt(arena, bank, 0, hue);
            g.resultModels[p] = Model_CreateColouredAt(arena, bank, 1, hue);
        } else {
            g.playModels[p] = g.resultModels[p] = Model_CreateColoured(arena, bank, hue);
        }
        Arena_ShrinkToFit(arena);
    }
}

} // extern "C"
