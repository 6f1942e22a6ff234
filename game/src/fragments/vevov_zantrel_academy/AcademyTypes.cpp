// The academy's type chart (page 16) and the species and moves of a type (pages 17 and 18).
//
//   1. marks and bars
//   2. the chart and the pair view
//   3. the type chart page
//   4. the species of a type
//   5. the moves of a type

#include "game/fragments/vevov_zantrel_academy/AcademyTypes.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/fragments/vevov_zantrel_academy/CreatureData.h"
#include "game/fragments/vevov_zantrel_academy/MoveIndex.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs three linked pages: a chart of type matchups with a second view by type pairs, and the
// lists of species and of moves for a type picked there. Each page has its own global state and a
// cycle of Init, Update and Draw, in which Update returns the page to show next. The chart's
// Update builds a list before it returns that list's page, and the list's Init relies on this. The
// chart is drawn from a node callback, while TypeChart_Draw adds only arrows. Going back from a
// list finds the chart's cursor and view unchanged.
TypeChartState gTypeChartPage = {};
TypeSpeciesState gTypeSpecies = {};
TypeMovesState gTypeMoves = {};

namespace {

using AcademyDetail::Name;
using Game::Put;

constexpr const char* kSource = "vevov_zantrel_academy/AcademyTypes";
constexpr std::uint16_t kChartPage = 16, kSpeciesPage = 17, kMovesPage = 18, kLibraryPage = 7;
constexpr std::uint16_t kChartLayout = 113, kTypeLayout = 137, kPairLayout = 146, kMovesLayout = 116;
constexpr std::int32_t kMarkGroup = 179;
constexpr std::uint16_t kTexts = 59, kMoveNames = 6;
constexpr std::int32_t kMoveGroups[] = {6, 7};
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kListCue = 194, kPairCue = 195;
constexpr std::int16_t kChartWidth = 360, kStart = 8;
constexpr std::int32_t kCell = 20, kMarkSize = 24, kChartLines = 340, kPairWidth = 60, kPairLines = 18;
// A texture step of 1024 moves one texel per pixel, so a picture 48 wide drawn 24 wide gets a step
// of 2048 and shows at half size.
constexpr std::int32_t kOneTexel = 1024;
constexpr std::uint64_t kMarkRenderMode = 0x0F0A7008u;
// The on and off words differ only in their last byte, and the row's go the other way round: while
// the column has 0x40 the row has 0x20, and at the next blink they swap.
constexpr std::uint32_t kColumnBarOn = 0x0000FF40u, kColumnBarOff = 0x0000FF20u;
constexpr std::uint32_t kRowBarOn = 0xFF000020u, kRowBarOff = 0xFF000040u;
constexpr std::int32_t kBarTexels = 8;
constexpr std::int32_t kSpeciesCount = 251;
// The species pages.
constexpr std::uint16_t kTitleText = 195, kCountText = 28;
constexpr std::int32_t kTitleArg = 61, kCountArg = 2;
constexpr std::int16_t kColumns = 6, kVisibleRows = 4, kCellX = 5;
// Rows count from 0, so 3 is the last of the four visible ones.
constexpr std::int16_t kScrollRowHeight = 60, kScrollLastVisible = 3, kScrollStep = 10;
constexpr std::int32_t kScissorHeight = 260;
// The moves page.
constexpr std::uint16_t kMovesTitle = 197, kMovesLine = 103, kTypeHeading = 219, kFlaggedHeading = 198;
constexpr std::uint8_t kNoMove = 165;
constexpr std::int16_t kMoveRowHeight = 20;
constexpr std::int32_t kMoveCellWidth = 130, kFont = 4, kFlaggedAlpha = 160;
// The last slot is never written by MoveWriter. It keeps the 0 that ends the list.
constexpr std::int32_t kLastEntry = TYPE_MOVES_ENTRIES - 1;

TypeChartState& C() {
    return gTypeChartPage;
}

// A macro and not a function, so that __LINE__ gives the line of each call.
#define SET_LABEL(node, group, index) AcademyDetail::SetLabel((node), (group), (index), kSource, __LINE__)

// ---- 1. marks and bars ------------------------------------------------------------------------

struct MarkStyle {
    // Matched against the chart's factors, in which 10 is the plain case. 0 and 2 share a picture
    // and a colour and so look the same, as do 20 and 40.
    std::int16_t factor;
    // Of the three marks: images 1, 3, 5.
    int mark;
    std::uint32_t colour;
};
// Drawn group by group in this order; a factor of 10 has no mark.
constexpr MarkStyle kMarks[] = {
    {0, 0, 0x00C8C8FFu}, {2, 0, 0x00C8C8FFu}, {5, 2, 0xC8C800FFu}, {20, 1, 0xC80000FFu}, {40, 1, 0xC80000FFu},
};

// The mark's picture and colours, ready for its rectangles; false when it is not loaded.
bool LoadMark(const MarkStyle& style) {
    const ImageRecord* picture = C().marks[style.mark];
    if (picture == nullptr || picture->width == 0 || picture->height == 0) {
        return false;
    }
    Gfx_CallList(gTexRectSetupList);
    Put(Game::kRenderMode, kMarkRenderMode);
    Put(AcademyLibDetail::kSetPrimColor, style.colour);
    Put(AcademyLibDetail::kSetEnvColor, style.colour);
    Image_LoadTexture(picture);
    return true;
}

// Relies on a LoadMark of the same style having returned true just before: the picture is not
// checked again here, and texture and colours are those last loaded.
void DrawMark(const MarkStyle& style, std::int32_t x, std::int32_t y) {
    const ImageRecord* picture = C().marks[style.mark];
    Gfx_DrawTexRect(x, y, kMarkSize, kMarkSize, 0, 0, kOneTexel * picture->width / kMarkSize,
                    kOneTexel * picture->height / kMarkSize, 0);
}

// Swaps the order of the four bytes: 0x0000FF40 becomes 0x40FF0000.
std::uint32_t Reversed(std::uint32_t word) {
    return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}

// Tests bit 4 of the frame count, so it is false for 16 frames and then true for 16.
bool BlinkOn() {
    return (gAcademy.frameCount & 0x10) != 0;
}

// Draws nothing itself. It sets up textured rectangles with a white primitive colour for the icons
// that follow.
void DrawIcons() {
    Gfx_CallList(gTexRectSetupList);
    Put(AcademyLibDetail::kSetPrimColor, 0xFFFFFFFFu);
}

// ---- 2. the chart and the pair view -----------------------------------------------------------

void DrawChart(std::int32_t x, std::int32_t y, std::int32_t h) {
    // The grid starts 60 right of x and 20 below y, after the icons that head the rows and
    // columns. With cells of 20, the mark for row 2 and column 3 lands at x + 120, y + 60.
    TypeChartState& c = C();
    DrawIcons();
    for (std::int32_t i = 0; i < TYPE_CHART_TYPES; ++i) {
        SpeciesData_DrawTypeIcon(x + 40, y + kCell + kCell * i, i);
    }
    const std::int32_t left = x + 60;
    // The row icons at x + 40 lie left of this rectangle, so they have to be drawn before it is
    // set.
    AcademyLib_SetScissor(left, y, left + c.width, y + h);
    DrawIcons();
    for (std::int32_t i = 0; i < TYPE_CHART_TYPES; ++i) {
        SpeciesData_DrawTypeIcon(left + kCell * i, y, i);
    }
    for (std::int32_t s = 0; s <= kChartWidth; s += kCell) {
        AcademyLib_DrawVLineCur(left + s, y + kCell, kChartLines);
        AcademyLib_DrawHLineCur(left, y + kCell + s, kChartLines);
    }
    // Going factor by factor lets one texture load serve all the marks of a group; going cell by
    // cell would need a load at nearly every change of mark.
    for (const MarkStyle& style : kMarks) {
        bool loaded = false;
        for (std::int32_t i = 0; i < TYPE_CHART_TYPES; ++i) {
            for (std::int32_t j = 0; j < TYPE_CHART_TYPES; ++j) {
                if (c.factors[i][j] != style.factor) {
                    continue;
                }
                // Loads at the first matching cell only, so a factor that does not occur costs no
                // load. If the picture is missing, the break ends just this row, and the next row
                // with a match tries again.
                if (!loaded && !(loaded = LoadMark(style))) {
                    break;
                }
                DrawMark(style, left + kCell * j, y + kCell + kCell * i);
            }
        }
    }
    // The bars come last so that they lie over the icons, lines and marks already drawn.
    const bool on = BlinkOn();
    TypeChart_DrawBar(left + kCell * c.column, y + kCell, kCell, kChartLines,
                      on ? kColumnBarOn : kColumnBarOff);
    TypeChart_DrawBar(left, y + kCell + kCell * c.row, kChartLines, kCell, on ? kRowBarOn : kRowBarOff);
    AcademyLib_ResetScissor();
}

void DrawPairs(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    TypeChartState& c = C();
    AcademyLib_SetScissor(x, y, x + w, y + h);
    // Every pair from firstPair to the end is drawn, including those too far right to be seen; the
    // scissor cuts them off.
    const std::int32_t shown = c.pairCount - c.firstPair;
    DrawIcons();
    for (std::int32_t k = 0; k < shown; ++k) {
        const TypePair& pair = c.pairs[c.firstPair + k];
        SpeciesData_DrawTypeIcon(x + 20 + kPairWidth * k, y, pair.first);
        // A pair of one type twice gets a single icon but still takes the full 60: two cells of 20
        // and a gap of 20.
        if (pair.second != pair.first) {
            SpeciesData_DrawTypeIcon(x + 20 + kPairWidth * k + kCell, y, pair.second);
        }
    }
    for (std::int32_t i = 0; i < TYPE_CHART_TYPES; ++i) {
        SpeciesData_DrawTypeIcon(x, y + kCell + kCell * i, i);
    }
    for (std::int32_t k = 0; k < shown; ++k) {
        AcademyLib_DrawVLineCur(x + 20 + kPairWidth * k, y + kCell, kChartLines);
        AcademyLib_DrawVLineCur(x + 60 + kPairWidth * k, y + kCell, kChartLines);
    }
    // The gap after the last pair is left out, so 5 pairs give 5 * 60 - 20 = 280. The length
    // counts all pairs, not just those from firstPair on.
    const std::int32_t length = c.pairCount * kPairWidth - 20;
    for (std::int32_t n = 0; n < kPairLines; ++n) {
        AcademyLib_DrawHLineCur(x + 20, y + kCell + kCell * n, length);
    }
    for (const MarkStyle& style : kMarks) {
        bool loaded = false;
        for (std::int32_t i = 0; i < TYPE_CHART_TYPES; ++i) {
            for (std::int32_t k = 0; k < shown; ++k) {
                const TypePair& pair = c.pairs[c.firstPair + k];
                const std::int32_t cellX = x + 20 + kPairWidth * k, cellY = y + kCell + kCell * i;
                // Each half of a pair is marked by its own type's factor, and the two are not
                // multiplied: a row with 20 against both types shows two marks. The test on second
                // keeps a single type from being marked twice.
                const bool first = c.factors[i][pair.first] == style.factor;
                const bool second = pair.second != pair.first && c.factors[i][pair.second] == style.factor;
                if ((first || second) && !loaded && !(loaded = LoadMark(style))) {
                    break;
                }
                if (first) {
                    DrawMark(style, cellX, cellY);
                }
                if (second) {
                    DrawMark(style, cellX + kCell, cellY);
                }
            }
        }
    }
    const bool on = BlinkOn();
    // column is a position on screen here, not a type. The bar starts at y, so unlike the chart's
    // it covers the icons too: 20 for them and 340 for the rows make 360.
    TypeChart_DrawBar(x + 20 + kPairWidth * c.column, y, 40, kChartWidth, on ? kColumnBarOn : kColumnBarOff);
    TypeChart_DrawBar(x + 20, y + kCell + kCell * c.row, length, kCell, on ? kRowBarOn : kRowBarOff);
    AcademyLib_ResetScissor();
}

// ---- 4. the species of a type -----------------------------------------------------------------

std::int16_t TypeOf(std::uint8_t code) {
    return Academy_TypeIndex(static_cast<std::int16_t>(code));
}

// Walks the list positions from 1 to 251 and keeps the species whose two type indices satisfy
// match. first and second take no part in the matching; they are stored so that TypeSpecies_Init
// can choose layout and title.
template <typename Match>
void BuildSpecies(std::uint8_t first, std::uint8_t second, Match match) {
    TypeSpeciesState& s = gTypeSpecies;
    s.count = 0;
    for (std::int32_t position = 1; position <= kSpeciesCount && s.count < TYPE_SPECIES_MAX; ++position) {
        const std::int32_t species = Species_GetByListOrder(position);
        if (species != 0 && match(TypeOf(Species_GetType1(species)), TypeOf(Species_GetType2(species)))) {
            s.species[s.count++] = static_cast<std::int16_t>(species);
        }
    }
    // Written even when nothing matched, which leaves the mark in slot 0. After a full list it
    // lands at index TYPE_SPECIES_MAX, so the array needs one slot more than that.
    s.species[s.count] = ACADEMY_LIST_END;
    s.type1 = first;
    s.type2 = second;
}

// ---- 5. the moves of a type -------------------------------------------------------------------

class MoveWriter {
  public:
    explicit MoveWriter(TypeMovesState& moves) : mMoves(moves) {}
    // Up to the last entry but one, so that the end always follows.
    void Put(std::uint8_t move, std::uint8_t type, std::uint8_t flagged) {
        // Moves past the limit are dropped silently. TypeMoves_Build has zeroed the entries, so
        // the slot after the last one written reads as the end.
        if (mAt < kLastEntry) {
            mMoves.entries[mAt++] = TypeMoveEntry{move, type, flagged};
        }
    }
    void Empty(std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            Put(TYPE_MOVES_EMPTY, 0, 0);
        }
    }

