/*
 * Keeps one match session on the heap and passes its data between the steps of a match. Creation
 * allocates the session with its sub-records and makes it current; setters, getters and build
 * functions then work through that one pointer. Build functions gather session state into the
 * record for a step, and store functions bring teams back into the entry record, which feeds the
 * next pre-round record and the continue data. The pre-round build zeroes the battle set-up, so
 * the set-up has to be filled after it, and the post-round build has to read the results before
 * the next pre-round build.
 */
#include "game/core/MatchSession.h"

#include "game/core/BattleMode.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/save/Save.h"

#include <cstring>

// Index: 1. the current record / 2. creation and end / 3. accessors / 4. slots / 5. entry, order
// and round records / 6. team stores and the battle set-up / 7. credits, arguments and work blocks
// / 8. the continue record

namespace {

// ---- 1. The current record ----------------------------------------------------------------------
MatchSession* sCurrent = nullptr;

// Tags only the save work in MatchSession_Create. The session and its sub-records are allocated
// after this tag has been popped.
constexpr int32_t kRecordTag = GAME_TAG('_', 'b', 't', 'l');
constexpr int kOrderSecondNameSlot = 2;

// The handler's heap tag frees the record; a free before MatchSession_Clear must not leave the
// pointer behind for the next accessor.
void OnRecordFree(void* data, uint64_t /*userWord*/) {
    // The comparison matters when an older session is freed after a newer one became current: the
    // pointer to the newer one has to survive.
    if (data == sCurrent) {
        sCurrent = nullptr;
    }
}

// Returns null when the heap is full, and callers store that null as it is, so users of a
// sub-record test its pointer first. No constructor runs, so T has to be a plain type for which
// zero bytes are a valid state.
template <typename T>
T* AllocZeroed() {
    void* block = Heap_Alloc(sizeof(T), 0);
    if (block != nullptr) {
        std::memset(block, 0, sizeof(T));
    }
    return static_cast<T*>(block);
}

// The high byte is the group and the low byte the variant: mode 0x0203 is group 2, variant 3. The
// unset mode 0xFFFF gives group 0xFF, which matches no group tested here.
int Group(uint16_t mode) {
    return mode >> 8;
}

// For custom rules the result points into the session itself, so it dies with the session, and a
// later MatchSession_SetKind zeroes what it points to.
const BattleRules* RulesOf(MatchSession* s) {
    return s->kind == MATCH_KIND_CUSTOM ? &s->customRules : BattleRules_Get(s->kind);
}

// The sources are filled with 0xFF after the zeroing because the first memset covers them too. The
// rules and teamPair pointers become null until MatchSession_BuildEntryRecord sets them again.
void ClearEntryRecord(EntryRecord* entry) {
    std::memset(entry, 0, sizeof *entry);
    std::memset(entry->sources, 0xFF, sizeof entry->sources);
}

// Takes only the mon part of each entry member, which is why the members are copied one by one and
// not as a block.
void CopyTeam(MonRecord* dst, const EntryMember* src) {
    for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
        dst[i] = src[i].mon;
    }
}

// Team size class of the entry screen: by variant 0..3 for the cups and free battles.
uint8_t TeamSizeClass(const MatchSession* s) {
    // Catches group 7 and above, and also the unset mode 0xFFFF.
    if (s->mode >= 0x700) {
        return 0xFF;
    }
    static const uint8_t kByVariant[] = {1, 2, 0xFF, 3};
    const int variant = s->mode & 0xFF;
    // The variant can be anything up to 0xFF, so it is checked before it indexes the table. Mode
    // 0x0103 gives class 3, while 0x0102 and 0x0104 both give 0xFF.
    const uint8_t byVariant = variant < 4 ? kByVariant[variant] : 0xFF;
    switch (Group(s->mode)) {
    case 0:
    case 1:
        return byVariant;
    case 2:
        // Kind 5 decides the class alone, whatever the variant is.
        return s->kind == 5 ? 0 : byVariant;
    case 3:
        return 4;
    case 6:
        return 5;
    default:
        return 0xFF;
    }
}

// The round's hand-over value: the mode's entry value where the mode takes one, else -1.
int16_t RoundEntryValue(const MatchSession* s) {
    const int group = Group(s->mode);
    // Groups 2 and 5 take the value, and group 7 does unless its team source is 3. Even then a
    // non-zero entry flag turns the result into -1.
    if (group == 2 || group == 5 || (group == 7 && s->teamSource != 3)) {
        return GameFlow_GetEntryFlag() != 0 ? -1 : static_cast<int16_t>(GameFlow_GetEntryValue());
    }
    return -1;
}

