// The announcer's line queue: entries appended by the rules, taken one a frame once the voice is
// quiet; the picker that avoids lines said lately; the idle lines of the command phase; the busy
// gate the battle waits on.
// Index: 1. state and helpers / 2. picker / 3. queue / 4. frame step and busy gate / 5. tests

#include "CommentaryState.h"

#include "SoundFrontState.h"

#include "game/audio/Sound.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/SoundVoices.h"
#include "port/runtime/Lifting.h"

#include <cstring>

extern "C" {
uint8_t gAnnouncerLineBlock[ANNOUNCER_LINE_DATA_BYTES];
uint8_t gAnnouncerModeLines[2 * ANNOUNCER_MODE_LINES];
}

namespace Game::Sound::Commentary {

// ---- 1. State and helpers --------------------------------------------------------------------

namespace {

// The read and write counts are not wrapped, so write minus read is the number of waiting entries
// and equal counts mean an empty queue.
AnnouncerQueue sQueue;
AnnouncerBattleState sBattle;
std::uint8_t sMoveSet[32];
// Never cleared in a run: lines stay fresh across battles only once 24 others were said.
std::uint32_t sHistory[ANNOUNCER_HISTORY];
// Holds one-based candidate positions. A list's count is a single byte, so 255 slots cover the
// longest list.
std::uint8_t sPermutation[255];
std::uint32_t (*sRandom)(void) = nullptr;
std::int32_t (*sSpeaking)(void) = nullptr;

BattleSide sNoSide;
MonRecord sNoMon;

constexpr std::int32_t kIdleFirst = 8418;
constexpr std::int32_t kIdleSecond = 8419;
constexpr std::int32_t kIdleThird = 8420;
// Counted in calls to Announcer_IsBusy that answer busy.
constexpr std::int32_t kBusyLimit = 360;

std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void PutBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// A console address of the line data: the resident block directly, anything else through the
// lifting; null when the address names nothing loaded.
const std::uint8_t* LiftLineData(std::uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (address >= ANNOUNCER_LINE_BLOCK_ADDRESS && address < ANNOUNCER_LINE_BLOCK_ADDRESS + ANNOUNCER_LINE_BLOCK_BYTES) {
        return gAnnouncerLineBlock + (address - ANNOUNCER_LINE_BLOCK_ADDRESS);
    }
    const void* host = Port_LiftPointer(address);
    // A host pointer that fits in 32 bits, null included, is taken as an address that could not be
    // lifted.
    if (reinterpret_cast<std::uintptr_t>(host) <= 0xFFFFFFFFu) {
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(host);
}

bool Accepting() {
    // With either flag off, new entries are refused and waiting ones stay unread; they resume when
    // both flags are on again.
    return sQueue.enabled != 0 && sQueue.active != 0;
}

void ClearEntries() {
    std::memset(sQueue.entries, 0, sizeof sQueue.entries);
    sQueue.write = 0;
    sQueue.read = 0;
}

bool InHistory(std::uint32_t id) {
    for (const std::uint32_t h : sHistory) {
        if (h == id) {
            return true;
        }
    }
    return false;
}

// Entry i becomes the newest; the later ones move one place towards the front.
void MoveToNewest(std::int32_t i) {
    // The history runs from oldest to newest: with a, b, c, d and i = 1 it becomes a, c, d, b.
    const std::uint32_t id = sHistory[i];
    std::memmove(sHistory + i, sHistory + i + 1, sizeof(std::uint32_t) * (ANNOUNCER_HISTORY - 1 - i));
    sHistory[ANNOUNCER_HISTORY - 1] = id;
}

// How many of a list's candidates lie inside what holds it.
std::uint32_t ListCount(const std::uint8_t* list) {
    // A list is one byte not read here, a count byte, then big-endian 16-bit line ids.
    std::uint32_t n = list[1];
    if (list >= gAnnouncerLineBlock && list < gAnnouncerLineBlock + ANNOUNCER_LINE_BLOCK_BYTES) {
        // The count is cut to the ids that fit before the block ends: a list starting 10 bytes
        // before the end has room for (10 - 2) / 2 = 4. Lists outside the block keep their stated
        // count.
        const auto room = static_cast<std::uint32_t>(gAnnouncerLineBlock + ANNOUNCER_LINE_BLOCK_BYTES - list - 2) / 2;
        n = n < room ? n : room;
    }
    return n;
}

} // namespace

AnnouncerQueue& Q() {
    return sQueue;
}

AnnouncerBattleState& B() {
    return sBattle;
}

std::uint8_t* MoveCommentSet() {
    return sMoveSet;
}

std::uint32_t Random() {
    return sRandom != nullptr ? sRandom() : Audio_NextRandom();
}

bool Speaking() {
    return (sSpeaking != nullptr ? sSpeaking() : Announcer_IsSpeaking()) != 0;
}

const std::uint8_t* ListAt(std::uint32_t offset) {
    static const std::uint8_t kEmpty[2] = {};
    // An offset without room for the two header bytes gets a list with count 0, from which the
    // picker returns 0.
    return offset + 2 <= ANNOUNCER_LINE_BLOCK_BYTES ? gAnnouncerLineBlock + offset : kEmpty;
}

void Crowd(std::int32_t sound) {
    Sound_PlayEventSound(sound, 0);
}

BattleSide& Side(std::int32_t s) {
    BattleSide* side = s == 0 || s == 1 ? sBattle.side[s] : nullptr;
    return side != nullptr ? *side : sNoSide;
}

MonRecord& Mon(std::int32_t s) {
    MonRecord* mon = s == 0 || s == 1 ? sBattle.monster[s] : nullptr;
    return mon != nullptr ? *mon : sNoMon;
}

void RefreshMonster(std::int32_t s) {
    // s must be 0 or 1, as it is used as an index unchecked. The pointer is cached, so this has to
    // run again after the side or its member in play changes, or Mon keeps returning the earlier
    // record.
    BattleSide* side = sBattle.side[s];
    const std::uint8_t i = sBattle.sides[s].memberInPlay;
    sBattle.monster[s] = side != nullptr && i < BATTLE_ROSTER_MEMBERS ? &side->roster[i] : nullptr;
}

std::int32_t Percent(std::int32_t part, std::uint32_t whole) {
    if (whole == 0) {
        // An empty whole counts as full, which also avoids dividing by zero.
        return 100;
    }
    // The product is formed in 64 bits so a large part cannot overflow; the result is cut towards
    // zero, so 1 of 3 gives 33.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(part) * 100 / static_cast<std::int64_t>(whole));
}

bool MoreThanFifthAbove(std::uint32_t a, std::uint32_t b) {
    // Strictly above: 120 against 100 is false, 121 is true.
    return static_cast<float>(a) > 1.2f * static_cast<float>(b);
}

bool HasType(const Battler& b, std::uint8_t type) {
    return b.types[0] == type || b.types[1] == type;
}

std::uint32_t SpeciesLine(std::int32_t species) {
    // These two species share the line of species 25, 12607 + 25 = 12632. The range below shares
    // one line, 12808.
    if (species == 300 || species == 279) {
        species = 25;
    } else if (species >= 254 && species <= 278) {
        return 12808;
    }
    return static_cast<std::uint32_t>(12607 + species);
}

} // namespace Game::Sound::Commentary

using namespace Game::Sound::Commentary;

extern "C" {

// ---- 2. Picker -------------------------------------------------------------------------------

uint32_t Announcer_PickLine(const void* listBytes) {
    // Shuffles the candidate positions and returns the first id that is neither 0 nor in the
    // history. The pick is recorded here, before the caller has queued or played anything.
    const auto* list = static_cast<const std::uint8_t*>(listBytes);
    if (list == nullptr) {
        return 0;
    }
    const std::uint32_t n = ListCount(list);
    const std::uint8_t* ids = list + 2;
    if (n > 0) {
        for (std::uint32_t k = 0; k < n; ++k) {
            sPermutation[k] = static_cast<std::uint8_t>(k + 1);
        }
        // Each step swaps the first slot with a random one, so a list of 4 ids uses 12 random
        // numbers.
        for (std::uint32_t k = 0; k < 3 * n; ++k) {
            const std::uint32_t j = Random() % n;
            const std::uint8_t t = sPermutation[0];
            sPermutation[0] = sPermutation[j];
            sPermutation[j] = t;
        }
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t id = Be16(ids + 2 * (sPermutation[k] - 1));
            if (id != 0 && !InHistory(id)) {
                Announcer_RememberLine(id);
                return id;
            }
        }
    }
    // Every line was said lately: the one said longest ago comes again.
    for (std::int32_t i = 0; i < ANNOUNCER_HISTORY; ++i) {
        // Empty slots are skipped; otherwise a 0 candidate would match one and end the search with
        // no line.
        const std::uint32_t h = sHistory[i];
        if (h == 0) {
            continue;
        }
        for (std::uint32_t k = 0; k < n; ++k) {
            if (Be16(ids + 2 * k) == h) {
                // The id is moved, not added again: Announcer_RememberLine would push out the
                // oldest entry and leave this id in the history twice.
                MoveToNewest(i);
                return h;
            }
        }
    }
    // Reached when the list is empty or all its ids are 0. Announcer_QueueLine ignores 0, so
    // callers may pass the result straight on.
    return 0;
}

uint32_t Announcer_IsLineFresh(uint32_t id) {
    return InHistory(id) ? 0 : id;
}

void Announcer_RememberLine(uint32_t id) {
    std::memmove(sHistory, sHistory + 1, sizeof(std::uint32_t) * (ANNOUNCER_HISTORY - 1));
    sHistory[ANNOUNCER_HISTORY - 1] = id;
}

void Announcer_ForgetHistoryEntry(int32_t index) {
    if (index < 0 || index >= ANNOUNCER_HISTORY) {
        return;
    }
    // Older entries slide over the forgotten one and the free slot ends up at the oldest end: a,
    // b, c, d with index 2 becomes 0, a, b, d.
    std::memmove(sHistory + 1, sHistory, sizeof(std::uint32_t) * static_cast<std::size_t>(index));
    sHistory[0] = 0;
}

// ---- 3. Queue --------------------------------------------------------------------------------

void Announcer_QueueLine(uint32_t entry) {
    // A full queue keeps what it holds: the newest entry goes, never an unread older one.
    if (entry == 0 || !Accepting() || sQueue.write - sQueue.read >= ANNOUNCER_QUEUE_ENTRIES) {
        return;
    }
    sQueue.entries[sQueue.write % ANNOUNCER_QUEUE_ENTRIES] = entry;
    sQueue.write += 1;
}

uint32_t Announcer_QueueFromList(const void* list) {
    // The id is returned and stays in the history even when the queue refuses it, so a non-zero
    // result does not prove that the line was queued.
    const std::uint32_t id = Announcer_PickLine(list);
    Announcer_QueueLine(id);
    return id;
}

void Announcer_QueueBankLine(uint16_t clip, int32_t kind) {
    // The kind sets bits on top of the clip number: clip 0x12 gives 0x12, 0x3012 or 0x2012 for
    // kinds 0, 1 and 2. Other kinds queue nothing.
    std::uint32_t entry = clip;
    switch (kind) {
    case 0:
        break;
    case 1:
        entry |= 0x3000u;
        break;
    case 2:
        entry |= 0x2000u;
        break;
    default:
        return;
    }
    Announcer_QueueLine(entry);
}

void Announcer_QueueWait(uint16_t frames) {
    // The frame count fills the low 16 bits, leaving intact the high half by which
    // Announcer_Update recognises a wait.
    Announcer_QueueLine(ANNOUNCER_WAIT + frames);
}

void Announcer_QueueFromSequence(void* sequence) {
    auto* record = static_cast<std::uint8_t*>(sequence);
    if (record == nullptr) {
        return;
    }
    // The record holds a big-endian use count at 0 and the current group's head address at 4. Each
    // node holds a limit at 0, a list address at 4 and the next node's address at 8.
    const std::uint32_t headAddress = Be32(record + 4);
    const std::uint8_t* head = LiftLineData(headAddress);
    if (head == nullptr) {
        return;
    }
    // The group runs from the head to its first node with a limit (or the chain's last node).
    std::uint32_t g = 1;
    const std::uint8_t* last = head;
    while (Be32(last) == 0) {
        const std::uint8_t* next = LiftLineData(Be32(last + 8));
        // The cap of 255 nodes also ends the walk if a chain loops back on itself.
        if (next == nullptr || g >= 255) {
            break;
        }
        last = next;
        g += 1;
    }
    const std::uint8_t* node = head;
    // At most g - 1 steps, all over nodes the loop above has already lifted, so node cannot become
    // null here.
    for (std::uint32_t k = Random() % g; k > 0; --k) {
        node = LiftLineData(Be32(node + 8));
    }
    if (const std::uint8_t* list = LiftLineData(Be32(node + 4))) {
        Announcer_QueueFromList(list);
    }
    // The count goes up even if no line was queued, and it is not reset between groups, so limits
    // are running totals: with limits 3 and 5, the first group serves calls 1 to 3 and the second
    // calls 4 and 5.
    const std::uint32_t uses = Be32(record) + 1;
    PutBe32(record, uses);
    const std::uint32_t nextGroup = Be32(last + 8);
    if (nextGroup != 0 && uses >= Be32(last)) {
        PutBe32(record + 4, nextGroup);
    }
}

void Announcer_FlushQueue(void) {
    if (!Accepting()) {
        return;
    }
    ClearEntries();
    if (sQueue.wait > 0) {
        // A pending wait is shortened to one frame, which the next queued entry still has to sit
        // out. A line already being spoken is not cut off.
        sQueue.wait = 1;
    }
}

void Announcer_ClearQueueAndMoves(void) {
    // Unlike Announcer_FlushQueue, this works while the queue is not accepting, and it leaves any
    // wait as it is.
    ClearEntries();
    std::memset(sMoveSet, 0, sizeof sMoveSet);
}

void Announcer_Stop(void) {
    sQueue.active = 0;
    ClearEntries();
}

void Announcer_SetActive(int32_t active) {
    sQueue.active = active != 0 ? 1 : 0;
}

void Sound_SetAnnouncerEnabled(int32_t on) {
    sQueue.enabled = on != 0 ? 1 : 0;
}

// ---- 4. Frame step and busy gate ---------------------------------------------------------------

int32_t Announcer_IsSpeaking(void) {
    return Audio_GetLayerSamplesLeft(4, 1, 0) != 0 ? 1 : 0;
}

void Announcer_Update(void) {
    if (Accepting() && sQueue.read < sQueue.write) {
        // A wait runs down only while another entry is queued behind it. A wait of 3 is read on
        // one frame, counts down over the next three, and the following entry is looked at on the
        // fourth.
        if (sQueue.wait > 0) {
            sQueue.wait -= 1;
        } else if (!Speaking()) {
            const std::uint32_t entry = sQueue.entries[sQueue.read % ANNOUNCER_QUEUE_ENTRIES];
            if (entry >= 1 && entry <= 0xFFFF) {
                Sound_PlayAnnouncerLine(static_cast<std::int32_t>(entry), 0, 127);
            } else if ((entry & 0xFFFF0000u) == ANNOUNCER_WAIT) {
                sQueue.wait = static_cast<std::int32_t>(entry & 0xFFFFu);
            } else if ((entry & 0xFFFF0000u) == ANNOUNCER_MARKER) {
                sQueue.openingDone = 1;
            }
            // Every entry is consumed, including one of no known form, so nothing can block the
            // queue.
            sQueue.read += 1;
        }
    }
    // The idle count advances even when the queue is not accepting; its lines are then simply
    // refused.
    if (sQueue.phaseRunning == 1 && sQueue.openingDone == 1) {
        std::int32_t k = sQueue.idle;
        if (k == 0) {
            const bool standing = Mon(0).hp != 0 && Mon(1).hp != 0;
            if (!standing || sBattle.pendingSwitch != 0) {
                // Skips the first idle line: 599 is stored, and the second line is queued two
                // frames later, at 600.
                k = 598;
            }
        } else if (k == 1) {
            Announcer_QueueLine(kIdleFirst);
        } else if (k == 600) {
            Announcer_QueueLine(kIdleSecond);
        } else if (k == 1200) {
            Announcer_QueueLine(kIdleThird);
            // The count goes on from 3, past the value that queues the first line, so from here
            // the second and third lines alternate.
            k = 2;
        }
        sQueue.idle = k + 1;
    }
}

int32_t Announcer_IsBusy(void) {
    // Each call changes the busy count, so the limit equals 360 frames only if this is asked once
    // a frame. Entries the queue cannot currently play do not count as busy.
    const bool busy =
        Speaking() || Game::Sound::Front().lines[1].id >= 0 || (Accepting() && sQueue.read < sQueue.write);
    if (busy && sQueue.busyFrames < kBusyLimit) {
        sQueue.busyFrames += 1;
        return 1;
    }
    // After 360 busy answers in a row the next call lets the battle go on and restarts the count,
    // even if the voice is still speaking.
    sQueue.busyFrames = 0;
    return 0;
}

} // extern "C"

