// The storage PC's creature list screen.
//
//   1. Start and leaving
//   2. Focus, views and columns
//   3. Input
//   4. Drawing

#include "game/fragments/storage_pc/LabListScreen.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

LabListScreen* gLabListScreen;
int32_t gLabListView;
int32_t gLabListItemTimer;
int32_t gLabListItemApplyTimer;
int32_t gLabListBannerRedraw;
int32_t gLabListMenuLast;
int32_t gLabGroupMenuLast;
const uint8_t gLabListViewColumns[LAB_LIST_VIEWS] = {5, 7, 4, 5};

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('L', 'I', 'S', 'T');
constexpr std::int32_t kTexts = 37;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kL = 0x0020;
constexpr std::uint16_t kR = 0x0010;
constexpr std::uint16_t kCLeft = 0x0002;
constexpr std::uint16_t kCRight = 0x0001;
constexpr std::uint16_t kDpad = LAB_DIR_UP | LAB_DIR_DOWN | LAB_DIR_LEFT | LAB_DIR_RIGHT;
constexpr std::uint16_t kAllDirections = 0xF0C;
constexpr std::int16_t kNoticeX = 380;
constexpr std::int16_t kNoticeY = 287;
constexpr std::uint8_t kEggFlag = 0x01;

constexpr std::uint8_t kWidths[LAB_LIST_VIEWS][LAB_LIST_VIEW_COLUMNS] = {
    {104, 64, 64, 96, 96, 0, 0}, {48, 56, 64, 64, 64, 64, 64}, {106, 106, 106, 106, 0, 0, 0}, {52, 88, 104, 120, 60, 0, 0}};

// The header texts by view and column: message group and index.
struct HeaderText {
    std::int32_t group;
    std::int32_t index;
};
constexpr HeaderText kHeaders[LAB_LIST_VIEWS][LAB_LIST_VIEW_COLUMNS] = {
    {{13, 24}, {13, 25}, {37, 4}, {13, 18}, {13, 19}, {0, -1}, {0, -1}},
    {{13, 26}, {13, 2}, {13, 3}, {13, 4}, {13, 6}, {13, 7}, {13, 5}},
    {{37, 5}, {37, 6}, {37, 7}, {37, 8}, {0, -1}, {0, -1}, {0, -1}},
    {{13, 9}, {13, 10}, {13, 27}, {13, 8}, {37, 40}, {0, -1}, {0, -1}}};

LabListScreen& S() {
    return *gLabListScreen;
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

bool IsEgg(const LabMonSlot* slot) {
    return (slot->mon.flags & kEggFlag) != 0;
}

std::int32_t LastColumn() {
    return gLabListViewColumns[gLabListView & 3] + 1;
}

LabMonSlot* EntryAt(std::int32_t index) {
    if (gLabListEntries == nullptr || index < 0 || index >= gLabListCount) {
        return nullptr;
    }
    return gLabListEntries[index];
}

bool PanelOpen() {
    return gLabPcPanels != nullptr && gLabPcPanels[0].state == LAB_WIDGET_OPEN;
}

void StepPanel() {
    if (gLabPcPanels != nullptr) {
        LabPanel_Step(0);
    }
}

// ---- 3. Input -----------------------------------------------------------------------------------

// True while a countdown ran this frame.
bool ItemCountdowns() {
    if (gLabListItemTimer > 0) {
        if (--gLabListItemTimer == 0) {
            LabPc_OpenEvolution(1);
        }
        return true;
    }
    if (gLabListItemApplyTimer > 0) {
        if (--gLabListItemApplyTimer == 0) {
            std::uint32_t kind = 7;
            constexpr std::uint32_t kFilters[5] = {0x400, 0x800, 0x1000, 0x2000, 0x4000};
            for (std::uint32_t i = 0; i < 5; ++i) {
                if (gLabPcItem != nullptr && LabItem_MatchesFilter(gLabPcItem, kFilters[i]) != 0) {
                    kind = i + 2;
                    break;
                }
            }
            LabPc_OpenEvolution(kind);
            if (gLabPcCurrentMon != nullptr && gLabPcItem != nullptr) {
                LabItem_UseOn(gLabPcCurrentMon, gLabPcItem);
            }
        }
        return true;
    }
    return false;
}

void PickItemTarget(std::uint16_t pressed, LabMonSlot* mon) {
    LabListScreen& s = S();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        LabItemUse_PickDone(0);
        s.pendingItemResult = 2;
    } else if ((pressed & (kCLeft | kCRight)) != 0) {
        LabListScreen_ChangeView();
    } else if ((pressed & kA) != 0) {
        if (mon != nullptr && gLabPcItem != nullptr && LabItem_CanUseOn(mon, gLabPcItem) != 0) {
            Sound_PlayCue(71);
            gLabPcCurrentMon = mon;
            LabItemUse_PickDone(1);
            s.pendingItemResult = 1;
        } else {
            Sound_PlayCue(73);
        }
    } else {
        LabLib_ListHandleInput(&gLabList);
    }
}

