// The move lesson scene's flow: the entry, the set-up of its models and objects, the state steps of
// the film and of the creature's part, the message steps, the creature's reload, and the
// write-back of the taught move to the handheld cartridge.

#include "LessonShared.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/audio/SoundVoices.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/AssetArchive.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Dma.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include "port/runtime/PlayerNotices.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Runs the move lesson as a state machine over one global scene, gMoveLesson. MoveLesson_Main
// opens the screen and heap region, calls MoveLesson_Setup for models and objects, then draws and
// steps once per frame until RunState gives kDone. Three set pieces play first; the creature is
// then loaded, shown and prompts the player, and for a real request the new move is written to the
// cartridge and saved. The state block inside the scene is replaced whole when the film starts, so
// what must survive that lives in the scene around it. Memory is given back in the reverse of the
// order it was taken.
MoveLessonState gMoveLessonStateImage;
// Message number and window top for each step, both indexed by the step given to
// MoveLesson_ShowMessage. MoveLesson_MessageId gives 0 for a step outside the table.
int32_t gMoveLessonMessages[MOVE_LESSON_STEPS];
int32_t gMoveLessonMessageTops[MOVE_LESSON_STEPS];
// Copied over the live window when a message opens it afresh, so its values are the starting point
// of each opening.
LessonWindow gMoveLessonWindowTemplate;
// SetStartColours takes entries 0 to 2 for the first light and 6 to 8 for the second.
int32_t gMoveLessonLightColours[12];
int32_t gMoveLessonAmbientColours[6];
// Also serves as the sign that the scene's data is present: 0 makes MoveLesson_Main skip the
// lesson.
uint32_t gMoveLessonGeoList;
MoveLessonScene gMoveLesson;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('M', 'R', 'S', 'W');
// Pushed on top of kTag's region by the first creature load and kept until the lesson ends, so it
// has to be popped before kTag.
constexpr std::int32_t kReloadTag = GAME_TAG('S', 'W', 'C', 'H');
constexpr std::uint32_t kDisplayListBytes = 0x20000;
constexpr std::int32_t kMessageGroups[] = {73, 6, 0};
constexpr std::int32_t kImageGroups[] = {78, 356, 311};
constexpr std::int32_t kSetPieceModels[MOVE_LESSON_SET_PIECES] = {187, 189, 214};
constexpr std::int32_t kLastSpecies = 251;
constexpr std::int32_t kReadEntries = 30;
constexpr std::uint16_t kOrbitYaw = 0x4000;
constexpr float kEffectScale = 0.45f;

// The special motions of a species whose data names none.
constexpr std::int32_t kDefaultSpecial = 3;

// Songs and cues.
constexpr std::int32_t kFilmSong = 86;
constexpr std::int32_t kAppearSong = 49;
constexpr std::int32_t kShownSong = 87;
constexpr std::int32_t kCueConfirm = 2;
constexpr std::int32_t kCueRefused = 5;

// Message numbers of group 73 the steps act on.
constexpr std::int32_t kMessageLearnt = 11;
// MoveLesson_ShowMessage tests 11 to 15 as one range to leave out the messages about forgetting,
// so these numbers have to stay together.
constexpr std::int32_t kMessageForgetting = 12;
constexpr std::int32_t kMessageForgot = 13;
constexpr std::int32_t kMessageForgotName = 14;
constexpr std::int32_t kMessageLastForgetting = 15;
constexpr std::int32_t kMessageNewMove = 16;
constexpr std::int32_t kMessagePrompt = 17;

// The usual path runs upward from kFilmStart to kDone. A standalone run leaves kShown for kFadeOut
// instead, skipping the write and the save, or goes back to kToMonster for another species or to
// kFilmStart for the whole film.
enum State : std::int32_t {
    kWaitClear = 0,
    kFilmStart = 1,
    kSetPiece1 = 2,
    kToSetPiece2 = 3,
    kSetPiece2 = 4,
    kToSetPiece3 = 5,
    kSetPiece3 = 6,
    kToMonster = 7,
    kAppear = 8,
    kShown = 9,
    kLeaving = 10,
    kWriteBack = 11,
    kSaving = 12,
    kFadeOut = 13,
    kDone = 14,
};

MoveLessonScene& L() {
    return gMoveLesson;
}

MoveLessonState& S() {
    return gMoveLesson.s;
}

// Frames in half a second, 30 at 60 frames per second and otherwise 25, so that waits written as
// multiples of it last equally long at either rate.
std::int32_t T() {
    return gMoveLesson.halfSecond;
}

const PadState& Pad() {
    return *PadStatePtrs[0];
}

// The animation time is 16.16 fixed point: 0x00328000, which is 50.5, gives frame 50.
std::int32_t AnimFrame(const SceneObject& object) {
    return object.animTime >> 16;
}

