#pragma once

/* The player's colour choices per creature: a hue store and a shiny store, each kept in
 * "<flash path>.hue" / "<flash path>.shiny". The setting gEnhancements.HueChoice: 0 off, 1 any hue,
 * 2 a hue within the species' own range (default). */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct MonRecord;

enum { HUE_STORE_HUE = 0, HUE_STORE_SHINY = 1 };

typedef struct HueEntry {
    uint64_t key;
    uint16_t value;
} HueEntry;

/* Sorted by key. */
typedef struct HueStore {
    HueEntry* entries;
    size_t count;
    size_t capacity;
    int dirty;
} HueStore;

/* FNV-1a 64 of {2, species, trainer id (high byte first), DV word (high byte first)}; 0 becomes 1. */
uint64_t HueKey(const struct MonRecord* record);

/* The store (HUE_STORE_HUE or HUE_STORE_SHINY), created and loaded on first use; a damaged file is
 * moved to "<path>.bad". Null for another index. */
HueStore* HueStore_Get(int32_t which);
/* The store's file path into out (1024 bytes); 0, or -1 when the path does not fit. */
int32_t HueStore_GetPath(int32_t which, char* out, size_t size);
int HueStore_Find(const HueStore* store, uint64_t key, uint16_t* value);
uint16_t HueStore_Lookup(const HueStore* store, uint64_t key, uint16_t fallback);
/* The value modulo 23040; false for key 0 or when growing fails. */
int HueStore_Put(HueStore* store, uint64_t key, int32_t value);
void HueStore_Remove(HueStore* store, uint64_t key);
size_t HueStore_Serialize(const HueStore* store, uint8_t** out);
int HueStore_Parse(HueStore* store, const uint8_t* bytes, size_t size);
int HueStore_Load(HueStore* store, const char* path);
int HueStore_Save(HueStore* store, const char* path);
/* Saves a dirty store to its file, reporting a failure on the error stream: 0, or -1. */
int32_t HueStore_SaveToFile(int32_t which);

/* Set while the picker asks the game for a creature's own hue. */
void Hue_SetBypass(int32_t on);

int16_t Hue_ApplyChoice(const struct MonRecord* record, int32_t rangeSpecies, int16_t gameHue);
int32_t Hue_GetChoice(const struct MonRecord* record, int32_t fallback);
int32_t Hue_IsShiny(const struct MonRecord* record);
/* The hue (1/64 degree) brought into a range given in degrees, as the in-range setting does. */
int32_t Hue_FoldIntoRange(int32_t hue, int32_t lower, int32_t upper);

void Hue_ClearBattleSlot(int32_t slot);
void Hue_RememberBattleSlot(int32_t slot, int32_t side, const struct MonRecord* record);
void Hue_SelectBattleSlot(int32_t slot);
int32_t Hue_GetSideShiny(int32_t side, int32_t value);

#ifdef __cplusplus
}

namespace Port {
/* Frees both stores, clears the battle slots, the bypass flag and the log switch (tests only). */
void ResetHueChoiceForTests();
} // namespace Port
#endif
