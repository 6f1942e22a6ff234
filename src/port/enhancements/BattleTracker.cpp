// The battle tracker: follows both sides' cards from the viewer's side of the battle and writes
// what it learns about a computer trainer into the trainer memory.
//
//   Helpers ............ the log, card records, status codes, the memory key
//   Sides .............. TrackedSide_Init, applying the memory
//   Battle hooks ....... start, send-out, moves, items, frame, end
//   Order select ....... the order-select screen's teams and the viewer's picks
//   Speed hooks ........ turn order, pending observation and item

#include "port/enhancements/BattleTracker.h"

#include "game/core/MatchSession.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/TurnOrder.h"
#include "game/fragments/order_select/OrderSelect.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "port/enhancements/BattleTeams.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/runtime/GameRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

// The hooks share this one state. Enh_OnBattleStart and Enh_OnOrderSelect settle the viewer, build
// both sides' cards through TrackedSide_Init and apply the memory; the battle hooks then return
// early unless active is set. Turn-order facts are parked in the pending fields and reach a card
// when a later move or message resolves them. viewer and activeMember rest at -1, since 0 is a
// valid side and a valid member.
BattleTracker gBattleTracker = {0, 0, -1, {}, {}, {-1, -1}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}, {}, {}};

namespace {

// Bounds card positions as well as roster members. The two are different numberings, linked by
// order (card to member) and memberCard (member to card).
constexpr int kCards = 6;
constexpr int kSlots = 30;
// Fills memberCard by memset, so it has to stay a single byte value outside 0 to 5.
constexpr std::uint8_t kNoCard = 0xFF;
constexpr int kTransformMove = 144;
// The composed message lines of the battle screen.
constexpr std::size_t kLineBytes = 128;
// Ids in message group 16. Enh_OnItemMessage ignores lines with any other id, so a new item
// message has to be listed here before it is read.
constexpr std::int32_t kItemMessages[] = {45, 64, 71, 72, 95, 134, 151, 153};

// The pointer is kept, not a copy, so a test must keep its session alive until it sets another one
// or null.
const MatchSession* sTestSession = nullptr;
bool sUseTestSession = false;

BattleTracker& T() {
    return gBattleTracker;
}

const MatchSession* Session() {
    return sUseTestSession ? sTestSession : MatchSession_Get();
}

// Writes one line to stderr and adds the newline itself, so formats come without one. The setting
// is tested before any formatting work.
void Log(const char* format, ...) {
    if (Enh_LogEnabled() == 0) {
        return;
    }
    std::va_list args;
    va_start(args, format);
    std::fputs("[enh] ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

// Can return null when the battle has no record for the side, so most callers test the result. The
// side itself is not range-checked here.
BattleSide* SideRecord(int side) {
    return gBattle.sides[side];
}

// The team member that tracked card i describes: the battle's, or the order-select screen's.
const MonRecord* CardRecord(int side, int card) {
    // The order-select pointers lie in one flat array, six per side: member 2 of side 1 is at
    // index 8. In both modes the card goes through order first, so SortOrder must have run for the
    // side.
    if (T().orderSelectMode != 0) {
        return T().orderSelectCards[side * kCards + T().order[side][card]];
    }
    BattleSide* record = SideRecord(side);
    return record != nullptr ? &record->roster[T().order[side][card]] : nullptr;
}

// Goes from the member on the field to its card through memberCard. Returns null while nobody is
// out (-1), for a member outside 0 to 5 and for one without a card; index is then left as the
// caller set it.
TrackedCard* ActiveCard(int side, int* index = nullptr) {
    const std::int32_t member = T().activeMember[side];
    if (member < 0 || member >= kCards || T().memberCard[side][member] == kNoCard) {
        return nullptr;
    }
    const int card = T().memberCard[side][member];
    if (index != nullptr) {
        *index = card;
    }
    return &T().sides[side].cards[card];
}

// The order of the tests is the precedence when several bits are set: 0x48 gives 4, not 2. The
// lowest three bits count as one field, so any value from 1 to 7 there gives 1. badlyPoisoned
// matters just for 0x08, turning 2 into 3.
std::uint8_t StatusFromBits(std::uint32_t bits, bool badlyPoisoned) {
    if ((bits & 0x07) != 0) {
        return 1;
    }
    if ((bits & 0x20) != 0) {
        return 5;
    }
    if ((bits & 0x10) != 0) {
        return 6;
    }
    if ((bits & 0x40) != 0) {
        return 4;
    }
    if ((bits & 0x08) != 0) {
        return badlyPoisoned ? 3 : 2;
    }
    return 0;
}

// Both flags are required, so cards known to stay out of the battle are not counted.
int ChosenCount(const TrackedSide& side) {
    int n = 0;
    for (int i = 0; i < side.cardCount; ++i) {
        n += (side.cards[i].flags & (TRACKED_KNOWN | TRACKED_CHOSEN)) == (TRACKED_KNOWN | TRACKED_CHOSEN) ? 1 : 0;
    }
    return n;
}

// A count of -1 marks a card that had fainted before tracking began; it is skipped and stays at
// -1. Counting stops at INT16_MAX, since one more step would wrap to a negative value.
void AdvanceFaintFrames(TrackedSide& side) {
    for (int i = 0; i < side.cardCount; ++i) {
        TrackedCard& card = side.cards[i];
        if ((card.flags & TRACKED_FAINTED) != 0 && card.faintFrames >= 0 && card.faintFrames < INT16_MAX) {
            ++card.faintFrames;
        }
    }
}

// Once as many cards are chosen as the side brings, the cards still unknown cannot take part. With
// 3 brought out of 6, the third chosen card turns the other three into known and ruled out. Call
// it after setting the new card's flags, or that card is missing from the count.
void RuleOutTheRest(TrackedSide& side) {
    if (ChosenCount(side) < side.broughtCount) {
        return;
    }
    for (int i = 0; i < side.cardCount; ++i) {
        TrackedCard& card = side.cards[i];
        if ((card.flags & TRACKED_KNOWN) == 0) {
            card.flags = static_cast<std::uint8_t>((card.flags | TRACKED_KNOWN | TRACKED_RULED_OUT) & ~TRACKED_CHOSEN);
        }
    }
}

// The key names the computer trainer, so facts about the viewer's own side must not be stored
// under it. Without a viewer keyValid is 0 and nothing is learned for either side.
bool LearnsForMemory(int side) {
    return T().keyValid != 0 && side != T().viewer;
}

std::int32_t ModeOf(const MatchSession* session) {
    return session != nullptr ? session->mode : 0xFFFF;
}

// Packs the key from the low byte up: the constant 2, the cup, the division, bit 0 of the session
// flags, the trainer. Trainers outside 0 to 255 are refused because they would not fit their byte.
// On failure the key is left untouched, so test the result before using it.
bool KeyFrom(const MatchSession* session, std::int32_t trainer, TrainerMemoryKey* key) {
    if (session == nullptr || trainer < 0 || trainer >= 256) {
        return false;
    }
    const std::int32_t mode = session->mode;
    std::int32_t division = 0;
    switch (mode >> 8) {
    case 0x06:
        break;
    case 0x03: {
        std::int32_t room = 0;
        std::int32_t row = 0;
        // A nonzero result replaces both the division and the trainer number; otherwise the
        // session's room serves as division and the trainer stays as given.
        if (Enh_WdcCupMemoryKey(session->room, trainer, &room, &row) != 0) {
            division = room;
            trainer = row;
        } else {
            division = session->room;
        }
        break;
    }
    case 0x00:
        // With a high byte of 0, low bytes 0, 1 and 3 have a key and the rest have none. The room
        // enters the key for 1 alone; for 0 and 3 the division is 0, so a differing room cannot
        // split one trainer over several keys.
        if ((mode & 0xFF) != 0 && (mode & 0xFF) != 1 && (mode & 0xFF) != 3) {
            return false;
        }
        division = (mode & 0xFF) == 1 ? session->room : 0;
        break;
    default:
        return false;
    }
    // Folds both mode bytes into one: mode 0x0301 becomes 0x30 | 0x01 = 0x31, and mode 0x0600
    // becomes 0x60, the value RememberTeam tests for. Changing this would orphan records saved
    // under the old keys.
    const auto cup = static_cast<std::uint8_t>(((mode & 0xFF00) >> 4 | (mode & 0xFF)) & 0xFF);
    *key = static_cast<TrainerMemoryKey>(2) | static_cast<TrainerMemoryKey>(cup) << 8 |
           static_cast<TrainerMemoryKey>(division & 0xFF) << 16 | static_cast<TrainerMemoryKey>(session->flags & 1) << 24 |
           static_cast<TrainerMemoryKey>(trainer & 0xFF) << 32;
    return true;
}

// The key of the session's trainer when the viewer plays a computer trainer; sets keyValid.
bool DeriveKey(bool againstComputer) {
    const MatchSession* session = Session();
    // When this fails, the key may still hold an earlier trainer's value, so keyValid has to be
    // tested before the key is used. A negative row means no trainer and fails here too.
    T().keyValid = againstComputer && session != nullptr && session->row >= 0 && KeyFrom(session, session->row, &T().key);
    return T().keyValid != 0;
}

// Byte 0 is the lowest: n = 1 reads the cup and n = 4 the trainer, matching the packing in
// KeyFrom.
int KeyByte(TrainerMemoryKey key, int n) {
    return static_cast<int>((key >> (8 * n)) & 0xFF);
}

// The member order of a side: the viewer's cards as brought, the opponent's by species and level.
void SortOrder(int side, int n) {
    std::uint8_t* order = T().order[side];
    BattleSide* record = SideRecord(side);
    // All six entries are filled, not just the first n, so every card index from 0 to 5 maps to a
    // member of the roster.
    for (int i = 0; i < kCards; ++i) {
        order[i] = static_cast<std::uint8_t>(i);
    }
    // Order select must keep the plain order because its picks are used directly as card indices.
    // The comparison below also reads the battle roster, which is not the source of the cards in
    // that mode.
    if (T().orderSelectMode != 0 || side == T().viewer || n <= 1 || record == nullptr) {
        return;
    }
    const auto before = [&](std::uint8_t a, std::uint8_t b) {
        const MonRecord& x = record->roster[a];
        const MonRecord& y = record->roster[b];
        return x.species != y.species ? x.species < y.species : x.level < y.level;
    };
    // Insertion sort over the first n members. With members of species 25 level 50, species 6
    // level 50 and species 25 level 48, the order becomes 1, 2, 0. The comparison is strict, so
    // equal members keep their roster order.
    for (int i = 1; i < n; ++i) {
        const std::uint8_t moving = order[i];
        int j = i - 1;
        while (j >= 0 && before(moving, order[j])) {
            order[j + 1] = order[j];
            --j;
        }
        order[j + 1] = moving;
    }
}

// Finds the move among the card's four known slots and marks the first match. A move the card does
// not have changes nothing, and empty slots are skipped so that move 0 cannot match one. For the
// opponent the move is also stored and saved at once.
void NoteMoveSeen(int side, int cardIndex, std::int32_t move, const char* reason) {
    TrackedCard& card = T().sides[side].cards[cardIndex];
    for (int n = 0; n < 4; ++n) {
        if (card.moves[n] != 0 && card.moves[n] == move) {
            card.movesSeen |= static_cast<std::uint8_t>(1u << n);
            Log("move: side %d card %d slot %d move %d (%s)", side, cardIndex, n, move, reason);
            if (LearnsForMemory(side)) {
                TrainerMemoryStore_NoteMove(TrainerMemory_Get(), T().key, card.species, move);
                TrainerMemory_Save();
            }
            return;
        }
    }
}

// Expects T().key to be valid and the side's cards to be built already; both callers run it after
// DeriveKey succeeds and TrackedSide_Init is done. It edits those cards in place, and a setting,
// an unknown trainer or an unknown card leaves them as they were.
void ApplyMemory(int side) {
    if (Enh_GetTrainerMemory() == 0) {
        return;
    }
    TrainerMemoryStore* store = TrainerMemory_Get();
    TrainerMemoryRecord* record = TrainerMemoryStore_Find(store, T().key);
    if (record == nullptr) {
        return;
    }
    TrackedSide& tracked = T().sides[side];
    for (int i = 0; i < tracked.cardCount; ++i) {
        TrackedCard& card = tracked.cards[i];
        // Cards are matched by species, not by position, as the remembered list need not be in the
        // order of the cards.
        const TrainerMemoryCard* remembered = TrainerMemoryRecord_FindCard(record, card.species);
        if (remembered == nullptr) {
            continue;
        }
        std::uint16_t low = 0;
        std::uint16_t high = 0xFFFF;
        Enh_StatExpRangeFor(side, i, &low, &high);
        std::uint32_t range = 0;
        if (TrainerMemoryCard_SpeedFor(remembered, Species_GetBaseStat(card.species, 3), low, high, &range) != 0) {
            // The intersection is held apart until it has been checked against the member's actual
            // speed. If the failsafe is raised, the remembered speed is forgotten and the card
            // keeps the range from TrackedSide_Init; otherwise the card takes the narrowed range.
            const std::uint32_t narrowed = SpeedRange_Intersect(card.speed, range);
            const MonRecord* mon = CardRecord(side, i);
            bool failsafe = false;
            SpeedRange_Check(narrowed, mon != nullptr ? mon->stats[2] : 0, card.speed, &failsafe);
            if (failsafe) {
                Log("speed estimate failsafe: card %d memory %u-%u excludes its speed; reset", i,
                    SpeedRange_Low(range), SpeedRange_High(range));
                TrainerMemoryStore_ForgetSpeed(store, T().key, card.species);
            } else {
                card.speed = narrowed;
            }
            card.effectiveSpeed = card.speed;
        }
        // Remembered moves are found by move id, so a different slot order does no harm. Bits are
        // added and none cleared, which keeps what the card already showed.
        for (int n = 0; n < 4; ++n) {
            if (TrainerMemoryCard_IsMoveSeen(remembered, card.moves[n]) != 0) {
                card.movesSeen |= static_cast<std::uint8_t>(1u << n);
            }
        }
        // Item 0 in the memory means nothing was learned, so it must not overwrite the card's
        // item.
        if (remembered->item != 0) {
            card.item = static_cast<std::uint16_t>(remembered->item);
        }
        Log("memory: card %d (species %u) speed %u-%u, moves seen 0x%x, item %u", i, card.species,
            SpeedRange_Low(card.speed), SpeedRange_High(card.speed), card.movesSeen, card.item);
    }
}

// The opponent's team as it starts the battle, topped up from the memory in the cup that rotates
// its cards.
void RememberTeam(int opponent) {
    // The record is used without a null test: Enh_OnBattleStart calls this after checking both
    // sides and deriving the key.
    BattleSide* record = SideRecord(opponent);
    TrainerMemoryTeamEntry entries[kCards] = {};
    int n = 0;
    const int count = std::min<int>(record->rosterCount, kCards);
    for (int m = 0; m < count; ++m) {
        const MonRecord& mon = record->roster[m];
        entries[n++] = {mon.species, mon.level, {mon.moves[0], mon.moves[1], mon.moves[2], mon.moves[3]}};
    }
    TrainerMemoryStore* store = TrainerMemory_Get();
    // 0x60 is the cup byte of mode 0x0600. Remembered cards fill the list up to six: with 3 in the
    // battle roster and 5 remembered, 2 of them the same species, the other 3 are appended.
    if (KeyByte(T().key, 1) == 0x60 && n < kCards) {
        if (TrainerMemoryRecord* known = TrainerMemoryStore_Find(store, T().key)) {
            for (int k = 0; k < std::min<int>(known->cardCount, kCards) && n < kCards; ++k) {
                const TrainerMemoryCard& card = known->cards[k];
                // The search covers entries appended in this loop as well, so a species remembered
                // twice is added once.
                const bool listed = std::any_of(entries, entries + n, [&](const auto& e) { return e.species == card.species; });
                if (card.species == 0 || listed) {
                    continue;
                }
                entries[n++] = {card.species,
                                card.level,
                                {static_cast<std::uint16_t>(card.moves[0]), static_cast<std::uint16_t>(card.moves[1]),
                                 static_cast<std::uint16_t>(card.moves[2]), static_cast<std::uint16_t>(card.moves[3])}};
            }
        }
    }
    TrainerMemoryStore_SetTeam(store, T().key, entries, n);
    // One byte longer than the identity and zero-filled, so the name ends in a terminator even
    // when the identity uses its full length.
    char name[sizeof record->identity + 1] = {};
    std::memcpy(name, record->identity, sizeof record->identity);
    TrainerMemoryStore_SetName(store, T().key, name);
    TrainerMemory_Save();
    // Comes last, so the cards are filled from the record under this key after the team and name
    // have been stored.
    ApplyMemory(opponent);
}

// The item a message line names: the longest item name that fits the template's "#42" with the
// literal text around it.
std::int32_t ItemInMessage(std::string_view text, std::string_view templ) {
    // Returns -1 when the template names no item and 0 when no item name fits; the caller treats
    // both as no item.
    const std::size_t at = templ.find("#42");
    if (at == std::string_view::npos) {
        return -1;
    }
    std::size_t prefixStart = 0;
    bool otherPlaceholder = false;
    // Finds the end of the last placeholder before the item, each being '#' and two characters.
    // For "#01's #42!" the prefix is "'s " and the suffix "!". The text standing in for the
    // earlier placeholder has unknown length, so the line is matched from its end.
    for (std::size_t i = 0; i + 3 <= at; ++i) {
        if (templ[i] == '#') {
            otherPlaceholder = true;
            prefixStart = i + 3;
            i += 2;
        }
    }
    const std::string_view prefix = templ.substr(prefixStart, at - prefixStart);
    const std::string_view suffix = templ.substr(at + 3);
    std::int32_t best = 0;
    std::size_t bestLength = 0;
    // Several names can fit the same line. For the template "#01 #42!" and the text "ABRA Gold
    // Berry!", both "Berry" and "Gold Berry" match the end, and the longer one is the name
    // actually shown.
    for (std::int32_t item = 1; item <= 255; ++item) {
        const char* name = Item_GetName(item);
        if (name == nullptr || *name == '\0') {
            continue;
        }
        const std::string_view n(name, strnlen(name, kLineBytes));
        const std::size_t length = prefix.size() + n.size() + suffix.size();
        // The first test also protects the subtraction below from wrapping when the line is too
        // short. With no earlier placeholder there is no free text, so the lengths must agree
        // exactly.
        if (text.size() < length || (!otherPlaceholder && text.size() != length)) {
            continue;
        }
        const std::string_view tail = text.substr(text.size() - length);
        if (tail.substr(0, prefix.size()) == prefix && tail.substr(prefix.size(), n.size()) == n &&
            tail.substr(prefix.size() + n.size()) == suffix && n.size() > bestLength) {
            best = item;
            bestLength = n.size();
        }
    }
    return best;
}

// Looks for a first move that speed does not explain. order is the side that goes first plus one,
// so for opponent 1 it must be 2; a difference in move priority is explanation enough and ends the
// check.
void CheckPriorityItem(int opponent, int cardIndex, std::int32_t order) {
    if (order != opponent + 1 || Battle_ComparePriority() != 0) {
        return;
    }
    const MonRecord* mon = gBattle.active[opponent];
    if (mon == nullptr || mon->heldItem == 0 || Item_GetEffect(mon->heldItem) != 74) {
        return;
    }
    const TrackedCard& card = T().sides[opponent].cards[cardIndex];
    if (card.item == mon->heldItem) {
        return;
    }
    // The held item is noted just when the opponent's highest possible speed, with its current
    // modifier, is below the viewer's. Up to 90 against 100 points to the item; up to 110 might
    // simply be faster and proves nothing. A missing viewer battler gives 0, which also ends the
    // check.
    const std::uint16_t high = SpeedRange_High(SpeedRange_Effective(card.effectiveSpeed, Enh_SpeedModifier(opponent)));
    const std::uint16_t viewerSpeed = gBattle.battlers[1 - opponent] != nullptr ? gBattle.battlers[1 - opponent]->stats[2] : 0;
    if (high >= viewerSpeed) {
        return;
    }
    // Parks the item instead of writing it to the card. Enh_ResolvePendingItem applies it at the
    // next move or move message, and the next turn order drops it if neither came.
    T().itemPending = 1;
    T().itemCard = cardIndex;
    T().itemId = mon->heldItem;
    Log("turn: side %d first by Swift Claw (estimate up to %u vs %u)", opponent, high, viewerSpeed);
}

} // namespace

extern "C" {

// ---- Queries ---------------------------------------------------------------------------------------

int32_t Enh_MemoryKeyFor(TrainerMemoryKey* key, int32_t trainer) {
    const MatchSession* session = Session();
    if (session == nullptr) {
        return 0;
    }
    // A negative trainer asks for the session's own one. This leaves the tracker's key and
    // keyValid alone.
    return KeyFrom(session, trainer < 0 ? session->row : trainer, key) ? 1 : 0;
}

// CardRecord indexes its arrays unchecked, so outside callers get the range test here. The result
// can still be null when the battle has no record for the side.
const MonRecord* TrackedCard_Record(int32_t side, int32_t card) {
    return (side == 0 || side == 1) && card >= 0 && card < kCards ? CardRecord(side, card) : nullptr;
}

int32_t Enh_TypeIconIndex(int32_t type) {
    // 18 is the fallback, used for the gaps in the type numbers as well as for types out of range.
    // Type 20 gives icon 9 and type 27 gives 16.
    static constexpr std::int8_t kIcons[28] = {0,  1,  2,  3,  4,  5,  18, 6,  7,  8,  18, 18, 18, 18,
                                               18, 18, 18, 18, 18, 18, 9,  10, 11, 12, 13, 14, 15, 16};
    return type >= 0 && type <= 27 ? kIcons[type] : 18;
}

int32_t TrackedCard_DisplayState(const TrackedCard* card) {
    // Fainted comes first, so a card that fainted before the battle shows 3 even while it is not
    // known to take part. After that, 4 is unknown, 1 is known to stay out, 2 is chosen with a
    // status and 0 chosen without one.
    if ((card->flags & TRACKED_FAINTED) != 0) {
        return 3;
    }
    if ((card->flags & TRACKED_KNOWN) == 0) {
        return 4;
    }
    if ((card->flags & TRACKED_CHOSEN) == 0) {
        return 1;
    }
    return card->status != 0 ? 2 : 0;
}

int32_t TrackedCard_IsMoveSeen(const TrackedCard* card, int32_t n) {
    // The test for an empty slot is needed because the viewer's cards start with all four bits
    // set, including slots that hold no move.
    return n >= 0 && n < 4 && card->moves[n] != 0 && (card->movesSeen & (1u << n)) != 0 ? 1 : 0;
}

uint32_t TrackedCard_EffectiveSpeed(const TrackedCard* card) {
    return (card->flags & TRACKED_TRANSFORMED) != 0 ? card->effectiveSpeed : card->speed;
}

// Writes the full range first, so a caller has usable bounds even when the side or card is
// rejected.
void Enh_StatExpRangeFor(int32_t side, int32_t card, uint16_t* low, uint16_t* high) {
    *low = 0;
    *high = 0xFFFF;
    if (side < 0 || side > 1 || card < 0 || card >= kCards) {
        return;
    }
    if (T().orderSelectMode != 0) {
        // During order select the bounds apply to the opponent alone. Without a viewer neither
        // side counts as the opponent, and both keep the full range.
        if (T().viewer >= 0 && side != T().viewer) {
            Enh_OpponentStatExpBounds(low, high);
        }
        return;
    }
    // This lookup is by roster member, so the card is translated through order, which must already
    // be filled for the side.
    Enh_GetAppliedStatExpRange(side, T().order[side][card], low, high);
}

SpeedModifier Enh_SpeedModifier(int32_t side) {
    const Battler* battler = side == 0 || side == 1 ? gBattle.battlers[side] : nullptr;
    if (battler == nullptr) {
        return SpeedModifier_None;
    }
    // Stages are stored with 7 as neutral: a stored 9 is stage +2.
    const std::int32_t stage = static_cast<std::int32_t>(battler->statStages[2]) - 7;
    std::int32_t quarterings = 0;
    const MonRecord* mon = gBattle.active[side];
    const std::int32_t current = battler->stats[2];
    std::int32_t value = Speed_ApplyStage(battler->sentOutStats[2], stage);
    // Works out how often the speed was quartered by repeating the step until it is no higher than
    // the current value: 100 with a current 25 takes one step, with a current 6 two (100, 25, 6).
    // The value does not drop below 1, so the limit of 8 is what ends the loop when the current
    // speed is 0.
    if (mon != nullptr && (mon->status & 0x40) != 0 && current < value) {
        while (value > current && quarterings < 8) {
            value = value < 4 ? 1 : value / 4;
            ++quarterings;
        }
    }
    return SpeedModifier_Make(stage, quarterings);
}

// ---- Sides -----------------------------------------------------------------------------------------

void TrackedSide_Init(int32_t side, int32_t count, int32_t brought) {
    // A count outside 1 to 6 falls back to six cards, and a brought number outside 1 to n means
    // the whole team. The viewer and orderSelectMode must be set before this runs, since both
    // steer the sorting and what the cards reveal.
    const int n = count >= 1 && count <= kCards ? count : kCards;
    if (brought < 1 || brought > n) {
        brought = n;
    }
    SortOrder(side, n);
    // Builds the inverse of order: with order 1, 2, 0, member 0 gets card 2, member 1 card 0 and
    // member 2 card 1. Members beyond the count keep kNoCard, which is how ActiveCard rejects
    // them.
    std::memset(T().memberCard[side], kNoCard, kCards);
    for (int i = 0; i < n; ++i) {
        T().memberCard[side][T().order[side][i]] = static_cast<std::uint8_t>(i);
    }
    TrackedSide& tracked = T().sides[side];
    tracked = TrackedSide{};
    tracked.cardCount = static_cast<std::uint8_t>(n);
    tracked.broughtCount = static_cast<std::uint8_t>(brought);
    // Without a viewer this is set for both sides.
    tracked.hiddenMoves = side != T().viewer ? 1 : 0;
    const bool viewer = side == T().viewer;
    for (int i = 0; i < n; ++i) {
        TrackedCard& card = tracked.cards[i];
        const MonRecord* mon = CardRecord(side, i);
        if (mon == nullptr) {
            continue;
        }
        // When the whole team is brought there is no choice left to discover. In order select the
        // picks are still open, so the flags wait for them.
        if (brought == n && T().orderSelectMode == 0) {
            card.flags = TRACKED_KNOWN | TRACKED_CHOSEN;
        }
        card.species = mon->species;
        card.shownSpecies = mon->species;
        card.level = mon->level;
        card.hp = mon->hp;
        card.maxHp = mon->maxHp;
        for (int m = 0; m < 4; ++m) {
            card.moves[m] = mon->moves[m];
        }
        // The viewer's own speed is exact, while any other card starts with the whole range its
        // base speed and level allow. Speed is index 3 in the base stats but index 2 in the
        // record's stats.
        card.speed = viewer ? SpeedRange_Exact(mon->stats[2])
                            : SpeedModel_FullRange(Species_GetBaseStat(mon->species, 3), mon->level);
        if (tracked.hiddenMoves == 0) {
            card.movesSeen = 0x0F;
        }
        // The test of maxHp keeps a record without HP data from counting as fainted. The -1 stops
        // AdvanceFaintFrames from counting, as this faint did not happen during the battle.
        if (mon->hp == 0 && mon->maxHp != 0) {
            card.flags |= TRACKED_FAINTED;
            card.faintFrames = -1;
        }
        if (viewer) {
            card.item = mon->heldItem;
        } else {
            std::uint16_t low = 0;
            std::uint16_t high = 0xFFFF;
            Enh_StatExpRangeFor(side, i, &low, &high);
            // Narrower bounds replace the full range; with 0 to 0xFFFF the range computed above
            // stands.
            if (low != 0 || high != 0xFFFF) {
                card.speed = SpeedModel_RangeFor(Species_GetBaseStat(mon->species, 3), mon->level, low, high);
            }
        }
        card.effectiveSpeed = card.speed;
    }
    // All of the viewer's cards are known from the start. The first broughtCount members are the
    // ones taken along, so with 3 of 6 brought, members 3 to 5 become known but not chosen and
    // display as state 1.
    if (viewer && T().orderSelectMode == 0) {
        for (int i = 0; i < n; ++i) {
            TrackedCard& card = tracked.cards[i];
            card.flags |= TRACKED_KNOWN;
            if (T().order[side][i] < tracked.broughtCount) {
                card.flags |= TRACKED_CHOSEN;
            } else {
                card.flags &= static_cast<std::uint8_t>(~(TRACKED_CHOSEN | TRACKED_ENTERED));
            }
            card.flags &= static_cast<std::uint8_t>(~TRACKED_RULED_OUT);
        }
    }
    // Nobody is on the field until Enh_OnSendOut names a member.
    T().activeMember[side] = -1;
}

// ---- Battle hooks ----------------------------------------------------------------------------------

void Enh_OnBattleStart(void) {
    // Order select may still be open when the battle starts. Leaving its mode must come before
    // TrackedSide_Init, or the cards would be read from the order-select pointers.
    if (T().orderSelectMode != 0) {
        CardModel_FreeAll();
        T().orderSelectMode = 0;
        T().viewer = -1;
    }
    // Cleared first, so that the early return for a missing side leaves the other battle hooks
    // idle.
    T().active = 0;
    T().speedPending = 0;
    BattleSide* sides[2] = {SideRecord(0), SideRecord(1)};
    if (sides[0] == nullptr || sides[1] == nullptr) {
        return;
    }
    const bool computer0 = sides[0]->computer != 0;
    const bool computer1 = sides[1]->computer != 0;
    // The viewer is the human side when exactly one side is a computer. With two humans or two
    // computers it is -1, and nothing is learned.
    T().viewer = computer0 != computer1 ? (computer0 ? 1 : 0) : -1;
    for (int s = 0; s < 2; ++s) {
        TrackedSide_Init(s, sides[s]->rosterCount, sides[s]->memberCount);
    }
    const MatchSession* session = Session();
    const int opponent = 1 - T().viewer;
    // Without a viewer, opponent is 2; the first half of the condition then keeps sides[2] from
    // being read.
    if (DeriveKey(T().viewer >= 0 && sides[opponent]->computer != 0)) {
        Log("memory key: game %d cup 0x%02x division %d round %d trainer %d", KeyByte(T().key, 0), KeyByte(T().key, 1),
            KeyByte(T().key, 2), KeyByte(T().key, 3), KeyByte(T().key, 4));
        // Needs the cards from TrackedSide_Init, because ApplyMemory writes into them.
        RememberTeam(opponent);
    }
    std::memset(T().transformTargets, 0, sizeof T().transformTargets);
    CardModel_FreeAll();
    T().active = 1;
    Log("battle: viewer %d, cards %d/%d (brought %d/%d), mode 0x%04x", T().viewer, T().sides[0].cardCount,
        T().sides[1].cardCount, T().sides[0].broughtCount, T().sides[1].broughtCount, ModeOf(session));
}

void Enh_OnSendOut(int32_t side, int32_t member) {
    if ((side != 0 && side != 1) || T().active == 0) {
        return;
    }
    // Stored before the range test, so an invalid member also ends the previous card's turn as the
    // active one: ActiveCard then returns null.
    T().activeMember[side] = member;
    if (member < 0 || member >= kCards || T().memberCard[side][member] == kNoCard) {
        return;
    }
    const int index = T().memberCard[side][member];
    TrackedSide& tracked = T().sides[side];
    // The card leaving the field loses what lasts only while it is out: its shield and its
    // transformation, with the shown species and speed going back to its own.
    for (int i = 0; i < tracked.cardCount; ++i) {
        TrackedCard& other = tracked.cards[i];
        if (i != index && (other.flags & TRACKED_ACTIVE) != 0) {
            other.flags &= static_cast<std::uint8_t>(~(TRACKED_ACTIVE | TRACKED_SHIELDED | TRACKED_TRANSFORMED));
            other.shownSpecies = other.species;
            other.effectiveSpeed = other.speed;
        }
    }
    TrackedCard& card = tracked.cards[index];
    card.flags = static_cast<std::uint8_t>((card.flags | TRACKED_KNOWN | TRACKED_CHOSEN | TRACKED_ENTERED | TRACKED_ACTIVE) &
                                           ~TRACKED_RULED_OUT);
    // Runs after the flags are set, so the card just sent out counts towards the number brought.
    RuleOutTheRest(tracked);
    Log("sent out: side %d card %d (species %u)", side, index, card.species);
    if (LearnsForMemory(side)) {
        // Not saved here; the store is written by a later save, at the latest in Enh_OnBattleEnd.
        TrainerMemoryStore_MarkCardSeen(TrainerMemory_Get(), T().key, card.species, card.level);
    }
}

// Ties a message slot to a move and side, for Enh_LearnFromMessage to read when that slot's
// message comes up. Both are kept as bytes: a side of -1 becomes 255 and is rejected there, and
// move 0 means the slot names no move.
void Enh_TagEvent(int32_t slot, int32_t side, int32_t move) {
    if (slot < 0 || slot >= kSlots) {
        return;
    }
    T().eventMove[slot] = static_cast<std::uint8_t>(move);
    T().eventSide[slot] = static_cast<std::uint8_t>(side);
}

void Enh_LearnFromMessage(int32_t slot) {
    if (T().active == 0 || slot < 0 || slot >= kSlots || T().eventMove[slot] == 0 || T().eventSide[slot] > 1) {
        return;
    }
    // What the turn order showed is applied now, when the message appears, so the card does not
    // change ahead of it. Both calls do nothing when no observation is waiting.
    Enh_ResolvePendingSpeed();
    Enh_ResolvePendingItem();
    const int side = T().eventSide[slot];
    int index = 0;
    const TrackedCard* card = ActiveCard(side, &index);
    // A transformed card uses its target's moves, which say nothing about its own four.
    if (card != nullptr && (card->flags & TRACKED_TRANSFORMED) == 0) {
        NoteMoveSeen(side, index, T().eventMove[slot], "message");
    }
}

void Enh_OnMoveUsed(int32_t side, int32_t move) {
    if ((side != 0 && side != 1) || T().active == 0) {
        return;
    }
    // A used move also releases the waiting turn-order observations, whichever of this hook and
    // the message comes first.
    Enh_ResolvePendingSpeed();
    Enh_ResolvePendingItem();
    int index = 0;
    TrackedCard* card = ActiveCard(side, &index);
    if (card == nullptr) {
        return;
    }
    // Done before the transformed flag is set below, so the transforming move itself is still
    // credited to the card's own moves.
    if ((card->flags & TRACKED_TRANSFORMED) == 0) {
        NoteMoveSeen(side, index, move, "used");
    }
    const Battler* battler = gBattle.battlers[side];
    // The battler's flag confirms that the transformation took effect; a failed one leaves the
    // card alone. A card that is already transformed keeps its first target.
    if (move != kTransformMove || battler == nullptr || (battler->flagsD & BATTLER_D_TRANSFORMED) == 0 ||
        (card->flags & TRACKED_TRANSFORMED) != 0) {
        return;
    }
    const int other = 1 - side;
    const TrackedCard* target = ActiveCard(other);
    card->shownSpecies = battler->species;
    // Takes the target's effective speed, so copying a card that is itself transformed carries
    // over the speed it copied. With no target card the card's own range is used.
    card->effectiveSpeed = target != nullptr ? TrackedCard_EffectiveSpeed(target) : card->speed;
    card->flags |= TRACKED_TRANSFORMED;
    const std::int32_t targetMember = T().activeMember[other];
    if (SideRecord(other) != nullptr && targetMember >= 0 && targetMember < BATTLE_ROSTER_MEMBERS) {
        // Points into the other side's roster instead of copying the member. The array is cleared
        // when a battle or an order select begins.
        T().transformTargets[side][index] = &SideRecord(other)->roster[targetMember];
    }
    Log("transform: side %d card %d into species %u", side, index, card->shownSpecies);
}

// The actor's presenting rows tell every move; the tracker takes the transformation from the move
// itself (see Enh_OnMoveUsed), where the battler's new species is known, so this has nothing to add.
void Enh_OnTransform(int32_t /*side*/, int32_t /*move*/) {}

void Enh_OnItemMessage(int32_t side, int32_t messageId, const char* text) {
    if ((side != 0 && side != 1) || T().active == 0 || text == nullptr ||
        std::find(std::begin(kItemMessages), std::end(kItemMessages), messageId) == std::end(kItemMessages)) {
        return;
    }
    // Both texts are 128-byte lines: never read past one, terminated or not.
    const std::string_view line(text, strnlen(text, kLineBytes));
    const char* templ = Message_Get(16, messageId);
    int index = -1;
    TrackedCard* card = ActiveCard(side, &index);
    const std::int32_t item =
        templ != nullptr ? ItemInMessage(line, std::string_view(templ, strnlen(templ, kLineBytes))) : -1;
    // Covers a missing card, a missing template or placeholder (-1) and a line in which no item
    // name fits (0).
    if (card == nullptr || item <= 0) {
        Log("item message %d: side %d card %d, no item in \"%.*s\"", messageId, side, card != nullptr ? index : -1,
            static_cast<int>(line.size()), line.data());
        return;
    }
    // Repeated messages skip the log line but still write the card and, for the opponent, the
    // memory.
    if (card->item != item) {
        Log("item: side %d card %d (species %u) holds item %u", side, index, card->species, item);
    }
    card->item = static_cast<std::uint16_t>(item);
    if (LearnsForMemory(side)) {
        TrainerMemoryStore_NoteItem(TrainerMemory_Get(), T().key, card->species, item);
        TrainerMemory_Save();
    }
}

void Enh_UpdateBattleFrame(void) {
    if (T().active == 0) {
        return;
    }
    for (int s = 0; s < 2; ++s) {
        TrackedSide& tracked = T().sides[s];
        for (int i = 0; i < tracked.cardCount; ++i) {
            TrackedCard& card = tracked.cards[i];
            const MonRecord* mon = CardRecord(s, i);
            if (mon == nullptr) {
                continue;
            }
            // The card on the field follows the values shown on screen, while benched cards follow
            // their roster record. The comparison is by member, as activeMember is not a card
            // index.
            if (T().order[s][i] == T().activeMember[s]) {
                const float shown = gBattle.shown[s].hp;
                // Keeps a sliver of HP visible: 37.8 becomes 37, 0.4 becomes 1, and 0 is reached
                // just when the shown value is. Truncating 0.4 to 0 would mark the card as fainted
                // too early.
                card.hp = shown > 1.0f ? static_cast<std::uint16_t>(shown) : shown > 0.0f ? 1 : 0;
                const Battler* battler = gBattle.battlers[s];
                card.status = StatusFromBits(gBattle.shown[s].status,
                                             battler != nullptr && (battler->flagsD & BATTLER_D_TOXIC) != 0);
                const bool shield = battler != nullptr && (battler->flagsC & BATTLER_C_SUBSTITUTE) != 0;
                card.flags = static_cast<std::uint8_t>(shield ? card.flags | TRACKED_SHIELDED : card.flags & ~TRACKED_SHIELDED);
            } else {
                card.hp = mon->hp;
                // Bad poisoning is read from the battler's flags, which a benched card lacks, so
                // its poison shows as the plain kind.
                card.status = StatusFromBits(mon->status, false);
            }
            // Fires once per card, and just for cards that have entered. The count starts at 0 and
            // AdvanceFaintFrames below raises it to 1 in the same frame.
            if (card.hp == 0 && (card.flags & TRACKED_ENTERED) != 0 && (card.flags & TRACKED_FAINTED) == 0) {
                Log("fainted: side %d card %d", s, i);
                card.flags |= TRACKED_FAINTED;
                card.faintFrames = 0;
            }
        }
        AdvanceFaintFrames(tracked);
    }
    // Published after both sides are updated, so the snapshot does not mix two frames.
    Enh_PublishBattleSnapshot();
}

void Enh_OnBattleEnd(void) {
    CardModel_FreeAll();
    // active is still needed by both tests here, so it is cleared at the very end.
    if (T().active != 0 && T().keyValid != 0) {
        TrainerMemory_Save();
    }
    if (T().active != 0) {
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < T().sides[s].cardCount; ++i) {
                const TrackedCard& card = T().sides[s].cards[i];
                Log("end: side %d card %d species %u hp %u/%u state %d revealed 0x%x speed %u-%u", s, i, card.species,
                    card.hp, card.maxHp, TrackedCard_DisplayState(&card), card.movesSeen, SpeedRange_Low(card.speed),
                    SpeedRange_High(card.speed));
            }
        }
    }
    T().active = 0;
}

// ---- Order select ----------------------------------------------------------------------------------

void Enh_OnOrderSelect(void) {
    // Each side's record is its column's first card; a second card means two players share a side.
    const OrderColumn* columns = gOrderSelectState.column;
    const OrderCard* records[2] = {columns[0].card[0], columns[1].card[0]};
    if (Enh_GetSummaryBars() == 0 || records[0] == nullptr || records[1] == nullptr || columns[0].card[1] != nullptr ||
        columns[1].card[1] != nullptr) {
        return;
    }
    // Set-up happens on the first call; later calls skip it and just follow the picks and draw. It
    // runs again after Enh_EndOrderSelect or Enh_OnBattleStart has left the mode.
    if (T().orderSelectMode == 0) {
        CardModel_FreeAll();
        T().active = 0;
        // Set before TrackedSide_Init, since SortOrder and CardRecord choose the order-select
        // source by it. Clearing active keeps the battle hooks away from these cards.
        T().orderSelectMode = 1;
        const bool computer0 = records[0]->player < 0;
        const bool computer1 = records[1]->player < 0;
        T().viewer = computer0 != computer1 ? (computer0 ? 1 : 0) : -1;
        int counts[2] = {};
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < kCards; ++i) {
                T().orderSelectCards[s * kCards + i] = &records[s]->members[i];
                // Takes the position after the last filled member, not the number of filled ones:
                // with members 0, 1 and 3 filled the count is 4, so member 3 still gets a card.
                if (records[s]->members[i].species != 0) {
                    counts[s] = i + 1;
                }
            }
        }
        for (int s = 0; s < 2; ++s) {
            // Read as a signed byte; a value below 1 makes TrackedSide_Init treat the whole team
            // as brought.
            TrackedSide_Init(s, counts[s], static_cast<std::int8_t>(records[s]->picksNeeded));
        }
        if (DeriveKey(T().viewer >= 0)) {
            ApplyMemory(1 - T().viewer);
        }
        std::memset(T().transformTargets, 0, sizeof T().transformTargets);
        const MonRecord* first = T().orderSelectCards[0];
        Log("order select: viewer %d, cards %d/%d, picks %d/%d, memory %d, row0 species %u hp %u/%u speed %u", T().viewer,
            T().sides[0].cardCount, T().sides[1].cardCount, T().sides[0].broughtCount, T().sides[1].broughtCount,
            T().keyValid, first->species, first->hp, first->maxHp, first->stats[2]);
    }
    if (T().viewer >= 0) {
        TrackedSide& tracked = T().sides[T().viewer];
        const std::int8_t* picks = records[T().viewer]->picks;
        bool picked[kCards] = {};
        for (int p = 0; p < kCards; ++p) {
            // Entries outside the side's cards, such as negative ones, name no pick. The values
            // serve directly as card indices because SortOrder leaves this mode unsorted.
            if (picks[p] >= 0 && picks[p] < tracked.cardCount) {
                picked[picks[p]] = true;
            }
        }
        // Withdrawn picks are released before new ones are added, so a pick swapped for another
        // finds room under broughtCount. With 3 needed and 0, 2, 4 picked, cards 1, 3 and 5 are
        // ruled out; taking back 4 opens it and those three again.
        for (int i = 0; i < tracked.cardCount; ++i) {
            TrackedCard& card = tracked.cards[i];
            if (picked[i] || (card.flags & (TRACKED_CHOSEN | TRACKED_ENTERED)) != TRACKED_CHOSEN) {
                continue;
            }
            card.flags &= static_cast<std::uint8_t>(~(TRACKED_KNOWN | TRACKED_CHOSEN | TRACKED_ENTERED));
            // With nothing entered yet, the cards ruled out by the full pick are open again.
            const bool anyEntered = std::any_of(tracked.cards, tracked.cards + tracked.cardCount,
                                                [](const TrackedCard& c) { return (c.flags & TRACKED_ENTERED) != 0; });
            if (!anyEntered) {
                for (int k = 0; k < tracked.cardCount; ++k) {
                    TrackedCard& other = tracked.cards[k];
                    if ((other.flags & TRACKED_RULED_OUT) != 0) {
                        other.flags &= static_cast<std::uint8_t>(~(TRACKED_KNOWN | TRACKED_RULED_OUT));
                    }
                }
            }
        }
        for (int p = 0; p < kCards; ++p) {
            if (picks[p] < 0 || picks[p] >= tracked.cardCount) {
                continue;
            }
            TrackedCard& card = tracked.cards[picks[p]];
            // Cards already known are passed over, so an unchanged pick costs nothing on later
            // calls, and picks beyond the number needed are not taken.
            if ((card.flags & TRACKED_KNOWN) != 0 || ChosenCount(tracked) >= tracked.broughtCount) {
                continue;
            }
            card.flags = static_cast<std::uint8_t>((card.flags | TRACKED_KNOWN | TRACKED_CHOSEN) & ~TRACKED_RULED_OUT);
            RuleOutTheRest(tracked);
        }
    }
    for (int s = 0; s < 2; ++s) {
        AdvanceFaintFrames(T().sides[s]);
        for (int i = 0; i < T().sides[s].cardCount; ++i) {
            // Each card's model is requested before CardModel_DrawAll draws the set.
            CardModel_Request(s, i, CardRecord(s, i));
        }
    }
    CardModel_DrawAll(T().sides, nullptr);
    Enh_PublishBattleSnapshot();
}

