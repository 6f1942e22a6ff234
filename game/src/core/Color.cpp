/*
 * Converts 16-bit and 32-bit colours to hue, saturation and lightness and back, and recolours them
 * by a packed shift word. Hue is in degrees, saturation runs from 0 to 1 and lightness from -1 to
 * 1. The two shift functions first ask the application whether the word names an alternate
 * palette; if not, they unpack the colour, move its three values and pack it again. The lightness
 * step reads a shared curve table and a scale for the pixel format, which must be filled
 * beforehand.
 */
#include "game/core/Color.h"

#include "game/core/Application.h"

#include <cmath>
#include <cstdint>

uint16_t gLightnessCurveTable[LIGHTNESS_CURVE_ROWS][LIGHTNESS_CURVE_COLUMNS] = {};
// ApplyShift divides by the scale, so both scales must be non-zero before a shift word with a
// lightness curve is used.
float gLightnessScale5551 = 0.0f;
float gLightnessScale8888 = 0.0f;

namespace {

// Into [0, 360): once up when negative, else down by whole turns. A turn at a time as the game
// does it for the values it meets; far-off or non-finite values go by fmod instead of never ending.
float WrapHue(float hue) {
    if (hue < 0.0f) {
        return hue + 360.0f;
    }
    // A hue of 6200 is still 440 after sixteen turns, and fmod then gives 80.
    for (int i = 0; hue >= 360.0f && i < 16; ++i) {
        hue -= 360.0f;
    }
    return hue >= 360.0f ? std::fmod(hue, 360.0f) : hue;
}

// Ties go to red, then green; blue must be strictly the largest. Color_RgbToHsl picks its hue
// formula by this letter.
int32_t LargestLetter(float r, float g, float b) {
    if (b > (r >= g ? r : g)) {
        return 'B';
    }
    return r >= g ? 'R' : 'G';
}

// trunc(c * levels + 0.5), at most levels; a channel that is not a number gives 0.
std::uint32_t ToLevel(float c, float levels) {
    const float v = c * levels + 0.5f;
    // Written as a negation so that a value that is not a number, which fails any comparison, ends
    // up here too.
    if (!(v >= 0.0f)) {
        return 0;
    }
    if (v >= levels) {
        return static_cast<std::uint32_t>(levels);
    }
    return static_cast<std::uint32_t>(v);
}

struct Rgb {
    float r, g, b;
};

Rgb ToRgb(ColorHsl* hsl) {
    Rgb c;
    Color_HslToRgb(&c.r, &c.g, &c.b, hsl);
    return c;
}

// The word holds a signed hue change in 1/64 degree in its upper half, then a signed saturation
// byte, then a signed curve byte. An upper half of 0x0F00 is 3840 / 64 = 60 degrees. Hue and
// saturation may leave their ranges here; Color_HslToRgb brings them back.
void ApplyShift(ColorHsl* hsl, std::uint32_t shift, float scale) {
    if (shift >= 0x10000u) {
        hsl->hue += static_cast<float>(static_cast<std::int16_t>(shift >> 16)) / 64.0f;
    }
    if ((shift & 0xFF00u) != 0) {
        const auto n = static_cast<std::int8_t>(shift >> 8);
        // The change is in eighths of the way left: +4 takes 0.5 to 0.75 and -4 takes it to 0.25.
        const float room = n > 0 ? 1.0f - hsl->saturation : hsl->saturation;
        hsl->saturation += static_cast<float>(n) * room * 0.125f;
    }
    if ((shift & 0xFFu) != 0) {
        // The shift word is game data: a curve outside -8..8 would select a row outside the table.
        int u = static_cast<std::int8_t>(shift);
        u = u < -8 ? -8 : (u > 8 ? 8 : u);
        // The byte is not 0 here, so no row is spent on it: -8..-1 use rows 0..7 and 1..8 use rows
        // 8..15.
        const int row = 8 + u - (u > 0 ? 1 : 0);
        // The lightness comes from the colour's own channels, so the column lies in 0..255.
        const auto column = static_cast<int>((hsl->lightness + 1.0f) * 0.5f * 255.0f);
        hsl->lightness = static_cast<float>(gLightnessCurveTable[row][column]) / scale * 2.0f - 1.0f;
    }
}

// The species whose alternate palette the shift word names, else 0.
int32_t TaggedSpecies(std::uint32_t shift) {
    const GameApplication* app = Game_Application();
    return app->AaqShiny_TagToSpecies != nullptr ? app->AaqShiny_TagToSpecies(shift) : 0;
}

} // namespace

