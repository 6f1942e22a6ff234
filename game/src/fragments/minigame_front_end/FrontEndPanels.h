#pragma once

// What the front end's screens share about their panels: pooled objects with a model, a tween and a
// brightness, a picture drawn into an off-screen image and shown through segment 15, the drop and
// tumble of a panel that was not chosen, the pointer aimed at a raised panel, the guide's triples,
// and the screens' sounds.

#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgTween.h"

#include <cstdint>

namespace MgPanels {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;
constexpr std::uint16_t kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;
constexpr std::uint16_t kDpad = 0x0F00;
constexpr std::int32_t kEffectCursor = 52993;
constexpr std::int32_t kEffectConfirm = 52994;
constexpr std::int32_t kCueBack = 3;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kDimmed = 0xC8C8C8FFu;
constexpr std::uint8_t kDimmest = 200;
// The fill colour of a panel picture before it is drawn.
constexpr std::uint16_t kPictureClear = 0xFFFE;
constexpr std::int32_t kDissolveAlpha = 140;

// Slots for n objects from the heap's bottom; null when it has no room (the pool then has none).
MgObj* TakeSlots(std::int32_t n);
// An object of the pool with the model attached; null when the pool is full.
MgObj* Spawn(MgObjPool* pool, MgObjUpdate update, SceneNode* model);
// The model in place of the object's (none: it is active without one), and the object named by its
// node for the model's draw hooks.
void AttachModel(MgObj* obj, SceneNode* model);
// The active object whose extra record this is, or null.
MgObj* ObjectOf(const MgObjPool* pool, const void* extra);
// The object whose model is being drawn (a draw hook's), or null.
MgObj* DrawnObject();
// The tween at rest at the object's pose.
void InitTween(MgTween* tween, const MgObj* obj);
bool Busy(const MgTween& tween);
void MoveTo(MgTween* tween, MgObj* obj, std::int32_t frames, std::uint32_t flags, const Vec3f& to);
void RotateTo(MgTween* tween, MgObj* obj, std::int32_t frames, std::uint32_t flags, float x, float y, float z);
void ScaleTo(MgTween* tween, MgObj* obj, std::int32_t frames, std::uint32_t flags, float s);
void Update(MgTween* tween, MgObj* obj);
// To (x, y - 360, z) with sound 0x2000 and a turn to x and y in [-45, 45) and z in [-180, 180)
// degrees, from three draws of the game's generator, both over the frames.
void DropAndTumble(MgTween* tween, MgObj* obj, std::int32_t frames);

// The object colour's three colour components.
std::uint8_t Brightness(const MgObj* obj);
void SetBrightness(MgObj* obj, std::uint8_t value);
// Up by step to 255, or down by step to 200.
void Brighten(MgObj* obj, std::int32_t step);
void Dim(MgObj* obj, std::int32_t step);
// The pointer glides to the panel as if it stood raise units nearer.
void PointAtRaised(MgObj* obj, std::int32_t frames, float x, float y, float z, float raise);

// The panel model's texturing in a draw hook: the combiner, the environment colour of the
// brightness, segment 15 at the pixels and the picture's sprite list, then the render state reset.
void DrawLitPanel(const void* pixels, const DisplayCommand* sprite, std::uint8_t brightness, bool pipeSync);
// A sprite model with its picture as it is (cursor parts, lights, cartridges, the board).
void DrawPlainSprite(const void* pixels, const DisplayCommand* sprite);
// The draw hook of a render-to-texture object's model: on event 5 its picture as it is.
void DrawRttObject(std::int32_t event);
// The image made the target, cleared and set up for the panel's 2D picture (sprite mode, the
// image render mode and the picture combiner); false without an image.
bool BeginPicture(FrameImage* image, std::int32_t width, std::int32_t height, bool pointSampled);
void EndPicture();

// The object's node drawn or not (its model kept).
void SetShown(MgObj* obj, bool shown);
bool Shown(const MgObj* obj);
// A count of frames at 60 a second at the current frame rate: round(fps / 60 x n), half away from
// zero; and the inverse, round(60 / fps x n).
std::int32_t AtFrameRate(std::int32_t n);
std::int32_t PerFrameRate(std::int32_t n);
// Model-bank entry n's model built in an arena over the free heap shrunk to fit; null without room.
SceneNode* BuildBankModel(std::int32_t n);
// The object's position through the front end's camera into the sound effects' screen bytes.
void ScreenBytes(const MgObj* obj, std::int8_t out[2]);

void ShowGuide(const MgGuideTriple& triple);
void HideGuide();
void Dissolve(std::int32_t frames);

} // namespace MgPanels
