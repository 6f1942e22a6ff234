#pragma once

#include "kit/window/gui/GuiWindow.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class Console;
class ConsoleVariable;
class Window;

// One stored line; levels are the logger's (0 trace to 6 off).
struct ConsoleLine {
    std::string Text;
    std::int32_t Level = 2;
};

// The GUI window of the command console: coloured lines per channel with a filter, a level and a
// channel selector, an input line with history, Tab completion and a usage hint, the built-in
// commands and the key bindings. Every submitted or bound line runs through Dispatch, which prints
// the outcome into the "Console" channel. Main thread only.
class ConsoleWindow : public GuiWindow {
  public:
    static constexpr std::size_t kInputSize = 255;

    // Starts hidden. The console variables, the window and the console may be empty: OnInit then
    // takes them from the Context.
    ConsoleWindow(std::shared_ptr<ConsoleVariable> variables, std::shared_ptr<Window> window,
                  std::shared_ptr<Console> console, const std::string& visibilityVariableName,
                  const std::string& name, ImVec2 originalSize, ImGuiWindowFlags windowFlags);
    ~ConsoleWindow() override;

    void DrawElement() override;
    // Fires the key bindings; runs every frame, shown or not.
    void UpdateElement() override;

    // Echoes the line, keeps it in the history, runs it and prints the outcome.
    void Dispatch(const std::string& line);

    // printf-style; always 0. Text that is not a fixed format goes in as the argument of "%s".
    int Append(const std::string& channel, std::int32_t level, const char* format, va_list args);
    int Print(const std::string& channel, std::int32_t level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    int PrintInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int PrintError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Also drop the selection.
    void ClearLogs(const std::string& channel);
    void ClearLogs();
    std::string GetCurrentChannel() const { return mChannel; }
    void ClearBindings();

    // History (Up, Down), completion (Tab), Escape and the usage hint of the input line; always 0.
    int CompletionCallback(ImGuiInputTextCallbackData* data);

  protected:
    // Finds the console and registers the built-in commands with it.
    void OnInit(const nlohmann::json& initJson) override;

    std::int32_t mSelectedLine = -1;
    std::int32_t mHistoryPosition = -1;
    std::vector<std::int32_t> mExtraSelection;
    std::string mFilterText;
    std::string mChannel = "Console";
    bool mCompletionOpen = false;
    std::array<char, kInputSize> mInputText{};
    std::array<char, kInputSize> mFilterInput{};
    std::string mHintText = "None";
    std::int32_t mMinLevel = 0;
    std::map<std::int32_t, std::string> mKeyCommands;
    std::map<std::int32_t, std::string> mKeyToggles;
    std::vector<std::string> mHistory;
    std::vector<std::string> mCompletions;
    std::map<std::string, std::vector<ConsoleLine>> mLines;
    std::vector<std::string> mChannelNames;
    std::vector<std::int32_t> mLevelChoices;
    std::vector<std::array<float, 4>> mLevelColours;
    std::shared_ptr<Console> mConsole;

  private:
    void RegisterCommands();
    void DrawCompletionList(float left, float bottom, bool& submitted);
    void DrawContextMenu();
    void DrawSelectors();
    void DrawLines();
    void DrawInputLine(float windowLeft, float windowBottom, bool& submitted);
    // Dispatches and clears the input unless it is empty or starts with a space.
    void SubmitInput();

    std::int32_t RunSet(const std::vector<std::string>& words, std::string* output);
    std::int32_t RunGet(const std::vector<std::string>& words, std::string* output);
    std::int32_t RunHelp(const std::vector<std::string>& words, std::string* output);
    std::int32_t RunClear(const std::vector<std::string>& words, std::string* output);
    std::int32_t RunBind(const std::vector<std::string>& words, std::string* output);
    std::int32_t RunUnbind(const std::vector<std::string>& words, std::string* output);
    std::int32_t RunBindToggle(const std::vector<std::string>& words, std::string* output);
};

} // namespace Kit
