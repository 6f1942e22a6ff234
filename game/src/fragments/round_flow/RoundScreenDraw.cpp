// The round screen's drawing: the screen walks its 20 slots once per pass, and each pass draws one
// kind of element for every shown panel of its types, so that all frames lie over all fills and all
// texts over all pictures whatever the slot order. A pass emits its set-up (list, other mode and
// shared texture) once, with its first panel. Then the flying emblem and the two centred overlays.

#include "game/fragments/round_flow/RoundScreen.h"

#include "game/core/BattleMode.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Emits the display-list commands for one frame of the round screen through gDlCursor, reading the
// panels, flight and overlay values from gRoundScreen. RoundScreen_Draw fixes the painting order:
// its passes go through Pass, which filters panels by a type mask and hands them to an element
// function, and that function emits set-up, colours and rectangles. Elements find their positions
// by adding layout offsets to X and Y of the panel, so a moving panel carries its contents along.
// The tables defined first are only storage here, indexed by side, slot or state. Some state
// outlives a call and has to be managed: the scissor that shutters and name plates narrow, the
// blink counter, and the line buffer that expanded messages share.
DisplayCommand gRoundSetup2dList[ROUND_SETUP2D_COMMANDS] = {{0xDF000000u, 0}};
// Indexed by panel kind (1 for a result team, 0 otherwise), side and large layout, in that order;
// Side is the one place that picks an entry.
RoundSideLayout gRoundSideLayout[2][2][2];
RoundRgb gRoundFaceColours[2];
RoundRgb gRoundPlateColour;
// The row is the low bit of the panel index and the column is the slot from 0 to 3.
// gRoundLabelColours is laid out the same way.
RoundRgb gRoundSlotColours[2][4];
RoundRgb gRoundHpBarColours[3];
// The first index is 0 for the winning side and 1 for the losing one; the second is 0 for the
// environment colour and 1 for the primitive colour.
RoundRgb gRoundWinColours[2][2];
// Two pairs of end points: entries 0 and 1 for the environment colour, 2 and 3 for the primitive
// colour. DrawSparkles moves along both pairs with the same glowA.
RoundRgb gRoundSparkleColours[4];
RoundRgb gRoundLabelColours[2][4];
int16_t gRoundEmblemImages[ROUND_COLOUR_ROWS];
int16_t gRoundPromptTexts[2];
RoundRgb gRoundFlightColour;
// One image index in group 85 for each of the ten spin steps that EmblemFlight_Draw can reach.
int16_t gRoundSpinImages[10];
RoundRgb gRoundOverlayColours[2][2];

