// The present scene: the entry and the present's record in the save, the set-up of its models and
// objects, the state steps with the box's script, the creature's appearance and the messages.

#include "game/fragments/present_scene/PresentScene.h"

#include "../move_lesson/LessonShared.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/audio/SoundVoices.h"
#include "game/core/AssetArchive.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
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
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/PlayerNotices.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Plays the scene from its entry to the record in the save. Present_Main clears gPresent, builds
// the models and hands over to Present_Run, which draws, steps and repeats until the state is
// kDone. RunState returns the next state, while RunScript and Present_NextMessage pass theirs
// through s.state. The tables here lie outside gPresent, so they survive that clearing and must be
// filled before the entry is called. Present_Main calls Present_RecordWon on each of its ways out,
// even when the scene cannot be shown.
LessonCameraTrack gPresentTrack;
int16_t gPresentKeys[PRESENT_KEYS];
// The entries below PRESENT_STEPS are the steps the player goes through. The value 4 marks a step
// that opens the window, and in the second round its text is read three entries further on.
int32_t gPresentMessages[PRESENT_MESSAGES];
int32_t gPresentMessageTops[PRESENT_STEPS];
PresentWindow gPresentWindowTemplate;
// Four groups of four, one value per burst piece: start x, start y, the mirror factor for x and
// the one for y.
int32_t gPresentBurstTable[16];
// 0 means that the scene's data is missing, and Present_Main then goes straight to the record.
uint32_t gPresentGeoList;
float gPresentFlashScaleLimit;
int32_t gPresentHue;
// Copied over the whole state at kStart. Its burstAlpha must not be 0, or kBurst would end before
// the burst has reached the centre.
PresentState gPresentStateImage;
PresentScene gPresent;

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('Z', 'T', 'P', 'R');
constexpr std::int32_t kMessageGroups[] = {0, 20};
constexpr std::int32_t kImageGroups[] = {356, 258, 257, 78, 249, 248};
constexpr std::int32_t kFirstRoundSpecies = 83;
constexpr std::int32_t kSecondRoundSpecies = 207;
constexpr std::int32_t kProgressRecord = 20;
constexpr std::int32_t kOpenWindow = 4;
constexpr std::uint16_t kOrbitYaw = 0x4000;
constexpr std::int32_t kLastFrame = 208;

// The normal path is kStart, kBurst, kFadeOut, kBox, kScript, kToMessages, kMessages, kFadeOut,
// kDone. kFadeOut serves twice and goes on to nextState, which must be set before it is entered.
// PresentDraw.cpp compares with the bare number 2, so kBurst must keep its value.
enum State : std::int32_t {
    kWaitClear = 0,
    kStart = 1,
    kBurst = 2,
    kBox = 3,
    kScript = 4,
    kToMessages = 5,
    kMessages = 6,
    kFadeOut = 7,
    kDone = 8,
};

PresentScene& P() {
    return gPresent;
}

std::int32_t T() {
    return gPresent.halfSecond;
}

// 0 means stopped. The timer starts when something sets it to 1, and counts calls from then on.
void StepMusicTimer() {
    if (P().s.musicTimer > 0) {
        ++P().s.musicTimer;
    }
}

// Turns a time given in 60 Hz frames into the slower rate's count, rounded down: at speed 1.2, 7
// becomes 5 and 140 becomes 116.
std::int32_t AtSpeed(float frames) {
    return static_cast<std::int32_t>(frames / P().speed);
}

// The box's frame while its animation runs; past its end, or without one, the frames counted, so
// that the script never waits for a frame the box does not reach.
void UpdateFrame() {
    // Called before the state runs, so the script sees this step's frame.
    PresentState& s = P().s;
    const SceneObject& box = P().box;
    if (box.animRecord != nullptr && !Obj_IsAnimAtEnd(&box)) {
        // animTime holds the frame in its upper 16 bits, so 0x5A0000 is frame 90.
        s.frame = box.animTime >> 16;
    } else {
        ++s.frame;
    }
}

