// The academy's move learners page (page 15): the species that learn the chosen move, and how.

#include "game/fragments/vevov_zantrel_academy/MoveLearners.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureMoves.h"
#include "game/fragments/vevov_zantrel_academy/MoveIndex.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

MoveLearnersState gMoveLearners = {};

namespace {

using AcademyDetail::Name;

constexpr const char* kSource = "vevov_zantrel_academy/fragment44_201DA0";
constexpr std::uint16_t kStay = 15, kBack = 14;
constexpr std::uint16_t kLayout = 98;
constexpr std::uint16_t kTexts = 59, kMoveNames = 6;
constexpr std::int32_t kMessageGroups[] = {6, 59};
constexpr std::int32_t kImageGroups[] = {190, 55, 56, 323};
constexpr std::uint16_t kPlaceholderGroup = 190;
constexpr std::uint16_t kCountLabel = 166, kBreedLabel = 167, kSecondBreedLabel = 271, kExtraLabel = 272;
constexpr std::uint16_t kLevelOne = 61, kNone = 70, kHidden = 268;
constexpr std::uint16_t kMachineText = 57, kHiddenMachineText = 58;
// Cell n of the table goes out as argument 51 + n: the four levels use 51 to 54 and the four
// machines 55 to 58.
constexpr std::int32_t kFirstTextArg = 51, kMachineNumberArg = 2, kCountArg = 3, kMoveArg = 29,
                       kSpeciesArg = 25;
constexpr std::int32_t kBackCue = 3;
constexpr std::uint8_t kSketchMove = 166;
constexpr std::int16_t kSketchSpecies = 235;
constexpr std::int32_t kSpeciesCount = 251, kMachineRules = 57, kLearnLevel = 100;
constexpr std::int16_t kWindowWidth = 550, kWindowHeight = 240, kColumns = 6, kColumnWidth = 85,
                       kRowHeight = 65;
constexpr std::int16_t kVisibleRows = 3;
constexpr std::int16_t kScrollRowHeight = 60, kScrollLastVisible = 2, kScrollStep = 10;
constexpr std::int32_t kHighlightW = 88, kHighlightH = 68;

MoveLearnersState& S() {
    return gMoveLearners;
}

// A macro rather than a function, so that __LINE__ gives the line of the caller.
#define SET_LABEL(node, group, index) AcademyDetail::SetLabel((node), (group), (index), kSource, __LINE__)

bool Extended() {
    return Academy_IsExtendedInfoOn() != 0;
}

void SetContent(UiNode* node, bool shown) {
    if (node != nullptr) {
        shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

// Turns null into an empty string, since printing null through "%s" is undefined.
const char* Text(const char* text) {
    return text != nullptr ? text : "";
}

// The argument points at a copy kept in the page state, so callers may pass text from their own
// stack buffers. n must be 0 to 7, and longer text is cut to MOVE_LEARNERS_TEXT_BYTES.
void SetArg(std::int32_t n, const char* text) {
    char* out = S().texts[n];
    std::snprintf(out, MOVE_LEARNERS_TEXT_BYTES, "%s", Text(text));
    Message_SetArgString(kFirstTextArg + n, out);
}

// Hidden machines are numbered after the ordinary ones but shown counting from 1, so
// SPECIES_MOVES_HIDDEN_MACHINE + 3 is shown as 3.
std::int32_t ShownMachine(std::uint8_t machine) {
    return machine > SPECIES_MOVES_HIDDEN_MACHINE ? machine - SPECIES_MOVES_HIDDEN_MACHINE : machine;
}

// Uses the row within the whole list, not the row within the window: column 2 of row 3 is entry
// 20.
std::int32_t CellIndex(const SpeciesGrid& g) {
    return g.column + g.row * kColumns;
}

} // namespace

namespace AcademyDetail {

void ResetMoveLearners() {
    gMoveLearners = MoveLearnersState{};
}

} // namespace AcademyDetail

extern "C" {

// Fills records[index] with the ways the species gets the current move and returns 1 if it belongs
// in the list. s.move must be set first. The slot is written even when the result is 0, so the
// caller reuses the same index for the next species.
int32_t MoveLearners_BuildRecord(int32_t index, int32_t species) {
    MoveLearnersState& s = S();
    if (index < 0 || index >= MOVE_LEARNERS_MAX) {
        return 0;
    }
    MoveLearnRecord& r = s.records[index];
    r = MoveLearnRecord{};
    SetContent(s.breedLabel, false);
    const bool extended = Extended();
    const std::uint8_t move = s.move;
    bool found = false;
    const std::uint8_t* triple = Species_GetLevelUpMoves(species);
    // The table is a run of level, move and flags bytes, ended by a zero level or a zero move.
    for (; triple != nullptr && triple[0] != 0 && triple[1] != 0; triple += 3) {
        const std::uint8_t level = triple[0], flags = triple[2];
        // For this one pair only the entry at level 1 counts; its later entries are skipped.
        if (triple[1] != move || (species == kSketchSpecies && move == kSketchMove && level > 1)) {
            continue;
        }
        // Bits 0 to 2 choose the level columns, so flags 0x05 at level 20 fill columns 0 and 2. If
        // the move occurs again for a column, the later entry replaces the earlier one.
        for (int k = 0; k < 3; ++k) {
            if ((flags & (1u << k)) != 0) {
                r.level[k] = level;
                found = true;
            }
        }
        // The breeding bit counts only from level 2 up; an entry at level 1 does not set it.
        if ((flags & 0x40) != 0 && level >= 2) {
            r.breed = 1;
            found = true;
        }
        // The fourth level column, the second breeding way and the extra way are recorded only
        // with extended info on, so a species with nothing else is not listed without it.
        if (extended) {
            if ((flags & 0x08) != 0) {
                r.level[3] = level;
                found = true;
            }
            if ((flags & 0x20) != 0 && level >= 2) {
                r.breed2 = 1;
                found = true;
            }
            if ((flags & 0x10) != 0) {
                r.extra = 1;
                found = true;
            }
        }
    }
    // Each slot takes the lowest matching machine number, because it is tested for 0 before it is
    // filled. Slots 0 and 1 share one machine-to-move table and differ only in which species may
    // use the machine; slot 2's result is also copied to slot 3.
    for (std::int32_t n = 1; n <= kMachineRules; ++n) {
        const auto number = static_cast<std::uint8_t>(n);
        if (r.machine[0] == 0 && Species_CanUseMachineGen1(species, n) != 0 &&
            Move_FromMachineGen1(n) == move) {
            r.machine[0] = number;
            found = true;
        }
        if (r.machine[1] == 0 && Species_CanUseMachineGen1Ex(species, n) != 0 &&
            Move_FromMachineGen1(n) == move) {
            r.machine[1] = number;
            found = true;
        }
        if (r.machine[2] == 0 && Species_CanUseMachineGen2(species, n) != 0 &&
            Move_FromMachineGen2(n) == move) {
            r.machine[2] = r.machine[3] = number;
            found = true;
        }
    }
    // A pair that cannot come by breeding keeps only its other ways, and is not listed without any.
    const bool bred = r.breed != 0 || (extended && r.breed2 != 0);
    // A zero result is what enters this branch; any other leaves the breeding flags alone. A
    // species with only breed set then returns 0, while one that also has a level in column 1
    // stays listed with its breeding flags cleared.
    if (bred && Move_IsExcludedPair(species, move) == 0) {
        const int columns = extended ? 4 : 3;
        bool other = extended && r.extra != 0;
        for (int k = 0; k < columns; ++k) {
            other = other || r.level[k] != 0 || r.machine[k] != 0;
        }
        if (!other) {
            return 0;
        }
        r.breed = r.breed2 = 0;
        return 1;
    }
    return found ? 1 : 0;
}

// Puts one record into the message arguments and labels. A null record gives the "none" text in
// the cells. s.move, s.count and s.selected are read here, so they must be current before the
// call.
void MoveLearners_ShowTexts(const MoveLearnRecord* record) {
    static const MoveLearnRecord kEmpty = {};
    if (record == nullptr) {
        record = &kEmpty;
    }
    MoveLearnersState& s = S();
    const bool extended = Extended();
    char text[MOVE_LEARNERS_TEXT_BYTES];
    // Entries 0 to 3 are levels and 4 to 7 machines. They point into the local buffers or at fixed
    // texts, so each number needs a buffer of its own until SetArg has copied it.
    const char* cells[8];
    char levels[4][MOVE_LEARNERS_TEXT_BYTES];
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t level = record->level[k];
        if (level == 0) {
            cells[k] = Text(s.noneText);
        } else if (level == 1) {
            cells[k] = Text(s.levelOneText);
        } else {
            AcademyDetail::PrintNumber(levels[k], sizeof levels[k], gAcademyData.moveLevelFormats[k], level);
            cells[k] = levels[k];
        }
    }
    // The first machine in column order, or 0 if there is none. The loop below changes the shared
    // number argument for each column, so this value is put back afterwards: with machines 0, 5,
    // 12, 12 the argument ends as 5, not 12.
    std::int32_t first = 0;
    for (const std::uint8_t machine : record->machine) {
        if (machine != 0) {
            first = ShownMachine(machine);
            break;
        }
    }
    char machines[4][MOVE_LEARNERS_TEXT_BYTES];
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t machine = record->machine[k];
        cells[4 + k] = Text(s.noneText);
        if (machine == 0) {
            continue;
        }
        // Each generation's text with its own number.
        Message_SetArgNumber(kMachineNumberArg, ShownMachine(machine));
        // If the text cannot be expanded, the cell keeps the "none" text set above.
        if (Message_Expand(text, sizeof text, kTexts,
                           machine > SPECIES_MOVES_HIDDEN_MACHINE ? kHiddenMachineText : kMachineText) !=
            nullptr) {
            std::snprintf(machines[k], sizeof machines[k], "%s", text);
            cells[4 + k] = machines[k];
        }
    }
    Message_SetArgNumber(kMachineNumberArg, first);

    // One label serves both breeding ways, and the first takes precedence when both are set.
    if (record->breed > 0 || record->breed2 > 0) {
        if (record->breed > 0) {
            SET_LABEL(s.breedLabel, kTexts, kBreedLabel);
            SetContent(s.breedLabel, true);
        } else {
            SET_LABEL(s.breedLabel, kTexts, kSecondBreedLabel);
            SetContent(s.breedLabel, extended);
        }
    } else {
        SetContent(s.breedLabel, false);
    }
    SetContent(s.extraLabel, record->extra > 0 && extended);

    for (const int n : {0, 1, 4, 5}) {
        SetArg(n, cells[n]);
    }
    // Columns 2 and 3 of both halves stay covered by the hidden text until mastered is set.
    for (const int n : {2, 3, 6, 7}) {
        SetArg(n, gAcademyEntrance.mastered != 0 ? cells[n] : Text(s.hiddenText));
    }
    // Has to follow the label code above, which may just have shown it.
    if (gAcademyEntrance.mastered == 0) {
        SetContent(s.breedLabel, false);
    }
    // Comes last so that the blank texts replace whatever the fourth column received, the hidden
    // text included.
    if (!extended) {
        SetArg(3, AcademyDetail::LiftedText(gAcademyData.learnerBlankTexts[0]));
        SetArg(7, AcademyDetail::LiftedText(gAcademyData.learnerBlankTexts[1]));
    }
    Message_SetArgNumber(kCountArg, s.count);
    // Moves count from 1 and the name messages from 0, so move 166 reads entry 165.
    Message_SetArgString(kMoveArg, Message_Get(kMoveNames, s.move - 1));
    Message_SetArgString(kSpeciesArg, s.selected != 0 ? Species_GetName(s.selected) : Text(s.noneText));
}

// The order matters: the groups are loaded before their texts and images are fetched, the layout
// is opened before its nodes are looked up, and the move and breed label are set before any record
// is built.
void MoveLearners_Init(void) {
    MoveLearnersState& s = S();
    std::memset(&s.grid, 0, sizeof s.grid);
    s.move = gAcademyMoveList.chosenMove;
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    const bool extended = Extended();
    Text_ClearInlineImages(s.inlineImages, 3);
    Text_SetInlineImages(s.inlineImages, 3);
    Text_SetInlineImage(0, Image_Get(55, 0), nullptr, 0);
    Text_SetInlineImage(1, extended ? Image_Get(55, 1) : Image_Get(323, 0), nullptr, 0);
    Text_SetInlineImage(2, Image_Get(56, 2), nullptr, 0);

    Academy_OpenLayout(kLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);
    SET_LABEL(AcademyLib_FindNode(root, Name("slif")), kTexts, kCountLabel);
    s.breedLabel = AcademyLib_FindNode(root, Name("kids"));
    SET_LABEL(s.breedLabel, kTexts, kBreedLabel);
    s.extraLabel = AcademyLib_FindNode(root, Name("oyag"));
    SET_LABEL(s.extraLabel, kTexts, kExtraLabel);
    // Kept off while the page is set up; the last line of this function turns it on again, after
    // ShowTexts has settled its content.
    AcademyDetail::ShowNode(s.extraLabel, false);
    s.levelOneText = Message_Get(kTexts, kLevelOne);
    s.noneText = Message_Get(kTexts, kNone);
    s.hiddenText = Message_Get(kTexts, kHidden);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_u"), &s.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_s"), &s.arrowDown);
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pair);

    UiNode* quar = AcademyLib_FindNode(root, Name("quar"));
    if (gAcademyEntrance.mastered == 0) {
        for (UiNode* mark :
             {AcademyLib_FindNode(root, Name("auri")), AcademyLib_FindNode(root, Name("argo")), quar}) {
            // The type is checked before the cast; a node of another type is reported and left as
            // it is, and a missing one is skipped.
            if (mark != nullptr && mark->type != UI_NODE_IMAGE) {
                UiNode_ReportTypeMismatch(mark, UI_NODE_IMAGE, kSource, __LINE__);
            } else if (mark != nullptr) {
                reinterpret_cast<UiImageNode*>(mark)->group = kPlaceholderGroup;
                reinterpret_cast<UiImageNode*>(mark)->index = 0;
            }
        }
    }
    if (!extended) {
        AcademyDetail::ShowNode(quar, false);
    }

    std::memset(s.records, 0, sizeof s.records);
    s.count = 0;
    // This move has a fixed list of one species, added whatever BuildRecord returns. The other
    // branch leaves that species out for every other move.
    if (s.move == kSketchMove) {
        MoveLearners_BuildRecord(0, kSketchSpecies);
        s.learners[s.count++] = kSketchSpecies;
    } else {
        for (std::int32_t position = 1; position <= kSpeciesCount && s.count < MOVE_LEARNERS_MAX;
             ++position) {
            const std::int32_t species = Species_GetByListOrder(position);
            if (species == 0 || species == kSketchSpecies) {
                continue;
            }
            // The record is built at s.count, which advances only on success, so learners[i] and
            // records[i] always describe the same species and a rejected record is overwritten by
            // the next one tried.
            if (Species_CanLearnMoveAny(species, s.move, kLearnLevel) != 0 &&
                MoveLearners_BuildRecord(s.count, species) != 0) {
                s.learners[s.count++] = static_cast<std::int16_t>(species);
            }
        }
    }
    // With a full list the end mark lands at index MOVE_LEARNERS_MAX, so the array needs one entry
    // more than that.
    s.learners[s.count] = ACADEMY_LIST_END;

    AcademyDetail::FillSpeciesGrid(s.grid, AcademyLib_FindNode(root, Name("po_w")), kWindowWidth,
                                   kWindowHeight, kVisibleRows, 0);
    SpeciesGrid_InitDefault(&s.grid, s.learners);
    // Passes the index of the last row: 13 learners give 12 / 6 = 2. An empty list gives -1 / 6,
    // which truncates to 0.
    AcademyLib_ScrollInit(&s.scroll, static_cast<std::int16_t>((s.count - 1) / kColumns), kScrollRowHeight,
                          kScrollLastVisible, kScrollStep);

    s.selected = s.count > 0 ? static_cast<std::uint8_t>(s.learners[0]) : 0;
    gAcademy.pageFrames = 1;
    MoveLearners_ShowTexts(&s.records[0]);
    s.previousColumn = s.previousRow = 0;
    AcademyDetail::ShowNode(s.extraLabel, true);
}

