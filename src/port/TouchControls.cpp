/*
 * Turns finger contacts into controller button bits and a stick deflection, and paints the
 * matching layout on the screen. Update registers a GUI window and an SDL event watch the first
 * time it is given a GUI, then Step polls the fingers, adds recent taps and merges the result into
 * the first pad. OnEvent fills the tap list from the event watch, so a touch that begins and ends
 * between two updates still counts. Hit testing and painting share one layout table and the
 * display size kept by the last Step, so they move together.
 */
#include "port/TouchControls.h"

#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"

#include <imgui.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace Port {

namespace {

enum class Shape { Round, Pill };

// One entry of the layout, kept free of pixels so that it fits any display size; Place turns it
// into pixels.
struct Control {
    const char* Label;
    // 0 for a four-way cluster, whose bits come from the cluster table.
    std::uint16_t Buttons;
    // Fractions of the display height, a negative x counted from the right edge; START's x is a
    // fraction of the display width.
    float X;
    float Y;
    // For a pill this is only the unit that its width and height are multiples of, in HitTest and
    // in Draw.
    float Radius;
    // Packed as 0xRRGGBB without alpha, which Draw picks by pressed state.
    std::uint32_t Colour;
    Shape Form;
};

// On a 1280 by 720 display A lands at x = 1280 - 0.17 * 720 = 1157.6 and y = 576 with a radius of
// 54, and accepts touches out to 67.5.
constexpr std::array<Control, 8> kLayout = {{
    {"A", kPadButtonA, -0.17f, 0.80f, 0.075f, 0x3B5BDB, Shape::Round},
    {"B", kPadButtonB, -0.32f, 0.72f, 0.06f, 0x2F9E44, Shape::Round},
    {"C", 0, -0.20f, 0.50f, 0.115f, 0xF2C94C, Shape::Round},
    {"D", 0, 0.17f, 0.42f, 0.10f, 0x868E96, Shape::Round},
    {"L", kPadButtonL, 0.12f, 0.08f, 0.055f, 0xADB5BD, Shape::Pill},
    {"Z", kPadButtonZ, 0.30f, 0.08f, 0.055f, 0xADB5BD, Shape::Pill},
    {"R", kPadButtonR, -0.12f, 0.08f, 0.055f, 0xADB5BD, Shape::Pill},
    {"START", kPadButtonStart, 0.5f, 0.93f, 0.045f, 0xE5484D, Shape::Pill},
}};

// A unit step on the screen with the bit it stands for in each of the two clusters. HitTest picks
// entries by index, so the order of kDirections matters.
struct Direction {
    float Dx;
    float Dy;
    std::uint16_t CBit;
    std::uint16_t DBit;
};

// Up, down, left, right; screen y grows downward.
constexpr std::array<Direction, 4> kDirections = {{
    {0.0f, -1.0f, kPadButtonCUp, kPadButtonDUp},
    {0.0f, 1.0f, kPadButtonCDown, kPadButtonDDown},
    {-1.0f, 0.0f, kPadButtonCLeft, kPadButtonDLeft},
    {1.0f, 0.0f, kPadButtonCRight, kPadButtonDRight},
}};

// The stick, in fractions of the display height; a finger within 1.4 radii can take it.
constexpr float kStickX = 0.2f;
constexpr float kStickY = 0.76f;
constexpr float kStickRadius = 0.13f;
constexpr float kStickReach = 1.4f;

// Goes by the first letter of the label. Both callers ask only about entries whose Buttons is 0,
// so a new four-way cluster with a label starting with C would get the C bits.
bool IsCCluster(const Control& control) {
    return control.Label[0] == 'C';
}

std::uint16_t ClusterBit(const Control& control, const Direction& direction) {
    return IsCCluster(control) ? direction.CBit : direction.DBit;
}

// 0x3B5BDB splits into red 59, green 91 and blue 219; IM_COL32 then puts them in the byte order
// ImGui expects.
ImU32 WithAlpha(std::uint32_t rgb, std::uint8_t alpha) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha);
}

