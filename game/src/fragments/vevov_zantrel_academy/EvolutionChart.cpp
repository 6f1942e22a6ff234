// The academy's evolution chart (page 12).

#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>

// Draws the evolution family of the species in gSpeciesDataLink, with a portrait, name, data and
// evolution condition for its members. Init finds the first stage, collects the family from there,
// opens the layout for the chart kind and ties its nodes to the members by slot number. The
// portraits take a detour: the windows' draw callbacks record where they stand, and
// EvolutionChart_Draw paints the images at those places. Update turns the arrows and, once the
// portraits are idle, lets B lead back to page 10.
EvolutionChartState gEvolutionChart = {};

namespace {

using AcademyDetail::Name;

constexpr std::uint16_t kStay = 12, kBack = 10;
constexpr std::int32_t kMessageGroups[] = {8, 2, 3, 1};
constexpr std::int32_t kImageGroup = 312;
constexpr std::uint16_t kNames = 0, kItems = 8, kTexts = 59;
constexpr std::int32_t kSpeciesArg = 25, kLevelArgs[2] = {59, 60}, kNumberArg = 3, kTypeArg = 47;
// Pairs of message argument and message group, filled for one species at a time by the data
// callback.
constexpr std::int32_t kTextArgs[3][2] = {{44, 2}, {45, 3}, {46, 1}};
constexpr std::int32_t kBackCue = 3;
constexpr std::uint64_t kOtherModeL = 0xE200001C, kRenderMode = 0x00552048;
constexpr std::uint32_t kArrowPrim = 0xB93732FFu, kArrowEnv = 0xC39B6EFFu;
constexpr std::int16_t kOrientedKind = 10;
constexpr std::int32_t kStripBytes = 4096;

// Families drawn with their first two windows swapped.
bool SwapsFirstTwo(std::uint16_t firstStage) {
    return firstStage == 43 || firstStage == 60;
}

// Packs the first four characters into a node name, so the string must have at least four.
UiNode* Find(UiNode* root, const char* name) {
    return AcademyLib_FindNode(root, UI_NAME(name[0], name[1], name[2], name[3]));
}

std::uint32_t NameOf(const char* name) {
    return UI_NAME(name[0], name[1], name[2], name[3]);
}

void HideContent(UiNode* node) {
    if (node != nullptr) {
        AcademyLibDetail::HideContent(node);
    }
}

// Returns 0 when the table is absent or the kind lies outside it; Init then opens no layout and
// goes on with a null root.
std::uint16_t LayoutOf(std::uint16_t kind) {
    const auto* ids = static_cast<const std::uint16_t*>(AcademyDetail::LiftedData(gAcademyData.chartLayouts));
    return ids != nullptr && kind < EVOLUTION_CHART_KINDS ? ids[kind] : 0;
}

// The name is kept beside the record, so that Arrow can find the slot again without knowing which
// layout is open.
void BindArrow(EvolutionChartState& c, UiNode* root, int slot, const char* name) {
    c.arrowNames[slot] = NameOf(name);
    AcademyLib_BindFx(root, NameOf(name), &c.arrows[slot], kOrientedKind);
}

AcademyNodeFx* Arrow(EvolutionChartState& c, const char* name) {
    for (int i = 0; i < EVOLUTION_CHART_ARROWS; ++i) {
        if (c.arrowNames[i] == NameOf(name)) {
            return &c.arrows[i];
        }
    }
    return nullptr;
}

// An arrow the current layout did not bind is passed over, so the callers need not know which ones
// exist.
void Point(EvolutionChartState& c, const char* name, std::int16_t orientation) {
    if (AcademyNodeFx* rec = Arrow(c, name)) {
        AcademyLib_FxSetOriented(rec, kArrowPrim, kArrowEnv, orientation);
    }
}

// Also hides the parts of a shared layout that the present family does not use. It reads windows,
// conditions, data and firstStage, so Init must fill these first.
void BindLayoutArrows(EvolutionChartState& c, UiNode* root, std::uint16_t layout) {
    switch (layout) {
    case 31:
        BindArrow(c, root, 0, "yaji");
        BindArrow(c, root, 1, "ya_2");
        BindArrow(c, root, 2, "ya_3");
        break;
    case 37: {
        const char* names[] = {"ya_1", "ya_2", "ya_3", "ya_4", "ya_5"};
        for (int i = 0; i < 5; ++i) {
            BindArrow(c, root, i, names[i]);
        }
        break;
    }
    case 42:
        BindArrow(c, root, 0, "ya_1");
        // This layout serves chart kind 0 as well as others. Kind 0 loses the second window with
        // its condition, data and arrow; the other kinds lose the "nasi" node instead.
        if (c.chartKind != 0) {
            AcademyDetail::ShowNode(Find(root, "nasi"), false);
        } else {
            HideContent(c.windows[1]);
            HideContent(c.conditions[1]);
            AcademyDetail::ShowNode(c.data[1], false);
            AcademyDetail::ShowNode(Find(root, "ya_1"), false);
            AcademyDetail::ShowNode(Find(root, "onof"), false);
        }
        break;
    case 51: {
        BindArrow(c, root, 0, "ya_1");
        c.onNodes[0] = Find(root, "on_1");
        c.onNodes[1] = Find(root, "on_2");
        // One of two branches stays. First stage 79 keeps on_2 and hides on_1 with condition 2;
        // another family keeps on_1 and hides on_2 with condition 3. Only the kept branch gets an
        // arrow record.
        const int kept = c.firstStage == 79 ? 1 : 0;
        HideContent(c.onNodes[1 - kept]);
        HideContent(c.conditions[kept == 1 ? 2 : 3]);
        AcademyLib_BindFx(root, NameOf(kept == 1 ? "on_2" : "on_1"), &c.onArrows[kept], kOrientedKind);
        break;
    }
    default:
        break;
    }
}

// The text of how member k is reached.
void SetCondition(EvolutionChartState& c, int k) {
    UiNode* label = c.conditions[k];
    const EvolutionChartStep& step = c.evolutions[k];
    const std::uint8_t p = step.parameter;
    std::uint16_t group = kTexts, index = 0;
    switch (step.method) {
    case 1:
        // The two levels have separate buffers and message arguments, 59 and 60, so both can stand
        // on the chart together. Member 1 uses text 72 and member 2 text 73; members further on
        // get group 0, index 0.
        if (k == 1 || k == 2) {
            std::snprintf(c.levels[k - 1], sizeof c.levels[k - 1], "%d", p);
            Message_SetArgString(kLevelArgs[k - 1], c.levels[k - 1]);
            index = static_cast<std::uint16_t>(71 + k);
        } else {
            group = 0;
        }
        break;
    case 2:
        group = kItems;
        // Parameters count from 1 and texts from 0, so parameter 10 reads item text 9.
        index = static_cast<std::uint16_t>(p - 1);
        break;
    case 3:
        // Other parameters keep the label's own index.
        if (p < 1 || p > 3) {
            // The node is read as a text node only after its type is checked; without one the
            // index falls back to 0.
            AcademyDetail::SetText(label, kTexts, label != nullptr && label->type == UI_NODE_TEXT
                                                      ? reinterpret_cast<UiTextNode*>(label)->index
                                                      : 0);
            return;
        }
        // Parameters 1 to 3 give texts 74 to 76.
        index = static_cast<std::uint16_t>(73 + p);
        break;
    case 4:
        // Four parameters have a text of their own; the others share text 77.
        index = p == 82 ? 78 : p == 143 ? 79 : p == 151 ? 80 : p == 172 ? 81 : 77;
        break;
    case 5:
    case 6:
    case 7:
        // Methods 5, 6 and 7 give texts 82, 83 and 84.
        index = static_cast<std::uint16_t>(77 + step.method);
        break;
    default:
        group = kNames;
        index = static_cast<std::uint16_t>(c.members[k] - 1);
        break;
    }
    AcademyDetail::SetText(label, group, index);
}

} // namespace