void RequestAndWait(std::int32_t species, std::int32_t colour, std::int32_t shiny) {
    Lesson::RequestModelAndWait(L().loader, species, colour, shiny);
}

// A standalone run has no request to take moves from, so it draws two numbers from 1 to 101 for
// the texts. Otherwise the moves, hue and slot come from the request.
void RequestCreatureModel() {
    MoveLessonScene& l = L();
    if (l.standalone != 0) {
        l.oldMove = static_cast<std::int32_t>(Random_Next() % 101 + 1);
        l.newMove = static_cast<std::int32_t>(Random_Next() % 101 + 1);
        RequestAndWait(l.species, l.hue, 0);
    } else {
        MoveLesson_RequestModel();
    }
}

// The special motions from the species' data; without them, or when the first is 0, the defaults.
void ReadSpecials(std::int32_t species) {
    MoveLessonState& s = S();
    std::uint8_t bytes[2] = {};
    const bool read = Lesson::ReadSpecials(L().speciesArchive, species, bytes);
    // The first byte decides for both values: {7, 0} gives 7 and 0, while {0, 9} gives the default
    // 3 twice.
    s.specialAnim = read && bytes[0] != 0 ? bytes[0] : kDefaultSpecial;
    s.specialTexAnim = read && bytes[0] != 0 ? bytes[1] : kDefaultSpecial;
}

// Starts the set piece's motion and texture motion from frame 0. MoveLesson_Step reads the film's
// frame from this animation, so attaching a piece also restarts the clock for its state.
void AttachSetPiece(std::int32_t k) {
    SceneObject& o = L().setPieces[k];
    Obj_AttachModel(&o, 0, -1, L().setPieceModels[k]);
    Obj_SetAnimation(&o, 0);
    Obj_SetTexAnimation(&o, 0);
    Obj_SetAnimFrame(&o, 0);
}

void StartFade(std::uint16_t colour, std::int32_t frames, bool in) {
    Screen_SetFillColor(colour);
    if (in) {
        Screen_StartFadeIn(frames);
    } else {
        Screen_StartFadeOut(frames);
    }
}

void SetStartColours() {
    MoveLessonState& s = S();
    for (std::int32_t i = 0; i < 3; ++i) {
        s.lights[0].colour[i] = static_cast<std::uint8_t>(gMoveLessonLightColours[i]);
        s.lights[1].colour[i] = static_cast<std::uint8_t>(gMoveLessonLightColours[6 + i]);
        s.ambient[i] = static_cast<std::uint8_t>(gMoveLessonAmbientColours[i]);
    }
}

// The fade-out counter of the leaving states: voices still sounding after 20 frames are faded.
void StepFadeOutCounter() {
    // The counter is 0 until A is taken on the prompt, which sets it to 1; until then this does
    // nothing. From 1, the twentieth call sees the old value 20 and is the first that may fade the
    // voices.
    MoveLessonState& s = S();
    if (s.fadeOutCounter > 0) {
        const std::int32_t old = s.fadeOutCounter++;
        if (old >= 20 && Sound_GetActiveVoiceCount() != 0) {
            Sound_FadeOutAll(2);
        }
    }
}

// The film from its first set piece, the state block as the overlay's image has it.
std::int32_t StartFilm() {
    MoveLessonScene& l = L();
    Obj_DetachModel(&l.monster);
    Obj_DetachModel(&l.effect);
    Sound_PlayMusic(kFilmSong);
    l.window = gMoveLessonWindowTemplate;
    // Discards everything in the state block, including the replacedSlot found during set-up;
    // MoveLesson_LoadMonster works that out again. The settings below have to follow this copy or
    // they would be lost.
    l.s = gMoveLessonStateImage;
    MoveLessonState& s = l.s;
    l.orbitYaw = kOrbitYaw;
    l.orbitPitch = 0;
    s.backgroundShown = 0;
    s.cameraMode = 1;
    s.relativeEye.y = 200.0f;
    s.relativeEye.z = 1200.0f;
    s.lookAt.x = 0.0f;
    s.lookAt.y = 10.0f;
    s.nearZ = 100.0f;
    MgFx_ClearFlashes(&l.flashes);
    AttachSetPiece(0);
    s.frame = 0;
    l.musicTimer = 0;
    return kSetPiece1;
}

// Waits until the fade covers the picture, so that the change of camera, background and models is
// not seen. It is entered from the last set piece and also from kShown when a standalone run
// changes species.
std::int32_t ToMonster() {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    if (Screen_GetFadeState() != SCREEN_FADE_COVERED) {
        return kToMonster;
    }
    s.frame = 0;
    s.cameraMode = 4;
    s.backgroundShown = 1;
    l.orbitYaw = kOrbitYaw;
    l.orbitPitch = 0;
    s.nearZ = 100.0f;
    Obj_DetachModel(&l.setPieces[2]);
    // Puts the creature's load off to the first kAppear step, which does it once and clears the
    // flag.
    s.appearPending = 1;
    MoveLesson_SetPlacement(l.species);
    MoveLesson_SetFollowTuning(l.species);
    StartFade(0xFFFF, 35, true);
    SetStartColours();
    return kAppear;
}

