// The players and controllers page: the four players' tabs, the selected player's pad and its
// choice, the reset and the 19-row bindings grid, the bottom line with the first unknown pad, and
// the binding capture that the grid starts. Sections:
//   colours    the page's own colours and small drawing helpers
//   page       ControlsPage in its frame order
//   capture    the capture step, and its overlay

#include "port/launcher/ControlsPage.h"

#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/window/Window.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/PadPlayers.h"

#include <imgui.h>

#include <string>

namespace Port::Launcher {

// --- colours -------------------------------------------------------------------------------------

namespace {

// Draws the controllers page for the selected player and runs the capture of a new binding.
// ControlsPage goes through the input steps, the header, the bindings grid and the bottom line,
// then lays an overlay on top. Grid and CaptureStep meet in three members: mCaptureIndex is the
// row being captured, or -1 when idle, mCaptureReplaceId the binding to replace, and mCaptureArmed
// whether input counts yet. A click in the grid fills them, and from the next frame on CaptureStep
// runs until a binding is taken or Escape drops the capture.
constexpr std::uint32_t kPlayerColours[4] = {0xF0B429, 0xE5484D, 0x3B82F6, 0x8E7FD3};
constexpr std::uint32_t kLive = 0x7CFC9A;
constexpr std::uint32_t kAmber = 0xE0A030;
constexpr std::uint32_t kGamepadChip = 0x23406B;
constexpr std::uint32_t kGamepadChipHovered = 0x2D528A;
constexpr std::uint32_t kVeil = 0x12161D;
constexpr std::uint32_t kOutline = 0x2A313C;
constexpr float kPageHeight = 366.0f;

// Replaces the alpha of the packed colour and keeps its colour channels; alpha runs from 0 to 255,
// so 0x99 is 153 / 255, or 60 percent.
ImU32 WithAlpha(std::uint32_t rgb, unsigned alpha) {
    return (PackedColour(rgb) & ~IM_COL32_A_MASK) | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
}

// Asks about the item submitted last, so the call has to follow its button before another item is
// drawn. Disabled items do not count as hovered, which keeps these tips away during a capture.
void Tooltip(const std::string& text) {
    if (ImGui::IsItemHovered()) {
        ShowTooltip(text);
    }
}

} // namespace

// The mask keeps any int inside the table: 4 gives entry 0 and -1 gives entry 3.
std::uint32_t PlayerColour(int player) {
    return kPlayerColours[static_cast<unsigned>(player) & 3u];
}

// Dims the page below its header line and draws a w by h box centred on it. The caller places its
// labels from the returned left edge: a width of 940 and a w of 380 give (940 - 380) / 2 + 16 =
// 296.
float LauncherWindow::PageVeilAndBox(float top, float width, unsigned alpha, float w, float h, float y) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(Snap(16.0f, top + 45.0f), Snap(width + 16.0f, top + kPageHeight), WithAlpha(kVeil, alpha),
                        8.0f * mScale, ImDrawFlags_RoundCornersBottom);
    const float x = (width - w) * 0.5f + 16.0f;
    draw->AddRectFilled(Snap(x, y), Snap(x + w, y + h), PackedColour(Palette::kPanel), 8.0f * mScale);
    draw->AddRect(Snap(x, y), Snap(x + w, y + h), PackedColour(PlayerColour(mSelectedPlayer)), 8.0f * mScale, 0,
                  1.0f);
    return x;
}

// --- page ----------------------------------------------------------------------------------------

