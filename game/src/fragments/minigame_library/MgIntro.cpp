// The mini-game opening screen: its set-up over the game's layout, the answer to Start and B, and
// its drawing (the tree, the frame, the model and the four player bars); and the operations on
// named UI parts, the stretch pairs among them.

#include "game/fragments/minigame_library/MgIntro.h"

#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include "../../core/BigEndian.h"
#include "MgDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Builds and runs the screen shown before a mini-game, and edits UI trees by part name. Set-up
// reads the saved settings, builds the tree and model from heap arenas, and then attaches colours,
// animations and callbacks to the named parts. Each draw advances the frame counter that drives
// the pulses, then draws the tree, frame, model and player bars in that order. Stretched pictures
// work in pairs: an end part records where it is, and the start part draws itself across the
// distance. The part helpers accept a missing tree or part and do nothing.
MgColourPair gMgIntroTitleColours[MG_GAME_COUNT];
// The first index is 0 for the WD1 pair and 1 for the WD2 pair, the second is the game number.
MgColourPair gMgIntroStretchColours[2][MG_GAME_COUNT];
UiImageAnimSequence gMgIntroScripts[MG_INTRO_SCRIPTS];
uint32_t gMgIntroModelList;

// Set at set-up and again on every draw, because the pulse callbacks have no other way to reach
// the screen's frame counter.
MgIntroScreen* MgIntroScreenCurrent;

