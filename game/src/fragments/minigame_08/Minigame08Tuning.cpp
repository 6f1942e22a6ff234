// Mini-game 8's developers' tuning screen: sixteen items read from the debug controller (course
// patterns, scales, speeds, switches and camera nudges), drawn over the scene in the game's font.

#include "game/fragments/minigame_08/Minigame08.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Text.h"

#include "Minigame08Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace Mg08;

// The debug controller: the third.
constexpr std::int32_t kDebugPad = 2;
constexpr std::int32_t kLabelX = 90;
constexpr std::int32_t kValueX = 230;

// The screen's own words, in the game's character set.
constexpr const char* kYes = "\xA4\xA2\xA4\xEA";                       // "あり"
constexpr const char* kNo = "\xA4\xCA\xA4\xB7";                        // "なし"
// Indexed by movingObject, so it covers the values 0 to 2 only.
constexpr const char* kMovingNames[3] = {
    "\xA4\xCA\xA4\xB7",                                                 // "なし"
    "\xA5\xAB\xA5\xE1\xA5\xE9",                                         // "カメラ"
    "\xA5\xAD\xA5\xE3\xA5\xE9\xA5\xAF\xA5\xBF\xA1\xBC",                 // "キャラクター"
};
constexpr const char* kMapLabel = "\xA5\xDE\xA5\xC3\xA5\xD7:";          // "マップ:"
constexpr const char* kFixedMap = "\xA4\xBB\xA4\xC3\xA4\xC6\xA4\xA4";  // "せってい"
constexpr const char* kRandomMap = "\xA5\xE9\xA5\xF3\xA5\xC0\xA5\xE0"; // "ランダム"
// Entry k labels item k + 1. The empty entries 0, 2 and 3 are items 1, 3 and 4, whose labels come
// from DataLabel.
constexpr const char* kLabels[10] = {
    nullptr,
    "\xA5\xAA\xA1\xBC\xA5\xC8\xA5\xB9\xA5\xAF\xA5\xED\xA1\xBC\xA5\xEB:",         // "オートスクロール:"
    nullptr,
    nullptr,
    "\xA5\xC8\xA5\xE9\xA5\xC3\xA5\xD7\xA4\xD8\xA4\xF3\xA4\xB3\xA4\xA6:",         // "トラップへんこう:"
    "\xA4\xA4\xA4\xC9\xA4\xA6\xA5\xAA\xA5\xD6\xA5\xB8\xA5\xA7\xA5\xAF\xA5\xC8:", // "いどうオブジェクト:"
    "y\xA5\xAA\xA5\xD6\xA5\xB8\xA5\xA7\xA5\xAF\xA5\xC8\xA4\xAB\xA4\xF3\xA4\xAB\xA4\xAF:", // "yオブジェクトかんかく:"
    "\xA4\xB3\xA4\xED\xA4\xAC\xA4\xEA\xA5\xD6\xA5\xEC\xA1\xBC\xA5\xAD:",         // "ころがりブレーキ:"
    "\xA4\xB3\xA4\xED\xA4\xAC\xA4\xEA\xA5\xBF\xA5\xA4\xA5\xD7:",                 // "ころがりタイプ:"
    "CPU\xA5\xD7\xA5\xEC\xA5\xA4:",                                               // "CPUプレイ:"
};
// Fixed text for item 9. Neither this item nor item 10 has a case in Change, so left and right do
// nothing on them.
constexpr const char* kUsual = "\xA4\xC4\xA4\xA6\xA4\xB8\xA4\xE7\xA4\xA6"; // "つうじょう"

// The data's label of item 1, 3 or 4, ended inside its field.
const char* DataLabel(std::int32_t which) {
    // One byte longer than the data's field, so the ending zero fits even when the field is full.
    // The buffer is shared, so a returned label holds only until the next call; the drawing code
    // prints each one before asking for another.
    static char label[sizeof gMg08Data.labels[0] + 1];
    std::memcpy(label, gMg08Data.labels[which], sizeof gMg08Data.labels[which]);
    label[sizeof label - 1] = '\0';
    return label;
}

// Mode 1 shows the set edited through items 12 to 16; any other mode shows the set in patterns.
const int32_t* ShownPatterns() {
    return gMg08.patternMode == 1 ? gMg08.fixedPatterns : gMg08.patterns;
}

