// A side's box view for the exchange: the side's party and storage boxes read from its cartridge,
// the grid's cursor, the paging between boxes, the pick rules and the info panel that confirms.
//
// Index: 1. rules / 2. opening / 3. input / 4. the info panel / 5. closing

#include "game/fragments/exchange/ExchangeBoxView.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Shows one side's party and boxes and records which creature that side gives.
// Exchange_OpenBoxView reads the cartridge into gExchangeSides and pushes a header and a box
// widget; the box's input handler then drives picking, the cursor and paging. A pick that passes
// the rules opens the info panel, and confirming it there stores the choice and closes both
// widgets. The view in gExchangeBoxView is freed on closing, while the pick stays in
// gExchangeSides. Side 0 has to pick first, because side 1's rules read side 0's pick.
constexpr std::int32_t kTag = GAME_TAG('P', 'I', 'U', 'P');
constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;
constexpr std::uint16_t kL = 0x0020, kR = 0x0010;

ExchangeBoxView* V() {
    return gExchangeBoxView;
}

// Turns a length counted at 60 frames a second into the current rate: 30 stays 30 at 60 and
// becomes 25 at 50. The result has to fit a byte.
std::uint8_t PerRate(std::int32_t frames) {
    return static_cast<std::uint8_t>(std::lround(frames * Video_GetFramesPerSecond() / 60.0));
}

bool Able(const MonRecord& mon) {
    return mon.species != 0 && LabLib_IsEgg(&mon) == 0 && mon.hp != 0;
}

bool Gen1Side(std::int32_t side) {
    return LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(gExchange.sidePorts[side & 1])));
}

// The party of a side after the swap, and whether it keeps an able creature.
bool KeepsAble(std::int32_t side) {
    const ExchangeSide& own = gExchangeSides[side];
    const ExchangeSide& other = gExchangeSides[side ^ 1];
    const ExchangeBox& party = own.boxes[0];
    // The copy below holds six records, so a larger stored count must not drive the loop past it.
    std::int32_t count = party.count > 6 ? 6 : party.count;
    MonRecord copy[6];
    // The swap is tried on a copy; the records read from the cartridge stay as they are.
    std::memcpy(copy, party.mons, sizeof copy);
    // A pick from a storage box leaves the party alone, so the incoming creature is put in only
    // when this side gives a party member. It takes over the very slot that was given up.
    if (own.pickedBox == 0 && own.pickedIndex < 6) {
        copy[own.pickedIndex] = other.boxes[other.pickedBox % EXCHANGE_BOX_SLOTS].mons[other.pickedIndex % 30];
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (Able(copy[i])) return true;
    }
    return false;
}

// Hides the widget on the call that brings the counter to 0: from 2, the first call leaves 1 and
// the second hides it. At 0 nothing more happens.
void StaticCountdown(std::uint8_t& counter, LabWidgetSlot* slot) {
    if (counter == 0) return;
    if (--counter == 0 && slot != nullptr) slot->visible = 0;
}

void CloseBoth() {
    ExchangeBoxView* v = V();
    for (LabWidgetSlot* slot : {v->header, v->box}) {
        if (slot == nullptr) continue;
        // The countdown may have hidden the widget, so it is made visible again before it is asked
        // to close.
        slot->visible = 1;
        LabLib_CloseWidget(slot->index, 0);
    }
    gLabPanelsShown = 1;
}

// Adding the count before the remainder keeps a step back from going negative: from 0 with 5
// columns, (0 - 1 + 5) % 5 is 4. This holds for steps no larger than the count.
void Moved(std::int16_t& value, std::int16_t delta, std::int16_t count) {
    value = static_cast<std::int16_t>((value + delta + count) % count);
}

void ResetRepeat() {
    Pad_ResetRepeatTiming();
}

