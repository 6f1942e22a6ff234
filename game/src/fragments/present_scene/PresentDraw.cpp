// The present scene's picture: the burst of light, the box's tracked camera and the orbit, the two
// lights, the flash and the sparkles round the creature, the message window with its fading text,
// and the developers' light menu.

#include "game/fragments/present_scene/PresentScene.h"

#include "../../graphics/DisplayWords.h"
#include "../move_lesson/LessonShared.h"

#include "game/audio/SoundEffects.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Game::Put;

// Draws one frame of the scene from the shared gPresent and moves on the effects that run frame by
// frame. Present_Run calls Present_Draw first and Present_Step afterwards, and that step ends in
// Present_UpdateScene, so a frame shows what the previous step left. Drawing is not passive: the
// burst, the window and the text fade advance their counters while they draw, so a second draw in
// a frame would speed them up. The state step waits on some of these results, such as burstAlpha
// reaching 0 and textPrimaryAlpha reaching 255. The camera and light callbacks act on event 2 and
// take their values from the same state.
constexpr std::int32_t kMessageGroup = 20;
constexpr std::int32_t kPieceGroup = 249;
constexpr std::int32_t kGlowGroup = 248;
constexpr std::int32_t kOpenWindow = 4;
constexpr std::int32_t kSecondRoundSpecies = 207;
constexpr std::int32_t kCentre = PRESENT_BURST_CENTRE;
constexpr std::int32_t kTextBytes = 100;
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint32_t kTranslucent = 0x00504240u;
constexpr std::uint64_t kTexelTimesPrimW0 = 0xFC119623u;
constexpr std::uint64_t kTexelTimesPrimW1 = 0xFF2FFFFFu;

PresentScene& P() {
    return gPresent;
}

// Alphas are kept as signed 32-bit numbers and can step outside the byte range. Narrowed
// unclamped, -5 would become 251 and flash up almost opaque.
std::int32_t Clamp255(std::int32_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

void DrawImageAt(const ImageRecord* image, std::int32_t x, std::int32_t y, std::uint8_t alpha) {
    if (image == nullptr || Image_GetPixels(image) == nullptr) {
        return;
    }
    // The sync lets primitives already in the pipe finish before the cycle type, render mode and
    // combiner change under them.
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, 0);
    Put(Game::kRenderMode, kTranslucent);
    Put(kTexelTimesPrimW0, kTexelTimesPrimW1);
    Put(kPrimColour, Game::Rgba(255, 255, 255, alpha));
    Image_LoadTexture(image);
    Gfx_DrawTexRect(x, y, Image_GetWidth(image), Image_GetHeight(image), 0, 0, 1024, 1024, 0);
}

// The burst's glow after piece 0 has arrived: up to full, down to nothing, then the burst fades.
void StepGlow() {
    // Counted in frames since arrival: frame 2 sets the glow to 90, frames 4 to 7 raise it to 140,
    // 190, 240 and 255, and frame 18 brings it back to 0. The burst loses its first 10 in that
    // same frame and reaches 0 in frame 43, which is what the kBurst state waits for.
    PresentScene& p = P();
    PresentState& s = p.s;
    const std::int32_t n = ++p.arrivedFrames;
    if (n == 2) {
        s.burstAlpha = 255;
        s.glowAlpha = 90;
        p.glowRising = 1;
        Sound_PlaySceneEffect(12);
    } else if (n >= 4) {
        if (p.glowRising != 0) {
            s.glowAlpha += 50;
            if (s.glowAlpha >= 255) {
                s.glowAlpha = 255;
                p.glowRising = 0;
            }
        } else if (s.glowAlpha > 0) {
            s.glowAlpha -= 25;
        }
        // Steps of 25 from 255 end at -20, so the glow is set back to 0 here. The glowRising test
        // keeps the burst from fading before the glow has been up.
        if (p.glowRising == 0 && s.glowAlpha <= 0) {
            s.glowAlpha = 0;
            s.burstAlpha = s.burstAlpha <= 10 ? 0 : s.burstAlpha - 10;
        }
    }
}

const LessonLight& Light(std::int32_t n) {
    return P().s.lights[n];
}

// Hands out pointers into the live state, so an edit in the menu changes the very values the light
// callbacks and the tracked camera use.
Lesson::LightMenu LightMenu() {
    PresentState& s = P().s;
    return {&s.lightCursor, &s.nearZ, &s.farZ, &s.selectedLight, s.lights, s.ambient};
}

const SceneCamera* DrawnCamera() {
    return gSceneDraw.camera != nullptr ? gSceneDraw.camera : P().camera;
}

