// The academy's library menu (page 7).

#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"

#include "AcademyAccess.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/graphics/Text.h"

#include <cstdint>

// Runs a menu of six topics, three to a row, and tells its caller which page to show next. Init
// opens three layouts and keeps the nodes it finds in one global state, which the later calls work
// on. Each Update handles input first and then brings cursor, icons and texts into line with the
// chosen topic. Opening a topic calls that topic's reset before its page number is returned.
AcademyLibraryMenuState gAcademyLibraryMenu = {};

namespace {

using AcademyDetail::Name;
using AcademyDetail::ShowNode;

constexpr std::uint16_t kGridLayout = 32, kHelpLayout = 76, kTitleLayout = 53;
constexpr std::uint16_t kLibraryPage = 7;
constexpr std::uint16_t kHelpTexts = 59, kFirstHelp = 7;
constexpr std::uint16_t kTitleTexts = 54, kTitleText = 16;
// Compared with <=, so the counter climbs from 0 to 4 and panel redraws are allowed from the fifth
// Update after Init.
constexpr std::int16_t kRedrawFrame = 3;
// The 16-bit phase wraps at 65536, so the icons repeat their movement every 16 updates.
constexpr std::uint16_t kPhaseStep = 4096;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 191;

struct Move {
    // 0 marks an unused slot, which HandleTopic skips.
    std::uint16_t button;
    std::uint16_t to;
};

struct Topic {
    std::uint32_t icon;
    std::uint32_t label;
    std::uint32_t cursor;
    std::uint16_t help;
    std::uint16_t page;
    // Called without a null check, so every topic needs one, even if it does nothing.
    void (*reset)();
    // Tried in this order; the first whose button is pressed moves.
    Move moves[3];
};

constexpr std::uint16_t kUp = PAD_BUTTON_D_UP, kDown = PAD_BUTTON_D_DOWN, kLeft = PAD_BUTTON_D_LEFT,
                        kRight = PAD_BUTTON_D_RIGHT;

// By topic; the grid is items, species, moves over types, documents, breeding.
const Topic kTopics[ACADEMY_TOPIC_COUNT] = {
    {Name("item"), Name("it_f"), Name("te_1"), 10, 19, &ItemIndex_Reset, {{kRight, 1}, {kDown, 3}, {0, 0}}},
    {Name("zant"), Name("po_f"), Name("te_2"), 7, 8, &SpeciesSearch_Reset, {{kDown, 5}, {kLeft, 0}, {kRight, 2}}},
    {Name("waza"), Name("wa_f"), Name("te_3"), 8, 13, &MoveIndex_Reset, {{kLeft, 1}, {kDown, 4}, {0, 0}}},
    {Name("aish"), Name("ai_f"), Name("te_4"), 9, 16, &TypeChart_Reset, {{kUp, 0}, {kRight, 5}, {0, 0}}},
    {Name("tama"), Name("ta_f"), Name("te_5"), 11, 23, &AcademyBreed_ResetIndex, {{kUp, 2}, {kLeft, 5}, {0, 0}}},
    {Name("sosa"), Name("so_f"), Name("te_6"), 12, 21, &AcademyDocs_ResetChoice, {{kUp, 1}, {kLeft, 3}, {kRight, 4}}},
};

AcademyLibraryMenuState& S() {
    return gAcademyLibraryMenu;
}

void ShowCursor() {
    for (std::uint16_t t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        ShowNode(S().cursors[t], t == S().topic);
    }
}

} // namespace

namespace AcademyDetail {

// Puts the choice back on topic 0 and drops the node pointers, so Init has to run before the next
// Update.
void ResetLibraryMenu() {
    gAcademyLibraryMenu = AcademyLibraryMenuState{};
}

} // namespace AcademyDetail