void Paging(std::uint16_t pressed) {
    ExchangeBoxView* v = V();
    // At rest, a press with A or B belongs to picking and leaving, so it must not start a page
    // turn as well.
    if (v->paging.offset == 0 && (pressed & (kA | kB)) != 0) return;
    // With just the party to show, or with paging locked, L and R give a sound and nothing moves.
    if (v->listLength == 0 || v->pagingAllowed == 0) {
        if ((pressed & (kL | kR)) != 0) Sound_PlayCue(5);
        return;
    }
    // Motion and position are saved before the cycler runs, as comparing them afterwards is how
    // the start and end of a page turn are noticed.
    const std::uint16_t motion = v->paging.motion;
    const std::int8_t position = v->position;
    LabLib_CyclerHandleInput(&v->paging);
    if (motion != 0 && v->paging.motion == 0) LabLib_TweenSetFrame(&v->tabPulse, 0);
    if (motion == 0 && v->paging.motion != 0) {
        if (v->paging.motion == LAB_DIR_R) {
            // Going right, the icons come from the entry after the position, and past the last one
            // they wrap to slot 0, the party: with listLength 3 and position 3, entry 4 does not
            // exist, so 0 is loaded.
            Exchange_LoadBoxIcons(v->position + 1 <= v->listLength ? v->list[v->position + 1] : 0);
        } else {
            Exchange_LoadBoxIcons(v->list[v->position]);
        }
    }
    // Exchange_LoadBoxIcons has already flipped back at the start of the turn. Flipping front with
    // the position makes it name the buffer that was filled for the new page.
    if (v->position != position) v->front ^= 1;
}

void Pick(std::uint16_t pressed) {
    if ((pressed & kA) == 0) return;
    ExchangeBoxView* v = V();
    ExchangeSide& s = gExchangeSides[v->side];
    const std::uint8_t slot = v->list[v->position];
    const std::int32_t index = EXCHANGE_BOX_COLUMNS * v->row + v->column;
    // The pick is stored before the rules are checked because Exchange_WouldStrandParty reads it
    // from here. It does not count as a choice until the info panel sets picked.
    s.pickedBox = slot;
    s.pickedIndex = static_cast<std::uint8_t>(index);
    const ExchangeBox& box = s.boxes[slot];
    // The grid can hold more cells than there are creatures, so a cell at or past the count is
    // empty and is turned down.
    if (index >= box.count) {
        Sound_PlayCue(5);
        return;
    }
    MonRecord& mon = s.boxes[slot].mons[index];
    // The first rule that fails gives the message. A mail holder from side 1 is refused when side
    // 0 gave from a storage box, since it would land in that box. The party rule also waits for
    // side 1, as both picks are needed to judge it.
    if (Exchange_IsInvalidRecord(&mon) != 0) {
        Exchange_Refuse(29);
    } else if (Exchange_CrossGeneration == 0 && !Gen1Side(v->side) && v->side == 1 &&
               gExchangeSides[0].pickedBox != 0 && Item_IsMail(mon.heldItem) != 0) {
        Exchange_Refuse(27);
    } else if (v->side == 1 && Exchange_WouldStrandParty() != 0) {
        Exchange_Refuse(28);
    } else {
        Sound_PlayCue(144);
        Exchange_OpenPanel(&mon);
    }
}

void Cursor(std::uint16_t pressed) {
    ExchangeBoxView* v = V();
    const PadState* pad = PadStatePtrs[0];
    // Held directions count through the pad's repeat bits. One direction is taken per call, up
    // before down before left before right, so the cursor does not move diagonally.
    const std::uint16_t keys = static_cast<std::uint16_t>(pressed | (pad != nullptr ? pad->repeated : 0));
    const std::int16_t column = v->column, row = v->row;
    if ((keys & kUp) != 0) {
        Moved(v->row, -1, EXCHANGE_BOX_ROWS);
    } else if ((keys & kDown) != 0) {
        Moved(v->row, 1, EXCHANGE_BOX_ROWS);
    } else if ((keys & kLeft) != 0) {
        Moved(v->column, -1, EXCHANGE_BOX_COLUMNS);
    } else if ((keys & kRight) != 0) {
        Moved(v->column, 1, EXCHANGE_BOX_COLUMNS);
    }
    if (v->column != column || v->row != row) Sound_PlayCue(1);
}

} // namespace

