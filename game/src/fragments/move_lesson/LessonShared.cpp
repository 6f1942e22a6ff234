// What the move lesson scene and the present scene share: camera tracks, moving toward a point,
// the lights, the sparkles' draws, the message window, the "next" mark and the light menu.

#include "LessonShared.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Fragments.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Animation.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/graphics/Images.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Lesson {

// The heap tag is pushed before anything is allocated. If the screen can't be opened, the tag is
// popped again and null comes back with nothing else loaded. On success the tag stays pushed, and
// CloseScene doesn't pop it, so that is left to the caller.
GameScreen* OpenScene(std::int32_t tag, std::span<const std::int32_t> messageGroups,
                      std::span<const std::int32_t> imageGroups) {
    Heap_PushTag(tag);
    GameScreen* screen = Screen_OpenWithBuffers(0x20000, 0, 1, 2, 1, 2);
    if (screen == nullptr) {
        Heap_PopTag(tag);
        return nullptr;
    }
    Assets_Init(295);
    for (const std::int32_t group : messageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : imageGroups) {
        Image_LoadGroup(group);
    }
    Text_Init(19, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    return screen;
}

void CloseScene() {
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
}

// An object with no animation record counts as done, so code waiting on it isn't held up.
bool AnimDone(const SceneObject& object) {
    return object.animRecord == nullptr || Obj_IsAnimAtEnd(&object);
}

// Waits only when the loader thread is running and has accepted the request; otherwise it returns
// at once with no sign to the caller that nothing was requested.
void RequestModelAndWait(ModelLoader* loader, std::int32_t species, std::int32_t colour, std::int32_t shiny) {
    if (ModelLoader_IsThreadRunning() != 0 && ModelLoader_Request(loader, species, colour, shiny) != 0) {
        ModelLoader_Wait(loader);
    }
}

namespace {

using Game::Put;

constexpr std::int32_t kFrameGroup = 78;
constexpr std::int32_t kMarkGroup = 356;
// One frame piece: 16 by 16 texels at 8 bits each.
constexpr std::uint32_t kPieceBytes = 256;
constexpr std::int32_t kPiece = 16;

// One cycle, translucent, the texture (or nothing) times the primitive colour.
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint32_t kTranslucent = 0x00504240u;
constexpr std::uint64_t kTexelTimesPrimW0 = 0xFC119623u;
constexpr std::uint64_t kTexelTimesPrimW1 = 0xFF2FFFFFu;

// The pipe sync comes first so that primitives still being drawn don't pick up the new modes.
// Since texels are multiplied by the primitive colour, white keeps an image's own colours and the
// alpha fades it.
void BeginTinted(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, 0);
    Put(Game::kRenderMode, kTranslucent);
    Put(kTexelTimesPrimW0, kTexelTimesPrimW1);
    Put(kPrimColour, Game::Rgba(r, g, b, a));
}

// Dividing by 2^32 brings a 32-bit draw into the range from 0 to 1. The narrowing to float can
// round the very highest draws up to exactly 1.
float Fraction() {
    return static_cast<float>(static_cast<double>(Random_Next()) / 4294967296.0);
}

std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

// A track is a pair of words: a mode, then a start index into the keys. Mode 1 is a constant and
// ignores the frame; other modes step one key per frame. With start 20 and 30 keys, frame 5 reads
// key 25 and frame 40 is held at key 29. The limit is the whole key array, not the track's own
// run. Word 15 is the highest allowed because word + 1 is read too.
float TrackValue(const LessonCameraTrack& track, const std::int16_t* keys, std::int32_t count, std::int32_t word,
                 std::int32_t frame) {
    if (keys == nullptr || count <= 0 || word < 1 || word > 15) {
        return 0.0f;
    }
    const std::int32_t mode = track.words[word];
    // The sum is made in 64 bits so that a large start or frame can't overflow before the clamp.
    const std::int64_t index = std::int64_t{track.words[word + 1]} + (mode == 1 ? 0 : frame);
    return static_cast<float>(keys[std::clamp<std::int64_t>(index, 0, count - 1)]);
}

// Eye, target and field of view come from the odd words, each the first of its pair; the pair at
// 13 isn't read. The values are also handed back, so the caller can go on from the same pose.
void TrackCamera(SceneCamera* camera, const LessonCameraTrack& track, const std::int16_t* keys, std::int32_t count,
                 std::int32_t frame, float nearZ, float farZ, Vec3f* eye, Vec3f* target, float* fov) {
    *fov = TrackValue(track, keys, count, 15, frame);
    *eye = Vec3f{TrackValue(track, keys, count, 1, frame), TrackValue(track, keys, count, 3, frame),
                 TrackValue(track, keys, count, 5, frame)};
    *target = Vec3f{TrackValue(track, keys, count, 7, frame), TrackValue(track, keys, count, 9, frame),
                    TrackValue(track, keys, count, 11, frame)};
    SceneCamera_SetPerspective(camera, *fov, nearZ, farZ);
    SceneCamera_SetLookAt(camera, 0, eye->x, eye->y, eye->z, target->x, target->y, target->z);
}

// Covers a fraction of the distance still left, so repeated calls slow down near the goal: from
// 100 away, a fraction of 0.25 leaves 75, then 56.25. 0 stays put and 1 lands on the goal, give or
// take the rounding of the 16-bit angles.
void MoveToward(Vec3f& point, const Vec3f& goal, float fraction) {
    float d = 0.0f;
    std::int16_t pitch = 0;
    std::int16_t yaw = 0;
    Vec3f_GetDistAndAngles(&point, &goal, &d, &pitch, &yaw);
    // The start is copied because point is also the output.
    const Vec3f from = point;
    Vec3f_AddPolar(&from, &point, static_cast<std::uint16_t>(pitch), static_cast<std::uint16_t>(yaw), d * fraction);
}

// The angles run from the target out to the eye, not along the view. Without a camera both are 0.
void CameraAngles(const SceneCamera* camera, std::int16_t* pitch, std::int16_t* yaw) {
    *pitch = 0;
    *yaw = 0;
    if (camera != nullptr) {
        float d = 0.0f;
        Vec3f_GetDistAndAngles(&camera->target, &camera->eye, &d, pitch, yaw);
    }
}

// The type check must come before the cast, as only a light node has the SceneLight layout. Angles
// keep their low 16 bits, so -1 becomes 0xFFFF.
void SetLight(SceneNode* node, const LessonLight& light, std::int32_t first, std::int32_t second) {
    if (node == nullptr || node->type != SCENE_LIGHT) {
        return;
    }
    auto* l = reinterpret_cast<SceneLight*>(node);
    l->color = Game::Rgba(light.colour[0], light.colour[1], light.colour[2], light.colour[3]);
    SceneLight_SetDirection(l, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second));
}

