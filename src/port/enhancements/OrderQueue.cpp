// The battle order queue: an order picked early on a panel beside the player's part of the battle
// screen, and fed into the game's own command menu through its own pick handlers once it opens, so
// that every rule of the menu still applies.
//
// Index: the entry | the battle's state | the log and drops | the legality tests | the input |
// the panel | the per-frame work | feeding the menu | the panel hooks

#include "port/enhancements/OrderQueue.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleHud.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleState.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "port/Resolution.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/runtime/GameRecords.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static_assert(sizeof(QueueEntry) == 18, "the queue entry");

namespace {

using namespace Game::Battle;

// ---- The entry -----------------------------------------------------------------------------------

enum : std::uint8_t { kClosed = 0, kOpen = 1, kFight = 2, kSwitch = 3, kMoveQueued = 4, kMemberQueued = 5 };
constexpr std::uint8_t kNoMember = 255;


constexpr std::uint16_t kMoveButtons[4] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_DOWN, PAD_BUTTON_C_LEFT};
constexpr std::int32_t kMoveGlyphs[4] = {5, 4, 2, 3};
constexpr std::uint16_t kSmallSideButtons[3] = {PAD_BUTTON_C_LEFT, PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT};
constexpr std::int32_t kSmallSideGlyphs[3] = {3, 5, 4};
constexpr std::uint16_t kLargeSideButtons[6] = {PAD_BUTTON_B, PAD_BUTTON_C_LEFT, PAD_BUTTON_C_UP, PAD_BUTTON_A, PAD_BUTTON_C_DOWN, PAD_BUTTON_C_RIGHT};
constexpr std::int32_t kLargeSideGlyphs[6] = {1, 3, 5, 0, 2, 4};

constexpr int kCuePick = 2;
constexpr int kCueBack = 3;

constexpr std::uint8_t kQueueTag = 81;
constexpr int kMaxElements = 6;

struct Queue {
    QueueEntry entries[2];
    std::uint8_t previousPhase;
    std::uint8_t armed;
    ScreenElement elements[kMaxElements];
    std::uint8_t alpha[kMaxElements];
    // The queue's tag and its switch, beside each element: the battle's element record has no room.
    std::uint8_t tag[kMaxElements];
    std::uint8_t tagOn[kMaxElements];
    std::int32_t count;
};

Queue sQueue{};

// ---- The battle's state --------------------------------------------------------------------------

bool ActiveFor(int side) {
    if (Enh_GetOrderQueue() == 0 || gBattle.setup == nullptr || gBattle.sides[0] == nullptr ||
        gBattle.sides[1] == nullptr || gBattle.battlers[side] == nullptr) {
        return false;
    }
    if (gBattle.demonstration != 0 || gBattle.setup->recordMode == BATTLE_RECORD_REPLAY) {
        return false;
    }
    const BattleSide& own = *gBattle.sides[side];
    const BattleSide& other = *gBattle.sides[1 - side];
    return own.computer == 0 && other.computer != 0 && own.controlMode == 1;
}

const BattleSide& SideOf(int side) {
    return *gBattle.sides[side];
}

const Battler& BattlerOf(int side) {
    return *gBattle.battlers[side];
}

std::uint8_t MenuPhase(int side) {
    return gBattle.input[side].menuState;
}

std::uint8_t CommandState(int side) {
    return gBattle.input[side].requestedMenu;
}

const PadState* PadOf(int side) {
    return gBattle.input[side].pads[0];
}

std::uint16_t Pressed(int side) {
    const PadState* pad = PadOf(side);
    return pad != nullptr ? pad->pressed : 0;
}

bool Waiting(int side) {
    return CommandState(side) == BATTLE_MENU_NO_COMMAND && CommandState(1 - side) == BATTLE_MENU_PARTY;
}

// ---- The log and drops ---------------------------------------------------------------------------

bool sLogRead = false;
bool sLogOn = false;

bool LogOn() {
    if (!sLogRead) {
        sLogOn = std::getenv("PORT_ORDER_QUEUE_LOG") != nullptr;
        sLogRead = true;
    }
    return sLogOn;
}

