#pragma once

#include "kit/core/Component.h"

#include <string>

namespace Kit {

// Something the GUI host draws each frame: a component with a visibility flag and the per-frame
// hooks. The host calls Update and then Draw every frame, hidden elements included.
class GuiElement : public Component {
  public:
    GuiElement(const std::string& name, bool visible);
    // Starts hidden.
    explicit GuiElement(const std::string& name);
    ~GuiElement() override;

    virtual void Draw() = 0;
    virtual void DrawElement() = 0;
    virtual void UpdateElement() = 0;
    virtual void SetVisibility(bool visible);

    void Show();
    void Hide();
    void ToggleVisibility();
    bool IsVisible() const { return mIsVisible; }
    void Update();

  protected:
    bool mIsVisible;
};

} // namespace Kit
