#pragma once

/* What the game's screens show of a species: the resident display table (model scale, offset,
 * display frame, colour-variation bounds, alternate palette), the two big-endian display blocks of
 * particular screens, and a creature's model data with its colour variation.
 *
 * Species number to table entry: 1..253 entry n - 1, 254..278 entry 200, 279 entry 24; any other
 * number is invalid. A packed offset holds x in bits 22..31 (signed 10 bits), y in 10..21 (signed
 * 12) and z in 0..9 (signed 10). */

#include "game/core/GameMath.h"

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SPECIES_DISPLAY_ENTRIES 253
#define SPECIES_DISPLAY_TABLE_BYTES (SPECIES_DISPLAY_ENTRIES * 16)
#define SPECIES_DISPLAY_BLOCK_BYTES (SPECIES_DISPLAY_ENTRIES * 12)
#define SPECIES_DISPLAY_TABLE_ASSET 10
#define SPECIES_MODEL_DATA_BYTES 3200
#define SPECIES_WITH_PATTERNS 235

/* Host order once loaded (16 bytes). */
typedef struct SpeciesDisplayEntry {
    /* x 100 */
    int16_t scale;
    uint8_t height;
    uint8_t frame;
    /* -1: none */
    int32_t altPalette;
    int16_t hueLower;
    int16_t hueUpper;
    uint32_t offset;
} SpeciesDisplayEntry;

extern SpeciesDisplayEntry gSpeciesDisplayTable[SPECIES_DISPLAY_ENTRIES];

/* Reads the resident display table of the species (ROM asset 10). */
void Species_LoadDisplayTable(void);
/* The entry, or -1. */
int32_t Species_GetTableIndex(int32_t species);
/* The species' name from the resident messages; null for an invalid number. */
const char* Species_GetName(int32_t species);
/* 1 and the offset; 0 and the zero vector for an invalid number. */
int32_t Species_GetModelOffset(int32_t species, Vec3f* out);
float Species_GetModelScale(int32_t species);
uint8_t Species_GetHeightByte(int32_t species);
uint8_t Species_GetDisplayFrame(int32_t species);
/* which 0: lower, 1: upper. */
uint16_t Species_GetHueBound(int32_t species, int32_t which);
/* 0 invalid, 1 no alternate palette, 2 one. */
int32_t Species_GetAltKind(int32_t species);
int32_t Species_GetAltPaletteId(int32_t species);
/* The form a species shows for a DV word: the word modulo 9 for species 235, else 0. */
int32_t Species_GetVariant(int32_t species, uint16_t dvWord);
void Species_SetModelOffset(int32_t species, const Vec3f* offset);
void Species_SetModelScale(int32_t species, float scale);
void Species_SetDisplayFrame(int32_t species, uint8_t frame);
void Species_SetHueBound(int32_t species, int32_t which, int16_t value);
void Species_SetAltPaletteId(int32_t species, int32_t id);
/* Writes the table to its ROM range in the ROM's byte order; the table stays as it is. */
void Species_WriteDisplayTable(void);

/* Packed offsets. */
Vec3s* Species_UnpackOffset(Vec3s* out, uint32_t packed);
uint32_t Species_PackOffset(const Vec3s* offset);

/* ---- Display blocks (big-endian, 12-byte entries: scale x 100, yaw, packed position, frame) ---- */

#define SPECIES_BLOCK0_ROM_START 0x447D00u
#define SPECIES_BLOCK0_ROM_END 0x4488E0u
#define SPECIES_BLOCK1_ROM_END 0x4494C0u

/* Block 0 or 1 in a new heap block; null for other values. */
void* Species_LoadDisplayBlock(int32_t which);
float SpeciesBlock_GetScale(const void* block, int32_t species);
uint16_t SpeciesBlock_GetYaw(const void* block, int32_t species);
int32_t SpeciesBlock_GetPosition(const void* block, int32_t species, Vec3f* out);
uint8_t SpeciesBlock_GetFrame(const void* block, int32_t species);
void SpeciesBlock_SetScale(void* block, int32_t species, float scale);
void SpeciesBlock_SetYaw(void* block, int32_t species, uint16_t yaw);
void SpeciesBlock_SetPosition(void* block, int32_t species, const Vec3s* position);
void SpeciesBlock_SetFrame(void* block, int32_t species, uint8_t frame);

/* ---- Model data ------------------------------------------------------------------------------- */

/* The entry of the current asset set's model archives copied into the buffer (at most 3,200 bytes):
 * species 235 the pattern entry, second set the second model data, else the normal one. Null when
 * the species is outside 1..279 or an archive is missing. */
void* Species_LoadModelEntry(void* buffer, int32_t species, int32_t second, int32_t pattern);
/* 1 with the species' (1..279) 40 x 40 16-bit icon copied into the buffer (3,200 bytes); 0 without
 * the archives. */
int32_t Icon_Load(int32_t species, void* buffer);
/* The model data of species n, or of the monster record when given, coloured by its variation;
 * null when there is none. */
void* Species_LoadModelData(void* buffer, int32_t species, const void* record);
/* count big-endian 5-5-5-1 colours shifted by the value. */
void Species_ShiftColours(void* colours, int32_t count, uint32_t value);

/* The colour value of a creature for the colour shift (the hue turn in bits 16..31). */
int32_t Species_ComputeHue(const MonRecord* record);
/* With the given species for the bounds and the port's hook. */
int32_t Species_ComputeHueFor(const MonRecord* record, int32_t species);

/* Tests only: the table all zero. */
void Species_ResetDisplayTableForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(SpeciesDisplayEntry) == 16, "a display table entry");
#endif
