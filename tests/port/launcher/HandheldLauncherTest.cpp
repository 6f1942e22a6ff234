// The handheld layout on a GUI host without platform: its page router and back rules, the home
// screen with its countdown, the language page, the language prompt in both layouts, and the save
// editor's panel with a fake editor. Keys stand in for the pad (arrows, Enter, Escape).

#include "LauncherHarness.h"
#include "TitledGameImage.h"

#include "port/enhancements/Enhancements.h"
#include "port/language/Language.h"
#include "port/launcher/LanguagePrompt.h"
#include "port/Resolution.h"
#include "port/RomCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;

// The editor behind the panel: it records what the launcher lends it and draws two buttons, the
// second marked as the default focus. With a dialog open, a back press closes only the dialog.
class FakeEditor final : public L::EditorLink {
  public:
    bool IsOpen() override { return open; }
    // The focus hook runs right after each button because it acts on the item drawn last.
    // markDefaultFocus() comes before the second button, so the mark lands on that one, and only a
    // true result from the second hook counts as an activation.
    void DrawIn(const Port::SaveEditorHost& host, ImVec2 topLeft, ImVec2 bottomRight) override {
        hosts.push_back(host);
        rects.emplace_back(topLeft, bottomRight);
        ImGui::SetCursorScreenPos(topLeft);
        ImGui::Button("editor first", ImVec2(100.0f, 30.0f));
        host.focusHook();
        host.markDefaultFocus();
        ImGui::Button("editor second", ImVec2(100.0f, 30.0f));
        if (host.focusHook()) {
            ++activations;
        }
    }
    // Every request to open a save fails with a fixed error text, after the slots and the chosen
    // one have been noted.
    bool OpenLumoSave(const std::string& /*flashPath*/, const std::vector<Port::LumoEditorSlot>& slots, int chosen,
                      std::string& error) override {
        opened = slots;
        openedSlot = chosen;
        error = "no such save";
        return false;
    }
    // Returns whether the press was used up. A closed editor returns false and leaves the counter
    // alone, so the launcher can handle back itself; otherwise one press closes either the dialog
    // or the editor, never both.
    bool Back() override {
        if (!open) {
            return false;
        }
        if (dialog) {
            dialog = false;
            // Closing the dialog asks the launcher to place the focus anew through the host it
            // lent last. At least one DrawIn() must have run before, or there is no host to take.
            hosts.back().focusReset();
        } else {
            open = false;
        }
        ++backs;
        return true;
    }

    bool open = false;
    bool dialog = false;
    int backs = 0;
    int activations = 0;
    std::vector<Port::LumoEditorSlot> opened;
    int openedSlot = -1;
    // One entry is added per drawn frame, so back() is the latest frame's host, and a reference to
    // it may dangle once another frame is drawn.
    std::vector<Port::SaveEditorHost> hosts;
    std::vector<std::pair<ImVec2, ImVec2>> rects;
};

// Compares each coordinate with float tolerance. A mismatch is reported but doesn't end the test.
void ExpectPoint(ImVec2 seen, ImVec2 wanted) {
    EXPECT_FLOAT_EQ(seen.x, wanted.x);
    EXPECT_FLOAT_EQ(seen.y, wanted.y);
}

class HandheldLauncher : public KorvaneTest::LauncherFixture {
  protected:
    // The environment members and the editor are constructed before this body runs, so the pointer
    // handed out here already refers to a complete object.
    HandheldLauncher() {
        L::SetHandheldModeForTests(true);
        L::SetEditorForTests(&editor);
        Port::SetAcceptedRomDigestsForTests({});
    }
    // These hooks and the cheats outlive a single test, so each is put back here. The body runs
    // before the members are destroyed, which takes the launcher's editor pointer away while the
    // editor still exists.
    ~HandheldLauncher() override {
        L::SetEditorForTests(nullptr);
        L::SetHandheldModeForTests(std::nullopt);
        L::SetLanguageRomIdentifierForTests(nullptr);
        Port::SetAcceptedRomDigestsForTests({});
        Port::ResetLanguagesForTests();
        Cheats_ClearAll();
    }

    void UseUsableRom() { Settings.rom = Harness.Dir.Write("roms/velodra.z64", KorvaneTest::TitledGameImage()).native(); }
    // The second frame runs without the key. It releases it, so the same key can be pressed again,
    // and lets the page that the press led to be drawn.
    void Press(ImGuiKey key) {
        Harness.Frame({key});
        Harness.Frame();
    }
    int Page() const { return Launcher->mPage; }
    // Counts the focusable items recorded by the last drawn frame, so a frame must run after a
    // change before the number means anything.
    std::size_t Items() const { return Launcher->mNavPrevRects.size(); }

