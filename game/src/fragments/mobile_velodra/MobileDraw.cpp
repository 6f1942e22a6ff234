// The Mobile Velodra screens' draw and rectangle callbacks: titles, hints and menus from the
// overlay's label, sprite and menu definitions, the stores' lists, the team and record panels with
// their flashing members, the check message, the background and the help pages. Every callback draws
// at the widget's rectangle and fades with its transition. Sections: drawing helpers; the
// callbacks; the rectangles.

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include "MobileInternal.h"

#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Definitions in the overlay's data.
constexpr std::uint32_t kTitleLabels = 0x8300BEBC;
// The addresses are never read directly: the Mobile::Convert functions turn them into usable
// records, and the drawing code skips what comes back null.
constexpr std::uint32_t kTitleSpritesUnder[2] = {0x8300BE3C, 0x8300BE5C};
constexpr std::uint32_t kTitleSpritesOver[2] = {0x8300BE7C, 0x8300BE9C};
constexpr std::uint32_t kTopHints[2] = {0x8300D908, 0x8300DBE4};
constexpr std::uint32_t kActionMenu = 0x8300D4B4;
constexpr std::uint32_t kActionHint = 0x8300D4CC;
// Tables of (message group, index) pairs by category and action: the action menu's hints, the
// no-data messages' and the confirmations'.
constexpr std::uint32_t kActionHints = 0x8300D4D8;
constexpr std::uint32_t kEmptyHints = 0x8300D508;
constexpr std::uint32_t kConfirmHints = 0x8300D538;
constexpr std::uint32_t kRuleListRects[2] = {0x8300C0F4, 0x8300C0FC};
// The first of a run of rectangles 24 bytes apart, one for each row of a rule list.
constexpr std::uint32_t kRuleRowRects = 0x8300C00A;
// The first mark tells of records above the view, the second of records below.
constexpr std::uint32_t kScrollMarks[2] = {0x8300C3FC, 0x8300C41C};
constexpr std::uint32_t kRecordRowLabel = 0x8300F88C;
constexpr std::uint32_t kCheckLabel = 0x8300EE88;
constexpr std::uint32_t kPageMarks[3] = {0x8300EA14, 0x8300EA34, 0x8300EA54};
// This and the next address serve to find a row widget's position in its list, which the rectangle
// callbacks compare with the chosen entry.
constexpr std::uint32_t kRecordWidgets = 0x8300D164;
constexpr std::uint32_t kTeamWidgets = 0x8300CD00;

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{150, 150, 150};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kSeparator{70, 120, 70};
constexpr Rgb kCursor{150, 150, 90};
constexpr Rgb kBackground{110, 140, 210};
// Packed with red in the top byte, then green, then blue; DrawMembers shifts them out and takes
// the opacity from the transition, so the low byte goes unused.
constexpr std::uint32_t kItemActive = 0xFFAA0000u;
constexpr std::uint32_t kItemIdle = 0x82828200u;

constexpr std::int32_t kTextFont = 8;
constexpr std::int32_t kTextLine = 26;
constexpr std::int32_t kRuleRow = 26;
constexpr std::int32_t kChoiceRow = 21;
constexpr std::int32_t kRecordRow = 71;
constexpr std::int32_t kTeamRow = 53;
constexpr std::int32_t kMemberRow = 59;

// ---- Drawing helpers ----

MobileWork& W(WidgetScreen* screen) {
    return Mobile::Work(screen);
}

float Weight(Widget* widget, WidgetScreen* screen) {
    // Starts at full strength, which is what the caller gets if the library leaves the value
    // alone.
    float weight = 1.0f;
    WidgetLib_GetTransition(widget, screen, &weight);
    return weight;
}

std::uint8_t Alpha(float weight, std::int32_t alpha = 255) {
    // The clamp comes before the cast because a float outside the byte's range has no defined
    // conversion. A base of 80 at half weight gives 40.
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(alpha) * weight, 0.0f, 255.0f));
}

UiPoint At(const UiRect* rect, std::int32_t dx = 0, std::int32_t dy = 0) {
    return {static_cast<std::int16_t>(rect->x + dx), static_cast<std::int16_t>(rect->y + dy)};
}

// A text field as it lies in a record, ended inside its own bytes.
template <std::size_t N>
struct Field {
    // Taking the array by reference makes the compiler check N against the field's real size, so a
    // wrong length doesn't compile. The text lives as long as this object; used as a temporary
    // inside a call, it lasts until that call returns.
    explicit Field(const std::uint8_t (&bytes)[N]) {
        std::memcpy(text, bytes, N);
        // The extra byte ends even a field filled to its last character.
        text[N] = '\0';
    }
    char text[N + 1];
};