void Enh_EndOrderSelect(void) {
    // If Enh_OnBattleStart has already left the mode, this returns here and so does not wipe the
    // viewer the battle has just chosen.
    if (T().orderSelectMode == 0) {
        return;
    }
    CardModel_FreeAll();
    T().orderSelectMode = 0;
    T().viewer = -1;
}

// ---- Speed hooks -----------------------------------------------------------------------------------

void Enh_NoteOrderBySpeed(void) {
    // Must come before the Enh_OnTurnOrder call it describes, which uses the mark up.
    T().byOrderSpeed = 1;
}

void Enh_OnTurnOrder(int32_t order) {
    // Taken and cleared ahead of any return, so a mark from one turn cannot pass for the next.
    const bool bySpeed = T().byOrderSpeed != 0;
    T().byOrderSpeed = 0;
    if (T().active == 0) {
        return;
    }
    // An observation that no move or message released by now belongs to an earlier turn and is
    // dropped.
    T().speedPending = 0;
    T().itemPending = 0;
    if (T().keyValid != 0) {
        TrainerMemory_Save();
    }
    if ((order != 1 && order != 2) || T().viewer < 0) {
        return;
    }
    const int viewer = T().viewer;
    const int opponent = 1 - viewer;
    int index = 0;
    const TrackedCard* card = ActiveCard(opponent, &index);
    const Battler* mine = gBattle.battlers[viewer];
    const Battler* theirs = gBattle.battlers[opponent];
    // A transformed battler fights with copied stats, so the order would say nothing about the
    // card's own speed.
    if (card == nullptr || mine == nullptr || theirs == nullptr || (mine->flagsD & BATTLER_D_TRANSFORMED) != 0 ||
        (theirs->flagsD & BATTLER_D_TRANSFORMED) != 0) {
        return;
    }
    if (!bySpeed) {
        CheckPriorityItem(opponent, index, order);
        return;
    }
    std::uint16_t low = 0;
    std::uint16_t high = 0xFFFF;
    Enh_StatExpRangeFor(opponent, index, &low, &high);
    // The numbers behind the order are captured now, because stages, status and stats may have
    // changed by the time Enh_ResolvePendingSpeed uses them.
    T().speedPending = 1;
    T().speedCard = index;
    // order is the first side plus one. For opponent 1, order 2 means it went first and gives 0;
    // order 1 gives 1.
    T().opponentSecond = order != opponent + 1 ? 1 : 0;
    T().viewerSpeed = mine->stats[2];
    T().opponentModifier = Enh_SpeedModifier(opponent);
    T().trueSpeed = theirs->sentOutStats[2];
    T().resetRange = SpeedModel_RangeFor(Species_GetBaseStat(card->species, 3), card->level, low, high);
    Log("turn: side %d first by Speed (%u vs stage %d)", order - 1, T().viewerSpeed,
        static_cast<std::int8_t>(T().opponentModifier & 0xFF));
}