    ScopedEnv mAnyRom{"PORT_ANY_ROM", "1"};
    // std::nullopt keeps the variable unset for the test, so a value in the developer's own shell
    // can't change the result.
    ScopedEnv mNoForce{"PORT_FORCE_LAUNCHER", std::nullopt};
    ScopedEnv mNoTools{"PORT_LAUNCHER_OPEN_TOOLS", std::nullopt};
    // An English locale matches the default text language, so the language prompt has no reason to
    // cover the pages under test.
    ScopedEnv mLocale{"PORT_LOCALE", "en_US"};
    FakeEditor editor;
};

// On the home screen: Files & help, the two switches, the ROM and save buttons, PLAY and six tiles.
constexpr std::size_t kHomeItems = 12;

// ---- The router ------------------------------------------------------------------------------------

TEST_F(HandheldLauncher, TilesOpenTheirPagesAndBackOrTheirDoneReturnsHome) {
    Harness.Frame();
    EXPECT_EQ(Items(), kHomeItems);
    EXPECT_EQ(Launcher->mNavFocus, 3) << "without a usable ROM the focus starts on Load ROM";
    // Coordinates are layout units: two columns at x 600 and 830, three rows 74 apart. The last
    // field says whether the page is tied to one of the four open flags checked below; pages 1 and
    // 11 are not.
    const struct {
        float x;
        float y;
        int page;
        bool OpenLauncherFlag;
    } tiles[] = {
        {600.0f, 266.0f, 1, false}, {830.0f, 266.0f, 2, true},  {600.0f, 340.0f, 5, true},
        {830.0f, 340.0f, 6, true},  {600.0f, 414.0f, 7, true},  {830.0f, 414.0f, 11, false},
    };
    for (const auto& tile : tiles) {
        SCOPED_TRACE(tile.page);
        Click(tile.x, tile.y);
        ASSERT_EQ(Page(), tile.page);
        const bool flags[] = {Launcher->mControlsOpen, Launcher->mGraphicsOpen, Launcher->mSoundOpen,
                              Launcher->mEnhancementsOpen};
        // Summing the flags catches one left up by the previous tile as well as one that was never
        // raised. For page 5 the sum must be 1, for page 11 it must be 0.
        int open = 0;
        for (const bool flag : flags) {
            open += flag ? 1 : 0;
        }
        EXPECT_EQ(open, tile.OpenLauncherFlag ? 1 : 0) << "the page's own flag alone";
        Harness.Frame();
        Press(ImGuiKey_Escape);
        EXPECT_EQ(Page(), 0);
        EXPECT_FALSE(Launcher->mControlsOpen || Launcher->mGraphicsOpen || Launcher->mSoundOpen ||
                     Launcher->mEnhancementsOpen);
    }

    // The Enhancements page's Done closes it: home at the next frame.
    Click(600.0f, 414.0f);
    ASSERT_EQ(Page(), 7);
    // The sums give (883, 84), a point inside the Done button. Done only lowers the page's flag,
    // so the router needs the following frame to notice and go home.
    Click(928.0f - 92.0f + 47.0f, 62.0f + 9.0f + 13.0f);
    Harness.Frame();
    EXPECT_EQ(Page(), 0);

    // Back on the home screen does nothing; numbers without a page draw the home screen.
    Press(ImGuiKey_Escape);
    EXPECT_EQ(Page(), 0);
    // The number is written straight into mPage, past SwitchPage(), to show that drawing itself
    // copes with a value that has no page, negative ones included.
    for (const int page : {4, 12, -3}) {
        Launcher->mPage = page;
        Harness.Frame();
        Harness.Frame();
        EXPECT_EQ(Items(), kHomeItems) << page;
    }
}

TEST_F(HandheldLauncher, ASwitchClearsEveryFlagButFilesAndHelpAndDropsTheFocus) {
    Harness.Frame();
    // Everything the switch has to clear is set first, and the focus is put on a real item, so
    // that each check below can only pass through SwitchPage().
    Launcher->mGraphicsOpen = true;
    Launcher->mCheatsOpen = true;
    Launcher->mFilesHelpOpen = true;
    Launcher->mCheatCodesLoaded = true;
    Launcher->mProgressLoaded = true;
    Launcher->mNavFocus = 4;
    // Page 6 goes with mSoundOpen, so the switch has to raise that flag while lowering the others.
    // It also drops the two loaded marks and sets the focus to -1, meaning none, so the next page
    // can choose its own default.
    Launcher->SwitchPage(6);
    EXPECT_EQ(Page(), 6);
    EXPECT_TRUE(Launcher->mSoundOpen);
    EXPECT_FALSE(Launcher->mGraphicsOpen || Launcher->mCheatsOpen || Launcher->mCheatCodesLoaded ||
                 Launcher->mProgressLoaded);
    EXPECT_TRUE(Launcher->mFilesHelpOpen);
    EXPECT_EQ(Launcher->mNavFocus, -1);

    // A page that closed its own flag goes home; Back clears Files & help too.
    Launcher->mSoundOpen = false;
    Harness.Frame();
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(Launcher->mFilesHelpOpen);
    Launcher->SwitchPage(5);
    Harness.Frame();
    Press(ImGuiKey_Escape);
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(Launcher->mFilesHelpOpen);
}

