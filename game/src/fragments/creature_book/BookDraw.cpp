// What the creature book draws each frame: only the regions whose redraw counters run, over what
// the frame buffer holds, and the two model views, whose images change every frame.

#include "game/fragments/creature_book/CreatureBook.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/GameMath.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Game::Put;

// First words of display list commands, with the opcode in the top byte. The colour itself travels
// in the second word, packed as RGBA with alpha in the low byte.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetFillColor = 0xF7000000u;
// Texture step of one texel per pixel, as 5.10 fixed point. Negative kOne walks the texture
// backwards for mirrored halves, and a step of 0 repeats one texel along the whole rectangle.
constexpr std::int32_t kOne = 1024;
constexpr std::uint32_t kLight = 0xF0FFDCFFu;
constexpr std::uint32_t kDark = 0x505549FFu;
constexpr std::uint32_t kGrey = 0x6E6E6EFFu;

// The pipe sync lets primitives already in flight finish with the old colour before the register
// changes. Prim does the same.
void Env(std::uint32_t rgba) {
    Put(Game::kPipeSync, 0);
    Put(kSetEnvColor, rgba);
}

void Prim(std::uint32_t rgba) {
    Put(Game::kPipeSync, 0);
    Put(kSetPrimColor, rgba);
}

std::uint32_t Rgb(const std::uint8_t* c, std::uint8_t a = 255) {
    return Game::Rgba(c[0], c[1], c[2], a);
}

void RenderMode(std::uint32_t mode) {
    Put(Game::kRenderMode, mode);
}

void Combine(std::uint32_t w0, std::uint32_t w1) {
    Put(w0, w1);
}

void Fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Game::PutFillRect(x0, y0, x1, y1);
}

// The drawing code tells four states apart: 0 has no name and no model view, 1 has a page with
// placeholder texts, and 2 and 3 have full data and each their own list icon.
std::int32_t State(std::int32_t species) {
    return BookLib_GetSpeciesState(species);
}

// Like the other helpers here it reads gBookRecord unchecked; Book_Draw returns early when that
// pointer is null, before it reaches any of them.
bool Lettered() {
    return gBookRecord->listKind >= BOOK_LIST_FORMS_SEEN;
}

bool AllForms() {
    return gBookRecord->formsSeen >= BOOK_FORMS;
}

// The result flag counts only outside the lettered kinds, so a flag left set does not change how a
// form list is laid out.
bool Results() {
    return gBookRecord->resultListShown != 0 && !Lettered();
}

std::int32_t Letter(std::int32_t id) {
    return BookLib_FormLetter(id);
}

// Never returns null, so the result can go straight to a "%s" format or to the strlen in
// Book_DrawLetterWord.
const char* Msg(std::int32_t group, std::int32_t index) {
    const char* text = Message_Get(group, index);
    return text != nullptr ? text : "";
}

// Form ids all collapse to one species, because names, numbers and types are looked up by species.
// State and Letter need the id as it was before this step.
std::int32_t AsSpecies(std::int32_t id) {
    return id >= BOOK_FORM_IDS_FROM ? BOOK_FORM_SPECIES : id;
}

// Drawing only tests these counters and does not count them down. The one write in the drawing
// code is in Book_Draw, which restarts the message region after a model load.
bool Counter(std::int32_t region) {
    return gBook.redraw[region] != 0;
}

bool AnyButton() {
    return Counter(BOOK_REGION_BUTTON0) || Counter(BOOK_REGION_BUTTON1) || Counter(BOOK_REGION_BUTTON2);
}

// The right edge is fixed at 574 and the width grows to the left, matching the right-aligned label
// that LeftTexts prints at the same x.
void LabelFill() {
    Fill(574 - gBookRecord->orderLabelWidth, 39, 574, 54);
}

void DrawImage(std::int32_t x, std::int32_t y, std::int32_t group, std::int32_t index, std::uint32_t flags = 0) {
    Image_DrawEx(x, y, Image_Get(group, index), 0, flags, 0);
}

// Fills the interior of the panels with the background colour.
void FillSetUp() {
    // This set-up serves plain fills only. Book_Draw calls gTexRectSetupList before it goes back
    // to textured rectangles.
    Gfx_CallList(gFillSetupList);
    Put(kSetFillColor, 0);
}

// ---- The list --------------------------------------------------------------------------------

