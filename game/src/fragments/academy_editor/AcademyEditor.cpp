// The academy progress flag editor: its frame, the record's patterns and flags, the input that
// steps them, the camera over the two creatures, and its drawing.

#include "game/fragments/academy_editor/AcademyEditor.h"

#include "game/core/Debug.h"
#include "game/core/EffectPhases.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Runs a debug screen that steps academy progress in the save record by hand. AcademyEditor_Main
// clears the shared state, opens the tool, lets SetUp read the record and build the scene, then
// loops: read the pads, draw, and let Step pick the next state until the fade-out is complete.
// Edits reach the record as soon as A is pressed, and the bank is written after the loop. Medal
// bits are derived from the class results, so results have to be stored before
// Academy_UpdateMedals runs.
AcademyEditorState gAcademyEditor;
int32_t gAcademyEditorSpecies[2];
uint16_t gAcademyEditorStartRow;
int16_t gAcademyEditorTextX;
int16_t gAcademyEditorTextY;

namespace {

constexpr DebugToolFrame kFrame = {
    GAME_TAG('M', 'D', 'L', 'V'), 0x10000, 0, 1, 3, 1, 3, 9, {}, {153}, 3, 1, -1};
// Used both for the mask the save is opened with, 1 << 3 = 8, and for the write at the end, so the
// two stay in step.
constexpr std::int32_t kBank = 3;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::int32_t kPictureGroup = 153;
constexpr std::int32_t kPictureEntry = 2;
constexpr std::int32_t kInlineSlots = 2;
// Species_LoadModelData gets no size along with the buffer, so this has to cover the largest data
// it writes.
constexpr std::int32_t kModelDataBytes = 3200;
constexpr std::int16_t kAngleLimit = 16128;

// Per battle set: its first score, its number of battles, and the class result a full set gives.
struct BattleSet {
    std::int32_t firstScore;
    std::int32_t count;
};
// The ranges lie end to end: scores 0 to 6, 7 to 11 and 12 to 15. A count has to leave one bit
// spare in the 16-bit pattern for the overflow test in StepBattles.
constexpr BattleSet kSets[3] = {{0, 7}, {7, 5}, {12, 4}};

SceneObject sCreatures[2];
std::uint8_t sModelData[2][kModelDataBytes];
InlineImageSlot sInlineSlots[kInlineSlots];

// (0,0,0) -> (1,0,0) -> (1,1,0) -> (1,1,1) -> (0,0,0); anything else starts again from none.
void StepTriple(std::uint8_t* v) {
    const std::int32_t n = v[0] + v[1] + v[2];
    // In order means that the ones come first and nothing exceeds 1. (1,1,0) is in order with n =
    // 2, so three ones follow; (0,1,0) is not, so all three become 0.
    const bool inOrder = v[0] <= 1 && v[1] <= v[0] && v[2] <= v[1];
    const std::int32_t next = inOrder && n < 3 ? n + 1 : 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        v[i] = static_cast<std::uint8_t>(i < next ? 1 : 0);
    }
}

// One more battle of the set cleared, in order; a full set starts again from none.
void StepBattles(AcademyEditorState& s, std::int32_t set) {
    const BattleSet& b = kSets[set];
    // For the set of four, full is 15. The pattern runs 0, 1, 3, 7, 15; the next doubling gives
    // 31, which equals full << 1 | 1 and turns into 0.
    const std::uint32_t full = (1u << b.count) - 1u;
    std::uint32_t p = (static_cast<std::uint32_t>(s.battles[set]) * 2u + 1u) & 0xFFFFu;
    if (p == (full << 1 | 1u)) {
        p = 0;
    }
    s.battles[set] = static_cast<std::uint16_t>(p);
    for (std::int32_t i = 0; i < b.count; ++i) {
        Save_SetAcademyScore(b.firstScore + i, static_cast<std::uint8_t>((p >> i) & 1u));
    }
    // The result is 1 just for the full pattern, so stepping past it takes the result back to 0.
    // The medal is not touched here; the caller refreshes it.
    Save_SetAcademyClassResult(set, p == full ? 1 : 0);
}

