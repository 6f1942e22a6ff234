/*
 * Runs a console window inside whole ImGui frames and checks the probe's own members against the
 * windows and IDs that ImGui ends up with. The fixture hands its probe to the host before
 * initialisation, and the tests share it with the host from then on. Input goes in through ImGui's
 * event queue or the harness's keys, a frame consumes it, and the test then reads the result.
 * Focus, clicks, popups and measured sizes lag by a frame or more, so the number of frames between
 * a step and its check matters.
 */
#include "../TestWindows.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/debug/Console.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using KorvaneTest::ConsoleWindowProbe;
using KorvaneTest::GuiHarness;

namespace {

// The console window in a headless GUI host, shown, with frames driven by injected input.
class ConsoleWindowFrame : public testing::Test {
  protected:
    // The variable and the probe are in place before Init, so the host takes this window instead
    // of making its own. The one frame afterwards submits "Console" to ImGui; until then
    // Find("Console") is null and InputId cannot be computed.
    void SetUp() override {
        harness.ConsoleVariables->SetInteger("gConsoleEnabled", 1);
        harness.Gui->AddGuiWindow(window);
        harness.Init();
        harness.Frame();
    }

    // Null until a window of that name has been submitted once. ImGui keeps the entry when the
    // window is no longer drawn, which is why tests read Active to learn whether it shows.
    static ImGuiWindow* Find(const char* name) { return ImGui::FindWindowByName(name); }

    // The child window whose name contains the text, such as the lines region.
    static ImGuiWindow* FindChild(const char* part) {
        // ImGui builds a child's name from its parent's name, its label and a hash, so an exact
        // lookup by label would miss it. The first match in ImGui's window list wins.
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
            if (std::strstr(w->Name, part) != nullptr && (w->Flags & ImGuiWindowFlags_ChildWindow) != 0) {
                return w;
            }
        }
        return nullptr;
    }

    // The ID is a hash of the label seeded with the window's ID. It can be computed even in frames
    // where the input is not drawn, but "Console" has to exist.
    ImGuiID InputId() const { return Find("Console")->GetID("##CMDInput"); }
    bool InputIsActive() const { return ImGui::GetActiveID() == InputId(); }

    // Gives the command input the keyboard, as a click into it would.
    void FocusInput() {
        // ImGui only stores this request; the input becomes active when it is submitted in a
        // following frame. Checking without running frames would still see the old active item.
        ImGui::ActivateItemByID(InputId());
        harness.Frame();
        harness.Frame();
    }

    // A press and, in a frame of its own, the release: the library takes one change of a key a frame.
    void Press(ImGuiKey key) {
        harness.Frame({key});
        harness.Frame();
    }

    // The characters reach whichever text field is active, so focus has to come first. Calls add
    // up: "se" and then "t" leave "set" in the line.
    void Type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        harness.Frame();
    }

    // Reads up to the first null character, so unused space in the buffer never reaches the
    // comparison.
    std::string Input() const { return window->mInputText.data(); }

    // Takes screen coordinates and three frames: move, press, release. The move has its own frame
    // so that ImGui already knows what lies under the mouse when the button goes down.
    void Click(ImVec2 at, ImGuiMouseButton button = ImGuiMouseButton_Left) {
        ImGuiIO& io = ImGui::GetIO();
        io.AddMousePosEvent(at.x, at.y);
        harness.Frame();
        io.AddMouseButtonEvent(button, true);
        harness.Frame();
        io.AddMouseButtonEvent(button, false);
        harness.Frame();
    }

    // The middle of row `index` of the lines list.
    static ImVec2 Row(int index) {
        // The region must have been drawn before a row can be located. With a 13 pixel font and a
        // vertical cell padding of 2, a row is 17 pixels high, so row 1 is aimed at 1.5 * 17 =
        // 25.5 pixels below the start. CursorStartPos already includes the scroll offset.
        const ImGuiWindow* lines = FindChild("ScrollingRegion");
        const float height = ImGui::GetFontSize() + 2.0f * ImGui::GetStyle().CellPadding.y;
        return ImVec2(lines->DC.CursorStartPos.x + 20.0f,
                      lines->DC.CursorStartPos.y + (static_cast<float>(index) + 0.5f) * height);
    }

    GuiHarness harness;
    std::shared_ptr<ConsoleWindowProbe> window = std::make_shared<ConsoleWindowProbe>();
};

} // namespace