  private:
    TypeMovesState& mMoves;
    std::int32_t mAt = 0;
};

// Move numbers start at 1 and the table at 0, so move 1 reads word 0. A missing table, move 0 or a
// move past the table's end counts as not flagged.
bool IsFlagged(std::uint8_t move) {
    const std::uint16_t* words = gAcademyTables[5];
    return words != nullptr && move >= 1 && move <= gAcademyTableWords[5] && (words[move - 1] & 1u) != 0;
}

} // namespace

namespace AcademyDetail {

// Clears everything, pictures and node pointers included, so a page's Init has to run again before
// it is used. TypeChart_Reset by contrast touches only view and cursor.
void ResetTypePages() {
    gTypeChartPage = TypeChartState{};
    gTypeSpecies = TypeSpeciesState{};
    gTypeMoves = TypeMovesState{};
}

} // namespace AcademyDetail

extern "C" {

// ---- 3. the type chart page -------------------------------------------------------------------

void TypeChart_Reset(void) {
    TypeChartState& c = C();
    c.view = TYPE_CHART_VIEW;
    // The cursor starts at row 8 and column 8, not in the corner. The library menu calls this
    // before opening the page; TypeChart_Init leaves these fields alone, which is why the cursor
    // survives a visit to a list.
    c.column = c.row = c.rememberedColumn = kStart;
    c.firstPair = 0;
}

// Stretches one small texture over the whole rectangle. The test for w and h also guards the
// divisions below, and it makes the row bar vanish when there are no pairs and its length is -20.
void TypeChart_DrawBar(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    const void* texture = AcademyDetail::LiftedData(gAcademyData.typeChartBar);
    if (texture == nullptr || w <= 0 || h <= 0) {
        return;
    }
    Gfx_CallList(g2dSetupList);
    Put(AcademyLibDetail::kSetEnvColor, Reversed(colour));
    Gfx_LoadTexture(texture, TEX_FMT_IA, TEX_SIZ_16BIT, kBarTexels, kBarTexels, 0, 0, TEX_CLAMP, TEX_CLAMP, 0,
                    0, 0, 0);
    // The steps shrink as the bar grows: the 8 texels over 20 pixels give 8192 / 20 = 409, over
    // 340 pixels 24.
    Gfx_DrawTexRect(x, y, w, h, 0, 0, kOneTexel * kBarTexels / w, kOneTexel * kBarTexels / h, 0);
}

// Lists the pairs that at least one species has, from the counts made by TypeChart_Init, so that
// has to have run. The type alone comes first, then its partners in index order. A type out of
// range leaves the list empty.
void TypeChart_BuildPairs(int32_t type) {
    TypeChartState& c = C();
    c.pairCount = 0;
    if (type < 0 || type >= TYPE_CHART_TYPES) {
        return;
    }
    const auto t = static_cast<std::uint8_t>(type);
    if (c.pairCounts[t][t] > 0) {
        c.pairs[c.pairCount++] = TypePair{t, t};
    }
    for (std::uint8_t other = 0; other < TYPE_CHART_TYPES; ++other) {
        if (other != t && c.pairCounts[t][other] > 0) {
            c.pairs[c.pairCount++] = TypePair{t, other};
        }
    }
}

void TypeChart_NodeCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || node == nullptr) {
        return;
    }
    // The node's own position is relative, so the current drawing position is added to get the
    // place on screen.
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    const std::int32_t x = node->x + draw[0], y = node->y + draw[1];
    if (C().view == TYPE_CHART_PAIR_VIEW) {
        DrawPairs(x, y, node->width, node->height);
    } else {
        DrawChart(x, y, node->height);
    }
}

