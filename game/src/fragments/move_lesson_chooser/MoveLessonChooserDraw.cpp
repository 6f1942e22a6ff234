// The chooser's panels: the team's names, the summary of the creature under the team cursor, the
// grid of candidate moves, a move's details, and the gender mark after a name.

#include "MoveLessonChooserInternal.h"

#include "../widget_library/WidgetLibraryHooks.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using MoveLessonChooser::Monster;
using MoveLessonChooser::Of;

// Draws the chooser's panels as callbacks that take a widget, its screen and a rectangle. The
// panel drawers first let the library draw the widget, then add their own icons and text between
// the text begin and end calls, and finish with the widget's menus. Opacity comes from the
// widget's transition weight, so the added text fades with its panel. The cursors in the shared
// screen record count from one, and the code subtracts one before it indexes an array. Both detail
// panels only pick a move number and hand it to one common routine, where zero means nothing to
// show.
constexpr std::int32_t kNameFont = 8;
constexpr std::int32_t kDetailFont = 4;
constexpr std::int32_t kLabelGroup = 13;
constexpr std::int32_t kDescriptionGroup = 7;
// Shared by the team list, the known moves and the candidate grid. In the last two, an icon and
// its name are drawn by separate loops that stay level only because both use this step.
constexpr std::int32_t kRowStep = 26;
constexpr std::uint8_t kChosen[3] = {255, 255, 0};

// Species whose two genders are two species; a name that is just the species' gets the data's mark.
constexpr std::int32_t kPairedSpecies[2] = {29, 32};

const WidgetLibTextCalls& Text() {
    return Game::WidgetLib::Text();
}

// A missing message becomes an empty string, because the results go straight into %s formats and
// text calls.
const char* Label(std::int32_t index) {
    const char* text = Message_Get(kLabelGroup, index);
    return text != nullptr ? text : "";
}

// Clamps before converting, so a weight outside 0 to 1 cannot wrap around in the byte. The
// fraction is cut off, not rounded: 0.5 gives 127.
std::uint8_t Alpha(float t) {
    return static_cast<std::uint8_t>(t <= 0.0f ? 0 : t >= 1.0f ? 255 : static_cast<std::int32_t>(t * 255.0f));
}

void Colour(const std::uint8_t* rgb, std::uint8_t a) {
    Text().pushColor(0, rgb[0], rgb[1], rgb[2], a);
}

void White(std::uint8_t a) {
    Text().pushColor(0, 255, 255, 255, a);
}

void TypeColour(std::int32_t type, std::uint8_t a) {
    const UiColor* c = UiLib_GetTypeColor(type);
    Text().pushColor(0, c->r, c->g, c->b, a);
}

void Print(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    Text().print(x, y, align, text);
}

// A creature's name, which a cartridge need not end inside its field.
void NameOf(const MonRecord& m, char (&out)[sizeof(MonRecord::nickname) + 1]) {
    // The buffer is one byte longer than the field and is cleared first, so a name that fills the
    // whole field still ends in a zero.
    std::memset(out, 0, sizeof out);
    std::memcpy(out, m.nickname, sizeof m.nickname);
}

float Weight(Widget* widget, WidgetScreen* screen) {
    // Starts at full weight, so the panel is drawn opaque if the call leaves the value unwritten.
    float weight = 1.0f;
    WidgetLib_GetTransition(widget, screen, &weight);
    return weight;
}

} // namespace

