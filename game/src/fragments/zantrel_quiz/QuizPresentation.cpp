// The quiz's own drawing: the node callbacks of its layouts and its 2D routines, each opening with
// one of the overlay's set-up lists, the window styles, and the animations of the players' icons and
// of the markers.
//
//   1. node callbacks
//   2. numbers, marks and text colours
//   3. background, panel, model picture and time bar
//   4. window styles and the colour cycle
//   5. icons and markers

#include "game/fragments/zantrel_quiz/Quiz.h"

#include "QuizInternal.h"

#include "../../core/BigEndian.h"
#include "../../graphics/DisplayWords.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Drawn by Quiz_TextNodeCallback for a text node whose value is 0, so such a node still has a
// string to print.
char gQuizDefaultText[QUIZ_TEXT_BYTES];
QuizData gQuizData;
// Starts as a lone end command, so a drawing routine that calls the list before it has been filled
// adds no set-up and simply goes on.
DisplayCommand gQuizImageList[QUIZ_DISPLAY_LIST_CAPACITY] = {{Game::kEndList, 0}};

namespace {

using namespace Quiz;
using Game::Put;

// Command codes in the top byte of a display word. The low byte of the primitive colour's first
// word is free for the LOD fraction, which Quiz_DrawModelPicture ORs in.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
// Digits are 24 pixels wide but placed 20 apart, so neighbours overlap by 4 pixels; three digits
// span 20 + 20 + 24 = 64.
constexpr std::int32_t kDigitWidth = 24;
constexpr std::int32_t kDigitHeight = 32;
constexpr std::int32_t kDigitPitch = 20;
constexpr std::int32_t kMarkSide = 48;
constexpr std::int32_t kSwayPixels = 10;
// Phases are 16-bit angles with 65536 as a full turn and wrap by overflow: 2048 a call gives a
// 32-call pulse, and 4096 below gives 16 calls.
constexpr std::uint16_t kMarkerPulseStep = 2048;
constexpr std::uint16_t kIconPulseStep = 4096;
// The idle breathing of a player's icon: a 32-frame cycle, twice as fast near the end of the time.
constexpr std::uint16_t kIdleStep = 2048;
// Screen y grows downwards, so a negative speed rises. From -15 with 3 added per call, the icon
// climbs 15 + 12 + 9 + 6 + 3 = 45 pixels before it falls.
constexpr std::int16_t kBounceSpeed = -15;
constexpr std::int16_t kBounceGravity = 3;
constexpr std::int16_t kBounceRest = 9;
constexpr std::int16_t kShakeFrames = 30;
// Texture step for one texel per screen pixel, with 10 fraction bits. Start coordinates have 5
// fraction bits instead, hence the shifts by 5 in the background code.
constexpr std::int32_t kOneTexel = 1024;
constexpr std::int32_t kScreenHeight = 480;
constexpr std::int32_t kBandRows = 32;
constexpr std::int32_t kBackgroundRows = 128;
constexpr std::int32_t kPortraitSide = 40;
constexpr std::int32_t kPortraitShown = 53;
constexpr std::int32_t kModelSide = 80;
constexpr std::int32_t kModelBandRows = 4;

struct Point {
    std::int32_t x, y;
};

// The node's place on the screen while its tree is drawn.
Point DrawnAt(const UiNode* node) {
    std::int32_t at[2];
    UiNode_GetDrawPos(at);
    return {at[0] + node->x, at[1] + node->y};
}

// The picture stretched over w x h pixels at (x, y).
void StretchPicture(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // A missing or empty picture draws nothing. The sizes w and h are divisors below and are not
    // checked, so callers must pass non-zero ones.
    if (image == nullptr || image->width == 0 || image->height == 0) {
        return;
    }
    Image_LoadTexture(image);
    // The step is texels per pixel: a picture 48 texels wide squeezed into 24 pixels gives 1024 *
    // 48 / 24 = 2048, two texels for one pixel.
    Gfx_DrawTexRect(x, y, w, h, 0, 0, kOneTexel * image->width / w, kOneTexel * image->height / h, 0);
}

// Text_PrintAligned's alignment of a node's low four bits: 0 centred, 1 right, else left.
std::int32_t PrintAlignment(std::uint8_t align) {
    // The upper four bits of the alignment byte are masked off, so they never influence the
    // horizontal placement.
    switch (align & 0x0F) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// ---- 1. node callbacks ---------------------------------------------------------------------------

void Quiz_TextNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    // Binding clears the shown flag; whoever wants the text on the screen has to set it
    // afterwards.
    if (event == UI_EVENT_BOUND) {
        SetShown(node, false);
        return;
    }
    // The type is tested before the cast below, because a node of another type has no font,
    // alignment or text colours to read.
    if (event != UI_EVENT_DRAW || node->type != UI_NODE_TEXT) {
        return;
    }
    const auto* label = reinterpret_cast<const UiTextNode*>(node);
    const char* text = node->value != 0 ? reinterpret_cast<const char*>(static_cast<std::uintptr_t>(node->value))
                                        : gQuizDefaultText;
    const Point at = DrawnAt(node);
    Text_Begin();
    Text_UseTwoColorGlyphs();
    Text_SetFont(label->fontId, 1);
    Text_SetLineHeight(32);
    Text_SetColor(label->colour1[0], label->colour1[1], label->colour1[2], label->colour1[3]);
    Text_SetPrimColor(label->colour2[0], label->colour2[1], label->colour2[2], label->colour2[3]);
    // The text goes through a \"%s\" format, so a percent sign inside a question or an answer is
    // printed and not taken as a conversion.
    Text_PrintAligned(at.x, at.y, PrintAlignment(label->align), "%s", text);
    Text_End();
}

// Here the node's value points to a 16-bit number that is read at each draw, so the variable must
// outlive the node. The colour comes from the node itself through NodeColour.
void Quiz_NumberNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        SetShown(node, false);
        return;
    }
    const auto* value = reinterpret_cast<const std::int16_t*>(static_cast<std::uintptr_t>(node->value));
    const std::uint8_t* colour = NodeColour(node);
    // NodeColour gives null for node types without a colour, and such a node draws no number.
    if (event != UI_EVENT_DRAW || value == nullptr || colour == nullptr) {
        return;
    }
    const Point at = DrawnAt(node);
    Quiz_DrawNumber(at.x, at.y, std::max<std::int32_t>(*value, 0), colour[0], colour[1], colour[2]);
}

