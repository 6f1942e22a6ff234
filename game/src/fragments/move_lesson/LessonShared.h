#pragma once

// What the move lesson scene and the present scene, built alike, share: camera tracks, moving a
// point toward another, the lights' directions, the sparkles' draws, the message window's growing,
// closing and frame, the "next" mark, and the developers' light menu.

#include "game/core/Screens.h"
#include "game/fragments/move_lesson/MoveLesson.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace Lesson {

// ---- The scene's screen -----------------------------------------------------------------------------

// Both scenes' opening inside a region of the tag: display-list buffers, the screen, the asset set
// with the message and image groups, the text and the shared data segment. The screen, not yet
// active; null, with nothing loaded and the region popped, when the screen or the buffers found no
// room.
GameScreen* OpenScene(std::int32_t tag, std::span<const std::int32_t> messageGroups,
                      std::span<const std::int32_t> imageGroups);
// The text, the assets and the buffers given back (the caller pops its regions).
void CloseScene();
// A model-less object has no animation to wait for: its motion counts as ended.
bool AnimDone(const SceneObject& object);
// The creature's model requested and waited for; without the loader's thread (a game started
// without its models) nothing would answer a request, so none is made.
void RequestModelAndWait(ModelLoader* loader, std::int32_t species, std::int32_t colour, std::int32_t shiny);

// ---- Cameras and lights ---------------------------------------------------------------------------

// The value of the track's (mode, index) pair at `word` for the frame; an index outside the keys
// takes the nearest key, and no keys give 0.
float TrackValue(const LessonCameraTrack& track, const std::int16_t* keys, std::int32_t count, std::int32_t word,
                 std::int32_t frame);
// The camera's field of view, eye and target from the track; what it set is kept in the outputs.
void TrackCamera(SceneCamera* camera, const LessonCameraTrack& track, const std::int16_t* keys, std::int32_t count,
                 std::int32_t frame, float nearZ, float farZ, Vec3f* eye, Vec3f* target, float* fov);
// The point the fraction of the way toward the goal.
void MoveToward(Vec3f& point, const Vec3f& goal, float fraction);
// The pitch and yaw of the direction from the camera's target to its eye.
void CameraAngles(const SceneCamera* camera, std::int16_t* pitch, std::int16_t* yaw);
// The light node takes the record's four colour bytes and the direction.
void SetLight(SceneNode* node, const LessonLight& light, std::int32_t first, std::int32_t second);

// The species' special motion and texture motion from its entry of the species archive (bytes 5040
// and 5041); false, and nothing read, when the archive, the entry or those bytes are missing.
bool ReadSpecials(const AssetArchive* archive, std::int32_t species, std::uint8_t out[2]);

// ---- Sparkles ---------------------------------------------------------------------------------------

// One sparkle's draws in their order: the quadrant's signs (+, +), (+, -), (-, -), (-, +), then three
// fractions in [0, 1).
struct SparkleDraw {
    float sx, sy;
    float u1, u2, u3;
};
SparkleDraw DrawSparkle();
// A spawned sparkle's colour (80 + rand % 176, 255, 0, 255).
void ColourSparkle(MgObj* obj);
void SetFlashMotion(MgObj* obj, float vx, float vy, float ax, float ay);

// ---- The message window -----------------------------------------------------------------------------

// One frame of the window's opening or closing: the half extent starts at growStart and grows by
// 8, a closing one shrinks by 16 and hides below closeMin (or stops at closeMin when keepAtMin).
// True when the box is to be drawn. For the lesson's window and the present scene's, whose fields
// have the same names.
template <typename Window>
bool StepWindow(Window& w, std::int32_t growStart, std::int32_t closeMin, bool keepAtMin) {
    const std::int32_t half = w.width / 2;
    const auto place = [&w, half](std::int32_t e) {
        w.left = w.centreX - e;
        const float slope = w.width != 0 ? static_cast<float>(w.height) / static_cast<float>(w.width) : 0.0f;
        w.top = w.centreY - static_cast<std::int32_t>(slope * static_cast<float>(e));
        w.scale = half != 0 ? static_cast<float>(w.centreX - w.left) / static_cast<float>(half) : 0.0f;
    };
    switch (w.open) {
    case 0:
        return false;
    case 1:
        if (w.grow != 1) {
            std::int32_t e = w.grow == -1 ? growStart : w.centreX - w.left + 8;
            w.grow = 0;
            if (e > half) {
                e = half;
                w.grow = 1;
            }
            place(e);
        } else if (w.counting != 0 && ++w.shown > w.duration) {
            w.open = -1;
            w.grow = 0;
        }
        return true;
    case -1: {
        // Grow phase 0 marks the closing's first frame.
        std::int32_t e = w.grow == 0 ? half : w.centreX - w.left - 16;
        w.grow = 1;
        if (e < closeMin) {
            if (!keepAtMin) {
                w.open = 0;
                return false;
            }
            e = closeMin;
        }
        place(e);
        return true;
    }
    default:
        return true;
    }
}

template <typename Window>
bool FullSize(const Window& w) {
    return w.open == 1 && w.grow == 1;
}

// The box's width and height at its scale.
template <typename Window>
std::int32_t BoxWidth(const Window& w) {
    return static_cast<std::int32_t>(static_cast<float>(w.width) * w.scale);
}
template <typename Window>
std::int32_t BoxHeight(const Window& w) {
    return std::max(static_cast<std::int32_t>(static_cast<float>(w.height) * w.scale), 22);
}

void FillBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint8_t r, std::uint8_t g,
             std::uint8_t b, std::uint8_t a);
// The four 16 x 16 pieces of image 0 of group 78 around (left, top, w, h), tinted (255, 255, 200).
void DrawFrame(std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h, std::uint8_t alpha);
// Image counter / 10 of group 356 at (x, y).
void DrawMark(std::int32_t x, std::int32_t y, std::int32_t counter, std::uint8_t alpha);

// ---- The developers' light menu ---------------------------------------------------------------------

struct LightMenu {
    std::int32_t* cursor;
    float* nearZ;
    float* farZ;
    std::int32_t* selected;
    LessonLight* lights;
    std::uint8_t* ambient;
};
constexpr std::int32_t kLightMenuLast = 10;
// The blink counter's step: 0..20.
std::int32_t NextBlink(std::int32_t blink);
void DrawLightMenu(const LightMenu& menu, std::int32_t blink);
// Controller 1's keys on the light menu.
void EditLights(const LightMenu& menu);
// The cursor moved by D-down and D-up inside 0..last; the step the value keys give: +1 / -1 for
// D-right / D-left, +fast / -fast per frame while C-right / C-left are held.
void MoveCursor(std::int32_t* cursor, std::int32_t last);
std::int32_t ValueSteps(std::int32_t fast);
// The pause text's set-up: font 1, palette glyphs, white.
void BeginMenuText();

} // namespace Lesson
