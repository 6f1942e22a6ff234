// The academy's move index (page 13), the move lists it builds, and the move list page (page 14).
//
//   1. the index's tabs and lists
//   2. the tab pictures' zoom
//   3. move lists
//   4. the move index page
//   5. the move list page

#include "game/fragments/vevov_zantrel_academy/MoveIndex.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// These three records outlive a single page. The index keeps its mode, cursors and saved picture
// position while the list page is up, and gAcademyMoveList carries the built entries, the cursor
// and the scroll from page to page. Only gMoveListPage is cleared whenever its page starts.
MoveIndexState gMoveIndex = {};
AcademyMoveList gAcademyMoveList = {};
MoveListPageState gMoveListPage = {};

namespace {

using AcademyDetail::Name;

constexpr const char* kSource = "vevov_zantrel_academy/fragment44_1FD260";
// The update functions return one of these: their own number to stay, another to change page.
constexpr std::uint16_t kIndexPage = 13, kListPage = 14, kLearnersPage = 15, kLibraryPage = 7;
constexpr std::uint16_t kTabLayout = 27, kTitleLayout = 53, kListLayout = 101;
constexpr std::uint16_t kTexts = 59, kTitleTexts = 54, kTitleText = 16, kMoveNames = 6, kDescriptions = 7;
constexpr std::int32_t kListGroups[] = {6, 7, 59};
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 192, kChooseCue = 193, kLearnersCue = 194;
constexpr std::int16_t kRedrawFrames = 4;
constexpr float kAsideX = 120.0f, kAsideY = 180.0f, kAsideScale = 0.6f, kFadedScale = 0.01f;
// The steps are per update. The chosen picture shrinks from 1.1 to 0.6 in five steps of 0.1, while
// the others go 1.0, 0.6, 0.2 and then stop at 0.01.
constexpr float kPointedScale = 1.1f, kSelectedStep = 0.1f, kOtherStep = 0.4f, kOpenSnap = 0.2f,
                kCloseSnap = 1.0f;
constexpr std::uint16_t kNameGroupText = 93, kCategoryText = 104;
constexpr std::int32_t kTypeArg = 47, kPowerArg = 48, kPPArg = 49, kAccuracyArg = 50, kCountArg = 2;
constexpr std::int32_t kNameHeadingArg = 61, kEffectHeadingArg = 62, kSecondHeadingArg = 63;
constexpr std::int32_t kSubItemY = 24;
// The list by type leaves this number out; the lists by name and by effect don't test for it.
constexpr std::uint8_t kNoMove = 165;
// The last slot is never written by ListWriter, so it keeps the zero that ends the list.
constexpr std::int32_t kLastEntry = MOVE_LIST_ENTRIES - 1;
// The table of special moves is read for at most this many bytes, or up to the first 255.
constexpr std::int32_t kSpecialMoves = 23;
constexpr std::uint8_t kSpecialEnd = 255;
// The move list page.
constexpr std::uint16_t kFill = 0xFFF1;
constexpr std::uint16_t kNameTitle = 159, kTypeTitle = 160, kEffectTitle = 161, kNoteLine = 162,
                        kPlainLine = 103;
constexpr std::uint16_t kSpecialNote = 168, kNoneText = 70;
// The book picture is shown while the page's frame counter is below 4; the counter itself stops at
// 10.
constexpr std::int16_t kRowHeight = 20, kScrollStep = 10, kBookFrames = 4, kFramesLimit = 10;
constexpr std::int32_t kFont = 4, kCellWidth = 130, kBlinkPeriod = 20;
constexpr std::int32_t kHighlightW = 130, kHighlightH = 36;

// This is laid over raw table data, so the order and width of the fields must match the table. The
// sub-entries' messages run from first to first + count - 1 in group 59.
struct Category {
    std::int16_t first;
    std::int16_t count;
};
// Also laid over raw data. The table number is stored one lower than the index into
// gAcademyTables, and MoveList_BuildByEffect adds the one.
struct Filter {
    std::uint16_t table;
    std::uint16_t mask;
};

MoveIndexState& S() {
    return gMoveIndex;
}
AcademyMoveList& L() {
    return gAcademyMoveList;
}
MoveListPageState& P() {
    return gMoveListPage;
}

// A macro rather than a function, so that __LINE__ gives the line of the call and not a line in a
// shared helper.
#define SET_LABEL(node, group, index) AcademyDetail::SetLabel((node), (group), (index), kSource, __LINE__)

// ---- 1. the index's tabs and lists ------------------------------------------------------------

// The category's first message and sub-entries, held to the sub-list's room.
Category CategoryOf(std::int32_t category) {
    // Without the table, or for a category out of range, the result has a count of zero, and
    // callers then loop over nothing.
    const auto* categories =
        static_cast<const Category*>(AcademyDetail::LiftedData(gAcademyData.moveEffectCategories));
    if (categories == nullptr || category < 0 || category >= MOVE_INDEX_CATEGORIES) {
        return Category{0, 0};
    }
    Category c = categories[category];
    // Only the upper end is held. A count of zero or less passes through and is treated as "no
    // sub-list" by the callers.
    c.count = std::min<std::int16_t>(c.count, MOVE_INDEX_SUB_ITEMS);
    return c;
}

// Fills the sub-lists of all categories at once, so moving the category cursor needs no
// rebuilding. Entry k stands at y = 24 * k and shows message first + k: with first 120, the third
// entry is at 48 and reads message 122.
void BuildSubLists(MoveIndexState& s) {
    std::memset(s.subs, 0, sizeof s.subs);
    const auto* colours =
        static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.moveListColours));
    for (std::int32_t i = 0; i < MOVE_INDEX_CATEGORIES; ++i) {
        const Category c = CategoryOf(i);
        for (std::int32_t k = 0; k < c.count; ++k) {
            AcademyTextItem& item = s.subs[i][k];
            item.state = 1;
            item.x = 0;
            item.y = static_cast<std::int16_t>(kSubItemY * k);
            item.group = kTexts;
            item.index = static_cast<std::uint32_t>(c.first + k);
            // Eight bytes serve all entries: four for the normal colour, then four for the
            // selected one. Without them both colours keep the zeros of the memset.
            if (colours != nullptr) {
                std::memcpy(item.normalColour, colours, 4);
                std::memcpy(item.selectedColour, colours + 4, 4);
            }
        }
    }
}

// The sub-list of the current category, measured over its entries.
void MeasureSubList(MoveIndexState& s) {
    // The cursor is used as an array index here, so it is clamped first.
    const std::int16_t category = std::clamp<std::int16_t>(s.categoryCursor, 0, MOVE_INDEX_CATEGORIES - 1);
    const Category c = CategoryOf(category);
    // An empty category skips the library call and keeps its count, which MoveIndex_Update reads
    // as "go straight to the list".
    s.subCount = c.count > 0 ? AcademyLib_LoadTextList(s.subs[category], c.count) : c.count;
}

