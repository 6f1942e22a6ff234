// Widget screens: set-up and assets, the transition machine with its motion sounds, the frame's
// draw walk, the menus and the scene fades.

#include "game/fragments/widget_library/WidgetLibrary.h"

#include "WidgetLibraryHooks.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/Screens.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Drives a screen of widgets whose look depends on a state number. A change travels from requested
// to target to shown: WidgetLib_UpdateFade accepts the request, and the phases fade the old look
// out, slide, and fade the new one in before shown catches up. Each frame WidgetLib_UpdateFade
// must come before WidgetLib_UpdateScreen, because it fills the dirty list and sets the alpha,
// move and drawn values that the drawing reads. Menus take input only at rest, and keep their
// choice in a byte of the screen structure found by offset.
constexpr float kPi = 3.14159265f;
constexpr std::uint16_t kConfirm = 0x8000;
constexpr std::uint16_t kCancelFrom = 0x4000;
// Up, down, left, right: the first one pressed wins.
constexpr std::uint16_t kDirections[4] = {0x0800, 0x0400, 0x0200, 0x0100};
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueRefused = 5;

struct MotionCue {
    std::uint8_t flag;
    std::int32_t cue;
};
// In the order they are played; the same cues as the UI library's window motion.
constexpr MotionCue kMotionCues[] = {{0x01, 165}, {0x02, 166}, {0x04, 169}, {0x08, 167},
                                     {0x10, 168}, {0x20, 170}, {0x40, 172}, {0x80, 171}};

// Each phase's progress reaches 1 in this many 60 Hz frames.
constexpr float kFadeStep = 1.0f / 12.0f;
// Sixteen 60 Hz frames for each half of the slide.
constexpr float kSlideStep = 0.0625f;

// A half sine wave from 0 to 1, slow at both ends: 0.25 gives about 0.146 and 0.5 gives 0.5. The
// clamps make the ends exact.
float Ease(float m) {
    if (m <= 0.0f) {
        return 0.0f;
    }
    if (m >= 1.0f) {
        return 1.0f;
    }
    return 0.5f + 0.5f * port_sinf(kPi * m - kPi / 2.0f);
}

// The state whose layout and drawing are in use now, which switches from shown to target halfway
// through the slide. The result is not null, as WidgetLib_FindState falls back to the default
// state.
WidgetState* Drawn(Widget* widget, const WidgetScreen* screen) {
    return WidgetLib_FindState(widget, screen->drawn);
}

bool HasArea(const UiRect& r) {
    return UiLib_RectArea(&r) > 0;
}

// Items count from 1 and item 1 is bit 0, so mask 0x5 disables items 1 and 3. Numbers outside
// 1..31 count as enabled.
bool Disabled(std::int32_t item, std::uint32_t mask) {
    return item >= 1 && item <= 31 && ((mask >> (item - 1)) & 1u) != 0;
}

// Null for 0, for a number past the end and for a menu without items, which lets a link of 0 mean
// no neighbour.
const WidgetMenuItem* Item(const WidgetMenu* menu, std::int32_t n) {
    return menu->items != nullptr && n >= 1 && n <= menu->count ? &menu->items[n - 1] : nullptr;
}

void CentreOf(const WidgetMenuItem& item, float& x, float& y) {
    x = static_cast<float>(item.x + item.width / 2);
    y = static_cast<float>(item.y + item.height / 2);
}

float AngleDifference(float angle, float direction) {
    float d = angle - direction;
    // Brings the difference into half a turn either way, so that angles on both sides of the pi
    // seam come out close: -3.1 against 3.14 is -6.24, and adding a full turn of 6.28 leaves 0.04.
    // With a full turn of 0 the loops would not end, hence the test.
    if (gWidgetLibFullTurn > 0.0f) {
        while (d > gWidgetLibHalfTurn) {
            d -= gWidgetLibFullTurn;
        }
        while (d < -gWidgetLibHalfTurn) {
            d += gWidgetLibFullTurn;
        }
    }
    return std::fabs(d);
}

