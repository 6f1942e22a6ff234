// The species display table and display blocks, a creature's model data with its colour
// variation, and the colour value of a creature.
//
// Sections: entries and packing · the resident table · display blocks · model data · creature
// colour.

#include "game/graphics/CreatureDisplay.h"

#include "../core/BigEndian.h"
#include "ModelViewing.h"
#include "../core/RomLoading.h"

#include "game/core/Application.h"
#include "game/graphics/AssetSet.h"
#include "game/core/Color.h"
#include "game/save/CreatureTables.h"
#include "game/core/Dma.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/graphics/Messages.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Utilities.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Keeps display settings per species in two forms: this resident table, held as host-order
// structs, and loaded display blocks, which stay in the ROM's byte order and are read and edited
// in place. Both are indexed through EntryOf, and getters fall back to neutral values when a
// species has no entry. The table is zero until Species_LoadDisplayTable fills it, so that has to
// run before the getters mean anything. The model half picks a picture from the asset archives,
// copies it into the caller's buffer and shifts its colours by a value worked out from the
// creature's names, trainer id and hue bounds.
SpeciesDisplayEntry gSpeciesDisplayTable[SPECIES_DISPLAY_ENTRIES];

namespace {

// Bytes 0-1 hold the scale, 2-3 the yaw, 4-7 the packed position and 8 the frame, the numbers high
// byte first. The accessors here leave bytes 9 to 11 alone.
constexpr std::int32_t kBlockEntryBytes = 12;
constexpr std::int32_t kLastModelSpecies = 279;

// Several species share an entry: 254 to 278 use entry 200, which is also that of species 201, and
// 279 uses entry 24, that of species 25. A setter called for one of them therefore changes what
// the others show. Anything outside 1 to 279 gives -1.
std::int32_t EntryOf(std::int32_t species) {
    if (species >= 1 && species <= 253) {
        return species - 1;
    }
    if (species >= 254 && species <= 278) {
        return 200;
    }
    return species == 279 ? 24 : -1;
}

SpeciesDisplayEntry* EntryFor(std::int32_t species) {
    const std::int32_t i = EntryOf(species);
    return i >= 0 ? &gSpeciesDisplayTable[i] : nullptr;
}

std::int32_t SignExtend(std::uint32_t value, int bits) {
    // Moves the field's top bit up to bit 31, so the signed shift back copies it downwards. With
    // 10 bits, 0x3FF becomes -1 and 0x1FF stays 511; bits above the field fall away.
    const int shift = 32 - bits;
    return static_cast<std::int32_t>(value << shift) >> shift;
}

Vec3f Unpacked(std::uint32_t packed) {
    Vec3s s{};
    Species_UnpackOffset(&s, packed);
    Vec3f f{};
    Vec3s_ToVec3f(&f, &s);
    return f;
}

// The table's fields in the ROM's byte order, entry by entry.
void ToRomOrder(std::uint8_t* out, const SpeciesDisplayEntry& e) {
    // This 16-byte layout is mirrored by FromRomOrder; the two must change together, or a table
    // that is written and loaded again comes back scrambled.
    out[0] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(e.scale) >> 8);
    out[1] = static_cast<std::uint8_t>(e.scale);
    out[2] = e.height;
    out[3] = e.frame;
    Game::WriteBe32(out + 4, static_cast<std::uint32_t>(e.altPalette));
    out[8] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(e.hueLower) >> 8);
    out[9] = static_cast<std::uint8_t>(e.hueLower);
    out[10] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(e.hueUpper) >> 8);
    out[11] = static_cast<std::uint8_t>(e.hueUpper);
    Game::WriteBe32(out + 12, e.offset);
}

SpeciesDisplayEntry FromRomOrder(const std::uint8_t* in) {
    SpeciesDisplayEntry e{};
    e.scale = static_cast<std::int16_t>(Game::ReadBe16(in));
    e.height = in[2];
    e.frame = in[3];
    e.altPalette = static_cast<std::int32_t>(Game::ReadBe32(in + 4));
    e.hueLower = static_cast<std::int16_t>(Game::ReadBe16(in + 8));
    e.hueUpper = static_cast<std::int16_t>(Game::ReadBe16(in + 10));
    e.offset = Game::ReadBe32(in + 12);
    return e;
}