// Nodes that were not found are null and are passed over.
void SetContent(UiNode* node, bool shown) {
    if (node != nullptr) {
        shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

// The windows and titles of the three tabs change together. They go away when a tab starts to open
// and come back when Close has finished.
void ShowWindows(bool shown) {
    for (int t = 0; t < 3; ++t) {
        SetContent(S().windows[t], shown);
        SetContent(S().titles[t], shown);
    }
}

// ---- 2. the tab pictures' zoom ----------------------------------------------------------------

void SetScale(AcademyStripImage* rec, float scale) {
    rec->scaleX = scale;
    rec->scaleY = scale;
}

// The pointers by the list a mode belongs to.
void ChoosePictures(MoveIndexState& s) {
    // Must run before Open or Close, which work only through these three pointers. Each mode of a
    // list, opening, open or closing, leads to the same picture.
    switch (s.mode) {
    case MOVE_INDEX_NAMES:
    case MOVE_INDEX_OPENING_NAMES:
    case MOVE_INDEX_CLOSING_NAMES:
        s.selected = &s.namePicture;
        s.other1 = &s.typePicture;
        s.other2 = &s.effectPicture;
        break;
    case MOVE_INDEX_TYPES:
    case MOVE_INDEX_OPENING_TYPES:
    case MOVE_INDEX_CLOSING_TYPES:
        s.selected = &s.typePicture;
        s.other1 = &s.namePicture;
        s.other2 = &s.effectPicture;
        break;
    // The effect list, its sub-list and the opening and closing of that list all come here.
    default:
        s.selected = &s.effectPicture;
        s.other1 = &s.namePicture;
        s.other2 = &s.typePicture;
        break;
    }
}

// Covers a quarter of the remaining way, so the movement slows down near its end: from 200 toward
// 120 it gives 180, 165, 153.75. It would creep for a long time at the end, hence the snapping in
// Open and Close.
float Toward(float at, float to) {
    return at + (to - at) / 4.0f;
}

// One step of the zoom that turns a tab into its list: the chosen picture shrinks and glides to
// (120, 180) while the other two shrink to almost nothing. The scales stop at their limits by
// themselves.
void Open(MoveIndexState& s) {
    AcademyStripImage* sel = s.selected;
    sel->scaleX = std::max(sel->scaleX - kSelectedStep, kAsideScale);
    sel->scaleY = std::max(sel->scaleY - kSelectedStep, kAsideScale);
    for (AcademyStripImage* other : {s.other1, s.other2}) {
        other->scaleX = std::max(other->scaleX - kOtherStep, kFadedScale);
        other->scaleY = std::max(other->scaleY - kOtherStep, kFadedScale);
    }
    sel->centreX = Toward(sel->centreX, kAsideX);
    sel->centreY = Toward(sel->centreY, kAsideY);
    // The test looks at one side only. A centre at 120.2 or more keeps gliding; anything lower is
    // set to 120 at once.
    if (sel->centreX < kAsideX + kOpenSnap) {
        sel->centreX = kAsideX;
    }
    if (sel->centreY < kAsideY + kOpenSnap) {
        sel->centreY = kAsideY;
    }
    // Both centres are compared as whole numbers, so 120.9 already counts as arrived. Only the
    // position ends the zoom; the scales are not tested, and no further step is taken once the
    // mode has changed.
    if (static_cast<std::int32_t>(sel->centreX) == static_cast<std::int32_t>(kAsideX) &&
        static_cast<std::int32_t>(sel->centreY) == static_cast<std::int32_t>(kAsideY)) {
        s.mode = s.mode == MOVE_INDEX_OPENING_NAMES     ? MOVE_INDEX_NAMES
                 : s.mode == MOVE_INDEX_OPENING_EFFECTS ? MOVE_INDEX_EFFECTS
                                                        : MOVE_INDEX_TYPES;
    }
}

// The reverse of Open. The chosen picture grows back to the pointed size of 1.1, as its tab is the
// one pointed at, and returns to the position saved when the tab was opened.
void Close(MoveIndexState& s) {
    AcademyStripImage* sel = s.selected;
    sel->scaleX = std::min(sel->scaleX + kSelectedStep, kPointedScale);
    sel->scaleY = std::min(sel->scaleY + kSelectedStep, kPointedScale);
    for (AcademyStripImage* other : {s.other1, s.other2}) {
        other->scaleX = std::min(other->scaleX + kOtherStep, 1.0f);
        other->scaleY = std::min(other->scaleY + kOtherStep, 1.0f);
    }
    const auto savedX = static_cast<float>(s.savedX), savedY = static_cast<float>(s.savedY);
    sel->centreX = Toward(sel->centreX, savedX);
    sel->centreY = Toward(sel->centreY, savedY);
    // Coming from below, the whole-number test further down needs this snap: 299.9 cuts to 299 and
    // would not match a saved 300. Within one unit of the goal, 299.2 for example, the centre is
    // therefore set to the goal itself.
    if (sel->centreX > savedX - kCloseSnap) {
        sel->centreX = savedX;
    }
    if (sel->centreY > savedY - kCloseSnap) {
        sel->centreY = savedY;
    }
    if (static_cast<std::int32_t>(sel->centreX) == s.savedX &&
        static_cast<std::int32_t>(sel->centreY) == s.savedY) {
        // The tabs take input again from the next update. The windows hidden at the opening have
        // to be shown here, since tab mode doesn't do it.
        s.mode = MOVE_INDEX_TABS;
        MoveIndex_ShowWindows();
    }
}

// ---- 3. move lists ----------------------------------------------------------------------------

std::uint16_t Word(std::int32_t table, std::int32_t move) {
    // Moves count from 1 and words from 0, so move 5 reads words[4]. A missing table, move 0 or a
    // move past the table's end gives 0, which callers read as "no flag set".
    const std::uint16_t* words = table >= 0 && table < ACADEMY_TABLE_COUNT ? gAcademyTables[table] : nullptr;
    if (words == nullptr || move < 1 || static_cast<std::uint32_t>(move) > gAcademyTableWords[table]) {
        return 0;
    }
    return words[move - 1];
}

// Writes entries up to the last but one, so that an end entry always follows.
class ListWriter {
  public:
    explicit ListWriter(AcademyMoveList& list) : mList(list) {}
    void Move(std::uint8_t move) {
        // Moves beyond the room are dropped without a sign, which keeps the end entry intact.
        if (mAt < kLastEntry) {
            // Note and blink start at zero; MoveListPage_Init works them out when the page opens.
            mList.entries[mAt++] = AcademyMoveEntry{
                move,
                static_cast<std::uint8_t>(Academy_TypeIndex(static_cast<std::int16_t>(Move_GetType(move)))),
                0, 0};
        }
    }
    // Empty cells up to the end of the row, so the next group starts a row of its own.
    void Pad() {
        // At the start of a row nothing is written, so a group without moves leaves no blank row
        // behind.
        while (mAt % MOVE_LIST_COLUMNS != 0 && mAt < kLastEntry) {
            mList.entries[mAt++] = AcademyMoveEntry{MOVE_LIST_EMPTY, MOVE_LIST_EMPTY, 0, 0};
        }
    }

  private:
    AcademyMoveList& mList;
    std::int32_t mAt = 0;
};

// Every builder starts here. The cleared entries matter: the readers stop at the first move of 0,
// which is whatever the writer didn't reach. The order, the cursor and the scroll are left alone.
// A sub of -1 means the list has no sub-entry.
void StartList(std::int16_t kind, std::int16_t sub) {
    AcademyMoveList& l = L();
    std::memset(l.entries, 0, sizeof l.entries);
    l.kind = kind;
    l.sub = sub;
    l.heading1[0] = l.heading2[0] = '\0';
}

// A group of the moves of the order whose word of the table has a bit of the mask.
void AddFlagged(ListWriter& out, std::int32_t table, std::uint16_t mask) {
    // The order must have been filled before. A move with bits for several groups is listed once
    // in each of them, as each call goes through the whole order again.
    const AcademyMoveList& l = L();
    for (std::int32_t i = 0; i < MOVE_LIST_ENTRIES && l.order[i] != 0; ++i) {
        if ((Word(table, l.order[i]) & mask) != 0) {
            out.Move(l.order[i]);
        }
    }
    out.Pad();
}

// ---- 5. the move list page --------------------------------------------------------------------

const std::uint8_t* SpecialMoves() {
    return static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.specialMoves));
}

