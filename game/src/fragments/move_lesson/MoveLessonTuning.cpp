// The move lesson scene's per-species placement and follow tables, and the developers' pause: the
// light menu of the set pieces, the tuning menu of the creature's part and the camera readout.

#include "LessonShared.h"

#include "game/core/Pads.h"
#include "game/graphics/Text.h"

#include <cstdint>

extern "C" {

// Row 0 belongs to species 1. Each row's mask says which of its values count, so a row of zeros
// changes nothing.
LessonPlacementRow gMoveLessonPlacement[MOVE_LESSON_TUNED_SPECIES];
LessonFollowRow gMoveLessonFollow[MOVE_LESSON_TUNED_SPECIES];

} // extern "C"

namespace {

// Index of the last item, not the number of items: there are 14, numbered 0 to 13.
constexpr std::int32_t kTuningLast = 13;

MoveLessonScene& L() {
    return gMoveLesson;
}

// Builds the light menu from pointers into the scene's state, so edits change the very values the
// light and ambient callbacks read, with nothing to copy back.
Lesson::LightMenu LightMenu() {
    MoveLessonState& s = L().s;
    return {&s.lightCursor, &s.nearZ, &s.farZ, &s.selectedLight, s.lights, s.ambient};
}

// Both tables are indexed by species - 1, so this check has to come before either is read.
bool Tuned(std::int32_t species) {
    return species >= 1 && species <= MOVE_LESSON_TUNED_SPECIES;
}

// The tuning menu's items in cursor order: label, value and step.
struct TuningItem {
    const char* label;
    // How much one step of the menu adds to the value or takes from it.
    float step;
};
// The order must match the cases of TuningValue, since the cursor indexes both. Each label is also
// the print format and takes exactly one floating-point value.
constexpr TuningItem kTuning[kTuningLast + 1] = {
    {"monsoffset x:%0.1f ", 1},   {"monsoffset y:%0.1f ", 1},   {"monsoffset z:%0.1f ", 1},
    {"cameraoffset x:%0.1f ", 1}, {"cameraoffset y:%0.1f ", 1}, {"cameraoffset z:%0.1f ", 1},
    {"move speed:%0.2f", 0.01f},  {"move speed2:%0.2f", 0.01f}, {"search null:%0.1f ", 5},
    {"search look:%0.1f ", 5},    {"posx:%0.1f ", 1},           {"posy:%0.1f ", 1},
    {"posz:%0.1f ", 1},           {"offsety:%0.1f ", 1},
};

// Returns a reference, so the editor can add to a value and the menu can print it through the same
// mapping. The default case takes item 13 and any number out of range, so the editor checks its
// cursor first.
float& TuningValue(MoveLessonState& s, std::int32_t item) {
    switch (item) {
    case 0: return s.effectOffset.x;
    case 1: return s.effectOffset.y;
    case 2: return s.effectOffset.z;
    case 3: return s.cameraOffset.x;
    case 4: return s.cameraOffset.y;
    case 5: return s.cameraOffset.z;
    case 6: return s.moveSpeed;
    case 7: return s.moveSpeed2;
    case 8: return s.searchNull;
    case 9: return s.searchLook;
    case 10: return s.position.x;
    case 11: return s.position.y;
    case 12: return s.position.z;
    default: return s.offsetY;
    }
}

} // namespace

extern "C" {

// Sets the defaults before looking at the table, so the values of the species shown before do not
// carry over. A species outside the table keeps the defaults. offsetY is written only when the
// row's mask has its bit.
void MoveLesson_SetPlacement(int32_t species) {
    MoveLessonState& s = L().s;
    s.effectOffset = Vec3f{0.0f, 0.0f, 0.0f};
    s.cameraOffset = Vec3f{0.0f, 0.0f, 0.0f};
    s.moveSpeed = 0.1f;
    s.moveSpeed2 = 0.15f;
    s.searchNull = 400.0f;
    s.searchLook = 200.0f;
    s.position = Vec3f{0.0f, -120.0f, 0.0f};
    if (Tuned(species)) {
        const LessonPlacementRow& r = gMoveLessonPlacement[species - 1];
        if ((r.mask & LESSON_PLACE_OFFSET_Y) != 0) {
            s.offsetY = r.offsetY;
        }
        if ((r.mask & LESSON_PLACE_EFFECT_Y) != 0) {
            s.effectOffset.y = r.effectOffsetY;
        }
        if ((r.mask & LESSON_PLACE_POSITION_Y) != 0) {
            s.position.y = r.positionY;
        }
        // One bit covers both search distances, so a row that sets one must supply the other as
        // well.
        if ((r.mask & LESSON_PLACE_SEARCH) != 0) {
            s.searchNull = r.searchNull;
            s.searchLook = r.searchLook;
        }
    }
    // Only the follow table sets a camera offset.
    s.cameraOffset = Vec3f{0.0f, 0.0f, 0.0f};
}

// Lays the follow table over the values already in place and touches only the fields whose bit is
// set. It has to run after MoveLesson_SetPlacement, which would put most of these fields back to
// their defaults. A species outside the table changes nothing.
void MoveLesson_SetFollowTuning(int32_t species) {
    if (!Tuned(species)) {
        return;
    }
    MoveLessonState& s = L().s;
    const LessonFollowRow& r = gMoveLessonFollow[species - 1];
    // Pairs each mask bit with the field it controls and the row's value. The fields are all
    // different, so the order does not matter, and a new column needs only one more line here.
    const struct {
        std::uint32_t bit;
        float* field;
        float value;
    } rows[] = {
        {LESSON_FOLLOW_MOVE_SPEED, &s.moveSpeed, r.moveSpeed},
        {LESSON_FOLLOW_MOVE_SPEED_2, &s.moveSpeed2, r.moveSpeed2},
        {LESSON_FOLLOW_SEARCH_NULL, &s.searchNull, r.searchNull},
        {LESSON_FOLLOW_SEARCH_LOOK, &s.searchLook, r.searchLook},
        {LESSON_FOLLOW_EFFECT_Y, &s.effectOffset.y, r.effectOffsetY},
        {LESSON_FOLLOW_POSITION_Y, &s.position.y, r.positionY},
        {LESSON_FOLLOW_OFFSET_Y, &s.offsetY, r.offsetY},
        {LESSON_FOLLOW_CAMERA_Z, &s.cameraOffset.z, r.cameraOffsetZ},
    };
    for (const auto& row : rows) {
        if ((r.mask & row.bit) != 0) {
            *row.field = row.value;
        }
    }
}

} // extern "C"