// Species count from 1 and archive entries from 0. An entry must hold at least 5042 bytes for both
// bytes to lie inside it. Callers must check the result, since out is not filled in when a check
// fails.
bool ReadSpecials(const AssetArchive* archive, std::int32_t species, std::uint8_t out[2]) {
    constexpr std::uint32_t kSpecialAnimByte = 5040;
    if (archive == nullptr || species < 1 || static_cast<std::uint32_t>(species) > archive->count) {
        return false;
    }
    const AssetArchiveEntry& e = archive->entries[species - 1];
    if (e.size < kSpecialAnimByte + 2) {
        return false;
    }
    // Added in 64 bits so that the range check below sees the true address rather than one wrapped
    // to 32 bits.
    const std::uint64_t at = std::uint64_t{archive->romOffset} + e.offset + kSpecialAnimByte;
    return at + 2 <= 0xFFFFFFFFull &&
           Dma_ReadRom(out, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + 2), 0) == 0;
}

// The first draw picks one of four sign pairs, so 2 gives (-1, -1). The fractions are drawn in
// separate statements to keep their order in the random sequence fixed.
SparkleDraw DrawSparkle() {
    static constexpr float kSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    const std::uint32_t q = Random_LibNext() % 4;
    SparkleDraw d{kSigns[q][0], kSigns[q][1], 0, 0, 0};
    d.u1 = Fraction();
    d.u2 = Fraction();
    d.u3 = Fraction();
    return d;
}

