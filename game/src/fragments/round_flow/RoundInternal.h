#pragma once

// What the round flow's entry, build and results share: the positions' kinds, the round table's
// rows within what was loaded, the line-up's reduction, the side blocks, the names, quotes and
// trainer identities, and what the round records in the save.

#include "game/fragments/round_flow/RoundFlow.h"

#include <cstdint>

namespace Game::Round {

constexpr std::uint8_t kNobody = MATCH_PLAYER_NONE;
constexpr std::int32_t kPositions = MATCH_PLAYERS;
constexpr std::int32_t kTeamSize = MATCH_TEAM_SIZE;
constexpr std::int32_t kTrainerGroupBase = 76;
constexpr std::int32_t kClassGroup = 41;
constexpr std::int32_t kNameGroup = 42;

inline std::int32_t Group(const RoundRecord* block) {
    return block->modeCode >> 8;
}
inline std::int32_t Variant(const RoundRecord* block) {
    return block->modeCode & 0xFF;
}
inline bool IsHuman(std::uint8_t slot) {
    return slot < 0x80;
}
inline bool IsComputer(std::uint8_t slot) {
    return slot >= 0x80 && slot != kNobody;
}
inline bool DoubleBattle(const RoundRecord* block) {
    return block->doubleBattle != 0;
}
// The side whose trainer a position plays: positions 0 and 1 are side 0 in a double battle.
inline std::int32_t SideOf(const RoundRecord* block, std::int32_t position) {
    return DoubleBattle(block) ? position / 2 : position;
}

// The rows of a table, no more than its loaded block holds.
std::int32_t RowCount(const RoundTable* table);
// A row of the table, null outside it.
const RoundTrainer* Row(const RoundTable* table, std::int32_t row);
// The table row of the current round, -1 without one.
std::int32_t CurrentRow(const RoundState& state);

// The line-up cut to the battles the mode plays, with round 0 for the one-battle modes; the round
// count follows it. Then the message groups of its trainers.
void ReduceLineup(RoundState& state);
void LoadTrainerGroups(const RoundState& state);
// The side blocks from the record's teams: each side's positions, their members that are there in
// order, the rest cleared.
void FillSideBlocks(RoundState& state);
// The portrait set with its no-hue flag, and the alternative species display block.
void CreatePortraits(RoundState& state, std::int32_t count, std::int32_t width, std::int32_t height);

// A name field of 12 bytes from a text: at most 11 characters, zero padded.
void CopyName(std::uint8_t* field, const char* text);
// The row's trainer name (group 42) into the position's name; nothing when the message is missing.
void SetTrainerName(RoundState& state, std::int32_t position, const RoundTrainer* row);
// The row's first four bytes into the battle set-up's side (marked: the side's marker byte too).
void SetSideTrainer(std::int32_t side, const RoundTrainer* row, bool marked = false);
// Quote j: when the trainer's message exists, its index and the numbers of its last face tag.
void TakeQuote(RoundState& state, std::int32_t j, std::int32_t message);

// The names of positions 0 and 1 in mode groups 4 and 5.
void SetGroupFourNames(RoundState& state);
void SetGroupFiveNames(RoundState& state);

// What both builds start with: the model loader, the line-up cut and the round count after it.
void BeginBuild(RoundState& state);

// What the round records in the save, kept until the round has given its heap back: the arena's
// progress bit, a cleared room's bit in the room group's word of the series' player entry, the
// series' single battle won, a use of the random-team cup of rooms 1..4, and the suspended round
// (the session's continue record as it is now).
void RecordProgressBit(std::int32_t bit);
void RecordRoomCleared(std::int32_t series, std::int32_t roomGroup, std::uint32_t bit);
void RecordSingleWon(std::int32_t series);
void RecordUse(std::int32_t series, std::int32_t room);
void RecordSuspend(std::int32_t played, std::int32_t continues);
// With the round's heap given back: bank 3 read under a mark of its own, only the recorded changes
// made to it, sealed and written (a refused write reported). A bank that cannot be read is told to
// the player ("This round's progress (the castle room cleared, ...) was not recorded in the game's
// save: ...") with one line. Either way the changes are then dropped.
void WriteRecords();

// The debugger's battle and the castle's cup format (off without the application's entries).
bool BattleDebugActive();
bool CastleCupFormat();

} // namespace Game::Round
