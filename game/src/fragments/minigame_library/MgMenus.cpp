// The pause menu and the after-game menu: their pages over the game's layouts, the cursor and its
// wrap, the controllers taken while a menu is in use, the cover fading in, and the item drawing with
// its pulsing highlight that both menus share.

#include "game/fragments/minigame_library/MgMenus.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "MgDrawWords.h"

#include <cstdint>

// Runs two menus on one pattern. Set-up clears a static record, publishes it through a global
// pointer and builds trees whose parts carry item values. Each update reads the buttons, moves the
// cursor, fades the cover in and returns the chosen position. Drawing puts down the cover and then
// walks the tree, whose callbacks compare their part's value with the cursor to highlight an item
// or show a label. Controller flags are saved when a menu takes over and must be restored when it
// answers.
UiImageAnimSequence gMgMenuSequences[MG_MENU_SEQUENCES];
float gMgHighlightTurn;

MgPauseState* gMgPauseState;
MgEndMenuState* gMgEndMenuState;
// One counter serves both menus, so the pulse carries on from wherever the last highlighted item
// left it.
int32_t gMgHighlightCounter;

namespace {

constexpr std::uint16_t kButtonA = 0x8000, kButtonStart = 0x1000, kButtonDown = 0x0400, kButtonUp = 0x0800;
constexpr std::int32_t kEffectCursor = 52993, kEffectConfirm = 52994, kEffectPlayOn = 53000;
constexpr std::uint32_t kPauseItemPrim = 0xFFFFEBFFu, kEndItemPrim = 0xFFFFEBAAu, kItemEnv = 0xAA5A00FFu;
// The highlight's primitive and environment colours at the pulse's start and peak.
constexpr std::uint8_t kPulseStart[2][3] = {{255, 255, 100}, {160, 70, 0}};
constexpr std::uint8_t kPulsePeak[2][3] = {{160, 120, 0}, {70, 40, 0}};

MgPauseState gPauseRecord;
MgEndMenuState gEndMenuRecord;

// The array size accepts four characters and the terminator, so a name of another length does not
// build.
constexpr std::uint32_t Name(const char (&text)[5]) {
    return UI_NAME(text[0], text[1], text[2], text[3]);
}

struct MenuPart {
    std::uint32_t name;
    std::uint64_t value;
    const UiImageAnimSequence* sequence;
};

// Items first, then labels with their blinking sequences; a zero name ends a list.
struct MenuPage {
    MenuPart items[3];
    MenuPart labels[3];
};

// MgPause_Draw picks a tree by variant number, so the page order here, the slots given to
// MgPause_LoadLayout and the variants must agree. Two-item pages leave their third entries zeroed,
// and SetUpPage passes over those.
const MenuPage& PageOf(std::int32_t slot) {
    static const MenuPage kPages[MG_PAUSE_PAGES] = {
        {{{Name("PNC1"), 0, nullptr}, {Name("PNC2"), 1, nullptr}, {Name("PNC3"), 2, nullptr}},
         {{Name("PKM1"), 0, &gMgMenuSequences[MG_MENU_SEQUENCE_A]},
          {Name("PKM4"), 1, &gMgMenuSequences[MG_MENU_SEQUENCE_C]},
          {Name("PKM2"), 2, &gMgMenuSequences[MG_MENU_SEQUENCE_B]}}},
        {{{Name("PNC1"), 0, nullptr}, {Name("PNC2"), 1, nullptr}},
         {{Name("PKM1"), 0, &gMgMenuSequences[MG_MENU_SEQUENCE_A]},
          {Name("PKM2"), 1, &gMgMenuSequences[MG_MENU_SEQUENCE_B]}}},
        {{{Name("PNC1"), 0, nullptr}, {Name("PNC2"), 1, nullptr}},
         {{Name("PKM4"), 0, &gMgMenuSequences[MG_MENU_SEQUENCE_C]},
          {Name("PKM2"), 1, &gMgMenuSequences[MG_MENU_SEQUENCE_B]}}},
    };
    return kPages[slot];
}

const MenuPage& EndMenuPage() {
    static const MenuPage kPage = {
        {{Name("PNC1"), 0, nullptr}, {Name("PNC2"), 1, nullptr}, {Name("PNC3"), 2, nullptr}},
        {{Name("PKM3"), 0, &gMgMenuSequences[MG_MENU_SEQUENCE_A]},
         {Name("PKM4"), 1, &gMgMenuSequences[MG_MENU_SEQUENCE_C]},
         {Name("PKM2"), 2, &gMgMenuSequences[MG_MENU_SEQUENCE_B]}}};
    return kPage;
}

// The value given with each callback is what the event handlers later read from the node to find
// its cursor position.
void SetUpPage(UiNode* tree, const MenuPage& page, UiNodeCallback onItem, UiNodeCallback onLabel) {
    for (const MenuPart& part : page.items) {
        if (part.name != 0) {
            MgUi_SetPartCallback(tree, part.name, onItem, part.value);
        }
    }
    for (const MenuPart& part : page.labels) {
        if (part.name != 0) {
            MgUi_SetPartCallback(tree, part.name, onLabel, part.value);
            MgUi_SetPartAnimation(tree, part.name, part.sequence);
        }
    }
}

// The cursor position a node value of the page stands for, or 0 for none.
std::int32_t PausePosition(std::int32_t variant, std::uint64_t value) {
    if (variant == MG_PAUSE_SINGLE) {
        return value <= 2 ? 2 + static_cast<std::int32_t>(value) : 0;
    }
    if (variant == MG_PAUSE_SERIES || variant == MG_PAUSE_CONFIRM) {
        return value == 0 ? 2 : value == 1 ? 4 : 0;
    }
    return 0;
}

std::int32_t EndMenuPosition(std::uint64_t value) {
    return value <= 2 ? 1 + static_cast<std::int32_t>(value) : 0;
}

void ShowContent(UiNode* node, bool shown) {
    node->flags = static_cast<std::uint16_t>(shown ? node->flags | UI_NODE_SHOWN : node->flags & ~UI_NODE_SHOWN);
}

// The flags are saved before the stick is made to act as a D-pad. A second call without
// GivePadsBack between would save the changed flags over the original ones.
void TakePads(std::uint16_t (&saved)[4]) {
    for (std::int32_t k = 0; k < 4; ++k) {
        saved[k] = gPadStates[k].flags;
        Pad_EnableStickAsDpad(&gPadStates[k]);
    }
}

void GivePadsBack(const std::uint16_t (&saved)[4]) {
    for (std::int32_t k = 0; k < 4; ++k) {
        gPadStates[k].flags = saved[k];
    }
}

// Climbs by 20 and rests at 180: from 0 it takes nine calls, the last going from 160 to 180.
std::uint8_t FadeIn(std::uint8_t alpha) {
    return alpha < 160 ? static_cast<std::uint8_t>(alpha + 20) : 180;
}

// Past either end it lands on the opposite end, however far the overshoot. With limits 2 and 4,
// both 5 and 6 give 2, and 1 gives 4.
std::int32_t Wrap(std::int32_t cursor, std::int32_t first, std::int32_t last) {
    return cursor < first ? last : cursor > last ? first : cursor;
}

// Down counts as 1 and up as -1, so both together cancel out.
std::int32_t Step(std::uint16_t buttons) {
    return ((buttons & kButtonDown) != 0 ? 1 : 0) - ((buttons & kButtonUp) != 0 ? 1 : 0);
}

// Mixes each channel and drops the fraction: 255 and 160 at f 0.5 give 207. f must stay within 0
// to 1 for the result to fit a byte.
std::uint32_t Blend(const std::uint8_t (&start)[3], const std::uint8_t (&peak)[3], float f) {
    std::uint8_t c[3];
    for (std::int32_t i = 0; i < 3; ++i) {
        c[i] = static_cast<std::uint8_t>((1.0f - f) * static_cast<float>(start[i]) + f * static_cast<float>(peak[i]));
    }
    return Game::Rgba(c[0], c[1], c[2], 255);
}

} // namespace

