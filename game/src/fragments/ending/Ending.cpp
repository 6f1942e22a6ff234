// The ending's entry: its heap region, screen and planes, the scene loads, the run with its fades
// and the drawing of each frame.

#include "game/fragments/ending/Ending.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include "port/runtime/DisplayListTranslation.h"

#include <cstdint>
#include <cstdio>

extern "C" {

// Runs the ending from its registry entry to its return value. Ending_Main opens the heap tag,
// screen and assets, builds the models and frame images, loads scene 0 and then loops: update the
// scene, draw it, and leave once the fade-out has covered the screen. Ending_Update moves to the
// next scene when the frame counter meets the scene's end frame. The state is in gEnding, with the
// current picture and the geo tree kept beside it for Ending_Draw.
uint32_t gEndingGeoLists[3];
// Called before the tiles of each picture copy; 0 skips the call.
uint32_t gEndingPictureSetupList;

const FragmentRegistryEntry gEndingFragment = {ENDING_ROM_START, ENDING_CONSOLE_BASE, Ending_Main, ENDING_NAME,
                                               0x33CB00u};

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('E', 'N', 'D', 'G');
constexpr std::int32_t kDataTag = GAME_TAG('d', 'a', 't', 'a');
constexpr std::int32_t kJpegTag = GAME_TAG('j', 'p', 'e', 'g');
constexpr std::int32_t kMusic = 82;
constexpr std::int32_t kFade = 5;
constexpr std::int32_t kSlidePictures[2] = {33, 31};

struct SceneRow {
    std::int16_t layout, picture;
};
// The row index is the scene number. A picture of -1 leaves sScenePicture null, and CopyPicture
// then does nothing.
constexpr SceneRow kScenes[ENDING_SCENES] = {{228, 34}, {232, 35}, {205, 36}, {208, 37}, {207, 38}, {233, 39},
                                             {144, 40}, {151, 41}, {204, 42}, {158, 43}, {143, -1}};

const void* sScenePicture;
SceneNode* sSceneTree;

bool StaffRoll(const Ending* e) {
    return e->sceneNumber == ENDING_STAFF_SCENE;
}

// A 320 x 240 16-bit picture into the frame image, 1:1 in 16 x 16 tiles.
void CopyPicture(FrameImage* target, const void* picture) {
    if (target == nullptr || picture == nullptr) return;
    // The copy draws into another image in the middle of a frame, so the target in use is
    // remembered and put back at the end.
    FrameImage* previous = Gfx_GetRenderTarget();
    Gfx_SetRenderTarget(&gDlCursor, target);
    if (gEndingPictureSetupList != 0) {
        if (DisplayCommand* list = Port_ResolveDisplayList(gEndingPictureSetupList)) Gfx_CallList(list);
    }
    for (std::int32_t ty = 0; ty < 15; ++ty) {
        for (std::int32_t tx = 0; tx < 20; ++tx) {
            const std::int32_t x = tx * 16;
            const std::int32_t y = ty * 16;
            // Texture coordinates count 32nds of a texel: the tile at x = 48 loads columns 48 to
            // 63 and starts at 1536.
            Gfx_LoadTextureRect(picture, 0, 2, 320, 240, x, y, x + 15, y + 15, 0, 2, 2, 0, 0, 0, 0);
            Gfx_DrawTexRect(x, y, 16, 16, x * 32, y * 32, 1024, 1024, 0);
        }
    }
    if (previous != nullptr) Gfx_SetRenderTarget(&gDlCursor, previous);
}

// A frame image's pixels at (160, 120)..(480, 360), 1:1 in 40 strips of 6 rows.
void DrawSlide(const FrameImage* image) {
    if (image == nullptr || image->pixels == nullptr) return;
    for (std::int32_t strip = 0; strip < 40; ++strip) {
        const std::int32_t row = strip * 6;
        // Six rows of 320 16-bit pixels take 3840 bytes, which fits the 4096 bytes of texture
        // memory; seven rows would take 4480.
        Gfx_LoadTextureRect(image->pixels, 0, 2, 320, 240, 0, row, 319, row + 5, 0, 2, 2, 0, 0, 0, 0);
        Gfx_DrawTexRect(160, 120 + row, 320, 6, 0, row * 32, 1024, 1024, 0);
    }
}

void Frame(Ending* e) {
    Ending_Draw(e);
}

} // namespace