// The enabled item whose direction from item from lies closest to the direction's angle (the nearer
// one on a tie); 0 when none lies within the acceptance angle.
std::int32_t SearchByDirection(const WidgetMenu* menu, std::int32_t from, std::int32_t d,
                               std::uint32_t mask) {
    const WidgetMenuItem* origin = Item(menu, from);
    if (origin == nullptr) {
        return 0;
    }
    float ox = 0.0f;
    float oy = 0.0f;
    CentreOf(*origin, ox, oy);
    std::int32_t best = 0;
    float bestDiff = 0.0f;
    float bestDistance = 0.0f;
    for (std::int32_t n = 1; n <= menu->count; ++n) {
        if (n == from || Disabled(n, mask)) {
            continue;
        }
        float cx = 0.0f;
        float cy = 0.0f;
        CentreOf(menu->items[n - 1], cx, cy);
        const float vx = cx - ox;
        const float vy = cy - oy;
        const float diff = AngleDifference(WidgetLib_Atan2(vy, vx), gWidgetLibDirectionAngles[d]);
        const float distance = std::sqrt(vx * vx + vy * vy);
        // The first candidate has nothing to tie with. In a tie only distance counts, even if the
        // farther item has the slightly better angle.
        const bool tie = best != 0 && std::fabs(diff - bestDiff) <= gWidgetLibTieTolerance;
        if (best == 0 || (tie && distance < bestDistance) || (!tie && diff < bestDiff)) {
            best = n;
            bestDiff = diff;
            bestDistance = distance;
        }
    }
    // The acceptance test comes last and looks at the winner alone.
    return best != 0 && bestDiff < gWidgetLibAcceptAngle ? best : 0;
}

void LoadLabelAssets(const WidgetLabel* labels) {
    // A negative group ends the array, and a null array counts as empty.
    for (const WidgetLabel* l = labels; l != nullptr && l->group >= 0; ++l) {
        WidgetLib_LoadMessageGroupOf(l);
    }
}

void LoadImageAssets(const WidgetImage* images) {
    for (const WidgetImage* i = images; i != nullptr && i->group >= 0; ++i) {
        WidgetLib_LoadImageGroupOf(i);
    }
}

void AdvancePhase(WidgetScreen* s) {
    if (s->phase == WIDGET_PHASE_REST) {
        // Leaving rest takes a frame of its own: progress stays 0, so the first fade-out frame
        // still draws at full alpha.
        if (s->shown != s->target) {
            s->phase = WIDGET_PHASE_FADE_OUT;
            s->progress = 0.0f;
        }
        return;
    }
    const bool fade = s->phase == WIDGET_PHASE_FADE_OUT || s->phase == WIDGET_PHASE_FADE_IN;
    // Scaled by the frame step, so the duration holds at lower frame rates: with a step of 2 a
    // fade adds 1/6 a frame and takes 6 frames, a slide half adds 0.125 and takes 8.
    s->progress += fade ? WidgetLib_GetFrameStep() * kFadeStep : WidgetLib_GetFrameStep() * kSlideStep;
    // A phase with nothing to show ends after one frame: fades when no widget changes its look,
    // slides when none moves. WidgetLib_ComputeTransition sets both flags.
    const bool idle = fade ? s->restyling == 0 : s->moving == 0;
    if (s->progress < 1.0f && !idle) {
        return;
    }
    // Any overshoot is dropped, so the next phase starts from exactly 0.
    s->progress = 0.0f;
    if (s->phase == WIDGET_PHASE_FADE_IN) {
        // The one place where shown catches up during a transition; until then the layouts can
        // still blend between the old and the new state.
        s->shown = s->target;
        s->phase = WIDGET_PHASE_REST;
    } else {
        // Relies on the phase constants being consecutive in the order fade out, first slide,
        // second slide, fade in.
        ++s->phase;
    }
}

