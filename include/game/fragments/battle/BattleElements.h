#pragma once

/* The battle screen's 2D elements: 52 records of the overlay's data (their types, sides and
 * defaults come with it) that the battle's code only ever sends commands (slide in, set the value,
 * flash, ...) and that one update per frame animates. An element that holds its side's ready byte
 * keeps it at 0 while it animates: that is how the loop waits for the screen. The HUD draws the
 * records as they stand.
 *
 * An element is named by its kind (its record's type), its side and, for the party layouts and
 * member highlights of a shared side (kinds 11 and 13), its sub-index. The kinds of which the
 * screen has one (the message box, the trainer line and face, the clocks and markers, the wipe) are
 * found by kind alone, whatever side byte they carry. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BATTLE_ELEMENT_COUNT 52
/* Element types 0..29. */
#define BATTLE_ELEMENT_TYPES 30
/* Layout rows per type: 2 x side + variant. */
#define BATTLE_ELEMENT_LAYOUT_ROWS 4
#define BATTLE_ELEMENT_LAYOUT_WORDS 9
/* Entries of the easing and frame-step tables: in-steps 0..32. */
#define BATTLE_ELEMENT_STEPS 33
/* A shake lasts at most this many frames. */
#define BATTLE_ELEMENT_MAX_SHAKE 7
/* The frame element's animations last this many frames. */
#define BATTLE_ELEMENT_FRAME_STEPS 32

/* Element flags. */
enum {
    ELEMENT_HIDDEN = 0x01,
    ELEMENT_NO_CONTENTS = 0x02,
    /* Keeps the side's ready byte at 0 while the element animates. */
    ELEMENT_HOLDS_READY = 0x04,
    ELEMENT_HIDE_AT_END = 0x08,
    ELEMENT_DIMMED = 0x10,
};

/* One element (40 bytes). */
typedef struct ScreenElement {
    uint8_t type;
    uint8_t side; /* side 1 slides the other way */
    /* For the controller-coloured types: the side's first (0) or second (1) controller; for the
     * message box, the port whose colour it takes. */
    uint8_t sub;
    uint8_t running; /* 0 or the running command 10..17 */
    int32_t value;   /* a slot, a cursor, a clock in hundredths of a second, a notice */
    uint8_t flags;
    uint8_t framesLeft;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    /* The type's own layout words (pairs of x, y offsets of its parts). */
    int16_t words[BATTLE_ELEMENT_LAYOUT_WORDS];
    uint8_t colour[4]; /* RGBA */
} ScreenElement;

/* Where a type's element sits when it is fully in. */
typedef struct BattleElementLayout {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t words[BATTLE_ELEMENT_LAYOUT_WORDS];
} BattleElementLayout;

/* The overlay's layout, timing and colour data of the elements. */
typedef struct BattleElementData {
    /* Per type, rows by 2 x side + variant (the sub-index, or 1 for a reset with a non-zero
     * argument). The give-up question's rows (type 14) keep the answers' places in words 0 and 2
     * and the two gaps between them in words 4 and 5. */
    BattleElementLayout layouts[BATTLE_ELEMENT_TYPES][BATTLE_ELEMENT_LAYOUT_ROWS];
    uint8_t slideFrames;   /* a slide of types 0-9, 18, 19 and the other types */
    uint8_t menuInFrames;  /* a slide-in of types 10-17 and 20 */
    uint8_t menuOutFrames; /* their slide-out */
    uint8_t flashFrames;
    uint8_t wipeFrames; /* the turn banner (type 23) */
    uint8_t reserved;
    /* One slide step: along x for types 0-3 and 16-18, along y for types 4-8. */
    int16_t stepX;
    int16_t stepY;
    int16_t screenWidth;
    /* Types 0-3: how far the element lies off its place toward its edge after n in-steps of a
     * slide (n = 0 .. the slide length). */
    int16_t easing[BATTLE_ELEMENT_STEPS];
    /* Type 24: the frame's inset after n of its 32 in-steps. */
    int16_t frameSteps[BATTLE_ELEMENT_STEPS];
    uint8_t portColours[4][4];
    /* The command clock by warning level 0..2. */
    uint8_t clockColours[3][4];
    uint8_t typeColours[BATTLE_ELEMENT_TYPES][4];
    uint8_t flashColour[4];
} BattleElementData;