ExchangeBoxView* gExchangeBoxView;

extern "C" {

// ---- 1. rules -----------------------------------------------------------------------------------

int32_t Exchange_IsInvalidRecord(const MonRecord* mon) {
    if (mon->species == 252 || mon->moves[0] == 0 || LabLib_IsUnknownMove(mon->moves[0]) != 0) return 1;
    // The check ends at the first empty move slot; having fewer than four moves is no reason to
    // refuse.
    for (std::int32_t i = 1; i < 4 && mon->moves[i] != 0; ++i) {
        if (LabLib_IsUnknownMove(mon->moves[i]) != 0) return 1;
    }
    return 0;
}

int32_t Exchange_WouldStrandParty(void) {
    // When both creatures come from storage boxes neither party changes, so the check is skipped.
    // Otherwise both parties are tested, and one without an able creature is enough to refuse.
    if (gExchangeSides[0].pickedBox != 0 && gExchangeSides[1].pickedBox != 0) return 0;
    return !KeepsAble(0) || !KeepsAble(1) ? 1 : 0;
}

int32_t Exchange_GamePicture(int32_t gameId) {
    static constexpr std::int32_t kPictures[7] = {2, 5, 4, 1, 7, 3, 6};
    // Entry 0 just pads the table so that ids index it directly: id 4 gives picture 7, and ids
    // outside 1 to 6 give 2.
    return gameId >= 1 && gameId <= 6 ? kPictures[gameId] : 2;
}

// ---- 2. opening ---------------------------------------------------------------------------------

void Exchange_OpenBoxView(int32_t side, int32_t port) {
    Heap_PushTag(kTag);
    MonInfo_Init();
    auto* v = static_cast<ExchangeBoxView*>(Pool_AllocSystem(sizeof(ExchangeBoxView)));
    gExchangeBoxView = v;
    // The tag is popped here because Exchange_BoxViewClosed, which normally pops it, will not run
    // without a view.
    if (v == nullptr) {
        Heap_PopTag(kTag);
        return;
    }
    // Zeroing matters beyond tidiness: icon buffers and widget slots that are not obtained later
    // stay null, and the code tests for that.
    std::memset(v, 0, sizeof *v);
    v->side = static_cast<std::uint8_t>(side & 1);
    const std::int32_t capacity = Cartlink_GetKindEntryCount(0x21);
    // A capacity outside the record array becomes 0, so box reads ask for no records and the icon
    // buffers have no size.
    v->capacity = static_cast<std::uint8_t>(capacity > 0 && capacity <= EXCHANGE_BOX_CAPACITY ? capacity : 0);
    const std::uint32_t bytes = static_cast<std::uint32_t>(v->capacity) * EXCHANGE_ICON_BYTES;
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    // The arena first claims the free heap less 64 bytes, rounded down to a multiple of 16 (1000
    // becomes 992), and is shrunk once the icon buffers are in it. If it cannot be made, the
    // buffers stay null.
    if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr) {
        for (std::uint8_t*& icons : v->icons) icons = static_cast<std::uint8_t*>(Arena_Alloc(arena, bytes, 8));
        Arena_ShrinkToFit(arena);
    }
    static constexpr std::int32_t kGroups[4] = {154, 241, 243, 252};
    for (std::int32_t i = 0; i < 4; ++i) {
        Image_LoadGroup(kGroups[i]);
        v->images[i] = Image_Get(kGroups[i], 0);
    }
    const bool english = Lang_IsEnglish() != 0;
    const bool gen1 = LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(port)));
    v->tabs = english ? 14 : 9;
    // The box count drives the reading loop below: 14 for English, and otherwise 8 or 9 by
    // generation. The tab count beside it does not depend on the generation.
    v->boxes = english ? 14 : gen1 ? 8 : 9;
    static constexpr std::int16_t kEnglish[12] = {365, 491, 86, 23, 118, 119, 494, 80, 461, 126, 87, 534};
    static constexpr std::int16_t kJapanese[12] = {269, 442, 135, 47, 142, 143, 445, 129, 365, 150, 99, 509};
    // Twelve 16-bit values are written over consecutive fields starting at leftFrameWidth. The
    // order, type and number of those fields must match the two tables.
    std::memcpy(&v->leftFrameWidth, english ? kEnglish : kJapanese, sizeof kEnglish);
    ExchangeSide& s = gExchangeSides[v->side];
    s.port = static_cast<std::uint8_t>(port);
    // Clearing the old pick means that leaving with B reports no choice.
    s.picked = 0;
    s.pickedIndex = 0;
    s.pickedBox = 0;
    v->listLength = 0;
    v->list[0] = 0;
    if (RecordStream* party = RecordStream_Open(0x20, port, 0, RECORD_STREAM_READ)) {
        // A negative result from the read counts as an empty party.
        const std::int32_t n = RecordStream_Read(s.boxes[0].mons, Cartlink_GetKindEntryCount(0x20), party);
        s.boxes[0].count = static_cast<std::uint8_t>(n > 0 ? n : 0);
        RecordStream_Close(party);
    } else {
        s.boxes[0].count = 0;
    }
    std::snprintf(s.boxes[0].name, sizeof s.boxes[0].name, "%s", Message_Get(52, 1) != nullptr ? Message_Get(52, 1) : "");
    // Box d is stored at d + 1 because slot 0 is the party. Just the boxes with creatures enter
    // the list: if boxes 0 and 3 are filled, the list is 0, 1, 4 and listLength is 2.
    for (std::int32_t d = 0; d < v->boxes; ++d) {
        ExchangeBox& box = s.boxes[d + 1];
        box.count = 0;
        RecordStream* stream = RecordStream_Open(0x21, port, d, RECORD_STREAM_READ);
        if (stream == nullptr) continue;
        const std::int32_t n = RecordStream_Read(box.mons, v->capacity, stream);
        box.count = static_cast<std::uint8_t>(n > 0 ? n : 0);
        if (box.count != 0) {
            v->list[++v->listLength] = static_cast<std::uint8_t>(d + 1);
            Cartlink_GetBoxName(port, d, box.name);
        }
        RecordStream_Close(stream);
    }
    v->position = 0;
    // The cycler gets one position more than listLength, for the party at position 0. Its step
    // time follows the frame rate: 1980 / 60 is 33, and at 50 it rounds to 40.
    LabLib_CyclerInit(&v->paging, &v->position, static_cast<std::uint8_t>(v->listLength + 1), EXCHANGE_PAGE_STEP,
                      static_cast<std::int16_t>(std::lround(1980.0 / Video_GetFramesPerSecond())), 0,
                      LAB_DIR_L | LAB_DIR_R, 0, 10);
    // Both start at 0, so the first load fills buffer 0, which front names, and leaves back at 1
    // for the next page.
    v->front = v->back = 0;
    Exchange_LoadBoxIcons(0);
    std::uint8_t colour[3] = {};
    LabLib_GetGameColor(colour, Cartlink_GetGameId(port));
    // Side 0's header stands at x 51 and side 1's at 324.
    const std::uint8_t header = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, static_cast<std::int16_t>(273 * v->side + 51),
                                                  32, 0, 1, colour[0], colour[1], colour[2], LabLib_NoOp, LabLib_NoOp,
                                                  LabLib_NoOp, LabLib_NoOp, 0, 0);
    if (header < LAB_WIDGET_SLOTS) {
        v->header = &gLabWidgets[header];
        v->header->target.w = 267;
        v->header->target.h = 45;
    }
    // Input, drawing and the opened and closed steps hang on this widget; the header has empty
    // handlers.
    const std::uint8_t box = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 51, 73, 0, 2, 230, 255, 240,
                                               Exchange_BoxViewInput, Exchange_BoxViewDraw, Exchange_BoxViewOpened,
                                               Exchange_BoxViewClosed, 0, 1);
    if (box < LAB_WIDGET_SLOTS) {
        v->box = &gLabWidgets[box];
        v->box->target.w = 540;
        v->box->target.h = 382;
    }
    v->boxStatic = v->headerStatic = 2;
    v->column = v->row = 0;
    v->inputOn = 1;
    const std::uint8_t r5 = PerRate(5), r8 = PerRate(8), r30 = PerRate(30);
    LabLib_TweenInit(&v->cursorPulse, static_cast<std::int16_t>(r8 + r5 + r30), 255, 0, r5, r8, r30, r8);
    LabLib_TweenInit(&v->tabPulse, 0, 255, 0, PerRate(13), PerRate(10), r5, PerRate(7));
    v->marking = Exchange_CrossGeneration != 0 && !gen1 ? 1 : 0;
    v->pagingAllowed = 1;
    gLabInputEnabled = 0;
}

