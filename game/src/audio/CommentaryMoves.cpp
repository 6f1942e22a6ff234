// The commentary inside a turn: a move is classified by the damage it can do when it starts, its
// line is said with its cry, a landing hit gets a line by the share of hit points lost, and the
// messages of a message box become lines, followed by damage and stat-change lines.
// Index: 1. helpers / 2. damage estimate / 3. classification / 4. visual hook and move line /
//        5. message batch / 6. wrap-up

#include "CommentaryState.h"

#include "game/save/CreatureTables.h"
#include "game/audio/SoundVoices.h"

#include <cstring>
#include <initializer_list>

namespace {

using namespace Game::Sound::Commentary;

// ---- 1. Helpers ------------------------------------------------------------------------------

constexpr std::uint8_t kGhostType = 8;
// Upper cap of the damage estimate. Any result that is not below 998 is returned as exactly 998,
// before the double is turned into an integer.
constexpr std::int32_t kMaxEstimate = 998;

bool OneOf(std::int32_t v, std::initializer_list<std::int32_t> set) {
    for (const std::int32_t x : set) {
        if (v == x) {
            return true;
        }
    }
    return false;
}

// Both ends count: InRange(e, 58, 64) accepts 58 as well as 64.
bool InRange(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

// Special species numbers count as the species whose lines they share; 0 when the call ends.
std::int32_t MapSpecies(std::int32_t species) {
    // 279 sits directly after the range 254 to 278 but maps to 25, not 201. Numbers such as 252
    // and 253 match nothing and give 0, which ValidCall treats as a refusal.
    if (species == 300 || species == 279) {
        return 25;
    }
    if (species >= 254 && species <= 278) {
        return 201;
    }
    return species >= 1 && species <= 251 ? species : 0;
}

// Shared gate of the entry points that take a side, a move and a species. They return before
// touching any state when it fails, so code behind it may use s as an index of 0 or 1 and 1 - s as
// the other side.
bool ValidCall(std::int32_t s, std::int32_t move, std::int32_t species) {
    return (s == 0 || s == 1) && move >= 1 && move <= 251 && MapSpecies(species) != 0;
}

// Takes the move's bit in the move-comment set: true when it was clear.
bool FirstUse(std::int32_t move) {
    // The limit of 256 matches a set of 32 bytes, because (256 - 1) / 8 is 31. A number outside
    // the range answers false, as if the move had been used already.
    if (move < 1 || move > 256) {
        return false;
    }
    // Move 10 gives byte 9 / 8 = 1 and bit 9 % 8 = 1, so its mask is 2 in the second byte.
    std::uint8_t& byte = MoveCommentSet()[(move - 1) / 8];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << ((move - 1) % 8));
    const bool first = (byte & bit) == 0;
    // Asking also marks the move, so a second call with the same number answers false. Call this
    // only at the point where the answer decides the class.
    byte |= bit;
    return first;
}

// The share of hit points the last move took: 100 with no maximum, at least 1 when it took any.
std::int32_t HitPercent(std::int32_t s) {
    // The last damage is one value for the whole battle, not one per side. The share is meaningful
    // only when s is the side that lost those hit points.
    const AnnouncerBattleState& b = B();
    const std::uint32_t max = Mon(s).maxHp;
    if (max == 0) {
        return 100;
    }
    const std::int32_t pct = Percent(b.lastDamage, max);
    // A tiny hit whose share comes out as 0 is raised to 1, so that callers testing for more than
    // 0 still treat it as a hit.
    return pct == 0 && b.lastDamage > 0 ? 1 : pct;
}

bool Alive(std::int32_t s) {
    return Mon(s).hp != 0;
}

void SayLowHp(std::int32_t s) {
    const MonRecord& m = Mon(s);
    // The remaining hit points must be strictly below 5 percent: 9 of 200 qualifies, 11 does not.
    // A monster at 0 is left out because the hit lines cover that case, and a chosen move of 203
    // silences the remark.
    if (m.hp != 0 && static_cast<float>(m.hp) < 0.05f * static_cast<float>(m.maxHp) && Side(s).chosenMove != 203) {
        Wait(13), Say(776);
    }
}

// Makes the current stages the baseline. SayStatRise and WrapUp find a change by comparing the
// battler copy with this baseline, so a difference copied here will not be announced later. The
// length 7 is in bytes.
void CopyStages(std::int32_t s) {
    std::memcpy(B().sides[s].statStages, B().battlerCopy[s].statStages, 7);
}

// Sets the hit point baseline from which Announcer_ClassifyMove computes the next damage. Calling
// it after a loss or gain from another source keeps that change out of the next move's damage.
void Record(std::int32_t s) {
    B().sides[s].recordedHp = Mon(s).hp;
}

// Both sides are down to their last member and both monsters are nearly out.
bool BothLow() {
    const AnnouncerBattleState& b = B();
    for (std::int32_t s = 0; s < 2; ++s) {
        const MonRecord& m = Mon(s);
        // The comparison is negated so that a record with a maximum of 0 counts as not low: 0 < 0
        // is false, and the function answers false.
        if (b.sides[s].membersAble >= 2 || !(static_cast<float>(m.hp) < 0.1f * static_cast<float>(m.maxHp))) {
            return false;
        }
    }
    return true;
}

// ---- 3. Classification (helpers) -------------------------------------------------------------

std::uint8_t ClassOf(std::int32_t s, std::int32_t move, std::int32_t f, std::uint16_t g) {
    // f is the result of Announcer_EstimateDamage: a negative value names a group of effects, any
    // other value is a damage figure. g is the hit points the other side had on record before this
    // move. The class returned here picks the line in Announcer_SayMove.
    AnnouncerBattleState& b = B();
    const std::int32_t o = 1 - s;
    // These three groups have a fixed class and return before FirstUse, so the move's bit stays as
    // it was.
    switch (f) {
    case -11:
        return 14;
    case -8:
        return 11;
    case -5:
        return 8;
    default:
        break;
    }
    if (f < 0) {
        std::uint8_t candidate = 0;
        switch (f) {
        case -1:
            candidate = 4;
            break;
        case -2:
            candidate = 5;
            break;
        case -3:
            candidate = 6;
            // Stored as side plus one, so the values written here are 1 or 2 and never 0. It is
            // written even when the first use below turns the class into 14.
            b.effect7Side = static_cast<std::uint8_t>(s + 1);
            break;
        case -4:
            candidate = 7;
            break;
        case -6:
            candidate = b.sides[s].membersAble == 1 ? 14 : 9;
            break;
        case -7:
            candidate = 10;
            break;
        case -9:
            candidate = 12;
            break;
        case -10:
            candidate = 13;
            break;
        default:
            // An unlisted negative estimate keeps the class of the previous move and does not mark
            // the move as used.
            return b.moveClass;
        }
        // The first use of a move outranks its group: class 14 leads to a line chosen by the
        // move's own number. Later uses get the group's class.
        return FirstUse(move) ? 14 : candidate;
    }
    const auto damage = static_cast<std::uint32_t>(f);
    // The estimate reaches the recorded hit points. Only then is FirstUse asked, so a damaging
    // move with a lower estimate does not spend its first-use bit.
    if (damage >= g) {
        if (FirstUse(move)) {
            return 14;
        }
        const std::uint32_t count = b.groups == 1 ? b.sides[o].membersInGroup : b.sides[o].membersAble;
        // Class 15 needs the other side to be on its last member and the estimate to exceed its
        // hit points by more than 30 percent. With 100 on record, 131 qualifies and 120 does not,
        // so 120 is graded by its share below.
        if (count < 2 && static_cast<float>(damage) > 1.3f * static_cast<float>(g)) {
            return 15;
        }
    }
    const std::uint32_t h = Mon(o).maxHp;
    if (h == 0) {
        return 16;
    }
    // Whole percent of the maximum, rounded down. With a maximum of 200, 182 damage gives 91 and
    // class 1, 181 gives 90 and class 2, and 81 gives 40 and class 3.
    const std::uint32_t l = 100 * damage / h;
    if (l > 90) {
        return 1;
    }
    if (l > 40) {
        return 2;
    }
    // At least one full percent is class 3, less is 16. With a maximum of 200, 2 damage is class 3
    // and 1 damage is class 16.
    return 100 * damage >= h ? 3 : 16;
}

// ---- 5. Message batch (helpers) --------------------------------------------------------------

// Say list n or, for move 217 (whose hit needs its own pause), a wait 63 first.
void SayHit(std::int32_t move, std::uint32_t list) {
    if (move == 217) {
        Wait(63);
    }
    Say(list);
}

// A firstList of 0 means there is no first line; callers passing 0 have already checked that the
// condition is active. Callers set conditionState after this call, because the choice here depends
// on its earlier value.
void SayConditionAgain(std::int32_t s, std::uint32_t firstList, std::uint32_t againList) {
    SideState& me = B().sides[s];
    if (me.conditionState > 0) {
        Say(againList);
        me.repeatFlag = 1;
    } else if (firstList != 0) {
        Say(firstList);
    }
}

// Codes 66, 109, 90, 168: lines of a monster that keeps being hit by its condition.
bool SayKeptCondition() {
    // Returns true when a line was said, false when the caller must choose its own. The flag
    // tested first is set by the callers afterwards, so a second such message gets list 1288
    // instead of another full line.
    AnnouncerBattleState& b = B();
    if (b.code84Flag != 0) {
        Say(1288);
        return true;
    }
    if (BothLow()) {
        QueueId(8622);
        return true;
    }
    return false;
}

void SayStatRise(std::int32_t s, std::int32_t nextCode) {
    AnnouncerBattleState& b = B();
    SideState& me = b.sides[s];
    const std::int32_t o = 1 - s;
    // The rise belongs to the side that is not moving while the other side has chosen move 207.
    // One special line is queued, the baseline takes the new stages, and statSeq stays unchanged.
    if (Side(o).chosenMove == 207 && s != b.moverSide && me.code123Flag == 0) {
        QueueId(nextCode == 94 ? 8738 : 8582);
        CopyStages(s);
        return;
    }
    const std::uint8_t a = me.statSeq;
    const std::uint8_t other = b.sides[o].statSeq;
    // The other side already has a run going and this side starts its first, so the line answers
    // that run and the count jumps to 3.
    if (other >= 3 && a == 0) {
        QueueId(8594);
        me.statSeq = 3;
    } else if (a >= 4) {
        if (a == 8) {
            QueueId(8660);
        } else if (a == 4) {
            QueueId(8595);
        }
        me.statSeq = static_cast<std::uint8_t>(a + 1);
    } else if (a == 1) {
        Say(1280);
        me.statSeq = 3;
    } else {
        // Only 0, 2 and 3 reach this branch; 3 advances to 4, the others become 3.
        me.statSeq = a == 3 ? 4 : 3;
        if (Side(s).chosenMove == 174 && s == b.code43Side) {
            QueueId(8596);
            return;
        }
        std::int32_t risen = 0;
        std::int32_t which = -1;
        // Counts the stages above the baseline and keeps the lowest index among them. That index
        // is used only when exactly one stage rose; with none risen, nothing is said.
        for (std::int32_t k = 0; k < 7; ++k) {
            if (b.battlerCopy[s].statStages[k] > me.statStages[k]) {
                risen += 1;
                if (which < 0) {
                    which = k;
                }
            }
        }
        if (risen == 7) {
            QueueId(8660);
        } else if (risen >= 2) {
            QueueId(8596);
        } else if (risen == 1) {
            // Indexed by stage number, so its seven entries must stay in the order of statStages.
            // Only the announced stage is then taken into the baseline.
            static constexpr std::uint32_t kRiseLists[] = {1336, 1344, 1352, 1360, 1368, 1376, 1384};
            Say(kRiseLists[which]);
            me.statStages[which] = b.battlerCopy[s].statStages[which];
        }
    }
}

// What HandleCode notes during one batch for WrapUp to turn into lines. The hit line depends on
// which flags occur together, so it cannot be chosen while the codes are still being read. A later
// kind replaces an earlier one, and 0 means none.
struct BatchFlags {
    bool hit37 = false;
    bool hit41 = false;
    bool hit68 = false;
    bool statFlag = false;
    std::int32_t kind = 0;
};

// Next goes on to the following code. Stop ends the reading but still runs WrapUp. Return drops
// the rest of the batch and skips WrapUp as well.
enum class Step { Next, Stop, Return };

// One line, then stop.
constexpr struct {
    // This table and the next are searched before the switch in HandleCode, so a code entered here
    // would hide a case label with the same number.
    std::uint16_t code;
    std::uint16_t line;
    bool crowd;
} kLineCodes[] = {
    {42, 8608, false},  {46, 8735, false},  {47, 8736, false},  {49, 8653, false},  {50, 8652, false},
    {55, 8640, false},  {81, 8640, false},  {158, 8640, false}, {170, 8640, false}, {60, 8683, false},
    {67, 8639, false},  {71, 8737, false},  {73, 8682, false},  {75, 8589, false},  {76, 8590, false},
    {82, 8607, false},  {88, 8644, false},  {89, 8692, false},  {112, 8699, false}, {116, 8700, false},
    {122, 8701, false}, {128, 8704, false}, {130, 8706, false}, {132, 8708, false}, {133, 8645, false},
    {134, 8709, false}, {145, 8733, false}, {146, 8734, false}, {147, 8734, false}, {151, 8713, false},
    {152, 8719, false}, {162, 8606, false}, {171, 8606, false}, {163, 8690, false}, {186, 8312, false},
    {30, 8649, true},   {57, 8666, true},   {61, 8631, true},   {157, 8712, true},  {172, 8716, true},
    {173, 8717, true},
};

// One list, then stop.
constexpr struct {
    // Here the second number is a list for Say, whereas the table above holds a single line for
    // QueueId. The two numbers are not interchangeable.
    std::uint16_t code;
    std::uint16_t list;
    bool crowd;
} kListCodes[] = {
    {97, 1320, false},  {98, 1328, false},  {106, 1064, false}, {117, 728, false}, {121, 1120, false},
    {149, 720, false},  {153, 1264, false}, {174, 1032, false}, {180, 1040, false}, {191, 704, false},
    {51, 1024, true},   {62, 612, true},    {113, 980, true},   {137, 1152, true},
};

// Handles one code in three stages: codes without a line are skipped, then the two tables are
// searched, then the switch deals with codes that need state. Flags gathered in f survive a Stop
// and are used by WrapUp.
Step HandleCode(std::int32_t s, std::size_t index, BatchFlags& f) {
    AnnouncerBattleState& b = B();
    SideState& me = b.sides[s];
    const std::int32_t o = 1 - s;
    const std::int32_t code = b.messageCodes[index];
    // The code after this one, or -1 at the end of the batch. Only the stat rise line looks at it.
    const std::int32_t nextCode = index + 1 < b.messageCount ? b.messageCodes[index + 1] : -1;
    if (code < 30 || code > 191 || OneOf(code, {39, 48, 52, 69, 91, 103, 107, 111, 120, 136, 156})) {
        return Step::Next;
    }
    for (const auto& c : kLineCodes) {
        if (c.code == code) {
            QueueId(c.line);
            if (c.crowd) {
                Crowd(2);
            }
            return Step::Stop;
        }
    }
    for (const auto& c : kListCodes) {
        if (c.code == code) {
            Say(c.list);
            if (c.crowd) {
                Crowd(2);
            }
            return Step::Stop;
        }
    }
    // Shared by several codes on the same side, so any of them makes the next one use the
    // shorter-term list 760. The cooldown must be read before it is set to 2.
    const auto sayCooldown99 = [&] {
        Say(me.cooldown99 > 0 ? 760 : 752);
        me.cooldown99 = 2;
    };
    // The flag is set only when the line is really said, so losing the coin toss leaves a chance
    // for the next message. Once code 35, 138 or 178 has set code35Flag, these lines stay silent
    // while it is set.
    const auto sayOnce = [&](std::uint8_t& said, std::uint32_t list) {
        if (b.code35Flag == 0 && said == 0 && (Random() & 1) == 0) {
            Say(list);
            said = 1;
        }
    };
    switch (code) {
    case 31:
        Record(s);
        Say(1000);
        return Step::Stop;
    case 32:
    case 118:
    case 140:
    case 99:
    case 126:
    case 127:
    case 181:
    case 182:
        sayCooldown99();
        return Step::Stop;
    case 33:
        QueueId(8671);
        b.phaseLine = 1;
        return Step::Stop;
    case 58:
        QueueId(8674);
        b.phaseLine = 3;
        return Step::Stop;
    case 176:
        QueueId(8679);
        b.phaseLine = 2;
        return Step::Stop;
    case 34:
        sayOnce(b.code34Said, 1016);
        return Step::Stop;
    case 59:
        sayOnce(b.code59Said, 1296);
        return Step::Stop;
    case 177:
        sayOnce(b.code177Said, 1304);
        return Step::Stop;
    case 35:
        Say(1008);
        Crowd(2);
        b.code35Flag = 1;
        return Step::Stop;
    case 138:
    case 178:
        QueueId(code == 138 ? 8672 : 8676);
        Crowd(2);
        b.code35Flag = 1;
        return Step::Stop;
    case 36:
    case 105: {
        // The two codes share this path but keep separate cooldowns. The old value picks the line,
        // then the cooldown restarts at 3. Setting damageSaid keeps Announcer_OnBattleVisual from
        // adding a hit line.
        std::uint8_t& cooldown = code == 36 ? me.cooldown36 : me.cooldown105;
        if (cooldown > 0) {
            Say(code == 36 ? 1168 : 1272);
        } else {
            QueueId(code == 36 ? 8636 : 8633);
        }
        cooldown = 3;
        b.damageSaid = 1;
        Crowd(2);
        return Step::Stop;
    }
    case 37:
        f.hit37 = true;
        return Step::Next;
    case 41:
        f.hit41 = true;
        return Step::Next;
    case 68:
        f.hit68 = true;
        return Step::Next;
    case 94:
        f.kind = 1;
        return Step::Next;
    case 148:
        f.kind = 3;
        return Step::Next;
    case 188:
        f.kind = 4;
        return Step::Next;
    case 108:
        f.kind = 6;
        return Step::Next;
    case 65:
        // Unlike the other codes that set a kind, this one ends the batch, so kind 5 cannot be
        // replaced by a later message.
        b.stateA = 1;
        f.kind = 5;
        return Step::Stop;
    case 38:
        // Makes Announcer_OnBattleVisual pass over its next hit once. The record is brought up to
        // date so that this loss is not counted as damage of a later move.
        b.hitHandled = 1;
        Record(s);
        return Step::Next;
    case 175:
    case 190:
        me.specialFaint = 1;
        Record(s);
        return Step::Next;
    case 187:
        b.sides[o].specialFaint = 1;
        Record(s);
        return Step::Next;
    case 189:
        Record(s);
        return Step::Next;
    case 40:
        // Queues a line only while code40State is 0 and a live battler exists. A countdown of 1
        // moves the state to 1 and a countdown of 0 to 2; any other value says nothing and leaves
        // the state at 0.
        if (b.code40State == 0 && b.liveBattler[s] != nullptr) {
            const std::uint8_t n = b.liveBattler[s]->knockOutCountdown;
            if (n == 0) {
                QueueId(8686);
                b.code40State = 2;
                b.code40Flag = 1;
            } else if (n == 1) {
                QueueId(8685);
                b.code40State = 1;
            }
        }
        if (b.battlerCopy[s].knockOutCountdown == 0) {
            Crowd(2);
        }
        return Step::Stop;
    case 43:
    case 101:
    case 166:
    case 184:
    case 185:
        // Remembers the side for later messages: codes 141 to 144 and the visual hook treat move
        // 174 differently when its user is this side. Returning here also leaves out the wrap-up
        // lines.
        b.code43Side = static_cast<std::uint8_t>(s);
        b.code43Move = Side(s).chosenMove;
        return Step::Return;
    case 44:
        Record(s);
        // Speaks only below a fifth of the maximum: with 100, 19 left gets the line and 21 does
        // not.
        if (0.2f * static_cast<float>(Mon(s).maxHp) > static_cast<float>(Mon(s).hp)) {
            Say(1160);
        }
        return Step::Stop;
    case 45:
        QueueId(8661);
        // Codes 72 and 95 choose their line from these copies, so both sides must be copied again
        // here.
        b.sides[0].heldItem = Mon(0).heldItem;
        b.sides[1].heldItem = Mon(1).heldItem;
        Crowd(2);
        return Step::Stop;
    case 53:
        Say(1176);
        // Lets the queue survive the start of the next move: Announcer_ClassifyMove skips its
        // Flush once and then clears the flag.
        b.keepQueue = 1;
        return Step::Stop;
    case 54:
        QueueId(8643);
        b.keepQueue = 1;
        return Step::Stop;
    case 56:
        b.hitHandled = 1;
        Record(s);
        Flush();
        return Step::Stop;
    case 63:
        QueueId(8684);
        Crowd(2);
        b.sides[0].code63Flag = b.sides[1].code63Flag = 1;
        return Step::Stop;
    case 64:
        if (me.code64Said == 0) {
            QueueId(8732);
            me.code64Said = 1;
        }
        me.specialFaint = 1;
        Record(s);
        return Step::Stop;
    case 66:
        // The line depends on whether this side had the code before, so code66State is set only
        // afterwards. Codes 77 and 119 clear it again.
        if (!SayKeptCondition()) {
            Say(me.code66State != 0 ? 1112 : 1104);
        }
        me.code66State = 1;
        b.code84Flag = 1;
        return Step::Stop;
    case 109:
    case 90:
        if (!SayKeptCondition()) {
            if (me.code84State != 0) {
                Say(1080);
            } else if (code == 109) {
                Say(1072);
            } else {
                QueueId(8655);
            }
        }
        me.code84State = 1;
        b.code84Flag = 1;
        return Step::Stop;
    case 84: {
        std::uint32_t w = 0;
        // Same order of choices as SayKeptCondition, but the line is picked here and queued by its
        // number. This code goes on to the next message, while its relatives end the batch.
        if (b.code84Flag != 0) {
            w = Announcer_PickLine(ListAt(1288));
        } else if (BothLow()) {
            w = 8622;
        } else if (me.code84State != 0) {
            w = Announcer_PickLine(ListAt(1080));
        } else {
            w = 8617;
        }
        QueueId(w);
        me.code84State = 1;
        b.code84Flag = 1;
        return Step::Next;
    }
    case 168:
        if (me.lastRecordedMove == 214) {
            return Step::Stop;
        }
        if (!SayKeptCondition()) {
            Say(me.conditionTurns < 3 ? 1088 : 1096);
        }
        b.code84Flag = 1;
        return Step::Stop;
    case 70:
        QueueId(8654);
        Crowd(2);
        Record(0);
        Record(1);
        return Step::Stop;
    case 72: {
        switch (me.heldItem) {
        case 74:
            Say(1184);
            break;
        case 78:
            Say(1192);
            break;
        case 79:
            Say(1200);
            b.stateA = 0;
            break;
        case 80:
            Say(1208);
            break;
        case 83:
            Say(1216);
            break;
        case 84:
            Say(1224);
            b.stateH = 0;
            break;
        case 109:
            Say(1232);
            b.stateH = 0;
            b.stateA = 0;
            break;
        case 150:
            Say(1264);
            break;
        case 139:
        case 173:
        case 174:
            Say(me.heldItem == 139 ? 1240 : me.heldItem == 173 ? 1248 : 1256);
            // These three items also update the hit point record, so a change that came with the
            // item does not count as the next move's damage.
            me.specialFaint = 1;
            Record(s);
            break;
        default:
            QueueId(8689);
            break;
        }
        return Step::Stop;
    }
    case 95:
        if (me.heldItem == 109) {
            Say(1232);
        } else if (me.heldItem == 83) {
            Say(1216);
        } else {
            QueueId(8689);
        }
        return Step::Stop;
    case 74:
        if (b.code74Said == 0) {
            QueueId(8591);
            b.code74Said = 1;
        }
        return Step::Stop;
    case 155:
        if (b.code155Said == 0) {
            QueueId(8592);
            b.code155Said = 1;
        }
        return Step::Stop;
    case 77:
    case 119:
        QueueId(8571);
        me.code66State = 0;
        b.stateA = 0;
        Crowd(2);
        // Both codes clear the same state, but 77 lets the rest of the batch be read while 119
        // ends it.
        return code == 77 ? Step::Next : Step::Stop;
    case 78:
    case 79:
        QueueId(8573);
        // Starts the count at 1. Code 168 chooses its list by whether the count is below 3, and
        // code 169 treats 1 and anything above 4 as special.
        me.conditionTurns = 1;
        me.specialFaint = 1;
        Record(s);
        return Step::Stop;
    case 80:
        QueueId(8572);
        me.specialFaint = 1;
        Record(s);
        return Step::Stop;
    case 83:
    case 114:
    case 160:
        b.code83Flag = 1;
        return Step::Next;
    case 183:
        QueueId(8718);
        Crowd(2);
        b.code83Flag = 1;
        return Step::Stop;
    case 161:
        // Codes 83, 114, 160 and 183 set this flag, which silences the line. The hit points are
        // recorded either way, because the baseline must follow them.
        if (b.code83Flag == 0) {
            Say(1392);
        }
        Record(s);
        return Step::Stop;
    case 85:
    case 86:
    case 87:
        // A condition that is already active takes precedence; class 15 then only selects between
        // the two repeat lists. The state is set to 2 after the choice, since setting it earlier
        // would make each first line a repeat.
        if (me.conditionState > 0) {
            SayConditionAgain(s, 0, b.moveClass == 15 ? 696 : 680);
        } else if (b.moveClass == 15) {
            Say(688);
        } else if (code == 87 && Side(o).chosenMove != 73) {
            Say(736);
        } else {
            Say(672);
        }
        me.conditionState = 2;
        return Step::Stop;
    case 115:
        // The first time, this code has its own line and leaves conditionState alone. From the
        // second time it falls through and behaves like the codes below.
        if (me.code115Said == 0) {
            QueueId(8691);
            me.code115Said = 1;
            return Step::Stop;
        }
        [[fallthrough]];
    case 96:
    case 100:
    case 110:
    case 150:
    case 164:
    case 165:
        SayConditionAgain(s, 648, 744);
        me.conditionState = 2;
        return Step::Stop;
    case 154:
        if (me.conditionState > 0) {
            SayConditionAgain(s, 0, 744);
        } else {
            QueueId(8715);
        }
        me.conditionState = 2;
        return Step::Stop;
    case 92:
        if (me.code92Said != 0) {
            Say(1056);
        } else {
            Say(1048);
            // Switches later messages to the repeat list until code 93 clears the flag.
            me.code92Said = 1;
        }
        b.hitHandled = 1;
        b.code92Flag = 1;
        Record(s);
        Crowd(2);
        return Step::Stop;
    case 93:
        QueueId(8629);
        me.code92Said = 0;
        return Step::Next;
    case 102:
        Say(HasType(b.battlerCopy[o], kGhostType) ? 712 : 704);
        return Step::Stop;
    case 104:
        QueueId(8648);
        Crowd(2);
        // Both baselines take the stages of the battler copies and both cooldowns end, so
        // differences from before this message are not announced as new changes.
        for (std::int32_t x = 0; x < 2; ++x) {
            b.sides[x].statCooldown = 0;
            CopyStages(x);
        }
        return Step::Stop;
    case 123:
        me.code123Flag = 0;
        Say(1128);
        return Step::Stop;
    case 124:
        me.code123Flag = 1;
        QueueId(8632);
        Crowd(2);
        return Step::Stop;
    case 125:
        Flush();
        Wait(25);
        Say(664);
        // Drops the hit flags collected earlier in the batch, so WrapUp adds none of their hit
        // lines after this one. A noted kind is kept and can still produce a line.
        f.hit37 = f.hit41 = f.hit68 = false;
        return Step::Stop;
    case 129:
        // The visual hook stores the move of the last hit. Clearing it after the line means the
        // line comes once for that hit; for any other move the batch simply goes on.
        if (b.lastHitMove == 248) {
            QueueId(8705);
            Crowd(2);
            b.lastHitMove = 0;
            return Step::Stop;
        }
        return Step::Next;
    case 131:
        QueueId(8707);
        Crowd(2);
        b.code131Flag = 1;
        return Step::Stop;
    case 135:
        if (s == b.moverSide && Side(s).chosenMove == 150) {
            Say(1136);
        } else {
            sayCooldown99();
        }
        return Step::Stop;
    case 139:
        Say(1144);
        Record(s);
        return Step::Stop;
    case 141:
    case 142:
        // Move 174 used by the remembered side gets its line at once, and the copied stages become
        // the baseline. In all other cases the flag leaves the falling stages to WrapUp.
        if (Side(s).chosenMove == 174 && s == b.code43Side) {
            if (me.statSeq > 0) {
                Say(1280);
            } else {
                QueueId(8665);
            }
            CopyStages(s);
            b.statChangeSaid = 1;
            me.statSeq = 3;
            return Step::Stop;
        }
        f.statFlag = true;
        return Step::Next;
    case 143:
    case 144:
        SayStatRise(s, nextCode);
        return Step::Stop;
    case 159:
        QueueId(8609);
        return Step::Next;
    case 167:
        // Code 169 sets wakeCooldown to 3, so this line differs when the same side has only just
        // had that message. stateH changes only in the first case.
        if (me.wakeCooldown == 0) {
            QueueId(8317);
            b.stateH = 1;
        } else {
            QueueId(8318);
        }
        Crowd(2);
        me.conditionTurns = 1;
        return Step::Stop;
    case 169:
        QueueId(me.conditionTurns == 1 ? 8570 : me.conditionTurns > 4 ? 8569 : 8568);
        me.conditionTurns = 0;
        me.wakeCooldown = 3;
        Crowd(2);
        return Step::Stop;
    case 179:
        Say(1312);
        me.code179Flag = 1;
        Record(s);
        return Step::Stop;
    default:
        return Step::Next;
    }
}

// ---- 6. Wrap-up ------------------------------------------------------------------------------

std::uint32_t KindLine(std::int32_t kind) {
    // A result of 0 means there is no line for this kind; WrapUp checks for it before queuing.
    switch (kind) {
    case 1:
        return 8321;
    case 3:
        return 8322;
    case 4:
        return 8323;
    case 5:
        return 8319;
    case 6:
        return 8320;
    default:
        return 0;
    }
}

void SayFinishing(std::int32_t s) {
    Say(Alive(s) ? 768 : 620);
}

// Turns the collected flags into at most one hit or kind line, then adds the stat line. Flag 41 is
// looked at first, then 68 without 37, then the case without a hit flag, and last 37 without 41.
// The batch is emptied at the start, so the next one begins with no old codes.
void WrapUp(std::int32_t s, const BatchFlags& f) {
    AnnouncerBattleState& b = B();
    SideState& me = b.sides[s];
    b.messageCount = 0;
    std::memset(b.messageCodes, 0, sizeof b.messageCodes);
    const std::int32_t z = HitPercent(s);
    const std::uint32_t kindLine = KindLine(f.kind);
    const bool alive = Alive(s);
    const auto sayKindLine = [&] {
        QueueId(kindLine);
        b.damageSaid = 1;
        Crowd(2);
    };
    if (f.hit41) {
        Flush();
        if (b.moveClass == 15) {
            SayFinishing(s);
            Crowd(2);
        } else if (f.hit37) {
            // With both 41 and 37 a share of exactly 30 already counts as a big hit, while with 41
            // alone it must be 31 or more.
            if (z > 29) {
                Say(b.turnCount > 1 ? (me.turnsInPlay > 1 ? 472 : 488) : 496);
                b.bigHitSaid = 1;
            } else {
                Say(alive ? 588 : 628);
            }
            b.damageSaid = 1;
            SayLowHp(s);
            Crowd(2);
        } else {
            if (z > 30) {
                Say(504);
                b.bigHitSaid = 1;
                Crowd(2);
            } else if (alive) {
                Say(576);
            } else {
                Say(628);
                Crowd(2);
            }
            b.damageSaid = 1;
            SayLowHp(s);
        }
    } else if (!f.hit37 && f.hit68) {
        // Below 30 percent a noted kind is preferred to the hit line, and the queue is left as it
        // is. From 30 percent the queue is flushed first, and from 71 the hit is marked as a big
        // one.
        if (z < 30) {
            if (kindLine != 0) {
                sayKindLine();
            } else {
                Say(alive ? 536 : 628);
                b.damageSaid = 1;
            }
        } else {
            Flush();
            if (b.moveClass == 15) {
                SayFinishing(s);
                Crowd(2);
            } else if (z < 71) {
                Say(alive ? 536 : 564);
            } else {
                Say(596);
                b.bigHitSaid = 1;
                Crowd(2);
            }
            SayLowHp(s);
            b.damageSaid = 1;
        }
    } else if (!f.hit37) {
        // Without a hit flag nothing is said about damage; only a noted kind gets its line, and
        // only when the share is 29 or less.
        if (z <= 29 && kindLine != 0) {
            sayKindLine();
        }
    } else {
        Flush();
        if (b.moveClass == 15) {
            SayFinishing(s);
        } else if (z > 30) {
            Say(520);
            b.bigHitSaid = 1;
        } else {
            Say(alive ? 588 : 628);
        }
        SayLowHp(s);
        Crowd(2);
        b.damageSaid = 1;
    }
    if (f.statFlag) {
        // A fall shortly after the last one gets the brief list 656, without looking at which
        // stages changed.
        if (me.statCooldown > 0) {
            Say(656);
        } else {
            std::int32_t fallen = 0;
            std::int32_t first = -1;
            for (std::int32_t k = 0; k < 7; ++k) {
                if (b.battlerCopy[s].statStages[k] < me.statStages[k]) {
                    fallen += 1;
                    if (first < 0) {
                        first = k;
                    }
                }
            }
            // Two or more falls share one line. A single fall gets the line of its stage unless
            // some change was already said.
            if (fallen >= 2) {
                QueueId(8352);
            } else if (b.statChangeSaid != 0) {
                Say(636);
            } else if (first >= 0) {
                static constexpr std::uint32_t kDropLines[] = {8344, 8345, 8350, 8346, 8347, 8348, 8349};
                // Kept per stage but not per side: once the line for a stage has been used for one
                // side, the other side gets list 636 for it too.
                if (b.statLineSaid[first] != 0) {
                    Say(636);
                } else {
                    QueueId(kDropLines[first]);
                    b.statLineSaid[first] = 1;
                }
                me.statStages[first] = b.battlerCopy[s].statStages[first];
            }
        }
        // Runs for a stat message even if no stage was found to have fallen. Copying the stages
        // last is essential, since the comparison above needs the old baseline.
        b.damageSaid = 1;
        me.statCooldown = 2;
        CopyStages(s);
    }
}

} // namespace

