#pragma once

/* The game's text: the character set, six bitmap fonts from the font archive, the current text
 * state (fonts, colours, spacing, line height) and the markup of <KEYWORD,args> tags inside
 * texts. Every glyph is one textured rectangle at the display-list cursor; measuring runs the same
 * walk on a copy of the state and writes nothing. */

#include "game/core/AssetArchive.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/Images.h"

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game's text lists, filled from the cartridge image when the data images are lifted (one
 * end-of-list command until then): set-up, closing, one-colour and two-colour glyphs, and the two
 * further lists. */
#define TEXT_LIST_CAPACITY 32
extern DisplayCommand gTextSetupList[TEXT_LIST_CAPACITY];
extern DisplayCommand gTextCloseList[TEXT_LIST_CAPACITY];
extern DisplayCommand gTextDirectGlyphList[TEXT_LIST_CAPACITY];
extern DisplayCommand gTextTwoColorGlyphList[TEXT_LIST_CAPACITY];
extern DisplayCommand gTextSecondList[TEXT_LIST_CAPACITY];
extern DisplayCommand gTextThirdList[TEXT_LIST_CAPACITY];

enum {
    TEXT_FONT_SLOTS = 6,
    TEXT_STACK_DEPTH = 4,
    /* State flags. */
    TEXT_FLAG_TWO_COLOR = 0x1,
    TEXT_FLAG_BLEND_LOADED = 0x2,
    TEXT_FLAG_CLIPPED = 0x4,
    /* Mode flags: every glyph advances by the cell height (not under English). */
    TEXT_MODE_FIXED_PITCH = 0x1,
    TEXT_BUFFER_BYTES = 512,
};

typedef struct InlineImagePlacement {
    int16_t x;
    int16_t y;
    /* Bit 0 active, bit 1 draw the slot's image. */
    uint16_t flags;
    uint16_t unused;
    struct InlineImagePlacement* next;
} InlineImagePlacement;

typedef struct InlineImageSlot InlineImageSlot;
typedef void (*InlineImageCallback)(InlineImageSlot* slot, InlineImagePlacement* placement);

/* An image a text shows with <TEX,n>; its placements come from the system pool. */
struct InlineImageSlot {
    InlineImagePlacement* placements;
    ImageRecord* image;
    InlineImageCallback callback;
    int32_t value;
    int32_t unused;
};

/* 128 bytes on the game heap; one current instance. Colours are r << 24 | g << 16 | b << 8 | a;
 * the top of each stack is entry [depth]. */
typedef struct TextState {
    /* The glyph texture loaded last; null for none. */
    const void* lastGlyph;
    uint32_t envColors[TEXT_STACK_DEPTH];
    uint32_t primColors[TEXT_STACK_DEPTH];
    uint8_t fontIds[TEXT_STACK_DEPTH];
    int8_t spacing;
    int8_t lineHeight;
    uint8_t flags;
    uint8_t fontDepth;
    uint8_t envDepth;
    uint8_t primDepth;
    uint8_t defaultFont;
    uint8_t inlineSlotCount;
    uint16_t unused;
    InlineImageSlot* inlineSlots;
    uint8_t reserved[64];
} TextState;

/* What the scanning pass of the markup leaves: FACE numbers (-1 none) and an icon request (kind 6
 * a condition or weather word, 8 WAZA, 12 KOKA). */
typedef struct TextTagState {
    int16_t face1;
    int16_t face2;
    int16_t iconKind;
    int16_t iconId;
    int16_t iconValue;
} TextTagState;

extern TextTagState gTextTagState;

/* ---- Character set ------------------------------------------------------------------------- */

/* Loads the character-set header from the cartridge image (its ROM range can be another region's)
 * and clears the current text state. The kept first 16 bytes of the header (byte 0 the
 * single-byte flag, 0xFF before a load), or null when it cannot be loaded. */
void* Text_LoadCharset(void);
/* The same from a header in memory, size bytes (tables beyond them count as absent). */
void Charset_Install(const void* header, uint32_t size);
/* Non-zero when every byte is one character. */
int32_t Charset_IsSingleByte(void);
/* The glyph count of every font. */
uint32_t Charset_GlyphCount(void);
uint32_t Charset_GlyphIndex(uint32_t code);
uint32_t Charset_GlyphIndexSingle(uint32_t code);
uint32_t Charset_GlyphIndexDouble(uint32_t code);

/* ---- Fonts ----------------------------------------------------------------------------------- */

/* id 1, 2, 4, 8, 16, 32 -> slot 0..5, any other -> 0. */
int32_t Font_GetSlotIndex(int32_t fontId);
/* The FONT tag's sizes 10, 12, 16, 20, 24, 32 -> ids 1..32; 0 for other sizes. */
int32_t Font_IdForSize(int32_t size);
/* The archive of the game's text fonts, entries loaded on demand. */
AssetArchive* FontArchive_Open(void);
/* The font of that id, or null. */
void* FontArchive_LoadFont(AssetArchive* archive, int32_t fontId);
void Text_LoadFonts(int32_t fontFlags);
void Text_LoadFontCustom(int32_t fontId, int32_t width, int32_t height);
/* A font entry in memory of size bytes put into the slot of fontId with the slot's cell size. */
void Text_InstallFont(int32_t fontId, void* entry, uint32_t size);
/* 1 when the slot of fontId holds a font. */
int32_t Text_IsFontLoaded(int32_t fontId);