// Draws one line in the screens' common font. Empty or null text returns before Text_Begin, so
// callers needn't test, and font, line height and colour are set again on each call rather than
// relied on from the last.
void Print(std::int32_t x, std::int32_t y, const char* text, Rgb colour, float weight, std::int32_t align = 0) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    Text_Begin();
    Text_SetFont(kTextFont, 0);
    Text_SetLineHeight(kTextLine);
    Text_SetColor(colour.r, colour.g, colour.b, Alpha(weight));
    Text_DrawAligned(x, y, align, text);
    Text_End();
}

void PrintNumber(std::int32_t x, std::int32_t y, std::int32_t value, Rgb colour, float weight) {
    // Twelve bytes hold the longest 32-bit value, the eleven characters of -2147483648, and its
    // ending zero.
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    Print(x, y, text, colour, weight);
}

// Labels of a list end at the first with a negative group.
std::int32_t LabelCount(const WidgetLabel* labels) {
    std::int32_t n = 0;
    while (labels != nullptr && labels[n].group >= 0) {
        ++n;
    }
    return n;
}

void DrawSprites(std::uint32_t address, const UiPoint& pos, float weight) {
    if (const WidgetImage* sprites = Mobile::ConvertSprites(address)) {
        WidgetLib_DrawSpriteList(sprites, &pos, WIDGET_HIGHLIGHT_NORMAL, weight);
    }
}

// A label of the overlay's data with another message.
void DrawLabelWith(std::uint32_t address, std::int32_t entry, std::int32_t group, std::int32_t index,
                   const UiPoint& pos, float weight) {
    const WidgetLabel* labels = Mobile::ConvertLabels(address);
    // At least entry 0 is accepted even when its group is negative, which LabelCount takes as the
    // end of the list; such a label can serve as a template whose message is filled in below.
    if (labels == nullptr || entry < 0 || entry >= std::max(LabelCount(labels), 1)) {
        return;
    }
    // A copy is changed, so the converted label keeps its own message for the next draw. A
    // negative group or index passed in means keep what the label has.
    WidgetLabel label = labels[entry];
    if (group >= 0) {
        label.group = static_cast<std::int16_t>(group);
    }
    if (index >= 0) {
        label.index = static_cast<std::uint16_t>(index);
    }
    WidgetLib_DrawLabel(&label, &pos, WIDGET_HIGHLIGHT_NORMAL, weight);
}

void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Rgb c, std::uint8_t alpha) {
    Gfx_FillRectRgba(x, y, w, h, c.r, c.g, c.b, alpha);
}

// The four bars, 2 pixels thick, lie inside the rectangle, so the frame doesn't grow past it.
void Frame(const UiRect& r, Rgb c, std::uint8_t alpha) {
    FillRect(r.x, r.y, r.width, 2, c, alpha);
    FillRect(r.x, r.y + r.height - 2, r.width, 2, c, alpha);
    FillRect(r.x, r.y, 2, r.height, c, alpha);
    FillRect(r.x + r.width - 2, r.y, 2, r.height, c, alpha);
}

// A rule set's name: its own text, or the message of group 15 its name index names.
void RuleName(const BattleRules& rules, char* out, std::size_t size) {
    const char* text = (rules.nameIndex & 0x8000) != 0 ? Field<20>(rules.name).text : nullptr;
    char own[21];
    if (text != nullptr) {
        std::memcpy(own, text, sizeof own);
        text = own;
    } else {
        // This branch is reached with the top bit of the name index clear, so the index can be
        // used as it stands.
        text = Message_Get(15, rules.nameIndex);
    }
    // The copy is cut to the caller's buffer, and a missing message becomes an empty name, which
    // Print then skips.
    std::snprintf(out, size, "%s", text != nullptr ? text : "");
}


void DrawPicture(const void* picture, std::int32_t x, std::int32_t y) {
    if (picture != nullptr) {
        Image_Draw(x, y, static_cast<const ImageRecord*>(picture), 0, 0);
    }
}

void DrawIcon(const MobileWork& w, std::int32_t slot, std::int32_t x, std::int32_t y) {
    // Slots outside the model table draw nothing, so callers can pass a computed slot without
    // checking it.
    if (slot >= 0 && slot < MOBILE_MODEL_SLOTS) {
        Image_DrawAligned40(x, y, w.models[slot], 0, 0);
    }
}