namespace {

constexpr std::uint64_t kOtherMode = 0xE200001Cu;
constexpr std::uint32_t kModeTextured = 0x0F0A4000u;
constexpr std::uint32_t kModeEmblem = 0x0F0A7008u;
// Applied to a single emblem while it fades in; DrawEmblems puts kModeEmblem back straight
// afterwards, because the pass emits its mode only once.
constexpr std::uint32_t kModeFadeIn = 0x00504240u;
// Step value for one texel per screen pixel, so 512 doubles a picture and 0 smears a single texel.
// Texture start coordinates use another scale, 32 to a texel, which is why the offsets are
// multiplied by 32 and the steps are not.
constexpr std::int32_t kOneTexel = 1024;
constexpr std::int32_t kMessages = 18;
// Offset, in commands, of the second entry point into gRoundSetup2dList. The list must hold valid
// commands from here on, since Setup can call it without running the first 16.
constexpr std::int32_t kSecondSetup = 16;
constexpr std::int32_t kBlinkPeriod = 30;

// Rgba and Blend reach g and b through a pointer to r, so the three channels have to stay adjacent
// and in this order.
struct Colour {
    std::uint8_t r, g, b, a;
};

// Frames in which the current-round frame was drawn: its blink.
std::int32_t sBlinkFrames;
// Lets the pass advance the counter once at most, however many page panels it meets, so that all
// of them share one alpha.
bool sBlinkDrawn;

void PipeSync() {
    Gfx_Put(&gDlCursor, 0xE7000000u, 0);
}
// Packs the colour as 0xRRGGBBAA. Channels are widened before the shift, as a red of 128 or more
// moved up 24 bits would not fit a signed int. Alpha keeps only its low byte, so a caller has to
// pass 0 to 255: 256 would come out as 0.
std::uint64_t Rgba(const std::uint8_t* rgb, std::int32_t a) {
    return (std::uint64_t{rgb[0]} << 24) | (std::uint64_t{rgb[1]} << 16) | (std::uint64_t{rgb[2]} << 8) |
           static_cast<std::uint8_t>(a);
}
void Env(const std::uint8_t* rgb, std::int32_t a) {
    Gfx_Put(&gDlCursor, 0xFB000000u, Rgba(rgb, a));
}
void Prim(const std::uint8_t* rgb, std::int32_t a) {
    Gfx_Put(&gDlCursor, 0xFA000000u, Rgba(rgb, a));
}
void Env(Colour c) {
    Gfx_Put(&gDlCursor, 0xFB000000u, Rgba(&c.r, c.a));
}
void Prim(Colour c) {
    Gfx_Put(&gDlCursor, 0xFA000000u, Rgba(&c.r, c.a));
}

// The pass's list, other mode and shared texture (none for null).
void Setup(bool fromStart, std::uint32_t mode, const ImageRecord* texture) {
    // The two entry points let a pass either run the whole list or skip its first 16 commands. The
    // mode is put after the list so that the list cannot override it.
    Gfx_CallList(fromStart ? gRoundSetup2dList : gRoundSetup2dList + kSecondSetup);
    Gfx_Put(&gDlCursor, kOtherMode, mode);
    if (texture != nullptr) {
        Image_LoadTexture(texture);
    }
}

// Sets the panel's colour pair, which stays in force for whatever is drawn next. Elements that use
// it call it per panel, since type, blend and the series flag can differ from one panel to the
// next.
void FrameColours(const RoundPanel* panel) {
    std::uint8_t a[3], b[3];
    RoundColour_FramePair(panel->type, a, b, panel->blend, (panel->flags & ROUND_PANEL_SERIES) != 0);
    PipeSync();
    Env(a, 255);
    Prim(b, 255);
}

std::int32_t X(const RoundPanel* p) {
    return p->x + p->dx;
}
std::int32_t Y(const RoundPanel* p) {
    return p->y + p->dy;
}

bool Shown(const RoundPanel& p) {
    return p.life != ROUND_LIFE_HIDDEN;
}

// Runs the element over every shown panel whose type is in the mask, with a first-panel flag the
// types share.
template <typename Element> void Pass(std::uint32_t types, Element element) {
    bool first = true;
    for (RoundPanel& panel : gRoundScreen.panels) {
        // The range test comes before the shift because shifting a 32-bit value by a negative
        // count or by 32 and more is undefined. For example, Types({4, 6}) is 0x50, and a panel of
        // type 6 gives 0x50 >> 6 & 1 = 1, while type 5 gives 0.
        if (Shown(panel) && panel.type >= 0 && panel.type < 32 && (types >> panel.type & 1) != 0) {
            element(&panel, first);
            // Cleared after the first matching panel even if the element drew nothing for it.
            // Elements therefore emit their set-up before any early return; otherwise the later
            // panels would be drawn in the previous pass's state.
            first = false;
        }
    }
}
constexpr std::uint32_t Types(std::initializer_list<int> list) {
    std::uint32_t mask = 0;
    for (int t : list) {
        mask |= 1u << t;
    }
    return mask;
}

const RoundSideLayout& Side(const RoundPanel* p, std::int32_t side) {
    const std::int32_t kind = p->type == ROUND_PANEL_RESULT_TEAM ? 1 : 0;
    // Both team parts carry their own largeLayout, so the panel type decides which one may be
    // read. Callers must pass only team or result-team panels.
    const std::int32_t large = kind == 1 ? p->part.result.largeLayout : p->part.team.largeLayout;
    return gRoundSideLayout[kind][side & 1][large != 0 ? 1 : 0];
}

// Width and Height turn a null image into size 0, so sums skip absent pictures and one zero test
// covers both a missing and an empty image.
std::int32_t Width(const ImageRecord* image) {
    return image != nullptr ? image->width : 0;
}
std::int32_t Height(const ImageRecord* image) {
    return image != nullptr ? image->height : 0;
}

// ---- nine-slice frames ----------------------------------------------------------------------

void NineSlice(const ImageRecord* texture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // The record serves only for its size here: the caller must already have loaded this texture
    // and set the colours.
    if (texture == nullptr || texture->width == 0 || texture->height == 0) {
        return;
    }
    // The texture is a strip of four corner pieces side by side: top left, top right, bottom left,
    // bottom right. With a width of 64, k is 16 and the pieces start at coordinates 0, 512, 1024
    // and 1536.
    const std::int32_t k = texture->width / 4;
    const std::int32_t t = texture->height;
    const std::int32_t right = x + w - k;
    const std::int32_t bottom = y + h - t;
    for (std::int32_t c = 0; c < 4; ++c) {
        // Bit 0 of c selects the right side and bit 1 the bottom, which matches the order of the
        // pieces in the strip.
        Gfx_DrawTexRect(c & 1 ? right : x, c & 2 ? bottom : y, k, t, c * k * 32, 0, kOneTexel, kOneTexel, 0);
    }
    // Edges need no pieces of their own. The horizontal ones repeat the first column of the
    // right-hand corner with a zero horizontal step, and the vertical ones repeat the top row of
    // the bottom corner with a zero vertical step.
    Gfx_DrawTexRect(x + k, y, w - 2 * k, t, k * 32, 0, 0, kOneTexel, 0);
    Gfx_DrawTexRect(x + k, bottom, w - 2 * k, t, 3 * k * 32, 0, 0, kOneTexel, 0);
    Gfx_DrawTexRect(x, y + t, k, h - 2 * t, 2 * k * 32, 0, kOneTexel, 0, 0);
    Gfx_DrawTexRect(right, y + t, k, h - 2 * t, 3 * k * 32, 0, kOneTexel, 0, 0);
}

// ---- elements ------------------------------------------------------------------------------

void DrawFill(RoundPanel* p, bool first) {
    const ImageRecord* texture = Image_Get(82, 1);
    if (first) {
        Setup(false, kModeTextured, texture);
    }
    // The fill is inset by 5 on each side, so a panel of 10 or less has no inside; leaving here
    // also keeps the division below from meeting zero. Panels that small can still receive their
    // outer frame.
    if (p->width <= 10 || p->height <= 10 || Width(texture) == 0) {
        return;
    }
    FrameColours(p);
    // The step stretches the texture's full width across the fill, whatever the panel width. A
    // 64-texel texture over a 138-wide panel covers 128 pixels, so the step is 1024 * 64 / 128 =
    // 512, half a texel per pixel.
    Gfx_DrawTexRect(X(p) + 5, Y(p) + 5, p->width - 10, p->height - 10, 0, 0,
                    kOneTexel * texture->width / (p->width - 10), kOneTexel, 0);
}

void DrawOuterFrame(RoundPanel* p, bool first) {
    const ImageRecord* texture = Image_Get(81, 1);
    if (first) {
        Setup(false, kModeTextured, texture);
    }
    FrameColours(p);
    NineSlice(texture, X(p), Y(p), p->width, p->height);
}

void DrawBanner(RoundPanel* p, bool first) {
    if (first) {
        Setup(false, kModeTextured, nullptr);
    }
    const RoundBannerPart& banner = p->part.banner;
    const std::int32_t count = std::clamp(banner.imageCount, 0, ROUND_BANNER_IMAGES);
    // The widths are summed first so that the images can be centred as one run: with a panel width
    // of 300 and a total of 180, the run starts 60 pixels in. Both loops use the clamped count,
    // which keeps them within the image array.
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        total += Width(banner.images[i]);
    }
    FrameColours(p);
    std::int32_t x = X(p) + (p->width - total) / 2;
    for (std::int32_t i = 0; i < count; ++i) {
        Image_DrawEx(x, Y(p) + 9, banner.images[i], 0, 0, 0);
        x += Width(banner.images[i]);
    }
}

void DrawSlotFrames(RoundPanel* p, bool first) {
    const ImageRecord* image = Image_Get(84, 0);
    if (first) {
        Setup(false, kModeEmblem, image);
    }
    const std::int32_t half = Width(image);
    for (std::int32_t i = 0; i < 4 && half > 0; ++i) {
        const std::int32_t x = X(p) + 27 + 135 * i;
        Gfx_DrawTexRect(x, Y(p) + 36, half, image->height, 0, 0, kOneTexel, kOneTexel, 0);
        // The image holds only the left half of the frame. The right half starts at its last texel
        // and steps backwards, which gives the mirror image.
        Gfx_DrawTexRect(x + half, Y(p) + 36, half, image->height, (half - 1) * 32, 0, -kOneTexel, kOneTexel, 0);
    }
}

// A face at twice its size, 32 source rows a load.
void DrawFace(const ImageRecord* face, std::int32_t x, std::int32_t y, std::int32_t set) {
    if (face == nullptr || face->width == 0) {
        return;
    }
    PipeSync();
    Env(gRoundFaceColours[set], 255);
    for (std::int32_t r = 0; r < face->height; r += 32) {
        // The last load takes only the rows that remain. A face 48 rows high loads 32 and then 16;
        // the second part is drawn 64 lines below the first and is 32 lines tall.
        const std::int32_t n = std::min(32, face->height - r);
        Gfx_LoadTextureRect(Image_GetPixels(face), face->format, face->bitSize, face->width, face->height, 0, r,
                            face->width - 1, r + n - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, y + 2 * r, 2 * face->width, 2 * n, 0, r * 32, kOneTexel / 2, kOneTexel / 2, 0);
    }
}

void DrawPictures(RoundPanel* p, bool first) {
    if (first) {
        Setup(true, kModeTextured, nullptr);
    }
    if (p->type == ROUND_PANEL_PAGE) {
        const RoundPagePart& page = p->part.page;
        for (std::int32_t i = 0; i < std::min<std::int32_t>(page.entries, ROUND_PAGE_ENTRIES); ++i) {
            // A cover value of 255 hides the cell completely, so the face would be painted over
            // anyway and is left out. The same limit of 254 governs portraits and marks.
            if (page.cover[i] <= 254 && page.face[i] != nullptr) {
                DrawFace(page.face[i], X(p) + 11 + 134 * i, Y(p) + 9, page.upcoming[i] != 0 ? 0 : 1);
            }
        }
        return;
    }
    // Only the low bit of the index tells the side, as in Side, so left and right panels are told
    // apart by even and odd slots.
    const std::int32_t side = p->index & 1;
    const RoundSideLayout& layout = Side(p, side);
    ImageRecord* face = p->type == ROUND_PANEL_TEAM ? p->part.team.face : p->part.result.face;
    DrawFace(face, X(p) + layout.faceX, Y(p) + layout.faceY, 0);
}