extern "C" {

// ---- Pause menu ---------------------------------------------------------------------------------

void MgPause_Init(MgSession* session) {
    MgPauseState* p = &gPauseRecord;
    // Set before any layout is loaded, because MgPause_LoadLayout writes through this pointer.
    gMgPauseState = p;
    *p = MgPauseState{};
    p->session = session;
    MgInput_Init(&p->input, session);
    // Position 2 is the first item on every page.
    p->cursor = 2;
    if (session->kind == 0) {
        p->variant = MG_PAUSE_SINGLE;
        MgPause_LoadLayout(0, MG_PAUSE_LAYOUT);
    } else if (session->kind == 1) {
        // Both pages are loaded now, since MgPause_Update switches to the confirm page while the
        // menu is open.
        p->variant = MG_PAUSE_SERIES;
        MgPause_LoadLayout(1, MG_PAUSE_SERIES_LAYOUT);
        MgPause_LoadLayout(2, MG_PAUSE_CONFIRM_LAYOUT);
    }
}

void MgPause_LoadLayout(int32_t slot, int32_t layout) {
    MgPauseState* p = gMgPauseState;
    p->layouts[slot] = UiLayout_Get(layout);
    // A layout that is not found leaves the tree null, and MgPause_Draw then shows the cover
    // alone.
    if (p->layouts[slot] == nullptr) {
        return;
    }
    p->trees[slot] = MgUi_BuildTree(p->layouts[slot]);
    UiLayout_Prepare(p->layouts[slot], &p->resources);
    SetUpPage(p->trees[slot], PageOf(slot), MgPause_OnItemEvent, MgPause_OnLabelEvent);
}

int32_t MgPause_Update(void) {
    MgPauseState* p = gMgPauseState;
    const std::uint16_t buttons = MgInput_GetPressed(&p->input, MG_IDLE_NEVER);
    // During a screen fade the menu neither opens nor moves.
    if (Screen_GetFadeState() != 0) {
        return MG_PAUSE_PLAY_ON;
    }
    if (p->session->kind == MG_KIND_DEMO) {
        return MG_PAUSE_CLOSED;
    }
    if ((p->flags & MG_PAUSE_FLAG_OPEN) == 0) {
        if ((buttons & kButtonStart) == 0) {
            return MG_PAUSE_CLOSED;
        }
        MgPause_SavePadFlags();
        p->flags |= MG_PAUSE_FLAG_OPEN;
        // The last use may have ended on the confirm page, so the variant is set again from the
        // session kind, whose values 0 and 1 serve directly as variants.
        if (p->session->kind <= 1) {
            p->variant = p->session->kind;
        }
        Sound_ResetEffects();
        // Returning here keeps the Start press that opened the menu from also confirming its first
        // item.
        return MG_PAUSE_OPEN;
    }
    const std::int32_t d = Step(buttons);
    // Two-item pages move by 2 to skip position 3. Down from 4 gives 6, which wraps to 2; up from
    // 2 gives 0, which wraps to 4.
    p->cursor = Wrap(p->cursor + (p->variant == MG_PAUSE_SINGLE ? d : 2 * d), 2, 4);
    if ((buttons & (kButtonDown | kButtonUp)) != 0) {
        Sound_PlayEffect(kEffectCursor);
    }
    p->alpha = FadeIn(p->alpha);
    if ((buttons & (kButtonA | kButtonStart)) == 0) {
        return MG_PAUSE_OPEN;
    }
    // The last item of the series page asks for confirmation instead of answering. The cursor
    // returns to 2, so pressing again at once resumes play rather than leaving.
    if (p->variant == MG_PAUSE_SERIES && p->cursor == 4) {
        p->variant = MG_PAUSE_CONFIRM;
        p->cursor = 2;
        Sound_ResetEffects();
        return MG_PAUSE_OPEN;
    }
    MgPause_RestorePadFlags();
    const std::int32_t result = p->cursor;
    // Position 2 alone closes the menu. After 3 or 4 the open flag and the cover stay, so the menu
    // can still be drawn while the mode leaves. The cursor is also already at 2 for the next
    // opening.
    if (result == 2) {
        p->flags = static_cast<std::uint8_t>(p->flags & ~MG_PAUSE_FLAG_OPEN);
        p->alpha = 0;
    }
    Sound_UnmuteMusic();
    MgPause_PlayConfirmSound();
    return result;
}

// A menu that was not set up counts as closed, so this can be asked before MgPause_Init.
int32_t MgPause_IsOpen(void) {
    return gMgPauseState != nullptr && (gMgPauseState->flags & MG_PAUSE_FLAG_OPEN) != 0 ? 1 : 0;
}

void MgPause_Draw(void) {
    const MgPauseState* p = gMgPauseState;
    if (p == nullptr || (p->flags & MG_PAUSE_FLAG_OPEN) == 0) {
        return;
    }
    MgHud_DrawScreenCover(p->alpha);
    if (p->variant >= 0 && p->variant < MG_PAUSE_PAGES && p->trees[p->variant] != nullptr) {
        UiNode_Draw(p->trees[p->variant]);
    }
}

// Highlighting replaces both colours passed in. A null node or one that is not an image draws
// nothing, though the counter still moves if highlighted.
void MgPause_DrawItem(UiNode* node, uint32_t prim, uint32_t env, int32_t highlighted) {
    std::int32_t origin[2];
    UiNode_GetDrawPos(origin);
    Gfx_CallList(gMgSpriteSetupList);
    Game::Put(MgDraw::kSetCombine | 0x30FE61u, 0x55FEF379u);
    if (highlighted != 0) {
        // The counter takes every value from 0 to MG_HIGHLIGHT_PERIOD inclusive. It moves per
        // highlighted draw, so drawing two highlighted items in a frame would double the pulse's
        // speed.
        gMgHighlightCounter = gMgHighlightCounter < MG_HIGHLIGHT_PERIOD ? gMgHighlightCounter + 1 : 0;
        const float turn = static_cast<float>(gMgHighlightCounter) / MG_HIGHLIGHT_PERIOD * gMgHighlightTurn;
        // Cosine 1 gives 0, the start colours, and cosine -1 gives 1, the peak. The cast through a
        // signed integer lets the angle wrap at 65536. While gMgHighlightTurn is 0 the colours
        // stay at the start.
        const float f = (1.0f - Math_CosS(static_cast<std::uint16_t>(static_cast<std::int32_t>(turn)))) / 2.0f;
        prim = Blend(kPulseStart[0], kPulsePeak[0], f);
        env = Blend(kPulseStart[1], kPulsePeak[1], f);
    }
    Game::Put(MgDraw::kSetPrimColor, prim);
    Game::Put(MgDraw::kSetEnvColor, env);
    if (node != nullptr && node->type == UI_NODE_IMAGE) {
        const auto* image = reinterpret_cast<const UiImageNode*>(node);
        Image_Draw(node->x + origin[0], node->y + origin[1], Image_Get(image->group, image->index), 0, 0);
    }
    Gfx_CallList(gMgSpriteResetList);
}

void MgPause_SavePadFlags(void) {
    TakePads(gMgPauseState->savedPadFlags);
}

void MgPause_RestorePadFlags(void) {
    GivePadsBack(gMgPauseState->savedPadFlags);
}

// Chooses the sound from the cursor, so it must run before anything moves it.
void MgPause_PlayConfirmSound(void) {
    Sound_PlayEffect(gMgPauseState->cursor == 2 ? kEffectPlayOn : kEffectConfirm);
}

void MgPause_OnItemEvent(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        // The node's own content is hidden once bound, because the draw event paints the image
        // through MgPause_DrawItem in the menu's colours.
        ShowContent(node, false);
    } else if (event == UI_EVENT_DRAW && gMgPauseState != nullptr) {
        const MgPauseState* p = gMgPauseState;
        const std::int32_t at = PausePosition(p->variant, node->value);
        MgPause_DrawItem(node, kPauseItemPrim, kItemEnv, at != 0 && at == p->cursor ? 1 : 0);
    }
}

