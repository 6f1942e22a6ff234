#pragma once

/* The evolution targets of the storage PC's evolution panel until it is built: no item evolves a
 * species. A test plays its own fakes through them. */

#include "game/fragments/evolution_panel/EvolutionPanel.h"

#include <stdint.h>

#include <functional>

namespace Game::Lab {

struct PanelStandInFakes {
    /* Kind 2..7, species: the target. */
    std::function<int32_t(int32_t, int32_t)> evolutionTarget;
};

/* Null: the stand-ins' own answers again. */
void SetPanelStandInFakesForTests(const PanelStandInFakes* fakes);

} // namespace Game::Lab