// Position and size of a cell on screen, plus how many of its lines go into one texture load.
struct Cell {
    std::int32_t x, y, w, h, strip;
};

// The portrait cell of member i.
Cell PortraitCell(const RoundPanel* p, std::int32_t i, std::int32_t offsetX) {
    const std::int32_t x = X(p) + offsetX;
    if (p->type == ROUND_PANEL_TEAM) {
        if (p->part.team.largeLayout != 0) {
            // Members fill blocks two columns wide and three rows deep, and member 6 starts the
            // second block. Member 5 lands in column 1, row 2; member 7 in column 3, row 0.
            const std::int32_t column = (i & 1) + 2 * (i / 6);
            // The strip height keeps a 16-bit load within the console's 4 KB of texture memory: 89
            // * 20 * 2 = 3560 bytes here, and 118 * 16 * 2 = 3776 for the wider cells. A larger
            // cell or strip has to respect that limit.
            return {x + 102 * column, Y(p) + 62 * ((i % 6) / 2) + 13, 89, 49, 20};
        }
        return {x + 135 * (i % 3), Y(p) + 3 + 91 * (i / 3) + 13, 118, 78, 16};
    }
    if (p->part.result.largeLayout != 0) {
        return {x + 135 * (i % 3), Y(p) + 91 * (i / 3) + 16, 118, 78, 16};
    }
    return {x + 135 * (i % 3), Y(p) + 1 + 16, 118, 144, 16};
}

// Limits the stored count to the maximum for the panel's type, and a negative one to 0, so the
// member loops can index the per-member arrays without tests of their own.
std::int32_t Members(const RoundPanel* p) {
    const std::int32_t count = p->type == ROUND_PANEL_TEAM ? p->part.team.count : p->part.result.count;
    return std::clamp<std::int32_t>(count, 0, p->type == ROUND_PANEL_TEAM ? ROUND_SIDE_MEMBERS : MATCH_TEAM_SIZE);
}
std::int16_t Cover(const RoundPanel* p, std::int32_t i) {
    return p->type == ROUND_PANEL_TEAM ? p->part.team.cover[i] : p->part.result.cover[i];
}
std::int16_t First(const RoundPanel* p) {
    return p->type == ROUND_PANEL_TEAM ? p->part.team.first : p->part.result.first;
}

void DrawPortraits(RoundPanel* p, bool first) {
    if (first) {
        Setup(true, kModeTextured, nullptr);
    }
    const RoundState* state = gRoundScreen.state;
    if (state == nullptr || state->portraits == nullptr) {
        return;
    }
    const RoundSideLayout& layout = Side(p, p->index);
    for (std::int32_t i = 0; i < Members(p); ++i) {
        if (Cover(p, i) > 254) {
            continue;
        }
        // A panel shows a run of portraits that begins at its first member: with first at 6,
        // member 2 uses entry 8 of portraitSource. Entries outside the table are passed over and
        // the remaining members are still drawn.
        const std::int32_t n = First(p) + i;
        if (n < 0 || n >= ROUND_SCREEN_PORTRAITS) {
            continue;
        }
        const void* pixels = PortraitSet_GetImage(state->portraits, gRoundScreen.portraitSource[n]);
        if (pixels == nullptr) {
            continue;
        }
        const Cell cell = PortraitCell(p, i, layout.portraitX);
        // The pixels are loaded and drawn strip by strip, with source and screen advancing
        // together. A cell of 49 lines with strips of 20 takes three loads, of 20, 20 and 9 lines.
        for (std::int32_t r = 0; r < cell.h; r += cell.strip) {
            const std::int32_t lines = std::min(cell.strip, cell.h - r);
            Gfx_LoadTextureRect(pixels, TEX_FMT_RGBA, TEX_SIZ_16BIT, cell.w, cell.h, 0, r, cell.w - 1, r + lines - 1, 0,
                                TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
            Gfx_DrawTexRect(cell.x, cell.y + r, cell.w, lines, 0, r * 32, kOneTexel, kOneTexel, 0);
        }
    }
}

void DrawEmblems(RoundPanel* p, bool first) {
    if (first) {
        Setup(true, kModeEmblem, nullptr);
    }
    const RoundEmblemPart& row = p->part.emblems;
    const std::uint16_t flight = gRoundScreen.flight.state;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(row.filled, 4); ++i) {
        // The mask works as a wrap-around only while ROUND_COLOUR_ROWS is a power of two. Panel 1,
        // slot 2 gives entry 6.
        const std::int32_t n = (p->index * 4 + i) & (ROUND_COLOUR_ROWS - 1);
        const ImageRecord* image = Image_Get(86, gRoundEmblemImages[n]);
        const bool fading = i == row.awarding && flight == 5;
        // The slot being awarded stays empty until the flight reaches state 5, where its emblem
        // fades in, and is drawn normally in state 6. Other filled slots ignore the flight.
        if (i == row.awarding && flight != 5 && flight != 6) {
            continue;
        }
        if (fading) {
            Gfx_Put(&gDlCursor, kOtherMode, kModeFadeIn);
            PipeSync();
            // Runs opposite to the flying emblem, so one fades out as the other appears: a flight
            // alpha of 55 gives 200 here.
            Prim(Colour{255, 255, 255, static_cast<std::uint8_t>(255 - gRoundScreen.flight.alpha)});
        }
        Image_DrawEx(X(p) + 35 + 135 * i, Y(p) + 36, image, 0, 0, 0);
        if (fading) {
            Gfx_Put(&gDlCursor, kOtherMode, kModeEmblem);
        }
    }
}

void DrawDarkBoxes(RoundPanel* p, bool first) {
    if (first) {
        // Plain rectangles need the fill set-up list in place of Setup; the next pass restores the
        // textured state with its own set-up.
        Gfx_CallList(gFillSetupList);
    }
    if (p->type == ROUND_PANEL_CONTINUE) {
        // These boxes sit 4 pixels inside the frames that DrawInnerFrames puts around them: 292 by
        // 89 at (58, 40) within 300 by 97 at (54, 36). The record panel's boxes match their frames
        // exactly. Move box and frame together.
        Gfx_FillRectRgb(X(p) + 58, Y(p) + 40, 292, 89, 0, 0, 0);
        Gfx_FillRectRgb(X(p) + 58, Y(p) + 176, 292, 74, 0, 0, 0);
    } else {
        Gfx_FillRectRgb(X(p) + 21, Y(p) + 45, 261, 57, 0, 0, 0);
        Gfx_FillRectRgb(X(p) + 21, Y(p) + 116, 261, 57, 0, 0, 0);
    }
}