void MgPause_OnLabelEvent(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        ShowContent(node, false);
    } else if (event == UI_EVENT_DRAW && gMgPauseState != nullptr) {
        const std::int32_t at = PausePosition(gMgPauseState->variant, node->value);
        // A value with no position on this page leaves the label as it was. Otherwise the label
        // shows just while the cursor is on its item.
        if (at != 0) {
            ShowContent(node, at == gMgPauseState->cursor);
        }
    }
}

// ---- After-game menu ----------------------------------------------------------------------------

void MgEndMenu_Init(MgSession* session) {
    MgEndMenuState* m = &gEndMenuRecord;
    gMgEndMenuState = m;
    *m = MgEndMenuState{};
    m->cursor = 1;
    // Taking the controllers is put off to the first update, so setting up the menu early does not
    // disturb play.
    m->flags = MG_END_MENU_ARMED;
    MgInput_Init(&m->input, session);
    m->layout = UiLayout_Get(MG_END_MENU_LAYOUT);
    // Without a layout the cursor and answers still work, and the cover alone is drawn.
    if (m->layout == nullptr) {
        return;
    }
    m->tree = MgUi_BuildTree(m->layout);
    UiLayout_Prepare(m->layout, &m->resources);
    SetUpPage(m->tree, EndMenuPage(), MgEndMenu_OnItemEvent, MgEndMenu_OnLabelEvent);
}

