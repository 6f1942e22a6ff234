/*
 * Runs the game overlay inside a headless GUI and checks both what it stores and what it really
 * draws. Most tests build a fixture, initialise its harness and advance whole frames, and a GUI
 * subclass makes the overlay draw in each frame. The drawing is read back from the vertices of the
 * overlay's GUI window, where texts are told apart by vertex colour alone, so the alpha of a text
 * also tells how far its lifetime has run. Dependency checks, window flags and font loading are
 * covered as well, partly through captured log lines.
 */
#include "kit/window/gui/GameOverlay.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/ResourceManager.h"
#include "kit/window/MouseStateManager.h"

#include "support/GuiHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceFiles.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GuiHarness;
using KorvaneTest::LogCapture;

// Draws the overlay at the start of the game view, as the render GUI does.
class OverlayGui : public KorvaneTest::HeadlessGui {
  public:
    // The base call comes first, so the overlay draws into a game view that has already begun.
    void BeginGameView() override {
        HeadlessGui::BeginGameView();
        GetGameOverlay()->DrawFrame();
    }
};

// The constructor leaves Harness.Init() to the test, so a test can still change the GUI before it
// starts, as the stacking test does with DisplaySize.
struct OverlayFixture {
    OverlayFixture() : Harness(nullptr, std::make_shared<OverlayGui>()) {}

    Kit::GameOverlay& Overlay() { return *Harness.Gui->GetGameOverlay(); }

    GuiHarness Harness;
};

// The vertices of one colour in a draw list: what one text in one colour covers.
struct TextRun {
    // The limits start reversed, so the first vertex replaces both of them. A run without vertices
    // would keep Min above Max.
    ImVec2 Min{FLT_MAX, FLT_MAX};
    ImVec2 Max{-FLT_MAX, -FLT_MAX};
    int Vertices = 0;
};

// Indexing the map creates a run the first time a colour appears. Texts that share a colour merge
// into one run, so a test that wants to measure them apart must give them different alphas.
std::map<ImU32, TextRun> RunsByColour(const ImDrawList& list) {
    std::map<ImU32, TextRun> runs;
    for (const ImDrawVert& vertex : list.VtxBuffer) {
        TextRun& run = runs[vertex.col];
        run.Min = ImMin(run.Min, vertex.pos);
        run.Max = ImMax(run.Max, vertex.pos);
        ++run.Vertices;
    }
    return runs;
}

// What the overlay drew in the last frame.
std::map<ImU32, TextRun> OverlayRuns() {
    // A window that has not been created yet and a window that drew nothing both give an empty
    // map, so an empty result says nothing about whether the window exists.
    const ImGuiWindow* window = ImGui::FindWindowByName("GameOverlay");
    return window != nullptr ? RunsByColour(*window->DrawList) : std::map<ImU32, TextRun>{};
}

// The text colour at an alpha, as the GUI library turns it into bytes.
ImU32 White(float alpha) {
    // Packing rounds the alpha to a byte: 0.95 becomes 242 and 0.975 becomes 249. Those two stay
    // different map keys, while tiny float errors from counting a lifetime down normally
    // disappear.
    return ImGui::ColorConvertFloat4ToU32(ImVec4(1.0f, 1.0f, 1.0f, alpha));
}

ImU32 Black(float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(0.0f, 0.0f, 0.0f, alpha));
}

// Where a text was placed, from the area its glyphs cover in the default font.
ImVec2 TextOrigin(const TextRun& run, const std::string& text) {
    // The glyph offsets hold for the default font at its own size, so the result is right only for
    // text drawn that way.
    ImFont* font = ImGui::GetDefaultFont();
    ImFontBaked* baked = font->GetFontBaked(font->LegacySize);
    float left = 0.0f;
    float top = FLT_MAX;
    bool first = true;
    // The text is read byte by byte, so it must be plain ASCII.
    for (const char c : text) {
        const ImFontGlyph* glyph = baked->FindGlyph(static_cast<ImWchar>(c));
        if (glyph == nullptr || !glyph->Visible) {
            continue;
        }
        // Glyphs advance to the right, so the first visible one sets the left edge of the run. The
        // top edge can come from any glyph, which is why the smallest Y0 of them all is kept.
        if (first) {
            left = glyph->X0;
            first = false;
        }
        top = std::min(top, glyph->Y0);
    }
    return ImVec2(run.Min.x - left, run.Min.y - top);
}

