// The academy's species search (page 8).

#include "game/fragments/vevov_zantrel_academy/CreatureSearch.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Lets the user choose between a name panel and a type panel, then pick an entry from the list
// that opens beside the chosen panel. The state field drives everything: Update first gives the
// pad to the handler of the current state, then moves the panels for the state that results, and
// last refreshes labels and lists. Handlers return 0 to stay or the number of the page to open.
// The state survives a visit to the results page, and Init uses it to show the list already open;
// SpeciesSearch_Reset returns to the panel choice.
SpeciesSearchState gSpeciesSearch = {};

namespace {

using AcademyDetail::Name;
using AcademyDetail::ShowNode;

constexpr std::uint16_t kPanelLayout = 78, kTitleLayout = 53;
constexpr std::uint16_t kTitleTexts = 54, kTitleText = 16;
constexpr std::uint16_t kStay = 8, kBack = 7, kResults = 9;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 192, kChooseCue = 193;
// Where the chosen panel waits beside an open list, and its size there.
constexpr float kAsideX = 120.0f, kAsideY = 180.0f, kAsideScale = 0.6f;
// The unselected panel shrinks no further than 0.01; the pointed one stands at 1.1.
constexpr float kFadedScale = 0.01f, kPointedScale = 1.1f;
constexpr float kSelectedStep = 0.1f, kOtherStep = 0.4f;
constexpr float kSnap = 0.2f;

SpeciesSearchState& S() {
    return gSpeciesSearch;
}

void SetScale(AcademyStripImage* rec, float scale) {
    rec->scaleX = scale;
    rec->scaleY = scale;
}

// The four windows are hidden as long as a list is open or moving, and come back when Close
// finishes. Nodes the layout lacks are skipped.
void ShowWindows(bool shown) {
    for (UiNode* window : S().windows) {
        if (window != nullptr) {
            shown ? AcademyLibDetail::ShowContent(window) : AcademyLibDetail::HideContent(window);
        }
    }
}

// The remaining states count as the type side, including the panel choice, so the answer has
// meaning only once a panel was chosen.
bool NameSide(std::uint16_t state) {
    return state == SPECIES_SEARCH_NAME_LIST || state == SPECIES_SEARCH_OPENING_NAMES ||
           state == SPECIES_SEARCH_CLOSING_NAMES;
}

// The chosen panel shrinks toward its place beside the list while the other fades.
void Open(SpeciesSearchState& s) {
    AcademyStripImage* sel = s.selected;
    AcademyStripImage* oth = s.other;
    // From 1.1 the chosen panel needs about five calls to reach 0.6, while the other goes from 1.0
    // over 0.6 and 0.2 to its floor of 0.01 in three.
    SetScale(sel, std::max(sel->scaleX - kSelectedStep, kAsideScale));
    oth->scaleX = std::max(oth->scaleX - kOtherStep, kFadedScale);
    oth->scaleY = std::max(oth->scaleY - kOtherStep, kFadedScale);
    // A quarter of the remaining way per call, so the movement slows down as it nears its end:
    // from x 200 toward 120 it passes 180 and then 165.
    sel->centreX += (kAsideX - sel->centreX) / 4.0f;
    sel->centreY += (kAsideY - sel->centreY) / 4.0f;
    // The quarter steps alone would only creep closer, so the last 0.2 is skipped. The test looks
    // at one side: a centre that starts below 120 is placed at 120 at once.
    if (sel->centreX < kAsideX + kSnap) {
        sel->centreX = kAsideX;
    }
    if (sel->centreY < kAsideY + kSnap) {
        sel->centreY = kAsideY;
    }
    // The exact comparison of floats works because the snaps above store these same constants. The
    // list opens only when both axes have arrived.
    if (sel->centreX == kAsideX && sel->centreY == kAsideY) {
        s.state = s.state == SPECIES_SEARCH_OPENING_TYPES ? SPECIES_SEARCH_TYPE_GRID : SPECIES_SEARCH_NAME_LIST;
    }
}

// Back to the panel's own place; within a pixel it snaps there, whichever side it comes from, so
// the closing always ends.
float Approach(float at, float to) {
    at += (to - at) / 4.0f;
    // The distance is measured after the step: from 198.8 toward 200 the step gives 199.1, and
    // with 0.9 left the result is 200.
    return std::fabs(to - at) < 1.0f ? to : at;
}

// Undoes Open, growing the chosen panel to 1.1 and the other to 1.0. The target comes from savedX
// and savedY, which ChoosePanel stored; Init leaves them alone, so closing also works after a
// return from the results page.
void Close(SpeciesSearchState& s) {
    AcademyStripImage* sel = s.selected;
    AcademyStripImage* oth = s.other;
    SetScale(sel, std::min(sel->scaleX + kSelectedStep, kPointedScale));
    oth->scaleX = std::min(oth->scaleX + kOtherStep, 1.0f);
    oth->scaleY = std::min(oth->scaleY + kOtherStep, 1.0f);
    sel->centreX = Approach(sel->centreX, s.savedX);
    sel->centreY = Approach(sel->centreY, s.savedY);
    if (static_cast<std::int32_t>(sel->centreX) == static_cast<std::int32_t>(s.savedX) &&
        static_cast<std::int32_t>(sel->centreY) == static_cast<std::int32_t>(s.savedY)) {
        // Update hid the windows earlier in the same call, so they have to be shown here, after
        // that. RefreshPanels then already sees the choosing state and marks the label.
        s.state = SPECIES_SEARCH_CHOOSING;
        ShowWindows(true);
    }
}

// State 0: a panel pointed at and perhaps chosen; 0 while the page stays.
std::uint16_t ChoosePanel(SpeciesSearchState& s, std::uint16_t pressed) {
    if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        return kBack;
    }
    // Remembered so that the move cue sounds only when the panel really changed; pressing left on
    // the left panel is silent.
    const std::int16_t before = s.panel;
    if (s.panel == 1 && (pressed & PAD_BUTTON_D_LEFT) != 0) {
        s.panel = 0;
    } else if (s.panel == 0 && (pressed & PAD_BUTTON_D_RIGHT) != 0) {
        s.panel = 1;
    }
    if (s.panel != before) {
        Academy_PlaySound(kMoveCue);
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        Academy_PlaySound(kOpenCue);
        // Taken after the move above, so left or right pressed together with A opens the panel
        // just moved to.
        AcademyStripImage* chosen = s.panel == 0 ? &s.nameRecord : &s.typeRecord;
        if (s.panel == 0) {
            s.state = SPECIES_SEARCH_OPENING_NAMES;
            // Each opening from the panels starts at the first entry. A return from the results
            // page does not pass here and keeps its cursor.
            s.nameCursor = 0;
        } else {
            s.state = SPECIES_SEARCH_OPENING_TYPES;
            s.typeCursor = s.typeColumn = s.typeRow = 0;
        }
        // The place must be stored before Open moves the record, since Close has no other source
        // for it. Open first runs later in this same Update.
        s.savedX = chosen->centreX;
        s.savedY = chosen->centreY;
        ShowWindows(false);
    }
    return 0;
}

