// The quiz's own drawing: the node callbacks of its layouts and its 2D routines, each opening with
// one of the overlay's set-up lists.
//
//   1. node callbacks
//   2. background, panel, model picture and time bar

#include "game/fragments/zantrel_quiz/Quiz.h"

#include "QuizInternal.h"

#include "../../graphics/DisplayWords.h"
#include "game/core/Heap.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>

char gQuizDefaultText[QUIZ_TEXT_BYTES];
DisplayCommand gQuizImageList[QUIZ_DISPLAY_LIST_CAPACITY] = {{Game::kEndList, 0}};

namespace {

using namespace Quiz;
using Game::Put;

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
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

// Text_PrintAligned's alignment of a node's low four bits: 0 centred, 1 right, else left.
std::int32_t PrintAlignment(std::uint8_t align) {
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
    if (event == UI_EVENT_BOUND) {
        SetShown(node, false);
        return;
    }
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
    Text_PrintAligned(at.x, at.y, PrintAlignment(label->align), "%s", text);
    Text_End();
}

void Quiz_PortraitCallback(int32_t event, UiNode* node) {
    auto* portrait = node != nullptr ? reinterpret_cast<QuizPortrait*>(static_cast<std::uintptr_t>(node->value))
                                     : nullptr;
    if (portrait == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        portrait->pixels = Heap_Alloc(QUIZ_PORTRAIT_BYTES, 0);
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
    // The picture is loaded again only when the answer's creature changes.
    if (portrait->loaded < 0 || portrait->loaded != answer->index) {
        portrait->loaded = answer->index;
        if (Species_LoadModelData(portrait->pixels, answer->index + 1, nullptr) == nullptr) {
            portrait->loaded = -2 - answer->index;
        }
    }
    if (portrait->loaded != answer->index) {
        return;
    }
    const Point at = DrawnAt(node);
    const std::int32_t step = kOneTexel * kPortraitSide / kPortraitShown;
    Gfx_CallList(gQuizImageList);
    Gfx_LoadTexture(portrait->pixels, TEX_FMT_RGBA, TEX_SIZ_16BIT, kPortraitSide, kPortraitSide, 0, 0, TEX_CLAMP,
                    TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(at.x, at.y, kPortraitShown, kPortraitShown, 0, 0, step, step, 0);
}

// ---- 2. background, panel, model picture and time bar --------------------------------------------

void Quiz_DrawBackground(int32_t group, int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    if (image == nullptr || image->width == 0) {
        return;
    }
    Gfx_CallList(gQuizBackgroundList);
    const std::int32_t width = image->width;
    const std::int32_t rows = std::min<std::int32_t>(image->height, kBackgroundRows);
    // Each band is loaded once and shown four times down the screen.
    for (std::int32_t band = 0; band + kBandRows <= rows; band += kBandRows) {
        Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, width, image->height, 0, band,
                            width - 1, band + kBandRows - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        for (std::int32_t y = band; y < kScreenHeight; y += kBackgroundRows) {
            Gfx_DrawTexRect(0, y, width, std::min(kBandRows, kScreenHeight - y), 0, band << 5, kOneTexel, kOneTexel,
                            0);
        }
    }
}

void Quiz_DrawPanel(int32_t group, int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    if (image == nullptr || image->width < 576 || image->height < kBackgroundRows) {
        return;
    }
    Gfx_CallList(gQuizBackgroundList);
    // The rows of the background's last repetition that lie between y = 320 and 447.
    static constexpr std::int32_t kBands[4][2] = {{0, 384}, {32, 416}, {64, 320}, {96, 352}};
    for (const auto& [row, y] : kBands) {
        Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 64,
                            row, 575, row + kBandRows - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(64, y, 512, kBandRows, 64 << 5, row << 5, kOneTexel, kOneTexel, 0);
    }
}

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

void Quiz_DrawTimeBar(void) {
    const UiNode* bar = gQuiz.timeBarNode;
    if (bar == nullptr) {
        return;
    }
    Gfx_CallList(gQuizFillList);
    const bool short_ = gQuiz.segments < 4;
    for (std::int32_t i = 0; i < gQuiz.segments; ++i) {
        if (short_) {
            Gfx_FillRectRgba(bar->x + 6 + 5 * i, bar->y + 6, 3, 7, 255, 90, 150, 255);
        } else {
            Gfx_FillRectRgba(bar->x + 6 + 5 * i, bar->y + 6, 3, 7, 255, 255, 0, 255);
        }
    }
}
