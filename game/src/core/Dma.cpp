// The DMA service thread, its requests and the transfer helpers on top of them.

#include "game/core/Dma.h"

#include "game/core/Pools.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/FlashLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/Threads.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Queue takes exactly DMA_REQUEST_SIZE bytes from the system pool and writes a whole DmaRequest
// into them, so a larger struct would run over whatever lies behind the allocation.
static_assert(sizeof(DmaRequest) <= DMA_REQUEST_SIZE, "a request fits what it takes of the pool");

// With this many requests pending, Post blocks its caller until the service thread takes one.
constexpr std::int32_t kRequestCapacity = 16;
constexpr std::uint32_t kGameFpuControl = 0x01000C01u;
constexpr std::uint32_t kFlashPageSize = 128;
// With 128-byte pages, one sector spans 128 * 128 = 16384 bytes.
constexpr std::uint32_t kPagesPerSector = 128;

// Two single-cell queues keep the two waits apart: the service thread waits on completion for the
// device, while the synchronous helpers wait on loader for the service thread's reply.
struct DmaService {
    ThreadRecord thread{};
    MessageQueue requests{};
    std::uint64_t requestCells[kRequestCapacity] = {};
    MessageQueue completion{};
    std::uint64_t completionCell = 0;
    bool started = false;
    PiHandle sram{};
    bool sramLinked = false;
    MessageQueue loader{};
    std::uint64_t loaderCell = 0;
    bool loaderReady = false;
};

DmaService sDma;

// Set up on first use and then kept in the host's handle list.
PiHandle* SramHandle() {
    PiHandle& h = sDma.sram;
    // Linking hands the host the address of this handle, so it lives in sDma rather than on a
    // stack, and the flag keeps it from being linked twice.
    if (!sDma.sramLinked) {
        h = PiHandle{};
        h.type = PORT_PI_TYPE_SRAM;
        h.baseAddress = 0x08000000u;
        // The timing word 0x0C020D05: pulse, release, page size, latency.
        h.latency = 0x05;
        h.pageSize = 0x0D;
        h.relDuration = 0x02;
        h.pulse = 0x0C;
        h.domain = 1;
        port_osEPiLinkHandle(&h);
        sDma.sramLinked = true;
    }
    return &h;
}

void AwaitCompletion() {
    Port_RecvMesg64(&sDma.completion, nullptr, 1);
}

// Direction 0 moves device to memory, 1 memory to device. The I/O request is a local, so the
// function must not return before the completion message has arrived.
void Transfer(PiHandle* handle, const DmaRequest& r, std::int32_t direction) {
    IoRequest io{};
    io.header.priority = 0;
    io.header.returnQueue = &sDma.completion;
    io.dramAddress = r.memory;
    io.deviceAddress = r.deviceOffset;
    io.size = r.size;
    // Before a read, cached lines over the target are dropped so that the CPU later sees the
    // device's data; before a write they are flushed so that the device gets the CPU's latest
    // bytes.
    if (direction == 0) {
        port_CacheInvalidate(r.memory, static_cast<std::int32_t>(r.size));
    } else {
        port_CacheWriteback(r.memory, static_cast<std::int32_t>(r.size));
    }
    port_osEPiStartDma(handle, &io, direction);
    AwaitCompletion();
}

void Serve(const DmaRequest& r) {
    switch (r.type) {
    case DMA_ROM_READ:
        Transfer(port_osCartRomInit(), r, 0);
        break;
    case DMA_ROM_WRITE:
        Transfer(port_osCartRomInit(), r, 1);
        break;
    case DMA_SRAM_READ:
        Transfer(SramHandle(), r, 0);
        break;
    case DMA_SRAM_WRITE:
        Transfer(SramHandle(), r, 1);
        break;
    // The page number travels in deviceOffset, and one page is read per request, whatever the size
    // field says.
    case DMA_FLASH_READ: {
        IoRequest io{};
        Flash_ReadPages(&io, 0, r.deviceOffset & 0xFFFFu, r.memory, 1, &sDma.completion);
        AwaitCompletion();
        break;
    }
    // This only fills the flash chip's page buffer. The page itself is programmed afterwards by
    // Flash_WritePage, which Flash_TransferPages calls on the requesting thread.
    case DMA_FLASH_WRITE_BUFFER: {
        IoRequest io{};
        Flash_WriteBuffer(&io, 0, r.memory, &sDma.completion);
        AwaitCompletion();
        break;
    }
    // An unknown type moves nothing, but ThreadMain still frees the request and replies, so its
    // sender does not hang.
    default:
        break;
    }
}

