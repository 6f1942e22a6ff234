// The academy's item list (page 20) and the lists the item index builds for it.
//
//   1. items and their texts
//   2. list builders
//   3. the page

#include "game/fragments/vevov_zantrel_academy/AcademyItems.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveProgress.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Builds lists of items from index and pocket tables and shows one as a page of four columns, with
// a card for the entry under the cursor. A builder runs before AcademyItems_Init, which counts the
// entries, binds the nodes, fills the first card and sets up the scroll. The update then moves the
// cursor and refreshes the card, and the draw call prints the rows near the scroll position. They
// share one state, in which an entry with item 0 ends the list and a blank one fills a cell
// without counting as an item.
AcademyItemsState gAcademyItems = {};

namespace {

using AcademyDetail::Name;

constexpr const char* kSource = "vevov_zantrel_academy/AcademyItems";
constexpr std::uint16_t kStay = 20, kBack = 19;
constexpr std::uint16_t kLayout = 119;
constexpr std::int32_t kMessageGroups[] = {8, 10, 9, 11, 59, 7, 6};
constexpr std::int32_t kImageGroups[] = {55, 323, 56};
constexpr std::uint16_t kTexts = 59, kMoveNames = 6, kMoveTexts = 7;
constexpr std::int32_t kSecondNames = 8, kFirstNames = 10, kSecondTexts = 9, kFirstTexts = 11;
constexpr std::uint16_t kIndexTitle = 217, kPocketTitle = 218, kCountLine = 209, kNoPower = 70;
constexpr std::uint16_t kFirstGenNote = 274, kSecondGenNote = 273, kEventNote = 275;
constexpr std::int32_t kIndexTitles = 199, kPocketTitles = 210;
constexpr std::int32_t kTypeArg = 47, kPowerArg = 48, kPPArg = 49, kAccuracyArg = 50, kIndexTitleArg = 61;
constexpr std::int32_t kPocketTitleArg = 67, kCountArg = 2;
constexpr std::int32_t kBackCue = 3, kMoveCue = 1;
constexpr std::uint16_t kFill = 0xFFF1;
constexpr std::int16_t kRowHeight = 20, kScrollStep = 8;
constexpr std::int32_t kFont = 4, kCellWidth = 130, kHighlightW = 130, kHighlightH = 36;
// Kept free by ItemWriter, so even a full list still has its end entry.
constexpr std::int32_t kLastEntry = ACADEMY_ITEM_ENTRIES - 1;
constexpr std::int32_t kCollected = 255;
constexpr std::uint16_t kListEnd = 0xFFFF;

struct EventItem {
    std::uint8_t item;
    std::uint8_t bit;
};
// Items listed only while their bit of the academy state is set; AcademyItems_IsAvailable looks
// them up here.
constexpr EventItem kEventItems[] = {{70, 3}, {115, 4}, {116, 2}, {129, 5}, {187, 0}, {189, 1}};

// Inline images: (group, index), the second one by the extended information.
constexpr std::int32_t kInline[7][2] = {{55, 0}, {55, 1}, {56, 2}, {56, 5}, {56, 4}, {56, 1}, {56, 7}};

AcademyItemsState& S() {
    return gAcademyItems;
}

#define SET_LABEL(node, group, index) AcademyDetail::SetLabel((node), (group), (index), kSource, __LINE__)

// ---- 1. items and their texts -----------------------------------------------------------------

bool IsMachine(std::int32_t item) {
    return item >= 190 && item <= 254;
}

const char* OrFallback(const char* text, std::uint32_t fallback) {
    return text != nullptr ? text : AcademyDetail::LiftedText(fallback);
}

// Message indices start at 0, so item 1 has text 0. A machine is described by the text of the move
// it teaches, which is why the move is looked up first. Name and description are kept as pointers,
// so they hold only as long as the message text does.
AcademyItemEntry MakeEntry(std::uint8_t item, bool secondGen) {
    AcademyItemEntry entry = {};
    entry.item = item;
    entry.move = secondGen ? AcademyItems_MachineMoveSecondGen(item) : AcademyItems_MachineMoveFirstGen(item);
    entry.name = OrFallback(Message_Get(secondGen ? kSecondNames : kFirstNames, item - 1),
                            gAcademyData.itemFallbackTexts[0]);
    const char* description = IsMachine(item) ? Message_Get(kMoveTexts, entry.move - 1)
                                              : Message_Get(secondGen ? kSecondTexts : kFirstTexts, item - 1);
    entry.description = OrFallback(description, gAcademyData.itemFallbackTexts[1]);
    return entry;
}

// ---- 2. list builders -------------------------------------------------------------------------

// Adds entries up to the last but one, so that an end entry always follows.
class ItemWriter {
  public:
    explicit ItemWriter(bool secondGen) : mSecondGen(secondGen) {}
    void Item(std::uint16_t item) {
        // Item 0 would read as the end of the list, so only 1 to 254 get in. An unavailable item
        // is left out without a gap, and whatever comes after the list is full is dropped.
        if (item >= 1 && item <= 254 && AcademyItems_IsAvailable(item) != 0 && mAt < kLastEntry) {
            S().entries[mAt++] = MakeEntry(static_cast<std::uint8_t>(item), mSecondGen);
        }
    }
    // Leaves a cell empty but keeps its place in the grid, unlike an unavailable item, which takes
    // no cell.
    void Blank() {
        if (mAt < kLastEntry) {
            AcademyItemEntry& entry = S().entries[mAt++];
            entry = AcademyItemEntry{};
            entry.item = ACADEMY_ITEM_BLANK;
        }
    }