void OpenWindow() {
    PresentWindow& w = P().window;
    // The template overwrites the whole window, including the textFade that Present_SetMessage has
    // just set to -1, so the three text fields are saved first and put back.
    const PresentWindow keep = w;
    w = gPresentWindowTemplate;
    w.open = 1;
    // The text's fade goes on as the message set it.
    w.textAlpha = keep.textAlpha;
    w.textPrimaryAlpha = keep.textPrimaryAlpha;
    w.textFade = keep.textFade;
}

// The box's script: the timed events of frames 5 (or 7 / speed) to 190, then the creature's steps.
void RunScript() {
    // At most one step is taken per call, so the events keep their order even if the frame number
    // jumps past several thresholds.
    PresentScene& p = P();
    PresentState& s = p.s;
    const std::int32_t f = s.frame;
    // Set by the steps that have already dealt with the creature in this call, so that
    // Present_StepMonster does not run twice in one frame. The test for the end then waits for the
    // next call as well.
    bool skipChecks = false;
    switch (s.scriptStep) {
    case 0:
        if (f >= AtSpeed(7.0f)) {
            Sound_PlaySceneEffect(1);
            s.scriptStep = 1;
        }
        break;
    case 1:
        if (f >= 90) {
            Present_ShowMonster();
            s.scriptStep = 2;
            skipChecks = true;
        }
        break;
    case 2:
        if (f >= 105) {
            // Both animations go back to their first frame here, so the creature shown at 90
            // starts its motion afresh at 105.
            Obj_SetAnimFrame(&p.monster, 0);
            Obj_SetTexAnimFrame(&p.monster, 0);
            s.scriptStep = 3;
            Present_StepMonster();
            skipChecks = true;
        }
        break;
    case 3:
        if (f >= AtSpeed(140.0f)) {
            Sound_StopMusic(10);
            s.scriptStep = 4;
        }
        break;
    case 4:
        if (f >= 150) {
            MgBackdrop_Start(&p.backdrop, 0, 200, -1);
            Sound_PlayMusic(49);
            s.sparkleMode = 1;
            // Starts the timer that kMessages reads; the call at the end of this function already
            // makes it 2.
            s.musicTimer = 1;
            s.scriptStep = 5;
            Present_StepMonster();
            skipChecks = true;
        }
        break;
    case 5:
        if (f >= 190) {
            MgBackdrop_Stop(&p.backdrop);
            s.scriptStep = 6;
            Present_StepMonster();
            skipChecks = true;
        }
        break;
    default:
        break;
    }
    if (!skipChecks) {
        // From here on the creature is looked at in each frame, because its animations end at
        // times of their own and not at fixed script frames.
        if (f >= 96) {
            Present_StepMonster();
        }
        // Frame 209 is the first to pass. RunState returns the s.state written here, and sparkle
        // mode 2 replaces the stream of mode 1.
        if (static_cast<std::uint16_t>(f) > kLastFrame) {
            s.state = kToMessages;
            s.sparkleMode = 2;
        }
    }
    StepMusicTimer();
}

