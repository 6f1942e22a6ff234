// The editor's frame in a real window: what the header and the sections show, saving by click,
// key and pad, the prompt and the picker replacing the page, Escape, and a page that fails.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Gen1Save.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/Requirements.h"

#include "EditorFixtures.h"
#include "EditorWindowHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KorvaneTest::EditorFiles;
using KorvaneTest::EditorWindowHost;
using KorvaneTest::ReadFileBytesOf;
using json = velodra_save::Document;
using Port::SaveEditor;
namespace fs = std::filesystem;

constexpr const char* kLumoSection = "Player 1 \xC2\xB7 Zantrel Morvic";

// A flash save and a first-generation save open in a window.
struct WindowEditor {
    EditorFiles files;
    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    EditorWindowHost host{editor};

    bool Open() {
        std::string error;
        const bool opened =
            editor.Open(files.flash, {{"Player 1", files.morvicSave, files.morvicRom}}, -1, &error);
        EXPECT_TRUE(opened) << error;
        return opened && host.Ok();
    }
    void MakeDirty() {
        state.EditRecord(state.mDoc["teams"][2][4], [](json& r) { r["name"] = "MORVIC"; });
        state.mLumo[0].working["trainer"]["money"] = 2468;
        state.UpdateDirty();
    }
};

std::array<int, 3> Rgb(std::uint32_t rgb) {
    return {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
}

void ExpectColour(const std::array<int, 3>& pixel, std::uint32_t rgb) {
    const std::array<int, 3> want = Rgb(rgb);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pixel[i], want[i], 2) << "channel " << i;
    }
}

TEST(EditorWindow, HeaderAndSectionsShowTheDocuments) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    e.host.Watched = {"Discard",        "Save",
                      "Close",          "Overview",
                      "Options",        "Registered teams  (0)",
                      "Lab boxes  (0)", "Item boxes  (0)",
                      "Saved cup run",  kLumoSection};
    e.host.Frames(2);
    for (const std::string& label : e.host.Watched) {
        EXPECT_TRUE(e.host.Has(label)) << label;
    }
    // The current section takes the controller focus by default and shows in the accent colour.
    EXPECT_EQ(e.host.Defaults, std::vector<std::string>{"Overview"});
    const ImRect overview = e.host.RectOf("Overview");
    ExpectColour(e.host.PixelAt(overview.Min.x + 3, overview.Min.y + 3), 0x23406B);
    ExpectColour(e.host.PixelAt(e.host.RectOf("Options").Min.x + 3, e.host.RectOf("Options").Min.y + 3),
                 0x2A313C);
    // The panel's fill shows through the empty page.
    ExpectColour(e.host.PixelAt(EditorWindowHost::kPanelMax.x - 30, EditorWindowHost::kPanelMax.y - 14),
                 0x1A1F27);

    // The header's buttons sit at W - (3 x 84 + 16) from the panel's inner edge, whatever the name.
    const float discardX = EditorWindowHost::kPanelMin.x + 12 + (1028 - 24) - (3 * 84 + 16);
    EXPECT_NEAR(e.host.RectOf("Discard").Min.x, discardX, 1.0f);
    e.state.mFileLabel = std::string(60, 'N') + ".flash";
    e.host.Frame();
    EXPECT_NEAR(e.host.RectOf("Discard").Min.x, discardX, 1.0f);

    // A change shows as a green Save, a Lumetta edit as the "*" of its section.
    e.MakeDirty();
    e.host.Watched.push_back(std::string(kLumoSection) + "  (*)");
    e.host.Frame();
    const ImRect save = e.host.RectOf("Save");
    ExpectColour(e.host.PixelAt(save.Min.x + 3, save.Min.y + 3), 0x2EA043);
    EXPECT_TRUE(e.host.Has(std::string(kLumoSection) + "  (*)"));

    // Choosing a section shows its page from its top and moves the focus.
    const int resets = e.host.FocusResets;
    e.host.Click("Options");
    EXPECT_EQ(e.state.mPage, "options");
    EXPECT_EQ(e.state.mScrollReset, "");
    EXPECT_EQ(e.host.FocusResets, resets + 1);
}