namespace {

// The array reference takes exactly four characters plus the terminator, so a name of any other
// length does not compile.
constexpr std::uint32_t Name(const char (&text)[5]) {
    return UI_NAME(text[0], text[1], text[2], text[3]);
}

constexpr std::uint32_t kPlayerColours[MG_PLAYERS] = {0x2F2FC3FFu, 0x2D7908FFu, 0xD11C1CFFu, 0xDD8200FFu};
constexpr std::uint32_t kPlayerColourB = 0x000000FFu;
constexpr std::uint32_t kSpriteCombine0 = 0xFC30FE61u, kSpriteCombine1 = 0x55FEF379u;
constexpr std::uint32_t kMarkCombine0 = 0xFCFFD3FFu, kMarkCombine1 = 0xFFA4FE7Fu;
constexpr std::int32_t kSettingsBank = 3;
// Vertical distance between the players' bars, shared by the bars, marks, badges and names so that
// they stay aligned.
constexpr std::int32_t kBarStep = 14;

struct ButtonPart {
    std::uint32_t name;
    MgIntroScript script;
};
struct LayoutButtons {
    std::int32_t layout;
    // Rows with fewer than three parts leave the rest zeroed, and a name of 0 marks such an unused
    // place.
    ButtonPart parts[3];
};
// The controller-button pictures of each layout; unlisted layouts take the first row's.
const LayoutButtons kLayoutButtons[] = {
    {97, {{Name("A_M1"), MG_SCRIPT_A_M1_97}, {Name("T_M1"), MG_SCRIPT_T_M1}}},
    {100, {{Name("A_M4"), MG_SCRIPT_A_M4}, {Name("J_M3"), MG_SCRIPT_J_M3}}},
    {103, {{Name("A_M5"), MG_SCRIPT_A_M5}}},
    {105, {{Name("A_M2"), MG_SCRIPT_A_M2}}},
    {106, {{Name("A_M3"), MG_SCRIPT_A_M3}, {Name("B_M1"), MG_SCRIPT_B_M1}, {Name("J_M2"), MG_SCRIPT_J_M2}}},
    {107, {{Name("A_M2"), MG_SCRIPT_A_M2}}},
    {108, {{Name("T_M3"), MG_SCRIPT_T_M3}}},
    {109, {{Name("A_M2"), MG_SCRIPT_A_M2}, {Name("T_M2"), MG_SCRIPT_T_M2}}},
    {110, {{Name("L_M1"), MG_SCRIPT_L_M1}, {Name("R_M1"), MG_SCRIPT_R_M1}}},
    {111, {{Name("T_M4"), MG_SCRIPT_T_M4}}},
    {153, {{Name("A_M2"), MG_SCRIPT_A_M2}, {Name("T_M1"), MG_SCRIPT_T_M1}}},
    {154, {{Name("A_M3"), MG_SCRIPT_A_M3}, {Name("J_M1"), MG_SCRIPT_J_M1}}},
};
// Kept apart from the table above because layout 97 uses a different script for the same A_M1
// part.
const ButtonPart kUnlistedButtons[] = {{Name("A_M1"), MG_SCRIPT_A_M1}, {Name("T_M1"), MG_SCRIPT_T_M1}};

void SetButtonPictures(UiNode* tree, std::int32_t layout) {
    for (const LayoutButtons& e : kLayoutButtons) {
        if (e.layout == layout) {
            for (const ButtonPart& part : e.parts) {
                if (part.name != 0) {
                    MgUi_SetPartAnimation(tree, part.name, &gMgIntroScripts[part.script]);
                }
            }
            // Returning here keeps a listed layout from also getting the default pictures below.
            return;
        }
    }
    for (const ButtonPart& part : kUnlistedButtons) {
        MgUi_SetPartAnimation(tree, part.name, &gMgIntroScripts[part.script]);
    }
}

// The parts of named numbered series, "EVP1".."EVP8" and the like.
std::uint32_t Numbered(const char (&prefix)[4], std::int32_t n) {
    // The number becomes a single character, so only 0 to 9 produce a digit.
    return UI_NAME(prefix[0], prefix[1], prefix[2], '0' + n);
}

template <typename F>
std::uint64_t Code(F* f) {
    // Node callbacks are stored as plain integers, so the function's address is widened to 64
    // bits.
    return reinterpret_cast<std::uintptr_t>(f);
}

void SetCallbacksAndBadges(UiNode* tree, std::int32_t layout, const std::uint8_t* settings) {
    switch (layout) {
    case 105:
        for (std::int32_t n = 1; n <= 8; ++n) {
            // The eighth part gets the value 1, which makes it pulse against the other seven and
            // in the second colour.
            MgUi_SetPartCallback(tree, Numbered("EVP", n), MgIntro_OnPairPulseNode, n == 8 ? 1 : 0);
        }
        break;
    case 111:
        for (std::int32_t n = 1; n <= 9; ++n) {
            MgUi_SetPartCallback(tree, Numbered("DBP", n), MgIntro_OnPulseNode, 0);
        }
        // The settings' first byte holds the mode's unlock bits.
        if ((settings[0] & 1) != 0) {
            MgUi_SetPartPicture(tree, Name("QXA_"), 0);
        }
        if ((settings[0] & 2) != 0) {
            MgUi_SetPartPicture(tree, Name("PRYS"), 4);
        }
        break;
    case 154:
        for (std::int32_t n = 1; n <= 4; ++n) {
            // The values 0 to 3 make each part run four frames behind the one before it, so the
            // pulse travels along the row.
            MgUi_SetPartCallback(tree, Numbered("OTP", n), MgIntro_OnWavePulseNode, static_cast<std::uint64_t>(n - 1));
        }
        break;
    default: break;
    }
}

UiImageNode* ImagePart(UiNode* node) {
    // The type has to be checked before the cast, since only image nodes have the fields behind
    // it. Callers rely on null for both a missing node and another type.
    return node != nullptr && node->type == UI_NODE_IMAGE ? reinterpret_cast<UiImageNode*>(node) : nullptr;
}

void PutSpriteMode(std::uint32_t combine0, std::uint32_t combine1) {
    // The mode list goes first and the caller's combine words after it, so that they are the ones
    // in force for the next drawing.
    Gfx_CallList(gMgSpriteModeList);
    Game::Put(combine0, combine1);
}

// The picture at (x, y) at its own size, from the texture just loaded.
void DrawLoaded(const ImageRecord* image, std::int32_t x, std::int32_t y) {
    if (image != nullptr) {
        Gfx_DrawTexRect(x, y, image->width, image->height, 0, 0, 1024, 1024, 0);
    }
}

const ImageRecord* LoadPicture(std::int32_t group, std::int32_t entry) {
    const ImageRecord* image = Image_Get(group, entry);
    if (image != nullptr) {
        // The texture is loaded only for a picture that was found. A null result leaves the
        // previous texture in place, so callers must test it before drawing.
        Image_LoadTexture(image);
    }
    return image;
}

std::uint8_t Alpha(float value) {
    // Clamping lets callers pass waves that go beyond 0 to 1; 1.5 simply gives 255.
    return static_cast<std::uint8_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

// An outline one pixel wide from (x0, y0) to (x1, y1), corners included.
void PutOutline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Both ends of a fill are included, so equal coordinates give a line one pixel thick.
    Game::PutFillRect(x0, y0, x1, y0);
    Game::PutFillRect(x0, y1, x1, y1);
    Game::PutFillRect(x0, y0, x0, y1);
    Game::PutFillRect(x1, y0, x1, y1);
}

void DrawFrame() {
    Gfx_CallList(gMgFillModeList);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(MgDraw::kSetFillColor, 0x00010001u);
    PutOutline(21, 15, 298, 222);
    // The pipe sync lets the first outline finish before the fill colour changes; the second
    // outline lies one pixel inside it.
    Game::Put(Game::kPipeSync, 0);
    Game::Put(MgDraw::kSetFillColor, 0x9CE79CE7u);
    PutOutline(22, 16, 297, 221);
}

void DrawPlayerBars(const MgIntroScreen* screen) {
    // The wave runs from -0.5 to 1.5 over 72 frames. Once clamped as an alpha, it rests at full
    // for about a third of that time and at zero for another third.
    const float glow = MgDraw::SinDegrees(static_cast<float>(5 * (screen->frames % 360))) + 0.5f;
    PutSpriteMode(kSpriteCombine0, kSpriteCombine1);
    Game::Put(MgDraw::kSetEnvColor, 0x000000FFu);
    // One load serves all four bars, as only the primitive colour changes between them.
    LoadPicture(MG_INTRO_BAR_GROUP, 0);
    for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
        // The bars start at rows 39, 53, 67 and 81.
        const std::int32_t y = 39 + kBarStep * k;
        Game::Put(MgDraw::kSetPrimColor, kPlayerColours[k]);
        Gfx_DrawTexRect(187, y, 98, 12, 0, 0, 1024, 1024, 0);
        // The right end: texel column 7 backwards.
        Gfx_DrawTexRect(285, y, 8, 12, 7 * 32, 0, -1024, 1024, 0);
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kMarkCombine0, kMarkCombine1);
    // The colour word holds nothing but the alpha in its lowest byte, so the colour channels are
    // zero.
    Game::Put(MgDraw::kSetEnvColor, Alpha(glow));
    const ImageRecord* mark = LoadPicture(MG_INTRO_MARK_GROUP, 0);
    for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
        // Only a creature with a nonzero roster slot gets the mark; default creatures keep a
        // steady badge instead.
        if (screen->fromCartridge[k] != 0) {
            DrawLoaded(mark, 192, 40 + kBarStep * k);
        }
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kMarkCombine0, kMarkCombine1);
    for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
        // The badge fades opposite to the mark drawn in the same place, so the two take turns.
        // With glow at 1.5, the mark has alpha 255 and the badge 0. Other players' badges stay at
        // 255.
        Game::Put(MgDraw::kSetEnvColor, screen->fromCartridge[k] != 0 ? Alpha(1.0f - glow) : 255u);
        // Entry 1 is the computer's badge.
        const std::int32_t badge = (screen->playerMask & (1u << k)) != 0 ? 2 + k : 1;
        // Human players 0 to 3 use entries 2 to 5. The picture differs from player to player, so
        // it is loaded inside the loop, unlike the mark.
        DrawLoaded(LoadPicture(MG_INTRO_BAR_GROUP, badge), 189, 41 + kBarStep * k);
    }
    Text_Begin();
    Text_SetFont(1, 0);
    for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
        const char* name = screen->creatureName[k];
        if (name == nullptr) {
            continue;
        }
        // A nickname comes from the user's handheld save and need not end inside its field.
        char nickname[sizeof(MonRecord{}.nickname) + 1] = {};
        if (screen->fromCartridge[k] != 0) {
            // One byte less than the buffer is copied, which leaves its zeroed last byte as the
            // terminator. Message texts skip the copy, because they need not be as long as the
            // nickname field.
            std::memcpy(nickname, name, sizeof nickname - 1);
            name = nickname;
        }
        const std::int32_t y = 40 + kBarStep * k;
        // The translucent black copy is drawn first and one pixel to the right, so that it lies
        // under the white name as a shadow.
        Text_SetColor(0, 0, 0, 170);
        Text_DrawAligned(249, y, 1, name);
        Text_SetColor(255, 255, 255, 255);
        Text_DrawAligned(248, y, 1, name);
    }
    Text_End();
}

