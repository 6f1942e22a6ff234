// The SDL window backend. Sections:
//   1. key codes: the fixed key list and the scancode table
//   2. frame limiter
//   3. window set-up and fullscreen
//   4. events
//   5. the remaining window operations

#include "orro/backends/GfxWindowBackendSDL.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/log/Log.h"
#include "kit/window/FileDrop.h"
#include "orro/Orro3dGui.h"
#include "orro/backends/vulkan/VulkanProbe.h"
#include "orro/backends/WindowErrors.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace Orro {

// ---------------------------------------------------------------------------------------------------
// 1. Key codes

namespace {

// SDL scancodes indexed by key code 0x00-0x7F (PC set-1 make codes); UNKNOWN: no key.
constexpr SDL_Scancode kKeyList[128] = {
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
    SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0,
    SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB, // 0x0F
    SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T, SDL_SCANCODE_Y,
    SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET,
    SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RETURN, SDL_SCANCODE_LCTRL, SDL_SCANCODE_A, SDL_SCANCODE_S, // 0x1F
    SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K,
    SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE, SDL_SCANCODE_LSHIFT,
    SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, // 0x2F
    SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH,
    SDL_SCANCODE_RSHIFT, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_LALT, SDL_SCANCODE_SPACE, SDL_SCANCODE_CAPSLOCK,
    SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5, // 0x3F
    SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10,
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_HOME, SDL_SCANCODE_UP, SDL_SCANCODE_PAGEUP,
    SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_5, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_PLUS,
    SDL_SCANCODE_END, // 0x4F
    SDL_SCANCODE_DOWN, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE, SDL_SCANCODE_UNKNOWN,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_PAUSE,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, SDL_SCANCODE_APPLICATION, SDL_SCANCODE_UNKNOWN,
    SDL_SCANCODE_UNKNOWN, // 0x5F
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_F13,
    SDL_SCANCODE_F14, SDL_SCANCODE_F15, SDL_SCANCODE_F16, SDL_SCANCODE_F17, SDL_SCANCODE_F18, SDL_SCANCODE_F19,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN,
    SDL_SCANCODE_UNKNOWN, // 0x6F
    SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_INTERNATIONAL1,
    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN,
    SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_INTERNATIONAL5, SDL_SCANCODE_UNKNOWN,
    SDL_SCANCODE_INTERNATIONAL3, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, // 0x7F
};

// The offset lies above the 0x00-0x7F codes of the key list, so a prefixed code cannot collide
// with a plain one. Right control, for instance, becomes 0x1D + 0x100 = 0x11D.
constexpr std::int32_t kPrefix = 0x100;

} // namespace

// Inverts kKeyList into a table indexed by scancode, then overrides the keys that need a prefixed
// code. Scancodes that get no entry keep 0, which therefore means "no key" to the two translation
// methods.
GfxWindowBackendSDL::KeyCodeTable GfxWindowBackendSDL::BuildKeyCodeTable() {
    KeyCodeTable table{};
    // Skipping UNKNOWN matters because it is scancode 0: the empty slots of the list would
    // otherwise write their own code into entry 0.
    for (std::int32_t code = 0; code < 128; ++code) {
        if (kKeyList[code] != SDL_SCANCODE_UNKNOWN) {
            table[kKeyList[code]] = code;
        }
    }
    // The calls below read the left-hand or main key back from the table, so they must come after
    // the loop above. Return is 0x1C there, which gives 0x11C for the keypad Enter key. Print
    // Screen is moved from 0x37 to 0x137, which leaves 0x37 to the keypad multiply key.
    auto set = [&table](SDL_Scancode scancode, std::int32_t code) { table[scancode] = code; };
    // Keys that share a make code with the keypad, or that the keyboard sends with the prefix.
    set(SDL_SCANCODE_KP_ENTER, table[SDL_SCANCODE_RETURN] + kPrefix);
    set(SDL_SCANCODE_RCTRL, table[SDL_SCANCODE_LCTRL] + kPrefix);
    set(SDL_SCANCODE_RALT, table[SDL_SCANCODE_LALT] + kPrefix);
    set(SDL_SCANCODE_KP_DIVIDE, table[SDL_SCANCODE_SLASH] + kPrefix);
    set(SDL_SCANCODE_KP_MULTIPLY, 0x37);
    set(SDL_SCANCODE_PRINTSCREEN, 0x37 + kPrefix);
    // The key list gives these make codes to the navigation keys. Here the keypad key takes over
    // the plain code and the navigation key is overwritten with the prefixed one: keypad 8 becomes
    // 0x48 and Up becomes 0x148.
    const struct {
        SDL_Scancode keypad;
        SDL_Scancode prefixed;
        std::int32_t code;
    } shared[] = {
        {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP, 0x48},     {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN, 0x50},
        {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT, 0x4B},   {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT, 0x4D},
        {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME, 0x47},   {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP, 0x49},
        {SDL_SCANCODE_KP_1, SDL_SCANCODE_END, 0x4F},    {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN, 0x51},
        {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT, 0x52}, {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE, 0x53},
    };
    for (const auto& key : shared) {
        set(key.keypad, key.code);
        set(key.prefixed, key.code + kPrefix);
    }
    return table;
}