TEST_F(HandheldLauncher, ACaptureBlocksBackTheBackButtonAndTheToolRow) {
    Harness.Frame();
    Click(830.0f, 266.0f);
    ASSERT_EQ(Page(), 2);
    // An index of 0 or more means the controls page is waiting for input for that entry; -1 means
    // no capture is running.
    Launcher->mCaptureIndex = 0;
    Press(ImGuiKey_Escape);
    EXPECT_EQ(Page(), 2) << "back";
    // That Escape ended the capture on the page; the next one runs on.
    EXPECT_EQ(Launcher->mCaptureIndex, -1);
    // The capture has to be started again, since the Escape above was used up in ending it.
    Launcher->mCaptureIndex = 0;
    Click(90.0f, 468.0f);
    EXPECT_EQ(Page(), 2) << "the Back button";
    Click(870.0f, 23.0f);
    EXPECT_FALSE(Launcher->mFilesHelpOpen) << "Files & help";
    // With the capture over, the very same click on Back works. That shows the refused click above
    // did hit the button and was blocked by the capture.
    Launcher->mCaptureIndex = -1;
    Click(90.0f, 468.0f);
    EXPECT_EQ(Page(), 0);
}

TEST_F(HandheldLauncher, FilesAndHelpTogglesItsPageAndTheSwitchOpensItOnce) {
    Harness.Frame();
    // Stale results are planted so the checks below can tell a fresh look from leftovers. No ROM
    // is set in this test, hence the expected text.
    Launcher->mSetupChecked = true;
    Launcher->mRomCheckText = "old findings";
    Launcher->mFilesNotice = "an old notice";
    Click(870.0f, 23.0f);
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(Launcher->mFilesHelpOpen);
    EXPECT_EQ(Launcher->mRomCheckText, "No ROM loaded") << "the page checks again";
    EXPECT_EQ(Launcher->mFilesNotice, "");
    Click(870.0f, 23.0f);
    EXPECT_EQ(Page(), 0) << "the second click";
    EXPECT_FALSE(Launcher->mFilesHelpOpen);
    Click(870.0f, 23.0f);
    ASSERT_EQ(Page(), 3);
    Press(ImGuiKey_Escape);
    EXPECT_EQ(Page(), 0) << "the page has no Back button, but back leaves it";
    EXPECT_FALSE(Launcher->mFilesHelpOpen);
}

TEST_F(HandheldLauncher, TheOpenToolsSwitchOpensFilesAndHelpOnce) {
    // This overrides the fixture's unset variable. Being a local, it is destroyed first, so the
    // two restore the environment in the right order.
    ScopedEnv tools("PORT_LAUNCHER_OPEN_TOOLS", "1");
    Harness.Frame();
    EXPECT_EQ(Page(), 3);
    Click(870.0f, 23.0f);
    // The variable is still set during these frames. A launcher that looked at it every frame
    // would open the page again, so it must act on it once only.
    for (int i = 0; i < 3; ++i) {
        Harness.Frame();
    }
    EXPECT_EQ(Page(), 0) << "closed, it stays closed";
}

// ---- The save editor on page 10 and in the desktop frame -----------------------------------------