// The state is left at the open list, which is what makes Init reopen it when the user comes back.
std::uint16_t Search(SpeciesSearchState& s, std::int16_t kind) {
    Academy_PlaySound(kChooseCue);
    s.searchKind = kind;
    SpeciesResults_ClearScroll();
    return kResults;
}

// A and B answer to fresh presses, the movement to the repeating input, so holding a direction
// runs through the list. The cursor stays within 0 and nameCount - 1 and does not wrap; with no
// names it cannot move at all.
std::uint16_t NameList(SpeciesSearchState& s, std::uint16_t pressed, std::uint16_t repeated) {
    if ((pressed & PAD_BUTTON_A) != 0) {
        return Search(s, SPECIES_SEARCH_BY_NAME);
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        s.state = SPECIES_SEARCH_CLOSING_NAMES;
    } else if ((repeated & PAD_BUTTON_D_UP) != 0 && s.nameCursor > 0) {
        Academy_PlaySound(kMoveCue);
        --s.nameCursor;
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && s.nameCursor < s.nameCount - 1) {
        Academy_PlaySound(kMoveCue);
        ++s.nameCursor;
    }
    return 0;
}

// The cells are numbered down the first column and then down the second: with nine rows, column 1
// and row 3 make type 12. A move takes precedence over A and B in the same frame, and nothing
// wraps at the edges.
std::uint16_t TypeGrid(SpeciesSearchState& s, std::uint16_t pressed, std::uint16_t repeated) {
    bool moved = true;
    if ((repeated & PAD_BUTTON_D_UP) != 0 && s.typeRow > 0) {
        --s.typeRow;
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && s.typeRow <= SPECIES_SEARCH_TYPE_ROWS - 2) {
        ++s.typeRow;
    } else if ((repeated & PAD_BUTTON_D_LEFT) != 0 && s.typeColumn > 0) {
        --s.typeColumn;
    } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && s.typeColumn == 0) {
        ++s.typeColumn;
    } else {
        moved = false;
    }
    std::uint16_t page = 0;
    if (moved) {
        Academy_PlaySound(kMoveCue);
    } else if ((pressed & PAD_BUTTON_A) != 0) {
        // The grid's 18th cell holds no type.
        if (s.typeColumn * SPECIES_SEARCH_TYPE_ROWS + s.typeRow <= SPECIES_SEARCH_TYPE_ITEMS - 2) {
            s.typeCursor = static_cast<std::int16_t>(s.typeColumn * SPECIES_SEARCH_TYPE_ROWS + s.typeRow);
            page = Search(s, SPECIES_SEARCH_BY_TYPE);
        }
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        s.state = SPECIES_SEARCH_CLOSING_TYPES;
    }
    // Kept in step with row and column on each call, because the list callback draws its cursor
    // from typeCursor and not from the two parts.
    s.typeCursor = static_cast<std::int16_t>(s.typeColumn * SPECIES_SEARCH_TYPE_ROWS + s.typeRow);
    return page;
}

} // namespace

