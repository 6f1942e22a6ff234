#pragma once

/* The round flow, overlay "fragment20": every battle mode runs it before each battle of a round
 * (state 1: the line-up is built from the round table, the computer's and the random teams are
 * completed, the line-up screen shows) and after it (state 2: the outcome is booked, the result
 * screen shows and the player chooses how to go on). Everything it decides goes back in the mode's
 * RoundRecord and in the result code of its entry. Game's main thread only.
 *
 *   1. placement and records
 *   2. the overlay's data
 *   3. entry, state and frame helpers
 *   4. the build before the battle
 *   5. the results after the battle
 *   6. tests only
 *
 * The RoundRecord (game/core/MatchSession.h) is the block the round flow reads and partly writes:
 * the positions' slots, the round table, the outcome, the faces written back, the round and its
 * count, the continues left and the two sides' win counters. */

#include "game/core/MatchSession.h"
#include "game/graphics/ModelViews.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement and records ----------------------------------------------------------------- */

#define ROUND_FLOW_NAME "fragment20"
#define ROUND_FLOW_ROM_START 0x1280D0u
#define ROUND_FLOW_ROM_END 0x13FF80u
/* The overlay's registry row; the console base is the game's build's (0 here: the overlay's own
 * jump names its slot). */
extern const FragmentRegistryEntry gRoundFlowFragment;

#define ROUND_LINEUP_CAPACITY 16
#define ROUND_TEMPLATE_BYTES 24
#define ROUND_TRAINER_MEMBERS 6
#define ROUND_SIDE_MEMBERS 12
#define ROUND_CONTINUE_HEADER_BYTES 32
#define ROUND_NAME_BYTES 12
#define ROUND_MAX_COUNT 99

/* Entry states. */
enum {
    ROUND_STATE_SELECT = 0,
    ROUND_STATE_BEFORE = 1,
    ROUND_STATE_AFTER = 2,
    ROUND_STATE_END = 3,
};

/* The entry's answer before the battle when nothing of the line-up could be built: no room for its
 * screens, or its round table not loaded. The round is not to be fought (its teams, rows and count
 * are not there): the mode goes back as from a backed-out order screen. A built line-up answers 0. */
#define ROUND_LINEUP_CANCELLED 1u

/* One trainer of a round table (152 bytes, as the ROM stores it): its texts, its team's member
 * count and six big-endian member templates (the 24-byte records of MonTemplates.h). The first
 * four bytes are the trainer identity the battle set-up takes. */
typedef struct RoundTrainer {
    /* Message index + 1 in group 41. */
    uint8_t classText;
    /* Message index + 1 in group 42. */
    uint8_t nameText;
    uint8_t identity2;
    /* The trainer's messages are group 76 + textGroup. */
    uint8_t textGroup;
    uint8_t memberCount;
    uint8_t reserved5[3];
    uint8_t members[ROUND_TRAINER_MEMBERS][ROUND_TEMPLATE_BYTES];
} RoundTrainer;

/* An entry of ROM archive 11: the row count, then the rows. */
typedef struct RoundTable {
    uint8_t rowCount;
    uint8_t reserved1[3];
    RoundTrainer rows[];
} RoundTable;

/* The screen area the frame's clear leaves alone. */
typedef struct RoundClearRect {
    int16_t on;
    int16_t x;
    int16_t y;
    int16_t w;
    int16_t h;
} RoundClearRect;

/* One side of the battle: its players' positions and members, the first player's first. */
typedef struct RoundSide {
    int16_t players;
    /* 0xFE for the second when the side has one player. */
    uint8_t slot[2];
    uint8_t members[2];
    /* A lone player's face variant bit. */
    uint8_t faceVariantBit;
    MonRecord team[ROUND_SIDE_MEMBERS];
} RoundSide;

/* The overlay's state: one instance, cleared at entry but for the continue header. */
typedef struct RoundState {
    RoundRecord* block;
    PortraitSet* portraits;
    void* speciesDisplay;
    RoundTable* table;
    /* Side 0 won without losing a member. */
    int16_t flawless;
    int16_t largeLayout;
    int16_t lineupCount;
    /* The debug round select's row. */
    int16_t selectRow;
    /* The table row of each round, its trainer's quote and face. */
    int16_t lineup[ROUND_LINEUP_CAPACITY];
    int16_t quote[ROUND_LINEUP_CAPACITY];
    RoundFace faceOf[ROUND_LINEUP_CAPACITY];
    /* Mode group 5's random teams; 0 takes the library generator. */
    int32_t seed;
    int32_t result;
    RoundClearRect clearRect;
    /* Archive 11 entry 5, mode group 7 with table variant 3. */
    RoundTable* table2;
    RoundSide side[2];
    /* Its first 16-bit word is not 0xFFFF while a suspended session exists. */
    uint8_t continueHeader[ROUND_CONTINUE_HEADER_BYTES];
} RoundState;

extern RoundState gRoundState;
/* The state the line-up and the result screen draw from (set by the builds). */
extern RoundState* gRoundLineupState;
extern RoundState* gRoundResultState;