void Exchange_LoadBoxIcons(int32_t boxSlot) {
    ExchangeBoxView* v = V();
    if (v == nullptr || boxSlot < 0 || boxSlot >= EXCHANGE_BOX_SLOTS) return;
    const ExchangeBox& box = gExchangeSides[v->side].boxes[boxSlot];
    if (std::uint8_t* icons = v->icons[v->back]) {
        // Keeps the loads inside the buffer, which is sized for capacity icons, whatever count the
        // box reports.
        const std::int32_t limit = boxSlot == 0 ? 6 : v->capacity;
        for (std::int32_t i = 0; i < box.count && i < limit; ++i) {
            Species_LoadModelData(icons + i * EXCHANGE_ICON_BYTES, box.mons[i].species, &box.mons[i]);
        }
    }
    // Flipped even when there is no buffer, so that front and back stay in step through later page
    // turns.
    v->back ^= 1;
}

void Exchange_Refuse(int32_t message) {
    ExchangeBoxView* v = V();
    const char* text = Message_Get(52, message);
    // The box's updateOn serves as the message's dismissed flag. MsgPanel_OnOpenedDefault writes 0
    // to it, which holds the box still, and dismissing the message writes 1, which lets it go on.
    // The cast requires updateOn to be 32 bits wide.
    MsgPanel_Open(text != nullptr ? text : "", 321, 264, 4, 255, 170, 140, 0, 2, &v->windowFlag,
                  v->box != nullptr ? reinterpret_cast<int32_t*>(&v->box->updateOn) : nullptr,
                  MsgPanel_OnOpenedDefault, ResetRepeat);
}