// Where the part is drawn: its offset from the tree's current draw position.
void RecordDrawPos(UiNode* node, MgStretchRecord* record) {
    std::int32_t origin[2];
    UiNode_GetDrawPos(origin);
    record->x = static_cast<std::int16_t>(node->x + origin[0]);
    record->y = static_cast<std::int16_t>(node->y + origin[1]);
}

void OnStretchEnd(std::int32_t event, UiNode* node) {
    // The node's value carries the record's address, put there by MgUi_LinkStretchParts.
    auto* record = reinterpret_cast<MgStretchRecord*>(static_cast<std::uintptr_t>(node->value));
    if (event == UI_EVENT_BOUND) {
        // The end part is only a position marker: its picture is hidden, but its draw event still
        // records where it stands.
        node->flags = static_cast<std::uint16_t>(node->flags & ~UI_NODE_SHOWN);
    } else if (event == UI_EVENT_DRAW && record != nullptr) {
        RecordDrawPos(node, record);
    }
}

void OnStretchStart(std::int32_t event, UiNode* node) {
    auto* record = reinterpret_cast<MgStretchRecord*>(static_cast<std::uintptr_t>(node->value));
    UiImageNode* image = ImagePart(node);
    // A start part is left shown when bound and reacts to the draw event alone. All the pointers
    // it needs are checked here once.
    if (event != UI_EVENT_DRAW || record == nullptr || record->end == nullptr || image == nullptr) {
        return;
    }
    RecordDrawPos(node, record);
    PutSpriteMode(kSpriteCombine0, kSpriteCombine1);
    // The colours are stored big-endian in the node, as MgUi_SetNodeColours writes them, so they
    // must be read back the same way.
    Game::Put(MgDraw::kSetPrimColor, Game::ReadBe32(image->prim));
    Game::Put(MgDraw::kSetEnvColor, Game::ReadBe32(image->env));
    const ImageRecord* picture = LoadPicture(image->group, image->index);
    if (picture == nullptr) {
        return;
    }
    // This is the position the end's own callback last stored, so it belongs to the current frame
    // only if the end has been drawn before the start.
    const MgStretchRecord& end = *record->end;
    // Direction 1 stretches downwards and any other value sideways. With a start at row 60 and an
    // end at row 100, direction 1 gives a height of 40 and keeps the picture's own width.
    const std::int32_t w = record->direction == 1 ? picture->width : end.x - record->x;
    const std::int32_t h = record->direction == 1 ? end.y - record->y : picture->height;
    Gfx_DrawTexRect(record->x, record->y, w, h, 0, 0, 1024, 1024, 0);
}

} // namespace