// Steps the save dialog until it reports an end, then fades out towards kDone. On a failure the
// dialog is not updated again, because the test of failed comes first.
std::int32_t Save() {
    MoveLessonScene& l = L();
    // Nothing was written, or the dialog gave the cartridge up: the lesson ends unsaved.
    const bool failed = l.writeFailed != 0 || CartlinkSaveBox_HasFailed(&l.box) != 0;
    if (failed || CartlinkSaveBox_Update(&l.box, l.port) != 0) {
        // A failed write can arrive here while the short fade-in begun in kLeaving is still
        // running; the fade-out waits for it to finish.
        if (failed && Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
            return kSaving;
        }
        // A failed write has already had its message and cue in kWriteBack, so only a failure of
        // the dialog is reported here.
        if (failed && l.writeFailed == 0) {
            std::fputs("[move lesson] the cartridge could not be saved; the move is not taught\n", stderr);
            Sound_PlayCue(kCueRefused);
        }
        StartFade(1, 5, false);
        S().nextState = kDone;
        return kFadeOut;
    }
    return kSaving;
}

// Does one frame of the given state and returns the next. The kAppear and kShown cases return
// s.state, which their step functions change, so MoveLesson_Step has to store the current state
// there first. An unknown state ends the lesson.
std::int32_t RunState(std::int32_t state) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    switch (state) {
    case kWaitClear:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? s.nextState : state;
    case kFilmStart:
        return StartFilm();
    case kSetPiece1:
        // The piece goes on playing under the 20-frame fade, since it is detached only once the
        // next state finds the screen covered.
        if (s.frame > 128) {
            StartFade(0xFFFF, 20, false);
            return kToSetPiece2;
        }
        return state;
    case kToSetPiece2:
        if (Screen_GetFadeState() != SCREEN_FADE_COVERED) {
            return state;
        }
        Screen_StartFadeIn(10);
        s.cameraMode = 2;
        Obj_DetachModel(&l.setPieces[0]);
        AttachSetPiece(1);
        s.frame = 0;
        return kSetPiece2;
    case kSetPiece2: {
        if (s.frame == 1) {
            MoveLesson_ShowMessage(0);
        }
        const SceneObject& piece = l.setPieces[1];
        // Compares in 16.16 fixed point, with the frame count shifted to match when the piece has
        // no animation. From frame 50 on, the lights are stepped on each frame of this state.
        if ((piece.animRecord != nullptr ? piece.animTime : s.frame << 16) >= 50 << 16) {
            MoveLesson_FadeLights(21);
        }
        return s.frame > 198 ? kToSetPiece3 : state;
    }
    case kToSetPiece3:
        s.frame = 0;
        s.cameraMode = 3;
        // The near plane comes closer for this set piece alone; ToMonster puts it back to 100.
        s.nearZ = 5.0f;
        Obj_DetachModel(&l.setPieces[1]);
        AttachSetPiece(2);
        return kSetPiece3;
    case kSetPiece3:
        if (s.frame == 40) {
            MoveLesson_ShowMessage(1);
        } else if (s.frame == 100) {
            MoveLesson_ShowMessage(2);
        }
        if (s.frame >= 109) {
            Sound_StopMusic(40);
            StartFade(0xFFFF, 40, false);
            return kToMonster;
        }
        return state;
    case kToMonster:
        return ToMonster();
    case kAppear:
        if (s.frame == 5) {
            Sound_PlayMusic(kAppearSong);
            l.musicTimer = 1;
            MoveLesson_ShowMessage(3);
        } else if (s.frame == 80) {
            MoveLesson_ShowMessage(4);
        }
        // The load waits for the loader, so it happens here, once, before StepAppear looks at the
        // creature's animation.
        if (s.appearPending != 0) {
            MoveLesson_LoadMonster();
            s.appearPending = 0;
        }
        MoveLesson_StepAppear();
        return s.state;
    case kShown:
        // The count restarts when kShown is entered, so at 60 frames per second message step 5
        // comes at frame 40.
        if (s.frame == T() + 10) {
            MoveLesson_ShowMessage(5);
        }
        MoveLesson_StepShown();
        return s.state;
    case kLeaving:
        StepFadeOutCounter();
        // Both conditions are needed: the objects are taken away only behind a covered screen, and
        // the cartridge is not written until the voices have ended.
        if (Sound_GetActiveVoiceCount() == 0 && Screen_GetFadeState() == SCREEN_FADE_COVERED) {
            s.backgroundShown = 0;
            Obj_DetachModel(&l.monster);
            Obj_DetachModel(&l.effect);
            MgFx_ClearFlashes(&l.flashes);
            Screen_StartFadeIn(3);
            return kWriteBack;
        }
        return state;
    case kWriteBack:
        // A result of 0 does not stop the flow: the flag makes Save skip its dialog and close the
        // lesson.
        if (MoveLesson_WriteBack(l.port) == 0) {
            l.writeFailed = 1;
            Sound_PlayCue(kCueRefused);
        }
        return kSaving;
    case kSaving:
        return Save();
    case kFadeOut:
        StepFadeOutCounter();
        if (Screen_GetFadeState() != SCREEN_FADE_COVERED) {
            return state;
        }
        // A restarted film has no fade-in of its own, unlike the first run, whose fade-in
        // MoveLesson_Main starts. Without this the film would play behind the covered screen.
        if (s.nextState != kDone && l.standalone != 0) {
            Screen_StartFadeIn(10);
        }
        return s.nextState;
    default:
        return kDone;
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gMoveLessonFragment = {MOVE_LESSON_ROM_START, 0, MoveLesson_Main, MOVE_LESSON_NAME,
                                                   MOVE_LESSON_ROM_END};

// The camera's entry matters beyond drawing: MoveLesson_LoadMonster checks whether the camera node
// carries this callback before it waits for the camera to settle.
CodeAddressEntry gMoveLessonCodeAddresses[4] = {
    {0, 0, reinterpret_cast<GameFunction>(&MoveLesson_CameraCallback)},
    {0, 0, reinterpret_cast<GameFunction>(&MoveLesson_Light0Callback)},
    {0, 0, reinterpret_cast<GameFunction>(&MoveLesson_Light1Callback)},
    {0, 0, reinterpret_cast<GameFunction>(&MoveLesson_AmbientCallback)},
};

int32_t MoveLesson_HasData(void) {
    return gMoveLessonGeoList != 0 ? 1 : 0;
}

// Runs the whole lesson and returns 0 however it ends. A null pointer starts a standalone run with
// species 1 and no cartridge port; otherwise the request holds the port plus one, so 1 to 4 become
// ports 0 to 3.
uint32_t MoveLesson_Main(uint32_t /*argument*/, void* pointer) {
    MoveLessonScene& l = L();
    l = MoveLessonScene{};
    l.halfSecond = Video_GetFramesPerSecond() == 60 ? 30 : 25;
    l.request = static_cast<MoveLessonRequest*>(pointer);
    l.port = -1;
    if (l.request == nullptr) {
        l.standalone = 1;
        l.standaloneRequest.slot = -1;
        l.standaloneRequest.monster.species = 1;
        // From here on l.request is never null, so the other functions read it without a check.
        // The request lives in the global scene and lasts as long as the lesson.
        l.request = &l.standaloneRequest;
    } else if (l.request->portPlusOne >= 1 && l.request->portPlusOne <= 4) {
        l.port = l.request->portPlusOne - 1;
        // From here the port is held, and each way out below has to release it: missing data, no
        // room for the screen, and the normal end.
        Cartlink_RequirePort(l.port);
    }
    if (MoveLesson_HasData() == 0) {
        std::fputs("[move lesson] the scene's data is missing; the lesson is skipped\n", stderr);
        Port::NoticeMissingPart("the move lesson's scene", "the lesson is skipped");
        if (l.port >= 0) {
            Cartlink_ReleasePort(l.port);
        }
        return 0;
    }
    GameScreen* screen = Lesson::OpenScene(kTag, kMessageGroups, kImageGroups);
    if (screen == nullptr) {
        // Without its screen no frame would pass and no message could be read.
        std::fputs("[move lesson] no room for the scene's screen; the lesson is skipped\n", stderr);
        if (l.port >= 0) {
            Cartlink_ReleasePort(l.port);
        }
        return 0;
    }
    if (l.port >= 0) {
        Cartlink_LoadAllScanSpecies(l.port);
    }
    MoveLesson_Setup();
    CartlinkSaveBox_Init(&l.box);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    StartFade(1, 10, true);
    for (std::int32_t state = kFilmStart; state != kDone;) {
        // While the save dialog shows a message, this loop leaves the pads alone.
        if (l.box.message == CARTLINK_SAVE_BOX_NO_PROBLEM) {
            Pad_Update();
        }
        // Drawing comes before the step, so what a step changes is seen in the next frame. The
        // first frame is drawn before StartFilm has run.
        MoveLesson_Draw();
        state = MoveLesson_Step(state);
    }
    Screen_ShowBlankFrames(2);
    Screen_Close();
    if (l.port >= 0 && l.standalone == 0) {
        Cartlink_ReleasePort(l.port);
    }
    Lesson::CloseScene();
    // The inner region exists only if a creature was loaded in kAppear, and it lies above kTag, so
    // it goes first.
    if (l.reloadRegion != 0) {
        Heap_PopTag(kReloadTag);
    }
    Heap_PopTag(kTag);
    // The scene is a global and outlives this call, so these pointers are cleared once their
    // regions are gone.
    l.loader = nullptr;
    l.root = nullptr;
    l.camera = nullptr;
    return 0;
}

// Builds the scene once, in an order that matters: models before the arena, groups before the
// objects and flashes placed in them, the loader before the creature's request, and the species
// archive before ReadSpecials.
void MoveLesson_Setup(void) {
    MoveLessonScene& l = L();
    for (const std::int32_t n : kSetPieceModels) {
        ModelBank_Load(n);
    }
    ModelBank_Load(MOVE_LESSON_FLASH_MODEL);
    ModelBank_Load(MOVE_LESSON_SPARE_MODEL);
    // The arena takes all the free heap, which is why the models are loaded before it. Without an
    // arena the root and the models stay null, and the set pieces run on a plain frame count.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        l.root = Geo_Build(arena, gMoveLessonGeoList);
        for (std::int32_t k = 0; k < MOVE_LESSON_SET_PIECES; ++k) {
            l.setPieceModels[k] = Model_Create(arena, kSetPieceModels[k]);
        }
        l.flashModel = Model_Create(arena, MOVE_LESSON_FLASH_MODEL);
        l.spareModel = Model_Create(arena, MOVE_LESSON_SPARE_MODEL);
        // Returns the unused rest of the heap; the loader, the archive and the creature created
        // below need it.
        Arena_ShrinkToFit(arena);
    }
    l.camera = l.root != nullptr ? SceneGroup_FindCamera(l.root) : nullptr;
    Scene_InitRoots();
    Model_InitSystem();
    MgObj_InitSharedGroup();
    for (SceneNode& group : l.groups) {
        SceneGroup_Create(nullptr, &group);
    }
    MgFx_InitFlashPoolFrom(&l.groups[1], &l.flashes, MOVE_LESSON_FLASHES);
    l.loader = ModelLoader_Create(MODEL_LOADER_MODELS);
    Obj_InitInScene(&l.monster);
    l.species = l.request->monster.species;
    RequestCreatureModel();
    l.speciesArchive = AssetArchive_Open(RomAssetTable_GetOffset(0), 0, 1, 1);
    ReadSpecials(l.species);
    const float scale = Species_GetModelScale(l.species);
    l.monster.scale = Vec3f{scale, scale, scale};
    Obj_InitInGroup(&l.effect, &l.groups[0]);
    l.effect.position = Vec3f{0.0f, 0.0f, 0.0f};
    l.effect.scale = Vec3f{kEffectScale, kEffectScale, kEffectScale};
    for (SceneObject& piece : l.setPieces) {
        Obj_InitInScene(&piece);
        piece.position = Vec3f{0.0f, 0.0f, 0.0f};
        piece.scale = Vec3f{1.0f, 1.0f, 1.0f};
    }
}