void Exchange_BoxViewOpened(void) {
    ExchangeBoxView* v = V();
    const std::int32_t side = v->side;
    if (Exchange_CrossGeneration == 0) {
        const MonRecord* received = Exchange_GetPickedRecord(0);
        // When side 1 is about to receive a mail holder, paging is locked. The view opens on the
        // party, so side 1 can then give just a party member, and the mail does not end up in a
        // storage box.
        if (side == 1 && !Gen1Side(1) && Item_IsMail(received->heldItem) != 0) {
            v->pagingAllowed = 0;
            Exchange_Refuse(26);
        } else {
            Pad_ResetRepeatTiming();
        }
    } else if (Gen1Side(side)) {
        Pad_ResetRepeatTiming();
    } else {
        const std::int32_t other = Cartlink_GetGameId(gExchange.sidePorts[side ^ 1]);
        // The picture of the other side's game is set as inline image 0 before the message that
        // follows is opened.
        Text_SetInlineImage(0, Image_Get(56, Exchange_GamePicture(other)), nullptr, 0);
        Exchange_Refuse(25);
    }
    gLabPanelsShown = 0;
}

// ---- 3. input -----------------------------------------------------------------------------------

void Exchange_BoxViewInput(void) {
    ExchangeBoxView* v = V();
    if (v == nullptr) return;
    // Taken before the counters go down, so with both at 2 the first two calls merely count and
    // the third is the first to read the pad.
    const bool ready = v->boxStatic == 0 && v->headerStatic == 0;
    StaticCountdown(v->boxStatic, v->box);
    StaticCountdown(v->headerStatic, v->header);
    if (!ready) return;
    const std::uint16_t pressed = PadStatePtrs[0] != nullptr ? PadStatePtrs[0]->pressed : 0;
    // While a page is moving, picking, leaving and the cursor are shut off; paging alone still
    // gets the buttons.
    if (v->paging.offset == 0) {
        if ((pressed & kB) != 0) {
            Sound_PlayCue(3);
            CloseBoth();
            return;
        }
        Pick(pressed);
        // If Pick opened the info panel, inputOn is now 0, and the cursor and page must stay where
        // they are under it.
        if (v->inputOn == 0 || (v->box != nullptr && v->box->updateOn == 0)) return;
        Cursor(pressed);
    }
    Paging(pressed);
}

