// The cleared-castle scene: entry, per-frame states and the movement the draw runs each frame.

#include "game/fragments/castle_clear_scene/CastleClearScene.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/core/AssetArchive.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/minigame_library/MgSprites.h"

#include "port/runtime/GameLibrary.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Plays a scene as a state machine over one global state, with CastleScene_Main loading the
// resources and then polling the pads, drawing and stepping once per frame. The short form goes
// from the start through the gate phases to the fade-out and closing; the long form moves from the
// gate to a logo, texts and a stamped model, and leaves on a button press or a timeout.
// CastleScene_Step handles the states, while the functions after it move the picture and belong to
// the draw. The two sides talk through fields such as logoDone, textIndex and fireworks.
// CastleScene_Load must reset the state before anything else runs.
constexpr std::int32_t kTag = GAME_TAG('W', 'D', 'C', 'D');
constexpr std::int32_t kLogoTarget = 129;
// The last text stays for 6010 frames if no button is pressed.
constexpr std::int32_t kEndAt = 6010;

std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

CastleSceneState& S() {
    return gCastleScene;
}

void FadeOut(std::int32_t frames) {
    Screen_SetFillColor(1);
    Screen_StartFadeOut(frames);
}

void StepLongForm() {
    CastleSceneState& s = S();
    // Nothing counts and no button is taken until the second logo half is in place.
    if (s.logoDone == 0) {
        return;
    }
    if (s.textIndex == 2) {
        ++s.endTimer;
    }
    // A full icon alpha means that the text has faded in completely, so a press cannot cut a fade
    // short or be taken twice.
    if ((gPadStates[0].pressed & PAD_BUTTON_A) != 0 && s.iconAlpha == 255) {
        s.textStep = -1;
        Sound_PlayCue(2);
        if (s.textIndex >= 2) {
            s.textIndex = 2;
            // Leaves ten more frames before the end. The text needs 26 frames to fade from 255 to
            // below 0, so the scene ends before textIndex can go on to 3 and stop this timer.
            s.endTimer = 6000;
        }
    }
    if (s.endTimer >= kEndAt) {
        Sound_StopMusic(2);
        FadeOut(15);
        s.state = CASTLE_SCENE_FADE_OUT;
    }
}

// Counts the landed piece's pause down by 2 a frame; true when it was already 1 or less.
bool CountDown() {
    CastleSceneState& s = S();
    // Tested before the subtraction: from 30 the counter is still above 1 for 15 calls, and the
    // 16th, which finds 0, returns true.
    const bool over = s.phaseCounter <= 1;
    s.phaseCounter -= 2;
    return over;
}