// A visible glyph is drawn as one quad of 4 vertices and a space as none. "Short one" has 8
// visible glyphs and so must give 32 vertices.
int VisibleGlyphs(const std::string& text) {
    int count = 0;
    for (const char c : text) {
        count += c != ' ' ? 1 : 0;
    }
    return count;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// A frame draws first and shortens the lifetime afterwards, so frame 0 still shows full alpha.
// With a step of 0.05, frame 5 shows 1 - 5 * 0.05 = 0.75, frame 19 is the last visible one at
// 0.05, and frame 20 draws nothing.
TEST(GameOverlay, ANotificationFadesOutOverItsFramesAndGoesAfterTheNextPost) {
    OverlayFixture fixture;
    fixture.Harness.Init();
    // One unit of lifetime is 20 drawn frames.
    fixture.Overlay().PostNotification(1.0f, true, "Saved");
    struct Row {
        int frame;
        std::optional<float> alpha;
    };
    const Row rows[] = {{0, 1.0f},   {1, 0.95f},         {5, 0.75f},        {15, 0.25f},
                        {19, 0.05f}, {20, std::nullopt}, {25, std::nullopt}};
    // The counter lives across the rows, so time runs forward only once: after row 1, row 5 draws
    // frames 2 to 5. The rows must therefore stay in ascending order.
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        for (; frame <= row.frame; ++frame) {
            fixture.Harness.Frame();
        }
        const std::map<ImU32, TextRun> runs = OverlayRuns();
        if (row.alpha) {
            // Two colours are the text and its shadow, both at the same alpha.
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_EQ(runs.count(White(*row.alpha)), 1u);
            EXPECT_EQ(runs.count(Black(*row.alpha)), 1u);
        } else {
            EXPECT_TRUE(runs.empty());
        }
    }
    // Expired, yet kept until a frame after something new was posted.
    EXPECT_EQ(fixture.Overlay().GetEntries().size(), 1u);
    fixture.Overlay().PostNotification(1.0f, true, "Loaded");
    EXPECT_EQ(fixture.Overlay().GetEntries().size(), 2u);
    fixture.Harness.Frame();
    // The size is asserted, not just expected, because the next line dereferences begin().
    ASSERT_EQ(fixture.Overlay().GetEntries().size(), 1u);
    EXPECT_EQ(fixture.Overlay().GetEntries().begin()->second.Text, "Loaded");
    fixture.Overlay().RemoveAllNotifications();
    EXPECT_TRUE(fixture.Overlay().GetEntries().empty());
}

