#pragma once

// One GUI frame of a headless context with an overlay canvas on its foreground draw list; counts
// the vertices each draw adds.

#include "port/enhancements/OverlayCanvas.h"

#include "support/HeadlessImGui.h"

namespace KorvaneTest {

class OverlayCanvasProbe {
  public:
    OverlayCanvasProbe() : mGui(ImVec2(640, 480)) {
        ImGui::NewFrame();
        Canvas.drawList = ImGui::GetForegroundDrawList();
        Canvas.font = ImGui::GetFont();
    }
    ~OverlayCanvasProbe() { HeadlessImGui::Render(); }
    OverlayCanvasProbe(const OverlayCanvasProbe&) = delete;
    OverlayCanvasProbe& operator=(const OverlayCanvasProbe&) = delete;

    int Drawn(void (*draw)(Port::Enhancements::OverlayCanvas&)) {
        const int before = Canvas.drawList->VtxBuffer.Size;
        draw(Canvas);
        return Canvas.drawList->VtxBuffer.Size - before;
    }

    Port::Enhancements::OverlayCanvas Canvas;

  private:
    HeadlessImGui mGui;
};

} // namespace KorvaneTest