extern "C" {

// ---- The opening screen -------------------------------------------------------------------------

void MgIntro_Init(int32_t layoutNumber, MgIntroScreen* screen, MgSession* session) {
    // The bank must be loaded before the settings block is read from it.
    Save_EnsureBankLoaded(kSettingsBank);
    // Zeroed first, so that no unlock bit is set by chance.
    std::uint8_t settings[SAVE_SETTINGS_BLOCK_SIZE] = {};
    Save_GetSettingsBlock(settings);
    MgIntroScreenCurrent = screen;
    // A record used before must not keep a tree or names from a heap that is gone.
    screen->tree = nullptr;
    screen->model = nullptr;
    screen->textFlags = 0;
    screen->playerMask = 0;
    for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
        screen->creatureName[k] = nullptr;
        screen->fromCartridge[k] = 0;
    }
    screen->frames = 0;
    MgInput_Init(&screen->input, session);
    Message_LoadGroup(MG_INTRO_MESSAGE_GROUP);
    // The shared group's objects lived on the last game's heap: it starts empty even when there is
    // no layout to build.
    MgObj_InitSharedGroup();
    screen->layout = UiLayout_Get(layoutNumber);
    // Without a layout the screen stays usable: tree, model and names are null and the player mask
    // is 0, so drawing skips what is missing and shows the computer's badge for all four players.
    if (screen->layout == nullptr) {
        return;
    }
    // The arena takes all free heap, because the size of the model and tree is not known
    // beforehand, and then gives back the rest. If it cannot be created, both stay null and the
    // part helpers below do nothing.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        screen->model = Geo_Build(arena, gMgIntroModelList);
        screen->tree = UiNode_BuildTree(arena, screen->layout);
        Arena_ShrinkToFit(arena);
    }
    UiLayout_Prepare(screen->layout, &screen->textFlags);
    Image_LoadGroup(MG_INTRO_BAR_GROUP);
    Image_LoadGroup(MG_INTRO_MARK_GROUP);
    // Two font bits are added to whatever the layout asked for. MgEntry_PrepareScreens reads the
    // result afterwards to load the text.
    screen->textFlags |= 3;

    UiNode* tree = screen->tree;
    // A layout outside the table yields 0, so the colour tables are then read at entry 0.
    const std::int32_t game = MgIntro_GameOfLayout(static_cast<std::uint32_t>(layoutNumber));
    MgUi_SetPartColours(tree, Name("TL1C"), gMgIntroTitleColours[game].a, gMgIntroTitleColours[game].b);
    for (std::int32_t k = 0; k < MG_PLAYERS; ++k) {
        // The names run from ZT1C to ZT4C, one for each player, in the same colours as the bars.
        MgUi_SetPartColours(tree, UI_NAME('Z', 'T', '1' + k, 'C'), kPlayerColours[k], kPlayerColourB);
    }
    // Linking and the animations below allocate small records, so they must come after the arena
    // has been shrunk; until then it holds the free heap.
    MgUi_LinkStretchParts(tree, 1, Name("WD1A"), Name("WD1B"), gMgIntroStretchColours[0][game].a,
                          gMgIntroStretchColours[0][game].b);
    MgUi_LinkStretchParts(tree, 1, Name("WD2A"), Name("WD2B"), gMgIntroStretchColours[1][game].a,
                          gMgIntroStretchColours[1][game].b);
    MgUi_SetPartAnimation(tree, Name("S_M1"), &gMgIntroScripts[MG_SCRIPT_S_M1]);
    SetButtonPictures(tree, layoutNumber);
    SetCallbacksAndBadges(tree, layoutNumber, settings);
    // A copy taken at set-up: the badges do not follow later changes to the session's mask, though
    // the input code does.
    screen->playerMask = session->humans;
    MgIntro_GetPlayerNames(static_cast<std::uint32_t>(layoutNumber), screen, session);
}