// ---- 5. Tests --------------------------------------------------------------------------------

namespace Game::Sound {

std::vector<uint32_t> CommentaryQueueForTests() {
    std::vector<uint32_t> out;
    // Copies the waiting entries from oldest to newest without consuming them.
    for (std::uint32_t r = sQueue.read; r < sQueue.write; ++r) {
        out.push_back(sQueue.entries[r % ANNOUNCER_QUEUE_ENTRIES]);
    }
    return out;
}

std::vector<uint32_t> CommentaryHistoryForTests() {
    return {std::begin(sHistory), std::end(sHistory)};
}

void SetCommentarySourcesForTests(uint32_t (*random)(void), int32_t (*speaking)(void)) {
    // Passing null for either restores the real source.
    sRandom = random;
    sSpeaking = speaking;
}

void ResetCommentaryForTests() {
    sQueue = Commentary::AnnouncerQueue{};
    sBattle = Commentary::AnnouncerBattleState{};
    std::memset(sMoveSet, 0, sizeof sMoveSet);
    std::memset(sHistory, 0, sizeof sHistory);
    std::memset(gAnnouncerLineBlock, 0, sizeof gAnnouncerLineBlock);
    std::memset(gAnnouncerModeLines, 0, sizeof gAnnouncerModeLines);
    // The test sources are dropped too, so a test has to install its own after this call.
    sRandom = nullptr;
    sSpeaking = nullptr;
}

} // namespace Game::Sound