void ListContent(std::int32_t phase) {
    const LabList& list = *gBookListInUse;
    // The view is 210 pixels high, exactly seven rows of 30. Partly scrolled it needs an eighth:
    // with scroll 10 the first row starts at 54, above the view, and the eighth covers 264 to 294,
    // of which the part down to 274 shows.
    const std::int32_t rows = list.scroll != 0 ? 8 : 7;
    const std::int32_t scroll = list.scroll;
    // Cuts off the rows that stick out at the top and bottom. It must be set back to the full
    // screen before the message panel is drawn below.
    Gfx_SetScissor(&gDlCursor, 311, 64, 264, 210);
    if (Image_LoadTexture(Image_Get(264, Lettered() ? 5 : 4)) != 0) {
        for (std::int32_t j = 0; j < rows; ++j) {
            if (list.top + j != list.selected) {
                Env(kLight);
                Gfx_DrawTexRect(311, 64 - scroll + 30 * j, 264, 30, 0, 0, kOne, kOne, 0);
            }
        }
        // The selected row is left out of the loop and drawn here in its own colour. Its position
        // is not checked against the view, so a selection that is scrolled away is simply clipped.
        Env(0x5AB4FFFFu);
        Gfx_DrawTexRect(311, 64 - scroll + 30 * (list.selected - list.top), 264, 30, 0, 0, kOne, kOne, 0);
    }
    const std::int32_t iconX = Lettered() ? 331 : 396;
    // Row backgrounds fill the whole view, but contents stop at the end of the list: with 3
    // entries and top 0, only 3 rows get icons and text.
    const std::int32_t shown = std::min<std::int32_t>(rows, gBookListCount - list.top);
    // One pass per state draws all rows that share an icon set together. Rows in state 0 or 1 get
    // no icon.
    for (const std::int32_t state : {2, 3}) {
        for (std::int32_t j = 0; j < shown; ++j) {
            const std::int32_t i = list.top + j;
            if (State(Book_EntrySpecies(i)) != state) {
                continue;
            }
            const std::int32_t base = state == 2 ? 6 : 0;
            const bool current = i == list.selected;
            // Only the selected row is animated, over a cycle of 16 steps; the others stay on the
            // first image of their set. Steps 12 to 15 draw their image mirrored.
            const std::int32_t entry = current ? base + gBookData.iconOffsets[gBook.iconStep & 15] : base;
            DrawImage(iconX, 66 - scroll + 30 * j, 265, entry, current && gBook.iconStep >= 12 ? IMAGE_MIRROR : 0);
        }
    }
    // The step advances only in phase 1, so a draw with another phase value repeats the same icon
    // image.
    if (phase == 1) {
        gBook.iconStep = static_cast<std::uint8_t>((gBook.iconStep + 1) & 15);
    }
    if (Lettered()) {
        RenderMode(0x00504240u);
        for (std::int32_t j = 0; j < shown; ++j) {
            // Letters count from 1, so 1 gives 'a' and 26 gives 'z'. A 0 would give the character
            // before 'a', which Book_DrawLetter ignores.
            Book_DrawLetter(484, 68 - scroll + 30 * j, 'a' - 1 + Letter(Book_EntrySpecies(list.top + j)));
        }
    }
    Text_Begin();
    if (!Lettered()) {
        Text_SetFont(4, 2);
        for (std::int32_t j = 0; j < shown; ++j) {
            const std::int32_t s = AsSpecies(Book_EntrySpecies(list.top + j));
            // Digits are printed one by one in cells of 13 pixels so that the columns line up
            // whatever the glyph widths. Species 25 becomes '0', '2', '5' at x 339, 352 and 365.
            const char digits[3] = {static_cast<char>('0' + s / 100 % 10), static_cast<char>('0' + s / 10 % 10),
                                    static_cast<char>('0' + s % 10)};
            for (std::int32_t k = 0; k < 3; ++k) {
                Text_Print(339 + 13 * k, 70 - scroll + 30 * j, "%c", digits[k]);
            }
        }
        Text_SetFont(8, 2);
        for (std::int32_t j = 0; j < shown; ++j) {
            const std::int32_t id = Book_EntrySpecies(list.top + j);
            // An entry in state 0 keeps its number but shows no name.
            if (State(id) != 0) {
                Text_Print(430, 68 - scroll + 30 * j, "%s", Species_GetNameOrDefault(AsSpecies(id)));
            }
        }
    } else {
        Text_SetFont(8, 2);
        for (std::int32_t j = 0; j < shown; ++j) {
            // Every row of a lettered list is the same species, so the name is constant and only
            // the letter drawn above tells the rows apart.
            Text_Print(370, 68 - scroll + 30 * j, "%s", Species_GetNameOrDefault(BOOK_FORM_SPECIES));
        }
    }
    Text_End();
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);

    if (Counter(BOOK_REGION_MESSAGE)) {
        Text_Begin();
        Text_SetFont(8, 1);
        if (!Lettered() && Results()) {
            Text_Print(142, 332, "%s", Msg(40, 24));
            const char* a = Book_SearchTypeName(0, 0);
            const char* b = Book_SearchTypeName(1, 0);
            // The second type is named only when its code differs from the first; choosing the
            // same type twice reads as a search for one type.
            if (Book_SearchTypeCode(0, 0) != Book_SearchTypeCode(1, 0)) {
                Text_Print(142, 374, gBookData.twoTypeFormat, Msg(13, 1), a, Msg(13, 22), b);
            } else {
                Text_Print(142, 374, gBookData.oneTypeFormat, Msg(13, 1), a);
            }
            // The argument has to be set before Message_Expand, which builds the line from the
            // message and the stored count. A null result leaves the line out.
            Message_SetArgNumber(1, gBookListCount);
            char line[64];
            if (Message_Expand(line, sizeof line, 40, 25) != nullptr) {
                Text_Print(142, 400, "%s", line);
            }
        } else if (!Lettered()) {
            Text_SetLineHeight(26);
            Text_Print(174, 353, "%s", Msg(40, 23));
        } else if (AllForms()) {
            Text_PrintAligned(290, 381, 1, "%s", Msg(40, 39 + Letter(gBook.displayedSpecies)));
        }
        Text_End();
    }
    if (Counter(BOOK_REGION_HEADER)) {
        Book_DrawCountsPanel();
    }
    // This image is drawn on every call, not just while the message counter runs, and moves one of
    // its 15 frames per draw. Book_Draw repaints the tiles beneath it first, so the previous frame
    // does not show through.
    if (Results() && gBookRecord->listKind <= BOOK_LIST_ORDER) {
        Gfx_CallList(gTexRectSetupList);
        Combine(0xFC309661u, 0x552EFF7Fu);
        Prim(0xA0A096FFu);
        Env(0x0A0A0AFFu);
        DrawImage(506, 366, 155, gBook.searchFrame);
        gBook.searchFrame = static_cast<std::uint8_t>((gBook.searchFrame + 1) % 15);
    } else if (Lettered() && Counter(BOOK_REGION_MESSAGE)) {
        Book_DrawLetterWord(290, 351, 1, Msg(40, 39 + Letter(gBook.displayedSpecies)));
    }
}

// ---- The species page -----------------------------------------------------------------------