// Gives 0 both for a scancode outside the table and for one without a key code, so a caller cannot
// tell the two apart.
std::int32_t GfxWindowBackendSDL::TranslateScancode(std::int32_t scancode) const {
    if (scancode < 0 || scancode >= static_cast<std::int32_t>(kKeyCodeTableSize)) {
        return 0;
    }
    return mKeyCodeTable[static_cast<std::size_t>(scancode)];
}

// Searches the built table instead of kKeyList, so prefixed codes are found as well: 0x48 gives
// keypad 8 and 0x148 gives Up. A code that no key has ends in 0, which is SDL_SCANCODE_UNKNOWN.
// Code 0 gives the same result, since entry 0 holds 0.
std::int32_t GfxWindowBackendSDL::UntranslateScancode(std::int32_t keyCode) const {
    for (std::size_t scancode = 0; scancode < kKeyCodeTableSize; ++scancode) {
        if (mKeyCodeTable[scancode] == keyCode) {
            return static_cast<std::int32_t>(scancode);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// 2. Frame limiter

namespace {

// One tick is 100 ns, the unit of every time in the limiter. The on-time limit below is therefore
// 1 ms.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
// A wake-up this close after the deadline keeps the ideal cadence.
constexpr std::uint64_t kOnTimeTicks = 10'000;

// Converts whole seconds and the remainder separately. With a frequency of 1,000,000,000 and a
// counter of 2,500,000,000 that is 20,000,000 + 5,000,000 = 25,000,000 ticks, or 2.5 seconds.
std::uint64_t SystemNow() {
    const std::uint64_t counter = SDL_GetPerformanceCounter();
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    // Split so the product cannot overflow for any counter value.
    return counter / frequency * kTicksPerSecond + (counter % frequency) * kTicksPerSecond / frequency;
}

// Splits the ticks into seconds and nanoseconds, because nanosleep rejects a nanosecond part of a
// second or more. A wait of 166,666 ticks becomes 0 s and 16,666,600 ns.
void SystemSleep(std::uint64_t ticks) {
    timespec request{};
    request.tv_sec = static_cast<time_t>(ticks / kTicksPerSecond);
    request.tv_nsec = static_cast<long>((ticks % kTicksPerSecond) * 100);
    timespec remaining{};
    // A signal can end nanosleep early. The loop then sleeps for the rest, so a signal does not
    // shorten the frame. Other errors end the wait at once.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) {
        request = remaining;
    }
}

constexpr FrameClock kSystemClock{SystemNow, SystemSleep};

// The clock SwapBuffersBegin paces with. It is a plain pointer without ownership, so a replacement
// clock must stay alive until it is exchanged again.
const FrameClock* sFrameClock = &kSystemClock;

} // namespace

// Returns the real clock even while a test has put another one in sFrameClock.
const FrameClock& SystemFrameClock() {
    return kSystemClock;
}

// Waits until one frame interval after previousDeadline and returns the value to pass in next
// time. At 60 fps the interval is 166,666 ticks: with a previous deadline of 1,000,000 and a
// current time of 1,100,000, it sleeps 66,666 ticks. targetFps must be at least 1, because it is
// the divisor and is converted to unsigned; SetTargetFps enforces that for its callers.
std::uint64_t LimitFrameRate(std::uint64_t previousDeadline, std::int32_t targetFps, const FrameClock& clock) {
    const std::uint64_t now = clock.now();
    const std::uint64_t deadline =
        previousDeadline + static_cast<std::uint32_t>(kTicksPerSecond) / static_cast<std::uint32_t>(targetFps);
    // The subtraction is unsigned and wraps when the deadline has already passed. Read as signed,
    // the result is negative and the sleep is skipped; without the cast it would be an enormous
    // wait.
    const auto remaining = static_cast<std::int64_t>(deadline - now);
    bool slept = false;
    if (remaining > 0) {
        clock.sleep(static_cast<std::uint64_t>(remaining));
        slept = true;
    }
    const std::uint64_t after = clock.now();
    // Returning the deadline rather than the wake-up time keeps small delays from adding up. For a
    // deadline of 1,166,666, waking at 1,170,000 is 3,334 ticks late and the deadline is kept.
    // Waking at 1,180,000 is 13,334 late, so the cadence restarts from there. A frame that overran
    // without sleeping also restarts from the current time, so lost frames are not made up by a
    // burst of short ones.
    if (slept && after - deadline < kOnTimeTicks) {
        return deadline;
    }
    return after;
}

// Exchanges only the clock, with null restoring the system one. The deadline is held by each
// backend object and is not touched here.
void ResetFrameLimiterForTests(const FrameClock* clock) {
    sFrameClock = clock != nullptr ? clock : &kSystemClock;
}

// ---------------------------------------------------------------------------------------------------
// 3. Window set-up and fullscreen

GfxWindowBackendSDL::GfxWindowBackendSDL(std::shared_ptr<Kit::Config> config, std::shared_ptr<Kit::FileDrop> fileDrop,
                                         std::shared_ptr<Kit::ConsoleVariable> consoleVariables,
                                         std::shared_ptr<Orro3dGui> gui)
    : mConsoleVariables(std::move(consoleVariables)), mConfig(std::move(config)), mFileDrop(std::move(fileDrop)),
      mGui(std::move(gui)) {
    // Filled again by Init; already here so translations work before the window exists.
    mKeyCodeTable = BuildKeyCodeTable();
}

// Does not close the window or free the GL context; that is the work of Destroy, which has to be
// called separately.
GfxWindowBackendSDL::~GfxWindowBackendSDL() = default;

// Starts video, creates the window for the chosen API, creates the context if it is OpenGL, and
// only then hands both to the GUI. Throws WindowOpenError if video or the window cannot be had.
void GfxWindowBackendSDL::Init(const char* title, const char* apiName, bool startFullscreen, std::uint32_t width,
                               std::uint32_t height, std::int32_t x, std::int32_t y) {
    mWidth = static_cast<std::int32_t>(width);
    mHeight = static_cast<std::int32_t>(height);
    // Without a window the renderer and the GUI would go on into a null context: the start ends here.
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        // Copied before logging, because SDL may overwrite its error text on a later call and the
        // exception needs it too.
        const std::string reason = SDL_GetError();
        KIT_LOG_ERROR("SDL video initialization failed: {}", reason);
        throw WindowOpenError(reason);
    }
    SDL_SetEventEnabled(SDL_EVENT_DROP_FILE, true);

    // Null strings are replaced because %s must not be given null. snprintf cuts a title that is
    // too long and still terminates it. "Game" with "OpenGL" gives "Game (OpenGL)".
    char windowTitle[512];
    std::snprintf(windowTitle, sizeof(windowTitle), "%s (%s)", title != nullptr ? title : "",
                  apiName != nullptr ? apiName : "");

    // Only the exact name "Vulkan" selects Vulkan; any other name, and null, takes the OpenGL
    // path.
    const bool vulkan = apiName != nullptr && std::string(apiName) == "Vulkan";
    // With high pixel density the window size and the drawable size can differ: a 640x480 window
    // at a scale of 2 has 1280x960 pixels. This is why mWidth and mHeight are read back in pixels
    // below.
    SDL_WindowFlags flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY;
    // The GL attributes have to be set before the window is created, since its pixel format is
    // chosen from them.
    if (!vulkan) {
        // No profile is forced: the shader templates need a compatibility context.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        flags |= SDL_WINDOW_OPENGL;
    } else {
        // A failed load is only logged. The start goes on to the window creation, and a failure
        // there is what throws.
        if (!LoadVulkanLibrary()) {
            KIT_LOG_ERROR("Could not load the Vulkan library: {}", SDL_GetError());
        }
        flags |= SDL_WINDOW_VULKAN;
    }

    // The properties carry the position along with the size, which the plain SDL_CreateWindow call
    // does not accept.
    const SDL_PropertiesID props = SDL_CreateProperties();
    SDL_SetStringProperty(props, SDL_PROP_WINDOW_CREATE_TITLE_STRING, windowTitle);
    SDL_SetNumberProperty(props, SDL_PROP_WINDOW_CREATE_X_NUMBER, x);
    SDL_SetNumberProperty(props, SDL_PROP_WINDOW_CREATE_Y_NUMBER, y);
    SDL_SetNumberProperty(props, SDL_PROP_WINDOW_CREATE_WIDTH_NUMBER, mWidth);
    SDL_SetNumberProperty(props, SDL_PROP_WINDOW_CREATE_HEIGHT_NUMBER, mHeight);
    SDL_SetNumberProperty(props, SDL_PROP_WINDOW_CREATE_FLAGS_NUMBER, static_cast<Sint64>(flags));
    mWindow = SDL_CreateWindowWithProperties(props);
    // Released ahead of the null check, so the set is freed on the failing path as well.
    SDL_DestroyProperties(props);
    if (mWindow == nullptr) {
        const std::string reason = SDL_GetError();
        KIT_LOG_ERROR("Error creating SDL window: {}", reason);
        throw WindowOpenError(reason);
    }

    if (!vulkan) {
        // Read before the fullscreen switch on this path. A size change that follows reaches
        // mWidth and mHeight through the pixel size event.
        SDL_GetWindowSizeInPixels(mWindow, &mWidth, &mHeight);
        if (startFullscreen) {
            // The callback is suppressed because this is the requested start state and not a
            // change made while running.
            SetFullscreenImpl(true, false);
        }
        mGlContext = SDL_GL_CreateContext(mWindow);
        // The swap interval belongs to the current context, so the context is made current before
        // the interval is set.
        SDL_GL_MakeCurrent(mWindow, mGlContext);
        SDL_GL_SetSwapInterval(mVsync ? 1 : 0);
    } else {
        if (startFullscreen) {
            SetFullscreenImpl(true, false);
        }
        SDL_GetWindowSizeInPixels(mWindow, &mWidth, &mHeight);
    }

    // Must follow the context creation, because the GUI receives mGlContext. The Vulkan path does
    // not create one.
    if (mGui) {
        mGui->SetupWindow(mWindow, mGlContext);
    }
    mKeyCodeTable = BuildKeyCodeTable();
}

// Switches the mode and, if asked, reports the resulting state. A request for the state already
// held returns at once, without touching the window or calling the callback.
void GfxWindowBackendSDL::SetFullscreenImpl(bool on, bool callCallback) {
    if (on == mFullscreen) {
        return;
    }
    const SDL_DisplayID display = SDL_GetDisplayForWindow(mWindow);
    if (display == 0) {
        KIT_LOG_WARN("Can't detect on which monitor we are. Probably out of display area?");
        KIT_LOG_WARN(SDL_GetError());
    }
    if (on) {
        // A null mode means borderless fullscreen at desktop size to SDL. It stays null if the
        // console variable asks for that, and also serves as the fallback if no exclusive mode is
        // found.
        const SDL_DisplayMode* mode = nullptr;
        // mode may point to this variable, so it has to live until SDL_SetWindowFullscreenMode has
        // been called.
        SDL_DisplayMode closest{};
        const bool windowed = mConsoleVariables && mConsoleVariables->GetInteger("gSdlWindowedFullscreen", 0) != 0;
        if (!windowed) {
            const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(display);
            if (desktop != nullptr &&
                SDL_GetClosestFullscreenDisplayMode(display, desktop->w, desktop->h, desktop->refresh_rate, true,
                                                    &closest)) {
                mode = &closest;
            } else {
                KIT_LOG_ERROR("Failed to find an exclusive fullscreen mode.");
                KIT_LOG_ERROR(SDL_GetError());
            }
        }
        // Set before the switch below, so that the window enters fullscreen with this mode.
        if (!SDL_SetWindowFullscreenMode(mWindow, mode)) {
            KIT_LOG_ERROR("Failed to set the fullscreen display mode.");
            KIT_LOG_ERROR(SDL_GetError());
        }
    }
    // mFullscreen changes only on success. After a failure, a repeated request is therefore tried
    // again instead of stopping at the early return.
    if (SDL_SetWindowFullscreen(mWindow, on)) {
        mFullscreen = on;
    } else {
        KIT_LOG_ERROR("Failed to switch from or to fullscreen mode.");
        KIT_LOG_ERROR(SDL_GetError());
    }
    // Leaving fullscreen applies the configured window geometry, or 640x480 at 100, 100 if there
    // is no configuration.
    if (!on) {
        const std::int32_t width = mConfig ? mConfig->GetInt("Window.Width", 640) : 640;
        const std::int32_t height = mConfig ? mConfig->GetInt("Window.Height", 480) : 480;
        std::int32_t x = mConfig ? mConfig->GetInt("Window.PositionX", 100) : 100;
        std::int32_t y = mConfig ? mConfig->GetInt("Window.PositionY", 100) : 100;
        // With no display found for the window, the stored position may be off screen too, so it
        // is not used.
        if (display == 0) {
            x = 100;
            y = 100;
        }
        SDL_SetWindowPosition(mWindow, x, y);
        SDL_SetWindowSize(mWindow, width, height);
    }
    // The state the window really has: a failed switch must not be stored as done.
    if (callCallback && mOnFullscreenChanged != nullptr) {
        mOnFullscreenChanged(mFullscreen);
    }
}

void GfxWindowBackendSDL::SetFullscreen(bool on) {
    SetFullscreenImpl(on, true);
}

bool GfxWindowBackendSDL::IsFullscreen() {
    return mFullscreen;
}

// Tears down in reverse order of creation: context, window, then SDL. The pointers are cleared so
// that a second call skips them and the size methods see that there is no window. SDL_Quit shuts
// down every SDL subsystem, not just video, so other SDL users must be finished by then.
void GfxWindowBackendSDL::Destroy() {
    if (mGlContext != nullptr) {
        SDL_GL_DestroyContext(mGlContext);
        mGlContext = nullptr;
    }
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    SDL_Quit();
}

// ---------------------------------------------------------------------------------------------------
// 4. Events

namespace {
// The gamepad added and removed events stay queued for the controller code.
constexpr Uint32 kLastBeforeGamepadDevices = SDL_EVENT_GAMEPAD_ADDED - 1;
constexpr Uint32 kFirstAfterGamepadDevices = SDL_EVENT_GAMEPAD_REMOVED + 1;
// The two loops in HandleEvents stop at 0x652 and resume at 0x655. If the two values were not
// adjacent, events between them would be left in the queue unhandled.
static_assert(SDL_EVENT_GAMEPAD_ADDED == 0x653 && SDL_EVENT_GAMEPAD_REMOVED == 0x654);
} // namespace

// Drains the queue in two ranges around the gamepad device events. Order is kept only within a
// range: a key event is handled before a file drop that was queued earlier, because drops have
// higher type numbers.
void GfxWindowBackendSDL::HandleEvents() {
    // SDL_PeepEvents does not collect new input by itself, so without this call the loops would
    // see only what is already queued.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, 0, kLastBeforeGamepadDevices) > 0) {
        HandleSingleEvent(event);
    }
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, kFirstAfterGamepadDevices, 0xFFFF) > 0) {
        HandleSingleEvent(event);
    }
}