void Enh_ResolvePendingSpeed(void) {
    if (T().speedPending == 0 || T().viewer < 0) {
        T().speedPending = 0;
        return;
    }
    T().speedPending = 0;
    const int opponent = 1 - T().viewer;
    TrackedCard& card = T().sides[opponent].cards[T().speedCard];
    bool failsafe = false;
    // Narrows the card's range in place from who went first, the viewer's speed and the opponent's
    // modifier as captured by Enh_OnTurnOrder.
    const bool changed = SpeedRange_Narrow(&card.speed, T().opponentSecond != 0, T().viewerSpeed, T().opponentModifier,
                                           T().trueSpeed, T().resetRange, &failsafe);
    if (changed) {
        card.effectiveSpeed = card.speed;
        Log("speed estimate: card %d now %u-%u", T().speedCard, SpeedRange_Low(card.speed), SpeedRange_High(card.speed));
        // Stored together with the stat experience bounds in force, but not saved here; the next
        // turn order or the battle's end writes it out.
        if (T().keyValid != 0) {
            std::uint16_t low = 0;
            std::uint16_t high = 0xFFFF;
            Enh_StatExpRangeFor(opponent, T().speedCard, &low, &high);
            TrainerMemoryStore_NoteSpeed(TrainerMemory_Get(), T().key, card.species, Species_GetBaseStat(card.species, 3),
                                         card.speed, low, high);
        }
    } else if (failsafe) {
        card.effectiveSpeed = T().resetRange;
        Log("speed estimate failsafe: card %d reset to %u-%u", T().speedCard, SpeedRange_Low(T().resetRange),
            SpeedRange_High(T().resetRange));
        // Drops the stored speed as well, or ApplyMemory could hand the rejected range back to
        // this species later.
        if (T().keyValid != 0) {
            TrainerMemoryStore_ForgetSpeed(TrainerMemory_Get(), T().key, card.species);
        }
    }
}