void PageContent() {
    const std::int32_t s = AsSpecies(gBook.currentSpecies);
    // Message groups 1, 2, 3 and the description group are indexed from zero, so species 1 reads
    // entry 0.
    const std::int32_t h = s - 1;
    const std::int32_t state = State(gBook.currentSpecies);
    if (AnyButton()) {
        // The unselected buttons go first and the selected one last, in its own colour. Each is
        // drawn only while its own counter runs, and entry 0 of the group is the hint bar, hence i
        // + 1.
        for (std::int32_t i = 0; i < 3; ++i) {
            if (Counter(BOOK_REGION_BUTTON0 + i) && i != gBook.button) {
                Env(0xBED2C8FFu);
                DrawImage(67 + 60 * i, 213, 264, i + 1);
            }
        }
        if (Counter(BOOK_REGION_BUTTON0 + gBook.button)) {
            Env(0x8CA0FFFFu);
            DrawImage(67 + 60 * gBook.button, 213, 264, gBook.button + 1);
        }
    }
    if (Lettered() && Counter(BOOK_REGION_MESSAGE)) {
        Env(0xFFFFFFFFu);
        RenderMode(0x00504240u);
        Book_DrawLetterWord(349, 351, 1, Msg(40, 39 + Letter(gBook.currentSpecies)));
    } else if (!Lettered() && Counter(BOOK_REGION_HEADER) && state >= 2) {
        RenderMode(0x0F0A7008u);
        const std::uint8_t t1 = Species_GetType1(s);
        const std::uint8_t t2 = Species_GetType2(s);
        // A species with a single type has the same value in both fields. It then gets one icon,
        // at the right-hand position, instead of two equal ones.
        if (t1 != t2) {
            BookLib_DrawTypeIcon(191, 72, t1);
        }
        BookLib_DrawTypeIcon(213, 72, t2);
    }
    Text_Begin();
    if (Counter(BOOK_REGION_HEADER)) {
        if (!Lettered()) {
            Text_SetFont(16, 1);
            Text_PrintAligned(157, 96, 1, "%s", Species_GetNameOrDefault(s));
            Text_SetFont(4, 0);
            // In state 1 one placeholder message stands in both value lines. The number, the
            // captions and the text from group 1 are printed in either case.
            if (state == 1) {
                Text_PrintAligned(204, 152, 2, "%s", Msg(40, 39));
                Text_PrintAligned(204, 172, 2, "%s", Msg(40, 39));
            } else {
                Text_PrintAligned(204, 152, 2, "%s", Msg(2, h));
                Text_PrintAligned(204, 172, 2, "%s", Msg(3, h));
            }
            Text_SetFont(4, 1);
            Text_Print(81, 74, "%s%03d", Msg(13, 17), s);
            Text_Print(81, 132, "%s%s", Msg(1, h), Msg(40, 6));
            Text_Print(81, 152, "%s", Msg(40, 7));
            Text_Print(207, 152, "%s", Msg(40, 9));
            Text_Print(81, 172, "%s", Msg(40, 8));
            Text_Print(207, 172, "%s", Msg(40, 10));
        }
    }
    if (Counter(BOOK_REGION_MESSAGE)) {
        if (!Lettered()) {
            Text_SetFont(16, 1);
            if (state == 1) {
                Text_PrintAligned(349, 364, 1, "%s", Msg(40, 38));
            } else {
                Text_SetLineHeight(32);
                Text_Print(142, 332, "%s", Msg(gBook.descriptionGroup, h));
            }
        } else if (AllForms()) {
            Text_SetFont(8, 1);
            Text_PrintAligned(349, 381, 1, "%s", Msg(40, 39 + Letter(gBook.currentSpecies)));
        }
    }
    Text_End();
    // Book_DrawCountsPanel opens a text block of its own, so it has to wait until this one is
    // closed.
    if (Lettered() && Counter(BOOK_REGION_HEADER)) {
        Book_DrawCountsPanel();
    }
}

// ---- The order menu and the type search ---------------------------------------------------

void LoadBars() {
    // Puts the plain bar in tile 0 and the cursor bar in tile 1, at texture memory offset 256, so
    // Book_DrawMenuBar can switch between them without loading. Any other texture load may
    // overwrite them, so this must run after the arrows and before the bars.
    Image_LoadTexture(Image_Get(455, 0));
    Image_LoadTextureTile(Image_Get(455, 1), 256, 1);
}

void MenuContent() {
    const BookSlider& sl = gBook.slider;
    const bool first = LabLib_IsGen1Cartridge() != 0;
    Gfx_CallList(gTexRectSetupList);
    LoadBars();
    // Bars stand 51 pixels apart: rows 0 to 3 start at 75, 126, 177 and 228. The texts below sit
    // 10 pixels lower, at 85, 136 and so on.
    const auto barY = [](std::int32_t r) { return r == 0 ? 75 : 126 + 51 * (r - 1); };
    if (sl.count > 0) {
        // On a first generation cartridge row 0 is not offered, so neither its bar nor its text is
        // drawn. The other rows keep their places.
        for (std::int32_t r = first ? 1 : 0; r < sl.count; ++r) {
            Prim(Rgb(gBookData.menuPrim[r]));
            Env(Rgb(gBookData.menuEnv[r]));
            Book_DrawMenuBar(0, 372, barY(r), 197);
        }
        // The mask keeps the index inside colour tables of four rows.
        const std::int32_t r = sl.selected & 3;
        // Clamped before the cast, since a tween value of 256 would wrap to alpha 0 and make the
        // cursor vanish.
        const auto alpha = static_cast<std::uint8_t>(std::min<std::uint16_t>(LabLib_TweenValue(&gBook.highlight), 255));
        Prim(Rgb(gBookData.menuCursorPrim[r], alpha));
        Env(Rgb(gBookData.menuCursorEnv[r]));
        // Uses the slider's own y instead of barY, so the cursor can stand between two rows. The
        // slider's y is on the text line, 10 pixels below the top of the bar.
        Book_DrawMenuBar(1, 372, sl.y - 10, 197);
        Book_DrawSparkles();
    }
    Text_Begin();
    Text_SetFont(4, 3);
    if (!first) {
        Text_PrintAligned(469, 85, 1, "%s", Msg(40, 17));
    }
    for (std::int32_t r = 1; r < sl.count; ++r) {
        Text_PrintAligned(469, 136 + 51 * (r - 1), 1, "%s", Msg(40, 17 + r));
    }
    Text_SetFont(8, 1);
    Text_Print(142, 332, "%s", Msg(40, 0));
    // The selection picks two messages at a fixed distance: row 2 prints entry 19 here and entry
    // 29 below.
    Text_Print(142, 375, "%s", Msg(40, 17 + sl.selected));
    Text_SetFont(4, 1);
    Text_Print(142, 401, "%s", Msg(40, 27 + sl.selected));
    Text_End();
    if (Counter(BOOK_REGION_HEADER)) {
        Book_DrawCountsPanel();
    }
}

// Mixes two colour channels: v 0 gives normal and 255 gives lit. With normal 100, lit 200 and v 51
// the result is (10200 + 20400) / 255 = 120. v must not exceed 255, or the weight of normal turns
// negative.
std::uint8_t Blend(std::uint8_t normal, std::uint8_t lit, std::uint32_t v) {
    return static_cast<std::uint8_t>(std::lround((lit * v + normal * (255.0 - v)) / 255.0));
}

