// The commentary's view of the battle and its lines for the phases: the turn start, the command
// phase, the opening and the result, send-outs, withdrawals and faints.
// Index: 1. helpers / 2. set-up and switches / 3. turn and command phase / 4. opening and result /
//        5. send-out, withdrawal, faint / 6. resets and what the front end reads

#include "CommentaryState.h"

#include "game/core/Application.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/audio/SoundVoices.h"

#include <cstring>

namespace {

using namespace Game::Sound::Commentary;

// ---- 1. Helpers ------------------------------------------------------------------------------

constexpr std::uint8_t kStatusTurns = 0x07;
// Covers the seven low bits, including the three of kStatusTurns; bit 7 alone does not count as a
// condition.
constexpr std::uint8_t kStatusAny = 0x7F;
constexpr std::uint8_t kGhostType = 8;

// The talk that fills a quiet command phase: list 44 in arenas with their own lines, else 60.
void SayFiller() {
    Say(B().arenaLines == 1 ? 44 : 60);
}

// The ids are stored as two bytes, high byte first: 0x21 and 0x53 give 0x2153, which is 8531. An
// index outside the table gives id 0.
std::uint32_t ModeLineId(std::int32_t index) {
    if (index < 0 || index >= ANNOUNCER_MODE_LINES) {
        return 0;
    }
    return static_cast<std::uint32_t>(gAnnouncerModeLines[2 * index] << 8 | gAnnouncerModeLines[2 * index + 1]);
}

// The copies hold the side as it was at this moment. Later code reads them on purpose, for
// instance Announcer_OnSendOut, which takes the able members from the snapshot.
void RefreshSide(std::int32_t s) {
    AnnouncerBattleState& b = B();
    RefreshMonster(s);
    b.battlerCopy[s] = Side(s).battler;
    b.snapshot[s] = Side(s);
}

// The source is battlerCopy, not the live side, so the copy must have been refreshed first.
void CopyStages(std::int32_t s) {
    std::memcpy(B().sides[s].statStages, B().battlerCopy[s].statStages, 7);
}

bool ShareType(const Battler& a, const Battler& b) {
    return HasType(b, a.types[0]) || HasType(b, a.types[1]);
}

// The replacement's line when the two monsters' types and levels tell something.
void SayTypeAndLevel() {
    AnnouncerBattleState& b = B();
    const std::uint32_t l0 = Mon(0).level;
    const std::uint32_t l1 = Mon(1).level;
    const std::uint32_t hi = l0 > l1 ? l0 : l1;
    const std::uint32_t lo = l0 > l1 ? l1 : l0;
    // Types are weighed before levels: the level gap matters only when the two share a type. Here
    // three draws in four take list 360 and the fourth queues three fixed ids and list 376.
    if (!ShareType(b.battlerCopy[0], b.battlerCopy[1])) {
        if ((Random() & 3) != 0) {
            Say(360);
        } else {
            QueueId(8531), Wait(10), QueueId(8532), Wait(6), QueueId(8533), Wait(6), Say(376);
        }
    } else if (MoreThanFifthAbove(hi, lo)) {
        if ((Random() & 1) != 0) {
            Say(368);
        } else {
            QueueId(8529), Wait(6), QueueId(8530), Wait(6), Say(376);
        }
    } else {
        Wait(10), SayFiller();
    }
}

// A replacement has just come in and both monsters stand.
void SayReplacement() {
    AnnouncerBattleState& b = B();
    // Cleared at once, so one replacement is remarked on in only one command phase.
    b.replaced = 0;
    // With groups the able counts of the whole side are not used for a line, so the choice rests
    // on types and levels.
    if (b.groups == 1) {
        SayTypeAndLevel();
        return;
    }
    // The two lines that tell how many members each side has left.
    struct Pair {
        std::uint8_t a0, a1;
        std::uint32_t first, second;
    };
    static constexpr Pair kPairs[] = {{1, 1, 8503, 8510}, {1, 2, 8502, 8509}, {1, 3, 8501, 8508},
                                      {2, 1, 8500, 8506}, {2, 2, 8499, 8511}, {2, 3, 8498, 8507},
                                      {3, 1, 8497, 8505}, {3, 2, 8496, 8504}};
    const std::uint8_t a0 = b.sides[0].membersAble;
    const std::uint8_t a1 = b.sides[1].membersAble;
    // Two able members against three queue 8498 and then 8507. Three against three has no entry
    // and, as the first side has 1 to 3, ends in the filler below; with four on the first side the
    // types and levels are tried.
    for (const Pair& p : kPairs) {
        if (p.a0 == a0 && p.a1 == a1) {
            QueueId(p.first), Wait(6), QueueId(p.second);
            return;
        }
    }
    if (a0 >= 1 && a0 <= 3) {
        Wait(10), SayFiller();
    } else {
        SayTypeAndLevel();
    }
}

void SayBattleTime() {
    AnnouncerBattleState& b = B();
    if (b.timeLimit > 0) {
        const float x = static_cast<float>(b.timeElapsed) / static_cast<float>(b.timeLimit);
        struct Mark {
            float from, to;
            std::uint32_t line;
        };
        static constexpr Mark kMarks[] = {{0.1f, 0.3f, 8739}, {0.5f, 0.55f, 8740}, {0.85f, 0.98f, 8741}};
        for (int i = 0; i < 3; ++i) {
            // The bounds are exclusive and each mark is used once. At 300 of 1500 the share is
            // 0.2, so 8739 is queued; at 0.25 in a later phase the mark is spent and the filler is
            // said. Without a time limit only the filler remains.
            if (x > kMarks[i].from && x < kMarks[i].to && b.timeSaid[i] == 0) {
                QueueId(kMarks[i].line);
                b.timeSaid[i] = 1;
                return;
            }
        }
    }
    SayFiller();
}

// Both monsters stand and no replacement is new.
void SayStanding() {
    AnnouncerBattleState& b = B();
    // The order is the priority: what happened in the turn, as told by these three flags, comes
    // before any comparison of hit points.
    if (b.switchSaid == 1) {
        Say(288);
        return;
    }
    if (b.stateH == 1) {
        Say(344);
        return;
    }
    if (b.stateA == 1) {
        Say(352);
        return;
    }
    const std::uint32_t p = Mon(0).hp, q = Mon(0).maxHp, r = Mon(1).hp, s = Mon(1).maxHp;
    const std::int32_t y = Percent(static_cast<std::int32_t>(p), q);
    const std::int32_t z = Percent(static_cast<std::int32_t>(r), s);
    const std::uint8_t a0 = b.sides[0].membersAble;
    const std::uint8_t a1 = b.sides[1].membersAble;
    // Both are above 70 percent, yet neither is at full health.
    if (y >= 71 && z >= 71 && p != q && r != s) {
        Say(208);
        return;
    }
    // On equal percentages side 0 counts as the stronger.
    const int strong = y >= z ? 0 : 1;
    const std::int32_t strongPct = strong == 0 ? y : z;
    const std::int32_t weakPct = strong == 0 ? z : y;
    const std::uint32_t strongHp = strong == 0 ? p : r;
    const std::uint32_t weakHp = strong == 0 ? r : p;
    // The raw hit points must differ too, not just the percentages. 90 of 100 against 10 of 60
    // passes, as 27 is above 10; 90 of 100 against 38 of 200 is also 19 percent, but 27 is below
    // 38, so the next branch decides.
    if (strongPct > 70 && weakPct <= 19 && 0.3f * static_cast<float>(strongHp) > static_cast<float>(weakHp)) {
        const std::uint8_t fewer = a0 < a1 ? a0 : a1;
        // The two comparisons agree when the weaker monster is on the side with fewer able
        // members: percentages 10 and 90 with 1 and 3 members give true twice, so list 264 is
        // said.
        Say(fewer == 1 && (y < z) == (a0 < a1) ? 264 : 216);
    } else if (y > 19 || z > 19) {
        // At least one monster is above 19 percent here. A phaseLine of 1 to 3 has its own id;
        // TurnStart clears it, so it tells only of the turn just played.
        switch (b.phaseLine) {
        case 1:
            QueueId(8548);
            break;
        case 2:
            QueueId(8549);
            break;
        case 3:
            QueueId(8550);
            break;
        default:
            if (b.sides[0].repeatFlag != 0 && b.sides[1].repeatFlag != 0) {
                Say(304);
            } else if (b.turnCount == 1 && b.sides[0].statSeq != 0 && b.sides[1].statSeq != 0) {
                Say(312);
            } else {
                Wait(10);
                SayBattleTime();
            }
            break;
        }
    } else {
        const bool condition = (Mon(0).status & kStatusAny) != 0 || (Mon(1).status & kStatusAny) != 0;
        // Both are at 19 percent or less. List 232 needs each side down to one able member and
        // neither monster with a condition; anything else takes 224.
        Say(a0 != 1 || a1 != 1 || condition ? 224 : 232);
    }
}

// A monster has fainted and its replacement is not out yet.
void SayWaitingForReplacement() {
    AnnouncerBattleState& b = B();
    const std::uint8_t k = b.faintLines;
    // When both have fainted, side 0 is taken.
    const int f = Mon(0).hp == 0 ? 0 : 1;
    const std::int32_t a0 = b.sides[0].membersAble;
    const std::int32_t a1 = b.sides[1].membersAble;
    if (b.turnCount == 1 && k != 2) {
        Say(132);
        return;
    }
    if (k == 2) {
        Say(296);
        return;
    }
    if (b.sides[f].levelLineSaid != 0 && b.sides[f].fellFromFull != 0) {
        Say(336);
        return;
    }
    // The larger count is 1, so neither side has more than one able member left.
    if ((a0 >= a1 ? a0 : a1) == 1) {
        Say(280);
        return;
    }
    const std::int32_t lost0 = Side(0).memberCount - a0;
    const std::int32_t lost1 = Side(1).memberCount - a1;
    // The side that has lost fewer members; on equal losses it is side 1.
    const int g = lost0 < lost1 ? 0 : 1;
    const std::int32_t lostG = g == 0 ? lost0 : lost1;
    const std::int32_t lostH = g == 0 ? lost1 : lost0;
    // These are the cases that rule out list 328. It is left for a side that has lost nobody while
    // the other lost two or more, by turn 6 at the latest, with a monster in play nearly
    // throughout: losses 0 and 2 on turn 5 with 4 turns in play qualify, since 4 is not below 3.
    if (lostG > 0 || lostH < 2 || b.turnCount > 6 ||
        static_cast<std::int32_t>(b.sides[g].turnsInPlay) < static_cast<std::int32_t>(b.turnCount) - 2) {
        const int fewer = a0 < a1 ? 0 : 1;
        const std::int32_t diff = a0 > a1 ? a0 - a1 : a1 - a0;
        // The side with fewer able members has a single one left, and its monster is the one that
        // fell.
        if ((fewer == 0 ? a0 : a1) == 1 && Mon(fewer).hp == 0) {
            Say(272);
        } else {
            Say(diff < 2 ? 140 : 256);
        }
    } else {
        Say(328);
    }
}

void SayCommandPhase() {
    AnnouncerBattleState& b = B();
    // Once both monsters have been out for more than one turn start, a replacement is no longer
    // news.
    if (b.sides[0].turnsInPlay > 1 && b.sides[1].turnsInPlay > 1) {
        b.replaced = 0;
        b.speciesSaid = 0;
    }
    Wait(15);
    // The first command phase of a battle says nothing but the wait and the marker.
    if (b.pendingSwitch == 0 && b.turnCount > 0) {
        const bool standing = Mon(0).hp > 0 && Mon(1).hp > 0;
        if (standing && b.replaced == 1) {
            SayReplacement();
        } else if (standing) {
            SayStanding();
        } else {
            SayWaitingForReplacement();
        }
        if (b.arenaLines == 1) {
            const std::uint8_t kind = b.setup != nullptr ? b.setup->weather : 0;
            static constexpr std::uint32_t kStageLines[] = {8543, 8547, 8545};
            if (kind >= 1 && kind <= 3 && b.stageSaid[kind - 1] == 0) {
                // The table holds the second id of each pair and the first is one lower: kind 2
                // queues 8546 and then 8547. stageSaid keeps each pair to one use until the state
                // is reset.
                const std::uint32_t line = kStageLines[kind - 1];
                Wait(200), QueueId(line - 1), Wait(10), QueueId(line);
                b.stageSaid[kind - 1] = 1;
            }
            // About one draw in fifteen passes, and only from the third turn on.
            if (Random() % 15 == 1 && b.turnCount >= 3) {
                Wait(200), Say(76), Wait(10), Say(b.battleMode[1] == 8 ? 112 : 92);
            }
        }
    }
    // The wait and the marker close every command phase, also one in which nothing was said.
    Wait(600);
    QueueId(ANNOUNCER_MARKER);
}

void TurnStart() {
    AnnouncerBattleState& b = B();
    AnnouncerQueue& q = Q();
    q.phaseRunning = 0;
    q.idle = 0;
    q.openingDone = 0;
    // These flags describe a single turn. The choices in the command phase and at a faint read
    // them, so one left set would bring a line about an earlier turn.
    b.moveSaid = b.code84Flag = b.switchSaid = b.damageSaid = b.keepQueue = b.code40State = 0;
    b.multiHit = b.stateA = b.stateH = b.phaseLine = b.code83Flag = b.faintLines = 0;
    b.code40Flag = b.code131Flag = b.code92Flag = b.lightHitSaid = b.bigHitSaid = b.effect7Side = 0;
    b.hitHandled = b.statChangeSaid = b.code35Flag = b.code74Said = b.code155Said = b.moveToggle = 0;
    b.lastHitMove = 0;
    b.lastStartMove = 0;
    // 255 matches neither side, so it stands for no mover yet.
    b.lastMoverSide = 255;
    Sound_StopEventSound(0);
    // The flush has to come before the lines below, which it would otherwise throw away.
    Flush();
    if (b.introSaid == 1 && !Speaking()) {
        if (Mon(0).hp == 0 || Mon(1).hp == 0) {
            Wait(5), Say(32);
        } else if (Random() % 3 == 1) {
            Wait(5), Say(16);
        }
    }
    b.turnCount += 1;
    for (SideState& s : b.sides) {
        // Announcer_OnSendOut sets this to 0, so the first turn start after a send-out makes it 1.
        s.turnsInPlay += 1;
        for (std::uint8_t* c : {&s.cooldown36, &s.cooldown105, &s.statCooldown, &s.cooldown99, &s.conditionState,
                                &s.wakeCooldown}) {
            if (*c > 0) {
                *c -= 1;
            }
        }
        // A long run is cut short: 5 becomes 1 and then 0, so without a new change it is gone
        // after two turn starts at most.
        if (s.statSeq > 2) {
            s.statSeq = 1;
        } else if (s.statSeq > 0) {
            s.statSeq -= 1;
        }
        // 0 means that nothing is being counted. A running count goes up by one each turn and
        // stops at 126.
        if (s.conditionTurns >= 1 && s.conditionTurns <= 125) {
            s.conditionTurns += 1;
        }
        s.repeatFlag = 0;
        s.code179Flag = 0;
    }
}

void PhaseStart() {
    AnnouncerBattleState& b = B();
    AnnouncerQueue& q = Q();
    Sound_PlayCue(0);
    q.phaseRunning = 1;
    q.idle = 0;
    q.openingDone = 0;
    for (std::int32_t s = 0; s < 2; ++s) {
        // The records are refreshed before any line is chosen, because SayCommandPhase reads the
        // monsters, the copies and the able counts set in these loops.
        b.sides[s].memberInPlay = Side(s).inPlay;
        RefreshSide(s);
        b.sides[s].heldItem = Mon(s).heldItem;
        b.sides[s].recordedHp = Mon(s).hp;
    }
    // The groups are read from the sides only before the first turn; later phases keep the value,
    // including one set through Announcer_SetGroups.
    if (b.turnCount == 0) {
        b.groups = Side(0).split != 0 || Side(1).split != 0 ? 1 : 0;
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        b.sides[s].membersAble = Side(s).membersAble;
        if (b.groups == 1) {
            b.sides[s].membersInGroup = static_cast<std::uint8_t>(Announcer_CountGroupMembers(&Side(s)));
        }
    }
    const std::uint8_t kind = b.setup != nullptr ? b.setup->weather : 0;
    Crowd(kind == 1 ? 27 : kind == 3 ? 28 : 0);
    SayCommandPhase();
    for (std::int32_t s = 0; s < 2; ++s) {
        // The hit points are noted as the moves are about to be chosen. Announcer_OnFaint compares
        // them with the maximum to tell a monster that fell from full health.
        b.sides[s].phaseHp = Mon(s).hp;
        CopyStages(s);
    }
    b.forcedOut = 0;
}

// ---- 5. Send-out, withdrawal, faint (helpers) ----------------------------------------------------

void SaySendOutCondition(std::int32_t s) {
    AnnouncerBattleState& b = B();
    SideState& me = b.sides[s];
    const std::int32_t o = 1 - s;
    const MonRecord& mon = Mon(s);
    const MonRecord& other = Mon(o);
    // The first matching condition wins, so low health is mentioned only when none of the bits
    // tested before it is set. Bit 0x40 is tested last and, once reached, leaves the send-out
    // without a line.
    if ((mon.status & 0x20) != 0) {
        Say(920);
    } else if ((mon.status & kStatusTurns) != 0) {
        Say(928);
        // Starts the count that TurnStart carries on.
        me.conditionTurns = 1;
    } else if ((mon.status & 0x08) != 0) {
        QueueId(8368);
    } else if ((mon.status & 0x10) != 0) {
        // Below a fifth of the maximum: 30 of 200 qualifies, as 30 is less than 40.
        QueueId(8369);
    } else if (static_cast<float>(mon.hp) < 0.2f * static_cast<float>(mon.maxHp)) {
        Say(936);
    } else if ((mon.status & 0x40) == 0) {
        // Either of these lifts the effect of the side's own code63Flag, and the ordinary lines
        // are considered again.
        const bool excepted = b.sides[o].code63Flag != 0 || b.pendingSwitch != 0;
        if (me.code63Flag == 0 || excepted) {
            if (b.speciesSaid == 1 && MoreThanFifthAbove(mon.level, other.level)) {
                if (me.levelLineSaid != 0) {
                    // The fixed line is used the first time and this list afterwards, until
                    // Announcer_OnSendOut clears levelLineSaid for a replacement of no greater
                    // level advantage.
                    Say(952);
                } else {
                    QueueId(8374);
                    me.levelLineSaid = 1;
                }
            } else if (b.forcedOut == 0) {
                if (me.fellFromFull != 0) {
                    Say(960);
                } else if (b.speciesSaid == 0 || b.sides[o].membersAble != me.membersAble + 2 || b.groups == 1 ||
                           me.sizeLineSaid != 0 || Side(0).memberCount != Side(1).memberCount) {
                    if (other.hp != 0 && static_cast<float>(other.hp) < 0.1f * static_cast<float>(mon.maxHp)) {
                        Say(944);
                    }
                } else {
                    // Reached only with a monster not seen before, no groups, teams of equal size
                    // and exactly two able members fewer than the opponent, such as 2 against 4.
                    // sizeLineSaid keeps it from being repeated.
                    QueueId(8377);
                    me.sizeLineSaid = 1;
                }
            } else if ((Random() & 1) == 0) {
                QueueId(8388);
            }
        } else {
            QueueId(8687);
        }
    }
}

} // namespace

