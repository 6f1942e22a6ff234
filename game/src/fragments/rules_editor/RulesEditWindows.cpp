// The rules editor's eleven windows: opening, closing, the edit window's shape changes and the
// wait before hiding, each after its delay; no input while any of them moves.

#include "game/fragments/rules_editor/RulesEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {

RulesEditWindowData gRulesEditWindowData;
RulesEditWindows gRulesEditWindows;

} // extern "C"

namespace {

enum { kLengthKind2, kLengthKind3, kLengthZoom, kLengthShape, kLengthKind5 };

RulesEditWindows& W() { return gRulesEditWindows; }

// Gives the number of steps a command runs. All shape changes share one length whatever the
// window's kind, and the range test relies on the shape commands having consecutive values.
std::int32_t Length(const RulesEditWindow& w, std::int32_t command) {
    const auto& l = gRulesEditWindowData.lengths;
    if (command >= RULES_WINDOW_SHAPE_A_TO_B && command <= RULES_WINDOW_SHAPE_C_TO_B) return l[kLengthShape];
    switch (w.kind) {
    case 2:
        return l[kLengthKind2];
    case 3:
        return l[kLengthKind3];
    case 4:
    case 6:
        return l[kLengthZoom];
    case 5:
        return l[kLengthKind5];
    default:
        return 0;
    }
}

// Clamps before narrowing, so a value out of range sticks at the limit instead of wrapping.
std::int16_t Clamp16(double v) { return static_cast<std::int16_t>(std::clamp<long>(std::lround(v), -32768, 32767)); }

// Insets the rectangle by the share d on each side, keeping its centre. With x 100, width 200 and
// d 0.25, the result is x 150, width 100.
void Zoom(RulesEditWindow& w, double d) {
    const RulesEditRect& r = w.rect;
    w.current = {Clamp16(r.x + r.w * d), Clamp16(r.y + r.h * d), Clamp16(r.w * (1 - 2 * d)), Clamp16(r.h * (1 - 2 * d))};
}

// The time t counts down, so t = len gives the old shape and t = 0 the new one: from 100 to 200
// with len 10 and t 4 gives 160. The result goes into rect as well as current, so the new shape
// becomes the window's resting place.
void Shape(RulesEditWindow& w, const RulesEditRect& from, const RulesEditRect& to, std::int32_t t, std::int32_t len) {
    const auto step = [&](std::int16_t a, std::int16_t b) {
        return static_cast<std::int16_t>(len > 0 ? b - t * (b - a) / len : b);
    };
    w.rect = {step(from.x, to.x), step(from.y, to.y), step(from.w, to.w), step(from.h, to.h)};
    w.current = w.rect;
}

// Draws the opening with t steps still to go, so at t = 0 the window is at rest. Kind 2 slides in
// from the right, kinds 3 and 5 from the left, and kinds 4 and 6 grow from half size.
void Open(RulesEditWindow& w, std::int32_t t, std::int32_t len) {
    RulesEditWindows& g = W();
    w.flags |= RULES_WINDOW_VISIBLE;
    const RulesEditRect& r = w.rect;
    w.current = r;
    switch (w.kind) {
    case 2:
        w.current.x = static_cast<std::int16_t>(r.x + (len > 0 ? r.w * t / len : 0));
        break;
    case 3: {
        const std::int32_t l2 = gRulesEditWindowData.lengths[kLengthKind2];
        w.current.x = static_cast<std::int16_t>(l2 > 0 ? -(r.w * t / l2) : 0);
        break;
    }
    case 5:
        w.current.x = static_cast<std::int16_t>(r.x - 45 * t);
        if (t < len - 1) g.clip.w = static_cast<std::int16_t>(std::max<std::int32_t>(w.current.x, 0));
        // Near the end of its slide a kind 5 window has windows 0 and 1 hidden through a short
        // WAIT, and window 8 directly at t = 0. RulesEdit_StartWindow makes all three visible
        // again when it closes.
        if (t == 1) {
            for (const std::int32_t other : {0, 1}) {
                g.windows[other].command = RULES_WINDOW_WAIT;
                g.windows[other].timer = 2;
                g.windows[other].flags |= RULES_WINDOW_ANIMATING;
            }
        }
        if (t == 0) g.windows[8].flags &= static_cast<std::uint8_t>(~RULES_WINDOW_VISIBLE);
        break;
    case 4:
    case 6:
        Zoom(w, len > 0 ? 0.25 * t / len : 0.0);
        break;
    default:
        break;
    }
}

void Close(RulesEditWindow& w, std::int32_t t, std::int32_t len) {
    RulesEditWindows& g = W();
    const double f = len > 0 ? static_cast<double>(t) / len : 0.0;
    switch (w.kind) {
    case 2:
        // The alpha falls with the steps left: base 200 with len 10 and t 5 gives 100. The max
        // guards the division when the length is 0.
        w.colour[3] = static_cast<std::uint8_t>(w.baseAlpha * t / std::max(len, 1));
        w.textAlpha = static_cast<std::uint8_t>(255 * t / std::max(len, 1));
        break;
    case 3:
        w.colour[3] = static_cast<std::uint8_t>(gRulesEditWindowData.kind3BaseAlpha * t / std::max(len, 1));
        break;
    case 4:
        Zoom(w, 0.25 * (1.0 - f));
        break;
    case 5:
        w.current.x = static_cast<std::int16_t>(w.rect.x + 45 * (t - len));
        // The clip's left edge follows the right edge of the departing window.
        g.clip.x = static_cast<std::int16_t>(w.current.x + w.rect.w);
        break;
    default:
        break;
    }
    if (t == 0) {
        // Once hidden, the window gets its full alpha and resting rectangle back, so the next
        // opening does not start faded or displaced.
        w.flags &= static_cast<std::uint8_t>(~RULES_WINDOW_VISIBLE);
        w.colour[3] = w.kind == 3 ? gRulesEditWindowData.kind3BaseAlpha : w.baseAlpha;
        w.textAlpha = 255;
        w.current = w.rect;
        if (w.kind == 5) {
            g.clip.x = 0;
            g.clip.w = 640;
        }
    }
}

void Step(RulesEditWindow& w) {
    if (w.command == RULES_WINDOW_IDLE) return;
    const std::int32_t len = Length(w, w.command);
    const std::int32_t t = w.timer;
    // The delay is waited out first.
    if (t <= len || w.command == RULES_WINDOW_WAIT) {
        const RulesEditRect* shapes = gRulesEditWindowData.shapes;
        switch (w.command) {
        case RULES_WINDOW_OPEN:
            Open(w, t, len);
            break;
        case RULES_WINDOW_CLOSE:
            Close(w, t, len);
            break;
        case RULES_WINDOW_SHAPE_A_TO_B:
            Shape(w, shapes[0], shapes[1], t, len);
            break;
        case RULES_WINDOW_SHAPE_B_TO_A:
            Shape(w, shapes[1], shapes[0], t, len);
            break;
        case RULES_WINDOW_SHAPE_B_TO_C:
            Shape(w, shapes[1], shapes[2], t, len);
            break;
        case RULES_WINDOW_SHAPE_C_TO_B:
            Shape(w, shapes[2], shapes[1], t, len);
            break;
        case RULES_WINDOW_WAIT:
            if (t == 0) w.flags &= static_cast<std::uint8_t>(~RULES_WINDOW_VISIBLE);
            break;
        default:
            break;
        }
    }
    // The command turns idle only on the pass after the one that brings the timer to 0, so each
    // motion gets its final t = 0 pass.
    if (w.timer > 0) --w.timer;
    else w.command = RULES_WINDOW_IDLE;
}

} // namespace

