#pragma once

/* What the game knows of every species, move, item and type: read-only tables of the resident data
 * and the rules built on them (PP with PP-ups, the type chart, machines, level-up lists and the
 * can-learn test, gender, forms, the shiny test, icon species, HP-bar and status classes), and the
 * display orders of the record editors.
 *
 * Identifiers: species 1..251 (252 none or invalid, 253 the egg, 254..278 the further forms of
 * species 201, 279 the second form of species 25); moves 1..251 (0 none); items 0..255 (0 none);
 * type codes 0..27 with a dense type index 0..17 (18 none). An accessor asked outside its range
 * answers its neutral value instead of reading a table. */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CREATURE_SPECIES_COUNT 251
#define CREATURE_GEN1_SPECIES_COUNT 151
#define CREATURE_MOVE_COUNT 251
#define CREATURE_ITEM_COUNT 256
#define CREATURE_NO_SPECIES 252
#define CREATURE_EGG_SPECIES 253
#define CREATURE_MACHINES_GEN2 57
#define CREATURE_MACHINES_GEN1 55
#define CREATURE_TYPE_NONE 18
/* Type chart triples end at an attacking type of this value, the held-effect pairs at an effect. */
#define CREATURE_TABLE_END 0xFF

/* One move (6 bytes). */
typedef struct MoveData {
    uint8_t effect;
    uint8_t power;
    uint8_t type;
    uint8_t accuracy;
    uint8_t pp;
    uint8_t effectChance;
} MoveData;

/* One species (22 bytes). */
typedef struct SpeciesData {
    uint8_t dexNumber;
    /* HP, attack, defence, speed, special attack, special defence. */
    uint8_t baseStats[6];
    uint8_t type1;
    uint8_t type2;
    uint8_t genderRatio;
    uint8_t unused10[2];
    uint8_t growthRate;
    /* Two 4-bit group codes. */
    uint8_t breedGroups;
    /* Bit m - 1 for machine m, from bit 0 of the first byte. */
    uint8_t machines[8];
} SpeciesData;

/* The first generation's view of species 1..151 (9 bytes). */
typedef struct Gen1SpeciesData {
    uint8_t specialBase;
    uint8_t machines[8];
} Gen1SpeciesData;

/* One item (3 bytes). */
typedef struct ItemData {
    uint8_t effect;
    uint8_t param;
    uint8_t pocket;
} ItemData;

/* A species' evolution and level-up lists (12 bytes in the cartridge, the two addresses lifted to
 * host pointers). Evolution list: triples (method, parameter, target) ended by method 0; method 1
 * evolves at the level in the parameter. Level-up list: triples (level, move, source bits) by
 * ascending level, ended by level 0. */
typedef struct SpeciesLines {
    uint8_t preEvolution;
    /* Equal to the species itself: the level-up tests look past the monster's level. */
    uint8_t baseSpecies;
    uint8_t padding[2];
    const uint8_t* evolutions;
    const uint8_t* levelUpMoves;
} SpeciesLines;

/* ---- Resident data: filled from the cartridge image when the data images are lifted ---------- */

/* Up to 41 pairs (first-generation catch rate, item) ended by a 0 byte. */
#define CREATURE_HELD_ITEM_PAIR_BYTES 84
extern uint8_t gHeldItemPairs[CREATURE_HELD_ITEM_PAIR_BYTES];
/* Species 1..151 to the first-generation editions' internal index, and index 1..190 back. */
#define CREATURE_GEN1_INDEX_COUNT 190
extern uint8_t gSpeciesToGen1Index[CREATURE_GEN1_SPECIES_COUNT];
extern uint8_t gGen1IndexToSpecies[CREATURE_GEN1_INDEX_COUNT];
/* Move n at entry n - 1. */
extern MoveData gMoveData[CREATURE_MOVE_COUNT];
/* Machine m at entry m - 1: its move. */
extern uint8_t gMachineMovesGen2[CREATURE_MACHINES_GEN2];
extern uint8_t gMachineMovesGen1[CREATURE_MACHINES_GEN1];
/* Triples (attacking type, defending type, factor in tenths) ended by CREATURE_TABLE_END; the walk
 * never leaves the array. */