namespace {

// The time left as a number while the mode answers; "fki1" (the value) shown only then.
void TimeNumber(std::int32_t event, UiNode* node, std::int32_t answering) {
    if (node == nullptr) {
        return;
    }
    UiNode* frame = reinterpret_cast<UiNode*>(static_cast<std::uintptr_t>(node->value));
    if (event == UI_EVENT_BOUND) {
        SetShown(node, false);
        // The number starts yellow. The colour lives in gQuiz and not in the node, so it can be
        // changed while the quiz runs; both time number callbacks share it.
        gQuiz.timeNumberColour[0] = gQuiz.timeNumberColour[1] = 255;
        gQuiz.timeNumberColour[2] = 0;
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    // Quiz_DrawMode stores drawnStep before it draws the mode, so this compares with the step of
    // the frame now being drawn.
    if (gQuiz.drawnStep != answering) {
        SetShown(frame, false);
        return;
    }
    const Point at = DrawnAt(node);
    const std::uint8_t* c = gQuiz.timeNumberColour;
    // Two bar segments make one unit of the number, and the last unit counts as 1: 7 segments show
    // 4, 2 show 2, 1 or 0 show 1.
    Quiz_DrawNumber(at.x, at.y, gQuiz.segments / 2 + 1, c[0], c[1], c[2]);
    SetShown(frame, true);
}

} // namespace

// The two callbacks differ just in the step that counts as answering: 8 in the academy modes,
// whose steps begin at 2, and 67 in the retest, whose steps begin at 61.
void QuizAcademy_TimeNumberCallback(int32_t event, UiNode* node) {
    TimeNumber(event, node, 8);
}

void QuizRetest_TimeNumberCallback(int32_t event, UiNode* node) {
    TimeNumber(event, node, 67);
}

// Sways a picture sideways by moving where it is drawn; the node's own position stays as it was,
// so the movement cannot accumulate.
void Quiz_PulseImageCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        SetShown(node, false);
        return;
    }
    const UiImageNode* image = event == UI_EVENT_DRAW ? ImageNodeAt(node, kMainSource, 681) : nullptr;
    if (image == nullptr) {
        return;
    }
    const Point at = DrawnAt(node);
    // Sixteen frames make one sway: frame 4 gives angle 0x4000 and 10 pixels to the right, frame 8
    // the middle, frame 12 10 pixels to the left.
    const float sway = kSwayPixels * Math_SinS(static_cast<std::uint16_t>((gQuiz.frame & 15u) << 12));
    Gfx_CallList(gQuizImageList);
    Image_DrawEx(at.x + static_cast<std::int32_t>(sway), at.y, Image_Get(image->group, image->index), 0,
                 (node->mirror & 1) != 0 ? IMAGE_MIRROR : 0, 0);
}