extern "C" {

int32_t Ending_SceneLayout(int32_t scene) {
    return scene >= 0 && scene < ENDING_SCENES ? kScenes[scene].layout : -1;
}

int32_t Ending_ScenePicture(int32_t scene) {
    return scene >= 0 && scene < ENDING_SCENES ? kScenes[scene].picture : -1;
}

void Ending_LoadScene(Ending* e) {
    const std::int32_t scene = e->nextScene;
    if (scene < 0 || scene >= ENDING_SCENES) return;
    // Popping and pushing the tag gives back the previous scene's picture and nodes. The tag must
    // already be pushed, which Ending_Main does before the first load.
    Heap_PopTag(kDataTag);
    Heap_PushTag(kDataTag);
    // The planes outlive the scene, so their models come off here; Ending_StepPlanes attaches them
    // again at its own frames.
    Obj_DetachModel(&e->planes[0]);
    Obj_DetachModel(&e->planes[1]);
    // Fetched before the layout's arena is made, because that arena claims the whole free heap
    // until it is shrunk.
    sScenePicture = kScenes[scene].picture >= 0 ? Assets_GetEntry8(kScenes[scene].picture) : nullptr;
    UiNode* root = nullptr;
    void* layout = UiLayout_Get(kScenes[scene].layout);
    if (layout != nullptr) {
        UiLayout_Prepare(layout, nullptr);
        const std::int32_t free = Heap_GetFreeBytes();
        if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free), 0) : nullptr) {
            root = UiNode_BuildTree(arena, layout);
            Arena_ShrinkToFit(arena);
        }
    }
    // Called with a null root too when the layout or arena fails, so the scene state is reset in
    // either case.
    Ending_BindScene(e, scene, root);
    e->nextScene = scene + 1;
}

void Ending_Update(Ending* e) {
    EndingSceneState& s = e->scene;
    // Counts the frame, then changes scene while the counter meets the end frame.
    Ending_StepScene(e);
    // A bound scene starts at frame -1, so the step after its load brings it to 0. A scene whose
    // end frame is 0 is therefore passed within the same call.
    while (e->nextScene < ENDING_SCENES && s.frame == s.endFrame) {
        Ending_LoadScene(e);
        Ending_StepScene(e);
    }
}

void Ending_DrawSlideShow(const Ending* e) {
    const EndingSceneState& s = e->scene;
    std::int32_t picture = 0;
    const std::int32_t visibility =
        Ending_SlideVisibility(s.frame, s.slideStart, s.slideEnd, s.slideFadeIn, s.slideFadeOut, &picture);
    // Slide numbers start at 1 and 0 means no slide, so slide 1 is images[0].
    if (picture > 0) DrawSlide(e->images[picture - 1]);
    // The cover fades the picture in and out.
    Gfx_FillRectRgba(160, 120, 320, 240, 0, 0, 0, static_cast<std::uint8_t>(255 - visibility));
}

