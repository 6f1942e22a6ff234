// The academy's breeding partners page (page 29): the partners and the family of the species picked
// on page 28, and the overlay's fixed list beside them.

#include "game/fragments/vevov_zantrel_academy/AcademyBreeding.h"

#include "AcademyAccess.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

// Shows one chosen species with up to three grids: a main grid of partners or family, a family
// grid and a fixed list. AcademyBreed_PartnersInit sorts the species in gSpeciesDataLink into one
// of four states, which decide the windows shown and the content of the main grid. In state 0 the
// main grid has two tabs, and the Update function rebuilds it when the tab changes. The grids are
// drawn by callbacks on the layout's windows, which leaves only the scroll arrows to the Draw
// function. The heap tag pushed for the main grid has to be popped before each rebuild and on
// leaving.
AcademyBreedPartners gAcademyBreedPartners = {};

namespace {

using AcademyDetail::Name;

constexpr std::uint16_t kStay = 29, kBack = 28;
constexpr std::uint16_t kLayout = 141;
constexpr std::uint16_t kTexts = 59;
constexpr std::uint32_t kMainTag = static_cast<std::uint32_t>(GAME_TAG('F', 'I', 'C', 'N'));
constexpr std::int32_t kSpeciesArg = 25, kCountArg = 2;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3;
constexpr std::int16_t kCellX = 5;
constexpr std::int16_t kScrollRowHeight = 60, kScrollLastVisible = 3, kScrollStep = 10;
constexpr std::int32_t kListPositions = 251;
// The last slot is kept for the end marker, which ListWriter writes.
constexpr std::int32_t kLastEntry = ACADEMY_BREED_LIST_ENTRIES - 1;
// The universal partner.
constexpr std::int32_t kAnyPartner = 132;
// Text index put on both sex labels in state 3.
constexpr std::uint16_t kSexless = 251;

// Species of state 2. They are also never accepted as partners through a shared group, whichever
// species is shown.
constexpr std::uint8_t kSet2[] = {29, 30, 31, 113, 115, 124, 238, 241, 242};
// Species of state 1, whose partner list is made from their own family instead of from groups.
constexpr std::uint8_t kSet1[] = {32, 33, 34, 106, 107, 128, 236, 237};
// Species of state 3. Their main grid holds the family and there are no tabs.
constexpr std::uint8_t kSet3[] = {81, 82, 100, 101, 120, 121, 132, 137, 233};

// Windows "wi_1" .. "wi_5" and frames "wak1", "wak2", "wak4", "wak5".
enum { kFixedWindow = 0, kFamilyWindow = 1, kMainWindow = 2, kAloneWindow = 3, kSideWindow = 4 };

AcademyBreedPartners& S() {
    return gAcademyBreedPartners;
}

template <std::size_t N>
bool In(const std::uint8_t (&set)[N], std::int32_t species) {
    return std::find(set, set + N, species) != set + N;
}

// Compares each half of one byte with each half of the other, so the order of the two codes
// doesn't matter: 0x2D and 0xD5 share 13.
bool ShareGroup(std::uint8_t a, std::uint8_t b) {
    const std::uint8_t ah = a >> 4, al = a & 0xF, bh = b >> 4, bl = b & 0xF;
    return ah == bh || al == bl || ah == bl || al == bh;
}

// True when either half of the byte is 15.
bool NoEgg(std::uint8_t groups) {
    return AcademyBreed_HasGroup(groups, 15) != 0;
}

std::int32_t Current() {
    return gSpeciesDataLink.species;
}

// Two species are family when their chains end at the same species, so a species is also family to
// itself.
bool SameFamily(std::int32_t species, std::int32_t other) {
    return AcademyLib_GetChainEnd(static_cast<std::uint8_t>(species)) ==
           AcademyLib_GetChainEnd(static_cast<std::uint8_t>(other));
}

// Adds species up to the list's room, so that its end always follows.
class ListWriter {
  public:
    explicit ListWriter(std::int16_t* out) : mOut(out) {}
    // The marker is written when the writer goes out of scope, so the list may be read only after
    // that. A copy would write a marker of its own, which is why copying is deleted.
    ~ListWriter() { mOut[mAt] = ACADEMY_LIST_END; }
    ListWriter(const ListWriter&) = delete;
    ListWriter& operator=(const ListWriter&) = delete;
    void Add(std::int32_t species) {
        // Further species are dropped without notice once the list is full.
        if (mAt < kLastEntry) {
            mOut[mAt++] = static_cast<std::int16_t>(species);
        }
    }