TEST_F(ConsoleWindowFrame, IsTheHostsConsoleWindowAndShows) {
    // Comparing the pointers shows that the host kept the fixture's object and did not replace it
    // with one of its own.
    EXPECT_EQ(harness.Gui->GetGuiWindow("Console"), window);
    EXPECT_TRUE(window->IsVisible());
    ASSERT_NE(Find("Console"), nullptr);
    EXPECT_TRUE(Find("Console")->Active);

    // Without a window of its own the host makes one, hidden until "gConsoleEnabled" says otherwise.
    GuiHarness plain;
    plain.Init();
    const auto made = std::dynamic_pointer_cast<Kit::ConsoleWindow>(plain.Gui->GetGuiWindow("Console"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsVisible());
    EXPECT_TRUE(plain.Console->HasCommand("bind-toggle"));
}

TEST_F(ConsoleWindowFrame, EnterDispatchesAndClearsTheInput) {
    FocusInput();
    ASSERT_TRUE(InputIsActive());
    Type("get gConsoleEnabled");
    EXPECT_EQ(Input(), "get gConsoleEnabled");
    Press(ImGuiKey_Enter);
    EXPECT_EQ(window->mHistory, std::vector<std::string>{"get gConsoleEnabled"});
    EXPECT_EQ(Input(), "");
    // The echo of the command comes before its reply, and both are lines of the same list.
    EXPECT_EQ(window->Lines(),
              (std::vector<std::string>{"2|> get gConsoleEnabled", "2|[KVT] Variable gConsoleEnabled is 1"}));
    harness.Frame();
    EXPECT_TRUE(InputIsActive()) << "the input keeps the keyboard after a submission";

    // A line that starts with a space is not sent, but Enter still clears it.
    Type(" help");
    // "help" is a known command, so the leading space alone accounts for the history staying at
    // one entry.
    Press(ImGuiKey_Enter);
    EXPECT_EQ(window->mHistory.size(), 1u);
    EXPECT_EQ(Input(), "");
}

TEST_F(ConsoleWindowFrame, ArrowsWalkTheHistory) {
    FocusInput();
    Press(ImGuiKey_UpArrow);
    EXPECT_EQ(Input(), "") << "nothing to walk yet";
    // None of these words is a command, yet each is recorded: the history keeps what was
    // dispatched, not what succeeded.
    for (const char* line : {"first", "second", "third"}) {
        window->Dispatch(line);
    }
    Press(ImGuiKey_UpArrow);
    EXPECT_EQ(Input(), "third");
    Press(ImGuiKey_UpArrow);
    EXPECT_EQ(Input(), "second");
    Press(ImGuiKey_UpArrow);
    Press(ImGuiKey_UpArrow);
    EXPECT_EQ(Input(), "first") << "the oldest entry is where it stops";
    // A single Down reaches "second", which shows that the surplus Up before it left the position
    // on "first" and was not counted.
    Press(ImGuiKey_DownArrow);
    EXPECT_EQ(Input(), "second");
    Press(ImGuiKey_DownArrow);
    // The first press returns to "third", the second steps past it to the empty line, where the
    // position is -1.
    Press(ImGuiKey_DownArrow);
    EXPECT_EQ(Input(), "") << "past the newest entry the line is empty";
    EXPECT_EQ(window->mHistoryPosition, -1);
}

TEST_F(ConsoleWindowFrame, TypingShowsTheUsageOfTheFirstMatchingCommand) {
    FocusInput();
    Type("se");
    // "set" contains "se", yet there is no hint for two characters; the third one brings it.
    EXPECT_EQ(window->mHintText, "None");
    Type("t");
    EXPECT_EQ(window->mHintText, "set <varName> <varValue> ");
    // The hint text is ready in the frame that takes the character, while the tooltip is looked
    // for one frame later. "##Tooltip_00" is the name ImGui itself gives its first tooltip window.
    harness.Frame();
    const ImGuiWindow* tooltip = Find("##Tooltip_00");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->Active);
    EXPECT_FLOAT_EQ(tooltip->Pos.x, Find("Console")->Pos.x);

    Type("zzz");
    EXPECT_EQ(window->mHintText, "None") << "no name contains \"setzzz\"";
    harness.Frame();
    // The tooltip window still exists inside ImGui at this point, so the check is on Active and
    // not on null.
    EXPECT_FALSE(Find("##Tooltip_00")->Active);
}

