// The room's decorations written into the handheld save: the eight category bytes and their event
// flags always, and, when the save was made in the room itself, the room's map, sprite, visibility
// and object data too, since the handheld resumes from those without recomputing them.

#include "game/fragments/room_scene/RoomDecorations.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/save/HandheldText.h"

#include <cstdint>
#include <cstring>

// A decoration choice takes one path: RoomDeco_Set checks the category and port, then Apply stores
// the category byte, its flag if it has one, and, for a save made in the room, the map or sprite
// bytes. The object entries depend on several categories at once, so RoomDeco_RebuildObjects
// builds them as a group. Callers set their categories first and then call RoomDeco_Finish once. A
// room not yet marked as prepared is first laid out from the templates held here, so these have to
// be filled before that.
RoomDecoData gRoomDecoData;

namespace {

void (*sListener)(int32_t port, int32_t category, int32_t value);

constexpr std::uint8_t kPreparedRoom = 2;
constexpr std::uint32_t kCategory3Flag = 716;
constexpr std::uint32_t kFirstSpriteFlag = 1857;
constexpr std::int32_t kObjectBytes = 40;
constexpr std::int32_t kSpriteBytes = 16;
constexpr std::uint8_t kHidden = 0xFF;

struct Range {
    std::uint8_t low, high;
    // Stored in the map when the category holds none (categories 0..3).
    std::uint8_t none;
};
constexpr Range kRanges[ROOM_DECO_CATEGORIES] = {{2, 5, 1},   {7, 10, 6},  {12, 14, 11}, {16, 19, 15},
                                                 {21, 24, 0}, {30, 52, 0}, {30, 52, 0},  {26, 28, 0}};

// Only the second-generation editions carry the room.
bool Usable(std::int32_t port) {
    // Apply writes through the block pointer without a check of its own, so the public functions
    // that touch the save pass through here first.
    const std::int32_t id = Cartlink_GetGameId(port);
    return id >= 5 && id <= 7 && Cartlink_GetGen2Block(port) != nullptr;
}

// The third edition's records sit one place earlier.
std::int32_t Shift(std::int32_t port) {
    return Cartlink_GetGameId(port) == 7 ? 1 : 0;
}

std::uint8_t Preset(std::int32_t value) {
    return Cartlink_GetPresetByte(value);
}

void SetMap(std::int32_t port, std::int32_t index, std::uint8_t value) {
    Cartlink_SetGen2ByteB(port, index, value);
}

// A value outside the category's range counts as no decoration: 0 is stored, and the map of
// categories 0 to 3 shows the preset for `none`. Category 0 with value 6, for example, stores 0
// and shows Preset(1). Without `live`, only the category byte and the flag change.
void Apply(std::int32_t port, std::int32_t k, std::uint8_t value, bool live) {
    const Range& range = kRanges[k];
    const bool valid = value >= range.low && value <= range.high;
    Cartlink_GetGen2Block(port)[k] = valid ? value : 0;
    const std::uint8_t shown = valid ? value : range.none;
    switch (k) {
    case 0:
        if (live) SetMap(port, 19, Preset(shown));
        return;
    case 1:
        if (live) {
            const std::uint8_t t = Preset(shown);
            // Four map bytes take three consecutive values: t = 40 gives 40, 41, 42 and 41.
            SetMap(port, 7, t);
            SetMap(port, 13, static_cast<std::uint8_t>(t + 1));
            SetMap(port, 14, static_cast<std::uint8_t>(t + 2));
            SetMap(port, 15, static_cast<std::uint8_t>(t + 1));
        }
        return;
    case 2:
        if (live) SetMap(port, 22, Preset(shown));
        return;
    case 3:
        if (valid) {
            Cartlink_SetSaveBit(port, kCategory3Flag);
        } else {
            Cartlink_ClearSaveBit(port, kCategory3Flag);
        }
        if (live) SetMap(port, 10, Preset(shown));
        return;
    default: {
        // Categories 4..7 are sprites: their flag hides them.
        const auto flag = static_cast<std::uint32_t>(kFirstSpriteFlag + k - 4);
        if (valid) {
            Cartlink_ClearSaveBit(port, flag);
        } else {
            Cartlink_SetSaveBit(port, flag);
        }
        if (!live) return;
        if (valid) {
            if (std::uint8_t* sprites = Cartlink_GetGen2Area(port)) sprites[k - 4] = Preset(value);
        }
        // The index runs from 2 to 5, or from 1 to 4 in the third edition, and matches the number
        // stored in object[1] by the rebuild. An invalid value leaves the sprite byte as it was.
        Cartlink_SetGen2ByteA(port, k - 2 - Shift(port), valid ? 0 : kHidden);
        return;
    }
    }
}

// Meant for categories 4 to 7, with 7 taking the default branch. Results have to stay below 8
// because they are merged into three bits.
std::uint8_t Palette(std::int32_t k, std::uint8_t value) {
    switch (k) {
    case 4:
        return value == 22 ? 1 : value == 23 ? 3 : 0;
    case 5:
    case 6:
        return value == 51 ? 3 : value == 52 ? 5 : 0;
    default:
        return value == 27 ? 3 : 1;
    }
}

} // namespace