// The six members of one half of a set-up side's member slots (0..5 or 6..11); those beyond its
// count zeroed.
void CopySideMembers(MonRecord* dst, const BattleSide& side, int first) {
    // The index restarts at 0 in each half, while the count covers both. With memberCount 8 and
    // first 6, moreMembers[0] and [1] are copied and the other four places are zeroed.
    const MonRecord* half = first == 0 ? side.roster : side.moreMembers;
    for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
        if (first + i < side.memberCount) {
            dst[i] = half[i];
        } else {
            std::memset(&dst[i], 0, sizeof dst[i]);
        }
    }
}

// Needs four writable bytes at p. Shifting the unsigned copy gives the same bytes for negative
// values on any host: 0x01020304 is stored as 01 02 03 04, and -1 as four FF bytes.
void StoreBigEndian(uint8_t* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// An accessor's field: set only with a current record, read as the "none" value without one.
template <typename Field, typename Value>
void SetField(Field MatchSession::*field, Value value) {
    // The cast to the field's own type silently drops the upper bits of an argument that is wider
    // than the field.
    if (sCurrent != nullptr) {
        sCurrent->*field = static_cast<Field>(value);
    }
}

// Widens the field to int32_t, so signed fields keep a stored -1; the getters of unsigned fields
// cast the result back.
template <typename Field>
int32_t GetField(Field MatchSession::*field, int32_t none) {
    return sCurrent != nullptr ? sCurrent->*field : none;
}

// Null stands for no session, no set-up block or a side other than 0 and 1, so callers need just
// this one test before writing.
BattleSide* SetupSide(int32_t side) {
    if (sCurrent == nullptr || sCurrent->setup == nullptr || side < 0 || side > 1) {
        return nullptr;
    }
    return &sCurrent->setup->sides[side];
}

} // namespace

extern "C" {

// ---- 2. Creation and end ----------------------------------------------------------------------
MatchSession* MatchSession_Create(int32_t loadUnlockFlag, ContinueHeader* header, MonRecord* members) {
    // Save work comes first, then the allocations, then the defaults, and the session becomes
    // current last. If a sub-record cannot be allocated the session is still returned with that
    // pointer null.
    const bool pending = GameFlow_GetContinuePending() != 0;
    // Without a header the pending mark alone decides whether this is a resumed round; with one,
    // the save must also have been read.
    bool resumed = pending;
    bool unlocked = false;
    if (loadUnlockFlag != 0 || header != nullptr) {
        Heap_PushTag(kRecordTag);
        // Only a real resume, with a pending mark and a header to fill, takes the call that
        // carries a message for the player. Otherwise it is enough that the bank is loaded.
        const bool read =
            pending && header != nullptr
                ? Save_LoadBankOrSay(SAVE_BANK_OPTIONS, "The suspended round could not be resumed",
                                     "It stays in the save for another try.") != 0
                : Save_EnsureBankLoaded(SAVE_BANK_OPTIONS) != 0;
        uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE];
        Save_GetUnlockFlags(flags);
        // A header alone also brings us here, so the unlock bit counts only if the caller asked
        // for it.
        unlocked = loadUnlockFlag != 0 && (flags[2] & 1) != 0;
        // The team is read whether or not a continue is pending. MATCH_FLAG_CONTINUE on the new
        // session tells whether this is a resumed round.
        if (header != nullptr) {
            Save_ReadContinueTeam(header, members);
            // A continue the save could not be read for is no continue: its header and team are
            // not there, and the round starts anew.
            resumed = pending && read;
        }
        // A continue is taken once: the stored one goes as soon as it has been read.
        if (resumed) {
            Save_ResetRecord(SAVE_RECORD_CONTINUE, 0);
            Save_WriteBankReported(SAVE_BANK_OPTIONS);
        }
        Heap_PopTag(kRecordTag);
    }
    auto* s = static_cast<MatchSession*>(Heap_AllocTagged(sizeof(MatchSession), 0, 0, OnRecordFree));
    if (s == nullptr) {
        return nullptr;
    }
    std::memset(s, 0, sizeof *s);
    // Zero is a usable mode, so "not set" needs values of its own. For mode, kind, table and
    // category these are the same values the getters return without a session.
    s->mode = 0xFFFF;
    s->flags =
        static_cast<uint16_t>((unlocked ? MATCH_FLAG_UNLOCKED : 0) | (resumed ? MATCH_FLAG_CONTINUE : 0));
    s->kind = -1;
    std::memset(s->players, MATCH_PLAYER_NONE, sizeof s->players);
    s->table = -1;
    s->category = -1;
    // Cleared only once the session exists and carries the mark in its own flags.
    if (pending) {
        GameFlow_ClearContinuePending();
    }
    s->setup = AllocZeroed<BattleSetup>();
    s->teamPair = AllocZeroed<TeamPairRecord>();
    s->entry = AllocZeroed<EntryRecord>();
    if (s->entry != nullptr) {
        std::memset(s->entry->sources, 0xFF, sizeof s->entry->sources);
    }
    s->order = AllocZeroed<OrderRecord>();
    s->round = AllocZeroed<RoundRecord>();
    if (s->round != nullptr) {
        // No picture of a player's own until MatchSession_SetPlayerName gives one.
        std::memset(s->round->faceOverride, 0xFF, sizeof s->round->faceOverride);
        std::memset(s->round->variantOverride, 0xFF, sizeof s->round->variantOverride);
    }
    // From here the accessors work on this session. A previous one is replaced but not freed, and
    // freeing it later leaves this pointer alone.
    sCurrent = s;
    return s;
}