// Six members in two columns, rows 59 pixels apart: icon, level, held-item mark and name; members
// whose bit is set in the mask flash.
void DrawMembers(const MobileWork& w, const MonRecord* members, std::int32_t slot, std::uint8_t flashing,
                 std::int32_t x, std::int32_t y, float weight) {
    // Read once for the whole panel, so that flashing members pulse in step.
    const float pulse = WidgetLib_GetPulse();
    for (std::int32_t i = 0; i < MATCH_TEAM_SIZE; ++i) {
        const MonRecord& m = members[i];
        if (m.species == 0) {
            // Skips the empty slot but goes on, so members after a gap keep their own place in the
            // grid.
            continue;
        }
        // Even entries go left and odd ones right: member 3 stands 150 pixels across and one row
        // of 59 pixels down.
        const std::int32_t mx = x + (i % 2) * 150;
        const std::int32_t my = y + (i / 2) * kMemberRow;
        const float shown = (flashing & (1u << i)) != 0 ? weight * pulse : weight;
        // The icon takes no weight, so neither the fade nor the flashing reaches it; the level,
        // mark and name carry both.
        DrawIcon(w, slot + i, mx, my);
        PrintNumber(mx + 44, my, m.level, kWhite, shown);
        if (m.heldItem != 0) {
            const std::uint32_t c = MobileVelodra_IsItemActive(m.heldItem, m.species) != 0 ? kItemActive : kItemIdle;
            FillRect(mx + 30, my + 30, 8, 8, {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                                               static_cast<std::uint8_t>(c >> 8)},
                     Alpha(shown));
        }
        Print(mx + 44, my + 24, Field<12>(m.nickname).text, kWhite, shown);
    }
}

// The trainer pictures of a record by its place and entry.
void* const* PicturesOf(const MobileWork& w, std::int32_t place, std::int32_t entry) {
    // Entries count from 1, with 0 for none chosen, so both ends are tested before the table is
    // indexed. Place 1 is the cart's records and place 2 the own ones; the result holds one
    // picture for each of the two sides, and callers treat null as no pictures.
    if (place == 1 && entry >= 1 && entry <= MOBILE_CART_RECORDS) {
        return w.cartPictures[entry - 1];
    }
    if (place == 2 && entry >= 1 && entry <= MOBILE_OWN_RECORDS) {
        return w.ownPictures[entry - 1];
    }
    return nullptr;
}

void DrawSide(const MobileWork& w, const TeamPairHalf& side, const void* picture, std::int32_t slot,
              std::int32_t x, std::int32_t y, float weight) {
    DrawPicture(picture, x, y);
    Print(x + 64, y, Field<22>(side.displayName).text, kWhite, weight);
    for (std::int32_t i = 0; i < MATCH_TEAM_SIZE; ++i) {
        // A zero first byte marks an empty member slot. Its place in the row stays blank and the
        // later icons don't move up.
        if (side.members[i].head[0] != 0) {
            DrawIcon(w, slot + i, x + 64 + 42 * i, y + 24);
        }
    }
}

// Up to four battle records 71 pixels apart, scrolled by the list's progress.
void DrawRecordRows(const MobileRecordStore& store, const std::uint8_t (&scroll)[2], float progress,
                    const UiRect* rect, float weight) {
    // The scroll pair holds the row it moves from and the row it moves to. With {2, 3} at progress
    // 0.5 the offset is 2.5, so record 2 sits half a row above the rectangle's top.
    const float offset = static_cast<float>(scroll[0]) + static_cast<float>(scroll[1] - scroll[0]) * progress;
    // When the list moves back toward the start, the row coming in lies before scroll[0], so
    // drawing begins one earlier. This covers a move of one row.
    const std::int32_t first = std::max<std::int32_t>(scroll[0] - (scroll[1] < scroll[0] ? 1 : 0), 0);
    for (std::int32_t i = first; i < store.header.count && i < first + 4; ++i) {
        const TeamPairRecord& r = store.entries[i];
        const auto y = static_cast<std::int32_t>(static_cast<float>(rect->y) +
                                                 (static_cast<float>(i) - offset) * kRecordRow);
        const UiPoint pos{rect->x, static_cast<std::int16_t>(y)};
        Print(rect->x + 8, y + 4, Field<32>(r.title).text, kWhite, weight);
        Print(rect->x + 8, y + 30, Field<22>(r.sides[0].displayName).text, kWhite, weight);
        Print(rect->x + 200, y + 30, Field<22>(r.sides[1].displayName).text, kWhite, weight);
        DrawLabelWith(kRecordRowLabel, 0, -1, -1, pos, weight);
    }
}