void MoveLesson_RequestModel(void) {
    MoveLessonScene& l = L();
    const MoveLessonRequest& r = *l.request;
    RequestAndWait(l.species, l.hue, l.shiny);
    l.hue = Species_ComputeHue(&r.monster);
    l.shiny = Mon_IsShiny(r.monster.dvWord);
    if (r.slot != -1) {
        // Keeps the index inside the four moves. A slot outside them is still stored in
        // replacedSlot, and MoveLesson_WriteBack refuses it.
        if (r.slot >= 0 && r.slot <= 3) {
            l.oldMove = r.monster.moves[r.slot];
        }
        l.s.replacedSlot = r.slot;
    } else {
        // The move goes after the last move the creature knows.
        for (std::int32_t k = 3; k >= 0; --k) {
            // Searches from the end: moves {33, 45, 0, 0} stop at k = 1, so oldMove is 45 and the
            // new move goes to slot 2. With four moves known the slot becomes 4, which
            // MoveLesson_WriteBack refuses.
            if (r.monster.moves[k] != 0) {
                l.oldMove = r.monster.moves[k];
                l.s.replacedSlot = k + 1;
                break;
            }
        }
    }
    l.newMove = r.newMove;
}

int32_t MoveLesson_MessageId(int32_t step) {
    return step >= 0 && step < MOVE_LESSON_STEPS ? gMoveLessonMessages[step] : 0;
}

