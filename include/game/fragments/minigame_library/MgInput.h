#pragma once

/* Small services of the mini-game library: the menu input of its screens (controller 1 and the
 * human players' controllers, and with no person playing every button after an idle time, so that
 * screens advance by themselves), the colour variation of the creature a player uses, and cycling
 * colours. Game threads only. */

#include "game/core/MgSession.h"
#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Button kinds of the controller records. */
#define MG_BUTTONS_HELD 0
#define MG_BUTTONS_PRESSED 1
#define MG_BUTTONS_REPEATED 2
/* MgInput_GetLastPlayer when nobody pressed anything. */
#define MG_NO_PLAYER 255
/* An idle limit that never reports every button. */
#define MG_IDLE_NEVER (-1)
#define MG_PALETTE_ENTRIES 32

typedef struct MgInput {
    int32_t idleFrames;
    MgSession* session;
    uint8_t lastPlayer;
} MgInput;

typedef struct MgColourCycle {
    /* Advanced by the caller. */
    int32_t counter;
    uint8_t colour[4];
} MgColourCycle;

/* Game data, filled from the cartridge image when the data images are lifted: R, G, B, A of the
 * library's cycling palette (the player markers use it too). */
extern uint8_t gMgColourPalette[MG_PALETTE_ENTRIES][4];

/* ---- Menu input ------------------------------------------------------------------------------- */

void MgInput_Init(MgInput* input, MgSession* session);
/* Controller 1's buttons of the kind with the first human player's; with no human player, 0xFFFF
 * once the idle counter reaches the limit (and it starts again), never for MG_IDLE_NEVER. Kinds
 * above 2 read nothing. */
uint16_t MgInput_GetButtons(MgInput* input, int32_t limit, int32_t kind);
uint16_t MgInput_GetPressed(MgInput* input, int32_t limit);
uint16_t MgInput_GetHeld(MgInput* input, int32_t limit);
uint16_t MgInput_GetRepeated(MgInput* input, int32_t limit);
/* The same with every human player's controller; the last player is the highest one that pressed. */
uint16_t MgInput_GetAllButtons(MgInput* input, int32_t limit, int32_t kind);
/* Who pressed something this frame, without a result. */
void MgInput_TrackPresser(MgInput* input, int32_t limit);
uint16_t MgInput_GetPlayerButtons(MgInput* input, int32_t player, int32_t kind);
uint8_t MgInput_GetLastPlayer(const MgInput* input);

/* ---- Creature hue ------------------------------------------------------------------------------ */

/* A cartridge creature's colour variation (its alternate palette id when it is shown shiny and has
 * one); a default creature's a third of its species' range per player (factors 0, 2, 1, 3), in the
 * top ten bits. */
int32_t MgPlayer_HueOf(const MgRosterEntry* entry, int32_t player);
/* 0 when the player uses no creature in the game. */
int32_t MgPlayer_GetCreatureHue(MgSession* session, int32_t game, int32_t player);
void MgPlayer_GetRosterHue(int32_t* out, int32_t position, MgSession* session, int32_t player);
int32_t MgPlayer_IsCreatureShiny(MgSession* session, int32_t game, int32_t player);
/* Roots 0 and 1 of the model bank entry (loaded first) built for each of the four players in the
 * colour variation of its creature for the game, each player's two in an arena of their own; null
 * where the bank has no such root or the heap no room. */
void MgPlayer_BuildModelPairs(MgSession* session, int32_t game, int32_t bank, SceneNode* first[4],
                              SceneNode* second[4]);

/* ---- Colours ----------------------------------------------------------------------------------- */

/* The colour p steps into the table entry (t / p) mod n, blended toward the next (wrapping), opaque.
 * Nothing for an empty table or a period below 1. */
void MgColour_Gradient(uint8_t* out, const uint8_t (*table)[4], int32_t n, int32_t t, int32_t p);
/* The record's colour from its counter, 8 steps between palette entries. */
void MgColour_CyclePalette(MgColourCycle* cycle);
uint8_t* MgColour_Address(MgColourCycle* cycle);

#ifdef __cplusplus
}
#endif
