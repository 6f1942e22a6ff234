#pragma once

// What the memory screen and the seed entry windows draw with each frame.

#include "port/enhancements/OverlayWindows.h"

#include <imgui.h>

#include <cfloat>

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

    // In frame units: a filled box, a text's width at a size, and a text with a width limit.
    void Box(float x0, float y0, float x1, float y1, ImU32 colour, float radius) const {
        drawList->AddRectFilled(Map(x0, y0), Map(x1, y1), colour, radius * scale);
    }
    float Width(const char* text, float size) const {
        return font->CalcTextSizeA(size * scale, FLT_MAX, 0.0f, text).x / scale;
    }
    void Text(const char* text, float x, float y, float size, ImU32 colour, float limit = 0.0f) const {
        const ImVec2 at = Map(x, y);
        Enh_DrawFittedText(drawList, font, text, colour, at.x, at.y, size * scale, limit * scale);
    }
};

// The windows' contents, drawn when their snapshot is fresh.
void DrawMemoryScreenOverlay(OverlayCanvas& canvas);
void DrawSeedEntryOverlay(OverlayCanvas& canvas);

void ForgetWindowsCreatedForTests();

} // namespace Port::Enhancements