// Where the letters of one colour lie in the editor's header row (above `below`): the extent of
// their glyphs in the draw list of the editor's own window, where nothing else in that row is
// lettered in the status colours (the buttons are only filled with them). Empty when there is none.
ImRect HeaderLetters(std::uint32_t rgb, float below) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImU32 colour = IM_COL32(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
    const ImVec2 white = g.DrawListSharedData.TexUvWhitePixel;
    ImRect extent(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const ImGuiWindow* window : g.Windows) {
        const std::string name = window->Name;
        const std::size_t at = name.find("/save-editor_");
        if (at == std::string::npos || name.find('/', at + 1) != std::string::npos) {
            continue;
        }
        for (const ImDrawVert& vertex : window->DrawList->VtxBuffer) {
            const bool lettered = vertex.uv.x != white.x || vertex.uv.y != white.y;
            if (vertex.col == colour && lettered && vertex.pos.y < below) {
                extent.Add(vertex.pos);
            }
        }
    }
    return extent;
}

// At the launcher's size a long status (the tower's quick action) or file name ends before Discard,
// and the status keeps its room beside a long file name.
TEST(EditorWindow, TheFileNameAndStatusEndBeforeTheHeaderButtons) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    e.host.Watched = {"Discard", "LUMO Tower: fastest speed"};
    e.host.Click("LUMO Tower: fastest speed");
    e.host.Frame();
    ASSERT_EQ(e.state.mToast.rfind("The LUMO Tower now runs at its fastest speed", 0), 0u) << e.state.mToast;
    const ImRect discard = e.host.RectOf("Discard");
    const ImRect toast = HeaderLetters(0x2EA043, discard.Max.y);
    ASSERT_LT(toast.Min.x, toast.Max.x) << "the toast is shown";
    EXPECT_LE(toast.Max.x, discard.Min.x);

    e.state.mToast.clear();
    e.state.mFileLabel = std::string(120, 'N') + ".flash";
    e.host.CaptureText = true;
    e.host.Frame();
    EXPECT_TRUE(e.host.Shows("Unsaved changes")) << "whole";
    const ImRect file = HeaderLetters(0x8B95A3, discard.Max.y);
    const ImRect unsaved = HeaderLetters(0xD29922, discard.Max.y);
    ASSERT_LT(unsaved.Min.x, unsaved.Max.x) << "\"Unsaved changes\" is shown";
    EXPECT_LT(file.Max.x, unsaved.Min.x);
    EXPECT_LE(unsaved.Max.x, discard.Min.x);
}

TEST(EditorWindow, SizesFollowTheScaleAndTheLargeControls) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    e.host.Watched = {"Save", "Overview"};
    const struct {
        float scale;
        bool large;
        float buttonWidth, rowHeight, sectionWidth;
    } cases[] = {{1.0f, false, 84, 24, 170}, {1.5f, false, 126, 36, 255}, {1.0f, true, 110, 38, 192}};
    for (const auto& c : cases) {
        e.host.Host.scale = c.scale;
        e.host.Host.largeControls = c.large;
        e.host.Frames(2);
        EXPECT_NEAR(e.host.RectOf("Save").GetWidth(), c.buttonWidth, 0.5f) << c.scale << " " << c.large;
        EXPECT_NEAR(e.host.RectOf("Save").GetHeight(), c.rowHeight, 0.5f) << c.scale << " " << c.large;
        EXPECT_NEAR(e.host.RectOf("Overview").GetWidth(), c.sectionWidth, 0.5f) << c.scale << " " << c.large;
    }
}