TEST_F(ConsoleWindowFrame, TabOffersTheMatchingCommandsAndKeepsTheFirstListSize) {
    FocusInput();
    Press(ImGuiKey_Tab);
    EXPECT_TRUE(window->mCompletionOpen);
    // An empty line matches every command, and the names come in alphabetical order.
    EXPECT_EQ(window->mCompletions,
              (std::vector<std::string>{"bind", "bind-toggle", "clear", "get", "help", "set", "unbind"}));
    harness.Frame();
    ImGuiWindow* list = Find("##WndAutocomplete");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Size.x, 350.0f);
    // Seven rows of 20 pixels would need 140, so 60 shows that the height is capped at three rows.
    EXPECT_EQ(list->Size.y, 60.0f);
    const ImGuiWindow* console = Find("Console");
    EXPECT_EQ(list->Pos.x, console->Pos.x + 8.0f);
    EXPECT_EQ(list->Pos.y, console->Pos.y + console->Size.y - 1.0f);

    Press(ImGuiKey_Escape);
    EXPECT_FALSE(window->mCompletionOpen);

    // A later, shorter list keeps the first size; picking its entry puts the name into the line.
    FocusInput();
    // Only "unbind" contains "unb"; "bind" and "bind-toggle" do not.
    Type("unb");
    Press(ImGuiKey_Tab);
    EXPECT_EQ(window->mCompletions, std::vector<std::string>{"unbind"});
    harness.Frame();
    // One entry alone would need 20 pixels, but the window keeps the height from its first
    // appearance. The pointer taken earlier still serves because ImGui reuses the same window
    // object for the same name.
    EXPECT_EQ(list->Size.y, 60.0f);
    // With a 13 pixel font this lands 3 + 6.5 + 2 = 11.5 pixels below the top edge, inside the
    // first 20 pixel row.
    Click(ImVec2(list->Pos.x + 40.0f, list->Pos.y + 3.0f + ImGui::GetFontSize() * 0.5f + 2.0f));
    EXPECT_FALSE(window->mCompletionOpen);
    EXPECT_EQ(Input(), "unbind");
    EXPECT_TRUE(window->mHistory.empty()) << "picking sends nothing";
    harness.Frame();
    EXPECT_TRUE(InputIsActive());
}

// The list must not have been opened before in this context, since its first size sticks. With a
// minimum window height of 32 the expected height is 32; with 16 it is 20.
TEST_F(ConsoleWindowFrame, OneMatchMakesTheFirstListOneRowHigh) {
    FocusInput();
    // The match is on any part of a name, not just its start: "-t" occurs only inside
    // "bind-toggle".
    Type("-t");
    Press(ImGuiKey_Tab);
    EXPECT_EQ(window->mCompletions, std::vector<std::string>{"bind-toggle"});
    harness.Frame();
    // One row's 20 pixels, unless the library's smallest window is taller.
    EXPECT_EQ(Find("##WndAutocomplete")->Size.y, std::max(20.0f, ImGui::GetStyle().WindowMinSize.y));

    // Nothing matches: no list.
    FocusInput();
    // No command name contains a "q", so the result is the same whether the letter follows the
    // earlier "-t" or replaces it.
    Type("q");
    Press(ImGuiKey_Tab);
    EXPECT_FALSE(window->mCompletionOpen);
}