// Returns the move's place in the special list, or -1. The place also picks the note's text: the
// third special move gives 2 and so message 168 + 2 = 170.
std::int16_t SpecialIndex(std::uint8_t move) {
    const std::uint8_t* specials = SpecialMoves();
    for (std::int16_t i = 0; specials != nullptr && i < kSpecialMoves && specials[i] != kSpecialEnd; ++i) {
        if (specials[i] == move) {
            return i;
        }
    }
    return -1;
}

// The clamp protects the array, not the end of the list. The result can be an empty cell or an end
// entry, so callers that need a real move have to check for one.
std::int32_t CursorEntry() {
    const AcademyMoveList& l = L();
    return std::clamp<std::int32_t>(l.row * MOVE_LIST_COLUMNS + l.column, 0, MOVE_LIST_ENTRIES - 1);
}

// Takes only red, green and blue from the source and sets the fourth byte to 255.
void SetColourWord(std::uint8_t* bytes, const std::uint8_t* rgb) {
    bytes[0] = rgb[0];
    bytes[1] = rgb[1];
    bytes[2] = rgb[2];
    bytes[3] = 255;
}

} // namespace

namespace AcademyDetail {

// Forgets everything, including the open mode, the saved scroll and the node pointers, so the
// pages need their init functions again before they update or draw.
void ResetMoveIndex() {
    gMoveIndex = MoveIndexState{};
    gAcademyMoveList = AcademyMoveList{};
    gMoveListPage = MoveListPageState{};
}

} // namespace AcademyDetail

