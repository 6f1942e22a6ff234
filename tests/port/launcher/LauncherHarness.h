#pragma once

// A launcher window on a GUI host without platform or renderer, with its inner state open to the
// test, clicks at design points, and the fonts, dialog and language state reset around each test.

#include "port/launcher/LauncherWindow.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "port/launcher/Launcher.h"
#include "port/launcher/SettingsRecovery.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace KorvaneTest {

// The launcher window with its members reachable; a body given replaces what it draws.
class OpenLauncher : public Port::Launcher::LauncherWindow {
  public:
    using LauncherWindow::LauncherWindow;

    void DrawElement() override {
        if (body) {
            body(*this);
        } else {
            LauncherWindow::DrawElement();
        }
    }

    std::function<void(OpenLauncher&)> body;

    using LauncherWindow::Button;
    using LauncherWindow::Checkbox;
    using LauncherWindow::mAutoPlayDeadline;
    using LauncherWindow::AdvancePadSetup;
    using LauncherWindow::mCaptureIndex;
    using LauncherWindow::mPadStatus;
    using LauncherWindow::mSetupJoystick;
    using LauncherWindow::mSetupStep;
    using LauncherWindow::mCheatCodes;
    using LauncherWindow::mCheatCodesLoaded;
    using LauncherWindow::mCheatsOpen;
    using LauncherWindow::mControlsOpen;
    using LauncherWindow::mDirty;
    using LauncherWindow::mContinueGlitchConfirm;
    using LauncherWindow::mEnhancementsOpen;
    using LauncherWindow::mEnhancementsTab;
    using LauncherWindow::mEnhancementsTabFromEnv;
    using LauncherWindow::mFilesHelpOpen;
    using LauncherWindow::mFilesNotice;
    using LauncherWindow::mFilesNoticeTop;
    using LauncherWindow::mFilesColumnsBottom;
    using LauncherWindow::mLanguagePromptFrom;
    using LauncherWindow::mLanguagePromptKind;
    using LauncherWindow::mLanguagePromptState;
    using LauncherWindow::mNavPrevRects;
    using LauncherWindow::mPage;
    using LauncherWindow::mProgressLoaded;
    using LauncherWindow::mGraphicsTab;
    using LauncherWindow::mProgress;
    using LauncherWindow::mProgressNotice;
    using LauncherWindow::mProgressReady;
    using LauncherWindow::mProgressSaved;
    using LauncherWindow::mSetupChecked;
    using LauncherWindow::mSetupErrors;
    using LauncherWindow::mSetupNotices;
    using LauncherWindow::mRomCheckText;
    using LauncherWindow::mGraphicsOpen;
    using LauncherWindow::mLanguageRoms;
    using LauncherWindow::mNavActivate;
    using LauncherWindow::mNavBack;
    using LauncherWindow::mNavDefault;
    using LauncherWindow::mNavFocus;
    using LauncherWindow::mNavReset;
    using LauncherWindow::mOrigin;
    using LauncherWindow::mPixelScale;
    using LauncherWindow::mProgressOpen;
    using LauncherWindow::mScale;
    using LauncherWindow::mSoundOpen;
    using LauncherWindow::NavFinish;
    using LauncherWindow::NavStep;
    using LauncherWindow::PollFileDialog;
    using LauncherWindow::Snap;
    using LauncherWindow::SwitchPage;
    using LauncherWindow::TextBlock;
};

class LauncherFixture : public ::testing::Test {
  protected:
    LauncherFixture() {
        Port::Launcher::ResetFontsForTests();
        Port::Launcher::ForgetFileDialogRequest();
        // A repair another test made is no notice of this window's.
        Port::Launcher::TakeSettingsRecoveryReport();
        CVarBridgeSetConsoleVariable(Harness.ConsoleVariables);
        WindowBridgeSetWindow(Harness.Window);
        Harness.Init();
        Launcher =
            std::make_shared<OpenLauncher>(&Settings, &Start, &Quit, &Restart, nullptr, Harness.Window);
        Launcher->Init(nlohmann::json::object());
        Launcher->Show();
        Harness.Gui->AddGuiWindow(Launcher);
    }
    ~LauncherFixture() override {
        Harness.Gui->RemoveGuiWindow(Launcher->GetName());
        Launcher.reset();
        Port::Launcher::ResetFontsForTests();
        Port::Launcher::SetFileDialogShowerForTests(nullptr);
        WindowBridgeSetWindow(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
    }

    // The screen point of a design point on the host's display, as the launcher lays it out.
    ImVec2 ScreenPoint(float x, float y) const {
        const Port::Launcher::FrameGeometry geometry = Port::Launcher::ComputeFrameGeometry(
            ImVec2(0.0f, 0.0f), Harness.Gui->DisplaySize, Port::Launcher::DesignWidth(),
            Port::Launcher::DesignHeight());
        return ImVec2(geometry.origin.x + geometry.scale * x, geometry.origin.y + geometry.scale * y);
    }

    // A left click at a design point: the pointer moves in one frame, presses in the next and
    // lets go in the third, when a button reports the click.
    void Click(float x, float y) {
        ImGuiIO& io = ImGui::GetIO();
        const ImVec2 at = ScreenPoint(x, y);
        io.AddMousePosEvent(at.x, at.y);
        Harness.Frame();
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
        Harness.Frame();
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
        Harness.Frame();
    }

    GuiHarness Harness;
    Port::Launcher::LauncherSettings Settings;
    bool Start = false;
    bool Quit = false;
    bool Restart = false;
    std::shared_ptr<OpenLauncher> Launcher;
};

} // namespace KorvaneTest