void StoreStory(const AcademyEditorState& s) {
    for (std::int32_t i = 0; i < ACADEMY_EDITOR_STORY_BYTES; ++i) {
        // Bits 3 to 7 are carried over unchanged: 0xA8 with story flags (1,1,0) becomes 0xAB.
        std::uint8_t b = static_cast<std::uint8_t>(Save_GetAcademyByte(i) & ~7u);
        for (std::int32_t k = 0; k < 3; ++k) {
            b = static_cast<std::uint8_t>(b | ((s.story[k] & 1u) << k));
        }
        // The setter marks the record even for an unchanged byte: only a change may write the bank.
        if (b != Save_GetAcademyByte(i)) {
            Save_SetAcademyByte(i, b);
        }
    }
    // The results are derived from the stored bytes, so this has to follow the loop above.
    for (std::int32_t k = 0; k < 3; ++k) {
        Academy_UpdateStoryResult(k);
    }
}

// A loader of the program's own; a request is refused while no loader thread runs to answer it.
void LoadCreature(AcademyEditorState& s, std::int32_t i) {
    SceneObject& o = sCreatures[i];
    Obj_InitInScene(&o);
    o.position = {i == 0 ? -50.0f : 0.0f, 0.0f, 0.0f};
    ModelLoader* loader = ModelLoader_Create(1);
    s.loaders[i] = loader;
    const std::int32_t species = gAcademyEditorSpecies[i];
    // No species (the overlay's data not lifted) asks for no model.
    if (loader == nullptr || species <= 0 || ModelLoader_IsThreadRunning() == 0 ||
        ModelLoader_RequestModel(loader, species, 0) == 0) {
        return;
    }
    // The loader thread answers the request, so the model root must not be read until the wait
    // returns.
    ModelLoader_Wait(loader);
    if (SceneNode* root = ModelLoader_GetModelRoot(loader)) {
        Obj_AttachModel(&o, 0, static_cast<std::int16_t>(species), root);
        Obj_LoadAnimation(loader, &o, 0);
        Obj_SetTexAnimation(&o, 0);
    }
    Species_LoadModelData(sModelData[i], species, nullptr);
}

void SetUp(AcademyEditorState& s) {
    s.cursor = std::clamp<std::int32_t>(gAcademyEditorStartRow, 0, ACADEMY_EDITOR_LAST_ROW);
    AcademyEditor_ReadRecord(&s);
    Scene_InitRoots();
    const std::int32_t free = Heap_GetFreeBytes();
    // The arena takes the whole free heap during the build and is shrunk right after it, before
    // the model loaders are created. With no free bytes or no arena the scene stays null, and the
    // camera and drawing code skip it.
    if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free), 0) : nullptr) {
        s.scene = Geo_Build(arena, ACADEMY_EDITOR_SCENE_LAYOUT);
        Arena_ShrinkToFit(arena);
    }
    s.camera = s.scene != nullptr ? SceneGroup_FindCamera(s.scene) : nullptr;
    // Zoom and angles have to be set before the first AcademyEditor_UpdateCamera, which divides by
    // the zoom. Without buttons or stick that call just places the camera.
    s.zoom = 5.0f;
    s.angles[0] = gDefaultRotation.x;
    s.angles[1] = gDefaultRotation.y;
    AcademyEditor_UpdateCamera(&s, 0, 0.0f, 0.0f);
    Model_InitSystem();
    for (std::int32_t i = 0; i < 2; ++i) {
        LoadCreature(s, i);
    }
    Academy_UpdateMedals(&s);
    Text_ClearInlineImages(sInlineSlots, kInlineSlots);
    Text_SetInlineImages(sInlineSlots, kInlineSlots);
}

// Rounds up, so 1 byte counts as 1 and 1025 bytes as 2; a negative size counts as 0.
std::int32_t Kib(std::int32_t bytes) {
    return (std::max(bytes, 0) + 1023) / 1024;
}

