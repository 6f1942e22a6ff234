#pragma once

/* The port's own font for the characters the game's fonts lack: a Unifont .hex bitmap font (always
 * there as the fallback) or a TrueType font, rendered at 1 to 64 pixels with a dark outline into
 * one byte per pixel (intensity in the high four bits, alpha in the low four), the layout of the
 * console's 8-bit intensity-alpha texel. Every glyph is rendered once and kept until exit. Called
 * from the game's threads, which run one at a time, so the caches take no lock. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The glyph's pixels (pitch x pixelHeight bytes, valid until exit) with its pitch, width and
 * advance; null for a height outside 1..64 or a character no font has. The out values are written
 * only when pixels come back. */
const uint8_t* PortFont_GetGlyph(uint32_t codePoint, int32_t pixelHeight, int32_t* pitch, int32_t* width,
                                 int32_t* advance);
/* One code point of UTF-8 at the cursor, which moves past it; 0 at the end (the cursor stays) and
 * U+FFFD for a broken sequence. */
uint32_t Utf8_NextCodePoint(const char** cursor);

#ifdef __cplusplus
}

#include <memory>
#include <vector>

namespace Port::Font {

struct PortGlyph {
    std::vector<uint8_t> pixels;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t advance = 0;
    int32_t height = 0;
};

struct HexGlyph {
    uint32_t codePoint;
    uint32_t width;
    uint16_t rows[16];
};

struct HexFont {
    std::vector<HexGlyph> glyphs;
};

struct TrueTypeFont;

enum class OutlineMode { Plain, Grid, Scaled };

/* Scaled below 16 pixels (the outline added at the final size), grid from 16 up. */
OutlineMode PortFont_OutlineMode(int32_t height);

/* Lines that are not glyphs are skipped; null only when memory runs out. */
std::unique_ptr<HexFont> PortFont_ParseHex(const char* text, size_t length);
bool PortFont_HexHasGlyph(const HexFont& font, uint32_t codePoint);
size_t PortFont_HexGlyphCount(const HexFont& font);
bool PortFont_RenderHexGlyph(const HexFont& font, uint32_t codePoint, int32_t height, OutlineMode mode,
                             PortGlyph& glyph);

/* Null for fewer than 12 bytes or a file stb_truetype cannot open. */
std::unique_ptr<TrueTypeFont, void (*)(TrueTypeFont*)> PortFont_OpenTrueType(const uint8_t* bytes, size_t length);
bool PortFont_TrueTypeHasGlyph(const TrueTypeFont& font, uint32_t codePoint);
bool PortFont_RenderTrueTypeGlyph(const TrueTypeFont& font, uint32_t codePoint, int32_t height, OutlineMode mode,
                                  PortGlyph& glyph);

/* Two columns wider, with a one-pixel black outline around what has some alpha. */
bool PortFont_AddOutline(PortGlyph& glyph);

/* Forgets both fonts, their caches and the font choice, so the next glyph reads the files and the
 * environment again (tests only). */
void ResetFontsForTests();

} // namespace Port::Font
#endif
