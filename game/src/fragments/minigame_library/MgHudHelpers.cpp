// The library's HUD digits and slot positions, the tinted node picture and the three pulsing node
// callbacks, and the opening screen's player names.

#include "game/fragments/minigame_library/MgIntro.h"

#include "game/core/GameMath.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"

#include "MgDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Supplies drawing helpers that the mini-games and their opening screen share. Digits are drawn
// from a picture group that has to be loaded first, with the drawing mode set once before a run of
// them. The pulse callbacks hide a node from the tree's own drawing and draw it tinted instead,
// taking their phase from the frame counter of the current opening screen. Name lookup turns a
// layout number into a game, fetches each player's creature for it, and picks either its nickname
// or a message text.
int32_t gMgHudDigitImages[MG_HUD_DIGIT_ENTRIES];

namespace {

// Scales degrees to 16-bit angle units: 90 becomes 16384 after rounding, and 360 becomes 65535.
constexpr float kDegreesToAngle = 182.04167f;
// The wave runs from 0 to 455, wider than an alpha. After PulseAlpha takes off 100 and clamps,
// values up to 100 are invisible and those from 355 up are opaque, so the pulse rests at both
// ends.
constexpr float kPulseRange = 455.0f;

struct LayoutGame {
    std::uint32_t layout;
    std::int32_t game;
};
constexpr LayoutGame kLayoutGames[] = {{109, 1}, {107, 2}, {154, 3}, {153, 4}, {106, 5}, {100, 6},
                                       {103, 7}, {108, 8}, {111, 9}, {110, 10}, {105, 11}};

struct NameText {
    std::uint32_t layout;
    // Text index for player 0; the player number is added, so each base covers four consecutive
    // texts.
    std::int32_t base;
    // Species with a text of their own, and that text's base.
    std::int32_t species[2];
    std::int32_t speciesBase[2];
};
constexpr NameText kNameTexts[] = {
    {110, 4, {}, {}},     {106, 12, {172}, {8}}, {108, 20, {175}, {16}},          {103, 28, {173}, {24}},
    {105, 32, {}, {}},    {100, 36, {}, {}},     {111, 40, {}, {}},               {107, 44, {123, 212}, {48, 52}},
    {109, 56, {}, {}},    {153, 60, {}, {}},     {154, 64, {}, {}},
};

std::int32_t Round(float value) {
    return static_cast<std::int32_t>(std::lround(value));
}

// Node callbacks receive only the event and the node, so the frame count comes from the global
// screen, or is 0 while there is none.
std::int32_t PulseFrames() {
    return MgIntroScreenCurrent != nullptr ? MgIntroScreenCurrent->frames : 0;
}

std::uint8_t PulseAlpha(float v) {
    return static_cast<std::uint8_t>(std::clamp(Round(v - 100.0f), 0, 255));
}

// Event 0 keeps the tree from drawing the node itself; event 1 draws it in the colour.
void PulseNode(std::int32_t event, UiNode* node, float v, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The flag is cleared when the callback is bound, which leaves the draw event below as the one
    // place the picture is drawn.
    if (event == UI_EVENT_BOUND) {
        node->flags = static_cast<std::uint16_t>(node->flags & ~UI_NODE_SHOWN);
    } else if (event == UI_EVENT_DRAW) {
        MgUi_DrawNodeTinted(node, Game::Rgba(r, g, b, PulseAlpha(v)));
    }
}

} // namespace

namespace MgDraw {

namespace {

std::uint16_t DegreesToAngle(float degrees) {
    // Narrowing to 16 bits wraps the angle, so negative and multi-turn values work: -90 gives
    // -16384, which becomes 49152.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::llround(degrees * kDegreesToAngle)));
}

} // namespace

float SinDegrees(float degrees) {
    return Math_SinS(DegreesToAngle(degrees));
}

float CosDegrees(float degrees) {
    return Math_CosS(DegreesToAngle(degrees));
}

} // namespace MgDraw