extern "C" {

// ---- 3. move lists ----------------------------------------------------------------------------

void AcademyMoves_FillOrder(uint8_t* order) {
    // The buffer must hold MOVE_LIST_ENTRIES bytes. What isn't filled stays 0 and ends the order;
    // a full buffer has no such end, which is why readers also check the count.
    std::memset(order, 0, MOVE_LIST_ENTRIES);
    const std::uint16_t* words = gAcademyTables[1];
    std::int32_t n = 0;
    for (std::uint32_t i = 0; words != nullptr && i < gAcademyTableWords[1] && n < MOVE_LIST_ENTRIES; ++i) {
        // The table keeps its groups apart with 0xFFFF, and the flat order leaves those words out:
        // 5, 9, 0xFFFF, 12 becomes 5, 9, 12, 0.
        if (words[i] != 0xFFFF) {
            order[n++] = static_cast<std::uint8_t>(words[i]);
        }
    }
}

void MoveList_FillOrder(void) {
    AcademyMoves_FillOrder(L().order);
}

// Called before a new list is built from the index, so that the cursor starts at the top. Clearing
// restore matters as well: otherwise the page would take over the scroll saved for an earlier
// list.
void MoveList_ResetPosition(void) {
    AcademyMoveList& l = L();
    l.column = l.row = 0;
    std::memset(&l.scroll, 0, sizeof l.scroll);
    l.restore = 0;
}

void MoveList_BuildByName(int32_t group) {
    // Reads the grouped table directly instead of the flat order, because the separators are what
    // tells the name groups apart.
    AcademyMoveList& l = L();
    StartList(MOVE_LIST_BY_NAME, -1);
    AcademyDetail::PrintText(l.heading2, sizeof l.heading2, gAcademyData.moveNameHeadings[0], nullptr);
    const char* name = Message_Get(kTexts, kNameGroupText + group);
    AcademyDetail::PrintText(l.heading1, sizeof l.heading1, gAcademyData.moveNameHeadings[1],
                             name != nullptr ? name : "");
    const std::uint16_t* words = gAcademyTables[1];
    const std::uint32_t length = words != nullptr ? gAcademyTableWords[1] : 0;
    std::uint32_t i = 0;
    // Passes as many separators as the group's number. Group 0 stays at the first word, and group
    // 2 starts just after the second 0xFFFF. If the table ends first, i reaches the length and the
    // list stays empty.
    for (std::int32_t skipped = 0; skipped < group && i < length; ++i) {
        if (words[i] == 0xFFFF) {
            ++skipped;
        }
    }
    ListWriter out(l);
    // The next separator, or the table's end, closes the group.
    for (; i < length && words[i] != 0xFFFF; ++i) {
        out.Move(static_cast<std::uint8_t>(words[i]));
    }
    out.Pad();
}

void MoveList_BuildByType(int32_t typeIndex) {
    AcademyMoveList& l = L();
    StartList(MOVE_LIST_BY_TYPE, -1);
    AcademyDetail::PrintText(l.heading2, sizeof l.heading2, gAcademyData.moveTypeHeading, nullptr);
    // The type's name travels as a message argument and heading1 stays empty.
    // MoveListPage_ShowCard doesn't set this argument for a list by type, so the value given here
    // is the one the title relies on.
    Message_SetArgString(kTypeArg, Academy_TypeName(typeIndex));
    // Keeps the moves in the table's order; the types are only filtered, not sorted.
    MoveList_FillOrder();
    ListWriter out(l);
    for (std::int32_t i = 0; i < MOVE_LIST_ENTRIES && l.order[i] != 0; ++i) {
        const std::uint8_t move = l.order[i];
        if (move != kNoMove &&
            Academy_TypeIndex(static_cast<std::int16_t>(Move_GetType(move))) == typeIndex) {
            out.Move(move);
        }
    }
    out.Pad();
}

void MoveList_BuildByEffect(int32_t category, int32_t sub) {
    // Categories 0 and 1 are listed whole, as several groups with one flag bit each. The others
    // take a single filter chosen by the sub-entry, and give an empty list without one.
    AcademyMoveList& l = L();
    StartList(MOVE_LIST_BY_EFFECT, static_cast<std::int16_t>(sub));
    const char* title = Message_Get(kTexts, kCategoryText + category);
    title = title != nullptr ? title : "";
    const Category c = CategoryOf(category);
    // Without a sub-entry both headings come from the category; with one, the second heading
    // carries the sub-entry's name.
    if (sub < 0) {
        AcademyDetail::PrintText(l.heading1, sizeof l.heading1, gAcademyData.moveEffectHeadings[0], title);
        AcademyDetail::PrintText(l.heading2, sizeof l.heading2, gAcademyData.moveEffectHeadings[1], nullptr);
    } else {
        AcademyDetail::PrintText(l.heading1, sizeof l.heading1, gAcademyData.moveEffectHeadings[2], title);
        // The same sum that BuildSubLists uses, so the heading matches the entry that was chosen.
        const char* name = Message_Get(kTexts, sub + c.first);
        AcademyDetail::PrintText(l.heading2, sizeof l.heading2, gAcademyData.moveEffectHeadings[3],
                                 name != nullptr ? name : "");
    }
    MoveList_FillOrder();
    ListWriter out(l);
    if (category == 0) {
        // Nine groups from the top bits of table 2: j = 0 tests 0x8000 and j = 8 tests 0x0080.
        for (int j = 0; j < 9; ++j) {
            AddFlagged(out, 2, static_cast<std::uint16_t>(1u << (15 - j)));
        }
    } else if (category == 1) {
        // Continues with the low seven bits, from 0x0040 down to 0x0001, so no bit of table 2 is
        // shared with category 0. An eighth group follows from the top bit of table 3.
        for (int j = 0; j < 7; ++j) {
            AddFlagged(out, 2, static_cast<std::uint16_t>(1u << (6 - j)));
        }
        AddFlagged(out, 3, 0x8000);
    } else if (sub >= 0 && sub < MOVE_INDEX_SUB_ITEMS) {
        // Only a sub-entry names a filter.
        const auto* filters =
            static_cast<const Filter*>(AcademyDetail::LiftedData(gAcademyData.moveEffectFilters));
        if (filters != nullptr && category < MOVE_INDEX_CATEGORIES) {
            // Each category has a full row of MOVE_INDEX_SUB_ITEMS filters, however many
            // sub-entries it uses. A stored table of 1 means gAcademyTables[2].
            const Filter f = filters[category * MOVE_INDEX_SUB_ITEMS + sub];
            AddFlagged(out, f.table + 1, f.mask);
        }
    }
}

// ---- 4. the move index page -------------------------------------------------------------------

void MoveIndex_Reset(void) {
    MoveIndexState& s = S();
    // MoveIndex_Init keeps the mode it finds, so a fresh visit that should start at the tabs needs
    // this call first. The column and row of the type list are cleared when that tab is opened.
    s.mode = MOVE_INDEX_TABS;
    s.tab = MOVE_INDEX_TAB_NAME;
    s.nameCursor = s.typeCursor = s.categoryCursor = s.subCursor = 0;
}

void MoveIndex_HideWindows(void) {
    ShowWindows(false);
}

void MoveIndex_ShowWindows(void) {
    ShowWindows(true);
}

// Sets all three tabs back first and then marks the current one, so no earlier mark can remain.
// While a list is open or a zoom is running, no tab is marked.
void MoveIndex_PaintTabs(void) {
    MoveIndexState& s = S();
    for (int t = 0; t < 3; ++t) {
        AcademyDetail::SetTextColours(s.titles[t], AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
        AcademyDetail::ShowNode(s.cursors[t], false);
    }
    if (s.mode != MOVE_INDEX_TABS) {
        return;
    }
    // The nodes go by screen order: name, type, effect.
    const int at = s.tab == MOVE_INDEX_TAB_NAME ? 0 : s.tab == MOVE_INDEX_TAB_TYPE ? 1 : 2;
    AcademyDetail::ShowNode(s.cursors[at], true);
    AcademyDetail::SetTextColours(s.titles[at], AcademyDetail::kLabelChosen, AcademyDetail::kLabelChosen);
}

void MoveIndex_NameListCallback(int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().names, S().nameCount, S().nameCursor);
}

void MoveIndex_TypeListCallback(int32_t event, UiNode* node) {
    AcademyDetail::ListNodeCallback(event, node, S().types, S().typeCount, S().typeCursor);
}

void MoveIndex_EffectListCallback(int32_t event, UiNode* node) {
    // The last argument turns false while the sub-list has the cursor.
    AcademyDetail::ListNodeCallback(event, node, S().categories, S().categoryCount, S().categoryCursor,
                                    S().mode != MOVE_INDEX_EFFECT_SUBS);
}

void MoveIndex_EffectSubListCallback(int32_t event, UiNode* node) {
    MoveIndexState& s = S();
    // The draw callback indexes the sub-lists with this cursor, so it is clamped here too.
    const std::int16_t category = std::clamp<std::int16_t>(s.categoryCursor, 0, MOVE_INDEX_CATEGORIES - 1);
    AcademyDetail::ListNodeCallback(event, node, s.subs[category], s.subCount, s.subCursor);
}

void MoveIndex_Init(void) {
    // The state is not cleared, because the page is also entered on the way back from a move list.
    // Mode, cursors and the saved picture position must survive for that, while nodes and items
    // are set up anew.
    MoveIndexState& s = S();
    Academy_OpenLayout(kTabLayout);
    Academy_OpenLayout(kTitleLayout);
    UiNode* root = Academy_GetLayoutRoot(kTabLayout);

    const std::uint32_t pictures[3] = {Name("name"), Name("type"), Name("koka")};
    AcademyStripImage* records[3] = {&s.namePicture, &s.typePicture, &s.effectPicture};
    for (int t = 0; t < 3; ++t) {
        // The record is the copy whose scale and centre the zoom changes. The node is kept beside
        // it so that MoveIndex_Update can set the record back from it.
        AcademyLib_BindNodeCopy(root, pictures[t], records[t]);
        s.pictureNodes[t] = AcademyLib_FindNode(root, pictures[t]);
    }
    s.selected = &s.namePicture;
    s.other1 = &s.typePicture;
    s.other2 = &s.effectPicture;
    const char* cursors[3] = {"te_1", "te_2", "te_3"};
    const char* windows[3] = {"n_wi", "t_wi", "k_wi"};
    const char* titles[3] = {"n_20", "t_20", "k_20"};
    for (int t = 0; t < 3; ++t) {
        // Builds the node name from exactly four characters, so the strings above must not be
        // shorter.
        auto name = [](const char* n) { return UI_NAME(n[0], n[1], n[2], n[3]); };
        s.cursors[t] = AcademyLib_FindNode(root, name(cursors[t]));
        UiNode_SetCallback(s.cursors[t], reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
        s.windows[t] = AcademyLib_FindNode(root, name(windows[t]));
        s.titles[t] = AcademyLib_FindNode(root, name(titles[t]));
    }
    const std::uint32_t frames[4] = {Name("nnnn"), Name("tttt"), Name("kkkk"), Name("k2k2")};
    for (int f = 0; f < 4; ++f) {
        s.frames[f] = AcademyLib_FindNode(root, frames[f]);
        if (s.frames[f] != nullptr) {
            // The list frames start inactive and hidden; MoveIndex_Update shows the ones that
            // belong to the mode.
            s.frames[f]->flags &= static_cast<std::uint16_t>(~(UI_NODE_ACTIVE | UI_NODE_SHOWN));
        }
    }
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("n_n_")),
                       reinterpret_cast<std::uintptr_t>(&MoveIndex_NameListCallback), 0);
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("t_t_")),
                       reinterpret_cast<std::uintptr_t>(&MoveIndex_TypeListCallback), 0);
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("k_k_")),
                       reinterpret_cast<std::uintptr_t>(&MoveIndex_EffectListCallback), 0);
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("k_2_")),
                       reinterpret_cast<std::uintptr_t>(&MoveIndex_EffectSubListCallback), 0);

    UiNode* title = Academy_GetLayoutRoot(kTitleLayout);
    AcademyLib_BindNodePair(title, Name("tit1"), Name("tit2"), &s.titleBar);
    SET_LABEL(AcademyLib_FindNode(title, Name("titl")), kTitleTexts, kTitleText);

    // The loaders' return values become the limits of the cursors.
    s.nameCount = AcademyDetail::LoadTextItems(gAcademyData.moveNameItems, s.names, MOVE_INDEX_NAME_ITEMS);
    s.categoryCount =
        AcademyDetail::LoadTextItems(gAcademyData.moveEffectItems, s.categories, MOVE_INDEX_CATEGORIES);
    s.typeCount = AcademyDetail::LoadTextItems(gAcademyData.moveTypeItems, s.types, MOVE_INDEX_TYPE_ITEMS);
    BuildSubLists(s);
    // Needs the sub-lists built just before, and measures the one at the kept category cursor.
    MeasureSubList(s);
    MoveIndex_PaintTabs();

    if (s.mode != MOVE_INDEX_TABS) {
        // Back from the move list: its list stands open at once.
        ChoosePictures(s);
        // This test and those in MoveIndex_Update rely on the numeric order of the modes, so a new
        // mode has to be placed in the enum with care.
        if (s.mode >= MOVE_INDEX_NAMES && s.mode <= MOVE_INDEX_TYPES) {
            MoveIndex_HideWindows();
        }
        // Puts the pictures where Open would have brought them: 0.6 at (120, 180), the others at
        // 0.01. The position saved at the opening is still in the state, so B can run Close from
        // here.
        SetScale(s.selected, kAsideScale);
        s.selected->centreX = kAsideX;
        s.selected->centreY = kAsideY;
        SetScale(s.other1, kFadedScale);
        SetScale(s.other2, kFadedScale);
    }
    AcademyLib_ForceFullRedraw(kRedrawFrames);
}