std::uint32_t SourceOf(const LabMonSlot* slot) {
    return slot->box != nullptr && slot->box->source != nullptr ? slot->box->source->index : 0u;
}

bool HoldsMail(const LabMonSlot* slot) {
    return slot->mon.heldItem != 0 && Item_IsMail(slot->mon.heldItem) != 0;
}

// The message of group 31 that refuses the swap, or 0.
std::int32_t SwapRefusal(const LabMonSlot* a, const LabMonSlot* b) {
    const bool mailA = HoldsMail(a);
    const bool mailB = HoldsMail(b);
    const std::uint32_t srcA = SourceOf(a);
    const std::uint32_t srcB = SourceOf(b);
    if (LabLib_IsGen1Cartridge() == 0) {
        if ((mailA && srcB == 1) || (mailB && srcA == 1)) {
            return 15;
        }
        if (mailA != mailB && LabMail_CountFree() == 0) {
            const LabMonSlot* holder = mailA ? a : b;
            const LabMonSlot* other = mailA ? b : a;
            if (SourceOf(holder) != 2 && SourceOf(other) == 2) {
                return 17;
            }
        }
        return 0;
    }
    if ((mailA && srcB != 2) || (mailB && srcA != 2)) {
        return 16;
    }
    return 0;
}

std::uint8_t RowOf(std::int32_t index) {
    const std::int32_t row = index - gLabList.top;
    return row >= 0 && row < LAB_LIST_VISIBLE_ROWS ? static_cast<std::uint8_t>(row) : std::uint8_t{255};
}

void PickSwapPartner(std::uint16_t pressed, LabMonSlot* mon) {
    LabListScreen& s = S();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        LabSwapItems_Finish(nullptr);
        return;
    }
    if ((pressed & kA) == 0) {
        LabLib_ListHandleInput(&gLabList);
        return;
    }
    LabMonSlot* first = EntryAt(s.firstIndex);
    if (mon == nullptr || first == nullptr || gLabList.selected == s.firstIndex || IsEgg(mon)) {
        Sound_PlayCue(73);
        return;
    }
    if (const std::int32_t refusal = SwapRefusal(first, mon); refusal != 0) {
        Sound_PlayCue(71);
        MsgPanel_Open(LabPc_Message(31, refusal), kNoticeX, kNoticeY, 4, 255, 170, 140, 2, 0, &gLabPcDialogDone,
                      &gLabPcScreenFocus, MsgPanel_OnOpenedDefault, LabLib_NoOp);
        return;
    }
    auto* request = static_cast<LabSwapRequest*>(Pool_AllocSystem(sizeof(LabSwapRequest)));
    if (request == nullptr) {
        std::fprintf(stderr, "[storage] no room for a held-item swap\n");
        Sound_PlayCue(73);
        return;
    }
    request->first = first;
    request->partner = mon;
    request->firstRow = RowOf(s.firstIndex);
    request->partnerRow = RowOf(gLabList.selected);
    gLabPcCurrentMon = mon;
    LabSwapItems_Finish(request);
}

