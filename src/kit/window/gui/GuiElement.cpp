/*
 * Keeps one visibility flag for a component: Show, Hide and ToggleVisibility all change it through
 * SetVisibility, while Update hands straight on to UpdateElement for the element's own work.
 */
#include "kit/window/gui/GuiElement.h"

namespace Kit {

GuiElement::GuiElement(const std::string& name, bool visible) : Component(name), mIsVisible(visible) {}

GuiElement::GuiElement(const std::string& name) : GuiElement(name, false) {}

GuiElement::~GuiElement() = default;

void GuiElement::SetVisibility(bool visible) {
    mIsVisible = visible;
}

void GuiElement::Show() {
    SetVisibility(true);
}

void GuiElement::Hide() {
    SetVisibility(false);
}

void GuiElement::ToggleVisibility() {
    SetVisibility(!IsVisible());
}

void GuiElement::Update() {
    UpdateElement();
}

} // namespace Kit