void SearchContent() {
    const BookSlider& sl = gBook.slider;
    const std::uint32_t v = std::min<std::uint16_t>(LabLib_TweenValue(&gBook.highlight), 255);
    Gfx_CallList(gTexRectSetupList);
    // Book_DrawSearchBox loads nothing itself; it expects the top image in tile 0 and the bottom
    // one in tile 1.
    Image_LoadTexture(Image_Get(335, 0));
    Image_LoadTextureTile(Image_Get(335, 1), 256, 1);
    Book_DrawSearchBox(389, 89, 30);
    Book_DrawSearchBox(389, 145, 30);
    // Runs to frame 4 and back, so the eight steps loop without a jump. The column that is not
    // selected rests on frame 4.
    static constexpr std::uint8_t kArrowFrames[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (std::int32_t c = 0; c < 2; ++c) {
        const bool animated = sl.selected == c;
        const ImageRecord* arrow = Image_Get(292, animated ? kArrowFrames[gBook.arrowFrame & 7] : 4);
        Book_DrawColumnArrows(arrow, c);
        if (animated) {
            gBook.arrowFrame = static_cast<std::uint8_t>((gBook.arrowFrame + 1) & 7);
        }
    }
    // The arrows have just loaded their own texture, so the bars are loaded only now.
    LoadBars();
    for (std::int32_t k = 0; k < 2; ++k) {
        Env(Rgb(gBookData.searchEnv[k]));
        Book_DrawMenuBar(0, 372, 183 + 41 * k, 197);
    }
    // Selections 0 and 1 are the two type columns, 2 and 3 the bars below. Subtracting 2 turns the
    // latter into a colour index; for the former the highlight is laid over the arrows of the
    // chosen column.
    if (sl.selected >= 2) {
        Prim(Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(v)));
        Env(Rgb(gBookData.searchCursorEnv[sl.selected - 2]));
        Book_DrawMenuBar(1, 372, sl.y - 18, 197);
    } else {
        Prim(Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(v)));
        Env(0xFF0000FFu);
        Book_DrawColumnArrows(Image_Get(292, 5), sl.selected);
    }
    Book_DrawSparkles();
    Combine(0xFC309661u, 0x552EFF7Fu);
    Prim(0xA0A096FFu);
    Env(0x0A0A0AFFu);
    DrawImage(506, 366, 155, gBook.searchFrame);
    // Runs at double speed while the search countdown is active. The remainder keeps it within 15
    // frames: 14 + 2 gives frame 1.
    gBook.searchFrame = static_cast<std::uint8_t>((gBook.searchFrame + (gBook.searchCountdown > 0 ? 2 : 1)) % 15);
    Gfx_CallList(g2dRestoreList);
    Text_Begin();
    if (Counter(BOOK_REGION_MESSAGE)) {
        Text_SetFont(8, 1);
        Text_SetLineHeight(26);
        // A running message timer takes precedence and shows its message alone. Without it, the
        // text depends on whether the search countdown is still going.
        if (gBook.messageTimer < 1) {
            if (gBook.searchCountdown > 0) {
                Text_Print(142, 332, "%s", Msg(40, 37));
            } else {
                Text_Print(142, 332, "%s", Msg(40, 2));
                Text_Print(142, 374, "%s", Msg(40, 26));
            }
        } else {
            Text_Print(142, 374, "%s", Msg(40, 35));
        }
    }
    Text_SetFont(4, 3);
    Book_DrawColumns();
    struct Label {
        std::int32_t index, x, y, align;
    };
    // The order must match the slider's selections, because the row index is compared with
    // sl.selected and also picks the label colours. The last two texts lie 10 pixels below the
    // tops of their bars, at 183 and 224.
    static constexpr Label kLabels[4] = {{33, 374, 72, 0}, {34, 374, 128, 0}, {21, 469, 193, 1}, {22, 469, 234, 1}};
    for (std::int32_t r = 0; r < 4; ++r) {
        std::uint8_t rgb[3];
        for (std::int32_t i = 0; i < 3; ++i) {
            // Only the selected label follows the highlight tween; the rest keep their plain
            // colour.
            rgb[i] = r == sl.selected ? Blend(gBookData.labelPrim[r][i], gBookData.labelPrimLit[r][i], v)
                                      : gBookData.labelPrim[r][i];
        }
        Text_SetColor(rgb[0], rgb[1], rgb[2], 255);
        Text_PrintAligned(kLabels[r].x, kLabels[r].y, kLabels[r].align, "%s", Msg(40, kLabels[r].index));
    }
    Text_End();
}

void HintBars() {
    if (Image_LoadTexture(Image_Get(264, 0)) == 0) {
        return;
    }
    // The first bar is dark while its own mode is open, and also in a form list that is not yet
    // complete, where LeftTexts prints no text on it.
    const bool firstDark = (Lettered() && !AllForms()) || gBook.mode == BOOK_MODE_TYPE_SEARCH;
    Env(firstDark ? kDark : kLight);
    Gfx_DrawTexRect(67, 213, 180, 31, 0, 0, kOne, kOne, 0);
    Env(gBook.mode == BOOK_MODE_ORDER_MENU ? kDark : kLight);
    Gfx_DrawTexRect(67, 244, 180, 31, 0, 0, kOne, kOne, 0);
}

