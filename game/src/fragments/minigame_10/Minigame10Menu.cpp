// Mini-game 10's developers' tuning menu (its state 8, which play never enters): thirteen items
// drawn as game text inside the screen frame, stepped with the first controller, and the geometry
// taken again after each change.

#include "game/fragments/minigame_10/Minigame10.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Text.h"

#include "Minigame10Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

using namespace Mg10;

// Shows a table of live tuning values and edits the chosen one. Drawing and input meet in the
// game's state block: input moves menuItem and changes a field, and the next draw reads the same
// fields back. The item numbers 1 to 13 index the labels, PrintValue and Step alike, so the three
// must keep the same order. After a step Mg10_ApplyTuning works out the lane spacing first and
// then the heights and positions that depend on it.
constexpr std::int32_t kItems = 13;

// The labels in the game text's two-byte encoding (EUC-JP).
constexpr const char* kBack = "R:\xA4\xE2\xA4\xC9\xA4\xEB";  // R: back
// Slot 0 is empty so that an item's number is its index, hence the one extra entry.
constexpr const char* kLabels[kItems + 1] = {
    nullptr,
    "\xA5\xAB\xA5\xE1\xA5\xE9Z:",  // camera Z
    "\xA4\xE9\xA4\xC3\xA4\xAB\xA4\xAB\xA4\xBD\xA4\xAF\xA4\xC9",  // fall acceleration
    "\xA4\xB1\xA4\xB7\xA4\xEA\xA4\xC4:",  // erase rate
    "\xA4\xAD\xA4\xDB\xA4\xF3\xA4\xAB\xA4\xF3\xA4\xAB\xA4\xAF:",  // basic spacing
    "\xA4\xAB\xA4\xA4\xA4\xD2\xA4\xEA\xA4\xC4:",  // avoid rate
    "\xA4\xB7\xA4\xD6\xA4\xAD\xA4\xA4\xA4\xC1:",  // splash height
    "\xA4\xB7\xA4\xD6\xA4\xAD\xA4\xA4\xA4\xC1\xA1\xCA\xA5\xDF\xA5\xB9\xA1\xCB:",  // splash height (miss)
    "\xA5\xAD\xA5\xE3\xA5\xC3\xA5\xC1\xA4\xCF\xA4\xF3\xA4\xA4:",  // catch range
    "\xA4\xDB\xA4\xAB\xA4\xF3\xA5\xA2\xA5\xCB\xA5\xE1\xA1\xBC\xA5\xB7\xA5\xE7\xA5\xF3:",  // transition animations
    "\xA4\xE9\xA4\xC3\xA4\xAB\xA5\xD1\xA5\xBF\xA1\xBC\xA5\xF3:",  // fall patterns
    "\xA4\xE9\xA4\xC3\xA4\xAB\xA4\xAB\xA4\xF3\xA4\xAB\xA4\xAF:",  // fall interval
    "\xA4\xA4\xA4\xC1:",  // height
    "\xA4\xD1\xA4\xBF\xA1\xBC\xA4\xF3\xA4\xAB\xA4\xF3\xA4\xAB\xA4\xAF:",  // pattern interval
};
constexpr const char* kOn = "\xA4\xA2\xA4\xEA";  // on
constexpr const char* kOff = "\xA4\xCA\xA4\xB7";  // off
constexpr const char* kRandom = "\xA5\xE9\xA5\xF3\xA5\xC0\xA5\xE0";  // random
constexpr const char* kInOrder = "\xA4\xBC\xA4\xF3\xA4\xE2\xA4\xA6\xA4\xE9";  // every one in order

// With basic spacing and model scale both at 0.17 the lane spacing comes out as 1.
constexpr float kSpacingUnit = 0.17f;

// Items 2, 3 and 5 are fields of the game state itself, the rest of its tune block.
void PrintValue(std::int32_t item, std::int32_t y) {
    const Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    constexpr std::int32_t x = 230;
    switch (item) {
    case 1:
        Text_Print(x, y, "%0.1f", static_cast<double>(d.cameraDistance));
        break;
    case 2:
        Text_Print(x, y, "%0.2f", static_cast<double>(g.acceleration));
        break;
    case 3:
        Text_Print(x, y, "%d", g.bombEraseRate);
        break;
    case 4:
        Text_Print(x, y, "%0.1f", static_cast<double>(d.basicSpacing));
        break;
    case 5:
        Text_Print(x, y, "%d", g.bombAvoidRate);
        break;
    case 6:
        Text_Print(x, y, "%d", d.splashHeight);
        break;
    case 7:
        Text_Print(x, y, "%d", d.missSplashHeight);
        break;
    case 8:
        Text_Print(x, y, "%d", d.catchRange);
        break;
    case 9:
        Text_Print(x, y, "%s", d.transitions != 0 ? kOn : kOff);
        break;
    case 10:
        Text_Print(x, y, "%s", d.randomPatterns != 0 ? kRandom : kInOrder);
        break;
    case 11:
        Text_Print(x, y, "%0.2f", static_cast<double>(d.fallInterval));
        break;
    case 12:
        Text_Print(x, y, "%d", d.creatureHeight);
        break;
    // Item 13 lands here, as the draw loop runs from 1 to kItems.
    default:
        Text_Print(x, y, "%d", d.patternInterval);
        break;
    }
}