TEST(EditorWindow, CtrlSWritesWhatWasEditedAndNothingElse) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    const velodra_save::Bytes flashBefore = ReadFileBytesOf(e.files.flash);

    // Clean: nothing to do.
    e.host.PressKey(SDLK_S, SDL_SCANCODE_S, SDL_KMOD_LCTRL);
    EXPECT_FALSE(fs::exists(e.files.flash + ".bak"));
    EXPECT_EQ(e.state.mToast, "");

    // While a text box takes the keys, Ctrl+S is typing.
    e.MakeDirty();
    const json flashWanted = e.state.mDoc;
    const json lumoWanted = e.state.mLumo[0].working;
    char text[16] = "";
    e.state.mPageHookForTests = [&text, &e] {
        ImGui::InputText("##note", text, sizeof text);
        e.state.FocusHook();
    };
    e.host.Watched = {"##note"};
    e.host.Click("##note");
    e.host.PressKey(SDLK_S, SDL_SCANCODE_S, SDL_KMOD_LCTRL);
    EXPECT_FALSE(fs::exists(e.files.flash + ".bak"));
    EXPECT_TRUE(e.state.mDirty);
    e.state.mPageHookForTests = nullptr;
    e.host.Frames(2);

    // Super+S as Ctrl+S.
    e.host.PressKey(SDLK_S, SDL_SCANCODE_S, SDL_KMOD_LGUI);
    EXPECT_EQ(e.state.mError, "");
    EXPECT_EQ(e.state.mToast, "Saved korvane.flash and morvic.sav (the previous version is kept as .bak)");
    EXPECT_FALSE(e.state.mDirty);

    // The files decode to the working documents; every record but the edited one keeps its bytes,
    // both copies.
    const velodra_save::Bytes flashAfter = ReadFileBytesOf(e.files.flash);
    EXPECT_EQ(velodra_save::DecodeFlash(flashAfter), flashWanted);
    EXPECT_EQ(velodra_save::zantrel::DecodeGen1Save(
                  velodra_save::zantrel::Gen1Save(ReadFileBytesOf(e.files.morvicSave))),
              lumoWanted);
    for (const velodra_save::FlashRecord& record : velodra_save::FlashLayout()) {
        const std::string path = velodra_save::FlashRecordPath(record);
        for (const std::size_t at : {record.PrimaryAt(), record.BackupAt()}) {
            const bool same =
                std::equal(flashAfter.begin() + static_cast<std::ptrdiff_t>(at),
                           flashAfter.begin() + static_cast<std::ptrdiff_t>(at + record.type->size),
                           flashBefore.begin() + static_cast<std::ptrdiff_t>(at));
            EXPECT_EQ(same, path != "teams/2/4") << path;
        }
    }
    EXPECT_EQ(ReadFileBytesOf(e.files.flash + ".bak"), flashBefore);
}

TEST(EditorWindow, APadConfirmOnSaveActsOnlyWhileThereIsSomethingToSave) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    e.host.Watched = {"Save"};
    e.host.Frame();
    e.host.PadConfirm("Save");
    EXPECT_FALSE(fs::exists(e.files.flash + ".bak"));
    EXPECT_EQ(e.state.mToast, "");

    e.MakeDirty();
    e.host.PadConfirm("Save");
    EXPECT_TRUE(fs::exists(e.files.flash + ".bak"));
    EXPECT_FALSE(e.state.mDirty);
}

TEST(EditorWindow, DiscardAsksFirstAndThePromptBlocksTheFrame) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    e.MakeDirty();
    e.host.Watched = {"Discard", "Save", "Close", "Options", "Cancel"};
    e.host.Click("Discard");
    ASSERT_TRUE(e.state.mPrompt);
    EXPECT_EQ(e.state.mPrompt->message, "Throw away all changes since the last save?");
    e.host.Frame();
    // The prompt's Cancel takes the default focus; its accept button is the second "Discard".
    EXPECT_EQ(e.host.Defaults, std::vector<std::string>{"Cancel"});
    ASSERT_EQ(e.host.Items["Discard"].size(), 2u);

    // Nothing under the prompt reacts: not the sections, not Save by pad or keys, not Close.
    e.host.Click("Options");
    EXPECT_EQ(e.state.mPage, "overview");
    e.host.PadConfirm("Save");
    e.host.PressKey(SDLK_S, SDL_SCANCODE_S, SDL_KMOD_LCTRL);
    e.host.Click("Close");
    EXPECT_FALSE(fs::exists(e.files.flash + ".bak"));
    EXPECT_TRUE(e.state.mDirty);
    EXPECT_TRUE(e.editor.IsOpen());

    e.host.Click("Cancel");
    EXPECT_FALSE(e.state.mPrompt);
    EXPECT_TRUE(e.state.mDirty);

    e.host.Click("Discard");
    e.host.Click("Discard", 1);
    EXPECT_FALSE(e.state.mPrompt);
    EXPECT_FALSE(e.state.mDirty);
    EXPECT_EQ(e.state.mLumo[0].working, e.state.mLumo[0].loaded);
    EXPECT_FALSE(fs::exists(e.files.flash + ".bak"));
}