// Brings in three pieces one after another. Each moves by the square of its speed, which grows
// every frame, with the fraction dropped: a speed of 3 moves 9 pixels, and 3.5 moves 12. A piece
// that would reach or pass its target is set exactly on it.
void StepGate() {
    CastleSceneState& s = S();
    switch (s.phase) {
    case 0: {
        // The target depends on the scale; at 1.0 it is 200.
        const std::int32_t target = Round(320.0 - 120.0 * s.scale);
        const float move = s.speeds[0] * s.speeds[0];
        if (static_cast<float>(s.pieceAX) + move >= static_cast<float>(target)) {
            s.pieceAX = target;
            s.pieceALag = 0;
            if (CountDown()) {
                s.phase = 1;
                s.phaseCounter = 30;
            }
        } else {
            s.pieceAX += static_cast<std::int32_t>(move);
            s.speeds[0] += 0.5f;
        }
        break;
    }
    case 1: {
        const std::int32_t target = Round(155.0 - 27.0 * s.scale);
        const float move = s.speeds[1] * s.speeds[1];
        if (static_cast<float>(s.pieceBY) + move >= static_cast<float>(target)) {
            // This branch repeats for the whole pause, so the cue is tied to the one frame in
            // which the piece still has to be moved onto its target.
            if (s.pieceBY != target) {
                Sound_PlayCue(102);
            }
            s.pieceBY = target;
            s.pieceBLag = 0;
            if (CountDown()) {
                s.phase = 2;
                s.phaseCounter = 30;
            }
        } else {
            s.pieceBY += static_cast<std::int32_t>(move);
            s.speeds[1] += 0.7f;
        }
        break;
    }
    case 2: {
        // The piece travels upwards, so its y falls. The first target decides when it has arrived,
        // and the second, worked out below, is where it is then put.
        std::int32_t target = Round(s.pieceCTargets[0] - 32.0 * s.scale);
        const float move = s.speeds[2] * s.speeds[2];
        if (static_cast<float>(target) >= static_cast<float>(s.pieceCY) - move) {
            Sound_PlayCue(102);
            target = Round(s.pieceCTargets[1] - 32.0 * s.scale);
            s.pieceCY = target;
            s.pieceCLag = 0;
            // There is no pause here; the phase changes in the same frame, so the cue needs no
            // guard against repeating.
            s.phase = 3;
            s.phaseCounter = 0;
        } else {
            s.pieceCY -= static_cast<std::int32_t>(move);
            s.speeds[2] += static_cast<float>(s.pieceCAcceleration);
        }
        break;
    }
    case 3:
        // The counter now runs upwards: the long form fades at 100 and keeps its music, the short
        // form leaves at 110 and fades the music too.
        ++s.phaseCounter;
        if (gCastleSceneArgs.longForm != 0) {
            if (s.phaseCounter == 100) {
                s.phase = 4;
                FadeOut(10);
            }
        } else if (s.phaseCounter == 110) {
            s.state = CASTLE_SCENE_FADE_OUT;
            Sound_StopMusic(10);
            s.phase = 4;
            FadeOut(10);
        }
        break;
    case 4:
        // The switch to the long form waits until the screen is covered, so the change of picture
        // is not seen. The halves start from the copy kept in the scene data.
        if (Screen_GetFadeState() == SCREEN_FADE_COVERED && gCastleSceneArgs.longForm == 1) {
            Screen_StartFadeIn(10);
            s.showMode = 1;
            s.halves = gCastleSceneData.halvesCopy;
            MgBackdrop_Start(&gCastleSceneBackdrop, MG_BACKDROP_SET, 150, -1);
            s.state = CASTLE_SCENE_LONG_FORM;
        }
        break;
    default:
        break;
    }
}

// These hold progress outside the scene state. CastleScene_Load resets the two flags, the
// acceleration, the pulse phase and the frame count, so that another entry plays its cues again.
bool gCuePlayed;
bool gStampCuePlayed;
float gStampAcceleration;
std::uint16_t gPulsePhase;
std::int32_t gLongFormFrames;
AssetArchive* gCastleSceneBackgroundArchive;

} // namespace