/* ---- 2. The overlay's data -------------------------------------------------------------------- */

/* Filled from the cartridge image when the overlay's data image is lifted (zero until then). */
#define ROUND_QUOTE_CHOICES 3
#define ROUND_TRAIL_COUNT 8
/* A trainer's quote before the battle, and after it when beaten, winning or still to come. */
extern int16_t gRoundQuotesBefore[ROUND_QUOTE_CHOICES];
extern int16_t gRoundQuotesBeaten[ROUND_QUOTE_CHOICES];
extern int16_t gRoundQuotesWinning[ROUND_QUOTE_CHOICES];
extern int16_t gRoundQuotesToCome[ROUND_QUOTE_CHOICES];
/* The background trails' velocities and where they start. */
extern float gRoundTrailVelocity[ROUND_TRAIL_COUNT][2];
extern float gRoundTrailStartX;
/* The debug round select's window colours: top, then bottom (r, g, b). */
extern uint8_t gRoundSelectWindowColors[2][3];

/* ---- 3. Entry, state and frame helpers -------------------------------------------------------- */

/* The overlay's entry: state 1 before the battle, 2 after it, with the mode's RoundRecord; the
 * result code (before the battle 0, or ROUND_LINEUP_CANCELLED with nothing built). What the round
 * records in the game's save is written once its heap region is given back, also when there was no
 * room for the result's screens; a save that cannot be read then is told to the player. */
uint32_t Round_Entry(uint32_t state, void* block);
void Round_InitState(RoundState* state);

void Round_SetClearRect(RoundState* state, int32_t x, int32_t y, int32_t w, int32_t h);
void Round_ResetClearRect(RoundState* state);
/* Black over the 640 x 480 target, or over the bands around the clear rectangle. */
void Round_ClearOutsideRect(RoundState* state);

/* The background trails: eight streaks of up to 256 points drawn with image (307, 2). */
void RoundTrails_Init(void);
void RoundTrails_Update(void);
void RoundTrails_Draw(void);

/* Twice the 16:9 margin: 108, or 0 in 4:3. */
int32_t Round_WideMarginX2(void);
/* Bracket the screen's wide 2D drawing. */
void Round_BeginWideDraw(void);
void Round_EndWideDraw(void);

/* The winner of an outcome code: 0 for codes 0 and 4, 1 for 1 and 3, -1 for the rest. */
int32_t Round_GetWinner(int32_t outcome);
/* The win counter of side 0 or 1 in the record's carried word. */
int16_t Round_GetWins(const RoundRecord* block, int32_t side);
void Round_SetWins(RoundRecord* block, int32_t side, int16_t wins);

/* ---- 4. The build before the battle ----------------------------------------------------------- */

/* The line-up, teams, names, trainers, quotes, faces and side blocks; RoundScreen_Open's answer
 * (the line-up screen's active flag). */
int32_t Round_PrepareBefore(RoundState* state);
/* The current round's row into the computer positions (and their teams when asked) and the
 * battle set-up's trainer identities. */
void Round_SetOpponentTrainers(RoundState* state, int32_t withTeams);
void Round_SetNames(RoundState* state, int32_t humansToo);
void Round_SetSideTitles(RoundState* state);
void Round_CopyTrainerTexts(RoundState* state);
/* The castle's computer teams at the strongest human level, 50 at least. */
void Round_MatchTeamLevels(RoundState* state);
void Round_BuildRandomTeams(RoundState* state, int32_t fresh);
/* shift: the computer's stat experience shifted right by 2 (0), 1 (1), not at all (other). */
void Round_RollTeams(RoundState* state, int32_t fresh, int32_t groupTwo, int32_t shift, int32_t countUse);
/* count distinct numbers of 0..n - 1 (at most n are drawn); the second sorts them. */
void Round_PickDistinct(int16_t* out, int32_t count, int32_t n);
void Round_PickDistinctSorted(int16_t* out, int32_t count, int32_t n);
/* Experience from the level, level and stats again, HP at the maximum. */
void Round_RefreshMon(MonRecord* mon);

/* ---- 5. The results after the battle ---------------------------------------------------------- */

/* Wins, names, quotes, side blocks, the flawless win's continue; RoundScreen_Open's answer. */
int32_t Round_PrepareAfter(RoundState* state);
/* Every member the side brought stands (true for a side without members). */
int32_t Round_AllStanding(const RoundSide* side);
/* After the last round: the room's cleared bit, the single battle won, recorded for the series'
 * player entry (the entry's end writes them). */
void Round_MarkRoomCleared(RoundRecord* block);
void Round_MarkSingleWon(RoundRecord* block);

/* ---- 6. Tests only ---------------------------------------------------------------------------- */

/* The state, the trails, the round screen, the records kept for the save and the data of section 2
 * and of the screen zero again. */
void Round_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(RoundTrainer) == 152 && offsetof(RoundTrainer, memberCount) == 4 &&
                  offsetof(RoundTrainer, members) == 8,
              "a round table row");
static_assert(offsetof(RoundTable, rows) == 4, "a round table");
static_assert(offsetof(RoundSide, team) == 8, "a side block");
#endif
