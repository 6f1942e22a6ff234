// The event selection's frame: a full repaint while the redraw list's "FULL" entry has frames, else
// only the caption strips and the boxes of the panels on screen; the tiled background, each panel's
// frame and content, the cursor highlight, the pass sign and the failure text.

#include "game/fragments/event_select/EventSelect.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/GameMath.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Message lookups in this file go through this one group, so the bare ids passed to Message and
// Expanded mean nothing outside it.
constexpr std::int32_t kGroup = 27;
constexpr std::uint32_t kModeFill = 0x0F0A4000u;
constexpr std::uint32_t kModeBlend = 0x00504240u;
// Chosen by ImageAt for full opacity; an alpha below 255 takes kModeBlend instead.
constexpr std::uint32_t kModeImage = 0x0F0A7008u;
constexpr std::int32_t kLeft = 0, kCentre = 1, kRight = 2;
constexpr std::uint8_t kYellow[3] = {255, 255, 0};
constexpr std::uint8_t kGrey[3] = {100, 100, 100};
constexpr std::uint8_t kWhite[3] = {255, 255, 255};

EventSelectScreen& S() { return gEventSelect; }

// Gives null for a missing image and also for one with no width or height, so callers have one
// test to make and skip that piece of the drawing.
const ImageRecord* Loaded(std::int32_t group, std::int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    return image != nullptr && image->width > 0 && image->height > 0 ? image : nullptr;
}

// The setup list runs first and the mode is written last, so the mode given here is the one in
// force for the drawing that follows. The sync between them lets earlier drawing finish before the
// mode changes.
void Mode(std::uint32_t mode) {
    Gfx_CallList(g2dSetupList);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kRenderMode, mode);
}

// The alpha is cut to one byte, so callers have to keep it within 0 to 255.
void Prim(const std::uint8_t* rgb, std::int32_t a) {
    Game::Put(0xFA000000u, Game::Rgba(rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(a)));
}