TEST_F(ConsoleWindowFrame, ClicksSelectRowsAndTheContextMenuCopiesOne) {
    for (const char* text : {"zero", "one", "two"}) {
        window->PrintInfo("%s", text);
    }
    harness.Frame();
    Click(Row(1));
    EXPECT_EQ(window->mSelectedLine, 1);

    // Ctrl-clicking two unselected rows selects both; clicking one of them again clears all.
    harness.HoldKey(ImGuiKey_LeftCtrl, true);
    // Row 1 is still selected from the plain click, but it does not join the extra selection: the
    // result is {0, 2}, and mSelectedLine is the row clicked last.
    Click(Row(0));
    Click(Row(2));
    EXPECT_EQ(window->mSelectedLine, 2);
    EXPECT_EQ(window->mExtraSelection, (std::vector<std::int32_t>{0, 2}));
    harness.HoldKey(ImGuiKey_LeftCtrl, false);
    // Ctrl is up again, yet the click selects nothing, because row 0 is already part of the extra
    // selection.
    Click(Row(0));
    EXPECT_EQ(window->mSelectedLine, -1);
    EXPECT_TRUE(window->mExtraSelection.empty());

    // With the lines focused the arrows move the selection, within the list.
    Click(Row(1));
    // Row 2 is the last of three, so the first Down moves from 1 to 2, the second stays there, and
    // Up returns to 1.
    Press(ImGuiKey_DownArrow);
    EXPECT_EQ(window->mSelectedLine, 2);
    Press(ImGuiKey_DownArrow);
    EXPECT_EQ(window->mSelectedLine, 2);
    Press(ImGuiKey_UpArrow);
    EXPECT_EQ(window->mSelectedLine, 1);

    // Emptied first, so that a leftover clipboard text cannot pass for the copied row.
    ImGui::SetClipboardText("");
    Click(Row(1), ImGuiMouseButton_Right);
    // With the AnyPopupId flag ImGui ignores the name and asks whether any popup is open at this
    // level.
    ASSERT_TRUE(ImGui::IsPopupOpen("Context Menu", ImGuiPopupFlags_AnyPopupId));
    // The stack entry gets its window only once the popup has been submitted, hence the null check
    // before its position is used.
    const ImGuiWindow* popup = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
    ASSERT_NE(popup, nullptr);
    const ImVec2 copyItem(popup->Pos.x + 20.0f,
                          popup->Pos.y + ImGui::GetStyle().WindowPadding.y + ImGui::GetFontSize() * 0.5f);
    Click(copyItem);
    EXPECT_STREQ(ImGui::GetClipboardText(), "one");
    EXPECT_EQ(window->mSelectedLine, -1);

    // Without a selection the item copies nothing.
    ImGui::SetClipboardText("kept");
    // The copy above reset the selection to -1, so this popup opens with nothing selected. It
    // opens at the same mouse position as before, which is why copyItem still hits the entry.
    Click(Row(1), ImGuiMouseButton_Right);
    Click(copyItem);
    EXPECT_STREQ(ImGui::GetClipboardText(), "kept");
}

TEST_F(ConsoleWindowFrame, TheFilterAndTheLevelDecideWhichLinesShow) {
    for (const char* text : {"alpha", "beta", "alphabet"}) {
        window->PrintInfo("%s", text);
    }
    harness.Frame();
    // ImGui works out ContentSize at the start of a frame from what the previous one drew, so the
    // rows need one frame to be drawn and another to be measured.
    harness.Frame();
    const float all = FindChild("ScrollingRegion")->ContentSize.y;
    ImGui::ActivateItemByID(Find("Console")->GetID("##input"));
    harness.Frame();
    Type("alpha");
    EXPECT_EQ(window->mFilterText, "alpha");
    harness.Frame();
    const float filtered = FindChild("ScrollingRegion")->ContentSize.y;
    // "alpha" and "alphabet" contain the filter text and "beta" does not, so two of three rows
    // remain: 51 pixels would become 34.
    EXPECT_NEAR(filtered, all * 2.0f / 3.0f, 1.0f);

    // The "Logs" channel shows only with "gSinkEnabled"; it has a level and no input line.
    window->Print("Logs", 1, "debug line");
    window->Print("Logs", 4, "error line");
    window->mChannel = "Logs";
    harness.Frame();
    EXPECT_EQ(window->mChannel, "Console") << "forced back without the setting";

    harness.ConsoleVariables->SetInteger("gSinkEnabled", 1);
    window->mChannel = "Logs";
    // Of the levels 1 and 4, a minimum of 3 leaves only "error line"; the minimum of 0 further
    // down lets both through and doubles the height.
    window->mMinLevel = 3;
    // Neither log line contains "alpha", so the filter left from above is emptied before rows are
    // counted.
    window->mFilterText.clear();
    harness.Frame();
    EXPECT_EQ(window->mChannel, "Logs");
    EXPECT_EQ(window->mMinLevel, 3);
    harness.Frame();
    const float oneRow = FindChild("ScrollingRegion")->ContentSize.y;
    window->mMinLevel = 0;
    harness.Frame();
    harness.Frame();
    EXPECT_NEAR(FindChild("ScrollingRegion")->ContentSize.y, oneRow * 2.0f, 1.0f);
    // The request names an input that is not being submitted, so nothing ever picks it up and the
    // ID does not become active.
    ImGui::ActivateItemByID(InputId());
    harness.Frame();
    harness.Frame();
    EXPECT_FALSE(InputIsActive()) << "no input line outside the console channel";

    window->mChannel = "Console";
    harness.Frame();
    EXPECT_EQ(window->mMinLevel, 0);
}