namespace AcademyDetail {

// Copies max records whatever the list really holds, so both the source block and items must have
// room for that many. Without source data the items stay zeroed and the count is 0; otherwise the
// count is the one AcademyLib_LoadTextList returns.
std::int16_t LoadTextItems(std::uint32_t address, AcademyTextItem* items, std::int16_t max) {
    std::memset(items, 0, sizeof(AcademyTextItem) * static_cast<std::size_t>(max));
    const void* records = LiftedData(address);
    if (records == nullptr) {
        return 0;
    }
    std::memcpy(items, records, sizeof(AcademyTextItem) * static_cast<std::size_t>(max));
    return AcademyLib_LoadTextList(items, max);
}

// Shared body of the two list callbacks. The node's content is hidden when it is bound, and the
// text items are drawn in its place at the node's own position plus the current draw position.
// Other events are ignored.
void ListNodeCallback(std::int32_t event, UiNode* node, AcademyTextItem* items, std::int16_t count,
                      std::int16_t cursor, bool brackets) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        AcademyLibDetail::HideContent(node);
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    if (brackets) {
        AcademyLib_DrawTextListCursor(node->x + draw[0], node->y + draw[1], items, count, cursor);
    } else {
        AcademyLib_DrawTextList(node->x + draw[0], node->y + draw[1], items, count, cursor);
    }
}

void ResetSpeciesSearch() {
    gSpeciesSearch = SpeciesSearchState{};
}

} // namespace AcademyDetail

