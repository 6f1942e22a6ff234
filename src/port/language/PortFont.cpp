// The port font: Unifont .hex glyphs and a TrueType font rendered with an outline and cached.
//
// Sections: 1. font choice and caches; 2. .hex parsing; 3. .hex rendering; 4. the outline at the
// final size; 5. TrueType; 6. PortFont_GetGlyph; 7. UTF-8.

#include "port/language/PortFont.h"

#include "LanguageDetail.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/save_codec/TextAssets.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <emmintrin.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>

namespace Port::Font {

// The info keeps a pointer into bytes, so bytes must not change once stbtt_InitFont has run. A
// copy of this struct would still point into the original's bytes.
struct TrueTypeFont {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {

constexpr const char* kHexPath = "fonts/unifont_subset.hex";
constexpr const char* kTrueTypePath = "fonts/pop_subset.ttf";

// ---- 1. Font choice and caches ----

enum class EnvChoice { Unset, Pop, Unifont };

using GlyphCache = std::map<std::pair<uint32_t, int32_t>, PortGlyph>;
using TrueTypeHandle = std::unique_ptr<TrueTypeFont, void (*)(TrueTypeFont*)>;

// Passing a function as the deleter lets a unique_ptr to this type be held where the type is only
// declared.
void FreeTrueType(TrueTypeFont* font) {
    delete font;
}

// The tried flags tell "not loaded yet" from "loading failed", so a missing font is looked for
// once and not again for each glyph. Each font has its own cache because the key, code point and
// height, does not name the font.
struct FontState {
    bool envRead = false;
    EnvChoice env = EnvChoice::Unset;
    bool hexTried = false;
    std::unique_ptr<HexFont> hex;
    bool trueTypeTried = false;
    // A unique_ptr with a function pointer as deleter cannot be default constructed, so the
    // deleter is given here.
    TrueTypeHandle trueType{nullptr, FreeTrueType};
    GlyphCache hexCache;
    GlyphCache trueTypeCache;
};

FontState& State() {
    static FontState state;
    return state;
}

// The environment variable is read once and beats the setting; a value other than "pop" means
// Unifont. Without it the setting is read on each call, so a change takes effect with the next
// glyph asked for.
bool UsesTrueType(FontState& s) {
    if (!s.envRead) {
        s.envRead = true;
        const char* value = std::getenv("PORT_TEXT_FONT");
        s.env = value == nullptr ? EnvChoice::Unset : std::strcmp(value, "pop") == 0 ? EnvChoice::Pop : EnvChoice::Unifont;
    }
    if (s.env != EnvChoice::Unset) {
        return s.env == EnvChoice::Pop;
    }
    return CVarGetInteger("gPort.TextFont", 0) == 1;
}

int32_t Pitch(int32_t width) {
    // Rounds up to a multiple of 8 and never gives less than 8: 3 gives 8, 20 gives 24.
    return std::max(8, (width + 7) & ~7);
}

using Port::Language::HexDigit;

// ---- 2. .hex parsing ----

bool ParseHexLine(const char* line, size_t length, HexGlyph& glyph) {
    // The digits are counted below, so a carriage return left from a CRLF file would make the
    // line's length wrong.
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\r')) {
        --length;
    }
    if (length == 0 || line[0] == '#') {
        return false;
    }
    const void* colonAt = std::memchr(line, ':', length);
    if (colonAt == nullptr) {
        return false;
    }
    const size_t colon = static_cast<size_t>(static_cast<const char*>(colonAt) - line);
    // Both sides of the colon need at least one character.
    if (colon == 0 || colon + 1 >= length) {
        return false;
    }
    uint32_t codePoint = 0;
    for (size_t i = 0; i < colon; ++i) {
        const int digit = HexDigit(line[i]);
        if (digit < 0) {
            return false;
        }
        codePoint = codePoint << 4 | static_cast<uint32_t>(digit);
    }
    const size_t digits = length - colon - 1;
    // Sixteen rows of 2 digits make a glyph 8 pixels wide, sixteen rows of 4 digits one 16 wide.
    // Lines of another length are skipped by the caller.
    if (digits != 32 && digits != 64) {
        return false;
    }
    const size_t perRow = digits / 16;
    const char* data = line + colon + 1;
    glyph.codePoint = codePoint;
    glyph.width = digits == 32 ? 8 : 16;
    for (size_t row = 0; row < 16; ++row) {
        uint32_t bits = 0;
        for (size_t i = 0; i < perRow; ++i) {
            const int digit = HexDigit(data[row * perRow + i]);
            if (digit < 0) {
                // The glyph is partly filled by now, so the caller must drop it when the result is
                // false.
                return false;
            }
            bits = bits << 4 | static_cast<uint32_t>(digit);
        }
        glyph.rows[row] = static_cast<uint16_t>(bits);
    }
    return true;
}

const HexGlyph* FindHex(const HexFont& font, uint32_t codePoint) {
    // The binary search relies on the order set up by PortFont_ParseHex. Among entries with the
    // same code point it finds the first.
    const auto it = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), codePoint,
                                     [](const HexGlyph& g, uint32_t cp) { return g.codePoint < cp; });
    return it != font.glyphs.end() && it->codePoint == codePoint ? &*it : nullptr;
}

