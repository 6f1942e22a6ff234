// The academy's species data page (page 10).

#include "game/fragments/vevov_zantrel_academy/CreatureData.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyAccess.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveProgress.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// State of the open page, shared by every step: SpeciesData_Init fills it, SpeciesData_Update
// counts frames and reads input, and SpeciesData_Draw and the node callbacks paint from it. The
// chosen species, the cursor and the page to go back to live in gSpeciesDataLink instead, so the
// reset in Init leaves them alone.
SpeciesDataState gSpeciesDataPage = {};

namespace {

using AcademyDetail::Name;
using Game::Put;

constexpr std::uint16_t kLayout = 58;
// Page numbers that SpeciesData_Update returns. kStay is this page's own number, so returning it
// means no change.
constexpr std::uint16_t kStay = 10, kMoves = 11, kChart = 12;
constexpr std::uint16_t kPlaceholderGroup = 190;
constexpr std::int32_t kFactorGroup = 173, kIconGroup = 332, kBarGroup = 199;
constexpr std::int32_t kMessageGroups[] = {13, 1, 2, 3};
constexpr std::int32_t kImageGroups[] = {kFactorGroup, kPlaceholderGroup, kIconGroup, 188, 56, kBarGroup};
constexpr std::uint16_t kNames = 0;
constexpr std::int32_t kCursorCue = 1, kBackCue = 3, kChoiceCue = 194;
// Each kTextArgs pair is {message argument, message group}. The groups used here must also stand
// in kMessageGroups, which Init loads before it fetches the texts.
constexpr std::int32_t kSpeciesArg = 3, kTextArgs[3][2] = {{44, 2}, {45, 3}, {46, 1}}, kTypeArg = 47;
constexpr std::int16_t kAllowInput = 4, kChartSteps = 3;
// The chart is 340 wide, which is 17 cells of 20. Factor pictures start at 368 so that their 20
// pixels sit in the middle of the 40 pixel row between the lines at 358 and 398.
constexpr std::int32_t kIconSize = 20, kChartX = 200, kIconY = 338, kFactorY = 368, kChartWidth = 340;
constexpr std::int32_t kChartLines[] = {338, 358, 398};
constexpr std::int32_t kChartColumns = 18, kChartHeight = 60, kBarWidth = 150, kBarHeight = 14, kCapWidth = 8;
constexpr std::int32_t kExcessDrop = 4;
constexpr std::int32_t kOneTexel = 1024;
constexpr std::uint8_t kRequestWait = 0x01;

struct StatBar {
    const char* node;
    std::uint8_t stat;
    std::uint8_t maximum;
    std::uint8_t style;
};
// The order here is the bar index held in node->value, while stat is the index into the stats
// array. The two differ: the fourth entry reads stat 4 and the last reads stat 3. The maximum is
// the value of one full bar length, not a limit on the stat.
constexpr StatBar kBars[SPECIES_DATA_STATS] = {
    {"mthp", 0, 128, 0}, {"mtat", 1, 120, 1}, {"mtbk", 2, 120, 1},
    {"mtsa", 4, 120, 2}, {"mtsb", 5, 120, 2}, {"mtsp", 3, 120, 0},
};

struct FactorStyle {
    std::uint8_t factor;
    std::uint32_t colour;
};
// Factors missing from this table, such as 10, get no picture, so their chart cell stays blank.
constexpr FactorStyle kFactors[SPECIES_DATA_FACTORS] = {
    {0, 0xDC0000FFu}, {2, 0xDCA000FFu}, {5, 0xDCDC00FFu}, {20, 0x5AD23CFFu}, {40, 0x3737B4FFu},
};

// The marks and the availability bits that show them.
struct Mark {
    const char* node;
    std::uint8_t bit;
};
// SetMarks picks entries 1, 4, 5 and 6 by position for its special cases, so reordering this table
// means changing those indices too.
constexpr Mark kMarks[] = {{"ca_1", 15}, {"ca_2", 14}, {"ca_3", 13}, {"ca_4", 12}, {"ca_5", 11},
                           {"ca_6", 10}, {"ca_7", 9},  {"cup1", 8},  {"cup2", 7},  {"cup3", 6}};
constexpr std::int16_t kLastEditionSpecies = 251;
constexpr std::uint8_t kLastEditionState = 0x10;

// Tests have no loader thread to answer the model's request.
bool sModelRequests = true;

SpeciesDataState& S() {
    return gSpeciesDataPage;
}

// Exactly the first four characters make up the node id, so a name must have at least four.
UiNode* Find(UiNode* root, const char* name) {
    return AcademyLib_FindNode(root, UI_NAME(name[0], name[1], name[2], name[3]));
}

void SetContent(UiNode* node, bool shown) {
    if (node != nullptr) {
        shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

// The type check has to come before the cast, since group and index exist only in image nodes and
// writing them elsewhere would damage another node's data.
void SetPicture(UiNode* node, std::uint16_t group, std::uint16_t index) {
    if (node != nullptr && node->type == UI_NODE_IMAGE) {
        reinterpret_cast<UiImageNode*>(node)->group = group;
        reinterpret_cast<UiImageNode*>(node)->index = index;
    }
}

// Species numbers start at 1, so species 1 reads word 0 and the last valid species equals the
// table's word count. Anything outside that range, or an absent table, yields no marks at all.
std::uint16_t AvailabilityBits(std::int16_t species) {
    const std::uint16_t* table = gAcademyTables[8];
    if (table == nullptr || species < 1 || static_cast<std::uint32_t>(species) > gAcademyTableWords[8]) {
        return 0;
    }
    std::uint16_t bits = table[species - 1];
    if (Lang_IsEnglish() != 0) {
        // In English, bit 13 takes the value of bit 14 and its own value is lost: 0x4000 becomes
        // 0x6000, and 0x2000 becomes 0. The third mark therefore shows what the second would, and
        // SetMarks hides the second.
        bits = static_cast<std::uint16_t>((bits & ~(1u << 13)) | (((bits >> 14) & 1u) << 13));
    }
    return bits;
}

void SetMarks(UiNode* root, std::int16_t species) {
    const std::uint16_t bits = AvailabilityBits(species);
    UiNode* marks[sizeof kMarks / sizeof kMarks[0]] = {};
    for (std::size_t i = 0; i < sizeof kMarks / sizeof kMarks[0]; ++i) {
        marks[i] = Find(root, kMarks[i].node);
        SetContent(marks[i], ((bits >> kMarks[i].bit) & 1u) != 0);
    }
    UiNode* second = marks[1];
    UiNode* seventh = marks[6];
    if (Lang_IsEnglish() != 0) {
        SetContent(second, false);
    }
    // This can only switch the seventh mark on. When the state bit is clear, the mark keeps
    // whatever bit 9 of the table gave it.
    if (species == kLastEditionSpecies && (Save_GetAcademyState() & kLastEditionState) != 0) {
        SetContent(seventh, true);
    }
    // Until mastered is set, the fifth to seventh marks carry the placeholder picture. Whether
    // each is shown was settled above and does not change here.
    if (gAcademyEntrance.mastered == 0) {
        for (int i = 4; i < 7; ++i) {
            SetPicture(marks[i], kPlaceholderGroup, 0);
        }
    }
    // Runs last so that the seventh mark's node is hidden even when the species 251 case has just
    // turned its content on.
    if (Academy_IsExtendedInfoOn() == 0) {
        AcademyDetail::ShowNode(seventh, false);
        AcademyDetail::ShowNode(Find(root, "cwak"), false);
    }
}


// A species with one type has type1 equal to type2 and shows a single name; otherwise both are
// joined with a slash in s.typeTitle. Only the joined form swaps a null name for empty text.
void SetTypeTitle(SpeciesDataState& s) {
    const char* first = Academy_TypeName(s.type1);
    if (s.type2 != s.type1) {
        const char* second = Academy_TypeName(s.type2);
        std::snprintf(s.typeTitle, sizeof s.typeTitle, "%s/%s", first != nullptr ? first : "",
                      second != nullptr ? second : "");
        Message_SetArgString(kTypeArg, s.typeTitle);
        return;
    }
    Message_SetArgString(kTypeArg, first);
}

// Expects s.species to be set. The view is published in gAcademy, and the state becomes REQUESTED
// even if no view could be made; SpeciesData_Draw copies a picture only once that state reads
// RENDERED.
void StartModel(SpeciesDataState& s) {
    ModelLoader* loader = ModelLoader_Create(1);
    ModelView* view = ModelView_Create(loader, 96, 112);
    gAcademy.modelView = view;
    if (view != nullptr) {
        ModelView_SetDrawCallback(view, &SpeciesData_ModelBackground);
        if (sModelRequests) {
            ModelView_ShowSpecies(view, s.species);
        }
        view->viewFlags = static_cast<std::uint8_t>(view->viewFlags & ~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
        view->waitFlag |= kRequestWait;
    }
    gAcademy.modelViewState = ACADEMY_MODEL_REQUESTED;
}

// A picture as a w x h rectangle at (x, y).
void DrawPicture(const ImageRecord* picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (picture == nullptr || picture->width == 0 || picture->height == 0) {
        return;
    }
    Image_LoadTexture(picture);
    Gfx_DrawTexRect(x, y, w, h, 0, 0, kOneTexel * picture->width / w, kOneTexel * picture->height / h, 0);
}

void DrawChart(const SpeciesDataState& s) {
    Gfx_CallList(gTexRectSetupList);
    // The icons are drawn in white, so this must precede them; the loop below then changes the
    // same colour for the factor pictures.
    Put(AcademyLibDetail::kSetPrimColor, 0xFFFFFFFFu);
    for (std::int32_t i = 0; i < ACADEMY_TYPE_COUNT; ++i) {
        SpeciesData_DrawTypeIcon(kChartX + kIconSize * i, kIconY, i);
    }
    // Going factor by factor sets each colour once for all its cells, instead of once per column.
    for (std::int32_t f = 0; f < SPECIES_DATA_FACTORS; ++f) {
        Put(AcademyLibDetail::kSetPrimColor, kFactors[f].colour);
        for (std::int32_t i = 0; i < ACADEMY_TYPE_COUNT; ++i) {
            if (s.factors[i] == kFactors[f].factor) {
                DrawPicture(s.factorImages[f], kChartX + kIconSize * i, kFactorY, kIconSize, kIconSize);
            }
        }
    }
    // Ends the textured rectangle setup before the grid lines, which are drawn over the icons and
    // pictures.
    Gfx_CallList(g2dRestoreList);
    for (const std::int32_t y : kChartLines) {
        AcademyLib_DrawHLineCur(kChartX, y, kChartWidth);
    }
    // Eighteen lines close off 17 columns, the last one at 200 + 17 * 20 = 540, the chart's right
    // edge.
    for (std::int32_t i = 0; i < kChartColumns; ++i) {
        AcademyLib_DrawVLineCur(kChartX + kIconSize * i, kIconY, kChartHeight);
    }
}

} // namespace

namespace AcademyDetail {

// Unlike SpeciesData_Init, this drops the type icons as well, so SpeciesData_DrawTypeIcon draws
// nothing until they are loaded again.
void ResetSpeciesData() {
    gSpeciesDataPage = SpeciesDataState{};
}

} // namespace AcademyDetail

extern "C" {

void SpeciesData_SetModelRequestsForTests(int32_t on) {
    sModelRequests = on != 0;
}

// Without the index table every icon becomes null, which DrawPicture skips, so the chart still
// draws with empty icon cells.
void SpeciesData_LoadTypeIcons(void) {
    Image_LoadGroup(kIconGroup);
    const auto* indices = static_cast<const std::uint16_t*>(AcademyDetail::LiftedData(gAcademyData.typeIconImages));
    for (int i = 0; i < SPECIES_DATA_TYPE_ICONS; ++i) {
        S().typeIcons[i] = indices != nullptr ? Image_Get(kIconGroup, indices[i]) : nullptr;
    }
}

void SpeciesData_DrawTypeIcon(int32_t x, int32_t y, int32_t type) {
    if (type < 0 || type >= SPECIES_DATA_TYPE_ICONS) {
        return;
    }
    DrawPicture(S().typeIcons[type], x, y, kIconSize, kIconSize);
}

// length is where the right cap starts, measured from x. With width 150, 60 of 120 gives 75, less
// the 8 wide cap is 67: caps at x and x + 67, with 59 pixels of middle from x + 8. A full or
// overfull bar gives 142.
void SpeciesData_DrawStatBar(int32_t x, int32_t y, int32_t width, int32_t value, int32_t maximum, int32_t style) {
    if (style < 0 || style > 2 || maximum <= 0) {
        return;
    }
    std::int32_t length = width - kCapWidth;
    if (value <= maximum) {
        length = width * value / maximum;
        // Very short bars keep their length so that it cannot go negative: 5 of 120 gives 6, the
        // caps overlap and no middle is drawn. A value of 0 puts both caps at x.
        if (length >= kCapWidth) {
            length -= kCapWidth;
        }
    }
    // Each style owns three consecutive images: left cap, middle, right cap.
    const ImageRecord* const* images = S().barImages + 3 * style;
    if (AcademyLib_LoadImageTexture(images[1], 3, 4) != 0 && length > kCapWidth) {
        Gfx_DrawTexRect(x + kCapWidth, y, length - kCapWidth, kBarHeight, 0, 0, kOneTexel, kOneTexel, 0);
    }
    if (images[0] != nullptr) {
        Image_Draw(x, y, images[0], 0, 0);
    }
    if (images[2] != nullptr) {
        Image_Draw(x + length, y, images[2], 0, 0);
    }
    // The excess goes on top as another bar, 4 pixels lower. A value of 255 with maximum 120 draws
    // bars for 255, 135 and 15. The recursion ends because maximum is positive and is taken off
    // each time.
    if (value > maximum) {
        SpeciesData_DrawStatBar(x, y + kExcessDrop, width, value - maximum, maximum, style);
    }
}

void SpeciesData_StatBarCallback(int32_t event, UiNode* node) {
    // node->value is the bar index that Init registers with the callback; the range check keeps it
    // inside kBars.
    if (event != UI_EVENT_DRAW || node == nullptr || node->value >= SPECIES_DATA_STATS) {
        return;
    }
    const StatBar& bar = kBars[node->value];
    std::int32_t draw[2] = {};
    UiNode_GetDrawPos(draw);
    SpeciesData_DrawStatBar(node->x + draw[0], node->y + draw[1], kBarWidth, S().stats[bar.stat], bar.maximum,
                            bar.style);
}

// The table holds two colours of three bytes each, passed separately; six zero bytes stand in when
// it is absent.
void SpeciesData_ModelBackground(ModelView* view, int32_t, DisplayCommand**) {
    static const std::uint8_t kNoColours[6] = {};
    const auto* colours = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.windowColours));
    if (colours == nullptr) {
        colours = kNoColours;
    }
    if (view != nullptr) {
        Window_DrawBackground(0, 0, view->width, view->height, colours, colours + 3);
    }
}

void SpeciesData_Init(void) {
    SpeciesDataState& s = S();
    const ImageRecord* icons[SPECIES_DATA_TYPE_ICONS];
    std::memcpy(icons, s.typeIcons, sizeof icons);
    // Clearing the state restarts frameCounter and drawStep, which brings back the input delay and
    // the first chart draws on every opening. Only the type icons are carried across.
    s = SpeciesDataState{};
    std::memcpy(s.typeIcons, icons, sizeof icons);
    s.species = gSpeciesDataLink.species;
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    for (int f = 0; f < SPECIES_DATA_FACTORS; ++f) {
        s.factorImages[f] = Image_Get(kFactorGroup, f);
    }
    for (int i = 0; i < 9; ++i) {
        s.barImages[i] = Image_Get(kBarGroup, i);
    }
    SpeciesData_LoadTypeIcons();

    Academy_OpenLayout(kLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);
    const std::int16_t species = s.species;
    Message_SetArgNumber(kSpeciesArg, species);
    // Text entries count from 0 and species from 1, so species 1 uses entry 0. The page needs a
    // species of at least 1.
    AcademyDetail::SetText(Find(root, "name"), kNames, static_cast<std::uint16_t>(species - 1));
    for (const auto& arg : kTextArgs) {
        Message_SetArgString(arg[0], Message_Get(arg[1], species - 1));
    }
    SetMarks(root, species);

    for (int i = 0; i < SPECIES_DATA_STATS; ++i) {
        s.statNodes[i] = Find(root, kBars[i].node);
        UiNode_SetCallback(s.statNodes[i], reinterpret_cast<std::uintptr_t>(&SpeciesData_StatBarCallback),
                           static_cast<std::uint64_t>(i));
        SetContent(s.statNodes[i], false);
    }
    s.cursors[0] = Find(root, "te_2");
    s.cursors[1] = Find(root, "te_1");
    for (UiNode* cursor : s.cursors) {
        UiNode_SetCallback(cursor, reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
    }
    s.book = Find(root, "book");
    const auto* ids = static_cast<const std::uint32_t*>(AcademyDetail::LiftedData(gAcademyData.speciesDecorations));
    for (int i = 0; i < SPECIES_DATA_DECORATIONS && ids != nullptr; ++i) {
        s.decorations[i] = AcademyLib_FindNode(root, ids[i]);
    }
    s.erasers[0] = Find(root, "ers0");
    s.erasers[1] = Find(root, "ers1");
    s.erasers[2] = Find(root, "ers2");

    for (int kind = 0; kind < 7; ++kind) {
        s.stats[kind] = Species_GetBaseStat(species, kind);
    }
    // type1 and type2 hold the academy's own type index, as Academy_TypeName expects, not the
    // game's type code.
    s.type1 = static_cast<std::uint8_t>(Academy_TypeIndex(static_cast<std::int16_t>(Species_GetType1(species))));
    s.type2 = static_cast<std::uint8_t>(Academy_TypeIndex(static_cast<std::int16_t>(Species_GetType2(species))));
    AcademyLib_BindNodeCopy(root, Name("abtn"), &s.button);
    AcademyLib_ResetNodeTransform(&s.button, AcademyLib_FindNode(root, Name("abtn")));

    // Effectiveness works on the game's type codes, so the defending types are read raw here and
    // each chart column i is turned into a code for the attacking side.
    const std::int32_t defend1 = Species_GetType1(species), defend2 = Species_GetType2(species);
    for (std::int32_t i = 0; i < ACADEMY_TYPE_COUNT; ++i) {
        s.factors[i] = static_cast<std::uint8_t>(Type_GetEffectiveness(Academy_TypeCode(i), defend1, defend2, 0));
    }

    s.modelNode = Find(root, "zant");
    StartModel(s);
    s.drawStep = 0;
    SetTypeTitle(s);
}

// Returns the page to show next. The first five calls ignore the pad, since frameCounter is tested
// before it is raised and must exceed 4. A takes precedence over B, and B over left and right.
uint16_t SpeciesData_Update(void) {
    SpeciesDataState& s = S();
    SpeciesDataLink& link = gSpeciesDataLink;
    AcademyLib_AllowPanelRedraw();
    std::uint16_t page = kStay;
    if (s.frameCounter > kAllowInput) {
        const std::uint16_t pressed = gAcademyPad.pressed;
        if ((pressed & PAD_BUTTON_A) != 0) {
            page = link.cursor == 1 ? kMoves : kChart;
            Academy_PlaySound(kChoiceCue);
            // Leaving the page clears the state so that SpeciesData_Draw stops copying the model
            // picture.
            gAcademy.modelViewState = ACADEMY_MODEL_NONE;
        } else if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            AcademyLib_ResetScissor();
            // With the return page set to this page, B still plays its sound and resets the
            // scissor, but the page stays open and the model keeps running.
            if (link.returnPage != kStay) {
                gAcademy.modelViewState = ACADEMY_MODEL_NONE;
                page = link.returnPage;
            }
        } else if ((pressed & PAD_BUTTON_D_RIGHT) != 0 || (pressed & PAD_BUTTON_D_LEFT) != 0) {
            // Right wins if both directions are pressed. The sound plays only when the cursor
            // really moves.
            const std::int16_t cursor = (pressed & PAD_BUTTON_D_RIGHT) != 0 ? 0 : 1;
            if (cursor != link.cursor) {
                Academy_PlaySound(kCursorCue);
            }
            link.cursor = cursor;
        }
    }
    ++s.frameCounter;
    AcademyDetail::ShowNode(s.cursors[1], link.cursor == 1);
    AcademyDetail::ShowNode(s.cursors[0], link.cursor != 1);
    AcademyLib_PulseNodeScale(&s.button, static_cast<std::uint16_t>(gAcademy.frameCount));
    return page;
}

void SpeciesData_Draw(void) {
    SpeciesDataState& s = S();
    // The chart is painted by the first three calls only, so what is seen later must remain from
    // those. Call one draws just the chart, calls two and three also hide the book and
    // decorations, and from the fourth on the stat bars and erasers are hidden.
    if (s.drawStep < kChartSteps) {
        DrawChart(s);
        if (s.drawStep >= 1) {
            SetContent(s.book, false);
            for (UiNode* node : s.decorations) {
                SetContent(node, false);
            }
        }
        ++s.drawStep;
    } else {
        for (UiNode* node : s.statNodes) {
            AcademyDetail::ShowNode(node, false);
        }
        for (UiNode* node : s.erasers) {
            AcademyDetail::ShowNode(node, false);
        }
    }
    // Each finished render is copied once: going back to REQUESTED makes the next copy wait for a
    // new RENDERED. The 96 by 112 size matches the view made in StartModel, and a layout without
    // the model node puts the picture at 0, 0.
    if (gAcademy.modelViewState == ACADEMY_MODEL_RENDERED) {
        std::int32_t x = 0, y = 0;
        if (s.modelNode != nullptr) {
            x = s.modelNode->x;
            y = s.modelNode->y;
        }
        Academy_DrawPicture96x112(x, y, static_cast<const std::uint16_t*>(gAcademy.modelImage));
        gAcademy.modelViewState = ACADEMY_MODEL_REQUESTED;
    }
}

} // extern "C"