int32_t MgEndMenu_Update(void) {
    MgEndMenuState* m = gMgEndMenuState;
    // Passes two seconds' worth of frames as the idle limit, where the pause menu passes
    // MG_IDLE_NEVER.
    const std::uint16_t buttons = MgInput_GetPressed(&m->input, 2 * Video_GetFramesPerSecond());
    // Runs on the first update of each armed use: takes the controllers, places the cursor and
    // restarts the fade. With no human players the cursor starts on 2 instead of 1.
    if ((m->flags & MG_END_MENU_ARMED) != 0) {
        m->flags &= ~MG_END_MENU_ARMED;
        TakePads(m->savedPadFlags);
        m->cursor = m->input.session->humans == 0 ? 2 : 1;
        m->alpha = 0;
    }
    std::int32_t result = 0;
    if ((buttons & kButtonA) != 0) {
        result = m->cursor;
        // Answer 1 arms the menu again, so its next use starts afresh and takes the controllers
        // back. Answers 2 and 3 do not.
        if (m->cursor == 1) {
            m->flags |= MG_END_MENU_ARMED;
        }
        GivePadsBack(m->savedPadFlags);
        Sound_PlayEffect(kEffectConfirm);
    } else {
        m->cursor = Wrap(m->cursor + Step(buttons), 1, 3);
        if ((buttons & (kButtonDown | kButtonUp)) != 0) {
            Sound_PlayEffect(kEffectCursor);
        }
    }
    m->alpha = FadeIn(m->alpha);
    return result;
}

// Reads the record directly, so MgEndMenu_Init must have run.
void MgEndMenu_Draw(void) {
    const MgEndMenuState* m = gMgEndMenuState;
    MgHud_DrawScreenCover(m->alpha);
    if (m->tree != nullptr) {
        UiNode_Draw(m->tree);
    }
}

void MgEndMenu_ResetFade(void) {
    gMgEndMenuState->alpha = 0;
}

void MgEndMenu_OnItemEvent(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        ShowContent(node, false);
    } else if (event == UI_EVENT_DRAW && gMgEndMenuState != nullptr) {
        const std::int32_t at = EndMenuPosition(node->value);
        MgPause_DrawItem(node, kEndItemPrim, kItemEnv, at != 0 && at == gMgEndMenuState->cursor ? 1 : 0);
    }
}

// A value outside 0 to 2 maps to 0, which the cursor cannot reach, so such a label stays hidden.
void MgEndMenu_OnLabelEvent(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        ShowContent(node, false);
    } else if (event == UI_EVENT_DRAW && gMgEndMenuState != nullptr) {
        ShowContent(node, EndMenuPosition(node->value) == gMgEndMenuState->cursor);
    }
}

} // extern "C"