  private:
    bool mSecondGen;
    std::int32_t mAt = 0;
};

// Clearing the entries is what ends the new list: each entry the writer doesn't reach keeps item
// 0. It has to run before the writer adds anything, or a shorter list would run on into the
// previous one.
void StartList(std::uint16_t titleKind, std::uint32_t format, std::int32_t titleIndex) {
    AcademyItemsState& s = S();
    std::memset(s.entries, 0, sizeof s.entries);
    s.titleKind = titleKind;
    const char* text = Message_Get(kTexts, titleIndex);
    AcademyDetail::PrintText(s.title, sizeof s.title, format, text != nullptr ? text : "");
}

// The items of every index list of the table in order, at most 255.
std::int32_t CollectItems(std::int32_t table, std::uint8_t* items) {
    const std::uint16_t* words = gAcademyTables[table];
    const std::uint32_t length = words != nullptr ? gAcademyTableWords[table] : 0;
    std::int32_t n = 0;
    // For example 5, 9, end, 12, end, end gives 5, 9, 12: the first end mark is followed by an
    // item and is skipped, the next by another end mark and stops the loop.
    for (std::uint32_t i = 0; i < length && n < kCollected; ++i) {
        if (words[i] == kListEnd) {
            // A list without items ends the table.
            if (i + 1 < length && words[i + 1] == kListEnd) {
                break;
            }
            continue;
        }
        // Read as signed, so 0 and words from 0x8000 up are passed over.
        if (static_cast<std::int16_t>(words[i]) > 0) {
            items[n++] = static_cast<std::uint8_t>(words[i]);
        }
    }
    return n;
}

std::uint16_t Mask(std::int32_t table, std::uint8_t item) {
    const std::uint16_t* words = gAcademyTables[table];
    // The table has one word per item starting at item 1, hence item - 1. An item outside it, or a
    // table that isn't there, has no bits and so belongs to no pocket.
    return words != nullptr && item >= 1 && item <= gAcademyTableWords[table] ? words[item - 1] : 0;
}

// Filters the collected items by one pocket bit and keeps their order, so a pocket lists its items
// in the order of the index.
void AddPocket(ItemWriter& out, const std::uint8_t* items, std::int32_t n, std::int32_t table,
               std::int32_t bit) {
    for (std::int32_t i = 0; i < n; ++i) {
        if ((Mask(table, items[i]) & (1u << bit)) != 0) {
            out.Item(items[i]);
        }
    }
}

void SetContent(UiNode* node, bool shown) {
    if (node != nullptr) {
        shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

std::int32_t CursorEntry() {
    // Four cells to a row: column 2 of row 3 is entry 14. A position outside the array falls back
    // to entry 0.
    const std::int32_t at = S().column + 4 * S().row;
    return at >= 0 && at < ACADEMY_ITEM_ENTRIES ? at : 0;
}

} // namespace

namespace AcademyDetail {

void ResetAcademyItems() {
    gAcademyItems = AcademyItemsState{};
}

} // namespace AcademyDetail

extern "C" {

// The offset grows by one at 196 and again at 221, so the items on both sides of each step share a
// number: 195 and 196 give 5, 220 and 221 give 29. The range ends with 254 giving 62; anything
// outside gives 0.
uint8_t AcademyItems_MachineMoveSecondGen(int32_t item) {
    if (item >= 191 && item <= 195) {
        return Move_FromMachineGen2(item - 190);
    }
    if (item >= 196 && item <= 220) {
        return Move_FromMachineGen2(item - 191);
    }
    if (item >= 221 && item <= 254) {
        return Move_FromMachineGen2(item - 192);
    }
    return 0;
}

uint8_t AcademyItems_MachineMoveFirstGen(int32_t item) {
    // These five items lie before the main run but carry the numbers at its end: 196 gives 51 and
    // 200 gives 55, while 201 starts again at 1.
    if (item >= 196 && item <= 200) {
        return Move_FromMachineGen1(item - 145);
    }
    if (item >= 201 && item <= 255) {
        return Move_FromMachineGen1(item - 200);
    }
    return 0;
}

int32_t AcademyItems_IsAvailable(int32_t item) {
    for (const EventItem& e : kEventItems) {
        if (e.item == item) {
            return (Save_GetAcademyState() & (1u << e.bit)) != 0 ? 1 : 0;
        }
    }
    return 1;
}

// Separate from AcademyItems_Init, which leaves column and row alone, so a caller decides whether
// the page opens at the top or where it was left.
void AcademyItems_ResetCursor(void) {
    AcademyItemsState& s = S();
    s.column = s.row = 0;
    std::memset(&s.scroll, 0, sizeof s.scroll);
}

void AcademyItems_BuildIndexList(int32_t list, int32_t table) {
    StartList(ACADEMY_ITEMS_INDEX_TITLE, gAcademyData.itemTitleFormats[0], kIndexTitles + list);
    const std::uint16_t* words = gAcademyTables[table];
    const std::uint32_t length = words != nullptr ? gAcademyTableWords[table] : 0;
    std::uint32_t i = 0;
    // Passes as many end marks as the list's number and stops on the word behind the last one;
    // list 0 starts at the first word. If the table runs out first, the list stays empty.
    for (std::int32_t skipped = 0; skipped < list && i < length; ++i) {
        if (words[i] == kListEnd) {
            ++skipped;
        }
    }
    // Table 6 is the one read as second generation; it decides which names, texts and machine
    // moves the entries get.
    ItemWriter out(table == 6);
    for (; i < length && words[i] != kListEnd; ++i) {
        out.Item(words[i]);
    }
}

void AcademyItems_BuildIndexListSecondGen(int32_t list) {
    AcademyItems_BuildIndexList(list, 6);
}

void AcademyItems_BuildIndexListFirstGen(int32_t list) {
    AcademyItems_BuildIndexList(list, 12);
}

void AcademyItems_BuildPocketListSecondGen(int32_t pocket) {
    StartList(ACADEMY_ITEMS_POCKET_TITLE, gAcademyData.itemTitleFormats[1], kPocketTitles + pocket);
    std::uint8_t items[kCollected];
    const std::int32_t n = CollectItems(6, items);
    ItemWriter out(true);
    // This pocket joins two groups, bit 14 and bit 8, with two blank cells between them.
    if (pocket == 1) {
        AddPocket(out, items, n, 7, 14);
        out.Blank();
        out.Blank();
        AddPocket(out, items, n, 7, 8);
    } else if (pocket >= 0 && pocket <= 15) {
        // Pockets count down from the top bit: pocket 0 is bit 15, pocket 3 is bit 12. The range
        // check keeps the shift within the word, and another number leaves the list empty.
        AddPocket(out, items, n, 7, 15 - pocket);
    }
}

void AcademyItems_BuildPocketListFirstGen(int32_t pocket, int32_t titleIndex) {
    StartList(ACADEMY_ITEMS_POCKET_TITLE, gAcademyData.itemTitleFormats[2], titleIndex);
    std::uint8_t items[kCollected];
    const std::int32_t n = CollectItems(12, items);
    ItemWriter out(false);
    if (pocket == 0) {
        AddPocket(out, items, n, 13, 15);
        out.Blank();
        out.Blank();
        AddPocket(out, items, n, 13, 9);
    } else if (pocket == 4) {
        // Breaks the countdown: pocket 4 takes bit 10, where the general rule would give 11.
        AddPocket(out, items, n, 13, 10);
    } else if (pocket >= 0 && pocket <= 15) {
        AddPocket(out, items, n, 13, 15 - pocket);
    }
}

// Fills the card from one entry. Null, or an entry without texts such as a cell past the last
// item, shows the fallback texts. It uses nodes, the item count and the power fallback, so Init
// calls it only after setting those.
void AcademyItems_ShowCard(const AcademyItemEntry* entry) {
    static const AcademyItemEntry kNone = {};
    if (entry == nullptr) {
        entry = &kNone;
    }
    AcademyItemsState& s = S();
    // Copied into the buffers whose addresses Init gave to the text nodes, so filling them is
    // enough to change what those nodes work from.
    std::snprintf(s.name, sizeof s.name, "%s", OrFallback(entry->name, gAcademyData.itemFallbackTexts[0]));
    std::snprintf(s.description, sizeof s.description, "%s",
                  OrFallback(entry->description, gAcademyData.itemFallbackTexts[1]));
    if (IsMachine(entry->item)) {
        const std::int32_t move = entry->move;
        AcademyDetail::ShowNode(s.picture0, false);
        AcademyDetail::ShowNode(s.picture1, true);
        SET_LABEL(s.moveName, kMoveNames, static_cast<std::uint16_t>(move - 1));
        AcademyDetail::ShowNode(s.onOff, true);
        SetContent(s.typeNode, true);
        SetContent(s.moveName, true);
        const std::uint8_t power = Move_GetPower(move);
        AcademyDetail::PrintNumber(s.pp, sizeof s.pp, gAcademyData.movePPFormat, Move_GetPP(move));
        AcademyDetail::PrintNumber(s.accuracy, sizeof s.accuracy, gAcademyData.moveAccuracyFormat,
                                   AcademyDetail::AccuracyPercent(Move_GetAccuracy(move)));
        // A power of 0 or 1 isn't printed as a number; the fallback text read by Init takes its
        // place.
        if (power < 2) {
            std::snprintf(s.power, sizeof s.power, "%s", s.powerFallback != nullptr ? s.powerFallback : "");
        } else {
            AcademyDetail::PrintNumber(s.power, sizeof s.power, gAcademyData.movePowerFormat, power);
        }
        Message_SetArgString(kPowerArg, s.power);
        Message_SetArgString(
            kTypeArg, Academy_TypeName(Academy_TypeIndex(static_cast<std::int16_t>(Move_GetType(move)))));
    } else {
        AcademyDetail::ShowNode(s.onOff, false);
        SetContent(s.typeNode, false);
        SetContent(s.moveName, false);
        AcademyDetail::ShowNode(s.picture0, true);
        AcademyDetail::ShowNode(s.picture1, false);
    }
    // The title kind set by the builder decides both the message argument and the line that goes
    // with it, so the two have to be switched together.
    if (s.titleKind == ACADEMY_ITEMS_POCKET_TITLE) {
        Message_SetArgString(kPocketTitleArg, s.title);
        SET_LABEL(s.titleNode, kTexts, kPocketTitle);
    } else {
        Message_SetArgString(kIndexTitleArg, s.title);
        SET_LABEL(s.titleNode, kTexts, kIndexTitle);
    }
    Message_SetArgString(kPPArg, s.pp);
    Message_SetArgString(kAccuracyArg, s.accuracy);
    Message_SetArgNumber(kCountArg, s.itemCount);
    if (s.edition == 3) {
        // Shown again first, because the card before may have hidden the note.
        SetContent(s.editionNote, true);
        const std::uint8_t item = entry->item;
        if (item == 70 || item == 115 || item == 116 || item == 129) {
            SET_LABEL(s.editionNote, kTexts, kEventNote);
            // These four items have the event note only while the extended information is on;
            // otherwise the note is hidden for them.
            SetContent(s.editionNote, Academy_IsExtendedInfoOn() != 0);
        } else {
            SET_LABEL(s.editionNote, kTexts, kSecondGenNote);
        }
    }
}

void AcademyItems_Init(void) {
    AcademyItemsState& s = S();
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    const bool extended = Academy_IsExtendedInfoOn() != 0;
    Text_ClearInlineImages(s.inlineImages, 7);
    Text_SetInlineImages(s.inlineImages, 7);
    for (int i = 0; i < 7; ++i) {
        // Only the second picture depends on the extended information: without it, picture 0 of
        // group 323 replaces the one in the table.
        const bool replaced = i == 1 && !extended;
        Text_SetInlineImage(i, Image_Get(replaced ? 323 : kInline[i][0], replaced ? 0 : kInline[i][1]),
                            nullptr, 0);
    }
    Academy_OpenLayout(kLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);

    s.entryCount = s.itemCount = 0;
    // Blanks count as entries, since they take up cells and so affect the number of rows, but not
    // as items in the number shown. Ten items with two blanks between them make 12 entries and 10
    // items.
    for (std::int32_t i = 0; i < ACADEMY_ITEM_COUNTED && s.entries[i].item != 0; ++i) {
        ++s.entryCount;
        if (s.entries[i].item != ACADEMY_ITEM_BLANK) {
            ++s.itemCount;
        }
    }

    s.titleNode = AcademyLib_FindNode(root, Name("titl"));
    SET_LABEL(s.titleNode, kTexts, kIndexTitle);
    s.book = AcademyLib_FindNode(root, Name("book"));
    SetContent(AcademyLib_FindNode(root, Name("bun2")), false);
    SET_LABEL(AcademyLib_FindNode(root, Name("slif")), kTexts, kCountLine);
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("item")),
                       reinterpret_cast<std::uintptr_t>(&AcademyLib_TextNodeCallback),
                       reinterpret_cast<std::uintptr_t>(s.name));
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("bun_")),
                       reinterpret_cast<std::uintptr_t>(&AcademyLib_TextNodeCallback),
                       reinterpret_cast<std::uintptr_t>(s.description));
    s.onOff = AcademyLib_FindNode(root, Name("onof"));
    s.typeNode = AcademyLib_FindNode(root, Name("type"));
    s.moveName = AcademyLib_FindNode(root, Name("w_h_"));
    s.editionNote = AcademyLib_FindNode(root, Name("c_mg"));
    SET_LABEL(s.editionNote, kTexts, s.edition == 2 ? kFirstGenNote : kSecondGenNote);
    UiNode* colours = AcademyLib_FindNode(root, Name("picc"));
    s.picture0 = AcademyLib_FindNode(root, Name("pic0"));
    s.picture1 = AcademyLib_FindNode(root, Name("pic1"));
    // Both pictures start hidden; AcademyItems_ShowCard shows the one that fits the entry.
    for (UiNode* picture : {s.picture0, s.picture1}) {
        UiNode_SetCallback(picture, reinterpret_cast<std::uintptr_t>(&AcademyLib_SyncColorCallback),
                           reinterpret_cast<std::uintptr_t>(colours));
        AcademyDetail::ShowNode(picture, false);
    }
    if (const UiNode* window = AcademyLib_FindNode(root, Name("it_w"))) {
        s.windowX = window->x;
        s.windowY = window->y;
        s.windowWidth = window->width;
        s.windowHeight = window->height;
    }
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_u"), &s.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_s"), &s.arrowDown);
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pair);
    s.pairNodes[0] = AcademyLib_FindNode(root, Name("r_l_"));
    s.pairNodes[1] = AcademyLib_FindNode(root, Name("r_r_"));
    const auto* ids =
        static_cast<const std::uint32_t*>(AcademyDetail::LiftedData(gAcademyData.itemDecorations));
    for (int i = 0; i < 15; ++i) {
        s.decorations[i] = ids != nullptr ? AcademyLib_FindNode(root, ids[i]) : nullptr;
    }
    for (const char* fill : {"ers0", "ers1", "ers2", "ers3"}) {
        UiNode_SetCallback(AcademyLib_FindNode(root, UI_NAME(fill[0], fill[1], fill[2], fill[3])),
                           reinterpret_cast<std::uintptr_t>(&AcademyLib_FillNodeCallback), kFill);
    }
    s.powerFallback = Message_Get(kTexts, kNoPower);
    // The cursor may still stand where an earlier visit left it, so the first card is taken from
    // there and not from entry 0.
    AcademyItems_ShowCard(&s.entries[CursorEntry()]);
    // Rows count from 0: 9 entries give (9 - 1) / 4 = 2 as the last row. An empty list gives -1 /
    // 4, which rounds to 0. A window 200 high passes 200 / 20 - 1 = 9.
    AcademyLib_ScrollInit(&s.scroll, static_cast<std::int16_t>((s.entryCount - 1) / 4), kRowHeight,
                          static_cast<std::int16_t>(s.windowHeight / kRowHeight - 1), kScrollStep);
}

