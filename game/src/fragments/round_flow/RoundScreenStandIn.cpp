// The round screen is not built yet. Each function here goes when its part is built; until then the
// screen never becomes active: it opens inactive, does not start, is never idle, and neither steps
// nor draws. A test plays its own fakes through them.

#include "game/fragments/round_flow/RoundScreen.h"

namespace {

Game::Round::ScreenFakes sFakes;

} // namespace

namespace Game::Round {

void SetScreenFakesForTests(const ScreenFakes* fakes) {
    sFakes = fakes != nullptr ? *fakes : ScreenFakes{};
}

} // namespace Game::Round

extern "C" {

int32_t RoundScreen_Open(RoundState* state, int32_t kind) {
    return sFakes.open ? sFakes.open(state, kind) : 0;
}

int32_t RoundScreen_Start(void) {
    return sFakes.start ? sFakes.start() : 0;
}

int32_t RoundScreen_IsIdle(void) {
    return sFakes.isIdle ? sFakes.isIdle() : 0;
}

int32_t RoundSeq_Step(void) {
    return sFakes.step ? sFakes.step() : 0;
}

int32_t RoundScreen_Draw(void) {
    return sFakes.draw ? sFakes.draw() : 0;
}

} // extern "C"
