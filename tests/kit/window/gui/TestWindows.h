#pragma once

#include "kit/window/gui/GuiWindow.h"
#include "kit/window/gui/IConsoleWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {

// A GUI window that notes its hooks ("<name> init", "<name> update", "<name> draw") in a shared
// log and runs an optional action inside its library window.
class RecordingWindow : public Kit::GuiWindow {
  public:
    RecordingWindow(std::vector<std::string>& log, const std::string& visibilityVariable, bool visible,
                    const std::string& name, ImVec2 size = ImVec2(-1.0f, -1.0f))
        : GuiWindow(nullptr, nullptr, visibilityVariable, visible, name, size, ImGuiWindowFlags_None),
          mLog(log) {}

    void DrawElement() override {
        mLog.push_back(GetName() + " draw");
        if (Action) {
            Action(*this);
        }
    }
    void UpdateElement() override { mLog.push_back(GetName() + " update"); }

    using GuiWindow::mIsVisible;
    std::function<void(RecordingWindow&)> Action;

  protected:
    void OnInit(const nlohmann::json& initJson) override {
        GuiWindow::OnInit(initJson);
        mLog.push_back(GetName() + " init");
    }

  private:
    std::vector<std::string>& mLog;
};

// Stands for the command console's window: notes the lines it is asked to run.
class LineRecordingConsole : public RecordingWindow, public Kit::IConsoleWindow {
  public:
    explicit LineRecordingConsole(std::vector<std::string>& log)
        : RecordingWindow(log, "", false, "Console") {}
    void RunCommandLine(const std::string& commandLine) override { Lines.push_back(commandLine); }
    std::vector<std::string> Lines;
};

} // namespace KorvaneTest