int32_t MgIntro_Update(MgIntroScreen* screen) {
    // The limit is two seconds' worth of calls, 120 at 60 frames a second. With no human players,
    // every button is then reported, and the Start test below succeeds.
    const std::uint16_t buttons = MgInput_GetPressed(&screen->input, 2 * Video_GetFramesPerSecond());
    if ((buttons & 0x1000) != 0) {
        return MG_INTRO_START;
    }
    // B counts only in a session of kind 0. Start is tested first, so it wins when both are
    // pressed.
    if ((buttons & 0x4000) != 0 && screen->input.session->kind == 0) {
        return MG_INTRO_BACK;
    }
    return MG_INTRO_WAIT;
}

void MgIntro_Draw(MgIntroScreen* screen) {
    // Set again here because another screen may have been initialised since, and the callbacks run
    // by the tree below read it.
    MgIntroScreenCurrent = screen;
    // Raised before the tree is drawn, so that the nodes and the bars use the same count within a
    // frame.
    screen->frames += 1;
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (screen->tree != nullptr) {
        UiNode_Draw(screen->tree);
    }
    DrawFrame();
    if (screen->model != nullptr) {
        Obj_DrawTree(screen->model);
    }
    DrawPlayerBars(screen);
}

// ---- Named parts --------------------------------------------------------------------------------

void MgUi_SetNodeColours(UiNode* node, uint32_t a, uint32_t b) {
    // A null node or one that is not an image is ignored, so callers can pass on the result of a
    // failed search. For an image, only the low four bits of the combine byte change.
    UiImageNode* image = ImagePart(node);
    if (image == nullptr) {
        return;
    }
    // Colour mode 2: the picture in the primitive and environment colours.
    image->combine = static_cast<std::uint8_t>((image->combine & 0xF0) | 2);
    Game::WriteBe32(image->prim, a);
    Game::WriteBe32(image->env, b);
}

