// The parade's run: its stage and actors, the phases around the script's frames, and the drawing.

#include "game/fragments/sequence/SeqEnding.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"

#include <cstdint>

namespace {

constexpr std::int32_t kClosingGroup = 193;
constexpr std::int32_t kPropsModel = 166;
constexpr std::uint32_t kGeoWords = 0x12E80u;
constexpr std::int32_t kMusic = 81;
constexpr std::int32_t kFadeFrames = 16;

// The actors and props are globals that outlive a run, so each run wipes them before the scene is
// built. If there is no arena, the root stays null and SeqEnding_Draw skips the tree.
void SetUp(SeqEnding* e) {
    *e = SeqEnding{};
    for (SeqActor& a : gSeqActors) a = SeqActor{};
    for (SceneObject& p : gSeqProps) p = SceneObject{};
    gSeqPropsModel = nullptr;
    gSeqNextSlot = 0;
    if (Arena* arena = Seq_FreeHeapArena()) {
        // The geometry reader takes the raw words in their console order itself.
        e->root = Geo_Build(arena, SEQ_ADDRESS(kGeoWords));
        gSeqPropsModel = Model_Create(arena, kPropsModel);
        // The rest of the heap is given back before the actors' loaders are created.
        Arena_ShrinkToFit(arena);
    }
    Scene_InitRoots();
    Model_InitSystem();
    for (std::int32_t i = 0; i < SEQ_ENDING_ACTORS; ++i) {
        Obj_InitInScene(&gSeqActors[i].node);
        // Only the first four actors can load a model; the others borrow one from the first actor
        // in the closing set-up.
        if (i < 4) gSeqActors[i].loader = ModelLoader_Create(5);
    }
    e->position = 0;
    e->cut = static_cast<std::int16_t>(gSeqEndingOrder[0]);
    for (std::int32_t i = 0; i < 4; ++i) gSeqActors[i].active = 0;
    // Entries 15 and 16 of the cut each name a script group. The second is loaded at the very end,
    // once the camera stands in place.
    SeqEnding_LoadGroupA(SeqEnding_CutEntry(e->cut, 15));
    e->camera = Seq_FindCamera(e->root);
    e->target = {0.0f, 15.0f, 0.0f};
    e->pitch = 0;
    e->yaw = 0;
    e->distance = 150;
    Vec3f_AddPolar(&e->target, &e->eye, 0, 0, 150.0f);
    if (e->camera != nullptr) {
        // The field of view is the one the stage's camera came with; only the near and far planes
        // are replaced.
        SceneCamera_SetPerspective(e->camera, e->camera->persp.fov, 10.0f, 6400.0f);
        SceneCamera_SetLookAt(e->camera, 0, e->eye.x, e->eye.y, e->eye.z, e->target.x, e->target.y, e->target.z);
    }
    SeqEnding_LoadGroupB(SeqEnding_CutEntry(e->cut, 16));
}

void Frame(SeqEnding* e) {
    SeqEnding_RunArray(e->a);
    // Goes up between the two arrays, so callbacks in the first see frame n and those in the
    // second n + 1.
    ++e->frame;
    SeqEnding_RunArray(e->b);
    SeqEnding_Draw();
}

} // namespace

extern "C" {

// The order gives the layers: the scene, then the closing image over it, then the labels on top.
void SeqEnding_Draw(void) {
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 1);
    Gfx_TickEffectClock();
    if (gSeqEnding.root != nullptr) Obj_DrawTree(gSeqEnding.root);
    SeqEnding_DrawClosingImage();
    SeqLabels_Draw();
    Screen_EndFrame();
}

int32_t SeqEnding_Run(void) {
    GameScreen* screen = Seq_Begin(SEQ_MODE_ENDING);
    if (screen == nullptr)
        return 0;
    Text_Init(Seq_ModeSetup(SEQ_MODE_ENDING)->fonts, 0);
    Assets_Init(Seq_ModeSetup(SEQ_MODE_ENDING)->assetFlags);
    Image_LoadGroup(kClosingGroup);
    ModelBank_Load(kPropsModel);
    Seq_LoadSharedSegment();
    SeqEnding* e = &gSeqEnding;
    SetUp(e);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(20);
    Sound_ChangeMusic(kMusic);
    Screen_StartFadeIn(kFadeFrames);
    // Set after SetUp, which has cleared it. The loop ends once something run from Frame puts it
    // back to 0.
    e->running = 1;
    // The parade takes no input: the pads are read only to keep them current.
    while (e->running != 0) {
        Pad_Update();
        Frame(e);
    }
    Screen_StartFadeOut(kFadeFrames);
    Sound_StopMusic(kFadeFrames);
    // The script goes on through the fade, so the picture does not freeze before Seq_End.
    for (std::int32_t i = 0; i < kFadeFrames; ++i) Frame(e);
    Seq_End(SEQ_MODE_ENDING);
    return 0;
}

} // extern "C"
