// The save editor inside the desktop launcher on the program's render window, by keyboard alone:
// Debug on, a handheld ROM and its save in Player 1 and a flash save. Tab to "Edit save", Enter;
// Escape from the page to the section list, the arrows to Overview, Space; Enter on a round's card,
// Space on the progress page's first box, Ctrl+S; the options and saved-run pages from the list;
// Escape twice to close, then the editor again.
// The keys go into the GUI's input queue between frames, as the launcher's test script puts them, so
// that the display's own pointer and focus events, which other tests' windows cause, stay out.

#include "port/engine/EngineStartup.h"
#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/PadPlayers.h"
#include "port/launcher/SettingsRecovery.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashRepair.h"
#include "port/save_editor/FlashPages.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "orro/Orro3dWindow.h"
#include "support/Requirements.h"
#include "support/StartupRenderWindow.h"
#include "support/TempDir.h"

#include "EditorFixtures.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;
using json = velodra_save::Document;

// A key as the keyboard gives it: down in one frame, up in the next, two quiet frames after.
struct Key {
    ImGuiKey key;
    bool ctrl = false;
};

// Runs its steps one after the other, one call a launcher frame: each step may queue keys and is
// run again (Again) until it is done; the next step starts once its keys are pressed and let go.
class Keyboard {
  public:
    using Step = std::function<void(Keyboard&)>;

    explicit Keyboard(std::vector<Step> steps) : mSteps(std::move(steps)) {}

    void Press(ImGuiKey key, bool ctrl = false) { mQueue.push_back({key, ctrl}); }
    void Again() { mAgain = true; }
    bool Done() const { return mStep >= mSteps.size() && mQueue.empty() && !mDown; }

    void Frame() {
        ImGuiIO& io = ImGui::GetIO();
        if (mWait > 0) {
            --mWait;
        } else if (mDown) {
            io.AddKeyEvent(mDown->key, false);
            if (mDown->ctrl) {
                io.AddKeyEvent(ImGuiMod_Ctrl, false);
            }
            mDown.reset();
            mWait = 2;
        } else if (!mQueue.empty()) {
            mDown = mQueue.front();
            mQueue.pop_front();
            if (mDown->ctrl) {
                io.AddKeyEvent(ImGuiMod_Ctrl, true);
            }
            io.AddKeyEvent(mDown->key, true);
        } else if (mStep < mSteps.size()) {
            mAgain = false;
            mSteps[mStep](*this);
            if (!mAgain) {
                ++mStep;
            }
        }
    }

  private:
    std::vector<Step> mSteps;
    std::size_t mStep = 0;
    bool mAgain = false;
    std::deque<Key> mQueue;
    std::optional<Key> mDown;
    int mWait = 0;
};

// Calls back once per launcher frame, after the launcher drew.
class FrameProbe : public Kit::GuiWindow {
  public:
    explicit FrameProbe(std::function<void()> onFrame)
        : GuiWindow("", true, "zz probe"), mOnFrame(std::move(onFrame)) {}
    void Draw() override {
        if (Port_GetWindow()->GetGui()->GetGuiWindow("Korvane Launcher")) {
            mOnFrame();
        }
    }
    void DrawElement() override {}
    void UpdateElement() override {}

  private:
    std::function<void()> mOnFrame;
};

// The design point at the centre of the keyboard focus, or (-1, -1) without one.
ImVec2 FocusCentre() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavId == 0 || g.NavWindow == nullptr) {
        return ImVec2(-1.0f, -1.0f);
    }
    const ImVec2 centre =
        ImGui::WindowRectRelToAbs(g.NavWindow, g.NavWindow->NavRectRel[g.NavLayer]).GetCenter();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const L::FrameGeometry geometry =
        L::ComputeFrameGeometry(viewport->Pos, viewport->Size, L::DesignWidth(), L::DesignHeight());
    return ImVec2((centre.x - geometry.origin.x) / geometry.scale,
                  (centre.y - geometry.origin.y) / geometry.scale);
}