// Can run again on each return from a list: it rebuilds pictures, nodes and tables but leaves
// view, cursor and pairs as they are.
void TypeChart_Init(void) {
    TypeChartState& c = C();
    Image_LoadGroup(kMarkGroup);
    c.marks[0] = Image_Get(kMarkGroup, 1);
    c.marks[1] = Image_Get(kMarkGroup, 3);
    c.marks[2] = Image_Get(kMarkGroup, 5);
    SpeciesData_LoadTypeIcons();

    Academy_OpenLayout(kChartLayout);
    UiNode* root = Academy_GetLayoutRoot(kChartLayout);
    c.chartNode = AcademyLib_FindNode(root, Name("po_w"));
    UiNode_SetCallback(c.chartNode, reinterpret_cast<std::uintptr_t>(&TypeChart_NodeCallback), 0);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_l"), &c.arrowLeft);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_r"), &c.arrowRight);
    c.onOff = AcademyLib_FindNode(root, Name("onof"));
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &c.pair);

    // The loop over the species only adds to these counts, so they have to start from 0 each time.
    std::memset(c.pairCounts, 0, sizeof c.pairCounts);
    for (std::int32_t row = 0; row < TYPE_CHART_TYPES; ++row) {
        for (std::int32_t column = 0; column < TYPE_CHART_TYPES; ++column) {
            // The chart works with indices from 0, while Type_GetMatchup takes type codes, so both
            // are translated first.
            c.factors[row][column] =
                static_cast<std::int16_t>(Type_GetMatchup(Academy_TypeCode(row), Academy_TypeCode(column)));
        }
    }
    for (std::int32_t species = 1; species <= kSpeciesCount; ++species) {
        const std::int16_t t1 = TypeOf(Species_GetType1(species)), t2 = TypeOf(Species_GetType2(species));
        if (t1 < TYPE_CHART_TYPES && t2 < TYPE_CHART_TYPES) {
            // Counting both ways round lets TypeChart_BuildPairs read a single row. A species with
            // the same type twice adds 2 to one cell, which does not matter as the counts are only
            // compared with 0.
            ++c.pairCounts[t1][t2];
            ++c.pairCounts[t2][t1];
        }
    }
    c.scrollX = 0;
    c.width = kChartWidth;
}