// Does one frame's work for the state and returns the state for the next frame; returning the
// argument means waiting.
std::int32_t RunState(std::int32_t state) {
    PresentScene& p = P();
    PresentState& s = p.s;
    switch (state) {
    case kWaitClear:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? s.nextState : state;
    case kStart:
        // Must come before the assignments below, since it replaces every field of s. The burst
        // pieces, arrivedFrames and the orbit lie outside s and are reset one by one.
        s = gPresentStateImage;
        for (std::int32_t i = 0; i < 4; ++i) {
            p.burst[i] = PresentBurstPiece{gPresentBurstTable[i], gPresentBurstTable[4 + i]};
            p.mirrors[0][i] = static_cast<float>(gPresentBurstTable[8 + i]);
            p.mirrors[1][i] = static_cast<float>(gPresentBurstTable[12 + i]);
        }
        p.arrivedFrames = 0;
        s.keepPicture = 1;
        s.burstFrames = 0;
        s.frame = 0;
        p.orbitYaw = kOrbitYaw;
        p.orbitPitch = 0;
        s.relativeEyeY = 200.0f;
        s.relativeEyeZ = 400.0f;
        s.lookAt.x = 0.0f;
        s.lookAt.y = 10.0f;
        Sound_PlayMusic(89);
        return kBurst;
    case kBurst:
        // The alpha is brought down by the burst's drawing, so this state ends only because
        // Present_Draw runs between the steps.
        if (s.burstAlpha == 0) {
            s.nextState = kBox;
            Screen_StartFadeOut(10);
            return kFadeOut;
        }
        return state;
    case kBox:
        p.window = gPresentWindowTemplate;
        // Switches the camera from the orbit to the key track and makes Present_Step count s.frame
        // from the next step on.
        s.tracksOn = 1;
        Obj_AttachModel(&p.box, 0, -1, p.boxModel);
        Obj_SetAnimation(&p.box, 0);
        Obj_SetAnimFrame(&p.box, 0);
        s.frame = 0;
        s.sparkleMode = 0;
        return kScript;
    case kScript:
        // Sets the default answer, to stay in the state; RunScript overwrites it when the script
        // is over.
        s.state = state;
        RunScript();
        return s.state;
    case kToMessages:
        return kMessages;
    case kMessages:
        StepMusicTimer();
        // Two seconds in frames, 120 or 100. The test for equality starts the tune once as the
        // timer passes.
        if (s.musicTimer == 4 * T()) {
            Sound_PlayMusic(87);
        }
        s.state = state;
        // The creature may still be in its special animation when the script ends, so its steps go
        // on here and set the first message when that is done.
        Present_StepMonster();
        Present_NextMessage();
        return s.state;
    case kFadeOut:
        if (s.nextState == kDone) {
            // Present_NextMessage restarts the timer at 1 and the test precedes the increment, so
            // the sound begins to fade on the fifteenth call of the closing fade.
            if (s.musicTimer == 15) {
                Sound_FadeOutAll(2);
            }
            ++s.musicTimer;
        }
        if (Screen_GetFadeState() != SCREEN_FADE_COVERED) {
            return state;
        }
        // On the way to the box the picture has to come back. At the end it stays covered, because
        // the loop stops with this return.
        if (s.nextState != kDone) {
            Screen_StartFadeIn(20);
        }
        return s.nextState;
    default:
        return kDone;
    }
}

// Without the loader's thread nothing would answer a request.
} // namespace