TEST(EditorWindow, EscapeClosesTheInnermostDialogButNotInLargeControls) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    e.state.mMonDialog.emplace();
    e.state.OpenPicker("Species", {{1, "ONE"}}, -1, [](int) {});
    e.host.Frames(3);
    // The picker's search box has the keys first: the first Escape only leaves it.
    EXPECT_TRUE(ImGui::GetIO().WantTextInput);
    e.host.PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(e.state.mPicker);
    e.host.PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(e.state.mPicker);
    EXPECT_TRUE(e.state.mMonDialog);
    e.host.PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(e.state.mMonDialog);
    EXPECT_TRUE(e.editor.IsOpen());

    // In the large-controls mode the launcher routes its own back input instead.
    e.host.Host.largeControls = true;
    e.state.Confirm("Sure?", "Yes", [] {});
    e.host.PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(e.state.mPrompt);
    e.host.Host.largeControls = false;
    e.host.PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(e.state.mPrompt);

    // With no dialog, Escape asks to close: a clean editor just closes.
    e.host.PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(e.editor.IsOpen());
}

TEST(EditorWindow, ThePickerFiltersItsChoicesAndPicksOne) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    int picked = -1;
    e.state.OpenPicker("Species", {{1, "alpha"}, {2, "BRAVO"}, {3, "CHARLIE"}}, 2,
                       [&picked](int v) { picked = v; });
    e.host.Watched = {"alpha", "BRAVO", "CHARLIE", "Cancel", "##filter"};
    e.host.Frames(3);
    EXPECT_EQ(e.host.Defaults, (std::vector<std::string>{"Cancel", "BRAVO"}));
    for (const char* label : {"alpha", "BRAVO", "CHARLIE"}) {
        EXPECT_TRUE(e.host.Has(label)) << label;
    }
    // Letters typed become capitals and the labels compare upper-cased.
    e.host.Type("al");
    EXPECT_STREQ(e.state.mPicker->filter.data(), "AL");
    EXPECT_TRUE(e.host.Has("alpha"));
    EXPECT_FALSE(e.host.Has("BRAVO"));
    e.host.Type("zz");
    EXPECT_FALSE(e.host.Has("alpha"));
    EXPECT_FALSE(e.host.Has("CHARLIE"));
    for (int i = 0; i < 4; ++i) {
        e.host.PressKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    }
    EXPECT_TRUE(e.host.Has("alpha"));
    EXPECT_TRUE(e.host.Has("CHARLIE"));
    e.host.Type("0123456789012345678901234567890123456789");
    EXPECT_EQ(std::string(e.state.mPicker->filter.data()).size(), 31u);
    for (int i = 0; i < 31; ++i) {
        e.host.PressKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    }

    const int resets = e.host.FocusResets;
    e.host.Click("CHARLIE");
    EXPECT_EQ(picked, 3);
    EXPECT_FALSE(e.state.mPicker);
    EXPECT_EQ(e.host.FocusResets, resets + 1);

    // In the large-controls mode the box is not focused by itself; a pad confirm starts typing.
    e.host.Host.largeControls = true;
    e.state.OpenPicker("Species", {{1, "alpha"}}, -1, [](int) {});
    e.host.Frames(2);
    EXPECT_FALSE(ImGui::GetIO().WantTextInput);
    e.host.PadConfirm("##filter");
    e.host.Frames(2);
    EXPECT_TRUE(ImGui::GetIO().WantTextInput);

    // A current choice far down the list is scrolled into view when the list opens.
    std::vector<SaveEditor::Impl::Choice> many;
    for (int i = 0; i < 300; ++i) {
        many.push_back({i, "#" + std::to_string(i)});
    }
    e.state.OpenPicker("Move", many, 290, [](int) {});
    e.host.Watched = {"#290"};
    e.host.Frames(2);
    const ImRect current = e.host.RectOf("#290");
    EXPECT_GT(current.Min.y, EditorWindowHost::kPanelMin.y);
    EXPECT_LT(current.Max.y, EditorWindowHost::kPanelMax.y);
}