// ---- 4. the info panel --------------------------------------------------------------------------

void Exchange_OpenPanel(MonRecord* mon) {
    ExchangeBoxView* v = V();
    MonInfo_Open(3, mon, Exchange_PanelOpened, Exchange_PanelClosed, Exchange_PanelRefresh, nullptr, 0, 2);
    if (v->box != nullptr) {
        v->box->updateOn = 0;
        v->box->visible = 1;
    }
    // Once the panel is gone, the next two input calls count this down and hide the widget again
    // before buttons are read.
    v->boxStatic = 2;
    v->inputOn = 0;
}

void Exchange_PanelOpened(void) {
    if (V() != nullptr && V()->box != nullptr) V()->box->contentOn = 0;
}

void Exchange_PanelRefresh(void) {
    ExchangeBoxView* v = V();
    if (v == nullptr) return;
    if (v->box != nullptr) v->box->contentOn = 1;
    // The sum of the first three lengths given to tabPulse at opening, 28 at 60 frames a second.
    LabLib_TweenSetFrame(&v->tabPulse, static_cast<std::int16_t>(PerRate(13) + PerRate(10) + PerRate(5)));
}

void Exchange_PanelClosed(void) {
    ExchangeBoxView* v = V();
    Pad_ResetRepeatTiming();
    if (v == nullptr) return;
    if (v->box != nullptr) v->box->updateOn = 1;
    v->inputOn = 1;
    ExchangeSide& s = gExchangeSides[v->side];
    // Without confirmation the view stays open, with input back on, for another pick.
    if (MonInfo_Confirmed == 0) {
        s.picked = 0;
        return;
    }
    s.picked = 1;
    if (const std::uint8_t* icons = v->icons[v->front]) {
        // The icon buffers belong to the view, so the chosen icon is copied into the side before
        // closing. Front is the buffer of the page the pick was made on.
        std::memcpy(s.icon, icons + s.pickedIndex * EXCHANGE_ICON_BYTES, EXCHANGE_ICON_BYTES);
    }
    CloseBoth();
}

// ---- 5. closing ---------------------------------------------------------------------------------

void Exchange_BoxViewClosed(void) {
    // Undoes Exchange_OpenBoxView. The view came from the system pool and is freed by itself, and
    // the info panel, set up after the tag was pushed, is released before the tag is popped.
    gLabInputEnabled = 1;
    if (gExchangeBoxView != nullptr) Pool_FreeSystem(gExchangeBoxView);
    gExchangeBoxView = nullptr;
    MonInfo_Free();
    Heap_PopTag(kTag);
}

} // extern "C"