extern "C" {

const FragmentRegistryEntry gPresentFragment = {PRESENT_ROM_START, 0, Present_Main, PRESENT_NAME, 0};

CodeAddressEntry gPresentCodeAddresses[3] = {
    {0, 0, reinterpret_cast<GameFunction>(&Present_CameraCallback)},
    {0, 0, reinterpret_cast<GameFunction>(&Present_Light0Callback)},
    {0, 0, reinterpret_cast<GameFunction>(&Present_Light1Callback)},
};

uint32_t Present_Main(uint32_t /*argument*/, void* pointer) {
    PresentScene& p = P();
    // gPresent outlives the scene, so a second visit would otherwise begin with the counters and
    // the messageSet of the first.
    p = PresentScene{};
    // Any rate other than 60 is treated as 50: half a second is then 25 frames and the speed 1.2.
    const bool fifty = Video_GetFramesPerSecond() != 60;
    p.halfSecond = fifty ? 25 : 30;
    p.speed = fifty ? 1.2f : 1.0f;
    // The argument points to a 16-bit flag. A null pointer counts as 0, the first round, with
    // species 83; any other value gives 207.
    p.roundFlag = pointer != nullptr ? *static_cast<const std::int16_t*>(pointer) : 0;
    p.species = p.roundFlag != 0 ? kSecondRoundSpecies : kFirstRoundSpecies;
    if (gPresentGeoList == 0) {
        std::fputs("[present] the scene's data is missing; the present is recorded without it\n", stderr);
        Port::NoticeMissingPart("the present's scene", "the present is recorded without it");
        Present_RecordWon(p.roundFlag);
        return 0;
    }
    GameScreen* screen = Lesson::OpenScene(kTag, kMessageGroups, kImageGroups);
    if (screen == nullptr) {
        // Without its screen no frame would pass and the scene would never end.
        std::fputs("[present] no room for the scene's screen; the present is recorded without it\n", stderr);
        Present_RecordWon(p.roundFlag);
        return 0;
    }
    // The models are built before the screen is activated, so that the first frame has a scene to
    // draw.
    Present_Setup();
    Screen_Activate(screen);
    MgBackdrop_Init(&p.backdrop, screen);
    Present_Run();
    Screen_Close();
    Lesson::CloseScene();
    Heap_PopTag(kTag);
    // These pointed into the heap that has just been given back, and gPresent keeps its contents
    // after the return.
    p.loader = nullptr;
    p.root = nullptr;
    p.camera = nullptr;
    // Only now: the scene's models and loader held the whole heap, so a bank it had to read then
    // found no room, and one read under its mark would go with it.
    Present_RecordWon(p.roundFlag);
    return 0;
}

// Marks the present in the entry of the round, and for the first round also in the unlock flags.
// It changes records already in memory, so the bank must have been loaded, as Present_RecordWon
// does. A repeat writes the same values again.
void Present_Record(int16_t roundFlag) {
    const std::int32_t round = roundFlag != 0 ? 1 : 0;
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
    // Entry and flags are read first and written back whole, so the other bytes and bits keep
    // their values.
    Save_GetPlayerEntry(entry, round);
    entry[13] = 1;
    Save_SetPlayerEntry(entry, round);
    if (round == 0) {
        std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE] = {};
        Save_GetUnlockFlags(flags);
        flags[2] |= 1;
        Save_SetUnlockFlags(flags);
    }
    // Sealed after the last change and before the write, so that the seal fits what goes into the
    // save.
    Save_SealRecord(kProgressRecord, 0);
    // A failed write is reported by the save code itself.
    Save_WriteAllBanks();
}

// Returns 0 when bank 3 could not be loaded, and then nothing is changed. 1 says that the record
// was made and the write was started; the result of the write is not part of it.
int32_t Present_RecordWon(int16_t roundFlag) {
    if (Save_LoadBankToRecord(3, "The present", "Win the special battle again to receive it.") == 0) {
        std::fputs("[present] the save could not be loaded; the present is not recorded\n", stderr);
        return 0;
    }
    // Set before Present_Record, because that call ends by writing the banks.
    Save_SetProgressPair(roundFlag != 0 ? 1 : 0, 1);
    Present_Record(roundFlag);
    return 1;
}