extern "C" {

void RulesEdit_ResetWindows(void) {
    RulesEditWindows& g = W();
    std::memset(&g, 0, sizeof g);
    for (std::int32_t i = 0; i < RULES_EDIT_WINDOWS; ++i) {
        RulesEditWindow& w = g.windows[i];
        w = gRulesEditWindowData.table[i];
        w.flags = 0;
        w.command = RULES_WINDOW_IDLE;
        w.timer = 0;
        w.current = w.rect;
        // The resting alpha is noted while colour still holds the table's value; Close fades
        // colour and needs this to restore it.
        w.baseAlpha = w.colour[3];
        w.textAlpha = 255;
    }
    g.clip = gRulesEditWindowData.clip;
    g.inputEnabled = 1;
}

// Replaces any command the window is still running. The timer holds delay plus length and is
// limited to 255, the most its byte can hold. An index out of range is ignored.
void RulesEdit_StartWindow(int32_t window, int32_t command, int32_t delay) {
    if (window < 0 || window >= RULES_EDIT_WINDOWS) return;
    RulesEditWindows& g = W();
    RulesEditWindow& w = g.windows[window];
    w.flags |= RULES_WINDOW_ANIMATING;
    w.command = static_cast<std::uint8_t>(command);
    const auto timer = [](std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    switch (command) {
    case RULES_WINDOW_OPEN:
        w.timer = timer(delay + (w.kind >= 2 && w.kind <= 6 ? Length(w, command) : 0));
        break;
    case RULES_WINDOW_CLOSE:
        w.timer = timer(delay + Length(w, command));
        if (w.kind == 5) {
            // Sets up the clip strip that Close then moves along, and brings back the windows
            // hidden while this one was open.
            g.clip.y = w.rect.y;
            g.clip.h = w.rect.h;
            g.clip.w = 92;
            for (const std::int32_t other : {0, 1, 8}) g.windows[other].flags |= RULES_WINDOW_VISIBLE;
        }
        break;
    case RULES_WINDOW_WAIT:
        w.timer = timer(delay);
        break;
    default:
        if (w.kind == 4) w.timer = timer(delay + Length(w, command));
        break;
    }
}

// Moves every window by one step. A window that finishes in this pass still blocks input; its flag
// is cleared here, so input returns on the next pass if nothing else moves.
void RulesEdit_AnimateWindows(void) {
    RulesEditWindows& g = W();
    g.inputEnabled = 1;
    for (RulesEditWindow& w : g.windows) {
        Step(w);
        if ((w.flags & RULES_WINDOW_ANIMATING) == 0) continue;
        g.inputEnabled = 0;
        if (w.timer == 0 && w.command == RULES_WINDOW_IDLE) w.flags &= static_cast<std::uint8_t>(~RULES_WINDOW_ANIMATING);
    }
}

} // extern "C"
