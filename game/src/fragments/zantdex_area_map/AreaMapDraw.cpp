// The area map's frame: the region's scene, the layout's panels, the not-found box, the details
// panel and the texts.

#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/Lifting.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The message group of this screen's texts; the numbers passed to Text below are indices into it.
constexpr std::int32_t kGroup = 43;
constexpr std::int32_t kFont = 1;
constexpr std::uint32_t kPanelColour = 0xC8C8FAC8u, kPanelEnvironment = 200;
constexpr std::int32_t kCueDetails = 74;
constexpr std::int32_t kLineHeight = 12;

const UiNode* Panel(std::int32_t n) {
    return gAreaMapScreen.panels[n];
}

// A panel that is not there counts as being at 0, so the text code can run without a layout.
std::int32_t X(std::int32_t n) {
    return Panel(n) != nullptr ? Panel(n)->x : 0;
}

std::int32_t Y(std::int32_t n) {
    return Panel(n) != nullptr ? Panel(n)->y : 0;
}

// A missing message becomes an empty string, so callers may measure it or look at its first
// character without a null test.
const char* Text(std::int32_t index) {
    const char* text = Message_Get(kGroup, index);
    return text != nullptr ? text : "";
}

const char* RegionTitle() {
    switch (gAreaMap.region) {
    case 0: return Text(2);
    case 1:
    case 2: return Text(3);
    default: return "ERR!";
    }
}

void LevelText(char* out, std::size_t size, std::int32_t low, std::int32_t high) {
    if (low == high) {
        Message_SetArgNumber(51, low);
        Message_Expand(out, static_cast<std::int32_t>(size), kGroup, 9);
    } else {
        Message_SetArgNumber(52, low);
        Message_SetArgNumber(53, high);
        Message_Expand(out, static_cast<std::int32_t>(size), kGroup, 10);
    }
}

// Joins the line's labels up to the first 0. If the first label is missing or has no text,
// emptyLabel is used alone instead.
void LabelText(char* out, std::size_t size, const AreaMapDetailLine& line) {
    out[0] = '\0';
    const char* first = line.labels[0] != 0 ? Text(line.labels[0]) : "";
    if (first[0] == '\0' && line.emptyLabel != 0) {
        std::snprintf(out, size, "%s", Text(line.emptyLabel));
        return;
    }
    for (std::int32_t i = 0; i < 4 && line.labels[i] != 0; ++i) {
        const std::size_t used = std::strlen(out);
        // snprintf cuts at the space left and always terminates, so used stays below size and a
        // label that is too long is shortened.
        std::snprintf(out + used, size - used, "%s", Text(line.labels[i]));
    }
}

// Sub-area 1 is the test: a place with just a record 0 has no floors to tell apart and gets no
// name line.
bool HasSubAreas() {
    for (const AreaRecord* r = gAreaMap.list; r != nullptr && r->area != -1; ++r) {
        if (r->area == gAreaMap.selectedArea && r->sub == 1) return true;
    }
    return false;
}

