#pragma once

// The castle extras: the two extra castle trainers (their team rows, test switch, texts, battle
// lines and face picture) and the castle played as five cups. Game threads only, one at a time.
// Rooms are castle room indices 5..24 unless named room numbers (1..20); cups are 0..4.

#include <stdint.h>

struct AssetArchive;
struct RoundTable;
struct RoundTrainer;

extern "C" {

// ---- Extra trainers ----
// Fills the 152-byte castle row of trainer 0 or 1 (its round-2 team when round2 is set); nothing
// for another trainer or a null row.
void Enh_BuildExtraTrainerRow(int32_t trainer, int32_t round2, struct RoundTrainer* row);
// The battle category of an extra trainer: 28 for trainer 0, 27 for trainer 1, else -1.
int32_t Enh_GetExtraTrainerCategory(int32_t trainer);
// The test switch PORT_WDC_EXTRA_TRAINER ("cal" or "mentor") puts its trainer into row 0 of the
// first room's tables 13 and 40, and its category into battle 0 of room index 5.
void Enh_TestWdcExtraTrainer(struct RoundTable* table, int32_t entry);
int32_t Enh_GetWdcExtraTrainer(int32_t category, int32_t room, int32_t battle);
// The port's texts of message group 331 and the class and name rows; null for the game's own.
const char* Enh_GetMentorText(int32_t group, int32_t index);
int32_t Enh_GetPortMessageGroupSize(int32_t group);
// Picture group 67 built from the game's own textures; handled stays 0 for every other group.
void* Enh_BuildMentorPicture(void* buffer, int32_t group, int32_t zero, int32_t* handled);
// Battle lines of trainer code 255.
int32_t Enh_IsExtraTrainerCode(int32_t code);
void Enh_SetSendOutLineAllowed(int32_t side, int32_t allowed);
int32_t Enh_GetMentorLine(int32_t side, int32_t code, int32_t line);
int32_t Enh_MentorLineFitsEvent(int32_t code, int32_t eventKind, int32_t argument, int32_t moveType,
                                int32_t type1, int32_t type2);
int32_t Enh_GetMentorReactionLine(int32_t attackerCode, int32_t defenderCode, int32_t move,
                                  int32_t defenderType1, int32_t defenderType2, int32_t missed,
                                  int32_t* byAttacker);

// ---- Cup format ----
// Every function below answers as the plain castle would (its value passed through, -1, 0) unless
// cup format is on, but for those marked "any mode".
int32_t Enh_IsWdcCupMode(void);
int32_t Enh_GetWdcCupOfTable(int32_t room);
// Any mode: 5, 8, 11, 21, 14; -1 above cup 4.
int32_t Enh_WdcCupFirstRoomIndex(int32_t cup);
int32_t Enh_WdcCupNextCupRoom(int32_t room);
int32_t Enh_WdcCupSameCup(int32_t roomA, int32_t roomB);
// The castle's room choice mapped to its cup's first room number.
int32_t Enh_MapWdcCastleIndex(int32_t roomNumber);
// The trainer table of a castle battle: 72 + 2 x cup + round 2, else -1.
int32_t Enh_GetWdcTableIndex(int32_t modeCode, int32_t room, int32_t round2);
// Any mode: the cup tables 72..81 built on the game heap, other tables loaded from the archive.
struct RoundTable* Enh_WdcCupSetTable(struct AssetArchive* archive, int32_t table);
int32_t Enh_GetWdcCategory(int32_t category, int32_t room, int32_t battle);
int32_t Enh_GetWdcSceneValues(int32_t room, int32_t battle, int32_t* stage, int32_t* value);
int32_t Enh_WdcCupCleared(int32_t room, int32_t round2);
void Enh_SetWdcCupFourFlag(int32_t flag);
int32_t Enh_GetWdcLastCup(void);
// The last-cup flag while cup format is on: the cleared-castle scene of the fifth cup.
int32_t Enh_IsWdcCastleCupScene(void);
// Marks the castle cleared in the save's player entry of the round (written once), the save read
// under a mark of its own; a save that cannot be read is told to the player.
void Enh_MarkWdcExtraTrainerSeen(int32_t round2);
void Enh_WdcCupLoadUnlocks(int32_t round2, int32_t* roomMask, int32_t* floorMask, int32_t* stage,
                           int32_t* flags);
void Enh_WdcCupStoreFlags(int32_t round2, int32_t flags);
int32_t Enh_WdcCupHidesRoom(int32_t type, int32_t room);
int32_t Enh_WdcCupAllButLastCleared(int32_t round2);
int32_t Enh_WdcCupFinalOpen(int32_t round2, int32_t flags);
int32_t Enh_WdcCupThirdOpen(int32_t round2);
// Any mode: battle 0..7 of a cup: 1 with the source room index, row and source row count; 0 with
// the extra trainer's code (-1, -2), row 0 and count 1; -1 out of range.
int32_t Enh_WdcCupBattle(int32_t cup, int32_t battle, int32_t* room, int32_t* row, int32_t* rowCount);
// Any mode: the leader battles of a cup, 3 for cups 0..2, else 0.
int32_t Enh_WdcCupLeaders(int32_t cup, int32_t out[3]);
}

namespace Port::Enhancements {
// Writes the 58 x 58 box-filtered square of a texture entry (its sizes and pixel offset in its own
// header) into the 8200-byte face picture at row and column 3; false when the entry's sizes or
// pixels do not lie inside its `size` bytes.
bool FilterMentorFace(uint8_t* face, const uint8_t* entry, uint32_t size, int32_t* width, int32_t* height);
// Forgets the test switch's choice, the counters, flags, built picture and source row counts.
void ResetWdcCastleForTests();
} // namespace Port::Enhancements