  private:
    std::int16_t* mOut;
    std::int32_t mAt = 0;
};

void SetContent(UiNode* node, bool shown) {
    if (node != nullptr) {
        shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

void SetUpGrid(SpeciesGrid& g, UiNode* window, std::int16_t columns, std::int16_t visibleRows) {
    AcademyDetail::FillSpeciesGrid(g, window, 0, 0, visibleRows, kCellX);
    g.columns = columns;
}

// The highlight around the frame of the tab shown.
void FrameCallback(std::int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW) {
        return;
    }
    const AcademyBreedPartners& s = S();
    // Both tab frames carry this callback, and only the one that belongs to the current tab goes
    // on to draw.
    if (node != s.frames[s.tab == 0 ? 0 : 1]) {
        return;
    }
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    // Starts 5 outside the frame on each axis and adds 10 to its size, which leaves a margin of 5
    // on all four sides.
    UiHighlight_DrawDefault(draw[0] + node->x - 5, draw[1] + node->y - 5, node->width + 10,
                            node->height + 10);
}

// The tab not shown is shaded.
void TabCallback(std::int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW) {
        return;
    }
    const AcademyBreedPartners& s = S();
    // The index is the reverse of FrameCallback's, so the shade falls on the other tab.
    if (node != s.tabs[s.tab == 0 ? 1 : 0]) {
        return;
    }
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    AcademyLib_DrawShade(draw[0] + node->x, draw[1] + node->y, node->width, node->height);
}

} // namespace

namespace AcademyDetail {

void ResetBreedPartners() {
    gAcademyBreedPartners = AcademyBreedPartners{};
}

} // namespace AcademyDetail

extern "C" {

// Tries three rules in a fixed order: a species of kSet1 gets its family, one found in the pair
// table gets the partners for the groups given there, and any other is matched by its own groups.
void AcademyBreed_ListPartners(int16_t* out) {
    const std::int32_t p = Current();
    const auto* pairs = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.breedPairs));
    bool paired = false;
    for (int i = 0; pairs != nullptr && i < ACADEMY_BREED_PAIRS; ++i) {
        // Each pair is a species followed by a groups byte that stands in for its own groups. With
        // no table paired stays false, so the later loop never reads through null.
        paired = paired || pairs[2 * i] == p;
    }
    const bool family = In(kSet1, p);
    const std::uint8_t own = Academy_GetSpeciesGroups(p);
    ListWriter list(out);
    for (std::int32_t position = 1; position <= kListPositions; ++position) {
        const std::int32_t l = Species_GetByListOrder(position);
        if (l == 0) {
            continue;
        }
        const std::uint8_t groups = Academy_GetSpeciesGroups(l);
        // The groups byte is a parameter because the pair table and the species' own entry both
        // supply one. Species of kSet2 or with code 15 fail even when a group matches.
        auto partner = [&](std::uint8_t with) {
            return !In(kSet2, l) && !NoEgg(groups) && ShareGroup(groups, with);
        };
        if (family) {
            if (SameFamily(p, l) && !NoEgg(groups)) {
                list.Add(l);
            }
        } else if (paired) {
            for (int i = 0; i < ACADEMY_BREED_PAIRS; ++i) {
                if (pairs[2 * i] == p && (l == kAnyPartner || partner(pairs[2 * i + 1]))) {
                    list.Add(l);
                }
            }
        } else if (l == kAnyPartner || partner(own)) {
            // kAnyPartner is taken before any group test, so it's listed whatever groups the shown
            // species has.
            list.Add(l);
        }
    }
}

void AcademyBreed_ListFamily(int16_t* out) {
    const std::int32_t p = Current();
    ListWriter list(out);
    for (std::int32_t position = 1; position <= kListPositions; ++position) {
        const std::int32_t l = Species_GetByListOrder(position);
        // The shown species lists itself too, unless its groups hold code 15.
        if (l != 0 && SameFamily(p, l) && !NoEgg(Academy_GetSpeciesGroups(l))) {
            list.Add(l);
        }
    }
}