void ColourSparkle(MgObj* obj) {
    auto* flash = static_cast<MgFlash*>(obj->extra);
    // The remainder is at most 175, so red runs from 80 to 255 and fits the byte; with full green
    // and no blue, the colour runs from green to yellow.
    flash->primColour[0] = static_cast<std::uint8_t>(80 + Random_Next() % 176);
    flash->primColour[1] = 255;
    flash->primColour[2] = 0;
    flash->primColour[3] = 255;
}

// The speeds are stored as raw float bits in integer words, so 1.0 is held as 0x3F800000. Whatever
// reads them must cast the bits back, not convert the number.
void SetFlashMotion(MgObj* obj, float vx, float vy, float ax, float ay) {
    obj->word0 = std::bit_cast<std::int32_t>(vx);
    obj->word1 = std::bit_cast<std::int32_t>(vy);
    obj->word2 = 0;
    auto* flash = static_cast<MgFlash*>(obj->extra);
    flash->accel = Vec3f{ax, ay, 0.0f};
}

void FillBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint8_t r, std::uint8_t g,
             std::uint8_t b, std::uint8_t a) {
    if (w <= 0 || h <= 0) {
        return;
    }
    Gfx_CallList(gXluFillSetupList);
    Gfx_FillRectRgba(x, y, w, h, r, g, b, a);
}