// The GUI gets each event first, and the switch then handles it regardless of what the GUI did
// with it.
void GfxWindowBackendSDL::HandleSingleEvent(const SDL_Event& event) {
    if (mGui) {
        mGui->ProcessEvent(&event);
    } else {
        KIT_LOG_ERROR("gfx_sdl: Gui is not a Orro3dGui; cannot dispatch window event");
    }
    switch (event.type) {
    // Also sent when the pixel density changes, for example on a move to another display, so the
    // stored size follows that too.
    case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
        SDL_GetWindowSizeInPixels(mWindow, &mWidth, &mHeight);
        break;
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
        // A GUI platform window or another SDL window closing does not end the program.
        if (mWindow != nullptr && event.window.windowID == SDL_GetWindowID(mWindow)) {
            mRunning = false;
        }
        break;
    case SDL_EVENT_QUIT:
        mRunning = false;
        break;
    // Key repeat is not filtered, so holding a key can call the callback several times before the
    // key is released. Keys without a code arrive as 0.
    case SDL_EVENT_KEY_DOWN:
        if (mOnKeyDown != nullptr) {
            mOnKeyDown(TranslateScancode(event.key.scancode));
        }
        break;
    case SDL_EVENT_KEY_UP:
        if (mOnKeyUp != nullptr) {
            mOnKeyUp(TranslateScancode(event.key.scancode));
        }
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: {
        // SDL counts buttons from 1, the callbacks from 0: left is 0, middle 1, right 2 and the
        // two extra buttons 3 and 4. Higher buttons are ignored.
        const int index = static_cast<int>(event.button.button) - 1;
        if (index < 0 || index > 4) {
            break;
        }
        const MouseButtonCallback callback =
            event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? mOnMouseButtonDown : mOnMouseButtonUp;
        if (callback != nullptr) {
            callback(index);
        }
        break;
    }
    case SDL_EVENT_MOUSE_WHEEL:
        mMouseWheelX = event.wheel.x;
        mMouseWheelY = event.wheel.y;
        break;
    case SDL_EVENT_DROP_FILE:
        if (mFileDrop && event.drop.data != nullptr) {
            mFileDrop->SetDroppedFile(event.drop.data);
        }
        break;
    default:
        break;
    }
}