namespace AcademyDetail {

void ResetEvolutionChart() {
    gEvolutionChart = EvolutionChartState{};
}

} // namespace AcademyDetail

extern "C" {

// Walks the family depth first and appends to members and evolutions at the same index. If the
// first stage leads to A and B, and A leads to C, the order is A, C, B. The caller must have set
// members[0] and left the count at 0.
void EvolutionChart_CollectFamily(int32_t species) {
    EvolutionChartState& c = gEvolutionChart;
    const std::uint8_t* entry = Species_GetEvolutions(species);
    // A list ends with a method byte 0. The members have room for six evolved species; a larger
    // family (or one whose evolutions loop back) from other data stops there.
    for (; entry != nullptr && entry[0] != 0; entry += 3) {
        // The count lives in a slot of the members array itself, so all levels of the recursion
        // share it. It grows before each deeper call, which is why the limit also bounds the
        // depth.
        std::uint16_t& count = c.members[EVOLUTION_CHART_COUNT_SLOT];
        if (count >= EVOLUTION_CHART_MAX_EVOLVED) {
            return;
        }
        ++count;
        c.members[count] = entry[2];
        c.evolutions[count] = EvolutionChartStep{entry[0], entry[1], entry[2]};
        EvolutionChart_CollectFamily(entry[2]);
    }
}

// Portraits are square, with the side depending on the chart kind. An unknown kind yields -1 and
// false, so callers must test the result or the width. Either output may be null.
bool EvolutionChart_PortraitSize(int32_t kind, int32_t* width, int32_t* height) {
    std::int32_t side = -1;
    if (kind == 0 || kind == 1) {
        side = 128;
    } else if (kind >= 3 && kind <= 5) {
        side = 64;
    } else if (kind == 2 || kind == 6) {
        side = 84;
    }
    if (width != nullptr) {
        *width = side;
    }
    if (height != nullptr) {
        *height = side;
    }
    return side > 0;
}

// Does nothing before Init has created the portraits or after Update has let go of them.
void EvolutionChart_Tick(void) {
    if (gEvolutionChart.portraits != nullptr) {
        PortraitSet_Update(gEvolutionChart.portraits, 0);
    }
}

// Runs as a window is drawn, with the slot number from Init in node->value. This is how Draw
// learns where the layout really put the window.
void EvolutionChart_PlaceCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || node == nullptr || node->value >= EVOLUTION_CHART_WINDOWS) {
        return;
    }
    std::int32_t draw[2] = {};
    UiNode_GetDrawPos(draw);
    const auto i = static_cast<std::size_t>(node->value);
    // The index is stored plus one, so a place that is still zero means its window has not been
    // drawn yet.
    gEvolutionChart.places[i] = EvolutionChartPlace{static_cast<std::int16_t>(i + 1),
                                                    static_cast<std::int16_t>(draw[0] + node->x),
                                                    static_cast<std::int16_t>(draw[1] + node->y)};
}