/* ---- State ----------------------------------------------------------------------------------- */

TextState* Text_Init(int32_t fontFlags, int32_t heapSide);
TextState* Text_GetState(void);
void Text_Free(void);
void Text_Begin(void);
void Text_End(void);
void Text_EnableClipping(void);
void Text_DisableClipping(void);
int32_t Text_SetInlineImages(InlineImageSlot* slots, int32_t count);
void Text_ClearInlineImages(InlineImageSlot* slots, int32_t count);
void Text_SetInlineImage(int32_t index, ImageRecord* image, InlineImageCallback callback, int32_t value);
void Text_SetModeFlags(uint16_t bits);
void Text_ClearModeFlags(uint16_t bits);
uint16_t Text_GetModeFlags(void);
void Text_SetAlpha(uint8_t alpha);

void Text_SetFont(int32_t fontId, int32_t spacing);
void Text_PushFont(int32_t op, int32_t fontId);
void Text_PopFont(void);
int32_t Text_SetSpacing(int32_t n);
void Text_SetLineHeight(int32_t n);
void Text_SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Text_SetPrimColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Text_PushColor(int32_t op, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Text_PushPrimColor(int32_t op, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Text_PopColor(void);
void Text_PopPrimColor(void);
void Text_ResetPrimColor(void);
void Text_UseAltSetup(void);
void Text_UseDirectGlyphs(void);
void Text_UseTwoColorGlyphs(void);

void TextState_SetFont(TextState* state, int32_t op, int32_t fontId);
void TextState_SetFontRaw(TextState* state, int32_t op, int32_t fontId);
void TextState_PopFont(TextState* state);
void TextState_SetColorWord(TextState* state, int32_t op, uint32_t word);
void TextState_SetPrimColorWord(TextState* state, int32_t op, uint32_t word);
void TextState_SetLineHeight(TextState* state, int32_t n);
void TextState_SetSpacing(TextState* state, int32_t n);
void TextState_PushColor(TextState* state, int32_t op, uint32_t word);
void TextState_PopColor(TextState* state);
void TextState_PushPrimColor(TextState* state, int32_t op, uint32_t word);
void TextState_PopPrimColor(TextState* state);

/* ---- Drawing and measuring ------------------------------------------------------------------- */

/* Draws (draw 1) or measures (0); the widest line's width. */
int32_t Text_DrawString(TextState* state, int32_t x, int32_t y, const char* text, int32_t draw);
/* x after the glyph. */
int32_t Text_DrawGlyph(TextState* state, int32_t x, int32_t y, uint32_t code, int32_t draw);
int32_t Text_DrawGlyphAt(int32_t x, int32_t y, uint32_t code);
void Text_DrawAligned(int32_t x, int32_t y, int32_t align, const char* text);
/* On a copy of the current state from the system pool; 0 without one or for an unloaded font. */
int32_t Text_Measure(int32_t fontId, int32_t spacing, const char* text);
int32_t Text_MeasureF(int32_t fontId, int32_t spacing, const char* format, ...);
void Text_Print(int32_t x, int32_t y, const char* format, ...);
void Text_PrintAligned(int32_t x, int32_t y, int32_t align, const char* format, ...);
void Text_VPrintAligned(int32_t x, int32_t y, int32_t align, const char* format, va_list args);
int32_t Text_GetFontHeight(const TextState* state, int32_t fontId);
int32_t Text_GetCurrentFontHeight(int32_t fontId);
int32_t Text_CountLines(const char* text);
int32_t Text_Length(const char* text);

/* ---- Markup ---------------------------------------------------------------------------------- */

/* The position in the text after the tag that starts after its '<'. */
const char* Text_ParseTag(TextState* state, const char* text, int32_t* pen, int32_t yCentre, int32_t draw);
void Text_ScanTags(int32_t* outFace1, int32_t* outFace2, const char* text);
void Text_ScanIconTag(int32_t* outKind, int32_t* outValue, int32_t* outId, const char* text);
int32_t Text_IsTagSeparator(int32_t ch);
/* Copies one token (at most 31 characters); the position after it. */
const char* Text_CopyToken(char* dst, const char* src);
int32_t Text_ParseInt(const char* text);
/* LOAD 0, PUSH 1, POP 10, else -1. */
int32_t Text_ParseStackOp(const char* word);
void* Text_PrintSink(void* dst, const char* text, uint64_t n);

/* Forgets the state, the fonts, the charset and the flags (tests). */
void Text_ResetForTests(void);

#ifdef __cplusplus
}
#endif
