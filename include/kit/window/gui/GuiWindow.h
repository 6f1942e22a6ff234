#pragma once

#include "kit/window/gui/GuiElement.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class Window;

// A GUI element drawn as one window of the GUI library, titled and identified by its component
// name. Its open state survives restarts in an integer console variable: an open window stores 1,
// a closed one removes the variable. With an empty variable name the state lives in memory only.
//
// Subclasses implement DrawElement and UpdateElement; one that overrides OnInit calls this class's
// first. One that overrides Draw honours the visible flag itself.
class GuiWindow : public GuiElement {
  public:
    // The console variables and the window may be empty; OnInit then takes them from the Context.
    GuiWindow(std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<Window> window,
              const std::string& visibilityConsoleVariable, bool visible, const std::string& name,
              ImVec2 originalSize, ImGuiWindowFlags windowFlags);
    GuiWindow(const std::string& visibilityConsoleVariable, bool visible, const std::string& name,
              ImVec2 originalSize, ImGuiWindowFlags windowFlags);
    GuiWindow(const std::string& visibilityConsoleVariable, bool visible, const std::string& name,
              ImVec2 originalSize);
    GuiWindow(const std::string& visibilityConsoleVariable, bool visible, const std::string& name);
    GuiWindow(const std::string& visibilityConsoleVariable, const std::string& name, ImVec2 originalSize,
              ImGuiWindowFlags windowFlags);
    GuiWindow(const std::string& visibilityConsoleVariable, const std::string& name, ImVec2 originalSize);
    GuiWindow(const std::string& visibilityConsoleVariable, const std::string& name);
    ~GuiWindow() override;

    // The library window around DrawElement, with a close button bound to the visible flag. A size
    // other than (-1, -1) applies only while the layout file knows nothing of the window.
    void Draw() override;
    void SetVisibility(bool visible) override;

    // Stores the visible flag in the console variable and, when that changes it, asks the GUI host
    // to save the console variables at the end of the frame.
    void WriteVisibilityToConsoleVariable();
    // Empty while the window is gone or before OnInit when none was given.
    std::shared_ptr<Window> GetWindow() const { return mWindow.lock(); }

    // A titled frame around a group of widgets; calls nest and must pair.
    void BeginFramedGroup(const char* title, ImVec2 size = ImVec2(-1.0f, 0.0f));
    void EndFramedGroup(float minHeight = 0.0f);

  protected:
    // Takes missing references from the Context and reads the visibility from its console variable.
    void OnInit(const nlohmann::json& initJson) override;

    std::string mVisibilityConsoleVariable;
    // Title rectangles (min x, min y, max x, max y) of the open framed groups.
    ImVector<ImVec4> mFramedGroupTitles;
    ImVec2 mOriginalSize;
    ImGuiWindowFlags mWindowFlags;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    // Not owned: the window owns the GUI host, which owns this window.
    std::weak_ptr<Window> mWindow;
};

} // namespace Kit