// All data nodes share the same message arguments, so these are filled again at each node's draw
// event with the species held in node->value. Species count from 1 and their texts from 0.
void EvolutionChart_DataCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || node == nullptr) {
        return;
    }
    const auto species = static_cast<std::int32_t>(node->value);
    Message_SetArgNumber(kNumberArg, species);
    for (const auto& arg : kTextArgs) {
        Message_SetArgString(arg[0], Message_Get(arg[1], species - 1));
    }
    const auto type1 = static_cast<std::uint8_t>(Academy_TypeIndex(static_cast<std::int16_t>(Species_GetType1(species))));
    const auto type2 = static_cast<std::uint8_t>(Academy_TypeIndex(static_cast<std::int16_t>(Species_GetType2(species))));
    const char* first = Academy_TypeName(type1);
    // A species whose two types are equal shows the name once; otherwise both are joined with a
    // slash, cut off if they exceed the buffer.
    if (type1 == type2) {
        Message_SetArgString(kTypeArg, first);
        return;
    }
    const char* second = Academy_TypeName(type2);
    char* title = gEvolutionChart.typeTitle;
    std::snprintf(title, sizeof gEvolutionChart.typeTitle, "%s/%s", first != nullptr ? first : "",
                  second != nullptr ? second : "");
    Message_SetArgString(kTypeArg, title);
}

// The lifted block supplies two colours of three bytes each; without it six zero bytes take their
// place. An unknown chart kind draws no background.
void EvolutionChart_BackgroundCallback(PortraitEntry*) {
    static const std::uint8_t kNoColours[6] = {};
    const auto* colours = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.chartColours));
    if (colours == nullptr) {
        colours = kNoColours;
    }
    std::int32_t width = 0, height = 0;
    if (EvolutionChart_PortraitSize(gEvolutionChart.chartKind, &width, &height)) {
        Window_DrawBackground(0, 0, width, height, colours, colours + 3);
    }
}

void EvolutionChart_DrawPortrait(int32_t x, int32_t y, const uint16_t* pixels) {
    std::int32_t width = 0, height = 0;
    if (pixels == nullptr || !EvolutionChart_PortraitSize(gEvolutionChart.chartKind, &width, &height)) {
        return;
    }
    // Rows per strip so that one strip's texels fit one texture load.
    const std::int32_t rows = width == 84 ? 21 : kStripBytes / (2 * width);
    for (std::int32_t top = 0; top < height; top += rows) {
        Gfx_DrawImage16(x, y + top, width, rows, pixels + top * width, width, 0);
    }
}