bool HexPixel(const HexGlyph& glyph, int32_t column, int32_t row) {
    // Positions outside the glyph count as empty, which lets the renderer probe the border cells
    // and their neighbours without checks of its own.
    if (column < 0 || row < 0 || column >= static_cast<int32_t>(glyph.width) || row >= 16) {
        return false;
    }
    // The leftmost pixel is the highest bit: in a glyph 8 wide, column 0 is bit 7, and a row of
    // 0x18 sets columns 3 and 4.
    const int32_t bit = static_cast<int32_t>(glyph.width) - 1 - column;
    return (glyph.rows[row] >> bit & 1u) != 0;
}

// The dilation's inner step, sixteen bytes at a time: it is most of a large glyph's rendering.
void MaxInto(uint8_t* out, const uint8_t* in, size_t count) {
    size_t x = 0;
    for (; x + 16 <= count; x += 16) {
        // The loads must be the unaligned kind, as callers pass rows shifted by single bytes.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_max_epu8(a, b));
    }
    // The rest of a row that is not a multiple of 16: with a count of 20, one block is followed by
    // four single bytes.
    for (; x < count; ++x) {
        out[x] = std::max(out[x], in[x]);
    }
}

// Packs a texel with intensity in the high four bits and alpha in the low four. The sum of ink and
// outline must be above zero, as it is the divisor. Equal ink and outline at full coverage give
// intensity 8 and alpha 15, so 0x8F. The caps matter because plain rendering passes coverages
// above 1.
uint8_t Texel(double ink, double outline, double coverage) {
    const long alpha = std::min(15L, std::lround(coverage * 15.0));
    const long intensity = std::min(15L, std::lround(ink / (ink + outline) * 15.0));
    return static_cast<uint8_t>(intensity << 4 | alpha);
}

} // namespace

OutlineMode PortFont_OutlineMode(int32_t height) {
    // In Grid mode the outline is one cell of an 18-row grid, which at height 12 is only two
    // thirds of a texel. Scaled instead draws the glyph plain and then puts a whole texel around
    // it.
    return height < 16 ? OutlineMode::Scaled : OutlineMode::Grid;
}