TEST_F(ConsoleWindowFrame, BoundKeysFireEveryFrameWithRepeat) {
    window->Dispatch("bind F5 set gX 1");
    window->Dispatch("bind-toggle F6 gT");
    // Binding goes through Dispatch and leaves its own history and output, which would otherwise
    // mix with the fired lines.
    window->mHistory.clear();
    window->ClearLogs();

    harness.Frame({ImGuiKey_F5});
    // The bound words are put back together with a space after each, hence the trailing one.
    // Toggle lines are built without it.
    EXPECT_EQ(window->mHistory, std::vector<std::string>{"set gX 1 "});
    EXPECT_EQ(harness.ConsoleVariables->GetInteger("gX", 0), 1);
    EXPECT_EQ(window->Lines(), (std::vector<std::string>{"2|> set gX 1 ", "2|[KVT] Command Success!"}));

    // A toggle flips between 1 and 0, whether the window is shown or not.
    window->mHistory.clear();
    window->Hide();
    // gT has not been set yet and counts as off, so the first press sends 1 and the second 0.
    Press(ImGuiKey_F6);
    Press(ImGuiKey_F6);
    EXPECT_EQ(window->mHistory, (std::vector<std::string>{"set gT 1", "set gT 0"}));
    // The fallback of -1 tells a variable that was set to 0 from one that was never set.
    EXPECT_EQ(harness.ConsoleVariables->GetInteger("gT", -1), 0);

    // Held down, a key repeats at the library's rate.
    window->mHistory.clear();
    harness.HoldKey(ImGuiKey_F5, true);
    for (int frame = 0; frame < 60; ++frame) {
        harness.Frame();
    }
    harness.HoldKey(ImGuiKey_F5, false);
    harness.Frame();
    const ImGuiIO& io = ImGui::GetIO();
    // The key goes down in the first of 60 frames, so the last one sees it held for 59/60 s. With
    // a delay of 0.275 and a rate of 0.05 that gives 1 + int(0.708 / 0.05) = 15 firings; the
    // tolerance of 1 absorbs rounding at the frame borders.
    const int expected = 1 + static_cast<int>((59.0f / 60.0f - io.KeyRepeatDelay) / io.KeyRepeatRate);
    EXPECT_NEAR(static_cast<int>(window->mHistory.size()), expected, 1);
}

TEST_F(ConsoleWindowFrame, FiredLinesChangeTheBindingsOnlyForTheNextFrame) {
    window->Dispatch("bind F5 unbind F6");
    window->Dispatch("bind F6 get gX");
    window->Dispatch("bind-toggle F5 gT");
    window->mHistory.clear();
    harness.Frame({ImGuiKey_F5, ImGuiKey_F6});
    // F5's line removes F6's binding first, yet F6 still fires in this frame. The toggle comes
    // last although it shares F5, so plain bindings run before toggles.
    EXPECT_EQ(window->mHistory, (std::vector<std::string>{"unbind F6 ", "get gX ", "set gT 1"}));
    harness.Frame();
    // The frame before this released both keys, so this is a new press of F6; the count staying at
    // 3 shows that its binding is gone.
    Press(ImGuiKey_F6);
    EXPECT_EQ(window->mHistory.size(), 3u);
}