extern "C" {

// Clears just the navigation. Without it Init would find an open list in the state and show that
// instead of the two panels.
void SpeciesSearch_Reset(void) {
    SpeciesSearchState& s = S();
    s.state = SPECIES_SEARCH_CHOOSING;
    s.nameCursor = s.typeCursor = s.typeColumn = s.typeRow = 0;
    s.panel = 0;
}

void SpeciesSearch_Init(void) {
    SpeciesSearchState& s = S();
    Academy_OpenLayout(kPanelLayout);
    Academy_OpenLayout(kTitleLayout);

    UiNode* root = Academy_GetLayoutRoot(kPanelLayout);
    s.nameNode = AcademyLib_FindNode(root, Name("name"));
    s.typeNode = AcademyLib_FindNode(root, Name("type"));
    AcademyLib_BindNodeCopy(root, Name("name"), &s.nameRecord);
    AcademyLib_BindNodeCopy(root, Name("type"), &s.typeRecord);
    s.nameMarker = AcademyLib_FindNode(root, Name("te_1"));
    s.typeMarker = AcademyLib_FindNode(root, Name("te_2"));
    if (UiNode* page = AcademyLib_FindNode(root, Name("page"))) {
        AcademyLibDetail::HideContent(page);
    }
    // The order matters: RefreshPanels takes entries 1 and 3 as the name and type labels.
    const std::uint32_t windows[4] = {Name("n_wi"), Name("n_20"), Name("t_wi"), Name("t_20")};
    for (int i = 0; i < 4; ++i) {
        s.windows[i] = AcademyLib_FindNode(root, windows[i]);
    }
    s.nameList = AcademyLib_FindNode(root, Name("nnnn"));
    s.typeList = AcademyLib_FindNode(root, Name("tttt"));
    for (UiNode* list : {s.nameList, s.typeList}) {
        if (list != nullptr) {
            // Both lists start hidden; Update shows the one that belongs to the state, also when
            // the page reopens with its list standing.
            list->flags &= static_cast<std::uint16_t>(~(UI_NODE_ACTIVE | UI_NODE_SHOWN));
        }
    }
    UiNode_SetCallback(s.nameList, reinterpret_cast<std::uintptr_t>(&SpeciesSearch_NameListCallback), 0);
    UiNode_SetCallback(s.typeList, reinterpret_cast<std::uintptr_t>(&SpeciesSearch_TypeListCallback), 0);

    UiNode* title = Academy_GetLayoutRoot(kTitleLayout);
    AcademyLib_BindNodePair(title, Name("tit1"), Name("tit2"), &s.title);
    AcademyDetail::SetText(AcademyLib_FindNode(title, Name("titl")), kTitleTexts, kTitleText);

    s.nameCount = AcademyDetail::LoadTextItems(gAcademyData.searchNameItems, s.names, SPECIES_SEARCH_NAME_ITEMS);
    s.typeCount = AcademyDetail::LoadTextItems(gAcademyData.searchTypeItems, s.types, SPECIES_SEARCH_TYPE_ITEMS);

    SpeciesSearch_RefreshPanels();

    if (s.state == SPECIES_SEARCH_NAME_LIST || s.state == SPECIES_SEARCH_TYPE_GRID) {
        // Back from the results: the list stands open at once.
        const bool names = s.state == SPECIES_SEARCH_NAME_LIST;
        s.selected = names ? &s.nameRecord : &s.typeRecord;
        s.other = names ? &s.typeRecord : &s.nameRecord;
        ShowWindows(false);
        // The same scales and place that Open ends with, so the panels look as if the opening had
        // just finished and Close can run from here.
        SetScale(s.selected, kAsideScale);
        s.selected->centreX = kAsideX;
        s.selected->centreY = kAsideY;
        SetScale(s.other, kFadedScale);
    }
}

uint16_t SpeciesSearch_Update(void) {
    SpeciesSearchState& s = S();
    const std::uint16_t pressed = gAcademyPad.pressed;
    const std::uint16_t repeated = gAcademyPad.repeated;
    std::uint16_t page = 0;
    switch (s.state) {
    case SPECIES_SEARCH_CHOOSING:
        page = ChoosePanel(s, pressed);
        break;
    case SPECIES_SEARCH_NAME_LIST:
        page = NameList(s, pressed, repeated);
        break;
    case SPECIES_SEARCH_TYPE_GRID:
        page = TypeGrid(s, pressed, repeated);
        break;
    // While a panel is opening or closing no handler runs and the pad has no effect.
    default:
        break;
    }
    if (page != 0) {
        return page;
    }

    // The state is read again because the handler may have changed it; an opening or closing
    // therefore makes its first step in the frame of the button press.
    if (s.state == SPECIES_SEARCH_CHOOSING) {
        // Both records go back to their nodes first and then the pointed one is enlarged, so
        // moving to the other panel leaves no enlarged one behind.
        AcademyLib_ResetNodeTransform(&s.nameRecord, s.nameNode);
        AcademyLib_ResetNodeTransform(&s.typeRecord, s.typeNode);
        SetScale(s.panel == 0 ? &s.nameRecord : &s.typeRecord, kPointedScale);
    } else {
        const bool names = NameSide(s.state);
        s.selected = names ? &s.nameRecord : &s.typeRecord;
        s.other = names ? &s.typeRecord : &s.nameRecord;
        ShowWindows(false);
        if (s.state == SPECIES_SEARCH_OPENING_NAMES || s.state == SPECIES_SEARCH_OPENING_TYPES) {
            Open(s);
        } else if (s.state == SPECIES_SEARCH_CLOSING_NAMES || s.state == SPECIES_SEARCH_CLOSING_TYPES) {
            Close(s);
        }
    }

    SpeciesSearch_RefreshPanels();
    ShowNode(s.nameList, s.state == SPECIES_SEARCH_NAME_LIST);
    ShowNode(s.typeList, s.state == SPECIES_SEARCH_TYPE_GRID);
    return kStay;
}

void SpeciesSearch_Draw(void) {
    Text_Begin();
    Text_End();
}

// Sets both labels to their plain colours first and then recolours the chosen one, so an earlier
// choice leaves no trace. Init calls it too, which gives the labels their colours before the first
// Update.
void SpeciesSearch_RefreshPanels(void) {
    SpeciesSearchState& s = S();
    for (UiNode* marker : {s.nameMarker, s.typeMarker}) {
        if (marker != nullptr) {
            AcademyLibDetail::HideContent(marker);
        }
    }
    UiNode* labels[2] = {s.windows[1], s.windows[3]};
    for (UiNode* label : labels) {
        AcademyDetail::SetTextColours(label, AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
    }
    if (s.state != SPECIES_SEARCH_CHOOSING) {
        return;
    }
    const int current = s.panel == 0 ? 0 : 1;
    AcademyDetail::SetTextColours(labels[current], AcademyDetail::kLabelChosen, AcademyDetail::kLabelChosen);
    // The marker node itself is hidden above; it only lends its position to the swaying arrow.
    if (const UiNode* marker = current == 0 ? s.nameMarker : s.typeMarker) {
        Academy_DrawSwayArrow(marker->x, marker->y);
    }
}

// A callback gets just the event and the node, so items, count and cursor come from the global
// state.
void SpeciesSearch_NameListCallback(int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().names, S().nameCount, S().nameCursor);
}

void SpeciesSearch_TypeListCallback(int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().types, S().typeCount, S().typeCursor);
}

} // extern "C"