void DrawPicture(AcademyEditorState& s) {
    const ImageRecord* image = Image_Get(kPictureGroup, kPictureEntry);
    if (image != nullptr) {
        const void* pixels = image + 1;
        Gfx_CallList(gTexRectSetupList);
        Gfx_LoadTextureTile(pixels, 0, 0, image->format, image->bitSize, image->width, image->height, 0, 0,
                            TEX_WRAP, TEX_WRAP, 0, 0, 0, 0);
        // Both tiles use the one copy at texture address 0; they differ in the origin their
        // rectangles start from.
        Gfx_LoadTextureTile(pixels, 0, 1, image->format, image->bitSize, image->width, image->height, 0, 0,
                            TEX_WRAP, TEX_WRAP, 0, 0, 0, 0);
        // Quarter texels into the rectangle's 1/32-texel origins.
        for (std::int32_t tile = 0; tile < 2; ++tile) {
            Gfx_DrawTexRectTile(200, 140, 64, 64, s.layerS[tile] * 8, s.layerT[tile] * 8, 1024, 1024, 0,
                                tile);
        }
    }
    // The layers drift in opposite directions. An offset of 3 quarter texels becomes 24 in 1/32
    // texels, three quarters of a texel per drawn frame. The offsets advance even when the picture
    // is missing.
    s.layerS[0] += 3;
    s.layerT[0] -= 1;
    s.layerS[1] -= 3;
    s.layerT[1] += 1;
}

// Returns the next state and leaves storing it to the caller. The pad is read in the editing state
// alone, so input during a fade has no effect; an unknown state ends the loop.
std::int32_t Step(AcademyEditorState& s, std::int32_t state) {
    switch (state) {
    case ACADEMY_EDITOR_FADING_IN:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? ACADEMY_EDITOR_EDITING : state;
    case ACADEMY_EDITOR_EDITING: {
        const PadState& pad = *PadStatePtrs[0];
        AcademyEditor_UpdateCamera(&s, pad.held, pad.x, pad.y);
        if (AcademyEditor_HandleInput(&s, pad.pressed, pad.repeated) == 0) {
            return state;
        }
        Screen_StartFadeOut(kFadeFrames);
        return ACADEMY_EDITOR_FADING_OUT;
    }
    case ACADEMY_EDITOR_FADING_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? ACADEMY_EDITOR_DONE : state;
    default:
        return ACADEMY_EDITOR_DONE;
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gAcademyEditorFragment = {ACADEMY_EDITOR_ROM_START, ACADEMY_EDITOR_CONSOLE_BASE,
                                                      AcademyEditor_Main, ACADEMY_EDITOR_NAME,
                                                      ACADEMY_EDITOR_ROM_END};

uint32_t AcademyEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    AcademyEditorState& s = gAcademyEditor;
    s = AcademyEditorState{};
    GameScreen* screen = DebugTool_OpenWithSave(&kFrame, 1u << kBank);
    if (screen == nullptr) {
        DebugTool_Close(&kFrame);
        return 0;
    }
    SetUp(s);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    // Drawing comes before Step, so a change made by input shows on the following frame.
    for (s.loopState = ACADEMY_EDITOR_FADING_IN; s.loopState != ACADEMY_EDITOR_DONE;) {
        Pad_Update();
        AcademyEditor_Draw(&s);
        s.loopState = Step(s, s.loopState);
    }
    Screen_Close();
    // Opening cleared the save's story bits; the seal and the write keep whatever the record came
    // to, and a bank without a change is not written.
    Save_SealRecord(SAVE_KIND_ACADEMY, 0);
    Save_WriteBankReported(kBank);
    // The state is global and outlives this run; clearing the pointers keeps it from referring to
    // the scene, camera and loaders once the tool is closed.
    s.scene = nullptr;
    s.camera = nullptr;
    s.loaders[0] = s.loaders[1] = nullptr;
    DebugTool_Close(&kFrame);
    return 0;
}

void AcademyEditor_ReadRecord(AcademyEditorState* s) {
    for (std::int32_t set = 0; set < 3; ++set) {
        std::uint16_t p = 0;
        for (std::int32_t i = 0; i < kSets[set].count; ++i) {
            p = static_cast<std::uint16_t>(p | ((Save_GetAcademyScore(kSets[set].firstScore + i) & 1u) << i));
        }
        s->battles[set] = p;
    }
    // The story flags are not read from the record but start at none, and StoreStory writes that
    // back. Calling this function therefore changes the save.
    std::memset(s->story, 0, sizeof s->story);
    StoreStory(*s);
    Academy_UpdateMedals(s);
}

void Academy_UpdateMedals(AcademyEditorState* s) {
    // Medal bit k needs results k, 3 + k and 6 + k to be exactly 1: bit 1 depends on slots 1, 4
    // and 7. The three bits are rebuilt from none, so a lost result takes its medal away; the
    // upper five bits of the level are kept.
    std::uint32_t medal = Save_GetAcademyLevel() & 0xF8u;
    for (std::int32_t k = 0; k < 3; ++k) {
        if (Save_GetAcademyClassResult(k) == 1 && Save_GetAcademyClassResult(3 + k) == 1 &&
            Save_GetAcademyClassResult(6 + k) == 1) {
            medal |= 1u << k;
        }
    }
    Save_SetAcademyLevel(static_cast<std::int32_t>(medal));
    s->medal = static_cast<std::uint8_t>(medal);
}

void Academy_UpdateStoryResult(int32_t k) {
    if (k < 0 || k > 2) {
        return;
    }
    // Story 0 spans 20 bytes, the other two 11. One byte with bit k set is enough for a result of
    // 1.
    const std::int32_t n = k == 0 ? 20 : 11;
    std::uint8_t result = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if ((Save_GetAcademyByte(i) >> k) & 1u) {
            result = 1;
        }
    }
    Save_SetAcademyClassResult(6 + k, result);
}