// The list buttons are handled first and only set result, so later steps still run. In the chart
// view B then returns the library page whatever result holds. If both kinds of list button are
// pressed, both lists are built and the moves page wins.
uint16_t TypeChart_Update(void) {
    TypeChartState& c = C();
    if (gAcademy.pageFrames > 1) {
        AcademyLib_AllowPanelRedraw();
    }
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeRight(&c.arrowLeft, step);
    AcademyLib_SquashNodeLeft(&c.arrowRight, step);
    std::uint16_t result = kChartPage;
    const std::uint16_t pressed = gAcademyPad.pressed, repeated = gAcademyPad.repeated;
    // A button held from earlier frames keeps the C buttons back; one pressed this frame does not.
    const std::uint16_t heldBefore = static_cast<std::uint16_t>(gAcademyPad.held & ~pressed);
    if ((heldBefore & (PAD_BUTTON_A | PAD_BUTTON_B)) == 0) {
        const bool species = (pressed & (PAD_BUTTON_C_UP | PAD_BUTTON_C_RIGHT)) != 0;
        const bool moves = (pressed & (PAD_BUTTON_C_DOWN | PAD_BUTTON_C_LEFT)) != 0;
        if (species && c.view == TYPE_CHART_PAIR_VIEW) {
            Academy_PlaySound(kListCue);
            // column counts from the first pair on screen: with firstPair 2 and column 3 the pair
            // is number 5. An empty pair list falls through to a default TypePair.
            const std::int16_t at = static_cast<std::int16_t>(c.firstPair + c.column);
            const TypePair pair = at >= 0 && at < c.pairCount ? c.pairs[at] : TypePair{};
            TypeSpecies_BuildPair(pair.first, pair.second);
            result = kSpeciesPage;
        } else if (species) {
            Academy_PlaySound(kListCue);
            TypeChart_BuildPairs(c.column);
            TypeSpecies_BuildType(c.column);
            result = kSpeciesPage;
        }
        if (moves) {
            Academy_PlaySound(kListCue);
            // The row stands for the same type in both views, so no case is needed here.
            TypeMoves_Build(c.row);
            result = kMovesPage;
        }
    }
    bool moved = false;
    if (c.view != TYPE_CHART_PAIR_VIEW) {
        AcademyDetail::ShowNode(c.onOff, true);
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            return kLibraryPage;
        }
        if ((pressed & PAD_BUTTON_A) != 0) {
            Academy_PlaySound(kPairCue);
            c.scrollX = 0;
            c.width = kChartWidth;
            // In the pair view column means a position on screen. The type column therefore has to
            // be put aside, and used for the pairs, before it is set to 0; leaving the view brings
            // it back.
            c.rememberedColumn = c.column;
            TypeChart_BuildPairs(c.column);
            c.view = TYPE_CHART_PAIR_VIEW;
            c.column = 0;
            // The chain takes one step per frame: left is tried before right, and both before up
            // and down.
            c.firstPair = 0;
        } else if ((repeated & PAD_BUTTON_D_LEFT) != 0 && c.column > 0) {
            --c.column;
            moved = true;
        } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && c.column <= TYPE_CHART_TYPES - 2) {
            ++c.column;
            moved = true;
        } else if ((repeated & PAD_BUTTON_D_UP) != 0 && c.row > 0) {
            --c.row;
            moved = true;
        } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && c.row <= TYPE_CHART_TYPES - 2) {
            ++c.row;
            moved = true;
        }
    } else {
        AcademyDetail::ShowNode(c.onOff, false);
        if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0) {
            Academy_PlaySound(kBackCue);
            c.column = c.rememberedColumn;
            c.scrollX = 0;
            c.rememberedColumn = 0;
            c.width = kChartWidth;
            c.view = TYPE_CHART_VIEW;
        } else if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
            // The cursor goes to the first column on screen before the list itself scrolls back.
            if (c.column > 0) {
                --c.column;
                moved = true;
            } else if (c.firstPair > 0) {
                --c.firstPair;
                moved = true;
            }
        } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
            // The cursor moves first, up to the last column on screen or the last pair. Only then
            // does the list scroll, one pair at a time, until its last pair stands in the last
            // column; with two pairs more than columns it can scroll twice.
            if (c.column <= TYPE_CHART_PAIR_COLUMNS - 2 && c.column < c.pairCount - 1) {
                ++c.column;
                moved = true;
            } else if (c.pairCount > TYPE_CHART_PAIR_COLUMNS &&
                       c.firstPair + TYPE_CHART_PAIR_COLUMNS < c.pairCount) {
                ++c.firstPair;
                moved = true;
            }
        } else if ((repeated & PAD_BUTTON_D_UP) != 0 && c.row > 0) {
            --c.row;
            moved = true;
        } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && c.row <= TYPE_CHART_TYPES - 2) {
            ++c.row;
            moved = true;
        }
    }
    // A press against an edge leaves moved false and so makes no sound.
    if (moved) {
        Academy_PlaySound(kMoveCue);
    }
    return result;
}