TEST_F(HandheldLauncher, TheEditorForcesItsPageTakesBackAndLeavesToTheCartlinkPage) {
    Harness.Frame();
    // Nothing is clicked here: the router asks the editor whether it is open and moves to page 10
    // by itself.
    editor.open = true;
    Harness.Frame();
    EXPECT_EQ(Page(), 10);
    Harness.Frame();
    ASSERT_FALSE(editor.rects.empty());
    // The panel spans 16 to 944 by 62 to 500 in layout units. Snap() turns these into the screen
    // points that the editor receives.
    ExpectPoint(editor.rects.back().first, Launcher->Snap(16.0f, 62.0f));
    ExpectPoint(editor.rects.back().second, Launcher->Snap(944.0f, 500.0f));
    // The reference is used only before the next frame, because drawing adds another host to the
    // vector and may move its storage.
    const Port::SaveEditorHost& host = editor.hosts.back();
    EXPECT_TRUE(host.largeControls);
    EXPECT_FLOAT_EQ(host.scale, Launcher->mScale);
    EXPECT_EQ(Launcher->mNavFocus, 2) << "the editor's marked item, after Files & help and its first";
    Press(ImGuiKey_Enter);
    EXPECT_EQ(editor.activations, 1);

    // The rows run in sequence on one editor. The first press closes the dialog and stays on page
    // 10; the second closes the editor and lands on page 1. Both count as handled by the editor.
    const struct {
        bool dialog;
        int backs;
        int page;
    } presses[] = {{true, 1, 10}, {false, 2, 1}};
    editor.dialog = true;
    for (const auto& press : presses) {
        Press(ImGuiKey_Escape);
        EXPECT_EQ(editor.backs, press.backs);
        EXPECT_EQ(Page(), press.page) << "never straight to the home screen";
    }
    EXPECT_FALSE(editor.dialog);
}

TEST_F(HandheldLauncher, OnTheDesktopTheEditorFillsThePageAreaAndTheToolsWait) {
    L::SetHandheldModeForTests(false);
    // Debug makes the Cheats button appear on the desktop; without it the second click below would
    // prove nothing.
    Settings.debug = true;
    editor.open = true;
    Harness.Frame();
    ASSERT_FALSE(editor.rects.empty());
    ExpectPoint(editor.rects.back().first, Launcher->Snap(16.0f, 58.0f));
    ExpectPoint(editor.rects.back().second, Launcher->Snap(1044.0f, 540.0f));
    EXPECT_FALSE(editor.hosts.back().largeControls);
    // These hit Files & help and then Cheats. Both must be ignored while the editor fills the page
    // area.
    Click(970.0f, 23.0f);
    Click(840.0f, 23.0f);
    EXPECT_FALSE(Launcher->mFilesHelpOpen || Launcher->mCheatsOpen);

    editor.open = false;
    const struct {
        float x;
        bool* flag;
    } tools[] = {{840.0f, &Launcher->mCheatsOpen}, {725.0f, &Launcher->mProgressOpen}};
    for (const auto& tool : tools) {
        // Two other pages are marked open before each round, so the first click has to lower them
        // as well as raise its own flag.
        Launcher->mGraphicsOpen = true;
        Launcher->mFilesHelpOpen = true;
        Click(tool.x, 23.0f);
        EXPECT_TRUE(*tool.flag);
        EXPECT_FALSE(Launcher->mGraphicsOpen || Launcher->mFilesHelpOpen) << "the toggle closes the others";
        Click(tool.x, 23.0f);
        EXPECT_FALSE(*tool.flag) << "a second click leaves the page";
    }
    Settings.debug = false;
    Click(840.0f, 23.0f);
    EXPECT_FALSE(Launcher->mCheatsOpen) << "without Debug there is no Cheats button";
}

// ---- The home screen ---------------------------------------------------------------------------------