void DrawInnerFrames(RoundPanel* p, bool first) {
    const ImageRecord* texture = Image_Get(81, 0);
    if (first) {
        Setup(false, kModeTextured, texture);
    }
    FrameColours(p);
    const std::int32_t x = X(p);
    const std::int32_t y = Y(p);
    switch (p->type) {
    case ROUND_PANEL_TEAM: {
        const std::int32_t left = x + Side(p, p->index).frameX;
        for (std::int32_t i = 0; i < Members(p); ++i) {
            if (p->part.team.largeLayout != 0) {
                NineSlice(texture, left + 102 * (i % 4), y + 10 + 62 * (i / 4), 97, 57);
            } else {
                NineSlice(texture, left + 135 * (i % 3), y + 12 + 91 * (i / 3), 125, 86);
            }
        }
        break;
    }
    case ROUND_PANEL_RESULT_TEAM: {
        const std::int32_t left = x + Side(p, p->index).frameX;
        for (std::int32_t i = 0; i < Members(p); ++i) {
            const std::int32_t column = left + 135 * (i % 3);
            if (p->part.result.largeLayout != 0) {
                NineSlice(texture, column, y + 12 + 91 * (i / 3), 125, 86);
                NineSlice(texture, column, y + 12 + 91 * (i / 3), 125, 86);
            } else {
                NineSlice(texture, column, y + 13, 126, 152);
                // The low frame surrounds the HP bar, which DrawHpBars places at 79 + 97 = 176 in
                // this layout, 4 lines below the frame's top edge.
                NineSlice(texture, column, y + 172, 126, 16);
            }
        }
        break;
    }
    case ROUND_PANEL_EMBLEMS:
        for (std::int32_t i = 0; i < 4; ++i) {
            NineSlice(texture, x + 12 + 135 * i, y + 147, 126, 42);
        }
        break;
    case ROUND_PANEL_RECORD:
        NineSlice(texture, x + 21, y + 45, 261, 57);
        NineSlice(texture, x + 21, y + 116, 261, 57);
        break;
    default:
        NineSlice(texture, x + 54, y + 36, 300, 97);
        NineSlice(texture, x + 54, y + 172, 300, 82);
        break;
    }
}

void DrawSlotPlates(RoundPanel* p, bool first) {
    const ImageRecord* texture = Image_Get(82, 1);
    if (first) {
        Setup(false, kModeTextured, texture);
    }
    if (Width(texture) == 0 || Height(texture) == 0) {
        return;
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        PipeSync();
        Env(gRoundPlateColour, 255);
        Prim(gRoundSlotColours[p->index & 1][i], 255);
        // Both steps are scaled so that the whole texture fills the 120 by 36 plate whatever its
        // own size; hence the test for a zero width or height above.
        Gfx_DrawTexRect(X(p) + 15 + 135 * i, Y(p) + 150, 120, 36, 0, 0, kOneTexel * texture->width / 120,
                        kOneTexel * texture->height / 36, 0);
    }
}

void DrawHpBars(RoundPanel* p, bool first) {
    const ImageRecord* texture = Image_Get(82, 0);
    if (first) {
        Setup(true, kModeTextured, texture);
    }
    const RoundResultTeamPart& team = p->part.result;
    const std::int32_t left = X(p) + Side(p, p->index).barX;
    for (std::int32_t i = 0; i < Members(p); ++i) {
        const std::int32_t shown = team.shownHp[i];
        if (shown == 0) {
            continue;
        }
        // A full bar is 116 pixels wide. A maximum of 0 gives width 0 and avoids the division.
        std::int32_t width = team.maxHp[i] != 0 ? shown * 116 / team.maxHp[i] : 0;
        if (shown == team.maxHp[i] || shown == team.targetHp[i]) {
            // A bar at rest is cut down to a multiple of 4 pixels, while a moving one keeps
            // single-pixel steps. With 57 of 100 HP the width is 66 while moving and 64 once 57 is
            // the target. A full bar stays at 116, already a multiple of 4.
            width &= ~3;
        }
        const std::int32_t colour =
            std::clamp(Mon_GetHpBarColour(static_cast<std::uint16_t>(shown), static_cast<std::uint16_t>(team.maxHp[i])), 0, 2);
        PipeSync();
        Prim(gRoundHpBarColours[colour], 255);
        const std::int32_t y = Y(p) + 79 + (team.largeLayout != 0 ? 91 * (i / 3) : 97);
        Gfx_DrawTexRect(left + 135 * (i % 3), y, width, Height(texture), 0, 0, kOneTexel, kOneTexel, 0);
    }
}

// Alpha climbs for 10 frames and falls for 20. Frame 5 gives 127, frame 10 the peak of 255, frame
// 20 gives 128 and frame 29 gives 13, after which the cycle restarts at 0.
std::int32_t BlinkAlpha(std::int32_t t) {
    const std::int32_t m = t % kBlinkPeriod;
    return m <= 9 ? m * 255 / 10 : 255 - (m * 255 - 2550) / 20;
}

void DrawCurrentFrame(RoundPanel* p, bool first) {
    const ImageRecord* texture = Image_Get(83, 1);
    if (first) {
        Setup(true, kModeTextured, texture);
    }
    const RoundPagePart& page = p->part.page;
    if (page.showCurrent == 0) {
        return;
    }
    const std::int32_t alpha = BlinkAlpha(sBlinkFrames);
    // Set before the position and cover tests, so the blink keeps its rhythm while the current
    // cell is fully covered and no frame is visible.
    sBlinkDrawn = true;
    const std::int32_t at = page.currentPosition;
    if (at < 0 || at >= ROUND_PAGE_ENTRIES || page.cover[at] > 254) {
        return;
    }
    PipeSync();
    Env(Colour{0, 255, 255, static_cast<std::uint8_t>(alpha)});
    // The frame reaches 4 pixels beyond the 128-pixel cell on all sides: it starts at 7 and 5
    // where the cell starts at 11 and 9, and measures 136.
    NineSlice(texture, X(p) + 7 + 134 * at, Y(p) + 5, 136, 136);
}

void DrawMark(const ImageRecord* image, std::int32_t x, std::int32_t y) {
    Image_DrawEx(x, y, image, 0, 0, 0);
    // The image is one half of the mark, and its mirrored copy completes it on the right.
    Image_DrawEx(x + Width(image), y, image, 0, IMAGE_MIRROR, 0);
}

void DrawMarks(RoundPanel* p, bool first) {
    if (first) {
        Setup(false, kModeEmblem, nullptr);
    }
    PipeSync();
    Env(Colour{255, 255, 255, 255});
    Prim(Colour{50, 0, 0, 255});
    if (p->type == ROUND_PANEL_PAGE) {
        const RoundPagePart& page = p->part.page;
        for (std::int32_t i = 0; i < std::min<std::int32_t>(page.entries, ROUND_PAGE_ENTRIES); ++i) {
            if (page.beaten[i] != 0 && page.cover[i] <= 254) {
                DrawMark(Image_Get(88, 1), X(p) + 27 + 134 * i, Y(p) + 27);
            }
        }
        return;
    }
    const RoundResultTeamPart& team = p->part.result;
    const std::int32_t left = X(p) + Side(p, p->index).markX;
    for (std::int32_t i = 0; i < Members(p); ++i) {
        if (team.fainted[i] != 0 && team.cover[i] <= 254) {
            const std::int32_t y = Y(p) + 18 + (team.largeLayout != 0 ? 91 * (i / 3) : 26);
            DrawMark(Image_Get(88, team.largeLayout != 0 ? 0 : 1), left + 135 * (i % 3), y);
        }
    }
}