MatchSession* MatchSession_CreateSimple(int32_t loadUnlockFlag) {
    return MatchSession_Create(loadUnlockFlag, nullptr, nullptr);
}

MatchSession* MatchSession_CreateFromContinue(int32_t loadUnlockFlag, ContinueHeader* header,
                                              MonRecord* members) {
    return MatchSession_Create(loadUnlockFlag, header, members);
}

MatchSession* MatchSession_Get(void) {
    return sCurrent;
}

// Only forgets the session; its memory stays allocated until whoever owns it frees it. Afterwards
// the getters return their "none" values.
void MatchSession_Clear(void) {
    sCurrent = nullptr;
}

// The academy record shares the session's set-up and borrows the caller's quiz buffer, so both
// have to outlive its use. After a failed allocation the session's academy pointer is null, not
// the earlier record.
AcademyRecord* MatchSession_AttachAcademy(uint8_t* quizBuffer) {
    if (sCurrent == nullptr) {
        return nullptr;
    }
    auto* academy = AllocZeroed<AcademyRecord>();
    if (academy != nullptr) {
        academy->setup = sCurrent->setup;
        academy->quizBuffer = quizBuffer;
    }
    sCurrent->academy = academy;
    return academy;
}

EventRecord* MatchSession_CreateEventRecord(void) {
    if (sCurrent == nullptr) {
        return nullptr;
    }
    auto* event = AllocZeroed<EventRecord>();
    if (event != nullptr) {
        // Time limits start switched on, with 15 minutes for the battle and 30 seconds for a
        // command.
        event->timeLimitsOn = 1;
        event->battleMinutes = 15;
        event->commandSeconds = 30;
    }
    sCurrent->event = event;
    return event;
}

// ---- 3. Accessors -------------------------------------------------------------------------------
void MatchSession_SetMode(uint16_t mode) {
    SetField(&MatchSession::mode, mode);
}

uint16_t MatchSession_GetMode(void) {
    return static_cast<uint16_t>(GetField(&MatchSession::mode, 0xFFFF));
}

void MatchSession_SetRoom(uint16_t room) {
    SetField(&MatchSession::room, room);
}

uint16_t MatchSession_GetRoom(void) {
    return static_cast<uint16_t>(GetField(&MatchSession::room, 0));
}

// Call this before MatchSession_SetCustomRules, never after it: it zeroes the custom rules.
// Passing MATCH_KIND_CUSTOM here therefore selects all-zero rules.
void MatchSession_SetKind(int32_t kind) {
    if (sCurrent != nullptr) {
        sCurrent->kind = static_cast<int16_t>(kind);
        std::memset(&sCurrent->customRules, 0, sizeof sCurrent->customRules);
    }
}

int32_t MatchSession_GetKind(void) {
    return GetField(&MatchSession::kind, -1);
}

// The rules are copied, so the caller's block may go afterwards. The kind changes with them,
// because RulesOf looks at the copy only for MATCH_KIND_CUSTOM.
void MatchSession_SetCustomRules(const BattleRules* rules) {
    if (sCurrent != nullptr && rules != nullptr) {
        std::memcpy(&sCurrent->customRules, rules, sizeof sCurrent->customRules);
        sCurrent->kind = MATCH_KIND_CUSTOM;
    }
}

void MatchSession_SetFlags(uint16_t bits) {
    if (sCurrent != nullptr) {
        sCurrent->flags = static_cast<uint16_t>(sCurrent->flags | bits);
    }
}

void MatchSession_ClearFlags(uint16_t bits) {
    if (sCurrent != nullptr) {
        sCurrent->flags = static_cast<uint16_t>(sCurrent->flags & ~bits);
    }
}

// Returns the matching bits themselves, not 0 or 1, and one match is enough: flags 0x0004 tested
// with 0x0006 gives 4. Compare the result with zero.
int32_t MatchSession_TestFlags(uint16_t bits) {
    return sCurrent != nullptr ? sCurrent->flags & bits : 0;
}

int32_t MatchSession_GetFlag0(void) {
    return MatchSession_TestFlags(MATCH_FLAG_UNLOCKED);
}