uint16_t MoveIndex_Update(void) {
    // The pad is handled first and may change the mode; the pictures, the redraw and the frames
    // then follow the new mode within the same update.
    MoveIndexState& s = S();
    const std::uint16_t pressed = gAcademyPad.pressed, repeated = gAcademyPad.repeated;
    // Kept to notice a list that opens during this update, whether by a button or by Open.
    const std::uint16_t before = s.mode;
    if (s.mode >= MOVE_INDEX_NAMES && s.mode <= MOVE_INDEX_TYPES) {
        AcademyLib_AllowPanelRedraw();
    }
    // Moves a cursor without wrapping round, and Up wins over Down. With a count of 0 neither test
    // passes, so a cursor at 0 stays there.
    auto upDown = [&](std::int16_t& cursor, std::int16_t count) {
        if ((repeated & PAD_BUTTON_D_UP) != 0 && cursor > 0) {
            Academy_PlaySound(kMoveCue);
            --cursor;
        } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && cursor < count - 1) {
            Academy_PlaySound(kMoveCue);
            ++cursor;
        }
    };
    switch (s.mode) {
    case MOVE_INDEX_TABS: {
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            return kLibraryPage;
        }
        const std::uint16_t tab = s.tab;
        const bool left = (pressed & PAD_BUTTON_D_LEFT) != 0, right = (pressed & PAD_BUTTON_D_RIGHT) != 0;
        // Left wins over Right; A opens only when the tab stays.
        bool open = false;
        if (tab == MOVE_INDEX_TAB_NAME && right) {
            s.tab = MOVE_INDEX_TAB_TYPE;
        } else if (tab == MOVE_INDEX_TAB_TYPE && left) {
            s.tab = MOVE_INDEX_TAB_NAME;
        } else if (tab == MOVE_INDEX_TAB_TYPE && right) {
            s.tab = MOVE_INDEX_TAB_EFFECT;
        } else if (tab == MOVE_INDEX_TAB_EFFECT && left) {
            s.tab = MOVE_INDEX_TAB_TYPE;
        } else {
            // Reached whenever no direction moved the tab, including Left on the first tab and
            // Right on the last, so A still opens when pressed together with those.
            open = true;
        }
        if (s.tab != tab) {
            Academy_PlaySound(kMoveCue);
        } else if (open && (pressed & PAD_BUTTON_A) != 0) {
            Academy_PlaySound(kOpenCue);
            AcademyStripImage* chosen = &s.namePicture;
            if (tab == MOVE_INDEX_TAB_NAME) {
                s.mode = MOVE_INDEX_OPENING_NAMES;
                // A list opened from the tabs starts at its first entry; only the return from a
                // move list keeps the cursor.
                s.nameCursor = 0;
            } else if (tab == MOVE_INDEX_TAB_EFFECT) {
                s.mode = MOVE_INDEX_OPENING_EFFECTS;
                s.categoryCursor = s.subCursor = 0;
                chosen = &s.effectPicture;
            } else {
                s.mode = MOVE_INDEX_OPENING_TYPES;
                s.typeCursor = s.typeColumn = s.typeRow = 0;
                chosen = &s.typePicture;
            }
            // Must be saved before Open runs further down in this same update and moves the
            // picture. The fraction is cut off, and Close compares with the whole numbers kept
            // here.
            s.savedX = static_cast<std::int16_t>(chosen->centreX);
            s.savedY = static_cast<std::int16_t>(chosen->centreY);
            MoveIndex_HideWindows();
        }
        break;
    }
    case MOVE_INDEX_NAMES:
        if ((pressed & PAD_BUTTON_A) != 0) {
            Academy_PlaySound(kChooseCue);
            MoveList_ResetPosition();
            MoveList_BuildByName(s.nameCursor);
            return kListPage;
        }
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            s.mode = MOVE_INDEX_CLOSING_NAMES;
        } else {
            upDown(s.nameCursor, s.nameCount);
        }
        break;
    case MOVE_INDEX_EFFECTS:
        if ((pressed & PAD_BUTTON_A) != 0) {
            Academy_PlaySound(kChooseCue);
            // The count isn't renewed as the category cursor moves, so it is measured here, right
            // before it is needed.
            MeasureSubList(s);
            // A category without sub-entries goes straight to its list, and the -1 tells the
            // builder that there is none.
            if (s.subCount <= 0) {
                MoveList_ResetPosition();
                MoveList_BuildByEffect(s.categoryCursor, -1);
                return kListPage;
            }
            s.subCursor = 0;
            s.mode = MOVE_INDEX_EFFECT_SUBS;
        } else if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            s.mode = MOVE_INDEX_CLOSING_EFFECTS;
        } else {
            upDown(s.categoryCursor, s.categoryCount);
        }
        break;
    case MOVE_INDEX_EFFECT_SUBS:
        if ((pressed & PAD_BUTTON_A) != 0) {
            Academy_PlaySound(kChooseCue);
            MoveList_ResetPosition();
            MoveList_BuildByEffect(s.categoryCursor, s.subCursor);
            return kListPage;
        }
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            // Going back from the sub-list needs no zoom, as the category list has stayed open
            // beside it.
            s.mode = MOVE_INDEX_EFFECTS;
        } else {
            upDown(s.subCursor, s.subCount);
        }
        break;
    case MOVE_INDEX_TYPES:
        if ((pressed & PAD_BUTTON_A) != 0) {
            Academy_PlaySound(kChooseCue);
            MoveList_ResetPosition();
            MoveList_BuildByType(s.typeCursor);
            return kListPage;
        }
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            s.mode = MOVE_INDEX_CLOSING_TYPES;
        } else {
            bool moved = true;
            // At most one direction counts per update, in the order Up, Down, Left, Right.
            if ((repeated & PAD_BUTTON_D_UP) != 0 && s.typeRow > 0) {
                --s.typeRow;
            } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && s.typeRow <= MOVE_INDEX_TYPE_ROWS - 2) {
                ++s.typeRow;
            } else if ((repeated & PAD_BUTTON_D_LEFT) != 0 && s.typeColumn > 0) {
                --s.typeColumn;
            } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && s.typeColumn == 0) {
                ++s.typeColumn;
            } else {
                moved = false;
            }
            if (moved) {
                Academy_PlaySound(kMoveCue);
            }
            // The entries run down the first column and then down the second, so row 3 of the
            // second column is MOVE_INDEX_TYPE_ROWS + 3. MoveList_BuildByType takes this number as
            // the type's index.
            s.typeCursor = static_cast<std::int16_t>(s.typeColumn * MOVE_INDEX_TYPE_ROWS + s.typeRow);
        }
        break;
    // The opening and closing modes come here, so the pad is ignored while a picture is zooming.
    default:
        break;
    }

    if (s.mode == MOVE_INDEX_TABS) {
        AcademyStripImage* records[3] = {&s.namePicture, &s.typePicture, &s.effectPicture};
        for (int t = 0; t < 3; ++t) {
            // All three records are set back in each update before one is enlarged; otherwise the
            // tab pointed at before would keep its size of 1.1.
            AcademyLib_ResetNodeTransform(records[t], s.pictureNodes[t]);
        }
        SetScale(s.tab == MOVE_INDEX_TAB_NAME   ? &s.namePicture
                 : s.tab == MOVE_INDEX_TAB_TYPE ? &s.typePicture
                                                : &s.effectPicture,
                 kPointedScale);
    } else {
        ChoosePictures(s);
        if (s.mode >= MOVE_INDEX_OPENING_NAMES && s.mode <= MOVE_INDEX_OPENING_TYPES) {
            Open(s);
        } else if (s.mode >= MOVE_INDEX_CLOSING_NAMES) {
            Close(s);
        }
    }
    // A list that opened this frame, by a button or at the end of its zoom, is drawn whole.
    if (s.mode != before && s.mode >= MOVE_INDEX_NAMES && s.mode <= MOVE_INDEX_TYPES) {
        AcademyLib_ForceFullRedraw(kRedrawFrames);
    }

    // Comes after the zoom step, since that step can change the mode as well.
    MoveIndex_PaintTabs();
    AcademyDetail::ShowNode(s.frames[0], s.mode == MOVE_INDEX_NAMES);
    AcademyDetail::ShowNode(s.frames[1], s.mode == MOVE_INDEX_TYPES);
    // The category frame stays up behind the sub-list, which has a frame of its own.
    AcademyDetail::ShowNode(s.frames[2], s.mode == MOVE_INDEX_EFFECTS || s.mode == MOVE_INDEX_EFFECT_SUBS);
    AcademyDetail::ShowNode(s.frames[3], s.mode == MOVE_INDEX_EFFECT_SUBS);
    return kIndexPage;
}