extern "C" {

void RoomDeco_Set(int32_t port, int32_t category, uint8_t value) {
    // The listener is told before the checks, so it also hears of categories and ports that are
    // then ignored.
    if (sListener != nullptr) sListener(port, category, value);
    if (category < 0 || category >= ROOM_DECO_CATEGORIES || !Usable(port)) return;
    const bool live = Cartlink_IsSavedAtPlaceA(port) != 0;
    // Preparation has to come before Apply: it lays the whole map template down and would
    // overwrite a tile set earlier.
    if (live) RoomDeco_PrepareRoom(port);
    Apply(port, category, value, live);
}

void RoomDeco_Finish(int32_t port) {
    if (sListener != nullptr) sListener(port, -1, 0);
    if (Usable(port) && Cartlink_IsSavedAtPlaceA(port) != 0) RoomDeco_RebuildObjects(port);
}

// The two place bytes serve as the mark that the room is laid out, so a second call returns at
// once. The template goes in first, and the eight profile bytes are then applied on top of it.
void RoomDeco_PrepareRoom(int32_t port) {
    if (!Usable(port)) return;
    if (Cartlink_GetPlaceByte1(port) == kPreparedRoom && Cartlink_GetPlaceByte2(port) == kPreparedRoom) return;
    Cartlink_SetPlaceBytes(port, kPreparedRoom, kPreparedRoom);
    for (std::int32_t i = 0; i < ROOM_DECO_MAP_BYTES; ++i) SetMap(port, i, gRoomDecoData.mapTemplate[i]);
    if (std::uint8_t* room = Cartlink_GetGen2Entry40(port, 0)) std::memset(room + 16, 6, 4);
    for (std::int32_t k = 0; k < ROOM_DECO_CATEGORIES; ++k) Apply(port, k, Cartlink_GetProfileByte(port, k), true);
    RoomDeco_RebuildObjects(port);
}

void RoomDeco_RebuildObjects(int32_t port) {
    if (!Usable(port)) return;
    const std::int32_t h = Shift(port);
    // Entry 0 stays untouched. The four after it are cleared so that a room with fewer decorations
    // than before keeps no old object.
    for (std::int32_t r = 1; r <= 4; ++r) {
        if (std::uint8_t* object = Cartlink_GetGen2Entry40(port, r)) std::memset(object, 0, kObjectBytes);
    }
    const std::uint8_t* sprites = Cartlink_GetGen2Area(port);
    CharLayout_Clear();
    CharLayout_Add(1, 1);
    // Ids 240 to 243 are the ones looked up below as 236 + k for categories 4 to 7.
    for (std::int32_t i = 0; i < 4; ++i) CharLayout_Add(static_cast<std::uint8_t>(240 + i), sprites[i]);
    if (h != 0) {
        CharLayout_SortByClass();
        CharLayout_AssignOffsets(1);
    } else {
        CharLayout_AssignOffsets(0);
    }
    // The third edition keeps its sprite records from entry 1 and places them 120, 15 further on.
    std::uint8_t* spriteRecords[4] = {};
    for (std::int32_t i = 0; i < 4; ++i) {
        std::uint8_t* record = Cartlink_GetGen2Entry16(port, (h != 0 ? 1 : 2) + i);
        spriteRecords[i] = record;
        if (record == nullptr) continue;
        std::memcpy(record, gRoomDecoData.spriteTemplate + kSpriteBytes * i, kSpriteBytes);
        if (h != 0) {
            record[10] = static_cast<std::uint8_t>(record[10] + 120);
            record[11] = static_cast<std::uint8_t>(record[11] + 15);
        }
    }
    const std::uint8_t* block = Cartlink_GetGen2Block(port);
    std::int32_t n = 0;
    for (std::int32_t k = 4; k < ROOM_DECO_CATEGORIES; ++k) {
        if (block[k] == 0) continue;
        // Objects are packed without gaps: if only categories 5 and 7 are chosen, they take
        // entries 1 and 2, and their sprite records point back with 1 and 2 in byte 0.
        ++n;
        std::uint8_t* object = Cartlink_GetGen2Entry40(port, n);
        if (object == nullptr) continue;
        std::memcpy(object, gRoomDecoData.objectTemplates[k - 4], kObjectBytes);
        object[1] = static_cast<std::uint8_t>(k - 2 - h);
        object[2] = CharLayout_GetOffset(static_cast<std::uint8_t>(236 + k));
        // Only the low three bits are replaced; the template's other bits stay.
        object[6] = static_cast<std::uint8_t>((object[6] & ~7u) | Palette(k, block[k]));
        if (spriteRecords[k - 4] != nullptr) spriteRecords[k - 4][0] = static_cast<std::uint8_t>(n);
    }
}

void RoomDeco_SetListenerForTests(void (*listener)(int32_t port, int32_t category, int32_t value)) {
    sListener = listener;
}

} // extern "C"