void MatchSession_SetPlayers(int32_t p0, int32_t p1, int32_t p2, int32_t p3) {
    if (sCurrent != nullptr) {
        const int32_t players[MATCH_PLAYERS] = {p0, p1, p2, p3};
        for (int i = 0; i < MATCH_PLAYERS; ++i) {
            // Each number is cut to one byte, so -1 is stored as 0xFF.
            sCurrent->players[i] = static_cast<uint8_t>(players[i]);
        }
    }
}

void MatchSession_SetFlagWord(int32_t flagWord) {
    SetField(&MatchSession::flagWord, flagWord);
}

// Looks the table up from the arguments and not from the session's own mode and room, so a later
// MatchSession_SetMode or MatchSession_SetRoom does not change it.
void MatchSession_SetTable(uint16_t mode, int32_t room, int32_t flag) {
    if (sCurrent != nullptr) {
        sCurrent->table = static_cast<int16_t>(BattleMode_GetTable(mode, room, flag));
    }
}

int32_t MatchSession_GetTable(void) {
    return GetField(&MatchSession::table, -1);
}

void MatchSession_SetRow(int32_t row) {
    SetField(&MatchSession::row, row);
}

int32_t MatchSession_GetRow(void) {
    return GetField(&MatchSession::row, -1);
}

void MatchSession_SetRowCount(int32_t rowCount) {
    SetField(&MatchSession::rowCount, rowCount);
}

int32_t MatchSession_GetRowCount(void) {
    return GetField(&MatchSession::rowCount, 0);
}

// Rows count from 0, so row 7 of 8 is the last. A new session has row 0 and count 0 and is not on
// its last row.
int32_t MatchSession_IsLastRow(void) {
    return sCurrent != nullptr && sCurrent->row + 1 == sCurrent->rowCount ? 1 : 0;
}

void MatchSession_SetCategory(int32_t category) {
    SetField(&MatchSession::category, category);
}

int32_t MatchSession_GetCategory(void) {
    return GetField(&MatchSession::category, -1);
}

void MatchSession_SetField24(int32_t value) {
    SetField(&MatchSession::field24, value);
}

// The value steers the team pair: 2 makes MatchSession_BuildBattleSetup build the sides from it,
// while 0 or 1 makes MatchSession_BuildOrderRecord initialise it again.
void MatchSession_SetByte26(int32_t value) {
    SetField(&MatchSession::recordMode, value);
}

// Matters in group 7: source 2 copies the team pair into the set-up when the order record is
// built, and source 3 keeps the entry value out of the round record.
void MatchSession_SetByte27(int32_t value) {
    SetField(&MatchSession::teamSource, value);
}

// Most significant byte first, as the battle engine reads the computer byte and the trainer class
// out of its low half.
void MatchSession_SetSideWord(int32_t side, const int32_t* value) {
    // The word lives in the battle set-up, which MatchSession_BuildPreRound zeroes, so it has to
    // be set after that call. The value is read only if the side exists.
    if (BattleSide* s = SetupSide(side); s != nullptr) {
        StoreBigEndian(s->sideWordHigh, *value);
    }
}

void MatchSession_MarkSideWord(int32_t side, const int32_t* value) {
    if (BattleSide* s = SetupSide(side); s != nullptr) {
        StoreBigEndian(s->sideWordHigh, *value);
        s->computerForLines = 1;
    }
}

BattleSetup* MatchSession_GetBattleSetup(void) {
    return sCurrent != nullptr ? sCurrent->setup : nullptr;
}

// A null name empties the field but still sets the two override bytes. The round builds touch
// neither, so what is set here lasts until the next call for that player.
void MatchSession_SetPlayerName(int32_t player, const char* name, int32_t byteA, int32_t byteB) {
    if (sCurrent == nullptr || sCurrent->round == nullptr || player < 0 || player >= MATCH_PLAYERS) {
        return;
    }
    RoundRecord* r = sCurrent->round;
    uint8_t* field = r->playerInfo[player];
    std::memset(field, 0, sizeof r->playerInfo[player]);
    if (name != nullptr) {
        // Never past the field and always terminated.
        std::strncpy(reinterpret_cast<char*>(field), name, sizeof r->playerInfo[player] - 1);
    }
    // Passing -1 stores 0xFF, the same "no picture" value that creation sets.
    r->faceOverride[player] = static_cast<uint8_t>(byteA);
    r->variantOverride[player] = static_cast<uint8_t>(byteB);
}

void MatchSession_ClearEntry(void) {
    if (sCurrent != nullptr && sCurrent->entry != nullptr) {
        ClearEntryRecord(sCurrent->entry);
    }
}