#define CREATURE_TYPE_CHART_BYTES 328
extern uint8_t gTypeChart[CREATURE_TYPE_CHART_BYTES];
/* Type index 0..18 to its name's message in group 12. */
extern uint8_t gTypeNameIds[CREATURE_TYPE_NONE + 1];
/* Item n at entry n. */
extern ItemData gItemData[CREATURE_ITEM_COUNT];
/* Pairs (item effect, value) ended by an effect CREATURE_TABLE_END; bounded by the array. */
#define CREATURE_HELD_EFFECT_BYTES 48
extern uint8_t gHeldEffectPairs[CREATURE_HELD_EFFECT_BYTES];
/* Species n at entry n - 1. */
extern SpeciesData gSpeciesData[CREATURE_SPECIES_COUNT];
extern Gen1SpeciesData gGen1SpeciesData[CREATURE_GEN1_SPECIES_COUNT];
/* List position p at entry p - 1: a species. */
extern uint8_t gSpeciesOrder[CREATURE_SPECIES_COUNT];
/* Species n at entry n, from species 0. */
extern SpeciesLines gSpeciesLines[CREATURE_SPECIES_COUNT + 1];
/* What the loaded-cartridge code reads through Cartlink_GetPresetByte. */
#define CREATURE_PRESET_BYTES 64
extern uint8_t gPresetBytes[CREATURE_PRESET_BYTES];
/* The display orders, each indexed from 1 at entry 0: position to id and id to position. */
#define LIST_ORDER_SPECIES 253
#define LIST_ORDER_MOVES 251
#define LIST_ORDER_ITEMS 250
extern uint8_t gListSpeciesAt[LIST_ORDER_SPECIES];
extern uint8_t gListSpeciesPosition[LIST_ORDER_SPECIES];
extern uint8_t gListMoveAt[LIST_ORDER_MOVES];
extern uint8_t gListMovePosition[LIST_ORDER_MOVES];
extern uint8_t gListItemAt[LIST_ORDER_ITEMS];
extern uint8_t gListItemPosition[LIST_ORDER_ITEMS];
extern uint8_t gListItemAt2[LIST_ORDER_ITEMS];
extern uint8_t gListItemPosition2[LIST_ORDER_ITEMS];
/* The text of a move whose name message is missing ("" until the resident text is lifted). */
extern const char* gMoveDefaultName;

/* ---- Moves ------------------------------------------------------------------------------------ */

/* Message 6 / move - 1, or the default text. */
const char* Move_GetName(int32_t move);
/* The fields of moves 1..251; 0 outside (the type 255). */
uint8_t Move_GetEffect(int32_t move);
uint8_t Move_GetPower(int32_t move);
uint8_t Move_GetType(int32_t move);
uint8_t Move_GetAccuracy(int32_t move);
uint8_t Move_GetPP(int32_t move);
uint8_t Move_GetEffectChance(int32_t move);
/* PP one PP-up adds: base PP / 5, or 7 from base PP 40 on. */
uint8_t Move_GetPPUpStep(int32_t move);
/* Full PP with the PP-ups of the PP byte's top two bits, kept above it. */
uint8_t Move_GetMaxPP(int32_t move, uint8_t ppByte);
/* 1 for a move whose type code is below 20. */
int32_t Move_IsPhysical(int32_t move);
uint8_t Move_FromMachineGen2(int32_t machine);
/* The lowest machine teaching the move; 0 when none. */
uint8_t Move_ToMachineGen2(int32_t move);
uint8_t Move_FromMachineGen1(int32_t machine);
/* Moves 1..165 only. */
uint8_t Move_ToMachineGen1(int32_t move);
/* 0 for the eight moves species 235 cannot copy, 1 for every other value. */
int32_t Move_IsFreelyLearnable(int32_t move);

/* ---- Types ------------------------------------------------------------------------------------ */

int32_t Type_ToIndex(int32_t code);
/* Index 1..17 to its code; 0 otherwise. */
int32_t Type_FromIndex(int32_t index);
/* The empty text when missing. */
const char* Type_GetName(int32_t code);
/* The combined factor in tenths (10 neutral) of the attacking type against both defending types;
 * the damage is multiplied in place, triple by triple. */
int32_t Type_ApplyEffectiveness(int32_t* damage, int32_t attackType, int32_t defendType1,
                                int32_t defendType2, int32_t ignoreImmunity);
int32_t Type_GetEffectiveness(int32_t attackType, int32_t defendType1, int32_t defendType2,
                              int32_t ignoreImmunity);
/* The factor of the first triple of the pair, 10 when none. */
int32_t Type_GetMatchup(int32_t attackType, int32_t defendType);

/* ---- Items ------------------------------------------------------------------------------------ */

/* Messages 8 and 10 / item - 1; the empty text when missing. */
const char* Item_GetName(int32_t item);
const char* Item_GetAltName(int32_t item);
/* Items 1..255; 0 (the pocket 1) for item 0. */
uint8_t Item_GetEffect(int32_t item);
uint8_t Item_GetParam(int32_t item);
uint8_t Item_GetPocket(int32_t item);
/* 1 when (the item's effect, value) is a held-effect pair. */
int32_t Item_HasHeldEffect(int32_t item, int32_t value);
int32_t Item_IsMail(int32_t item);

/* ---- Species ---------------------------------------------------------------------------------- */

/* The fields of species 1..251; 0 outside. */
uint8_t Species_GetDexNumber(int32_t species);
uint8_t Species_GetType1(int32_t species);
uint8_t Species_GetType2(int32_t species);
uint8_t Species_GetGrowthRate(int32_t species);
uint8_t Species_GetBreedGroups(int32_t species);
/* Kinds 0..5 the base stats; kind 6 the first generation's special (species 1..151). */
uint8_t Species_GetBaseStat(int32_t species, int32_t statKind);
/* The species at list position 1..251; 0 outside. */
uint8_t Species_GetByListOrder(int32_t position);
/* The empty text when missing. */
const char* Species_GetNameOrDefault(int32_t species);
uint8_t Species_GetPreEvolution(int32_t species);
/* The first byte of the species' evolution entry (its earlier stage, 0 when none); 0 outside 1..251. */
uint8_t Species_GetEvoByte(int32_t species);
/* Null outside 1..251 or when the species has none. */
const uint8_t* Species_GetEvolutions(int32_t species);
const uint8_t* Species_GetLevelUpMoves(int32_t species);
/* The method of the species' first evolution into the target; a level evolution (method 1) counts
 * only once the level has reached it. 0 when none. */