// The details lines; they also measure the columns and set the box's height and y.
void DrawDetails(TextState* state) {
    AreaMapScreenState& s = gAreaMapScreen;
    AreaMapView& v = gAreaMapView;
    // Taken before the countdown, so the frame in which the delay reaches 0 plays the cue but
    // still draws no text.
    const bool waiting = v.detailsDelay > 0;
    if (waiting && --v.detailsDelay == 0) Sound_PlayCue(kCueDetails);
    const std::int32_t x = s.boxX;
    std::int32_t y = s.boxY + 8;
    // The texts wait until the frame count reaches 4. By then each line has been measured, so the
    // columns do not shift while they are visible.
    const bool draw = !waiting && gAreaMapDetailFrames > 3;
    const bool named = HasSubAreas();
    if (named) {
        if (draw && gAreaMap.selectedRecord != nullptr) {
            Text_DrawString(state, x + 8, s.boxY + 8,
                            Text(static_cast<std::int32_t>(gAreaMap.selectedRecord->nameIndex)), 1);
        }
        y = s.boxY + 20;
    }
    AreaMapDetailLine lines[AREA_MAP_DETAIL_LINES];
    const std::int32_t count = AreaMap_BuildDetailLines(&gAreaMap.details, gAreaMap.region, gAreaMap.edition, lines);
    for (std::int32_t i = 0; i < count; ++i, y += kLineHeight) {
        const AreaMapDetailLine& line = lines[i];
        char label[128], level[64];
        LabelText(label, sizeof label, line);
        LevelText(level, sizeof level, line.low, line.high);
        if (line.joined != 0) {
            char joined[196];
            std::snprintf(joined, sizeof joined, "%s %s", label, level);
            // The level moves into the label's text and its own string is emptied, so a joined
            // line widens the first column and leaves the second alone.
            std::snprintf(label, sizeof label, "%s", joined);
            level[0] = '\0';
        }
        gAreaMapDetailColumns[0] = std::max(gAreaMapDetailColumns[0], Text_Measure(kFont, 0, label) + 10);
        if (level[0] != '\0') {
            gAreaMapDetailColumns[1] = std::max(gAreaMapDetailColumns[1], Text_Measure(kFont, 0, level) + 10);
        }
        // Comes after the measuring, so that hidden frames still set the column widths.
        if (!draw) continue;
        Text_DrawString(state, x + 10, y, label, 1);
        if (level[0] != '\0') Text_DrawString(state, x + 10 + gAreaMapDetailColumns[0], y, level, 1);
        if (line.rate >= 0) {
            if (const char* rate = AreaMap_GetRateText(line.rate)) {
                Text_DrawString(state, x + 10 + gAreaMapDetailColumns[0] + gAreaMapDetailColumns[1], y, rate, 1);
            }
        }
    }
    s.boxH = static_cast<std::int16_t>(AreaMap_DetailsBoxHeight(named ? 1 : 0, count));
    // The bottom edge stays at 186 and the box grows upwards: a height of 56 puts its top at 130.
    // Both values serve the next frame, since this frame's box is already drawn and its text used
    // the old position.
    s.boxY = static_cast<std::int16_t>(186 - s.boxH);
}

void Centred(TextState* state, std::int32_t left, std::int32_t right, const char* text) {
    // The middle between the left piece's left edge and the right piece's right edge, taking that
    // piece as 16 wide. Pieces at 100 and 184 give 150, and a text 40 wide then starts at 130.
    const std::int32_t centre = (X(left) + X(right) + 16) / 2;
    const std::int32_t width = Text_Measure(kFont, 0, text);
    Text_DrawString(state, centre - width / 2, Y(left) + 5, text, 1);
}

void DrawImage(std::int32_t group, std::int32_t index, std::int32_t x, std::int32_t y) {
    if (const ImageRecord* image = Image_Get(group, index)) Image_Draw(x, y, image, 0, 0);
}

constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::int32_t kLegendX = 70, kLegendY = 45;
// The edition image of each edition index.
constexpr std::int32_t kEditionImages[7] = {6, 3, 5, 4, 1, 7, 2};

std::int16_t Be16At(const std::uint8_t* p) {
    return static_cast<std::int16_t>(p[0] << 8 | p[1]);
}