// A steady clock, so tap deadlines are not moved by changes to the system time.
std::int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Gathers the fingers of all touch devices into one list. SDL gives positions normalised to the
// window, 0 to 1, and Step scales them to pixels.
std::vector<TouchFinger> SdlFingers() {
    std::vector<TouchFinger> fingers;
    int deviceCount = 0;
    SDL_TouchID* devices = SDL_GetTouchDevices(&deviceCount);
    if (devices == nullptr) {
        return fingers;
    }
    for (int device = 0; device < deviceCount; ++device) {
        int fingerCount = 0;
        SDL_Finger** list = SDL_GetTouchFingers(devices[device], &fingerCount);
        // A device that cannot be queried is skipped, and the others still count.
        if (list == nullptr) {
            continue;
        }
        for (int finger = 0; finger < fingerCount; ++finger) {
            fingers.push_back({list[finger]->id, list[finger]->x, list[finger]->y});
        }
        // SDL returns the finger pointers and their data as one allocation, so a single free
        // releases both; the ids and positions were copied out above.
        SDL_free(list);
    }
    SDL_free(devices);
    return fingers;
}

} // namespace

// All mutable state sits behind a shared pointer, so the GUI window can watch it through a weak
// one and notice when it is gone.
struct TouchControls::Impl {
    // A finger-down event kept for a while. The position is normalised as SDL sent it, and Step
    // scales it with the display size of that moment.
    struct Tap {
        float X;
        float Y;
        // Nanoseconds on the clock in Now; the tap still counts when the time equals it.
        std::int64_t Deadline;
    };

    // Centre and radius in pixels.
    struct Placed {
        float X;
        float Y;
        float R;
    };

    Placed Place(const Control& control) const {
        float x = control.X * Height;
        // START is the one entry placed by width, so 0.5 keeps it centred at any aspect ratio,
        // while the others keep a fixed distance from their edge.
        if (control.Label == std::string_view("START")) {
            x = control.X * Width;
        } else if (control.X < 0.0f) {
            x = Width + control.X * Height;
        }
        return {x, control.Y * Height, control.Radius * Height};
    }

    // Takes pixels and returns the bits of every control under the point, so overlapping zones
    // press together. At height 720 the zone of L reaches x = 161.6 and that of Z begins at 140.8;
    // a touch at x = 150 near the top presses both.
    std::uint16_t HitTest(float px, float py) const {
        std::uint16_t result = 0;
        for (const Control& control : kLayout) {
            const Placed at = Place(control);
            const float dx = px - at.X;
            const float dy = py - at.Y;
            if (control.Form == Shape::Pill) {
                // The touch box is larger than the painted pill, which spans 1.7 by 0.8 radii each
                // way from the centre.
                if (std::fabs(dx) < 1.9f * at.R && std::fabs(dy) < 1.3f * at.R) {
                    result |= control.Buttons;
                }
                continue;
            }
            const float dist = std::sqrt(dx * dx + dy * dy);
            if (control.Buttons != 0) {
                if (dist <= 1.25f * at.R) {
                    result |= control.Buttons;
                }
                continue;
            }
            // Close to the middle of a cluster the direction is too uncertain to use, so the inner
            // quarter of the radius presses nothing.
            if (dist > 1.25f * at.R || dist < 0.25f * at.R) {
                continue;
            }
            // A diagonal touch presses both of its directions.
            const std::uint16_t up = ClusterBit(control, kDirections[0]);
            const std::uint16_t down = ClusterBit(control, kDirections[1]);
            const std::uint16_t left = ClusterBit(control, kDirections[2]);
            const std::uint16_t right = ClusterBit(control, kDirections[3]);
            // The limit of 0.4 makes neighbouring directions overlap. A touch at dx 30, dy -40 has
            // dist 50 and limit 20, so it gives up and right; dx 50, dy -10 has a limit near 20.4
            // and gives right alone. Opposite directions can never both be set.
            if (dy < -0.4f * dist) {
                result |= up;
            }
            if (dy > 0.4f * dist) {
                result |= down;
            }
            if (dx < -0.4f * dist) {
                result |= left;
            }
            if (dx > 0.4f * dist) {
                result |= right;
            }
        }
        return result;
    }

    // Everything of an update after the window and the watch exist.
    void Step(ControllerPad* pads);
    void Draw() const;
    void DrawLabel(ImDrawList* list, const char* label, float x, float y, float size) const;

