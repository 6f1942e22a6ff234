// What the order selection draws for each card: the panels sliding in from the screen's edges, the
// team grid, a member's details, the picture and name windows beside a lone player, the prompt
// windows; their rectangles in the frame's list; and the images and texts the screen loads.
//
//   1. assets / 2. places and rectangles / 3. the card / 4. grid and details / 5. windows and prompts

#include "game/fragments/order_select/OrderSelect.h"

#include "../ui_library/UiDrawWords.h"
#include "../ui_library/UiLibraryHooks.h"

#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

extern "C" {
// End colours of the gradients in the picture, name and prompt windows. They are read at each
// draw, so a change shows the next time the window is redrawn.
OrderSelectColors gOrderSelectColors;
}

namespace {

using namespace Game::UiLib;

// The prompt, label and item groups below must be in this list, because their texts are looked up
// without loading them first.
constexpr std::int32_t kMessageGroups[] = {17, 8, 12, 13, 6};
constexpr std::int32_t kPromptGroup = 17;
constexpr std::int32_t kLabelGroup = 13;
constexpr std::int32_t kItemGroup = 8;
constexpr std::int32_t kPanelCurve = 4;
constexpr std::int32_t kW = ORDER_PANEL_WIDTH;
constexpr std::int32_t kH = ORDER_PANEL_HEIGHT;
// Image index of group 51 for the button of each member (B, C-left, C-up, A, C-down, C-right).
constexpr std::int32_t kButtonImages[ORDER_MEMBERS] = {1, 4, 6, 0, 3, 5};

struct Point {
    std::int16_t x, y;
};
// Resting corners by card position: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
constexpr Point kPanelEnd[4] = {{82, 31}, {339, 31}, {43, 229}, {300, 229}};
// With a panel per player they come in from the top, right, left and bottom in turn; with the
// single layout, positions 0 and 1 come from the right, 2 and 3 from the left.
constexpr Point kPanelStartDouble[4] = {{82, -193}, {640, 31}, {-261, 229}, {300, 480}};
constexpr Point kPanelStartSingle[4] = {{640, 31}, {640, 31}, {-261, 229}, {-261, 229}};
// Picture and name windows by card position 0, 1 / 2, 3.
constexpr Point kPictureWindow[2] = {{339, 31}, {221, 339}};
// The name window overlaps the picture window by 4 pixels: 339 + 83 = 422 against 418 in the upper
// pair, and 98 + 127 = 225 against 221 in the lower.
constexpr Point kNameWindow[2] = {{418, 31}, {98, 371}};
constexpr std::int32_t kPictureSize = 83;
constexpr std::int32_t kNameWidth = 127, kNameHeight = 51;
// Prompt windows by type: size, then places in the double layout by position and with one player
// per side by position 0/1 and 2/3.
struct PromptPlace {
    std::int16_t w, h;
    Point doubled[4];
    Point single[2];
};
// Indexed by prompt type, so the rows must stay in the order of the ORDER_PROMPT values.
constexpr PromptPlace kPrompts[5] = {
    {261, 121, {{82, 67}, {339, 67}, {43, 265}, {300, 265}}, {{339, 31}, {43, 301}}},
    {222, 103, {{82, 67}, {339, 67}, {43, 265}, {300, 265}}, {{339, 110}, {82, 240}}},
    {174, 89, {{125, 83}, {382, 83}, {86, 281}, {343, 281}}, {{339, 110}, {130, 254}}},
    {261, 121, {{82, 67}, {339, 67}, {43, 265}, {300, 265}}, {{339, 31}, {43, 301}}},
    {222, 103, {{82, 67}, {339, 67}, {43, 265}, {300, 265}}, {{339, 110}, {82, 240}}},
};
// Contents show only once a window is nearly open.
constexpr float kContentsFrom = 0.1f;

// One card needs up to three rectangles and tells them apart by adding 0, 1 or 2 to its address.
// The prompt uses its own address, so it must not lie in the card's first three bytes.
std::uintptr_t Key(const void* p, std::uintptr_t plus = 0) {
    return reinterpret_cast<std::uintptr_t>(p) + plus;
}

// Gives 0..1 as long as the timer stays between 0 and ORDER_OPEN_TIME; the sizes and places below
// rely on that range.
float Progress(float timer) {
    return timer / ORDER_OPEN_TIME;
}

// The window grown about its centre by t from the full rectangle.
void Grow(UiRect* out, std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, float t) {
    // The picture window at (339, 31), 83 wide and high, has its corner at (359, 51) and a size of
    // 41 at t = 0.5, all cut to whole pixels.
    UiLib_SetRect(out, static_cast<std::int32_t>(static_cast<float>(x0) + static_cast<float>(w) * 0.5f * (1.0f - t)),
                  static_cast<std::int32_t>(static_cast<float>(y0) + static_cast<float>(h) * 0.5f * (1.0f - t)),
                  static_cast<std::int32_t>(static_cast<float>(w) * t),
                  static_cast<std::int32_t>(static_cast<float>(h) * t));
}

// A window: the frame and the gradient over its inside.
void Window(const UiRect& r, const std::uint8_t* top, const std::uint8_t* bottom) {
    UiLib_DrawWindowFrame(r.x, r.y, r.width, r.height);
    // The gradient starts 8 pixels in and is 19 smaller than the frame, which leaves 11 on the
    // right and bottom. An 83-pixel window has 64 inside.
    UiLib_DrawGradientRect(r.x + 8, r.y + 8, r.width - 19, r.height - 19, top, bottom);
}

void Print(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    // A null text prints as an empty one, so callers pass on message lookups without testing them.
    TextPrint(x, y, align, text != nullptr ? text : "");
}

void PrintNumber(std::int32_t x, std::int32_t y, std::int32_t align, std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    TextPrint(x, y, align, text);
}

// Message 13/21 followed by the level.
void PrintLevel(std::int32_t x, std::int32_t y, std::int32_t level) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d", MessageText(kLabelGroup, 21), level);
    TextPrint(x, y, 0, text);
}