void EvolutionChart_Init(void) {
    EvolutionChartState& c = gEvolutionChart;
    // Everything from an earlier visit is dropped first. The species is not lost by this, as it
    // comes from gSpeciesDataLink.
    c = EvolutionChartState{};
    const std::int16_t species = gSpeciesDataLink.species;
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    Image_LoadGroup(kImageGroup);
    // The inline image slots lie inside the state, so they are registered after it has been
    // cleared.
    Text_ClearInlineImages(c.inlineImages, 2);
    Text_SetInlineImages(c.inlineImages, 2);
    for (int i = 0; i < 2; ++i) {
        Text_SetInlineImage(i, Image_Get(kImageGroup, i), nullptr, 0);
    }

    const std::uint16_t* kinds = gAcademyTables[9];
    // The table has one entry per species, starting with species 1. A species outside it keeps
    // chart kind 0.
    if (kinds != nullptr && species >= 1 && static_cast<std::uint32_t>(species) <= gAcademyTableWords[9]) {
        c.chartKind = kinds[species - 1];
    }
    const std::uint16_t layout = LayoutOf(c.chartKind);
    UiNode* root = nullptr;
    if (layout != 0) {
        Academy_OpenLayout(layout);
        root = Academy_GetLayoutRoot(layout);
    }

    c.firstStage = AcademyLib_GetChainEnd(static_cast<std::uint8_t>(species));
    // Slot 0 has to be set by hand, because CollectFamily records only species that something
    // evolves into.
    c.members[0] = c.firstStage;
    EvolutionChart_CollectFamily(c.firstStage);
    // Counts the filled slots, the first stage included: a family of three stages gives 3. The
    // count slot itself is left out of the loop.
    std::int32_t n = 0;
    for (int i = 0; i < EVOLUTION_CHART_COUNT_SLOT; ++i) {
        n += c.members[i] > 0 ? 1 : 0;
    }

    const bool swapped = SwapsFirstTwo(c.firstStage);
    const char* windows[] = {"wi_1", "wi_2", "wi_3", "wi_4", "wi_5", "wi_6"};
    const char* names[] = {"po_1", "po_2", "po_3", "po_4", "po_5", "po_6"};
    const char* data[] = {"de_1", "de_2", "de_3", "de_4", "de_5", "de_6"};
    for (int i = 0; i < EVOLUTION_CHART_WINDOWS; ++i) {
        // For the swapped families member 0 takes the nodes ending in 2 and member 1 those ending
        // in 1, so window, name and data move together.
        const int from = swapped && i < 2 ? 1 - i : i;
        c.windows[i] = Find(root, windows[from]);
        c.names[i] = Find(root, names[from]);
        c.data[i] = Find(root, data[from]);
    }
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &c.pair);

    std::int32_t width = 0, height = 0;
    EvolutionChart_PortraitSize(c.chartKind, &width, &height);
    c.loader = ModelLoader_Create(1);
    // An unknown portrait size leaves the set null; the names and conditions still appear, and
    // Draw paints nothing.
    c.portraits = width > 0 ? PortraitSet_Create(c.loader, n, width, height) : nullptr;
    for (std::int32_t i = 0; i < n && c.portraits != nullptr; ++i) {
        PortraitSet_SetSpecies(c.portraits, i, c.members[i]);
    }
    for (int i = 0; i < EVOLUTION_CHART_WINDOWS; ++i) {
        if (c.windows[i] != nullptr) {
            // The slot number travels as the callback's value and comes back in PlaceCallback as
            // the index into places.
            UiNode_SetCallback(c.windows[i], reinterpret_cast<std::uintptr_t>(&EvolutionChart_PlaceCallback),
                               static_cast<std::uint64_t>(i));
            if (c.portraits != nullptr && i < n) {
                PortraitSet_SetDrawCallback(c.portraits, i, &EvolutionChart_BackgroundCallback);
            }
        }
    }

    Message_SetArgString(kSpeciesArg, Species_GetName(species));
    AcademyDetail::SetText(Find(root, "slif"), kTexts, static_cast<std::uint16_t>(86 + c.chartKind));
    for (int i = 0; i < EVOLUTION_CHART_WINDOWS; ++i) {
        if (c.names[i] != nullptr && c.data[i] != nullptr && c.members[i] > 0) {
            AcademyDetail::SetText(c.names[i], kNames, static_cast<std::uint16_t>(c.members[i] - 1));
            // Here the value is the species number itself, unlike the window callbacks, which
            // carry a slot.
            UiNode_SetCallback(c.data[i], reinterpret_cast<std::uintptr_t>(&EvolutionChart_DataCallback),
                               c.members[i]);
        }
    }

    // Reorders the labels so that conditions[k] belongs to member k. In a swapped family member 1
    // uses lv_2, member 2 lv_3 and member 3 lv_1.
    const char* order[3] = {"lv_1", "lv_2", "lv_3"};
    if (swapped) {
        order[0] = "lv_2", order[1] = "lv_3", order[2] = "lv_1";
    } else if (c.firstStage == 236) {
        order[0] = "lv_3", order[1] = "lv_2", order[2] = "lv_1";
    }
    for (int k = 0; k < 3; ++k) {
        c.conditions[k + 1] = Find(root, order[k]);
    }
    c.conditions[4] = Find(root, "lv_4");
    c.conditions[5] = Find(root, "lv_5");

    // Must come after the lookups above and hides what the family does not need; the texts are set
    // afterwards on the labels that were found.
    BindLayoutArrows(c, root, layout);
    for (int k = 1; k <= EVOLUTION_CHART_WINDOWS; ++k) {
        if (c.conditions[k] != nullptr) {
            SetCondition(c, k);
        }
    }
    // Comes after the loop, since it replaces the text that SetCondition chose for member 3 of
    // this family. It is the label BindLayoutArrows kept visible.
    if (c.firstStage == 79) {
        AcademyDetail::SetText(c.conditions[3], kTexts, 78);
    }
}