void RowInput(std::uint16_t pressed, LabMonSlot* mon) {
    LabListScreen& s = S();
    if ((pressed & kA) != 0) {
        if (mon == nullptr) {
            Sound_PlayCue(73);
            return;
        }
        Sound_PlayCue(71);
        gLabPcCurrentMon = mon;
        s.firstIndex = gLabList.selected;
        LabListMenu_Open(mon->mon.species, gLabList.scroll);
    } else if ((pressed & kR) != 0) {
        Sound_PlayCue(309);
        LabListScreen_SetListFocus(0);
    } else if ((pressed & LAB_DIR_UP) != 0 && gLabList.selected == 0) {
        Sound_PlayCue(309);
        LabListScreen_SetListFocus(0);
        s.columnCursor = 1;
    } else {
        LabLib_ListHandleInput(&gLabList);
    }
}

void HeaderInput(std::uint16_t pressed) {
    LabListScreen& s = S();
    if ((pressed & kL) != 0) {
        Sound_PlayCue(309);
        LabListScreen_SetListFocus(1);
        return;
    }
    if (s.columnCursor == 1 && (pressed & LAB_DIR_DOWN) != 0) {
        Sound_PlayCue(309);
        LabListScreen_SetListFocus(1);
        LabLib_ListSetCursor(&gLabList, gLabList.top, gLabList.top);
        return;
    }
    if ((pressed & kA) != 0) {
        if (s.columnCursor == 0) {
            Sound_PlayCue(72);
            LabListScreen_Leave();
        } else {
            Sound_PlayCue(71);
            LabGroupMenu_Open(static_cast<std::uint32_t>(gLabListView), s.columnCursor);
        }
        return;
    }
    LabLib_ListHandleInput(&gLabList);
    const std::uint16_t dpad = Pad_GetRepeatedDpad();
    const std::int32_t last = LastColumn();
    if ((dpad & LAB_DIR_RIGHT) != 0) {
        Sound_PlayCue(70);
        s.columnCursor = static_cast<std::uint8_t>(s.columnCursor >= last ? 0 : s.columnCursor + 1);
    } else if ((dpad & LAB_DIR_LEFT) != 0) {
        Sound_PlayCue(70);
        s.columnCursor = static_cast<std::uint8_t>(s.columnCursor == 0 ? last : s.columnCursor - 1);
    }
}

void BrowseInput(std::uint16_t pressed, LabMonSlot* mon) {
    if ((pressed & kB) != 0) {
        if (gLabListState.hasSaved != 0) {
            Sound_PlayCue(311);
            LabList_RestoreGrouping();
        } else {
            Sound_PlayCue(72);
            LabListScreen_Leave();
        }
    } else if ((pressed & (kCLeft | kCRight)) != 0) {
        LabListScreen_ChangeView();
    } else if (S().listFocus != 0) {
        RowInput(pressed, mon);
    } else {
        HeaderInput(pressed);
    }
}

} // namespace

