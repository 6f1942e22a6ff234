#pragma once

/* The mini-game core library's session operations (library overlay at console 0x87F00000): the
 * default creatures, the rosters taken from the players' handheld cartridges, the creature each
 * player uses in each mini-game, the Cartlink polling while the mode runs, the rosters written back
 * behind the library's Cartlink save dialog, the series tally and the music fade-out that every
 * mini-game calls on leaving. The mode's dispatcher reaches six of them only by console address
 * (gMgLibraryAddresses); everything else calls them directly. Players and ports are 0..3. Game
 * threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_LIBRARY_ROM_START 0x322C70u
#define MG_LIBRARY_ROM_END 0x335DC0u
/* Candidate creatures per mini-game. */
#define MG_CANDIDATES 3
/* MonRecord flag byte: an egg (never a mini-game creature), the cartridge owner's own partner. */
#define MG_MON_NOT_USABLE 0x01
#define MG_MON_OWN_PARTNER 0x02
/* The species that joins a roster only as the owner's partner or when very friendly. */
#define MG_PARTNER_SPECIES 25
#define MG_PARTNER_FRIENDSHIP 250

/* ---- Resident game data: filled from the cartridge image when the data images are lifted ---- */

/* The default creature's species of each roster position. */
extern uint8_t gMgDefaultSpecies[MG_ROSTER_ENTRIES];
/* Per mini-game the roster positions of the creatures that may play it; -1 none. */
extern int8_t gMgCandidates[MG_GAME_COUNT][MG_CANDIDATES];
/* Non-zero when the candidate may play while it is a default creature. */
extern uint8_t gMgCandidateAllowed[MG_GAME_COUNT][MG_CANDIDATES];

/* The library's own dialog. */
extern CartlinkSaveBoxState gMgSaveBox;

/* ---- Rosters ---------------------------------------------------------------------------------- */

/* Each player's cartridge flag from the Cartlink's present mask and its trainer card re-read; the
 * default roster filled. */
void MgSession_ResetRosters(MgSession* session);
/* Under the heap tag "mQXm": every player whose cartridge was not read yet gets its roster, from
 * the cartridge when read is non-zero and the mask names it, else the defaults; then
 * MgSession_AssignCreatures with the mask. */
void MgSession_LoadRosters(MgSession* session, uint8_t mask, int32_t read);
/* Per player and mini-game the creature used: a C button held on a human's controller forces a
 * candidate, else the earliest stored cartridge candidate, else a coin toss. */
void MgSession_AssignCreatures(MgSession* session, uint8_t mask);
/* Stops the Cartlink polling for the mode (the ports released, the old mask kept). */
void MgSession_InitCartridges(MgSession* session);
/* Polls again with the kept mask, and drops each player whose cartridge is gone to the defaults. */
void MgSession_PollCartridges(MgSession* session);
void MgSession_RecheckPlayer(MgSession* session, int32_t player);
/* Non-zero when the player's roster is still good (a player without a cartridge answers its
 * number); otherwise the player is reset. */
int32_t MgSession_VerifyPlayer(MgSession* session, int32_t player);
/* Cartridge flag cleared, trainer card re-read, roster back to the defaults. */
void MgSession_ResetPlayerRoster(MgSession* session, int32_t player);

/* 1 when the port's party holds a creature of the species that may join a roster; it is copied
 * into the entry with its slot and the party as its box. */
int32_t MgSession_FindInParty(int32_t port, MgRosterEntry* entry, int32_t species);
/* The same over the port's boxes in order, up to the first box that yields one. */
int32_t MgSession_FindInBoxes(int32_t port, MgRosterEntry* entry, int32_t species);
/* The search of read records: the first usable record of the species ends it, with 1 when it may
 * join (copied with slot = position + 1 and the box), else 0. */
int32_t MgSession_FindInList(MgRosterEntry* entry, int32_t box, const MonRecord* records, int32_t count,
                             int32_t species);
/* The default creature of roster position k. */
void MgSession_ResetEntry(MgRosterEntry* entry, int32_t k);
/* The party's, else the boxes', else the default creature of position k. */
void MgSession_FillEntry(MgRosterEntry* entry, int32_t port, int32_t k);
/* Null for a mini-game above 11 or a player outside 0..3. */
MgRosterEntry* MgSession_GetCreatureEntry(MgSession* session, int32_t game, int32_t player);

/* ---- Writing back ---------------------------------------------------------------------------- */

/* The entry's creature back to its party or box position in the port's loaded cartridge data. */
void MgSession_StoreEntry(int32_t port, const MgRosterEntry* entry);
/* Once a frame until it returns 1: the player's cartridge creatures written back and the cartridge
 * stored behind the dialog. A cartridge the dialog gave up on also ends it, with one line on
 * standard error. */
int32_t MgSession_StoreRoster(MgSession* session, int32_t player);
/* The library's dialog set up, closed (problems only). */
void MgSession_InitSaveBox(void);
void MgSession_DrawSaveBox(void);
int32_t MgSession_GetSaveBoxMessage(void);

/* ---- Series and music ------------------------------------------------------------------------ */

/* After a series game: each winner's win with the creature it played, by roster position. */
void MgSession_TallySeriesWin(MgSession* session, int32_t game);
/* A 120-frame fade of the music, kept back for song 72 and, in a series, unless there is one
 * winner. */
void MgSound_FadeOutMusic(MgSession* session);

/* ---- The program's code-address table --------------------------------------------------------- */

/* The callbacks that game data names by console address: the countdown card's draw hook, the
 * opening screens' three pulse callbacks and the marker model's render hook. */
enum MgLibraryCallback {
    MG_LIB_COUNT_DRAW_CARD = 0,
    MG_LIB_PULSE_NODE = 1,
    MG_LIB_PAIR_PULSE_NODE = 2,
    MG_LIB_WAVE_PULSE_NODE = 3,
    MG_LIB_MARKER_RENDER = 4,
    MG_LIB_FX_DRAW_FLASH = 5,
    MG_LIB_FX_DRAW_PUFF = 6,
    MG_LIB_FX_DRAW_DRIFT = 7,
    MG_LIB_TAG_DRAW = 8,
    MG_LIB_CALLBACKS = 9,
};
/* Library data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the console addresses of those callbacks, in the order of MgLibraryCallback. */
extern uint32_t gMgLibraryCallbackAddresses[MG_LIB_CALLBACKS];

/* The six routines the dispatcher names by console address, then the callbacks, with the library's
 * ROM offset. The routines' console addresses are those of the resident data (gMgLibraryAddresses),
 * the callbacks' those of the library data: MgLibrary_BindCodeAddresses fills them in, ascending,
 * once that data is lifted; an unbound entry (address 0) names nothing. */
#define MG_LIB_CODE_ADDRESSES ((int)MG_LIB_ROUTINES + (int)MG_LIB_CALLBACKS)
extern CodeAddressEntry gMgLibraryCodeAddresses[MG_LIB_CODE_ADDRESSES];
extern const uint32_t gMgLibraryCodeAddressCount;
void MgLibrary_BindCodeAddresses(void);
/* A mini-game's own table of its callbacks: entry i takes the game's ROM offset, console address
 * i and function i, and the table is left ascending by console address. */
void MgLibrary_BindGameCodeAddresses(CodeAddressEntry* table, int32_t count, uint32_t romStart,
                                     const uint32_t* consoleAddresses, const GameFunction* functions);

#ifdef __cplusplus
}
#endif