extern "C" {

// ---- 2. Set-up and switches --------------------------------------------------------------------

void Announcer_SetBattleSetup(BattleSetup* setup) {
    AnnouncerBattleState& b = B();
    b.setup = setup;
    for (std::int32_t s = 0; s < 2; ++s) {
        // These pointers lead into the caller's setup, which is not copied as a whole, so it must
        // stay alive until another setup or null is given.
        b.side[s] = setup != nullptr ? &setup->sides[s] : nullptr;
        b.liveBattler[s] = setup != nullptr ? &setup->sides[s].battler : nullptr;
        b.battlerCopy[s] = Side(s).battler;
        b.snapshot[s] = Side(s);
    }
    b.groups = Side(0).split != 0 || Side(1).split != 0 ? 1 : 0;
}

void Announcer_SetBattleMode(int32_t arenaKind, int32_t subKind, int32_t sceneValue) {
    B().battleMode[0] = arenaKind;
    B().battleMode[1] = subKind;
    B().arenaLines = sceneValue == 1 ? 1 : 0;
}

void Announcer_SetGroups(int32_t groups) {
    B().groups = groups != 0 ? 1 : 0;
}

void Announcer_SetTime(uint32_t elapsed, uint32_t limit) {
    // SayBattleTime uses only the ratio of the two, so any unit serves as long as both share it.
    B().timeElapsed = elapsed;
    B().timeLimit = limit;
}

void Announcer_SetLastMove(int32_t side, int32_t value) {
    if (side == 0 || side == 1) {
        // Negative values are stored as 0, and a side other than 0 or 1 is ignored.
        B().sides[side].lastRecordedMove = static_cast<std::uint8_t>(value > 0 ? value : 0);
    }
}

int32_t Announcer_CountGroupMembers(const BattleSide* side) {
    if (side == nullptr) {
        return 0;
    }
    if (side->split == 0) {
        return side->membersAble;
    }
    // splitIndex parts the roster in two, and the group that contains the monster in play is
    // counted. With a split at 3, six in the roster and member 4 in play, members 3 to 5 are
    // examined and those with hit points left are counted.
    const std::uint32_t first = side->splitIndex;
    std::uint32_t from = 0;
    std::uint32_t to = first;
    if (side->inPlay >= first) {
        from = first;
        to = side->rosterCount;
    }
    std::int32_t n = 0;
    for (std::uint32_t i = from; i < to && i < BATTLE_ROSTER_MEMBERS; ++i) {
        n += side->roster[i].hp != 0 ? 1 : 0;
    }
    return n;
}

// ---- 3. Turn and command phase -----------------------------------------------------------------

void Announcer_BeginPhase(int32_t phase) {
    if (phase != 0) {
        PhaseStart();
    } else {
        TurnStart();
    }
}

// ---- 4. Opening and result ---------------------------------------------------------------------

void Announcer_SayIntro(void) {
    AnnouncerBattleState& b = B();
    // Set before any of the early returns, since TurnStart says its opening lines only after an
    // introduction.
    b.introSaid = 1;
    const auto take = Game_Application()->Enh_TakeArena28Flag;
    if (take != nullptr && take() != 0) {
        QueueId(12565), Wait(6), QueueId(12563);
        return;
    }
    const std::int32_t t = b.battleMode[0];
    const std::int32_t v = b.battleMode[1];
    if (v == 40) {
        QueueId(12567);
        return;
    }
    if (t >= 10 && t <= 15) {
        const std::int32_t index = Sound_GetBattleMusicIndex(t, v);
        // A negative index falls back to the table's first entry.
        QueueId(ModeLineId(index > 0 ? index : 0));
        return;
    }
    if (v == 11) {
        QueueId(12566), Wait(6);
    } else if (v == 10) {
        QueueId(12556), Wait(6);
    }
    if (t == 17) {
        QueueId(12564);
    } else if (t == 16) {
        QueueId(12565);
    } else {
        // Sub-kind 11 shares the entry of 10 and differs only in its lead-in: kind 3 with 11
        // queues 12566, waits, and then queues the line found for 3 and 10.
        const std::int32_t index = Sound_GetBattleMusicIndex(t, v == 11 ? 10 : v);
        QueueId(ModeLineId(index > 0 ? index : 0));
    }
}

void Announcer_SayResult(void) {
    AnnouncerBattleState& b = B();
    const std::int32_t t = b.battleMode[0];
    const std::int32_t v = b.battleMode[1];
    // Chosen before the result music starts: its start resets the commentary's view of the battle.
    std::uint32_t line = 8358;
    // The special results need an able member left on side 0; otherwise the general line stands.
    if (Side(0).membersAble > 0) {
        if (t >= 0 && t <= 9 && v == 8) {
            line = 8359;
        } else if (t == 10 && (v == 1 || v == 4 || v == 7 || v == 10 || v == 12 || v == 13 || v == 17 || v == 20 ||
                               v == 23)) {
            line = 8360;
        } else if (t == 12) {
            line = 8361;
        } else if (t == 13) {
            line = 8360;
        } else if (t == 14) {
            line = 8362;
        }
    }
    b.groups = 0;
    if (t != 19) {
        Crowd(70);
    }
    Crowd(3);
    if (t != 19) {
        Sound_PlayMusic(38);
    }
    QueueId(line);
}

void Announcer_SayDraw(void) {
    B().groups = 0;
    // This starts a turn, which flushes the queue, so the draw's own line has to be queued after
    // it. It also raises the turn count.
    Announcer_BeginPhase(0);
    Crowd(3);
    QueueId(8742);
}

// ---- 5. Send-out, withdrawal, faint --------------------------------------------------------------

void Announcer_OnSendOut(int32_t s, int32_t species) {
    if (s < 0 || s > 1) {
        return;
    }
    AnnouncerBattleState& b = B();
    SideState& me = b.sides[s];
    const std::int32_t o = 1 - s;
    me.turnsInPlay = 0;
    const std::uint8_t i = Side(s).inPlay;
    // Read before the slot is marked, or every send-out would look like a return.
    const bool wasOut = i < 12 && me.sentOut[i] != 0;
    if (i < 12) {
        me.sentOut[i] = 1;
    }
    me.memberInPlay = i;
    RefreshMonster(s);
    b.battlerCopy[s] = Side(s).battler;
    // The old group is kept so that a change of group can be told further down, once the new value
    // is in place.
    const std::uint8_t wasSecond = me.inSecondGroup;
    me.inSecondGroup = i >= Side(s).splitIndex ? 1 : 0;
    CopyStages(s);
    // Before the first turn the records are brought up to date but nothing is said.
    if (b.turnCount == 0) {
        return;
    }
    const MonRecord& mon = Mon(s);
    me.recordedHp = me.phaseHp = mon.hp;
    b.moveSaid = 0;
    me.wakeCooldown = 0;
    me.conditionTurns = 0;
    if (wasOut) {
        // For a monster that was out before: being forced out takes precedence, then any of the
        // condition bits in 0x27, then the plain return.
        Say(b.forcedOut != 0 ? 904 : (mon.status & 0x27) != 0 ? 988 : 968);
    } else {
        b.speciesSaid = 1;
        QueueId(SpeciesLine(species));
        // The mark stays only while the newcomer is more than a fifth above its opponent: against
        // level 50, a level 55 clears it and a level 65 keeps it.
        if (static_cast<float>(Mon(o).level) * 1.2f >= static_cast<float>(mon.level)) {
            me.levelLineSaid = 0;
        }
    }
    if (b.turnCount > 0 && me.inSecondGroup != wasSecond) {
        Wait(5), Say(888);
    }
    Wait(5);
    // The snapshot comes from the last refresh. A side with one able member there is sending its
    // last, which has a list of its own unless groups are used.
    if (b.snapshot[s].membersAble != 1 || b.groups == 1) {
        SaySendOutCondition(s);
    } else {
        Say(912);
    }
    // Cleared only after the lines, because SaySendOutCondition still reads fellFromFull, left by
    // the monster that fainted before. conditionTurns was cleared earlier, as that call may start
    // it anew.
    me.fellFromFull = me.cooldown36 = me.cooldown105 = me.statSeq = me.statCooldown = me.code64Said = 0;
    me.code115Said = me.code92Said = me.code66State = me.code84State = me.cooldown99 = me.conditionState = 0;
    me.repeatFlag = me.specialFaint = me.code123Flag = me.code179Flag = 0;
    // A pending switch carries the flag over to the newcomer. This test must come before
    // pendingSwitch is cleared below.
    if (b.pendingSwitch == 0) {
        me.code63Flag = 0;
    }
    me.heldItem = mon.heldItem;
    b.forcedOut = b.faintLines = b.pendingSwitch = b.code155Said = b.code74Said = b.statChangeSaid = 0;
}

void Announcer_OnWithdraw(int32_t s) {
    if (s < 0 || s > 1) {
        return;
    }
    AnnouncerBattleState& b = B();
    SideState& me = b.sides[s];
    // TurnStart clears switchSaid, so this is a further withdrawal in the same turn. After a
    // faint, replaced silences all the withdrawal lines, but the records are still kept.
    if (b.switchSaid == 1) {
        if (b.replaced == 0) {
            QueueId(8232);
        }
        if (me.turnsInPlay < 2) {
            me.withdrawSaid = 1;
        }
    } else if (me.turnsInPlay > 1) {
        if (b.replaced == 0) {
            Say(860);
        }
    } else {
        if (b.replaced == 0) {
            // The monster leaves after at most one turn start; list 880 is for a side that has
            // done so before.
            Say(me.withdrawSaid != 0 ? 880 : 872);
        }
        me.withdrawSaid = 1;
    }
    b.switchSaid = 1;
}

void Announcer_OnFaint(int32_t s) {
    if (s < 0 || s > 1) {
        return;
    }
    AnnouncerBattleState& b = B();
    SideState& me = b.sides[s];
    const std::int32_t o = 1 - s;
    // The next command phase sees this and speaks of the replacement, and Announcer_OnWithdraw
    // stays quiet until then.
    b.replaced = 1;
    me.code63Flag = 0;
    const MonRecord& mon = Mon(s);
    const bool ghost = HasType(b.battlerCopy[s], kGhostType);
    const bool curse = Side(s).chosenMove == 174;
    // The cases sit in a lambda so that each can return as soon as its line is chosen while the
    // count after it still goes up.
    [&] {
        if (b.code40Flag == 1) {
            if (b.faintLines == 0) {
                Say(792);
            } else {
                QueueId(8414);
            }
            return;
        }
        // A faint in this turn has already been told, so this one gets a line for the further
        // fall.
        if (b.faintLines > 0) {
            if (b.code131Flag == 0) {
                Say(844);
            } else {
                QueueId(8412);
            }
            return;
        }
        if (b.code92Flag == 1) {
            QueueId(8411);
            return;
        }
        // effect7Side holds the side plus one, and 0 means none, hence the comparison with s + 1.
        if (b.turnCount <= 1 && b.effect7Side != s + 1 && !curse && !ghost) {
            Say(828);
            return;
        }
        if (b.groups == 1) {
            if (Announcer_CountGroupMembers(&Side(s)) == 0 && Announcer_CountGroupMembers(&Side(o)) != 0 &&
                me.code179Flag == 0 && b.effect7Side == 0) {
                // The group in play has nobody left while the opponent's still has. If that does
                // not hold, the choice goes on to the hit points below.
                Wait(70), QueueId(8417);
                return;
            }
        } else if (Side(s).membersAble == 0 && Side(s).memberCount > 1 && Side(o).membersAble != 0 &&
                   b.effect7Side == 0 && me.code179Flag == 0) {
            Wait(70), Say(852);
            return;
        }
        // The monster began the phase at full health. A special cause gets the plain list;
        // otherwise fellFromFull is set, which the wait for the replacement and the next send-out
        // both read.
        if (me.phaseHp >= mon.maxHp) {
            if (b.effect7Side != 0 || me.specialFaint != 0 || curse || ghost) {
                Say(792);
            } else {
                me.fellFromFull = 1;
                Say(MoreThanFifthAbove(Mon(o).level, mon.level) ? 820 : 808);
            }
            return;
        }
        // Only a monster that has been out for at least 13 turn starts gets one of the lines after
        // this.
        if (me.turnsInPlay < 13 || b.effect7Side != 0) {
            Say(792);
            return;
        }
        if (b.lightHitSaid != 0) {
            QueueId(8408);
        } else {
            Say(836);
        }
    }();
    b.faintLines += 1;
}

void Announcer_RecordMessage(int32_t code) {
    AnnouncerBattleState& b = B();
    // Ten codes are kept and read; a further one takes the tenth place.
    b.messageCodes[b.messageCount < 10 ? b.messageCount : 9] = static_cast<std::uint16_t>(code);
    if (b.messageCount < 10) {
        b.messageCount += 1;
    }
}

// ---- 6. Resets and what the front end reads ------------------------------------------------------

void Announcer_Reset(void) {
    AnnouncerQueue& q = Q();
    std::memset(q.entries, 0, sizeof q.entries);
    q.write = 0;
    q.read = 0;
    q.wait = 0;
    std::memset(MoveCommentSet(), 0, 32);
    // The setup, the battle mode and the time go back to their defaults as well, so they have to
    // be given again before the next battle.
    B() = AnnouncerBattleState{};
}

void Announcer_ResetAll(void) {
    Announcer_Reset();
    Sound_StopEventSound(0);
}

// The game's debug print of both parties prints nothing in this build.
void Announcer_PrintParty(void) {}

int32_t Announcer_GetModeValue(void) {
    return B().arenaLines;
}

uint8_t Announcer_GetCode43Move(void) {
    return B().code43Move;
}

uint16_t Announcer_GetLastStartMove(void) {
    return B().lastStartMove;
}

int32_t Announcer_GetSetupBattleKind(void) {
    return B().setup != nullptr ? B().setup->weather : -1;
}

} // extern "C"