// ---- 4. Slots -----------------------------------------------------------------------------------
// The map has four entries: only 0..3 name a slot, and any other byte but the computer's names no
// player (a byte of 4..0x7F from an overlay's block or the resident defaults would write past it).
void Slots_BuildMap(const uint8_t players[MATCH_PLAYERS], uint8_t map[MATCH_PLAYERS]) {
    // The map is wiped before the players are read, so the two arrays must not be the same.
    bool computer = false;
    std::memset(map, MATCH_PLAYER_NONE, MATCH_PLAYERS);
    for (int i = 0; i < MATCH_PLAYERS; ++i) {
        if (players[i] < MATCH_PLAYERS) {
            map[players[i]] = players[i];
        } else if (players[i] == MATCH_PLAYER_COMPUTER) {
            computer = true;
        }
    }
    // The computer is placed after all the people, since an earlier choice could take a slot that
    // a later player names. Players {2, computer, none, none} put 2 in slot 2 and the computer in
    // slot 0. Several computer players share one slot, and with four people there is none left.
    if (computer) {
        for (int i = 0; i < MATCH_PLAYERS; ++i) {
            if (map[i] == MATCH_PLAYER_NONE) {
                map[i] = MATCH_PLAYER_COMPUTER;
                break;
            }
        }
    }
}

int32_t Slots_FindComputer(const uint8_t map[MATCH_PLAYERS]) {
    for (int i = 0; i < MATCH_PLAYERS; ++i) {
        if (map[i] == MATCH_PLAYER_COMPUTER) {
            return i;
        }
    }
    return -1;
}

// A person's slot is their own number, without a look at the map; only the computer has to be
// searched for. The result is -1 for no player, or for a computer that has no slot.
int32_t Slots_Resolve(uint8_t player, const uint8_t map[MATCH_PLAYERS]) {
    if (player < MATCH_PLAYERS) {
        return player;
    }
    return player == MATCH_PLAYER_COMPUTER ? Slots_FindComputer(map) : -1;
}

// ---- 5. Entry, order and round records ----------------------------------------------------------
EntryRecord* MatchSession_BuildEntryRecord(void) {
    MatchSession* s = sCurrent;
    if (s == nullptr || s->entry == nullptr) {
        return nullptr;
    }
    EntryRecord* e = s->entry;
    Slots_BuildMap(s->players, e->slotMap);
    // Only the free battles of group 2 enter the computer's team on this screen.
    if (Group(s->mode) != 2) {
        // This affects the map for the entry step only. The store functions build the map anew, so
        // the computer has its slot back by then.
        for (uint8_t& slot : e->slotMap) {
            if (slot == MATCH_PLAYER_COMPUTER) {
                slot = MATCH_PLAYER_NONE;
            }
        }
    }
    // Rules and team pair are shared pointers, not copies. Names, teams and participation stay as
    // they were, so an earlier entry is still there when the step is repeated.
    e->rules = RulesOf(s);
    e->teamSizeClass = TeamSizeClass(s);
    e->teamPair = s->teamPair;
    e->flag0 = s->flags & MATCH_FLAG_UNLOCKED;
    e->mode = s->mode;
    e->room = s->room;
    return e;
}

OrderRecord* MatchSession_BuildOrderRecord(void) {
    MatchSession* s = sCurrent;
    if (s == nullptr || s->order == nullptr) {
        return nullptr;
    }
    OrderRecord* o = s->order;
    // This copy reads the team pair and so has to come before TeamPair_Init below, which can run
    // on the same pair in the same call.
    if (Group(s->mode) == 7 && s->teamSource == 2 && s->setup != nullptr && s->teamPair != nullptr) {
        TeamPair_CopyToSide(s->setup, s->teamPair, 1, 1);
    }
    if (s->recordMode < 2 && s->teamPair != nullptr) {
        TeamPair_Init(s->teamPair);
    }
    // The teams come from the round record, so they are only as recent as the last round build or
    // other write to it.
    if (s->round != nullptr) {
        std::memcpy(o->teams, s->round->team, sizeof o->teams);
    } else {
        std::memset(o->teams, 0, sizeof o->teams);
    }
    o->setup = s->setup;
    o->rules = RulesOf(s);
    o->flagWord = s->flagWord;
    std::memcpy(o->players, s->players, sizeof o->players);
    std::memset(o->names, 0, sizeof o->names);
    std::memset(o->slotValues, 0, sizeof o->slotValues);
    // With two teams a side the second side's name goes to slot 2.
    const int second = s->flagWord == 0 ? 1 : kOrderSecondNameSlot;
    if (s->round != nullptr) {
        std::memcpy(o->names[0], s->round->name[0], sizeof o->names[0]);
        std::memcpy(o->names[second], s->round->name[1], sizeof o->names[second]);
        if (s->flagWord == 0) {
            std::memcpy(o->roundValues, s->round->face, sizeof o->roundValues);
        }
    }
    if (s->entry != nullptr) {
        o->slotValues[0] = s->entry->slotValues[0];
        o->slotValues[second] = s->entry->slotValues[1];
    }
    o->isAcademy = Group(s->mode) == 4 ? 1 : 0;
    o->fromTeamPair = s->recordMode == 2 ? 1 : 0;
    o->teamPair = s->teamPair;
    o->mode = s->mode;
    o->room = s->room;
    return o;
}