extern "C" {

// ---- 2. Damage estimate ----------------------------------------------------------------------

uint8_t Announcer_PowerByHp(uint32_t hp, uint32_t maxHp) {
    // The table holds pairs of a limit and a power, and the first limit not below r wins, so
    // limits must ascend. After six pairs fail, byte 13, the power of a seventh pair, is used. r
    // is health in 48ths, rounded down: 50 of 200 gives 12.
    const std::uint8_t* table = gAnnouncerLineBlock + ANNOUNCER_POWER_TABLE_OFFSET;
    // A record without a maximum counts as full health.
    const std::uint32_t r = maxHp == 0 ? 48 : 48 * hp / maxHp;
    for (int i = 0; i < 6; ++i) {
        if (table[2 * i] >= r) {
            return table[2 * i + 1];
        }
    }
    return table[13];
}

// Returns a group code from -1 to -11 for effects handled by kind, 0 where no estimate is made,
// and otherwise the expected damage. ClassOf interprets both forms. The groups are tested in order
// and the first match decides.
int32_t Announcer_EstimateDamage(int32_t s, int32_t move) {
    if (s < 0 || s > 1 || move < 1 || move > 251) {
        return 0;
    }
    const AnnouncerBattleState& b = B();
    const std::int32_t o = 1 - s;
    const std::int32_t e = Move_GetEffect(move);
    std::uint32_t p = Move_GetPower(move);
    const std::uint8_t t = Move_GetType(move);
    // Moves whose effect is not plain damage fall into groups the classification knows.
    if (OneOf(e, {1, 28, 33, 49, 66, 67, 84, 86, 90, 94, 98, 100, 106, 107, 109, 118, 120}) || InRange(e, 18, 24) ||
        InRange(e, 58, 64) || InRange(e, 112, 114)) {
        return -4;
    }
    if (e == 7) {
        return -3;
    }
    if (InRange(e, 9, 16) || InRange(e, 50, 57) || InRange(e, 132, 134) ||
        OneOf(e, {30, 32, 35, 46, 47, 65, 79, 82, 83, 85, 93, 95, 97, 102, 111, 115, 116, 124, 136, 137, 142, 143, 153,
                  156})) {
        // This group ends in class 8, for which Announcer_SayMove has no line. It is also the only
        // result for which Announcer_ClassifyMove keeps statSeq, so a run of rises can continue
        // from move to move.
        return -5;
    }
    if (OneOf(e, {25, 37, 43, 78, 96, 110, 130, 131, 141}) || e > 156) {
        return 0;
    }
    switch (e) {
    case 26:
        return -8;
    case 38:
        return -1;
    case 89:
    case 144:
        return -2;
    case 91:
        return -10;
    case 122:
        return -9;
    case 127:
        return -11;
    case 135:
        return -7;
    case 154:
        return -6;
    case 40:
        // This effect and the next three give their damage directly, from half the target's hit
        // points, the power or the user's level, and skip the formula with its type factors.
        return Mon(o).hp / 2;
    case 41:
        return static_cast<std::int32_t>(p);
    case 87:
    case 88:
        return Mon(s).level;
    default:
        break;
    }
    double m = 1.0;
    if (e == 29 || e == 104) {
        m = 3.0;
    } else if (e == 44 || e == 77) {
        m = 2.0;
    }
    // These effects replace the power from the move table, so this must happen before the base
    // damage is computed. The multiplier m above is applied only at the end.
    if (e == 121 || e == 123) {
        p = 51;
    } else if (e == 126) {
        p = 64;
    } else if (e == 99) {
        p = Announcer_PowerByHp(Mon(s).hp, Mon(s).maxHp);
    }
    const Battler& attacker = b.battlerCopy[s];
    const Battler& defender = b.battlerCopy[o];
    const std::uint32_t level = Mon(s).level;
    // Type numbers below 20 use Attack and Defence, the others the two special values.
    const bool physical = t < 20;
    const std::uint32_t a = physical ? Attack(attacker) : SpecialAttack(attacker);
    std::uint32_t d = physical ? Defence(defender) : SpecialDefence(defender);
    // A record may hold a defence of 0 (an edited save): it counts as 1.
    d = d == 0 ? 1 : d;
    // All integer arithmetic, so each division rounds down. Level 50 gives 50 * 26216 / 65536 =
    // 20, plus 2 is 22. With power 80 and both stats 100, 80 * 100 * 22 / 100 / 50 = 35.
    const std::uint32_t base = p * a * (level * 26216 / 65536 + 2) / d / 50;
    const std::int32_t effectiveness = Type_GetEffectiveness(t, defender.types[0], defender.types[1], 0) & 0xFF;
    // An effectiveness of 10 is neutral. A base of 35 with effectiveness 20 becomes 70, and 105 if
    // the attacker shares the move's type.
    double x = static_cast<double>(base) * effectiveness / 10.0;
    if (HasType(attacker, t)) {
        x *= 1.5;
    }
    x *= m;
    if (!(x < kMaxEstimate)) {
        return kMaxEstimate;
    }
    return static_cast<std::int32_t>(x);
}

// ---- 3. Classification -----------------------------------------------------------------------

void Announcer_ClassifyMove(int32_t s, int32_t move, int32_t species) {
    // Refreshes the shared state for a new move, measures the last damage, estimates the new one
    // and stores the class. It must run once per move, because ClassOf marks the move as used; the
    // callers ensure this with moveToggle.
    if (!ValidCall(s, move, species)) {
        return;
    }
    species = MapSpecies(species);
    AnnouncerBattleState& b = B();
    const std::int32_t o = 1 - s;
    b.moverSide = static_cast<std::uint8_t>(s);
    b.damageSaid = b.code92Flag = b.lightHitSaid = b.hitHandled = 0;
    for (std::int32_t x = 0; x < 2; ++x) {
        // Only a side whose known member is still the one in play is refreshed. After a change of
        // member the old copies stay until the new one is taken over.
        if (b.sides[x].memberInPlay == Side(x).inPlay) {
            RefreshMonster(x);
            b.battlerCopy[x] = Side(x).battler;
        }
    }
    // Must come before the damage is measured: a new mover ends a multi-hit run, so the damage is
    // then computed afresh.
    if (b.lastMoverSide != s) {
        b.lastMoverSide = static_cast<std::uint8_t>(s);
        b.multiHit = 0;
    }
    if (move == 185) {
        Sound_PlayCry(185, species, 10, s, 0);
    }
    if (b.keepQueue == 0) {
        Flush();
    }
    b.keepQueue = 0;
    b.sides[s].withdrawSaid = 0;
    b.sides[s].code84State = 0;
    // During a multi-hit run the damage of its start is reused. Otherwise it is the recorded minus
    // the current hit points: 120 on record and 75 now gives 45. The casts keep the result signed,
    // since hit points may also have risen.
    if (b.multiHit != 0) {
        b.lastDamage = b.keptDamage;
    } else {
        b.keptDamage = static_cast<std::int32_t>(b.sides[o].recordedHp) - static_cast<std::int32_t>(Mon(o).hp);
        b.lastDamage = b.keptDamage;
    }
    // Must be read before the two records below are overwritten, because ClassOf compares the
    // estimate with the earlier value.
    const std::uint16_t g = b.sides[o].recordedHp;
    b.sides[0].recordedHp = Mon(0).hp;
    b.sides[1].recordedHp = Mon(1).hp;
    const std::int32_t f = Announcer_EstimateDamage(s, move);
    if (f != -5) {
        b.sides[s].statSeq = 0;
    }
    b.moveClass = ClassOf(s, move, f, g);
}

// ---- 4. Visual hook and move line ------------------------------------------------------------

void Announcer_OnBattleVisual(int32_t s, int32_t move, int32_t species, int32_t kind) {
    // Kinds 0 and 2 start a move, 3 and 4 only set the mover, and 1 and 11 are hits that may get a
    // line. Any other kind is ignored.
    if (!ValidCall(s, move, species)) {
        return;
    }
    AnnouncerBattleState& b = B();
    const std::int32_t o = 1 - s;
    switch (kind) {
    case 0:
    case 2:
        b.lastStartMove = static_cast<std::uint16_t>(move);
        // This hook and Announcer_SayMove are both called for a move, in either order. Whichever
        // comes first classifies and sets the toggle, and the second only clears it. Without this
        // the second pass would see the move as already used and lose class 14.
        if (b.moveToggle != 0) {
            b.moveToggle = 0;
        } else {
            Announcer_ClassifyMove(s, move, species);
            b.moveToggle = 1;
        }
        return;
    case 3:
    case 4:
        b.moverSide = static_cast<std::uint8_t>(s);
        b.sides[s].code84State = 0;
        if (kind == 3) {
            Flush();
        }
        return;
    case 1:
    case 11:
        break;
    default:
        return;
    }
    // The message batch has dealt with this hit already. The mark counts for one hit only.
    if (b.hitHandled != 0) {
        b.hitHandled = 0;
        return;
    }
    b.lastHitMove = static_cast<std::uint8_t>(move);
    const std::int32_t pct = HitPercent(s);
    bool sayHit = true;
    // For these effects the queue is flushed and a longer pause is made, but only if no damage
    // line was said yet. Other moves always get the short wait.
    if (OneOf(Move_GetEffect(move), {29, 44, 77, 104, 154})) {
        if (b.damageSaid != 0) {
            sayHit = false;
        } else {
            Flush();
            Wait(25);
        }
    } else {
        Wait(10);
    }
    if (sayHit && b.damageSaid == 0) {
        if (b.moveClass == 15) {
            if (Alive(s)) {
                Say(768);
            } else {
                SayHit(move, 620);
            }
            Crowd(2);
        } else if (pct > 70) {
            SayHit(move, 548);
            b.bigHitSaid = 1;
            SayLowHp(s);
            Crowd(2);
        } else if (pct > 30) {
            SayHit(move, 564);
            SayLowHp(s);
            if (!Alive(s)) {
                Crowd(2);
            }
        } else if (pct > 0) {
            if (Alive(s)) {
                SayHit(move, 576);
                SayLowHp(s);
            } else {
                SayHit(move, 628);
                Crowd(2);
            }
            b.lightHitSaid = 1;
        } else if (pct == 0 && Side(o).chosenMove == 206) {
            SayHit(move, 784);
        }
    }
    if (move == 18 || move == 46) {
        Say(move == 18 ? 1024 : 1152);
        Crowd(2);
        b.forcedOut = 1;
    } else if (move == 174 && s != b.code43Side) {
        QueueId(8662);
    }
    // Cleared even when no line was said, so the next hit can speak again.
    b.damageSaid = 0;
}

void Announcer_SayMove(int32_t s, int32_t move, int32_t species) {
    if (!ValidCall(s, move, species)) {
        return;
    }
    AnnouncerBattleState& b = B();
    // Counterpart of the toggle in Announcer_OnBattleVisual: classify only if the visual has not
    // done so for this move.
    if (b.moveToggle == 0) {
        Announcer_ClassifyMove(s, move, species);
        b.moveToggle = 1;
    } else {
        b.moveToggle = 0;
    }
    if (move == 251) {
        // A repeat of move 251 within a run only flushes the queue. multiHit is set after the
        // first classification, so that one measures the damage which the later ones reuse.
        if (b.multiHit != 0) {
            Flush();
            return;
        }
        Crowd(2);
        b.multiHit = 1;
    } else {
        b.multiHit = 0;
        // Move 164 gets no line but still counts as a move said, which affects the first-turn
        // choice below.
        if (move == 164) {
            b.moveSaid = 1;
            return;
        }
    }
    switch (b.moveClass) {
    case 0:
    case 1:
    case 4:
        Say(b.bigHitSaid != 0 ? 444 : 432);
        break;
    case 2:
        Say(416);
        break;
    case 6:
        QueueId(8630);
        Crowd(2);
        break;
    case 9:
        QueueId(8223);
        Crowd(2);
        break;
    case 14:
        // Lines for single moves are numbered in a row: move 1 is 12288 and move 251 is 12538.
        QueueId(static_cast<std::uint32_t>(12287 + move));
        if (move == 226) {
            Wait(6), Say(896);
            b.pendingSwitch = 1;
            b.switchSaid = 1;
        }
        break;
    case 15:
        Say(b.sides[b.moverSide & 1].conditionState != 0 ? 464 : 452);
        break;
    case 3:
    case 5:
    case 7:
    case 10:
    case 12:
    case 13:
    case 16:
        // On the first turn the opening move takes list 384 and later ones 392; moveSaid is set
        // only after this switch, so the first move can be told apart.
        if (b.turnCount == 1) {
            Say(b.moveSaid == 0 ? 384 : 392);
        } else {
            Say(400);
        }
        break;
    // Classes 8 and 11 end here: no line is said, yet the move still counts as said.
    default:
        break;
    }
    b.moveSaid = 1;
}

// ---- 5. Message batch ------------------------------------------------------------------------

void Announcer_OnMessageBatch(int32_t s) {
    AnnouncerBattleState& b = B();
    if (s < 0 || s > 1) {
        // The codes are dropped even for an invalid side, so they cannot mix with the next batch.
        b.messageCount = 0;
        return;
    }
    BatchFlags f;
    for (std::size_t i = 0; i < b.messageCount; ++i) {
        const Step step = HandleCode(s, i, f);
        if (step == Step::Return) {
            b.messageCount = 0;
            return;
        }
        if (step == Step::Stop) {
            break;
        }
    }
    // Also reached after Stop and with an empty batch; with no flag or kind set it only clears the
    // batch.
    WrapUp(s, f);
}

} // extern "C"