void ThreadMain(void*) {
    Port_SetFpuControl(kGameFpuControl);
    Flash_Init();
    for (;;) {
        std::uint64_t message = 0;
        Port_RecvMesg64(&sDma.requests, &message, 1);
        auto* request = reinterpret_cast<DmaRequest*>(static_cast<std::uintptr_t>(message));
        // A null message is the stop signal that Dma_StopThreadForTests sends.
        if (request == nullptr) {
            return;
        }
        Serve(*request);
        // Read out first, because the request's memory may be reused as soon as it is back in the
        // pool.
        MessageQueue* reply = request->replyQueue;
        // Back to the pool before the waiter runs again, so the next request finds the room.
        Pool_FreeSystem(request);
        if (reply != nullptr) {
            // Sent without blocking: a full reply queue loses the message instead of stalling the
            // service for everyone else.
            port_osSendMesg(reply, 0, 0);
        }
    }
}

// An urgent request is jammed in at the front, ahead of those already waiting, but does not
// interrupt the transfer in progress. Only the value 1 counts as urgent.
void Post(DmaRequest* request, std::int32_t urgent) {
    const auto message = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(request));
    if (urgent == 1) {
        port_osJamMesg(&sDma.requests, message, 1);
    } else {
        port_osSendMesg(&sDma.requests, message, 1);
    }
}

std::int32_t Queue(std::uint8_t type, std::uint32_t deviceOffset, void* memory, std::uint32_t size,
                   MessageQueue* replyQueue, std::int32_t urgent) {
    auto* request = static_cast<DmaRequest*>(Pool_AllocSystem(DMA_REQUEST_SIZE));
    // On 1 nothing was posted and no reply will come, so a caller must not go on to wait for one.
    if (request == nullptr) {
        return 1;
    }
    *request = DmaRequest{type, deviceOffset, memory, size, replyQueue};
    Post(request, urgent);
    return 0;
}

// Checked before the helpers wait, since without the thread or the loader queue the reply they
// block on would never arrive.
bool ServiceReady() {
    if (sDma.started && sDma.loaderReady) {
        return true;
    }
    std::fprintf(stderr, "[dma] the transfer service is not running\n");
    return false;
}

// Queues one piece at a time on the loader queue and waits for it.
template <typename QueuePiece>
std::int32_t InPieces(std::uint64_t start, std::uint64_t end, QueuePiece queuePiece) {
    // An empty or reversed range succeeds at once, even when the service is not running.
    if (start >= end) {
        return 0;
    }
    if (!ServiceReady()) {
        return -1;
    }
    std::uint64_t done = 0;
    // The 64-bit counter cannot wrap when a range ends near the top of the 32-bit space. A range
    // of two and a half pieces makes three rounds, with done at 0, one and two pieces, and the
    // last n half a piece.
    for (std::uint64_t at = start; at < end; at += DMA_PIECE_SIZE) {
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(DMA_PIECE_SIZE, end - at));
        if (queuePiece(static_cast<std::uint32_t>(at), done, n) != 0) {
            std::fprintf(stderr, "[dma] system pool full\n");
            // Pieces already moved stay moved, so a failure can leave the destination partly
            // filled.
            return -1;
        }
        Port_RecvMesg64(&sDma.loader, nullptr, 1);
        done += n;
    }
    return 0;
}

} // namespace

