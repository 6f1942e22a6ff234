#pragma once

// What the memory screen and the seed entry windows draw with each frame.

#include <imgui.h>

namespace Port::Enhancements {

// The foreground draw list, the font and the game's 640 x 480 frame mapped onto the viewport.
struct OverlayCanvas {
    ImDrawList* drawList = nullptr;
    ImFont* font = nullptr;
    float scale = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float alpha = 1.0f;

    ImVec2 Map(float x, float y) const { return ImVec2(originX + x * scale, originY + y * scale); }
};

// The windows' contents, drawn when their snapshot is fresh.
void DrawMemoryScreenOverlay(OverlayCanvas& canvas);
void DrawSeedEntryOverlay(OverlayCanvas& canvas);

void ForgetWindowsCreatedForTests();

} // namespace Port::Enhancements