void DrawRuleList(Widget* widget, WidgetScreen* screen, const UiRect* rect, const MobileRuleStore& store,
                  std::uint32_t listRect) {
    const float weight = Weight(widget, screen);
    // The widget goes first, then the names and the cursor frame, and the menus last, so each
    // layer lies over the one before.
    WidgetLib_DrawWidget(widget, screen, rect);
    const UiRect* area = Mobile::ConvertRect(listRect);
    const std::int32_t x = rect->x + (area != nullptr ? area->x : 0);
    const std::int32_t y = rect->y + (area != nullptr ? area->y : 0);
    MobileVelodra_DrawRuleNames(&store, x, y, weight);
    const std::int32_t row = Mobile::Highlighted(widget, screen);
    // Rows count from 1 and a row below 1 draws no cursor. Row 3 reads the rectangle 48 bytes
    // after the first, and its position is relative to the widget.
    if (const UiRect* cursor = row >= 1 ? Mobile::ConvertRect(kRuleRowRects + 24 * (row - 1)) : nullptr) {
        const UiRect at{static_cast<std::int16_t>(rect->x + cursor->x), static_cast<std::int16_t>(rect->y + cursor->y),
                        cursor->width, cursor->height};
        Frame(at, kCursor, Alpha(weight));
    }
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void DrawTeamRows(const MobileTeamStore& store, const UiRect* rect, float weight) {
    for (std::int32_t i = 0; i < store.header.count; ++i) {
        const TeamRecord& t = store.entries[i];
        // Two columns, each half the widget's width, filled left to right: entry 3 stands in the
        // right column, 53 pixels below the first row.
        const std::int32_t x = rect->x + 8 + (i % 2) * (rect->width / 2);
        const std::int32_t y = rect->y + 8 + (i / 2) * kTeamRow;
        Print(x, y, Field<12>(t.name).text, kWhite, weight);
        char id[8];
        // Padded to five digits, so an id of 42 shows as 00042.
        std::snprintf(id, sizeof id, "%05u", t.trainerId);
        Print(x, y + 24, id, kWhite, weight);
    }
}

// The record or team the screen's state shows: the one on view in the management, else the chosen.
const TeamPairRecord* ShownRecord(const MobileWork& w, std::int32_t* place, std::int32_t* entry) {
    // These two states belong to the management screens, which keep their own selection apart from
    // the one made for a battle. Place and entry are filled from the same selection as the record,
    // so PicturesOf finds the pictures that go with it.
    const bool viewing = w.screen.target == 22 || w.screen.target == 23;
    *place = viewing ? w.sel.viewPlace : w.sel.recordPlace;
    *entry = viewing ? w.sel.viewRow : w.sel.chosenRecord;
    return viewing ? Mobile::ViewedRecord(w) : Mobile::ChosenRecord(w);
}

const TeamRecord* ShownTeam(const MobileWork& w) {
    return w.screen.target == 30 || w.screen.target == 31 ? Mobile::ViewedTeam(w) : Mobile::ChosenTeam(w);
}

// The rectangle of a state: the state's own or the one a replacement names, moved between the
// shown and the target state by the screen's move value.
template <typename Replace>
void Layout(Widget* widget, WidgetScreen* screen, UiRect* out, Replace replace) {
    const MobileWork& w = W(screen);
    // Both ends of the move are resolved separately, so a widget can glide from its normal
    // rectangle to a replacement and back. A replacement of null means the rectangle the widget's
    // state defines.
    const UiRect* from = replace(w, widget, screen->shown);
    const UiRect* to = replace(w, widget, screen->target);
    WidgetLib_LerpRect(out, from != nullptr ? from : &WidgetLib_FindState(widget, screen->shown)->rect,
                       to != nullptr ? to : &WidgetLib_FindState(widget, screen->target)->rect, screen->move);
}

} // namespace

