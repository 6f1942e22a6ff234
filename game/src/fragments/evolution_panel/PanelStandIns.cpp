// The storage PC's evolution targets until the evolution panel is built: each function here goes when
// it lands. Until then no item evolves a species, so nothing offers an effect it cannot have.

#include "game/fragments/evolution_panel/PanelStandIns.h"

namespace {

Game::Lab::PanelStandInFakes sFakes;

int32_t Target(int32_t kind, int32_t species) {
    return sFakes.evolutionTarget ? sFakes.evolutionTarget(kind, species) : 0;
}

} // namespace

namespace Game::Lab {

void SetPanelStandInFakesForTests(const PanelStandInFakes* fakes) {
    sFakes = fakes != nullptr ? *fakes : PanelStandInFakes{};
}

} // namespace Game::Lab

extern "C" {

int32_t Evo_ItemTargetKind2(int32_t species) {
    return Target(2, species);
}

int32_t Evo_ItemTargetKind3(int32_t species) {
    return Target(3, species);
}

int32_t Evo_ItemTargetKind4(int32_t species) {
    return Target(4, species);
}

int32_t Evo_ItemTargetKind5(int32_t species) {
    return Target(5, species);
}

int32_t Evo_ItemTargetKind6(int32_t species) {
    return Target(6, species);
}

int32_t Evo_ItemTargetKind7(int32_t species) {
    return Target(7, species);
}

} // extern "C"
