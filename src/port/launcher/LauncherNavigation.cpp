// The handheld layout's focus navigation by gamepad and keyboard. Sections: choosing the next item;
// the step at the start of a frame; the items; the finish at its end.

#include "port/launcher/LauncherWindow.h"

#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

namespace Port::Launcher {

namespace {

// About 61 percent of the axis range of 32767, so a stick resting slightly off centre does not
// move the focus.
constexpr Sint16 kStickThreshold = 20000;
constexpr std::int64_t kFirstRepeatNs = 400'000'000;
// Held down, a direction moves at once, after 0.4 s, and then every 0.13 s at the earliest: at 0,
// 0.4, 0.53, 0.66 and so on, each rounded up to a frame.
constexpr std::int64_t kRepeatNs = 130'000'000;

std::int64_t SdlClock() {
    return static_cast<std::int64_t>(SDL_GetTicksNS());
}

// Null means SDL's clock; tests put their own here to control the repeat times.
NavClock sClock = nullptr;

std::int64_t Now() {
    return sClock != nullptr ? sClock() : SdlClock();
}

// What is held down in this frame, not what was newly pressed; the step works out presses by
// comparing with the frame before.
struct NavInput {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool activate = false;
    bool back = false;
};

void AddGamepad(SDL_Gamepad* pad, NavInput& input) {
    const Sint16 x = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTX);
    const Sint16 y = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTY);
    // Each line keeps what is already set, so several pads add up and one at rest does not cancel
    // another. The stick's y axis is negative upwards.
    input.up = input.up || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_UP) || y < -kStickThreshold;
    input.down = input.down || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_DOWN) || y > kStickThreshold;
    input.left =
        input.left || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_LEFT) || x < -kStickThreshold;
    input.right =
        input.right || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_RIGHT) || x > kStickThreshold;
    input.activate = input.activate || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_SOUTH) ||
                     SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_START);
    input.back = input.back || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_EAST);
}

// Whether the rectangle's extent along x (or y) holds the coordinate.
bool Spans(const NavRect& r, float at, bool alongX) {
    return alongX ? r.minX <= at && at <= r.maxX : r.minY <= at && at <= r.maxY;
}

} // namespace

// ---- Choosing the next item -----------------------------------------------------------------------------

