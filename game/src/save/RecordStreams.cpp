// Record streams: a cursor over the entries of a save record or of a cartridge area, reading and
// writing arrays of entries in their game form.

#include "game/save/RecordStreams.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/core/Pools.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::int32_t kLastCartridgeKind = 0x2D;
constexpr std::int32_t kPorts = 4;

const RecordStreamCartridge kLoadedCartridge{Cartlink_GetKindEntryCount, Cartlink_GetKindEntrySize,
                                             Cartlink_GetAreaEntryCount, Cartlink_ReadKindEntry,
                                             Cartlink_WriteKindEntry,    Cartlink_TruncateKind};
RecordStreamCartridge sTestCartridge{};
// Cartridge access goes through this pointer at the time of each call, so changing the table also
// affects streams that are already open.
const RecordStreamCartridge* sCartridge = &kLoadedCartridge;

bool IsSaveKind(std::int32_t kind) {
    return kind >= SAVE_KIND_FIRST && kind <= SAVE_KIND_LAST;
}

bool IsCartridgeKind(std::int32_t kind) {
    return kind >= RECORD_STREAM_CARTRIDGE_KIND && kind <= kLastCartridgeKind;
}

// One comparison is enough because RecordStream_Open admits no kind outside the two ranges; it
// relies on the save kinds lying below the cartridge kinds.
bool OnSave(const RecordStream& s) {
    return s.kind < RECORD_STREAM_CARTRIDGE_KIND;
}

// The source's count as the stream keeps it: never more than the capacity, however the source
// came by it.
std::uint8_t Bounded(std::int32_t count, std::uint32_t capacity) {
    // The count is kept in a byte, hence the second limit of 255. With capacity 30, a source count
    // of 40 becomes 30 and -1 becomes 0.
    return static_cast<std::uint8_t>(
        std::clamp<std::int64_t>(count, 0, std::min<std::uint32_t>(capacity, 255)));
}

// Needs the capacity to be set already, since the count is cut to it.
void RefreshCount(RecordStream& s) {
    const std::int32_t count = OnSave(s) ? Save_GetEntryCount(s.kind, s.index)
                                         : sCartridge->getAreaEntryCount(s.kind, s.port, s.index);
    s.count = Bounded(count, s.capacity);
}

// Returns 1 only when a record was sealed. A cartridge stream or an unmodified save stream is just
// freed and gives 0. Sealing comes first because it still reads the kind and index from the
// stream, which must not be used after this call.
std::int32_t Close(RecordStream* stream, bool valid) {
    if (stream == nullptr) {
        return 0;
    }
    std::int32_t result = 0;
    if (OnSave(*stream) && (stream->flags & RECORD_STREAM_MODIFIED) != 0) {
        if (valid) {
            Save_SealRecord(stream->kind, stream->index);
        } else {
            Save_SealRecordVoid(stream->kind, stream->index);
        }
        result = 1;
    }
    Pool_FreeSystem(stream);
    return result;
}

} // namespace