// Makes one step of one item. Switches are set rather than toggled, right for on and left for off,
// so a repeated press is harmless. Items without a case fall through to the default and stay
// unchanged.
void Change(std::int32_t item, bool right) {
    Mg08Game& g = gMg08;
    const float step = right ? 0.01f : -0.01f;
    switch (item) {
    case 1:
        g.creatureScale += step;
        break;
    case 2:
        g.autoScroll = right ? 1 : 0;
        break;
    case 3:
        // Only the lower end is limited: stepping down from 0.035 stops at 0.03. Mg08_ApplyTuning
        // overwrites this value when controlVariant is 2 or more.
        g.verticalSpeed = right ? g.verticalSpeed + 0.01f : std::max(g.verticalSpeed - 0.01f, 0.03f);
        break;
    case 4:
        g.sideSpeed = right ? g.sideSpeed + 0.01f : std::max(g.sideSpeed - 0.01f, 0.01f);
        break;
    case 5:
        g.trapChange = right ? 1 : 0;
        break;
    case 6:
        if (right) {
            g.movingObject = g.movingObject < 0 ? g.movingObject + 1 : 1;
        } else {
            g.movingObject = g.movingObject >= 2 ? g.movingObject - 1 : 0;
        }
        break;
    case 7:
        // Steps by 0.1 and stops at 0, since Mg08_ApplyTuning multiplies this value into
        // distances.
        g.rowSpacing += right ? 0.1f : -0.1f;
        if (g.rowSpacing <= 0.0f) {
            g.rowSpacing = 0.0f;
        }
        break;
    case 8:
        g.rollingBrake = right ? 1 : 0;
        break;
    case 11:
        g.patternMode = right ? 1 : 0;
        // Leaving the fixed set chooses new patterns at once, and every further step left chooses
        // again.
        if (!right) {
            Mg08_ChoosePatterns();
        }
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: {
        std::int32_t& v = g.fixedPatterns[item - 12];
        // Keeps the pattern within 0 to 19: going right, 19 becomes min(19, 18) + 1 = 19; going
        // left, 1 and 0 both give 0. Item 12 is block 0.
        v = right ? std::min(v, 18) + 1 : v >= 2 ? v - 1 : 0;
        break;
    }
    default:
        break;
    }
}

// Works on held buttons, so the camera keeps moving for as long as one is down. Only the first
// match in the chain counts, so two buttons together do not move it diagonally.
void Nudge(std::uint16_t held) {
    Mg08Game& g = gMg08;
    if ((held & PAD_BUTTON_C_UP) != 0) {
        g.cameraTarget[1] -= 20.0f;
    } else if ((held & PAD_BUTTON_C_DOWN) != 0) {
        g.cameraTarget[1] += 20.0f;
    } else if ((held & PAD_BUTTON_C_RIGHT) != 0) {
        g.cameraTarget[0] += 10.0f;
    } else if ((held & PAD_BUTTON_C_LEFT) != 0) {
        g.cameraTarget[0] -= 10.0f;
    } else if ((held & PAD_BUTTON_A) != 0) {
        g.cameraDistance -= 40.0f;
    } else if ((held & PAD_BUTTON_B) != 0) {
        g.cameraDistance += 40.0f;
    }
}

// The value of an item blinks while the cursor is on it.
bool ValueShown(std::int32_t item) {
    // The counter runs from 0 to 20, so the value under the cursor is hidden for ten draws and
    // shown for eleven. Other items are always shown.
    return gMg08.blinkCounter > 9 || gMg08.tuningItem != item;
}

void Label(std::int32_t y, const char* text) {
    Text_PrintAligned(kLabelX, y, 0, "%s", text);
}

// The value is passed as a double, so the format must use a floating-point conversion such as
// %0.3f.
void Value(std::int32_t item, std::int32_t x, std::int32_t y, const char* format, double value) {
    if (ValueShown(item)) {
        Text_PrintAligned(x, y, 0, format, value);
    }
}

void Word(std::int32_t item, std::int32_t y, const char* text) {
    // A null text draws nothing, which item 6 relies on when its value has no name.
    if (ValueShown(item) && text != nullptr) {
        Text_PrintAligned(kValueX, y, 0, "%s", text);
    }
}

} // namespace

