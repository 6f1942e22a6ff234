#pragma once

// The three enhancement overlay windows and what they share: the 640 x 480 frame they lay their
// content out in, the fitted text, the box text and the game font's glyphs of the summary bars.

#include <imgui.h>

#include <cstdint>
#include <memory>

namespace Kit {
class GuiWindow;
}

namespace Orro {
class GfxRenderingAPI;
}

extern "C" {
// Draws the text at (x, y) at `size`; a text wider than a positive `limit` shrinks to fit, but not
// below 0.7 of `size`, and is clipped to (x, y - size)..(x + limit, y + 2 size). Empty: nothing.
void Enh_DrawFittedText(ImDrawList* drawList, ImFont* font, const char* text, ImU32 colour, float x, float y,
                        float size, float limit);
// The text in a box of that height and width at (x, y) through SummaryBars_FitMode: as it is,
// with narrowed spaces, shrunk or scrolling; clipped to the box and centred in its height.
void SummaryBars_DrawBoxText(ImDrawList* drawList, ImFont* font, const char* text, ImU32 colour, float x, float y,
                             float boxHeight, float boxWidth);
}

namespace Port::Enhancements {

// The game's 640 x 480 frame inside the GUI's main viewport: (x, y) of that frame is drawn at
// (originX + x scale, originY + y scale). Not valid for a viewport without area.
struct OverlayFrame {
    bool valid = false;
    float scale = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;
};
OverlayFrame OverlayFrameFor(ImVec2 viewportPos, ImVec2 viewportSize, bool wide);

// A cached glyph of the game's font: `texture` is null when the code has none.
struct GlyphEntry {
    std::uint8_t tried = 0;
    ImTextureID texture = ImTextureID{};
    float aspect = 0.0f;
};
// The glyph of a game character code, decoded once from the ROM image's font block; null without
// a renderer (tried again later) or for a code the block does not hold.
const GlyphEntry* SummaryBars_GetGlyph(std::uint8_t code);

// The windows, each once; `CreateWindows` adds them to the GUI host.
std::shared_ptr<Kit::GuiWindow> CreateSummaryBarsWindow();
std::shared_ptr<Kit::GuiWindow> CreateMemoryScreenWindow();
std::shared_ptr<Kit::GuiWindow> CreateSeedEntryWindow();

// What the summary bars draw with: the rendering API and a maker of 960 x 160 frame buffers. By
// default both come from the game window's interpreter; tests give their own (null api: none).
using FrameBufferMaker = std::int32_t (*)();
void SetSummaryBarsRendererForTests(Orro::GfxRenderingAPI* api, FrameBufferMaker makeFrameBuffer);
// Forgets the glyph cache, the window creation flag and the test renderer (tests only).
void ResetOverlayWindowsForTests();

} // namespace Port::Enhancements