// Relies on state, tab and windows being set already. It leaves kMainTag pushed, so Update pops it
// before calling this again.
void AcademyBreed_BuildMainGrid(void) {
    AcademyBreedPartners& s = S();
    AcademyLib_PushTag(kMainTag);
    SetUpGrid(s.main, s.windows[kMainWindow], 3, 3);
    // States 1 and 2 show partners, state 3 the family, and state 0 follows the tab, where 0 is
    // the family and 1 the partners.
    const bool partners = s.state == 1 || s.state == 2 || (s.state == 0 && s.tab == 1);
    partners ? AcademyBreed_ListPartners(s.mainList) : AcademyBreed_ListFamily(s.mainList);
    if (s.state == 3) {
        SetContent(s.marks[0], false);
        SetContent(s.marks[1], true);
        AcademyDetail::ShowNode(s.tabs[0], false);
        AcademyDetail::ShowNode(s.tabs[1], false);
    } else if (s.state == 0) {
        SetContent(s.marks[0], !partners);
        SetContent(s.marks[1], partners);
        AcademyDetail::ShowNode(s.tabs[0], partners);
        AcademyDetail::ShowNode(s.tabs[1], !partners);
    }
    SpeciesGrid_Init(&s.main, s.mainList, &gSpeciesGridLoaders[3],
                     static_cast<std::uint32_t>(GAME_TAG('E', 'G', 'I', '1')));
    s.main.mode = SPECIES_GRID_PAGE_C;
    // The last row index in 3 columns: 10 species give 9 / 3 = 3, so rows 0 to 3.
    AcademyLib_ScrollInit(&s.scroll, static_cast<std::int16_t>((s.main.count - 1) / 3), kScrollRowHeight,
                          kScrollLastVisible, kScrollStep);
    Message_SetArgNumber(kCountArg, s.main.count);
}

void AcademyBreed_PartnersInit(void) {
    AcademyBreedPartners& s = S();
    // The page opens on the family tab in state 0.
    s.tab = 0;
    std::memset(&s.main, 0, sizeof s.main);
    std::memset(&s.fixed, 0, sizeof s.fixed);
    std::memset(&s.family, 0, sizeof s.family);
    std::memset(&s.familyAlone, 0, sizeof s.familyAlone);
    std::memset(&s.scroll, 0, sizeof s.scroll);
    Academy_OpenLayout(kLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);

    const std::uint32_t windows[5] = {Name("wi_1"), Name("wi_2"), Name("wi_3"), Name("wi_4"), Name("wi_5")};
    // The fixed grid is listed twice, for the first and the fifth window. No state shows both, so
    // the two never draw it together.
    SpeciesGrid* grids[5] = {&s.fixed, &s.family, &s.main, &s.familyAlone, &s.fixed};
    for (int i = 0; i < 5; ++i) {
        s.windows[i] = AcademyLib_FindNode(root, windows[i]);
        UiNode_SetCallback(s.windows[i], reinterpret_cast<std::uintptr_t>(&AcademyBreed_GridNodeCallback),
                           reinterpret_cast<std::uintptr_t>(grids[i]));
    }
    const std::uint32_t frames[4] = {Name("wak1"), Name("wak2"), Name("wak4"), Name("wak5")};
    for (int i = 0; i < 4; ++i) {
        s.frames[i] = AcademyLib_FindNode(root, frames[i]);
    }
    for (int i = 0; i < 2; ++i) {
        UiNode_SetCallback(s.frames[i], reinterpret_cast<std::uintptr_t>(&FrameCallback), 0);
    }
    s.tabs[0] = AcademyLib_FindNode(root, Name("kro1"));
    s.tabs[1] = AcademyLib_FindNode(root, Name("kro2"));
    for (UiNode* tab : s.tabs) {
        UiNode_SetCallback(tab, reinterpret_cast<std::uintptr_t>(&TabCallback), 0);
    }
    s.marks[0] = AcademyLib_FindNode(root, Name("pls1"));
    s.marks[1] = AcademyLib_FindNode(root, Name("pls2"));
    s.sexes[0] = AcademyLib_FindNode(root, Name("osu_"));
    s.sexes[1] = AcademyLib_FindNode(root, Name("mesu"));
    UiNode* count = AcademyLib_FindNode(root, Name("slif"));
    SetContent(count, false);
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pair);
    AcademyLib_BindNodeCopyDeferred(root, Name("c_u_"), &s.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("c_l_"), &s.arrowDown);

    const std::int32_t p = Current();
    // The three sets have no species in common, so the order of the tests doesn't change the
    // result. The state also picks the count text, from 261 for state 0 to 264 for state 3.
    s.state = In(kSet2, p) ? 2 : In(kSet1, p) ? 1 : In(kSet3, p) ? 3 : 0;
    AcademyDetail::SetText(count, kTexts, static_cast<std::uint16_t>(261 + s.state));
    if (s.state == 3) {
        AcademyDetail::SetTextIndex(s.sexes[0], kSexless);
        AcademyDetail::SetTextIndex(s.sexes[1], kSexless);
    }
    auto show = [](std::initializer_list<UiNode*> nodes, bool shown) {
        for (UiNode* node : nodes) {
            AcademyDetail::ShowNode(node, shown);
        }
    };
    UiNode* const* w = s.windows;
    UiNode* const* f = s.frames;
    if (s.state == 0) {
        show({f[0], f[1], w[kFixedWindow], w[kFamilyWindow]}, true);
        show({f[2], f[3], w[kAloneWindow], w[kSideWindow]}, false);
    } else if (s.state == 2) {
        show({s.marks[0], s.tabs[0], s.tabs[1], f[0], f[1], f[3], w[kFixedWindow], w[kFamilyWindow],
              w[kSideWindow]},
             false);
        show({f[2], w[kAloneWindow]}, true);
    } else {
        show({s.marks[0], s.tabs[0], s.tabs[1], f[0], f[1], f[2], w[kFixedWindow], w[kFamilyWindow],
              w[kAloneWindow]},
             false);
        show({f[3], w[kSideWindow]}, true);
    }
    Message_SetArgString(kSpeciesArg, Species_GetName(p));

    // State 2 hides both windows of the fixed list, so its grid stays cleared.
    if (s.state != 2) {
        SetUpGrid(s.fixed, s.windows[s.state == 0 ? kFixedWindow : kSideWindow], 1, 1);
        const auto* fixed =
            static_cast<const std::int16_t*>(AcademyDetail::LiftedData(gAcademyData.breedFixedList));
        // Static, so that the grid's pointer to it stays good after this function returns.
        static const std::int16_t kNoList[] = {ACADEMY_LIST_END};
        SpeciesGrid_Init(&s.fixed, fixed != nullptr ? fixed : kNoList, &gSpeciesGridLoaders[4],
                         static_cast<std::uint32_t>(GAME_TAG('E', 'G', 'I', '2')));
        s.fixed.mode = SPECIES_GRID_PAGE_C;
    }
    SpeciesGrid& family = s.state == 2 ? s.familyAlone : s.family;
    if (s.state == 2) {
        // State 2 shows the family one species at a time in a window of its own; the others set up
        // 2 columns and 3 visible rows.
        SetUpGrid(family, s.windows[kAloneWindow], 1, 1);
    } else {
        SetUpGrid(family, s.windows[kFamilyWindow], 2, 3);
    }
    AcademyBreed_ListFamily(s.familyList);
    SpeciesGrid_Init(&family, s.familyList, &gSpeciesGridLoaders[5],
                     static_cast<std::uint32_t>(GAME_TAG('E', 'G', 'I', '3')));
    family.mode = SPECIES_GRID_PAGE_C;

    // Comes last because it needs the state and the windows, and it sets the count that the text
    // shown next depends on.
    AcademyBreed_BuildMainGrid();
    SetContent(count, true);
}

