// The hub's mode items, read from the overlay's tables, and the grid of slots the D-pad moves
// the cursor over: a neighbour is reachable only when it names an item with a picture node.

#include "game/fragments/mode_select/ModeSelect.h"

#include <bit>
#include <cstdint>

// Decodes big-endian item records, can swap one item's picture and name by tier, and links the
// items into slots that a button press walks between. Items are read first, then built into a
// ModeNav against a UI tree, and moves follow the links made there. Slots point into the caller's
// item array, the tree and the ModeNav itself, so the first two must outlive it and a plain copy
// would still point into the old one.
const uint8_t* gModeItemTables[MODE_ITEM_TABLES] = {};
size_t gModeItemTableBytes[MODE_ITEM_TABLES] = {};

namespace {

constexpr std::uint8_t kDrawMode = 17;
constexpr std::int16_t kTierGroups[2] = {294, 296};
constexpr std::int16_t kTierNames[2] = {22, 23};

// Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign bit
// of an int.
std::uint32_t Read32(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

// The cast restores the sign: bytes FF FE give -2.
std::int16_t Read16(const std::uint8_t* b) {
    return static_cast<std::int16_t>(b[0] << 8 | b[1]);
}

ModeNavSlot* SlotOfPicture(ModeNav* nav, std::uint32_t name) {
    if (name == 0) return nullptr;
    for (std::int32_t i = 0; i < nav->count; ++i) {
        ModeNavSlot& s = nav->slots[i];
        if (s.item->pictureNode == name && s.picture != nullptr) return &s;
    }
    return nullptr;
}

} // namespace

extern "C" {

// Packs three flags into an index from 0 to 7; roundFlag and entryByte11 alone give 4 + 1 = 5.
int32_t ModeSelect_TableIndex(const ModeSelectFlags* flags) {
    return (flags->roundFlag ? 4 : 0) + (flags->extendedLayout ? 2 : 0) + (flags->entryByte11 ? 1 : 0);
}

int32_t ModeSelect_ReadItems(const uint8_t* table, size_t bytes, ModeItem* out, int32_t capacity) {
    int32_t n = 0;
    if (table == nullptr) return 0;
    // A trailing partial record is not read.
    for (size_t at = 0; at + MODE_ITEM_BYTES <= bytes && n < capacity; at += MODE_ITEM_BYTES) {
        const std::uint8_t* b = table + at;
        if (Read32(b) == 0) break;
        ModeItem& item = out[n++];
        item.pictureNode = Read32(b);
        item.textNode = Read32(b + 4);
        item.value = static_cast<std::int32_t>(Read32(b + 8));
        item.unused = Read32(b + 12);
        item.nameText = Read16(b + 16);
        item.nameExtra = Read16(b + 18);
        item.descriptionText = Read32(b + 20);
        item.pictureGroup = Read16(b + 24);
        item.pictureIndex = Read16(b + 26);
        for (int32_t k = 0; k < 4; ++k) item.neighbours[k] = Read32(b + 28 + 4 * k);
        // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0f.
        item.anchorX = std::bit_cast<float>(Read32(b + 44));
        item.anchorY = std::bit_cast<float>(Read32(b + 48));
    }
    return n;
}

void ModeSelect_ApplyTier(ModeItem* items, int32_t count, int32_t tier) {
    // Tier 2 gives item 1 group 296 and name 23; other tiers than 1 and 2 leave the items
    // untouched.
    if (count < 2 || tier < 1 || tier > 2) return;
    items[1].pictureGroup = kTierGroups[tier - 1];
    items[1].pictureIndex = 0;
    items[1].nameText = kTierNames[tier - 1];
}

void ModeNav_Build(ModeNav* nav, UiNode* tree, const ModeItem* items, int32_t count,
                   int32_t initialValue) {
    *nav = ModeNav{};
    nav->count = count < MODE_SELECT_MAX_ITEMS ? count : MODE_SELECT_MAX_ITEMS;
    for (int32_t i = 0; i < nav->count; ++i) {
        ModeNavSlot& s = nav->slots[i];
        s.item = &items[i];
        UiNode* picture = UiNode_Find(tree, s.item->pictureNode);
        if (picture != nullptr && picture->type == UI_NODE_IMAGE) {
            s.picture = reinterpret_cast<UiImageNode*>(picture);
            s.picture->combine = kDrawMode;
        }
        UiNode* text = UiNode_Find(tree, s.item->textNode);
        if (text != nullptr && text->type == UI_NODE_TEXT) s.text = reinterpret_cast<UiTextNode*>(text);
    }
    // Links need a second pass, since a neighbour may sit in a later slot whose picture the first
    // pass had yet to find.
    for (int32_t i = 0; i < nav->count; ++i) {
        ModeNavSlot& s = nav->slots[i];
        for (int32_t k = 0; k < 4; ++k) s.neighbours[k] = SlotOfPicture(nav, s.item->neighbours[k]);
        if (nav->current == nullptr && s.item->value == initialValue) nav->current = &s;
    }
    // With no matching value the cursor starts on the first slot, even one without a picture.
    if (nav->current == nullptr && nav->count > 0) nav->current = &nav->slots[0];
}

int32_t ModeNav_Move(ModeNav* nav, uint32_t pressed) {
    if (nav->current == nullptr || pressed == 0) return 0;
    // One step per call: on a diagonal press the lowest direction with a reachable neighbour wins.
    for (int32_t k = 0; k < 4; ++k) {
        const uint32_t mask = gModeSelectData.directionMasks[k];
        ModeNavSlot* to = nav->current->neighbours[k];
        if ((pressed & mask) != 0 && to != nullptr) {
            nav->current = to;
            return 1;
        }
    }
    return 0;
}

} // extern "C"