// The covers' texture loads 62 lines at a time: the upper pass draws the covered lines beyond the
// first 62, the lower one the rest.
constexpr std::int32_t kCoverLoad = 62;

void DrawCovers(RoundPanel* p, bool first, bool upper) {
    const ImageRecord* texture = Image_Get(81, 2);
    if (first) {
        Setup(false, kModeTextured, nullptr);
    }
    if (Height(texture) == 0) {
        return;
    }
    const RoundPagePart& page = p->part.page;
    const std::int32_t th = texture->height;
    const std::int32_t from = upper ? kCoverLoad : 0;
    const std::int32_t to = upper ? th : std::min(th, kCoverLoad);
    // A texture of 62 lines or fewer fits into the lower pass alone, so the upper pass has nothing
    // to load.
    if (from >= to) {
        return;
    }
    FrameColours(p);
    Gfx_LoadTextureRect(Image_GetPixels(texture), texture->format, texture->bitSize, texture->width, th, 0, from,
                        texture->width - 1, to - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    for (std::int32_t i = 0; i < std::min<std::int32_t>(page.entries, ROUND_PAGE_ENTRIES); ++i) {
        const std::int32_t lines = std::clamp<std::int32_t>(page.cover[i], 0, 255) * th / 255;
        // The covered lines are the texture's last ones, drawn from the top of the cell down.
        const std::int32_t top = th - lines;
        const std::int32_t start = std::max(top, from);
        // None of this pass's texture lines are showing yet. With 124 lines and a cover of 128,
        // top is 62, so the lower pass skips the cell.
        if (start >= to) {
            continue;
        }
        Gfx_DrawTexRect(X(p) + 11 + 134 * i, Y(p) + 9 + start - top, texture->width, to - start, 0, start * 32,
                        kOneTexel, kOneTexel, 0);
    }
}

// The drawable area depends on the current resolution, so it is asked for at the time of the call
// and not stored.
void FullScissor() {
    const bool high = Screen_IsHighRes() != 0;
    Gfx_SetScissor(&gDlCursor, 0, 0, high ? 640 : 320, high ? 480 : 240);
}

void DrawShutters(RoundPanel* p, bool first) {
    if (first) {
        Setup(false, kModeTextured, nullptr);
    }
    const bool large = (p->type == ROUND_PANEL_TEAM ? p->part.team.largeLayout : p->part.result.largeLayout) != 0;
    const ImageRecord* image = Image_Get(109, p->type == ROUND_PANEL_TEAM ? (large ? 2 : 1) : (large ? 1 : 0));
    const std::int32_t hs = Height(image);
    if (hs == 0) {
        return;
    }
    const RoundSideLayout& layout = Side(p, p->index);
    for (std::int32_t i = 0; i < Members(p); ++i) {
        const std::int32_t v = std::clamp<std::int32_t>(Cover(p, i), 0, 255);
        if (v <= 0) {
            continue;
        }
        const Cell cell = PortraitCell(p, i, layout.shutterX);
        if (v <= 254) {
            // A partly closed shutter is drawn shifted up, and the scissor cuts off what sticks
            // out above the cell. At 255 the image sits exactly on the cell, but the scissor still
            // has to be widened, as an earlier cell may have left it narrow.
            Gfx_SetScissor(&gDlCursor, cell.x, cell.y, image->width, hs);
        } else {
            FullScissor();
        }
        // The offset is the part still to come down. For an image 144 high and a cover of 128, 72
        // lines are down, so it is drawn 72 above the cell and its lower half shows.
        Image_DrawCroppedEx(cell.x, cell.y - (hs - v * hs / 255), 10, -1, image, 0, 0, 0);
    }
}

void DrawNamePlates(RoundPanel* p, bool first) {
    if (first) {
        Setup(false, kModeTextured, nullptr);
    }
    const RoundPagePart& page = p->part.page;
    const std::int32_t coverHeight = Height(Image_Get(81, 2));
    for (std::int32_t i = 0; i < std::min<std::int32_t>(page.entries, ROUND_PAGE_ENTRIES); ++i) {
        const std::int32_t v = std::clamp<std::int32_t>(page.cover[i], 0, 255);
        if (v <= 0) {
            continue;
        }
        const std::int32_t cellX = X(p) + 11 + 134 * i;
        if (v <= 254) {
            Gfx_SetScissor(&gDlCursor, cellX, Y(p) + 9, 128, 128);
        } else {
            FullScissor();
        }
        const std::int32_t count = std::clamp<std::int32_t>(page.nameCount[i], 0, 2);
        std::int32_t total = 0;
        for (std::int32_t n = 0; n < count; ++n) {
            total += Width(page.names[i][n]);
        }
        std::int32_t x = cellX + (128 - total) / 2;
        // Uses the same cover height and rounding as DrawCovers, so the name travels with the
        // cover and comes to rest 103 below the panel top when the cover reaches 255.
        const std::int32_t y = Y(p) + 103 - (coverHeight - v * coverHeight / 255);
        for (std::int32_t n = 0; n < count; ++n) {
            Image_DrawEx(x, y, page.names[i][n], 0, 0, 0);
            x += Width(page.names[i][n]);
        }
    }
}

void DrawWinLabel(RoundPanel* p, bool first) {
    if (first) {
        Setup(false, kModeTextured, nullptr);
    }
    const RoundResultTeamPart& team = p->part.result;
    // A winner of -1 means there is no result to label yet. Otherwise the same 0 or 1 picks both
    // the colour pair and the image, so the two cannot disagree.
    if (team.winner == -1) {
        return;
    }
    const std::int32_t side = p->index & 1;
    const std::int32_t lost = team.winner == side ? 0 : 1;
    PipeSync();
    Env(gRoundWinColours[lost][0], team.labelAlpha);
    Prim(gRoundWinColours[lost][1], 255);
    Image_DrawEx(X(p) + Side(p, side).labelX, Y(p) + (team.largeLayout != 0 ? 31 : 17), Image_Get(97, lost), 0, 0, 0);
}

// Per channel from + (to - from) x t / over.
Colour Blend(const std::uint8_t* from, const std::uint8_t* to, std::int32_t t, std::int32_t alpha,
             std::int32_t over = 255) {
    Colour c{};
    std::uint8_t* out = &c.r;
    for (std::int32_t k = 0; k < 3; ++k) {
        // The arithmetic is signed, so fading downwards works as well: 200 to 100 at t = 51 gives
        // 200 - 20 = 180. With t between 0 and over, the result stays between the two end points
        // and fits a byte.
        out[k] = static_cast<std::uint8_t>(from[k] + t * (to[k] - from[k]) / over);
    }
    c.a = static_cast<std::uint8_t>(alpha);
    return c;
}

void DrawSparkles(RoundPanel* p, bool first) {
    const ImageRecord* image = Image_Get(103, 0);
    if (first) {
        Setup(false, kModeTextured, nullptr);
    }
    const RoundResultTeamPart& team = p->part.result;
    if (team.burstState == 0 || team.burstState == 3 || team.flawless == 0 || team.glowB <= 0) {
        return;
    }
    // The primitive colour is common to all sparkles of the panel. Only the environment colour is
    // rebuilt per particle, because it carries the particle's own alpha.
    const Colour prim = Blend(gRoundSparkleColours[2], gRoundSparkleColours[3], team.glowA, 255);
    for (const RoundParticle& particle : team.particles) {
        if (particle.active != 0) {
            PipeSync();
            Env(Blend(gRoundSparkleColours[0], gRoundSparkleColours[1], team.glowA, particle.alpha));
            Prim(prim);
            Image_DrawEx(X(p) + particle.x, Y(p) + particle.y, image, 1, 0, 0);
        }
    }
    PipeSync();
    // The fixed sparkle comes after the particles and so lies over them; its alpha is glowB, the
    // value that also fades the team's texts out.
    Env(Blend(gRoundSparkleColours[0], gRoundSparkleColours[1], team.glowA, team.glowB));
    Prim(prim);
    Image_DrawEx(X(p) + 74, Y(p) + 144, image, 1, 0, 0);
}

// ---- texts -----------------------------------------------------------------------------------

char sLine[256];

// Gives an empty string for a missing text, so callers can print or measure the result without a
// test.
const char* Message(std::int32_t index) {
    const char* text = Message_Get(kMessages, index);
    return text != nullptr ? text : "";
}
// Returns the one shared buffer, so a result is good only until the next call: print it before
// expanding another message. Numbered arguments have to be set beforehand. The buffer is emptied
// first, so it holds a valid string even if the expansion writes nothing.
const char* Expanded(std::int32_t index) {
    sLine[0] = '\0';
    Message_Expand(sLine, sizeof sLine, kMessages, index);
    return sLine;
}

// The grey copy goes first, 2 pixels right and down, so that the coloured text covers it. Passing
// the text through "%s" keeps a percent sign in a message from being read as a format.
void Shadowed(std::int32_t x, std::int32_t y, std::int32_t align, const char* text, Colour colour) {
    Text_SetColor(128, 128, 128, 128);
    Text_PrintAligned(x + 2, y + 2, align, "%s", text);
    Text_SetColor(colour.r, colour.g, colour.b, colour.a);
    Text_PrintAligned(x, y, align, "%s", text);
}
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kYellow{255, 255, 0, 255};
constexpr Colour kGrey{128, 128, 128, 255};

// The o pair places the first option and the c pair the cursor; both advance 25 lines per option,
// so oy and cy have to match. A continuesX of -1 means that this kind of menu has no continues
// line.
struct MenuLayout {
    bool header;
    std::int16_t ox, oy;
    std::int16_t cx, cy;
    std::int16_t continuesX, continuesY;
};
constexpr MenuLayout kMenuLayouts[ROUND_MENU_KINDS] = {
    {false, 78, 9, 30, 9, -1, -1},   {true, 100, 50, 62, 50, 291, 100}, {false, 78, 9, 30, 9, 291, 120},
    {false, 78, 9, 30, 9, 291, 100}, {true, 100, 50, 62, 50, -1, -1},   {false, 78, 19, 30, 19, -1, -1},
    {false, 78, 9, 30, 9, -1, -1},   {false, 78, 9, 30, 9, -1, -1},
};
MenuLayout MenuLayoutOf(std::int32_t kind) {
    // An unknown kind gets zero offsets, no header and no continues line, so nothing reads beyond
    // the table.
    return kind >= 0 && kind < ROUND_MENU_KINDS ? kMenuLayouts[kind] : MenuLayout{false, 0, 0, 0, 0, -1, -1};
}

void TeamTexts(const RoundPanel* p, std::int32_t alpha) {
    const RoundSideLayout& layout = Side(p, p->index);
    const char* name = p->type == ROUND_PANEL_TEAM ? p->part.team.name : p->part.result.name;
    const char* second = p->type == ROUND_PANEL_TEAM ? p->part.team.second : p->part.result.second;
    Text_SetFont(4, 0);
    Text_SetLineHeight(16);
    Text_SetColor(255, 255, 255, static_cast<std::uint8_t>(alpha));
    if (name != nullptr) {
        Text_Print(X(p) + layout.textX, Y(p) + layout.textY, name);
    }
    Text_SetFont(8, 0);
    if (second != nullptr) {
        Text_Print(X(p) + layout.secondX, Y(p) + layout.secondY, second);
    }
}

void MessageText(const RoundPanel* p) {
    const RoundMessagePart& box = p->part.message;
    // The text waits until the box has grown to its exact final size, so it never hangs over the
    // edge of a box that is still opening.
    if (p->width != box.finalWidth || p->height != box.finalHeight || box.textAlpha <= 0 || box.text == nullptr) {
        return;
    }
    Text_SetFont(8, 0);
    Text_SetLineHeight(20);
    Text_SetColor(255, 255, 255, static_cast<std::uint8_t>(box.textAlpha));
    Text_PrintAligned(X(p) + box.insetX, Y(p) + box.insetY, 0, "%s", box.text);
}

void EmblemLabels(const RoundPanel* p) {
    const std::int32_t row = p->index & 1;
    Text_SetFont(8, 0);
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::uint8_t* c = gRoundLabelColours[row][i];
        Text_SetColor(c[0], c[1], c[2], 255);
        // Row 0 uses messages 0 to 3 and row 1 uses 4 to 7; row 1, slot 2 is message 6.
        Text_PrintAligned(X(p) + 75 + 135 * i, Y(p) + 158, 1, "%s", Message(4 * row + i));
    }
}