// The legend map, its blinking dots of the lit places and the cursor on the selected one.
void DrawLegend() {
    const std::uint16_t region = gAreaMap.region;
    Game::Put(kEnvColour, Game::Rgba(255, 255, 255, 200));
    DrawImage(46, region, kLegendX, kLegendY);
    // The map image is already drawn, so a region without a table still shows its map, without
    // dots or cursor.
    if (region >= AREA_MAP_REGIONS || gAreaMapSceneData.legendTables[region] == 0) return;
    const auto* table = static_cast<const std::uint8_t*>(Port_LiftPointer(gAreaMapSceneData.legendTables[region]));
    if (table == nullptr) return;
    // Within each 30 counts, 0 to 15 show the dots and 16 to 29 hide them.
    const bool dots = gAreaMapView.frameCounter % 30 <= 15;
    std::int32_t n = 0;
    // Each record is an x and a y of 16 bits, and an x of -1 ends the table. Record n belongs to
    // marker n. Afterwards n is the number of usable records, which bounds the cursor below.
    for (; n < AREA_MAP_MARKERS && Be16At(table + 4 * n) != -1; ++n) {
        const AreaMarker& m = gAreaMap.markers[n];
        if (dots && m.flags != 0) DrawImage(42, 12, Be16At(table + 4 * n) + kLegendX, Be16At(table + 4 * n + 2) + kLegendY);
    }
    // Area numbers start at 1 and the records at 0. With nothing selected this is -1 and no cursor
    // is drawn. The offsets 66 and 41 set the cursor 4 pixels up and left of where a dot would go.
    const std::int32_t selected = gAreaMap.selectedArea - 1;
    if (selected >= 0 && selected < n) DrawImage(43, 0, Be16At(table + 4 * selected) + 66, Be16At(table + 4 * selected + 2) + 41);
}

constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::int32_t kCorner = 16;
constexpr std::int32_t kOneTexel = 1024;

// The image over x..x+w-1, y..y+h-1, stretched to fit, mirrored along either axis.
void DrawStretched(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                   bool mirrorX, bool mirrorY) {
    // An empty area is normal, as for the edges of a small box, and it has to leave before the
    // divisions by w and h.
    if (image == nullptr || w <= 0 || h <= 0 || image->width == 0 || image->height == 0) return;
    if (Image_LoadTexture(image) == 0) return;
    // Texels per pixel in 1/1024 steps: 16 texels over 64 pixels give 256, a quarter texel each.
    const std::int32_t dsdx = image->width * kOneTexel / w, dtdy = image->height * kOneTexel / h;
    // A mirrored axis starts at the last texel and steps backwards. Start positions count 32 to a
    // texel, so a width of 16 starts at 480.
    Gfx_DrawTexRect(x, y, w, h, mirrorX ? (image->width - 1) * 32 : 0, mirrorY ? (image->height - 1) * 32 : 0,
                    mirrorX ? -dsdx : dsdx, mirrorY ? -dtdy : dtdy, 0);
}

// The sub-area arrow: the yellow shape under its outline, pointing down when mirrored.
void DrawSubAreaArrow(std::int32_t x, std::int32_t y, bool down) {
    // The order matters: image 1 is drawn first so that image 0 lies on top of it.
    for (const std::int32_t index : {1, 0}) {
        const ImageRecord* image = Image_Get(42, index);
        if (image == nullptr) continue;
        Game::Put(kPrimColour, index == 1 ? Game::Rgba(255, 255, 0, 255) : Game::Rgba(255, 255, 255, 255));
        DrawStretched(image, x, y, image->width, image->height, false, down);
    }
}

void DrawSubAreaArrows() {
    const AreaMapScreenState& s = gAreaMapScreen;
    if (gAreaMap.selectedRecord == nullptr) return;
    // The arrows are centred an eighth of the way along the box: with a width of 160 they start 12
    // pixels in.
    const std::int32_t x = s.boxX + s.boxW / 8 - 8;
    if (gAreaMap.higherSub >= 0) DrawSubAreaArrow(x, s.boxY - 8, false);
    if (gAreaMap.lowerSub >= 0) DrawSubAreaArrow(x, s.boxY + s.boxH, true);
}

// The edition's image at half size in a 12 x 12 square.
void DrawEditionImage(std::int32_t x, std::int32_t y) {
    const ImageRecord* image = Image_Get(56, kEditionImages[gAreaMap.edition]);
    if (image == nullptr || Image_LoadTexture(image) == 0) return;
    // Two texels per pixel, so the 12 pixels cover 24 texels each way.
    Gfx_DrawTexRect(x, y, 12, 12, 0, 0, 2 * kOneTexel, 2 * kOneTexel, 0);
}

} // namespace