    Clock Now;
    FingerQuery Fingers;
    // Set for the process-wide instance, whose event watch is registered with null user data
    // instead of a pointer to the object.
    bool IsProcess = false;
    // True once the window and the event watch are registered; the destructor and the test reset
    // use it to know whether there is a watch to remove.
    bool Created = false;
    bool EnabledRead = false;
    // Read by the event watch on whatever thread pushes events.
    std::atomic<bool> Enabled = false;
    // Display size in pixels, at least 1. Until a Step has seen an ImGui context it is 1 by 1, so
    // pixels and fractions are the same.
    float Width = 1.0f;
    float Height = 1.0f;
    // Button bits of the last Step, without the stick; Draw uses them to brighten pressed parts.
    std::uint16_t Pressed = 0;
    bool StickActive = false;
    // Deflection from -1 to 1 in screen orientation, so a positive StickY points down.
    float StickX = 0.0f;
    float StickY = 0.0f;
    // Means something only while StickActive is true.
    SDL_FingerID StickFinger = 0;
    // Guards Taps alone, the list shared between the event watch and Step.
    std::mutex TapsMutex;
    std::vector<Tap> Taps;
};

namespace {

// Paints the layout over everything, pressed parts brighter; only while the controls are enabled.
class TouchControlsWindow : public Kit::GuiWindow {
  public:
    explicit TouchControlsWindow(std::function<void()> draw)
        : GuiWindow("gTouchControlsOpen", "Touch controls"), mDraw(std::move(draw)) {}

    void Draw() override { mDraw(); }
    // The callback paints on ImGui's foreground list, so this window has no content of its own.
    void DrawElement() override {}
    void UpdateElement() override {}

  private:
    std::function<void()> mDraw;
};

} // namespace

void TouchControls::Impl::Step(ControllerPad* pads) {
    if (!EnabledRead) {
        const char* value = std::getenv("PORT_TOUCH_CONTROLS");
        // Only a leading number above zero turns the controls on: "1" does, while "0", "off" and
        // an unset variable do not.
        Enabled = value != nullptr && std::strtol(value, nullptr, 10) > 0;
        EnabledRead = true;
    }
    if (!Enabled) {
        // Lets go of everything, so nothing stays reported as pressed.
        Pressed = 0;
        StickActive = false;
        return;
    }

    // Without a context the last known size stays in use. The lower bound of 1 keeps the stick
    // radius above zero for the divisions below.
    if (ImGui::GetCurrentContext() != nullptr) {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        Width = std::max(display.x, 1.0f);
        Height = std::max(display.y, 1.0f);
    }

    const float centreX = kStickX * Height;
    const float centreY = kStickY * Height;
    const float radius = kStickRadius * Height;
    std::uint16_t buttons = 0;
    bool stickFound = false;
    float stickX = 0.0f;
    float stickY = 0.0f;
    for (const TouchFinger& finger : Fingers()) {
        const float px = finger.X * Width;
        const float py = finger.Y * Height;
        float dx = px - centreX;
        float dy = py - centreY;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // The finger that held the stick keeps it wherever it goes; otherwise the first finger near
        // it takes it.
        bool holdsStick = StickActive && finger.Id == StickFinger;
        if (!holdsStick && !stickFound && dist < kStickReach * radius) {
            StickFinger = finger.Id;
            holdsStick = true;
        }
        // At most one finger drives the stick. At height 720 the centre is (144, 547.2) and the
        // radius 93.6, so a new finger must come within about 131 pixels to take it.
        if (holdsStick && !stickFound) {
            // Shortens the offset to the rim but keeps its direction: a holding finger 187.2
            // pixels to the right is scaled by 0.5 and gives stickX 1.
            if (dist > radius) {
                dx *= radius / dist;
                dy *= radius / dist;
            }
            stickX = dx / radius;
            stickY = dy / radius;
            stickFound = true;
        } else {
            // The stick finger never gets here, so dragging it across a button does not press that
            // button.
            buttons |= HitTest(px, py);
        }
    }

    {
        std::lock_guard lock(TapsMutex);
        const std::int64_t now = Now();
        // Expired taps go first, so each remaining one presses its buttons in every Step up to its
        // deadline. A finger that is still down may set the same bits again, which is harmless
        // because they are ORed.
        std::erase_if(Taps, [now](const Tap& tap) { return tap.Deadline < now; });
        for (const Tap& tap : Taps) {
            buttons |= HitTest(tap.X * Width, tap.Y * Height);
        }
    }

    // Stored only now because the loop above needs the StickActive of the previous Step.
    StickActive = stickFound;
    StickX = stickFound ? stickX : 0.0f;
    StickY = stickFound ? stickY : 0.0f;
    Pressed = buttons;

    // With no pads the state above is still updated for painting and the getters.
    if (pads == nullptr) {
        return;
    }
    // Bits already in the pad survive, and its stick is overwritten only while a finger holds the
    // touch stick, so other input sources keep working.
    pads[0].button |= buttons;
    if (StickActive) {
        // Up on the screen is up on the stick.
        pads[0].stickX = static_cast<std::int8_t>(std::lround(kStickRange * StickX));
        // The cast relies on kStickRange fitting in a signed byte.
        pads[0].stickY = static_cast<std::int8_t>(std::lround(-kStickRange * StickY));
    }
}

