/*
 * Checks how a GUI window ties its visibility to a console variable and when its content is drawn.
 * The fixture's AddTools puts a RecordingWindow named Tools into the harness's host, and Stored
 * reads the variable back. A change of visibility travels from the window to the variable and
 * raises a save request on the host, which writes the settings file when the frame ends. The
 * shared log shows which hooks ran, and a window's Action runs code inside the open library
 * window.
 */
#include "kit/window/gui/GuiWindow.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/window/gui/Gui.h"

#include "support/GuiHarness.h"
#include "TestWindows.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GuiHarness;
using KorvaneTest::RecordingWindow;

constexpr const char* kVariable = "gToolsOpen";

class GuiWindowTest : public ::testing::Test {
  protected:
    // Adding the window also initialises it, and that is when the variable is read, so a stored
    // value has to be set before this call.
    std::shared_ptr<RecordingWindow> AddTools(bool visible, const std::string& variable = kVariable,
                                              ImVec2 size = ImVec2(-1.0f, -1.0f)) {
        auto tools = std::make_shared<RecordingWindow>(mLog, variable, visible, "Tools", size);
        mHarness.Gui->AddGuiWindow(tools);
        return tools;
    }
    // An empty result means that the variable does not exist, which the tests need to tell apart
    // from a stored 0.
    std::optional<int> Stored() const {
        if (auto variable = mHarness.ConsoleVariables->Get(kVariable)) {
            return variable->IntegerValue;
        }
        return std::nullopt;
    }
    bool SettingsFileExists() const { return std::filesystem::exists(mHarness.Dir / "korvane.cfg.json"); }

    // The log is declared before the harness and so destroyed after it; the windows held by the
    // harness keep a reference to it.
    std::vector<std::string> mLog;
    GuiHarness mHarness;
};

} // namespace

TEST_F(GuiWindowTest, TheVariableDecidesTheVisibilityAtInit) {
    struct Row {
        std::optional<int> stored;
        bool constructedVisible;
        bool expected;
        std::optional<int> storedAfter;
    };
    // A stored value beats the one given to the constructor, which counts only when nothing is
    // stored. Any non-zero value opens the window and is rewritten as 1, as with 7; a stored 0
    // keeps it closed and the variable is removed, as closed is stored by absence.
    const Row rows[] = {
        {{}, false, false, {}}, {{}, true, true, 1},  {1, false, true, 1},
        {7, false, true, 1},    {0, true, false, {}}, {0, false, false, {}},
    };
    for (const Row& row : rows) {
        // The rows share one fixture, so variable and window of the row before are cleared; a
        // Tools window still in the table would make the host refuse the new one.
        mHarness.ConsoleVariables->ClearVariable(kVariable);
        if (row.stored) {
            mHarness.ConsoleVariables->SetInteger(kVariable, *row.stored);
        }
        auto tools = std::make_shared<RecordingWindow>(mLog, kVariable, row.constructedVisible, "Tools");
        mHarness.Gui->RemoveGuiWindow("Tools");
        mHarness.Gui->AddGuiWindow(tools);
        EXPECT_EQ(tools->IsVisible(), row.expected);
        EXPECT_EQ(Stored(), row.storedAfter);
    }
}

TEST_F(GuiWindowTest, ReferencesComeFromTheContextUnlessGiven) {
    auto tools = AddTools(false);
    EXPECT_EQ(tools->GetWindow(), mHarness.Window);

    // A window given no console variables and no Context keeps its state in memory.
    auto loose = std::make_shared<RecordingWindow>(mLog, kVariable, false, "Loose");
    // Init is called directly and not through the host, which would have given the window its
    // Context.
    loose->Init(nlohmann::json::object());
    loose->Show();
    EXPECT_EQ(loose->GetWindow(), nullptr);
    // The window uses the same variable name as Tools, yet showing it leaves the shared variables
    // untouched.
    EXPECT_FALSE(Stored().has_value());
}

