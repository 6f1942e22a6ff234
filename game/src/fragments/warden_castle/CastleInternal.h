#pragma once

// What the castle overlay's three files share: the pad, the leader under the cursor and the
// cup-format hooks asked with their outside-the-cup answers.

#include "game/fragments/warden_castle/Castle.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"

#include <cstdint>

namespace Game::Castle {

constexpr std::int32_t kMessages = 49;
constexpr std::int32_t kClassMessages = 41;
constexpr std::int32_t kNameMessages = 42;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kModeCode = 0x300;

inline const PadState* Pad() {
    return PadStatePtrs[0];
}
inline std::uint16_t Pressed() {
    return Pad() != nullptr ? Pad()->pressed : 0;
}
inline std::uint16_t Repeated() {
    return Pad() != nullptr ? Pad()->repeated : 0;
}

inline bool CupMode() {
    return Game::Ask(&GameApplication::Enh_IsWdcCupMode, 0) != 0;
}

// The series the castle plays: which progress entry and trainer tables, 0 or 1.
inline std::int32_t Series() {
    return gCastleSession != nullptr && gCastleSession->flag0 != 0 ? 1 : 0;
}

// The leader entry at index i of the current area, null outside it.
inline const CastleLeader* LeaderAt(std::int32_t i) {
    const CastleState& s = gCastleState;
    if (s.areaTable == nullptr || s.areaTable->leaders == nullptr || i < 0 || i >= s.count) {
        return nullptr;
    }
    return &s.areaTable->leaders[i];
}
inline const CastleLeader* CursorLeader() {
    return LeaderAt(gCastleState.cursor);
}
inline bool SlotOpen(std::int32_t i) {
    return i >= 0 && i < CASTLE_MAX_LEADERS && gCastleSlots[i].open != 0;
}

// The last trainer's row of a list, null for an empty one.
const RoundTrainer* LastTrainer(const RoundTable* table);
std::int32_t TrainerCount(const RoundTable* table);
// The tree a UI layout builds, null without one.
UiNode* BuildTree(const void* layout);
// Every node of the tree whose callback is one of these is made active again: such a callback hides
// its node's subtree by clearing the active bit, and the tree walk calls it only on active nodes,
// so it would never get the chance to show the node again.
void WakeNodes(UiNode* tree, const UiNodeCallback* callbacks, std::int32_t count);
// The main panel given the content of the cursor's leader: colour, name, last trainer's name and
// face; the second panel shown or hidden; the cup's panels refreshed.
void GiveCursorContent();

} // namespace Game::Castle