void LeftTexts() {
    // The species page puts its three buttons where the hint bars would be, so hints are left out
    // in that mode.
    const bool hints = Counter(BOOK_REGION_HINTS) && gBook.mode != BOOK_MODE_SPECIES_PAGE;
    const bool label = Counter(BOOK_REGION_LABEL) && gBookData.labelCountdown == 1;
    if (!hints && !label) {
        return;
    }
    Text_Begin();
    if (Counter(BOOK_REGION_LABEL) && gBook.panels[1].state == 1) {
        static constexpr std::int32_t kLabels[6] = {11, 12, 13, 11, 14, 15};
        // Clamping keeps the table lookup in range for any stored kind. Kinds 0 and 3 share one
        // label.
        const std::int32_t kind = std::clamp(gBookRecord->listKind, 0, 5);
        Text_SetFont(4, 1);
        Text_PrintAligned(574, 39, 2, "%s", Msg(40, kLabels[kind]));
    }
    if (hints) {
        Text_SetFont(8, 1);
        const bool grey1 = gBook.mode == BOOK_MODE_TYPE_SEARCH;
        // 110 is 0x6E, the same grey as kGrey, so that text and icon of an unavailable hint match.
        Text_SetColor(grey1 ? 110 : 255, grey1 ? 110 : 255, grey1 ? 110 : 255, 255);
        if (!Lettered()) {
            Text_Print(125, 218, "%s", Msg(40, 1));
        } else if (AllForms()) {
            Text_Print(125, 218, "%s", Msg(40, 31));
        }
        const bool grey2 = gBook.mode == BOOK_MODE_ORDER_MENU;
        Text_SetColor(grey2 ? 110 : 255, grey2 ? 110 : 255, grey2 ? 110 : 255, 255);
        Text_Print(125, 249, "%s", Msg(40, Lettered() ? 32 : 2));
    }
    Text_End();
    if (!hints) {
        return;
    }
    // Printing text changes the drawing state, so the rectangle set-up and render mode are put
    // back before the icons.
    Gfx_CallList(gTexRectSetupList);
    RenderMode(0x0F0A7008u);
    // Same condition as for the text of the first hint, so icon and text appear together or not at
    // all.
    if (!Lettered() || AllForms()) {
        Env(gBook.mode == BOOK_MODE_TYPE_SEARCH ? kGrey : 0xFFFFFFFFu);
        DrawImage(89, 216, 50, 1);
    }
    Env(gBook.mode == BOOK_MODE_ORDER_MENU ? kGrey : 0xFFFFFFFFu);
    if (!Lettered()) {
        DrawImage(89, 247, 50, 0);
    } else {
        Gfx_DrawImage16(89, 247, 24, 24, gBook.letterIcon, 24, 0);
    }
}

// Copies the finished model images into the frame. A null pointer means that Book_Draw rendered no
// such view this time, and nothing is drawn for it.
void ModelImages(void* big, void* small) {
    if (gBook.mode == BOOK_MODE_SPECIES_PAGE && big != nullptr) {
        Gfx_CallList(gTexRectSetupList);
        LabLib_DrawImageStrips(311, 64, 264, 210, big, TEX_FMT_RGBA, TEX_SIZ_16BIT, 0);
    } else if (gBook.mode == BOOK_MODE_LIST && small != nullptr && State(gBook.displayedSpecies) != 0) {
        // With search results on show the picture moves left and ends at 498, clear of the
        // animated image at 506.
        const std::int32_t x = Results() ? 398 : 453;
        const ImageRecord* mask = Image_Get(238, 0);
        const auto* pixels = static_cast<const std::uint8_t*>(small);
        // The 100 by 100 picture goes out in ten strips of 10 rows, as texture memory cannot hold
        // it whole. A strip takes 100 * 10 * 2 = 2000 bytes, which stays below the mask loaded at
        // word 256, that is byte 2048.
        for (std::int32_t strip = 0; strip < 10; ++strip) {
            Gfx_LoadTexture(pixels + static_cast<std::size_t>(strip) * 100 * 10 * 2, TEX_FMT_RGBA, TEX_SIZ_16BIT, 100,
                            10, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
            if (mask != nullptr && mask->bitSize <= TEX_SIZ_32BIT) {
                // The size code counts doublings from 4 bits per pixel, so width << code gives
                // nibbles and half of that gives bytes. A width of 100 at 16 bits, code 2, is 400
                // / 2 = 200 bytes. The mask then advances by the same 10 rows as the picture.
                const std::uint32_t rowBytes = (static_cast<std::uint32_t>(mask->width) << mask->bitSize) / 2;
                Gfx_LoadTextureTile(static_cast<const std::uint8_t*>(Image_GetPixels(mask)) + rowBytes * 10 * strip,
                                    256, 1, mask->format, mask->bitSize, mask->width, 10, 0, 0, TEX_CLAMP, TEX_CLAMP,
                                    0, 0, 0, 0);
            }
            Gfx_DrawTexRect(x, 324 + 10 * strip, 100, 10, 0, 0, kOne, kOne, 0);
        }
        RenderMode(0x00504240u);
        Combine(0xFC309661u, 0x552EFF7Fu);
        // Drawn after the strips so that it lies on top, at the same offset of 17 by 14 pixels in
        // both layouts.
        DrawImage(Results() ? 415 : 470, 338, 145, 0);
    }
}

} // namespace

extern "C" {

// Builds a frame from one 8 by 8 corner texture, which Book_DrawPanelFrames must have loaded with
// mirroring on both axes. The texture shows the bottom left corner; starting at 7.5 enters the
// mirrored copy and yields the others. Below 16 pixels the corners would overlap and the edges get
// negative lengths, so nothing is drawn.
void Book_DrawPanelFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w < 16 || h < 16) {
        return;
    }
    const auto piece = [](std::int32_t px, std::int32_t py, std::int32_t pw, std::int32_t ph, std::int32_t s,
                          std::int32_t t, std::int32_t dsdx, std::int32_t dtdy) {
        Gfx_DrawTexRect(px, py, pw, ph, s, t, dsdx, dtdy, 0);
    };
    // Texture starts in 10.5 texels: -0.5 is -16, 7.5 is 240, 6.5 is 208.
    piece(x, y, 8, 8, -16, 240, kOne, kOne);
    piece(x + w - 8, y, 8, 8, 240, 240, kOne, kOne);
    piece(x, y + h - 8, 8, 8, -16, -16, kOne, kOne);
    piece(x + w - 8, y + h - 8, 8, 8, 240, -16, kOne, kOne);
    // The edges hold one texture coordinate still at 6.5 and so stretch a single line of the
    // corner. The scroll bar frame, 19 wide, has just 3 pixels of top edge between its corners.
    piece(x, y + 8, 8, h - 16, -16, 208, kOne, 0);
    piece(x + w - 8, y + 8, 8, h - 16, 240, 208, kOne, 0);
    piece(x + 8, y, w - 16, 8, 208, 240, 0, kOne);
    piece(x + 8, y + h - 8, w - 16, 8, 208, -16, 0, kOne);
}

