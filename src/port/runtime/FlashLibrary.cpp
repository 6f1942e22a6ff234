/*
 * Drives a flash chip through command words written to one register, with replies read or
 * transferred back from the chip's base address. Flash_Init has to run first: it fills the shared
 * handle that the other calls pass along and reads the identification that selects the page
 * addressing. Erase and program block while they poll status, whereas page reads and buffer loads
 * return with a transfer started and report its end on the caller's queue. All state sits in one
 * static object without a lock.
 */
#include "port/runtime/FlashLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Timers.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kFlashBase = 0xA8000000u;
constexpr std::uint32_t kCommandRegister = kFlashBase | 0x10000u;
constexpr std::uint64_t kEraseWaitTicks = 585937;
constexpr std::uint64_t kProgramWaitTicks = 9375;

struct FlashLibrary {
    PiHandle handle{};
    MessageQueue queue{};
    std::uint64_t queueBuffer = 0;
    std::uint32_t identification[2] = {};
    // Selects the page addressing and the extra command in Flash_WritePage; stays 1 unless
    // Flash_Init recognises the vendor word.
    std::int32_t version = 1;
};

FlashLibrary& F() {
    static FlashLibrary library;
    return library;
}

void Command(std::uint32_t word) {
    port_osEPiWriteIo(&F().handle, kCommandRegister, word);
}

std::uint32_t StatusRegister() {
    std::uint32_t value = 0;
    port_osEPiReadIo(&F().handle, kFlashBase, &value);
    return value;
}

// The queue must be the request's own return queue, since the blocking receive takes whatever
// message arrives there as the end of this transfer.
void StartAndWait(IoRequest* request, MessageQueue* queue) {
    port_osEPiStartDma(&F().handle, request, 0);
    port_osRecvMesg(queue, nullptr, 1, 8);
}

// Polls the chip with one-shot timer waits on a private queue until the busy bit clears; the
// final status. The chip answers status only in status mode, so every read is a status read.
std::uint8_t PollUntilReady(std::uint64_t waitTicks, std::uint8_t busyBit) {
    // Queue, message slot and timer can live on the stack because each one-shot timer has
    // delivered its message before the loop repeats or the function returns.
    MessageQueue poll{};
    std::uint64_t buffer = 0;
    port_osCreateMesgQueue(&poll, &buffer, 1);
    std::uint8_t status = 0;
    std::uint64_t timer[4] = {};
    do {
        port_osSetTimer(timer, waitTicks, 0, &poll, 0);
        port_osRecvMesg(&poll, nullptr, 1, 8);
        Flash_ReadStatus(&status);
    } while (status & busyBit);
    Flash_ReadStatus(&status);
    Flash_ClearStatus();
    return status;
}

} // namespace