void TypeChart_Draw(void) {
    TypeChartState& c = C();
    if (c.view != TYPE_CHART_PAIR_VIEW) {
        return;
    }
    // Each arrow shows only while there are pairs hidden on its side.
    if (c.firstPair > 0) {
        AcademyLib_DrawDeferredStrip(&c.arrowLeft);
    }
    if (c.firstPair + TYPE_CHART_PAIR_COLUMNS < c.pairCount) {
        AcademyLib_DrawDeferredStrip(&c.arrowRight);
    }
}

// ---- 4. the species of a type -----------------------------------------------------------------

void TypeSpecies_BuildType(int32_t type) {
    // Takes a species if either of its types fits. Storing the same type twice is what marks the
    // list as one of a single type.
    BuildSpecies(static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type),
                 [type](std::int16_t t1, std::int16_t t2) { return t1 == type || t2 == type; });
}

void TypeSpecies_BuildPair(int32_t first, int32_t second) {
    BuildSpecies(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                 [first, second](std::int16_t t1, std::int16_t t2) {
                     // The order of the two types does not matter. With first equal to second only
                     // species of that one type match, so the result is narrower than that of
                     // TypeSpecies_BuildType.
                     return (t1 == first && t2 == second) || (t1 == second && t2 == first);
                 });
}