void Book_DrawPanelFrames(void) {
    const ImageRecord* frame = Image_Get(334, 2);
    // Size codes above 32 bits are not plain pixel sizes the loader can take. The one load serves
    // all panels and the scroll bar frame.
    if (frame != nullptr && frame->bitSize <= TEX_SIZ_32BIT) {
        Gfx_LoadTexture(Image_GetPixels(frame), frame->format, frame->bitSize, frame->width, frame->height, 0, 0,
                        TEX_MIRROR, TEX_MIRROR, 3, 3, 0, 0);
    }
    for (const BookPanel& p : gBook.panels) {
        if (p.redraw != 0) {
            Book_DrawPanelFrame(p.x, p.y, p.w, p.h);
        }
    }
    if (Counter(BOOK_REGION_SCROLL_BAR)) {
        Book_DrawPanelFrame(286, 58, 19, 222);
        // The thumb comes after every frame has been drawn: it lies inside the scroll bar and uses
        // another image than the one the frames share.
        DrawImage(291, gBook.thumbY, 267, 0);
    }
}

// Lays tiles over the area x, y, w, h but lets only the part sx, sy, sw, sh through. The grid
// stays anchored to the panel, so a small repainted patch joins the tiles around it without a
// seam. The scissor ends at full screen, whatever it was before.
void Book_TileFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    const ImageRecord* tile = Image_Get(264, 6);
    // A tile size of zero would keep the loops below from ever advancing.
    if (tile == nullptr || tile->width == 0 || tile->height == 0) {
        return;
    }
    Env(0x646E78FFu);
    Gfx_SetScissor(&gDlCursor, sx, sy, sw, sh);
    if (Image_LoadTexture(tile) != 0) {
        for (std::int32_t ty = y; ty < y + h; ty += tile->height) {
            for (std::int32_t tx = x; tx < x + w; tx += tile->width) {
                Gfx_DrawTexRect(tx, ty, tile->width, tile->height, 0, 0, kOne, kOne, 0);
            }
        }
    }
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

// Prints a complete text block of its own, so it must be called outside any other. It does not
// clear what lies beneath; Book_Draw lays the header tiles first.
void Book_DrawCountsPanel(void) {
    const BookRecord& r = *gBookRecord;
    Text_Begin();
    Text_SetFont(8, 1);
    Text_PrintAligned(157, 74, 1, "%s", gLabCartridgeCard.trainerName);
    Text_SetFont(4, 2);
    Text_Print(115, 100, "%s", Msg(13, 9));
    if (gBookData.trainerFormat[0] != '\0') {
        Text_Print(151, 100, gBookData.trainerFormat, gLabCartridgeCard.trainerId);
    }
    Text_SetFont(4, 0);
    // Numbers are right-aligned at 236, so they line up whatever their length. An empty format
    // skips the number, while its caption is still printed.
    const auto count = [](std::int32_t y, const char* format, std::int32_t value) {
        if (format[0] != '\0') {
            Text_PrintAligned(236, y, 2, format, value);
        }
    };
    // Form lists have two counts instead of three. The free top line is used for a centred message
    // at 124.
    if (Lettered()) {
        count(152, gBookData.formFormats[0], r.formsSeen);
        count(172, gBookData.formFormats[1], r.formsHeld);
        Text_SetFont(4, 1);
        Text_Print(77, 152, "%s", Msg(40, 4));
        Text_Print(77, 172, "%s", Msg(40, 5));
        Text_SetFont(8, 1);
        Text_PrintAligned(157, 124, 1, "%s", Msg(40, 20));
    } else {
        count(132, gBookData.countFormats[0], r.seenCount);
        count(152, gBookData.countFormats[1], r.ownedCount);
        count(172, gBookData.countFormats[2], r.heldCount);
        Text_SetFont(4, 1);
        Text_Print(77, 132, "%s", Msg(40, 3));
        Text_Print(77, 152, "%s", Msg(40, 4));
        Text_Print(77, 172, "%s", Msg(40, 5));
    }
    Text_End();
}

// Draws a bar of any width from one end piece: the piece, its mirror image on the right, and its
// last column stretched between them. With a 64 pixel image and width 197 the right end starts at
// x + 133 and the middle fills 69 pixels. LoadBars must have run since the last other texture
// load.
void Book_DrawMenuBar(int32_t tile, int32_t x, int32_t y, int32_t w) {
    const ImageRecord* bar = Image_Get(455, tile != 0 ? 1 : 0);
    if (bar == nullptr) {
        return;
    }
    const std::int32_t bw = bar->width;
    const std::int32_t bh = bar->height;
    Gfx_DrawTexRectTile(x, y, bw, bh, 0, 0, kOne, kOne, 0, tile);
    // Texture starts carry 5 fraction bits, so (bw - 1) * 32 is the last column; from there the
    // negative step reads back to the first.
    Gfx_DrawTexRectTile(x + w - bw, y, bw, bh, (bw - 1) * 32, 0, -kOne, kOne, 0, tile);
    if (w > 2 * bw) {
        Gfx_DrawTexRectTile(x + bw, y, w - 2 * bw, bh, (bw - 1) * 32, 0, 0, kOne, 0, tile);
    }
}

// Places four images a quarter turn apart on a circle of radius 12 around x 336 and the slider's
// y. It replaces the loaded texture and both colours, so callers draw their bars first and set
// their colours again afterwards.
void Book_DrawSparkles(void) {
    const ImageRecord* sparkle = Image_Get(196, 1);
    if (Image_LoadTexture(sparkle) == 0) {
        return;
    }
    Prim(0xFFFFFFFFu);
    Env(0x9B9B00FFu);
    for (const std::uint16_t turn : {0x0000, 0x4000, 0x8000, 0xC000}) {
        // Angles are 16 bits for a full turn, so the cast makes the sum wrap round: 0xC000 +
        // 0x5000 becomes 0x1000.
        const auto angle = static_cast<std::uint16_t>(gBook.slider.sparkleAngle + turn);
        const auto cx = static_cast<std::int32_t>(std::lround(336.0f + 12.0f * Math_CosS(angle)));
        const auto cy = static_cast<std::int32_t>(std::lround(gBook.slider.y + 12.0f * Math_SinS(angle)));
        Gfx_DrawTexRect(cx - sparkle->width / 2, cy - sparkle->height / 2, sparkle->width, sparkle->height, 0, 0, kOne,
                        kOne, 0);
    }
}