const std::uint8_t* BlockEntry(const void* block, std::int32_t species) {
    const std::int32_t i = EntryOf(species);
    // Null stands for both a missing block and a species without an entry, so the accessors need
    // one test for the two cases.
    return block != nullptr && i >= 0 ? static_cast<const std::uint8_t*>(block) + i * kBlockEntryBytes
                                      : nullptr;
}

std::uint8_t* BlockEntry(void* block, std::int32_t species) {
    // Casting const away is sound here because the block came in as writable.
    return const_cast<std::uint8_t*>(BlockEntry(static_cast<const void*>(block), species));
}

void ShiftColours(std::uint8_t* colours, std::int32_t count, std::uint32_t value) {
    port_CacheInvalidate(colours, count * 2);
    for (std::int32_t i = 0; i < count; ++i) {
        // Colours are read and stored as byte pairs, high byte first, so the picture stays in ROM
        // order whatever the host's order is.
        std::uint8_t* c = colours + 2 * i;
        const std::uint16_t shifted = Color_ShiftRgba5551(Game::ReadBe16(c), value);
        c[0] = static_cast<std::uint8_t>(shifted >> 8);
        c[1] = static_cast<std::uint8_t>(shifted);
    }
}

// Adds every byte of a zero-ended text of at most n bytes.
std::uint32_t ByteSum(const std::uint8_t* text, std::size_t n) {
    std::uint32_t sum = 0;
    // The bound matters for a name that fills its field and so has no terminator.
    for (std::size_t i = 0; i < n && text[i] != 0; ++i) {
        sum += text[i];
    }
    return sum;
}

} // namespace

namespace Game {

std::int32_t HueIsShiny(const MonRecord* record) {
    const GameApplication* app = Game_Application();
    // The application's own rule, when it supplies one, replaces the test on dvWord altogether.
    return app->Hue_IsShiny != nullptr ? app->Hue_IsShiny(record) : Mon_IsShiny(record->dvWord);
}

} // namespace Game