extern "C" {

// Returns a stream from the system pool that one of the two close functions must free, or null for
// an argument out of range or a failed allocation. Rewrite mode empties the list at once, before
// any entry is written.
RecordStream* RecordStream_Open(int32_t kind, int32_t port, int32_t index, int32_t mode) {
    // The index is kept in a byte: a larger one must not name another record.
    if (port < 0 || port >= kPorts || index < 0 || index > 0xFF ||
        (!IsSaveKind(kind) && !IsCartridgeKind(kind))) {
        return nullptr;
    }
    auto* s = static_cast<RecordStream*>(Pool_AllocSystem(sizeof(RecordStream)));
    if (s == nullptr) {
        return nullptr;
    }
    std::memset(s, 0, sizeof *s);
    s->mode = static_cast<std::uint8_t>(mode);
    s->kind = static_cast<std::uint8_t>(kind);
    s->port = static_cast<std::uint8_t>(port);
    s->index = static_cast<std::uint8_t>(index);
    // Emptying the list is itself a change, so a save record reopened this way is sealed on close
    // even if nothing is written to it.
    if (mode == RECORD_STREAM_REWRITE) {
        s->flags |= RECORD_STREAM_MODIFIED;
    }
    if (OnSave(*s)) {
        if (mode == RECORD_STREAM_REWRITE) {
            Save_SetEntryCount(kind, s->index, 0);
        }
        s->entrySize = static_cast<std::uint16_t>(Save_GetKindEntrySize(kind));
        s->capacity = static_cast<std::uint16_t>(Save_GetKindEntryCount(kind));
    } else {
        if (mode == RECORD_STREAM_REWRITE) {
            sCartridge->truncateKind(kind, port, s->index, 0);
        }
        // A negative answer is raised to 0 before the narrowing; -1 would otherwise become 65535
        // in the 16-bit field.
        s->entrySize = static_cast<std::uint16_t>(std::max(sCartridge->getKindEntrySize(kind), 0));
        s->capacity = static_cast<std::uint16_t>(std::max(sCartridge->getKindEntryCount(kind), 0));
    }
    // Comes after the list has been emptied and the capacity set, so a rewrite starts from the new
    // count, and before the append position, which is taken from it.
    RefreshCount(*s);
    s->position = mode == RECORD_STREAM_APPEND ? s->count : 0;
    return s;
}

RecordStream* RecordStream_OpenNew(int32_t kind, int32_t port, int32_t index, int32_t ignored,
                                   const char* name, uint16_t value) {
    RecordStream* s = RecordStream_Open(kind, port, index, RECORD_STREAM_REWRITE);
    if (s != nullptr) {
        Save_SetRecordHeader(kind, index, ignored, name, value);
    }
    return s;
}

// The position equal to the count is allowed: a read there returns nothing, and a write there
// appends. A refused seek leaves the position as it was.
int32_t RecordStream_Seek(RecordStream* stream, int32_t position) {
    // A position before the list would read and write in front of the record's entries.
    if (stream == nullptr || position < 0 || position > stream->count) {
        return 0;
    }
    stream->position = static_cast<std::int16_t>(position);
    return 1;
}

// Returns the number of entries delivered, which can be less than n and less than the distance the
// position moved. The buffer needs room for n entries of entrySize bytes.
int32_t RecordStream_Read(void* out, int32_t n, RecordStream* stream) {
    if (stream == nullptr) {
        return 0;
    }
    auto* at = static_cast<std::uint8_t*>(out);
    std::int32_t read = 0;
    while (read < n && stream->position < stream->count) {
        const std::int32_t ok =
            OnSave(*stream)
                ? Save_ReadEntry(stream->kind, stream->index, stream->position, at)
                : sCartridge->readKindEntry(stream->kind, stream->port, stream->index, stream->position, at);
        // A failed entry is not passed over: the position stays on it, and the next read tries it
        // again.
        if (ok == 0) {
            break;
        }
        ++stream->position;
        // A negative answer, such as Save_ReadEntry gives for rules that do not unpack, skips the
        // entry without using up a slot in the buffer. If the second of three entries is skipped,
        // a read of three returns 2 and leaves the position at 3.
        if (ok < 0) {
            continue;
        }
        at += stream->entrySize;
        ++read;
    }
    return read;
}

// The limit is the capacity rather than the count, so writing can run past the end of the list and
// extend it. A return below n means that the list is full or an entry was refused.
int32_t RecordStream_Write(const void* in, int32_t n, RecordStream* stream) {
    if (stream == nullptr) {
        return 0;
    }
    const auto* at = static_cast<const std::uint8_t*>(in);
    std::int32_t written = 0;
    while (written < n && stream->position < stream->capacity) {
        const std::int32_t ok =
            OnSave(*stream)
                ? Save_WriteEntry(stream->kind, stream->index, stream->position, at)
                : sCartridge->writeKindEntry(stream->kind, stream->port, stream->index, stream->position, at);
        // A write at the end makes the list longer, so the count is taken from the source again;
        // without this, a later read or seek would stop at the old end.
        RefreshCount(*stream);
        if (ok == 0) {
            break;
        }
        ++stream->position;
        // Set only once an entry has gone in, so a stream whose writes were all refused does not
        // cause a seal on close, unless it was opened for rewriting.
        stream->flags |= RECORD_STREAM_MODIFIED;
        at += stream->entrySize;
        ++written;
    }
    return written;
}

int32_t RecordStream_Close(RecordStream* stream) {
    return Close(stream, true);
}

// Differs from RecordStream_Close only for a modified save record, which goes to
// Save_SealRecordVoid; the stream is freed just the same.
int32_t RecordStream_CloseVoid(RecordStream* stream) {
    return Close(stream, false);
}

void RecordStream_SetCartridgeForTests(const RecordStreamCartridge* cartridge) {
    if (cartridge == nullptr) {
        sCartridge = &kLoadedCartridge;
        return;
    }
    // The table is copied, so the caller's own may go away after the call. Passing null returns to
    // the loaded cartridge.
    sTestCartridge = *cartridge;
    sCartridge = &sTestCartridge;
}

} // extern "C"