void LauncherWindow::ControlsPage(float top, float width) {
    using namespace Palette;
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float right = width + 16.0f;
    const float bottom = top + kPageHeight;
    mSelectedPlayer &= 3;

    draw->AddRectFilled(Snap(16.0f, top), Snap(right, bottom), PackedColour(kPanel), 8.0f * mScale);
    draw->AddRect(Snap(16.0f, top), Snap(right, bottom), PackedColour(kOutline), 8.0f * mScale, 0, 1.0f);

    // Stepped before busy is worked out and the grid is read, so a capture that ends here leaves
    // the page enabled in the same frame.
    if (mCaptureIndex >= 0) {
        CaptureStep();
    }
    if (mSetupJoystick) {
        PadSetupInputStep();
    }

    const std::vector<PadInfo> pads = ListPads();
    const PadInfo* ownPad = nullptr;
    for (const PadInfo& pad : pads) {
        if (pad.player == mSelectedPlayer) {
            ownPad = &pad;
        }
    }
    // The page stays visible under the overlay but takes no clicks, so neither the player nor the
    // row can change during a capture.
    const bool busy = mCaptureIndex >= 0 || mSetupJoystick != nullptr;
    ImGui::BeginDisabled(busy);

    // Header.
    Label("CONTROLS", fonts.text, PlayerColour(mSelectedPlayer), 30.0f, top + 14.0f);
    const std::uint32_t mask = PlayersWithPads();
    for (int n = 0; n < 4; ++n) {
        ImGui::PushID(n);
        const float x = 126.0f + 84.0f * static_cast<float>(n);
        const std::string label = "Player " + std::to_string(n + 1);
        if (ColorButton(label.c_str(), n == mSelectedPlayer ? kChip : kPanel, kChipHovered, x, top + 9.0f, 78.0f,
                        26.0f)) {
            mSelectedPlayer = n;
        }
        if (n == mSelectedPlayer) {
            draw->AddRectFilled(Snap(x, top + 35.0f), Snap(x + 78.0f, top + 37.0f), PackedColour(PlayerColour(n)));
        }
        // Bit n stands for player n + 1: a mask of 5 puts dots on the tabs of players 1 and 3.
        if ((mask >> n) & 1u) {
            const bool live = PlayerPadActive(n);
            draw->AddCircleFilled(Snap(x + 71.0f, top + 15.0f), 3.0f * mScale,
                                  live ? PackedColour(kLive) : WithAlpha(kOk, 0x99));
        }
        ImGui::PopID();
    }

    if (ownPad != nullptr) {
        const bool live = PlayerPadActive(mSelectedPlayer);
        draw->AddCircleFilled(Snap(479.0f, top + 22.0f), 4.0f * mScale, PackedColour(live ? kLive : kOk));
        Label(PadNameLabel(ownPad->name).c_str(), fonts.small, kText, 488.0f, top + 8.0f);
        Label(live ? "input coming in" : "press a button to test", fonts.small, kDimText, 488.0f, top + 23.0f);
    } else if (mSelectedPlayer == 0) {
        Label("Keyboard", fonts.small, kText, 474.0f, top + 8.0f);
        Label("no controller connected", fonts.small, kDimText, 474.0f, top + 23.0f);
    } else {
        // Only players 2 to 4 get here, player 1 having the keyboard branch. The setting counts
        // from 1, so mSelectedPlayer 1 uses gPort.Controller2.PluggedIn.
        const std::string key = "gPort.Controller" + std::to_string(mSelectedPlayer + 1) + ".PluggedIn";
        bool plugged = CVarGetInteger(key.c_str(), 0) != 0;
        if (Checkbox("Plugged in", plugged, 474.0f, top + 11.0f)) {
            CVarSetInteger(key.c_str(), plugged ? 1 : 0);
            CVarSave();
        }
        Tooltip("No controller: the game sees controller " + std::to_string(mSelectedPlayer + 1) +
                " anyway (for 2-4 player battles)");
    }

    // Offered only when there is a pad to take: with a single pad held by player 1, player 1 sees
    // no button but player 2 does.
    if (!pads.empty() && (ownPad == nullptr || pads.size() > 1)) {
        const std::optional<std::uint32_t> target =
            PadChoiceTarget(pads, ownPad != nullptr ? std::optional<std::uint32_t>(ownPad->id) : std::nullopt);
        const float w = ownPad != nullptr ? 58.0f : 126.0f;
        // The part from ### on is the whole ImGui id, so the button stays the same widget when its
        // text changes.
        const char* label = ownPad != nullptr ? "Change###pad" : "Use a controller###pad";
        // The button is tested before target, so it is drawn even without one; a click then does
        // nothing.
        if (Button(label, fonts.small, right - 252.0f - w, top + 9.0f, w, 26.0f) && target) {
            SetPadPlayer(*target, mSelectedPlayer);
        }
        std::string targetName;
        for (const PadInfo& pad : pads) {
            if (target && pad.id == *target) {
                targetName = pad.name;
            }
        }
        Tooltip("Give player " + std::to_string(mSelectedPlayer + 1) + " " + targetName +
                " (the player who had it gets this one's place)");
    }

    if (Button("Reset to defaults", nullptr, right - 246.0f, top + 9.0f, 130.0f, 26.0f)) {
        // Without a controller for the port the click does nothing. Clearing has to come before
        // the defaults, or it would wipe them too.
        if (const std::shared_ptr<Kit::Controller> controller = ControllerForPort(mSelectedPlayer)) {
            controller->ClearAllMappings();
            if (mSelectedPlayer == 0) {
                controller->AddDefaultMappings(Kit::DeviceKind::Keyboard);
            }
            controller->AddDefaultMappings(Kit::DeviceKind::Gamepad);
            CVarSave();
        }
    }
    Tooltip(mSelectedPlayer == 0 ? "Keyboard and controller defaults"
                                 : "Controller defaults (the keyboard plays player 1)");
    if (DoneButton("Done", nullptr, right - 108.0f, top + 9.0f, 94.0f, 26.0f)) {
        mControlsOpen = false;
    }

    draw->AddRectFilled(Snap(16.0f, top + 44.0f), Snap(right, top + 45.0f), PackedColour(kOutline));

    // Bindings grid.
    const std::shared_ptr<Kit::Controller> controller = ControllerForPort(mSelectedPlayer);
    for (int r = 0; r < kBindingRows; ++r) {
        ImGui::PushID(r);
        // Rows 0 to 9 fill the left column and the others the right one, which starts again at the
        // top: row 12 sits at top + 56 + 29 * 2 = top + 114.
        const float x = r < 10 ? 30.0f : 496.0f;
        const float y = top + 56.0f + 29.0f * static_cast<float>(r < 10 ? r : r - 10);
        Label(kBindingTargets[static_cast<std::size_t>(r)].name, fonts.text, kDimText, x, y + 5.0f);
        const std::vector<BindingChip> chips = RowChips(controller, r, mSelectedPlayer);
        // Three chips fit: the third ends at x + 96 + 196 + 92 = x + 384, just before the count at
        // x + 390. Five bindings show three chips and "+2".
        for (std::size_t k = 0; k < chips.size() && k < 3; ++k) {
            const BindingChip& chip = chips[k];
            const std::string label = ChipLabel(chip.label) + "##" + chip.id;
            if (ColorButton(label.c_str(), chip.gamepad ? kGamepadChip : kChip,
                            chip.gamepad ? kGamepadChipHovered : kChipHovered, x + 96.0f + 98.0f * static_cast<float>(k),
                            y, 92.0f, 24.0f)) {
                mCaptureIndex = r;
                mCaptureReplaceId = chip.id;
                mCaptureArmed = false;
            }
            // Refers to the chip button above, so no item may come between them. chips is this
            // frame's own list, so removing a binding does not disturb the loop.
            if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
                RemoveBinding(mSelectedPlayer, r, chip.id);
            }
            Tooltip(chip.label + " (" + (chip.gamepad ? "controller" : "keyboard") + ")");
        }
        if (chips.size() > 3) {
            Label(("+" + std::to_string(chips.size() - 3)).c_str(), fonts.small, kDimText, x + 390.0f, y + 6.0f);
        }
        if (Button("+", nullptr, x + 412.0f, y, 26.0f, 24.0f)) {
            mCaptureIndex = r;
            // An empty id asks for an added binding; an id left from an earlier chip click would
            // name one to replace.
            mCaptureReplaceId.clear();
            mCaptureArmed = false;
        }
        ImGui::PopID();
    }

    // Bottom line.
    const std::vector<UnmappedController> unknown = ListUnmappedControllers();
    if (unknown.empty()) {
        if (!mPadStatus.empty()) {
            Label(mPadStatus.c_str(), fonts.small, kOk, 30.0f, bottom - 22.0f);
        } else {
            Label("Click a binding to change it, right-click to remove it, + to add one. Grey: keyboard, blue: "
                  "controller.",
                  fonts.small, kDimText, 30.0f, bottom - 22.0f);
        }
    } else {
        const UnmappedController& pad = unknown.front();
        draw->AddCircleFilled(Snap(35.0f, bottom - 15.0f), 4.0f * mScale, PackedColour(kAmber));
        const std::string line = "\"" + pad.name + "\" is connected but not recognized: its buttons are unknown.";
        Label(line.c_str(), fonts.small, kText, 46.0f, bottom - 22.0f);
        if (Button("Set it up##padsetup", fonts.small, right - 124.0f, bottom - 28.0f, 110.0f, 24.0f)) {
            StartPadSetup(pad.id, pad.name, pad.guid);
        }
    }

    ImGui::EndDisabled();

    // Drawn after EndDisabled so that the overlay is not greyed. The members are read anew instead
    // of busy, so the overlay appears in the same frame as the click that starts a capture.
    if (mSetupJoystick) {
        PadSetupOverlay(top, width);
    } else if (mCaptureIndex >= 0) {
        CaptureOverlay(top, width);
    }
}