// Centres the text on x and y by measuring it first, without wrapping; size is the font height in
// pixels.
void TouchControls::Impl::DrawLabel(ImDrawList* list, const char* label, float x, float y, float size) const {
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label);
    list->AddText(font, size, ImVec2(x - extent.x * 0.5f, y - extent.y * 0.5f), IM_COL32(255, 255, 255, 0xCC),
                  label);
}

// Paints the state left by the last Step and changes nothing. It must run inside an ImGui frame.
void TouchControls::Impl::Draw() const {
    if (!Enabled) {
        return;
    }
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImU32 outline = IM_COL32(255, 255, 255, 0x59);
    for (const Control& control : kLayout) {
        const Placed at = Place(control);
        // False for the clusters, whose Buttons is 0; their parts light up one by one below.
        const bool pressed = (Pressed & control.Buttons) != 0;
        if (control.Form == Shape::Pill) {
            const ImVec2 min(at.X - 1.7f * at.R, at.Y - 0.8f * at.R);
            const ImVec2 max(at.X + 1.7f * at.R, at.Y + 0.8f * at.R);
            list->AddRectFilled(min, max, WithAlpha(control.Colour, pressed ? 0x8C : 0x3F), at.R);
            list->AddRect(min, max, outline, at.R, ImDrawFlags_None, 2.0f);
            DrawLabel(list, control.Label, at.X, at.Y, 0.7f * at.R);
        } else if (control.Buttons != 0) {
            list->AddCircleFilled(ImVec2(at.X, at.Y), at.R, WithAlpha(control.Colour, pressed ? 0x99 : 0x4C));
            list->AddCircle(ImVec2(at.X, at.Y), at.R, outline, 0, 2.0f);
            DrawLabel(list, control.Label, at.X, at.Y, 0.9f * at.R);
        } else {
            for (const Direction& direction : kDirections) {
                // The parts sit 0.62 radii out, and with a size of 0.36 the C circles end at 0.98,
                // just inside the cluster's radius, leaving the middle free for the label.
                const ImVec2 part(at.X + 0.62f * at.R * direction.Dx, at.Y + 0.62f * at.R * direction.Dy);
                const std::uint8_t alpha = (Pressed & ClusterBit(control, direction)) != 0 ? 0xA5 : 0x4C;
                if (IsCCluster(control)) {
                    list->AddCircleFilled(part, 0.36f * at.R, WithAlpha(control.Colour, alpha));
                    list->AddCircle(part, 0.36f * at.R, IM_COL32(255, 255, 255, 0x4C), 0, 2.0f);
                } else {
                    const float half = 0.34f * at.R;
                    list->AddRectFilled(ImVec2(part.x - half, part.y - half),
                                        ImVec2(part.x + half, part.y + half),
                                        WithAlpha(control.Colour, alpha), 4.0f);
                }
            }
            if (IsCCluster(control)) {
                DrawLabel(list, control.Label, at.X, at.Y, 0.35f * at.R);
            }
        }
    }

    const ImVec2 centre(kStickX * Height, kStickY * Height);
    const float radius = kStickRadius * Height;
    list->AddCircleFilled(centre, radius, IM_COL32(0x49, 0x50, 0x57, 0x3F));
    list->AddCircle(centre, radius, IM_COL32(255, 255, 255, 0x4C), 0, 2.0f);
    // The knob's centre can reach the rim, so at full deflection it sticks out by 0.45 radii. At
    // rest StickX and StickY are 0 and it sits in the middle.
    list->AddCircleFilled(ImVec2(centre.x + StickX * radius, centre.y + StickY * radius), 0.45f * radius,
                          IM_COL32(0xCE, 0xD4, 0xDA, StickActive ? 0x99 : 0x59));
}

