// Building and binding the front-end screens' layout trees.

#include "FrontEndTrees.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/graphics/AssetSet.h"

#include <algorithm>

namespace Game::FrontEnd {

// Builds a screen's UI tree from a numbered layout and binds callbacks to its named nodes. The
// arena first takes all the free heap, as the tree's size is unknown until it is built, and is
// then shrunk, so nothing else should allocate in between.
UiNode* BuildTree(std::int32_t number) {
    const void* layout = UiLayout_Get(number);
    if (layout == nullptr) {
        return nullptr;
    }
    UiLayout_Prepare(layout, nullptr);
    // A negative count would become a huge unsigned size, hence the floor of 0.
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(std::max(Heap_GetFreeBytes(), 0)), 0);
    if (arena == nullptr) {
        return nullptr;
    }
    UiNode* tree = UiNode_BuildTree(arena, layout);
    Arena_ShrinkToFit(arena);
    if (tree != nullptr) {
        tree->flags |= UI_NODE_ACTIVE | UI_NODE_SHOWN;
    }
    return tree;
}

void BindNode(UiNode* tree, std::uint32_t name, UiNodeCallback callback, std::uint64_t value) {
    UiNode* node = tree != nullptr ? UiNode_FindByName(tree, name) : nullptr;
    if (node != nullptr) {
        UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback), value);
    }
}

} // namespace Game::FrontEnd