// The cursor moves on repeated presses but A counts on fresh ones, so holding it does not keep
// stepping a flag. Row 4 shows results that StepBattles derives, so A does nothing there. With A
// and B in one frame the edit is made before leaving is reported.
int32_t AcademyEditor_HandleInput(AcademyEditorState* s, uint16_t pressed, uint16_t repeated) {
    if ((repeated & PAD_BUTTON_D_UP) != 0 && s->cursor > 0) {
        --s->cursor;
    }
    if ((repeated & PAD_BUTTON_D_DOWN) != 0 && s->cursor < ACADEMY_EDITOR_LAST_ROW) {
        ++s->cursor;
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        switch (s->cursor) {
        case 0:
            Save_SetAcademyState(Save_GetAcademyState() == 0 ? 0xFF : 0);
            break;
        case 1:
        case 2:
        case 3:
            StepBattles(*s, s->cursor - 1);
            Academy_UpdateMedals(s);
            break;
        case 5: {
            std::uint8_t results[3] = {Save_GetAcademyClassResult(3), Save_GetAcademyClassResult(4),
                                       Save_GetAcademyClassResult(5)};
            StepTriple(results);
            for (std::int32_t i = 0; i < 3; ++i) {
                Save_SetAcademyClassResult(3 + i, results[i]);
            }
            Academy_UpdateMedals(s);
            break;
        }
        case 6:
            StepTriple(s->story);
            StoreStory(*s);
            Academy_UpdateMedals(s);
            break;
        default:
            break;
        }
    }
    return (pressed & PAD_BUTTON_B) != 0 ? 1 : 0;
}