TEST_F(GuiWindowTest, OpeningStoresOneClosingRemovesTheVariableAndChangesAskForOneSave) {
    mHarness.Init();
    auto tools = AddTools(false);
    EXPECT_FALSE(mHarness.Gui->IsConsoleVariableSaveRequested());
    tools->Hide(); // no change
    EXPECT_FALSE(mHarness.Gui->IsConsoleVariableSaveRequested());

    tools->Show();
    EXPECT_EQ(Stored(), 1);
    EXPECT_TRUE(mHarness.Gui->IsConsoleVariableSaveRequested());
    // This is the second of three changes before the frame; they share one request and end in one
    // write.
    tools->ToggleVisibility();
    EXPECT_FALSE(Stored().has_value());
    tools->SetVisibility(true);
    EXPECT_FALSE(SettingsFileExists()); // nothing is written before the frame ends
    mHarness.Frame();
    EXPECT_FALSE(mHarness.Gui->IsConsoleVariableSaveRequested());
    ASSERT_TRUE(SettingsFileExists());
    EXPECT_NE(mHarness.Dir.Read("korvane.cfg.json").find(kVariable), std::string::npos);

    // Frames without changes write nothing.
    std::filesystem::remove(mHarness.Dir / "korvane.cfg.json");
    // The window is already open, so this is no change. The file was removed just before so that
    // any write would be noticed.
    tools->Show();
    mHarness.Frame();
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(GuiWindowTest, AnEmptyVariableNameKeepsTheVisibilityInMemory) {
    auto tools = AddTools(true, "");
    EXPECT_TRUE(tools->IsVisible());
    tools->Hide();
    tools->Show();
    EXPECT_FALSE(mHarness.Gui->IsConsoleVariableSaveRequested());
    EXPECT_EQ(mHarness.ConsoleVariables->Get(""), nullptr);
}

TEST_F(GuiWindowTest, AHiddenWindowBeginsNothingAndACollapsedOneDrawsNothing) {
    mHarness.Init();
    auto tools = AddTools(false);
    mLog.clear();
    mHarness.Frame();
    EXPECT_EQ(mLog, std::vector<std::string>{"Tools update"});
    // ImGui creates a window at its first Begin, so a null result proves that Begin was never
    // called for the hidden one.
    EXPECT_EQ(ImGui::FindWindowByName("Tools"), nullptr);

    tools->Show();
    mLog.clear();
    mHarness.Frame();
    EXPECT_EQ(mLog, (std::vector<std::string>{"Tools update", "Tools draw"}));
    ImGui::SetWindowCollapsed("Tools", true);
    mLog.clear();
    mHarness.Frame();
    EXPECT_EQ(mLog, std::vector<std::string>{"Tools update"});
    // The collapsed window was begun and exists; only its DrawElement was left out.
    EXPECT_NE(ImGui::FindWindowByName("Tools"), nullptr);
}

TEST_F(GuiWindowTest, APresetSizeAppliesOnlyToAWindowTheLayoutDoesNotKnow) {
    mHarness.Init();
    auto sized = AddTools(true, kVariable, ImVec2(420.0f, 260.0f));
    auto free = std::make_shared<RecordingWindow>(mLog, "", true, "Free");
    mHarness.Gui->AddGuiWindow(free);
    mHarness.Frame();
    EXPECT_EQ(ImGui::FindWindowByName("Tools")->Size.x, 420.0f);
    EXPECT_EQ(ImGui::FindWindowByName("Tools")->Size.y, 260.0f);
    EXPECT_NE(ImGui::FindWindowByName("Free")->Size.x, 420.0f);

    // This stands for a size chosen by the user: the preset must not be applied again in the next
    // frame, so 300 stays and does not jump back to 420.
    ImGui::SetWindowSize("Tools", ImVec2(300.0f, 200.0f));
    mHarness.Frame();
    EXPECT_EQ(ImGui::FindWindowByName("Tools")->Size.x, 300.0f);
}

TEST_F(GuiWindowTest, ClosingInsideTheFramePersistsAtOnce) {
    mHarness.Init();
    auto tools = AddTools(true);
    // Opening without a stored value writes the variable, so a frame is run first to settle any
    // request from that.
    mHarness.Frame();
    EXPECT_FALSE(mHarness.Gui->IsConsoleVariableSaveRequested());
    // As the title bar's close button does: the flag is cleared inside the window.
    tools->Action = [](RecordingWindow& window) { window.mIsVisible = false; };
    // The window's content is drawn inside StartFrame, and the cleared flag is noticed there,
    // before EndFrame could save.
    mHarness.Gui->StartFrame();
    EXPECT_FALSE(Stored().has_value());
    EXPECT_TRUE(mHarness.Gui->IsConsoleVariableSaveRequested());
    mHarness.Gui->EndFrame();
}

TEST_F(GuiWindowTest, FramedGroupsNestAndGiveBackTheirSpace) {
    mHarness.Init();
    auto tools = AddTools(true, kVariable, ImVec2(400.0f, 300.0f));
    float workRightBefore = 0.0f;
    float workRightInside = 0.0f;
    float workRightAfter = 0.0f;
    ImVec2 outerMin;
    ImVec2 outerMax;
    float frameHeight = 0.0f;
    tools->Action = [&](RecordingWindow& window) {
        ImGuiWindow* current = ImGui::GetCurrentWindow();
        // The groups measure with no frame padding: one line of text.
        frameHeight = ImGui::GetFontSize();
        // WorkRect is the area in which widgets are laid out; a group moves its right edge inwards
        // and must put it back when it ends.
        workRightBefore = current->WorkRect.Max.x;
        window.BeginFramedGroup("Outer");
        window.BeginFramedGroup("Inner", ImVec2(120.0f, 0.0f));
        workRightInside = current->WorkRect.Max.x;
        ImGui::TextUnformatted("content");
        window.EndFramedGroup();
        // The 80 is a lower bound for the height of the outer group. After the call the group is
        // ImGui's last item, so the two calls below return its frame.
        window.EndFramedGroup(80.0f);
        outerMin = ImGui::GetItemRectMin();
        outerMax = ImGui::GetItemRectMax();
        workRightAfter = current->WorkRect.Max.x;
    };
    mHarness.Frame();
    // The second frame overwrites the captured values, so the checks see a layout that had a frame
    // to settle.
    mHarness.Frame();
    // At a font size of 13, for example, each level takes 6.5 from the right edge, 13 in all.
    EXPECT_FLOAT_EQ(workRightInside, workRightBefore - frameHeight); // two levels, half a frame each
    EXPECT_FLOAT_EQ(workRightAfter, workRightBefore);
    EXPECT_GE(outerMax.y - outerMin.y, 80.0f);
    EXPECT_GT(mHarness.Gui->RenderedVertices, 0);
}
