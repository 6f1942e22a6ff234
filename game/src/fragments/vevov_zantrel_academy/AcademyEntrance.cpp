// The academy's entrance (page 1) and its plain layout page (page 2).

#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/save/SaveProgress.h"

#include <cstdint>

// Runs a page with two choices, hall and library, and a second page that opens a layout and waits
// for B. AcademyEntrance_Init binds the layouts' nodes into the one shared state that the helpers
// and the update read, so it has to come before the first update. An update plays the title
// effect, then serves leaving, the panel's slide or the buttons, in that order, and returns the
// page to run next. The last choice taken with A outlives Init and is dropped by ResetEntrance.
AcademyEntranceState gAcademyEntrance = {};

namespace {

using AcademyDetail::Name;
using AcademyDetail::ShowNode;

constexpr std::uint16_t kPanelLayout = 210;
constexpr std::uint16_t kTitleLayout = 53;
constexpr std::uint16_t kPlainLayout = 27;
constexpr std::uint16_t kPlainPage = 2;
constexpr std::uint16_t kLibraryPage = 7;
constexpr std::int16_t kLeaveDelay = 6;
constexpr std::int16_t kFirstVisitOffset = -480;
constexpr std::int16_t kSlideStep = 40;
constexpr std::int16_t kSlideFrame = 16;
constexpr std::int16_t kLastFrame = 20;
// The level is a bit mask with one bit for each of three courses, so all of them mastered is 1 + 2
// + 4 = 7.
constexpr std::uint8_t kAllMastered = 7;
constexpr std::int32_t kTitleGroup = 286, kTitlePicture = 3;
constexpr std::uint16_t kTitleTexts = 54, kTitleText = 15;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// Help lines by choice (library, hall): every course mastered, or not.
constexpr std::uint16_t kMasteredHelp[2] = {38, 37};
constexpr std::uint16_t kHelp[2] = {2, 48};
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kChooseCue = 190, kSlideCue = 169, kRestCue = 235;

AcademyEntranceState& S() {
    return gAcademyEntrance;
}

// Places the panel from its resting y plus the offset instead of moving it by a step, so repeated
// calls don't add up: a base of 100 and an offset of -440 give -340.
void MovePanel() {
    if (S().panel != nullptr) {
        S().panel->y = static_cast<std::int16_t>(S().panelBaseY + S().slideOffset);
    }
}

void SetChoice(std::uint16_t choice) {
    // Stored before the help text is set, because AcademyEntrance_SetHelpText picks its line by
    // the choice.
    S().choice = choice;
    Academy_PlaySound(kMoveCue);
    AcademyEntrance_SetHelpText();
}

} // namespace

namespace AcademyDetail {

void ResetEntrance() {
    gAcademyEntrance = AcademyEntranceState{};
}

} // namespace AcademyDetail

extern "C" {

void AcademyEntrance_Init(void) {
    AcademyEntranceState& s = S();
    // The state outlives the page, so a leave begun on an earlier visit has to be cleared here, or
    // the update would go on counting and take no buttons.
    s.leaving = 0;
    s.leaveCountdown = 0;
    s.leaveDelay = kLeaveDelay;
    s.mastered = Save_GetAcademyLevel() == kAllMastered ? 1 : 0;
    Academy_OpenLayout(kPanelLayout);
    Academy_OpenLayout(kTitleLayout);
    UiNode* root = Academy_GetLayoutRoot(kPanelLayout);
    const std::uint32_t cursors[2] = {Name("csr0"), Name("csr1")};
    for (int i = 0; i < 2; ++i) {
        s.cursors[i] = AcademyLib_FindNode(root, cursors[i]);
        UiNode_SetCallback(s.cursors[i], reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
        // Both cursors stay hidden until AcademyEntrance_RefreshChoice runs, which the update
        // reaches only with the panel at rest.
        ShowNode(s.cursors[i], false);
    }
    s.labels[0] = AcademyLib_FindNode(root, Name("txt0"));
    s.labels[1] = AcademyLib_FindNode(root, Name("txt1"));
    s.help = AcademyLib_FindNode(root, Name("msg_"));
    s.panel = AcademyLib_FindNode(root, Name("back"));
    AcademyLib_BindGrowBox(&s.helpBox.text, root, Name("wnd0"), Name("msg_"));
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("eye_")), reinterpret_cast<std::uintptr_t>(&AcademyLib_AnimNodeCallback),
                       0);

    s.slideOffset = gAcademy.firstVisit != 0 ? kFirstVisitOffset : 0;
    // Read before MovePanel writes the node's y; taken afterwards, the base would already contain
    // the offset.
    s.panelBaseY = s.panel != nullptr ? s.panel->y : 0;
    MovePanel();
    // Cleared once used, so a later Init shows the panel at rest at once unless the flag has been
    // set again.
    gAcademy.firstVisit = 0;

    UiNode* title = Academy_GetLayoutRoot(kTitleLayout);
    AcademyLib_BindFxTint(title, Name("tit1"), &s.titleLeft, kWhite);
    AcademyLib_BindFxTint(title, Name("tit2"), &s.titleRight, kWhite);
    AcademyLib_BindFx(title, Name("titl"), &s.titleText, ACADEMY_FX_CLIP_TO_WINDOW);
    s.titlePicture = Image_Get(kTitleGroup, kTitlePicture);
    s.titleLabel = AcademyLib_FindNode(title, Name("titl"));
    AcademyDetail::SetText(s.titleLabel, kTitleTexts, kTitleText);

    s.choice = ACADEMY_ENTRANCE_HALL;
    if (s.rememberedValid == 1) {
        s.choice = s.remembered;
    }
    AcademyEntrance_SetHelpText();
    s.frameCounter = 0;
    gAcademy.pageFrames = 1;
}

