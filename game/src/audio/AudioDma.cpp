// The sound driver's transfers. Sections: the hook and starting a piece; synchronous copies;
// asynchronous loads; flagged loads; slow loads; sample DMA windows; the per-frame processing.

#include "game/audio/AudioDma.h"

#include "SoundTables.h"

#include "game/audio/AudioFrame.h"
#include "game/audio/SampleCache.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Every transfer started in this file goes through this pointer, so replacing it redirects
// synchronous copies, asynchronous and slow loads and sample windows alike. StartTransfer is the
// one place that calls it.
SoundDmaHook sHook = port_osEPiStartDma;

// DmaSync and the slow loads both move 1024 bytes at a time, but DmaSync loops until the whole
// copy is over, while a slow load moves one piece per processing pass.
constexpr std::uint32_t kSyncPiece = 1024;
constexpr std::uint32_t kSlowPiece = 1024;
constexpr std::int32_t kDefaultAsyncPiece = 4096;
// Counted down by AsyncLoad_Step: with 3, the first two steps only decrement and the third starts
// the first piece.
constexpr std::uint8_t kAsyncStartDelay = 3;
// What the console's PI manager calls a transfer that is neither a plain read nor a write.
constexpr std::uint32_t kTransferKindOther = 2;
// The answer of a load that cannot start.
constexpr std::uint32_t kFailureMessage = 0xFFFFFFFFu;
// Lifetimes in calls of SampleDma_Tick. A hit on a small or large window sets it to 2 or 32, and a
// newly assigned window of either size gets 3. At zero the buffer joins its free ring.
constexpr std::uint8_t kSmallTimeToLive = 2;
constexpr std::uint8_t kLargeTimeToLive = 32;
constexpr std::uint8_t kNewTimeToLive = 3;

// Shorthand for the one global driver state; the functions here keep their slots, queues, rings
// and counters in it, so nothing in this file is per caller.
SoundDriverState& S() {
    return gSoundDriver;
}

// Rounds up to the next multiple of 16: 0 stays 0, 16 stays 16 and 17 becomes 32. Loads therefore
// write up to 15 bytes more than the table size, and destination blocks need room for the rounded
// size.
std::uint32_t Round16(std::uint32_t size) {
    return static_cast<std::uint32_t>((std::uint64_t{size} + 15) & ~std::uint64_t{15});
}

void MarkTransferKind(PiHandle* handle) {
    // The kind lives in the handle's transfer information, never in its type: the runtime copies
    // only from a handle whose type is the cartridge's.
    std::memcpy(handle->transferInfo, &kTransferKindOther, sizeof kTransferKindOther);
}

// Hands one piece to the hook; false when none may start (the driver is stopping, or the medium
// has no handle). A piece that did not start never answers and is never waited for.
bool StartTransfer(IoRequest& request, MessageQueue* reply, std::uint8_t priority, void* ram,
                   std::uint32_t deviceAddress, std::uint32_t length, std::int32_t medium) {
    PiHandle* handle = SoundDma_HandleFor(medium);
    // Both refusals come before the request is touched, so a false return leaves the request and
    // the reply queue as they were. Callers must take a blocking receive only after a true return,
    // or they would wait for an answer that is not coming.
    if (S().stopCounter > SOUND_STOP_FRAMES_WITH_TRANSFERS || handle == nullptr) {
        return false;
    }
    request.header.priority = priority;
    // The finished transfer reports to this queue. The request has to stay untouched until then,
    // which is why each load slot owns its request and keeps one piece in flight at a time.
    request.header.returnQueue = reply;
    request.dramAddress = ram;
    request.deviceAddress = deviceAddress;
    request.size = length;
    MarkTransferKind(handle);
    sHook(handle, &request, 0);
    return true;
}

// Throws away the messages already waiting and returns as soon as a non-blocking receive finds
// none. It does not wait for a transfer still under way.
void Drain(MessageQueue* queue) {
    while (Port_RecvMesg64(queue, nullptr, 0) == 0) {
    }
}

// Creates a queue and has the runtime make its bookkeeping now, not at its first message.
void CreatePrimed(MessageQueue* queue, std::uint64_t* cells, std::int32_t capacity) {
    port_osCreateMesgQueue(queue, cells, capacity);
    Port_SendMesgNoBlock(queue, 0);
    Drain(queue);
}

// A null queue means the requester wants no answer. The send does not block, so a full queue
// cannot stall the audio processing.
void Post(MessageQueue* queue, std::uint32_t message) {
    if (queue != nullptr) {
        port_osSendMesg(queue, message, 0);
    }
}

// The status store of a kind, without the bank apply.
void StoreStatus(std::int32_t tableType, std::int32_t id, std::int32_t status) {
    switch (tableType) {
    case SOUND_TABLE_SEQUENCES:
        SoundLoad_SetSequenceStatus(id, status);
        break;
    case SOUND_TABLE_FONTS:
        SoundLoad_SetFontStatus(id, status);
        break;
    case SOUND_TABLE_SAMPLE_BANKS:
        SoundLoad_SetSampleBankStatus(id, status);
        break;
    default:
        break;
    }
}

// Turns a wished-for number of pieces into a piece size. One piece means the whole length, zero or
// less means 4096 bytes, and otherwise the quotient is rounded up to a multiple of 256. For 10000
// bytes in 3 pieces, 10000 / 3 is 3333, which becomes 3584; the load then runs as 3584, 3584 and
// 2832.
std::int32_t PieceSizeFor(std::int32_t length, std::int32_t pieces) {
    if (pieces == 1) {
        return length;
    }
    if (pieces <= 0) {
        return kDefaultAsyncPiece;
    }
    const std::int32_t piece = (length / pieces + 255) & ~255;
    // A length of zero gives a quotient of zero, and the piece size must stay positive for the
    // load to advance.
    return piece == 0 ? 256 : piece;
}