// Makes the step current and opens or times the window for its message. The step one past the last
// has no message; it only lets the open window close after 5 more frames. Other steps outside the
// table are ignored.
void MoveLesson_ShowMessage(int32_t step) {
    MoveLessonScene& l = L();
    LessonWindow& w = l.window;
    if (step == MOVE_LESSON_STEPS) {
        w.shown = 0;
        w.duration = 5;
        w.counting = 1;
        return;
    }
    if (step < 0 || step >= MOVE_LESSON_STEPS) {
        return;
    }
    w.shown = 0;
    // Stored before the tests below, so the step counts as reached even when its message is left
    // out.
    l.s.step = step;
    const std::int32_t id = gMoveLessonMessages[step];
    // 1.3 half seconds, cut to whole frames: 39 when T() is 30, and 32 when it is 25.
    const std::int32_t forgotDuration = static_cast<std::int32_t>(static_cast<float>(T()) * 1.3f);
    if (l.request->slot == -1) {
        // A free slot is filled: nothing is forgotten, so those messages are not shown.
        if (id >= kMessageLearnt && id <= kMessageLastForgetting) {
            return;
        }
        if (id == kMessageNewMove) {
            w = gMoveLessonWindowTemplate;
            w.open = 1;
        }
    } else if (id == kMessageLearnt) {
        // The copy replaces every field, so the opening and timing values have to be set after it.
        w = gMoveLessonWindowTemplate;
        w.open = 1;
        w.counting = 1;
        w.duration = 4 * T();
    } else if (id == kMessageForgetting || id == kMessageForgotName) {
        w = gMoveLessonWindowTemplate;
        w.open = 1;
    } else if (id == kMessageForgot) {
        // Keeps the window as it stands and only gives it a time to close, unlike the messages
        // that start from the template.
        w.counting = 1;
        w.duration = forgotDuration;
    }
    w.top = gMoveLessonMessageTops[step];
    // StepWindow places the box around centreY, so the centre has to follow each change of the
    // top.
    w.centreY = w.top + w.height / 2;
    if (id == kMessagePrompt) {
        l.s.promptState = -1;
    }
}