// The message's number: the old one while its text fades out; a window's number takes the
// creature's own text in the second round.
std::int32_t MessageNumber() {
    const PresentScene& p = P();
    const std::int32_t index = p.s.messageIndex;
    // Present_SetMessage moves messageIndex on at once while the old text still has to fade. With
    // index 3 and textFade -1 the text of index 2 is drawn; index 0 has no predecessor and stays
    // 0.
    const std::int32_t shown = p.window.textFade == -1 && index > 0 ? index - 1 : index;
    if (shown < 0 || shown >= PRESENT_MESSAGES) {
        return 0;
    }
    const std::int32_t n = gPresentMessages[shown];
    // The second-round text lies three entries further on, so a window's number at index 1 is
    // replaced by the entry at index 4.
    if (n == kOpenWindow && p.species == kSecondRoundSpecies && shown + 3 < PRESENT_MESSAGES) {
        return gPresentMessages[shown + 3];
    }
    return n;
}

// One frame of the text's fade while the window is full size.
void StepTextFade() {
    // From full brightness at 60 frames a second, a change of text takes 16 frames down, 30 frames
    // of waiting and 26 frames up. MessageNumber is asked after this step, so the new text takes
    // over in the frame where textFade leaves -1 and textPrimaryAlpha is 0.
    PresentScene& p = P();
    PresentWindow& w = p.window;
    // textFade doubles as the factor: -1 takes off 20, and the case below another 15; 2 adds 40, 1
    // adds 20 and 0 leaves the alpha alone.
    w.textAlpha = Clamp255(w.textAlpha + 20 * w.textFade);
    switch (w.textFade) {
    case -1:
        w.textAlpha = Clamp255(w.textAlpha - 15);
        w.textPrimaryAlpha -= 15;
        // A first message starts from textPrimaryAlpha 0, falls to -15 and passes this test at
        // once, so there is no fade-out of nothing.
        if (w.textPrimaryAlpha <= 15) {
            w.textPrimaryAlpha = 0;
            w.textFade = 2;
            p.textCounter = 0;
        }
        break;
    case 2:
        if (++p.textCounter >= p.halfSecond) {
            w.textFade = 1;
        }
        break;
    case 1:
        if (w.textAlpha > 220) {
            w.textPrimaryAlpha += 10;
            if (w.textPrimaryAlpha > 254) {
                w.textPrimaryAlpha = 255;
                w.textFade = 0;
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

extern "C" {

void Present_Draw(void) {
    PresentScene& p = P();
    Screen_BeginFrame();
    // While keepPicture is set the old picture stays and the moving burst is drawn over it,
    // leaving its earlier positions visible.
    if (p.s.keepPicture == 0) {
        Gfx_ClearRenderTarget(&gDlCursor, 1);
    }
    if (p.s.paused == 0) {
        Gfx_TickEffectClock();
    }
    if (p.root != nullptr) {
        Obj_DrawTree(p.root);
    }
    // State 2 is kBurst in PresentScene.cpp; the two numbers must stay equal.
    if (p.s.state == 2) {
        Present_DrawBurst();
    }
    Present_DrawMessage();
    if (p.s.paused != 0) {
        Present_DrawPauseMenu();
    }
    MgBackdrop_Draw(&p.backdrop);
    Screen_EndFrame();
}

void Present_UpdateScene(void) {
    PresentScene& p = P();
    PresentState& s = p.s;
    // While paused, the sparkles, the anchor and the flash stand still and the pad goes to the
    // light menu.
    if (s.paused != 0) {
        Present_EditLights();
        return;
    }
    // Sparkles are spawned before the anchor is taken anew, so they use the position of the
    // previous update.
    Present_SpawnSparkles(s.sparkleMode);
    s.anchor = p.monster.position;
    // Anchor 100 is asked for first and anchor 9 when that gives null. The creature's own position
    // is put in beforehand as the starting value.
    if (Obj_GetAnchor(&p.monster, 100, &s.anchor) == nullptr) {
        Obj_GetAnchor(&p.monster, 9, &s.anchor);
    }
    if (p.flashShown == 0) {
        return;
    }
    // The flash grows by 0.0085 a frame up to the limit and then loses 20 alpha a frame. From 255
    // the twelfth loss leaves 15, at which the model is detached and flashShown ends this branch.
    if (p.flash.scale.x < gPresentFlashScaleLimit) {
        const float scale = p.flash.scale.x + 0.0085f;
        p.flash.scale = Vec3f{scale, scale, scale};
    } else {
        p.flash.alpha = static_cast<std::uint8_t>(p.flash.alpha > 20 ? p.flash.alpha - 20 : 0);
        if (p.flash.alpha <= 24) {
            Obj_DetachModel(&p.flash);
            p.flashShown = 0;
        }
    }
    // Below 60 the colour gets alpha 0, so the flash vanishes at 55, two frames before its model
    // is detached.
    Obj_SetPrimColor(&p.flash, 238, 255, 255, p.flash.alpha >= 60 ? p.flash.alpha : 0);
}

// Mode 1 asks for six sparkles a call, based 160 below the anchor, and mode 2 for three, based 80
// above it. Any other mode spawns nothing. In mode 2 speed is 0, so all four motion values are 0
// and those sparkles do not travel.
void Present_SpawnSparkles(int32_t mode) {
    PresentScene& p = P();
    const PresentState& s = p.s;
    if (mode != 1 && mode != 2) {
        return;
    }
    const bool round = mode == 1;
    MgFxPool* pool = round ? &p.sparkles : &p.closingSparkles;
    const float baseY = s.anchor.y + (round ? -160.0f : 80.0f);
    const float spread = round ? 4.5f : 3.0f;
    const float speed = round ? 4.0f : 0.0f;
    for (std::int32_t i = 0; i < (round ? 6 : 3); ++i) {
        const Lesson::SparkleDraw d = Lesson::DrawSparkle();
        const float ox = d.u1 * d.sx * 2.8f;
        const float oy = d.u2 * d.sy * 2.8f;
        // The remainder of 9 plus 5 gives frame counts from 5 to 13.
        const auto frames = static_cast<std::int32_t>(Random_Next() % 9 + 5);
        MgObj* obj = MgFx_SpawnFlash(pool, 0, frames, s.anchor.x + spread * 30.0f * ox, baseY + spread * 35.0f * oy,
                                     s.anchor.z + 100.0f, d.u3 * 0.8f * 4.5f);
        // The spawn may give null, in which case this sparkle is skipped. Otherwise motion and
        // start offset come from the same ox and oy and share their signs, so a moving sparkle
        // heads away from the centre.
        if (obj != nullptr) {
            Lesson::SetFlashMotion(obj, ox * speed, oy * speed, ox / 20.0f * speed, oy / 20.0f * speed);
            Lesson::ColourSparkle(obj);
        }
    }
}

// The type is tested before the cast, because the node is treated as a SceneCamera from there on.
// With tracksOn set the view follows s.frame along the key track; before that it is the orbit.
int32_t Present_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr || node->type != SCENE_CAMERA) {
        return 0;
    }
    PresentScene& p = P();
    PresentState& s = p.s;
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    if (s.tracksOn != 0) {
        Vec3f eye{};
        Vec3f target{};
        float fov = 0.0f;
        Lesson::TrackCamera(camera, gPresentTrack, gPresentKeys, PRESENT_KEYS, s.frame, s.nearZ, s.farZ, &eye, &target,
                            &fov);
        return 0;
    }
    // About the origin, not the look-at point.
    const float d = std::sqrt(s.relativeEyeY * s.relativeEyeY + s.relativeEyeZ * s.relativeEyeZ);
    // The start values 200 and 400 give d of about 447. With pitch 0 and yaw 0x4000, a quarter
    // turn, the cosine is 0 and the sine 1, so the eye stands near (1, 0, 447).
    const float cp = Math_CosS(p.orbitPitch);
    SceneCamera_SetLookAt(camera, 0, cp * d * Math_CosS(p.orbitYaw) + 1.0f, d * Math_SinS(p.orbitPitch),
                          cp * d * Math_SinS(p.orbitYaw), s.lookAt.x, s.lookAt.y, s.lookAt.z);
    return 0;
}

// The light's angles are taken from the camera at every event 2, so it turns with the view, an
// eighth of a turn off in pitch.
int32_t Present_Light0Callback(int32_t event, SceneNode* node) {
    if (event == 2) {
        std::int16_t pitch = 0;
        std::int16_t yaw = 0;
        Lesson::CameraAngles(DrawnCamera(), &pitch, &yaw);
        Lesson::SetLight(node, Light(0), pitch + 0x2000, yaw);
    }
    return 0;
}

int32_t Present_Light1Callback(int32_t event, SceneNode* node) {
    if (event == 2) {
        std::int16_t pitch = 0;
        std::int16_t yaw = 0;
        Lesson::CameraAngles(DrawnCamera(), &pitch, &yaw);
        // This is the exact negative of light 0's pitch: for a camera pitch of 0x1000 light 0 gets
        // 0x3000 and this one -0x3000.
        Lesson::SetLight(node, Light(1), -pitch - 0x2000, yaw);
    }
    return 0;
}

// Moves four pieces towards the centre and draws each with a mirrored twin, by a step that grows
// with burstFrames.
void Present_DrawBurst(void) {
    PresentScene& p = P();
    PresentState& s = p.s;
    const std::int32_t c = s.burstFrames++;
    // Rounds c / 5 to the nearest whole step, except that the first five frames give 0: c from 5
    // to 7 gives 1, and 8 to 12 gives 2.
    const auto step = static_cast<std::int32_t>(static_cast<float>(c) / 5.0f + (c >= 5 ? 0.5f : -0.5f));
    // Taken before the pieces move, so all four are still drawn in the frame of arrival, and piece
    // 0 with its twin alone from the next one.
    const bool arrived = p.burst[0].x == kCentre && p.burst[0].y == kCentre;
    const ImageRecord* piece = Image_Get(kPieceGroup, 0);
    for (std::int32_t i = 0; i < (arrived ? 1 : 4); ++i) {
        PresentBurstPiece& b = p.burst[i];
        // A step that would pass the centre stops on it, which the exact comparisons for arrival
        // depend on. Piece 3 differs from the others in that its y comes down to the centre.
        b.x = b.x + step >= kCentre ? kCentre : b.x + step;
        if (i < 3) {
            b.y = b.y + step >= kCentre ? kCentre : b.y + step;
        } else {
            b.y = b.y - step <= kCentre ? kCentre : b.y - step;
        }
        const auto alpha = static_cast<std::uint8_t>(Clamp255(s.burstAlpha));
        DrawImageAt(piece, b.x, b.y, alpha);
        // A piece 30 before the centre has its twin 30 beyond it with a factor of 1, and on the
        // same spot with -1.
        DrawImageAt(piece, kCentre + static_cast<std::int32_t>(static_cast<float>(kCentre - b.x) * p.mirrors[0][i]),
                    kCentre + static_cast<std::int32_t>(static_cast<float>(kCentre - b.y) * p.mirrors[1][i]), alpha);
    }
    if (p.burst[0].x == kCentre && p.burst[0].y == kCentre) {
        // From the next frame the screen is cleared again.
        s.keepPicture = 0;
        StepGlow();
        DrawImageAt(Image_Get(kGlowGroup, 0), kCentre, kCentre, static_cast<std::uint8_t>(Clamp255(s.glowAlpha)));
    }
}

void Present_DrawMessage(void) {
    PresentScene& p = P();
    PresentWindow& w = p.window;
    // While the window is not to be drawn, or not yet full size, the function returns before
    // StepTextFade. A fade set by Present_SetMessage therefore waits until the window has opened.
    if (!Lesson::StepWindow(w, 16, 12, true)) {
        return;
    }
    Present_DrawWindow();
    if (!Lesson::FullSize(w)) {
        return;
    }
    StepTextFade();
    char text[kTextBytes] = {};
    const char* name = Species_GetName(p.species);
    // The name goes into argument 31 before the message is expanded, since the expansion fills in
    // the arguments.
    Message_SetArgString(31, name != nullptr ? name : "");
    Message_Expand(text, kTextBytes, kMessageGroup, MessageNumber());
    Text_Begin();
    Text_SetFont(2, 1);
    Text_SetColor(255, 255, 255, static_cast<std::uint8_t>(Clamp255(w.textAlpha)));
    Text_SetPrimColor(255, 255, 255, static_cast<std::uint8_t>(Clamp255(w.textPrimaryAlpha)));
    Text_SetLineHeight(14);
    // The text is passed as an argument to "%s", so a percent sign in it is printed and not read
    // as a format.
    Text_PrintAligned(w.left + 14, w.top + 10, 0, "%s", text);
    Text_End();
}

void Present_DrawWindow(void) {
    PresentScene& p = P();
    const PresentWindow& w = p.window;
    const std::int32_t width = Lesson::BoxWidth(w);
    const std::int32_t height = Lesson::BoxHeight(w);
    // The frame's alpha grows with the width while the window opens: 48 gives 127, and from 96 on
    // it is 255.
    const auto alpha = static_cast<std::uint8_t>(width > 96 ? 255 : width < 0 ? 0 : width * 255 / 96);
    Lesson::FillBox(w.left + 5, w.top + 5, width - 10, height - 10, 10, 50, 160, 128);
    // Runs from 0 to 29 and round again, also while the window is too small for the mark to be
    // drawn.
    p.markCounter = p.markCounter >= 29 ? 0 : p.markCounter + 1;
    if (Lesson::FullSize(w)) {
        Lesson::DrawMark(w.left + width - 30, w.top + height - 30, p.markCounter,
                         static_cast<std::uint8_t>(Clamp255(w.textPrimaryAlpha)));
    }
    Lesson::DrawFrame(w.left, w.top, width, height, alpha);
}

void Present_DrawPauseMenu(void) {
    PresentScene& p = P();
    // The blink moves on here alone, so it stands still unless the menu is on screen.
    p.blink = Lesson::NextBlink(p.blink);
    Lesson::DrawLightMenu(LightMenu(), p.blink);
}

void Present_EditLights(void) {
    Lesson::EditLights(LightMenu());
}

} // extern "C"