extern "C" {

// Gives the text to append after a creature's name. For the paired species, a name identical to
// the species name returns the special mark at once. With any other name, such as a nickname, the
// loop ends and the gender worked out from the species and dvWord chooses the label, as it does
// for the remaining species. A result other than 1 or 2 gives an empty string, so callers can
// append it unconditionally.
const char* MoveLessonChooser_GetGenderMark(const MonRecord* monster) {
    for (const std::int32_t species : kPairedSpecies) {
        if (monster->species != species) {
            continue;
        }
        char name[sizeof monster->nickname + 1];
        NameOf(*monster, name);
        const char* speciesName = Species_GetName(species);
        if (speciesName != nullptr && std::strcmp(name, speciesName) == 0) {
            return gMoveLessonChooserSpeciesMark;
        }
    }
    switch (Species_GetGender(monster->species, monster->dvWord)) {
    case 1:
        return Label(29);
    case 2:
        return Label(30);
    default:
        return "";
    }
}

// Lists the team in two columns, odd entries on the left and even ones on the right. The highlight
// follows listCursor, whereas the summary panel follows teamCursor through Monster, so the two can
// point at different creatures.
void MoveLessonChooser_DrawTeam(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    MoveLessonChooserScreen& c = Of(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const std::uint8_t a = Alpha(Weight(widget, screen));
    Text().begin();
    Text().setFont(kNameFont, 1);
    for (std::int32_t entry = 1; entry <= MOVE_LESSON_TEAM_ENTRIES; ++entry) {
        const MonRecord& m = c.head.team[entry - 1];
        // An empty entry is skipped but keeps its place, so later names do not move up.
        if (m.species == 0) {
            continue;
        }
        if (entry == c.listCursor) {
            Colour(kChosen, a);
        } else {
            White(a);
        }
        char name[sizeof m.nickname + 1];
        NameOf(m, name);
        // Entry 4 lands in the right column at x + 120, and (4 - 1) / 2 = 1 puts it on the second
        // row at y + 10 + 26 = y + 36.
        Print(rect->x + (entry % 2 != 0 ? 12 : 120), rect->y + 10 + kRowStep * ((entry - 1) / 2), 0, name);
    }
    Text().end();
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

// Shows the creature that Monster finds under the team cursor. With none there, the frame and
// menus are still drawn and the inside stays empty. Lines, icons and the picture come first, and
// all text follows within a single begin and end pair.
void MoveLessonChooser_DrawSummary(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    MoveLessonChooserScreen& c = Of(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const float t = Weight(widget, screen);
    const std::uint8_t a = Alpha(t);
    const std::int32_t x = rect->x;
    const std::int32_t y = rect->y;
    if (const MonRecord* m = Monster(c)) {
        WidgetLib_DrawShadowLine(x + 12, y + 104, 130, t);
        WidgetLib_DrawShadowLine(x + 12, y + 216, 130, t);
        for (std::int32_t k = 0; k < 4; ++k) {
            if (m->moves[k] != 0) {
                UiLib_DrawTypeIcon(x + 12, y + 112 + kRowStep * k, Move_GetType(m->moves[k]));
            }
        }
        const std::int32_t type1 = Species_GetType1(m->species);
        const std::int32_t type2 = Species_GetType2(m->species);
        UiLib_DrawTypeIcon(x + 62, y + 78, type1);
        // A species with a single type has the same value in both fields, so the second icon is
        // left out.
        if (type2 != type1) {
            UiLib_DrawTypeIcon(x + 86, y + 78, type2);
        }
        Image_DrawAligned40(x + 12, y + 36, c.head.picture, 0, 0);
        char name[sizeof m->nickname + 1];
        NameOf(*m, name);
        char line[64];
        Text().begin();
        Text().setFont(kNameFont, 1);
        White(a);
        std::snprintf(line, sizeof line, "%s%s", name, MoveLessonChooser_GetGenderMark(m));
        Print(x + 12, y + 10, 0, line);
        Text().setFont(kDetailFont, 1);
        std::snprintf(line, sizeof line, "%s%d", Label(21), m->level);
        Print(x + 54, y + 38, 0, line);
        std::snprintf(line, sizeof line, "%d", m->maxHp);
        Print(x + 86, y + 58, 0, line);
        // The forget cursor is highlighted only while the screen's target is the forget state. At
        // other times its old value must not mark a move.
        const bool forgetting = c.screen.target == MOVE_LESSON_STATE_FORGET;
        for (std::int32_t k = 0; k < 4; ++k) {
            if (m->moves[k] == 0) {
                // An empty slot leaves a gap, matching the icon loop above, which also places slot
                // k at 26 * k.
                continue;
            }
            if (forgetting && k == c.forgetCursor - 1) {
                Colour(kChosen, a);
            } else {
                TypeColour(Move_GetType(m->moves[k]), a);
            }
            Print(x + 36, y + 114 + kRowStep * k, 0, Move_GetName(m->moves[k]));
        }
        White(a);
        // Attack, defence, special attack, special defence, speed.
        const std::uint16_t stats[5] = {m->stats[0], m->stats[1], m->stats[3], m->stats[4], m->stats[2]};
        for (std::int32_t k = 0; k < 5; ++k) {
            std::snprintf(line, sizeof line, "%d", stats[k]);
            Print(x + 122, y + 224 + 20 * k, 2, line);
        }
        Text().end();
    }
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

// Lays the candidates out in two columns, filled row by row. Icons are drawn in one pass and names
// in a second, and both must use the same stopping test and row formula to stay paired.
void MoveLessonChooser_DrawMoveGrid(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    MoveLessonChooserScreen& c = Of(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const float t = Weight(widget, screen);
    const std::uint8_t a = Alpha(t);
    WidgetLib_DrawShadowLine(rect->x + 12, rect->y + 32, 326, t);
    // The list ends at the first zero or at the array's limit, so candidates must be stored
    // without holes: anything after a zero is not shown.
    for (std::int32_t i = 0; i < MOVE_LESSON_CANDIDATES && c.candidates[i] != 0; ++i) {
        UiLib_DrawTypeIcon(rect->x + (i % 2 == 0 ? 12 : 180), rect->y + 40 + kRowStep * (i / 2),
                           Move_GetType(c.candidates[i]));
    }
    Text().begin();
    Text().setFont(kDetailFont, 1);
    for (std::int32_t i = 0; i < MOVE_LESSON_CANDIDATES && c.candidates[i] != 0; ++i) {
        if (i == c.moveCursor - 1) {
            Colour(kChosen, a);
        } else {
            TypeColour(Move_GetType(c.candidates[i]), a);
        }
        // Candidate index 3 is on the right in the second row, with its name at x + 204, y + 66
        // and its icon 24 to the left at x + 180.
        Print(rect->x + (i % 2 == 0 ? 36 : 204), rect->y + 40 + kRowStep * (i / 2), 0,
              Move_GetName(c.candidates[i]));
    }
    Text().end();
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MoveLessonChooser_DrawMoveDetail(int32_t x, int32_t y, int32_t move, float alpha) {
    // Returns before any table lookup, so move 0 never reaches the type, name or description
    // tables, where it would give index -1 for the description.
    if (move == 0 || alpha < 0.01f) {
        return;
    }
    const std::uint8_t a = Alpha(alpha);
    const std::int32_t type = Move_GetType(move);
    char line[96];
    Text().begin();
    Text().setFont(kNameFont, 1);
    TypeColour(type, a);
    Print(x + 11, y + 11, 0, Move_GetName(move));
    Text().setFont(kDetailFont, 1);
    White(a);
    std::snprintf(line, sizeof line, "%s%s", Label(1), Label(22));
    Print(x + 151, y + 15, 0, line);
    TypeColour(type, a);
    // The type name starts where the label ends, so line must still hold the label just printed,
    // and the font measured must be the one in use.
    Print(x + 151 + Text_Measure(kDetailFont, 1, line), y + 15, 0, Type_GetName(type));
    White(a);
    const std::int32_t power = Move_GetPower(move);
    // Powers of 0 and 1 are shown as dashes in place of a number.
    if (power <= 1) {
        std::snprintf(line, sizeof line, "%s%s---", Label(15), Label(22));
    } else {
        std::snprintf(line, sizeof line, "%s%s%3d", Label(15), Label(22), power);
    }
    Print(x + 11, y + 35, 0, line);
    // Accuracy is stored out of 255 and shown as a rounded percentage: 255 gives 100, and 127
    // gives 49.8, printed as 50.
    std::snprintf(line, sizeof line, "%s%s%3.0f", Label(16), Label(22),
                  static_cast<double>(Move_GetAccuracy(move)) * 100.0 / 255.0);
    Print(x + 137, y + 35, 0, line);
    Text().setLineHeight(20);
    // Moves count from 1 and descriptions from 0, so move 1 reads message 0.
    const char* description = Message_Get(kDescriptionGroup, move - 1);
    Print(x + 11, y + 59, 0, description != nullptr ? description : "");
    Text().end();
}

void MoveLessonChooser_DrawListedMoveDetail(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    MoveLessonChooserScreen& c = Of(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const std::int32_t i = c.moveCursor - 1;
    // A cursor of 0 gives index -1, which is turned into move 0, so the frame is drawn without
    // details.
    MoveLessonChooser_DrawMoveDetail(rect->x, rect->y, i >= 0 && i < MOVE_LESSON_CANDIDATES ? c.candidates[i] : 0,
                                     Weight(widget, screen));
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MoveLessonChooser_DrawKnownMoveDetail(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    MoveLessonChooserScreen& c = Of(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const MonRecord* m = Monster(c);
    const std::int32_t i = c.forgetCursor - 1;
    // The null test comes first, so the moves are read only when there is a creature and the index
    // is within its four slots.
    MoveLessonChooser_DrawMoveDetail(rect->x, rect->y, m != nullptr && i >= 0 && i < 4 ? m->moves[i] : 0,
                                     Weight(widget, screen));
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

// Fills the 640 x 480 screen with value 0. It ignores its arguments but keeps the same signature
// as the panel callbacks.
void MoveLessonChooser_ClearScreen(Widget* /*widget*/, WidgetScreen* /*screen*/, const UiRect* /*rect*/) {
    Gfx_FillRect(&gDlCursor, 0, 0, 640, 480, 0);
}

} // extern "C"