extern "C" {

CastleSceneData gCastleSceneData;
CastleSceneState gCastleScene;
CastleSceneArgs gCastleSceneArgs;
MgFxPool gCastleSceneFlashes;
MgBackdrop gCastleSceneBackdrop;
SceneObject gCastleSceneObject;
// The direction of the zoom: 1 grows, -1 shrinks and 0 has settled.
int32_t gCastleSceneZoom = 1;
DisplayCommand* gCastleSceneSpriteList;
SceneNode* gCastleSceneModel;
void* gCastleSceneBackground;

const FragmentRegistryEntry gCastleClearSceneFragment = {CASTLE_SCENE_ROM_START, CASTLE_SCENE_CONSOLE_BASE,
                                                         CastleScene_Main, CASTLE_SCENE_NAME, CASTLE_SCENE_ROM_END};

void CastleScene_Load(const CastleSceneArgs* args) {
    // Without arguments the scene runs with default ones. The arguments are copied, whereas the
    // starting state comes from gCastleSceneData, which must be filled before this call.
    gCastleSceneArgs = args != nullptr ? *args : CastleSceneArgs{};
    gCastleScene = gCastleSceneData.initial;
    gCuePlayed = false;
    gStampCuePlayed = false;
    gStampAcceleration = gCastleSceneData.stampAcceleration;
    gPulsePhase = 0;
    gLongFormFrames = 0;
}

uint32_t CastleScene_Main(uint32_t /*argument*/, void* args) {
    CastleScene_Load(static_cast<const CastleSceneArgs*>(args));
    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(0x20000, 1, 1, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: the scene is skipped as if it had played to its end.
        std::fputs("[castle clear] no room for its screen: the scene is skipped\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(7);
    gCastleSceneBackground = nullptr;
    const std::uint32_t offset = RomAssetTable_GetOffset(8);
    // An offset of 0 leaves both the archive and the background null.
    gCastleSceneBackgroundArchive = offset != 0 ? AssetArchive_Open(offset, 0, 1, 1) : nullptr;
    if (gCastleSceneBackgroundArchive != nullptr) {
        gCastleSceneBackground = AssetArchive_LoadEntry(gCastleSceneBackgroundArchive, gCastleSceneArgs.finalPart != 0 ? 13u : 26u);
    }
    Message_LoadGroup(73);
    for (const std::int32_t group : {310, 258, 257, 68, 53}) {
        Image_LoadGroup(group);
    }
    gCastleSceneSpriteList = MgSprite_BuildDisplayList(Image_Get(310, 0), 0xF000000u);
    Text_Init(16, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);

    SceneNode* models[2] = {nullptr, nullptr};
    // The arena takes the free heap less 64 bytes, rounded down to a multiple of 16: 1000 free
    // bytes would give 928. It is shrunk once the models are built, so that it does not hold on to
    // the rest. With no space left both models stay null.
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr) {
        for (std::int32_t i = 0; i < 2; ++i) {
            models[i] = gCastleSceneData.geoLists[i] != 0 ? Geo_Build(arena, gCastleSceneData.geoLists[i]) : nullptr;
        }
        Arena_ShrinkToFit(arena);
    }
    // Kept for CastleScene_StepZoom, which swaps it in when the zoom settles; the object starts
    // with the first model.
    gCastleSceneModel = models[1];
    Scene_InitRoots();
    Model_InitSystem();
    MgFx_InitFlashPool(&gCastleSceneFlashes, 100);
    gCastleSceneObject = SceneObject{};
    Obj_InitInScene(&gCastleSceneObject);
    Obj_AttachModel(&gCastleSceneObject, 0, -1, models[0]);

    MgBackdrop_Init(&gCastleSceneBackdrop, screen);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(30);
    for (std::int32_t state = CASTLE_SCENE_START; state != CASTLE_SCENE_DONE;) {
        Pad_Update();
        // Drawing comes before stepping, so a step sees what this frame's movement has set, and a
        // change of state shows in the next frame.
        CastleScene_Draw();
        state = CastleScene_Step(state);
    }
    Screen_ShowBlankFrames(2);
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return 0;
}

int32_t CastleScene_Step(int32_t state) {
    CastleSceneState& s = S();
    // The handlers change the state through this field, which is also the return value, so the
    // caller's value has to be stored first.
    s.state = state;
    switch (state) {
    case CASTLE_SCENE_START:
        s.endTimer = 0;
        if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) {
            s.state = CASTLE_SCENE_GATE;
            Sound_PlayMusic(gCastleSceneArgs.longForm == 1 && gCastleSceneArgs.finalPart == 0 ? 88 : 95);
            // Limits the cue to one per load.
            if (!gCuePlayed) {
                gCuePlayed = true;
                Sound_PlayCue(165);
            }
        }
        break;
    case CASTLE_SCENE_LONG_FORM:
        gCastleSceneBackground = nullptr;
        StepLongForm();
        break;
    case CASTLE_SCENE_GATE:
        StepGate();
        break;
    case CASTLE_SCENE_FADE_OUT:
        if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
            s.showMode = 2;
            // The flashes go only once the screen is covered, so they are not seen to vanish.
            MgFx_ClearFlashes(&gCastleSceneFlashes);
            s.state = CASTLE_SCENE_CLOSING;
            s.phaseCounter = 0;
        }
        break;
    case CASTLE_SCENE_CLOSING:
        // The counter was set to 0 on entry, so the sixth step in this state ends the scene.
        if (++s.phaseCounter > 5) {
            s.state = CASTLE_SCENE_DONE;
        }
        break;
    // An unknown state ends the scene rather than keeping the loop in CastleScene_Main running.
    default:
        s.state = CASTLE_SCENE_DONE;
        break;
    }
    MgBackdrop_Update(&gCastleSceneBackdrop);
    return s.state;
}