void MoveIndex_Draw(void) {
    Text_Begin();
    Text_End();
}

// ---- 5. the move list page --------------------------------------------------------------------

void MoveListPage_ShowCard(const AcademyMoveEntry* entry) {
    // A null entry is shown like the end entry, with move 0.
    static const AcademyMoveEntry kNone = {};
    if (entry == nullptr) {
        entry = &kNone;
    }
    MoveListPageState& p = P();
    const AcademyMoveList& l = L();
    const std::int32_t move = entry->move;
    // Moves count from 1 and their messages from 0: move 1 has message 0. For move 0 the cast
    // turns -1 into 65535.
    const auto index = static_cast<std::uint16_t>(move - 1);
    SET_LABEL(p.name, kMoveNames, index);
    SET_LABEL(p.description, kDescriptions, index);
    p.power = Move_GetPower(move);
    p.pp = Move_GetPP(move);
    p.accuracy = static_cast<std::uint8_t>(AcademyDetail::AccuracyPercent(Move_GetAccuracy(move)));
    AcademyDetail::PrintNumber(p.ppText, sizeof p.ppText, gAcademyData.movePPFormat, p.pp);
    AcademyDetail::PrintNumber(p.accuracyText, sizeof p.accuracyText, gAcademyData.moveAccuracyFormat,
                               p.accuracy);
    // The title's text depends on the kind of list. A list by type sets no type argument here,
    // because its builder has already set one for the whole list.
    switch (l.kind) {
    case MOVE_LIST_BY_NAME:
        Message_SetArgString(kTypeArg, Academy_TypeName(entry->type));
        Message_SetArgString(kNameHeadingArg, l.heading1);
        SET_LABEL(p.title, kTexts, kNameTitle);
        break;
    case MOVE_LIST_BY_TYPE:
        SET_LABEL(p.title, kTexts, kTypeTitle);
        break;
    default:
        Message_SetArgString(kTypeArg, Academy_TypeName(entry->type));
        Message_SetArgString(kEffectHeadingArg, l.heading1);
        SET_LABEL(p.title, kTexts, kEffectTitle);
        break;
    }
    Message_SetArgString(kSecondHeadingArg, l.heading2);
    Message_SetArgString(kPPArg, p.ppText);
    Message_SetArgString(kAccuracyArg, p.accuracyText);
    Message_SetArgNumber(kCountArg, p.moveCount);

    p.special = SpecialIndex(entry->move);
    // The note's text is changed only for a special move, but note and mark are shown or hidden
    // for every card, so nothing stays over from the card before.
    if (p.special >= 0) {
        SET_LABEL(p.note, kTexts, static_cast<std::uint16_t>(kSpecialNote + p.special));
    }
    AcademyDetail::ShowNode(p.note, p.special >= 0);
    AcademyDetail::ShowNode(p.mark, p.special >= 0);
    SET_LABEL(p.noteLine, kTexts, entry->note != 0 ? kNoteLine : kPlainLine);
    // Powers of 0 and 1 are both shown as the "none" text instead of a number.
    if (p.power < 2) {
        AcademyDetail::PrintText(p.powerText, sizeof p.powerText, gAcademyData.moveNoPowerFormat,
                                 p.noneText != nullptr ? p.noneText : "");
    } else {
        AcademyDetail::PrintNumber(p.powerText, sizeof p.powerText, gAcademyData.movePowerFormat, p.power);
    }
    Message_SetArgString(kPowerArg, p.powerText);
}

