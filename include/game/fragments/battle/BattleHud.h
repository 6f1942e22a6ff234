#pragma once

/* The battle HUD: the 2D layer drawn once a frame from the 52 screen elements, in passes grouped by
 * texture so that each texture loads once a frame, and the drawing primitives it is made of. The
 * records are only read here; the rules and the element update change them.
 *
 * On a wide picture the HUD tells the display-list interpreter where its drawing belongs with two
 * markers (no-operation commands carrying a tag in bits 16-23 of the first word and a value in its
 * low 16 bits): the anchor marker (tag 0x52: 1 left edge, 2 right edge, 3 the window mode, 0 none),
 * emitted only when the anchor changes, and the full-width marker (tag 0x50: 1 on, 0 off). On a 4:3
 * picture no marker is emitted. */

#include "game/core/DisplayBuffers.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BATTLE_HUD_FULL_WIDTH_TAG 0x50u
#define BATTLE_HUD_ANCHOR_TAG 0x52u

/* Anchor values. */
enum {
    HUD_ANCHOR_NONE = 0,
    HUD_ANCHOR_LEFT = 1,
    HUD_ANCHOR_RIGHT = 2,
    HUD_ANCHOR_WINDOW = 3,
};

/* Type indices 0..17, and 18 for none. */
#define BATTLE_HUD_TYPE_INDICES 19

#define BATTLE_HUD_MOVE_TEXTS 48
#define BATTLE_HUD_MOVE_TEXT_BYTES 121

/* One cached move description (122 bytes); move 0 marks a free entry. */
typedef struct BattleHudMoveText {
    uint8_t move;
    char text[BATTLE_HUD_MOVE_TEXT_BYTES];
} BattleHudMoveText;

/* The overlay's colour tables and layout values of the HUD (zero while nothing fills them). */
typedef struct BattleHudData {
    uint8_t typeColours[BATTLE_HUD_TYPE_INDICES][3];
    /* The image of group 36 of each type index. */
    uint8_t typeIcons[BATTLE_HUD_TYPE_INDICES];
    /* By colour class 0..2, then the bar's empty part. */
    uint8_t hpColours[3][3];
    uint8_t hpEmptyColour[3];
    /* A member with a status; a side whose members hold moves they cannot have learnt. */
    uint8_t statusTint[3];
    uint8_t unlearnedTint[3];
    uint8_t controllerColours[4][3];
    uint8_t numberColour[3];
    /* The image of group 35 of each status class 0..6. */
    uint8_t statusIcons[7];
    uint8_t reserved;
    /* The length of a full hit-point bar. */
    int16_t barLength;
    /* The distance between two balls of a party-ball row. */
    int16_t ballSpacing;
    /* The message box's line height. */
    int16_t lineHeight;
} BattleHudData;

extern BattleHudData gBattleHudData;

/* The overlay's display lists (one end-of-list command until filled): the frame's set-up, the
 * window's set-up, the highlight set-up and the additive set-up. */
#define BATTLE_HUD_LIST_CAPACITY 32
extern DisplayCommand gBattleHudSetupList[BATTLE_HUD_LIST_CAPACITY];
extern DisplayCommand gBattleHudWindowSetupList[BATTLE_HUD_LIST_CAPACITY];
extern DisplayCommand gBattleHudHighlightSetupList[BATTLE_HUD_LIST_CAPACITY];
extern DisplayCommand gBattleHudAdditiveSetupList[BATTLE_HUD_LIST_CAPACITY];

/* The HUD's alpha: every primitive colour's alpha is scaled by it (255: as given). */
extern uint8_t gBattleHudAlpha;

/* ---- Primitives ---- */

/* Decimal digits from the loaded digit texture (8 x 9 cells 6 units apart): left-aligned (align 0)
 * numbers start at x, right-aligned (1) ones end at x - 6; at least minDigits digits, with leading
 * zeros. */
void BattleHud_DrawNumber(int32_t x, int32_t y, int32_t value, int32_t minDigits, int32_t align);
/* One cell of the digit texture: 10 the slash, 11 the level mark, 12 a dash. */
void BattleHud_DrawDigitCell(int32_t x, int32_t y, int32_t cell);
/* A 6-unit-high bar of length units, filled units in the current primitive colour. */
void BattleHud_DrawHpBar(int32_t x, int32_t y, int32_t length, int32_t filled);
/* The filled length of a bar for hp of maxHp: at least 1 while hp is above 0, and an empty bar for
 * a maximum of 0 (an edited save may hold one). */
