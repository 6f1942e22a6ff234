// Drawing the party panel: its slots with portraits, item marks, flashes and texts, its header with
// bracket, tab or badge and the team's name and number, the cursor highlight, and the empty panel.

#include "game/fragments/ui_library/UiLibrary.h"

#include "../../core/FormatCheck.h"
#include "UiDrawWords.h"
#include "UiLibraryHooks.h"

#include "game/graphics/MenuElements.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using namespace Game::UiLib;

// Draws a party panel as a grid of three columns in layers, from the title strip and box up
// through portraits, item marks, flashes, texts and dividers, then the header and the cursor over
// them. The whole-panel function takes the panel's data apart and hands it to the slot and header
// functions, which can also be called alone. Slot positions come from two shared helpers, so
// portraits, marks and texts line up. Each part sets its own clip rectangle and resets it
// afterwards when one was given.
constexpr std::int32_t kColumns = 3;
// All three line bits of UiLib_DrawPanelDividers: 1, 2 and 4.
constexpr std::int32_t kAllDividers = 7;
constexpr std::int32_t kNarrowBracket = 289;
constexpr std::int32_t kWideBracket = 466;

// Slots run left to right, then down: slot 4 is in column 1 of row 1, at x + 166 and y + 74.
std::int32_t SlotX(std::int32_t x, std::int32_t n) {
    return x + 12 + 154 * (n % kColumns);
}

std::int32_t SlotY(std::int32_t y, std::int32_t n) {
    return y + 9 + 65 * (n / kColumns);
}

// A text of the library's data, when it is terminated within its bytes and, for a format, asks for
// exactly the arguments given.
template <std::size_t N>
const char* DataText(const char (&text)[N], const char* kinds = "") {
    // The terminator is looked for first, because the format check and the printing read the text
    // as a string. A null result tells the caller to leave that text out.
    if (std::memchr(text, 0, N) == nullptr || !Game::FormatTakes(text, kinds)) {
        return nullptr;
    }
    return text;
}

// The format must take a string and then an integer, which callers ensure through DataText with
// "si". A line longer than 127 characters is cut short.
void PrintFormatted(std::int32_t x, std::int32_t y, const char* format, const char* text,
                    std::int32_t number) {
    if (format == nullptr) {
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, format, text, number);
    TextPrint(x, y, 0, line);
}

void DrawSlotTexts(std::int32_t x, std::int32_t y, const UiPartySlot* slots, float alpha) {
    const char* levelFormat = DataText(gUiLibLevelFormat, "si");
    const char* nameFormat = DataText(gUiLibNameFormat, "ss");
    const char* noItem = DataText(gUiLibNoItemText);
    TextBegin();
    TextFont(4, 0);
    TextColor(255, 255, 255, AlphaByte(alpha));
    for (std::int32_t n = 0; n < UI_PARTY_SLOTS; ++n) {
        const MonRecord& monster = slots[n].monster;
        // Species 0 marks an empty slot, which gets no text at all.
        if (monster.species == 0) {
            continue;
        }
        const std::int32_t sx = SlotX(x, n);
        const std::int32_t sy = SlotY(y, n);
        PrintFormatted(sx + 41, sy + 22, levelFormat, MessageText(13, 21), monster.level);
        // Item names are counted from 0, so item 1 is message 0 of group 8.
        TextPrint(sx + 20, sy + 41, 0, monster.heldItem != 0 ? MessageText(8, monster.heldItem - 1) : noItem);
        if (nameFormat != nullptr) {
            char name[sizeof monster.nickname + 1];
            // The nickname may fill its field with no terminator, so it is copied into a buffer
            // one byte longer and ended there.
            std::memcpy(name, monster.nickname, sizeof monster.nickname);
            name[sizeof monster.nickname] = '\0';
            char line[128];
            std::snprintf(line, sizeof line, nameFormat, name, UiLib_GetGenderMark(&monster));
            TextPrint(sx + 41, sy + 2, 0, line);
        }
    }
    TextEnd();
}

} // namespace

