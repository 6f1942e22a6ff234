// The exchange box view's picture: the grid of the shown box (and of the next one while paging),
// the box list with its tabs and numbers, the level, held-item and gender marks, the icons, the
// nicknames and the cursor box.

#include "game/fragments/exchange/ExchangeBoxView.h"

#include "../../graphics/DisplayWords.h"

#include "game/cartlink/Cartlink.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The high word of the RDP commands that set the primitive and the environment colour; Game::Put
// pairs it with the packed RGBA word.
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::uint16_t kCell = 0x09A9, kMailCell = 0x5007, kBeyondCell = 0x39CF, kGrid = 0x7D3F;
// Cells are 86 by 65 pixels on a pitch of 87 by 66, which leaves one free pixel between neighbours
// for the grid lines.
constexpr std::int32_t kGridX = 59, kGridY = 115, kPitchX = 87, kPitchY = 66;
constexpr std::int32_t kDigit = 8;

// Rounds to the nearest whole number and narrows to a byte, so the argument has to lie in 0 to
// 255. The pulse blends below keep to that as long as the pulse itself does.
std::uint8_t Near(double x) {
    return static_cast<std::uint8_t>(std::lround(x));
}

void Fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint16_t colour) {
    Gfx_FillRect(&gDlCursor, x, y, w, h, colour);
}

void FillRgb(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint8_t r, std::uint8_t g,
             std::uint8_t b) {
    Gfx_CallList(gOpaqueFillSetupList);
    Gfx_FillRectRgb(x, y, w, h, r, g, b);
}

// Digits of the bitmap font: glyph n at texel column 8n.
void Digits(std::int32_t x, std::int32_t y, std::int32_t value) {
    // The font is loaded once and each digit is then a separate rectangle cut from it. The value
    // must not be negative and must fit in seven characters: the loop runs over the length
    // snprintf reports, and a minus sign has no glyph.
    const ImageRecord* font = Image_Get(239, 0);
    if (font == nullptr || Image_LoadTexture(font) == 0) return;
    char text[8];
    const std::int32_t n = std::snprintf(text, sizeof text, "%d", value);
    for (std::int32_t i = 0; i < n; ++i) {
        // Texture coordinates count 32 units to a texel, so digit 7 starts at 7 * 8 * 32 = 1792. A
        // step of 1024 moves one texel per pixel.
        Gfx_DrawTexRect(x + kDigit * i, y, kDigit, font->height, (text[i] - '0') * kDigit * 32, 0, 1024, 1024, 0);
    }
}

void DrawImage(const ImageRecord* image, std::int32_t x, std::int32_t y) {
    if (image != nullptr) Image_Draw(x, y, image, 0, 0);
}

// The box slot of page p (0 the shown one, 1 the next while paging).
std::uint8_t PageSlot(const ExchangeBoxView& v, std::int32_t page) {
    // The fallback 0 is itself a usable slot number, so callers index the side's boxes with the
    // result without testing it.
    if (page == 0) return v.list[v.position];
    return v.position + 1 <= v.listLength ? v.list[v.position + 1] : 0;
}

std::uint16_t CellColour(const ExchangeBoxView& v, std::uint8_t slot, std::int32_t index) {
    // The order of the tests matters. Slot 0 has room for 6 whatever v.capacity says, so its cell
    // 6 already counts as beyond. The test against box.count comes before the record is read, so
    // only filled entries are looked at. The kMailCell colour marks a creature for either of two
    // reasons: it holds mail, or it is not first-generation compatible.
    const ExchangeBox& box = gExchangeSides[v.side].boxes[slot];
    const std::int32_t capacity = slot == 0 ? 6 : v.capacity;
    if (v.marking == 0) return kCell;
    if (index >= capacity) return kBeyondCell;
    if (index >= box.count) return kCell;
    const MonRecord& m = box.mons[index];
    return LabLib_IsFirstGenCompatible(&m) != 0 && Item_IsMail(m.heldItem) == 0 ? kCell : kMailCell;
}