int NavNextFocus(const std::vector<NavRect>& rects, int focus, int dirX, int dirY) {
    // A focus outside the list, which covers an empty list, or no direction at all gives the focus
    // back unchanged.
    if (focus < 0 || focus >= static_cast<int>(rects.size()) || (dirX == 0 && dirY == 0)) {
        return focus;
    }
    const auto centre = [](const NavRect& r) {
        return ImVec2((r.minX + r.maxX) / 2.0f, (r.minY + r.maxY) / 2.0f);
    };
    const NavRect& focused = rects[static_cast<std::size_t>(focus)];
    const ImVec2 from = centre(focused);
    int best = focus;
    float bestScore = 0.0f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (static_cast<int>(i) == focus) {
            continue;
        }
        const ImVec2 to = centre(rects[i]);
        // Distance between the centres along the way pressed, positive when the item lies that
        // way: from x 300 to 100 with dirX -1 gives 200. With both directions set, the horizontal
        // one decides.
        const float ahead = dirX != 0 ? (to.x - from.x) * static_cast<float>(dirX)
                                      : (to.y - from.y) * static_cast<float>(dirY);
        // Nothing lies aside of an item that spans the other's centre across the way: a wide
        // checkbox under a narrow button is straight below it, whatever its own centre.
        const bool spans = dirX != 0 ? Spans(rects[i], from.y, false) || Spans(focused, to.y, false)
                                     : Spans(rects[i], from.x, true) || Spans(focused, to.x, true);
        const float aside = spans ? 0.0f : (dirX != 0 ? std::fabs(to.y - from.y) : std::fabs(to.x - from.x));
        // Drops items behind the focus and those level with it, with 1 unit of tolerance. If none
        // is left the focus stays put; it does not wrap round.
        if (ahead <= 1.0f) {
            continue;
        }
        // Distance aside counts double, so a straight item 100 ahead (100) beats one 40 ahead and
        // 50 aside (140).
        const float score = ahead + 2.0f * aside;
        // Only a strictly lower score replaces: on a tie the item drawn first stays.
        if (best == focus || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void SetNavClockForTests(NavClock clock) {
    sClock = clock;
}

// ---- The step ------------------------------------------------------------------------------------------

void LauncherWindow::NavStep() {
    // Runs before the frame's items are drawn and works on the rectangles NavFinish kept from the
    // frame before. The items then call NavItem, and NavFinish closes the frame.
    if (!HandheldMode()) {
        return;
    }
    NavInput input;
    int count = 0;
    if (SDL_JoystickID* ids = SDL_GetGamepads(&count)) {
        for (int i = 0; i < count; ++i) {
            // A pad that is already open is read but not put in mNavPads, so this window closes
            // just those it opened itself.
            SDL_Gamepad* pad = SDL_GetGamepadFromID(ids[i]);
            if (pad == nullptr) {
                pad = SDL_OpenGamepad(ids[i]);
                if (pad == nullptr) {
                    continue;
                }
                mNavPads.push_back(pad);
            }
            AddGamepad(pad, input);
        }
        SDL_free(ids);
    }
    // A pad this window opened and that has gone is closed again.
    std::erase_if(mNavPads, [](SDL_Gamepad* pad) {
        if (SDL_GamepadConnected(pad)) {
            return false;
        }
        SDL_CloseGamepad(pad);
        return true;
    });

    input.up = input.up || ImGui::IsKeyDown(ImGuiKey_UpArrow);
    input.down = input.down || ImGui::IsKeyDown(ImGuiKey_DownArrow);
    input.left = input.left || ImGui::IsKeyDown(ImGuiKey_LeftArrow);
    input.right = input.right || ImGui::IsKeyDown(ImGuiKey_RightArrow);
    input.activate = input.activate || ImGui::IsKeyDown(ImGuiKey_Enter) ||
                     ImGui::IsKeyDown(ImGuiKey_KeypadEnter) || ImGui::IsKeyDown(ImGuiKey_Space);
    input.back = input.back || ImGui::IsKeyDown(ImGuiKey_Escape) || ImGui::IsKeyDown(ImGuiKey_AppBack);

    const bool anyDirection = input.up || input.down || input.left || input.right;
    // Any input held or clicked here, from a pad, the keyboard or the mouse, clears the auto-play
    // deadline.
    if (anyDirection || input.activate || input.back || ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
        ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        mAutoPlayDeadline = 0.0;
    }

    // True for the one frame in which the press begins. The held flag is updated during a capture
    // as well, so a button still down when the capture ends does not count as a new press.
    mNavActivate = input.activate && !mNavActivateHeld && mCaptureIndex < 0;
    mNavActivateHeld = input.activate;
    mNavBack = input.back && !mNavBackHeld && mCaptureIndex < 0;
    mNavBackHeld = input.back;

    const int dirX = input.left ? -1 : (input.right ? 1 : 0);
    const int dirY = input.up ? -1 : (input.down ? 1 : 0);
    bool move = false;
    if (dirX != 0 || dirY != 0) {
        const std::int64_t now = Now();
        // A changed direction moves at once and starts the longer wait. Letting go stores 0 for
        // both directions below, so pressing the same one again counts as a change.
        if (dirX != mNavLastDirX || dirY != mNavLastDirY) {
            move = true;
            mNavRepeatAt = now + kFirstRepeatNs;
        } else if (now >= mNavRepeatAt) {
            move = true;
            mNavRepeatAt = now + kRepeatNs;
        }
    }
    mNavLastDirX = dirX;
    mNavLastDirY = dirY;

    const int items = static_cast<int>(mNavPrevRects.size());
    // A reset leaves no focus for this frame, since the old indices may mean other items now.
    // NavFinish gives the default focus once the new items are known.
    if (mNavReset) {
        mNavReset = false;
        mNavPrevRects.clear();
        mNavFocus = -1;
    } else if (items == 0) {
        mNavFocus = -1;
    } else if (mNavFocus < 0 || mNavFocus >= items) {
        // Also reached when the list has shrunk, such as focus 5 with 3 items left.
        mNavFocus = mNavDefault;
    }
    // The range is checked again because the list may just have been cleared and the default index
    // may lie beyond it.
    if (move && mCaptureIndex < 0 && mNavFocus >= 0 && mNavFocus < static_cast<int>(mNavPrevRects.size())) {
        mNavFocus = NavNextFocus(mNavPrevRects, mNavFocus, dirX, dirY);
    }
    // Emptied so that this frame's items are numbered from 0 again.
    mNavRects.clear();
}

// ---- The items ------------------------------------------------------------------------------------------

bool LauncherWindow::NavItem() {
    if (!HandheldMode()) {
        return false;
    }
    // These are the bounds of the widget drawn last, so the call must follow its widget directly.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // An item's index is its place in the drawing order; the focus stays on the same control as
    // long as that order holds.
    const int index = static_cast<int>(mNavRects.size());
    mNavRects.push_back({min.x, min.y, max.x, max.y});
    // During a capture no item shows the ring or reacts, but its rectangle is still recorded.
    if (index != mNavFocus || mCaptureIndex >= 0) {
        return false;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if ((window->Flags & ImGuiWindowFlags_ChildWindow) != 0 && !ImGui::IsItemVisible()) {
        // The item's centre, relative to the window's top, is scrolled to the middle of the view,
        // so a focus moved outside the visible part comes into sight.
        ImGui::SetScrollFromPosY((min.y + max.y) / 2.0f - window->Pos.y, 0.5f);
    }
    const float pad = 3.0f * mScale;
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - pad, min.y - pad), ImVec2(max.x + pad, max.y + pad),
                                        PackedColour(Palette::kFocusRing), 8.0f * mScale, 0, 3.0f * mScale);
    // True for the focused item in the frame of the press, which lets the caller treat it as a
    // click.
    return mNavActivate;
}

// ---- The finish -----------------------------------------------------------------------------------------

void LauncherWindow::NavFinish() {
    if (!HandheldMode()) {
        return;
    }
    // Must run after the last item, as the next step navigates by this copy.
    mNavPrevRects = mNavRects;
    if (!mNavPrevRects.empty() && mNavFocus < 0) {
        mNavFocus = mNavDefault;
    }
}

} // namespace Port::Launcher
