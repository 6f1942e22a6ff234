// The main menu's cursor figure: set-up, the spots, the state machine its object callback runs, the
// hops and the placement of its two objects.
//
// Index: 1. helpers / 2. set-up and spots / 3. queries / 4. states / 5. object callback

#include "game/fragments/main_menu/MenuFigure.h"

#include "MainMenuArena.h"

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include "game/audio/SoundCues.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/graphics/GraphicsServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Runs the menu's cursor figure as a state machine. Set-up stores a start spot and registers two
// objects; their event 0 puts the figure on that spot or above the screen, and event 2 steps the
// state once and turns the shared gCursorFigure values into positions and scales. A fall leads
// through a landing to idle, where the pad starts hops between spots or a crouch and jump to a
// sign. Callers learn the outcome by polling the selection, which spot 0 and going back set at
// once, while a jump sets it at its end.
MenuSpot gMenuSpots[MENU_SPOTS];
float gMenuFigureFallAcceleration;
uint32_t gMenuFigureGeoLists[2];
uint32_t gMenuFigureImages[2][2];

CursorFigure gCursorFigure;
SceneObject gMenuFigureObjects[2];
ImageRecord* gMenuFigureObjectImages[2];

namespace {

constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonB = 0x4000;
// The place in this table is the direction number that indexes a spot's neighbours, and the
// earliest match wins when several buttons are down.
constexpr std::uint16_t kDirectionButtons[4] = {0x0800, 0x0400, 0x0200, 0x0100};
constexpr float kRest = 0.75f;
// The fall ends at y 341, lower than the standing height of 320, which leaves room for the squash
// on impact.
constexpr float kGround = 341.0f;
constexpr std::int16_t kStand = 320;
constexpr std::int16_t kAbove = -32;
constexpr std::int16_t kFallSpot = 1;

CursorFigure& Fig() {
    return gCursorFigure;
}

bool IsSpot(std::int32_t index) {
    return index >= 0 && index < MENU_SPOTS;
}

float Sine(std::uint16_t angle) {
    // Dropping four bits turns the 16-bit angle into an index from 0 to 4095, so a phase that
    // overflows simply starts its next turn.
    return gSineTable[angle >> 4];
}

std::int16_t Lerp(std::int16_t from, std::int16_t to, float t) {
    return static_cast<std::int16_t>(
        MenuFigure_Round(static_cast<float>(from) + static_cast<float>(to - from) * t));
}

void Enter(std::int16_t state) {
    Fig().state = state;
    // The timed states raise the counter before reading it, so clearing it here makes each of them
    // begin at step 1.
    Fig().counter = 0;
}

void SetFacing(std::int32_t spot) {
    CursorFigure& f = Fig();
    f.facing = static_cast<std::uint16_t>((f.facing & ~1u) | (gMenuSpots[spot].facing != 0 ? 1u : 0u));
}

void SavePosition() {
    // Hops and crouches interpolate from this point. It includes the sway, so a move starts where
    // the figure was last placed.
    Fig().savedX = Fig().x;
    Fig().savedY = Fig().y;
}

// ---- 4. States ------------------------------------------------------------------------------------

void StepFall() {
    CursorFigure& f = Fig();
    ++f.counter;
    const float v =
        gMenuFigureFallAcceleration * static_cast<float>(f.counter) * static_cast<float>(f.counter) - 32.0f;
    const float m = std::min(v, kGround);
    f.y = static_cast<std::int16_t>(MenuFigure_Round(m));
    // Down to y 320 the minimum holds the scale at 0.75. Beyond that the body flattens: at 341 it
    // is 14 / 35 * 0.75 = 0.3 high and 1.2 wide.
    f.scaleY = std::min(kRest, (355.0f - m) / 35.0f * kRest);
    f.scaleX = 1.5f - f.scaleY;
    f.offsetX = 0;
    f.offsetY = 0;
    // The unclamped value is tested, because the clamped one can never exceed the ground.
    if (v > kGround) {
        Enter(MENU_FIGURE_LANDING);
        MenuSparkle_Add(f.x, f.y);
        Sound_PlayCue(54);
    }
}

// Step 1 holds the squash, steps 2 to 6 raise the height scale from 0.3 towards 0.75, and step 7
// snaps to the idle pose at y 320.
void StepLand() {
    CursorFigure& f = Fig();
    ++f.counter;
    if (f.counter < 2) {
        return;
    }
    const float b = static_cast<float>(f.counter - 2) / 5.0f;
    if (b >= 1.0f) {
        Enter(MENU_FIGURE_IDLE);
        f.phaseA = 0;
        f.scaleX = f.scaleY = kRest;
        f.y = kStand;
        return;
    }
    f.scaleY = (std::min(1.0f, b) * 0.6f + 0.4f) * kRest;
    f.scaleX = 1.5f - f.scaleY;
    f.y = static_cast<std::int16_t>(MenuFigure_Round(355.0f - 35.0f * f.scaleY));
}

void StepIdle() {
    CursorFigure& f = Fig();
    const MenuSpot& spot = gMenuSpots[f.currentSpot];
    // Both phases wrap at 65536, so the stretch repeats about every 10.7 steps and the sway every
    // 16.
    f.phaseA = static_cast<std::uint16_t>(f.phaseA + 6144);
    f.phaseB = static_cast<std::uint16_t>(f.phaseB + 4096);
    f.scaleY = (Sine(f.phaseA) * 0.2f + 1.0f) * kRest;
    f.scaleX = 1.5f - f.scaleY;
    const float s = Sine(f.phaseB) * 10.0f;
    const std::int32_t sway = MenuFigure_Round(s);
    f.offsetX = static_cast<std::int16_t>((f.facing & 1) != 0 ? sway : MenuFigure_Round(-s));
    // The position is rebuilt from the spot at each step, so the sway cannot add up to a drift.
    f.x = static_cast<std::int16_t>(spot.x + f.offsetX);
    f.offsetY = static_cast<std::int16_t>(-sway);
    f.y = static_cast<std::int16_t>(spot.y - sway);

    // A pending selection blocks the pad until MenuFigure_ClearSelection or MenuFigure_StartJump
    // resets it, while the figure keeps swaying.
    if (f.selection != MENU_FIGURE_NONE) {
        return;
    }
    const PadState& pad = gPadStates[0];
    if ((pad.pressed & kButtonA) != 0) {
        // Spot 0 reports its choice at once and stays idle; the player choice starts its jump
        // later through MenuFigure_StartJump.
        if (f.currentSpot == 0) {
            f.selection = 0;
            Sound_PlayCue(163);
            return;
        }
        Sound_PlayCue(f.currentSpot == 2 ? 56 : 55);
        SavePosition();
        f.scaleX = f.scaleY = kRest;
        Enter(MENU_FIGURE_CROUCHING);
        return;
    }
    if ((pad.pressed & kButtonB) != 0) {
        f.selection = MENU_FIGURE_BACK;
        Sound_PlayCue(3);
        return;
    }
    // Directions also accept repeats, so holding a button keeps the figure hopping, whereas A and
    // B need a fresh press.
    const std::uint16_t held = static_cast<std::uint16_t>(pad.pressed | pad.repeated);
    for (std::int32_t d = 0; d < 4; ++d) {
        if ((held & kDirectionButtons[d]) != 0) {
            MenuFigure_Move(d);
            return;
        }
    }
}

// Moves in fifths from the saved position: from x 100 to 200 it passes 120, 140, 160 and 180, and
// the fifth step sets the spot itself. currentSpot already names the destination, as
// MenuFigure_Move changes it before the hop.
void StepHop() {
    CursorFigure& f = Fig();
    const MenuSpot& spot = gMenuSpots[f.currentSpot];
    ++f.counter;
    if (f.counter >= 5) {
        Enter(MENU_FIGURE_IDLE);
        f.phaseB = 0;
        f.x = spot.x;
        f.y = spot.y;
        return;
    }
    const float t = static_cast<float>(f.counter) / 5.0f;
    f.x = Lerp(f.savedX, spot.x, t);
    f.y = Lerp(f.savedY, spot.y, t);
}

void StepCrouch() {
    CursorFigure& f = Fig();
    const MenuSpot& spot = gMenuSpots[f.currentSpot];
    ++f.counter;
    // The wind-up goes 16 down and 16 sideways, with the facing bit picking the side.
    const auto targetX = static_cast<std::int16_t>((f.facing & 1) != 0 ? spot.x - 16 : spot.x + 16);
    const auto targetY = static_cast<std::int16_t>(spot.y + 16);
    if (f.counter >= 5) {
        Enter(MENU_FIGURE_JUMPING);
        // The saved position moves to the end of the crouch, because the jump interpolates from
        // there.
        f.x = f.savedX = targetX;
        f.y = f.savedY = targetY;
        return;
    }
    const float t = static_cast<float>(f.counter) / 5.0f;
    f.x = Lerp(f.savedX, targetX, t);
    f.y = Lerp(f.savedY, targetY, t);
    f.offsetX = static_cast<std::int16_t>(f.x - f.savedX);
    f.offsetY = static_cast<std::int16_t>(f.y - spot.y);
}

// Steps 1 to 4 hold the crouch, steps 5 to 9 travel towards the sign and step 10 ends the jump.
// The selection is written only then, so a polling caller sees the choice after the movement is
// over.
void StepJump() {
    CursorFigure& f = Fig();
    const MenuSpot& spot = gMenuSpots[f.currentSpot];
    ++f.counter;
    const auto targetX = static_cast<std::int16_t>(spot.x + spot.signX);
    const auto targetY = static_cast<std::int16_t>(spot.y + spot.signY);
    if (f.counter >= 10) {
        Enter(MENU_FIGURE_GONE);
        f.x = targetX;
        f.y = targetY;
        f.selection = f.currentSpot;
        return;
    }
    if (f.counter < 5) {
        return;
    }
    const float t = static_cast<float>(f.counter - 5) / 5.0f;
    f.x = Lerp(f.savedX, targetX, t);
    f.y = Lerp(f.savedY, targetY, t);
    f.offsetX = static_cast<std::int16_t>(f.x - f.savedX);
    f.offsetY = static_cast<std::int16_t>(f.y - spot.y);
    // More than 24 pixels from the sign the width stays at 0.75; nearer, it narrows towards 0.3
    // while the height grows. The shrink factor then reduces both, down to 0.28 at step 9.
    const float w = std::min(kRest, (static_cast<float>(std::abs(targetX - f.x)) / 40.0f + 0.4f) * kRest);
    const float shrink = 1.0f - 0.9f * t;
    f.scaleX = w * shrink;
    f.scaleY = (1.5f - w) * shrink;
}

void Step() {
    switch (Fig().state) {
    case MENU_FIGURE_FALLING:
        StepFall();
        break;
    case MENU_FIGURE_LANDING:
        StepLand();
        break;
    case MENU_FIGURE_IDLE:
        StepIdle();
        break;
    case MENU_FIGURE_HOPPING:
        StepHop();
        break;
    case MENU_FIGURE_CROUCHING:
        StepCrouch();
        break;
    case MENU_FIGURE_JUMPING:
        StepJump();
        break;
    case MENU_FIGURE_GONE:
        // Both objects are placed with these scales, so zero hides the shadow as well as the body.
        Fig().scaleX = Fig().scaleY = 0.0f;
        break;
    default:
        break;
    }
}

// ---- 5. Object callback ---------------------------------------------------------------------------

void SetUpObjects() {
    CursorFigure& f = Fig();
    f.counter = 0;
    f.facing = 0;
    // A negative start spot parks the figure at y -32 above spot 1, in a state that Step leaves
    // alone until MenuFigure_StartFall. Other starts are idle on their spot from the beginning.
    const bool falling = f.startSpot < 0;
    f.state = falling ? MENU_FIGURE_WAITING : MENU_FIGURE_IDLE;
    f.currentSpot = falling ? kFallSpot : f.startSpot;
    f.selection = MENU_FIGURE_NONE;
    f.phaseA = f.phaseB = 0;
    f.scaleX = f.scaleY = kRest;
    SetFacing(f.currentSpot);
    f.x = gMenuSpots[f.currentSpot].x;
    f.y = falling ? kAbove : gMenuSpots[f.currentSpot].y;
    f.offsetX = f.offsetY = 0;
}

void Place(SceneObject* object, float y, float heightScale) {
    const CursorFigure& f = Fig();
    const float mirror = (f.facing & 1) != 0 ? -1.0f : 1.0f;
    // Screen x 320 becomes scene x 0, while y arrives already converted. A set facing bit mirrors
    // the picture through the negative x scale below.
    object->position = Vec3f{static_cast<float>(f.x - 320), y, -579.0f};
    object->scale = Vec3f{mirror * f.scaleX * heightScale, f.scaleY * heightScale, 1.0f};
}

} // namespace