void Enh_ResolvePendingItem(void) {
    if (T().itemPending == 0 || T().viewer < 0) {
        T().itemPending = 0;
        return;
    }
    // Cleared before the item is applied, so one observation is used once.
    T().itemPending = 0;
    const int opponent = 1 - T().viewer;
    TrackedCard& card = T().sides[opponent].cards[T().itemCard];
    card.item = T().itemId;
    Log("item: side %d card %d (species %u) holds item %u (Swift Claw went off)", opponent, T().itemCard, card.species,
        T().itemId);
    if (T().keyValid != 0) {
        TrainerMemoryStore_NoteItem(TrainerMemory_Get(), T().key, card.species, T().itemId);
        TrainerMemory_Save();
    }
}

} // extern "C"

namespace Port::Enhancements {

// Gives other code the same session the hooks use, including one set by a test.
const MatchSession* TrackerSession() {
    return Session();
}

void SetTrackerSessionForTests(const MatchSession* session) {
    sTestSession = session;
    // Passing null returns to the live session; a test cannot simulate having no session this way.
    sUseTestSession = session != nullptr;
}

void ResetBattleTrackerForTests() {
    // Value-initialising would leave viewer and activeMember at 0, which are a real side and
    // member, so they are put back to -1. The session set for tests is not touched.
    gBattleTracker = BattleTracker{};
    gBattleTracker.viewer = -1;
    gBattleTracker.activeMember[0] = -1;
    gBattleTracker.activeMember[1] = -1;
}

} // namespace Port::Enhancements