// Which of the editor's areas holds the control with the keyboard focus: "sections", "page", or the
// focused window; "none" without such a control.
std::string FocusArea() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavWindow == nullptr || g.NavId == 0 || !g.NavIdIsAlive) {
        return "none";
    }
    // A child window is named after its parent: "parent/name_id".
    for (const ImGuiWindow* window = g.NavWindow; window != nullptr; window = window->ParentWindow) {
        std::string name = window->Name;
        name = name.substr(name.rfind('/') + 1);
        name = name.substr(0, name.rfind('_'));
        if (name == "sections" || name == "page") {
            return name;
        }
    }
    return g.NavWindow->Name;
}

bool RoundOneZantCup(const json& document) {
    return Port::MarkCleared(document["progress"]["round_entries"][0], 0);
}

class EditorInLauncher : public ::testing::Test {
  protected:
    void SetUp() override {
        KORVANE_REQUIRE_DISPLAY();
        L::ResetPadPlayersForTests();
        // A repair another test made is no notice of this launcher's.
        L::TakeSettingsRecoveryReport();
        ASSERT_TRUE(Init());
        mWindow = Port_GetWindow();
        // A healthy flash save: the overview starts with its cards, no Repair before them.
        velodra_save::Bytes image = velodra_save::NewFlashImage();
        velodra_save::RepairFlash(image);
        KorvaneTest::WriteFileBytes(mFiles.dir, "korvane.flash", image);
        CVarSetInteger("gLauncher.Debug", 1);
        CVarSetString("gLauncher.Save", mFiles.flash.c_str());
        CVarSetString("gLauncher.Lumo1.Rom", mFiles.morvicRom.c_str());
        CVarSetString("gLauncher.Lumo1.Save", mFiles.morvicSave.c_str());
        CVarSetInteger("gLauncher.Lumo1.Enabled", 1);
    }
    void TearDown() override {
        for (const char* name : {"gLauncher.Debug", "gLauncher.Save", "gLauncher.Lumo1.Rom",
                                 "gLauncher.Lumo1.Save", "gLauncher.Lumo1.Enabled"}) {
            CVarClear(name);
        }
        if (mProbe) {
            mWindow->GetGui()->RemoveGuiWindow(mProbe->GetName());
        }
        L::ResetPadPlayersForTests();
        mWindow.reset();
    }

    // Runs the launcher until the steps are done (or the script's last frame) and says whether they were.
    bool RunSteps(std::vector<Keyboard::Step> steps) {
        Keyboard keyboard(std::move(steps));
        bool done = false;
        bool quit = false;
        mProbe = std::make_shared<FrameProbe>([&] {
            if (!HasFatalFailure()) {
                keyboard.Frame();
            }
            done = keyboard.Done();
            if ((done || HasFatalFailure()) && !quit) {
                quit = true;
                SDL_Event event{};
                event.type = SDL_EVENT_QUIT;
                SDL_PushEvent(&event);
            }
        });
        mWindow->GetGui()->AddGuiWindow(mProbe);
        bool restart = false;
        EXPECT_EQ(L::Run(mWindow, restart), "");
        EXPECT_FALSE(restart);
        return done;
    }

    L::DesktopPage Page() const {
        auto launcher =
            std::dynamic_pointer_cast<L::LauncherWindow>(mWindow->GetGui()->GetGuiWindow("Korvane Launcher"));
        return launcher ? launcher->CurrentDesktopPage() : L::DesktopPage::Cards;
    }

    // Tab until the ring is on Player 1's "Edit save" (design point as the card lays it out), then Enter.
    static Keyboard::Step OpenFromCard() {
        return [tabs = 0](Keyboard& keys) mutable {
            constexpr float kCardWidth = (1028.0f - 42.0f) / 4.0f;
            const ImVec2 at = FocusCentre();
            const bool onEditSave = at.x > 16.0f + kCardWidth - 90.0f && at.x < 16.0f + kCardWidth - 10.0f &&
                                    at.y > 58.0f + 333.0f && at.y < 58.0f + 359.0f;
            if (onEditSave) {
                keys.Press(ImGuiKey_Enter);
                return;
            }
            ASSERT_LT(tabs++, 40) << "Tab never reached Edit save";
            keys.Press(ImGuiKey_Tab);
            keys.Again();
        };
    }