// Each half image is drawn once plainly and once mirrored to its right. The bottom keeps its full
// height and the top is cut to what is left: with h 30 and a bottom of 8 rows, 22 rows of the top
// are used. h must be larger than the bottom image.
void Book_DrawSearchBox(int32_t x, int32_t y, int32_t h) {
    const ImageRecord* top = Image_Get(335, 0);
    const ImageRecord* bottom = Image_Get(335, 1);
    if (top == nullptr || bottom == nullptr) {
        return;
    }
    const std::int32_t upper = h - bottom->height;
    Gfx_DrawTexRectTile(x, y, top->width, upper, 0, 0, kOne, kOne, 0, 0);
    Gfx_DrawTexRectTile(x + top->width, y, top->width, upper, (top->width - 1) * 32, 0, -kOne, kOne, 0, 0);
    Gfx_DrawTexRectTile(x, y + h - bottom->height, bottom->width, bottom->height, 0, 0, kOne, kOne, 0, 1);
    Gfx_DrawTexRectTile(x + bottom->width, y + h - bottom->height, bottom->width, bottom->height,
                        (bottom->width - 1) * 32, 0, -kOne, kOne, 0, 1);
}

// Draws the image left of the column and mirrored on its right. The colours are the caller's,
// which lets SearchContent use it both for the arrows and for their highlight. The image size is
// read only after a successful load.
void Book_DrawColumnArrows(const ImageRecord* image, int32_t column) {
    if (Image_LoadTexture(image) == 0) {
        return;
    }
    const std::int32_t y = column == 1 ? 150 : 95;
    Gfx_DrawTexRect(370, y, image->width, image->height, 0, 0, kOne, kOne, 0);
    Gfx_DrawTexRect(538, y, image->width, image->height, (image->width - 1) * 32, 0, -kOne, kOne, 0);
}