void RecordTexts(const RoundPanel* p) {
    const RoundRecordPart& record = p->part.record;
    Text_SetFont(8, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_PrintAligned(X(p) + 150, Y(p) + 13, 1, "%s", Message(8));
    for (std::int32_t side = 0; side < 2; ++side) {
        const std::int32_t y = Y(p) + (side == 0 ? 63 : 134);
        const std::int32_t slot = record.slots[side][0];
        // 0xFF marks a side without a recorded slot, which gets a fixed text. Otherwise slots are
        // stored from 0 and shown from 1, and a side with two players uses the message that takes
        // both numbers.
        if (slot == 0xFF) {
            Text_PrintAligned(X(p) + 53, y, 0, "%s", Message(11));
        } else {
            Message_SetArgNumber(1, slot + 1);
            if (record.players[side] >= 2) {
                Message_SetArgNumber(2, record.slots[side][1] + 1);
            }
            Text_PrintAligned(X(p) + 53, y, 0, "%s", Expanded(record.players[side] >= 2 ? 10 : 9));
        }
        // Argument 2 may still hold the second player's slot. It can be reused here only because
        // that line has already been expanded and printed.
        Message_SetArgNumber(2, record.wins[side]);
        Text_PrintAligned(X(p) + 252, y, 2, "%s", Expanded(12));
    }
}

void MenuTexts(const RoundPanel* p) {
    const RoundMenuPart& menu = p->part.menu;
    const MenuLayout layout = MenuLayoutOf(menu.kind);
    Text_SetFont(8, 0);
    if (layout.header) {
        Shadowed(X(p) + p->width / 2, Y(p) + 12, 1, Message(16), kWhite);
    }
    for (std::int32_t i = 0; menu.options != nullptr && i < menu.optionCount; ++i) {
        const RoundMenuOption& option = menu.options[i];
        // The cursor colour wins over the disabled one, so an option that is not enabled still
        // turns yellow while selected.
        const Colour colour = i == menu.cursor ? kYellow : option.enabled != 0 ? kWhite : kGrey;
        Shadowed(X(p) + layout.ox, Y(p) + layout.oy + 25 * i, 0, Message(option.textId), colour);
    }
    if (menu.continuesLine != 0 && layout.continuesX >= 0) {
        const RoundState* state = gRoundScreen.state;
        // The number falls back to 0 when there is no state or no record block, so the line can
        // still be printed.
        Message_SetArgNumber(2, state != nullptr && state->block != nullptr ? state->block->continuesLeft : 0);
        Shadowed(X(p) + layout.continuesX, Y(p) + layout.continuesY, 2, Expanded(19), kWhite);
    }
}

void TitleTexts(const RoundPanel* p) {
    const RoundState* state = gRoundScreen.state;
    if (state == nullptr || state->block == nullptr) {
        return;
    }
    const RoundRecord* block = state->block;
    Text_SetFont(8, 0);
    const std::int32_t cx = X(p) + p->width / 2;
    const std::int32_t titleId = Round_GetTitleTextId(block->modeCode, block->room);
    if (titleId >= 0) {
        const char* title = Message(titleId);
        std::int32_t e = 0;
        if (block->series != 0) {
            const ImageRecord* series = Image_Get(284, 0);
            // Shifts the title right by half of icon and gap, so that icon and title are centred
            // together. With an icon of 28 and a title of 100, e is 16: the icon starts at cx - 66
            // and the title ends at cx + 66.
            e = (Width(series) + 4) / 2;
            const std::int32_t titleWidth = Text_Measure(8, 0, title);
            Setup(false, kModeEmblem, nullptr);
            Image_DrawEx(cx + e - titleWidth / 2 - Width(series) - 4, Y(p) + 18, series, 0, 0, 0);
        }
        Shadowed(cx + e, Y(p) + 20, 1, title, kWhite);
    }
    char line[128] = "";
    if (Round_FormatRoundLine(line, sizeof line, block->modeCode, block->room, block->round, state->lineupCount) != 0) {
        Shadowed(cx, Y(p) + 48, 1, line, kWhite);
    }
}

void ContinueTexts(const RoundPanel* p) {
    const RoundState* state = gRoundScreen.state;
    if (state == nullptr) {
        return;
    }
    const std::uint8_t* header = state->continueHeader;
    std::uint16_t mode;
    std::int16_t room;
    // The header is a byte array, so the two 16-bit fields are copied out, which avoids a
    // misaligned read. They keep the machine's own byte order.
    std::memcpy(&mode, header, sizeof mode);
    std::memcpy(&room, header + 2, sizeof room);
    if (header[4] != 0) {
        Setup(false, kModeEmblem, nullptr);
        Image_DrawEx(X(p) + 67, Y(p) + 40, Image_Get(285, 0), 0, 0, 0);
    }
    Text_SetFont(8, 0);
    Text_SetLineHeight(24);
    Text_SetColor(255, 255, 255, 255);
    Text_PrintAligned(X(p) + 54, Y(p) + 10, 0, "%s", Message(51));
    Text_PrintAligned(X(p) + 54, Y(p) + 146, 0, "%s", Message(52));
    Text_PrintAligned(X(p) + p->width / 2, Y(p) + 261, 1, "%s", Message(55));
    for (std::int32_t line = 0; line < 2; ++line) {
        // The highlighted line and the bobbing cursor both follow cursorRow with a spacing of 31;
        // DrawCursor has to use the same numbers.
        const Colour c = line == gRoundScreen.cursorRow ? kYellow : kWhite;
        Text_SetColor(c.r, c.g, c.b, c.a);
        Text_PrintAligned(X(p) + 102, Y(p) + 188 + 31 * line, 0, "%s", Message(gRoundPromptTexts[line]));
    }
    Text_SetColor(210, 0, 0, 255);
    const char* title = Message_Get(kMessages, BattleMode_GetTitleTextId(mode));
    Text_PrintAligned(X(p) + 92, Y(p) + 42, 0, "%s", title != nullptr ? title : "");
    const char* roomText = Message_Get(kMessages, BattleMode_GetRoomTextId(room));
    Text_PrintAligned(X(p) + 92, Y(p) + 64, 0, "%s", roomText != nullptr ? roomText : "");
    char formatted[128] = "";
    BattleMode_FormatTitle(formatted, sizeof formatted, mode, room, header[5], header[7]);
    Text_PrintAligned(X(p) + 92, Y(p) + 86, 0, "%s", formatted);
    if (mode < 256) {
        Text_SetColor(255, 255, 255, 255);
        Message_SetArgNumber(1, header[6]);
        Text_PrintAligned(X(p) + 313, Y(p) + 108, 2, "%s", Expanded(50));
    }
}

void DrawText(RoundPanel* p, bool) {
    Text_Begin();
    switch (p->type) {
    case ROUND_PANEL_TEAM:
        TeamTexts(p, 255);
        break;
    case ROUND_PANEL_MESSAGE:
        MessageText(p);
        break;
    case ROUND_PANEL_RESULT_TEAM:
        // The texts fade out as the glow grows: a glowB of 100 leaves an alpha of 155.
        TeamTexts(p, 255 - p->part.result.glowB);
        break;
    case ROUND_PANEL_EMBLEMS:
        EmblemLabels(p);
        break;
    case ROUND_PANEL_RECORD:
        RecordTexts(p);
        break;
    case ROUND_PANEL_MENU:
        MenuTexts(p);
        break;
    case ROUND_PANEL_TITLE:
        TitleTexts(p);
        break;
    default:
        ContinueTexts(p);
        break;
    }
    Text_End();
}

void DrawCursor(RoundPanel* p, bool) {
    if (p->type == ROUND_PANEL_CONTINUE) {
        UiCursor_DrawBobbing(X(p) + 60, Y(p) + 188 + 31 * gRoundScreen.cursorRow);
        return;
    }
    // Reads the same layout table as MenuTexts, so the cursor keeps its place beside the options
    // for any menu kind.
    const MenuLayout layout = MenuLayoutOf(p->part.menu.kind);
    UiCursor_DrawBobbing(X(p) + layout.cx, Y(p) + layout.cy + 25 * p->part.menu.cursor);
}

void DrawOverlay(const ImageRecord* image, std::int32_t y, std::int32_t blend, std::int32_t alpha,
                 const RoundRgb* own) {
    Setup(false, kModeTextured, nullptr);
    PipeSync();
    // At a blend of 0 the overlay has the shared base colours and at 255 its own pair. Its alpha
    // is carried by the environment colour alone.
    Env(Blend(gRoundBasePair[0], own[0], blend, alpha));
    Prim(Blend(gRoundBasePair[1], own[1], blend, 255));
    Image_DrawEx(321, y, image, 1, 0, 0);
}

} // namespace