extern "C" {

void MgHud_LoadDigits(void) {
    Image_LoadGroup(MG_HUD_DIGIT_GROUP);
}

void MgHud_BeginDigits(void) {
    // Run this before a series of MgHud_DrawDigit calls, which load textures but set no combine
    // mode of their own.
    Gfx_CallList(&gMgSpriteSetupList[MG_SPRITE_SETUP_TAIL]);
    Game::Put(MgDraw::kSetCombine | 0x30B261u, 0x5566FF7Fu);
}

void MgHud_DrawDigit(int32_t x, int32_t y, int32_t n, float sx, float sy) {
    // The double modulo keeps the index in 0 to 9 for negative numbers as well: -3 gives 7, and 27
    // also gives 7.
    const ImageRecord* image = Image_Get(MG_HUD_DIGIT_GROUP, gMgHudDigitImages[((n % 10) + 10) % 10]);
    if (image == nullptr) {
        return;
    }
    Image_LoadTexture(image);
    // The texture step is the inverse of the scale: at 2.0 the rectangle doubles and the step
    // falls from 1024 to 512, so the whole picture still fills it. Neither scale may be zero.
    Gfx_DrawTexRect(x, y, Round(image->width * sx), Round(image->height * sy), 0, 0, Round(1024.0f / sx),
                    Round(1024.0f / sy), 0);
}

void MgHud_SlotToWorld(float out[3], int32_t n) {
    constexpr std::uint16_t kEntry113 = 113 << 4;
    // Sine over cosine gives the tangent of the angle, about 9.93 degrees, or roughly 0.175.
    const float t = Math_SinS(kEntry113) / Math_CosS(kEntry113);
    // Maps a position on a 320-pixel-wide screen to -1..1 and then to world units. Slots are 39
    // pixels apart; slot 0 at 46.5 gives -0.709 and ends near -166.
    out[0] = ((46.5f + 39.0f * static_cast<float>(n)) / 320.0f * 2.0f - 1.0f) * t * 1000.0f * 1.3333334f;
    out[1] = t * 1000.0f * 0.45416665f;
    out[2] = 0.0f;
}

void MgUi_DrawNodeTinted(UiNode* node, uint32_t colour) {
    if (node == nullptr || node->type != UI_NODE_IMAGE) {
        return;
    }
    const auto* image = reinterpret_cast<const UiImageNode*>(node);
    std::int32_t origin[2];
    UiNode_GetDrawPos(origin);
    Gfx_CallList(gMgSpriteSetupList);
    // The combine mode has to follow the setup list, which it overrides, and the reset list after
    // the drawing ends the tinted state for later sprites.
    Game::Put(MgDraw::kSetCombine | 0x50D2A1u, 0xFFA7FFFFu);
    Game::Put(MgDraw::kSetEnvColor, colour);
    Image_Draw(node->x + origin[0], node->y + origin[1], Image_Get(image->group, image->index), 0, 0);
    Gfx_CallList(gMgSpriteResetList);
}

void MgIntro_OnPulseNode(int32_t event, UiNode* node) {
    // Five degrees a frame make a pulse of 72 frames. Reducing the count modulo 360 causes no
    // jump, since 360 frames are exactly five turns.
    const float v = (MgDraw::SinDegrees(static_cast<float>(5 * (PulseFrames() % 360))) + 1.0f) * 0.5f * kPulseRange;
    PulseNode(event, node, v, 255, 230, 0);
}

void MgIntro_OnPairPulseNode(int32_t event, UiNode* node) {
    if (node->value == 0) {
        MgIntro_OnPulseNode(event, node);
        return;
    }
    // The sine is subtracted here, so nodes with a nonzero value are brightest when those with
    // value 0 are dimmest.
    const float v = (1.0f - MgDraw::SinDegrees(static_cast<float>(5 * (PulseFrames() % 360)))) * 0.5f * kPulseRange;
    PulseNode(event, node, v, 140, 220, 255);
}

void MgIntro_OnWavePulseNode(int32_t event, UiNode* node) {
    // Taken unsigned, as the console does, before the modulo.
    const std::uint32_t later = static_cast<std::uint32_t>(PulseFrames()) - 4u * static_cast<std::uint32_t>(node->value);
    // Ten degrees a frame give a 36-frame pulse, and each step of the node's value lags by 4
    // frames, or 40 degrees.
    const float v = (MgDraw::SinDegrees(static_cast<float>(10 * (later % 360))) + 1.0f) * 0.5f * kPulseRange;
    PulseNode(event, node, v, 255, 230, 0);
}

int32_t MgIntro_GameOfLayout(uint32_t layout) {
    for (const LayoutGame& e : kLayoutGames) {
        if (e.layout == layout) {
            return e.game;
        }
    }
    return 0;
}

int32_t MgIntro_NameTextIndex(uint32_t layout, int32_t player, const MonRecord* creature) {
    for (const NameText& e : kNameTexts) {
        if (e.layout != layout) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // A species of 0 marks an unused slot. For layout 107 and player 2, species 212 gives
            // 52 + 2 = 54, while an unlisted species gives 44 + 2 = 46.
            if (e.species[i] != 0 && creature != nullptr && creature->species == e.species[i]) {
                return e.speciesBase[i] + player;
            }
        }
        return e.base + player;
    }
    return player;
}

void MgIntro_GetPlayerNames(uint32_t layout, MgIntroScreen* screen, MgSession* session) {
    const std::int32_t game = MgIntro_GameOfLayout(layout);
    for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
        const MgRosterEntry* entry = MgSession_GetCreatureEntry(session, game, k);
        // Cleared before the entry is tested, so a player without a creature has a null name,
        // which the bar drawing skips.
        screen->creatureName[k] = nullptr;
        screen->fromCartridge[k] = 0;
        if (entry == nullptr) {
            continue;
        }
        if (entry->slot != 0) {
            // This points into the roster entry without copying, so the entry must outlive the
            // screen's use of the name.
            screen->creatureName[k] = reinterpret_cast<const char*>(entry->mon.nickname);
            screen->fromCartridge[k] = 1;
        } else {
            screen->creatureName[k] =
                Message_Get(MG_INTRO_MESSAGE_GROUP, MgIntro_NameTextIndex(layout, k, &entry->mon));
        }
    }
}

int32_t MgLib_ReturnOne(void) {
    return 1;
}

} // extern "C"