void Grid(const ExchangeBoxView& v, std::int32_t pages, std::int32_t slide) {
    // Confines the fills to the grid window, since a sliding page reaches past its edges. The clip
    // stays set on return, and the caller must widen it before drawing anything outside the
    // window.
    Gfx_SetScissor(&gDlCursor, 56, 112, 527, 335);
    for (std::int32_t p = 0; p < pages; ++p) {
        // Page 1 stands one page step to the right of page 0, and both move left by the same
        // slide.
        const std::int32_t dx = EXCHANGE_PAGE_STEP * p - slide;
        const std::uint8_t slot = PageSlot(v, p);
        for (std::int32_t r = 0; r < EXCHANGE_BOX_ROWS; ++r) {
            for (std::int32_t k = 0; k < EXCHANGE_BOX_COLUMNS; ++k) {
                Fill(kGridX + kPitchX * k + dx, kGridY + kPitchY * r, 86, 65,
                     CellColour(v, slot, EXCHANGE_BOX_COLUMNS * r + k));
            }
        }
        // The lines fall into the gaps between cells: the first column ends before 59 + 86 = 145
        // and the next begins at 146. Likewise the first row ends before 115 + 65 = 180. The
        // lengths are the whole grid less its last gap: 5 * 66 - 1 = 329 and 6 * 87 - 1 = 521.
        for (std::int32_t i = 0; i < 5; ++i) Fill(145 + kPitchX * i + dx, kGridY, 1, 329, kGrid);
        for (std::int32_t i = 0; i < 4; ++i) Fill(kGridX + dx, 180 + kPitchY * i, 521, 1, kGrid);
    }
}

void BoxList(const ExchangeBoxView& v, bool sliding) {
    const ExchangeSide& s = gExchangeSides[v.side];
    const std::uint8_t shown = v.list[v.position];
    // LabLib_TweenValue takes a non-const tween, hence the cast on a view that is otherwise only
    // read here.
    const std::int32_t pulse = LabLib_TweenValue(const_cast<LabTween*>(&v.tabPulse));
    for (std::int32_t i = 0; i < v.tabs; ++i) Fill(v.firstSeparatorX + 24 * i, 85, 1, 20, kGrid);
    Fill(v.nameBarX, 85, v.nameBarWidth, 20, kCell);
    // A tab pulses only while its box is shown and at rest. During a slide the plain colour is
    // used.
    if (sliding || shown != 0) {
        FillRgb(95, 85, v.partyTabWidth, 21, 0, 140, 100);
    } else {
        // Blends from the resting colour (0, 140, 100) towards (255, 255, 0) as the pulse rises. A
        // pulse of 51 gives red 51, green 51 + 204 * 140 / 255 = 163 and blue 204 * 100 / 255 =
        // 80.
        FillRgb(95, 85, v.partyTabWidth, 21, static_cast<std::uint8_t>(pulse), Near(pulse + (255 - pulse) * 140 / 255.0),
                Near((255 - pulse) * 100 / 255.0));
    }
    for (std::int32_t i = 0; i < v.tabs; ++i) {
        const std::int32_t x = v.firstTabX + 24 * i;
        // Tab i stands for slot i + 1, because slot 0 has its own tab. Testing i against v.boxes
        // first keeps the lookup from going past the boxes the view has. An empty box stays grey
        // even when it is the shown one, since this case is taken before the pulse.
        if (i >= v.boxes || s.boxes[i + 1].count == 0) {
            FillRgb(x, 85, 23, 21, 70, 70, 70);
        } else if (shown == i + 1 && !sliding) {
            FillRgb(x, 85, 23, 21, static_cast<std::uint8_t>(pulse), Near(pulse + (255 - pulse) * 70 / 255.0),
                    Near((255 - pulse) * 130 / 255.0));
        } else {
            FillRgb(x, 85, 23, 21, 0, 70, 130);
        }
    }
}

