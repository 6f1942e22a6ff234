// The room scene's entry, set-up, frame loop and exit, and the state of a fresh visit.

#include "game/fragments/room_scene/RoomScene.h"

#include "../main_menu/MainMenuArena.h"

#include "game/audio/Sound.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/SceneAssets.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

extern "C" {

// Opens the room's screen, loads its images and assets, builds the state from the cartridge and
// then runs frames until the visit is over. Room_Main owns the order: set-up fills the globals
// below, Room_RunLoop alternates one frame with one step of the phase, and the exit undoes the
// set-up. The phases go from fading in, through the running room, to fading out. When the player
// is done with a change still to be written, the save box is stepped before the fade out may
// begin.
RoomData gRoomData;
RoomState gRoomState;
UiDirtyRectList* gRoomDirtyRects;
SceneAssetTable gRoomAssets;
ImageRecord* gRoomImages[ROOM_IMAGES];

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('m', 'R', 'O', 'M');
constexpr std::uint32_t kDisplayListBytes = 0x31000;
constexpr std::uint16_t kAssets = 35;
constexpr std::int32_t kFonts = 15;
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00;
constexpr std::int32_t kFadeInFrames = 30;
constexpr std::int32_t kFadeOutFrames = 12;
constexpr std::int32_t kSoundFadeFrames = 24;
constexpr std::int32_t kMessageGroup = 60;
// Has to include the groups named in kKeptImages, and group 18, from which the save question takes
// its markers.
constexpr std::int32_t kImageGroups[] = {148, 30, 33, 31, 231, 233, 234, 232, 235, 18};
// Entry i fills gRoomData.geoParameters[i], so the order matters.
constexpr std::int32_t kGeoParameterAssets[7] = {54, 26, 13, 104, 0, 51, 3};
constexpr std::int32_t kDirtyRects = 16;
constexpr std::int32_t kNearestStart = 100000000;

void* gRoomSceneRoot;

// The images of the frame, in the order of the room's image numbers: group and index.
constexpr std::int32_t kKeptImages[ROOM_IMAGES][2] = {
    {234, 6}, {232, 0}, {30, 0}, {30, 1}, {148, 0}, {234, 5}, {234, 4}, {234, 1},
    {234, 2}, {234, 3}, {234, 0}, {235, 0}, {235, 1}, {235, 2}, {235, 3},
};

bool IsPort(std::int32_t port) { return port >= 0 && port <= 3; }

bool IsAlwaysOwned(std::uint16_t flag) { return flag == ROOM_ALWAYS_OWNED_A || flag == ROOM_ALWAYS_OWNED_B; }

// The owned runs of every spot. A row is dropped when appending it would leave no room for the -1
// of this spot and of every later one: longer decoration lists would otherwise run past the list.
void FillOwnedRuns(RoomState* state, std::int32_t port) {
    std::int32_t next = 0;
    for (std::int32_t spot = 0; spot < ROOM_SPOTS; ++spot) {
        const RoomSpot& row = gRoomData.spots[spot];
        state->ownedStart[spot] = static_cast<std::int16_t>(next);
        state->ownedCount[spot] = 0;
        // k counts the rows of the decoration list while next counts places in the shared list, so
        // the runs hold row numbers and skip what the player does not own.
        for (std::int32_t k = 0; k < row.count && row.items != nullptr; ++k) {
            const std::uint16_t flag = row.items[k].ownershipFlag;
            if (!IsAlwaysOwned(flag) && Cartlink_TestSaveBit(port, flag) == 0) {
                continue;
            }
            // Counts the new row plus one -1 for this spot and each later one. At the last spot
            // that is next + 2, so the list can be filled exactly. Once a row is refused here, the
            // later spots get empty runs too: next grows by one per spot while the reserve shrinks
            // by one.
            if (next + 1 + (ROOM_SPOTS - spot) > ROOM_OWNED_CAPACITY) {
                break;
            }
            state->owned[next++] = static_cast<std::int16_t>(k);
            ++state->ownedCount[spot];
        }
        state->owned[next++] = -1;
    }
}

// Returns the position within the spot's owned run, not the row number, which is what placed
// stores. The first match wins, and -1 means the saved value is not among the owned decorations. A
// spot without items has a count of 0, so items is not touched.
std::int32_t FindPlaced(const RoomState* state, std::int32_t spot, std::uint8_t value) {
    const RoomSpot& row = gRoomData.spots[spot];
    for (std::int32_t j = 0; j < state->ownedCount[spot]; ++j) {
        const std::int16_t k = state->owned[state->ownedStart[spot] + j];
        if (static_cast<std::uint8_t>(row.items[k].decorationId) == value) {
            return j;
        }
    }
    return -1;
}

// Truncated, and no further than the search's start value: a spot that far never wins.
std::int32_t SquaredDistance(std::int32_t spot, float x, float z) {
    const float dx = x - gRoomData.spots[spot].position[0];
    const float dz = z - gRoomData.spots[spot].position[2];
    const float d = dx * dx + dz * dz;
    // Comparing before the cast keeps large distances out of the integer conversion: offsets of
    // 50000 on one axis give 2500000000, more than 32 bits signed can hold. Height is left out;
    // offsets 3 and 4 give 25.
    return d < static_cast<float>(kNearestStart) ? static_cast<std::int32_t>(d) : kNearestStart;
}

void RunFrame(RoomState& state) {
    // While the save box reports a problem, this loop leaves the pads unread.
    if (state.saveBox.message == CARTLINK_SAVE_BOX_NO_PROBLEM) {
        Pad_Update();
    }
    UiLib_CaptureScreen(0);
    UiLib_BeginDirtyFrame(gRoomDirtyRects);
    // The update comes before the dirty rectangles are resolved and before the objects are synced,
    // so rectangles added and decorations changed in this frame are drawn in this frame.
    Room_Update(&state, gRoomDirtyRects);
    UiLib_ResolveDirtyRects(gRoomDirtyRects);
    Room_SpinHighlight(&gRoomObjects);
    Room_SyncObjects(&state, &gRoomObjects, &gRoomAssets);
    Screen_BeginFrame();
    Gfx_TickEffectClock();
    Room_Draw(&state, gRoomDirtyRects);
    Screen_EndFrame();
}

} // namespace