// Returns the page to show next: 15 to stay, or 14 when B is pressed in a frame where the grid
// update returned 0. The rest of the update still runs in the frame that leaves.
uint16_t MoveLearners_Update(void) {
    MoveLearnersState& s = S();
    SpeciesGrid& g = s.grid;
    std::uint16_t page = kStay;
    if (SpeciesGrid_Update(&g) == 0 && (gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        page = kBack;
    }
    const std::int32_t index = CellIndex(g);
    // The last row may be partly filled; a cell past the end selects species 0, which ShowTexts
    // turns into the "none" text. This is set before ShowTexts reads it.
    s.selected = index >= 0 && index < s.count ? static_cast<std::uint8_t>(s.learners[index]) : 0;
    // The texts are rebuilt only when the cursor has moved since the last update, which is why the
    // previous position is stored at the end.
    if (g.column != s.previousColumn || g.row != s.previousRow) {
        MoveLearners_ShowTexts(index >= 0 && index < MOVE_LEARNERS_MAX ? &s.records[index] : nullptr);
    }
    AcademyLib_ScrollUpdate(&s.scroll, g.row);
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrowUp, step);
    AcademyLib_SquashNodeUp(&s.arrowDown, step);
    s.previousColumn = g.column;
    s.previousRow = g.row;
    return page;
}

void MoveLearners_Draw(void) {
    MoveLearnersState& s = S();
    SpeciesGrid& g = s.grid;
    // At a height of 240 the clip runs from y + 5 to y + 195, where the third 65-high row ends. It
    // is lifted before the highlight, which starts above the clip at y - 2.
    AcademyLib_SetScissorRect(g.x, g.y + 5, g.width, g.height - 50);
    SpeciesGrid_Draw(&g);
    AcademyLib_ResetScissor();
    // Uses the row within the window, so the highlight stays on screen as the list scrolls. Column
    // 2 of window row 1 puts it at x + 166, y + 63, slightly larger than the 85 by 65 cell.
    UiHighlight_DrawDefault(g.column * kColumnWidth + g.x - 4, g.y + g.windowRow * kRowHeight - 2,
                            kHighlightW, kHighlightH);
    if (AcademyLib_ScrollHasMoreUp(&s.scroll, g.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowUp);
    }
    if (AcademyLib_ScrollHasMoreDown(&s.scroll, g.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowDown);
    }
}

} // extern "C"