// Both directions share the header fields. Before a round the teams come from the entry record and
// the set-up is wiped; after it the outcome, log and teams come from the set-up. Fields filled
// only on the way back, such as outcome and roundCount, keep their old values in a pre-round
// build.
RoundRecord* MatchSession_BuildRoundRecord(int32_t after) {
    MatchSession* s = sCurrent;
    if (s == nullptr || s->round == nullptr) {
        return nullptr;
    }
    RoundRecord* r = s->round;
    EntryRecord* e = s->entry;
    std::memcpy(r->slot, s->players, sizeof r->slot);
    r->tableIndex = s->table;
    r->doubleBattle = static_cast<uint8_t>(s->flagWord);
    r->modeCode = s->mode;
    r->room = s->room;
    r->choice = RoundEntryValue(s);
    r->retry = (s->flags & MATCH_FLAG_ROUND) != 0 ? 1 : 0;
    r->series = (s->flags & MATCH_FLAG_UNLOCKED) != 0 ? 1 : 0;
    r->tableVariant = s->teamSource;
    r->resumed = (s->flags & MATCH_FLAG_CONTINUE) != 0 ? 1 : 0;
    r->variantBits = e != nullptr ? e->participating : 0;
    r->round = s->row;
    r->continuesLeft = s->field24;
    if (after == 0) {
        uint8_t map[MATCH_PLAYERS];
        // A local map is used because the entry's own may have lost its computer slot. For players
        // {2, computer, none, none}, team[0] comes from entry slot 2 and team[1] from slot 0.
        Slots_BuildMap(s->players, map);
        for (int p = 0; p < MATCH_PLAYERS; ++p) {
            const int32_t slot = Slots_Resolve(s->players[p], map);
            if (slot >= 0 && e != nullptr) {
                CopyTeam(r->team[p], e->teams[slot]);
            } else {
                std::memset(r->team[p], 0, sizeof r->team[p]);
            }
        }
        if (s->setup != nullptr) {
            // Removes the last battle's result, log and members. Anything written into the set-up
            // before this point is lost.
            std::memset(s->setup, 0, sizeof *s->setup);
        }
    } else {
        if (const BattleSetup* setup = s->setup; setup != nullptr) {
            r->outcome = setup->resultByte;
            std::memcpy(r->battleData, setup->log, sizeof r->battleData);
            for (int side = 0; side < 2; ++side) {
                // With flagWord 1 a side holds two teams of six: side 1 is split into team[2] and
                // team[3]. Otherwise each side fills one team, and team[2] and team[3] are left
                // alone.
                if (s->flagWord == 1) {
                    CopySideMembers(r->team[2 * side], setup->sides[side], 0);
                    CopySideMembers(r->team[2 * side + 1], setup->sides[side], MATCH_TEAM_SIZE);
                } else {
                    CopySideMembers(r->team[side], setup->sides[side], 0);
                }
            }
        }
        r->roundCount = s->rowCount;
    }
    if (e != nullptr) {
        std::memcpy(r->name, e->names, sizeof r->name);
    }
    r->wins[0] = r->wins[1] = 0;
    return r;
}

RoundRecord* MatchSession_BuildPreRound(void) {
    return MatchSession_BuildRoundRecord(0);
}

RoundRecord* MatchSession_BuildPostRound(void) {
    return MatchSession_BuildRoundRecord(1);
}

// ---- 6. Team stores and the battle set-up -------------------------------------------------------
void MatchSession_StoreEntryTeams(void) {
    MatchSession* s = sCurrent;
    if (s == nullptr || s->entry == nullptr || s->round == nullptr) {
        return;
    }
    EntryRecord* e = s->entry;
    // Built again because MatchSession_BuildEntryRecord may have taken the computer out, and its
    // team has to be stored too. If several players resolve to the computer's slot, the last one's
    // team remains.
    Slots_BuildMap(s->players, e->slotMap);
    for (int p = 0; p < MATCH_PLAYERS; ++p) {
        const int32_t slot = Slots_Resolve(s->players[p], e->slotMap);
        if (slot < 0) {
            continue;
        }
        std::memcpy(e->names[slot], s->round->name[p], sizeof e->names[slot]);
        for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
            e->teams[slot][i].mon = s->round->team[p][i];
        }
    }
}