void MoveListPage_Init(void) {
    MoveListPageState& p = P();
    AcademyMoveList& l = L();
    // Clears only the page's own state, which also starts span and moveCount at zero. The list,
    // its cursor and its saved scroll were set before the page opened and must stay.
    p = MoveListPageState{};
    for (const std::int32_t group : kListGroups) {
        Message_LoadGroup(group);
    }
    Academy_OpenLayout(kListLayout);
    UiNode* root = Academy_GetLayoutRoot(kListLayout);

    for (std::int32_t i = 0; i < MOVE_LIST_ENTRIES && l.entries[i].move != 0; ++i) {
        AcademyMoveEntry& entry = l.entries[i];
        // The span counts cells up to the last used one, empty ones included, while moveCount
        // counts moves only. Two moves, one empty cell and another move give a span of 4 and a
        // count of 3.
        p.span = static_cast<std::int16_t>(i + 1);
        if (entry.move == MOVE_LIST_EMPTY) {
            continue;
        }
        ++p.moveCount;
        // The lowest bit of the move's word in table 3 chooses between the two note lines on the
        // card.
        entry.note = (Word(3, entry.move) & 1u) != 0 ? 1 : 0;
        // Worked out once here, so drawing doesn't have to search the special list for each name.
        entry.blink = SpecialIndex(entry.move) >= 0 ? 1 : 0;
    }

    for (const char* fill : {"ers1", "ers2", "ers3", "ers4", "ers5", "ers6"}) {
        UiNode_SetCallback(AcademyLib_FindNode(root, UI_NAME(fill[0], fill[1], fill[2], fill[3])),
                           reinterpret_cast<std::uintptr_t>(&AcademyLib_FillNodeCallback), kFill);
    }
    p.title = AcademyLib_FindNode(root, Name("titl"));
    p.note = AcademyLib_FindNode(root, Name("bun2"));
    p.noteLine = AcademyLib_FindNode(root, Name("slif"));
    p.name = AcademyLib_FindNode(root, Name("waza"));
    p.description = AcademyLib_FindNode(root, Name("bun_"));
    p.mark = AcademyLib_FindNode(root, Name("mark"));
    p.book = AcademyLib_FindNode(root, Name("book"));
    SET_LABEL(p.title, kTexts, kNameTitle);
    SET_LABEL(p.note, kTexts, kSpecialNote);
    SET_LABEL(p.noteLine, kTexts, kNoteLine);
    AcademyLib_BindNodeCopy(root, Name("abtn"), &p.button);
    AcademyLib_ResetNodeTransform(&p.button, AcademyLib_FindNode(root, Name("abtn")));
    // The window gives the clipping area, the origin of the rows and the number of visible rows.
    if (const UiNode* window = AcademyLib_FindNode(root, Name("wa_1"))) {
        p.windowX = window->x;
        p.windowY = window->y;
        p.windowWidth = window->width;
        p.windowHeight = window->height;
    }
    // Has to be fetched before the first card, which prints it for moves without a power.
    p.noneText = Message_Get(kTexts, kNoneText);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_u"), &p.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_s"), &p.arrowDown);
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &p.pair);
    // The second pair is bound only when the list comes from a sub-entry; otherwise its two nodes
    // are hidden.
    if (l.sub < 0) {
        AcademyDetail::ShowNode(AcademyLib_FindNode(root, Name("r_l2")), false);
        AcademyDetail::ShowNode(AcademyLib_FindNode(root, Name("r_r2")), false);
    } else {
        AcademyLib_BindNodePair(root, Name("r_l2"), Name("r_r2"), &p.subPair);
    }

    // Comes after the nodes are found and the moves are counted, because the card uses both.
    MoveListPage_ShowCard(&l.entries[CursorEntry()]);
    // The second argument is the last row's index, not a count. The visible rows are reckoned one
    // short of what fits: a window 200 high gives 200 / 20 - 1 = 9.
    AcademyLib_ScrollInit(&l.scroll, static_cast<std::int16_t>((p.span - 1) / MOVE_LIST_COLUMNS), kRowHeight,
                          static_cast<std::int16_t>(p.windowHeight / kRowHeight - 1), kScrollStep);
    // Coming back from the learners page, the saved scroll replaces the fresh one, so this must
    // follow the init. The flag is cleared so that it works once.
    if (l.restore != 0) {
        l.scroll = l.savedScroll;
        l.restore = 0;
    }
}

