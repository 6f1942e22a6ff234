#pragma once

#include "kit/window/gui/Gui.h"

#include <imgui.h>

#include <memory>
#include <string>

namespace Kit {
class IResource;
}

namespace Orro {

// The render window's GUI host: the GUI host with named textures uploaded to the rendering API, so
// tool windows can show pictures of resources.
class Orro3dGui : public Kit::Gui {
  public:
    using Kit::Gui::Gui;

    virtual void UnloadTexture(const std::string& name) = 0;
    // Uploads the texture resource under the name, tinted.
    virtual void LoadGuiTexture(const std::string& name, const std::shared_ptr<Kit::IResource>& texture,
                                const ImVec4& tint) = 0;
    // Null when nothing is registered under the name.
    virtual ImTextureID GetTextureByName(const std::string& name) = 0;
};

} // namespace Orro