UiNode* MgUi_SetPartColours(UiNode* tree, uint32_t name, uint32_t a, uint32_t b) {
    UiNode* node = tree != nullptr ? UiNode_FindByName(tree, name) : nullptr;
    MgUi_SetNodeColours(node, a, b);
    // The node is returned even when it is not an image and was left unchanged; null means that it
    // was not found.
    return node;
}

void MgUi_SetPartPicture(UiNode* tree, uint32_t name, int32_t entry) {
    if (UiImageNode* image = ImagePart(tree != nullptr ? UiNode_FindByName(tree, name) : nullptr)) {
        image->index = static_cast<std::uint16_t>(entry);
    }
}

void MgUi_SetPartAnimation(UiNode* tree, uint32_t name, const UiImageAnimSequence* script) {
    UiNode* node = tree != nullptr ? UiNode_FindByName(tree, name) : nullptr;
    // Checked before the allocation, so a missing or unsuitable part costs no heap.
    if (ImagePart(node) == nullptr) {
        return;
    }
    auto* state = static_cast<UiImageAnim*>(MgUi_AllocSmallRecord());
    if (state == nullptr) {
        return;
    }
    // The state has to be attached before the script is set, as the animation runs in that record.
    UiNode_AttachImageAnim(node, state);
    UiNode_SetImageAnim(node, script);
}

void MgUi_SetPartCallback(UiNode* tree, uint32_t name, UiNodeCallback callback, uint64_t argument) {
    if (UiNode* node = tree != nullptr ? UiNode_FindByName(tree, name) : nullptr) {
        UiNode_SetCallback(node, Code(callback), argument);
    }
}

void MgUi_LinkStretchParts(UiNode* tree, int32_t direction, uint32_t start, uint32_t end, uint32_t a, uint32_t b) {
    UiNode* first = tree != nullptr ? UiNode_FindByName(tree, start) : nullptr;
    UiNode* last = tree != nullptr ? UiNode_FindByName(tree, end) : nullptr;
    // Both parts are needed, since neither does anything useful alone.
    if (first == nullptr || last == nullptr) {
        return;
    }
    auto* startRecord = static_cast<MgStretchRecord*>(MgUi_AllocSmallRecord());
    auto* endRecord = static_cast<MgStretchRecord*>(MgUi_AllocSmallRecord());
    if (startRecord == nullptr || endRecord == nullptr) {
        return;
    }
    *endRecord = MgStretchRecord{direction, 0, 0, nullptr};
    *startRecord = MgStretchRecord{direction, 0, 0, endRecord};
    // Reached only once both parts and both records exist, so a failed link leaves the nodes with
    // their colours and callbacks untouched.
    MgUi_SetNodeColours(first, a, b);
    UiNode_SetCallback(last, Code(&OnStretchEnd), Game::PointerWord(endRecord));
    // The start's record points to the end's, and the nodes hold both addresses, so the records
    // must live as long as the tree is drawn.
    UiNode_SetCallback(first, Code(&OnStretchStart), Game::PointerWord(startRecord));
}

UiNode* MgUi_BuildTree(const void* layout) {
    // A null layout is caught before the arena is made. The tree lives in that arena, so it lasts
    // only as long as the heap memory around it.
    Arena* arena = layout != nullptr ? Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0) : nullptr;
    if (arena == nullptr) {
        return nullptr;
    }
    UiNode* tree = UiNode_BuildTree(arena, layout);
    Arena_ShrinkToFit(arena);
    return tree;
}

SceneNode* MgScene_BuildList(uint32_t list) {
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    if (arena == nullptr) {
        return nullptr;
    }
    SceneNode* root = Geo_Build(arena, list);
    // Shrinking returns the unused part of the heap; without it, the next arena would find no
    // room.
    Arena_ShrinkToFit(arena);
    return root;
}

void* MgUi_AllocSmallRecord(void) {
    // Each record gets an arena of its own, which briefly holds all free heap. No other arena may
    // be left unshrunk when this is called.
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    if (arena == nullptr) {
        return nullptr;
    }
    // Aligned for the host pointers the records hold.
    void* record = Arena_Alloc(arena, 16, 8);
    // Records are limited to the 16 bytes allocated above, and a type stored here must not grow
    // beyond that.
    Arena_ShrinkToFit(arena);
    return record;
}

} // extern "C"