// Needs a list built beforehand: type1 and type2 choose between the two layouts and titles, and
// count and species fill the page.
void TypeSpecies_Init(void) {
    TypeSpeciesState& s = gTypeSpecies;
    const bool single = s.type1 == s.type2;
    const std::uint16_t layout = single ? kTypeLayout : kPairLayout;
    Academy_OpenLayout(layout);
    UiNode* root = Academy_GetLayoutRoot(layout);
    SET_LABEL(AcademyLib_FindNode(root, Name("titl")), kTexts, kTitleText);
    const char* first = Academy_TypeName(s.type1);
    const char* second = Academy_TypeName(s.type2);
    if (single) {
        // A type without a name gives an empty string, as a null pointer must not reach the
        // formatting.
        AcademyDetail::PrintText(s.title, sizeof s.title, gAcademyData.typeSpeciesTitles[0],
                                 first != nullptr ? first : "");
    } else {
        AcademyDetail::PrintTexts(s.title, sizeof s.title, gAcademyData.typeSpeciesTitles[1],
                                  first != nullptr ? first : "", second != nullptr ? second : "");
    }
    Message_SetArgString(kTitleArg, s.title);
    SET_LABEL(AcademyLib_FindNode(root, Name("slif")), kTexts, kCountText);
    Message_SetArgNumber(kCountArg, s.count);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1u"), &s.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1s"), &s.arrowDown);
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pair);
    if (single) {
        AcademyDetail::ShowNode(AcademyLib_FindNode(root, Name("abtn")), false);
    }
    AcademyDetail::FillSpeciesGrid(s.grid, AcademyLib_FindNode(root, Name("wi_1")), 0, 0, kVisibleRows,
                                   kCellX);
    SpeciesGrid_InitDefault(&s.grid, s.species);
    s.grid.mode = SPECIES_GRID_PAGE_DPAD;
    // Gives the last row counted from 0: 6 species make row 0, 7 make row 1. For an empty list -1
    // / 6 rounds towards zero and also gives 0.
    AcademyLib_ScrollInit(&s.scroll, static_cast<std::int16_t>((s.count - 1) / kColumns), kScrollRowHeight,
                          kScrollLastVisible, kScrollStep);
}

uint16_t TypeSpecies_Update(void) {
    TypeSpeciesState& s = gTypeSpecies;
    std::uint16_t page = kSpeciesPage;
    // The grid gets the input first, and B leaves the page only in a frame where the grid returns
    // 0.
    if (SpeciesGrid_Update(&s.grid) == 0 && (gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        page = kChartPage;
    }
    // Follows the grid's update, so the scroll aims at the row the cursor has just reached.
    AcademyLib_ScrollUpdate(&s.scroll, s.grid.row);
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrowUp, step);
    AcademyLib_SquashNodeUp(&s.arrowDown, step);
    return page;
}