// Null is accepted for keyDown and keyUp and switches that notification off.
void GfxWindowBackendSDL::SetKeyboardCallbacks(KeyCallback keyDown, KeyCallback keyUp, AllKeysUpCallback allKeysUp) {
    mOnKeyDown = keyDown;
    mOnKeyUp = keyUp;
    mOnAllKeysUp = allKeysUp;
}

// Null switches off the notification here as well. Both callbacks receive the zero-based button
// index.
void GfxWindowBackendSDL::SetMouseCallbacks(MouseButtonCallback buttonDown, MouseButtonCallback buttonUp) {
    mOnMouseButtonDown = buttonDown;
    mOnMouseButtonUp = buttonUp;
}

void GfxWindowBackendSDL::SetFullscreenChangedCallback(FullscreenChangedCallback callback) {
    mOnFullscreenChanged = callback;
}

// ---------------------------------------------------------------------------------------------------
// 5. The remaining window operations

void GfxWindowBackendSDL::Close() {
    // Only lowers the flag that IsRunning reports; the window stays open until Destroy.
    mRunning = false;
}

bool GfxWindowBackendSDL::IsRunning() {
    return mRunning;
}

void GfxWindowBackendSDL::GetActiveWindowRefreshRate(std::uint32_t* rate) {
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(mWindow));
    // SDL reports 0 for an unknown rate. The negated comparison catches that, and a NaN too, and
    // falls back to 60. Known rates are rounded rather than cut, so 59.94 gives 60 and not 59.
    if (mode == nullptr || !(mode->refresh_rate > 0.0f)) {
        *rate = 60;
        return;
    }
    *rate = static_cast<std::uint32_t>(std::lround(mode->refresh_rate));
}

