#pragma once

#include "kit/window/gui/ConsoleWindow.h"
#include "kit/window/gui/GuiWindow.h"

#include <functional>
#include <memory>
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

// The command console's window with its state open to the tests. Console variables, window and
// console come from the Context unless given.
class ConsoleWindowProbe : public Kit::ConsoleWindow {
  public:
    explicit ConsoleWindowProbe(std::shared_ptr<Kit::ConsoleVariable> variables = nullptr,
                                std::shared_ptr<Kit::Console> console = nullptr)
        : ConsoleWindow(std::move(variables), nullptr, std::move(console), "gConsoleEnabled", "Console",
                        ImVec2(520.0f, 600.0f), ImGuiWindowFlags_NoFocusOnAppearing) {}

    // The lines of a channel as "<level>|<text>".
    std::vector<std::string> Lines(const std::string& channel = "Console") const {
        std::vector<std::string> lines;
        if (const auto found = mLines.find(channel); found != mLines.end()) {
            for (const Kit::ConsoleLine& line : found->second) {
                lines.push_back(std::to_string(line.Level) + "|" + line.Text);
            }
        }
        return lines;
    }

    using ConsoleWindow::mChannel;
    using ConsoleWindow::mCompletionOpen;
    using ConsoleWindow::mCompletions;
    using ConsoleWindow::mExtraSelection;
    using ConsoleWindow::mFilterText;
    using ConsoleWindow::mHintText;
    using ConsoleWindow::mHistory;
    using ConsoleWindow::mHistoryPosition;
    using ConsoleWindow::mInputText;
    using ConsoleWindow::mIsVisible;
    using ConsoleWindow::mKeyCommands;
    using ConsoleWindow::mKeyToggles;
    using ConsoleWindow::mLines;
    using ConsoleWindow::mMinLevel;
    using ConsoleWindow::mSelectedLine;
};

} // namespace KorvaneTest