extern "C" {

void Dma_InitLoaderQueue(void) {
    port_osCreateMesgQueue(&sDma.loader, &sDma.loaderCell, 1);
    sDma.loaderReady = true;
}

// A caller that uses this queue shares its one cell with the synchronous helpers; a reply left
// unread in it would end a helper's next wait too early.
MessageQueue* Dma_LoaderQueue(void) {
    return &sDma.loader;
}

// Both queues must exist before the thread runs, because ThreadMain receives from one at once and
// its transfers report to the other.
void Dma_StartThread(void) {
    port_osCreateMesgQueue(&sDma.completion, &sDma.completionCell, 1);
    port_osCreateMesgQueue(&sDma.requests, sDma.requestCells, kRequestCapacity);
    port_PiManagerStart(150, nullptr, nullptr);
    port_osCreateThread(&sDma.thread, DMA_THREAD_ID, ThreadMain, nullptr, nullptr, DMA_THREAD_PRIORITY);
    sDma.started = true;
    port_osStartThread(&sDma.thread);
}

int32_t Dma_QueueRomRead(uint32_t, void* destination, uint32_t romOffset, uint32_t size,
                         MessageQueue* replyQueue, int32_t urgent) {
    return Queue(DMA_ROM_READ, romOffset, destination, size, replyQueue, urgent);
}

int32_t Dma_QueueRomWrite(const void* source, uint32_t romOffset, uint32_t size, MessageQueue* replyQueue,
                          int32_t urgent) {
    // Dropping const is only to fit the shared request struct: a write request reads from this
    // memory.
    return Queue(DMA_ROM_WRITE, romOffset, const_cast<void*>(source), size, replyQueue, urgent);
}

int32_t Dma_QueueSram(int32_t write, void* buffer, uint32_t sramOffset, uint32_t size,
                      MessageQueue* replyQueue, int32_t urgent) {
    return Queue(write != 0 ? DMA_SRAM_WRITE : DMA_SRAM_READ, sramOffset, buffer, size, replyQueue, urgent);
}

int32_t Dma_QueueFlash(int32_t write, void* buffer, uint32_t page, MessageQueue* replyQueue, int32_t urgent) {
    return Queue(write != 0 ? DMA_FLASH_WRITE_BUFFER : DMA_FLASH_READ, page & 0xFFFFu, buffer, 1, replyQueue,
                 urgent);
}

// The service thread returns the request to the system pool after serving it, so it must have been
// allocated there and must not be touched after posting. A null request would end the thread.
void Dma_PostRequest(DmaRequest* request, int32_t urgent) {
    Post(request, urgent);
}

int32_t Dma_ReadRom(void* destination, uint32_t romStart, uint32_t romEnd, uint32_t) {
    auto* bytes = static_cast<std::uint8_t*>(destination);
    return InPieces(romStart, romEnd, [&](std::uint32_t at, std::uint64_t done, std::uint32_t n) {
        return Dma_QueueRomRead(0, bytes + done, at, n, &sDma.loader, 0);
    });
}

int32_t Dma_WriteRom(const void* source, uint32_t romStart, uint32_t romEnd) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    return InPieces(romStart, romEnd, [&](std::uint32_t at, std::uint64_t done, std::uint32_t n) {
        return Dma_QueueRomWrite(bytes + done, at, n, &sDma.loader, 0);
    });
}

int32_t Sram_Transfer(void* buffer, uint32_t sramOffset, uint32_t size, int32_t write) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // The sum is formed in 64 bits, so a large offset plus size cannot wrap below the start and
    // pass for an empty range.
    return InPieces(sramOffset, std::uint64_t{sramOffset} + size,
                    [&](std::uint32_t at, std::uint64_t done, std::uint32_t n) {
                        return Dma_QueueSram(write, bytes + done, at, n, &sDma.loader, 0);
                    });
}

int32_t Flash_TransferPages(void* buffer, uint32_t firstPage, uint32_t count, int32_t write) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (count > 0 && !ServiceReady()) {
        return -1;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t page = firstPage + i;
        if (Dma_QueueFlash(write, bytes + std::uint64_t{i} * kFlashPageSize, page, &sDma.loader, 0) != 0) {
            std::fprintf(stderr, "[dma] system pool full\n");
            return -1;
        }
        // The reply means the chip's buffer is loaded; only then may the page be programmed, and
        // only after that may the next page overwrite the buffer.
        Port_RecvMesg64(&sDma.loader, nullptr, 1);
        if (write != 0 && Flash_WritePage(page) != 0) {
            return -1;
        }
    }
    return 0;
}

int32_t Flash_EraseSectorOf(uint32_t sector) {
    // The erase call takes a page number, so sector 3 becomes page 3 * 128 = 384.
    return Flash_EraseSector(sector * kPagesPerSector);
}

void Dma_StopThreadForTests(void) {
    if (sDma.started) {
        // Queued at the back, so requests already waiting are served before the thread ends.
        port_osSendMesg(&sDma.requests, 0, 1);
    }
}

// This wipes the queues and the thread record too, so the service thread must have ended first.
void Dma_ResetForTests(void) {
    sDma = DmaService{};
}

} // extern "C"