extern "C" {

// Draws the tinted fill first and the frame over it. A width of 0 draws nothing.
void AreaMap_DrawBox(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w == 0) return;
    Game::Put(kPrimColour, Game::Rgba(50, 50, 100, 140));
    Game::Put(kEnvColour, Game::Rgba(0, 0, 30, 180));
    DrawStretched(Image_Get(44, 0), x, y, w, h, false, false);
    Game::Put(kPrimColour, Game::Rgba(255, 255, 255, 255));
    const ImageRecord* across = Image_Get(42, 16);
    const ImageRecord* down = Image_Get(42, 15);
    const ImageRecord* upper = Image_Get(42, 18);
    const ImageRecord* lower = Image_Get(42, 17);
    // Zero when the corners already fill that side, and DrawStretched then skips the edge. A box
    // of 100 by 20 gets edges 68 wide and no side pieces.
    const std::int32_t inner = std::max(0, w - 2 * kCorner), tall = std::max(0, h - 2 * kCorner);
    DrawStretched(across, x + kCorner, y, inner, kCorner, false, false);
    // The bottom edge is the top one mirrored, and the right side mirrors the left. The lower
    // corners have an image of their own.
    DrawStretched(across, x + kCorner, y + h - kCorner, inner, kCorner, false, true);
    DrawStretched(down, x, y + kCorner, kCorner, tall, false, false);
    DrawStretched(down, x + w - kCorner, y + kCorner, kCorner, tall, true, false);
    DrawStretched(upper, x, y, kCorner, kCorner, false, false);
    DrawStretched(upper, x + w - kCorner, y, kCorner, kCorner, true, false);
    DrawStretched(lower, x, y + h - kCorner, kCorner, kCorner, false, false);
    DrawStretched(lower, x + w - kCorner, y + h - kCorner, kCorner, kCorner, true, false);
}

// Draws from back to front: scene, markers, panels, boxes, texts. The texts also measure what the
// panels and the details box are sized by, so those follow a change one frame later.
void AreaMap_DrawFrame(void) {
    AreaMapScreenState& s = gAreaMapScreen;
    AreaMapView& v = gAreaMapView;
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 41);
    Gfx_UpdateEffectPhases();
    Gfx_TickEffectClock();
    if (gAreaMap.region < AREA_MAP_REGIONS && s.roots[gAreaMap.region] != nullptr) {
        Obj_DrawTree(s.roots[gAreaMap.region]);
    }
    AreaMap_DrawMarkers();
    const ImageRecord* wide = Image_Get(42, 14);
    const ImageRecord* tall = Image_Get(42, 10);
    AcademyNodeFx* fx = s.fx;
    AcademyLib_FxSetImage(&fx[AREA_MAP_FX_T_R], &fx[AREA_MAP_FX_T_L], static_cast<std::int16_t>(s.speciesWidth + 30), 0,
                          16, 0, 0, 20, kPanelColour, kPanelEnvironment, wide);
    // promptWidth was measured by AreaMap_DrawTexts in an earlier frame, as was titleWidth below.
    AcademyLib_FxSetTexRect(&fx[AREA_MAP_FX_C_R], &fx[AREA_MAP_FX_BASE], static_cast<std::int16_t>(s.promptWidth + 30),
                            0, 8, 0, 0, 20, kPanelColour, kPanelEnvironment, wide);
    AcademyLib_FxSetTexRect(&fx[AREA_MAP_FX_M_R], &fx[AREA_MAP_FX_M_L], static_cast<std::int16_t>(280 - gAreaMapMotion.mecaX),
                            0, 22, 1, 0, 24, kPanelColour, kPanelEnvironment, tall);
    AcademyLib_FxSetTexRect(&fx[AREA_MAP_FX_JK_R], &fx[AREA_MAP_FX_JK_L],
                            static_cast<std::int16_t>(gAreaMapMotion.titleWidth + 20), 0, 8, 0, 0, 20, kPanelColour,
                            kPanelEnvironment, wide);
    if (v.legendShown != 0) DrawLegend();
    if (s.layout != nullptr) UiNode_Draw(s.layout);
    if (gAreaMap.foundCount <= 0 && gAreaMap.notFound != 0) {
        AreaMap_DrawBox(145 - s.notFoundWidth / 2, 93, s.notFoundWidth + 20, 20);
    }
    const bool off = v.zoomed == 0 || v.cameraMoving != 0 || v.legendShown != 0 || gAreaMap.detailsAllowed == 0;
    if (off) {
        // Clearing this makes the panel go through its delay and cue again the next time it may be
        // shown.
        v.detailsShown = 0;
    } else if (v.detailsShown == 0) {
        v.detailsShown = 1;
        // Holds the box back for this frame. DrawDetails runs the delay down, so AreaMap_DrawTexts
        // has to come after this block; if no place is lit it does not run and the box stays
        // hidden.
        v.detailsDelay = 1;
    } else if (v.detailsDelay == 0) {
        AreaMap_DrawBox(s.boxX, s.boxY, s.boxW, s.boxH);
        DrawSubAreaArrows();
    }
    if (gAreaMap.edition < 7 && Panel(AREA_MAP_FX_JK_L) != nullptr) {
        DrawEditionImage(X(AREA_MAP_FX_JK_L) + 2, Y(AREA_MAP_FX_JK_L) + 4);
    }
    AreaMap_DrawTexts();
    v.frameCounter = static_cast<std::int16_t>(v.frameCounter + 1);
    // Counted after the texts are drawn: the first frame sees 0, and the fifth is the first to see
    // 4 and draw the lines.
    if (v.detailsShown != 0 && gAreaMapDetailFrames < 4) ++gAreaMapDetailFrames;
    Screen_EndFrame();
}