void Cells(const ExchangeBoxView& v, std::int32_t pages, std::int32_t slide) {
    const ExchangeSide& s = gExchangeSides[v.side];
    for (std::int32_t p = 0; p < pages; ++p) {
        const ExchangeBox& box = s.boxes[PageSlot(v, p)];
        // Two sets of icons exist, and v.front says which belongs to the shown page; the next page
        // takes the other. With front 1, page 0 reads set 1 and page 1 reads set 0.
        const std::uint8_t* icons = v.icons[(p ^ v.front) & 1];
        for (std::int32_t i = 0; i < box.count && i < EXCHANGE_BOX_CAPACITY; ++i) {
            const MonRecord& m = box.mons[i];
            const std::int32_t x = kGridX + kPitchX * (i % 6) + EXCHANGE_PAGE_STEP * p - slide;
            const std::int32_t y = kGridY + kPitchY * (i / 6);
            // An egg gets neither a level nor an item mark here, and Names gives it no gender
            // sign, but its icon and nickname are drawn.
            if (LabLib_IsEgg(&m) == 0) {
                DrawImage(v.images[1], x + 5, y + 30);
                // Species 252 shows images[2] twice where other species have their level digits.
                if (m.species == 252) {
                    DrawImage(v.images[2], x + 14, y + 30);
                    DrawImage(v.images[2], x + 23, y + 30);
                } else {
                    Digits(x + 14, y + 30, m.level);
                }
            }
            // The icon set may be absent; the other marks are still drawn then.
            if (icons != nullptr) Image_DrawAligned40(x + 41, y + 4, icons + i * EXCHANGE_ICON_BYTES, 1, 0);
            if (LabLib_IsEgg(&m) == 0 && m.heldItem != 0) {
                Game::Put(kEnvColour, Game::Rgba(255, 170, 0, 255));
                DrawImage(v.images[0], x + 23, y + 10);
            }
        }
    }
}

void Names(ExchangeBoxView& v, std::int32_t pages, std::int32_t slide) {
    const ExchangeSide& s = gExchangeSides[v.side];
    // While input is off, the pulse is set back to the same frame before each read, so the colour
    // derived from it stands still.
    if (v.inputOn == 0) LabLib_TweenSetFrame(&v.cursorPulse, v.cursorPulse.delay + v.cursorPulse.duration);
    std::uint8_t rgb[3];
    LabLib_BlendColor(rgb, static_cast<std::uint8_t>(LabLib_TweenValue(&v.cursorPulse)));
    Game::Put(kPrimColour, Game::Rgba(rgb[0], rgb[1], rgb[2], 255));
    Text_Begin();
    Text_SetFont(4, 1);
    TextState* state = Text_GetState();
    for (std::int32_t p = 0; p < pages && state != nullptr; ++p) {
        const ExchangeBox& box = s.boxes[PageSlot(v, p)];
        for (std::int32_t i = 0; i < box.count && i < EXCHANGE_BOX_CAPACITY; ++i) {
            const MonRecord& m = box.mons[i];
            const std::int32_t x = kGridX + kPitchX * (i % 6) + EXCHANGE_PAGE_STEP * p - slide;
            const std::int32_t y = kGridY + kPitchY * (i / 6);
            // Skips names too far off the screen while paging. Only cells with x from -105 to 634
            // go on to the text calls.
            if (x + 105 < 0 || x + 105 > 739) continue;
            LabLib_SetCombineMode(&v.combineCache, LabLib_IsFirstGenCompatible(&m) != 0 ? 0 : 1);
            Text_DrawString(state, x + 5, y + 45, reinterpret_cast<const char*>(m.nickname), 1);
            if (LabLib_IsEgg(&m) == 0 && m.species != 252) {
                // Zero or a negative result means no sign. Positive results map to messages from
                // index 0, so 1 reads message 0 of group 38.
                const std::int32_t gender = Species_GetGender(m.species, m.dvWord);
                if (gender > 0) {
                    if (const char* sign = Message_Get(38, gender - 1)) Text_DrawString(state, x + 6, y + 10, sign, 1);
                }
            }
        }
    }
    Text_End();
}

} // namespace