uint16_t AcademyItems_Update(void) {
    AcademyItemsState& s = S();
    AcademyLib_AllowPanelRedraw();
    if (gAcademy.pageFrames > 2) {
        SetContent(s.book, false);
        for (UiNode* node : s.decorations) {
            SetContent(node, false);
        }
        AcademyDetail::ShowNode(s.pairNodes[0], false);
        AcademyDetail::ShowNode(s.pairNodes[1], false);
    }
    // Taken before the scroll is advanced, to recognise the update in which a movement comes to
    // its end.
    const bool wasMoving = s.scroll.direction != 0;
    AcademyLib_ScrollUpdate(&s.scroll, s.row);
    if ((gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        return kBack;
    }
    const std::int16_t column = s.column, row = s.row;
    const std::uint16_t repeated = gAcademyPad.repeated;
    // The column stays within 0 to 3 and doesn't wrap. Nothing here asks whether the cell holds an
    // item, so the cursor may stand past the last one in its row.
    if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && s.column <= 2) {
        ++s.column;
        Academy_PlaySound(kMoveCue);
    } else if ((repeated & PAD_BUTTON_D_LEFT) != 0 && s.column > 0) {
        --s.column;
        Academy_PlaySound(kMoveCue);
    } else if (s.scroll.direction == 0) {
        // Right after a scroll has ended the held buttons count instead of the repeated ones, so
        // keeping up or down pressed scrolls on without waiting for the next repeat. While a
        // scroll is running, rows can't be changed at all.
        const std::uint16_t buttons = wasMoving ? gAcademyPad.held : repeated;
        if ((buttons & PAD_BUTTON_D_UP) != 0 && AcademyLib_CanGoUp(s.row) != 0) {
            --s.row;
            Academy_PlaySound(kMoveCue);
            // Passes the new row to the scroll in the same update instead of leaving it to the
            // next one.
            AcademyLib_ScrollUpdate(&s.scroll, s.row);
        } else if ((buttons & PAD_BUTTON_D_DOWN) != 0 && AcademyLib_IsInRange(s.row, &s.scroll) != 0) {
            ++s.row;
            Academy_PlaySound(kMoveCue);
            AcademyLib_ScrollUpdate(&s.scroll, s.row);
        }
    }
    // The card is rebuilt only when the cursor has really moved.
    if (s.column != column || s.row != row) {
        AcademyItems_ShowCard(&s.entries[CursorEntry()]);
    }
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrowUp, step);
    AcademyLib_SquashNodeUp(&s.arrowDown, step);
    return kStay;
}

