// The academy's breeding index (page 23): three panels, one of which zooms aside and shows its list.

#include "game/fragments/vevov_zantrel_academy/AcademyBreeding.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"

#include <algorithm>
#include <cstdint>

// Runs the breeding index as a state machine over one global record. Each update reads the pad,
// then animates, and returns the page to go to, or 23 to stay. A on a panel zooms it aside, after
// which its list takes the input; B there zooms it back, and B while choosing leaves. Modes other
// than choosing come in blocks of three in panel order: open, zooming in, zooming out. Init keeps
// the mode and rows, so coming back from a list page finds the panel still open.
AcademyBreedIndex gAcademyBreedIndex = {};

namespace {

using AcademyDetail::Name;

constexpr std::uint16_t kStay = 23, kBack = 7, kNamePage = 24, kGroupPage = 25, kBreedPage = 28;
constexpr std::uint16_t kLayout = 140, kTitleLayout = 53;
constexpr std::uint16_t kTitleTexts = 54, kTitleText = 16;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 192, kChooseCue = 193;
// Panel numbers: "name", "umar", "grup"; on screen they stand as 0, 2, 1.
constexpr int kNames = 0, kPartners = 1, kGroups = 2;
// Left and right step through this order, not through panel numbers: right from panel 0 goes to
// panel 2.
constexpr int kScreenOrder[3] = {kNames, kGroups, kPartners};
// ZoomIn's end test repeats these two as the literals 120 and 180, so they have to change
// together.
constexpr float kAsideX = 120.0f, kAsideY = 180.0f;
constexpr float kAsideScale = 0.6f, kFadedScale = 0.01f, kPointedScale = 1.1f;
constexpr float kOpenedStep = 0.1f, kOtherStep = 0.4f;

AcademyBreedIndex& S() {
    return gAcademyBreedIndex;
}

bool Open(std::uint16_t mode) {
    return mode >= ACADEMY_BREED_NAMES && mode <= ACADEMY_BREED_GROUP_GRID;
}

// The panel a mode other than 0 is about.
int PanelOf(std::uint16_t mode) {
    // Works for all three blocks: modes 3, 6 and 9 all give panel 2. Mode 0 would give -1, which
    // is no index, so callers test the mode first.
    return (mode - 1) % 3;
}

int ScreenPlace(int panel) {
    // A panel that isn't in the order gives 3, one past the last place.
    return static_cast<int>(std::find(kScreenOrder, kScreenOrder + 3, panel) - kScreenOrder);
}

void SetScale(AcademyStripImage& rec, float scale) {
    rec.scaleX = rec.scaleY = scale;
}

void ShowLabelsAndWindows(bool shown) {
    AcademyBreedIndex& s = S();
    for (int i = 0; i < 3; ++i) {
        for (UiNode* node : {s.labels[i], s.windows[i]}) {
            if (node != nullptr) {
                shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
            }
        }
    }
}

// Puts all three panels back to normal before marking one, so no old highlight survives a move or
// a change of mode. The spot nodes serve only as positions for the arrow; their own content stays
// hidden.
void RefreshCursor() {
    AcademyBreedIndex& s = S();
    for (int i = 0; i < 3; ++i) {
        if (s.spots[i] != nullptr) {
            AcademyLibDetail::HideContent(s.spots[i]);
        }
        AcademyDetail::SetTextColours(s.labels[i], AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
    }
    if (s.mode != ACADEMY_BREED_CHOOSING || s.panel > 2) {
        return;
    }
    AcademyDetail::SetTextColours(s.labels[s.panel], AcademyDetail::kLabelChosen,
                                  AcademyDetail::kLabelChosen);
    if (const UiNode* spot = s.spots[s.panel]) {
        Academy_DrawSwayArrow(spot->x, spot->y);
    }
}

// The opened panel shrinks toward its place beside the list while the others fade; an axis left
// of the place (or above it) snaps there at once.
void ZoomIn(AcademyBreedIndex& s) {
    const int opened = PanelOf(s.mode);
    for (int i = 0; i < 3; ++i) {
        AcademyStripImage& rec = s.panels[i];
        if (i == opened) {
            // From the pointed 1.1 this takes five steps to reach 0.6, while the others go from
            // 1.0 through 0.6 and 0.2 to 0.01 in three.
            SetScale(rec, std::max(rec.scaleX - kOpenedStep, kAsideScale));
        } else {
            rec.scaleX = std::max(rec.scaleX - kOtherStep, kFadedScale);
            rec.scaleY = std::max(rec.scaleY - kOtherStep, kFadedScale);
        }
    }
    AcademyStripImage& rec = s.panels[opened];
    // A quarter of the remaining way each update: from 320 the centre goes to 270, then 232.5.
    // This never quite arrives by itself, hence the snap below.
    rec.centreX += (kAsideX - rec.centreX) * 0.25f;
    rec.centreY += (kAsideY - rec.centreY) * 0.25f;
    if (kAsideX - rec.centreX > -0.2f) {
        rec.centreX = kAsideX;
    }
    if (kAsideY - rec.centreY > -0.2f) {
        rec.centreY = kAsideY;
    }
    // Compared as whole pixels, so 120.9 already counts as there. Position alone ends the zoom;
    // the scale isn't tested. Taking off 3 turns zooming in into open for the same panel.
    if (static_cast<std::int32_t>(rec.centreX) == 120 && static_cast<std::int32_t>(rec.centreY) == 180) {
        s.mode = static_cast<std::uint16_t>(s.mode - 3);
    }
}

// The way back, toward the centre that Choose saved. Labels and windows, hidden since the panel
// was opened, return only once it is home.
void ZoomOut(AcademyBreedIndex& s) {
    const int opened = PanelOf(s.mode);
    for (int i = 0; i < 3; ++i) {
        AcademyStripImage& rec = s.panels[i];
        if (i == opened) {
            SetScale(rec, std::min(rec.scaleX + kOpenedStep, kPointedScale));
        } else {
            rec.scaleX = std::min(rec.scaleX + kOtherStep, 1.0f);
            rec.scaleY = std::min(rec.scaleY + kOtherStep, 1.0f);
        }
    }
    AcademyStripImage& rec = s.panels[opened];
    rec.centreX += (s.homeX - rec.centreX) * 0.25f;
    rec.centreY += (s.homeY - rec.centreY) * 0.25f;
    // Snaps within a pixel, or at once when the panel is already at or past home on this axis.
    // From 120 to a home of 320 the nineteenth step does it.
    if (s.homeX - rec.centreX < 1.0f) {
        rec.centreX = s.homeX;
    }
    if (s.homeY - rec.centreY < 1.0f) {
        rec.centreY = s.homeY;
    }
    if (static_cast<std::int32_t>(rec.centreX) == static_cast<std::int32_t>(s.homeX) &&
        static_cast<std::int32_t>(rec.centreY) == static_cast<std::int32_t>(s.homeY)) {
        s.mode = ACADEMY_BREED_CHOOSING;
        ShowLabelsAndWindows(true);
    }
}

std::uint16_t Choose(AcademyBreedIndex& s, std::uint16_t pressed) {
    if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        return kBack;
    }
    // Place on screen, taken before the move; an A in the same update then opens the panel just
    // moved to.
    const int place = ScreenPlace(s.panel);
    if ((pressed & PAD_BUTTON_D_LEFT) != 0 && place > 0) {
        s.panel = static_cast<std::uint16_t>(kScreenOrder[place - 1]);
        Academy_PlaySound(kMoveCue);
    } else if ((pressed & PAD_BUTTON_D_RIGHT) != 0 && place < 2) {
        s.panel = static_cast<std::uint16_t>(kScreenOrder[place + 1]);
        Academy_PlaySound(kMoveCue);
    }
    if ((pressed & PAD_BUTTON_A) != 0 && s.panel <= 2) {
        Academy_PlaySound(kOpenCue);
        AcademyStripImage& rec = s.panels[s.panel];
        // Home must be saved before the first ZoomIn step moves the centre. Init doesn't touch it,
        // so it also serves a zoom out after a return from a list page.
        s.homeX = rec.centreX;
        s.homeY = rec.centreY;
        ShowLabelsAndWindows(false);
        // Only the list being opened starts again at its top; the other two keep their rows.
        if (s.panel == kNames) {
            s.nameRow = 0;
        } else if (s.panel == kPartners) {
            s.partnerRow = 0;
        } else {
            s.groupCell = s.groupColumn = s.groupRow = 0;
        }
        s.mode = static_cast<std::uint16_t>(ACADEMY_BREED_ZOOM_IN + s.panel);
    }
    return 0;
}

// A row index moved within 0..count - 1.
void MoveRow(std::int16_t& row, std::int16_t count, std::uint16_t repeated) {
    // Up wins when both are held. With a count of 0 neither branch moves row 0, so an empty list
    // is harmless.
    if ((repeated & PAD_BUTTON_D_UP) != 0 && row > 0) {
        --row;
        Academy_PlaySound(kMoveCue);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && row < count - 1) {
        ++row;
        Academy_PlaySound(kMoveCue);
    }
}

std::uint16_t OpenList(AcademyBreedIndex& s, std::uint16_t pressed, std::uint16_t repeated) {
    if ((pressed & PAD_BUTTON_A) != 0) {
        Academy_PlaySound(kChooseCue);
        if (s.mode == ACADEMY_BREED_NAMES) {
            // Clears the list page's restore mark and scroll so that it starts afresh. The index's
            // own mode stays open for the way back.
            gAcademyNameList.restoreGrid = 0;
            AcademyBreed_ResetNameListScroll();
            return kNamePage;
        }
        if (s.mode == ACADEMY_BREED_PARTNER_NAMES) {
            gAcademyBreedList.restoreGrid = 0;
            AcademyBreed_ResetBreedListScroll();
            return kBreedPage;
        }
        return kGroupPage;
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        // Adding 6 turns open into zooming out for the same panel: 1 becomes 7. The update then
        // takes the first step in the same call.
        s.mode = static_cast<std::uint16_t>(s.mode + 6);
        return 0;
    }
    if (s.mode == ACADEMY_BREED_NAMES) {
        MoveRow(s.nameRow, s.nameCount, repeated);
    } else if (s.mode == ACADEMY_BREED_PARTNER_NAMES) {
        MoveRow(s.partnerRow, s.partnerCount, repeated);
    } else {
        MoveRow(s.groupRow, ACADEMY_BREED_GROUP_ROWS, repeated);
        if ((repeated & PAD_BUTTON_D_LEFT) != 0 && s.groupColumn > 0) {
            --s.groupColumn;
            Academy_PlaySound(kMoveCue);
        } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && s.groupColumn < 1) {
            ++s.groupColumn;
            Academy_PlaySound(kMoveCue);
        }
        // Cells count down the first column, then the second, so row 2 of column 1 is one full
        // column plus 2. The list callback highlights by this number, so it must follow each move.
        s.groupCell = static_cast<std::int16_t>(ACADEMY_BREED_GROUP_ROWS * s.groupColumn + s.groupRow);
    }
    return 0;
}