extern "C" {

void Exchange_BoxViewDraw(void) {
    ExchangeBoxView* v = gExchangeBoxView;
    if (v == nullptr) return;
    // The paging offset alone decides whether a slide is under way. At zero only one page is
    // drawn, and the box name and cursor appear.
    const std::int32_t slide = v->paging.offset;
    const bool sliding = slide != 0;
    const std::int32_t pages = sliding ? 2 : 1;
    if (v->boxStatic != 0) {
        Game::Put(kEnvColour, Game::Rgba(230, 255, 240, 255));
        if (const ImageRecord* strip = gLabImages.windowBackground) {
            if (Image_LoadTexture(strip) != 0) Gfx_DrawTexRect(56, 78, 527, 34, 0, 0, 1024, 1024, 0);
        }
    }
    const std::int32_t port = gExchangeSides[v->side].port;
    // The header of side 1 uses the same layout as that of side 0, moved 273 pixels to the right.
    if (v->headerStatic != 0) LabLib_DrawGameIcon(Cartlink_GetGameId(port), 273 * v->side + 62, 42, 0, 0);
    Grid(*v, pages, slide);
    // The tabs and frames lie above the grid window, which starts at 112, so the clip left by Grid
    // has to be opened first.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    BoxList(*v, sliding);
    DrawImage(v->images[3], v->badgeX, 87);
    if (v->boxStatic != 0) {
        LabLib_DrawFrame(v->rightFrameX, 82, v->rightFrameWidth, 26, 3);
        LabLib_DrawFrame(92, 82, v->leftFrameWidth, 26, 3);
        DrawImage(gExchangeImages[3], 64, 83);
        DrawImage(gExchangeImages[4], v->rightArrowX, 83);
    }
    for (std::int32_t i = 0; i < v->boxes; ++i) {
        const bool empty = gExchangeSides[v->side].boxes[i + 1].count == 0;
        Game::Put(kPrimColour, empty ? Game::Rgba(160, 160, 160, 255) : Game::Rgba(255, 255, 255, 255));
        const std::int32_t n = i + 1;
        const std::int32_t width = n >= 10 ? 2 * kDigit : kDigit;
        // Keeps one- and two-digit numbers centred on the same point of their tab: half the width,
        // 4 or 8 pixels, is taken off the middle. Box 10 (i = 9) therefore starts at firstNumberX
        // + 4 + 216 - 8.
        Digits(v->firstNumberX + 4 + 24 * i - width / 2, 88, n);
    }
    // Clips to the grid window again, so that frames, icons and names of a sliding page are cut at
    // its edge.
    Gfx_SetScissor(&gDlCursor, 56, 112, 527, 335);
    for (std::int32_t p = 0; p < pages; ++p) LabLib_DrawFrame(56 + EXCHANGE_PAGE_STEP * p - slide, 112, 527, 335, 3);
    Cells(*v, pages, slide);
    Names(*v, pages, slide);
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    Text_Begin();
    if (TextState* state = Text_GetState()) {
        if (!sliding) {
            Text_SetFont(8, 0);
            Text_DrawAligned(v->nameX, 87, 1, gExchangeSides[v->side].boxes[v->list[v->position]].name);
        }
        // The port indexes gExchangePorts directly, so anything outside 0 to 3 has to be turned
        // away here.
        if (v->headerStatic != 0 && port >= 0 && port < 4) {
            const ExchangePortInfo& info = gExchangePorts[port];
            char line[48];
            const char* label = Message_Get(13, 9);
            std::snprintf(line, sizeof line, "%s %05d", label != nullptr ? label : "", info.trainerId);
            Text_SetFont(8, 0);
            Text_DrawString(state, 273 * v->side + 190, 47, line, 1);
            Text_DrawString(state, 273 * v->side + 88, 43, info.trainerName, 1);
        }
    }
    Text_End();
    if (!sliding) {
        // The cursor box is left out during a slide, because it is placed by column and row with
        // no slide offset. Its first argument is 1 only when the view has a box and that box's
        // updateOn is set.
        LabLib_DrawHighlightBox(v->box != nullptr && v->box->updateOn != 0 ? 1 : 0, kGridX + kPitchX * v->column,
                                kGridY + kPitchY * v->row, 86, 65, 0, 0);
    }
}

} // extern "C"