// Shows the creature belonging to an answer. Binding allocates the pixel buffer, and drawing fills
// it when the answer node's index has changed; without a buffer or a loaded picture nothing is
// drawn.
void Quiz_PortraitCallback(int32_t event, UiNode* node) {
    auto* portrait = node != nullptr ? reinterpret_cast<QuizPortrait*>(static_cast<std::uintptr_t>(node->value))
                                     : nullptr;
    if (portrait == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        portrait->pixels = Heap_Alloc(QUIZ_PORTRAIT_BYTES, 0);
        // Stands for no picture loaded yet, so the first draw goes through the load below.
        portrait->loaded = -1;
        return;
    }
    if (event != UI_EVENT_DRAW || portrait->pixels == nullptr) {
        return;
    }
    const UiTextNode* answer = TextNodeAt(portrait->answer, kMainSource, 744);
    if (answer == nullptr) {
        return;
    }
    TextNodeAt(portrait->answer, kMainSource, 746);
    TextNodeAt(portrait->answer, kMainSource, 747);
    // The picture is loaded again only when the answer's creature changes (not even when it failed).
    if (portrait->loaded != answer->index) {
        portrait->loaded = answer->index;
        // The answer's index counts from 0 and the loader's species number from 1. A null result
        // is kept as found = 0, which stops the drawing until the index changes.
        portrait->found = Species_LoadModelData(portrait->pixels, answer->index + 1, nullptr) != nullptr ? 1 : 0;
    }
    if (portrait->found == 0) {
        return;
    }
    const Point at = DrawnAt(node);
    // 1024 * 40 / 53 = 772 after truncation, so 53 pixels advance 40916 of the picture's 40960
    // units and the sampling never runs past its edge.
    const std::int32_t step = kOneTexel * kPortraitSide / kPortraitShown;
    Gfx_CallList(gQuizImageList);
    // 40 x 40 texels of 16 bits are 3200 bytes, which fit the 4096 bytes of texture memory in one
    // load, unlike the banded model picture.
    Gfx_LoadTexture(portrait->pixels, TEX_FMT_RGBA, TEX_SIZ_16BIT, kPortraitSide, kPortraitSide, 0, 0, TEX_CLAMP,
                    TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(at.x, at.y, kPortraitShown, kPortraitShown, 0, 0, step, step, 0);
}

// ---- 2. numbers, marks and text colours ----------------------------------------------------------

void Quiz_SetTextColour(UiNode* node, uint32_t rgba) {
    if (UiTextNode* text = TextNodeAt(node, kMainSource, 365)) {
        Game::WriteBe32(text->colour1, rgba);
    }
    if (UiTextNode* text = TextNodeAt(node, kMainSource, 366)) {
        Game::WriteBe32(text->colour2, rgba);
    }
}

void Quiz_DrawNumber(int32_t x, int32_t y, int32_t value, uint8_t r, uint8_t g, uint8_t b) {
    // Clamping keeps the digit count within three: 1200 is drawn as 999 and -5 as 0.
    value = std::clamp(value, 0, 999);
    const std::int32_t digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    // Centred on x: the first digit's left edge 12 pixels left of it, 10 more for each further digit.
    const std::int32_t left = x - kDigitWidth / 2 - (kDigitPitch / 2) * (digits - 1);
    Gfx_CallList(gQuizImageList);
    // Set after the set-up list, so that this colour is the one in force when the digits are
    // drawn.
    Put(kSetEnvColor, Game::Rgba(r, g, b, 255));
    std::int32_t divisor = digits == 3 ? 100 : digits == 2 ? 10 : 1;
    // For 407 the divisors 100, 10 and 1 give 4, 0 and 7. After the last digit the divisor becomes
    // 0, but the loop has ended by then and it is never divided by.
    for (std::int32_t k = 0; k < digits; ++k, divisor /= 10) {
        StretchPicture(Image_Get(QUIZ_DIGIT_IMAGES, value / divisor % 10), left + kDigitPitch * k, y, kDigitWidth,
                    kDigitHeight);
    }
}

namespace {

// The position is the mark's upper left corner, whereas Quiz_DrawNumber centres on its x. The
// picture's colour comes from the environment colour set here.
void DrawMark(std::int32_t x, std::int32_t y, std::int32_t image, std::uint32_t colour) {
    Gfx_CallList(gQuizImageList);
    Put(kSetEnvColor, colour);
    StretchPicture(Image_Get(QUIZ_MARK_IMAGES, image), x, y, kMarkSide, kMarkSide);
}

} // namespace

void Quiz_DrawCorrectMark(int32_t x, int32_t y) {
    DrawMark(x, y, 0, kCorrectColour);
}

void Quiz_DrawWrongMark(int32_t x, int32_t y) {
    DrawMark(x, y, 1, kWrongColour);
}

// ---- 3. background, panel, model picture and time bar --------------------------------------------

void Quiz_DrawBackground(int32_t group, int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    if (image == nullptr || image->width == 0) {
        return;
    }
    Gfx_CallList(gQuizBackgroundList);
    const std::int32_t width = image->width;
    // Taking at most 128 rows keeps the bands inside one repetition. An incomplete band at the end
    // of a shorter picture is skipped.
    const std::int32_t rows = std::min<std::int32_t>(image->height, kBackgroundRows);
    // Each band is loaded once and shown four times down the screen.
    for (std::int32_t band = 0; band + kBandRows <= rows; band += kBandRows) {
        Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, width, image->height, 0, band,
                            width - 1, band + kBandRows - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        // The band at row 0 lands at y = 0, 128, 256 and 384, while the one at row 96 fits three
        // times, at 96, 224 and 352, since 480 is already off the screen.
        for (std::int32_t y = band; y < kScreenHeight; y += kBackgroundRows) {
            Gfx_DrawTexRect(0, y, width, std::min(kBandRows, kScreenHeight - y), 0, band << 5, kOneTexel, kOneTexel,
                            0);
        }
    }
}

// Paints part of the background over the lower panel, wiping the previous frame's texts there
// without drawing the whole screen again.
void Quiz_DrawPanel(int32_t group, int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    // Columns 64 to 575 and rows 0 to 127 are read below, so a smaller picture is refused instead
    // of being read past its end.
    if (image == nullptr || image->width < 576 || image->height < kBackgroundRows) {
        return;
    }
    Gfx_CallList(gQuizBackgroundList);
    // The rows of the background's last repetition that lie between y = 320 and 447.
    static constexpr std::int32_t kBands[4][2] = {{0, 384}, {32, 416}, {64, 320}, {96, 352}};
    // A band's y is its row plus a multiple of 128 (416 = 3 * 128 + 32, 320 = 2 * 128 + 64), so
    // the panel repeats exactly what Quiz_DrawBackground put there and leaves no seam.
    for (const auto& [row, y] : kBands) {
        Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 64,
                            row, 575, row + kBandRows - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(64, y, 512, kBandRows, 64 << 5, row << 5, kOneTexel, kOneTexel, 0);
    }
}

// Expects 80 x 80 pixels of 16 bits, 12800 bytes. That is more than texture memory holds, so it
// goes out as 20 bands of 4 rows, 640 bytes each.
void Quiz_DrawModelPicture(int32_t x, int32_t y, const void* picture, int32_t fraction) {
    if (picture == nullptr) {
        return;
    }
    Gfx_CallList(gQuizModelPictureList);
    // The list blends the picture towards black by the LOD fraction: 255 a silhouette.
    Put(kSetPrimColor | static_cast<std::uint32_t>(fraction & 0xFF), 0x000000FFu);
    const auto* pixels = static_cast<const std::uint8_t*>(picture);
    constexpr std::int32_t kBandBytes = kModelSide * kModelBandRows * 2;
    for (std::int32_t band = 0; band < kModelSide / kModelBandRows; ++band) {
        Gfx_LoadTexture(pixels + band * kBandBytes, TEX_FMT_RGBA, TEX_SIZ_16BIT, kModelSide, kModelBandRows, 0, 0,
                        TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, y + band * kModelBandRows, kModelSide, kModelBandRows, 0, 0, kOneTexel, kOneTexel, 0);
    }
}

// Uses the node for its position alone. It runs outside the node tree's drawing, so it takes the
// node's own x and y and not DrawnAt.
void Quiz_DrawTimeBar(void) {
    const UiNode* bar = gQuiz.timeBarNode;
    if (bar == nullptr) {
        return;
    }
    Gfx_CallList(gQuizFillList);
    const bool short_ = gQuiz.segments < 4;
    for (std::int32_t i = 0; i < gQuiz.segments; ++i) {
        if (short_) {
            // Segments are 3 pixels wide and 5 apart, so 2 pixels stay free between them. With 3
            // left they stand at 6, 11 and 16 from the node's x, in the warning colour.
            Gfx_FillRectRgba(bar->x + 6 + 5 * i, bar->y + 6, 3, 7, 255, 90, 150, 255);
        } else {
            Gfx_FillRectRgba(bar->x + 6 + 5 * i, bar->y + 6, 3, 7, 255, 255, 0, 255);
        }
    }
}

// ---- 4. window styles and the colour cycle --------------------------------------------------------

namespace {

// Styles count from 1 and the stored records from 0, so a style outside the stored records would
// read beyond the table.
void SetWindowStyle(std::int32_t style, std::int32_t frameImage) {
    static_assert(offsetof(AcademyWindowStyle, framePicture) == QUIZ_WINDOW_RECORD_BYTES, "the style record");
    // The record fills exactly the bytes before framePicture, which the assertion ensures; the
    // pointer is then set apart, because its size and value belong to the host.
    std::memcpy(&gQuiz.windowStyle, gQuizData.windowStyles[style - 1], QUIZ_WINDOW_RECORD_BYTES);
    gQuiz.windowStyle.framePicture = Image_Get(QUIZ_WINDOW_IMAGES, frameImage);
    // Only style 5 lets Quiz_StepColourCycle overwrite the frame colour. Resetting the count makes
    // the cycle begin at white again.
    gQuiz.colourCycling = style == 5 ? 1 : 0;
    gQuiz.colourCount = 0;
}

} // namespace

// The five setters pair a stored record with a frame picture: 1 and 4 share picture 1, 3 and 5
// share picture 2, and 2 uses picture 0.
void Quiz_SetWindowStyle1(void) {
    SetWindowStyle(1, 1);
}

void Quiz_SetWindowStyle2(void) {
    SetWindowStyle(2, 0);
}

void Quiz_SetWindowStyle3(void) {
    SetWindowStyle(3, 2);
}

void Quiz_SetWindowStyle4(void) {
    SetWindowStyle(4, 1);
}

void Quiz_SetWindowStyle5(void) {
    SetWindowStyle(5, 2);
}

void Quiz_StepColourCycle(void) {
    // White, to pink by count 10, to yellow by count 20, back to white by count 30.
    struct Key {
        std::int16_t count;
        std::int16_t colour[3];
        std::int16_t step[3];
    };
    static constexpr Key kKeys[3] = {
        {0, {255, 255, 255}, {0, -10, 0}}, {10, {255, 155, 255}, {0, 10, -15}}, {20, {255, 255, 105}, {0, 0, 15}}};
    bool keyed = false;
    for (const Key& key : kKeys) {
        // At a key count the colour is set outright, which keeps it from drifting. Between keys
        // the step is added: green falls from 255 to 165 by count 9, and key 10 sets 155.
        if (gQuiz.colourCount == key.count) {
            std::copy(std::begin(key.colour), std::end(key.colour), gQuiz.colour);
            std::copy(std::begin(key.step), std::end(key.step), gQuiz.colourStep);
            keyed = true;
        }
    }
    if (!keyed) {
        for (std::int32_t c = 0; c < 3; ++c) {
            gQuiz.colour[c] = static_cast<std::int16_t>(std::clamp(gQuiz.colour[c] + gQuiz.colourStep[c], 0, 255));
        }
    }
    // The colour keeps moving in the other styles too; it just isn't copied to the window's frame.
    if (gQuiz.colourCycling != 0) {
        for (std::int32_t c = 0; c < 3; ++c) {
            gQuiz.windowStyle.frame[c] = static_cast<std::uint8_t>(gQuiz.colour[c]);
        }
    }
    if (++gQuiz.colourCount >= QUIZ_COLOUR_CYCLE) {
        gQuiz.colourCount = 0;
    }
}

// ---- 5. icons and markers -------------------------------------------------------------------------

void Quiz_StartIconAnimation(int32_t slot, int32_t state) {
    if (slot < 0 || slot >= QUIZ_PLAYERS) {
        return;
    }
    QuizIconSlot& s = gQuiz.iconSlots[slot];
    s.state = static_cast<std::int16_t>(state);
    if (state == QUIZ_ICON_CORRECT) {
        // A bounce begins from the resting height, even when the icon was still in the air from an
        // earlier one.
        s.y = s.baseY;
        s.speed = kBounceSpeed;
    } else if (state == QUIZ_ICON_WRONG) {
        s.shake = kShakeFrames;
    }
}

void Quiz_AnimateIconSlot(int32_t slot) {
    if (slot < 0 || slot >= QUIZ_PLAYERS) {
        return;
    }
    QuizIconSlot& s = gQuiz.iconSlots[slot];
    const std::uint16_t frame = gQuiz.frame;
    switch (s.state) {
    case QUIZ_ICON_CORRECT:
        // The target wobbles around 0.95 with a cycle of 8 frames while the icon bounces.
        s.targetScale = 0.95f + Math_SinS(static_cast<std::uint16_t>((frame & 7u) << 13)) * gQuizData.iconBounce;
        s.y = static_cast<std::int16_t>(s.y + s.speed);
        s.speed = static_cast<std::int16_t>(s.speed + kBounceGravity);
        if (s.y >= s.baseY) {
            // Landing fast bounces again, half as high.
            s.y = s.baseY;
            if (s.speed > kBounceRest) {
                // The speeds at landing are 18, 12 and 9. The first two turn into -9 and -6,
                // giving bounces of 45, 18 and 9 pixels; 9 is not above the limit, so the third
                // landing ends in the idle state.
                s.speed = static_cast<std::int16_t>(-s.speed / 2);
            } else {
                s.state = QUIZ_ICON_IDLE;
            }
        }
        if (s.node != nullptr) {
            s.node->y = s.y;
        }
        break;
    case QUIZ_ICON_WRONG: {
        s.targetScale = 0.8f;
        // The angle moves on by 135 degrees a frame, so the icon jumps from side to side. The
        // reach is a third of the remaining count, from 10 pixels at 30 down to nothing.
        const float swing = static_cast<float>(s.shake) * Math_SinS(static_cast<std::uint16_t>(frame * 0x6000u)) / 3;
        std::int16_t x = static_cast<std::int16_t>(s.baseX + static_cast<std::int32_t>(swing));
        // The shake ends on the 29th call, and x is set to the base so that the icon does not stay
        // off its place.
        if (--s.shake <= 1) {
            s.state = QUIZ_ICON_IDLE;
            x = s.baseX;
        }
        if (s.node != nullptr) {
            s.node->x = x;
        }
        break;
    }
    default:
        if (gQuiz.players[slot].otetuki_flg != 0) {
            s.targetScale = 1.0f;
        } else {
            // With no segments left the phase stands still, and the icon holds its size; with 1 to
            // 3 left it advances 4096 a call, a 16-call breath.
            const std::int32_t speed = gQuiz.segments == 0 ? 0 : gQuiz.segments <= 3 ? 2 : 1;
            s.idlePhase = static_cast<std::uint16_t>(s.idlePhase + speed * kIdleStep);
            s.targetScale = gQuizData.iconIdleCentre + gQuizData.iconIdleAmplitude * Math_SinS(s.idlePhase);
        }
        break;
    }
    // Closing a third of the gap per call smooths jumps between states: from 1.0 towards 0.8 the
    // scale goes 0.933, 0.889 and so on.
    s.scale += (s.targetScale - s.scale) / 3.0f;
    s.copy.scaleX = s.copy.scaleY = s.scale;
}

void Quiz_PulseMarkers(void) {
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        AcademyStripImage& mark = gQuiz.markCopies[i];
        mark.scaleX = mark.scaleY = 1.0f + 0.1f * Math_SinS(gQuiz.markerPhases[i]);
        gQuiz.markerPhases[i] = static_cast<std::uint16_t>(gQuiz.markerPhases[i] + kMarkerPulseStep);
        // One index serves answers and players, so there must be at least as many players as
        // answers. The player's marker reads the phase after its step, one ahead of the answer's
        // mark, and swells twice as much.
        AcademyStripImage& own = gQuiz.players[i].markerCopy;
        own.scaleX = own.scaleY = 1.0f + 0.2f * Math_SinS(gQuiz.markerPhases[i]);
    }
    // The C-button icons breathe, the outer ones (C-up and C-left) leaning the other way.
    static constexpr float kLean[QUIZ_ANSWERS] = {-1.0f, 1.0f, 1.0f, -1.0f};
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        gQuiz.iconPhases[i] = static_cast<std::uint16_t>(gQuiz.iconPhases[i] + kIconPulseStep);
        const float wave = Math_SinS(gQuiz.iconPhases[i]);
        AcademyStripImage& icon = gQuiz.iconCopies[i];
        icon.scaleX = icon.scaleY = 0.9f + 0.1f * wave;
        // Counted from baseX, so the shifts do not add up. For an icon 40 wide the centre moves up
        // to 4 pixels, to the left at the peak for icon 0 and to the right for icon 1.
        icon.centreX = icon.baseX + kLean[i] * 0.1f * wave * static_cast<float>(icon.width);
    }
}