// Lines that do not parse are skipped, so a text without a usable line gives an empty font. Null
// means that memory ran out.
std::unique_ptr<HexFont> PortFont_ParseHex(const char* text, size_t length) {
    try {
        auto font = std::make_unique<HexFont>();
        font->glyphs.reserve(256);
        size_t at = 0;
        while (at < length) {
            const void* lf = std::memchr(text + at, '\n', length - at);
            // The last line may lack its line feed and then ends with the text.
            const size_t end = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - text) : length;
            HexGlyph glyph{};
            if (ParseHexLine(text + at, end - at, glyph)) {
                font->glyphs.push_back(glyph);
            }
            at = end + 1;
        }
        // The stable sort keeps entries with the same code point in file order, so the first one
        // in the file is the one FindHex returns.
        std::stable_sort(font->glyphs.begin(), font->glyphs.end(),
                         [](const HexGlyph& a, const HexGlyph& b) { return a.codePoint < b.codePoint; });
        return font;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool PortFont_HexHasGlyph(const HexFont& font, uint32_t codePoint) {
    return FindHex(font, codePoint) != nullptr;
}

size_t PortFont_HexGlyphCount(const HexFont& font) {
    return font.glyphs.size();
}

// ---- 3. .hex rendering ----

bool PortFont_RenderHexGlyph(const HexFont& font, uint32_t codePoint, int32_t height, OutlineMode mode,
                             PortGlyph& glyph) {
    // Cleared first, so a failed call leaves an empty glyph and not the pixels of an earlier one.
    glyph = PortGlyph{};
    if (mode == OutlineMode::Scaled) {
        // The inner call runs in Plain mode and so goes no deeper.
        return PortFont_RenderHexGlyph(font, codePoint, height, OutlineMode::Plain, glyph) && PortFont_AddOutline(glyph);
    }
    const HexGlyph* source = FindHex(font, codePoint);
    if (source == nullptr || height < 1) {
        return false;
    }
    try {
        const int32_t w = static_cast<int32_t>(source->width);
        const int32_t columns = w + 2;
        // The 16 rows of the glyph plus one border row above and below; the columns get the same
        // border.
        constexpr int32_t kRows = 18;
        // 2 ink, 1 outline, 0 empty; the border of one cell leaves room for the outline.
        std::vector<uint8_t> grid(static_cast<size_t>(columns * kRows), 0);
        for (int32_t y = 0; y < kRows; ++y) {
            for (int32_t x = 0; x < columns; ++x) {
                uint8_t& cell = grid[static_cast<size_t>(y * columns + x)];
                // The border shifts everything by one: grid cell (1, 1) is the glyph's pixel (0,
                // 0).
                if (HexPixel(*source, x - 1, y - 1)) {
                    cell = 2;
                } else if (mode == OutlineMode::Grid) {
                    // An empty cell becomes outline when one of its eight neighbours is ink. Ink
                    // is read from the source glyph and not from the grid, so outline cells do not
                    // spread further.
                    for (int32_t dy = -1; dy <= 1 && cell == 0; ++dy) {
                        for (int32_t dx = -1; dx <= 1; ++dx) {
                            if ((dx != 0 || dy != 0) && HexPixel(*source, x - 1 + dx, y - 1 + dy)) {
                                cell = 1;
                                break;
                            }
                        }
                    }
                }
            }
        }
        // Texels per grid cell. For a glyph 8 wide at height 36, s is 2: the 10 columns give a
        // width of 20, a pitch of 24 and an advance of 18.
        const double s = static_cast<double>(height) / kRows;
        glyph.width = std::max<int32_t>(1, static_cast<int32_t>(std::lround(columns * s)));
        glyph.pitch = Pitch(glyph.width);
        // One cell less than the width, so the borders of neighbouring glyphs overlap and do not
        // add a gap.
        glyph.advance = std::max<int32_t>(1, glyph.width - static_cast<int32_t>(std::lround(s)));
        glyph.height = height;
        glyph.pixels.assign(static_cast<size_t>(glyph.pitch) * static_cast<size_t>(height), 0);
        // The area of one texel measured in grid cells, which turns the summed overlaps into a
        // fraction.
        const double area = 1.0 / (s * s);
        for (int32_t y = 0; y < height; ++y) {
            // Each texel is mapped back onto the grid and gathers the cells under it by overlap.
            // At height 9, s is 0.5 and texel row 1 covers cell rows 2 and 3.
            const double y0 = y / s;
            const double y1 = (y + 1) / s;
            for (int32_t x = 0; x < glyph.width; ++x) {
                const double x0 = x / s;
                const double x1 = (x + 1) / s;
                double ink = 0.0;
                double outline = 0.0;
                // The ends are clipped because the width is rounded and can reach past the grid:
                // 10 columns at height 16 make 9 texels, and the last one ends at cell 10.125.
                const int32_t rowEnd = std::min(kRows, static_cast<int32_t>(std::ceil(y1)));
                const int32_t columnEnd = std::min(columns, static_cast<int32_t>(std::ceil(x1)));
                for (int32_t gy = static_cast<int32_t>(std::floor(y0)); gy < rowEnd; ++gy) {
                    const double oy = std::min(y1, gy + 1.0) - std::max(y0, static_cast<double>(gy));
                    for (int32_t gx = static_cast<int32_t>(std::floor(x0)); gx < columnEnd; ++gx) {
                        const uint8_t cell = grid[static_cast<size_t>(gy * columns + gx)];
                        if (cell == 0) {
                            continue;
                        }
                        const double overlap = oy * (std::min(x1, gx + 1.0) - std::max(x0, static_cast<double>(gx)));
                        (cell == 2 ? ink : outline) += overlap;
                    }
                }
                double coverage = (ink + outline) / area;
                if (mode == OutlineMode::Plain) {
                    // Without an outline, thin strokes scaled down would be faint, so they are
                    // strengthened: half coverage becomes 0.8, an alpha of 12. Texel caps what
                    // goes over 1.
                    coverage *= 1.6;
                }
                // Texels without ink or outline stay zero, which also keeps Texel from dividing by
                // zero.
                if (coverage > 0.0) {
                    glyph.pixels[static_cast<size_t>(y * glyph.pitch + x)] = Texel(ink, outline, coverage);
                }
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        glyph = PortGlyph{};
        return false;
    }
}

// ---- 4. The outline at the final size ----

bool PortFont_AddOutline(PortGlyph& glyph) {
    try {
        // The glyph grows by a column on each side but keeps its height, so an outline above the
        // first row or below the last is cut off. The advance is left as it was.
        const int32_t width = glyph.width + 2;
        const int32_t pitch = Pitch(width);
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(glyph.height), 0);
        const auto alphaAt = [&](int32_t x, int32_t y) -> int32_t {
            // Outside the glyph counts as transparent, so the new border columns can be computed
            // like the others.
            if (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height) {
                return 0;
            }
            return glyph.pixels[static_cast<size_t>(y * glyph.pitch + x)] & 0x0F;
        };
        for (int32_t y = 0; y < glyph.height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // The new image is one column wider on the left, so its column 1 is the old column
                // 0.
                const int32_t sx = x - 1;
                int32_t a = 0;
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        // The strongest alpha among the old texel and its eight neighbours.
                        // Reading the old image while writing a new one keeps the outline from
                        // growing out of itself.
                        a = std::max(a, alphaAt(sx + dx, y + dy));
                    }
                }
                const int32_t e = alphaAt(sx, y);
                // Alphas of 1 and 2 are too faint to call up an outline; from 3 on it is fully
                // opaque.
                const int32_t d = a >= 3 ? 15 : 0;
                uint8_t out = static_cast<uint8_t>(d);
                if (e > 0) {
                    const int32_t intensity = glyph.pixels[static_cast<size_t>(y * glyph.pitch + sx)] >> 4;
                    const int32_t alpha = std::max(e, d);
                    // Lays the old texel over the dark outline: intensity 15 with alpha 6 over an
                    // outline of 15 gives 15 * 6 / 15 = 6, so 0x6F. Without an outline the alpha
                    // is e itself and the intensity is unchanged.
                    out = static_cast<uint8_t>((intensity * e / alpha) << 4 | alpha);
                }
                pixels[static_cast<size_t>(y * pitch + x)] = out;
            }
        }
        // The three fields change together after the loop, since alphaAt reads the old pixels with
        // the old width and pitch.
        glyph.pixels = std::move(pixels);
        glyph.width = width;
        glyph.pitch = pitch;
        return true;
    } catch (const std::bad_alloc&) {
        glyph = PortGlyph{};
        return false;
    }
}

