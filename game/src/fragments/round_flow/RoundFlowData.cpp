// The round flow's data image: the trainers' quote choices, the background trails' velocities and
// start, the debug round select's window colours, and the round screen's panel heights, name rows,
// display orders, menu options and banner digits.

#include "game/fragments/round_flow/RoundFlow.h"
#include "game/fragments/round_flow/RoundScreen.h"

#include <cstring>
#include <initializer_list>

// Holds the round flow's shared tables, timings and colours as globals without initialisers, so
// the plain number tables start at zero until other code fills them. The panel and emblem steps
// read the frame counts here on each call, and the colour functions blend between the pairs and
// rows, so a change to a value shows on the next step. Round_ResetForTests puts these globals back
// to their starting values, along with the round's state, its screen and the private data of three
// other units.
int16_t gRoundQuotesBefore[ROUND_QUOTE_CHOICES];
int16_t gRoundQuotesBeaten[ROUND_QUOTE_CHOICES];
int16_t gRoundQuotesWinning[ROUND_QUOTE_CHOICES];
int16_t gRoundQuotesToCome[ROUND_QUOTE_CHOICES];
float gRoundTrailVelocity[ROUND_TRAIL_COUNT][2];
float gRoundTrailStartX;
uint8_t gRoundSelectWindowColors[2][3];
int16_t gRoundPanelHeights[ROUND_PANEL_TYPES];
int16_t gRoundNameRows[ROUND_NAME_ROWS][4];
int16_t gRoundTeamOrder6[2][6];
int16_t gRoundTeamOrder12[2][12];
int16_t gRoundResultOrder[2][6];
RoundMenuOption gRoundMenuOptions[ROUND_MENU_LISTS][ROUND_MENU_OPTIONS];
int16_t gRoundBannerDigits[ROUND_BANNER_DIGITS];
int16_t gRoundCastleBannerDigits[ROUND_BANNER_DIGITS];
RoundTimings gRoundTimings;
int16_t gRoundMoveFrames;
int16_t gRoundLeaveFrames;
// EmblemFlight_Step reads entries 0 to 4 as the lengths of fade-in, hold, flight, spin-down and
// fade-out.
int16_t gRoundFlightFrames[ROUND_FLIGHT_PHASES];
RoundRgb gRoundFrameNormal[2];
RoundRgb gRoundFrameAlternate[2];
RoundRgb gRoundFrameContinue[2];
RoundRgb gRoundFrameHighlight[2];
RoundRgb gRoundBasePair[2];
RoundRgb gRoundBlendFrom[2];
RoundRgb gRoundBlendTo[2];
RoundRgb gRoundFixedPrim;
RoundRgb gRoundColourRows[ROUND_COLOUR_ROWS][3];

namespace Game::Round {
void ResetTrailsForTests();
void ResetDrawForTests();
void ResetRecordsForTests();
} // namespace Game::Round

// A global added above needs its own line here, or values set by one test carry over into the
// next.
extern "C" void Round_ResetForTests(void) {
    std::memset(&gRoundState, 0, sizeof gRoundState);
    gRoundLineupState = nullptr;
    gRoundResultState = nullptr;
    for (int16_t* quotes :
         {gRoundQuotesBefore, gRoundQuotesBeaten, gRoundQuotesWinning, gRoundQuotesToCome}) {
        // The loop variable is a pointer, so sizeof on it would not give the array's size; the
        // length is spelled out.
        std::memset(quotes, 0, ROUND_QUOTE_CHOICES * sizeof *quotes);
    }
    std::memset(gRoundTrailVelocity, 0, sizeof gRoundTrailVelocity);
    gRoundTrailStartX = 0.0f;
    std::memset(gRoundSelectWindowColors, 0, sizeof gRoundSelectWindowColors);
    std::memset(gRoundPanelHeights, 0, sizeof gRoundPanelHeights);
    std::memset(gRoundNameRows, 0, sizeof gRoundNameRows);
    std::memset(gRoundTeamOrder6, 0, sizeof gRoundTeamOrder6);
    std::memset(gRoundTeamOrder12, 0, sizeof gRoundTeamOrder12);
    std::memset(gRoundResultOrder, 0, sizeof gRoundResultOrder);
    std::memset(gRoundMenuOptions, 0, sizeof gRoundMenuOptions);
    std::memset(gRoundBannerDigits, 0, sizeof gRoundBannerDigits);
    std::memset(gRoundCastleBannerDigits, 0, sizeof gRoundCastleBannerDigits);
    gRoundTimings = RoundTimings{};
    // With zero frames StepMove and StepLeave finish on their first step, before they divide by
    // the count.
    gRoundMoveFrames = 0;
    gRoundLeaveFrames = 0;
    std::memset(gRoundFlightFrames, 0, sizeof gRoundFlightFrames);
    for (RoundRgb* pair : {gRoundFrameNormal, gRoundFrameAlternate, gRoundFrameContinue, gRoundFrameHighlight,
                           gRoundBasePair, gRoundBlendFrom, gRoundBlendTo}) {
        std::memset(pair, 0, 2 * sizeof(RoundRgb));
    }
    std::memset(gRoundFixedPrim, 0, sizeof gRoundFixedPrim);
    std::memset(gRoundColourRows, 0, sizeof gRoundColourRows);
    std::memset(&gRoundScreen, 0, sizeof gRoundScreen);
    Game::Round::ResetTrailsForTests();
    Game::Round::ResetDrawForTests();
    // Drops changes recorded but not yet written, so a later WriteRecords finds nothing owed.
    Game::Round::ResetRecordsForTests();
}