uint16_t EvolutionChart_Update(void) {
    EvolutionChartState& c = gEvolutionChart;
    AcademyLib_AllowPanelRedraw();
    // B is ignored until the portrait set is idle, so the page is not left while it is still at
    // work.
    if ((gAcademyPad.pressed & PAD_BUTTON_B) != 0 && PortraitSet_IsIdle(c.portraits)) {
        Academy_PlaySound(kBackCue);
        // Tick and Draw both test this pointer, so clearing it stops them from touching the set
        // after the page is left.
        c.portraits = nullptr;
        return kBack;
    }
    const std::int16_t onTurns[2] = {3, 5};
    for (int i = 0; i < 2; ++i) {
        // Both nodes are null except on layout 51, and a node without a callback is passed over.
        if (c.onNodes[i] != nullptr && c.onNodes[i]->callback != nullptr) {
            AcademyLib_FxSetOriented(&c.onArrows[i], kArrowPrim, kArrowEnv, onTurns[i]);
        }
    }
    // The orientations are set again on each update and depend on the chart kind. Kind 0 has no
    // entry, as its arrow is hidden.
    switch (c.chartKind) {
    case 1:
        Point(c, "ya_1", 5);
        break;
    case 2:
    case 6:
        Point(c, "ya_1", 0);
        break;
    case 3:
    case 4:
        // First stage 236 turns this one arrow differently from the other families on the same
        // chart kinds.
        Point(c, "yaji", c.firstStage == 236 ? 3 : 0);
        Point(c, "ya_2", 0);
        Point(c, "ya_3", 5);
        break;
    case 5:
        Point(c, "ya_1", 3);
        Point(c, "ya_2", 3);
        Point(c, "ya_3", 0);
        Point(c, "ya_4", 5);
        Point(c, "ya_5", 5);
        break;
    default:
        break;
    }
    return kStay;
}

void EvolutionChart_Draw(void) {
    EvolutionChartState& c = gEvolutionChart;
    if (c.portraits == nullptr) {
        return;
    }
    // The render mode follows the setup list, so the list cannot override it.
    Gfx_CallList(g2dSetupList);
    Game::Put(kOtherModeL, kRenderMode);
    for (int i = 0; i < EVOLUTION_CHART_WINDOWS; ++i) {
        const EvolutionChartPlace& place = c.places[i];
        // Skips windows whose callback has not reported a place yet and slots without a member.
        if (place.index != 0 && c.members[i] > 0) {
            EvolutionChart_DrawPortrait(place.x, place.y,
                                        static_cast<const std::uint16_t*>(PortraitSet_GetImage(c.portraits, i)));
        }
    }
}

} // extern "C"