uint16_t MoveListPage_Update(void) {
    MoveListPageState& p = P();
    AcademyMoveList& l = L();
    // Remembered so that the card is filled again only when the cursor has really moved.
    const std::int16_t column = l.column, row = l.row;
    AcademyLib_AllowPanelRedraw();
    if (p.book != nullptr) {
        // The counter is advanced by MoveListPage_Draw, so this counts drawn frames.
        p.frameCounter < kBookFrames ? AcademyLibDetail::ShowContent(p.book)
                                     : AcademyLibDetail::HideContent(p.book);
    }
    // Must be read before the scroll update, which may end the movement. It is what allows a held
    // button to carry on below.
    const bool wasMoving = l.scroll.direction != 0;
    AcademyLib_ScrollUpdate(&l.scroll, l.row);

    const std::uint16_t pressed = gAcademyPad.pressed, repeated = gAcademyPad.repeated;
    const AcademyMoveEntry& entry = l.entries[CursorEntry()];
    // Neither an empty cell nor the end of an empty list names a move.
    if ((pressed & PAD_BUTTON_A) != 0 && entry.move != MOVE_LIST_EMPTY && entry.move != 0) {
        Academy_PlaySound(kLearnersCue);
        // Leaves the chosen move for the learners page and keeps the scroll for the return. The
        // column and row stay in the list and need no copy.
        l.chosenMove = entry.move;
        l.savedScroll = l.scroll;
        l.restore = 1;
        return kLearnersPage;
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        return kIndexPage;
    }
    // The column may change while the list is scrolling; the row has to wait until the scroll
    // stands still.
    if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && l.column <= MOVE_LIST_COLUMNS - 2) {
        ++l.column;
        Academy_PlaySound(kMoveCue);
    } else if ((repeated & PAD_BUTTON_D_LEFT) != 0 && l.column > 0) {
        --l.column;
        Academy_PlaySound(kMoveCue);
    } else if (l.scroll.direction == 0) {
        // Right after a scroll has ended, a button that is merely held counts, so the list rolls
        // on without waiting for the next repeat. From rest the normal repeat applies.
        const std::uint16_t buttons = wasMoving ? gAcademyPad.held : repeated;
        if ((buttons & PAD_BUTTON_D_UP) != 0 && l.row > 0) {
            --l.row;
            Academy_PlaySound(kMoveCue);
            // Called again with the new row, so the scroll learns of it in this update rather than
            // the next.
            AcademyLib_ScrollUpdate(&l.scroll, l.row);
        } else if ((buttons & PAD_BUTTON_D_DOWN) != 0 && l.row < l.scroll.rows) {
            ++l.row;
            Academy_PlaySound(kMoveCue);
            AcademyLib_ScrollUpdate(&l.scroll, l.row);
        }
    }
    if (l.column != column || l.row != row) {
        MoveListPage_ShowCard(&l.entries[CursorEntry()]);
    }
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&p.arrowUp, step);
    AcademyLib_SquashNodeUp(&p.arrowDown, step);
    AcademyLib_PulseNodeScale(&p.button, step);
    return kListPage;
}

void MoveListPage_Draw(void) {
    MoveListPageState& p = P();
    const AcademyMoveList& l = L();
    if (p.frameCounter < kFramesLimit) {
        // Stops at 10, so the counter cannot run over and bring the book picture back.
        ++p.frameCounter;
    }
    const std::int32_t x = p.windowX, y = p.windowY, h = p.windowHeight;
    // Cuts off the names at the window's edges, with three units more on the left.
    AcademyLib_SetScissor(x - 3, y, x + p.windowWidth, y + h);
    // Read before both nodes are hidden below. They are coloured after the names and shown again
    // only if the note was active at this point.
    const bool noteShown = p.note != nullptr && (p.note->flags & UI_NODE_ACTIVE) != 0;
    for (UiNode* node : {p.note, p.mark}) {
        if (node != nullptr) {
            AcademyLibDetail::HideContent(node);
        }
    }
    Text_Begin();
    Text_SetFont(kFont, 0);
    // Ten frames on and ten frames off, taken from the common frame count, so all special moves
    // blink together.
    const bool blinkOn = gAcademy.frameCount % kBlinkPeriod < kBlinkPeriod / 2;
    const std::int32_t rows = (p.span - 1) / MOVE_LIST_COLUMNS;
    bool ended = false;
    for (std::int32_t i = 0; i <= rows && !ended; ++i) {
        for (std::int32_t j = 0; j < MOVE_LIST_COLUMNS; ++j) {
            const std::int32_t at = i * MOVE_LIST_COLUMNS + j;
            if (at >= MOVE_LIST_ENTRIES || l.entries[at].move == 0) {
                // An end entry stops both loops: the break leaves the row and the flag ends the
                // rows.
                ended = true;
                break;
            }
            const AcademyMoveEntry& entry = l.entries[at];
            // Only rows near the visible part are looked at: with the top at row 5, those are rows
            // 4 to 15.
            if (entry.move == MOVE_LIST_EMPTY || i < l.scroll.top - 1 || i > l.scroll.top + 10) {
                continue;
            }
            // Rows are 20 apart and move up with the scroll offset: row 3 at an offset of 20 lands
            // at y + 60 + 4 - 20 = y + 44.
            const std::int32_t lineY = y + i * kRowHeight + 4 - l.scroll.offset;
            // Leaves a margin of one row on both sides, so a name half out of the window is still
            // printed and the scissor cuts it.
            if (lineY <= y - kRowHeight || lineY >= y + h + kRowHeight) {
                continue;
            }
            // A type outside the colour table takes the first colour instead of reading past the
            // end.
            const std::uint8_t* rgba =
                gAcademyColorTable.rgba[entry.type < ACADEMY_COLOR_COUNT ? entry.type : 0];
            // In the off half of the blink the name becomes half transparent rather than
            // vanishing.
            Text_SetColor(rgba[0], rgba[1], rgba[2], entry.blink != 0 && !blinkOn ? 128 : 255);
            const char* name = Message_Get(kMoveNames, entry.move - 1);
            Text_Print(x + 6 + kCellWidth * j, lineY, "%s", name != nullptr ? name : "");
        }
    }
    if (noteShown) {
        const AcademyMoveEntry& entry = l.entries[CursorEntry()];
        const std::uint8_t* rgba = gAcademyColorTable.rgba[entry.type < ACADEMY_COLOR_COUNT ? entry.type : 0];
        // The node's type is checked before the cast, since only a text node has these two
        // colours.
        if (p.note->type == UI_NODE_TEXT) {
            auto* note = reinterpret_cast<UiTextNode*>(p.note);
            SetColourWord(note->colour1, rgba);
            SetColourWord(note->colour2, rgba);
        }
        if (p.mark != nullptr && p.mark->type == UI_NODE_IMAGE) {
            SetColourWord(reinterpret_cast<UiImageNode*>(p.mark)->env, rgba);
        }
        AcademyLibDetail::ShowContent(p.note);
        if (p.mark != nullptr) {
            AcademyLibDetail::ShowContent(p.mark);
        }
    }
    Text_End();
    // Must come before the arrows and the highlight, which would otherwise be cut at the window's
    // edges.
    AcademyLib_ResetScissor();
    if (AcademyLib_ScrollHasMoreUp(&l.scroll, l.row) != 0) {
        AcademyLib_DrawDeferredStrip(&p.arrowUp);
    }
    if (AcademyLib_ScrollHasMoreDown(&l.scroll, l.row) != 0) {
        AcademyLib_DrawDeferredStrip(&p.arrowDown);
    }
    // While the list scrolls, the highlight keeps its last place as the rows move beneath it. At
    // rest with offset 0, column 1 and row 2 put it at (x + 126, y + 34), a little above and to
    // the left of the name at (x + 136, y + 44).
    if (l.scroll.direction == 0) {
        p.highlightX = static_cast<std::int16_t>(l.column * kCellWidth + x - 4);
        p.highlightY = static_cast<std::int16_t>(l.row * kRowHeight + y - l.scroll.offset - 6);
    }
    UiHighlight_DrawDefault(p.highlightX, p.highlightY, kHighlightW, kHighlightH);
}

} // extern "C"