extern "C" {

PiHandle* Flash_Init(void) {
    FlashLibrary& f = F();
    // Runs on every call, so a repeated Flash_Init starts with an empty queue again, while the
    // handle below is filled and linked once.
    port_osCreateMesgQueue(&f.queue, &f.queueBuffer, 1);
    if (f.handle.baseAddress == kFlashBase) {
        return &f.handle;
    }
    f.handle.type = PORT_PI_TYPE_FLASH;
    f.handle.baseAddress = kFlashBase;
    f.handle.latency = 5;
    f.handle.pageSize = 15;
    f.handle.relDuration = 2;
    f.handle.pulse = 12;
    f.handle.domain = 1;
    std::memset(f.handle.transferInfo, 0, sizeof f.handle.transferInfo);
    port_osEPiLinkHandle(&f.handle);
    // The identification can be read only now, because the commands go out through the handle
    // filled above.
    std::uint32_t type = 0, vendor = 0;
    Flash_ReadId(&type, &vendor);
    f.version = (vendor == 0x00C20000u || vendor == 0x00C20001u || vendor == 0x00C2001Eu) ? 0 : 1;
    return &f.handle;
}

std::int32_t Flash_ReadStatus(std::uint8_t* status) {
    Command(0xD2000000u);
    // The first reading is discarded; the command is sent again and the second reading is the one
    // reported.
    StatusRegister();
    Command(0xD2000000u);
    const auto value = static_cast<std::uint8_t>(StatusRegister() & 0xFF);
    if (status != nullptr) {
        *status = value;
    }
    return value;
}

std::uint32_t Flash_ReadId(std::uint32_t* type, std::uint32_t* vendor) {
    FlashLibrary& f = F();
    std::uint8_t status = 0;
    Flash_ReadStatus(&status);
    Command(0xE1000000u);
    IoRequest request{};
    request.header.returnQueue = &f.queue;
    request.dramAddress = f.identification;
    request.deviceAddress = 0;
    request.size = 8;
    StartAndWait(&request, &f.queue);
    *type = f.identification[0];
    *vendor = f.identification[1];
    return f.identification[1];
}

void Flash_ClearStatus(void) {
    Command(0xD2000000u);
    port_osEPiWriteIo(&F().handle, kFlashBase, 0);
}

std::uint32_t Flash_PageToDeviceOffset(std::uint32_t page) {
    // Page 3 starts at device offset 384 in version 1 and at 192 in version 0, though a page is
    // 128 bytes of RAM in both.
    return F().version == 1 ? page << 7 : page << 6;
}

std::int32_t Flash_ReadPages(IoRequest* request, std::int32_t priority, std::uint32_t firstPage, void* ram,
                             std::uint32_t count, MessageQueue* queue) {
    Command(0xF0000000u);
    StatusRegister();
    request->header.priority = static_cast<std::uint8_t>(priority);
    request->header.returnQueue = queue;
    auto* at = static_cast<std::uint8_t*>(ram);
    std::uint32_t page = firstPage;
    auto piece = [&](std::uint32_t pages) {
        // The one request is refilled for each piece, so the previous transfer must have finished.
        // The RAM pointer advances here, but the page number is advanced by the code that calls
        // this.
        request->dramAddress = at;
        request->deviceAddress = Flash_PageToDeviceOffset(page);
        request->size = static_cast<std::uint64_t>(pages) * 128;
        at += request->size;
    };
    // Pieces never cross a group of 256 pages; all but the last are awaited here.
    if (count > 0 && ((firstPage ^ (firstPage + count - 1)) & 0xF00) != 0) {
        // Reading 288 pages from page 0x1F0 takes 16 pages up to 0x200, then 256 pages in the
        // loop, then the last 16 from 0x300.
        const std::uint32_t n = 256 - (firstPage & 0xFF);
        piece(n);
        StartAndWait(request, queue);
        page = (firstPage + 256) & 0xF00;
        count -= n;
    }
    while (count > 256) {
        piece(256);
        StartAndWait(request, queue);
        page += 256;
        count -= 256;
    }
    // The last piece is left running, so request and RAM must stay valid until its message reaches
    // the queue.
    piece(count);
    return port_osEPiStartDma(&F().handle, request, 0);
}

std::int32_t Flash_WriteBuffer(IoRequest* request, std::int32_t priority, void* ram, MessageQueue* queue) {
    Command(0xB4000000u);
    request->header.priority = static_cast<std::uint8_t>(priority);
    request->header.returnQueue = queue;
    request->dramAddress = ram;
    request->deviceAddress = 0;
    request->size = 128;
    return port_osEPiStartDma(&F().handle, request, 1);
}

std::int32_t Flash_EraseSector(std::uint32_t page) {
    // The page number shares the word with the command, so it must not reach the top byte: page
    // 0x80 gives 0x4B000080.
    Command(0x4B000000u | page);
    Command(0x78000000u);
    return (PollUntilReady(kEraseWaitTicks, 0x02) & 0x08) != 0 ? 0 : -1;
}

std::int32_t Flash_WritePage(std::uint32_t page) {
    // Version 1 gets the buffer command once more directly before the program command.
    if (F().version == 1) {
        Command(0xB4000000u);
    }
    Command(0xA5000000u | page);
    return (PollUntilReady(kProgramWaitTicks, 0x01) & 0x04) != 0 ? 0 : -1;
}

std::int32_t Flash_Version(void) {
    return F().version;
}

} // extern "C"

namespace Port {
void ResetFlashLibraryForTests() {
    F() = FlashLibrary{};
}
} // namespace Port