void AreaMap_DrawTexts(void) {
    AreaMapScreenState& s = gAreaMapScreen;
    AreaMapView& v = gAreaMapView;
    Text_Begin();
    TextState* state = Text_GetState();
    Text_SetFont(kFont, 0);
    if (state != nullptr) {
        Centred(state, AREA_MAP_FX_T_L, AREA_MAP_FX_T_R, s.speciesLine);
        const char* title = RegionTitle();
        // Kept for the next frame, where it sets the width of the title panel.
        gAreaMapMotion.titleWidth = static_cast<std::int16_t>(Text_Measure(kFont, 0, title));
        Centred(state, AREA_MAP_FX_JK_L, AREA_MAP_FX_JK_R, title);
        if (gAreaMap.foundCount > 0) {
            const char* prompt = Text(v.prompt);
            s.promptWidth = Text_Measure(kFont, 0, prompt);
            Text_DrawString(state, X(AREA_MAP_FX_BASE) + 26, Y(AREA_MAP_FX_BASE) + 4, prompt, 1);
            // Area numbers start at 1, so each base is one below the region's first name: area 1
            // is text 77, 29 or 122.
            static constexpr std::int32_t kNameBase[AREA_MAP_REGIONS] = {76, 28, 121};
            if (gAreaMap.region < AREA_MAP_REGIONS) {
                const char* name = Text(kNameBase[gAreaMap.region] + gAreaMap.selectedArea);
                const std::int32_t dx = gAreaMap.region == 2 ? 48 : 56;
                Text_DrawString(state, X(AREA_MAP_FX_M_L) + dx, Y(AREA_MAP_FX_M_L) + 7, name, 1);
            }
            if (v.detailsShown != 0) DrawDetails(state);
        } else if (gAreaMap.notFound != 0) {
            const char* text = Text(7);
            Text_DrawString(state, 160 - Text_Measure(kFont, 0, text) / 2, 100, text, 1);
        }
    }
    // Outside the null test, so that Text_Begin is matched even when there is no text state.
    Text_End();
}

} // extern "C"