void CastleScene_MoveHalves(void) {
    CastleSceneState& s = S();
    CastleSceneHalves& h = s.halves;
    ++s.frameCount;
    // The revealed width, 0, 40 or 80, also says which half comes first: 40 / 40 = 1 skips the
    // first half, and 80 / 40 = 2 skips both, so a finished half does not move or sound again.
    for (std::int32_t i = s.revealed / 40; i < 2; ++i) {
        if (s.frameCount < h.startFrame[i]) {
            continue;
        }
        // The step grows by one each frame, so a half speeds up by itself; it is not reset when
        // the vertical move ends, and the sideways slide goes on at the speed reached.
        const std::int32_t step = ++h.steps[i];
        if (h.moving[i] != 0) {
            if (h.rising[i] != 0) {
                h.y[i] -= step;
                if (h.y[i] <= kLogoTarget) {
                    h.y[i] = kLogoTarget;
                    h.moving[i] = 0;
                }
            } else {
                h.y[i] += step;
                if (h.y[i] >= kLogoTarget) {
                    h.y[i] = kLogoTarget;
                    h.moving[i] = 0;
                }
            }
        } else {
            h.x[i] += step;
            if (h.x[i] > 223) {
                h.x[i] = 224;
                Sound_PlayCue(293);
                // Revealing a half takes it out of the loop above from the next call on.
                s.revealed = 40 * (i + 1);
                if (i == 1) {
                    // Lets StepLongForm start taking the button and counting.
                    s.logoDone = 1;
                    MgBackdrop_Stop(&gCastleSceneBackdrop);
                }
            }
        }
    }
}

void CastleScene_StepZoom(void) {
    CastleSceneState& s = S();
    // The first call only counts; scaling begins with the second.
    if (++gLongFormFrames < 2) {
        return;
    }
    if (gCastleSceneZoom == 1) {
        s.scale += 0.11f;
        // Overshoots and then comes back: from a scale of 1.0, eight steps reach 1.88 and turn it
        // round, and five more reach 1.33 and settle it.
        if (s.scale >= 1.8f) {
            gCastleSceneZoom = -1;
        }
    } else if (gCastleSceneZoom == -1) {
        s.scale -= 0.11f;
        if (s.scale < 1.4f) {
            gCastleSceneZoom = 0;
            Sound_PlayCue(102);
            s.fireworks = 1;
            Obj_AttachModel(&gCastleSceneObject, 0, -1, gCastleSceneModel);
            gCastleSceneObject.position.y = 115.0f;
            // The pulse below runs in this same call and replaces x and y at once, so only z keeps
            // 3.3.
            gCastleSceneObject.scale = Vec3f{3.3f, 3.3f, 3.3f};
            s.stampExtra = 1.4f;
        }
    }
    if (s.fireworks != 0) {
        // Swings the width and height between 3.35 and 3.65. The phase wraps to 0 by its 16-bit
        // width after 64 calls, as 65536 / 1024 = 64.
        const float pulse = 3.5f + 0.15f * Math_SinS(gPulsePhase);
        gCastleSceneObject.scale.x = pulse;
        gCastleSceneObject.scale.y = pulse;
        gPulsePhase = static_cast<std::uint16_t>(gPulsePhase + 1024);
    }
}

