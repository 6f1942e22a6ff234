// The round screen's drawing is not built yet: until it is, a screen draws nothing. A test plays its
// own fakes through it and through the screen's opening, start, idle test and step.

#include "game/fragments/round_flow/RoundScreen.h"

namespace {

Game::Round::ScreenFakes sFakes;

} // namespace

namespace Game::Round {

void SetScreenFakesForTests(const ScreenFakes* fakes) {
    sFakes = fakes != nullptr ? *fakes : ScreenFakes{};
}

const ScreenFakes& ScreenFakesForTests() {
    return sFakes;
}

} // namespace Game::Round

extern "C" {

int32_t RoundScreen_Draw(void) {
    return sFakes.draw ? sFakes.draw() : 0;
}

} // extern "C"