int32_t BattleHud_GetBarFill(int32_t length, int32_t hp, int32_t maxHp);
/* The primitive colour of the bar by its colour class; no hit points leave the colour as it is. */
void BattleHud_SetHpColour(int32_t hp, int32_t maxHp);
/* The image scaled to the rectangle, loaded in strips of at most 4,096 bytes. */
void BattleHud_DrawScaledImage(int32_t x, int32_t y, int32_t width, int32_t height, const ImageRecord* image);
void BattleHud_DrawImage(int32_t x, int32_t y, int32_t group, int32_t index);
void BattleHud_LoadImageTexture(int32_t group, int32_t index);
/* The panel frame of 4-unit pieces from the loaded frame texture. */
void BattleHud_DrawBox(int32_t x, int32_t y, int32_t width, int32_t height);
/* The panel background from the loaded background texture, for boxes of at least 7 x 7. */
void BattleHud_DrawBoxBackground(int32_t x, int32_t y, int32_t width, int32_t height);
/* The window element (kind 23) in the style of its value, then the black outside it. */
void BattleHud_DrawWindow(const ScreenElement* element);
/* Black over everything outside the rectangle; fullSpan: a style-2 window, which covers the whole
 * width when it reaches both screen edges. */
void BattleHud_MaskOutsideWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t fullSpan);
/* The frame element (kind 24); it moves itself on from style 1 to 2 and loops style 2. */
void BattleHud_DrawFrameElement(ScreenElement* element);
void BattleHud_SetPrimColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void BattleHud_SetFillColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void BattleHud_SetEnvColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
/* The roster index of a part's n-th member (255 none). */
int32_t BattleHud_MapRosterIndex(int32_t side, int32_t index, int32_t second);
/* The anchor of an element by its kind and side (0 for a hidden one). */
int32_t BattleHud_GetAnchor(const ScreenElement* element);
/* Emits the anchor marker when the anchor changes, on a wide picture only. */
void BattleHud_SetAnchor(int32_t anchor);
/* A frame's display list starts unanchored: the next marker goes out whatever the last frame left
 * (a picture that turned 4:3 in its middle keeps its last anchor unsaid). */
void BattleHud_ForgetAnchor(void);
void BattleHud_SetFullWidth(int32_t on);

/* ---- Set-up and the frame ---- */

void BattleHud_LoadImages(int32_t demonstration);
void BattleHud_LoadMessages(int32_t demonstration);
void BattleHud_CacheMoveTexts(void);
void BattleHud_CacheMoveText(int32_t move);
/* The cached description of the move, or null. */
const char* BattleHud_FindMoveText(int32_t move);
/* The x places of the give-up question's two answers, in the question's layout rows. */
void BattleHud_LayoutPrompt(void);
void BattleHud_DrawFrame(int32_t demonstration);
void BattleHud_DrawMinimal(void);
/* The port's extra elements drawn with one pass's routine. */
void BattleHud_DrawExtraElements(void (*routine)(ScreenElement* element));

#ifdef __cplusplus
}

#include <cstdint>

static_assert(sizeof(BattleHudMoveText) == 122, "one cached move text");

namespace Game::Battle {
// Tests only: the HUD's text calls (null: the game's text again), and its per-frame state (the
// anchor, the move-text cache, the face loaded last) forgotten.
struct HudTextCalls {
    void (*begin)();
    void (*end)();
    void (*font)(std::int32_t font, std::int32_t spacing);
    void (*colour)(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void (*alpha)(std::uint8_t alpha);
    void (*draw)(std::int32_t x, std::int32_t y, const char* text);
    void (*glyph)(std::int32_t x, std::int32_t y, std::uint32_t code);
    std::int32_t (*measure)(std::int32_t font, std::int32_t spacing, const char* text);
};
void SetHudTextCallsForTests(const HudTextCalls* calls);
void ResetHudForTests();
BattleHudMoveText* HudMoveTextsForTests();
} // namespace Game::Battle
#endif