extern "C" {

// ---- The callbacks ----

void MobileVelodra_DrawTitle(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    const std::int32_t state = screen->target;
    const bool cartRecord = w.sel.recordPlace == 1;
    const bool cartTeam = w.sel.teamSource == 1;
    std::int32_t index = -1;
    // State 6 belongs to two paths. With top item 1 it takes the record title here; otherwise it
    // falls to the team title in the next branch, so the order of these tests matters.
    if (state == 2 || (state >= 10 && state <= 13) || (state == 6 && w.sel.topItem == 1)) {
        index = cartRecord ? 23 : 24;
    } else if (state == 3 || state == 6 || (state >= 16 && state <= 19)) {
        index = cartTeam ? 28 : 29;
    } else if (state == 9) {
        index = 60;
    } else if (state >= 20 && state <= 27) {
        index = 30;
    } else if (state >= 28 && state <= 34) {
        index = 31;
    } else if (state >= 35 && state <= 42) {
        index = 32;
    }
    const UiPoint pos = At(rect);
    // Painted from back to front: these sprites, a dark band shifted by 6 pixels as a shadow, the
    // white band, the upper sprites and the label. A state matched by no branch leaves the index
    // at -1, and the label keeps its own message.
    for (const std::uint32_t sprites : kTitleSpritesUnder) {
        DrawSprites(sprites, pos, weight);
    }
    FillRect(rect->x + 6, rect->y + 6, 379, 44, {0, 0, 0}, Alpha(weight, 80));
    FillRect(rect->x, rect->y, 379, 44, kWhite, Alpha(weight, 80));
    for (const std::uint32_t sprites : kTitleSpritesOver) {
        DrawSprites(sprites, pos, weight);
    }
    DrawLabelWith(kTitleLabels, 0, -1, index, pos, weight);
}

void MobileVelodra_DrawTopHint(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const std::int32_t item = W(screen).sel.topItem;
    // Items count from 1 and labels from 0; any other item shows no hint.
    if (item >= 1 && item <= 4) {
        DrawLabelWith(kTopHints[0], item - 1, -1, -1, At(rect), Weight(widget, screen));
    }
}

void MobileVelodra_DrawTopHint2(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const std::int32_t item = W(screen).sel.topItem;
    if (item >= 1 && item <= 4) {
        DrawLabelWith(kTopHints[1], item - 1, -1, -1, At(rect), Weight(widget, screen));
    }
}

void MobileVelodra_DrawActionMenu(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    const UiPoint pos = At(rect);
    if (WidgetMenu* menu = Mobile::ConvertMenu(kActionMenu)) {
        WidgetLib_DrawMenu(menu, &pos, screen, 1, weight);
    }
    const std::int32_t state = screen->target;
    // Both values are clamped because they go into the table address below; 3 categories of 4
    // actions is as far as that address may reach.
    const std::int32_t category = std::clamp<std::int32_t>(w.sel.category, 1, 3);
    const std::int32_t action = std::clamp<std::int32_t>(w.sel.action, 1, 4);
    const bool move = action == 1;
    const MobileStores& s = w.stores;
    // Fullness is asked of the player's own store of the current category, the one that a move
    // from the cart would fill.
    const bool ownFull = category == 1   ? MobileVelodra_IsRecordStoreFull(&s.ownRecords) != 0
                         : category == 2 ? MobileVelodra_IsTeamStoreFull(&s.ownTeams) != 0
                                         : MobileVelodra_IsRuleStoreFull(&s.ownRules) != 0;
    const std::int32_t cart = category == 1   ? s.cartRecords.header.count
                              : category == 2 ? s.cartTeam.header.count
                                              : s.cartRules.header.count;
    std::uint32_t table = kActionHints;
    // While this stays -1, the message is the one the table pair names.
    std::int32_t index = -1;
    if (state == 21 || state == 29 || state == 36) {
        table = kEmptyHints;
        // Only the move depends on the cart having data, so an empty cart replaces just that
        // action's message.
        index = move && cart == 0 ? 51 : -1;
    } else if (state == 26 || state == 33 || state == 41) {
        table = kConfirmHints;
        // At the confirmation a full own store changes the move's message; the other actions keep
        // their regular one.
        index = move && ownFull ? 83 : -1;
    } else if ((state == 25 || state == 32 || state == 40) && move) {
        index = 82;
    }
    // The tables hold a (group, index) pair per category and action, both counted from the first.
    const ImageRef* pair = Mobile::ConvertImageRef(table + 16 * (category - 1) + 4 * (action - 1));
    // An index chosen above replaces just the pair's index, while the group still comes from the
    // pair. Without a pair and without a chosen index, the label's own message shows.
    DrawLabelWith(kActionHint, 0, pair != nullptr ? pair->group : -1,
                  index >= 0 ? index : pair != nullptr ? pair->index : -1, pos, weight);
}

// Draws the names from x, y downward, 26 pixels apart, for the rule lists of both stores. The
// store must not be null; an empty one draws nothing.
void MobileVelodra_DrawRuleNames(const MobileRuleStore* store, int32_t x, int32_t y, float weight) {
    for (std::int32_t i = 0; i < store->header.count; ++i) {
        char name[32];
        RuleName(store->entries[i], name, sizeof name);
        Print(x, y + kRuleRow * i, name, kWhite, weight);
        // The line belongs to the gap above a row, so the first row has none.
        if (i > 0) {
            FillRect(x, y + kRuleRow * i - 2, 172, 1, kSeparator, Alpha(weight));
        }
    }
}

// The cart's and the own list share DrawRuleList and differ in the store and in the rectangle that
// places the names.
void MobileVelodra_DrawCartRules(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    DrawRuleList(widget, screen, rect, W(screen).stores.cartRules, kRuleListRects[0]);
}

void MobileVelodra_DrawOwnRules(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    DrawRuleList(widget, screen, rect, W(screen).stores.ownRules, kRuleListRects[1]);
}

void MobileVelodra_DrawRuleChoice(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const std::int32_t highlighted = Mobile::Highlighted(widget, screen);
    const std::int32_t count = MOBILE_BUILT_IN_RULES + w.stores.ownRules.header.count;
    // The cap keeps n - 1 inside the eligible array even if the own store holds more rule sets
    // than the menu offers.
    for (std::int32_t n = 1; n <= count && n <= MOBILE_RULE_CHOICES; ++n) {
        // n counts from 1 across both sources: the built-in sets come first, and the first own set
        // follows at MOBILE_BUILT_IN_RULES + 1 with entry 0.
        const BattleRules& rules =
            n <= MOBILE_BUILT_IN_RULES ? w.builtIn[n - 1] : w.stores.ownRules.entries[n - MOBILE_BUILT_IN_RULES - 1];
        char name[32];
        RuleName(rules, name, sizeof name);
        const bool eligible = w.eligible[n - 1] != 0;
        // Ineligibility is tested first, so a grey row stays grey even under the cursor.
        const Rgb colour = !eligible ? kGrey : n == highlighted ? kYellow : kWhite;
        Print(rect->x + 16, rect->y + 8 + kChoiceRow * (n - 1), name, colour, weight);
    }
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawCartRecords(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    // A scroll pair that never moves, so this list always shows from its first record, four rows
    // at most.
    static constexpr std::uint8_t kNoScroll[2] = {0, 0};
    DrawRecordRows(w.stores.cartRecords, kNoScroll, 0.0f, rect, weight);
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawOwnRecords(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const MobileRecordStore& own = w.stores.ownRecords;
    // The own records appear both in the management and in the choice for a battle. Each keeps its
    // own scroll pair and progress, so the two lists don't disturb each other's position.
    const bool viewing = screen->target == 22;
    const std::uint8_t(&scroll)[2] = viewing ? w.sel.viewScroll : w.sel.ownScroll;
    DrawRecordRows(own, scroll, w.scrollProgress[viewing ? 1 : 2], rect, weight);
    // The count and the capacity, with a stroke between them.
    WidgetLib_DrawNumber(rect->x + rect->width - 40, rect->y - 20, 1, own.header.count);
    WidgetLib_DrawDigitSeparator(rect->x + rect->width - 30, rect->y - 20);
    WidgetLib_DrawNumber(rect->x + rect->width - 20, rect->y - 20, 1, own.header.capacity);
    const UiPoint pos = At(rect);
    // Both marks go by the row the scroll started from, so they don't change on account of the
    // target while the list is moving.
    if (scroll[0] > 0) {
        DrawSprites(kScrollMarks[0], pos, weight);
    }
    // Reckons with three rows in view, although DrawRecordRows also draws a fourth. With 5 records
    // the mark shows at scroll 1, as 4 is less than 5, and is gone at scroll 2.
    if (scroll[0] + 3 < own.header.count) {
        DrawSprites(kScrollMarks[1], pos, weight);
    }
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

// The rows are drawn between the widget and its menus, so that the menus' cursor lies on top of
// them. MobileVelodra_DrawOwnTeams keeps the same order.
void MobileVelodra_DrawCartTeam(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    WidgetLib_DrawWidget(widget, screen, rect);
    DrawTeamRows(W(screen).stores.cartTeam, rect, Weight(widget, screen));
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawOwnTeams(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    WidgetLib_DrawWidget(widget, screen, rect);
    DrawTeamRows(W(screen).stores.ownTeams, rect, Weight(widget, screen));
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawTeamPanel(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    // Without a team the panel and its menus are still drawn, just empty.
    if (const TeamRecord* team = ShownTeam(w)) {
        Print(rect->x + 72, rect->y + 8, Field<12>(team->name).text, kWhite, weight);
        char id[8];
        std::snprintf(id, sizeof id, "%05u", team->trainerId);
        Print(rect->x + 72, rect->y + 34, id, kWhite, weight);
        DrawPicture(w.secondPicture, rect->x + 8, rect->y + 8);
        // The masks of the three kinds of failure are joined, so a member flashes whichever rule
        // it broke. checkB holds the team's result, as MobileVelodra_CheckPartyAndTeam fills it.
        DrawMembers(w, team->members, MOBILE_SIDE_MODELS, w.checkB.species | w.checkB.items | w.checkB.levels,
                    rect->x + 8, rect->y + 72, weight);
    }
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawRecordPanel(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    std::int32_t place = 0, entry = 0;
    // Place and entry are set by ShownRecord even when it returns null; they are used only once a
    // record is known.
    if (const TeamPairRecord* record = ShownRecord(w, &place, &entry)) {
        void* const* pictures = PicturesOf(w, place, entry);
        Print(rect->x + 8, rect->y + 8, Field<32>(record->title).text, kWhite, weight);
        // The second side sits 80 pixels lower and uses the icon slots after the first side's six.
        for (std::int32_t side = 0; side < 2; ++side) {
            DrawSide(w, record->sides[side], pictures != nullptr ? pictures[side] : nullptr,
                     MOBILE_SIDE_MODELS + MATCH_TEAM_SIZE * side, rect->x + 8, rect->y + 40 + 80 * side, weight);
        }
    }
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawRecordList(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    // Any place other than 1 shows the own records. The list has its own scroll pair, and its
    // progress is entry 0.
    const MobileRecordStore& store = w.sel.recordPlace == 1 ? w.stores.cartRecords : w.stores.ownRecords;
    DrawRecordRows(store, w.sel.recordScroll, w.scrollProgress[0], rect, Weight(widget, screen));
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawRecordSide(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    std::int32_t place = 0, entry = 0;
    const TeamPairRecord* record = ShownRecord(w, &place, &entry);
    // The side counts from 1, and until one is chosen the panel stays empty.
    if (record != nullptr && (w.sel.side == 1 || w.sel.side == 2)) {
        const std::int32_t side = w.sel.side - 1;
        void* const* pictures = PicturesOf(w, place, entry);
        // The slots follow the same formula as in MobileVelodra_DrawRecordPanel, so both panels
        // use the same loaded icons for a side.
        DrawSide(w, record->sides[side], pictures != nullptr ? pictures[side] : nullptr,
                 MOBILE_SIDE_MODELS + MATCH_TEAM_SIZE * side, rect->x + 8, rect->y + 8, Weight(widget, screen));
    }
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawPartyPanel(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    DrawPicture(w.playerPicture, rect->x + 8, rect->y + 8);
    // The name is read in place from the third byte of the card, not through Field, so the card
    // itself must hold the ending zero.
    Print(rect->x + 72, rect->y + 8, reinterpret_cast<const char*>(w.trainerCard + 2), kWhite, weight);
    // checkA is the party's result, so the party's members flash by it while those of the team
    // panel follow checkB.
    DrawMembers(w, w.party, MOBILE_PARTY_MODELS, w.checkA.species | w.checkA.items | w.checkA.levels, rect->x + 8,
                rect->y + 72, weight);
    WidgetLib_DrawWidgetMenus(widget, screen, rect);
}

void MobileVelodra_DrawCheckMessage(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const std::int32_t code = W(screen).checkA.code;
    // Returns before the widget is drawn, so a party that passes shows no message box at all. Just
    // the party's code is consulted; a failure of the other team doesn't bring up this message.
    if (code == MOBILE_CHECK_PASSED) {
        return;
    }
    WidgetLib_DrawWidget(widget, screen, rect);
    // Three codes have a message of their own and the remaining failures share index 78; for
    // those, the flashing members show where the trouble lies.
    const std::int32_t index = code == MOBILE_CHECK_EMPTY      ? 79
                               : code == MOBILE_CHECK_TOO_FEW  ? 80
                               : code == MOBILE_CHECK_LEVEL_SUM ? 81
                                                               : 78;
    DrawLabelWith(kCheckLabel, 0, -1, index, At(rect), Weight(widget, screen));
}

void MobileVelodra_DrawTextLine(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    // Print ignores an empty line, so clearing the text is enough to hide it.
    Print(rect->x, rect->y, W(screen).textLine, kWhite, Weight(widget, screen));
}

void MobileVelodra_DrawBackground(Widget* /*widget*/, WidgetScreen* /*screen*/, const UiRect* /*rect*/) {
    // Fills the whole viewport whatever the widget's rectangle is, and doesn't fade with the
    // transition. If the image reference can't be had, nothing is drawn.
    if (const ImageRef* ref = Mobile::ConvertImageRef(MOBILE_BACKGROUND_IMAGE)) {
        WidgetImageRef image{};
        image.group = ref->group;
        image.index = ref->index;
        WidgetLib_TileViewport(&image, kBackground.r, kBackground.g, kBackground.b);
    }
}

void MobileVelodra_DrawHelpPage(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    MobileWork& w = W(screen);
    const float weight = Weight(widget, screen);
    const std::int32_t shown = w.helpPage[0];
    const std::int32_t target = w.helpPage[1];
    // A fractional page while turning: going from 0 to 1 at half progress gives 0.5.
    const float page = static_cast<float>(shown) + static_cast<float>(target - shown) * w.pageProgress;
    if (w.helpNode != nullptr) {
        // Pages lie 311 pixels apart in one tall node that is shifted as a whole: page 0 puts it
        // at 114, page 1 at -197 and page 0.5 at -41. The position is written into the shared node
        // before it is drawn.
        w.helpNode->y = static_cast<std::int16_t>(114.0f - 311.0f * page);
        UiNode_Draw(w.helpNode);
    }
    const std::int32_t pages = Mobile::HelpPages(w);
    const UiPoint pos = At(rect);
    if (shown > 0) {
        DrawSprites(kPageMarks[0], pos, weight);
    }
    // The second mark shows on every page but the last. On the last page the third mark takes
    // over, and just while a turn away from it is under way.
    if (shown < pages - 1) {
        DrawSprites(kPageMarks[1], pos, weight);
    } else if (target != shown) {
        DrawSprites(kPageMarks[2], pos, weight);
    }
}

// ---- The rectangles ----

void MobileVelodra_LayoutRecordRow(Widget* widget, WidgetScreen* screen, UiRect* out) {
    Layout(widget, screen, out, [](const MobileWork& w, Widget* self, std::int32_t state) -> const UiRect* {
        // Widgets count from 0 and chosen records from 1. Rows other than the chosen one return
        // null and stay where their states put them.
        if (Mobile::WidgetIndex(self, kRecordWidgets) != w.sel.chosenRecord - 1) {
            return nullptr;
        }
        // The chosen row moves to one place for states 11 and 12 and to another for 13, so it
        // travels again on the step between 12 and 13.
        return state == 11 || state == 12 ? Mobile::ConvertRect(0x8300F8C8)
               : state == 13              ? Mobile::ConvertRect(0x8300F8D0)
                                          : nullptr;
    });
}

void MobileVelodra_LayoutTeamRow(Widget* widget, WidgetScreen* screen, UiRect* out) {
    Layout(widget, screen, out, [](const MobileWork& w, Widget* self, std::int32_t state) -> const UiRect* {
        const bool chosen =
            w.sel.teamSource == 2 && Mobile::WidgetIndex(self, kTeamWidgets) == w.sel.chosenTeam - 1;
        return chosen && state >= 17 && state <= 19 ? Mobile::ConvertRect(0x8300F8C0) : nullptr;
    });
}

void MobileVelodra_LayoutRecordList(Widget* widget, WidgetScreen* screen, UiRect* out) {
    Layout(widget, screen, out, [](const MobileWork& w, Widget*, std::int32_t state) -> const UiRect* {
        // Just the cart's list gets another rectangle in this state; the own records use the one
        // the state defines.
        return state == 10 && w.sel.recordPlace == 1 ? Mobile::ConvertRect(0x8300F918) : nullptr;
    });
}

void MobileVelodra_LayoutCheckMessage(Widget* widget, WidgetScreen* screen, UiRect* out) {
    Layout(widget, screen, out, [](const MobileWork& w, Widget*, std::int32_t state) -> const UiRect* {
        static constexpr std::uint32_t kByCode[8] = {0x8300F928, 0x8300F930, 0x8300F938, 0x8300F940,
                                                     0x8300F940, 0x8300F948, 0x8300F940, 0x8300F940};
        // The box's rectangle depends on the party's check code, so each message can have a place
        // that suits it. Codes past the table use its last entry, which keeps the index in range.
        return state == 13 ? Mobile::ConvertRect(kByCode[std::min<std::uint8_t>(w.checkA.code, 7)]) : nullptr;
    });
}

} // extern "C"