namespace Game::Round {
void ResetDrawForTests() {
    sBlinkFrames = 0;
    std::memset(gRoundSetup2dList, 0, sizeof gRoundSetup2dList);
    gRoundSetup2dList[0] = {0xDF000000u, 0};
    // Both entry points that Setup can call get an end command, so either call returns at once
    // while the tables are blank.
    gRoundSetup2dList[kSecondSetup] = {0xDF000000u, 0};
    std::memset(gRoundSideLayout, 0, sizeof gRoundSideLayout);
    std::memset(gRoundFaceColours, 0, sizeof gRoundFaceColours);
    std::memset(gRoundPlateColour, 0, sizeof gRoundPlateColour);
    std::memset(gRoundSlotColours, 0, sizeof gRoundSlotColours);
    std::memset(gRoundHpBarColours, 0, sizeof gRoundHpBarColours);
    std::memset(gRoundWinColours, 0, sizeof gRoundWinColours);
    std::memset(gRoundSparkleColours, 0, sizeof gRoundSparkleColours);
    std::memset(gRoundLabelColours, 0, sizeof gRoundLabelColours);
    std::memset(gRoundEmblemImages, 0, sizeof gRoundEmblemImages);
    std::memset(gRoundPromptTexts, 0, sizeof gRoundPromptTexts);
    std::memset(gRoundFlightColour, 0, sizeof gRoundFlightColour);
    std::memset(gRoundSpinImages, 0, sizeof gRoundSpinImages);
    std::memset(gRoundOverlayColours, 0, sizeof gRoundOverlayColours);
}
} // namespace Game::Round