// Whether [address, address + length) lies in the buffer's window; the offset into it.
bool InWindow(const SampleDmaBuffer& buffer, std::uint32_t address, std::uint32_t length,
              std::int64_t* offset) {
    // Signed 64-bit arithmetic keeps an address below the window negative instead of wrapping to a
    // huge offset. With a window at 0x1000 of 0x400 bytes, a request for 0x100 bytes at 0x1300
    // just fits (0x300 >= 0x300), and one at 0x1301 does not.
    const std::int64_t difference = std::int64_t{address} - std::int64_t{buffer.deviceAddress};
    *offset = difference;
    return difference >= 0 && std::int64_t{buffer.validLength} - std::int64_t{length} >= difference;
}

// A buffer leaves its free ring by changing places with the ring's next free entry.
void TakeFromRing(std::uint8_t* ring, std::uint8_t& read, std::uint8_t write, std::uint8_t index) {
    // Equal positions mean an empty ring, so there is nothing to swap.
    if (read == write) {
        return;
    }
    SampleDmaBuffer* buffers = S().sampleDmaBuffers;
    SampleDmaBuffer& taken = buffers[index];
    const std::uint8_t other = ring[read];
    ring[taken.ringPosition] = other;
    buffers[other].ringPosition = taken.ringPosition;
    ring[read] = index;
    taken.ringPosition = read;
    read = static_cast<std::uint8_t>(read + 1);
}

// Points a buffer that has already left its free ring at a new stretch of the medium. The transfer
// is only queued here, so the returned pointer is valid before its bytes have arrived; they come
// once SampleDma_IssueRequests has run and the transfer has answered.
std::uint8_t* Assign(std::uint8_t index, std::uint32_t address, std::int32_t medium, std::uint8_t* slot) {
    SampleDmaBuffer& buffer = S().sampleDmaBuffers[index];
    buffer.timeToLive = kNewTimeToLive;
    // The window begins on a 16-byte boundary and the low four bits are added back to the returned
    // pointer: address 0x12345 gives a window at 0x12340 and a pointer 5 bytes into the buffer.
    buffer.deviceAddress = address & ~15u;
    buffer.validLength = buffer.bufferSize;
    SampleDma_QueueRequest(buffer.deviceAddress, buffer.ramAddress, buffer.bufferSize, medium);
    *slot = index;
    return buffer.ramAddress + (address & 15u);
}

// The record the next start takes; a finished one is idle again.
SlowLoad& NextSlowLoad() {
    SlowLoad& load = S().slowLoads[S().slowLoadIndex & 1];
    if (load.status == SLOW_LOAD_DONE) {
        load.status = SLOW_LOAD_IDLE;
    }
    return load;
}

// Shared tail of both kinds of slow start. The caller fills in hasSample and the sample fields;
// this sets the transfer state and leaves the first piece to SlowLoad_ProcessAll.
void BeginSlowLoad(SlowLoad& load, std::uint8_t* ram, std::uint32_t device, std::uint32_t size,
                   std::int32_t medium, std::int32_t tableType, std::int8_t* done) {
    // An answer left from the record's previous use would otherwise be taken for the completion of
    // the new load's first piece.
    Drain(&load.queue);
    load.pieceInFlight = 0;
    load.status = SLOW_LOAD_START;
    // Stored already rounded, so the last piece is a multiple of 16 as well and the loop counts
    // exactly the bytes it transfers.
    load.bytesRemaining = static_cast<std::int32_t>(Round16(size));
    load.ramStart = load.currentRam = ram;
    load.deviceAddress = device;
    load.medium = static_cast<std::uint8_t>(medium);
    // The table's parameter matters only for the unserved medium; the others get 0, and so does a
    // table type that has no table.
    load.mediumParameter = medium == SOUND_MEDIUM_UNSERVED && SoundLoad_GetTable(tableType) != nullptr
                               ? SoundLoad_GetTable(tableType)->mediumParameter
                               : 0;
    load.done = done;
    // Flipping between 0 and 1 makes the next start use the other record.
    S().slowLoadIndex ^= 1;
}

} // namespace