extern "C" {

const FragmentRegistryEntry gRoomSceneFragment = {ROOM_SCENE_ROM_START, 0x82400000u, Room_Main, ROOM_SCENE_NAME, 0};

uint32_t Room_Main(uint32_t argument, void* /*pointer*/) {
    // The port is the low byte of the argument: 0x0102 means port 2.
    const std::int32_t port = static_cast<std::int32_t>(argument & 0xFFu);
    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(kDisplayListBytes, 0, 0, 3, 1, 2);
    if (screen == nullptr) {
        // Without its screen or its buffers no frame would pass: the room is left before it loads.
        std::fputs("[room] no room for the room's screen: the room is left\n", stderr);
        // At this point the heap tag is the one thing to undo; the port has not been required yet.
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(kAssets);
    // Clears what the last visit left. Room_InitState relies on it, since it does not set every
    // field, the question's state among them.
    std::memset(&gRoomState, 0, sizeof gRoomState);
    CartlinkSaveBox_Init(&gRoomState.saveBox);
    Text_Init(kFonts, 0);
    Room_LoadImages();
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    Cartlink_RequirePort(port);
    Room_SetUp(port);
    Screen_Activate(screen);
    Room_RunLoop();
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    // These globals outlive the visit, so they are cleared rather than left pointing at what the
    // visit built.
    gRoomDirtyRects = nullptr;
    gRoomSceneRoot = nullptr;
    Pad_ResetInputModes();
    Cartlink_ReleasePort(port);
    return 0;
}

void Room_LoadImages(void) {
    Message_LoadGroup(kMessageGroup);
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    // The groups must be loaded before their images are fetched. The message group loaded above
    // also holds the save question's texts, which Room_SetUp fetches later.
    for (std::int32_t i = 0; i < ROOM_IMAGES; ++i) {
        gRoomImages[i] = Image_Get(kKeptImages[i][0], kKeptImages[i][1]);
    }
}

void Room_SetUp(int32_t port) {
    Cartlink_LoadAllScanSpecies(port);
    SceneAsset_CreateTable(nullptr, &gRoomAssets);
    if (gRoomData.assetList != nullptr) {
        SceneAsset_LoadList(&gRoomAssets, gRoomData.assetList);
    }
    Room_CreateObjects(&gRoomObjects);
    if (gRoomData.geoParameters != nullptr) {
        // The roots come from the table loaded above and are stored before Geo_Build runs, so the
        // tree is built with them in place.
        for (std::size_t i = 0; i < 7; ++i) {
            gRoomData.geoParameters[i] = SceneAsset_GetRoot(&gRoomAssets, kGeoParameterAssets[i]);
        }
    }
    gRoomSceneRoot = nullptr;
    gRoomDirtyRects = nullptr;
    // Without an arena both pointers stay null and set-up goes on without a tree. The arena is
    // shrunk last, when the tree and the rectangle list have taken their share.
    if (Arena* arena = MainMenuDetail::FreeHeapArena(); arena != nullptr) {
        gRoomSceneRoot = gRoomData.geoList != 0 ? Geo_Build(arena, gRoomData.geoList) : nullptr;
        gRoomDirtyRects = UiLib_CreateDirtyRects(arena, 0, kDirtyRects);
        Arena_ShrinkToFit(arena);
    }
    Scene_InitRoots();
    Room_InitObjects(&gRoomObjects);
    // The state has to exist before the first sync, which reads the placed choices, the hour and
    // the mode. That sync gives the objects their models before the first frame.
    Room_InitState(&gRoomState, port, gRoomSceneRoot);
    Room_SyncObjects(&gRoomState, &gRoomObjects, &gRoomAssets);
}

void Room_InitState(RoomState* state, int32_t port, void* sceneRoot) {
    state->port = port;
    for (std::int16_t& entry : state->owned) {
        entry = -1;
    }
    // Must come before the placed choices are read below, because FindPlaced searches these runs.
    FillOwnedRuns(state, port);
    std::memcpy(state->eye, gRoomData.camera.baseEye, sizeof state->eye);
    std::memcpy(state->target, gRoomData.camera.baseTarget, sizeof state->target);
    // The name starts at the card's third byte; a name without its end is cut to the field.
    std::uint8_t card[16] = {};
    Cartlink_GetTrainerCard(port, card);
    std::memcpy(state->playerName, card + 2, sizeof card - 2);
    state->playerName[sizeof state->playerName - 1] = '\0';
    state->spot = state->previousSpot = Room_FindNearestSpot(state->target[0], state->target[2]);
    state->panX = 0.0f;
    state->panZ = gRoomData.camera.minZ;
    state->writePending = 0;
    state->mode = ROOM_MODE_FREE_LOOK;
    state->previousMode = 1;
    state->panelMode = 0;
    state->spotTimer = 0.0f;
    state->panelTimer = 0.0f;
    state->cursorTimer = 0.0f;
    state->drift = 1;
    state->sceneHandle = Handle_Register(sceneRoot);
    state->gridEntryValue = -1;
    state->variant = 0;
    for (std::int32_t spot = 0; spot < ROOM_SPOTS; ++spot) {
        // The save keeps a decoration id per spot, and placed keeps a position in the owned run.
        // If ids 4, 7 and 9 are owned, a saved 7 becomes 1; a saved 5 becomes -1, an empty spot.
        const std::uint8_t value = Cartlink_GetProfileByte(port, gRoomData.saveSlots[spot]);
        state->placed[spot] = FindPlaced(state, spot, value);
    }
    Pad_ResetInputModes();
    state->frameAccumulator = 0.0f;
    if (IsPort(port)) {
        std::uint16_t weekday = 0;
        std::uint8_t hour = 0, minute = 0, second = 0;
        // The time is taken over when the call returns 0. Otherwise the fields keep the zeros from
        // Room_Main, and hour 0 counts as night.
        if (Cartlink_GetGameTime(port, &weekday, &hour, &minute, &second) == 0) {
            state->weekday = weekday;
            state->hour = hour;
            state->minute = minute;
            state->second = second;
        }
    }
    // Runs after the time is stored, since it is handed the state to choose from.
    Room_PickLight(&state->light, state);
    Room_QuestionInit(&state->question);
    // Keeps the furnishing as it was on entry, apart from the copy that the visit changes.
    std::memcpy(state->entryPlaced, state->placed, sizeof state->placed);
}

// The comparison is strict, so the lower spot number wins a tie. Distances are whole numbers,
// which makes 100.2 and 100.9 a tie at 100. Spot 0 is the answer when no other spot is nearer.
int32_t Room_FindNearestSpot(float x, float z) {
    std::int32_t best = 0;
    std::int32_t bestDistance = SquaredDistance(0, x, z);
    for (std::int32_t i = 1; i < ROOM_SPOTS; ++i) {
        const std::int32_t distance = SquaredDistance(i, x, z);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int32_t Room_IsDone(const RoomState* state) { return state->mode == ROOM_MODE_DONE ? 1 : 0; }

void Room_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeInFrames);
    std::int32_t phase = 0;
    while (phase != 3) {
        RunFrame(gRoomState);
        phase = Room_StepPhase(phase);
    }
}

// Takes the phase and returns the next: 0 fades in, 1 runs the room, 2 fades out and 3 ends the
// loop. An unknown value also gives 3, so the loop cannot hang on it.
int32_t Room_StepPhase(int32_t phase) {
    RoomState& state = gRoomState;
    switch (phase) {
    case 0:
        // The whole screen keeps redrawing while it fades in.
        state.previousMode = state.mode + 1;
        return Screen_GetFadeState() == 0 ? 1 : 0;
    case 1:
        if (!Room_IsDone(&state)) {
            return 1;
        }
        // With a write pending the phase stays 1 and the save box gets one step per frame.
        // Clearing the flag below starts the fade out on the next call, not in the same one.
        if (state.writePending == 0) {
            Screen_StartFadeOut(kFadeOutFrames);
            Sound_FadeOutAllScaled(kSoundFadeFrames);
            return 2;
        }
        // The save box plays the saved cue itself on success. A cartridge it gave up on is left
        // unwritten and the room closes: the player cannot be kept in it for ever.
        if (CartlinkSaveBox_Update(&state.saveBox, state.port) != 0 || CartlinkSaveBox_HasFailed(&state.saveBox) != 0) {
            state.writePending = 0;
        }
        return 1;
    case 2:
        return Screen_GetFadeState() == 1 ? 3 : 2;
    default:
        return 3;
    }
}

// Zeroes the globals without releasing anything they point to.
void Room_ResetForTests(void) {
    std::memset(&gRoomData, 0, sizeof gRoomData);
    std::memset(&gRoomState, 0, sizeof gRoomState);
    std::memset(&gRoomAssets, 0, sizeof gRoomAssets);
    std::memset(&gRoomObjects, 0, sizeof gRoomObjects);
    std::fill(std::begin(gRoomImages), std::end(gRoomImages), nullptr);
    gRoomDirtyRects = nullptr;
    gRoomSceneRoot = nullptr;
}

} // extern "C"