void CastleScene_StepText(void) {
    CastleSceneState& s = S();
    // The step is -1, 0 or 1, so a fade moves by 10 a frame. Falling below 0 moves on to the next
    // text and turns the fade round; passing 255 stops it there.
    s.textAlpha += 10 * s.textStep;
    if (s.textAlpha < 0) {
        s.textAlpha = 0;
        s.textStep = 1;
        ++s.textIndex;
    } else if (s.textAlpha >= 256) {
        s.textAlpha = 255;
        s.textStep = 0;
    }
    if (s.textAlpha == 255) {
        // The icon follows the text: it needs six frames to reach 255 and only starts once the
        // text is fully visible.
        s.iconAlpha = s.iconAlpha + 50 > 255 ? 255 : s.iconAlpha + 50;
    } else if (s.textStep < 0) {
        s.iconAlpha = s.iconAlpha - 50 < 0 ? 0 : s.iconAlpha - 50;
    }
}

void CastleScene_SpawnFireworks(void) {
    if (S().fireworks == 0) {
        return;
    }
    constexpr double kUnit = 4294967296.0;
    for (std::int32_t n = 0; n < 4; ++n) {
        // Picks the signs of x and y: 0 gives plus and plus, 1 plus and minus, 2 both minus, 3
        // minus and plus. Positions spread up to 392 to either side, and up to 352.8 vertically
        // before the shift by 40.
        const auto q = static_cast<std::int32_t>(Random_LibNext()) % 4;
        const float sx = q == 2 || q == 3 ? -2.8f : 2.8f;
        const float sy = q == 1 || q == 2 ? -2.8f : 2.8f;
        const float x = static_cast<float>(Random_Next() / kUnit) * sx * 140.0f;
        const float y = static_cast<float>(Random_Next() / kUnit) * sy * 126.0f - 40.0f;
        const float size = static_cast<float>(Random_Next() / kUnit) * 0.8f * 3.5f;
        // Gives a life of 5 to 13.
        const auto life = static_cast<std::int32_t>(Random_Next() % 9) + 5;
        // Two values go to a velocity that comes out as none.
        Random_Next();
        Random_Next();
        MgObj* obj = MgFx_SpawnFlash(&gCastleSceneFlashes, 0, life, x, y, 0.0f, size);
        // If no flash is handed out, its colour draw is skipped as well, and the loop tries the
        // next one.
        if (obj == nullptr) {
            continue;
        }
        obj->node.scale = Vec3f{1.0f, 1.0f, 1.0f};
        auto* flash = static_cast<MgFlash*>(obj->extra);
        // Red varies from 80 to 255 with green full and blue off, so the colours run from green to
        // yellow.
        const std::uint8_t colour[4] = {static_cast<std::uint8_t>(80 + Random_Next() % 176), 255, 0, 255};
        for (std::int32_t c = 0; c < 4; ++c) {
            flash->primColour[c] = colour[c];
        }
    }
}

void CastleScene_StepStamp(void) {
    CastleSceneState& s = S();
    if (s.stampExtra > 0.0f) {
        // Taken before the decrease, so the trail stays a little larger than the stamp while it
        // shrinks.
        s.stampTrail = s.stampExtra + 0.1f;
        // The decrease is the square of a value that itself grows. Starting at 0.2, the 1.4 set by
        // the zoom would go to 1.36, 1.2, 0.84 and 0.2, and the fifth call would cross zero and
        // play the cue.
        s.stampExtra -= gStampAcceleration * gStampAcceleration;
        gStampAcceleration += 0.2f;
        if (s.stampExtra <= 0.0f && !gStampCuePlayed) {
            gStampCuePlayed = true;
            Sound_PlayCue(119);
        }
    }
    // An overshoot is set to exactly 0, which also keeps the block above from running again.
    if (s.stampExtra < 0.0f) {
        s.stampExtra = 0.0f;
        s.stampTrail = 0.0f;
    }
}

} // extern "C"