void Present_Setup(void) {
    PresentScene& p = P();
    ModelBank_Load(PRESENT_BOX_MODEL);
    ModelBank_Load(MOVE_LESSON_FLASH_MODEL);
    // The arena takes all the free heap, as the size of the models is not known beforehand, and is
    // shrunk afterwards so that the loader below finds room. Without an arena the root and both
    // models stay null from the reset in Present_Main.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        p.root = Geo_Build(arena, gPresentGeoList);
        p.boxModel = Model_Create(arena, PRESENT_BOX_MODEL);
        p.flashModel = Model_Create(arena, MOVE_LESSON_FLASH_MODEL);
        Arena_ShrinkToFit(arena);
    }
    p.camera = p.root != nullptr ? SceneGroup_FindCamera(p.root) : nullptr;
    Scene_InitRoots();
    Model_InitSystem();
    // The groups must exist before the pools and objects below are put into them.
    for (SceneNode& group : p.groups) {
        SceneGroup_Create(nullptr, &group);
    }
    MgObj_InitSharedGroup();
    MgFx_InitFlashPoolFrom(&p.groups[0], &p.sparkles, 200);
    MgFx_InitFlashPoolFrom(&p.groups[1], &p.closingSparkles, 99);
    p.loader = ModelLoader_Create(MODEL_LOADER_MODELS);
    Obj_InitInScene(&p.monster);
    p.monster.position = Vec3f{0.0f, 0.0f, 0.0f};
    p.monster.scale = Vec3f{4.0f, 4.0f, 4.0f};
    // The creature is loaded and waited for here, so Present_ShowMonster can attach it in the
    // middle of the script without a pause.
    Lesson::RequestModelAndWait(p.loader, p.species, gPresentHue, 0);
    p.speciesArchive = AssetArchive_Open(RomAssetTable_GetOffset(0), 0, 1, 1);
    Obj_InitInGroup(&p.flash, &p.groups[0]);
    Obj_InitInGroup(&p.box, &p.groups[0]);
    p.box.position = Vec3f{0.0f, 0.0f, 0.0f};
    p.box.scale = Vec3f{1.0f, 1.0f, 1.0f};
}

void Present_Run(void) {
    Screen_ShowBlankFrames(2);
    Screen_SetFillColor(1);
    Screen_StartFadeIn(20);
    // The loop starts at kStart and draws before it steps, so the first picture is drawn before
    // the state image has been copied.
    for (std::int32_t state = kStart; state != kDone;) {
        Pad_Update();
        Present_Draw();
        state = Present_Step(state);
    }
}

int32_t Present_Step(int32_t state) {
    PresentScene& p = P();
    // The state is written before RunState for the code that reads it from s, and again afterwards
    // for the next draw.
    p.s.state = state;
    if (p.s.tracksOn != 0) {
        UpdateFrame();
    }
    const std::int32_t next = RunState(state);
    p.s.state = next;
    // Runs after the state, so a sparkle mode or flash set by the script takes effect in the same
    // step.
    Present_UpdateScene();
    MgBackdrop_Update(&p.backdrop);
    return next;
}

// Puts the creature in place of what was attached and lays the flash over it at the same spot. The
// flash starts at scale 0 with full alpha, and Present_UpdateScene grows and removes it once
// flashShown is set.
void Present_ShowMonster(void) {
    PresentScene& p = P();
    PresentState& s = p.s;
    s.appearPhase = 0;
    Obj_DetachModel(&p.monster);
    Obj_AttachModel(&p.monster, 0, static_cast<std::int16_t>(p.species), ModelLoader_GetModelRoot(p.loader));
    Obj_AttachModel(&p.flash, 0, -1, p.flashModel);
    p.flash.alpha = 255;
    p.flashShown = 1;
    const float scale = Species_GetModelScale(p.species);
    p.monster.scale = Vec3f{scale, scale, scale};
    p.flash.scale = Vec3f{0.0f, 0.0f, 0.0f};
    // The height depends on the species: -150 for 207 and 300 otherwise.
    const Vec3f at{0.0f, p.species == kSecondRoundSpecies ? -150.0f : 300.0f, 0.0f};
    p.monster.position = at;
    p.flash.position = at;
    Obj_LoadAnimation(p.loader, &p.monster, 0);
    Obj_SetTexAnimation(&p.monster, 0);
    p.monster.node.byteA = static_cast<std::uint8_t>(p.monster.node.byteA & ~0x40u);
    // The numbers of the special animation and its texture animation are kept in s for
    // Present_StepMonster, which needs them when the first animation has ended.
    std::uint8_t specials[2] = {};
    Lesson::ReadSpecials(p.speciesArchive, p.species, specials);
    s.specialAnim = specials[0];
    s.specialTexAnim = specials[1];
}