const char* Nickname(const MonRecord& m) {
    // One shared buffer: the next call overwrites the result, so it must be printed before another
    // name is fetched. The extra byte ends names that fill the whole field.
    static char name[sizeof m.nickname + 1];
    for (std::size_t i = 0; i < sizeof m.nickname; ++i) {
        name[i] = static_cast<char>(m.nickname[i]);
    }
    name[sizeof m.nickname] = '\0';
    return name;
}

// The 40 x 40 portrait of the model data enlarged to the size.
void Portrait(const void* model, std::int32_t x, std::int32_t y, std::int32_t size) {
    if (model == nullptr) {
        return;
    }
    Open();
    PutMode(kModeAlphaImage);
    PutCombine(kTextureTimesPrim);
    PutPrim(255, 255, 255, 255);
    Gfx_LoadTexture(model, 0, 2, 40, 40, 0, 0, 2, 2, 0, 0, 0, 0);
    // Texels per pixel: for the grid's size of 44 it is 40 / 44, about 0.91, so the whole portrait
    // just fills the square.
    const float step = 40.0f / static_cast<float>(size);
    UiLib_DrawTexPiece(0.0f, 0.0f, static_cast<float>(x), static_cast<float>(y), static_cast<float>(size),
                       static_cast<float>(size), step, step);
    Close();
}

bool Picked(const OrderCard* card, std::int32_t member) {
    // Only the picks that this card needs are compared, and no more than the array's member count.
    // A cleared pick is -1 and matches no member.
    for (std::int32_t k = 0; k < card->picksNeeded && k < ORDER_MEMBERS; ++k) {
        if (card->picks[k] == member) {
            return true;
        }
    }
    return false;
}

