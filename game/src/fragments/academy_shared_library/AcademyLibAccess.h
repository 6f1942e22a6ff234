#pragma once

// What the library's files share: the command words they write, its data in the overlay's image,
// and their resets for tests.

#include "game/graphics/UiNodes.h"

#include <cstddef>
#include <cstdint>

namespace AcademyLibDetail {

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetScissor = 0xED000000u;
constexpr std::uint64_t kTexRect = 0xE4000000u;
constexpr std::uint64_t kTexRectFlip = 0xE5000000u;
constexpr std::uint64_t kRectHalf1 = 0xE1000000u;
constexpr std::uint64_t kRectHalf2 = 0xF1000000u;

// A whole-pixel corner in the 10.2 form of the rectangle and scissor commands: x in bits 14..23,
// y in bits 2..11.
inline std::uint64_t Corner(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x) & 0x3FFu) << 14) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y) & 0x3FFu) << 2);
}

// A texture rectangle in quarter pixels (10.2, masked to 12 bits, corners below 1 written as 0);
// the texture origin moves on by the texels a negative left or top edge puts off the screen.
void PutQuarterRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t s,
                    std::int32_t t, std::int32_t ds, std::int32_t dt);

// Host bytes at the console address of the library's data, or null while nothing is lifted there.
const void* LiftedData(std::uint32_t address);
// A call of one of the library's display lists; nothing while it is not lifted.
void CallLibraryList(std::uint32_t address);
// Where the fields of the node's type end: a read or write of a type's field beyond them would
// reach the next node of the arena.
std::size_t NodeRecordBytes(const UiNode* node);
// An image node's picture; null for a node of another type, whose record has no image fields.
const ImageRecord* NodePicture(const UiNode* node);

// The node's own content (its picture or text) drawn, or not.
inline void ShowContent(UiNode* node) {
    node->flags |= UI_NODE_SHOWN;
}
inline void HideContent(UiNode* node) {
    node->flags &= static_cast<std::uint16_t>(~UI_NODE_SHOWN);
}

void ResetBackground();
void ResetProgress();
void ResetNodeFx();
void ResetCallbacks();
void ResetTextLists();
void ResetMarkers();

} // namespace AcademyLibDetail