extern "C" {

// ---- The hook ----

void SoundDma_SetHook(SoundDmaHook hook) {
    sHook = hook != nullptr ? hook : port_osEPiStartDma;
}

SoundDmaHook SoundDma_GetHook(void) {
    return sHook;
}

// Media other than the cartridge and the second one have no handle. The null answer is what makes
// StartTransfer refuse them, so no separate check of the medium is needed there.
PiHandle* SoundDma_HandleFor(std::int32_t medium) {
    if (medium == SOUND_MEDIUM_CARTRIDGE) {
        return gSoundDriver.cartHandle;
    }
    return medium == SOUND_MEDIUM_SECOND ? gSoundDriver.secondHandle : nullptr;
}

// Must run before the first load, since the starting functions drain these queues. A slot's queue
// holds one message because a slot has at most one piece in flight, while the flagged loads share
// one queue with room for SOUND_FLAGGED_LOADS answers.
void SoundDma_CreateQueues(void) {
    SoundDriverState& s = S();
    for (AsyncLoadSlot& slot : s.asyncSlots) {
        CreatePrimed(&slot.queue, &slot.queueMessage, 1);
    }
    for (SlowLoad& load : s.slowLoads) {
        CreatePrimed(&load.queue, &load.queueMessage, 1);
    }
    CreatePrimed(&s.flaggedLoadQueue, s.flaggedLoadMessages, SOUND_FLAGGED_LOADS);
}

// ---- Synchronous copies ----

void SoundLoad_DmaSync(std::uint32_t deviceAddress, void* ram, std::uint32_t length, std::int32_t medium) {
    SoundDriverState& s = S();
    auto* cursor = static_cast<std::uint8_t*>(ram);
    // Kept in 64 bits so that rounding a length close to the 32-bit limit cannot wrap to zero and
    // skip the copy.
    std::uint64_t remaining = (std::uint64_t{length} + 15) & ~std::uint64_t{15};
    // Invalidated before the transfers, so that later reads fetch the copied bytes from memory
    // rather than stale cache lines. The size is clamped because the call takes a signed 32-bit
    // count.
    port_CacheInvalidate(ram, static_cast<std::int32_t>(std::min<std::uint64_t>(remaining, INT32_MAX)));
    while (remaining != 0) {
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, kSyncPiece));
        // The wait belongs to a started piece only. When the driver is stopping, the loop still
        // runs through the remaining length and ends without blocking.
        if (StartTransfer(s.syncDmaRequest, &s.syncDmaQueue, 1, cursor, deviceAddress, piece, medium)) {
            Port_RecvMesg64(&s.syncDmaQueue, nullptr, 1);
        }
        remaining -= piece;
        cursor += piece;
        deviceAddress += piece;
    }
}

// ---- Asynchronous loads ----

AsyncLoadSlot* AsyncLoad_FreeSlot(void) {
    for (AsyncLoadSlot& slot : S().asyncSlots) {
        if (slot.inUse == 0) {
            return &slot;
        }
    }
    return nullptr;
}

// Fills a free slot and returns without starting a transfer; AsyncLoad_Step later moves the data.
// Null means that all slots are busy, and then no reply is posted. The reply message is kept as
// given, and AsyncLoad_Finish also decodes it to learn which table entry to update.
AsyncLoadSlot* AsyncLoad_StartPieces(std::int32_t mediumParameter, std::uint32_t deviceAddress, void* ram,
                                     std::int32_t length, std::int32_t medium, std::int32_t pieceSize,
                                     MessageQueue* replyQueue, std::uint32_t replyMessage) {
    AsyncLoadSlot* slot = AsyncLoad_FreeSlot();
    if (slot == nullptr) {
        return nullptr;
    }
    Drain(&slot->queue);
    slot->inUse = 1;
    slot->delay = kAsyncStartDelay;
    slot->medium = static_cast<std::uint8_t>(medium);
    slot->pieceInFlight = 0;
    slot->ramStart = slot->currentRam = static_cast<std::uint8_t*>(ram);
    slot->deviceAddress = deviceAddress;
    slot->bytesRemaining = length;
    // A piece of nothing would never get through a non-empty load.
    slot->pieceSize = pieceSize > 0 ? pieceSize : std::max(length, 1);
    slot->mediumParameter = mediumParameter;
    slot->replyQueue = replyQueue;
    slot->replyMessage = replyMessage;
    return slot;
}

// Takes a number of pieces instead of a piece size; PieceSizeFor makes the conversion.
AsyncLoadSlot* AsyncLoad_Start(std::int32_t mediumParameter, std::uint32_t deviceAddress, void* ram,
                               std::int32_t length, std::int32_t medium, std::int32_t pieces,
                               MessageQueue* replyQueue, std::uint32_t replyMessage) {
    return AsyncLoad_StartPieces(mediumParameter, deviceAddress, ram, length, medium,
                                 PieceSizeFor(length, pieces), replyQueue, replyMessage);
}

// As AsyncLoad_Start, but also hands the slot's address to medium1Queue, from which
// AsyncLoad_ProcessAll moves one at a time into medium1Pending.
AsyncLoadSlot* AsyncLoad_StartMedium1(std::int32_t mediumParameter, std::uint32_t deviceAddress, void* ram,
                                      std::int32_t length, std::int32_t medium, std::int32_t pieces,
                                      MessageQueue* replyQueue, std::uint32_t replyMessage) {
    AsyncLoadSlot* slot = AsyncLoad_Start(mediumParameter, deviceAddress, ram, length, medium, pieces,
                                          replyQueue, replyMessage);
    if (slot != nullptr) {
        port_osSendMesg(&S().medium1Queue, reinterpret_cast<std::uintptr_t>(slot), 0);
    }
    return slot;
}