extern "C" {

// At most one of moving the cursor and changing a value happens in a call, the cursor coming
// first. The D-pad acts once a press, while C right and C left repeat as long as they are held.
void Mg08_UpdateTuning(void) {
    Mg08Game& g = gMg08;
    const PadState* pad = PadStatePtrs[kDebugPad];
    if (pad == nullptr) {
        return;
    }
    const std::uint16_t pressed = pad->pressed;
    const std::uint16_t held = pad->held;
    if ((pressed & PAD_BUTTON_D_DOWN) != 0) {
        // Clamping before the step keeps the cursor between 1 and MG08_TUNING_ITEMS without
        // wrapping: the last item stays the last, and below, item 1 becomes max(1, 2) - 1 = 1.
        g.tuningItem = std::min(g.tuningItem, MG08_TUNING_ITEMS - 1) + 1;
    } else if ((pressed & PAD_BUTTON_D_UP) != 0) {
        g.tuningItem = std::max(g.tuningItem, 2) - 1;
    } else if ((pressed & PAD_BUTTON_D_RIGHT) != 0 || (held & PAD_BUTTON_C_RIGHT) != 0) {
        Change(g.tuningItem, true);
    } else if ((pressed & PAD_BUTTON_D_LEFT) != 0 || (held & PAD_BUTTON_C_LEFT) != 0) {
        Change(g.tuningItem, false);
    }
    // Tested after the cursor has moved, so the camera buttons work from the very call that lands
    // on item 6.
    if (g.tuningItem == 6) {
        Nudge(held);
    }
}

void Mg08_DrawTuning(void) {
    Mg08Game& g = gMg08;
    MgHud_BeginTuningText();
    // Advanced once a draw, so the blink follows the drawing rate.
    g.blinkCounter = g.blinkCounter < 20 ? g.blinkCounter + 1 : 0;

    Label(40, kMapLabel);
    Word(11, 40, g.patternMode == 1 ? kFixedMap : kRandomMap);
    static constexpr std::int32_t kPatternPlaces[MG08_BLOCKS][2] = {{100, 50}, {150, 50}, {200, 50}, {100, 60}, {150, 60}};
    static constexpr const char* kPatternFormats[MG08_BLOCKS] = {"1:%d", "2:%d", "3:%d", "4:%d", "5:%d"};
    const int32_t* patterns = ShownPatterns();
    for (std::int32_t b = 0; b < MG08_BLOCKS; ++b) {
        const std::int32_t x = kPatternPlaces[b][0], y = kPatternPlaces[b][1];
        // A mirrored block has an R ten units left of its pattern; it does not blink with the
        // value.
        if (g.mirrored[b] != 0) {
            Text_PrintAligned(x - 10, y, 0, "%s", "R");
        }
        if (ValueShown(12 + b)) {
            Text_PrintAligned(x, y, 0, kPatternFormats[b], static_cast<int>(patterns[b]));
        }
    }

    Label(70, DataLabel(0));
    // Prints the scale that lane 0's runner really has, which is creatureScale only if that runner
    // is of the general kind.
    Value(1, kValueX, 70, "%0.3f", g.runnerNodes[0].scale.x);
    Label(80, kLabels[1]);
    Word(2, 80, g.autoScroll == 1 ? kYes : kNo);
    Label(90, DataLabel(1));
    Value(3, kValueX, 90, "%0.3f", g.verticalSpeed);
    Label(100, DataLabel(2));
    Value(4, kValueX, 100, "%0.3f", g.sideSpeed);
    Label(110, kLabels[4]);
    Word(5, 110, g.trapChange != 0 ? kYes : kNo);
    Label(120, kLabels[5]);
    // The range is checked before the table is indexed; outside 0 to 2 the row keeps its label and
    // shows no value.
    Word(6, 120, g.movingObject >= 0 && g.movingObject <= 2 ? kMovingNames[g.movingObject] : nullptr);
    Label(130, kLabels[6]);
    Value(7, kValueX, 130, "%0.2f", g.rowSpacing);
    Label(140, kLabels[7]);
    Word(8, 140, g.rollingBrake != 0 ? kYes : kNo);
    Label(150, kLabels[8]);
    Word(9, 150, kUsual);
    Label(160, kLabels[9]);
    Word(10, 160, kYes);

    // Changed values reach the race through this call, so drawing the screen also applies it.
    Mg08_ApplyTuning();
    Text_UseDirectGlyphs();
    Text_End();
}

// Works out the values that depend on the tuned ones. With a rowSpacing of 2.5, spawnDistance is
// 100 and lookAhead lies 20 beyond the z of lane 0's runner, which stands for all lanes.
void Mg08_ApplyTuning(void) {
    Mg08Game& g = gMg08;
    g.laneMargin = g.runnerScale * 85.0f;
    g.spawnDistance = 40.0f * g.rowSpacing;
    g.lookAhead = g.runnerNodes[0].position.z + 8.0f * g.rowSpacing;
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        if (PadState* pad = PadStatePtrs[n]) {
            // Clears the stick's vertical axis for every lane's pad that is present; the
            // horizontal axis and the buttons are left alone.
            pad->y = 0.0f;
        }
        const float scale = g.runners[n].creatureKind == MG08_KIND_GENERAL ? g.creatureScale : g.runnerScale;
        g.runnerNodes[n].scale = Vec3f{scale, scale, scale};
    }
    // Comes after all else and holds the speed at 0.3 for these variants, whatever item 3 was set
    // to.
    if (g.controlVariant >= 2) {
        g.verticalSpeed = 0.3f;
    }
}

} // extern "C"