TEST(HandheldHomeTexts, SaveLineSummaryCountdownAndCartlinkTile) {
    // The line holds at most 40 bytes. A name of 34 bytes makes exactly 40 with the prefix and
    // fits; one of 35 is cut so that the text ends at byte 37 and three dots follow.
    const std::string longAscii(60, 'a');
    // "Save: " is 6 bytes; byte 37 is the second of the fourth "é".
    const std::string accented = std::string(24, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.flash";
    const struct {
        std::string path;
        std::string line;
    } saves[] = {
        {"", "Save: -"},
        {"/saves/" + std::string(34, 'b'), "Save: " + std::string(34, 'b')},
        {"/saves/" + std::string(35, 'b'), "Save: " + std::string(31, 'b') + "..."},
        {"/x/" + accented, "Save: " + std::string(24, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9..."},
    };
    for (const auto& c : saves) {
        EXPECT_EQ(L::HandheldSaveLine(c.path), c.line) << c.path;
    }

    // The first field decides which other field matters: for 1 it is the second, for 2 the third,
    // and for 0 neither. Values outside the known steps, such as 7 or 1000, read Custom, and so
    // does a first field of 3.
    const struct {
        ResolutionSettings resolution;
        std::string label;
    } resolutions[] = {
        {{0, 1, 240, 1.0f, 0}, Port_ResolutionLabel(0, 0)},   {{1, 1, 240, 1.0f, 0}, Port_ResolutionLabel(1, 1)},
        {{1, 6, 240, 1.0f, 0}, Port_ResolutionLabel(1, 6)},   {{1, 7, 240, 1.0f, 0}, "Custom"},
        {{2, 1, 720, 1.0f, 0}, Port_ResolutionLabel(2, 720)}, {{2, 1, 2160, 1.0f, 0}, Port_ResolutionLabel(2, 2160)},
        {{2, 1, 1000, 1.0f, 0}, "Custom"},                    {{3, 1, 240, 1.0f, 0}, "Custom"},
    };
    for (const auto& c : resolutions) {
        EXPECT_EQ(L::ResolutionSummaryLabel(c.resolution), c.label);
    }
    // Index 3 is the row with the values 1 and 7, so the middle part reads Custom in both lines.
    EXPECT_EQ(L::HomeSummaryLine(1, resolutions[3].resolution, true),
              "Screen 16:9  \xC2\xB7  Custom  \xC2\xB7  Smooth motion on");
    EXPECT_EQ(L::HomeSummaryLine(0, resolutions[3].resolution, false),
              "Screen 4:3  \xC2\xB7  Custom  \xC2\xB7  Smooth motion off");

    // Seconds are rounded up: 2.01 still shows 3, exactly 2.0 shows 2, and 0.02 shows 1, so the
    // text doesn't reach 0 while time remains.
    for (const auto& [remaining, seconds] : {std::pair{3.0, "3"}, {2.01, "3"}, {2.0, "2"}, {0.02, "1"}}) {
        EXPECT_EQ(L::CountdownText(remaining), std::string("Play in ") + seconds + "s  \xC2\xB7  Tap to cancel");
    }

    L::LauncherSettings settings;
    EXPECT_EQ(L::CartlinkTileLabel(settings), "Cartlink \xC2\xB7 off");
    // The three carts are enabled without a ROM, enabled with one, and disabled with one. Only the
    // second counts, which gives 1.
    settings.carts[0] = {true, "", ""};
    settings.carts[1] = {true, "/carts/one.lumo", ""};
    settings.carts[2] = {false, "/carts/two.lumo", ""};
    EXPECT_EQ(L::CartlinkTileLabel(settings), "Cartlink \xC2\xB7 1 on") << "enabled and with a ROM";
}

TEST_F(HandheldLauncher, TheCountdownStartsOnlyForACleanSetupAndAnyNavigationCancelsIt) {
    UseUsableRom();
    Settings.save = Harness.Dir.Write("saves/korvane.flash", std::string(131072, '\xFF')).native();
    // Marking the prompt as answered keeps it from standing in front of the home screen, where the
    // countdown lives.
    Settings.languagePrompted = true;
    const std::string unknown = Harness.Dir.Write("carts/unknown.lumo", std::string(0x8000, '\0')).native();
    // The first row meets every condition, and each later row breaks exactly one, so a failure
    // names the condition at fault.
    const struct {
        const char* what;
        bool autoPlay;
        bool shift;
        bool force;
        bool notice;
        bool countdown;
    } cases[] = {
        {"ready", true, false, false, false, true},
        {"the switch off", false, false, false, false, false},
        {"Shift held", true, true, false, false, false},
        {"PORT_FORCE_LAUNCHER", true, false, true, false, false},
        {"a notice of the setup check", true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings.autoPlay = c.autoPlay;
        Settings.carts[0] = {c.notice, c.notice ? unknown : "", ""};
        ScopedEnv force("PORT_FORCE_LAUNCHER", c.force ? std::optional<std::string>("1") : std::nullopt);
        Harness.HoldKey(ImGuiMod_Shift, c.shift);
        // -1 means not decided yet, 0 means no countdown any more, and a positive value is the GUI
        // time at which the game starts. Resetting to -1 makes the next frame decide afresh for
        // each case.
        Launcher->mAutoPlayDeadline = -1.0;
        Harness.Frame();
        EXPECT_EQ(Launcher->mAutoPlayDeadline > 0.0, c.countdown);
        Harness.HoldKey(ImGuiMod_Shift, false);
        Harness.Frame();
    }

    // It runs 3 s of GUI time, then starts; a direction cancels it for good.
    Settings.carts[0] = {};
    Launcher->mAutoPlayDeadline = -1.0;
    Harness.Frame();
    const double deadline = Launcher->mAutoPlayDeadline;
    EXPECT_NEAR(deadline - ImGui::GetTime(), 3.0, 1e-6);
    // The two loops bracket the deadline. At 60 frames a second, 170 frames are about 2.8 s and
    // must not start the game; 20 more reach about 3.2 s and must.
    for (int i = 0; i < 170 && !Start; ++i) {
        Harness.Frame();
    }
    EXPECT_FALSE(Start);
    for (int i = 0; i < 20 && !Start; ++i) {
        Harness.Frame();
    }
    EXPECT_TRUE(Start);
    EXPECT_EQ(Launcher->mAutoPlayDeadline, 0.0);

    Start = false;
    Launcher->mAutoPlayDeadline = -1.0;
    Harness.Frame();
    // The frame before has set a new deadline, so this key press has something to cancel. The 200
    // frames that follow outlast the 190 allowed above.
    Press(ImGuiKey_DownArrow);
    EXPECT_EQ(Launcher->mAutoPlayDeadline, 0.0);
    for (int i = 0; i < 200; ++i) {
        Harness.Frame();
    }
    EXPECT_FALSE(Start);
}

TEST_F(HandheldLauncher, PlayIsTheDefaultWithAUsableRomAndDebugOffClearsTheCheats) {
    UseUsableRom();
    Settings.languagePrompted = true;
    Harness.Frame();
    Harness.Frame();
    EXPECT_EQ(Launcher->mNavFocus, 5) << "PLAY";

    Settings.debug = true;
    CVarSetInteger("gCheats.InfiniteHp", 1);
    Launcher->mCheatCodesLoaded = true;
    // Without an active cheat beforehand, the checks after the click would pass even if nothing
    // were cleared.
    ASSERT_TRUE(Cheats_AnyActive());
    // The click turns the Debug switch off. Besides the setting, the cheats themselves must go,
    // and the loaded mark with them.
    Click(679.0f, 21.0f);
    EXPECT_FALSE(Settings.debug);
    EXPECT_FALSE(Cheats_AnyActive());
    EXPECT_FALSE(Launcher->mCheatCodesLoaded);
}

// ---- The language page -------------------------------------------------------------------------------

TEST_F(HandheldLauncher, TheLanguagePageStoresTextLanguagesAndLanguageRoms) {
    Harness.Dir.Write("translation/port.csv", "id,en\nLANGUAGE_NAME_DE,German\n");
    // The language table has to be reset after the file is written, so that the new file is the
    // one taken into account.
    Port::ResetLanguagesForTests();
    // Both images have the same file name in different folders and identify as the same language,
    // so only the full path can tell them apart.
    const std::string first = Harness.Dir.Write("a/german.z64", "one").native();
    const std::string second = Harness.Dir.Write("b/german.z64", "two").native();
    L::SetLanguageRomIdentifierForTests(
        [](const std::string& path) { return std::string(path.ends_with("german.z64") ? "de" : ""); });
    Harness.Frame();
    // A bogus entry shows whether opening the page discards the old list. The real list is filled
    // in by hand afterwards, once the page is open.
    Launcher->mLanguageRoms = {{"x", "stale"}};
    Click(830.0f, 414.0f);
    ASSERT_EQ(Page(), 11);
    EXPECT_TRUE(Launcher->mLanguageRoms.empty()) << "read again as the page opens";
    Launcher->mLanguageRoms = {{"de", first}, {"de", second}};
    Harness.Frame();
    Harness.Frame();
    // Files & help, eight languages, two images, Back and Load language ROM.
    EXPECT_EQ(Items(), 13u);
    EXPECT_EQ(Launcher->mNavFocus, 1) << "English, the language in use";

    Settings.languageRom = first;
    Click(120.0f, 169.0f);
    EXPECT_EQ(Settings.textLanguage, "") << "English is stored as no translation";
    EXPECT_EQ(Settings.languageRom, "");
    // Columns are 230 apart starting at 24, so x is 814, in the fourth column of the first row.
    // The image chosen before stays cleared by the English click.
    Click(24.0f + 3 * 230.0f + 100.0f, 169.0f);
    EXPECT_EQ(Settings.textLanguage, "de");
    // Image buttons are 184 apart, which puts x at 288, on the second one.
    Click(24.0f + 184.0f + 80.0f, 344.0f);
    EXPECT_EQ(Settings.languageRom, second) << "the second of two images of one language";
    EXPECT_EQ(Settings.textLanguage, "de") << "kept, though the image wins while it is set";
    // Asks for the default focus to be worked out again. Index 0 is Files & help, 1 to 8 are the
    // languages and 9 and 10 the images, so the second image is 10.
    Launcher->mNavReset = true;
    Harness.Frame();
    Harness.Frame();
    EXPECT_EQ(Launcher->mNavFocus, 10) << "the chosen image";

    // The identifier returns no language for this name and the image isn't listed. Although
    // textLanguage is still "de", the image set here takes precedence, so German isn't highlighted
    // either.
    Settings.languageRom = Harness.Dir.Write("odd.z64", "odd").native();
    Launcher->mNavReset = true;
    Harness.Frame();
    Harness.Frame();
    EXPECT_EQ(Launcher->mNavFocus, 1) << "nothing highlighted: the first language";
    Click(100.0f, 468.0f);
    EXPECT_EQ(Page(), 0);
}

// ---- The language prompt -----------------------------------------------------------------------------

class LanguagePromptWindow : public HandheldLauncher {
  protected:
    LanguagePromptWindow() {
        // The German OK cell is left empty on purpose to exercise the fallback, and the answers
        // containing a comma are quoted so they stay in one CSV cell.
        Harness.Dir.Write("translation/port.csv",
                          "id,en,de\n"
                          "LANGUAGE_NAME_EN,English,Englisch\n"
                          "LANGUAGE_NAME_DE,German,Deutsch\n"
                          "LANGUAGE_PROMPT_OFFICIAL,You have loaded {a_rom} ROM; your system is in {locale}.,"
                          "Du hast ein {rom}-ROM geladen; dein System ist auf {locale}.\n"
                          "LANGUAGE_PROMPT_QUESTION,Use it?,Verwenden?\n"
                          "LANGUAGE_PROMPT_NO,\"No, continue in {rom}\",\"Nein, weiter auf {rom}\"\n"
                          "LANGUAGE_PROMPT_OK,OK,\n");
        Port::ResetLanguagesForTests();
        UseUsableRom();
    }

    void UseLocale(const char* locale) {
        // emplace() destroys the previous override before making the new one, so each locale is
        // laid over the fixture's value and not over the last locale.
        mLocaleEnv.emplace("PORT_LOCALE", locale);
        L::ResetFontsForTests();
    }
    std::optional<ScopedEnv> mLocaleEnv;
};

TEST_F(LanguagePromptWindow, TheKindFollowsTheSystemLanguageAndTheLanguageInUse) {
    L::SetHandheldModeForTests(false);
    const std::string germanRom = Harness.Dir.Write("german.z64", "de").native();
    L::SetLanguageRomIdentifierForTests(
        [](const std::string& path) { return std::string(path.ends_with("german.z64") ? "de" : ""); });
    // State 1 means the prompt shows, 0 that none is needed. English already is the language in
    // use, Dutch isn't offered, and for de_AT the German image already supplies the language; the
    // other locales ask, with a kind depending on the language.
    const struct {
        const char* locale;
        bool germanRom;
        int state;
        int kind;
    } cases[] = {
        {"de_DE", false, 1, L::kOfficialLanguagePrompt},
        {"ja_JP", false, 1, L::kOfficialUnsupportedLanguagePrompt},
        {"pt_BR", false, 1, L::kUnofficialLanguagePrompt},
        {"ko_KR", false, 1, L::kUnofficialLanguagePrompt},
        {"en_GB", false, 0, 0},
        {"nl_NL", false, 0, 0},
        {"de_AT", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        UseLocale(c.locale);
        Settings.languageRom = c.germanRom ? germanRom : "";
        // Back to undecided, since a decision once made would otherwise carry over into the next
        // locale.
        Launcher->mLanguagePromptState = -1;
        Launcher->mLanguagePromptKind = 0;
        Harness.Frame();
        EXPECT_EQ(Launcher->mLanguagePromptState, c.state);
        if (c.state != 0) {
            EXPECT_EQ(Launcher->mLanguagePromptKind, c.kind);
        }
    }

    // It waits for a usable ROM, and never shows once answered.
    UseLocale("de_DE");
    const std::string rom = Settings.rom;
    Settings.languageRom.clear();
    // Without a ROM the state must stay at -1 and not fall to 0: the question is only put off, and
    // it appears in the first frame after the ROM returns.
    Settings.rom.clear();
    Launcher->mLanguagePromptState = -1;
    Harness.Frame();
    Harness.Frame();
    EXPECT_EQ(Launcher->mLanguagePromptState, -1);
    Settings.rom = rom;
    Harness.Frame();
    EXPECT_EQ(Launcher->mLanguagePromptState, 1);
    Launcher->mLanguagePromptState = -1;
    Settings.languagePrompted = true;
    Harness.Frame();
    EXPECT_EQ(Launcher->mLanguagePromptState, -1);
}

TEST_F(LanguagePromptWindow, TextsNameBothLanguagesInTheLanguageTheyAreWrittenIn) {
    // The system's language comes first, the one in use second. Language names are taken from the
    // column of the text being written, so the same pair reads German and English in one and
    // Deutsch and Englisch in the other.
    const L::PromptLanguages names{"de", "en"};
    EXPECT_EQ(L::FormatPromptText(names, "LANGUAGE_PROMPT_OFFICIAL", "en"),
              "You have loaded an English ROM; your system is in German.");
    EXPECT_EQ(L::FormatPromptText(names, "LANGUAGE_PROMPT_OFFICIAL", "de"),
              "Du hast ein Englisch-ROM geladen; dein System ist auf Deutsch.");
    // The system language's line comes first, then the line in the language in use. When both
    // lines are equal, only one is kept.
    EXPECT_EQ(L::BilingualText(names, "LANGUAGE_PROMPT_NO"), "Nein, weiter auf Englisch\nNo, continue in English");
    EXPECT_EQ(L::BilingualText(names, "LANGUAGE_PROMPT_OK"), "OK") << "an empty cell falls back: one line";

    L::LauncherSettings settings;
    const struct {
        const char* textLanguage;
        const char* current;
    } cases[] = {{"", "en"}, {"en", "en"}, {"pt", "pt"}, {"jp", "jp"}, {"nl", "en"}};
    // An empty setting means English, and a code that isn't offered, such as nl, falls back to it
    // too.
    for (const auto& c : cases) {
        settings.textLanguage = c.textLanguage;
        EXPECT_EQ(L::CurrentTextLanguage(settings), c.current) << c.textLanguage;
    }
}

TEST_F(LanguagePromptWindow, InHandheldModeThePromptIsAllThereIsAndStoresItsAnswer) {
    UseLocale("de_DE");
    const struct {
        bool yes;
        const char* textLanguage;
    } answers[] = {{false, ""}, {true, "de"}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.yes ? "yes" : "no");
        // Both answers start from the same unanswered state; clearing the text language also keeps
        // "en" as the language used before in the second round.
        Settings.textLanguage.clear();
        Settings.languagePrompted = false;
        Launcher->mLanguagePromptState = -1;
        Harness.Frame();
        Harness.Frame();
        ASSERT_EQ(Launcher->mLanguagePromptState, 1);
        ASSERT_EQ(Items(), 2u) << "its two buttons alone";
        const L::NavRect no = Launcher->mNavPrevRects[0];
        const L::NavRect yes = Launcher->mNavPrevRects[1];
        // 174 on the left plus a width of 612 leaves 174 on the right of the 960 unit layout, so
        // the buttons are centred.
        EXPECT_FLOAT_EQ(no.minX, Launcher->Snap(174.0f, 0.0f).x);
        EXPECT_FLOAT_EQ(no.maxX - no.minX, 612.0f * Launcher->mScale);
        // The rows are 52 units apart, but positions are snapped to whole pixels, so the scaled
        // distance may be off by up to one.
        EXPECT_NEAR(yes.minY - no.minY, 52.0f * Launcher->mScale, 1.0f) << "whole pixels";
        EXPECT_EQ(Launcher->mNavFocus, 0) << "the focus starts on the first button";
        if (answer.yes) {
            Press(ImGuiKey_DownArrow);
        }
        Launcher->mDirty = false;
        // A single frame instead of Press(), so the changed mark is checked straight after the
        // answer, before another frame runs.
        Harness.Frame({ImGuiKey_Enter});
        EXPECT_TRUE(Launcher->mDirty);
        Harness.Frame();
        // State 2 is the note shown after either answer, with OK as its only button. Only pressing
        // that brings state 0 and the home screen.
        EXPECT_EQ(Launcher->mLanguagePromptState, 2);
        EXPECT_TRUE(Settings.languagePrompted);
        EXPECT_EQ(Settings.textLanguage, answer.textLanguage);
        EXPECT_EQ(Launcher->mLanguagePromptFrom, "en") << "the note names the language used before";
        EXPECT_EQ(Items(), 1u) << "OK";
        Press(ImGuiKey_Enter);
        EXPECT_EQ(Launcher->mLanguagePromptState, 0);
        Harness.Frame();
        EXPECT_EQ(Items(), kHomeItems);
    }
}

TEST_F(LanguagePromptWindow, OnTheDesktopEverythingUnderThePromptIsInert) {
    L::SetHandheldModeForTests(false);
    UseLocale("de_DE");
    Harness.Frame();
    ASSERT_EQ(Launcher->mLanguagePromptState, 1);
    // The same spot opens Files & help when nothing covers it, so a flag that stays down means the
    // prompt held the click back.
    Click(970.0f, 23.0f);
    EXPECT_FALSE(Launcher->mFilesHelpOpen);
}

} // namespace