void Dividers(std::int32_t x, std::int32_t y) {
    Open();
    BeginFill(1.0f);
    // Each line is drawn twice, black first and white one pixel further on, which gives it an
    // engraved look. The lines part three columns and two rows.
    for (const std::int32_t off : {0, 1}) {
        const std::uint8_t shade = off != 0 ? 255 : 0;
        FillColor(shade, shade, shade, 1.0f);
        FillRect(x + 86 + off, y + 10, 1, 170);
        FillRect(x + 170 + off, y + 10, 1, 170);
        FillRect(x + 7, y + 94 + off, 244, 1);
    }
    Close();
}

void PanelBox(const OrderCard* card, std::int32_t x, std::int32_t y) {
    const UiColor* colour = UiLib_GetIndexColor(card->controller);
    UiLib_DrawColorBox(x, y, kW, kH, colour, colour);
}

} // namespace

extern "C" {

// ---- 1. Assets ---------------------------------------------------------------------------------------

void OrderSel_LoadAssets(void) {
    // Groups are loaded before any image is fetched from them below.
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : {49, 50, 51, 61, 62, 63, 64}) {
        Image_LoadGroup(group);
    }
    OrderSelectImages& k = gOrderSelectImages;
    k.inlineImage = Image_Get(49, 0);
    for (std::int32_t i = 0; i < 2; ++i) {
        k.footerButtons[i] = Image_Get(50, i);
        k.caps[i] = Image_Get(62, i);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        k.tokens[i] = Image_Get(61, i);
    }
    // Entry 0 is the pip and the rest are labels; OrderColumn_LabelImage returns indices up to 11,
    // so all twelve are needed.
    for (std::int32_t i = 0; i < 12; ++i) {
        k.pipAndLabels[i] = Image_Get(63, i);
    }
    k.strip = Image_Get(64, 0);
    for (std::int32_t m = 0; m < ORDER_MEMBERS; ++m) {
        // Stored by member number, so drawing code can use the member index directly without going
        // through kButtonImages again.
        k.memberButtons[m] = Image_Get(51, kButtonImages[m]);
    }
    // The text's one inline image slot.
    static InlineImageSlot slot;
    if (Text_GetState() != nullptr) {
        slot = InlineImageSlot{};
        // The slot is static so that its address stays valid after this function returns. The
        // array is handed over first, then its entry 0 is filled; without a text state both steps
        // are left out.
        Text_SetInlineImages(&slot, 1);
        Text_SetInlineImage(0, k.inlineImage, nullptr, 0);
    }
}

// ---- 2. Places and rectangles ---------------------------------------------------------------------------

void OrderSel_GetPanelPlace(const OrderCard* card, int32_t position, int32_t* x, int32_t* y) {
    const std::int32_t p = position & 3;
    const Point start = card->twoPanel != 0 ? kPanelStartSingle[p] : kPanelStartDouble[p];
    const Point end = kPanelEnd[p];
    // The slide is eased, while the windows grow in step with the timer. At an eased value of 0.5,
    // a panel going from y = -193 to 31 stands at -81.
    const float e = UiLib_Ease(kPanelCurve, Progress(card->timer));
    *x = static_cast<std::int32_t>(static_cast<float>(start.x) + static_cast<float>(end.x - start.x) * e);
    *y = static_cast<std::int32_t>(static_cast<float>(start.y) + static_cast<float>(end.y - start.y) * e);
}

void OrderPrompt_GetFullRect(const OrderPrompt* prompt, UiRect* rect) {
    // An unknown type takes the size and place of row 0, so the lookup stays inside the table;
    // OrderPrompt_Draw refuses to paint such a type.
    const PromptPlace& place = kPrompts[prompt->type <= ORDER_PROMPT_OVER_CAP_SMALL ? prompt->type : 0];
    // In the single layout the four positions fold into two places: 0 and 1 use the first, 2 and 3
    // the second.
    const Point at = prompt->layout != 0 ? place.doubled[prompt->position & 3] : place.single[(prompt->position & 3) / 2];
    UiLib_SetRect(rect, at.x, at.y, place.w, place.h);
}

void OrderPrompt_GetRect(const OrderPrompt* prompt, UiRect* rect) {
    UiRect full;
    OrderPrompt_GetFullRect(prompt, &full);
    // The prompt opens by its own timer, independent of the card's slide.
    Grow(rect, full.x, full.y, full.width, full.height, Progress(prompt->timer));
}

