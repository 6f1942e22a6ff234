#pragma once

// What the front-end screens do with their UI layouts: build a layout's tree in an arena of what the
// heap has left (shrunk to fit after), and bind a named node's callback.

#include "game/graphics/UiNodes.h"

#include <cstdint>

namespace Game::FrontEnd {

// The tree of the layout, shown; null when the layout or the room for it is missing.
UiNode* BuildTree(std::int32_t layout);
// The callback gets event 0 at once; nothing when the tree or the node is missing.
void BindNode(UiNode* tree, std::uint32_t name, UiNodeCallback callback, std::uint64_t value);

} // namespace Game::FrontEnd