int32_t MoveLesson_Step(int32_t state) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    // Has to come before RunState, whose step functions may replace this value. The returned state
    // is stored again afterwards, which also covers StartFilm's overwriting of the block.
    s.state = state;
    if (s.cameraMode >= 1 && s.cameraMode <= 3) {
        // A set piece without a model has no animation: its film runs on the frame count.
        const SceneObject& piece = l.setPieces[s.cameraMode - 1];
        // During the film the frame comes from the piece's animation, so the cues and messages
        // keep to its motion. In the creature's part it is counted, stops while paused and goes no
        // higher than 20 T().
        s.frame = piece.animRecord != nullptr ? AnimFrame(piece) : s.frame + 1;
    } else if (s.cameraMode == 4 && s.paused == 0 && s.frame < 20 * T()) {
        ++s.frame;
    }
    if (l.standalone != 0 && (Pad().pressed & PAD_BUTTON_START) != 0) {
        s.paused = s.paused != 0 ? 0 : 1;
    }
    MoveLesson_PlayFrameCues();
    s.state = RunState(state);
    if (s.paused != 0) {
        MoveLesson_EditTuning();
    }
    // Song 87 follows song 49 by 5 T + 6 frames; the timer is 2 at the end of song 49's frame.
    if (l.musicTimer > 0 && ++l.musicTimer > 5 * T() + 7) {
        // At T() = 30 the timer goes from 2 to 158 in 156 frames and gets here. Back at 0 it is
        // off, so the song starts once for each appearance.
        l.musicTimer = 0;
        Sound_PlayMusic(kShownSong);
    }
    return s.state;
}

void MoveLesson_LoadMonster(void) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    // Without the scene's camera callback nothing would settle the camera, and the creature would
    // never speak.
    const bool driven = l.camera != nullptr &&
                        l.camera->node.callback == static_cast<SceneNodeCallback>(MoveLesson_CameraCallback);
    s.settled = driven ? 0 : 1;
    s.offsetY = 0.0f;
    s.eyeGoal = Vec3f{0.0f, 200.0f, 1500.0f};
    s.appearPending = 1;
    s.chasing = 0;
    s.animRunning = 0;
    s.relativeEye = Vec3f{0.0f, 600.0f, 700.0f};
    s.lookAt = Vec3f{0.0f, 300.0f, 0.0f};
    s.lookGoal = Vec3f{0.0f, 0.0f, 0.0f};
    MoveLesson_SetPlacement(l.species);
    MoveLesson_SetFollowTuning(l.species);
    // The first reload gets buffers and a loader of its own; later ones reuse them, since the frame
    // drawn with the last creature was finished before this step.
    if (l.reloadRegion == 0) {
        Heap_PushTag(kReloadTag);
        // Without room for a new pair the scene's first pair (still allocated under the scene's
        // tag, given back when the scene closes) draws the rest of the lesson.
        const DlBufferPair scenePair = gDlBuffers;
        // Creating buffers changes both globals even when it finds no room, so the pair and the
        // cursor are kept together for putting back.
        DisplayCommand* const sceneCursor = gDlCursor;
        Gfx_CreateDynamicBuffers(kDisplayListBytes, 0);
        if (gDlBuffers.buffers[0] == nullptr) {
            gDlBuffers = scenePair;
            gDlCursor = sceneCursor;
            std::fputs(
                "[move lesson] no room for the next creature's display lists: the scene's own are kept\n",
                stderr);
        }
        // When no new loader can be made the scene's first one stays in use.
        if (ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS)) {
            l.loader = loader;
        }
        // Set whether or not the buffers and loader were made, because the region was pushed in
        // any case and MoveLesson_Main has to pop it.
        l.reloadRegion = 1;
    }
    // Has to follow the choice of loader, which it asks for the model and waits on. It also finds
    // the moves and replacedSlot again after StartFilm has reset the state block.
    RequestCreatureModel();
    ReadSpecials(l.species);
    Obj_DetachModel(&l.monster);
    Obj_AttachModel(&l.monster, 0, static_cast<std::int16_t>(l.species), ModelLoader_GetModelRoot(l.loader));
    const float scale = Species_GetModelScale(l.species);
    l.monster.scale = Vec3f{scale, scale, scale};
    l.monster.node.byteA = static_cast<std::uint8_t>(l.monster.node.byteA & ~0x40u);
    l.monster.position = s.position;
    Obj_LoadAnimation(l.loader, &l.monster, 0);
    Obj_SetTexAnimation(&l.monster, 0);
}