// Each phase lasts one animation. The end of the first brings the announcement and the special
// animation; the end of that brings message 0 and the first animation again. In phase 2 nothing
// more happens, so further calls do no harm to the sequence.
void Present_StepMonster(void) {
    PresentScene& p = P();
    PresentState& s = p.s;
    if (!Lesson::AnimDone(p.monster)) {
        return;
    }
    if (s.appearPhase == 0) {
        Sound_AnnounceSpecies(p.species, 4);
        Obj_LoadAnimation(p.loader, &p.monster, s.specialAnim);
        Obj_SetTexAnimation(&p.monster, s.specialTexAnim);
        s.appearPhase = 1;
    } else if (s.appearPhase == 1) {
        Present_SetMessage(0);
        Obj_LoadAnimation(p.loader, &p.monster, 0);
        Obj_SetTexAnimation(&p.monster, 0);
        s.appearPhase = 2;
    }
}

void Present_SetMessage(int32_t i) {
    PresentScene& p = P();
    if (i < 0 || i >= PRESENT_STEPS) {
        return;
    }
    p.s.messageIndex = i;
    p.messageSet = 1;
    PresentWindow& w = p.window;
    // Starts the old text's fade. It has to be set before OpenWindow, which carries the fade over
    // into the fresh window.
    w.textFade = -1;
    w.shown = 0;
    if (gPresentMessages[i] == kOpenWindow) {
        OpenWindow();
    }
    // Comes after OpenWindow, whose template would replace top and supplies the height: a top of
    // 100 and a height of 60 give a centre of 130.
    w.top = gPresentMessageTops[i];
    w.centreY = w.top + w.height / 2;
}

void Present_NextMessage(void) {
    PresentScene& p = P();
    PresentState& s = p.s;
    // A waits for the current message to be set and its text shown. A message that opens no window
    // is never shown while no window is open, and A would never be taken: it counts once the
    // message is set.
    const std::int32_t index = s.messageIndex;
    const bool opensWindow = index >= 0 && index < PRESENT_STEPS && gPresentMessages[index] == kOpenWindow;
    const bool shown = p.window.textPrimaryAlpha == 255 || (p.window.open != 1 && !opensWindow);
    // messageSet keeps A from skipping message 0 before Present_StepMonster has set it.
    if ((PadStatePtrs[0]->pressed & PAD_BUTTON_A) == 0 || p.messageSet == 0 || !shown) {
        return;
    }
    Sound_PlayCue(2);
    if (s.messageIndex >= PRESENT_STEPS - 1) {
        if (gPresentMessages[PRESENT_STEPS - 1] == kOpenWindow) {
            OpenWindow();
        }
        // Set after OpenWindow, since the template would overwrite both fields.
        p.window.counting = 1;
        p.window.duration = 10;
        s.state = kFadeOut;
        s.nextState = kDone;
        // Restarts the timer, which kFadeOut uses to time the fading of the sound.
        s.musicTimer = 1;
        Screen_StartFadeOut(20);
    } else {
        Present_SetMessage(s.messageIndex + 1);
    }
}

// Clears the tables as well as the scene. With gPresentGeoList at 0 Present_Main takes its path
// without a scene until a test fills the data in again.
void Present_ResetForTests(void) {
    gPresent = PresentScene{};
    gPresentTrack = LessonCameraTrack{};
    std::memset(gPresentKeys, 0, sizeof gPresentKeys);
    std::memset(gPresentMessages, 0, sizeof gPresentMessages);
    std::memset(gPresentMessageTops, 0, sizeof gPresentMessageTops);
    gPresentWindowTemplate = PresentWindow{};
    std::memset(gPresentBurstTable, 0, sizeof gPresentBurstTable);
    gPresentGeoList = 0;
    gPresentFlashScaleLimit = 0.0f;
    gPresentHue = 0;
    gPresentStateImage = PresentState{};
}

} // extern "C"