// The source must hold two sides, matched to players 0 and 1. With withMembers zero the stored
// team stays, and only name, id and participation change.
void MatchSession_StoreResultTeams(const TeamBlockSide* source, int32_t withMembers) {
    MatchSession* s = sCurrent;
    if (s == nullptr || s->entry == nullptr || source == nullptr) {
        return;
    }
    EntryRecord* e = s->entry;
    Slots_BuildMap(s->players, e->slotMap);
    for (int side = 0; side < 2; ++side) {
        const int32_t slot = Slots_Resolve(s->players[side], e->slotMap);
        if (slot < 0) {
            continue;
        }
        const TeamBlockSide& from = source[side];
        const auto bit = static_cast<uint8_t>(1u << slot);
        // A side with no members loses its bit, though its name and id are still stored. For slot
        // 2 the bit is 0x04, so 0x05 becomes 0x01.
        e->participating =
            static_cast<uint8_t>(from.count != 0 ? e->participating | bit : e->participating & ~bit);
        std::memcpy(e->names[slot], from.name, sizeof e->names[slot]);
        e->slotValues[slot] = static_cast<int16_t>(from.trainerId);
        if (withMembers != 0) {
            for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
                e->teams[slot][i].mon = from.members[i];
            }
        }
    }
}

// Fills in the rules and record on top of what the set-up already holds and clears nothing, so it
// belongs after MatchSession_BuildPreRound. The record pointer leads into the session's team pair
// and is valid only as long as that is.
BattleSetup* MatchSession_BuildBattleSetup(void) {
    MatchSession* s = sCurrent;
    if (s == nullptr || s->setup == nullptr) {
        return nullptr;
    }
    BattleSetup* setup = s->setup;
    setup->recordMode = s->recordMode;
    setup->record = s->teamPair != nullptr ? &s->teamPair->record : nullptr;
    setup->rules = RulesOf(s);
    if (s->recordMode == 2 && s->teamPair != nullptr) {
        TeamPair_BuildSides(setup, s->teamPair);
    }
    return setup;
}

// ---- 7. Credits, arguments and work blocks ------------------------------------------------------
CreditsRecord* MatchSession_BuildCreditsRecord(void) {
    auto* c = AllocZeroed<CreditsRecord>();
    if (c == nullptr) {
        return nullptr;
    }
    if (MatchSession* s = sCurrent; s != nullptr) {
        c->mode = s->mode;
        c->room = s->room;
        c->category = s->category;
        c->flag0 = static_cast<int16_t>(s->flags & MATCH_FLAG_UNLOCKED);
        if (s->entry != nullptr) {
            CopyTeam(c->members, s->entry->teams[0]);
        }
        // The session keeps a second pointer to the block that the caller receives. Release it
        // through MatchSession_FreeCreditsRecord, which also clears this pointer.
        s->credits = c;
    } else {
        // The credits shown from the debug menu: the castle's last room with six fixed members.
        c->mode = 3;
        c->room = 4;
        c->category = 8;
        for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
            // Gives the six members species 25 to 30.
            c->members[i].species = static_cast<uint8_t>(25 + i);
        }
    }
    return c;
}

void MatchSession_FreeCreditsRecord(CreditsRecord* record) {
    if (record == nullptr) {
        return;
    }
    if (sCurrent != nullptr && sCurrent->credits == record) {
        sCurrent->credits = nullptr;
    }
    Heap_Free(record);
}

// The session keeps no pointer to this block, so the caller has to hand it back to
// MatchSession_FreeCupSelectArgs.
CupSelectArgs* MatchSession_BuildCupSelectArgs(int32_t cameBack) {
    if (sCurrent == nullptr) {
        return nullptr;
    }
    auto* args = AllocZeroed<CupSelectArgs>();
    if (args != nullptr) {
        args->flag0 = static_cast<int16_t>(sCurrent->flags & MATCH_FLAG_UNLOCKED);
        args->cameBack = static_cast<int16_t>(cameBack);
    }
    return args;
}

void MatchSession_FreeCupSelectArgs(CupSelectArgs* args) {
    Heap_Free(args);
}

// The room comes from the argument and not from the session. The values are cut to 16 bits; a
// forcedIndex of -1 stays -1. The caller owns the block.
CastleArgs* MatchSession_BuildCastleArgs(int32_t groupClass, int32_t k1, int32_t k2, int32_t k3,
                                         int32_t forcedIndex, int32_t room) {
    if (sCurrent == nullptr) {
        return nullptr;
    }
    auto* args = AllocZeroed<CastleArgs>();
    if (args != nullptr) {
        args->flag0 = static_cast<int16_t>(sCurrent->flags & MATCH_FLAG_UNLOCKED);
        args->forcedIndex = static_cast<int16_t>(forcedIndex);
        args->room = static_cast<uint16_t>(room);
        args->groupClass = static_cast<uint16_t>(groupClass);
        args->k1 = static_cast<int16_t>(k1);
        args->k2 = static_cast<int16_t>(k2);
        args->k3 = static_cast<int16_t>(k3);
    }
    return args;
}