int32_t Species_GetEvolutionMethod(int32_t species, int32_t target, int32_t level);
int32_t Species_CanUseMachineGen2(int32_t species, int32_t machine);
int32_t Species_CanLearnByMachineGen2(int32_t species, int32_t move);
int32_t Species_CanUseMachineGen1(int32_t species, int32_t machine);
/* The same with the seven combinations the first generation always allows. */
int32_t Species_CanUseMachineGen1Ex(int32_t species, int32_t machine);
int32_t Species_CanLearnByMachineGen1(int32_t species, int32_t move);
int32_t Species_CanLearnByMachineGen1Ex(int32_t species, int32_t move);
/* The level of the first level-up entry teaching the move for the sources; 0 when none. */
int32_t Species_GetLearnLevel(int32_t species, int32_t move, int32_t level, int32_t sources,
                              int32_t baseSpeciesSwitch);
/* 1 when a level-up entry of the handheld games (source bits 0..3, or bit 2 alone) teaches it. */
int32_t Species_LearnsInHandheld(int32_t species, int32_t move, int32_t level);
int32_t Species_LearnsInGen2Handheld(int32_t species, int32_t move, int32_t level);
/* The level of the first entry at or below the level teaching the move in game 1..7. */
int32_t Species_GetLearnLevelInGame(int32_t game, int32_t species, int32_t move, int32_t level);
/* 1 when the species can know the move at the level: level-up lists, machines and the lists of its
 * pre-evolutions. */
int32_t Species_CanLearnMove(int32_t species, int32_t move, int32_t level, int32_t sources);
int32_t Species_CanLearnMoveAny(int32_t species, int32_t move, int32_t level);
int32_t Species_CanLearnMoveGen2(int32_t species, int32_t move, int32_t level);
int32_t Species_CanLearnMoveHandheld(int32_t species, int32_t move, int32_t level);
/* 0, 1 or 2; which is shown as which gender is the drawing code's business. */
int32_t Species_GetGender(int32_t species, uint16_t dvWord);

/* ---- Monsters --------------------------------------------------------------------------------- */

/* 1..26. */
int32_t Mon_GetFormFromDvs(uint16_t dvWord);
int32_t Form_ToDisplaySpecies(int32_t form);
int32_t Mon_IsShiny(uint16_t dvWord);
/* The species number of the monster's icon and graphics: 253 an egg, 252 none, forms 254..279. */
int32_t Mon_GetIconSpecies(const MonRecord* mon);
/* 0 green, 1 yellow, 2 red, 3 fainted. */
int32_t Mon_GetHpBarColour(uint16_t hp, uint16_t maxHp);
int32_t Mon_GetStatusClass(uint8_t status);
int32_t Mon_GetStatusIconClass(uint16_t hp, uint8_t status);
/* Message 14 at the status icon class; the empty text when missing. */
const char* Mon_GetStatusName(uint16_t hp, uint8_t status);
/* 0 not an egg; 1..4 by the remaining hatch counter. */
int32_t Mon_GetEggStage(const MonRecord* mon);

/* ---- List orders ------------------------------------------------------------------------------ */

uint8_t ListOrder_GetSpeciesAt(int32_t position);
uint8_t ListOrder_GetSpeciesPosition(int32_t species);
/* The species order without the egg marker's entry (positions 1..251). */
uint8_t ListOrder_GetSpeciesAtNoEgg(int32_t position);
uint8_t ListOrder_GetSpeciesPositionNoEgg(int32_t species);
uint8_t ListOrder_GetMoveAt(int32_t position);
uint8_t ListOrder_GetMovePosition(int32_t move);
uint8_t ListOrder_GetItemAt(int32_t position);
uint8_t ListOrder_GetItemPosition(int32_t item);
uint8_t ListOrder_GetItemAt2(int32_t position);
uint8_t ListOrder_GetItemPosition2(int32_t item);

#ifdef __cplusplus
}

static_assert(sizeof(MoveData) == 6 && sizeof(ItemData) == 3, "move and item rows");
static_assert(sizeof(SpeciesData) == 22 && offsetof(SpeciesData, type1) == 7 &&
                  offsetof(SpeciesData, genderRatio) == 9 && offsetof(SpeciesData, growthRate) == 12 &&
                  offsetof(SpeciesData, machines) == 14,
              "a species row");
static_assert(sizeof(Gen1SpeciesData) == 9, "a first-generation species row");
static_assert(offsetof(SpeciesLines, evolutions) == 8 && offsetof(SpeciesLines, levelUpMoves) == 16 &&
                  sizeof(SpeciesLines) == 24,
              "the host form of a species' lists");
#endif