// ---- 5. TrueType ----

std::unique_ptr<TrueTypeFont, void (*)(TrueTypeFont*)> PortFont_OpenTrueType(const uint8_t* bytes, size_t length) {
    TrueTypeHandle font{nullptr, FreeTrueType};
    // The fixed header of a TrueType file takes 12 bytes, so less cannot be a font. Every failure
    // in this function ends in an empty handle.
    if (bytes == nullptr || length < 12) {
        return font;
    }
    try {
        font.reset(new TrueTypeFont);
        // The font needs its own copy: stb_truetype goes on reading these bytes at each rendering,
        // while LoadedTrueType's buffer is gone after loading.
        font->bytes.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        font.reset();
        return font;
    }
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
    // The offset is negative when the data holds no font at index 0.
    if (offset < 0 || static_cast<size_t>(offset) >= length ||
        stbtt_InitFont(&font->info, font->bytes.data(), offset) == 0) {
        font.reset();
    }
    return font;
}

bool PortFont_TrueTypeHasGlyph(const TrueTypeFont& font, uint32_t codePoint) {
    // Glyph index 0 is the font's "missing glyph" and counts as not having the character.
    return stbtt_FindGlyphIndex(&font.info, static_cast<int>(codePoint)) != 0;
}

bool PortFont_RenderTrueTypeGlyph(const TrueTypeFont& font, uint32_t codePoint, int32_t height, OutlineMode mode,
                                  PortGlyph& glyph) {
    glyph = PortGlyph{};
    if (mode == OutlineMode::Scaled) {
        return PortFont_RenderTrueTypeGlyph(font, codePoint, height, OutlineMode::Plain, glyph) &&
               PortFont_AddOutline(glyph);
    }
    const int index = stbtt_FindGlyphIndex(&font.info, static_cast<int>(codePoint));
    if (index == 0 || height < 1) {
        return false;
    }
    try {
        // The glyph is drawn four times as large as needed and averaged down at the end, which
        // smooths both ink and outline. At height 16 the em is 64 canvas pixels.
        const float scale = stbtt_ScaleForMappingEmToPixels(&font.info, 4.0f * static_cast<float>(height));
        int advanceWidth = 0;
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&font.info, index, &advanceWidth, &leftBearing);
        // The outline's thickness in final pixels: a sixteenth of the height, but at least 1.
        // Height 32 gives a unit of 2, a pad of 2 and a radius of 8 canvas pixels.
        const double unit = std::max(1.0, height / 16.0);
        // The scale is for the enlarged canvas, so the advance is divided by 4 to get final
        // pixels.
        const int32_t advance = std::max<int32_t>(1, static_cast<int32_t>(std::lround(advanceWidth * scale / 4.0)));
        const int32_t pad = static_cast<int32_t>(std::ceil(unit));
        const int32_t radius = mode == OutlineMode::Grid ? static_cast<int32_t>(std::lround(4.0 * unit)) : 0;
        glyph.advance = advance;
        // The pad on both sides makes room for the outline, so the image is wider than the
        // advance.
        glyph.width = advance + 2 * pad;
        glyph.pitch = Pitch(glyph.width);
        glyph.height = height;

        const int32_t cw = 4 * glyph.width;
        const int32_t ch = 4 * height;
        std::vector<uint8_t> canvas(static_cast<size_t>(cw) * static_cast<size_t>(ch), 0);
        // The baseline lies at 85 percent of the height from the top: row 54 of 64 at height 16.
        const int32_t baseline = static_cast<int32_t>(std::lround(ch * 0.85));
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBox(&font.info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int bw = x1 - x0;
        const int bh = y1 - y0;
        // A space has an empty box. It skips the drawing and still succeeds, as a blank glyph with
        // its advance.
        if (bw > 0 && bh > 0) {
            std::vector<uint8_t> bitmap(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
            stbtt_MakeGlyphBitmap(&font.info, bitmap.data(), bw, bh, bw, scale, scale, index);
            const int32_t left = 4 * pad + x0;
            // The box is measured from the baseline with y pointing down, so y0 is negative for
            // parts above it.
            const int32_t top = baseline + y0;
            for (int32_t by = 0; by < bh; ++by) {
                const int32_t cy = top + by;
                // Parts of the glyph that reach past the canvas are cut off, above and below here
                // and at the sides further down.
                if (cy < 0 || cy >= ch) {
                    continue;
                }
                for (int32_t bx = 0; bx < bw; ++bx) {
                    const int32_t cx = left + bx;
                    if (cx >= 0 && cx < cw) {
                        canvas[static_cast<size_t>(cy * cw + cx)] = bitmap[static_cast<size_t>(by * bw + bx)];
                    }
                }
            }
        }

        // The disc dilation: R + 1 images of horizontal maxima, combined per row offset with the
        // disc's half-width there.
        std::vector<uint8_t> dilated = canvas;
        if (radius > 0) {
            // After the loop, spans[i] holds for each pixel the maximum of the canvas from i
            // columns left to i columns right. Each image only adds the two columns at distance i
            // to the one before. Height 64 has a radius of 16 and so needs 17 images.
            std::vector<std::vector<uint8_t>> spans(static_cast<size_t>(radius) + 1);
            spans[0] = canvas;
            for (int32_t i = 1; i <= radius; ++i) {
                const std::vector<uint8_t>& prev = spans[static_cast<size_t>(i - 1)];
                std::vector<uint8_t>& next = spans[static_cast<size_t>(i)];
                next = prev;
                for (int32_t y = 0; y < ch; ++y) {
                    const uint8_t* row = canvas.data() + static_cast<size_t>(y * cw);
                    uint8_t* out = next.data() + static_cast<size_t>(y * cw);
                    // A shift as wide as the row has nothing to add, and a larger one would make
                    // the count negative, which turns huge as a size_t.
                    if (i < cw) {
                        MaxInto(out + i, row, static_cast<size_t>(cw - i));
                        MaxInto(out, row + i, static_cast<size_t>(cw - i));
                    }
                }
            }
            // Slightly more than the radius squared, which keeps the disc from ending in
            // single-pixel tips. With radius 4 the limit is 20: the row at distance 4 gets a
            // half-width of 2, where a limit of 16 would give 0.
            const int64_t limit = static_cast<int64_t>(radius) * (radius + 1);
            for (int32_t dy = -radius; dy <= radius; ++dy) {
                int32_t half = 0;
                // The widest half-width whose corner still lies in the disc. With radius 4 it is 4
                // at distance 2 (16 + 4 = 20) and 3 at distance 3 (9 + 9 = 18).
                while (half + 1 <= radius && static_cast<int64_t>(half + 1) * (half + 1) + dy * dy <= limit) {
                    ++half;
                }
                if (static_cast<int64_t>(dy) * dy > limit) {
                    continue;
                }
                const std::vector<uint8_t>& span = spans[static_cast<size_t>(half)];
                for (int32_t y = 0; y < ch; ++y) {
                    const int32_t sy = y + dy;
                    if (sy < 0 || sy >= ch) {
                        continue;
                    }
                    // Row y collects the maxima of row y + dy, spread sideways by the disc's
                    // half-width at that distance. All rows of the disc together give the full
                    // dilation.
                    MaxInto(dilated.data() + static_cast<size_t>(y * cw), span.data() + static_cast<size_t>(sy * cw),
                            static_cast<size_t>(cw));
                }
            }
        }

        glyph.pixels.assign(static_cast<size_t>(glyph.pitch) * static_cast<size_t>(height), 0);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < glyph.width; ++x) {
                // Each final texel sums a block of 4 by 4 canvas pixels; 16 pixels of 255 make the
                // 4080 used below.
                uint32_t inkSum = 0;
                uint32_t outlineSum = 0;
                for (int32_t sy = 0; sy < 4; ++sy) {
                    const size_t at = static_cast<size_t>((4 * y + sy) * cw + 4 * x);
                    for (int32_t sx = 0; sx < 4; ++sx) {
                        inkSum += canvas[at + static_cast<size_t>(sx)];
                        outlineSum += dilated[at + static_cast<size_t>(sx)];
                    }
                }
                const double ink = inkSum / 4080.0;
                // The outline's coverage includes the ink. With radius 0 both are equal, so a
                // plain glyph has full intensity and only its alpha varies.
                const double outline = std::max(ink, outlineSum / 4080.0);
                if (outline > 0.0) {
                    const long alpha = std::min(15L, std::lround(outline * 15.0));
                    // The intensity is the ink's share of the covered area. Ink 0.5 under an
                    // outline of 1 gives alpha 15 and intensity 8, so 0x8F.
                    const long intensity = std::min(15L, std::lround(ink / outline * 15.0));
                    glyph.pixels[static_cast<size_t>(y * glyph.pitch + x)] = static_cast<uint8_t>(intensity << 4 | alpha);
                }
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        glyph = PortGlyph{};
        return false;
    }
}

void ResetFontsForTests() {
    // Frees the fonts and both caches, so pixel pointers handed out before are dead. The
    // environment variable and the font files are read again at the next use.
    State() = FontState{};
}

} // namespace Port::Font