void TypeSpecies_Draw(void) {
    TypeSpeciesState& s = gTypeSpecies;
    SpeciesGrid& g = s.grid;
    // 260 is 20 more than four rows of 60, so part of the next row can show. The arrows are drawn
    // after the scissor is reset, so it does not cut them.
    AcademyLib_SetScissorRect(g.x, g.y, g.width, kScissorHeight);
    SpeciesGrid_Draw(&g);
    AcademyLib_ResetScissor();
    if (AcademyLib_ScrollHasMoreUp(&s.scroll, g.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowUp);
    }
    if (AcademyLib_ScrollHasMoreDown(&s.scroll, g.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowDown);
    }
}

// ---- 5. the moves of a type -------------------------------------------------------------------

void TypeMoves_Build(int32_t type) {
    // Lays the moves out as rows of four: ordinary ones, then a heading marker, then the flagged
    // ones. Everything is zeroed first because move 0 ends the list for Init and Draw.
    TypeMovesState& m = gTypeMoves;
    std::memset(m.entries, 0, sizeof m.entries);
    AcademyMoves_FillOrder(m.order);
    MoveWriter out(m);
    const auto typeByte = static_cast<std::uint8_t>(type);
    // Move 165 is kept out of both parts, whatever its type.
    auto ofType = [type](std::uint8_t move) { return move != kNoMove && TypeOf(Move_GetType(move)) == type; };
    std::int32_t ordinary = 0;
    for (std::int32_t i = 0; i < TYPE_MOVES_ENTRIES && m.order[i] != 0; ++i) {
        if (ofType(m.order[i]) && !IsFlagged(m.order[i])) {
            out.Put(m.order[i], typeByte, 0);
            ++ordinary;
        }
    }
    // The rest of the last row and an empty one, then the heading's row and another empty one.
    const std::int32_t rest = ordinary % 4;
    // The marker has to land in the first column. With 10 ordinary moves, 2 are over, so 6 empties
    // follow and the marker is entry 16, the start of row 4; its 7 empties then put the first
    // flagged move at entry 24. With 8 moves, 4 empties put the marker at 12.
    out.Empty(rest == 0 ? 4 : 8 - rest);
    out.Put(TYPE_MOVES_MARKER, 0, 0);
    out.Empty(7);
    m.flaggedCount = 0;
    for (std::int32_t i = 0; i < TYPE_MOVES_ENTRIES && m.order[i] != 0; ++i) {
        if (ofType(m.order[i]) && IsFlagged(m.order[i])) {
            out.Put(m.order[i], typeByte, 1);
            ++m.flaggedCount;
        }
    }
    // Kept for TypeMoves_Init, which picks the heading by it.
    m.type = static_cast<std::int16_t>(type);
}

// Reads the entries and type left by TypeMoves_Build and starts at the top of the list.
void TypeMoves_Init(void) {
    TypeMovesState& m = gTypeMoves;
    m.targetRow = 0;
    std::memset(&m.scroll, 0, sizeof m.scroll);
    for (const std::int32_t group : kMoveGroups) {
        Message_LoadGroup(group);
    }
    Academy_OpenLayout(kMovesLayout);
    UiNode* root = Academy_GetLayoutRoot(kMovesLayout);
    m.span = m.moveCount = 0;
    // span takes in the gaps and the marker, as it measures rows, while moveCount leaves them out.
    // This needs TYPE_MOVES_EMPTY to be other than 0, and both special values to lie above every
    // real move number.
    for (std::int32_t i = 0; i < TYPE_MOVES_ENTRIES && m.entries[i].move != 0; ++i) {
        m.span = static_cast<std::int16_t>(i + 1);
        if (m.entries[i].move < TYPE_MOVES_MARKER) {
            ++m.moveCount;
        }
    }
    SET_LABEL(AcademyLib_FindNode(root, Name("titl")), kTexts, kMovesTitle);
    SET_LABEL(AcademyLib_FindNode(root, Name("slif")), kTexts, kMovesLine);
    m.heading = AcademyLib_FindNode(root, Name("bun1"));
    // The headings follow each other by type index: type 3 takes text 222.
    SET_LABEL(m.heading, kTexts, static_cast<std::uint16_t>(kTypeHeading + m.type));
    Message_SetArgNumber(kCountArg, m.moveCount);
    // If the node is not found, the window keeps the values it had. The scroll below divides up
    // the height, so this has to come before it.
    if (const UiNode* window = AcademyLib_FindNode(root, Name("wi_1"))) {
        m.windowX = window->x;
        m.windowY = window->y;
        m.windowWidth = window->width;
        m.windowHeight = window->height;
    }
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &m.pair);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_u"), &m.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_s"), &m.arrowDown);
    // The last row counts from 0: a span of 25 gives (25 - 1) / 4 = 6.
    AcademyLib_ScrollInit(&m.scroll, static_cast<std::int16_t>((m.span - 1) / 4), kMoveRowHeight,
                          static_cast<std::int16_t>(m.windowHeight / kMoveRowHeight), 10);
}