// Items 3 and 5 name the bomb's species before their label.
void PrintLabel(std::int32_t item, std::int32_t y) {
    if (item != 3 && item != 5) {
        Text_Print(120, y, "%s", kLabels[item]);
        return;
    }
    // The name may be null, and %s must not be given a null pointer, so an empty string takes its
    // place.
    const char* species = Species_GetName(gMg10.tune.bombSpecies);
    char label[64];
    std::snprintf(label, sizeof label, "%s%s", species != nullptr ? species : "", kLabels[item]);
    Text_Print(120, y, "%s", label);
}

// One step of the item up (+1) or down (-1), within its bounds.
void Step(std::int32_t item, std::int32_t way) {
    Mg10Game& g = gMg10;
    Mg10Data& d = g.tune;
    const auto f = static_cast<float>(way);
    switch (item) {
    case 1:
        d.cameraDistance += 10.0f * f;
        break;
    case 2:
        // The floor depends on the direction: a step down stops at 0.1, while a step up has the
        // old value as its floor, so 0.02 goes to 0.12. Mg10_SetSpeeds overwrites this value from
        // the level table.
        g.acceleration = std::max(g.acceleration + 0.1f * f, way < 0 ? 0.1f : g.acceleration);
        break;
    case 3:
        // Mg10_SpawnRow compares this with a draw from 0 to 100, so at 100 no bomb is dropped.
        g.bombEraseRate = std::clamp(g.bombEraseRate + way, 0, 100);
        break;
    case 4:
        // The same one-sided floor, at 1.0: 1.05 steps down to 1.0, while 0.5 steps up to 0.6.
        d.basicSpacing = std::max(d.basicSpacing + 0.1f * f, way < 0 ? 1.0f : d.basicSpacing);
        break;
    case 5:
        g.bombAvoidRate = std::clamp(g.bombAvoidRate + way, 0, 100);
        break;
    case 6:
        d.splashHeight += way;
        break;
    case 7:
        d.missSplashHeight += way;
        break;
    case 8:
        // A range below 0 would put the miss line above the catch line.
        d.catchRange = std::max(d.catchRange + way, 0);
        break;
    case 9:
        // Right switches off and left switches on; the same direction again changes nothing.
        d.transitions = way > 0 ? 0 : 1;
        break;
    case 10:
        d.randomPatterns = way > 0 ? 0 : 1;
        break;
    case 11:
        // The row interval takes this value up when Mg10_SetSpeeds next runs, if it is in the
        // range accepted there.
        d.fallInterval = std::max(d.fallInterval + 0.1f * f, way < 0 ? 0.0f : d.fallInterval);
        break;
    case 12:
        d.creatureHeight += way;
        break;
    default:
        // Not bounded here: EndPattern does not wait for an interval below 0 or beyond the longest
        // wait.
        d.patternInterval += way;
        break;
    }
}

} // namespace

extern "C" {

void Mg10_DebugMenuDraw(void) {
    Mg10Game& g = gMg10;
    MgHud_DrawScreenFrame();
    Text_Begin();
    Text_SetFont(1, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(255, 255, 255, 255);
    // Runs from 0 to 20, one a draw; the chosen value is hidden from 0 to 9 and shown from 10 to
    // 20.
    g.menuBlink = (g.menuBlink + 1) % 21;
    Text_Print(120, 50, "%s", kBack);
    for (std::int32_t item = 1; item <= kItems; ++item) {
        // Item 1 stands at 70 and item 13 at 190.
        const std::int32_t y = 60 + 10 * item;
        PrintLabel(item, y);
        if (!(item == g.menuItem && g.menuBlink <= 9)) {
            PrintValue(item, y);
        }
    }
    Text_UseDirectGlyphs();
    Text_End();
}

void Mg10_DebugMenuInput(void) {
    Mg10Game& g = gMg10;
    const PadState& pad = gPadStates[0];
    if ((pad.pressed & PAD_BUTTON_D_DOWN) != 0 && g.menuItem < kItems) {
        g.menuItem += 1;
    }
    if ((pad.pressed & PAD_BUTTON_D_UP) != 0 && g.menuItem > 1) {
        g.menuItem -= 1;
    }
    // The D-pad counts on the press, one step each time; a C button counts while held, so the
    // value runs by one step a call.
    const bool raise = (pad.pressed & PAD_BUTTON_D_RIGHT) != 0 || (pad.held & PAD_BUTTON_C_RIGHT) != 0;
    const bool lower = (pad.pressed & PAD_BUTTON_D_LEFT) != 0 || (pad.held & PAD_BUTTON_C_LEFT) != 0;
    if (raise) {
        Step(g.menuItem, 1);
    }
    if (lower) {
        Step(g.menuItem, -1);
    }
    if (raise || lower) {
        Mg10_ApplyTuning();
    }
}

// The menu's own spacing formula, (basic spacing / 0.17) x (model scale / 0.17), not the set-up's.
void Mg10_ApplyTuning(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    // Basic spacing 1.7 with model scale 0.17 gives 10 x 1 = 10.
    g.laneSpacing = d.basicSpacing / kSpacingUnit * (d.modelScale / kSpacingUnit);
    g.catchLine = 7.0f * g.laneSpacing + static_cast<float>(d.creatureHeight);
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        SceneObject* c = &g.creatures[p];
        c->scale = Vec3f{d.modelScale, d.modelScale, d.modelScale};
        // Needs the new laneSpacing, which Mg10_ColumnX multiplies by; the depth is kept.
        c->position = Vec3f{Mg10_ColumnX(p), static_cast<float>(d.creatureHeight), c->position.z};
    }
    g.guides[0].position.y = g.catchLine;
    // The height at which Mg10_FallAndCatch marks a drop as missed.
    g.guides[1].position.y = g.catchLine - static_cast<float>(d.catchRange);
}

} // extern "C"