uint16_t AcademyBreed_PartnersUpdate(void) {
    AcademyBreedPartners& s = S();
    // Buttons count only while the main grid is at rest and hasn't used the input itself.
    if (SpeciesGrid_Update(&s.main) == 0 && s.main.moving == 0) {
        const std::uint16_t pressed = gAcademyPad.pressed;
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            AcademyLib_PopTag(kMainTag);
            return kBack;
        }
        // Up works only from the partners tab and down only from the family tab, so 1 - tab stays
        // 0 or 1.
        if (s.state == 0 && ((s.tab == 1 && (pressed & PAD_BUTTON_D_UP) != 0) ||
                             (s.tab == 0 && (pressed & PAD_BUTTON_D_DOWN) != 0))) {
            Academy_PlaySound(kMoveCue);
            s.tab = static_cast<std::int16_t>(1 - s.tab);
            // The old grid's tag is popped first, since the rebuild pushes the same tag again and
            // one push would otherwise be left over for each change of tab.
            AcademyLib_PopTag(kMainTag);
            AcademyBreed_BuildMainGrid();
        }
    }
    // Runs after a possible rebuild, so it works with the new scroll and the new grid's row.
    AcademyLib_ScrollUpdate(&s.scroll, s.main.row);
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrowUp, step);
    AcademyLib_SquashNodeUp(&s.arrowDown, step);
    return kStay;
}

void AcademyBreed_PartnersDraw(void) {
    AcademyBreedPartners& s = S();
    // The arrows lie outside the grid windows, so clipping is switched off before they are drawn.
    AcademyLib_ResetScissor();
    if (AcademyLib_ScrollHasMoreUp(&s.scroll, s.main.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowUp);
    }
    if (AcademyLib_ScrollHasMoreDown(&s.scroll, s.main.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowDown);
    }
}

} // extern "C"