void OrderSel_GetPictureWindow(const OrderCard* card, UiRect* rect) {
    const Point at = kPictureWindow[(card->position & 3) / 2];
    Grow(rect, at.x, at.y, kPictureSize, kPictureSize, Progress(card->timer));
}

void OrderSel_GetNameWindow(const OrderCard* card, UiRect* rect) {
    const Point at = kNameWindow[(card->position & 3) / 2];
    Grow(rect, at.x, at.y, kNameWidth, kNameHeight, Progress(card->timer));
}

// Enters this frame's rectangles under the keys that OrderCard_Draw tests later, so the two must
// agree on keys and layout. Key 1 serves the detail panel or the picture window, whichever is up;
// key 2 is entered only with the name window.
void OrderCard_AddPlayerWindowRects(OrderCard* card, UiDirtyRectList* list, int32_t redraw) {
    std::int32_t x = 0, y = 0;
    OrderSel_GetPanelPlace(card, card->position, &x, &y);
    UiLib_AddDirtyRect(list, Key(card), redraw, x, y, kW, kH);
    if (card->twoPanel != 0) {
        if (card->shown >= 0) {
            // The details take the panel place next to the card's own: position 0 opens place 1,
            // and any other position opens place 2.
            OrderSel_GetPanelPlace(card, card->position == 0 ? 1 : 2, &x, &y);
            UiLib_AddDirtyRect(list, Key(card, 1), redraw, x, y, kW, kH);
        } else {
            UiRect r;
            OrderSel_GetPictureWindow(card, &r);
            UiLib_AddDirtyRect(list, Key(card, 1), redraw, r.x, r.y, r.width, r.height);
            OrderSel_GetNameWindow(card, &r);
            UiLib_AddDirtyRect(list, Key(card, 2), redraw, r.x, r.y, r.width, r.height);
        }
    }
    const OrderPrompt& p = card->prompt;
    // A prompt outside these states adds no rectangle. The comparison needs the opening, open and
    // closing states to be consecutive values.
    if (p.state >= ORDER_PROMPT_OPENING && p.state <= ORDER_PROMPT_CLOSING) {
        UiRect r;
        OrderPrompt_GetRect(&p, &r);
        // An open window redraws every frame for its cursor, but for the waiting notice.
        const std::int32_t always = p.state != ORDER_PROMPT_OPEN || p.type != ORDER_PROMPT_WAITING ? 1 : 0;
        UiLib_AddDirtyRect(list, Key(&card->prompt), always, r.x, r.y, r.width, r.height);
    }
}

// ---- 3. The card ----------------------------------------------------------------------------------------

void OrderCard_Draw(OrderCard* card, UiDirtyRectList* list) {
    // The place is worked out anew from the timer, as in OrderCard_AddPlayerWindowRects, so both
    // must run with the same timer value in a frame.
    std::int32_t x = 0, y = 0;
    OrderSel_GetPanelPlace(card, card->position, &x, &y);
    const bool details = card->shown >= 0 && card->shown < ORDER_MEMBERS;
    if (UiLib_IsDirty(list, Key(card)) != 0) {
        PanelBox(card, x, y);
        // A card with one panel shows the details in place of the grid; a card with two keeps the
        // grid and opens the details beside it.
        if (card->twoPanel == 0 && details) {
            OrderSel_DrawMemberDetail(x, y, &card->members[card->shown], card->model[card->shown]);
        } else {
            OrderSel_DrawTeamGrid(card, x, y);
        }
    }
    if (card->twoPanel == 0) {
        OrderPrompt_Draw(&card->prompt, list);
        return;
    }
    if (details) {
        if (UiLib_IsDirty(list, Key(card, 1)) != 0) {
            OrderSel_GetPanelPlace(card, card->position == 0 ? 1 : 2, &x, &y);
            PanelBox(card, x, y);
            OrderSel_DrawMemberDetail(x, y, &card->members[card->shown], card->model[card->shown]);
        }
        // While the details are up on two panels, neither the player windows nor the prompt are
        // drawn. With one panel the prompt is still drawn over the details.
        return;
    }
    OrderSel_DrawPlayerWindows(card, list);
    OrderPrompt_Draw(&card->prompt, list);
}