extern "C" {

// Leaves the chosen topic as it was, so reopening the menu finds the cursor where it was left.
void AcademyLibraryMenu_Init(void) {
    AcademyLibraryMenuState& s = S();
    Academy_OpenLayout(kGridLayout);
    Academy_OpenLayout(kHelpLayout);
    Academy_OpenLayout(kTitleLayout);

    UiNode* help = Academy_GetLayoutRoot(kHelpLayout);
    s.help = AcademyLib_FindNode(help, Name("slif"));
    // Text 7 is put in whatever the topic is; the first Update that stays on this page replaces it
    // with the chosen topic's help.
    AcademyDetail::SetText(s.help, kHelpTexts, kFirstHelp);
    AcademyLib_BindGrowBox(&s.helpBox.text, help, Name("sha3"), Name("slif"));
    UiNode_SetCallback(AcademyLib_FindNode(help, Name("eye_")), reinterpret_cast<std::uintptr_t>(&AcademyLib_AnimNodeCallback),
                       0);

    UiNode* grid = Academy_GetLayoutRoot(kGridLayout);
    for (std::uint16_t t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        s.cursors[t] = AcademyLib_FindNode(grid, kTopics[t].cursor);
        UiNode_SetCallback(s.cursors[t], reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
        s.labels[t] = AcademyLib_FindNode(grid, kTopics[t].label);
    }
    if (UiNode* book = AcademyLib_FindNode(grid, Name("book"))) {
        AcademyLibDetail::HideContent(book);
    }
    for (std::uint16_t t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        AcademyLib_BindNodeCopy(grid, kTopics[t].icon, &s.icons[t]);
    }

    UiNode* title = Academy_GetLayoutRoot(kTitleLayout);
    AcademyLib_BindNodePair(title, Name("tit1"), Name("tit2"), &s.title);
    AcademyDetail::SetText(AcademyLib_FindNode(title, Name("titl")), kTitleTexts, kTitleText);

    ShowCursor();
    s.frameCounter = 0;
    gAcademy.pageFrames = 1;
}

// Returns 0 to stay, or the page to open. A direction wins over A: with right and A pressed
// together on topic 0 the choice moves to 1 and nothing opens.
uint16_t AcademyLibraryMenu_HandleTopic(void) {
    AcademyLibraryMenuState& s = S();
    // A choice out of range is read as topic 0, so the table is not read past its end.
    const Topic& topic = kTopics[s.topic < ACADEMY_TOPIC_COUNT ? s.topic : 0];
    const std::uint16_t pressed = gAcademyPad.pressed;
    for (const Move& move : topic.moves) {
        if (move.button != 0 && (pressed & move.button) != 0) {
            s.topic = move.to;
            Academy_PlaySound(kMoveCue);
            return 0;
        }
    }
    if ((pressed & PAD_BUTTON_A) == 0) {
        return 0;
    }
    Academy_PlaySound(kOpenCue);
    topic.reset();
    return topic.page;
}

uint16_t AcademyLibraryMenu_Update(void) {
    AcademyLibraryMenuState& s = S();
    if (s.frameCounter <= kRedrawFrame) {
        ++s.frameCounter;
    } else {
        AcademyLib_AllowPanelRedraw();
    }
    // Checked before the topics, so B leaves even if a direction is pressed in the same frame, and
    // the choice stays.
    if ((gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        return ACADEMY_PAGE_ENTRANCE;
    }
    if (const std::uint16_t page = AcademyLibraryMenu_HandleTopic(); page != 0) {
        return page;
    }
    // Has to follow HandleTopic, so that a move shows in the frame in which it was made.
    ShowCursor();
    AcademyLibraryMenu_AnimateIcons();
    AcademyLibraryMenu_RefreshTexts();
    return kLibraryPage;
}

void AcademyLibraryMenu_Draw(void) {
    Text_Begin();
    Text_End();
}

// The chosen icon keeps its full width while its height swings between 0.9 and 1.1; the others are
// 0.8 wide and swing between 0.72 and 0.88. Cosine and sine keep the two a quarter turn apart.
void AcademyLibraryMenu_AnimateIcons(void) {
    AcademyLibraryMenuState& s = S();
    const float sine = Math_SinS(s.iconPhase);
    const float cosine = Math_CosS(s.iconPhase);
    for (std::uint16_t t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        AcademyStripImage& icon = s.icons[t];
        if (t == s.topic) {
            icon.scaleX = 1.0f;
            icon.scaleY = 1.0f + 0.1f * cosine;
        } else {
            icon.scaleX = 0.8f;
            icon.scaleY = 0.8f + 0.08f * sine;
        }
        icon.colour = kWhite;
    }
    s.iconPhase = static_cast<std::uint16_t>(s.iconPhase + kPhaseStep);
}

void AcademyLibraryMenu_RefreshTexts(void) {
    AcademyLibraryMenuState& s = S();
    // Every label goes back to the plain colours first, otherwise a topic the cursor has just left
    // would stay highlighted.
    for (UiNode* label : s.labels) {
        AcademyDetail::SetTextColours(label, AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
    }
    if (s.topic >= ACADEMY_TOPIC_COUNT) {
        return;
    }
    AcademyDetail::SetTextIndex(s.help, kTopics[s.topic].help);
    AcademyDetail::SetTextColours(s.labels[s.topic], AcademyDetail::kLabelChosen, AcademyDetail::kLabelChosen);
}

// Changes only the stored choice; the nodes on screen follow at the next Init or Update.
void AcademyLibraryMenu_SelectSpecies(void) {
    S().topic = ACADEMY_TOPIC_SPECIES;
}

} // extern "C"
