// The random team roll's data image and the game content its code names.

#include "game/fragments/random_team_roll/RandomTeamRoll.h"

#include <cstring>
#include <initializer_list>

// Defines the tables the random team roll works from as fixed-size globals with no initial values
// here, plus one C-callable function that sets them all back to zero. Their capacities come from
// the header, so a reset allocates and frees nothing. A table added here also needs its own line
// in the reset, or what one test fills in carries over into the next.
RollClass gRollClasses[ROLL_CLASS_COUNT];
RollPattern gRollComputerPatterns[ROLL_COMPUTER_CLASSES][ROLL_COMPUTER_ROUNDS];
RollPattern gRollHumanPatterns[ROLL_HUMAN_PATTERNS];
uint8_t gRollAttackClassA[ROLL_COUNTED_LIST_BYTES];
uint8_t gRollAttackClassB[ROLL_COUNTED_LIST_BYTES];
uint8_t gRollMoveClassX[ROLL_COUNTED_LIST_BYTES];
uint8_t gRollMoveClassY[ROLL_COUNTED_LIST_BYTES];
uint8_t gRollExcludedMoves[ROLL_COUNTED_LIST_BYTES];
RollPartner gRollPartners[ROLL_PARTNER_CAPACITY];
uint8_t gRollGeneralItems[ROLL_GENERAL_ITEMS];
uint8_t gRollMoreItems[ROLL_MORE_ITEMS];

RollSignatureItem gRollSignatureItems[ROLL_SIGNATURE_ITEMS];
uint8_t gRollTypeItems[ROLL_TYPE_COUNT][2];
RollItemRule gRollItemRules[ROLL_ITEM_RULES];
RollFixedMoves gRollFixedMoves[ROLL_FIXED_MOVE_SETS];
uint8_t gRollFlagSpecies;
char gRollTrainerName[ROLL_TRAINER_NAME_BYTES];

extern "C" void Roll_ResetForTests(void) {
    std::memset(gRollClasses, 0, sizeof gRollClasses);
    std::memset(gRollComputerPatterns, 0, sizeof gRollComputerPatterns);
    std::memset(gRollHumanPatterns, 0, sizeof gRollHumanPatterns);
    for (uint8_t* list : {gRollAttackClassA, gRollAttackClassB, gRollMoveClassX, gRollMoveClassY, gRollExcludedMoves}) {
        // In this loop list is a plain pointer, so sizeof list would give the pointer's size; the
        // byte count has to be named. It fits because the five arrays share that one length.
        std::memset(list, 0, ROLL_COUNTED_LIST_BYTES);
    }
    std::memset(gRollPartners, 0, sizeof gRollPartners);
    std::memset(gRollGeneralItems, 0, sizeof gRollGeneralItems);
    std::memset(gRollMoreItems, 0, sizeof gRollMoreItems);
    std::memset(gRollSignatureItems, 0, sizeof gRollSignatureItems);
    std::memset(gRollTypeItems, 0, sizeof gRollTypeItems);
    std::memset(gRollItemRules, 0, sizeof gRollItemRules);
    std::memset(gRollFixedMoves, 0, sizeof gRollFixedMoves);
    gRollFlagSpecies = 0;
    std::memset(gRollTrainerName, 0, sizeof gRollTrainerName);
}