// Both corners are inclusive, hence the + 1: columns -2 to 10 are clamped to 0 to 10 and give a
// width of 11. A rectangle wholly off screen does not become empty but shrinks to the edge:
// columns 700 to 800 become 639 to 639, one pixel wide.
void Scissor(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    x0 = std::clamp(x0, 0, 639);
    x1 = std::clamp(x1, 0, 639);
    y0 = std::clamp(y0, 0, 479);
    y1 = std::clamp(y1, 0, 479);
    Gfx_SetScissor(&gDlCursor, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The tinted picture's 128 rows in bands of 32, tiling the screen downwards.
void Background() {
    const ImageRecord* image = Loaded(338, 0);
    if (image == nullptr) return;
    Mode(kModeFill);
    const std::uint8_t tint[3] = {200, 190, 160};
    Prim(tint, 255);
    // Each band is loaded once and drawn at all its heights before the next one replaces it, so
    // four loads cover the screen.
    for (std::int32_t band = 0; band < 4; ++band) {
        Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0,
                            32 * band, image->width - 1, 32 * band + 31, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        // Band 0 lands on rows 0, 128, 256 and 384. Band 3 lands on 96, 224 and 352; a fourth copy
        // would start at 480, below the last row, so it is left out.
        for (std::int32_t copy = 0; copy < (band < 3 ? 4 : 3); ++copy) {
            // The texture start has 5 fraction bits and the steps have 10. A picture 320 wide
            // gives a step of 512, half a texel for each screen pixel, which stretches it over the
            // 640 columns; rows stay one to one.
            Gfx_DrawTexRect(0, 32 * band + 128 * copy, 640, 32, 0, (32 * band) << 5, (image->width << 10) / 640, 1 << 10, 0);
        }
    }
}

void Text(std::int32_t font, const std::uint8_t* rgb, std::int32_t a, std::int32_t x, std::int32_t y,
          std::int32_t align, const char* text) {
    // Null text draws nothing, so Message can hand over the result of its lookup untested.
    if (text == nullptr) return;
    Text_Begin();
    Text_SetFont(font, 0);
    Text_SetColor(rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(a));
    Text_DrawAligned(x, y, align, text);
    Text_End();
}

void Message(std::int32_t font, const std::uint8_t* rgb, std::int32_t a, std::int32_t x, std::int32_t y,
             std::int32_t align, std::int32_t id) {
    Text(font, rgb, a, x, y, align, Message_Get(kGroup, id));
}

// The result lives in one static buffer that the next call overwrites, so it has to be drawn
// before another message is expanded. Arguments set with Message_SetArgNumber or
// Message_SetArgString must be in place before the call.
const char* Expanded(std::int32_t id) {
    static char buffer[256];
    return Message_Expand(buffer, sizeof buffer, kGroup, id);
}

void ImageAt(std::int32_t group, std::int32_t index, std::int32_t x, std::int32_t y, const std::uint8_t* rgb,
             std::int32_t a, std::uint32_t flags = 0) {
    const ImageRecord* image = Loaded(group, index);
    if (image == nullptr) return;
    Mode(a < 255 ? kModeBlend : kModeImage);
    Prim(rgb, a);
    Image_Draw(x, y, image, 0, flags);
}

// The top 12 bits of the phase index the table, 0 to 4095, so a phase that wraps at 16 bits runs
// on smoothly into the next cycle.
std::int32_t Sine(std::uint16_t phase) { return static_cast<std::int32_t>(phase >> 4); }

// Moves the sine from -1..1 to 0..1 before scaling, so the result swings between base and base +
// scale: 100 and 50 give 50 to 150. Results used as alpha need base + scale to be at most 255.
std::int32_t Pulse(std::uint16_t phase, float scale, float base) {
    const float s = gSineTable[Sine(phase)] * 0.5f + 0.5f;
    return static_cast<std::int32_t>(std::lround(s * scale + base));
}

// Drawing also advances the icon animation kept in the panel, so a second call with animate set in
// the same frame would speed the icon up.
void DrawCell(EventPanel& p, std::int32_t x, std::int32_t y, bool animate) {
    const EventSelectData& d = gEventSelectData;
    const std::int32_t i = std::clamp<std::int32_t>(p.index, 0, EVENT_EVENTS - 1);
    const std::int32_t frames = std::clamp<std::int32_t>(d.iconFrameCounts[i], 0, EVENT_ICON_FRAMES);
    // The counter moves only while animating, and each third count steps the icon. The test for
    // frames comes before it and also guards the remainder below against division by zero.
    if (animate && frames > 0 && ++p.data.cell.iconCounter % 3 == 0) {
        p.data.cell.iconFrame = static_cast<std::int16_t>((p.data.cell.iconFrame + 1) % frames);
    }
    // The remainder is taken again here because the stored frame is used even when this call did
    // not step it.
    if (frames > 0) ImageAt(79, d.iconFrames[i][p.data.cell.iconFrame % frames], x + 6, y + 14, kWhite, 255);
    // A negative title id means the event has no title.
    if (d.eventTitles[i] >= 0) Message(4, kWhite, 255, x + 68, y + 6, kCentre, d.eventTitles[i]);
    std::int32_t lineY = y + 77;
    for (const std::uint16_t line : d.eventLines[i]) {
        // An entry with the top bit set is skipped without moving lineY, so later lines close the
        // gap: with the second of three unused, the others sit at y + 77 and y + 100.
        if ((line & 0x8000u) != 0) continue;
        Message(8, kWhite, 255, x + 68, lineY, kCentre, line);
        lineY += 23;
    }
}

void DrawOptionsBody(std::int32_t x, std::int32_t y) {
    const EventSelectScreen& s = S();
    const EventRecord* r = s.request;
    if (r == nullptr) return;
    const std::uint8_t on[3] = {50, 100, 255};
    if (const ImageRecord* box = Loaded(342, 0)) {
        for (std::int32_t i = 0; i < 3; ++i) {
            Mode(kModeImage);
            // The first box is the switch for the time limits and stays lit. The other two hold
            // the limits themselves and turn grey while the switch is off.
            Prim(i == 0 || r->timeLimitsOn != 0 ? on : kGrey, 255);
            Image_DrawFrame(x + 292, y + 11 + 36 * i, 120, 32, box);
        }
    }
    // A swing of up to two pixels. It is subtracted for the left arrow and added for the right
    // one, so both move outwards together.
    const std::int32_t a = static_cast<std::int32_t>(std::lround(2.0f * gSineTable[Sine(s.arrowPhase)]));
    const std::uint8_t arrow[3] = {255, 150, 50};
    const std::int32_t row = s.optionRow;
    if ((row == 1 || row == 2) && s.rowEnabled[row] != 0) {
        const std::int32_t ry = y + 15 + 36 * row - 1;
        const std::int32_t value = row == 1 ? r->battleMinutes : r->commandSeconds;
        // An arrow is shown only if the value can still go that way. These bounds have to match
        // the ones EventSelect_OptionsInput gives to Step: 5 to 90 for minutes, 10 to 90 for
        // seconds.
        if (value > (row == 1 ? 5 : 10)) ImageAt(246, 0, x + 274 - a, ry, arrow, 255);
        if (value < 90) ImageAt(246, 0, x + 414 + a, ry, arrow, 255, IMAGE_MIRROR);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        // The selected row's yellow wins over the grey of a disabled row.
        const std::uint8_t* colour = i == row ? kYellow : (s.rowEnabled[i] != 0 ? kWhite : kGrey);
        const std::int32_t ry = y + 15 + 36 * i;
        Message(16, colour, 255, x + 50, ry, kLeft, gEventSelectData.optionLabels[i]);
        if (i == 0) {
            Message(16, colour, 255, x + 351, ry, kCentre, r->timeLimitsOn != 0 ? 29 : 28);
        } else if (i == 1) {
            Message_SetArgNumber(2, r->battleMinutes);
            // Minutes change in steps of 5, so the two texts alternate: 25 uses message 31 and 30
            // uses message 32.
            Text(16, colour, 255, x + 351, ry, kCentre, Expanded(r->battleMinutes % 10 != 0 ? 31 : 32));
        } else if (i == 2) {
            Message_SetArgNumber(2, r->commandSeconds);
            Text(16, colour, 255, x + 351, ry, kCentre, Expanded(33));
        }
    }
}

void Line(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::uint8_t* rgb) {
    Gfx_FillRectRgb(x, y, w, h, rgb[0], rgb[1], rgb[2]);
}

// The offsets place the whole group within the caller's panel, since the party and error panels
// hold it at different spots. The pieces overlap, so their order matters: the backing, then the
// shadow, then the picture.
void DrawTrainer(std::int32_t side, std::int32_t x, std::int32_t y, std::int32_t frameDx, std::int32_t frameDy) {
    const std::uint8_t frame[3] = {255, 255, 80};
    const std::uint8_t black[3] = {0, 0, 0};
    const std::int32_t picture = gEventSelectData.trainerPictures[side];
    ImageAt(261, 0, x + frameDx, y + frameDy, frame, 255);
    // The same picture in translucent black, three pixels right of and four below the white one,
    // serves as its shadow.
    ImageAt(262, picture, x + frameDx + 16, y + frameDy, black, 120);
    ImageAt(262, picture, x + frameDx + 13, y + frameDy - 4, kWhite, 255);
}

// Draws what EventSelect_ShowPartyCheck stored in the panel: the members, their check flags and
// the result of the level sum. The flags decide which parts pulse, and the notice about the sum
// goes on top at the end.
void DrawParty(const EventPanel& p, std::int32_t x, std::int32_t y) {
    const EventSelectScreen& s = S();
    const std::int32_t pulse = Pulse(s.pulsePhases[0], 255.0f, 0.0f);
    const std::int32_t fillAlpha = Pulse(s.pulsePhases[1], 100.0f, 50.0f);
    const std::int32_t textAlpha = Pulse(s.pulsePhases[1], 205.0f, 50.0f);
    const std::uint8_t black[3] = {0, 0, 0};
    // The dividers stand 128 pixels apart, the same pitch as the member columns below. Each is a
    // black line with a white one right beside it, which gives an engraved look.
    for (const std::int32_t dx : {125, 253, 381}) {
        Line(x + dx, y + 7, 1, 88, black);
        Line(x + dx + 1, y + 7, 1, 88, kWhite);
    }
    Line(x + 127, y + 50, 377, 1, black);
    Line(x + 127, y + 51, 377, 1, kWhite);
    DrawTrainer(p.index, x, y, 25, 14);
    const std::uint8_t* normal = gEventSelectData.textColour;
    const std::uint8_t* warning = gEventSelectData.warningColour;
    const bool models = p.models != nullptr;
    for (std::int32_t i = 0; i < p.data.party.memberCount && p.members != nullptr; ++i) {
        const MonRecord& m = p.members[i];
        // Three members to a row: member 4 gets k = 1 and row = 1, so its picture is at x + 259, y
        // + 55.
        const std::int32_t k = i % 3, row = i / 3;
        const std::int16_t bits = p.data.party.memberFlags[i];
        // Bit 1 or bit 4 makes the picture, name and gender sign pulse. Bit 2 recolours just the
        // level, and bit 8 makes the held item icon pulse.
        const bool flagged = (bits & 5) != 0;
        const std::int32_t mx = x + 131 + 128 * k, my = y + 7 + 48 * row;
        // If the list exists but this member's entry is null, neither branch draws a picture.
        if (models && p.models[i] != nullptr) {
            Mode(flagged ? kModeBlend : kModeImage);
            Prim(kWhite, flagged ? pulse : 255);
            Image_DrawAligned40(mx, my, p.models[i], 0, 0);
        } else if (!models) {
            ImageAt(80, 0, mx, my, kWhite, flagged ? pulse : 255);
        }
        // Flag 1 of a member hides its item here and its level and gender below; the name is still
        // drawn.
        if ((m.heldItem != 0 || !models) && (m.flags & 1) == 0) {
            const std::uint8_t effective[3] = {255, 170, 0};
            const std::uint8_t plain[3] = {130, 130, 130};
            ImageAt(154, 0, x + 232 + 128 * k, y + 29 + 48 * row,
                    UiLib_IsHeldItemEffective(m.heldItem, m.species) != 0 ? effective : plain,
                    (bits & 8) != 0 ? pulse : 255);
        }
        // One byte longer than the record's field and cleared first, so a nickname that fills the
        // whole field still ends in a zero.
        char nickname[sizeof m.nickname + 1] = {};
        std::copy(std::begin(m.nickname), std::end(m.nickname), nickname);
        Text(4, flagged ? warning : normal, flagged ? pulse : normal[3], x + 172 + 128 * k, y + 9 + 48 * row, kLeft,
             nickname);
        if ((m.flags & 1) == 0) {
            Message_SetArgNumber(3, m.level);
            Text(4, (bits & 2) != 0 ? warning : normal, (bits & 2) != 0 ? warning[3] : normal[3], x + 172 + 128 * k,
                 y + 29 + 48 * row, kLeft, Expanded(42));
            const std::int32_t gender = models ? Species_GetGender(m.species, m.dvWord) : 0;
            if (gender == 1 || gender == 2) {
                // Gender 1 gives message 43 and gender 2 gives message 44.
                Message(4, flagged ? warning : normal, flagged ? pulse : normal[3], x + 155 + 128 * k,
                        y + 29 + 48 * row, kLeft, 42 + gender);
            }
        }
    }
    Message_SetArgString(21, p.name != nullptr ? p.name : "");
    Text(8, normal, normal[3], x + 64, y + 53, kCentre, Expanded(40));
    char id[8];
    // The id is stored as a signed 16-bit value, so the cast brings back its unsigned form: -1
    // prints as 65535. That is also the largest value, so five digits and the final zero fit the
    // buffer.
    std::snprintf(id, sizeof id, "%05d", static_cast<std::uint16_t>(p.data.party.trainerId));
    Message_SetArgString(22, id);
    Text(4, normal, normal[3], x + 64, y + 77, kCentre, Expanded(41));
    const BattleRules* rules = EventSelect_CellRules(s.cursor);
    // The cap comes from the rules of the cell under the cursor, so without rules there is no
    // number to show and the notice is left out.
    if (p.data.party.levelSumFailed != 0 && rules != nullptr) {
        Gfx_CallList(gEventSelectData.fillList);
        // Starts at the first divider, so the pulsing red covers the members and leaves the
        // trainer's column readable.
        Gfx_FillRectRgba(x + 125, y + 3, 383, 96, 255, 0, 50, static_cast<std::uint8_t>(fillAlpha));
        Message_SetArgNumber(3, rules->levelSumCap);
        // Text opens and closes its own Begin and End pair, so the line height is set in a
        // separate pair ahead of it.
        Text_Begin();
        Text_SetLineHeight(32);
        Text_End();
        Text(16, kYellow, textAlpha, x + 316, y + 23, kCentre, Expanded(56));
    }
}

void DrawError(const EventPanel& p, std::int32_t x, std::int32_t y) {
    const std::uint8_t warning[3] = {255, 0, 50};
    // Indexed by a side's status. Entry 0 is a filler, because status 0 is skipped before the
    // lookup.
    constexpr std::int32_t kTexts[6] = {0, 51, 50, 54, 52, 53};
    for (std::int32_t side = 0; side < 2; ++side) {
        const std::int32_t row = y + (side == 0 ? 12 : 80);
        DrawTrainer(side, x, row, 8, 20);
        const std::int32_t status = p.data.error.status[side];
        // A side whose status is outside 1 to 5 shows its trainer with no warning or text.
        // MarkErrors relies on this when it writes 0 for a side it does not want to report.
        if (status <= 0 || status > 5) continue;
        ImageAt(71, 0, x + 13, row, warning, 140);
        Text_Begin();
        Text_SetLineHeight(30);
        Text_End();
        Message(16, kWhite, 255, x + 106, row, kLeft, kTexts[status]);
    }
}

// The region's frames after one frame: counted down when positive.
bool CountDown(RedrawRegion& r) {
    // Returns whether frames remain after the count, so a count of 2 gives one repaint and a count
    // of 1 gives none. A negative count is left alone and goes on asking for repaints until
    // someone replaces it.
    if (r.frames > 0) --r.frames;
    return r.frames != 0;
}

// Draws the whole tiled background through a narrow scissor, so the tiles line up with the rest of
// the screen. The scissor stays narrowed afterwards; callers either draw inside it or reset it.
void RepaintRegion(const RedrawRegion& r) {
    Scissor(r.x0, r.y0, r.x1, r.y1);
    Background();
}

// Draws the pass sign or the failure text at the given alpha. On a partial frame the background
// under it is put back first, or the translucent frames would pile up on one another.
void FadingSign(std::uint8_t alpha, bool partial, bool sign) {
    if (alpha == 0) return;
    if (sign) {
        const ImageRecord* image = Loaded(333, 0);
        if (image == nullptr) return;
        const std::int32_t x = 328 - image->width / 2, y = 199 - image->height / 2;
        // The initialiser takes the left and right columns first, then the bottom row before the
        // top one.
        if (partial) RepaintRegion({0, 1, static_cast<std::int16_t>(x), static_cast<std::int16_t>(x + image->width),
                                    static_cast<std::int16_t>(y + image->height), static_cast<std::int16_t>(y)});
        Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
        const std::uint8_t tint[3] = {255, 255, 50};
        ImageAt(333, 0, x, y, tint, alpha);
        return;
    }
    const char* text = Message_Get(kGroup, 55);
    if (text == nullptr) return;
    // The text is centred, so half its measured width on each side of column 320 gives the columns
    // to restore.
    const std::int32_t w = Text_Measure(16, 0, text);
    if (partial) RepaintRegion({0, 1, static_cast<std::int16_t>(320 - w / 2), static_cast<std::int16_t>(320 + w / 2),
                                226, 202});
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    Text(16, kWhite, alpha, 320, 202, kCentre, text);
}

} // namespace

extern "C" {

void EventPanel_DrawFrame(const EventPanel* panel) {
    const EventPanel& p = *panel;
    const std::int32_t x = p.pos.x + p.offset.x, y = p.pos.y + p.offset.y;
    const std::uint8_t* colour = p.colour;
    // Pure black stands for no colour of its own. The panel is then bright only if it is both
    // enabled and available, and dim if either flag is missing.
    if (colour[0] == 0 && colour[1] == 0 && colour[2] == 0) {
        const bool bright = (p.flags & (EVENT_PANEL_ENABLED | EVENT_PANEL_AVAILABLE)) ==
                            (EVENT_PANEL_ENABLED | EVENT_PANEL_AVAILABLE);
        colour = bright ? gEventSelectData.brightColour : gEventSelectData.dimColour;
    }
    // The width test also protects the division for the step below.
    if (const ImageRecord* fill = Loaded(65, 0); fill != nullptr && p.width > 0 && p.height > 0) {
        Mode(kModeFill);
        Prim(colour, 255);
        if (Image_LoadTexture(fill) != 0) {
            // Stretches the fill's width across the panel: a 32 pixel image on a panel 128 wide
            // gives 256, a quarter texel for each pixel.
            const std::int32_t step = static_cast<std::int32_t>(std::lround(1024.0 * fill->width / p.width));
            Gfx_DrawTexRect(x, y, p.width, p.height, 0, 0, step, 1 << 10, 0);
        }
    }
    const ImageRecord* border = Loaded(66, 0);
    if (border == nullptr || Image_LoadTexture(border) == 0) return;
    Mode(kModeBlend);
    Prim(kWhite, 255);
    constexpr std::int32_t kOne = 1 << 10;
    // The border image holds 8-row tiles one below another, and tile selects the starting row:
    // tile 2 starts at row 16, which is 512 with 5 fraction bits. A step of 0 repeats one texel
    // along that direction, which is how the edges stretch to any length.
    const auto piece = [](std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h, std::int32_t tile,
                          std::int32_t dsdx, std::int32_t dtdy) {
        Gfx_DrawTexRect(px, py, w, h, 0, (8 * tile) << 5, dsdx, dtdy, 0);
    };
    const std::int32_t w = p.width, h = p.height;
    piece(x, y, 8, 8, 0, kOne, kOne);
    // Right and bottom pieces start 4 pixels inside the panel and are 8 wide, so they hang over by
    // 4. With a width of 100 the top row is a corner at 0 to 7, the edge at 8 to 95 and a corner
    // at 96 to 103.
    piece(x + w - 4, y, 8, 8, 1, kOne, kOne);
    piece(x + 8, y, w - 12, 8, 1, 0, kOne);
    piece(x, y + h - 4, 8, 8, 2, kOne, kOne);
    piece(x, y + 8, 8, h - 12, 2, kOne, 0);
    piece(x + w - 4, y + h - 4, 8, 8, 3, kOne, kOne);
    piece(x + 8, y + h - 4, w - 12, 8, 3, 0, kOne);
    piece(x + w - 4, y + 8, 8, h - 12, 3, kOne, 0);
}

// Positions are relative to the panel's current place, offset included, so content travels with a
// moving panel. Only the cell kind makes use of animate.
void EventPanel_DrawContent(EventPanel* panel, int32_t animate) {
    EventPanel& p = *panel;
    const EventSelectScreen& s = S();
    const EventSelectData& d = gEventSelectData;
    const std::int32_t x = p.pos.x + p.offset.x, y = p.pos.y + p.offset.y;
    switch (p.kind) {
    case EVENT_PANEL_CELL:
        DrawCell(p, x, y, animate != 0);
        break;
    case EVENT_PANEL_OPTIONS_CELL:
        // Here the first entry with the top bit set ends the list, whereas DrawCell steps over
        // such entries and goes on.
        for (std::int32_t i = 0; i < EVENT_OPTIONS_TEXTS && (d.optionsCellTexts[i] & 0x8000u) == 0; ++i) {
            Message(8, kWhite, 255, x + 49, y + 9 + 24 * i, kCentre, d.optionsCellTexts[i]);
        }
        break;
    case EVENT_PANEL_MESSAGE: {
        const auto& m = p.data.message;
        Text_Begin();
        Text_SetLineHeight(25);
        Text_End();
        const std::int32_t shown = std::clamp<std::int32_t>(m.shownEvent, 0, EVENT_CELLS - 1);
        const std::int32_t current = std::clamp<std::int32_t>(m.currentEvent, 0, EVENT_CELLS - 1);
        // A cross-fade: the old text's alpha and the new one's add up to 255, so one appears as
        // fast as the other goes.
        Message(8, kWhite, 255 - m.fadeAlpha, x + 15, y + 9, kLeft, d.cellMessages[shown]);
        if (m.fading != 0) Message(8, kWhite, m.fadeAlpha, x + 15, y + 9, kLeft, d.cellMessages[current]);
        if ((s.flags & EVENT_FLAG_VIEWABLE) != 0) Message(4, kWhite, 255, x + 471, y + 59, kRight, 22);
        break;
    }
    case EVENT_PANEL_OPTIONS_TITLE:
        Message(16, kWhite, 255, x + 227, y + 9, kCentre, 23);
        break;
    case EVENT_PANEL_OPTIONS_BODY:
        DrawOptionsBody(x, y);
        break;
    case EVENT_PANEL_LEVELS:
        for (std::int32_t i = 0; i < 4; ++i) {
            Message(8, i == s.levelClass ? kYellow : kWhite, 255, x + 9, y + 11 + 26 * i, kLeft, 34 + i);
        }
        break;
    case EVENT_PANEL_REGISTERED:
        for (std::int32_t i = 0; i < 7; ++i) Line(x + 9, y + 33 + 26 * i, p.width - 22, 1, kGrey);
        for (std::int32_t i = 0; i < EVENT_REGISTERED_MAX; ++i) {
            // The index is 0 for an empty list too, so the count is tested to keep an empty first
            // row from being highlighted.
            const bool current = i == s.registeredIndex && s.registeredCount > 0;
            Text(8, current ? kYellow : kWhite, 255, x + 9, y + 11 + 26 * i, kLeft, s.registeredNames[i]);
        }
        break;
    case EVENT_PANEL_PARTY:
        DrawParty(p, x, y);
        break;
    case EVENT_PANEL_BUTTON:
        if (s.buttonVisible[std::clamp<std::int32_t>(p.index, 0, 2)] != 0) {
            Message(16, kWhite, 255, x + 78, y + 13, kCentre, 45 + p.index);
        }
        break;
    case EVENT_PANEL_ERROR:
        DrawError(p, x, y);
        break;
    default:
        break;
    }
}

// Paints in layers: background, captions, panels in pool order, cursor highlight, then the signs.
// On a partial frame just the areas about to be redrawn get their background back, and the rest of
// the screen keeps what earlier frames left there.
void EventSelect_Draw(void) {
    EventPanelSystem& g = gEventPanels;
    EventSelectScreen& s = S();
    // Entry 0 is read as the full-screen region right below, so an empty list cannot be drawn
    // from.
    if (g.active == 0 || g.regionCount == 0) return;
    RedrawRegion& full = g.regions[0];
    const bool fullFrame = CountDown(full);
    if (fullFrame) {
        RepaintRegion(full);
    } else {
        for (std::int32_t slot = 0; slot < 2; ++slot) {
            const std::int32_t w = CaptionLib_GetWidth(slot);
            if (w <= 0) continue;
            std::int16_t at[2] = {};
            CaptionLib_GetPosition(slot, at);
            // A mirrored caption's position is its right end, so its width is taken off to find
            // the left column.
            const std::int32_t x = CaptionLib_IsMirrored(slot) != 0 ? at[0] - w : at[0];
            const std::int32_t y = at[1] - 10;
            // The strip runs from 10 rows above the caption's position to 17 below it, 28 rows in
            // all.
            RepaintRegion({0, 1, static_cast<std::int16_t>(x), static_cast<std::int16_t>(x + w - 1),
                           static_cast<std::int16_t>(y + 27), static_cast<std::int16_t>(y)});
        }
        // The strips narrowed the scissor, and the captions are drawn next.
        Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    }
    CaptionLib_Draw();
    for (EventPanel& p : g.pool) {
        if (p.kind == 0 || p.state == EVENT_AWAY) continue;
        // A hidden button is skipped before its region is touched, so neither its box nor its
        // background is painted.
        if (p.kind == EVENT_PANEL_BUTTON && s.buttonVisible[std::clamp<std::int32_t>(p.index, 0, 2)] == 0) continue;
        if (p.region >= 0 && p.region < g.regionCount) {
            RedrawRegion& r = g.regions[p.region];
            if (fullFrame) {
                // The count of 1 drops to 0 in CountDown, so the panel's own background is not
                // painted again after the full repaint.
                r.frames = 1;
            } else {
                const std::int32_t x = p.pos.x + p.offset.x, y = p.pos.y + p.offset.y;
                // A negative count makes CountDown ask for a repaint each time. The box follows
                // the panel's current position, with enough margin on the right and bottom for the
                // 4 pixels of overhanging border.
                r.frames = -1;
                r.x0 = static_cast<std::int16_t>(x - 2);
                r.y0 = static_cast<std::int16_t>(y - 2);
                r.x1 = static_cast<std::int16_t>(x + p.width + 5);
                r.y1 = static_cast<std::int16_t>(y + p.height + 5);
            }
            if (CountDown(r)) RepaintRegion(r);
        }
        EventPanel_DrawFrame(&p);
        // Only the icon under the cursor moves, and it stops once the screen is heading for the
        // viewer.
        const bool animate = p.kind == EVENT_PANEL_CELL && p.index == s.cursor && (s.flags & EVENT_FLAG_TO_VIEWER) == 0 &&
                             s.resultValue < EVENT_RESULT_VIEWER;
        EventPanel_DrawContent(&p, animate ? 1 : 0);
    }
    // The last panel may have left the scissor at its own box, which would clip the highlight.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    const EventPanel* lit = nullptr;
    if (s.state == EVENT_STATE_PARTY_CHECK) lit = EventPanel_Find(EVENT_PANEL_BUTTON, s.buttonCursor);
    // The cursor is checked against the cell count before it indexes the array.
    if (s.state == EVENT_STATE_GRID && s.cursor >= 0 && s.cursor < EVENT_CELLS) lit = g.cells[s.cursor];
    if (lit != nullptr) UiHighlight_DrawDefault(lit->pos.x + lit->offset.x, lit->pos.y + lit->offset.y, lit->width, lit->height);
    FadingSign(s.signAlpha, !fullFrame, true);
    FadingSign(s.failAlpha, !fullFrame, false);
}

} // extern "C"
