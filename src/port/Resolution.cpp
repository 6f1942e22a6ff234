/*
 * Chooses the picture's shape and size and hands both to the renderer as gAdvancedResolution
 * console variables. Settings come from the gPort variables, are clamped, and are then overridden
 * by PORT_RESOLUTION and PORT_UPSCALE. Port_IsWideAspect decides between 4:3 and 16:9 for the
 * scale helpers, the labels and Port_ApplyAspectSettings alike. Nothing reaches the renderer until
 * Port_ApplyAspectSettings runs, which Port_StoreResolutionSettings does after saving.
 */
#include "port/Resolution.h"

#include "kit/window/Window.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Port {

namespace {

// Nonzero forces 4:3, ahead of both PORT_ASPECT and the stored setting.
std::atomic<std::int32_t> sForcedAspect{0};

constexpr std::int32_t kNarrowWidth = 320;
constexpr std::int32_t kWideWidth = 426;
constexpr std::int32_t kLines = 240;

std::int64_t Nearest(double value) {
    return std::llround(value);
}

// The leading decimal digits; 0 when there are none. Saturates instead of overflowing.
std::int64_t LeadingNumber(const char* text) {
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Capped at every digit, so value * 10 stays far inside 64 bits and the result also fits
        // 32 bits, however long the digit run.
        value = std::min<std::int64_t>(value * 10 + (*text - '0'), 1'000'000'000);
    }
    return value;
}

// Accepts "native", "3x", "720p" or "window-150"; text that fits no form leaves the settings as
// they were. "12x" is cut to 8 and "5000p" to 4320, while "200p" is below 240 lines and is
// ignored.
void ApplyResolutionOverride(ResolutionSettings& settings) {
    const char* text = std::getenv("PORT_RESOLUTION");
    if (text == nullptr) {
        return;
    }
    const std::size_t length = std::strlen(text);
    const std::int64_t n = LeadingNumber(text);
    if (std::strcmp(text, "native") == 0) {
        settings.mode = 1;
        settings.multiple = 1;
        return;
    }
    // Also keeps text[length - 1] below from indexing before the start of an empty value.
    if (length < 2) {
        return;
    }
    const char last = text[length - 1];
    if (last == 'x' && n > 0) {
        settings.mode = 1;
        settings.multiple = static_cast<std::int32_t>(std::min<std::int64_t>(n, 8));
    } else if (last == 'p' && n >= kLines) {
        settings.mode = 2;
        settings.height = static_cast<std::int32_t>(std::min<std::int64_t>(n, 4320));
    } else if (length >= 6 && std::strncmp(text, "window", 6) == 0) {
        settings.mode = 0;
        // The number starts after "window" and one separator of any kind: "window-150" gives 1.5,
        // "window-10" is raised to 0.25. Plain "window" keeps the scale already set.
        if (length >= 8) {
            const double scale = static_cast<double>(LeadingNumber(text + 7)) / 100.0;
            settings.windowScale = static_cast<float>(std::clamp(scale, 0.25, 4.0));
        }
    }
}

void ApplyUpscaleOverride(ResolutionSettings& settings) {
    const char* text = std::getenv("PORT_UPSCALE");
    if (text == nullptr) {
        return;
    }
    settings.upscale = std::strcmp(text, "exact") == 0 ? 0 : std::strcmp(text, "sharp") == 0 ? 1 : 2;
}

} // namespace

// The wide width gets the same parity as the narrow one, so the extra columns split evenly between
// left and right. Height 240 gives 320 and 2 * 213 = 426; height 241 gives 321 and 2 * 214 + 1 =
// 429, 54 more on each side.
std::int32_t PictureWidthForHeight(std::int32_t height, bool wide) {
    const std::int64_t narrow = Nearest(4.0 * height / 3.0);
    if (!wide) {
        return static_cast<std::int32_t>(narrow);
    }
    return static_cast<std::int32_t>(2 * Nearest(16.0 * height / 9.0 * 0.5) + narrow % 2);
}

bool IsAspectForced() {
    return sForcedAspect.load(std::memory_order_acquire) != 0;
}

} // namespace Port