void AcademyItems_Draw(void) {
    AcademyItemsState& s = S();
    const std::int32_t x = s.windowX, y = s.windowY;
    // Cuts off rows that stick out of the window in mid-scroll. It is lifted again before the
    // arrows and the highlight, which are drawn without this limit.
    AcademyLib_SetScissor(x - 3, y, x + s.windowWidth, y + s.windowHeight);
    Text_Begin();
    Text_SetFont(kFont, 0);
    Text_SetColor(255, 255, 255, 255);
    const std::int32_t rows = (s.entryCount - 1) / 4;
    bool ended = false;
    for (std::int32_t i = 0; i <= rows && !ended; ++i) {
        for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t at = 4 * i + k;
            // Checked before rows are skipped, so the end entry stops both loops wherever it lies.
            // An empty list stops at its first cell.
            if (at >= ACADEMY_ITEM_ENTRIES || s.entries[at].item == 0) {
                ended = true;
                break;
            }
            const AcademyItemEntry& entry = s.entries[at];
            // Blanks print nothing, and rows far from the scroll's top are skipped: with top at 5,
            // rows 4 to 15 are printed.
            if (entry.item == ACADEMY_ITEM_BLANK || i < s.scroll.top - 1 || i > s.scroll.top + 10) {
                continue;
            }
            // Column 2 of row 3 with a scroll offset of 20 lands at x + 266, y + 44. The name goes
            // through "%s", so a percent sign in it is printed as it stands.
            Text_Print(x + 6 + kCellWidth * k, y + 4 + kRowHeight * i - s.scroll.offset, "%s",
                       entry.name != nullptr ? entry.name : "");
        }
    }
    Text_End();
    AcademyLib_ResetScissor();
    if (AcademyLib_ScrollHasMoreUp(&s.scroll, s.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowUp);
    }
    if (AcademyLib_ScrollHasMoreDown(&s.scroll, s.row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowDown);
    }
    // While the list scrolls, the highlight keeps its last place and the rows move beneath it. At
    // rest it follows the cursor, 10 to the left of and 10 above the cell's text.
    if (s.scroll.direction == 0) {
        s.highlightX = static_cast<std::int16_t>(s.column * kCellWidth + x - 4);
        s.highlightY = static_cast<std::int16_t>(s.row * kRowHeight + y - s.scroll.offset - 6);
    }
    UiHighlight_DrawDefault(s.highlightX, s.highlightY, kHighlightW, kHighlightH);
}

} // extern "C"