TEST(EditorWindow, ChoiceRowsWrapAndPickerButtonsRunTheirAction) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    const std::vector<std::string> labels = {"Free Battle", "Petit Cup", "Zant Cup"};
    int clicked = -1;
    int actions = 0;
    e.state.mPageHookForTests = [&] {
        // 300 wide each: two fit on the page's line, the third goes below.
        if (const int row = e.state.ChoiceRow("modes", labels, 2, 300.0f); row >= 0) {
            clicked = row;
        }
        e.state.PickerButton(
            "bonus", "None", [&actions] { ++actions; }, 220.0f);
    };
    e.host.Watched = {"Free Battle", "Petit Cup", "Zant Cup", "None  v"};
    e.host.Frame();
    const ImRect first = e.host.RectOf("Free Battle");
    const ImRect second = e.host.RectOf("Petit Cup");
    const ImRect third = e.host.RectOf("Zant Cup");
    EXPECT_EQ(second.Min.y, first.Min.y);
    EXPECT_GT(second.Min.x, first.Max.x);
    EXPECT_GT(third.Min.y, first.Max.y);
    EXPECT_EQ(third.Min.x, first.Min.x);
    EXPECT_NEAR(first.GetWidth(), 300.0f, 0.5f);
    ExpectColour(e.host.PixelAt(third.Min.x + 3, third.Min.y + 3), 0x23406B);
    ExpectColour(e.host.PixelAt(first.Min.x + 3, first.Min.y + 3), 0x2A313C);
    EXPECT_NEAR(e.host.RectOf("None  v").GetWidth(), 220.0f, 0.5f);

    e.host.Click("Petit Cup");
    EXPECT_EQ(clicked, 1);
    e.host.PadConfirm("Free Battle");
    EXPECT_EQ(clicked, 0);
    e.host.Click("None  v");
    e.host.PadConfirm("None  v");
    EXPECT_EQ(actions, 2);
}

TEST(EditorWindow, APageThatThrowsLeavesTheGuiWholeAndShowsTheError) {
    KORVANE_REQUIRE_DISPLAY();
    WindowEditor e;
    ASSERT_TRUE(e.Open()) << e.host.Error();
    int draws = 0;
    e.state.mPageHookForTests = [&draws] {
        if (++draws > 1) {
            return;
        }
        ImGui::PushID("row");
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 0, 0, 255));
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.5f);
        ImGui::BeginDisabled();
        ImGui::BeginChild("inner");
        ImGui::BeginGroup();
        throw std::runtime_error("[json.exception.type_error.302] type must be number, but is null");
    };
    e.host.Watched = {"OK", "Save"};
    e.host.Frames(3);
    EXPECT_EQ(e.state.mError, "[json.exception.type_error.302] type must be number, but is null");
    EXPECT_TRUE(e.host.Has("OK"));
    // The header below is drawn in its own colours again.
    EXPECT_TRUE(e.host.Has("Save"));
    e.host.Click("OK");
    EXPECT_EQ(e.state.mError, "");
    e.host.Frame();
    EXPECT_FALSE(e.host.Has("OK"));
}

} // namespace
