// The area map's entry, its screen build and its frame loop.

#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/core/Fragments.h"
#include "game/graphics/Images.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelOverlay.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"

#include "port/runtime/BlobInterpreter.h"
#include "port/runtime/Lifting.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {
// A zero in its region layouts, its marker lists or modelWords means the item is absent; the code
// tests for zero before it builds from or lifts such an address.
AreaMapSceneData gAreaMapSceneData;
// Holds pointers into the heap that AreaMap_Main opens under kTag. Main clears it on entry and
// again after the tag is popped, so no pointer is kept past the memory behind it.
AreaMapScreenState gAreaMapScreen;
}

namespace {

constexpr std::int32_t kTag = GAME_TAG('B', 'M', 'A', 'P');
constexpr std::int32_t kMessageGroup = 43;
constexpr std::int32_t kImageGroups[] = {27, 46, 42, 56, 43, 44, 45};
constexpr std::uint32_t kMapModelRomStart = 0x4494C0, kMapModelRomEnd = 0x47B920;
constexpr std::uint32_t kSegmentRomStart = 0x446E30, kSegmentRomEnd = 0x447D00;
constexpr std::int32_t kLayout = 25;
// Room for a picture 40 texels wide and 40 high at 2 bytes each: 40 * 40 * 2 = 3200. The markers
// load it as two halves of 1600 bytes, so the two sizes have to change together.
constexpr std::uint32_t kPictureBytes = 3200;
constexpr float kFov = 30.0f, kNear = 100.0f, kFar = 12800.0f;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kCueLeave = 72;

// Claims nearly the whole free heap, since the size of what will be built is not known beforehand.
// 64 bytes are held back and the rest is rounded down to a multiple of 16: 1000 free bytes give
// 936, then 928. Callers must shrink the arena once they have built into it, or the next
// allocation finds almost nothing left. Null means that 64 bytes or fewer were free.
Arena* FreeHeapArena() {
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    return free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr;
}

// Publishes the camera as well as aiming it: the light callbacks read gSceneDraw.camera, so this
// has to run before the frame is drawn. With a null camera the previously published one stays in
// place.
void AimCamera(SceneCamera* camera) {
    if (camera == nullptr) return;
    SceneCamera_SetLookAt(camera, 0, camera->eye.x, camera->eye.y, camera->eye.z, camera->target.x,
                          camera->target.y, camera->target.z);
    SceneCamera_SetPerspective(camera, kFov, kNear, kFar);
    gSceneDraw.camera = camera;
}

// Runs the map-model entries once each; their results are words of the overlay's data the geo
// layouts read.
void RunMapModels() {
    // Header only and kept open: the entries' code hands out addresses inside them, which the geo
    // layouts built next read; the screen's heap mark frees the archive.
    AssetArchive* archive = AssetArchive_Open(kMapModelRomStart, kMapModelRomEnd, 1, 1);
    if (archive == nullptr) return;
    auto* words = static_cast<std::uint32_t*>(
        gAreaMapSceneData.modelWords != 0 ? Port_LiftPointer(gAreaMapSceneData.modelWords) : nullptr);
    for (std::uint32_t n = 0; n < 3; ++n) {
        auto* entry = static_cast<const std::uint8_t*>(AssetArchive_LoadEntry(archive, n));
        // A missing entry is skipped and its word keeps the value it had; the later entries still
        // run and still land at their own index.
        if (entry == nullptr) continue;
        const std::uint32_t result = Port_RunBlobCode(entry, 0, 0);
        if (words != nullptr) words[n] = result;
    }
}

// Pairs a view field with the four-letter name of its layout node, so that one loop can fill every
// pointer in kViewNodes.
struct NamedNode {
    UiNode* AreaMapView::*field;
    std::uint32_t name;
};

constexpr NamedNode kViewNodes[] = {
    {&AreaMapView::meca, UI_NAME('m', 'e', 'c', 'a')},  {&AreaMapView::cmap, UI_NAME('c', 'm', 'a', 'p')},
    {&AreaMapView::leftArrow, UI_NAME('l', '_', '_', '_')}, {&AreaMapView::rightArrow, UI_NAME('r', '_', '_', '_')},
    {&AreaMapView::morning, UI_NAME('a', 's', 'a', '_')}, {&AreaMapView::day, UI_NAME('h', 'i', 'r', 'u')},
    {&AreaMapView::night, UI_NAME('b', 'a', 'n', '_')},
};

// Indexed by the AREA_MAP_FX_ constants, the same index that picks the slot in fx and panels.
// Moving a name here moves its effect and its panel pointer too.
constexpr std::uint32_t kPanelNames[AREA_MAP_FX_COUNT] = {
    UI_NAME('t', '_', 'l', '_'), UI_NAME('t', '_', 'r', '_'), UI_NAME('j', 'k', '_', 'l'), UI_NAME('j', 'k', '_', 'r'),
    UI_NAME('m', '_', 'l', '_'), UI_NAME('m', '_', 'r', '_'), UI_NAME('b', 'a', 's', 'e'), UI_NAME('c', '_', 'r', '_'),
    UI_NAME('w', 'i', 'n', '1'), UI_NAME('w', 'i', 'n', '2'), UI_NAME('s', 'a', 'n', 'k'), UI_NAME('m', 'a', 'r', 'u'),
};

// Builds the node tree, then resolves nodes by name. When the layout or its memory is missing it
// returns before any lookup, which is why users of the node pointers check for null.
void BuildLayout() {
    AreaMapScreenState& s = gAreaMapScreen;
    void* layout = UiLayout_Get(kLayout);
    if (layout == nullptr) return;
    UiLayout_Prepare(layout, nullptr);
    if (Arena* arena = FreeHeapArena()) {
        s.layout = UiNode_BuildTree(arena, layout);
        Arena_ShrinkToFit(arena);
    }
    if (s.layout == nullptr) return;
    s.layout->flags |= UI_NODE_ACTIVE | UI_NODE_SHOWN;
    for (const NamedNode& n : kViewNodes) gAreaMapView.*n.field = AcademyLib_FindNode(s.layout, n.name);
    // The callbacks in the order of the code-address table, after the two scene callbacks.
    const std::uint32_t callbackNodes[] = {UI_NAME('t', 'i', 't', 'l'), UI_NAME('m', 'e', 'c', 'a'),
                                           UI_NAME('c', 'm', 'a', 'p'), UI_NAME('j', '_', 'k', '_'),
                                           UI_NAME('l', '_', '_', '_'), UI_NAME('r', '_', '_', '_'),
                                           UI_NAME('d', 'i', 'a', 'l')};
    // Entry i takes address 2 + i, because the first two addresses belong to the camera-facing
    // light callbacks. 'titl' gets address 2 and 'dial' gets address 8, so this list, the address
    // table and kCallbacks must keep one order.
    for (std::int32_t i = 0; i < 7; ++i) {
        if (UiNode* node = AcademyLib_FindNode(s.layout, callbackNodes[i])) {
            UiNode_SetCallback(node, gAreaMapCallbackAddresses[2 + i], 0);
        }
    }
    for (std::int32_t i = 0; i < AREA_MAP_FX_COUNT; ++i) {
        // The split is by position: names from AREA_MAP_FX_SANK onwards share the first tint and
        // the earlier ones the second.
        const std::uint32_t tint = i >= AREA_MAP_FX_SANK ? 0xFFFF00FFu : 0xC8C8FAC8u;
        AcademyLib_BindFxTint(s.layout, kPanelNames[i], &s.fx[i], tint);
        s.panels[i] = AcademyLib_FindNode(s.layout, kPanelNames[i]);
    }
    if (UiNode* dial = AcademyLib_FindNode(s.layout, UI_NAME('d', 'i', 'a', 'l'))) {
        UiNode_AttachImageAnim(dial, &s.dialAnim);
        UiNode_SetImageAnim(dial, gAreaMapMotion.dialSequences[0]);
    }
}

// The species line and the texts measured once, and the inline images of the details texts.
void FetchTexts() {
    AreaMapScreenState& s = gAreaMapScreen;
    // The name has to be in argument 25 before the expansion on the next line, which builds the
    // line from the message.
    Message_SetArgString(25, Species_GetName(gAreaMap.species));
    Message_Expand(s.speciesLine, sizeof s.speciesLine, kMessageGroup, 4);
    s.speciesWidth = Text_Measure(1, 0, s.speciesLine);
    const char* notFound = Message_Get(kMessageGroup, 7);
    s.notFoundWidth = notFound != nullptr ? Text_Measure(1, 0, notFound) : 0;
    const bool second = AreaMap_IsSecondGeneration(gAreaMap.edition) != 0;
    // The position in this table is the inline image number. A group of -1 registers a null image,
    // so for other editions slots 0 to 2 stay empty while the numbers of slots 3 to 8 do not
    // shift.
    const struct {
        std::int32_t group, index;
    } images[9] = {{second ? 309 : -1, 0}, {second ? 308 : -1, 0}, {second ? 230 : -1, 1}, {230, 0}, {45, 5},
                   {45, 1},   {45, 2}, {45, 3}, {45, 4}};
    Text_SetInlineImages(s.inlineImages, 9);
    for (std::int32_t i = 0; i < 9; ++i) {
        ImageRecord* image = images[i].group >= 0 ? Image_Get(images[i].group, images[i].index) : nullptr;
        Text_SetInlineImage(i, image, nullptr, 0);
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gAreaMapFragment = {0, AREA_MAP_CONSOLE_BASE, AreaMap_Main, AREA_MAP_NAME, 0};

// The order matters throughout: the model words precede the geo layouts that read them, the region
// is chosen before its camera is fetched, and the layout nodes are found before AreaMap_ShowRegion
// sets their flags. Text groups and the text system must already be loaded, because FetchTexts
// measures strings at the end.
void AreaMap_BuildScreen(void) {
    AreaMapScreenState& s = gAreaMapScreen;
    AreaMapView& v = gAreaMapView;
    Scene_InitRoots();
    gSharedModelTint[0] = gSharedModelTint[1] = gSharedModelTint[2] = 255;
    gSharedModelTint[3] = 0;
    gSharedModelScale = 1.0f;
    RunMapModels();
    if (Arena* arena = FreeHeapArena()) {
        for (std::int32_t r = 0; r < AREA_MAP_REGIONS; ++r) {
            const std::uint32_t list = gAreaMapSceneData.geoLayouts[r];
            s.roots[r] = list != 0 ? Geo_Build(arena, list) : nullptr;
            v.cameras[r] = s.roots[r] != nullptr ? Seq_FindCamera(s.roots[r]) : nullptr;
        }
        // Gives the unused part back, so that BuildLayout can claim its own arena and the picture
        // can still be allocated.
        Arena_ShrinkToFit(arena);
    }
    AreaMap_ChooseRegion();
    if (SceneCamera* camera = AreaMap_Camera()) {
        camera->target = v.defaultTarget[gAreaMap.region];
        camera->eye = v.defaultEye[gAreaMap.region];
        SceneCamera_SetPerspective(camera, kFov, kNear, kFar);
    }
    AreaMap_HideLegend();
    BuildLayout();
    AimCamera(AreaMap_Camera());
    v.zoomed = 0;
    v.divisor = 1.0f;
    s.picture = Heap_Alloc(kPictureBytes, 0);
    // Uses the number as received, not the substituted one in gAreaMap.species.
    if (s.picture != nullptr) Species_LoadModelData(s.picture, gAreaMap.receivedSpecies, nullptr);
    gAreaMap.selectedArea = 0;
    gAreaMap.selectedSub = 0;
    AreaMap_ShowRegion();
    AreaMap_RefreshTimeIcons();
    gAreaMap.selectedRecord = nullptr;
    s.boxX = 20;
    s.boxY = 96;
    s.boxW = 270;
    s.boxH = 30;
    FetchTexts();
}

// Runs fading in, interactive, leaving, done. Input is handled only in the interactive state, and
// the camera is aimed after the input, so a move made in this frame is already visible in it.
void AreaMap_Loop(void) {
    AreaMapView& v = gAreaMapView;
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    v.loopState = AREA_MAP_FADING_IN;
    for (;;) {
        Pad_Update();
        if (v.loopState == AREA_MAP_INTERACTIVE) AreaMap_HandleInput();
        AimCamera(AreaMap_Camera());
        AreaMap_DrawFrame();
        // Frames are still drawn while the screen fades out; the loop ends only when the fade
        // state reads 1.
        if (v.loopState == AREA_MAP_LEAVING) {
            if (Screen_GetFadeState() == 1) {
                v.loopState = AREA_MAP_DONE;
                return;
            }
            continue;
        }
        // Read after AreaMap_HandleInput, which polls the pad again when B zooms out. That B is
        // therefore gone by now, although zoomed is already 0.
        const std::uint16_t pressed = PadStatePtrs[0] != nullptr ? PadStatePtrs[0]->pressed : 0;
        if (v.loopState == AREA_MAP_INTERACTIVE && (pressed & kB) != 0 && v.zoomed == 0) {
            Screen_StartFadeOut(kFadeFrames);
            Sound_PlayCue(kCueLeave);
            v.loopState = AREA_MAP_LEAVING;
        } else if (v.loopState == AREA_MAP_INTERACTIVE || Screen_GetFadeState() == 0) {
            v.loopState = AREA_MAP_INTERACTIVE;
        }
    }
}

uint32_t AreaMap_Main(uint32_t gameId, void* species) {
    const std::int32_t id = static_cast<std::int32_t>(gameId);
    gAreaMap = AreaMapState{};
    gAreaMapScreen = AreaMapScreenState{};
    gAreaMap.edition = AreaMap_EditionOf(id);
    // Ids 5 to 7 need at least 100 owned entries, and every other id is allowed outright. Id 6
    // with 99 owned gives 0, id 8 gives 1 without the count being made.
    gAreaMap.detailsAllowed =
        id < 5 || id > 7 || Cartlink_CountDexOwned(Cartlink_GetActivePort()) >= 100 ? 1 : 0;
    // The pointer argument carries a number, not an address; its low 16 bits are the species.
    const auto received = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(species));
    gAreaMap.receivedSpecies = static_cast<std::int16_t>(received);
    // Numbers above 253 are looked up as 201: a received 260 gives species 201, while
    // receivedSpecies keeps 260 for the picture.
    gAreaMap.species = static_cast<std::int16_t>(received > 253 ? 201 : received);

    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 0, 1, 2, 1, 2);
    Assets_Init(0x10B);
    for (const std::int32_t group : kImageGroups) Image_LoadGroup(group);
    Message_LoadGroup(kMessageGroup);
    AreaMap_LoadEncounterLists();
    Text_Init(1, 0);
    Segment_LoadRom(1, kSegmentRomStart, kSegmentRomEnd, 0);
    ModelOverlay_Load();
    AreaMap_BuildScreen();
    if (screen != nullptr) {
        Screen_Activate(screen);
        AreaMap_Loop();
        Screen_Close();
    } else {
        // Nothing could be shown: back to the book as with B.
        std::fputs("[area map] no room for its screen: back to the book\n", stderr);
    }
    // Reached with or without a screen, since everything above was loaded in both cases. The lists
    // are freed before the tag is popped.
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    AreaMap_FreeLists();
    Heap_PopTag(kTag);
    gAreaMapScreen = AreaMapScreenState{};
    return 0;
}

} // extern "C"