// ---- 4. Grid and details ------------------------------------------------------------------------------------

void OrderSel_DrawButtonGlyph(int32_t x, int32_t y, int32_t member) {
    if (member >= 0 && member < ORDER_MEMBERS) {
        DrawTintedImage(gOrderSelectImages.memberButtons[member], x, y, 255, 255, 255, 1.0f);
    }
}

void OrderSel_DrawTeamGrid(const OrderCard* card, int32_t x, int32_t y) {
    for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
        const MonRecord& m = card->members[k];
        // Species 0 marks an empty place. It is skipped, not closed up, so the other members stay
        // beside their own buttons.
        if (m.species == 0) {
            continue;
        }
        const std::int32_t row = k / 3;
        // Member 4, for example, sits in the second column of the second row, 84 to the right and
        // 92 down from the panel's corner.
        const std::int32_t cx = x + 84 * (k % 3);
        const std::int32_t dy = 92 * row;
        Portrait(card->model[k], cx + 36, y + 6 + dy, 44);
        UiLib_DrawItemMarkAlone(cx + 7, y + 72 + dy, m.heldItem != 0 ? 1 : 0, 1, 1.0f);
        OrderSel_DrawButtonGlyph(cx + 9, y + 18 + dy, k);
        TextBegin();
        TextFont(4, 0);
        // Picked members turn yellow only while peek is set, so the choice stays off the screen
        // otherwise.
        if (card->peek != 0 && Picked(card, k)) {
            TextColor(255, 255, 0, 255);
        } else {
            TextColor(255, 255, 255, 255);
        }
        Print(cx + 45, y + 52 + dy, 1, Nickname(m));
        // Back to white, or a picked member's level and gender sign would be yellow as well.
        TextColor(255, 255, 255, 255);
        PrintLevel(cx + 25, y + 72 + dy, m.level);
        const std::int32_t gender = Species_GetGender(m.species, m.dvWord);
        // Values other than 1 and 2 print no sign.
        if (gender == 1 || gender == 2) {
            Print(cx + 67, y + 34 + dy, 0, MessageText(kLabelGroup, gender == 1 ? 29 : 30));
        }
        TextEnd();
    }
    Dividers(x, y);
}