/* The overlay's data, zero while nothing fills it. */
extern ScreenElement gBattleElements[BATTLE_ELEMENT_COUNT];
extern BattleElementData gBattleElementData;

/* Applies a command (1..17) to the element; an element the screen does not have is left alone.
 * Commands: 1 layout reset, 2 refresh of the place (types 1, 16, 17), 3 colour (argument: the
 * command clock's warning level), 4 / 5 set / clear flags, 6 side, 7 value, 8 sub-index, 9 stop,
 * 10 slide in, 11 slide out, 12 fade out, 13 fade in (10-13: the argument is a delay in frames),
 * 14 / 15 one slide step toward the side's edge / the other way, 16 shake for min(argument, 7)
 * frames, 17 flash. */
void Element_Command(int32_t kind, int32_t side, int32_t sub, int32_t command, int32_t argument);
/* Null for an element the screen does not have. */
ScreenElement* Element_Get(int32_t kind, int32_t side, int32_t sub);
int32_t Element_GetValue(int32_t kind, int32_t side, int32_t sub);
/* Non-zero when any of the mask's flags is set; an element the screen does not have counts as
 * having them all. */
int32_t Element_TestFlags(int32_t kind, int32_t side, int32_t sub, int32_t mask);
int32_t Element_IsHidden(int32_t kind, int32_t side, int32_t sub);
/* An element of the caller's own (the order queue's panel): placed and sized at its kind's and
 * side's layout, as command 1 does, or given its kind's colour, as command 3 does. */
void BattleHud_LayoutElement(ScreenElement* element, int32_t argument);
void BattleHud_ColourElement(ScreenElement* element, int32_t level);
/* Once per frame: both sides' ready bytes set to 1, then every element animated in record order. */
void Element_UpdateAll(void);
/* The battle's start: every element stopped and out, at its layout, in its colour and hidden. */
void Element_SetUpAll(void);

#ifdef __cplusplus
}

static_assert(sizeof(ScreenElement) == 40, "one screen element");
static_assert(offsetof(ScreenElement, value) == 4 && offsetof(ScreenElement, flags) == 8 &&
              offsetof(ScreenElement, x) == 10 && offsetof(ScreenElement, words) == 18 &&
              offsetof(ScreenElement, colour) == 36);

namespace Game::Battle {
// Element kinds.
enum ElementKind : int32_t {
    kElementNameBlock = 0,
    kElementPanel = 1,
    kElementPortrait = 2,
    kElementPartyBalls = 3,
    kElementMovesButton = 4,
    kElementPartyButton = 5,
    kElementGiveUpButton = 6,
    kElementTopFrame = 7,
    kElementSubFrame = 8,
    kElementMoveInfo = 9,
    kElementMoveHighlight = 10,
    kElementPartySmall = 11,
    kElementPartyLarge = 12,
    kElementMemberHighlight = 13,
    kElementGiveUp = 14,
    kElementNotice = 15,
    kElementMessageBox = 16,
    kElementLine = 17,
    kElementFace = 18,
    kElementMoveInfo2 = 19,
    kElementMemberInfo = 20,
    kElementBattleClock = 21,
    kElementCommandClock = 22,
    kElementTurnBanner = 23,
    kElementFrame = 24,
    kElementReplayMarker = 25,
    kElementDemoMarker = 26,
    kElementDemoNotice = 27,
    kElementSideMarker = 28,
    kElementWipe = 29,
};

// Element commands.
enum ElementCommand : int32_t {
    kResetLayout = 1,
    kRefreshLayout = 2,
    kColour = 3,
    kSetFlags = 4,
    kClearFlags = 5,
    kSetSide = 6,
    kSetValue = 7,
    kSetSub = 8,
    kStop = 9,
    kSlideIn = 10,
    kSlideOut = 11,
    kFadeOut = 12,
    kFadeIn = 13,
    kStepOutward = 14,
    kStepInward = 15,
    kShake = 16,
    kFlash = 17,
};

// Tests only: while set, the listener sees every element command before it is applied (null:
// none).
void SetElementCommandListenerForTests(void (*listener)(int32_t kind, int32_t side, int32_t sub, int32_t command,
                                                        int32_t argument));
// Tests only: every element's motion forgotten (the records themselves are the test's).
void ResetElementsForTests();
} // namespace Game::Battle
#endif