// Must run inside an open text block, as it only sets colours and prints. It leaves the text
// colour at that of the last type drawn, so SearchContent sets one for each label afterwards.
void Book_DrawColumns(void) {
    Gfx_SetScissor(&gDlCursor, 391, 0, 140, 480);
    for (std::int32_t c = 0; c < 2; ++c) {
        const std::int32_t y = c == 0 ? 96 : 152;
        const LabCycler& cycler = gBook.columns[c];
        // A resting column has one name, centred at 461 in the 140 pixel window. While it slides,
        // the next name follows one window width behind: at offset 35 they are centred at 426 and
        // 566, and the scissor trims both.
        for (std::int32_t k = 0; k < (cycler.offset != 0 ? 2 : 1); ++k) {
            std::uint8_t rgb[3];
            LabLib_LookupColor(rgb, Book_SearchTypeCode(c, k));
            Text_SetColor(rgb[0], rgb[1], rgb[2], 255);
            Text_PrintAligned(461 + 140 * k - cycler.offset, y, 1, "%s", Book_SearchTypeName(c, k));
        }
    }
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

void Book_DrawLetter(int32_t x, int32_t y, int32_t character) {
    // The sheet holds 'a'..'z' only: any other character would load a band past it.
    if (character < 'a' || character > 'z') {
        return;
    }
    const ImageRecord* sheet = Image_Get(123, 0);
    // Only pixels are loaded here, no palette, so a sheet that needs one is not drawn.
    if (sheet == nullptr || sheet->bitSize > TEX_SIZ_32BIT || Image_GetPalette(sheet) != nullptr) {
        return;
    }
    const std::int32_t n = character - 'a';
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(sheet->width) << sheet->bitSize) / 2;
    // Four letters share a band of 20 rows, and only that band is loaded. For 'g', n is 6: band 1,
    // third cell, so the texture start is 2 * 20 * 32 = 1280.
    const std::int32_t band = n / 4;
    // Stops a sheet with too few rows from being read past its end; 'z' lies in band 6 and needs
    // 140 rows.
    if ((band + 1) * 20 > sheet->height) {
        return;
    }
    Gfx_LoadTexture(static_cast<const std::uint8_t*>(Image_GetPixels(sheet)) + rowBytes * 20 * band, sheet->format,
                    sheet->bitSize, sheet->width, 20, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(x, y, 20, 20, (n % 4) * 20 * 32, 0, kOne, kOne, 0);
}

// Letters are 20 pixels wide but advance by 19, so a word measures 19 * length + 1. Three letters
// take 58 pixels: align 1 moves the start left by 29, align 2 by 58, and other values leave x as
// the left edge. Characters outside 'a' to 'z' leave a gap.
void Book_DrawLetterWord(int32_t x, int32_t y, int32_t align, const char* text) {
    const auto length = static_cast<std::int32_t>(std::strlen(text));
    if (align == 1) {
        x -= (19 * length + 1) / 2;
    } else if (align == 2) {
        x -= 19 * length + 1;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        // The unsigned cast keeps bytes above 127 from turning into negative character codes.
        Book_DrawLetter(x + 19 * i, y, static_cast<unsigned char>(text[i]));
    }
}

// Draws one frame, beginning and ending it on each path. With the panels open the model views are
// rendered first, then the frame is built from the back forwards: background, frames, tiles, the
// content of the mode, left-hand texts and model images. While panels are not all open, only their
// interiors, frames and the left-hand texts are drawn. phase only affects the list icons.
void Book_Draw(int32_t phase) {
    if (gBookRecord == nullptr || gBookListInUse == nullptr) {
        Screen_BeginFrame();
        Screen_EndFrame();
        return;
    }
    const BookPanel& p1 = gBook.panels[1];
    if (Book_PanelsOpen() != 0) {
        // A nonzero result is the species whose model has just become ready. displayedSpecies
        // changes only then, so it can lag behind the selection and always fits the model in the
        // view.
        if (const std::int32_t f = ModelView_PollLoad(gBook.smallView); f != 0) {
            gBook.displayedSpecies = static_cast<std::uint16_t>(f);
            BookLib_SetSpeciesBackground(f, BOOK_PHASE_START);
            if (gBook.mode == BOOK_MODE_LIST && Lettered()) {
                // In a form list the message panel spells the letter of displayedSpecies, so it
                // has to be redrawn when that changes.
                gBook.redraw[BOOK_REGION_MESSAGE] = 2;
            }
        }
        void* big = nullptr;
        void* small = nullptr;
        const std::int32_t state = State(gBook.displayedSpecies);
        // In state 0 no view is drawn, both pointers stay null, and ModelImages has nothing to
        // copy.
        if (state != 0) {
            if (gBook.mode == BOOK_MODE_SPECIES_PAGE && gBook.bigView != nullptr) {
                big = ModelView_Draw(gBook.bigView);
                if (state == 1) {
                    LabLib_DrawMirroredBackground(1, 264, 210);
                }
            } else if (gBook.mode == BOOK_MODE_LIST && gBook.smallView != nullptr) {
                // The flag is global, so it is saved, cleared for this one call in state 1, and
                // put back for the other users.
                const std::int32_t animating = gBookBackgroundAnimating;
                if (state == 1) {
                    gBookBackgroundAnimating = 0;
                }
                small = ModelView_Draw(gBook.smallView);
                gBookBackgroundAnimating = animating;
                if (state == 1) {
                    BookLib_DrawViewBackground(gBook.smallView, 1);
                }
            }
        }
        // Begun only after the model views have been drawn, since those produce images of their
        // own that are copied into this frame at the end.
        Screen_BeginFrame();
        if (Counter(BOOK_REGION_BACKGROUND)) {
            if (gBook.picture != nullptr) {
                // The picture covers the whole screen, so the separate fills in the other branch
                // are needed only when it is not drawn.
                Gfx_DrawFullScreenImage(gBook.picture);
            }
        } else if (gBook.mode >= BOOK_MODE_ORDER_MENU || Counter(BOOK_REGION_SCROLL_BAR) ||
                   Counter(BOOK_REGION_LABEL)) {
            FillSetUp();
            if (gBook.mode >= BOOK_MODE_ORDER_MENU) {
                // Fill corners are inclusive, so the far side takes 6 off where the near side adds
                // 5. A panel at 300 with width 200 is filled from 305 to 494, leaving a border of
                // 5 on both sides.
                Fill(p1.x + 5, p1.y + 5, p1.x + p1.w - 6, p1.y + p1.h - 6);
            }
            if (Counter(BOOK_REGION_SCROLL_BAR)) {
                Fill(286, 58, 304, 279);
            }
            if (Counter(BOOK_REGION_LABEL)) {
                LabelFill();
            }
        }
        Gfx_CallList(gTexRectSetupList);
        RenderMode(0x0F0A7008u);
        // Drawn only together with the background; after that it stays in the frame buffer, as
        // nothing is painted over that spot every frame.
        if (Counter(BOOK_REGION_BACKGROUND) && (LabLib_IsGen1Cartridge() != 0 || gBookRecord->ownedCount > 99)) {
            DrawImage(58, 346, 266, 0);
        }
        if (Book_PanelsNeedDraw() != 0 || Counter(BOOK_REGION_SCROLL_BAR)) {
            Book_DrawPanelFrames();
        }
        if (Counter(BOOK_REGION_ARROWS)) {
            const LabList& list = *gBookListInUse;
            bool up = false, down = false;
            if (gBook.mode == BOOK_MODE_LIST) {
                // Up shows as soon as the list is scrolled by even part of a row. Down shows until
                // top reaches its last position: with 20 entries and 7 visible, that is 13.
                up = list.top != 0 || list.scroll != 0;
                down = list.count - list.visible != list.top;
            } else if (gBook.mode == BOOK_MODE_SPECIES_PAGE) {
                up = gBook.prevDistance != 0;
                down = gBook.nextDistance != 0;
            }
            LabLib_DrawArrowPair(up, 336, 47, 352, 47, down, 352, 282, 370, 282);
        }
        RenderMode(0x0F0A4000u);
        if (Counter(BOOK_REGION_HEADER)) {
            Book_TileFill(67, 64, 180, 132, 67, 64, 180, 132);
        }
        if (Counter(BOOK_REGION_MESSAGE)) {
            Book_TileFill(124, 322, 451, 108, 124, 322, 451, 108);
        } else {
            // When the message panel is not due, only the patches under images that change every
            // frame are repainted. Their rectangles match where the animated image and the 100 by
            // 100 model picture are drawn.
            if (gBook.mode == BOOK_MODE_TYPE_SEARCH || (gBook.mode == BOOK_MODE_LIST && Results())) {
                Book_TileFill(124, 322, 451, 108, 506, 366, 64, 54);
            }
            if (gBook.mode == BOOK_MODE_LIST) {
                Book_TileFill(124, 322, 451, 108, Results() ? 398 : 453, 324, 100, 100);
            }
        }
        if (Counter(BOOK_REGION_HINTS) && gBook.mode != BOOK_MODE_SPECIES_PAGE) {
            HintBars();
        }
        switch (gBook.mode) {
        case BOOK_MODE_LIST:
            ListContent(phase);
            break;
        case BOOK_MODE_SPECIES_PAGE:
            PageContent();
            break;
        case BOOK_MODE_ORDER_MENU:
            MenuContent();
            break;
        default:
            SearchContent();
            break;
        }
        LeftTexts();
        // Comes last because the tiles and the content have to be in place beneath the model
        // images.
        ModelImages(big, small);
    } else {
        Screen_BeginFrame();
        FillSetUp();
        for (const BookPanel& p : gBook.panels) {
            // Panels in state 1 keep their interior; the rest are blanked up to one pixel from the
            // edge, and the frames are then drawn over the border.
            if (p.state != 1) {
                Fill(p.x + 1, p.y + 1, p.x + p.w - 2, p.y + p.h - 2);
            }
        }
        if (Counter(BOOK_REGION_LABEL)) {
            LabelFill();
        }
        if (Book_PanelsNeedDraw() != 0 || Counter(BOOK_REGION_SCROLL_BAR)) {
            Gfx_CallList(gTexRectSetupList);
            RenderMode(0x0F0A7008u);
            Book_DrawPanelFrames();
        }
        LeftTexts();
    }
    Gfx_CallList(g2dRestoreList);
    Screen_EndFrame();
}

} // extern "C"