// Leaves kAppear when the creature's current animation has ended and the camera has settled. When
// a move is being replaced it also holds until frame 91, leaving time for the earlier messages.
void MoveLesson_StepAppear(void) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    MoveLesson_UpdateEffect(1);
    if (!Lesson::AnimDone(l.monster) || (s.frame <= 90 && l.request->slot != -1)) {
        return;
    }
    if (s.animRunning != 0) {
        Obj_LoadAnimation(l.loader, &l.monster, 0);
        Obj_SetTexAnimation(&l.monster, 0);
        s.state = kShown;
    } else if (s.settled != 0) {
        s.state = kShown;
        Sound_AnnounceSpecies(l.species, 4);
        Obj_LoadAnimation(l.loader, &l.monster, s.specialAnim);
        Obj_SetTexAnimation(&l.monster, s.specialTexAnim);
        // Tells MoveLesson_StepShown that the special motion is playing; its end there brings back
        // motion 0 and starts the prompt's mark.
        s.animRunning = 1;
    }
    if (s.state == kShown) {
        MoveLesson_ShowMessage(4);
        // The next state times its message from its own start.
        s.frame = 0;
    }
}

// Returns the creature to motion 0 after its special motion, then handles the keys: species
// browsing in a standalone run, and A or B for the message on show.
void MoveLesson_StepShown(void) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    const std::uint16_t pressed = Pad().pressed;
    if (Lesson::AnimDone(l.monster) && s.animRunning != 0) {
        Obj_LoadAnimation(l.loader, &l.monster, 0);
        Obj_SetTexAnimation(&l.monster, 0);
        s.promptState = 1;
        s.animRunning = 0;
    }
    MoveLesson_UpdateEffect(2);
    if (s.paused == 0) {
        MoveLesson_SpawnSparkles();
        ++l.idle;
    }
    constexpr std::uint16_t kBrowse = PAD_BUTTON_Z | PAD_BUTTON_L | PAD_BUTTON_R;
    if (l.standalone != 0 && (pressed & kBrowse) != 0 && s.animRunning == 0) {
        // After more than 20 T() unpaused frames, 600 at T() = 30, Z and L step forward as R does.
        const bool late = l.idle > 20 * T();
        if ((pressed & PAD_BUTTON_R) != 0 || late) {
            // Goes from 251 round to 1, whereas L stops at 1. Z, or L at species 1, loads the same
            // species again.
            l.species = l.species >= kLastSpecies ? 1 : l.species + 1;
        } else if ((pressed & PAD_BUTTON_L) != 0 && l.species > 1) {
            --l.species;
        }
        l.idle = 0;
        MgFx_ClearFlashes(&l.flashes);
        l.effect.alpha = 255;
        l.effect.scale = Vec3f{kEffectScale, kEffectScale, kEffectScale};
        s.state = kToMonster;
        l.window = gMoveLessonWindowTemplate;
        Sound_StopMusic(10);
        StartFade(1, 20, false);
        return;
    }
    const std::int32_t id = MoveLesson_MessageId(s.step);
    // The prompt's mark, which A waits for, fades in only while the window is drawn: without a
    // window A is taken at once.
    const bool marked = s.promptState == 2 || l.window.open == 0;
    if (id == kMessagePrompt) {
        if ((pressed & PAD_BUTTON_A) != 0 && marked) {
            Sound_PlayCue(kCueConfirm);
            // With the count at 0 and a duration of 5, StepWindow starts closing a full-size
            // window on its sixth frame.
            l.window.shown = 0;
            l.window.duration = 5;
            l.window.counting = 1;
            if (l.standalone != 0) {
                s.state = kFadeOut;
                s.nextState = kDone;
            } else {
                s.state = kLeaving;
            }
            s.fadeOutCounter = 1;
            StartFade(1, 30, false);
        } else if ((pressed & PAD_BUTTON_B) != 0 && l.standalone != 0) {
            StartFade(1, 5, false);
            s.state = kFadeOut;
            // Plays the film again from the start once the screen is covered. The fade-out counter
            // stays as it was, so the voices are not faded on this path.
            s.nextState = kFilmStart;
            Sound_StopMusic(5);
        }
    } else if (id == kMessageNewMove && (pressed & PAD_BUTTON_A) != 0 && marked) {
        MoveLesson_ShowMessage(6);
        Sound_PlayCue(kCueConfirm);
    }
}