extern "C" {

// Edits the lights during a set piece and the 14 tuning values in any other mode. No bit or table
// row is changed: the edits live in the scene's state until the placement is set again.
void MoveLesson_EditTuning(void) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    if (s.cameraMode >= 1 && s.cameraMode <= 3) {
        Lesson::EditLights(LightMenu());
    } else {
        Lesson::MoveCursor(&s.placementCursor, kTuningLast);
        const std::int32_t steps = Lesson::ValueSteps(1);
        // The cursor is checked before it indexes the table. With the cursor on item 8, whose step
        // is 5, two steps down take searchNull from 400 to 390.
        if (steps != 0 && s.placementCursor >= 0 && s.placementCursor <= kTuningLast) {
            TuningValue(s, s.placementCursor) += static_cast<float>(steps) * kTuning[s.placementCursor].step;
        }
    }
    // Done on every call, whichever menu is in use, so a change to posx, posy or posz moves the
    // creature at once.
    l.monster.position = s.position;
}

void MoveLesson_DrawPauseMenu(void) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    // The blink counter advances once per drawn menu, so the flashing rate follows the drawing
    // rate.
    l.blink = Lesson::NextBlink(l.blink);
    if (s.cameraMode >= 1 && s.cameraMode <= 3) {
        Lesson::DrawLightMenu(LightMenu(), l.blink);
        return;
    }
    Lesson::BeginMenuText();
    Text_PrintAligned(160, 25, 1, "PAUSE");
    for (std::int32_t item = 0; item <= kTuningLast; ++item) {
        // The item under the cursor is left out while the counter is below 10, which makes it
        // flash.
        if (item == s.placementCursor && l.blink < 10) {
            continue;
        }
        // The last item, offsety, is printed at 40, above the rest. Items 0 to 12 run from 50 to
        // 170 in lines of 10.
        const std::int32_t y = item == kTuningLast ? 40 : 50 + 10 * item;
        Text_PrintAligned(140, y, 0, kTuning[item].label, static_cast<double>(TuningValue(s, item)));
    }
    Text_End();
}

// In a set piece it shows the track's eye and target. In the other modes the eye shown is
// relativeEye, an offset from the look-at point and not a place in the scene. The field of view is
// the one stored by the tracked camera in both cases.
void MoveLesson_DrawCameraReadout(void) {
    MoveLessonScene& l = L();
    const MoveLessonState& s = l.s;
    const bool tracked = s.cameraMode >= 1 && s.cameraMode <= 3;
    const Vec3f& eye = tracked ? l.trackEye : s.relativeEye;
    const Vec3f& target = tracked ? l.trackTarget : s.lookAt;
    Text_Begin();
    Text_SetFont(1, 0);
    Text_PrintAligned(20, 20, 0, "frame:%d", s.frame);
    Text_PrintAligned(20, 30, 0, "cam posx:%0.1f", static_cast<double>(eye.x));
    Text_PrintAligned(20, 40, 0, "cam posy:%0.1f", static_cast<double>(eye.y));
    Text_PrintAligned(20, 50, 0, "cam posz:%0.1f", static_cast<double>(eye.z));
    Text_PrintAligned(20, 60, 0, "cam latx:%0.1f", static_cast<double>(target.x));
    Text_PrintAligned(20, 70, 0, "cam laty:%0.1f", static_cast<double>(target.y));
    Text_PrintAligned(20, 80, 0, "cam latz:%0.1f", static_cast<double>(target.z));
    Text_PrintAligned(20, 90, 0, "cam fovy:%0.1f", static_cast<double>(l.trackFov));
    Text_End();
}

} // extern "C"