void OrderSel_DrawMemberDetail(int32_t x, int32_t y, const MonRecord* member, const void* model) {
    const MonRecord& m = *member;
    // For an empty place only the panel's box, drawn by the caller, remains.
    if (m.species == 0) {
        return;
    }
    TextBegin();
    TextColor(255, 255, 255, 255);
    TextFont(8, 0);
    Print(x + 10, y + 8, 0, Nickname(m));
    TextFont(4, 0);
    // Attack, defense, special attack, special defense, speed (the record keeps speed third).
    constexpr std::int32_t kLabels[5] = {3, 4, 6, 7, 5};
    // Paired by row with kLabels, so both tables must change together: the third row prints label
    // 6 with stats[3], and the last one label 5 with stats[2].
    constexpr std::int32_t kStats[5] = {0, 1, 3, 4, 2};
    for (std::int32_t i = 0; i < 5; ++i) {
        const std::int32_t line = y + 8 + 19 * i;
        Print(x + 137, line, 0, MessageText(kLabelGroup, kLabels[i]));
        PrintNumber(x + 247, line, 2, m.stats[kStats[i]]);
    }
    // Stops at the first empty move, so a move stored behind a gap is not shown. The icon loop
    // further down uses the same condition and stays in line with it.
    for (std::int32_t slot = 0; slot < 4 && m.moves[slot] != 0; ++slot) {
        const std::int32_t type = Move_GetType(m.moves[slot]);
        UiLib_SetTypeTextColor(type);
        Print(x + 107, y + 106 + 20 * slot, 0, Move_GetName(m.moves[slot]));
        TextColor(255, 255, 255, 255);
        // Only the low six bits are printed; the two upper bits of the byte are masked off. A
        // stored 0x45 shows as 5.
        PrintNumber(x + 247, y + 106 + 20 * slot, 2, m.pp[slot] & 0x3F);
    }
    const std::int32_t type1 = Species_GetType1(m.species);
    const std::int32_t type2 = Species_GetType2(m.species);
    TextColor(255, 255, 255, 255);
    Print(x + 10, y + 104, 0, MessageText(kLabelGroup, 18));
    UiLib_SetTypeTextColor(type1);
    Print(x + 20, y + 124, 0, Type_GetName(type1));
    // A species with one type reports it twice, and the second heading and name are then left out.
    if (type2 != type1) {
        TextColor(255, 255, 255, 255);
        Print(x + 10, y + 144, 0, MessageText(kLabelGroup, 19));
        UiLib_SetTypeTextColor(type2);
        Print(x + 20, y + 164, 0, Type_GetName(type2));
    }
    if (m.heldItem != 0) {
        TextColor(255, 190, 0, 255);
        // Held items count from 1 and their names from 0, so item 1 reads message 0; the test
        // above keeps the index from going negative.
        Print(x + 10, y + 84, 0, MessageText(kItemGroup, m.heldItem - 1));
    }
    TextColor(255, 255, 255, 255);
    Print(x + 52, y + 52, 0, MessageText(kLabelGroup, 2));
    PrintNumber(x + 84, y + 52, 0, m.maxHp);
    PrintLevel(x + 52, y + 32, m.level);
    UiLib_PrintGenderMark(x + 110, y + 12, &m);
    TextEnd();
    // The icons are images and come after TextEnd, which is why the moves are walked a second
    // time. They sit 2 pixels above their text rows.
    for (std::int32_t slot = 0; slot < 4 && m.moves[slot] != 0; ++slot) {
        UiLib_DrawTypeIcon(x + 85, y + 104 + 20 * slot, Move_GetType(m.moves[slot]));
    }
    if (m.heldItem != 0) {
        UiLib_DrawItemMarkAlone(x + 10, y + 67, 1, 1, 1.0f);
    }
    Image_DrawAligned40(x + 10, y + 30, model, 0, 0);
}

// ---- 5. Windows and prompts ---------------------------------------------------------------------------------

void OrderSel_DrawPlayerWindows(OrderCard* card, UiDirtyRectList* list) {
    const OrderSelectColors& c = gOrderSelectColors;
    UiRect r;
    if (UiLib_IsDirty(list, Key(card, 1)) != 0) {
        OrderSel_GetPictureWindow(card, &r);
        Window(r, c.pictureTop, c.pictureBottom);
        if (card->picture != nullptr) {
            // The picture is drawn at full size while the window is still growing, so it has to be
            // clipped to the frame.
            UiLib_SetWindowScissor(&r);
            DrawTintedImage(static_cast<const ImageRecord*>(card->picture), r.x + 8, r.y + 8, 255, 255, 255, 1.0f);
            UiLib_ResetScissor();
        }
    }
    if (UiLib_IsDirty(list, Key(card, 2)) != 0) {
        OrderSel_GetNameWindow(card, &r);
        Window(r, c.nameTop, c.nameBottom);
        // The name appears once the timer has passed nine tenths of the opening, and on closing it
        // goes as soon as the timer falls back to that point.
        if (1.0f - Progress(card->timer) < kContentsFrom) {
            TextBegin();
            TextFont(8, 0);
            TextColor(255, 255, 255, 255);
            // One byte longer than the field and zeroed, so a name that fills the field still ends
            // properly.
            char name[sizeof card->name + 1] = {};
            for (std::size_t i = 0; i < sizeof card->name; ++i) {
                name[i] = static_cast<char>(card->name[i]);
            }
            Print(r.x + r.width / 2, r.y + 14, 1, name);
            TextEnd();
        }
    }
}