void Log(int side, const char* message) {
    if (!LogOn()) {
        return;
    }
    const QueueEntry& e = sQueue.entries[side];
    std::fprintf(stderr, "[order-queue] VI tick %llu side %d: %s (state %d slot %d, battle phase %d, menu phase %d)\n",
                 static_cast<unsigned long long>(Port_GetRetraceCount()), side, message, e.state, e.slot,
                 gBattle.phase, MenuPhase(side));
}

// ---- The legality tests --------------------------------------------------------------------------

const MonRecord* Member(int side, int member) {
    return member >= 0 && member < BATTLE_ROSTER_MEMBERS ? &SideOf(side).roster[member] : nullptr;
}

bool InPlayHasHp(int side) {
    const MonRecord* mon = Member(side, SideOf(side).inPlay);
    return mon != nullptr && mon->hp > 0;
}

// A move slot the menu would take: a move there and, unless no move is usable, PP left and not the
// disabled move.
bool MoveChoosable(int side, int slot) {
    if (slot < 0 || slot > 3) {
        return false;
    }
    const Battler& b = BattlerOf(side);
    if (b.moves[slot] == 0) {
        return false;
    }
    if (BattleCmd_HasUsableMove(side) == 0) {
        return true;
    }
    return (b.pp[slot] & 0x3F) != 0 && b.moves[slot] != b.disabledMove;
}

bool MemberPickable(int side, int member) {
    const BattleSide& s = SideOf(side);
    const MonRecord* mon = Member(side, member);
    return member >= 0 && member < s.memberCount && member != s.inPlay && mon != nullptr && mon->hp > 0;
}

bool MemberChoosable(int side, int member) {
    return MemberPickable(side, member) && (BattlerOf(1 - side).flagsD & 0x80) == 0 &&
           BattlerOf(side).bindingTurns == 0 && BattleCmd_IsOwnMember(side, member) != 0;
}

// The test when the menu opens: the member in play still standing and the one noted at the pick.
bool LegalAtMenu(int side) {
    const QueueEntry& e = sQueue.entries[side];
    if (!InPlayHasHp(side) || (e.memberAtPick != kNoMember && e.memberAtPick != SideOf(side).inPlay)) {
        return false;
    }
    return e.state == kMoveQueued ? MoveChoosable(side, e.slot) : MemberChoosable(side, e.slot);
}

// ---- The input -----------------------------------------------------------------------------------

void TakeBack(int side) {
    QueueEntry& e = sQueue.entries[side];
    if (e.entering != 0 && (Pressed(side) & PAD_BUTTON_Z) != 0) {
        QueueEntry_Toggle(&e);
        e.memberAtPick = kNoMember;
        Sound_PlayCue(kCueBack);
        Log(side, "Z: taken back");
    }
}

void ReadInput(int side) {
    QueueEntry& e = sQueue.entries[side];
    const std::uint16_t pressed = Pressed(side);
    const BattleSide& s = SideOf(side);
    bool taken = false;
    bool back = false;
    if ((pressed & PAD_BUTTON_Z) != 0) {
        const bool wasOpen = e.state != kClosed;
        QueueEntry_Toggle(&e);
        if (e.state == kClosed) {
            e.memberAtPick = kNoMember;
        }
        taken = true;
        back = wasOpen;
    } else if (e.state == kSwitch) {
        const bool large = s.memberCount > 3;
        const int members = large ? 6 : 3;
        for (int m = 0; m < members && !taken; ++m) {
            const std::uint16_t button = large ? kLargeSideButtons[m] : kSmallSideButtons[m];
            if ((pressed & button) != 0 && MemberPickable(side, m)) {
                taken = QueueEntry_Pick(&e, m) != 0;
            }
        }
    } else if (e.state == kFight) {
        for (int slot = 0; slot < 4 && !taken; ++slot) {
            if ((pressed & kMoveButtons[slot]) != 0 && MoveChoosable(side, slot)) {
                taken = QueueEntry_Pick(&e, slot) != 0;
            }
        }
    }
    bool handledAB = false;
    if (!taken && e.state != kFight && e.state != kSwitch) {
        if ((pressed & PAD_BUTTON_A) != 0) {
            handledAB = true;
            if (e.state == kOpen) {
                QueueEntry_OpenFight(&e);
                taken = true;
            }
        } else if ((pressed & PAD_BUTTON_B) != 0) {
            handledAB = true;
            if (e.state == kOpen) {
                QueueEntry_OpenSwitch(&e);
                taken = true;
            }
        }
    }
    if (!taken && !handledAB && (pressed & PAD_BUTTON_L) != 0 && e.state >= kFight) {
        QueueEntry_Back(&e);
        taken = true;
        back = true;
    }
    if (taken) {
        Sound_PlayCue(back ? kCueBack : kCuePick);
        Log(side, "menu");
    }
    if (QueueEntry_HasOrder(&e) != 0) {
        e.memberAtPick = s.inPlay;
        const bool legal = e.state == kMoveQueued ? MoveChoosable(side, e.slot) : MemberPickable(side, e.slot);
        if (!legal) {
            OrderQueue_Drop(side, "became illegal: dropped");
        }
    }
}