// An empty function selects the steady clock or the SDL finger query, so a caller can replace
// either one alone.
TouchControls::TouchControls(Clock clock, FingerQuery fingers) : mImpl(std::make_shared<Impl>()) {
    mImpl->Now = clock ? std::move(clock) : Clock(MonotonicNs);
    mImpl->Fingers = fingers ? std::move(fingers) : FingerQuery(SdlFingers);
}

TouchControls::~TouchControls() {
    // SDL would otherwise keep calling the watch with a pointer to a destroyed object. Removal
    // needs the same callback and user data as registration.
    if (mImpl->Created && !mImpl->IsProcess) {
        SDL_RemoveEventWatch(Port_TouchEventWatch, this);
    }
}

void TouchControls::Update(ControllerPad* pads, Kit::Gui* gui) {
    // Registration happens once, with the first GUI given. With a null GUI Step still polls
    // fingers, but no taps are collected until a watch exists.
    if (!mImpl->Created && gui != nullptr) {
        // The window may outlive these controls in the GUI host's table; it then draws nothing.
        auto window = std::make_shared<TouchControlsWindow>([weak = std::weak_ptr<const Impl>(mImpl)] {
            if (const std::shared_ptr<const Impl> controls = weak.lock()) {
                controls->Draw();
            }
        });
        gui->AddGuiWindow(window);
        window->Show();
        SDL_AddEventWatch(Port_TouchEventWatch, mImpl->IsProcess ? nullptr : this);
        mImpl->Created = true;
    }
    mImpl->Step(pads);
}

// Runs on the thread that pushed the event. Touches before the first Step are dropped, because
// Enabled is still false until the switch has been read.
bool TouchControls::OnEvent(const SDL_Event& event) {
    if (event.type != SDL_EVENT_FINGER_DOWN || !mImpl->Enabled) {
        return true;
    }
    std::lock_guard lock(mImpl->TapsMutex);
    mImpl->Taps.push_back({event.tfinger.x, event.tfinger.y, mImpl->Now() + kTapNs});
    return true;
}

// Expects pixels of the display size seen by the last Step, not SDL's normalised coordinates.
std::uint16_t TouchControls::HitTest(float x, float y) const {
    return mImpl->HitTest(x, y);
}

bool TouchControls::IsEnabled() const {
    return mImpl->Enabled;
}

std::uint16_t TouchControls::GetPressed() const {
    return mImpl->Pressed;
}

bool TouchControls::IsStickActive() const {
    return mImpl->StickActive;
}

float TouchControls::GetStickX() const {
    return mImpl->StickX;
}

float TouchControls::GetStickY() const {
    return mImpl->StickY;
}

TouchControls& TouchControls::Process() {
    // Never destroyed: its event watch stays registered until the process ends.
    static TouchControls* const sProcess = [] {
        auto* controls = new TouchControls();
        // Must be set before the first Update, which chooses the watch's user data by it.
        controls->mImpl->IsProcess = true;
        return controls;
    }();
    return *sProcess;
}

// Replaces the state but keeps the object, the clock and the finger query. The next Update
// therefore reads the environment switch again and registers a new window and watch.
void TouchControls::ResetProcessForTests() {
    TouchControls& process = Process();
    if (process.mImpl->Created) {
        SDL_RemoveEventWatch(Port_TouchEventWatch, nullptr);
    }
    // A window left in an earlier GUI host holds only a weak reference to the old state.
    auto fresh = std::make_shared<Impl>();
    fresh->Now = process.mImpl->Now;
    fresh->Fingers = process.mImpl->Fingers;
    fresh->IsProcess = true;
    process.mImpl = std::move(fresh);
}

} // namespace Port

void Port_UpdateTouchControls(ControllerPad* pads, Kit::Gui* gui) {
    Port::TouchControls::Process().Update(pads, gui);
}

// Null user data stands for the process-wide instance; anything else must point to a living
// TouchControls. The result is true in all cases.
bool Port_TouchEventWatch(void* userData, SDL_Event* event) {
    if (event == nullptr) {
        return true;
    }
    if (userData == nullptr) {
        return Port::TouchControls::Process().OnEvent(*event);
    }
    return static_cast<Port::TouchControls*>(userData)->OnEvent(*event);
}

std::uint16_t Port_TouchHitTest(float x, float y) {
    return Port::TouchControls::Process().HitTest(x, y);
}