    KorvaneTest::EditorFiles mFiles;
    KorvaneTest::TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().native()};
    // OpenGL whatever the machine offers, and no automatic play; the script only ends a run that
    // lost its way.
    ScopedEnv mSafeMode{"PORT_SAFE_MODE", "1"};
    ScopedEnv mScript{"PORT_LAUNCHER_SCRIPT", mHome.Write("end.txt", "900 quit\n").native()};
    ScopedEnv mNoShot{"PORT_LAUNCHER_SHOT", std::nullopt};
    ScopedEnv mNoPlay{"PORT_LAUNCHER_PLAY_AFTER", std::nullopt};
    ScopedEnv mFlash{"PORT_FLASH_FILE", std::nullopt};
    KorvaneTest::StartupRenderWindow mStartup;
    std::shared_ptr<Orro::Orro3dWindow> mWindow;
    std::shared_ptr<FrameProbe> mProbe;
};

TEST_F(EditorInLauncher, TheProgressPageIsReachedEditedAndSavedByKeyboard) {
    Port::SaveEditor::Impl& state = Port::SaveEditor::Global().State();
    std::size_t sections = 0;
    const std::vector<Keyboard::Step> steps = {
        OpenFromCard(),
        // The editor opens on Player 1's page with the focus on its first control; Escape takes it to
        // that page's entry in the section list and leaves the editor open.
        [&](Keyboard& keys) {
            ASSERT_EQ(Page(), L::DesktopPage::Editor);
            EXPECT_EQ(state.mPage, "lumo0");
            EXPECT_EQ(FocusArea(), "page");
            keys.Press(ImGuiKey_Escape);
        },
        [&](Keyboard& keys) {
            ASSERT_EQ(Page(), L::DesktopPage::Editor) << "Escape left the page before it closed the editor";
            EXPECT_EQ(FocusArea(), "sections");
            sections = state.Sections().size();
            ASSERT_EQ(state.Sections().back().first, "lumo0");
            for (std::size_t i = 1; i < sections; ++i) {
                keys.Press(ImGuiKey_UpArrow);
            }
            keys.Press(ImGuiKey_Space);
        },
        // Overview: its first control is Round 1's card.
        [&](Keyboard& keys) {
            ASSERT_EQ(state.mPage, "overview");
            EXPECT_EQ(FocusArea(), "page");
            keys.Press(ImGuiKey_Enter);
        },
        // The progress page, its first box focused: Round 1's Zant Cup.
        [&](Keyboard& keys) {
            ASSERT_EQ(state.mPage, "progress") << "the card opens its page";
            EXPECT_EQ(FocusArea(), "page");
            EXPECT_FALSE(RoundOneZantCup(state.mDoc));
            keys.Press(ImGuiKey_Space);
        },
        [&](Keyboard& keys) {
            EXPECT_TRUE(RoundOneZantCup(state.mDoc));
            EXPECT_TRUE(state.mDirty);
            keys.Press(ImGuiKey_S, true);
        },
        [&](Keyboard& keys) {
            EXPECT_FALSE(state.mDirty) << "Ctrl+S saved";
            EXPECT_TRUE(
                RoundOneZantCup(velodra_save::DecodeFlash(KorvaneTest::ReadFileBytesOf(mFiles.flash))));
            keys.Press(ImGuiKey_Escape);
        },
        // Down the section list to the options page and on to the saved run's: each takes the focus
        // to its first control, and Escape brings it back to the page's entry.
        [&](Keyboard& keys) {
            ASSERT_EQ(Page(), L::DesktopPage::Editor);
            EXPECT_EQ(FocusArea(), "sections");
            keys.Press(ImGuiKey_DownArrow);
            keys.Press(ImGuiKey_Space);
        },
        [&](Keyboard& keys) {
            ASSERT_EQ(state.mPage, "options");
            EXPECT_EQ(FocusArea(), "page");
            keys.Press(ImGuiKey_Escape);
        },
        [&](Keyboard& keys) {
            EXPECT_EQ(FocusArea(), "sections");
            const auto list = state.Sections();
            const auto at = [&list](const std::string& key) {
                return std::find_if(list.begin(), list.end(),
                                    [&key](const auto& s) { return s.first == key; });
            };
            for (auto entry = at("options"); entry != at("run"); ++entry) {
                keys.Press(ImGuiKey_DownArrow);
            }
            keys.Press(ImGuiKey_Space);
        },
        [&](Keyboard& keys) {
            ASSERT_EQ(state.mPage, "run");
            EXPECT_EQ(FocusArea(), "page");
            keys.Press(ImGuiKey_Escape);
        },
        [&](Keyboard& keys) {
            EXPECT_EQ(FocusArea(), "sections");
            keys.Press(ImGuiKey_Escape);
        },
        // Closed, with nothing to save: the keys are the launcher's again.
        [&](Keyboard&) {
            EXPECT_EQ(Page(), L::DesktopPage::Cards);
            EXPECT_FALSE(state.mOpen);
        },
        OpenFromCard(),
        [&](Keyboard&) {
            ASSERT_EQ(Page(), L::DesktopPage::Editor);
            EXPECT_TRUE(RoundOneZantCup(state.mDoc)) << "the box is set in the save opened again";
        },
    };
    EXPECT_TRUE(RunSteps(steps)) << "the steps did not all run";
}