void GfxWindowBackendSDL::SetCursorVisibility(bool visible) {
    if (visible) {
        SDL_ShowCursor();
    } else {
        SDL_HideCursor();
    }
}

void GfxWindowBackendSDL::SetMousePos(std::int32_t x, std::int32_t y) {
    SDL_WarpMouseInWindow(mWindow, static_cast<float>(x), static_cast<float>(y));
}

// The position is relative to the focused window and in window coordinates, not pixels. Fractions
// are cut off: 10.9 becomes 10.
void GfxWindowBackendSDL::GetMousePos(std::int32_t* x, std::int32_t* y) {
    float fx = 0.0f;
    float fy = 0.0f;
    SDL_GetMouseState(&fx, &fy);
    *x = static_cast<std::int32_t>(fx);
    *y = static_cast<std::int32_t>(fy);
}

// Returns the movement since the previous call, because SDL resets its sum on each read. Two
// callers in one frame would split the movement between them.
void GfxWindowBackendSDL::GetMouseDelta(std::int32_t* x, std::int32_t* y) {
    float fx = 0.0f;
    float fy = 0.0f;
    SDL_GetRelativeMouseState(&fx, &fy);
    *x = static_cast<std::int32_t>(fx);
    *y = static_cast<std::int32_t>(fy);
}