extern "C" {

// Emits only the rectangles. The caller has to have the set-up, the colours and image 0 of group
// 81 in place already.
void RoundScreen_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    NineSlice(Image_Get(81, 0), x, y, w, h);
}

void RoundScreen_DrawPanelFills(void) {
    Pass(~0u, DrawFill);
}
void RoundScreen_DrawPanelFrames(void) {
    Pass(~0u, DrawOuterFrame);
}
void RoundScreen_DrawBannerImages(void) {
    Pass(Types({2, 3}), DrawBanner);
}
void RoundScreen_DrawSlotFrames(void) {
    Pass(Types({7}), DrawSlotFrames);
}
void RoundScreen_DrawPictures(void) {
    Pass(Types({1, 4, 6}), DrawPictures);
}
void RoundScreen_DrawPortraits(void) {
    Pass(Types({4, 6}), DrawPortraits);
}
void RoundScreen_DrawEmblems(void) {
    Pass(Types({7}), DrawEmblems);
}
void RoundScreen_DrawDarkBoxes(void) {
    Pass(Types({8, 11}), DrawDarkBoxes);
}
void RoundScreen_DrawInnerFrames(void) {
    Pass(Types({4, 6, 7, 8, 11}), DrawInnerFrames);
}
void RoundScreen_DrawSlotPlates(void) {
    Pass(Types({7}), DrawSlotPlates);
}
void RoundScreen_DrawHpBars(void) {
    Pass(Types({6}), DrawHpBars);
}
void RoundScreen_DrawCurrentFrame(void) {
    // Cleared for the pass and read after it, so the counter stands still in frames where no page
    // panel asks for the current frame, and the blink resumes where it stopped.
    sBlinkDrawn = false;
    Pass(Types({1}), DrawCurrentFrame);
    if (sBlinkDrawn) {
        ++sBlinkFrames;
    }
}
void RoundScreen_DrawMarks(void) {
    Pass(Types({1, 6}), DrawMarks);
}
void RoundScreen_DrawCovers(int32_t upper) {
    Pass(Types({1}), [upper](RoundPanel* p, bool first) { DrawCovers(p, first, upper != 0); });
}
void RoundScreen_DrawShutters(void) {
    Pass(Types({4, 6}), DrawShutters);
    // The last cell may have left a narrow scissor, which would clip everything drawn later. The
    // name-plate pass ends the same way.
    FullScissor();
}
void RoundScreen_DrawNamePlates(void) {
    Pass(Types({1}), DrawNamePlates);
    FullScissor();
}
void RoundScreen_DrawWinLabels(void) {
    Pass(Types({6}), DrawWinLabel);
}
void RoundScreen_DrawCursors(void) {
    Pass(Types({9, 11}), DrawCursor);
}
void RoundScreen_DrawTexts(void) {
    Pass(Types({4, 5, 6, 7, 8, 9, 10, 11}), DrawText);
}
void RoundScreen_DrawSparkles(void) {
    Pass(Types({6}), DrawSparkles);
}

void EmblemFlight_Draw(const EmblemFlight* flight) {
    if (flight == nullptr || flight->alpha == 0) {
        return;
    }
    // The upper 16 bits of spinPhase are the step: 0x00048000 gives step 4. The clamp keeps the
    // step within the ten images even if the phase runs past either end.
    const std::int32_t f = std::clamp(flight->spinPhase >> 16, 0, 9);
    const RoundRgb* colours = gRoundColourRows[flight->emblem & (ROUND_COLOUR_ROWS - 1)];
    Setup(false, kModeTextured, nullptr);
    PipeSync();
    Env(gRoundFlightColour, flight->alpha);
    // The colour runs through three stops: steps 0 to 2 go from the first towards the second,
    // steps 3 to 9 from the second to the third. Step 3 is exactly the second colour, step 6 is
    // halfway and step 9 is exactly the third.
    Prim(f < 3 ? Blend(colours[0], colours[1], f, 255, 3) : Blend(colours[1], colours[2], f - 3, 255, 6));
    Image_DrawEx(flight->x, flight->y, Image_Get(85, gRoundSpinImages[f]), 0, f >= 6 ? IMAGE_FLIP : 0, 0);
}

void RoundScreen_DrawOverlayA(void) {
    DrawOverlay(Image_Get(83, 3), 208, gRoundScreen.overlayABlend, gRoundScreen.overlayAAlpha, gRoundOverlayColours[0]);
}
void RoundScreen_DrawOverlayB(void) {
    DrawOverlay(Image_Get(95, 0), 212, gRoundScreen.overlayBBlend, gRoundScreen.overlayBAlpha, gRoundOverlayColours[1]);
}

// The calls are in painting order, so moving one changes what covers what: covers and shutters
// must follow the pictures, portraits and marks they hide, and name plates must follow the covers
// they lie on. Returns 0 without emitting anything while the screen is inactive, otherwise 1.
int32_t RoundScreen_Draw(void) {
    if ((gRoundScreen.flags & ROUND_FLAG_ACTIVE) == 0) {
        return 0;
    }
    Round_BeginWideDraw();
    RoundScreen_DrawPanelFills();
    RoundScreen_DrawPanelFrames();
    RoundScreen_DrawBannerImages();
    RoundScreen_DrawSlotFrames();
    RoundScreen_DrawPictures();
    RoundScreen_DrawPortraits();
    RoundScreen_DrawEmblems();
    RoundScreen_DrawDarkBoxes();
    RoundScreen_DrawInnerFrames();
    RoundScreen_DrawSlotPlates();
    RoundScreen_DrawHpBars();
    RoundScreen_DrawCurrentFrame();
    RoundScreen_DrawMarks();
    RoundScreen_DrawCovers(1);
    RoundScreen_DrawCovers(0);
    RoundScreen_DrawShutters();
    RoundScreen_DrawNamePlates();
    RoundScreen_DrawWinLabels();
    RoundScreen_DrawCursors();
    RoundScreen_DrawTexts();
    RoundScreen_DrawSparkles();
    // State 0 means that no emblem is in flight. Drawing it after the passes keeps it above all
    // panels, with the two overlays above it in turn.
    if (gRoundScreen.flight.state != 0) {
        EmblemFlight_Draw(&gRoundScreen.flight);
    }
    RoundScreen_DrawOverlayA();
    RoundScreen_DrawOverlayB();
    Round_EndWideDraw();
    return 1;
}

} // extern "C"
