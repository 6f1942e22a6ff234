// The battle's event queue: the rules' builders of the ring's events, the clearing at battle
// start, and the loop's pump and flush.
//
// Index: 1. helpers / 2. builders / 3. accessors / 4. clearing, pump and flush

#include "game/fragments/battle/BattleEvents.h"

#include "BattleInternal.h"

#include "game/audio/Commentary.h"
#include "game/core/Application.h"
#include "game/core/Handles.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleMessages.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace Game::Battle;
using Game::Ask;
using Game::Tell;

namespace {

// ---- 1. helpers ----

constexpr std::int32_t kMaxLines = 3;
// The shown record's colour slot.
constexpr std::int32_t kShownSlot = -1;
// Frames a change of hit points takes per whole bar: 90 for the normal kinds, 20 for the fast one.
constexpr std::int32_t kBarFrames = 90;
constexpr std::int32_t kFastBarFrames = 20;

BattleEventQueue& Queue() {
    return gBattle.events;
}

// The setters that take a side test this before they use it as an index, so a side such as -1
// leaves the event as it was.
bool ValidSide(std::int32_t side) {
    return side == 0 || side == 1;
}

// The ring index of an event, -1 for the shown record.
std::int32_t SlotOf(const BattleEvent* event) {
    // The pointer is tested against the bounds of the ring before the subtraction, since the shown
    // record lies outside it: the event at ring + 3 gives 3, the shown record -1.
    const BattleEvent* ring = Queue().ring;
    return event >= ring && event < ring + BATTLE_EVENT_RING ? static_cast<std::int32_t>(event - ring) : kShownSlot;
}

// The flags are worked out afresh from the battler's present state, so they describe the moment
// the snapshot is taken, not the moment the event is shown.
std::uint16_t DisplayFlags(std::int32_t side) {
    const Battler& b = *gBattle.battlers[side];
    std::uint16_t flags = 0;
    if ((b.flagsC & 0x10) != 0) {
        flags |= BATTLE_SHOW_PLACEHOLDER;
    }
    if ((b.flagsB & 0x40) != 0) {
        flags |= BATTLE_SHOW_AIRBORNE;
    }
    if ((b.flagsB & 0x20) != 0) {
        flags |= BATTLE_SHOW_UNDERGROUND;
    }
    if (b.evasionRaise != 0) {
        flags |= BATTLE_SHOW_EVASION;
    }
    const std::uint8_t weather = gBattle.setup->weather;
    // Weather 1, 2 and 3 take three neighbouring bits, so weather 3 sets BATTLE_SHOW_WEATHER << 2.
    // Any other value sets none, which also keeps the shift from going negative at 0.
    if (weather >= 1 && weather <= 3) {
        flags |= static_cast<std::uint16_t>(BATTLE_SHOW_WEATHER << (weather - 1));
    }
    return flags;
}

// The side's hit points as the event shows them: before the change the event itself still plays.
std::uint16_t HpToShow(const BattleEvent& event, std::int32_t side) {
    // The record already holds the result, so the change is taken back out: with 70 points left
    // and an amount of -30 the event opens at 100. This works for a change set before Begin; one
    // set later does not alter the snapshot. The test needs the three hit-point kinds to be
    // neighbours in the enum.
    std::int32_t hp = gBattle.active[side]->hp;
    const BattleChange& change = event.changes[side];
    if (change.type >= BATTLE_CHANGE_HP && change.type <= BATTLE_CHANGE_HP_FAST) {
        hp -= static_cast<std::int32_t>(change.amount);
    }
    // The clamp comes before the narrowing, so a result below zero shows as 0 instead of wrapping
    // to a large number.
    return static_cast<std::uint16_t>(std::clamp(hp, 0, 0xFFFF));
}

// Species, dvWord and hue come from the battler, which may differ from the record after a change
// of form, while hit points and status come from the active record. The display flags are assigned
// whole, so bits added to the event before this are lost.
void TakeSnapshot(BattleEvent& event, std::int32_t side) {
    const Battler& b = *gBattle.battlers[side];
    BattleSnapshot& snap = event.snapshots[side];
    snap.displaySpecies = b.displaySpecies;
    snap.hp = HpToShow(event, side);
    snap.status = gBattle.active[side]->status;
    snap.displayFlags = DisplayFlags(side);
    snap.dvWord = b.dvWord;
    snap.hue = b.hue;
}

void Remember(const BattleEvent& event) {
    for (std::int32_t s = 0; s < 2; ++s) {
        Tell(&GameApplication::Hue_RememberBattleSlot, SlotOf(&event), s,
             static_cast<const MonRecord*>(gBattle.active[s]));
    }
}

// The time is in proportion to the share of the bar that moves: 30 points of 120 at 90 frames a
// bar give 2700 / 120 = 22 frames. A change too small for one frame still gets one, an amount of 0
// gets none, and a maximum of 0 is divided as 1. The sign of the amount does not matter.
std::uint16_t ChangeFrames(std::int32_t amount, std::int32_t perBar, std::int32_t maxHp) {
    if (amount == 0) {
        return 0;
    }
    const std::int64_t frames = std::int64_t{std::abs(amount)} * perBar / std::max(maxHp, 1);
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(frames, 1, 0xFFFF));
}