extern "C" {

int32_t Color_RgbToHsl(ColorHsl* out, float r, float g, float b) {
    const float max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    out->lightness = max + min - 1.0f;
    const int32_t letter = LargestLetter(r, g, b);
    // Returning here also keeps the divisions below from meeting a zero span.
    if (max == min) {
        // Grey: no hue and no saturation (written too, so that a caller's record never keeps
        // values of an earlier colour).
        out->hue = 0.0f;
        out->saturation = 0.0f;
        return letter;
    }
    const float sum = max + min;
    const float span = max - min;
    out->saturation =
        max + min - 1.0f <= 0.0f ? span / sum : static_cast<float>(static_cast<double>(span) / (2.0 - sum));
    float hue;
    // Red is centred on 0, green on 2 and blue on 4 sixths of a turn. Red 1, green 0, blue 1
    // counts as red and gives -1, so -60 degrees, which becomes 300.
    if (letter == 'B') {
        hue = (r - g) / span + 4.0f;
    } else if (letter == 'R') {
        hue = (g - b) / span;
    } else {
        hue = (b - r) / span + 2.0f;
    }
    hue *= 60.0f;
    out->hue = hue < 0.0f ? hue + 360.0f : hue;
    return letter;
}

int32_t Color_Rgba8888ToHsl(uint32_t colour, ColorHsl* out) {
    return Color_RgbToHsl(out, static_cast<float>(colour >> 24) / 255.0f,
                          static_cast<float>((colour >> 16) & 0xFFu) / 255.0f,
                          static_cast<float>((colour >> 8) & 0xFFu) / 255.0f);
}

int32_t Color_Rgba5551ToHsl(uint16_t colour, ColorHsl* out) {
    return Color_RgbToHsl(out, static_cast<float>((colour >> 11) & 31u) / 31.0f,
                          static_cast<float>((colour >> 6) & 31u) / 31.0f,
                          static_cast<float>((colour >> 1) & 31u) / 31.0f);
}

// Rises from p to q over the first 60 degrees, stays at q to 180, falls back by 240 and rests at
// p. The three channels use this one curve 120 degrees apart.
float Color_HueToChannel(float hue, float p, float q) {
    const float h = WrapHue(hue);
    if (h < 60.0f) {
        return p + (q - p) * h / 60.0f;
    }
    if (h < 180.0f) {
        return q;
    }
    if (h < 240.0f) {
        return static_cast<float>(p + static_cast<double>(q - p) * (240.0 - h) / 60.0);
    }
    return p;
}

// Clamps and wraps the caller's record in place. Then p and q are the smallest and largest
// channel, with p + q = lightness + 1: lightness 0.5 at full saturation gives q = 1 and p = 0.5.
void Color_HslToRgb(float* outR, float* outG, float* outB, ColorHsl* hsl) {
    if (hsl->lightness > 1.0f) {
        hsl->lightness = 1.0f;
    } else if (hsl->lightness < -1.0f) {
        hsl->lightness = -1.0f;
    }
    if (hsl->saturation > 1.0f) {
        hsl->saturation = 1.0f;
    } else if (hsl->saturation < 0.0f) {
        hsl->saturation = 0.0f;
    }
    hsl->hue = WrapHue(hsl->hue);
    const float s = hsl->saturation;
    const float d = hsl->lightness + 1.0f;
    float p, q;
    if (hsl->lightness <= 0.0f) {
        p = (1.0f - s) * (0.5f * d);
        q = d - p;
    } else {
        q = s + (1.0f - s) * (0.5f * d);
        p = d - q;
    }
    *outR = Color_HueToChannel(hsl->hue + 120.0f, p, q);
    *outG = Color_HueToChannel(hsl->hue, p, q);
    *outB = Color_HueToChannel(hsl->hue - 120.0f, p, q);
}

uint16_t Color_HslToRgba5551(ColorHsl* hsl) {
    const Rgb c = ToRgb(hsl);
    return static_cast<uint16_t>(ToLevel(c.r, 31.0f) << 11 | ToLevel(c.g, 31.0f) << 6 |
                                 ToLevel(c.b, 31.0f) << 1 | 1u);
}

void Color_HslToRgba8888(uint8_t* out4, ColorHsl* hsl, uint8_t alpha) {
    const Rgb c = ToRgb(hsl);
    // The bytes go out in reverse, so a little-endian host reads them as one word with red on top.
    out4[0] = alpha;
    out4[1] = static_cast<uint8_t>(ToLevel(c.b, 255.0f));
    out4[2] = static_cast<uint8_t>(ToLevel(c.g, 255.0f));
    out4[3] = static_cast<uint8_t>(ToLevel(c.r, 255.0f));
}

uint16_t Color_ShiftRgba5551(uint16_t colour, uint32_t shift) {
    if (const int32_t species = TaggedSpecies(shift); species != 0) {
        const GameApplication* app = Game_Application();
        return app->AaqShiny_RecolorRgba5551 != nullptr ? app->AaqShiny_RecolorRgba5551(colour, species)
                                                        : colour;
    }
    // Packing sets the alpha bit, so a transparent pixel has to be returned before it or it would
    // turn opaque.
    if ((colour & 1u) == 0) {
        return colour;
    }
    ColorHsl hsl;
    Color_Rgba5551ToHsl(colour, &hsl);
    ApplyShift(&hsl, shift, gLightnessScale5551);
    return Color_HslToRgba5551(&hsl);
}

uint32_t Color_ShiftRgba8888(uint32_t colour, uint32_t shift) {
    if (const int32_t species = TaggedSpecies(shift); species != 0) {
        const GameApplication* app = Game_Application();
        return app->AaqShiny_RecolorRgba8888 != nullptr ? app->AaqShiny_RecolorRgba8888(colour, species)
                                                        : colour;
    }
    if ((colour & 0xFFu) == 0) {
        return colour;
    }
    ColorHsl hsl;
    Color_Rgba8888ToHsl(colour, &hsl);
    ApplyShift(&hsl, shift, gLightnessScale8888);
    const Rgb c = ToRgb(&hsl);
    return ToLevel(c.r, 255.0f) << 24 | ToLevel(c.g, 255.0f) << 16 | ToLevel(c.b, 255.0f) << 8 |
           (colour & 0xFFu);
}

} // extern "C"