void AcademyEditor_UpdateCamera(AcademyEditorState* s, uint16_t held, float stickX, float stickY) {
    // The zoom stays between 0.1 and 100, which keeps the divisions below away from zero.
    if ((held & PAD_BUTTON_C_DOWN) != 0) {
        s->zoom = std::max(s->zoom - 0.1f, 0.1f);
    }
    if ((held & PAD_BUTTON_C_UP) != 0) {
        s->zoom = std::min(s->zoom + 0.1f, 100.0f);
    }
    // This angle has no limit and wraps in 16 bits, while the other one is clamped to 16128 either
    // way.
    s->angles[1] = static_cast<std::int16_t>(s->angles[1] - static_cast<std::int32_t>(stickX * 32.0f));
    s->angles[0] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
        s->angles[0] + static_cast<std::int32_t>(stickY * 32.0f), -kAngleLimit, kAngleLimit));
    if (s->camera == nullptr) {
        return;
    }
    // Height, distance and clip planes all scale with 1 / zoom, so the target stays between near
    // and far. Zoom 5 gives height 50, distance 330, near 20 and far 2560.
    const Vec3f target = {0.0f, 250.0f / s->zoom, 0.0f};
    Vec3f eye = target;
    Vec3f_AddPolar(&target, &eye, static_cast<std::uint16_t>(s->angles[0]),
                   static_cast<std::uint16_t>(s->angles[1]), 1650.0f / s->zoom);
    SceneCamera_SetPerspective(s->camera, 30.0f, 100.0f / s->zoom, 12800.0f / s->zoom);
    SceneCamera_SetLookAt(s->camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
}

void AcademyEditor_Draw(AcademyEditorState* s) {
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 0x5295);
    Gfx_UpdateEffectPhases();
    Gfx_TickEffectClock();
    if (s->scene != nullptr) {
        Obj_DrawTree(s->scene);
    }
    DrawPicture(*s);
    Text_Begin();
    Text_SetFont(2, 0);
    Text_SetColor(255, 255, 255, 255);
    if (const ModelLoader* loader = s->loaders[0]) {
        Text_Print(30, 190, "\xA5\xE2\xA5\xC7\xA5\xEB %dK", Kib(loader->modelSize));
        Text_Print(30, 210, "\xA5\xA2\xA5\xCB\xA5\xE1 %dK", Kib(loader->curveSize));
    }
    Text_End();

    const std::int32_t x = gAcademyEditorTextX;
    const std::int32_t y = gAcademyEditorTextY;
    auto score = [](std::int32_t i) { return static_cast<unsigned>(Save_GetAcademyScore(i)); };
    auto result = [](std::int32_t i) { return static_cast<unsigned>(Save_GetAcademyClassResult(i)); };
    DebugPrint_Once(x + 10, y, "Item flag = 0x%02X", static_cast<unsigned>(Save_GetAcademyState()));
    DebugPrint_Once(x + 10, y + 10, "Battle 1 = %02X %02X %02X %02X %02X %02X %02X", score(0), score(1),
                    score(2), score(3), score(4), score(5), score(6));
    DebugPrint_Once(x + 10, y + 20, "Battle 2 = %02X %02X %02X %02X %02X", score(7), score(8), score(9),
                    score(10), score(11));
    DebugPrint_Once(x + 10, y + 30, "Battle 3 = %02X %02X %02X %02X", score(12), score(13), score(14),
                    score(15));
    DebugPrint_Once(x + 10, y + 40, "Battle Class 0x%02X, 0x%02X, 0x%02X", result(0), result(1), result(2));
    DebugPrint_Once(x + 10, y + 50, "Kentei Class 0x%02X, 0x%02X, 0x%02X", result(3), result(4), result(5));
    DebugPrint_Once(x + 10, y + 60, "Ohanashi 0x%02X, 0x%02X, 0x%02X", static_cast<unsigned>(s->story[0]),
                    static_cast<unsigned>(s->story[1]), static_cast<unsigned>(s->story[2]));
    DebugPrint_Once(x + 10, y + 70, "MEDAL 0x%02X", static_cast<unsigned>(s->medal));
    // Row r is printed at y + 10 * r. A new row has to keep this spacing and agree with the cases
    // in AcademyEditor_HandleInput.
    DebugPrint_Once(x, y + 10 * s->cursor, ">");
    Screen_EndFrame();
    ++s->frame;
}

} // extern "C"