// Returns the block at once, before the data is in it; completion is told by the status and by the
// message on replyQueue. Null covers a load already in progress, data with no load to do, no free
// slot and no memory, and in none of these cases is a reply posted here. Callers that need an
// answer use SoundLoad_AsyncLoadOrFail.
void* SoundLoad_AsyncLoad(std::int32_t tableType, std::int32_t id, std::int32_t pieces,
                          std::int32_t replyData, MessageQueue* replyQueue) {
    // Several ids may lead to the same data. Cache, status, size and address go by the real index,
    // while medium and cache policy come from the entry that was asked for.
    const std::int32_t real = SoundLoad_RealIndex(tableType, id);
    // The caller's value travels in the top byte of the reply, so only its low 8 bits survive.
    const auto data = static_cast<std::uint32_t>(replyData) << 24;
    if (SoundLoad_GetStatus(tableType, real) == SOUND_LOAD_IN_PROGRESS) {
        return nullptr;
    }
    if (void* copy = SoundHeap_FindCached(tableType, SOUND_CACHE_EITHER, real)) {
        // On a cache hit the reply carries only the caller's byte, with the lower 24 bits zero,
        // and it is posted before this function returns.
        Post(replyQueue, data);
        SoundLoad_SetStatus(tableType, real, SOUND_LOAD_DONE);
        return copy;
    }
    const SoundTableEntry* entry = SoundLoad_GetEntry(tableType, id);
    const SoundTableEntry* realEntry = SoundLoad_GetEntry(tableType, real);
    // Data the game makes itself is never loaded, and a load with no slot to run in would leave a
    // block that later searches report as loaded: both stop before anything is taken.
    if (entry == nullptr || realEntry == nullptr || entry->medium == SOUND_MEDIUM_RUNTIME ||
        AsyncLoad_FreeSlot() == nullptr) {
        return nullptr;
    }
    const std::uint32_t size = Round16(realEntry->size);
    void* block = Game::Sound::AllocateByPolicy(tableType, real, size, entry->cachePolicy);
    if (block == nullptr) {
        return nullptr;
    }
    const std::uint32_t status =
        entry->cachePolicy == SOUND_POLICY_PERMANENT ? SOUND_LOAD_PERMANENT : SOUND_LOAD_DONE;
    // Packs caller byte, table type, real index and final status, one byte each. With caller value
    // 5, type 1, index 0x2A and status 2, the message is 0x05012A02. The index is cut to 8 bits,
    // and AsyncLoad_Finish takes the same layout apart again.
    const std::uint32_t message = data | static_cast<std::uint32_t>(tableType) << 16 |
                                  (static_cast<std::uint32_t>(real) & 0xFF) << 8 | status;
    const auto length = static_cast<std::int32_t>(size);
    if (entry->medium == SOUND_MEDIUM_UNSERVED) {
        AsyncLoad_StartMedium1(SoundLoad_GetTable(tableType)->mediumParameter, realEntry->romAddress, block,
                               length, entry->medium, pieces, replyQueue, message);
    } else {
        AsyncLoad_Start(0, realEntry->romAddress, block, length, entry->medium, pieces, replyQueue, message);
    }
    // The block already counts as allocated, so the in-progress status is what makes a second
    // request return early instead of treating half-loaded data as a cache hit.
    StoreStatus(tableType, real, SOUND_LOAD_IN_PROGRESS);
    return block;
}

// Adds an answer for the cases where no load starts, so that a requester waiting on the queue is
// not left hanging. This includes the case where the same data is already being loaded for someone
// else.
void* SoundLoad_AsyncLoadOrFail(std::int32_t tableType, std::int32_t id, std::int32_t pieces,
                                std::int32_t replyData, MessageQueue* replyQueue) {
    void* block = SoundLoad_AsyncLoad(tableType, id, pieces, replyData, replyQueue);
    if (block == nullptr) {
        Post(replyQueue, kFailureMessage);
    }
    return block;
}

void SoundLoad_AsyncLoadSequence(std::int32_t id, std::int32_t replyData, MessageQueue* replyQueue) {
    SoundLoad_AsyncLoadOrFail(SOUND_TABLE_SEQUENCES, id, 0, replyData, replyQueue);
}

void SoundLoad_AsyncLoadSampleBank(std::int32_t id, std::int32_t replyData, MessageQueue* replyQueue) {
    SoundLoad_AsyncLoadOrFail(SOUND_TABLE_SAMPLE_BANKS, id, 0, replyData, replyQueue);
}

void SoundLoad_AsyncLoadFont(std::int32_t id, std::int32_t replyData, MessageQueue* replyQueue) {
    SoundLoad_AsyncLoadOrFail(SOUND_TABLE_FONTS, id, 0, replyData, replyQueue);
}

// Drops all loads at once without telling their requesters: no reply is posted and no table status
// is changed. Only answers that have already arrived are removed from the slot queues.
void AsyncLoad_ClearSlots(void) {
    SoundDriverState& s = S();
    for (AsyncLoadSlot& slot : s.asyncSlots) {
        slot.inUse = 0;
        slot.pieceInFlight = 0;
        Drain(&slot.queue);
    }
    Drain(&s.medium1Queue);
    s.medium1Pending = 0;
}

// Stands in for a transfer when there is nothing to copy: it puts the answer in the slot's queue
// itself, so the next AsyncLoad_Step sees a finished piece by the usual path.
void AsyncLoad_CompleteWithoutCopy(AsyncLoadSlot* slot, std::uint32_t /*length*/) {
    Port_SendMesgNoBlock(&slot->queue, 0);
    slot->pieceInFlight = 1;
}

void AsyncLoad_StartPiece(AsyncLoadSlot* slot, std::uint32_t length) {
    if (slot->medium == SOUND_MEDIUM_RUNTIME) {
        AsyncLoad_CompleteWithoutCopy(slot, length);
    } else if (StartTransfer(slot->request, &slot->queue, 0, slot->currentRam, slot->deviceAddress, length,
                             slot->medium)) {
        slot->pieceInFlight = 1;
    }
}