// ---- The panel -----------------------------------------------------------------------------------

ScreenElement* AddElement(int side, std::int32_t kind) {
    if (sQueue.count >= kMaxElements) {
        return nullptr;
    }
    const int index = sQueue.count++;
    ScreenElement& e = sQueue.elements[index];
    std::memset(&e, 0, sizeof e);
    e.type = static_cast<std::uint8_t>(kind);
    e.side = static_cast<std::uint8_t>(side);
    BattleHud_LayoutElement(&e, 0);
    BattleHud_ColourElement(&e, 0);
    sQueue.alpha[index] = 255;
    sQueue.tag[index] = 0;
    sQueue.tagOn[index] = 0;
    return &e;
}

// Without a wide margin the party list goes just below the side's own status panels.
void PlaceBelowPanels(int side, ScreenElement& list) {
    if (Port_WideMarginF() != 0.0f) {
        return;
    }
    bool found = false;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    for (const ScreenElement& e : gBattleElements) {
        if (e.side != side || e.type > kElementPortrait || (e.flags & ELEMENT_HIDDEN) != 0 || e.width <= 0) {
            continue;
        }
        bottom = found ? std::max<std::int32_t>(bottom, e.y + e.height) : e.y + e.height;
        left = found ? std::min<std::int32_t>(left, e.x) : e.x;
        right = found ? std::max<std::int32_t>(right, e.x + e.width) : e.x + e.width;
        found = true;
    }
    if (found) {
        list.y = static_cast<std::int16_t>(bottom + 4);
        list.x = static_cast<std::int16_t>(side == 0 ? left : right - list.width);
    }
}

void AddPanel(int side) {
    const QueueEntry& q = sQueue.entries[side];
    const int first = sQueue.count;
    switch (q.shownState) {
    case kOpen:
        AddElement(side, kElementMovesButton);
        AddElement(side, kElementPartyButton);
        break;
    case kFight:
        AddElement(side, kElementMoveInfo);
        break;
    case kSwitch:
        if (ScreenElement* list = AddElement(side, SideOf(side).memberCount > 3 ? kElementPartyLarge
                                                                                : kElementPartySmall)) {
            PlaceBelowPanels(side, *list);
        }
        break;
    case kMoveQueued:
    case kMemberQueued: {
        const ScreenElement* button = AddElement(side, kElementMovesButton);
        if (ScreenElement* order = AddElement(side, kElementMoveHighlight); order != nullptr && button != nullptr) {
            order->x = button->x;
            order->y = button->y;
            order->width = 104;
            order->height = 16;
            order->flags = ELEMENT_NO_CONTENTS;
            const auto index = static_cast<std::size_t>(order - sQueue.elements);
            sQueue.tag[index] = kQueueTag;
            sQueue.tagOn[index] = 1;
        }
        break;
    }
    default:
        break;
    }
    const float f = FadeStep_FirstStage(&q.fade);
    const float s = FadeStep_SecondStage(&q.fade);
    for (int i = first; i < sQueue.count; ++i) {
        ScreenElement& e = sQueue.elements[i];
        if (e.type < kElementMoveHighlight || e.type > kElementMemberHighlight) {
            const float both = (f + s) / 2.0f;
            sQueue.alpha[i] = static_cast<std::uint8_t>(both * 255.0f);
            e.colour[3] = static_cast<std::uint8_t>(static_cast<float>(e.colour[3]) * both);
            continue;
        }
        sQueue.alpha[i] = sQueue.tag[i] == kQueueTag ? 255 : static_cast<std::uint8_t>(s * 255.0f);
        if (s == 0.0f) {
            // The frame grows about its centre; the content waits for the second stage.
            const auto width = static_cast<std::int32_t>(static_cast<float>(e.width) * f);
            const auto height = static_cast<std::int32_t>(static_cast<float>(e.height) * f);
            e.x = static_cast<std::int16_t>(e.x + (e.width - width) / 2);
            e.y = static_cast<std::int16_t>(e.y + (e.height - height) / 2);
            e.width = static_cast<std::int16_t>(width);
            e.height = static_cast<std::int16_t>(height);
            e.flags |= ELEMENT_NO_CONTENTS;
            sQueue.tagOn[i] = 0;
        }
    }
}

