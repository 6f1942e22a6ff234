#include "kit/window/gui/StatsWindow.h"

#include "kit/log/Log.h"

#include <imgui.h>

namespace Kit {

StatsWindow::~StatsWindow() {
    KIT_LOG_TRACE("destruct stats window");
}

void StatsWindow::DrawElement() {
    const ImGuiIO& io = ImGui::GetIO();
    // The last frame's own time beside the library's averaged rate: a single slow frame shows.
    const float frameTime = io.DeltaTime;
    const float frameRate = io.Framerate;
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::Text("Platform: Linux");
    ImGui::Text("Status: %0.3f ms/frame (%0.1f FPS)", 1000.0f * frameTime, frameRate);
    ImGui::PopStyleColor();
}

} // namespace Kit