void OrderPrompt_Draw(OrderPrompt* prompt, UiDirtyRectList* list) {
    // The type check comes before the drawing because the default case below would otherwise treat
    // an unknown type as an over-cap notice.
    if (prompt->state < ORDER_PROMPT_OPENING || prompt->state > ORDER_PROMPT_CLOSING ||
        prompt->type > ORDER_PROMPT_OVER_CAP_SMALL || UiLib_IsDirty(list, Key(prompt)) == 0) {
        return;
    }
    UiRect r;
    OrderPrompt_GetRect(prompt, &r);
    Window(r, gOrderSelectColors.promptTop, gOrderSelectColors.promptBottom);
    if (1.0f - Progress(prompt->timer) > kContentsFrom) {
        // Leaves before the scissor is set, so there is nothing to undo on this path.
        return;
    }
    UiLib_SetWindowScissor(&r);
    const std::int32_t x = r.x, y = r.y;
    // A cursor value other than 0 or 1 draws the choices without a cursor.
    const bool cursor = prompt->cursor == 0 || prompt->cursor == 1;
    TextBegin();
    TextColor(255, 255, 255, 255);
    switch (prompt->type) {
    case ORDER_PROMPT_CONFIRM_LARGE:
        TextFont(16, 0);
        Print(x + 81, y + 48, 0, MessageText(kPromptGroup, 5));
        Print(x + 81, y + 78, 0, MessageText(kPromptGroup, 6));
        Print(x + 129, y + 16, 1, MessageText(kPromptGroup, 4));
        break;
    case ORDER_PROMPT_CONFIRM_SMALL:
        TextFont(8, 0);
        Print(x + 81, y + 40, 0, MessageText(kPromptGroup, 5));
        Print(x + 81, y + 66, 0, MessageText(kPromptGroup, 6));
        Print(x + 14, y + 14, 0, MessageText(kPromptGroup, 4));
        break;
    case ORDER_PROMPT_WAITING: {
        TextFont(16, 0);
        TextLineHeight(30);
        const char* text = MessageText(kPromptGroup, 8);
        // A single line is moved down by 15, half the line height of 30, so it stands in the
        // middle of the space for two: y + 31 instead of y + 16.
        Print(x + 85, y + 16 + (Text_CountLines(text) == 1 ? 15 : 0), 1, text);
        break;
    }
    default: {
        char text[128];
        // The number must be set before the message is expanded, as the expansion puts it into the
        // text. If that fails, an empty text is printed and the window stays blank.
        Message_SetArgNumber(3, prompt->argument);
        if (Message_Expand(text, sizeof text, kPromptGroup, 7) == nullptr) {
            text[0] = '\0';
        }
        if (prompt->type == ORDER_PROMPT_OVER_CAP_LARGE) {
            TextFont(16, 0);
            TextLineHeight(30);
            Print(x + 129, y + 16, 1, text);
        } else {
            TextFont(8, 0);
            TextLineHeight(26);
            // Centred on the middle of the full-size window, 222 / 2 = 111 pixels from its left
            // edge.
            Print(x + kPrompts[ORDER_PROMPT_OVER_CAP_SMALL].w / 2, y + 14, 1, text);
        }
        break;
    }
    }
    TextEnd();
    if (cursor && prompt->type == ORDER_PROMPT_CONFIRM_LARGE) {
        // The row spacing must match the texts above: cursor 0 is at 48 and cursor 1 at 48 + 30 =
        // 78. In the small window they are 40 and 40 + 26 = 66.
        UiLib_DrawBouncingCursor(x + 31, y + 48 + 30 * prompt->cursor, &prompt->cursorPhase);
    } else if (cursor && prompt->type == ORDER_PROMPT_CONFIRM_SMALL) {
        UiLib_DrawBouncingCursor(x + 31, y + 40 + 26 * prompt->cursor, &prompt->cursorPhase);
    }
    // Undoes the clipping, which would otherwise cut off whatever is drawn after this window.
    UiLib_ResetScissor();
}

} // extern "C"