// Undoes the packing made in SoundLoad_AsyncLoad, records the final status for that table entry
// and only then posts the reply, so a requester that wakes up finds the status already set.
void AsyncLoad_Finish(AsyncLoadSlot* slot) {
    const std::uint32_t message = slot->replyMessage;
    const std::int32_t type = static_cast<std::int32_t>((message >> 16) & 0xFF);
    const std::int32_t id = static_cast<std::int32_t>((message >> 8) & 0xFF);
    const std::int32_t status = static_cast<std::int32_t>(message & 0xFF);
    // The start address and the reply queue are copied out because the slot may be claimed by a
    // new load once inUse is cleared.
    std::uint8_t* data = slot->ramStart;
    MessageQueue* reply = slot->replyQueue;
    // Free before the font's preloads, which may need a slot of their own.
    slot->inUse = 0;
    switch (type) {
    case SOUND_TABLE_SAMPLE_BANKS:
        SoundLoad_SetSampleBankStatusAndApply(id, status);
        break;
    case SOUND_TABLE_FONTS: {
        // A font needs more than a status: the locations of its sample banks are looked up first
        // and then given to SoundFont_Relocate together with the loaded data.
        SampleBankLocation banks[2];
        Game::Sound::FontBankLocations(id, banks, false);
        SoundLoad_SetFontStatus(id, status);
        SoundFont_Relocate(id, data, banks, 1);
        break;
    }
    case SOUND_TABLE_SEQUENCES:
        SoundLoad_SetSequenceStatus(id, status);
        break;
    default:
        break;
    }
    Post(reply, message);
}

// Moves one load forward by at most one piece. For 10000 bytes in pieces of 4096, three steps
// start 4096, 4096 and 1808 bytes, and a fourth finishes once the last has answered. With the
// start delay and prompt answers, that makes six steps in all.
void AsyncLoad_Step(AsyncLoadSlot* slot, std::int32_t reset) {
    if (slot->delay > 1) {
        slot->delay -= 1;
        return;
    }
    // The step that ends the delay falls through and starts the first piece; no answer can be due
    // yet, so the queue is not read.
    if (slot->delay == 1) {
        slot->delay = 0;
    } else if (reset != 0) {
        // A reset waits for the running piece before freeing the slot, so no transfer is still
        // writing to the block or using the request when the slot is given out again.
        if (slot->pieceInFlight != 0) {
            Port_RecvMesg64(&slot->queue, nullptr, 1);
        }
        slot->pieceInFlight = 0;
        slot->inUse = 0;
        return;
    } else if (slot->pieceInFlight != 0) {
        // Not answered yet: the step leaves everything as it is and tries again next time, without
        // blocking the frame.
        if (Port_RecvMesg64(&slot->queue, nullptr, 0) != 0) {
            return;
        }
        slot->pieceInFlight = 0;
    }
    // Reached only after the last piece has answered, because the check on pieceInFlight comes
    // first. A load of zero bytes also finishes here, right after its delay.
    if (slot->bytesRemaining == 0) {
        AsyncLoad_Finish(slot);
        return;
    }
    // A remainder equal to the piece size takes the full-piece path below and leaves exactly zero;
    // only a shorter one ends here, with its size rounded up to 16.
    if (slot->bytesRemaining < slot->pieceSize) {
        if (slot->medium != SOUND_MEDIUM_UNSERVED) {
            AsyncLoad_StartPiece(slot, Round16(static_cast<std::uint32_t>(slot->bytesRemaining)));
        }
        slot->bytesRemaining = 0;
        return;
    }
    AsyncLoad_StartPiece(slot, static_cast<std::uint32_t>(slot->pieceSize));
    slot->bytesRemaining -= slot->pieceSize;
    slot->deviceAddress += static_cast<std::uint32_t>(slot->pieceSize);
    slot->currentRam += slot->pieceSize;
}

void AsyncLoad_ProcessAll(std::int32_t reset) {
    SoundDriverState& s = S();
    if (s.stopCounter == 1) {
        return;
    }
    if (reset != 0) {
        Drain(&s.medium1Queue);
    } else if (s.medium1Pending == 0) {
        Port_RecvMesg64(&s.medium1Queue, &s.medium1Pending, 0);
    }
    for (AsyncLoadSlot& slot : s.asyncSlots) {
        if (slot.inUse != 0 && slot.medium != SOUND_MEDIUM_UNSERVED) {
            AsyncLoad_Step(&slot, reset);
        }
    }
}

// ---- Flagged loads ----

void SoundLoad_InitFlaggedLoadQueue(void) {
    SoundDriverState& s = S();
    Drain(&s.flaggedLoadQueue);
    std::fill(std::begin(s.flaggedLoads), std::end(s.flaggedLoads), nullptr);
    s.flaggedLoadCursor = 0;
}

// Reports completion through a byte the caller owns: SoundLoad_PollFlaggedLoads sets it to 0 when
// the load's answer comes. The flag's index is passed as the reply data and so comes back in the
// message's top byte. The byte must stay valid until then, as only its address is kept.
void SoundLoad_AsyncLoadWithFlag(std::int32_t tableType, std::int32_t id, std::int8_t* flag) {
    SoundDriverState& s = S();
    const std::int32_t cursor = s.flaggedLoadCursor;
    // Stored before the load begins, because a cache hit posts its answer within the call.
    s.flaggedLoads[cursor] = flag;
    if (SoundLoad_AsyncLoad(tableType, id, 0, cursor, &s.flaggedLoadQueue) == nullptr) {
        Post(&s.flaggedLoadQueue, kFailureMessage);
    }
    // Indices are reused in a circle, so an entry is overwritten after SOUND_FLAGGED_LOADS further
    // calls.
    s.flaggedLoadCursor = (cursor + 1) % SOUND_FLAGGED_LOADS;
}