// Reads the row from the shared record on each call, so moving the row needs no further notice to
// the node.
void NameListCallback(std::int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().names, S().nameCount, S().nameRow);
}

void PartnerListCallback(std::int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().partnerNames, S().partnerCount, S().partnerRow);
}

void GroupListCallback(std::int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().groups, S().groupCount, S().groupCell);
}

} // namespace

namespace AcademyDetail {

void ResetBreedIndex() {
    gAcademyBreedIndex = AcademyBreedIndex{};
}

} // namespace AcademyDetail

extern "C" {

// Sets the page back to choosing with its first panel. Without it, Init would reopen whichever
// list was open. Node pointers, loaded texts and the saved home stay as they are.
void AcademyBreed_ResetIndex(void) {
    AcademyBreedIndex& s = S();
    s.mode = ACADEMY_BREED_CHOOSING;
    s.panel = 0;
    s.nameRow = s.partnerRow = s.groupCell = 0;
    s.groupColumn = s.groupRow = 0;
}

void AcademyBreed_IndexInit(void) {
    AcademyBreedIndex& s = S();
    Academy_OpenLayout(kLayout);
    Academy_OpenLayout(kTitleLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);
    // By panel number: "name", "umar", "grup".
    const std::uint32_t panels[3] = {Name("name"), Name("umar"), Name("grup")};
    const std::uint32_t spots[3] = {Name("te_1"), Name("te_2"), Name("te_3")};
    const std::uint32_t labels[3] = {Name("n_f_"), Name("u_f_"), Name("g_f_")};
    const std::uint32_t windows[3] = {Name("n_wi"), Name("u_wi"), Name("g_wi")};
    const std::uint32_t lists[3] = {Name("n_n_"), Name("u_u_"), Name("g_g_")};
    const std::uint32_t frames[3] = {Name("nnnn"), Name("uuuu"), Name("gggg")};
    const UiNodeCallback callbacks[3] = {&NameListCallback, &PartnerListCallback, &GroupListCallback};
    for (int i = 0; i < 3; ++i) {
        s.panelNodes[i] = AcademyLib_FindNode(root, panels[i]);
        // The panels are drawn from copies in the record, which the zoom changes; the nodes keep
        // the layout's placing for the update to reset from.
        AcademyLib_BindNodeCopy(root, panels[i], &s.panels[i]);
        s.spots[i] = AcademyLib_FindNode(root, spots[i]);
        s.labels[i] = AcademyLib_FindNode(root, labels[i]);
        s.windows[i] = AcademyLib_FindNode(root, windows[i]);
        UiNode_SetCallback(AcademyLib_FindNode(root, lists[i]),
                           reinterpret_cast<std::uintptr_t>(callbacks[i]), 0);
        s.frames[i] = AcademyLib_FindNode(root, frames[i]);
        AcademyDetail::ShowNode(s.frames[i], false);
    }
    UiNode* title = Academy_GetLayoutRoot(kTitleLayout);
    AcademyLib_BindNodePair(title, Name("tit1"), Name("tit2"), &s.title);
    AcademyDetail::SetText(AcademyLib_FindNode(title, Name("titl")), kTitleTexts, kTitleText);
    // The count returned is the limit for the cursor, and is 0 while the list's data isn't lifted.
    s.nameCount = AcademyDetail::LoadTextItems(gAcademyData.breedNameItems, s.names, ACADEMY_BREED_NAME_ROWS);
    s.partnerCount =
        AcademyDetail::LoadTextItems(gAcademyData.breedPartnerItems, s.partnerNames, ACADEMY_BREED_NAME_ROWS);
    s.groupCount = AcademyDetail::LoadTextItems(gAcademyData.breedGroupItems, s.groups, ACADEMY_BREED_GROUPS);
    RefreshCursor();
    if (Open(s.mode)) {
        // Back from a list page: the panel stands open at once.
        const int opened = PanelOf(s.mode);
        ShowLabelsAndWindows(false);
        const auto* scales =
            static_cast<const float*>(AcademyDetail::LiftedData(gAcademyData.breedPanelScales));
        for (int i = 0; i < 3; ++i) {
            // Entry 1 is the opened panel's scale and entry 0 the others'. Without the data the
            // scales stay as bound, but the opened panel is still moved aside.
            if (scales != nullptr) {
                SetScale(s.panels[i], scales[i == opened ? 1 : 0]);
            }
        }
        s.panels[opened].centreX = kAsideX;
        s.panels[opened].centreY = kAsideY;
    }
}

uint16_t AcademyBreed_IndexUpdate(void) {
    AcademyBreedIndex& s = S();
    const std::uint16_t pressed = gAcademyPad.pressed;
    const std::uint16_t repeated = gAcademyPad.repeated;
    std::uint16_t page = 0;
    if (s.mode == ACADEMY_BREED_CHOOSING) {
        page = Choose(s, pressed);
    } else if (Open(s.mode)) {
        page = OpenList(s, pressed, repeated);
    }
    if (page != 0) {
        return page;
    }
    // Tested afresh, since the input step may just have changed the mode; a zoom thus starts in
    // the update of its button press.
    if (s.mode == ACADEMY_BREED_CHOOSING) {
        for (int i = 0; i < 3; ++i) {
            if (s.panelNodes[i] != nullptr) {
                // Reset on every update, so a panel the cursor has left drops back from 1.1 before
                // the pointed one is enlarged.
                AcademyLib_ResetNodeTransform(&s.panels[i], s.panelNodes[i]);
            }
        }
        if (s.panel <= 2) {
            SetScale(s.panels[s.panel], kPointedScale);
        }
    } else if (s.mode >= ACADEMY_BREED_ZOOM_IN && s.mode < ACADEMY_BREED_ZOOM_OUT) {
        ZoomIn(s);
    } else if (s.mode >= ACADEMY_BREED_ZOOM_OUT) {
        ZoomOut(s);
    }
    RefreshCursor();
    for (int i = 0; i < 3; ++i) {
        // Open is tested first because PanelOf has no meaning while choosing. The frames stay
        // hidden during both zooms.
        AcademyDetail::ShowNode(s.frames[i], Open(s.mode) && PanelOf(s.mode) == i);
    }
    return kStay;
}

} // extern "C"