void GfxWindowBackendSDL::GetMouseWheel(float* x, float* y) {
    *x = mMouseWheelX;
    *y = mMouseWheelY;
    // Clearing on read makes a wheel movement count once; further calls give 0 until the next
    // wheel event.
    mMouseWheelX = 0.0f;
    mMouseWheelY = 0.0f;
}

bool GfxWindowBackendSDL::GetMouseState(std::uint32_t button) {
    // The state is a 32-bit mask, and shifting by 32 or more is undefined. Bit 0 is the left
    // button, so the index matches the one given to the mouse callbacks.
    if (button >= 32) {
        return false;
    }
    return (SDL_GetMouseState(nullptr, nullptr) & (1u << button)) != 0;
}

// Combines relative mode with a 2x2 rectangle at the window centre that holds the pointer: in a
// 640x480 window it starts at 319, 239. The size comes from SDL_GetWindowSize because the
// rectangle is in window coordinates. Turning capture off, or failing to read the size, removes
// the rectangle.
void GfxWindowBackendSDL::SetMouseCapture(bool on) {
    SDL_SetWindowRelativeMouseMode(mWindow, on);
    int w = 0;
    int h = 0;
    if (on && SDL_GetWindowSize(mWindow, &w, &h)) {
        mMouseConfinement = {w / 2 - 1, h / 2 - 1, 2, 2};
        SDL_SetWindowMouseRect(mWindow, &mMouseConfinement);
    } else {
        SDL_SetWindowMouseRect(mWindow, nullptr);
    }
}