// Handles at most one answer per call. Message 0x05012A02 gives index 5 and clears that flag.
void SoundLoad_PollFlaggedLoads(void) {
    SoundDriverState& s = S();
    std::uint64_t message = 0;
    if (Port_RecvMesg64(&s.flaggedLoadQueue, &message, 0) != 0) {
        return;
    }
    const std::uint32_t slot = static_cast<std::uint32_t>(message) >> 24;
    // The failure message has 255 in its top byte, and the bound turns it away as long as
    // SOUND_FLAGGED_LOADS is not above 255; the flag of a failed load then keeps its value.
    if (slot < SOUND_FLAGGED_LOADS && s.flaggedLoads[slot] != nullptr) {
        *s.flaggedLoads[slot] = 0;
    }
}

// ---- Slow loads ----

SampleHeader* SlowLoad_GetSample(std::int32_t fontId, std::int32_t instrument) {
    if (instrument < 128) {
        const Instrument* record = SoundFont_GetInstrument(fontId, instrument);
        return record != nullptr ? record->normalSample.sample : nullptr;
    }
    if (instrument < 256) {
        const Drum* record = SoundFont_GetDrum(fontId, instrument - 128);
        return record != nullptr ? record->sound.sample : nullptr;
    }
    const SoundFontSample* effect = SoundFont_GetSoundEffect(fontId, instrument - 256);
    return effect != nullptr ? effect->sample : nullptr;
}

void SlowLoad_Clear(void) {
    SoundDriverState& s = S();
    for (SlowLoad& load : s.slowLoads) {
        load.status = SLOW_LOAD_IDLE;
        load.pieceInFlight = 0;
        Drain(&load.queue);
    }
    s.slowLoadIndex = 0;
}

// Results reach the caller through done: 0 for no sample, 2 for one already in memory, 0 or 3 when
// no block could be had, and 1 later from SlowLoad_Finish. The early exits write it without a null
// check, so it must point to valid storage.
std::int32_t SlowLoad_StartSample(std::int32_t fontId, std::int32_t instrument, std::int8_t* done) {
    SampleHeader* sample = SlowLoad_GetSample(fontId, instrument);
    if (sample == nullptr) {
        *done = 0;
        return -1;
    }
    const std::uint32_t medium = SampleHeader_Medium(sample);
    if (medium == SOUND_MEDIUM_MEMORY) {
        *done = 2;
        return 0;
    }
    SlowLoad& load = NextSlowLoad();
    load.sample = *sample;
    const std::uint32_t size = SampleHeader_Size(sample);
    std::uint8_t* block =
        SampleCache_Alloc(size, fontId, sample->address, static_cast<std::int32_t>(medium), 0);
    if (block == nullptr) {
        *done = medium == SOUND_MEDIUM_UNSERVED || SampleHeader_Codec(sample) == 2 ? 0 : 3;
        return -1;
    }
    load.fontId = static_cast<std::uint8_t>(fontId);
    load.instrument = static_cast<std::uint16_t>(instrument);
    load.hasSample = 1;
    BeginSlowLoad(load, block, static_cast<std::uint32_t>(sample->address), size,
                  static_cast<std::int32_t>(medium), SOUND_TABLE_SAMPLE_BANKS, done);
    return 0;
}

// Loads a sequence into memory the caller provides, which needs room for the entry's size rounded
// up to 16. The return value is 0 on every path, so completion shows only in done.
std::int32_t SlowLoad_StartSequence(std::int32_t sequenceId, void* ram, std::int8_t* done) {
    const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_SEQUENCES, sequenceId);
    const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, real);
    if (entry == nullptr) {
        return 0;
    }
    SlowLoad& load = NextSlowLoad();
    load.hasSample = 0;
    BeginSlowLoad(load, static_cast<std::uint8_t*>(ram), entry->romAddress, entry->size, entry->medium,
                  SOUND_TABLE_SEQUENCES, done);
    return 0;
}

void SlowLoad_StartPiece(SlowLoad* load, std::uint32_t length) {
    if (StartTransfer(load->request, &load->queue, 0, load->currentRam, load->deviceAddress, length,
                      load->medium)) {
        load->pieceInFlight = 1;
    }
}

// Makes the record's copy of the sample header describe the loaded block: address in memory,
// medium changed to match. The header inside the font is only read here.
void SlowLoad_Finish(SlowLoad* load) {
    if (load->hasSample != 0) {
        // The header is read again because it may have changed while the load was running; if it
        // can no longer be found, the copy taken at the start is used.
        if (const SampleHeader* live = SlowLoad_GetSample(load->fontId, load->instrument)) {
            load->sample = *live;
        }
        load->sample.address = reinterpret_cast<std::uintptr_t>(load->ramStart);
        SampleHeader_SetMedium(&load->sample, SOUND_MEDIUM_MEMORY);
    }
    load->status = SLOW_LOAD_DONE;
    if (load->done != nullptr) {
        *load->done = 1;
    }
}