void MatchSession_FreeCastleArgs(CastleArgs* args) {
    Heap_Free(args);
}

// Room for two zeroed TeamBlockSide entries, the layout MatchSession_StoreResultTeams reads as its
// source.
uint8_t* MatchSession_AllocWorkBlock(void) {
    if (sCurrent == nullptr) {
        return nullptr;
    }
    auto* block = static_cast<uint8_t*>(Heap_Alloc(2 * sizeof(TeamBlockSide), 0));
    if (block != nullptr) {
        std::memset(block, 0, 2 * sizeof(TeamBlockSide));
    }
    return block;
}

void MatchSession_FreeWorkBlock(uint8_t* block) {
    Heap_Free(block);
}

// ---- 8. The continue record ---------------------------------------------------------------------
int32_t MatchSession_BuildContinue(int32_t played, int32_t value, ContinueHeader* header,
                                   MonRecord* members) {
    // Returns the number of members written, or -1 with nothing written when there is no entry
    // record. Zero is a valid answer for an empty team. Header must not be null, and members needs
    // room for MATCH_TEAM_SIZE records.
    MatchSession* s = sCurrent;
    if (s == nullptr || s->entry == nullptr) {
        return -1;
    }
    const EntryRecord* e = s->entry;
    std::memset(header, 0, sizeof *header);
    header->mode = s->mode;
    header->room = s->room;
    header->flag0 = static_cast<uint8_t>(s->flags & MATCH_FLAG_UNLOCKED);
    // A round already played moves the continue on to the next one: row 3 is stored as 4. Row,
    // value and row count are each kept in one byte.
    header->row = static_cast<uint8_t>(s->row + (played != 0 ? 1 : 0));
    header->value = static_cast<uint8_t>(value);
    header->rowCount = static_cast<uint8_t>(s->rowCount);
    header->entryValue = e->slotValues[0];
    std::memcpy(header->name, e->names[0], sizeof header->name);
    header->participating = e->participating;
    // The members of slot 0 that are there, in order.
    int32_t count = 0;
    for (const EntryMember& member : e->teams[0]) {
        // Species 0 marks an empty place. Species {25, 0, 30, 0, 0, 0} become two records at
        // indices 0 and 1, so gaps are not kept.
        if (member.mon.species != 0) {
            members[count++] = member.mon;
        }
    }
    return count;
}

void MatchSession_SaveContinue(int32_t played, int32_t value) {
    ContinueHeader header;
    // A buffer of this thread's own: a full system pool can then never cost the player the team.
    MonRecord members[MATCH_TEAM_SIZE];
    // Only the first count records are written and the rest of the buffer is uninitialised, so the
    // count has to travel with it.
    const int32_t count = MatchSession_BuildContinue(played, value, &header, members);
    if (count < 0) {
        return;
    }
    Save_WriteContinueTeam(&header, members, count);
    Save_SealRecord(SAVE_RECORD_CONTINUE, 0);
}

// Needs a current session, so creation comes first. The header's rowCount is not taken over, and
// kind, players and table also stay as they are.
void MatchSession_LoadContinue(const ContinueHeader* header, const MonRecord* members) {
    MatchSession* s = sCurrent;
    if (s == nullptr || header == nullptr) {
        return;
    }
    s->mode = header->mode;
    s->room = header->room;
    // Only the unlock bit is replaced; the continue flag that creation set stays.
    s->flags =
        static_cast<uint16_t>((s->flags & ~MATCH_FLAG_UNLOCKED) | (header->flag0 & MATCH_FLAG_UNLOCKED));
    s->row = header->row;
    s->field24 = header->value;
    if (EntryRecord* e = s->entry; e != nullptr) {
        e->slotValues[0] = header->entryValue;
        std::memcpy(e->names[0], header->name, sizeof e->names[0]);
        e->participating = header->participating;
        for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
            // The whole entry member is cleared, not just its mon. When members is given it must
            // hold MATCH_TEAM_SIZE records, with zeroed ones for empty places.
            std::memset(&e->teams[0][i], 0, sizeof e->teams[0][i]);
            if (members != nullptr) {
                e->teams[0][i].mon = members[i];
            }
        }
    }
}

// Index 4 gives 0x300, which is group 3, variant 0. Index 0 gives group 2 with variant 0x20,
// outside the size table, so TeamSizeClass answers 0xFF there unless the kind is 5. An index out
// of range gives 0xFFFF, the value of an unset mode.
uint16_t MatchMode_GetTeamModeCode(int32_t teamMode) {
    static constexpr uint16_t kCodes[] = {0x220, 0x000, 0x001, 0x003, 0x300, 0x600};
    return teamMode >= 0 && teamMode < static_cast<int32_t>(sizeof kCodes / sizeof kCodes[0])
               ? kCodes[teamMode]
               : 0xFFFF;
}

} // extern "C"