TEST(GameOverlay, NotificationsStackUpFromTheBottomRightCornerWithAShadow) {
    OverlayFixture fixture;
    fixture.Harness.Gui->DisplaySize = ImVec2(800.0f, 600.0f);
    fixture.Harness.Init();
    // Lifetimes of 1 and 2 fade at different rates, so after one frame each has a colour of its own.
    fixture.Overlay().PostNotification(1.0f, true, "Short one");
    fixture.Overlay().PostNotification(2.0f, true, "A longer notification");
    fixture.Harness.Frame();
    // The first frame draws both texts at alpha 1, where their vertices would merge into one run.
    // The second draws them at 1 - 0.05 / 1 = 0.95 and 1 - 0.05 / 2 = 0.975, which separates them.
    fixture.Harness.Frame();
    struct Row {
        const char* text;
        float alpha;
    };
    const Row rows[] = {{"Short one", 0.95f}, {"A longer notification", 0.975f}};
    std::set<float> tops;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::map<ImU32, TextRun> runs = OverlayRuns();
        ASSERT_EQ(runs.count(White(row.alpha)), 1u);
        ASSERT_EQ(runs.count(Black(row.alpha)), 1u);
        const TextRun& text = runs.at(White(row.alpha));
        const TextRun& shadow = runs.at(Black(row.alpha));
        // The exact count shows that the run holds this whole text and nothing else; only then
        // does its area lead to the right origin.
        EXPECT_EQ(text.Vertices, 4 * VisibleGlyphs(row.text));
        EXPECT_EQ(shadow.Min.x, text.Min.x + 1.0f);
        EXPECT_EQ(shadow.Min.y, text.Min.y + 1.0f);
        const ImVec2 origin = TextOrigin(text, row.text);
        const float width = fixture.Overlay().MeasureText(row.text).x;
        // The measured width has to be a whole number of pixels. The origin, at 800 - width - 40,
        // then falls on a whole pixel too and can be compared exactly.
        EXPECT_EQ(width, static_cast<float>(static_cast<int>(width)));
        EXPECT_EQ(origin.x, 800.0f - width - 40.0f);
        tops.insert(origin.y);
    }
    // Which one is lower is not defined.
    EXPECT_EQ(tops, (std::set<float>{600.0f - 40.0f, 600.0f - 70.0f}));
}

TEST(GameOverlay, TextIsKeptAsFormattedCutTo1023BytesAndDrawnUnchanged) {
    OverlayFixture fixture;
    fixture.Harness.Init();
    struct Row {
        std::string text;
        std::string expected;
    };
    // The percent sign of the first row is passed as an argument to "%s", so it must come through
    // untouched. The second row loses 977 of its 2000 bytes.
    const Row rows[] = {
        {"100% done", "100% done"},
        {std::string(2000, 'x'), std::string(1023, 'x')},
    };
    for (const Row& row : rows) {
        // The trace is shortened so that a failure does not print over a thousand letters.
        SCOPED_TRACE(row.expected.substr(0, 20));
        fixture.Overlay().RemoveAllNotifications();
        fixture.Overlay().PostNotification(1.0f, false, "%s", row.text.c_str());
        ASSERT_EQ(fixture.Overlay().GetEntries().size(), 1u);
        const Kit::GameOverlay::Entry& entry = fixture.Overlay().GetEntries().begin()->second;
        EXPECT_EQ(entry.Text, row.expected);
        EXPECT_EQ(entry.Kind, Kit::GameOverlay::kNotification);
        EXPECT_EQ(entry.Duration, 1.0f);
        // No frame has run since the post, so nothing has been taken off the lifetime yet.
        EXPECT_EQ(entry.Remaining, 1.0f);
    }
    fixture.Overlay().RemoveAllNotifications();
    // The stored text has 11 visible glyphs and must give 44 vertices. If drawing formatted it a
    // second time, the percent sign would be read as the start of a conversion and the count could
    // change.
    fixture.Overlay().PostNotification(1.0f, true, "%d%% of %s", 50, "the way");
    fixture.Harness.Frame();
    EXPECT_EQ(fixture.Overlay().GetEntries().begin()->second.Text, "50% of the way");
    // Every character is drawn as it stands, none read as a format.
    EXPECT_EQ(OverlayRuns().at(White(1.0f)).Vertices, 4 * VisibleGlyphs("50% of the way"));
}