// The frame is a body, a right strip, a bottom strip and a corner, with strips 16 wide. A 100 by
// 50 frame gives 84 by 34, 16 by 34, 84 by 16 and 16 by 16. Both sizes should be above 16, or the
// body has no area.
void DrawFrame(std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h, std::uint8_t alpha) {
    const ImageRecord* image = Image_Get(kFrameGroup, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    // The four pieces must be there in full: the data may lack them.
    if (pixels == nullptr || Image_GetPixelBytes(image) < 4 * kPieceBytes) {
        return;
    }
    BeginTinted(255, 255, 200, alpha);
    const std::int32_t inner = kPiece;
    const std::int32_t rects[4][4] = {{left, top, w - inner, h - inner},
                                      {left + w - inner, top, inner, h - inner},
                                      {left, top + h - inner, w - inner, inner},
                                      {left + w - inner, top + h - inner, inner, inner}};
    for (std::int32_t k = 0; k < 4; ++k) {
        // Pieces lie one after another in the pixels, in the same order as the rectangles.
        // Clamping repeats the edge texels where a rectangle is larger than its piece.
        Gfx_LoadTexture(pixels + k * kPieceBytes, TEX_FMT_IA, TEX_SIZ_8BIT, kPiece, kPiece, 0, 0, TEX_CLAMP,
                        TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(rects[k][0], rects[k][1], rects[k][2], rects[k][3], 0, 0, 1024, 1024, 0);
    }
}

// The image changes every ten counts: 0 to 9 show image 0, 10 to 19 image 1. An index with no
// image draws nothing.
void DrawMark(std::int32_t x, std::int32_t y, std::int32_t counter, std::uint8_t alpha) {
    const ImageRecord* image = Image_Get(kMarkGroup, counter / 10);
    if (image == nullptr || Image_GetPixels(image) == nullptr) {
        return;
    }
    BeginTinted(255, 255, 255, alpha);
    Image_LoadTexture(image);
    Gfx_DrawTexRect(x, y, Image_GetWidth(image), Image_GetHeight(image), 0, 0, 1024, 1024, 0);
}

// Runs from 0 to 20 and restarts, a cycle of 21 calls. DrawLightMenu hides the cursor's line below
// 10 and shows it from 10 on.
std::int32_t NextBlink(std::int32_t blink) {
    return blink >= 20 ? 0 : blink + 1;
}

// Opens a text block that the caller must close with Text_End.
void BeginMenuText() {
    Text_Begin();
    Text_SetFont(1, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(255, 255, 255, 255);
}

void DrawLightMenu(const LightMenu& m, std::int32_t blink) {
    const std::int32_t cursor = *m.cursor;
    const LessonLight& light = m.lights[*m.selected != 0 ? 1 : 0];
    // The value is generic because the lines pass doubles, integers and bytes; each format must
    // match what its value is promoted to.
    const auto line = [&](std::int32_t item, std::int32_t y, const char* format, auto value) {
        if (item != cursor || blink >= 10) {
            Text_PrintAligned(140, y, 0, format, value);
        }
    };
    BeginMenuText();
    Text_PrintAligned(160, 25, 1, "PAUSE");
    line(0, 50, "camera near:%0.1f ", static_cast<double>(*m.nearZ));
    line(1, 60, "camera far :%0.1f ", static_cast<double>(*m.farZ));
    line(2, 70, "lightno :%d", *m.selected);
    // Going through 16 bits first stops sign extension: an angle of -1 prints as ffff, not
    // ffffffff.
    Text_PrintAligned(160, 80, 0, "(a_x=%5x a_y=%5x)", static_cast<unsigned>(static_cast<std::uint16_t>(light.ax)),
                      static_cast<unsigned>(static_cast<std::uint16_t>(light.ay)));
    line(3, 90, "diff_r :%d", light.colour[0]);
    line(4, 100, "diff_g :%d", light.colour[1]);
    line(5, 110, "diff_b :%d", light.colour[2]);
    line(6, 120, "ambient :%d", light.colour[3]);
    line(7, 130, "ambient_r :%d", m.ambient[0]);
    line(8, 140, "ambient_g :%d", m.ambient[1]);
    line(9, 150, "ambient_b  :%d", m.ambient[2]);
    Text_End();
}

// Moves one item per new press and stops at both ends. Down wins if both are pressed.
void MoveCursor(std::int32_t* cursor, std::int32_t last) {
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if ((pressed & PAD_BUTTON_D_DOWN) != 0) {
        *cursor = Clamp(*cursor + 1, 0, last);
    } else if ((pressed & PAD_BUTTON_D_UP) != 0) {
        *cursor = Clamp(*cursor - 1, 0, last);
    }
}

// The D-pad counts once per press, while a held C button adds its steps on every call. They add
// up: with fast at 5, both to the right give 6, and opposite directions cancel.
std::int32_t ValueSteps(std::int32_t fast) {
    const PadState& pad = *PadStatePtrs[0];
    std::int32_t steps = 0;
    if ((pad.pressed & PAD_BUTTON_D_RIGHT) != 0) {
        ++steps;
    }
    if ((pad.held & PAD_BUTTON_C_RIGHT) != 0) {
        steps += fast;
    }
    if ((pad.pressed & PAD_BUTTON_D_LEFT) != 0) {
        --steps;
    }
    if ((pad.held & PAD_BUTTON_C_LEFT) != 0) {
        steps -= fast;
    }
    return steps;
}

// The cursor moves first, so a step made in the same call applies to the newly chosen item.
void EditLights(const LightMenu& m) {
    MoveCursor(m.cursor, kLightMenuLast);
    const std::int32_t steps = ValueSteps(5);
    // This return matters for item 2, where zero steps would otherwise select light 0.
    if (steps == 0) {
        return;
    }
    LessonLight& light = m.lights[*m.selected != 0 ? 1 : 0];
    // Colour bytes wrap past 255 and past 0.
    const auto wrap = [steps](std::uint8_t& byte) { byte = static_cast<std::uint8_t>(byte + steps); };
    switch (*m.cursor) {
    case 0:
        *m.nearZ += static_cast<float>(steps);
        break;
    case 1:
        *m.farZ += static_cast<float>(steps);
        break;
    // Only the sign counts: right picks light 1 and left picks light 0, however many steps.
    case 2:
        *m.selected = steps > 0 ? 1 : 0;
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        // Items 3 to 6 map to colour bytes 0 to 3, in the order DrawLightMenu lists them. Five
        // steps up from 253 give 2.
        wrap(light.colour[*m.cursor - 3]);
        break;
    case 7:
    case 8:
    case 9:
        wrap(m.ambient[*m.cursor - 7]);
        break;
    default:
        break;
    }
}

} // namespace Lesson