bool GfxWindowBackendSDL::IsMouseCaptured() {
    return SDL_GetWindowRelativeMouseMode(mWindow);
}

// Reads the live pixel size and position. Without a window it returns the last stored size and
// position 0, 0. Negative sizes are raised to 0, since the unsigned conversion would make them
// huge.
void GfxWindowBackendSDL::GetDimensions(std::uint32_t* width, std::uint32_t* height, std::int32_t* x,
                                        std::int32_t* y) {
    int w = mWidth;
    int h = mHeight;
    int px = 0;
    int py = 0;
    if (mWindow != nullptr) {
        SDL_GetWindowSizeInPixels(mWindow, &w, &h);
        SDL_GetWindowPosition(mWindow, &px, &py);
    }
    *width = static_cast<std::uint32_t>(std::max(w, 0));
    *height = static_cast<std::uint32_t>(std::max(h, 0));
    *x = px;
    *y = py;
}

// The size set here is in window coordinates while GetDimensions reports pixels, so at a scale of
// 2 a request for 640x480 reads back as 1280x960. Without a window only the size is stored and the
// position is dropped.
void GfxWindowBackendSDL::SetDimensions(std::uint32_t width, std::uint32_t height, std::int32_t x, std::int32_t y) {
    mWidth = static_cast<std::int32_t>(width);
    mHeight = static_cast<std::int32_t>(height);
    if (mWindow != nullptr) {
        SDL_SetWindowPosition(mWindow, x, y);
        SDL_SetWindowSize(mWindow, mWidth, mHeight);
    }
}