extern "C" {

int32_t MenuFigure_Round(float v) {
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3, so a sway and its mirror image have the
    // same size.
    return static_cast<int32_t>(v > 0.0f ? v + 0.5f : v - 0.5f);
}

// ---- 2. Set-up and spots ------------------------------------------------------------------------

void MenuFigure_Setup(int32_t startItem, int32_t mobileSwitch) {
    for (std::int32_t i = 0; i < MENU_SPOTS; ++i) {
        gMenuSpots[i].enabled = i < MENU_SPOTS - 1 ? 1u : static_cast<std::uint32_t>(mobileSwitch);
    }
    std::int32_t start = std::min(startItem, MENU_SPOTS - 1);
    // A disabled start falls back to the next enabled spot below it: item 5 with the switch at 0
    // starts on 4. A negative item skips the loop and leads to the fall.
    while (start > 0 && gMenuSpots[start].enabled == 0) {
        --start;
    }
    Fig() = CursorFigure{};
    // The start spot has to be stored before the callbacks are registered, because their set-up
    // event reads it.
    Fig().startSpot = static_cast<std::int16_t>(start < 0 ? -1 : start);

    SceneNode* models[2] = {nullptr, nullptr};
    if (Arena* arena = MainMenuDetail::FreeHeapArena()) {
        for (std::int32_t i = 0; i < 2; ++i) {
            models[i] = gMenuFigureGeoLists[i] != 0 ? Geo_Build(arena, gMenuFigureGeoLists[i]) : nullptr;
        }
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t i = 0; i < 2; ++i) {
        SceneObject* object = &gMenuFigureObjects[i];
        Obj_InitInScene(object);
        SceneNode_SetCallback(&object->node, reinterpret_cast<std::uintptr_t>(&MenuFigure_OnObject),
                              static_cast<std::uint64_t>(i));
        Obj_AttachModel(object, 0, -1, models[i]);
    }
}

void MenuFigure_PlaceSpots(UiNode* pageTree) {
    if (pageTree == nullptr) {
        return;
    }
    const auto find = [pageTree](const char* name) {
        return UiNode_FindByName(pageTree, UI_NAME(name[0], name[1], name[2], name[3]));
    };
    const char* const signs[MENU_SPOTS] = {"kn_t", "kn_w", "kn_e", "kn_f", "kn_o", "kn_c"};
    const char* const marks[3] = {"mt_f", "mt_o", "mt_c"};
    for (std::int32_t i = 0; i < 3; ++i) {
        // The first three spots keep their own positions and take only the distance to their signs
        // from the page.
        if (const UiNode* sign = find(signs[i])) {
            MenuSpot_SetOffset(i, sign->x - gMenuSpots[i].x, sign->y - gMenuSpots[i].y);
        }
    }
    for (std::int32_t i = 3; i < MENU_SPOTS; ++i) {
        const UiNode* mark = find(marks[i - 3]);
        // Without its mark a spot keeps both its position and its sign offset.
        if (mark == nullptr) {
            continue;
        }
        MenuSpot_SetPosition(i, mark->x, mark->y);
        if (const UiNode* sign = find(signs[i])) {
            // The offset is measured from the mark, which has just become the spot's position.
            // StepJump adds the two again to reach the sign.
            MenuSpot_SetOffset(i, sign->x - mark->x, sign->y - mark->y);
        }
    }
}

UiPoint MenuSpot_GetPosition(int32_t index) {
    return IsSpot(index) ? UiPoint{gMenuSpots[index].x, gMenuSpots[index].y} : UiPoint{0, 0};
}

void MenuSpot_SetPosition(int32_t index, int32_t x, int32_t y) {
    if (IsSpot(index)) {
        gMenuSpots[index].x = static_cast<std::int16_t>(x);
        gMenuSpots[index].y = static_cast<std::int16_t>(y);
    }
}

void MenuSpot_SetOffset(int32_t index, int32_t x, int32_t y) {
    if (IsSpot(index)) {
        gMenuSpots[index].signX = static_cast<std::int16_t>(x);
        gMenuSpots[index].signY = static_cast<std::int16_t>(y);
    }
}

int32_t MenuSpot_HasSoundFlag(int32_t index) {
    return IsSpot(index) && gMenuSpots[index].soundFlag != 0 ? 1 : 0;
}

// ---- 3. Queries and requests --------------------------------------------------------------------

int32_t MenuFigure_StartFall(void) {
    if (Fig().state != MENU_FIGURE_WAITING) {
        return 0;
    }
    Enter(MENU_FIGURE_FALLING);
    return 1;
}

int32_t MenuFigure_StartJump(void) {
    CursorFigure& f = Fig();
    // Outside idle nothing changes and 0 is returned.
    if (f.state != MENU_FIGURE_IDLE) {
        return 0;
    }
    SavePosition();
    f.scaleX = f.scaleY = kRest;
    // With the old selection gone, the caller can wait for the new one that StepJump writes at the
    // end.
    f.selection = MENU_FIGURE_NONE;
    Sound_PlayCue(57);
    Enter(MENU_FIGURE_CROUCHING);
    return 1;
}

int32_t MenuFigure_GetSelection(void) {
    return Fig().selection;
}

void MenuFigure_ClearSelection(void) {
    Fig().selection = MENU_FIGURE_NONE;
}

int32_t MenuFigure_IsIdle(void) {
    return Fig().state == MENU_FIGURE_IDLE ? 1 : 0;
}

int32_t MenuFigure_GetCurrentSpot(void) {
    return Fig().currentSpot;
}

UiPoint MenuFigure_GetPosition(void) {
    return UiPoint{Fig().x, Fig().y};
}

void MenuFigure_Move(int32_t direction) {
    CursorFigure& f = Fig();
    if (direction < 0 || direction > 3 || !IsSpot(f.currentSpot)) {
        return;
    }
    // A neighbour outside the table or a disabled one leaves the figure in place without a sound.
    // The state is not tested here, so callers must make sure the figure is idle.
    const std::int32_t next = gMenuSpots[f.currentSpot].neighbours[direction];
    if (!IsSpot(next) || gMenuSpots[next].enabled == 0) {
        return;
    }
    const std::int32_t old = f.currentSpot;
    f.currentSpot = static_cast<std::int16_t>(next);
    if (next == old) {
        return;
    }
    Enter(MENU_FIGURE_HOPPING);
    SetFacing(next);
    SavePosition();
    Sound_PlayCue(MenuSpot_HasSoundFlag(old) != 0 || MenuSpot_HasSoundFlag(next) != 0 ? 52 : 1);
}

int32_t MenuFigure_OnObject(int32_t event, SceneNode* node) {
    auto* object = reinterpret_cast<SceneObject*>(node);
    const std::uint64_t which = node->callbackArg;
    // Argument 0 is the shadow and 1 the body; both index arrays of two.
    if (which > 1) {
        return 0;
    }
    if (event == 0) {
        if (which == 0) {
            SetUpObjects();
        }
        const std::uint32_t* image = gMenuFigureImages[which];
        gMenuFigureObjectImages[which] =
            Image_Get(static_cast<std::int32_t>(image[0]), static_cast<std::int32_t>(image[1]));
        return 0;
    }
    if (event != 2) {
        return 0;
    }
    const CursorFigure& f = Fig();
    // Only the first object steps the shared figure, so two objects still give one step per frame.
    if (which == 0) {
        Step();
        // The shadow shrinks as the body rises: factor 1 at y 320, 0.5 at 140 and about 0.02 at
        // -32. Its height follows offsetY and not y, so it stays on the ground during a fall.
        const float h = std::clamp(1.0f + static_cast<float>(f.y - 320) / 360.0f, 0.0f, 1.0f);
        Place(object, static_cast<float>(240 - (f.offsetY + 350)), h);
    } else {
        Place(object, static_cast<float>(240 - f.y), 1.0f);
    }
    return 0;
}

void MenuFigure_ResetForTests(void) {
    gCursorFigure = CursorFigure{};
    for (SceneObject& object : gMenuFigureObjects) {
        object = SceneObject{};
    }
    gMenuFigureObjectImages[0] = gMenuFigureObjectImages[1] = nullptr;
}

} // extern "C"