// ---- 6. PortFont_GetGlyph ----

namespace {

using namespace Port::Font;

const HexFont* LoadedHex(FontState& s) {
    if (!s.hexTried) {
        // Set before the attempt, so a failure is final: the message appears once and later calls
        // return null at once.
        s.hexTried = true;
        std::string text;
        std::string source;
        if (!Port::ReadTextAsset(kHexPath, text, &source)) {
            std::fprintf(stderr, "[font] %s not found: translated text past the game font will not draw\n",
                         source.c_str());
        } else {
            s.hex = PortFont_ParseHex(text.data(), text.size());
        }
    }
    return s.hex.get();
}

const TrueTypeFont* LoadedTrueType(FontState& s) {
    if (!s.trueTypeTried) {
        s.trueTypeTried = true;
        std::string bytes;
        std::string source;
        // An empty file is treated like a missing one. The handle then stays null, as it does for
        // data that is no font, and the one message below serves all these cases.
        if (Port::ReadTextAsset(kTrueTypePath, bytes, &source) && !bytes.empty()) {
            s.trueType = PortFont_OpenTrueType(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        if (s.trueType == nullptr) {
            std::fprintf(stderr, "[font] %s not loaded: translated text uses Unifont\n", source.c_str());
        }
    }
    return s.trueType.get();
}

template <typename Render>
const PortGlyph* Cached(GlyphCache& cache, uint32_t codePoint, int32_t height, Render render) {
    // The height is part of the key because the pixels are rendered for one size only.
    const auto key = std::make_pair(codePoint, height);
    if (const auto it = cache.find(key); it != cache.end()) {
        // Map nodes do not move when others are added, so this pointer stays good until the cache
        // is cleared. Nothing is removed to make room.
        return &it->second;
    }
    try {
        const auto [it, inserted] = cache.try_emplace(key);
        // The glyph is rendered straight into its cache entry. A failed one is erased, so the
        // cache does not answer with an empty glyph and the next call tries again.
        if (render(it->second)) {
            return &it->second;
        }
        cache.erase(it);
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

} // namespace

extern "C" const uint8_t* PortFont_GetGlyph(uint32_t codePoint, int32_t pixelHeight, int32_t* pitch, int32_t* width,
                                            int32_t* advance) {
    // Bounds the memory: the TrueType path keeps a canvas sixteen times the final size, and
    // several of them for the outline.
    if (pixelHeight < 1 || pixelHeight > 64) {
        return nullptr;
    }
    FontState& s = State();
    const OutlineMode mode = PortFont_OutlineMode(pixelHeight);
    const PortGlyph* glyph = nullptr;
    if (UsesTrueType(s)) {
        // The check for the glyph comes before the cache, so characters this font lacks go on to
        // the .hex font without an entry.
        if (const TrueTypeFont* font = LoadedTrueType(s); font != nullptr && PortFont_TrueTypeHasGlyph(*font, codePoint)) {
            glyph = Cached(s.trueTypeCache, codePoint, pixelHeight, [&](PortGlyph& out) {
                return PortFont_RenderTrueTypeGlyph(*font, codePoint, pixelHeight, mode, out);
            });
        }
    }
    // The fallback works per character: it serves when Unifont is chosen, when the TrueType font
    // did not load or lacks the character, and when rendering failed.
    if (glyph == nullptr) {
        const HexFont* font = LoadedHex(s);
        if (font == nullptr || !PortFont_HexHasGlyph(*font, codePoint)) {
            return nullptr;
        }
        glyph = Cached(s.hexCache, codePoint, pixelHeight, [&](PortGlyph& out) {
            return PortFont_RenderHexGlyph(*font, codePoint, pixelHeight, mode, out);
        });
    }
    if (glyph == nullptr) {
        return nullptr;
    }
    // Each output may be null. On a null result none of them has been written, so callers must not
    // read them then.
    if (pitch != nullptr) {
        *pitch = glyph->pitch;
    }
    if (width != nullptr) {
        *width = glyph->width;
    }
    if (advance != nullptr) {
        *advance = glyph->advance;
    }
    // The pixels belong to the cache and must not be freed. They are pixelHeight rows, each pitch
    // bytes apart, with one byte per texel.
    return glyph->pixels.data();
}

// ---- 7. UTF-8 ----

extern "C" uint32_t Utf8_NextCodePoint(const char** cursor) {
    const auto* p = reinterpret_cast<const unsigned char*>(*cursor);
    const unsigned char lead = p[0];
    // The cursor stays on the terminator, so a further call gives 0 again and does not run past
    // the end.
    if (lead == 0) {
        return 0;
    }
    if (lead < 0x80) {
        *cursor += 1;
        return lead;
    }
    // A continuation byte without a lead is used up alone and gives the replacement character.
    if (lead < 0xC0) {
        *cursor += 1;
        return 0xFFFD;
    }
    size_t length = 0;
    // The length counts the lead byte too, which is why the loop starts at 1.
    uint32_t code = Port::Language::LeadBits(lead, length);
    for (size_t i = 1; i < length; ++i) {
        // The cursor stops just before the byte that breaks the sequence.
        if ((p[i] & 0xC0u) != 0x80u) {
            *cursor += i;
            // The breaking byte is read by the next call: E3 81 41 gives U+FFFD and then the
            // letter A. The terminator also breaks a sequence, so a text cut short is not read
            // past its end.
            return 0xFFFD;
        }
        code = code << 6 | (p[i] & 0x3Fu);
    }
    *cursor += static_cast<ptrdiff_t>(length);
    // A whole sequence: C3 A9 moves the cursor by 2 and gives 0xE9.
    return code;
}
