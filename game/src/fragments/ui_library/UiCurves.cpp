// The easing curves and the curve slots of the library's data that the screens name them by.

#include "game/fragments/ui_library/UiLibrary.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/ConsoleLibrary.h"

#include <cmath>
#include <cstdint>

// Turns a progress value into an eased one between 0 and 1, with the curve chosen by slot number.
// The public easing functions pass their formula through one shared clamp. A slot holds a console
// code address, which is translated to a host address and looked up among the known curves before
// anything is called; a slot that matches none of them eases linearly.
uint32_t gUiLibCurveSlots[UI_LIB_CURVE_SLOT_COUNT] = {};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2.0f;

// The ends every curve shares; the formula only sees 0 < t < 1.
template <float (*Formula)(float)>
float Clamped(float t) {
    // Returning the ends directly makes them exact, free of sine rounding, and holds a t that
    // overshoots at 0 or 1.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Formula(t);
}

float Linear(float t) {
    return t;
}
float SineOut(float t) {
    return port_sinf(t * kHalfPi);
}
float SineIn(float t) {
    return 1.0f - port_cosf(t * kHalfPi);
}
float SineInOut(float t) {
    return 0.5f + 0.5f * port_sinf(kPi * t - kHalfPi);
}
float CosineInOut(float t) {
    return 0.5f - 0.5f * port_cosf(kPi * t);
}
float QuadIn(float t) {
    return t * t;
}
float Sqrt(float t) {
    return std::sqrt(t);
}
float CubicIn(float t) {
    return t * t * t;
}
// Fast at both ends and flat in the middle: t = 0.25 gives 0.5 + 4 x (-0.015625) = 0.4375.
float CubicInOut(float t) {
    const float d = t - 0.5f;
    return 0.5f + 4.0f * d * d * d;
}

} // namespace

extern "C" {

float UiLib_EaseLinear(float t) {
    return Clamped<Linear>(t);
}
float UiLib_EaseSineOut(float t) {
    return Clamped<SineOut>(t);
}
float UiLib_EaseSineIn(float t) {
    return Clamped<SineIn>(t);
}
float UiLib_EaseSineInOut(float t) {
    return Clamped<SineInOut>(t);
}
float UiLib_EaseCosineInOut(float t) {
    return Clamped<CosineInOut>(t);
}
float UiLib_EaseQuadIn(float t) {
    return Clamped<QuadIn>(t);
}
float UiLib_EaseSqrt(float t) {
    return Clamped<Sqrt>(t);
}
float UiLib_EaseCubicIn(float t) {
    return Clamped<CubicIn>(t);
}
float UiLib_EaseCubicInOut(float t) {
    return Clamped<CubicInOut>(t);
}

// A curve must be listed here to be reachable through a slot; an unlisted one falls back to
// linear.
const UiLibNamedCurve gUiLibCurves[UI_LIB_CURVE_COUNT] = {
    {"UiLib_EaseLinear", UiLib_EaseLinear},
    {"UiLib_EaseSineOut", UiLib_EaseSineOut},
    {"UiLib_EaseSineIn", UiLib_EaseSineIn},
    {"UiLib_EaseSineInOut", UiLib_EaseSineInOut},
    {"UiLib_EaseCosineInOut", UiLib_EaseCosineInOut},
    {"UiLib_EaseQuadIn", UiLib_EaseQuadIn},
    {"UiLib_EaseSqrt", UiLib_EaseSqrt},
    {"UiLib_EaseCubicIn", UiLib_EaseCubicIn},
    {"UiLib_EaseCubicInOut", UiLib_EaseCubicInOut},
};

// Gives a callable curve for any slot number, in range or not, so UiLib_Ease calls the result
// unchecked.
UiEaseFunction UiLib_GetCurve(int32_t slot) {
    if (slot < 0 || slot >= UI_LIB_CURVE_SLOT_COUNT) {
        return UiLib_EaseLinear;
    }
    const std::uint64_t host = Port_CodeAddressToHost(gUiLibCurveSlots[slot]);
    // Only a curve may be called as one: anything else the data might name would be called with the
    // wrong signature.
    for (const UiLibNamedCurve& named : gUiLibCurves) {
        if (host == reinterpret_cast<std::uintptr_t>(named.curve)) {
            return named.curve;
        }
    }
    return UiLib_EaseLinear;
}

float UiLib_Ease(int32_t slot, float t) {
    return UiLib_GetCurve(slot)(t);
}

} // extern "C"