// --- capture -------------------------------------------------------------------------------------

void LauncherWindow::CaptureStep() {
    // Checked first, so Escape also cancels a capture that is not armed yet and is not handed on
    // as the answer; false ignores key repeat.
    if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
        mCaptureIndex = -1;
        return;
    }
    if (mCaptureIndex >= kBindingRows) {
        mCaptureIndex = -1;
        return;
    }
    const BindingTarget& target = kBindingTargets[static_cast<std::size_t>(mCaptureIndex)];
    if (!mCaptureArmed) {
        // The click that started the capture, or an input still held, must be let go first.
        if (!CaptureBinding(mSelectedPlayer, target, mCaptureReplaceId, mAppWindow, false)) {
            mCaptureArmed = !ImGui::IsAnyMouseDown();
        }
        // Keys pressed before the capture was ready are not its answer.
        if (mAppWindow) {
            mAppWindow->TakePressedScancode();
        }
        // Returns even in the frame that arms, so an answer counts from the next frame at the
        // earliest.
        return;
    }
    if (CaptureBinding(mSelectedPlayer, target, mCaptureReplaceId, mAppWindow, true)) {
        mCaptureIndex = -1;
    }
}

void LauncherWindow::CaptureOverlay(float top, float width) {
    using namespace Palette;
    const LauncherFonts& fonts = CurrentFonts();
    const float y = top + 141.0f;
    const float x = PageVeilAndBox(top, width, 0xBF, 380.0f, 84.0f, y);
    // Falls back to row 0 so that the lookup below stays inside the table whatever the index
    // holds.
    const int row = mCaptureIndex >= 0 && mCaptureIndex < kBindingRows ? mCaptureIndex : 0;
    const std::string prompt =
        std::string("Press a key or controller input for ") + kBindingTargets[static_cast<std::size_t>(row)].name;
    Label(prompt.c_str(), fonts.text, kText, x + 20.0f, y + 18.0f);
    Label("Esc cancels", fonts.small, kDimText, x + 20.0f, y + 48.0f);
}

} // namespace Port::Launcher