extern "C" {

int32_t Port_IsWideAspect(void) {
    if (Port::IsAspectForced()) {
        return 0;
    }
    // Once PORT_ASPECT is set the stored setting is not consulted: "16:9" means wide and any other
    // text means 4:3.
    if (const char* aspect = std::getenv("PORT_ASPECT")) {
        return std::strcmp(aspect, "16:9") == 0 ? 1 : 0;
    }
    return CVarGetInteger("gPort.Aspect", 0) != 0 ? 1 : 0;
}

// Changes the flag alone. The renderer's variables keep the earlier shape until
// Port_ApplyAspectSettings runs again.
void Port_SetForcedAspect(int32_t flag) {
    Port::sForcedAspect.store(flag != 0 ? 1 : 0, std::memory_order_release);
}

float Port_WideScaleF(float x) {
    return Port_IsWideAspect() != 0 ? x * (4.0f / 3.0f) : x;
}

float Port_WideScaleBattleF(float x) {
    return Port_IsWideAspect() != 0 ? x * 1.45f : x;
}

int32_t Port_WideMarginPixels(void) {
    return Port_IsWideAspect() != 0 ? 54 : 0;
}

// Half of what 4:3 gains in width on 240 lines: 320 * 4/3 = 426.67, less 320 is 106.67, halved
// 53.33. Port_WideMarginPixels gives the same margin rounded up to 54 whole pixels.
float Port_WideMarginF(void) {
    return Port_IsWideAspect() != 0 ? 160.0f / 3.0f : 0.0f;
}

ResolutionSettings Port_GetResolutionSettings(void) {
    ResolutionSettings settings{};
    settings.mode = std::clamp(CVarGetInteger("gPort.Resolution.Mode", 0), 0, 2);
    settings.multiple = std::clamp(CVarGetInteger("gPort.Resolution.Multiple", 1), 1, 8);
    settings.height = std::clamp(CVarGetInteger("gPort.Resolution.Height", 1080), Port::kLines, 4320);
    settings.windowScale = 1.0f;
    settings.upscale = std::clamp(CVarGetInteger("gPort.Resolution.Upscale", 2), 0, 2);
    // The overrides run after the clamped reads so that the environment wins; they keep to the
    // same ranges themselves.
    Port::ApplyResolutionOverride(settings);
    Port::ApplyUpscaleOverride(settings);
    return settings;
}

// Values are stored as given, since Port_GetResolutionSettings clamps them on reading. windowScale
// is not stored: it comes from PORT_RESOLUTION or stays 1.0.
void Port_StoreResolutionSettings(const ResolutionSettings* settings) {
    if (settings == nullptr) {
        return;
    }
    CVarSetInteger("gPort.Resolution.Mode", settings->mode);
    CVarSetInteger("gPort.Resolution.Multiple", settings->multiple);
    CVarSetInteger("gPort.Resolution.Height", settings->height);
    CVarSetInteger("gPort.Resolution.Upscale", settings->upscale);
    Port_ApplyAspectSettings();
}

void Port_ApplyAspectSettings(void) {
    const bool wide = Port_IsWideAspect() != 0;
    const ResolutionSettings s = Port_GetResolutionSettings();
    CVarSetInteger("gAdvancedResolution.Enabled", 1);
    CVarSetInteger("gAdvancedResolution.IgnoreAspectCorrection", 0);
    if (s.mode != 0) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (s.mode == 1) {
            height = Port::kLines * s.multiple;
            // Multiplies the fixed 426 or 320 rather than deriving the width from the height, so
            // each native pixel covers a whole number of pixels: 3x wide is 1278 x 720, where
            // "720p" gives 1280 x 720.
            width = (wide ? Port::kWideWidth : Port::kNarrowWidth) * s.multiple;
        } else {
            height = s.height;
            width = Port::PictureWidthForHeight(height, wide);
        }
        CVarSetFloat("gAdvancedResolution.AspectRatioX", static_cast<float>(width));
        CVarSetFloat("gAdvancedResolution.AspectRatioY", static_cast<float>(height));
        CVarSetInteger("gAdvancedResolution.VerticalResolutionToggle", 1);
        CVarSetInteger("gAdvancedResolution.VerticalPixelCount", height);
    } else {
        CVarSetFloat("gAdvancedResolution.AspectRatioX", wide ? 16.0f : 4.0f);
        CVarSetFloat("gAdvancedResolution.AspectRatioY", wide ? 9.0f : 3.0f);
        CVarSetInteger("gAdvancedResolution.VerticalResolutionToggle", 0);
    }
    // Both scaling filters apply to a fixed picture size alone; in window mode they are switched
    // off whatever upscale says.
    CVarSetInteger("gAdvancedResolution.PixelPerfectMode", s.upscale == 0 && s.mode != 0 ? 1 : 0);
    CVarSetInteger("gAdvancedResolution.NearestUpscale", s.mode != 0 && s.upscale != 2 ? 1 : 0);
    CVarSetInteger("gAdvancedResolution.MatchPixels", s.mode == 0 ? 1 : 0);
    if (const std::shared_ptr<Kit::Window> window = WindowBridgeGetWindow()) {
        // A fixed size already states its pixel count, so the multiplier goes back to 1.0 and a
        // window scale used earlier does not multiply it again.
        window->SetResolutionMultiplier(s.mode == 0 ? s.windowScale : 1.0f);
    }
}

} // extern "C"

// Mode 0 ignores value; mode 1 takes it as the multiple and other modes as the height. Wide
// examples are "Native 426 x 240", "3x 1278 x 720" and "1080p 1920 x 1080".
std::string Port_ResolutionLabel(int32_t mode, int32_t value) {
    char label[64];
    const bool wide = Port_IsWideAspect() != 0;
    if (mode == 0) {
        return "Match window";
    }
    if (mode == 1) {
        const std::int32_t perMultiple = wide ? Port::kWideWidth : Port::kNarrowWidth;
        if (value == 1) {
            std::snprintf(label, sizeof label, "%s %d x %d", "Native", perMultiple, Port::kLines);
        } else {
            char multiple[16];
            std::snprintf(multiple, sizeof multiple, "%dx", value);
            std::snprintf(label, sizeof label, "%s %d x %d", multiple, value * perMultiple,
                          value * Port::kLines);
        }
        return label;
    }
    std::snprintf(label, sizeof label, "%dp %d x %d", value, Port::PictureWidthForHeight(value, wide), value);
    return label;
}
