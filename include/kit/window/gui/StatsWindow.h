#pragma once

#include "kit/window/gui/GuiWindow.h"

namespace Kit {

// "Stats": the platform and the time of the last GUI frame.
class StatsWindow : public GuiWindow {
  public:
    using GuiWindow::GuiWindow;
    ~StatsWindow() override;

    void DrawElement() override;
    void UpdateElement() override {}
};

} // namespace Kit
