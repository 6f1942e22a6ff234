#pragma once

// The GUI library on its own, without a window or renderer: a context of a fixed display size and
// time step whose font atlas textures are taken as uploaded, so that frames can be built and
// measured anywhere. Header-only. A new one is the current context; MakeCurrent brings one back.

#include <imgui.h>

namespace KorvaneTest {

class HeadlessImGui {
  public:
    explicit HeadlessImGui(ImVec2 displaySize = ImVec2(1060.0f, 560.0f)) {
        mContext = ImGui::CreateContext();
        ImGui::SetCurrentContext(mContext);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = displaySize;
        io.DeltaTime = 1.0f / 60.0f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    }
    ~HeadlessImGui() { ImGui::DestroyContext(mContext); }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    void MakeCurrent() const { ImGui::SetCurrentContext(mContext); }

    // Ends the frame and marks every texture the library asked for as made.
    static void Render() {
        ImGui::Render();
        AcceptTextures();
    }

    static void AcceptTextures() {
        for (ImTextureData* texture : ImGui::GetPlatformIO().Textures) {
            if (texture->Status == ImTextureStatus_WantCreate) {
                texture->SetTexID(static_cast<ImTextureID>(texture->UniqueID));
            }
            if (texture->Status != ImTextureStatus_OK && texture->Status != ImTextureStatus_Destroyed) {
                texture->SetStatus(texture->Status == ImTextureStatus_WantDestroy ? ImTextureStatus_Destroyed
                                                                                  : ImTextureStatus_OK);
            }
        }
    }

  private:
    ImGuiContext* mContext = nullptr;
};

} // namespace KorvaneTest