// Each pass moves each active record by one piece. A sample of 2500 bytes, rounded to 2512, takes
// passes of 1024, 1024 and 464, and a fourth to finish. A record just started goes to loading and
// sends its first piece in the same pass.
void SlowLoad_ProcessAll(std::int32_t reset) {
    for (SlowLoad& load : S().slowLoads) {
        if (load.status == SLOW_LOAD_START) {
            load.status = SLOW_LOAD_LOADING;
        } else if (load.status == SLOW_LOAD_LOADING) {
            if (load.pieceInFlight != 0) {
                // Blocks, unlike the asynchronous loads: the previous piece must be in before the
                // shared request and queue of this record are used again.
                Port_RecvMesg64(&load.queue, nullptr, 1);
                load.pieceInFlight = 0;
            }
            // Checked after the wait, so no transfer is running when the record is given up. The
            // status becomes done, but the caller's done byte is not written.
            if (reset != 0) {
                load.status = SLOW_LOAD_DONE;
            }
        }
        if (load.status != SLOW_LOAD_LOADING) {
            continue;
        }
        const bool copies = load.medium != SOUND_MEDIUM_UNSERVED;
        if (load.bytesRemaining >= static_cast<std::int32_t>(kSlowPiece)) {
            if (copies) {
                SlowLoad_StartPiece(&load, kSlowPiece);
            }
            load.bytesRemaining -= static_cast<std::int32_t>(kSlowPiece);
            load.deviceAddress += kSlowPiece;
            load.currentRam += kSlowPiece;
        } else if (load.bytesRemaining > 0) {
            if (copies) {
                SlowLoad_StartPiece(&load, Round16(static_cast<std::uint32_t>(load.bytesRemaining)));
            }
            load.bytesRemaining = 0;
        } else {
            SlowLoad_Finish(&load);
        }
    }
}

// ---- Sample DMA windows ----

void SampleDma_Init(std::int32_t noteCount) {
    SoundDriverState& s = S();
    s.sampleDmaBuffers = nullptr;
    s.sampleDmaBufferCount = 0;
    s.sampleDmaSmallCount = 0;
    s.sampleDmaRequestCount = 0;
    s.sampleDmaReadA = s.sampleDmaWriteA = s.sampleDmaReadB = s.sampleDmaWriteB = 0;
    std::memset(s.sampleDmaRingA, 0, sizeof s.sampleDmaRingA);
    std::memset(s.sampleDmaRingB, 0, sizeof s.sampleDmaRingB);
    const std::int64_t notes = std::max<std::int32_t>(noteCount, 0);
    const std::int64_t r = std::max<std::int32_t>(s.retracesPerTask, 1);
    // Each ring names its buffers with one byte.
    const auto capacity =
        static_cast<std::int32_t>(std::min<std::int64_t>(4 * r * notes, SAMPLE_DMA_MAX_BUFFERS));
    if (capacity == 0) {
        return;
    }
    s.sampleDmaBuffers = static_cast<SampleDmaBuffer*>(
        SoundHeap_AllocZeroed(&s.miscPool, static_cast<std::uint32_t>(capacity) * sizeof(SampleDmaBuffer)));
    if (s.sampleDmaBuffers == nullptr) {
        return;
    }
    auto make = [&](std::int64_t wanted, std::uint32_t size) {
        for (std::int64_t i = 0; i < wanted && s.sampleDmaBufferCount < capacity; ++i) {
            auto* memory = static_cast<std::uint8_t*>(SoundHeap_AllocPreferExternal(&s.miscPool, size));
            if (memory == nullptr) {
                return;
            }
            SoundHeap_WritebackRange(memory, static_cast<std::int32_t>(size));
            SampleDmaBuffer& buffer = s.sampleDmaBuffers[s.sampleDmaBufferCount++];
            buffer = SampleDmaBuffer{};
            buffer.ramAddress = memory;
            buffer.bufferSize = static_cast<std::uint16_t>(size);
        }
    };
    // Small buffers come first in the array. Fetch and Tick tell the two groups apart only by
    // comparing an index with sampleDmaSmallCount, so this order must hold.
    make(3 * r * notes, s.sampleDmaSize1);
    s.sampleDmaSmallCount = s.sampleDmaBufferCount;
    make(notes, s.sampleDmaSize2);

    const auto small = static_cast<std::uint8_t>(s.sampleDmaSmallCount);
    for (std::uint8_t i = 0; i < small; ++i) {
        s.sampleDmaRingA[i] = i;
        s.sampleDmaBuffers[i].ringPosition = i;
    }
    // All small buffers begin free: the entries between read at 0 and write are the free ones,
    // oldest first.
    s.sampleDmaWriteA = small;
    const auto large = static_cast<std::uint8_t>(s.sampleDmaBufferCount - s.sampleDmaSmallCount);
    // Entries beyond the real ones name the first large buffer, and the loop then fills in those
    // in use.
    std::memset(s.sampleDmaRingB, small, sizeof s.sampleDmaRingB);
    for (std::uint8_t j = 0; j < large; ++j) {
        s.sampleDmaRingB[j] = static_cast<std::uint8_t>(small + j);
        s.sampleDmaBuffers[small + j].ringPosition = j;
    }
    s.sampleDmaWriteB = large;
}