extern "C" {

// ---- Entries and packing ------------------------------------------------------------------------

Vec3s* Species_UnpackOffset(Vec3s* out, uint32_t packed) {
    // The word holds x in bits 31-22, y in 21-10 and z in 9-0, each signed. That gives x and z a
    // range of -512 to 511 and y one of -2048 to 2047.
    out->x = static_cast<std::int16_t>(SignExtend(packed >> 22, 10));
    out->y = static_cast<std::int16_t>(SignExtend((packed >> 10) & 0xFFF, 12));
    out->z = static_cast<std::int16_t>(SignExtend(packed & 0x3FF, 10));
    return out;
}

uint32_t Species_PackOffset(const Vec3s* v) {
    // The masks cut each value to its field, so one out of range wraps: an x of 512 unpacks as
    // -512. For example (1, -2, 3) packs to 0x400000 | 0x3FF800 | 3 = 0x7FF803.
    return (static_cast<std::uint32_t>(v->x) & 0x3FF) << 22 | (static_cast<std::uint32_t>(v->y) & 0xFFF) << 10 |
           (static_cast<std::uint32_t>(v->z) & 0x3FF);
}

int32_t Species_GetTableIndex(int32_t species) {
    return EntryOf(species);
}

// ---- The resident table ---------------------------------------------------------------------------

void Species_LoadDisplayTable(void) {
    const std::uint32_t start = RomAssetTable_GetOffset(SPECIES_DISPLAY_TABLE_ASSET);
    const std::int32_t tag = GAME_TAG('Z', 'T', 'D', 'B');
    Heap_PushTag(tag);
    const Game::LoadedFile file = Game::LoadRomFile(nullptr, start, start + SPECIES_DISPLAY_TABLE_BYTES, 0);
    // A short file counts as unread, since the loop takes 16 bytes for each entry. On failure the
    // table keeps what it held. Entries are copied out by value, so the table never points into
    // the loaded file.
    if (file.data != nullptr && file.length >= SPECIES_DISPLAY_TABLE_BYTES) {
        for (std::int32_t i = 0; i < SPECIES_DISPLAY_ENTRIES; ++i) {
            gSpeciesDisplayTable[i] = FromRomOrder(file.data + 16 * i);
        }
    } else {
        std::fprintf(stderr, "[species] the display table at ROM 0x%X could not be read; creatures are "
                             "shown at their default size and place\n",
                     start);
    }
    Heap_PopTag(tag);
}

const char* Species_GetName(int32_t species) {
    const std::int32_t i = EntryOf(species);
    // The entry number doubles as the message number in group 0, so species that share an entry
    // share a name as well.
    return i >= 0 ? Message_Get(0, i) : nullptr;
}

int32_t Species_GetModelOffset(int32_t species, Vec3f* out) {
    // The output is written on both paths; the return value tells a real offset from the default
    // one.
    const SpeciesDisplayEntry* e = EntryFor(species);
    if (e == nullptr) {
        *out = gDefaultPosition;
        return 0;
    }
    *out = Unpacked(e->offset);
    return 1;
}

float Species_GetModelScale(int32_t species) {
    const SpeciesDisplayEntry* e = EntryFor(species);
    // Scales are stored in hundredths: 125 means 1.25.
    return e != nullptr ? static_cast<float>(e->scale) / 100.0f : 1.0f;
}

uint8_t Species_GetHeightByte(int32_t species) {
    const SpeciesDisplayEntry* e = EntryFor(species);
    return e != nullptr ? e->height : 0;
}

uint8_t Species_GetDisplayFrame(int32_t species) {
    const SpeciesDisplayEntry* e = EntryFor(species);
    return e != nullptr ? e->frame : 0;
}

uint16_t Species_GetHueBound(int32_t species, int32_t which) {
    const SpeciesDisplayEntry* e = EntryFor(species);
    if (e == nullptr || (which != 0 && which != 1)) {
        return 0;
    }
    // The bounds are stored signed but handed out unsigned, so a stored -1 reads as 65535 here and
    // in Species_ComputeHueFor.
    return static_cast<std::uint16_t>(which == 0 ? e->hueLower : e->hueUpper);
}

int32_t Species_GetAltKind(int32_t species) {
    const SpeciesDisplayEntry* e = EntryFor(species);
    if (e == nullptr) {
        return 0;
    }
    // The kind tells Species_LoadModelData how to show a shiny creature: 1 takes the picture from
    // the second model archive, 2 shifts the normal picture by the alternate palette value, and 0
    // means there is no entry.
    return e->altPalette == -1 ? 1 : 2;
}

int32_t Species_GetAltPaletteId(int32_t species) {
    const std::int32_t i = EntryOf(species);
    if (i < 0) {
        return 0;
    }
    const std::int32_t id = gSpeciesDisplayTable[i].altPalette;
    const GameApplication* app = Game_Application();
    // The hook receives the entry number plus one, not the species passed in: 260 arrives as 201
    // and 279 as 25.
    return app->AaqShiny_GetPaletteTag != nullptr ? app->AaqShiny_GetPaletteTag(i + 1, id) : id;
}

int32_t Species_GetVariant(int32_t species, uint16_t dvWord) {
    // Gives 0 to 8 for species 235, for example 20 % 9 = 2, and 0 for the rest.
    // Species_LoadModelData takes the same remainder for its pattern number.
    return species == 235 ? dvWord % 9 : 0;
}

void Species_SetModelOffset(int32_t species, const Vec3f* offset) {
    if (SpeciesDisplayEntry* e = EntryFor(species)) {
        Vec3s s{};
        Vec3f_ToVec3s(&s, offset);
        // The offset is stored in whole units and limited by the field widths of
        // Species_PackOffset.
        e->offset = Species_PackOffset(&s);
    }
}

void Species_SetModelScale(int32_t species, float scale) {
    if (SpeciesDisplayEntry* e = EntryFor(species)) {
        // Truncates towards zero, so 1.239 is stored as 123. Going through 32 bits first makes a
        // product too large for 16 bits wrap; a direct conversion from float would be undefined.
        e->scale = static_cast<std::int16_t>(static_cast<std::int32_t>(scale * 100.0f));
    }
}

void Species_SetDisplayFrame(int32_t species, uint8_t frame) {
    if (SpeciesDisplayEntry* e = EntryFor(species)) {
        e->frame = frame;
    }
}

void Species_SetHueBound(int32_t species, int32_t which, int16_t value) {
    SpeciesDisplayEntry* e = EntryFor(species);
    if (e == nullptr || (which != 0 && which != 1)) {
        return;
    }
    (which == 0 ? e->hueLower : e->hueUpper) = value;
}

void Species_SetAltPaletteId(int32_t species, int32_t id) {
    if (SpeciesDisplayEntry* e = EntryFor(species)) {
        e->altPalette = id;
    }
}

// A swapped copy goes to the ROM: swapping the resident table itself would leave every later
// reader with the other byte order.
void Species_WriteDisplayTable(void) {
    const std::uint32_t start = RomAssetTable_GetOffset(SPECIES_DISPLAY_TABLE_ASSET);
    auto* copy = static_cast<std::uint8_t*>(Heap_Alloc(SPECIES_DISPLAY_TABLE_BYTES, 1));
    // Without the copy the ROM is left untouched.
    if (copy == nullptr) {
        std::fprintf(stderr, "[species] no room to write the display table\n");
        return;
    }
    for (std::int32_t i = 0; i < SPECIES_DISPLAY_ENTRIES; ++i) {
        ToRomOrder(copy + 16 * i, gSpeciesDisplayTable[i]);
    }
    Dma_WriteRom(copy, start, start + SPECIES_DISPLAY_TABLE_BYTES);
    Heap_Free(copy);
}

void Species_ResetDisplayTableForTests(void) {
    std::memset(static_cast<void*>(gSpeciesDisplayTable), 0, sizeof gSpeciesDisplayTable);
}

// ---- Display blocks -------------------------------------------------------------------------------

void* Species_LoadDisplayBlock(int32_t which) {
    switch (which) {
    case 0:
        return Segment_LoadRom(0, SPECIES_BLOCK0_ROM_START, SPECIES_BLOCK0_ROM_END, 0);
    case 1:
        // The second block begins where the first one ends, so it needs no start constant of its
        // own.
        return Segment_LoadRom(0, SPECIES_BLOCK0_ROM_END, SPECIES_BLOCK1_ROM_END, 0);
    default:
        return nullptr;
    }
}

float SpeciesBlock_GetScale(const void* block, int32_t species) {
    const std::uint8_t* e = BlockEntry(block, species);
    // Read as unsigned, unlike the resident table's signed scale, so a block can hold up to
    // 655.35.
    return e != nullptr ? static_cast<float>(Game::ReadBe16(e)) / 100.0f : 1.0f;
}

uint16_t SpeciesBlock_GetYaw(const void* block, int32_t species) {
    const std::uint8_t* e = BlockEntry(block, species);
    return e != nullptr ? Game::ReadBe16(e + 2) : 0;
}

int32_t SpeciesBlock_GetPosition(const void* block, int32_t species, Vec3f* out) {
    const std::uint8_t* e = BlockEntry(block, species);
    if (e == nullptr) {
        *out = gDefaultPosition;
        return 0;
    }
    *out = Unpacked(Game::ReadBe32(e + 4));
    return 1;
}

uint8_t SpeciesBlock_GetFrame(const void* block, int32_t species) {
    const std::uint8_t* e = BlockEntry(block, species);
    return e != nullptr ? e[8] : 0;
}

void SpeciesBlock_SetScale(void* block, int32_t species, float scale) {
    if (std::uint8_t* e = BlockEntry(block, species)) {
        // Stored high byte first, as SpeciesBlock_GetScale reads it; the fraction below a
        // hundredth is dropped.
        const auto v = static_cast<std::uint16_t>(static_cast<std::int32_t>(scale * 100.0f));
        e[0] = static_cast<std::uint8_t>(v >> 8);
        e[1] = static_cast<std::uint8_t>(v);
    }
}

void SpeciesBlock_SetYaw(void* block, int32_t species, uint16_t yaw) {
    if (std::uint8_t* e = BlockEntry(block, species)) {
        e[2] = static_cast<std::uint8_t>(yaw >> 8);
        e[3] = static_cast<std::uint8_t>(yaw);
    }
}

void SpeciesBlock_SetPosition(void* block, int32_t species, const Vec3s* position) {
    if (std::uint8_t* e = BlockEntry(block, species)) {
        // Takes whole numbers directly, with the same wrapping as Species_PackOffset.
        Game::WriteBe32(e + 4, Species_PackOffset(position));
    }
}

void SpeciesBlock_SetFrame(void* block, int32_t species, uint8_t frame) {
    if (std::uint8_t* e = BlockEntry(block, species)) {
        e[8] = frame;
    }
}

// ---- Model data -----------------------------------------------------------------------------------

// The entry size comes from the user's image: the copy never runs past the picture the callers'
// buffers hold.
void* Species_LoadModelEntry(void* buffer, int32_t species, int32_t second, int32_t pattern) {
    if (species < 1 || species > kLastModelSpecies) {
        return nullptr;
    }
    AssetArchive* normal = Assets_GetArchive(ASSET_ARCHIVE_CREATURE_MODELS);
    AssetArchive* alternate = Assets_GetArchive(ASSET_ARCHIVE_CREATURE_MODELS2);
    AssetArchive* patterns = Assets_GetArchive(ASSET_ARCHIVE_CREATURE_PATTERNS);
    // All three archives must be present, even though a single call reads from just one.
    if (normal == nullptr || alternate == nullptr || patterns == nullptr) {
        return nullptr;
    }
    AssetArchive* archive = normal;
    std::int32_t n = species - 1;
    // This species is looked up by pattern number instead of species number, and the test comes
    // first, so a request for the second archive has no effect on it.
    if (species == SPECIES_WITH_PATTERNS) {
        archive = patterns;
        n = pattern;
    } else if (second != 0) {
        archive = alternate;
    }
    // The sign is tested before the cast, which would otherwise turn a negative pattern into a
    // huge index.
    if (n < 0 || static_cast<std::uint32_t>(n) >= archive->count) {
        return nullptr;
    }
    const AssetArchiveEntry& e = archive->entries[n];
    // Added in 64 bits so that a large offset from the user's image cannot wrap round to a low ROM
    // address.
    const std::uint64_t start = std::uint64_t{archive->romOffset} + e.offset;
    const std::uint32_t size = std::min<std::uint32_t>(e.size, SPECIES_MODEL_DATA_BYTES);
    if (buffer == nullptr || start + size > 0xFFFFFFFFull) {
        return buffer;
    }
    const auto romStart = static_cast<std::uint32_t>(start);
    Dma_ReadRom(buffer, romStart, romStart + size, 0);
    return buffer;
}

int32_t Icon_Load(int32_t species, void* buffer) {
    // The icon is the species' own 40 x 40 picture, uncoloured.
    return buffer != nullptr && Species_LoadModelEntry(buffer, species, 0, 0) != nullptr ? 1 : 0;
}

void* Species_LoadModelData(void* buffer, int32_t species, const void* record) {
    if (Assets_Get() == nullptr) {
        return nullptr;
    }
    std::int32_t second = 0;
    std::int32_t pattern = 0;
    std::uint32_t colour = 0;
    if (record != nullptr) {
        const auto* mon = static_cast<const MonRecord*>(record);
        // A record overrides the species argument. Without a record the picture is loaded
        // uncoloured, from the normal archive or, for the species with patterns, as pattern 0.
        species = Mon_GetIconSpecies(mon);
        colour = static_cast<std::uint32_t>(Species_ComputeHue(mon));
        if (species == SPECIES_WITH_PATTERNS) {
            pattern = mon->dvWord % 9;
        }
        // Shininess is decided after the hue because it replaces it: kind 2 swaps in the palette
        // value, kind 1 changes the archive and drops the shift. Kind 0 keeps the computed hue.
        if (Game::HueIsShiny(mon) != 0) {
            const std::int32_t kind = Species_GetAltKind(species);
            if (kind == 2) {
                colour = static_cast<std::uint32_t>(Species_GetAltPaletteId(species));
            } else if (kind == 1) {
                second = 1;
                colour = 0;
            }
        }
    }
    void* loaded = Species_LoadModelEntry(buffer, species, second, pattern);
    // A value of 0 means no shift, so the picture is left as loaded. The count passed on is in
    // colours of two bytes, hence the halved size.
    if (loaded != nullptr && colour != 0) {
        ShiftColours(static_cast<std::uint8_t*>(loaded), SPECIES_MODEL_DATA_BYTES / 2, colour);
    }
    return loaded;
}

void Species_ShiftColours(void* colours, int32_t count, uint32_t value) {
    if (colours != nullptr && count > 0) {
        ShiftColours(static_cast<std::uint8_t*>(colours), count, value);
    }
}

// ---- Creature colour ------------------------------------------------------------------------------

int32_t Species_ComputeHue(const MonRecord* record) {
    // The hue bounds come from the icon species, while the name compared later belongs to the
    // record's own species.
    return Species_ComputeHueFor(record, Mon_GetIconSpecies(record));
}

int32_t Species_ComputeHueFor(const MonRecord* record, int32_t species) {
    const std::int32_t lower = Species_GetHueBound(species, 0);
    const std::int32_t upper = Species_GetHueBound(species, 1);
    // Compared in place: the name comes from the user's messages and has no length of its own.
    const char* name = Species_GetNameOrDefault(record->species);
    // One byte longer than the field and zeroed, so a nickname that fills the field still ends in
    // a terminator for the comparison.
    char nickname[sizeof record->nickname + 1] = {};
    std::memcpy(nickname, record->nickname, sizeof record->nickname);
    std::int32_t hue = 0;
    // A creature that still bears its species name keeps hue 0, as does the species with patterns.
    // Only a differing nickname brings in the sum.
    if (species != SPECIES_WITH_PATTERNS && String_Compare(nickname, name) != 0) {
        const std::uint32_t id = record->trainerId;
        // The remainder keeps the low 8 bits, so id >> 8 is added to let the id's next byte count
        // too.
        const std::uint32_t sum = (id + (id >> 8) + ByteSum(record->nickname, sizeof record->nickname) +
                                   ByteSum(record->trainerName, sizeof record->trainerName)) %
                                  256;
        // The sum, 0 to 255, picks a point between the bounds in steps of 1/64; dividing by 255
        // lets the largest sum reach the upper bound exactly. With bounds 10 and 30 and a sum of
        // 51 this is 640 + 65280 / 255 = 896, or 14 * 64.
        hue = lower * 64 + ((upper - lower) * static_cast<std::int32_t>(sum) * 64) / 255;
    }
    const GameApplication* app = Game_Application();
    const std::int16_t chosen = app->Hue_ApplyChoice != nullptr
                                    ? app->Hue_ApplyChoice(record, species, static_cast<std::int16_t>(hue))
                                    : static_cast<std::int16_t>(hue);
    // The value travels in the upper 16 bits with the lower ones zero: 896 becomes 0x03800000. The
    // unsigned steps keep a negative choice from being shifted as a signed number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(chosen)) << 16);
}

} // extern "C"