TEST(GameOverlay, EveryNotificationKeepsItsOwnEntry) {
    OverlayFixture fixture;
    fixture.Harness.Init();
    Kit::GameOverlay& overlay = fixture.Overlay();
    // The same text at once, and posts while the table shrinks: a key made from the number of
    // entries would come round again and replace a notification still shown.
    for (int i = 0; i < 3; ++i) {
        overlay.PostNotification(1.0f, true, "Same text");
    }
    // With a lifetime of a single step this entry is used up by the first frame. The post of
    // "Second" then lets the next frame remove it, which is why key 3 is absent from the expected
    // table.
    overlay.PostNotification(Kit::GameOverlay::kFrameStep, true, "Gone after one frame");
    overlay.PostNotification(1.0f, true, "First");
    fixture.Harness.Frame();
    overlay.PostNotification(1.0f, true, "Second");
    fixture.Harness.Frame();
    overlay.PostNotification(1.0f, true, "Third");
    // Keys count the posts of this overlay, so every post has a key of its own, in posting order;
    // the one that ended has taken its key with it.
    std::map<std::string, std::string> texts;
    // Copying into an ordered map makes the comparison independent of the order in which the
    // overlay's table is walked.
    for (const auto& [key, entry] : overlay.GetEntries()) {
        texts.emplace(key, entry.Text);
    }
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"NotificationID:0", "Same text"},
                                                         {"NotificationID:1", "Same text"},
                                                         {"NotificationID:2", "Same text"},
                                                         {"NotificationID:4", "First"},
                                                         {"NotificationID:5", "Second"},
                                                         {"NotificationID:6", "Third"}}));
    // This is the third frame. The first four surviving posts have been through two earlier ones
    // and stand at 0.9, "Second" is at 0.95 and "Third" at 1, so the colour picks out just those
    // four: 4 * (3 * 8 + 5) = 116 vertices.
    fixture.Harness.Frame();
    EXPECT_EQ(OverlayRuns().at(White(0.9f)).Vertices,
              4 * (3 * VisibleGlyphs("Same text") + VisibleGlyphs("First")));
}