// Reads the whole record, changes one entry's move and PP in memory, then rewrites the same number
// of entries. It returns 1 only when all were written. The checks come before the rewrite is
// opened, so a refused request leaves the record as it was.
int32_t MoveLesson_WriteBack(int32_t port) {
    MoveLessonScene& l = L();
    const MoveLessonRequest& r = *l.request;
    const std::int32_t kind = r.source == 0 ? RECORD_STREAM_CARTRIDGE_KIND : RECORD_STREAM_CARTRIDGE_KIND + 1;
    // Source 0 uses the first kind with record 0; others count from 1 in the next kind, so source
    // 3 is record 2.
    const std::int32_t record = r.source == 0 ? 0 : r.source - 1;
    if (r.newMove < 1 || r.newMove > CREATURE_MOVE_COUNT) {
        std::fputs("[move lesson] no move to teach\n", stderr);
        return 0;
    }
    MonRecord entries[kReadEntries];
    std::int32_t n = 0;
    RecordStream* in = RecordStream_Open(kind, port, record, RECORD_STREAM_READ);
    if (in == nullptr || in->entrySize != sizeof(MonRecord)) {
        RecordStream_Close(in);
        std::fputs("[move lesson] the creature's record could not be read; nothing is written\n", stderr);
        return 0;
    }
    while (n < kReadEntries && RecordStream_Read(&entries[n], 1, in) == 1) {
        ++n;
    }
    RecordStream_Close(in);
    const std::int32_t slot = l.s.replacedSlot;
    // A full creature asked to learn into a free slot, or an entry past those read.
    if (slot < 0 || slot > 3 || r.entry >= n) {
        std::fputs("[move lesson] no move slot to write\n", stderr);
        return 0;
    }
    entries[r.entry].moves[slot] = static_cast<std::uint8_t>(r.newMove);
    // The move and its PP share a slot index, so both have to change together or the new move
    // would keep the old one's PP.
    entries[r.entry].pp[slot] = Move_GetPP(r.newMove);
    RecordStream* out = RecordStream_Open(kind, port, record, RECORD_STREAM_REWRITE);
    if (out == nullptr) {
        std::fputs("[move lesson] the creature's record could not be written\n", stderr);
        return 0;
    }
    const std::int32_t written = RecordStream_Write(entries, n, out);
    RecordStream_Close(out);
    if (written != n) {
        std::fputs("[move lesson] the creature's record could not be written\n", stderr);
        return 0;
    }
    return 1;
}

// Clears the scene and its data tables, including the camera, placement and follow tables. The geo
// list becomes 0, so MoveLesson_HasData gives 0 until a test fills it in. No heap region is
// popped, so it must not be called during a lesson.
void MoveLesson_ResetForTests(void) {
    gMoveLesson = MoveLessonScene{};
    gMoveLessonStateImage = MoveLessonState{};
    std::memset(gMoveLessonMessages, 0, sizeof gMoveLessonMessages);
    std::memset(gMoveLessonMessageTops, 0, sizeof gMoveLessonMessageTops);
    gMoveLessonWindowTemplate = LessonWindow{};
    std::memset(gMoveLessonLightColours, 0, sizeof gMoveLessonLightColours);
    std::memset(gMoveLessonAmbientColours, 0, sizeof gMoveLessonAmbientColours);
    gMoveLessonGeoList = 0;
    std::memset(gMoveLessonTracks, 0, sizeof gMoveLessonTracks);
    std::memset(gMoveLessonKeys1, 0, sizeof gMoveLessonKeys1);
    std::memset(gMoveLessonKeys2, 0, sizeof gMoveLessonKeys2);
    std::memset(gMoveLessonKeys3, 0, sizeof gMoveLessonKeys3);
    std::memset(gMoveLessonPlacement, 0, sizeof gMoveLessonPlacement);
    std::memset(gMoveLessonFollow, 0, sizeof gMoveLessonFollow);
}

} // extern "C"
