#pragma once

/* The move helpers and evolution targets of the storage PC's panels until their modules are built:
 * no creature knows a move, learning writes nothing and no item evolves a species. A test plays
 * its own fakes through them. */

#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"

#include <functional>

namespace Game::Lab {

struct PanelStandInFakes {
    std::function<int32_t(const MonRecord*, int32_t)> hasMove;
    std::function<void(MonRecord*, int32_t)> learnMove;
    /* Kind 2..7, species: the target. */
    std::function<int32_t(int32_t, int32_t)> evolutionTarget;
};

/* Null: the stand-ins' own answers again. */
void SetPanelStandInFakesForTests(const PanelStandInFakes* fakes);

} // namespace Game::Lab