void DeriveDrawingValues(WidgetScreen* s) {
    switch (s->phase) {
    case WIDGET_PHASE_FADE_OUT:
        s->alpha = 1.0f - s->progress;
        s->move = 0.0f;
        s->drawn = s->shown;
        break;
    // Alpha is 0 through both halves of the slide, so drawn can change from shown to target
    // between them without a visible jump. The halves feed Ease with 0..0.5 and 0.5..1, which
    // makes one continuous curve that passes 0.5 at the switch.
    case WIDGET_PHASE_SLIDE_FIRST:
        s->alpha = 0.0f;
        s->move = Ease(s->progress * 0.5f);
        s->drawn = s->shown;
        break;
    case WIDGET_PHASE_SLIDE_SECOND:
        s->alpha = 0.0f;
        s->move = Ease(s->progress * 0.5f + 0.5f);
        s->drawn = s->target;
        break;
    case WIDGET_PHASE_FADE_IN:
        s->alpha = s->progress;
        s->move = 1.0f;
        s->drawn = s->target;
        break;
    default:
        s->alpha = 1.0f;
        s->move = 0.0f;
        s->drawn = s->shown;
        break;
    }
}

// Compares a widget's start and end rects with the visible area. Bits 0x01 to 0x04 mean it comes
// in from the left, the right or elsewhere, 0x08 to 0x20 that it leaves the same ways, 0x40 that
// it grows and 0x80 that it shrinks.
std::uint8_t MotionFlags(const UiRect& from, const UiRect& to, const UiRect& area) {
    std::uint8_t flags = 0;
    const bool fromInside = WidgetLib_RectContains(&area, &from) != 0;
    const bool toInside = WidgetLib_RectContains(&area, &to) != 0;
    const auto side = [&area](const UiRect& r, std::uint8_t left, std::uint8_t right, std::uint8_t other) {
        // Strict tests: a rect that just touches the area's left or right edge, or lies above or
        // below it, gets the third flag. With the area starting at x = 0, a rect at -50 of width
        // 40 ends at -10 and counts as left.
        if (r.x + r.width < area.x) {
            return left;
        }
        return r.x > area.x + area.width ? right : other;
    };
    if (toInside && HasArea(to) && WidgetLib_RectsApart(&from, &area) != 0) {
        flags |= side(from, 0x01, 0x02, 0x04);
    }
    if (fromInside && HasArea(from) && WidgetLib_RectsApart(&to, &area) != 0) {
        flags |= side(to, 0x08, 0x10, 0x20);
    }
    if (fromInside && toInside && (HasArea(from) || HasArea(to))) {
        const float fromArea = static_cast<float>(UiLib_RectArea(&from));
        const float toArea = static_cast<float>(UiLib_RectArea(&to));
        // Size changes of up to a fifth stay silent: area 100 to 130 sets the flag, 100 to 110
        // does not. Growth from an empty rect counts.
        if (toArea > 1.2f * fromArea) {
            flags |= 0x40;
        } else if (fromArea > 1.2f * toArea) {
            flags |= 0x80;
        }
    }
    return flags;
}

} // namespace

