#pragma once

// The commentary's global state, shared by its queue, its battle tracking and its move lines, and
// the small helpers the rules are written in (queue x, say list n, wait n, flush, crowd sound k).

#include "game/audio/Commentary.h"

#include <cstdint>

namespace Game::Sound::Commentary {

struct AnnouncerQueue {
    std::uint32_t entries[ANNOUNCER_QUEUE_ENTRIES] = {};
    std::uint32_t write = 0;
    std::uint32_t read = 0;
    std::int32_t wait = 0;
    std::uint8_t enabled = 0;
    std::uint8_t active = 0;
    std::uint8_t phaseRunning = 0;
    std::uint8_t openingDone = 0;
    std::int32_t idle = 0;
    std::int32_t busyFrames = 0;
};

struct SideState {
    std::uint8_t turnsInPlay = 0;
    std::uint8_t sentOut[12] = {};
    std::uint8_t memberInPlay = 0;
    std::uint8_t inSecondGroup = 0;
    std::uint8_t membersAble = 0;
    std::uint8_t membersInGroup = 0;
    std::uint16_t recordedHp = 0;
    std::uint16_t phaseHp = 0;
    std::uint8_t heldItem = 0;
    std::uint8_t statStages[7] = {7, 7, 7, 7, 7, 7, 7};
    std::uint8_t levelLineSaid = 0;
    std::uint8_t fellFromFull = 0;
    std::uint8_t sizeLineSaid = 0;
    std::uint8_t withdrawSaid = 0;
    std::uint8_t code63Flag = 0;
    std::uint8_t specialFaint = 0;
    std::uint8_t code179Flag = 0;
    std::uint8_t code64Said = 0;
    std::uint8_t code115Said = 0;
    std::uint8_t code92Said = 0;
    std::uint8_t code66State = 0;
    std::uint8_t code84State = 0;
    std::uint8_t code123Flag = 0;
    std::uint8_t conditionState = 0;
    std::uint8_t repeatFlag = 0;
    std::uint8_t statSeq = 0;
    std::uint8_t conditionTurns = 0;
    std::uint8_t wakeCooldown = 0;
    std::uint8_t cooldown36 = 0;
    std::uint8_t cooldown105 = 0;
    std::uint8_t cooldown99 = 0;
    std::uint8_t statCooldown = 0;
    std::uint8_t lastRecordedMove = 0;
};

struct AnnouncerBattleState {
    BattleSetup* setup = nullptr;
    BattleSide* side[2] = {};
    MonRecord* monster[2] = {};
    Battler battlerCopy[2] = {};
    Battler* liveBattler[2] = {};
    BattleSide snapshot[2] = {};
    std::int32_t battleMode[2] = {};
    std::uint8_t arenaLines = 0;
    std::uint8_t groups = 0;
    std::uint8_t turnCount = 0;
    std::uint8_t introSaid = 0;
    std::uint8_t faintLines = 0;
    std::uint8_t replaced = 0;
    std::uint8_t speciesSaid = 0;
    std::uint8_t pendingSwitch = 0;
    std::uint8_t switchSaid = 0;
    std::uint8_t moveSaid = 0;
    std::uint8_t keepQueue = 0;
    std::uint8_t damageSaid = 0;
    std::uint8_t multiHit = 0;
    std::uint8_t forcedOut = 0;
    std::uint8_t hitHandled = 0;
    std::uint8_t bigHitSaid = 0;
    std::uint8_t lightHitSaid = 0;
    std::uint8_t statChangeSaid = 0;
    std::uint8_t statLineSaid[7] = {};
    std::uint8_t timeSaid[3] = {};
    std::uint8_t stageSaid[3] = {};
    std::uint8_t phaseLine = 0;
    std::uint8_t stateA = 0;
    std::uint8_t stateH = 0;
    std::uint8_t code35Flag = 0;
    std::uint8_t code34Said = 0;
    std::uint8_t code59Said = 0;
    std::uint8_t code177Said = 0;
    std::uint8_t code74Said = 0;
    std::uint8_t code155Said = 0;
    std::uint8_t code83Flag = 0;
    std::uint8_t code84Flag = 0;
    std::uint8_t code92Flag = 0;
    std::uint8_t code131Flag = 0;
    std::uint8_t code40State = 0;
    std::uint8_t code40Flag = 0;
    std::uint8_t moveClass = 0;
    std::uint8_t effect7Side = 0;
    std::uint8_t moverSide = 0;
    std::uint8_t lastMoverSide = 255;
    std::uint8_t code43Side = 0;
    std::uint8_t code43Move = 0;
    std::uint8_t lastHitMove = 0;
    std::uint16_t lastStartMove = 0;
    std::uint8_t moveToggle = 0;
    std::int32_t lastDamage = 0;
    std::int32_t keptDamage = 0;
    std::uint32_t timeElapsed = 0;
    std::uint32_t timeLimit = 0;
    std::uint16_t messageCodes[10] = {};
    std::uint32_t messageCount = 0;
    SideState sides[2];
};

AnnouncerQueue& Q();
AnnouncerBattleState& B();
// One bit per move 1..256: the move has been announced by name in this battle.
std::uint8_t* MoveCommentSet();

// The sources tests may replace.
std::uint32_t Random();
bool Speaking();

// A list of the line-list block by its offset (a count that would run past the block is cut).
const std::uint8_t* ListAt(std::uint32_t offset);
inline void QueueId(std::uint32_t entry) { Announcer_QueueLine(entry); }
inline void Wait(std::uint32_t frames) { Announcer_QueueLine(ANNOUNCER_WAIT + frames); }
inline void Say(std::uint32_t list) { Announcer_QueueFromList(ListAt(list)); }
inline void Flush() { Announcer_FlushQueue(); }
void Crowd(std::int32_t sound);

// The battle records, or all-zero records while the commentary holds no setup, so that no rule
// reads through a null pointer.
BattleSide& Side(std::int32_t s);
MonRecord& Mon(std::int32_t s);
// The record of the monster in play, read again from the side.
void RefreshMonster(std::int32_t s);

// The stats in effect: attack, defence, speed, special attack, special defence.
inline std::uint16_t Attack(const Battler& b) { return b.stats[0]; }
inline std::uint16_t Defence(const Battler& b) { return b.stats[1]; }
inline std::uint16_t SpecialAttack(const Battler& b) { return b.stats[3]; }
inline std::uint16_t SpecialDefence(const Battler& b) { return b.stats[4]; }

// 100 x part / whole, with a whole of 0 counting as 100 %.
std::int32_t Percent(std::int32_t part, std::uint32_t whole);
// a > 1.2 x b (levels).
bool MoreThanFifthAbove(std::uint32_t a, std::uint32_t b);
bool HasType(const Battler& b, std::uint8_t type);
// The species' name line.
std::uint32_t SpeciesLine(std::int32_t species);

} // namespace Game::Sound::Commentary