uint16_t TypeMoves_Update(void) {
    TypeMovesState& m = gTypeMoves;
    AcademyLib_AllowPanelRedraw();
    AcademyLib_ScrollUpdate(&m.scroll, m.targetRow);
    if ((gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        return kChartPage;
    }
    const std::int16_t before = m.targetRow;
    // A new row is asked for only while the scroll's direction is 0. As held and not pressed is
    // read, keeping the button down goes on scrolling.
    if (m.scroll.direction == 0) {
        const std::uint16_t held = gAcademyPad.held;
        // There is no cursor here, so the target is the row just outside the window: with top 5
        // and lastVisible 10, up aims at row 4 and down at row 16.
        const auto below = static_cast<std::int16_t>(m.scroll.top + m.scroll.lastVisible);
        if ((held & PAD_BUTTON_D_UP) != 0 && AcademyLib_CanGoUp(m.scroll.top) != 0) {
            m.targetRow = static_cast<std::int16_t>(m.scroll.top - 1);
        } else if ((held & PAD_BUTTON_D_DOWN) != 0 && AcademyLib_IsInRange(below, &m.scroll) != 0) {
            m.targetRow = static_cast<std::int16_t>(below + 1);
        }
        if (m.targetRow != before) {
            Academy_PlaySound(kMoveCue);
            // Called a second time so that the scroll learns of the new target in this frame, not
            // the next.
            AcademyLib_ScrollUpdate(&m.scroll, m.targetRow);
        }
    }
    if (m.targetRow != before) {
        SET_LABEL(m.heading, kTexts, static_cast<std::uint16_t>(kTypeHeading + m.type));
        Message_SetArgNumber(kCountArg, m.moveCount);
    }
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&m.arrowUp, step);
    AcademyLib_SquashNodeUp(&m.arrowDown, step);
    return kMovesPage;
}

void TypeMoves_Draw(void) {
    TypeMovesState& m = gTypeMoves;
    const std::int32_t x = m.windowX, y = m.windowY, w = m.windowWidth, h = m.windowHeight;
    // Drawn before the scissor is set, so the frame's edges are not cut by it.
    AcademyLib_DrawBoxCur(x, y, x + w, y + h);
    AcademyLib_SetScissor(x, y, x + w, y + h);
    Text_Begin();
    Text_SetFont(kFont, 0);
    // Rounds up, so a part row counts: a span of 25 gives 7 rows.
    const std::int32_t rows = (m.span + 3) / 4;
    bool ended = false;
    for (std::int32_t i = 0; i < rows && !ended; ++i) {
        for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t at = 4 * i + k;
            // The break leaves only the inner loop; ended stops the outer one too.
            if (at >= TYPE_MOVES_ENTRIES || m.entries[at].move == 0) {
                ended = true;
                break;
            }
            const TypeMoveEntry& entry = m.entries[at];
            // Subtracting the scroll offset moves the whole list up. Cells at least a row above
            // the window, or a row or more below it, are skipped, and the scissor trims those that
            // are partly inside.
            const std::int32_t cellX = x + 6 + kMoveCellWidth * k,
                               cellY = y + kMoveRowHeight * i + 4 - m.scroll.offset;
            if (cellY <= y - kMoveRowHeight || cellY >= y + h + kMoveRowHeight ||
                entry.move == TYPE_MOVES_EMPTY) {
                continue;
            }
            if (entry.move == TYPE_MOVES_MARKER) {
                const char* heading = Message_Get(kTexts, kFlaggedHeading);
                // The marker is in the list even when no flagged move follows, so the heading is
                // held back here.
                if (m.flaggedCount > 0 && heading != nullptr) {
                    Text_SetColor(255, 255, 255, 255);
                    Text_Print(cellX, cellY, "%s", heading);
                }
                continue;
            }
            // The type index picks the colour; one past the table takes entry 0. Flagged moves
            // have the same colour with a lower alpha.
            const std::uint8_t* rgba =
                gAcademyColorTable.rgba[entry.type < ACADEMY_COLOR_COUNT ? entry.type : 0];
            Text_SetColor(rgba[0], rgba[1], rgba[2], entry.flagged != 0 ? kFlaggedAlpha : 255);
            // Names count from 0 and moves from 1. Printing through "%s" keeps a percent sign in a
            // name from being read as a format.
            const char* name = Message_Get(kMoveNames, entry.move - 1);
            Text_Print(cellX, cellY, "%s", name != nullptr ? name : "");
        }
    }
    Text_End();
    AcademyLib_ResetScissor();
    // The arrows come after the scissor is reset, so they can stand outside the list's window.
    if (AcademyLib_ScrollHasMoreUp(&m.scroll, m.targetRow) != 0) {
        AcademyLib_DrawDeferredStrip(&m.arrowUp);
    }
    if (AcademyLib_ScrollHasMoreDown(&m.scroll, m.targetRow) != 0) {
        AcademyLib_DrawDeferredStrip(&m.arrowDown);
    }
}

} // extern "C"