extern "C" {

/* ---- Set-up ---- */

void WidgetLib_InitScreen(WidgetScreen* screen, int32_t pad, int32_t stateCount, Widget** widgets,
                          UiDirtyRectList* dirtyList) {
    screen->dirtyList = dirtyList;
    // Any other pad number leaves the screen without a pad, which WidgetLib_UpdateFade reads as no
    // input.
    screen->pad = pad >= 0 && pad <= 3 ? PadStatePtrs[pad] : nullptr;
    screen->shown = screen->target = screen->requested = screen->drawn = screen->previous = 0;
    screen->stateCount = static_cast<std::uint8_t>(stateCount);
    screen->progress = 0.0f;
    screen->alpha = 1.0f;
    screen->move = 1.0f;
    screen->pressed = screen->repeated = screen->held = 0;
    screen->phase = WIDGET_PHASE_REST;
    screen->widgets = widgets;
    if (widgets == nullptr) {
        return;
    }
    // The widget array ends with a null pointer.
    for (Widget** w = widgets; *w != nullptr; ++w) {
        if ((*w)->init != nullptr) {
            (*w)->init(*w, screen);
        }
    }
    // A second pass, after every init callback has run, so that menus set up by those callbacks
    // are covered; a choice they stored themselves is replaced by the default.
    for (Widget** w = widgets; *w != nullptr; ++w) {
        for (std::int32_t state = 0; state < stateCount; ++state) {
            // A state without an entry of its own resolves to the default state, whose menu may
            // then be reset more than once with the same value.
            const WidgetMenu* menu = WidgetLib_FindState(*w, state)->menu;
            if (menu != nullptr && menu->items != nullptr && menu->choiceOffset != 0) {
                WidgetLib_ResetMenuChoice(menu, screen);
            }
        }
    }
}

// Reads the group from the first 16 bits of whatever it is given, so images, and a box's frame and
// fill, must begin with their group number. A negative group means no image.
void WidgetLib_LoadImageGroupOf(const void* ref) {
    const auto group = *static_cast<const std::int16_t*>(ref);
    if (group >= 0) {
        Image_LoadGroup(group);
    }
}

void WidgetLib_LoadMessageGroupOf(const void* ref) {
    const auto group = *static_cast<const std::int16_t*>(ref);
    if (group >= 0) {
        Message_LoadGroup(group);
    }
}

void WidgetLib_LoadMenuAssets(const WidgetMenu* menu) {
    if (menu == nullptr || menu->items == nullptr) {
        return;
    }
    for (std::int32_t n = 0; n < menu->count; ++n) {
        LoadLabelAssets(menu->items[n].labels);
        LoadImageAssets(menu->items[n].images);
    }
}

void WidgetLib_LoadStateAssets(const WidgetState* state) {
    if (state->box != nullptr) {
        WidgetLib_LoadImageGroupOf(&state->box->frame);
        WidgetLib_LoadImageGroupOf(&state->box->fill);
    }
    LoadImageAssets(state->images);
    LoadLabelAssets(state->labels);
    WidgetLib_LoadMenuAssets(state->menu);
}

void WidgetLib_LoadWidgetAssets(const Widget* widget) {
    WidgetLib_LoadStateAssets(&widget->defaultState);
    if (widget->states == nullptr) {
        return;
    }
    // The menus' cursor and highlight images.
    Image_LoadGroup(27);
    Image_LoadGroup(121);
    // A negative id ends the table. An entry may have a null state, in which case
    // WidgetLib_FindState uses the default one.
    for (const WidgetStateEntry* e = widget->states; e->id >= 0; ++e) {
        if (e->state != nullptr) {
            WidgetLib_LoadStateAssets(e->state);
        }
    }
}

void WidgetLib_LoadWidgetListAssets(Widget* const* widgets) {
    for (Widget* const* w = widgets; w != nullptr && *w != nullptr; ++w) {
        WidgetLib_LoadWidgetAssets(*w);
    }
}

void WidgetLib_LoadScreenAssets(WidgetScreen* screen) {
    WidgetLib_LoadWidgetListAssets(screen->widgets);
}

// Returns the first entry with this id and a state, otherwise the default state, so callers can
// use the result without a null check.
WidgetState* WidgetLib_FindState(Widget* widget, int32_t state) {
    if (widget->states != nullptr) {
        for (const WidgetStateEntry* e = widget->states; e->id >= 0; ++e) {
            if (e->id == state && e->state != nullptr) {
                return e->state;
            }
        }
    }
    return &widget->defaultState;
}

// Equal negative keys still count as different unless one is WIDGET_KEY_ALWAYS_ALIKE, so a widget
// with such a key fades on each state change.
int32_t WidgetLib_KeysAlike(int32_t a, int32_t b) {
    return a == WIDGET_KEY_ALWAYS_ALIKE || b == WIDGET_KEY_ALWAYS_ALIKE || (a == b && a >= 0) ? 1 : 0;
}

// Returns the target state's key and, if asked, the opacity to draw with. The weight stays 1 when
// both states look alike, so that widget does not blink while others fade.
int32_t WidgetLib_GetTransition(Widget* widget, const WidgetScreen* screen, float* weight) {
    const std::int32_t shown = WidgetLib_FindState(widget, screen->shown)->key;
    const std::int32_t target = WidgetLib_FindState(widget, screen->target)->key;
    if (weight != nullptr) {
        *weight = WidgetLib_KeysAlike(shown, target) != 0 ? 1.0f : screen->alpha;
    }
    return target;
}

// The result depends on screen->move, which is what lets WidgetLib_ComputeTransition sample the
// start and the end by setting it to 0 and 1.
void WidgetLib_LerpStateRect(Widget* widget, WidgetScreen* screen, UiRect* out) {
    WidgetLib_LerpRect(out, &WidgetLib_FindState(widget, screen->shown)->rect,
                       &WidgetLib_FindState(widget, screen->target)->rect, screen->move);
}

int32_t WidgetLib_AlwaysTrue(Widget* /*widget*/, WidgetScreen* /*screen*/) {
    return 1;
}

/* ---- Transitions ---- */

int32_t WidgetLib_UpdateFade(WidgetScreen* screen) {
    // Copied once, so the callbacks below and the menu code work from one snapshot of the pad.
    if (const PadState* pad = screen->pad; pad != nullptr) {
        screen->stickX = pad->x;
        screen->stickY = pad->y;
        screen->pressed = pad->pressed;
        screen->repeated = pad->repeated;
        screen->held = pad->held;
    } else {
        screen->stickX = screen->stickY = 0.0f;
        screen->pressed = screen->repeated = screen->held = 0;
    }
    // The phase has to advance first, since the drawing values are worked out from the new phase
    // and progress.
    AdvancePhase(screen);
    DeriveDrawingValues(screen);
    if (screen->dirtyList != nullptr) {
        UiLib_BeginDirtyFrame(screen->dirtyList);
    }
    for (Widget** w = screen->widgets; w != nullptr && *w != nullptr; ++w) {
        WidgetState* r = Drawn(*w, screen);
        // The update callback is optional and runs before the layout, so the rect reflects what it
        // changed. Its result is passed on as the dirty list's always argument. The layout
        // callback is required.
        const std::int32_t always = r->update != nullptr ? r->update(*w, screen) : 0;
        UiRect rect{};
        r->layout(*w, screen, &rect);
        if (screen->dirtyList != nullptr) {
            // The widget's address is its id in the list; WidgetLib_UpdateScreen asks with the
            // same value.
            UiLib_AddDirtyRect(screen->dirtyList, reinterpret_cast<std::uintptr_t>(*w), always, rect.x,
                               rect.y, rect.width, rect.height);
        }
    }
    // Comes after the update callbacks, so a request made by one of them is accepted in the same
    // frame. The phase itself leaves rest at the next call.
    if (screen->requested != screen->target) {
        screen->previous = screen->target;
        screen->target = screen->requested;
        // The enter callbacks see the new target already set, and run before the transition is
        // measured so that what they change is taken into account.
        for (Widget** w = screen->widgets; w != nullptr && *w != nullptr; ++w) {
            WidgetState* r = WidgetLib_FindState(*w, screen->target);
            if (r->enter != nullptr) {
                r->enter(*w, screen);
            }
        }
        WidgetLib_ComputeTransition(screen);
    }
    return screen->target;
}

void WidgetLib_ComputeTransition(WidgetScreen* screen) {
    UiRect area{};
    WidgetLib_InsetRect(&area, &Game::WidgetLib::Viewport(), &gWidgetLibMargins);
    std::uint8_t flags = gWidgetLibInitialMotionFlags;
    screen->moving = 0;
    screen->restyling = 0;
    // Borrowed by the loop: each widget is laid out with move at 0 and at 1, then the real value
    // is put back, or the current frame would draw at the end position.
    const float move = screen->move;
    for (Widget** w = screen->widgets; w != nullptr && *w != nullptr; ++w) {
        WidgetState* r = Drawn(*w, screen);
        UiRect from{};
        UiRect to{};
        screen->move = 0.0f;
        r->layout(*w, screen, &from);
        screen->move = 1.0f;
        r->layout(*w, screen, &to);
        screen->move = move;
        // Two empty rects at different places do not count as movement.
        if (WidgetLib_RectEquals(&from, &to) == 0 && (HasArea(from) || HasArea(to))) {
            screen->moving = 1;
        }
        if (WidgetLib_KeysAlike(WidgetLib_FindState(*w, screen->target)->key,
                                WidgetLib_FindState(*w, screen->shown)->key) == 0) {
            screen->restyling = 1;
        }
        // Flags of all widgets are merged, so each cue plays at most once however many widgets
        // move the same way.
        flags |= MotionFlags(from, to, area);
    }
    for (const MotionCue& m : kMotionCues) {
        if ((flags & m.flag) != 0) {
            Game::UiLib::PlayCue(m.cue);
        }
    }
}

void WidgetLib_UpdateScreen(WidgetScreen* screen) {
    // Ahead of the early return, so the pulse keeps running on a screen without widgets.
    WidgetLib_UpdatePulse();
    if (screen->widgets == nullptr) {
        return;
    }
    if (screen->dirtyList != nullptr) {
        // Must precede the UiLib_IsDirty queries below and follow the rects added by
        // WidgetLib_UpdateFade.
        UiLib_ResolveDirtyRects(screen->dirtyList);
    }
    WidgetLib_SetOrthoProjection();
    for (Widget** w = screen->widgets; *w != nullptr; ++w) {
        WidgetState* r = Drawn(*w, screen);
        if (r->draw == nullptr) {
            continue;
        }
        UiRect rect{};
        r->layout(*w, screen, &rect);
        // Skips a widget outside the viewport, one with a box but no area, and, when there is a
        // dirty list, one that did not change.
        if (WidgetLib_RectInViewport(&rect) == 0 || (r->box != nullptr && !HasArea(rect)) ||
            (screen->dirtyList != nullptr &&
             UiLib_IsDirty(screen->dirtyList, reinterpret_cast<std::uintptr_t>(*w)) == 0)) {
            continue;
        }
        // Set again for each widget, because the previous draw callback may have narrowed the
        // scissor.
        WidgetLib_ApplyViewport();
        r->draw(*w, screen, &rect);
    }
}

// Returns 1 while a transition runs or when the menu reported a confirm or cancel. A plain cursor
// move does not count, and a state with the always-alike key gets no menu input.
int32_t WidgetLib_RunStateCallback(Widget* widget, WidgetScreen* screen) {
    WidgetState* r = Drawn(widget, screen);
    std::int32_t handled = 0;
    if (r->menu != nullptr && r->key != WIDGET_KEY_ALWAYS_ALIKE) {
        handled = WidgetLib_HandleMenuInput(r->menu, screen) != 0 ? 1 : 0;
    }
    return screen->phase != WIDGET_PHASE_REST || handled != 0 ? 1 : 0;
}

int32_t WidgetLib_RunStateCallbackOrFade(Widget* widget, WidgetScreen* screen) {
    WidgetState* r = Drawn(widget, screen);
    if (r->menu != nullptr && r->key != WIDGET_KEY_ALWAYS_ALIKE &&
        WidgetLib_HandleMenuInput(r->menu, screen) != 0) {
        return 1;
    }
    // A scene fade also counts as busy here, though the menu above has already had its chance at
    // the input.
    return screen->phase != WIDGET_PHASE_REST || Screen_GetFadeState() != SCREEN_FADE_CLEAR ? 1 : 0;
}

int32_t WidgetLib_IsSettled(const WidgetScreen* screen) {
    return screen->phase == WIDGET_PHASE_REST ? 1 : 0;
}

/* ---- Menus ---- */

uint8_t* WidgetLib_GetMenuChoicePtr(const WidgetMenu* menu, WidgetScreen* screen) {
    // Offset 0 means the menu stores no choice. Otherwise the byte lies in the screen structure
    // itself, so the menu must be used with the screen type its offset was made for.
    if (menu->choiceOffset == 0) {
        return nullptr;
    }
    return reinterpret_cast<std::uint8_t*>(screen) + WIDGET_SCREEN_FIELD_BIAS + menu->choiceOffset;
}

uint32_t WidgetLib_GetMenuMask(const WidgetMenu* menu, const WidgetScreen* screen) {
    if (menu->maskOffset == 0) {
        return 0;
    }
    std::uint32_t mask = 0;
    // Copied bytewise, so the offset need not be aligned for a 32-bit read.
    std::memcpy(&mask,
                reinterpret_cast<const std::uint8_t*>(screen) + WIDGET_SCREEN_FIELD_BIAS + menu->maskOffset,
                sizeof mask);
    return mask;
}

void WidgetLib_ResetMenuChoice(const WidgetMenu* menu, WidgetScreen* screen) {
    if (menu->items == nullptr) {
        return;
    }
    if (std::uint8_t* choice = WidgetLib_GetMenuChoicePtr(menu, screen)) {
        *choice = menu->defaultChoice;
    }
}

void WidgetLib_ResetStateMenu(Widget* widget, WidgetScreen* screen) {
    // Looks at the requested state, so it can be called as soon as the request is made, before the
    // target follows.
    const WidgetMenu* menu = WidgetLib_FindState(widget, screen->requested)->menu;
    if (menu != nullptr && (menu->flags & WIDGET_MENU_RESET_ON_ENTER) != 0) {
        WidgetLib_ResetMenuChoice(menu, screen);
    }
}

// Returns 0 for nothing or a cursor move, -1 for cancel, and on confirm the chosen item, or 1 for
// a menu without items.
int32_t WidgetLib_HandleMenuInput(WidgetMenu* menu, WidgetScreen* screen) {
    if (screen->phase != WIDGET_PHASE_REST) {
        return 0;
    }
    const std::uint16_t input = screen->repeated;
    // Confirm wins when both are pressed. Once bit 0x8000 is ruled out, a value of 0x4000 or more
    // must have bit 0x4000 set, whatever the lower bits: 0x4800 is a cancel.
    const std::int32_t action = (input & kConfirm) != 0 ? 1 : input >= kCancelFrom ? -1 : 0;
    if (menu->items == nullptr) {
        if (action != 0 && menu->callback != nullptr) {
            menu->callback(screen, action);
        }
        return action;
    }
    std::uint8_t* choicePtr = WidgetLib_GetMenuChoicePtr(menu, screen);
    if (choicePtr == nullptr) {
        return 0;
    }
    const std::uint32_t mask = WidgetLib_GetMenuMask(menu, screen);
    std::int32_t choice = *choicePtr;
    // Repairs a stored choice that is 0, past the end, or disabled in a menu that skips such
    // items, before anything acts on it.
    if (choice == 0 || choice > menu->count ||
        ((menu->flags & WIDGET_MENU_SKIP_DISABLED) != 0 && Disabled(choice, mask))) {
        choice = menu->defaultChoice;
        *choicePtr = static_cast<std::uint8_t>(choice);
    }
    if (action < 0) {
        if (menu->callback != nullptr) {
            menu->callback(screen, -1);
        }
        return -1;
    }
    if (action > 0) {
        // With no callback the caller gets the choice as it stands, and the mask is not consulted.
        if (menu->callback == nullptr) {
            return choice;
        }
        // A disabled item plays the refusal cue in place of the callback, but its number is still
        // returned, so the press counts as handled.
        if (Disabled(choice, mask)) {
            Game::UiLib::PlayCue(kCueRefused);
        } else {
            menu->callback(screen, choice);
        }
        return choice;
    }
    for (std::int32_t d = 0; d < 4; ++d) {
        if ((input & kDirections[d]) == 0) {
            continue;
        }
        const std::int32_t next = WidgetLib_NavigateMenu(menu, choice, d, mask);
        // No sound and no write when the cursor has nowhere to go.
        if (next != choice) {
            Game::UiLib::PlayCue(kCueMove);
            *choicePtr = static_cast<std::uint8_t>(next);
        }
        return 0;
    }
    return 0;
}

// Follows the item's own link first, and turns to the search by angle only in menus that skip
// disabled items. With down links 1 to 2 to 3 and mask 0x2, going down from 1 passes item 2 and
// lands on 3.
int32_t WidgetLib_NavigateMenu(const WidgetMenu* menu, int32_t from, int32_t direction, uint32_t mask) {
    const WidgetMenuItem* start = Item(menu, from);
    if (start == nullptr || direction < 0 || direction > 3) {
        return from;
    }
    const bool skip = (menu->flags & WIDGET_MENU_SKIP_DISABLED) != 0;
    std::int32_t at = from;
    if (const WidgetMenuItem* next = Item(menu, start->links[direction])) {
        at = start->links[direction];
        // At most one step an item, so that a ring of disabled items ends.
        for (std::int32_t steps = 0; skip && Disabled(at, mask) && steps < menu->count; ++steps) {
            const std::int32_t link = next->links[direction];
            if (Item(menu, link) == nullptr) {
                break;
            }
            at = link;
            next = Item(menu, at);
        }
    }
    // Reached when there was no link, the chain led back to the start, or it ended on a disabled
    // item.
    if (skip && (at == from || Disabled(at, mask))) {
        if (const std::int32_t found = SearchByDirection(menu, from, direction, mask); found != 0) {
            at = found;
        }
    }
    // Stays put rather than rest on a disabled item; menus without the skip flag may land on one.
    return skip && Disabled(at, mask) ? from : at;
}

/* ---- Scene fades ---- */

int32_t WidgetLib_StepSceneExit(int32_t frames, int32_t kind) {
    // Meant to be called repeatedly until it returns 1. The fade starts only from the clear state,
    // so calls made while it runs do not restart it.
    switch (Screen_GetFadeState()) {
    case SCREEN_FADE_COVERED:
        return 1;
    case SCREEN_FADE_CLEAR:
        Screen_StartFadeOut(frames);
        // Kind 1 stops the music and kind 2 fades all sound, over the same number of frames; other
        // values leave the sound alone.
        if (kind == 1) {
            Sound_StopMusic(frames);
        } else if (kind == 2) {
            Sound_FadeOutAll(frames);
        }
        return 0;
    default:
        return 0;
    }
}

int32_t WidgetLib_StartSceneFadeIn(int32_t frames) {
    // Read before the fade starts, so the call that starts it returns 0, and 1 comes only once the
    // screen is clear.
    const std::int32_t state = Screen_GetFadeState();
    if (state == SCREEN_FADE_COVERED) {
        Screen_StartFadeIn(frames);
    }
    return state == SCREEN_FADE_CLEAR ? 1 : 0;
}

} // extern "C"