int IndexOf(const ScreenElement* element) {
    if (element < sQueue.elements || element >= sQueue.elements + sQueue.count) {
        return -1;
    }
    return static_cast<int>(element - sQueue.elements);
}

// The tagged order element with its switch on, or -1.
int TaggedIndex(const ScreenElement* element) {
    const int index = IndexOf(element);
    return index >= 0 && element->type == kElementMoveHighlight && sQueue.tag[index] == kQueueTag &&
                   sQueue.tagOn[index] != 0
               ? index
               : -1;
}

} // namespace

extern "C" {

// ---- The entry -----------------------------------------------------------------------------------

void QueueEntry_Clear(QueueEntry* entry) {
    entry->state = kClosed;
    entry->slot = -1;
    entry->entering = 0;
    entry->count = 0;
}

void QueueEntry_Toggle(QueueEntry* entry) {
    if (entry->entering != 0) {
        entry->entering = 0;
        entry->count = 0;
        entry->state = kClosed;
    } else {
        entry->state = entry->state == kClosed ? kOpen : kClosed;
    }
    entry->slot = -1;
}

void QueueEntry_OpenFight(QueueEntry* entry) {
    if (entry->state == kOpen && entry->entering == 0) {
        entry->state = kFight;
        entry->slot = -1;
    }
}

void QueueEntry_OpenSwitch(QueueEntry* entry) {
    if (entry->state == kOpen && entry->entering == 0) {
        entry->state = kSwitch;
        entry->slot = -1;
    }
}

void QueueEntry_Back(QueueEntry* entry) {
    if (entry->entering != 0) {
        return;
    }
    switch (entry->state) {
    case kFight:
    case kSwitch:
        entry->state = kOpen;
        break;
    case kMoveQueued:
        entry->state = kFight;
        break;
    case kMemberQueued:
        entry->state = kSwitch;
        break;
    default:
        return;
    }
    entry->slot = -1;
}

int32_t QueueEntry_Pick(QueueEntry* entry, int32_t slot) {
    if (slot > 127 || entry->entering != 0 || (entry->state != kFight && entry->state != kSwitch)) {
        return 0;
    }
    entry->state = entry->state == kFight ? kMoveQueued : kMemberQueued;
    entry->slot = static_cast<std::int8_t>(slot);
    return 1;
}

void QueueEntry_BeginEntering(QueueEntry* entry) {
    if (entry->entering != 0) {
        return;
    }
    if (entry->state == kMoveQueued || entry->state == kMemberQueued) {
        entry->entering = 1;
    } else {
        entry->state = kClosed;
        entry->slot = -1;
    }
    entry->count = 0;
}

int32_t QueueEntry_TickEntering(QueueEntry* entry) {
    if (entry->entering == 0) {
        return 0;
    }
    ++entry->count;
    if (entry->count == entry->openAt) {
        return entry->state == kMoveQueued ? 1 : 2;
    }
    if (entry->count == entry->pickAt) {
        entry->entering = 0;
        entry->state = kClosed;
        return 3;
    }
    return 0;
}

int32_t QueueEntry_HasOrder(const QueueEntry* entry) {
    return entry->state == kMoveQueued || entry->state == kMemberQueued ? 1 : 0;
}

int32_t QueueEntry_IsShowing(const QueueEntry* entry) {
    return entry->state != kClosed && entry->entering == 0 ? 1 : 0;
}

// ---- The per-frame work --------------------------------------------------------------------------

void OrderQueue_Reset(void) {
    for (QueueEntry& e : sQueue.entries) {
        QueueEntry_Clear(&e);
        e.openAt = 3;
        e.pickAt = 10;
        FadeStep_Init(&e.fade, 6, 4);
        e.shownState = kClosed;
        e.shownSlot = -1;
        e.memberAtPick = kNoMember;
        e.stateAtEntry = kClosed;
    }
    sQueue.previousPhase = gBattle.phase;
    sQueue.armed = 0;
    sQueue.count = 0;
}

void OrderQueue_Drop(int32_t side, const char* reason) {
    QueueEntry& e = sQueue.entries[side & 1];
    if (e.state != kClosed || e.entering != 0) {
        Log(side, reason);
    }
    QueueEntry_Clear(&e);
    e.memberAtPick = kNoMember;
}

void OrderQueue_Update(void) {
    sQueue.count = 0;
    const std::uint8_t phase = gBattle.phase;
    for (int side = 0; side < 2; ++side) {
        if (!ActiveFor(side)) {
            continue;
        }
        QueueEntry& e = sQueue.entries[side];
        if (phase == BATTLE_PHASE_COMMAND && sQueue.previousPhase != BATTLE_PHASE_COMMAND) {
            sQueue.armed = 1;
            if (!Waiting(side)) {
                FadeStep_Clear(&e.fade);
                if (CommandState(side) == BATTLE_MENU_TOP) {
                    if (QueueEntry_HasOrder(&e) == 0) {
                        if (e.state != kClosed) {
                            Log(side, "not queued at the command menu: dropped");
                        }
                        QueueEntry_BeginEntering(&e);
                        e.memberAtPick = kNoMember;
                    } else if (LegalAtMenu(side)) {
                        e.stateAtEntry = e.state;
                        QueueEntry_BeginEntering(&e);
                        Log(side, "entering");
                    } else {
                        OrderQueue_Drop(side, "illegal at the command menu: dropped");
                    }
                } else if (CommandState(side) == BATTLE_MENU_PARTY) {
                    OrderQueue_Drop(side, "fainted: dropped");
                } else {
                    OrderQueue_Drop(side, "no command menu this turn: dropped");
                }
            }
        }
        TakeBack(side);
        if (e.entering != 0 && phase != BATTLE_PHASE_COMMAND) {
            OrderQueue_Drop(side, "the command menu went before the order was entered: dropped");
        }
        const bool inputAllowed =
            sQueue.armed != 0 && (phase == BATTLE_PHASE_PLAY || phase == BATTLE_PHASE_COMMIT ||
                                  (phase == BATTLE_PHASE_COMMAND && Waiting(side)));
        if (inputAllowed && PadOf(side) != nullptr && e.entering == 0) {
            ReadInput(side);
        }
        if (inputAllowed && QueueEntry_IsShowing(&e) != 0) {
            e.shownState = e.state;
            e.shownSlot = e.slot;
            FadeStep_SetDirection(&e.fade, 1);
        } else {
            FadeStep_SetDirection(&e.fade, 0);
        }
        FadeStep_Advance(&e.fade);
        if (FadeStep_IsVisible(&e.fade)) {
            AddPanel(side);
        }
    }
    sQueue.previousPhase = phase;
}

// ---- Feeding the menu ----------------------------------------------------------------------------

void OrderQueue_FeedMenu(int32_t side) {
    if (side < 0 || side > 1) {
        return;
    }
    QueueEntry& e = sQueue.entries[side];
    if (e.entering == 0 || !ActiveFor(side)) {
        return;
    }
    TakeBack(side);
    if (e.entering == 0) {
        return;
    }
    const std::int32_t r = QueueEntry_TickEntering(&e);
    const std::int32_t m = MenuPhase(side);
    if (r == 1 || r == 2) {
        const std::int32_t low = r == 1 ? BATTLE_MENU_MOVES : BATTLE_MENU_PARTY;
        if (m == BATTLE_MENU_TOP) {
            BattleCmd_OpenMenu(side, low);
        } else if (m < low || m > low + 2) {
            OrderQueue_Drop(side, "the player opened another menu: dropped");
        }
    } else if (r == 3) {
        e.memberAtPick = kNoMember;
        if (m > 10) {
            return;
        }
        if (e.stateAtEntry == kMoveQueued && m >= BATTLE_MENU_MOVES && m <= BATTLE_MENU_MOVE_HIGHLIGHT &&
            MoveChoosable(side, e.slot)) {
            BattleCmd_ChooseMove(side, e.slot);
            Log(side, "picked the move");
        } else if (e.stateAtEntry == kMemberQueued && m >= BATTLE_MENU_PARTY && m <= BATTLE_MENU_MEMBER_HIGHLIGHT &&
                   MemberChoosable(side, e.slot)) {
            BattleCmd_ChooseMember(side, e.slot);
            Log(side, "picked the party member");
        } else {
            Log(side, "the menu could not take it: dropped");
        }
    }
}

// ---- The panel hooks -----------------------------------------------------------------------------

ScreenElement* OrderQueue_GetElements(int32_t* count) {
    if (count != nullptr) {
        *count = sQueue.count;
    }
    return sQueue.count > 0 ? sQueue.elements : nullptr;
}

uint8_t OrderQueue_GetElementAlpha(const ScreenElement* element) {
    const int index = IndexOf(element);
    return index >= 0 ? sQueue.alpha[index] : 255;
}

void OrderQueue_DrawGlyph(const ScreenElement* element) {
    if (TaggedIndex(element) < 0) {
        return;
    }
    const int side = element->side & 1;
    const QueueEntry& q = sQueue.entries[side];
    const int slot = std::max<int>(q.shownSlot, 0);
    std::int32_t glyph = 0;
    const std::uint8_t* colour = gBattleElementData.typeColours[kElementMoveInfo];
    if (q.shownState == kMoveQueued) {
        glyph = kMoveGlyphs[slot % 4];
    } else if (SideOf(side).memberCount > 3) {
        glyph = kLargeSideGlyphs[slot % 6];
        // The B and A buttons keep their own colours.
        if (slot % 6 == 0) {
            colour = gBattleElementData.typeColours[kElementPartyButton];
        } else if (slot % 6 == 3) {
            colour = gBattleElementData.typeColours[kElementMovesButton];
        }
    } else {
        glyph = kSmallSideGlyphs[slot % 3];
    }
    BattleHud_SetPrimColour(colour[0], colour[1], colour[2], 255);
    BattleHud_DrawImage(element->x + 3, element->y + 1, 30, glyph);
    BattleHud_SetPrimColour(255, 255, 255, 255);
}

void OrderQueue_DrawName(const ScreenElement* element) {
    if (TaggedIndex(element) < 0) {
        return;
    }
    const int side = element->side & 1;
    const QueueEntry& q = sQueue.entries[side];
    const int slot = std::max<int>(q.shownSlot, 0);
    char name[16] = {};
    if (q.shownState == kMoveQueued) {
        const char* move = Move_GetName(BattlerOf(side).moves[slot % 4]);
        if (move == nullptr) {
            return;
        }
        std::snprintf(name, sizeof name, "%s", move);
    } else {
        std::memcpy(name, SideOf(side).roster[slot % 12].nickname, sizeof SideOf(side).roster[0].nickname);
    }
    Text_DrawString(Text_GetState(), element->x + 22, element->y + 2, name, 1);
}

int32_t OrderQueue_GetMemberHp(const ScreenElement* element, int32_t member, int32_t value) {
    if (IndexOf(element) < 0 || gBattle.sides[element->side & 1] == nullptr ||
        member != SideOf(element->side & 1).inPlay) {
        return value;
    }
    const float hp = gBattle.shown[element->side & 1].hp;
    if (hp > 1.0f) {
        return static_cast<std::int32_t>(std::floor(hp));
    }
    return hp > 0.0f ? 1 : 0;
}

int32_t OrderQueue_GetMemberStatus(const ScreenElement* element, int32_t member, int32_t value) {
    if (IndexOf(element) < 0 || gBattle.sides[element->side & 1] == nullptr ||
        member != SideOf(element->side & 1).inPlay) {
        return value;
    }
    return gBattle.shown[element->side & 1].status & 0xFF;
}

} // extern "C"

namespace Port::Enhancements {

QueueEntry& OrderQueueEntryForTests(int side) {
    return sQueue.entries[side & 1];
}

void ReadOrderQueueLogSwitchForTests() {
    sLogRead = false;
}

} // namespace Port::Enhancements