// Player 1's page opens on its party: Tab goes over the tabs to the first creature's card, Enter
// opens its dialog and Escape closes it with the focus back on that card, where Enter opens it again;
// the arrow keys go on to the next card.
TEST_F(EditorInLauncher, TheCreatureCardsOpenTheirDialogsByKeyboard) {
    Port::SaveEditor::Impl& state = Port::SaveEditor::Global().State();
    const ImGuiContext* gui = nullptr;
    const auto party = [&state](std::size_t i) { return state.mLumo.at(0).working["party"][i]; };
    const auto dialogOf = [&state]() -> json {
        return state.mMonDialog ? state.mMonDialog->ctx.mon : json();
    };
    ImGuiID card = 0;
    const std::vector<Keyboard::Step> steps = {
        OpenFromCard(),
        [&](Keyboard& keys) {
            gui = ImGui::GetCurrentContext();
            ASSERT_EQ(Page(), L::DesktopPage::Editor);
            ASSERT_EQ(state.mPage, "lumo0");
            ASSERT_EQ(state.mLumoTab, 1) << "the page opens on its party";
            ASSERT_GE(state.mLumo.at(0).working["party"].size(), 2u);
            EXPECT_EQ(FocusArea(), "page");
            // Party, PC boxes, Items, Zantdex, then the first card.
            for (int i = 0; i < 5; ++i) {
                keys.Press(ImGuiKey_Tab);
            }
            keys.Press(ImGuiKey_Enter);
        },
        [&](Keyboard& keys) {
            ASSERT_TRUE(state.mMonDialog.has_value()) << "Enter on the first card opened no dialog";
            EXPECT_EQ(dialogOf(), party(0));
            card = state.mCardPressed;
            keys.Press(ImGuiKey_Escape);
        },
        [&](Keyboard& keys) {
            ASSERT_FALSE(state.mMonDialog.has_value()) << "Escape closes the dialog";
            ASSERT_EQ(Page(), L::DesktopPage::Editor);
            EXPECT_EQ(FocusArea(), "page");
            EXPECT_NE(card, 0u);
            EXPECT_EQ(gui->NavId, card) << "the focus is back on the card that opened the dialog";
            keys.Press(ImGuiKey_Enter);
        },
        [&](Keyboard& keys) {
            ASSERT_TRUE(state.mMonDialog.has_value());
            EXPECT_EQ(dialogOf(), party(0));
            keys.Press(ImGuiKey_Escape);
            keys.Press(ImGuiKey_RightArrow);
            keys.Press(ImGuiKey_Enter);
        },
        [&](Keyboard& keys) {
            ASSERT_TRUE(state.mMonDialog.has_value());
            EXPECT_EQ(dialogOf(), party(1)) << "the arrow goes on to the second card";
            keys.Press(ImGuiKey_Escape);
        },
        [&](Keyboard& keys) {
            EXPECT_FALSE(state.mMonDialog.has_value());
            EXPECT_FALSE(state.mDirty) << "looking at a creature changes nothing";
            keys.Press(ImGuiKey_Escape);
            keys.Press(ImGuiKey_Escape);
        },
        [&](Keyboard&) {
            EXPECT_EQ(Page(), L::DesktopPage::Cards);
            EXPECT_FALSE(state.mOpen);
        },
    };
    EXPECT_TRUE(RunSteps(steps)) << "the steps did not all run";
}

} // namespace