extern "C" {

// Later layers cover earlier ones, so the order of the calls matters. The title strip lies above
// y, which is the top of the box. Without a background image the strip is a plain panel in the
// title colour.
void UiLib_DrawPartyPanelSlots(int32_t x, int32_t y, const UiPartySlot* slots, const uint8_t* flashes,
                               const UiColor* frameColour, const UiBackgroundImage* background, float alpha,
                               const UiRect* clip, const void* placeholder, int32_t resetScissor) {
    if (slots == nullptr) {
        return;
    }
    UiLib_SetRectScissor(clip);
    if (background != nullptr) {
        UiLib_DrawBackgroundRect(background, x, y - UI_PARTY_TITLE_HEIGHT, UI_PARTY_PANEL_WIDTH,
                                 UI_PARTY_TITLE_HEIGHT);
    } else {
        UiLib_DrawWindowPanel(x, y - UI_PARTY_TITLE_HEIGHT, UI_PARTY_PANEL_WIDTH, UI_PARTY_TITLE_HEIGHT,
                              &gUiLibTitleColor, 0.0f);
    }
    // With this set, the clip applies to the title strip only and everything below is drawn
    // unclipped; otherwise it holds until the end.
    if (resetScissor != 0) {
        UiLib_ResetScissor();
    }
    UiLib_DrawColorBox(x, y, UI_PARTY_PANEL_WIDTH, UI_PARTY_PANEL_HEIGHT,
                       frameColour != nullptr ? frameColour : &gUiLibFrameColors[0], &gUiLibFrameColors[1]);

    Open();
    PutMode(kModeAlphaImage);
    for (std::int32_t n = 0; n < UI_PARTY_SLOTS; ++n) {
        // An empty slot shows the placeholder, whatever portrait its entry still holds.
        const void* portrait = slots[n].monster.species != 0 ? slots[n].portrait : placeholder;
        Image_DrawAligned40(SlotX(x, n), SlotY(y, n), portrait, 0, 0);
    }
    // Loaded once after all the portraits, because UiLib_DrawItemMark relies on the mark being the
    // loaded image. A second loop keeps portraits from coming between the marks.
    UiLib_LoadItemMark();
    for (std::int32_t n = 0; n < UI_PARTY_SLOTS; ++n) {
        const MonRecord& monster = slots[n].monster;
        if (monster.species != 0) {
            UiLib_DrawItemMark(SlotX(x, n), SlotY(y, n) + 41, monster.heldItem != 0 ? 1 : 0, 1, alpha);
        }
    }
    Close();

    // Flashes are drawn only when a placeholder is given too. They come after Close because the
    // busy icon opens and closes drawing itself.
    if (placeholder != nullptr && flashes != nullptr) {
        for (std::int32_t n = 0; n < UI_PARTY_SLOTS; ++n) {
            if (flashes[n] != 0) {
                // This is the slot's corner plus 16 each way, which UiLib_DrawBusyIcon takes off
                // again, so the icon lands on the portrait's corner. A flash of 128 gives about
                // 0.5 and image 4; 255 gives image 7.
                UiLib_DrawBusyIcon(x + 28 + 154 * (n % kColumns), y + 25 + 65 * (n / kColumns),
                                   static_cast<float>(flashes[n]) / 255.0f);
            }
        }
    }
    DrawSlotTexts(x, y, slots, alpha);
    UiLib_DrawPanelDividers(x, y, kAllDividers, alpha);
    if (clip != nullptr) {
        UiLib_ResetScissor();
    }
}

void UiLib_DrawPartyPanelHeader(int32_t x, int32_t y, int32_t tab, int32_t icon, int32_t colourIndex,
                                const char* name, float alpha, int32_t value, int32_t members,
                                const UiRect* clip) {
    // A count of 1 to 5 widens the bracket and adds the tinted image and a message. A count of 0
    // or 6 gives the plain header, so callers pass 0 to hide the count.
    const bool partial = members >= 1 && members <= 5;
    UiLib_SetRectScissor(clip);
    // The caller's colour index is used only without a numbered tab and when in range; every other
    // case takes the last header colour.
    const std::int32_t bracket = tab < 0 && colourIndex >= 0 && colourIndex < UI_LIB_HEADER_COLORS
                                     ? colourIndex
                                     : UI_LIB_HEADER_COLORS - 1;
    UiLib_DrawCornerBracket(x - 6, y - 9, partial ? kWideBracket : kNarrowBracket, 40,
                            &gUiLibHeaderColors[bracket]);
    if (tab < 0) {
        UiLib_DrawTab(x - 1, y - 18, icon, &gUiLibTabColor, 1.0f);
    } else {
        // Tabs are counted from 0 but shown from 1, so tab 0 gets badge number 1.
        UiLib_DrawNumberBadge(x, y, tab + 1, 1.0f);
    }
    if (partial) {
        DrawTintedImage(Image_Get(48, 0), x + 302, y - 17, 255, 110, 60, 1.0f);
    }
    TextBegin();
    TextColor(255, 255, 255, AlphaByte(alpha));
    // An empty name also leaves out the value beside it.
    if (name != nullptr && name[0] != '\0') {
        TextFont(8, 1);
        TextPrint(x + 52, y - 17, 0, name);
        TextFont(4, 0);
        PrintFormatted(x + 159, y - 13, DataText(gUiLibValueFormat, "si"), MessageText(13, 9), value);
    }
    if (partial) {
        TextFont(4, 0);
        // One to five members use messages 59 to 63 of group 15.
        TextPrint(x + 322, y - 15, 0, MessageText(15, members + 58));
    }
    TextEnd();
    if (clip != nullptr) {
        UiLib_ResetScissor();
    }
}

void UiLib_DrawPartyPanel(const UiPartyPanel* panel, int32_t x, int32_t y, int32_t tab, int32_t icon,
                          int32_t colourIndex, float alpha, const UiBackgroundImage* background,
                          const UiRect* clip, int32_t showCount, int32_t showCursor, int32_t defaultHighlight,
                          int32_t resetScissor, const void* placeholder) {
    // With a numbered tab the panel's own frame colour is dropped, and the null makes the slot
    // function use the default one.
    UiLib_DrawPartyPanelSlots(x, y, panel->slots, panel->flash, tab < 0 ? panel->frameColor : nullptr,
                              background, alpha, clip, placeholder, resetScissor);
    const std::int32_t members =
        showCount != 0 && panel->slots[0].monster.species != 0 ? UiLib_CountActiveSlots(panel) : 0;
    // The name fills its 15 bytes when it is that long.
    char name[UI_PARTY_NAME_BYTES + 1];
    std::memcpy(name, panel->teamName, UI_PARTY_NAME_BYTES);
    name[UI_PARTY_NAME_BYTES] = '\0';
    UiLib_DrawPartyPanelHeader(x, y, tab, icon, colourIndex, name, alpha, panel->teamValue, members, clip);
    if (showCursor == 0) {
        return;
    }
    UiRect cursor;
    // The rectangle is relative to the panel, so the panel's position is added when drawing. The
    // highlight comes last and lies outside the clip rectangle's reach when one was given, as the
    // header has reset it.
    UiLib_GetPartyCursorRect(panel, &cursor);
    if (defaultHighlight != 0) {
        UiHighlight_DrawDefault(x + cursor.x, y + cursor.y, cursor.width, cursor.height);
    } else {
        UiHighlight_DrawColored(x + cursor.x, y + cursor.y, cursor.width, cursor.height, 150, 150, 90, 0);
    }
}

void UiLib_DrawEmptyPartyPanel(int32_t x, int32_t y, const UiRect* clip) {
    UiLib_SetRectScissor(clip);
    UiLib_DrawColorBox(x, y, UI_PARTY_PANEL_WIDTH, UI_PARTY_PANEL_HEIGHT, &gUiLibEmptyPanelColors[0],
                       &gUiLibEmptyPanelColors[1]);
    UiLib_DrawPanelDividers(x, y, kAllDividers, 1.0f);
    // Reset even when no clip was given, unlike in the other panel functions.
    UiLib_ResetScissor();
}

} // extern "C"