// Returns a pointer to the requested bytes, reusing a window that already covers them or assigning
// a free one. A nonzero first allows a large buffer to be taken; later fetches that miss take a
// small one. The chosen buffer goes back through index, which the caller passes in again next
// time. Null means that no buffers exist or no suitable one is free.
std::uint8_t* SampleDma_Fetch(std::uint32_t deviceAddress, std::uint32_t length, std::int32_t first,
                              std::uint8_t* index, std::int32_t medium) {
    SoundDriverState& s = S();
    SampleDmaBuffer* buffers = s.sampleDmaBuffers;
    if (buffers == nullptr) {
        return nullptr;
    }
    const std::int32_t small = s.sampleDmaSmallCount;
    std::int64_t offset = 0;
    // When first is zero, index is read before anything is written to it and must hold the value
    // of an earlier fetch.
    if (first != 0 || *index >= small) {
        for (std::int32_t i = small; i < s.sampleDmaBufferCount; ++i) {
            SampleDmaBuffer& buffer = buffers[i];
            if (!InWindow(buffer, deviceAddress, length, &offset)) {
                continue;
            }
            // An expired buffer sits in the free ring but still holds its old data. It has to
            // leave the ring before reuse, or it could be handed to another request while this one
            // is reading it.
            if (buffer.timeToLive == 0) {
                TakeFromRing(s.sampleDmaRingB, s.sampleDmaReadB, s.sampleDmaWriteB,
                             static_cast<std::uint8_t>(i));
            }
            buffer.timeToLive = kLargeTimeToLive;
            *index = static_cast<std::uint8_t>(i);
            return buffer.ramAddress + offset;
        }
        // Taking the ring's next entry needs no swap, because it is already at the read position.
        if (first != 0 && s.sampleDmaReadB != s.sampleDmaWriteB) {
            const std::uint8_t taken = s.sampleDmaRingB[s.sampleDmaReadB];
            s.sampleDmaReadB = static_cast<std::uint8_t>(s.sampleDmaReadB + 1);
            return Assign(taken, deviceAddress, medium, index);
        }
    } else {
        // A small window is checked only through the caller's own index; unlike the large ones,
        // the small buffers are not searched.
        SampleDmaBuffer& buffer = buffers[*index];
        if (InWindow(buffer, deviceAddress, length, &offset)) {
            if (buffer.timeToLive == 0) {
                TakeFromRing(s.sampleDmaRingA, s.sampleDmaReadA, s.sampleDmaWriteA, *index);
            }
            buffer.timeToLive = kSmallTimeToLive;
            return buffer.ramAddress + offset;
        }
    }
    if (s.sampleDmaReadA == s.sampleDmaWriteA) {
        return nullptr;
    }
    const std::uint8_t taken = s.sampleDmaRingA[s.sampleDmaReadA];
    s.sampleDmaReadA = static_cast<std::uint8_t>(s.sampleDmaReadA + 1);
    return Assign(taken, deviceAddress, medium, index);
}

// Ages the windows in use by one. A window that reaches zero is added at the end of its ring, so
// the longest-free buffers are reused first and recently expired data stays findable for a while.
// Buffers already at zero are skipped, which keeps them from entering the ring twice.
void SampleDma_Tick(void) {
    SoundDriverState& s = S();
    for (std::int32_t i = 0; i < s.sampleDmaBufferCount; ++i) {
        SampleDmaBuffer& buffer = s.sampleDmaBuffers[i];
        if (buffer.timeToLive == 0) {
            continue;
        }
        buffer.timeToLive -= 1;
        if (buffer.timeToLive != 0) {
            continue;
        }
        const bool isSmall = i < s.sampleDmaSmallCount;
        std::uint8_t* ring = isSmall ? s.sampleDmaRingA : s.sampleDmaRingB;
        std::uint8_t& write = isSmall ? s.sampleDmaWriteA : s.sampleDmaWriteB;
        ring[write] = static_cast<std::uint8_t>(i);
        buffer.ringPosition = write;
        // The position is a single byte and wraps from 255 to 0.
        write = static_cast<std::uint8_t>(write + 1);
    }
}

// Only notes the request; the transfers go out together in SampleDma_IssueRequests. A full list
// returns -1 and records nothing.
std::int32_t SampleDma_QueueRequest(std::uint32_t deviceAddress, void* ram, std::uint32_t length,
                                    std::int32_t medium) {
    SoundDriverState& s = S();
    if (s.sampleDmaRequestCount >= SAMPLE_DMA_REQUESTS) {
        return -1;
    }
    s.sampleDmaRequests[s.sampleDmaRequestCount++] = SampleDmaRequest{
        deviceAddress, static_cast<std::uint8_t*>(ram), length, static_cast<std::uint32_t>(medium)};
    return 0;
}

std::int32_t SampleDma_IssueOne(IoRequest* request, MessageQueue* replyQueue, std::uint32_t deviceAddress,
                                void* ram, std::uint32_t length, std::int32_t medium) {
    return StartTransfer(*request, replyQueue, 0, ram, deviceAddress, Round16(length), medium) ? 1 : 0;
}

// Hands over the queued transfers without waiting. They can all be in flight together, so each
// started one needs a request record of its own.
void SampleDma_IssueRequests(void) {
    SoundDriverState& s = S();
    std::int32_t issued = 0;
    for (std::int32_t i = 0; i < s.sampleDmaRequestCount; ++i) {
        const SampleDmaRequest& r = s.sampleDmaRequests[i];
        // The record is chosen by the number issued, not by i: a refused transfer leaves its
        // record for the next one, so the used records stay contiguous.
        issued +=
            SampleDma_IssueOne(&s.externalLoadRequests[issued], &s.externalLoadReplyQueue, r.deviceAddress,
                               r.ramAddress, r.length, static_cast<std::int32_t>(r.medium));
    }
    s.sampleDmaRequestCount = 0;
    // The frame collects exactly the answers of what was handed over.
    s.pendingDmaCount = issued;
}

// ---- The per-frame processing ----

void SoundLoad_ProcessLoads(std::int32_t reset) {
    SoundLoad_SwitchAnnouncerFonts(reset);
    SlowLoad_ProcessAll(reset);
    SamplePreload_Process(reset);
    AsyncLoad_ProcessAll(reset);
}

// Builds the frame first, so the sample windows it asks for are queued before the batch goes out.
// Interrupts stay masked while the requests are handed over and the pending count is set, and the
// previous mask is then restored.
AudioTask* Audio_RunFrameAndDma(void) {
    AudioTask* task = Audio_RunFrame();
    const std::uint32_t mask = port_osSetIntMask(1);
    SampleDma_IssueRequests();
    port_osSetIntMask(mask);
    return task;
}

} // extern "C"