// The roster member of a side, null outside the roster.
const MonRecord* Member(std::int32_t side, std::int32_t member) {
    return member >= 0 && member < BATTLE_ROSTER_MEMBERS ? &gBattle.sides[side]->roster[member] : nullptr;
}

} // namespace

extern "C" {

// ---- 2. builders ----

void BattleEvent_Begin(int32_t subject, int32_t kind) {
    // The pairs of builders work alike: the short form writes to the slot at writeIndex, the event
    // still being built, and the In form to an event the caller names, such as a marked one.
    BattleEvent_BeginIn(BattleEvent_Current(), subject, kind);
}

// Fills the event in place without moving the queue on; BattleEvent_Next does that. Both sides are
// captured here, so the rules call it once the state they want shown is reached and before they
// adjust the snapshots.
void BattleEvent_BeginIn(BattleEvent* event, int32_t subject, int32_t kind) {
    if (event == nullptr) {
        return;
    }
    event->side = static_cast<std::uint8_t>(subject);
    event->isNew = 1;
    event->kind = static_cast<std::uint16_t>(kind);
    TakeSnapshot(*event, 0);
    TakeSnapshot(*event, 1);
    Remember(*event);
}

void BattleEvent_Next(void) {
    BattleEventQueue& q = Queue();
    // A full ring would put the new event over the oldest one not shown yet: the rules wait until
    // the loop has shown them all.
    if (gBattle.rulesRunning != 0 && NextIndex(q.writeIndex) == q.readIndex) {
        Battle_WaitForShown();
    }
    // The finished event stays behind in its slot and the next one becomes current. The new slot
    // still holds an event from an earlier turn of the ring, so it is zeroed, which also resets
    // the message and line counts that BattleEvent_AddMessageIn appends by. The colour slot and
    // the tag kept under the same index are renewed with it.
    q.writeIndex = NextIndex(q.writeIndex);
    std::memset(&q.ring[q.writeIndex], 0, sizeof(BattleEvent));
    Tell(&GameApplication::Hue_ClearBattleSlot, std::int32_t{q.writeIndex});
    Tell(&GameApplication::Enh_TagEvent, std::int32_t{q.writeIndex}, 0, 0);
}

void BattleEvent_SetMove(int32_t move) {
    BattleEvent_SetMoveIn(BattleEvent_Current(), move);
}

void BattleEvent_SetMoveIn(BattleEvent* event, int32_t move) {
    if (event != nullptr) {
        event->move = static_cast<std::uint8_t>(move);
    }
}

void BattleEvent_AddFlags(uint8_t bits) {
    BattleEvent_AddFlagsIn(BattleEvent_Current(), bits);
}

void BattleEvent_AddFlagsIn(BattleEvent* event, uint8_t bits) {
    if (event != nullptr) {
        event->pictureFlags |= bits;
    }
}

void BattleEvent_SetPictureKind(int32_t kind) {
    BattleEvent_SetPictureKindIn(BattleEvent_Current(), kind);
}

// The kind sits in the low three bits of the byte that BattleEvent_AddFlagsIn adds to, and the
// upper five are kept: flags 0x2A with kind 5 become 0x2D. Bits below 8 given to AddFlags would
// therefore change the kind.
void BattleEvent_SetPictureKindIn(BattleEvent* event, int32_t kind) {
    if (event != nullptr) {
        event->pictureFlags = static_cast<std::uint8_t>((event->pictureFlags & ~7u) | (kind & 7));
    }
}

void BattleEvent_SetPair(int32_t a, int32_t b) {
    BattleEvent_SetPairIn(BattleEvent_Current(), a, b);
}

void BattleEvent_SetPairIn(BattleEvent* event, int32_t a, int32_t b) {
    if (event != nullptr) {
        event->pictureA = static_cast<std::uint8_t>(a);
        event->pictureB = static_cast<std::uint8_t>(b);
    }
}

void BattleEvent_SetSideFlags(int32_t side, uint16_t bits) {
    BattleEvent_SetSideFlagsIn(BattleEvent_Current(), side, bits);
}

// Call this after Begin, whose snapshot overwrites the whole field.
void BattleEvent_SetSideFlagsIn(BattleEvent* event, int32_t side, uint16_t bits) {
    if (event != nullptr && ValidSide(side)) {
        event->snapshots[side].displayFlags |= bits;
    }
}

void BattleEvent_ClearSideFlags(int32_t side, uint16_t bits) {
    BattleEvent_ClearSideFlagsIn(BattleEvent_Current(), side, bits);
}

void BattleEvent_ClearSideFlagsIn(BattleEvent* event, int32_t side, uint16_t bits) {
    if (event != nullptr && ValidSide(side)) {
        event->snapshots[side].displayFlags &= static_cast<std::uint16_t>(~bits);
    }
}

void BattleEvent_ShowMember(int32_t side, int32_t member) {
    BattleEvent_ShowMemberIn(BattleEvent_Current(), side, member);
}

// Replaces the side's snapshot with a roster member's, for an event about a creature other than
// the one in play. Hit points come straight from the record, without taking a pending change back
// out, and the display flags stay as they were.
void BattleEvent_ShowMemberIn(BattleEvent* event, int32_t side, int32_t member) {
    // The side is checked first because Member uses it as an index.
    const MonRecord* mon = ValidSide(side) ? Member(side, member) : nullptr;
    if (event == nullptr || mon == nullptr) {
        return;
    }
    BattleSnapshot& snap = event->snapshots[side];
    if (member == gBattle.sides[side]->inPlay) {
        // The member in play may have changed form in battle: its battler knows.
        const Battler& b = *gBattle.battlers[side];
        snap.displaySpecies = b.displaySpecies;
        snap.dvWord = b.dvWord;
        snap.hue = b.hue;
    } else {
        snap.displaySpecies = static_cast<std::uint16_t>(Mon_GetIconSpecies(mon));
        snap.dvWord = mon->dvWord;
        snap.hue = static_cast<std::uint32_t>(Species_ComputeHue(mon));
    }
    snap.hp = mon->hp;
    snap.status = mon->status;
}

void BattleEvent_ShowInPlay(int32_t side) {
    BattleEvent_ShowInPlayIn(BattleEvent_Current(), side);
}

// Renews just the looks, for a battler whose species or colours changed after Begin; hit points,
// status and flags keep their captured values.
void BattleEvent_ShowInPlayIn(BattleEvent* event, int32_t side) {
    if (event == nullptr || !ValidSide(side)) {
        return;
    }
    const Battler& b = *gBattle.battlers[side];
    BattleSnapshot& snap = event->snapshots[side];
    snap.displaySpecies = b.displaySpecies;
    snap.dvWord = b.dvWord;
    snap.hue = b.hue;
}

void BattleEvent_AddMessage(int32_t id) {
    BattleEvent_AddMessageIn(BattleEvent_Current(), id);
}

// Appends one message if both a text slot and enough lines are left; otherwise the event stays as
// it was and the caller is not told.
void BattleEvent_AddMessageIn(BattleEvent* event, int32_t id) {
    if (event == nullptr || event->messageCount >= BATTLE_EVENT_MESSAGES) {
        return;
    }
    char* text = event->messages[event->messageCount];
    std::memset(text, 0, BATTLE_EVENT_TEXT_BYTES);
    Message_Expand(text, BATTLE_EVENT_TEXT_BYTES, BATTLE_MESSAGE_GROUP, id);
    const std::int32_t lines = Text_CountLines(text);
    // The lines can be counted once the text is expanded, so the slot is filled first and wiped
    // again if it does not fit. With two lines taken, a text of two is dropped, but a later text
    // of one line can still go in.
    if (event->lineCount + lines > kMaxLines) {
        std::memset(text, 0, BATTLE_EVENT_TEXT_BYTES);
        return;
    }
    event->messageIds[event->messageCount] = static_cast<std::uint16_t>(id);
    ++event->messageCount;
    event->lineCount = static_cast<std::uint8_t>(event->lineCount + lines);
    // The time follows the total of lines, not the last message: one line gives 40, three give 60.
    event->messageDisplayCount = static_cast<std::uint16_t>(10 * event->lineCount + 30);
}

void BattleEvent_SetMessageSide(int32_t side, int32_t delay) {
    BattleEvent_SetMessageSideIn(BattleEvent_Current(), side, delay);
}

void BattleEvent_SetMessageSideIn(BattleEvent* event, int32_t side, int32_t delay) {
    if (event == nullptr || !ValidSide(side)) {
        return;
    }
    const BattleInput& input = gBattle.input[side];
    event->messageSide = static_cast<std::uint8_t>(side);
    // The colour follows the port of the controller in charge of the side, the second one when
    // secondController is set.
    event->messageColour = input.ports[input.secondController != 0 ? 1 : 0];
    event->messageDelay = static_cast<std::int16_t>(delay);
}

void BattleEvent_SetLine(int32_t side, int32_t delay, int32_t count, int32_t message) {
    BattleEvent_SetLineIn(BattleEvent_Current(), side, delay, count, message);
}

// Sets the one trainer line an event can hold; a second call replaces the first. The text comes
// from the message group of the side's trainer class, so the same message number gives different
// words for different classes.
void BattleEvent_SetLineIn(BattleEvent* event, int32_t side, int32_t delay, int32_t count, int32_t message) {
    if (event == nullptr || !ValidSide(side)) {
        return;
    }
    std::memset(event->lineText, 0, sizeof event->lineText);
    Message_Expand(event->lineText, BATTLE_EVENT_TEXT_BYTES, BATTLE_TRAINER_GROUP_BASE + gBattle.sides[side]->trainerClass,
                   message);
    // The scan answers 0 for a text without a face tag; the event keeps 255 for none.
    std::int32_t face = -1;
    std::int32_t variant = -1;
    if (std::strstr(event->lineText, "<FACE") != nullptr) {
        Text_ScanTags(&face, &variant, event->lineText);
    }
    event->face = static_cast<std::uint8_t>(face < 0 ? 255 : face);
    event->faceVariant = static_cast<std::uint8_t>(variant < 0 ? 255 : variant);
    event->lineSide = static_cast<std::uint8_t>(side);
    event->lineSideCopy = static_cast<std::uint8_t>(side);
    event->lineDelay = static_cast<std::int16_t>(delay);
    event->lineDisplayCount = static_cast<std::uint16_t>(count);
}

void BattleEvent_SetChange(int32_t side, int32_t delay, int32_t amount, int32_t type) {
    BattleEvent_SetChangeIn(BattleEvent_Current(), side, delay, amount, type);
}

// The meaning of amount depends on the type: signed hit points for the bar kinds, a roster index
// for a send-out. A side holds one change per event, and a later call replaces it.
void BattleEvent_SetChangeIn(BattleEvent* event, int32_t side, int32_t delay, int32_t amount, int32_t type) {
    if (event == nullptr || !ValidSide(side)) {
        return;
    }
    BattleChange& change = event->changes[side];
    change.delay = static_cast<std::int16_t>(delay);
    change.amount = static_cast<float>(amount);
    change.type = static_cast<std::uint8_t>(type);
    const std::int32_t maxHp = gBattle.active[side]->maxHp;
    switch (type) {
    case BATTLE_CHANGE_HP:
    case BATTLE_CHANGE_HP_SHAKE:
        change.framesLeft = ChangeFrames(amount, kBarFrames, maxHp);
        break;
    case BATTLE_CHANGE_HP_FAST:
        change.framesLeft = ChangeFrames(amount, kFastBarFrames, maxHp);
        break;
    case BATTLE_CHANGE_SEND_OUT: {
        change.framesLeft = 1;
        // The member's values are copied now, so what the rules do to the record before the event
        // is shown does not alter them. An index outside the roster leaves these fields untouched,
        // though the change still gets its one frame.
        if (const MonRecord* mon = Member(side, amount)) {
            change.hp = mon->hp;
            change.maxHp = mon->maxHp;
            change.status = mon->status;
            change.dvWord = mon->dvWord;
            change.nameHandle = Handle_Register(const_cast<std::uint8_t*>(mon->nickname));
            change.species = mon->species;
            change.level = mon->level;
        }
        break;
    }
    case BATTLE_CHANGE_SLIDE_OUT:
    case BATTLE_CHANGE_FLASH:
        change.framesLeft = 1;
        break;
    // Other kinds keep their delay, amount and type but get no frames.
    default:
        change.framesLeft = 0;
        break;
    }
}

void BattleEvent_SetStatus(int32_t side, int32_t delay, int32_t status) {
    BattleEvent_SetStatusIn(BattleEvent_Current(), side, delay, status);
}

void BattleEvent_SetStatusIn(BattleEvent* event, int32_t side, int32_t delay, int32_t status) {
    if (event == nullptr || !ValidSide(side)) {
        return;
    }
    event->statuses[side].delay = static_cast<std::int16_t>(delay);
    // The separate mark tells a change to status 0 from no change at all.
    event->statuses[side].pending = 1;
    event->statuses[side].status = static_cast<std::uint16_t>(status);
}

// Keeps a pointer to the slot, not a copy, so that the In builders can add to the event after the
// rules have moved on. It holds good until the ring comes round and Next clears the slot for
// another event.
void BattleEvent_Mark(int32_t n) {
    if (n >= 0 && n < BATTLE_EVENT_MARKS) {
        Queue().marks[n] = BattleEvent_Current();
    }
}

// ---- 3. accessors ----

BattleEvent* BattleEvent_Current(void) {
    return &Queue().ring[Queue().writeIndex];
}

BattleEvent* BattleEvent_Previous(void) {
    // The ring size is added before the subtraction so that slot 0 leads to the last slot instead
    // of -1.
    return &Queue().ring[(Queue().writeIndex + BATTLE_EVENT_RING - 1) % BATTLE_EVENT_RING];
}

// A number out of range gives null, which the In builders ignore.
BattleEvent* BattleEvent_Marked(int32_t n) {
    return n >= 0 && n < BATTLE_EVENT_MARKS ? Queue().marks[n] : nullptr;
}

BattleEvent* BattleEvent_Shown(void) {
    // This is the ring slot at readIndex, not the copy in shown. The pump moves readIndex on after
    // copying, so between pumps it is the next slot to be read.
    return &Queue().ring[Queue().readIndex];
}

uint16_t BattleEvent_GetKind(void) {
    return BattleEvent_Current()->kind;
}

// ---- 4. clearing, pump and flush ----

void Battle_ClearEvents(void) {
    // The clearing covers a set number of bytes and must come before the shown record is filled.
    // Both battlers must already be in place, as their looks are read below.
    std::memset(&Queue(), 0, BATTLE_EVENT_QUEUE_CLEARED_BYTES);
    for (std::int32_t i = 0; i < BATTLE_EVENT_RING; ++i) {
        Tell(&GameApplication::Hue_ClearBattleSlot, i);
    }
    BattleEvent& shown = Queue().shown;
    for (std::int32_t s = 0; s < 2; ++s) {
        const Battler& b = *gBattle.battlers[s];
        shown.snapshots[s].displaySpecies = b.displaySpecies;
        // A start value of 1, not the battler's real hit points.
        shown.snapshots[s].hp = 1;
        shown.snapshots[s].dvWord = b.dvWord;
        shown.snapshots[s].hue = b.hue;
    }
    Remember(shown);
}

// Shows at most one event a call. With nothing queued during play it wakes the rules to build
// more; in the finish phase it holds the exit back until the announcer has stopped.
void Battle_PumpEvents(void) {
    BattleEventQueue& q = Queue();
    if (QueueEmpty()) {
        if (gBattle.phase == BATTLE_PHASE_PLAY) {
            Battle_WakeThread(BATTLE_MESSAGE_SHOWN);
        } else if (gBattle.phase == BATTLE_PHASE_FINISH && Announcer_IsBusy() == 0) {
            gBattle.hudVisible = 0;
            Battle_StartExit(20);
        }
        return;
    }
    const std::int32_t slot = q.readIndex;
    // The event is copied out so that its slot can be used again while the loop still plays the
    // copy. The application is told the slot number, under which it keeps its own data for the
    // event.
    q.shown = q.ring[slot];
    Tell(&GameApplication::Enh_LearnFromMessage, slot);
    Tell(&GameApplication::Hue_SelectBattleSlot, slot);
    Tell(&GameApplication::Cheats_OnEventShown, slot);
    // A kind counts only for an event that went through Begin, which sets isNew.
    if (q.shown.isNew != 0) {
        switch (q.shown.kind) {
        case 33:
        case 35:
        case 36:
        case 41:
        case 42:
        case 43:
        case 45:
        case 46:
        case 47:
            // After a faint or a send-out both sides greet again.
            gBattle.idleState = 0;
            break;
        default:
            break;
        }
    }
    // From here on Next may take the slot, so the copy and the calls that name it come first.
    q.readIndex = NextIndex(q.readIndex);
    gBattle.waitForLine = 0;
}

// Brings the display up to date without playing anything. The event on screen is settled first, as
// copying the next one over it would lose what it still had to change; the rest follow in queue
// order, since later changes build on earlier ones. Unlike the pump, it neither wakes the rules
// nor resets the greeting.
void Battle_FlushEvents(void) {
    BattleEventQueue& q = Queue();
    BattleShown_ApplyAtOnce(&q.shown);
    while (!QueueEmpty()) {
        const std::int32_t slot = q.readIndex;
        q.shown = q.ring[slot];
        Tell(&GameApplication::Hue_SelectBattleSlot, slot);
        q.readIndex = NextIndex(q.readIndex);
        BattleShown_ApplyAtOnce(&q.shown);
    }
}

} // extern "C"
