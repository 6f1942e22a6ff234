#pragma once

// What the menu's node callbacks share: showing and hiding, finding and binding nodes by their
// four-character names, loaded images and colour words.

#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include <cstdint>

namespace MainMenuDetail {

inline void SetShown(UiNode* node, bool shown) {
    node->flags =
        static_cast<std::uint16_t>(shown ? node->flags | UI_NODE_SHOWN : node->flags & ~UI_NODE_SHOWN);
}

// Null for a null tree or a name it lacks.
inline UiNode* FindNode(UiNode* tree, const char* name) {
    return tree != nullptr ? UiNode_FindByName(tree, UI_NAME(name[0], name[1], name[2], name[3])) : nullptr;
}

// A missing node binds nothing.
inline void BindNode(UiNode* tree, const char* name, UiNodeCallback callback, std::uint64_t value) {
    if (UiNode* node = FindNode(tree, name)) {
        UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback), value);
    }
}

// The image when its group is loaded and it has pixels, else null.
inline const ImageRecord* LoadedImage(std::int32_t group, std::int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    return image != nullptr && image->width > 0 && image->height > 0 ? image : nullptr;
}

// R in the most significant byte.
inline std::uint64_t RgbaWord(const std::uint8_t* rgb, std::int32_t a) {
    return static_cast<std::uint64_t>(rgb[0]) << 24 | static_cast<std::uint64_t>(rgb[1]) << 16 |
           static_cast<std::uint64_t>(rgb[2]) << 8 | static_cast<std::uint8_t>(a);
}

} // namespace MainMenuDetail
