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
    // The closed panel's hint at the frame's bottom right: a dark box around the text.
    void Hint(const char* text) const {
        const float w = Width(text, 14.0f);
        Box(608.0f - w, 452.0f, 620.0f, 474.0f, IM_COL32(0, 0, 0, 160), 4.0f);
        Text(text, 614.0f - w, 455.0f, 14.0f, IM_COL32(255, 255, 255, 255));
    }
    // The panel as it grows: `fraction` of its width and height about its centre.
    void GrowingPanel(float fraction, float width, float height, float centreX, float centreY) const {
        const float w = fraction * width / 2.0f;
        const float h = fraction * height / 2.0f;
        Box(centreX - w, centreY - h, centreX + w, centreY + h, IM_COL32(8, 12, 24, 240), 6.0f);
    }
};

// The windows' contents, drawn when their snapshot is fresh.
void DrawMemoryScreenOverlay(OverlayCanvas& canvas);
void DrawSeedEntryOverlay(OverlayCanvas& canvas);

void ForgetWindowsCreatedForTests();

} // namespace Port::Enhancements