// Describes the display the window is on; the primary display is used only without a window or if
// the lookup fails. The origin is given as 0, 0 wherever that display lies on the desktop, and an
// all-zero rectangle means that no mode could be read.
GfxWindowBackend::MonitorRect GfxWindowBackendSDL::GetPrimaryMonitorRect() {
    SDL_DisplayID display = mWindow != nullptr ? SDL_GetDisplayForWindow(mWindow) : SDL_GetPrimaryDisplay();
    if (display == 0) {
        KIT_LOG_WARN("Can't detect on which monitor we are. Probably out of display area? ({})", SDL_GetError());
        display = SDL_GetPrimaryDisplay();
    }
    const SDL_DisplayMode* mode = SDL_GetDesktopDisplayMode(display);
    if (mode == nullptr) {
        KIT_LOG_ERROR("Failed to get SDL Desktop Display Mode: ({})", SDL_GetError());
        return {0, 0, 0, 0};
    }
    return {0, 0, mode->w, mode->h};
}

// No frame is ever refused here; pacing is done by the wait in SwapBuffersBegin.
bool GfxWindowBackendSDL::IsFrameReady() {
    return true;
}

void GfxWindowBackendSDL::SwapBuffersBegin() {
    // Vsync counts as on without console variables. Comparing with mVsync limits the driver call
    // to real changes.
    const bool vsync = !mConsoleVariables || mConsoleVariables->GetInteger("gVsyncEnabled", 1) != 0;
    if (vsync != mVsync) {
        mVsync = vsync;
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    }
    // Waits before the swap, so the picture appears at the paced time. Despite its name, the
    // member holds the deadline of the frame just paced; LimitFrameRate adds the next interval to
    // it.
    mNextFrameDeadline = LimitFrameRate(mNextFrameDeadline, mTargetFps, *sFrameClock);
    // Refused for a window without OpenGL: the Vulkan backend presents its own pictures.
    if (mGlContext != nullptr) {
        SDL_GL_SwapWindow(mWindow);
    }
}

// Nothing is left to do, since SwapBuffersBegin both waits and presents.
void GfxWindowBackendSDL::SwapBuffersEnd() {}

double GfxWindowBackendSDL::GetTimeValue() {
    return 0.0;
}

std::int32_t GfxWindowBackendSDL::GetTargetFps() {
    return mTargetFps;
}

void GfxWindowBackendSDL::SetTargetFps(std::int32_t fps) {
    // The lower bound of 1 keeps zero and negative values away from the division in
    // LimitFrameRate.
    mTargetFps = std::max(fps, 1);
}

void GfxWindowBackendSDL::FrameHook() {}

// Goes back through the scancode, so 0x48 and 0x148 get different names, keypad 8 and Up. An
// unknown code yields SDL's empty name. The string belongs to SDL and must not be freed.
const char* GfxWindowBackendSDL::GetKeyName(std::int32_t keyCode) {
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(UntranslateScancode(keyCode)));
}

bool GfxWindowBackendSDL::HasCapability() {
    return true;
}

} // namespace Orro