extern "C" {

// ---- 1. Start and leaving -----------------------------------------------------------------------

void LabListScreen_Init(void) {
    Heap_PushTag(kTag);
    MemPool* pool = Pool_Create(LAB_LIST_SCREEN_POOL, 0);
    auto* s = pool != nullptr ? static_cast<LabListScreen*>(Pool_Alloc(pool, sizeof(LabListScreen))) : nullptr;
    if (s == nullptr) {
        // No room: the screen is refused and the select screen comes back.
        std::fprintf(stderr, "[storage] no room for the creature list screen\n");
        Heap_PopTag(kTag);
        LabPc_SelectEnter(0);
        gLabPcScreen = LAB_PC_SCREEN_SELECT;
        return;
    }
    std::memset(s, 0, sizeof *s);
    gLabListScreen = s;
    s->pool = pool;
    Image_LoadGroup(192);
    Image_LoadGroup(243);
    s->images[0] = Image_Get(191, 1);
    s->images[1] = Image_Get(192, 0);
    s->images[2] = Image_Get(191, 0);
    s->images[3] = Image_Get(243, 0);
    Image_LoadGroup(28);
    Message_LoadGroup(kTexts);
    for (std::int32_t v = 0; v < LAB_LIST_VIEWS; ++v) {
        for (std::int32_t c = 0; c < LAB_LIST_VIEW_COLUMNS; ++c) {
            const HeaderText& h = kHeaders[v][c];
            s->headerTexts[v * LAB_LIST_VIEW_COLUMNS + c] = h.index >= 0 ? LabPc_Message(h.group, h.index) : nullptr;
        }
    }
    Message_LoadGroup(9);
    Message_LoadGroup(11);
    Message_LoadGroup(69);
    LabPc_LoadMons(pool);
    LabList_Load(pool);
    LabStorage_Load(pool);
    LabMail_Load(pool);
    LabPc_InitItemChoosers(pool, &s->choosers[0], &s->choosers[1]);
    Pad_SetRepeatSource(PadStatePtrs[0]);
    LabPanel_AllocSet(1);
    LabPanel_Set(0, 40, 72, 563, 383, LabBoxList_Open, LabListScreen_OnExit, 0);
    gLabListMode = LAB_LIST_BROWSE;
    gLabListView = 0;
    s->listFocus = 1;
    std::memcpy(s->columnWidths, kWidths, sizeof kWidths);
    gLabListMenuLast = 0;
    gLabGroupMenuLast = 0;
    gLabPcScreenFocus = 1;
    gLabPcDialogDone = 1;
    gLabListBannerRedraw = 2;
    gLabListMarkRedraw = 0;
    gLabPcSettle = 0;
    gLabListItemTimer = 0;
    gLabListItemApplyTimer = 0;
    s->digitWidth[0] = static_cast<std::uint8_t>(Text_Measure(4, 1, "9"));
    s->digitWidth[1] = static_cast<std::uint8_t>(Text_Measure(4, 1, "99"));
    s->digitWidth[2] = static_cast<std::uint8_t>(Text_Measure(4, 1, "999"));
    s->pendingItemResult = 0;
    const auto speed = static_cast<std::int16_t>(std::lround(480.0 / Video_GetFramesPerSecond()));
    LabLib_ListInit(&gLabList, gLabListCount, LAB_LIST_VISIBLE_ROWS, 147, 20, 10, speed, 56, 56, kAllDirections, 70);
    const auto phase = static_cast<std::uint8_t>(LabPc_ScaleToRate(10));
    for (LabTween& t : s->marks) {
        LabLib_TweenInit(&t, 0, 0, 255, 0, phase, phase, phase);
    }
    gLabMessageBox.centreX = kNoticeX;
    gLabMessageBox.centreY = kNoticeY;
    LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

void LabListScreen_OnExit(void) {
    LabPanel_FreeSet();
    LabPc_ClearChoosers();
    // The model's arrays lived in the screen's pool.
    gLabListEntries = nullptr;
    gLabListCount = 0;
    gLabListRules = nullptr;
    gLabListScreen = nullptr;
    Heap_PopTag(kTag);
    LabPc_SelectEnter(0);
    gLabPcScreen = LAB_PC_SCREEN_SELECT;
}

void LabListScreen_Leave(void) {
    if (LabPc_PartyHasNoFighter() != 0) {
        LabPcQuit_NoFighter(kNoticeX, kNoticeY, LabListScreen_OnLeaveDone);
    } else if (LabPc_DetectChanges(7) != 0) {
        LabPcQuit_SaveChanges(kNoticeX, kNoticeY, LabListScreen_OnLeaveDone);
    } else {
        LabPcQuit_Confirm(kNoticeX, kNoticeY, LabListScreen_OnLeaveDone);
    }
}

void LabListScreen_OnLeaveDone(void) {
    if (gLabPcPanels != nullptr) {
        LabPanel_Advance(0, 0);
    }
}

LabChooserList* LabListScreen_GetChooserList(uint32_t mode) {
    if (gLabListScreen == nullptr) {
        return nullptr;
    }
    return mode <= 1 ? &S().choosers[0] : mode == 2 ? &S().choosers[1] : nullptr;
}

// ---- 2. Focus, views and columns ----------------------------------------------------------------

void LabListScreen_SetListFocus(int32_t on) {
    if (gLabListScreen == nullptr || (S().listFocus != 0) == (on != 0)) {
        return;
    }
    S().listFocus = on != 0 ? 1 : 0;
    LabLib_ListSetFlags(&gLabList, kDpad, on);
    if (on != 0) {
        LabLib_ResetKeyRepeat();
    } else {
        Pad_SetRepeatSource(PadStatePtrs[0]);
    }
}

void LabListScreen_ChangeView(void) {
    if (gLabListScreen == nullptr) {
        return;
    }
    const bool back = (Pressed() & kCLeft) != 0;
    gLabListView = back ? (gLabListView + 3) % LAB_LIST_VIEWS : (gLabListView + 1) % LAB_LIST_VIEWS;
    Sound_PlayCue(75);
    if (S().columnCursor > LastColumn()) {
        S().columnCursor = static_cast<std::uint8_t>(LastColumn());
    }
}

int16_t LabListScreen_ColumnX(uint32_t view, uint32_t column) {
    if (column == 0) {
        return 48;
    }
    if (column == 1) {
        return 78;
    }
    std::int32_t x = 168;
    for (std::uint32_t c = 2; c < column && c - 2 < LAB_LIST_VIEW_COLUMNS; ++c) {
        x += kWidths[view & 3][c - 2];
    }
    return static_cast<std::int16_t>(x);
}

uint16_t LabListScreen_ColumnWidth(uint32_t view, uint32_t column) {
    if (column == 0) {
        return 30;
    }
    if (column == 1) {
        return 88;
    }
    return column - 2 < LAB_LIST_VIEW_COLUMNS ? kWidths[view & 3][column - 2] : 0;
}

// ---- 3. Input -----------------------------------------------------------------------------------

void LabListScreen_Update(void) {
    if (gLabListScreen == nullptr) {
        return;
    }
    if (ItemCountdowns()) {
        return;
    }
    if (PanelOpen() && gLabListBannerRedraw == 0 && gLabListMarkRedraw == 0 && gLabPcDialogDone == 1) {
        const std::uint16_t pressed = Pressed();
        LabMonSlot* mon = EntryAt(gLabList.selected);
        const bool idle = LabPc_IsListIdle(&gLabList) != 0;
        const std::uint16_t buttons = idle ? pressed : static_cast<std::uint16_t>(pressed & ~(kA | kB));
        switch (gLabListMode) {
        case LAB_LIST_ITEM_TARGET:
            PickItemTarget(buttons, mon);
            break;
        case LAB_LIST_SWAP_PARTNER:
            PickSwapPartner(buttons, mon);
            break;
        case LAB_LIST_BROWSE:
            if (!idle) {
                LabLib_ListHandleInput(&gLabList);
            } else {
                BrowseInput(buttons, mon);
            }
            break;
        default:
            break;
        }
    }
    StepPanel();
}

// ---- 4. Drawing ---------------------------------------------------------------------------------

void LabListScreen_Draw(void) {
    if (gLabListScreen == nullptr) {
        return;
    }
    LabListScreen& s = S();
    if (gLabPcScreenFocus != 0 && !PanelOpen()) {
        LabPc_DrawBackground();
        LabPc_SelectDraw();
        LabPanel_Draw(0);
    }
    // The end of the frame: redraw counters and the hand-off back to the item dialog.
    if (gLabListBannerRedraw > 0) {
        --gLabListBannerRedraw;
    }
    if (gLabListMarkRedraw > 0) {
        --gLabListMarkRedraw;
    }
    if (gLabPcSettle != 0 && --gLabPcSettle == 0) {
        gLabPcScreenFocus = 0;
        if (s.pendingItemResult != 0) {
            LabItemUse_Resume(s.pendingItemResult == 1 ? 1 : 0);
            s.pendingItemResult = 0;
        }
    }
}

} // extern "C"