void Ending_Draw(Ending* e) {
    const EndingSceneState& s = e->scene;
    Screen_BeginFrame();
    if (StaffRoll(e)) {
        Gfx_FillRect(&gDlCursor, 40, 0, 560, 480, 1);
    } else {
        Gfx_ClearRenderTarget(&gDlCursor, 1);
    }
    // Done at frame 0 alone, since the frame image keeps the pixels for the rest of the scene.
    if (s.frame == 0) CopyPicture(gEnding.images[0], sScenePicture);
    if (StaffRoll(e)) {
        // The two further slides are copied on separate frames: frame 1 puts picture 33 in
        // images[1], frame 2 puts picture 31 in images[2]. The tag around each load keeps the two
        // from being held at once.
        if (s.frame == 1 || s.frame == 2) {
            Heap_PushTag(kJpegTag);
            CopyPicture(gEnding.images[s.frame], Assets_GetEntry8(kSlidePictures[s.frame - 1]));
            Heap_PopTag(kJpegTag);
        }
        Ending_DrawSlideShow(e);
    }
    Gfx_TickEffectClock();
    // The geo tree's root, then the planes the scene holds.
    if (sSceneTree != nullptr) Obj_DrawTree(sSceneTree);
    Obj_DrawTree(&gSceneRoot);
    if (e->uiRoot != nullptr) UiNode_Draw(e->uiRoot);
    Screen_EndFrame();
}

uint32_t Ending_Main(uint32_t, void* flag) {
    Ending* e = &gEnding;
    *e = Ending{};
    Save_EnsureBankLoaded(3);
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
    // A null flag or a zero behind it selects player entry 0, any other value entry 1.
    const bool second = flag != nullptr && *static_cast<const std::uint16_t*>(flag) != 0;
    Save_GetPlayerEntry(entry, second ? 1 : 0);
    e->resultFlag = entry[13] == 0 ? 1 : 0;

    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 1, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: the ending is skipped as if it had played to its end.
        std::fputs("[ending] no room for its screen: the ending is skipped\n", stderr);
        // Just the tag has been pushed at this point, so it is all there is to undo.
        Heap_PopTag(kTag);
        return static_cast<std::uint32_t>(e->resultFlag);
    }
    Assets_Init(263);
    Message_LoadGroup(53);
    Text_Init(63, 0);
    Segment_LoadRom(1, 0x446E30u, 0x447D00u, 0);

    e->is60Hz = Video_GetFramesPerSecond() == 60 ? 1 : 0;
    SceneNode* trees[3] = {};
    const std::int32_t free = Heap_GetFreeBytes();
    // The arena takes the whole free heap while the trees are built. It must shrink before the
    // frame images below are created, or they would find no room.
    if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free), 0) : nullptr) {
        for (std::int32_t i = 0; i < 3; ++i) {
            if (gEndingGeoLists[i] != 0) trees[i] = Geo_Build(arena, gEndingGeoLists[i]);
        }
        Arena_ShrinkToFit(arena);
    }
    e->planeModels[0] = trees[1];
    e->planeModels[1] = trees[2];
    for (FrameImage*& image : gEnding.images) image = FrameImage_Create(0, 2, 320, 240, 0);
    Scene_InitRoots();
    sSceneTree = trees[0];
    Obj_InitInScene(&e->planes[0]);
    Obj_InitInScene(&e->planes[1]);
    // Pushed above the models and frame images, so that changing scenes releases the scene's data
    // and leaves those in place.
    Heap_PushTag(kDataTag);
    e->nextScene = 0;
    Ending_LoadScene(e);
    Sound_PlayMusic(kMusic);

    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFade);
    // Step 0 waits for the fade-in, 1 runs the scenes and 2 waits for the fade-out. The scene
    // counter moves in step 1 alone, so the first scene stays at frame -1 until the screen is
    // clear.
    std::int32_t step = 0;
    for (;;) {
        Pad_Update();
        if (step == 0) {
            if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) step = 1;
        } else if (step == 1) {
            Ending_Update(e);
            if (e->scene.endFlag != 0) {
                Screen_StartFadeOut(kFade);
                Sound_StopMusic(10);
                step = 2;
            }
        } else if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
            // One more frame is drawn under the full cover before the loop is left.
            Frame(e);
            break;
        }
        Frame(e);
    }
    Heap_PopTag(kDataTag);
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    // gEnding and the two statics outlive the heap tag, so their pointers are cleared once the
    // memory is given back.
    for (FrameImage*& image : gEnding.images) image = nullptr;
    sScenePicture = nullptr;
    sSceneTree = nullptr;
    return static_cast<std::uint32_t>(e->resultFlag);
}

} // extern "C"
