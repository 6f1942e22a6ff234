// The set-up of a joystick SDL does not know as a gamepad: 18 steps that each wait for every
// control to be released and then for one press, read straight from SDL's joystick; the answers
// become a gamepad mapping line that SDL takes at once and gamecontrollerdb.txt keeps.

#include "port/launcher/ControlsPage.h"

#include "port/launcher/LauncherWindow.h"
#include "port/launcher/PadPlayers.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <string>

namespace Port::Launcher {

namespace {

constexpr std::uint32_t kOutline = 0x2A313C;

// Takes one snapshot of the joystick in SDL's index order, so a place in a list is that control's
// number. When SDL cannot give a count it returns a negative one, which leaves that list empty.
JoystickReading Read(SDL_Joystick* joystick) {
    JoystickReading reading;
    const int buttons = SDL_GetNumJoystickButtons(joystick);
    for (int i = 0; i < buttons; ++i) {
        reading.buttons.push_back(SDL_GetJoystickButton(joystick, i));
    }
    const int hats = SDL_GetNumJoystickHats(joystick);
    for (int i = 0; i < hats; ++i) {
        reading.hats.push_back(SDL_GetJoystickHat(joystick, i));
    }
    const int axes = SDL_GetNumJoystickAxes(joystick);
    for (int i = 0; i < axes; ++i) {
        reading.axes.push_back(SDL_GetJoystickAxis(joystick, i));
    }
    return reading;
}

} // namespace

void LauncherWindow::JoystickCloser::operator()(SDL_Joystick* joystick) const {
    // After SDL's joystick subsystem ended the handle is gone with it.
    if (joystick != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        SDL_CloseJoystick(joystick);
    }
}

void LauncherWindow::StartPadSetup(std::uint32_t padId, const std::string& name, const std::string& guid) {
    SDL_Joystick* joystick = SDL_OpenJoystick(padId);
    if (joystick == nullptr) {
        return;
    }
    // Closes the joystick of a set-up still running; a failed open above leaves that one as it
    // was.
    mSetupJoystick.reset(joystick);
    mSetupPadName = name;
    mSetupPadGuid = guid;
    mSetupStep = 0;
    mSetupReleased = false;
    mSetupMapping.clear();
    mPadStatus.clear();
    mSetupAxisRest.clear();
    const int axes = SDL_GetNumJoystickAxes(joystick);
    for (int i = 0; i < axes; ++i) {
        // Some axes, such as triggers, can rest at one end and not at 0, so the starting values
        // are kept and go to PadSetupToken with each later reading.
        mSetupAxisRest.push_back(SDL_GetJoystickAxis(joystick, i));
    }
}

// An empty handle means that no set-up is running. mPadStatus is kept, so the last message
// outlives the set-up.
void LauncherWindow::EndPadSetup() {
    mSetupJoystick.reset();
}

void LauncherWindow::PadSetupInputStep() {
    if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
        EndPadSetup();
        return;
    }
    if (!SDL_JoystickConnected(mSetupJoystick.get())) {
        mPadStatus = "The controller was disconnected.";
        EndPadSetup();
        return;
    }
    const std::string token = PadSetupToken(Read(mSetupJoystick.get()), mSetupAxisRest, IsStickStep(mSetupStep));
    // A press counts only after a pass with no token. AdvancePadSetup clears the flag again, so a
    // button held over several passes answers one step and not the following ones too.
    if (!mSetupReleased) {
        mSetupReleased = token.empty();
    } else if (!token.empty()) {
        AdvancePadSetup(token);
    }
}

// Takes the answer to the current step, or an empty token to skip it, which moves on without
// adding a field. After the last step the line goes to AddControllerMapping, and the set-up ends
// whether or not that succeeded; the emptied handle then makes further calls return at once.
void LauncherWindow::AdvancePadSetup(const std::string& token) {
    if (!mSetupJoystick || mSetupStep < 0 || mSetupStep >= kPadSetupSteps) {
        return;
    }
    if (!token.empty()) {
        // Answers are joined as field, colon, token and comma: a field "a" with a token "b0" would
        // add "a:b0,".
        mSetupMapping += std::string(kPadSetupStepTable[static_cast<std::size_t>(mSetupStep)].field) + ":" + token + ",";
    }
    mSetupReleased = false;
    ++mSetupStep;
    if (mSetupStep < kPadSetupSteps) {
        return;
    }
    const std::string name = MappingLineName(mSetupPadName);
    const char* platform = SDL_GetPlatform();
    const std::string line = PadMappingLine(mSetupPadGuid, mSetupPadName, mSetupMapping, platform != nullptr ? platform : "");
    std::string message;
    mPadStatus = AddControllerMapping(line, message) ? name + " is set up: it now plays like any other controller."
                                                     : message;
    EndPadSetup();
}

void LauncherWindow::PadSetupOverlay(float top, float width) {
    using namespace Palette;
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float y = top + 108.0f;
    const float x = PageVeilAndBox(top, width, 0xCC, 460.0f, 150.0f, y);
    const ImU32 player = PackedColour(PlayerColour(mSelectedPlayer));
    Label(("Set up " + mSetupPadName).c_str(), fonts.small, kDimText, x + 20.0f, y + 14.0f);
    // A finished set-up leaves mSetupStep at kPadSetupSteps, one past the table's last entry, so
    // the lookup falls back to entry 0.
    const int step = mSetupStep >= 0 && mSetupStep < kPadSetupSteps ? mSetupStep : 0;
    Label(kPadSetupStepTable[static_cast<std::size_t>(step)].prompt, fonts.button, kText, x + 20.0f, y + 40.0f);
    const std::string progress = mSetupReleased ? "Step " + std::to_string(mSetupStep + 1) + " of " +
                                                      std::to_string(kPadSetupSteps)
                                                : std::string("Release all buttons...");
    Label(progress.c_str(), fonts.small, kDimText, x + 20.0f, y + 76.0f);
    draw->AddRectFilled(Snap(x + 20.0f, y + 96.0f), Snap(x + 440.0f, y + 99.0f), PackedColour(kOutline));
    // The filled part grows with the steps done: after 9 of the 18 it is 9 * 420 / 18 = 210 wide.
    draw->AddRectFilled(Snap(x + 20.0f, y + 96.0f),
                        Snap(x + 20.0f + static_cast<float>(mSetupStep) * 420.0f / kPadSetupSteps, y + 99.0f), player);
    if (Button("Skip##setup", nullptr, x + 246.0f, y + 110.0f, 90.0f, 28.0f)) {
        AdvancePadSetup(std::string());
    }
    // Skip on the last step closes the joystick in this same pass, so the handle is tested before
    // the button is offered.
    if (mSetupJoystick && Button("Cancel##setup", nullptr, x + 346.0f, y + 110.0f, 94.0f, 28.0f)) {
        EndPadSetup();
    }
}

} // namespace Port::Launcher
