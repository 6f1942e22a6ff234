// The round screen's step machine and drawing are not built yet: until they are, a screen neither
// steps nor draws. A test plays its own fakes through them and through the screen's opening, start
// and idle test.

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

int32_t RoundSeq_Step(void) {
    return sFakes.step ? sFakes.step() : 0;
}

int32_t RoundScreen_Draw(void) {
    return sFakes.draw ? sFakes.draw() : 0;
}

} // extern "C"