void AcademyEntrance_SetHelpText(void) {
    const std::uint16_t* help = Save_GetAcademyLevel() == kAllMastered ? kMasteredHelp : kHelp;
    AcademyDetail::SetTextIndex(S().help, help[S().choice == ACADEMY_ENTRANCE_HALL ? 1 : 0]);
}

void AcademyEntrance_RefreshChoice(void) {
    AcademyEntranceState& s = S();
    // Both cursors and both labels go back to their plain look first, so nothing of the previous
    // choice stays lit.
    ShowNode(s.cursors[0], false);
    ShowNode(s.cursors[1], false);
    AcademyDetail::SetTextColours(s.labels[0], AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
    AcademyDetail::SetTextColours(s.labels[1], AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
    // The hall's choice shows the first cursor and lights the second label, the library's the other pair.
    const int hall = s.choice == ACADEMY_ENTRANCE_HALL ? 1 : 0;
    ShowNode(s.cursors[1 - hall], true);
    AcademyDetail::SetTextColours(s.labels[hall], AcademyDetail::kLabelChosen, AcademyDetail::kLabelChosen);
}

uint16_t AcademyEntrance_Update(void) {
    AcademyEntranceState& s = S();
    AcademyLib_FxRevealText(&s.titleRight, &s.titleLeft, s.titleLabel, s.titlePicture);
    s.titleText.kind = ACADEMY_FX_CLIP_TO_WINDOW;

    if (s.leaving != 0) {
        // Counts before it compares: with a delay of 6 the exit code is set on the seventh update
        // after the one that took B. Slide and buttons are skipped meanwhile.
        if (++s.leaveCountdown > s.leaveDelay) {
            gAcademy.exitCode = ACADEMY_EXIT_LEAVE;
        }
        return ACADEMY_PAGE_ENTRANCE;
    }

    if (s.frameCounter < kSlideFrame) {
        ++s.frameCounter;
    } else {
        AcademyLib_AllowPanelRedraw();
        if (s.frameCounter < kLastFrame) {
            ++s.frameCounter;
        }
    }

    // The slide starts when the counter reaches 16 and takes twelve steps of 40 from -480 to 0.
    // The next update moves the counter to 17, so the cue sounds once. Without a slide the offset
    // is 0 and buttons count from the first update.
    if (s.frameCounter >= kSlideFrame && s.slideOffset < 0) {
        if (s.frameCounter == kSlideFrame) {
            Academy_PlaySound(kSlideCue);
        }
        s.slideOffset = static_cast<std::int16_t>(s.slideOffset + kSlideStep);
        if (s.slideOffset < 0) {
            MovePanel();
            return ACADEMY_PAGE_ENTRANCE;
        }
        s.slideOffset = 0;
        // At rest at its own place, not one step short of it.
        MovePanel();
        Academy_PlaySound(kRestCue);
    }
    if (s.slideOffset < 0) {
        return ACADEMY_PAGE_ENTRANCE;
    }

    const std::uint16_t pressed = gAcademyPad.pressed;
    // Directions are served before A, so pressing both in one update opens the page of the new
    // choice.
    if (s.choice == ACADEMY_ENTRANCE_HALL && (pressed & PAD_BUTTON_D_RIGHT) != 0) {
        SetChoice(ACADEMY_ENTRANCE_LIBRARY);
    } else if (s.choice == ACADEMY_ENTRANCE_LIBRARY && (pressed & PAD_BUTTON_D_LEFT) != 0) {
        SetChoice(ACADEMY_ENTRANCE_HALL);
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        // Only A stores the choice; leaving with B keeps whatever was remembered before.
        s.remembered = s.choice;
        s.rememberedValid = 1;
        Academy_PlaySound(kChooseCue);
        if (s.choice == ACADEMY_ENTRANCE_HALL) {
            return ACADEMY_PAGE_HALL;
        }
        AcademyLibraryMenu_SelectSpecies();
        return kLibraryPage;
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        s.leaving = 1;
        return ACADEMY_PAGE_ENTRANCE;
    }
    AcademyEntrance_RefreshChoice();
    return ACADEMY_PAGE_ENTRANCE;
}

void AcademyPlainPage_Init(void) {
    Academy_OpenLayout(kPlainLayout);
}

uint16_t AcademyPlainPage_Update(void) {
    return (gAcademyPad.pressed & PAD_BUTTON_B) != 0 ? static_cast<std::uint16_t>(ACADEMY_PAGE_ENTRANCE) : kPlainPage;
}

} // extern "C"