TEST(GameOverlay, InitNeedsTheResourceManagerTheConsoleVariablesAndTheWindow) {
    // Declared first and so destroyed last, the directory outlives the manager that has an archive
    // inside it.
    KorvaneTest::TempDir dir;
    KorvaneTest::ScopedEnv home("KIT_HOME", dir.Path().string());
    auto config = std::make_shared<Kit::Config>("None", nullptr);
    auto consoleVariables = std::make_shared<Kit::ConsoleVariable>(config);
    std::filesystem::create_directories(dir / "archive");
    auto manager = std::make_shared<Kit::ResourceManager>(nullptr);
    manager->Init({{"archivePaths", {(dir / "archive").string()}}});
    auto window = std::make_shared<KorvaneTest::FakeWindow>(config);
    struct Row {
        std::shared_ptr<Kit::ResourceManager> resourceManager;
        std::shared_ptr<Kit::ConsoleVariable> consoleVariables;
        std::shared_ptr<Kit::Window> window;
        const char* message;
    };
    // Each row spoils one dependency and keeps the others valid, so the message can only come from
    // that one. The second row passes a manager that exists but was never initialised, which has a
    // message of its own.
    const Row rows[] = {
        {nullptr, consoleVariables, window,
         "Component 'GameOverlay' requires dependency 'ResourceManager' to exist before use"},
        {std::make_shared<Kit::ResourceManager>(nullptr), consoleVariables, window,
         "Component 'GameOverlay' requires dependency 'ResourceManager' to be initialized before use"},
        {manager, nullptr, window,
         "Component 'GameOverlay' requires dependency 'ConsoleVariable' to exist before use"},
        {manager, consoleVariables, nullptr,
         "Component 'GameOverlay' requires dependency 'Window' to exist before use"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        auto overlay = std::make_shared<Kit::GameOverlay>(nullptr, row.resourceManager, row.consoleVariables,
                                                          row.window);
        // A try block is used because the message text is compared. If Init returns normally,
        // ADD_FAILURE reports it.
        try {
            overlay->Init(nlohmann::json::object());
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_FALSE(overlay->IsInitialized());
    }

    // The window is only referred to: one that is gone counts as missing.
    auto overlay = std::make_shared<Kit::GameOverlay>(nullptr, manager, consoleVariables,
                                                      std::make_shared<KorvaneTest::FakeWindow>(config));
    // The only owner of that window was the temporary argument, which is gone by the time Init
    // runs.
    EXPECT_THROW(overlay->Init(nlohmann::json::object()), std::runtime_error);

    LogCapture log;
    overlay = std::make_shared<Kit::GameOverlay>(nullptr, manager, consoleVariables, window);
    overlay->Init(nlohmann::json::object());
    EXPECT_TRUE(overlay->IsInitialized());
    // Init also registers the font type with the manager's loader, which LoadFont relies on later.
    EXPECT_EQ(manager->GetResourceLoader()->GetResourceType("Font"), Kit::kResourceTypeFont);
    // This drops the last owner, so the destructor runs while the log is still being captured.
    overlay.reset();
    EXPECT_TRUE(log.HasLine("trace", "destruct game overlay")) << log.Text();
    EXPECT_TRUE(log.Contains("GameOverlay.cpp")) << log.Text();
}

TEST(GameOverlay, TheWindowIdIsFoundOnceAndTheWindowNeverTakesTheMouse) {
    OverlayFixture fixture;
    fixture.Harness.Init();
    // The id stays 0 until a first frame has created the window.
    EXPECT_EQ(fixture.Overlay().GetWindowId(), 0u);
    fixture.Harness.Frame();
    const ImGuiWindow* window = ImGui::FindWindowByName("GameOverlay");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fixture.Overlay().GetWindowId(), window->ID);
    // Masking compares just the overlay's own flags, so further flags set by the GUI library do
    // not matter.
    EXPECT_EQ(window->Flags & Kit::GameOverlay::kWindowFlags, Kit::GameOverlay::kWindowFlags);
    // It covers the main viewport.
    EXPECT_EQ(window->Pos.x, 0.0f);
    EXPECT_EQ(window->Pos.y, 0.0f);
    EXPECT_EQ(window->Size.x, 1280.0f);
    EXPECT_EQ(window->Size.y, 720.0f);

    // The GUI host hands the mouse back to its windows after a capture, but not to the overlay.
    fixture.Harness.Window->mMouseCaptured = true;
    // One frame sees the capture and the frames after it see the release, so the host goes through
    // both changes before the flags are read again.
    fixture.Harness.Frame();
    fixture.Harness.Window->mMouseCaptured = false;
    fixture.Harness.Frame();
    fixture.Harness.Frame();
    EXPECT_NE(window->Flags & ImGuiWindowFlags_NoMouseInputs, 0);
    EXPECT_EQ(fixture.Overlay().GetWindowId(), window->ID);
}

TEST(GameOverlay, FontsAreLoadedSelectedAndMeasured) {
    OverlayFixture fixture;
    fixture.Harness.Init();
    const std::shared_ptr<Kit::ArchiveManager> archives =
        fixture.Harness.ResourceManager->GetArchiveManager();
    // Writes into the first archive. A failed ASSERT_TRUE leaves this lambda but not the test,
    // which then runs on with the failure recorded.
    const auto add = [&](const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(archives->WriteFile(archives->GetArchives()->front(), path, KorvaneTest::Bytes(bytes)));
    };
    add("fonts/icons.ttf", ReadFile(KORVANE_TEST_FONT));
    add("fonts/empty.ttf", "");
    add("fonts/garbage.ttf", std::string(4096, '\x5A'));
    // A font's signature and nothing behind it.
    add("fonts/tiny.ttf", std::string("\x00\x01\x00\x00", 4) + std::string(60, '\0'));
    // Crafted files whose counts and offsets send the font parser past the end of the bytes.
    const auto craft = [](std::string head) {
        head.resize(200, '\0');
        return head;
    };
    add("fonts/tablecount.ttf", craft(std::string("\x00\x01\x00\x00\xFF\xFF", 6)));
    add("fonts/collection.ttc",
        craft(std::string("ttcf\x00\x01\x00\x00\x00\x00\x00\x01\x7F\xFF\xFF\xF0", 16)));
    std::string farTables("\x00\x01\x00\x00\x00\x06", 6);
    farTables.resize(12, '\0');
    // Each round adds 16 bytes, a 4-byte tag and 12 more, so the six tags bring the 12-byte start
    // to 108 before it is padded to 200.
    for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca"}) {
        farTables += std::string(tag, 4) + std::string("\0\0\0\0\x10\x00\x00\x00\x00\x00\x00\x04", 12);
    }
    add("fonts/fartables.ttf", craft(farTables));
    Kit::GameOverlay& overlay = fixture.Overlay();

    // "Default" needs no font of that name.
    EXPECT_EQ(overlay.GetCurrentFont(), "Default");
    // No text still measures as one empty line: width 0 and the height of the current font.
    EXPECT_EQ(overlay.MeasureText(nullptr).y, ImGui::GetDefaultFont()->LegacySize);
    EXPECT_EQ(overlay.MeasureText(nullptr).x, 0.0f);
    // With true as third argument, measuring stops at "##", the GUI library's mark for the hidden
    // part of a label. With false the whole string counts and comes out wider.
    EXPECT_EQ(overlay.MeasureTextRange("Save##menu", nullptr, true, -1.0f).x, overlay.MeasureText("Save").x);
    EXPECT_GT(overlay.MeasureTextRange("Save##menu", nullptr, false, -1.0f).x, overlay.MeasureText("Save").x);

    // Files that are missing or no fonts leave the overlay as it was.
    for (const char* path : {"fonts/missing.ttf", "fonts/empty.ttf", "fonts/garbage.ttf", "fonts/tiny.ttf",
                             "fonts/tablecount.ttf", "fonts/collection.ttc", "fonts/fartables.ttf"}) {
        SCOPED_TRACE(path);
        // A new capture for each path keeps the error lines of one file from satisfying the check
        // of the next.
        LogCapture log;
        overlay.LoadFont("Broken", std::string(path), 20.0f);
        EXPECT_TRUE(log.HasLine("error", "Failed to load font: Broken")) << log.Text();
        // The name must not have been registered by the failed load, so selecting it fails too and
        // the current font stays.
        overlay.SetCurrentFont("Broken");
        EXPECT_TRUE(log.HasLine("error", "Failed to set current font: Broken")) << log.Text();
        EXPECT_EQ(overlay.GetCurrentFont(), "Default");
    }
    fixture.Harness.Frame();
    // Failed selections must not ask for the settings to be saved; the successful one below must.
    EXPECT_FALSE(fixture.Harness.Gui->IsConsoleVariableSaveRequested());

    overlay.LoadFont("Icons", Kit::ResourceIdentifier(std::string("fonts/icons.ttf")), 26.0f);
    overlay.SetCurrentFont("Icons");
    EXPECT_EQ(overlay.GetCurrentFont(), "Icons");
    // The selection is written to a console variable as well, and a save is requested so that it
    // lasts.
    EXPECT_STREQ(fixture.Harness.ConsoleVariables->GetString("gOverlayFont", ""), "Icons");
    EXPECT_TRUE(fixture.Harness.Gui->IsConsoleVariableSaveRequested());
    EXPECT_EQ(overlay.MeasureText(nullptr).y, 26.0f);
    // The new font draws the notifications.
    overlay.PostNotification(1.0f, true, "\xef\x80\x93");
    fixture.Harness.Frame();
    const TextRun icon = OverlayRuns().at(White(1.0f));
    EXPECT_EQ(icon.Vertices, 4);
    EXPECT_GT(icon.Max.y - icon.Min.y, ImGui::GetDefaultFont()->LegacySize);
}
