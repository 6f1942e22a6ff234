// The round flow's data image: the trainers' quote choices, the background trails' velocities and
// start, and the debug round select's window colours.

#include "game/fragments/round_flow/RoundFlow.h"

#include <cstring>
#include <initializer_list>

int16_t gRoundQuotesBefore[ROUND_QUOTE_CHOICES];
int16_t gRoundQuotesBeaten[ROUND_QUOTE_CHOICES];
int16_t gRoundQuotesWinning[ROUND_QUOTE_CHOICES];
int16_t gRoundQuotesToCome[ROUND_QUOTE_CHOICES];
float gRoundTrailVelocity[ROUND_TRAIL_COUNT][2];
float gRoundTrailStartX;
uint8_t gRoundSelectWindowColors[2][3];

namespace Game::Round {
void ResetTrailsForTests();
} // namespace Game::Round

extern "C" void Round_ResetForTests(void) {
    std::memset(&gRoundState, 0, sizeof gRoundState);
    gRoundLineupState = nullptr;
    gRoundResultState = nullptr;
    for (int16_t* quotes : {gRoundQuotesBefore, gRoundQuotesBeaten, gRoundQuotesWinning, gRoundQuotesToCome}) {
        std::memset(quotes, 0, ROUND_QUOTE_CHOICES * sizeof *quotes);
    }
    std::memset(gRoundTrailVelocity, 0, sizeof gRoundTrailVelocity);
    gRoundTrailStartX = 0.0f;
    std::memset(gRoundSelectWindowColors, 0, sizeof gRoundSelectWindowColors);
    Game::Round::ResetTrailsForTests();
}
