#include "port/runtime/SaveDevices.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/SaveFileWriter.h"

#include "kit/core/Context.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFlashSize = 131072;
constexpr std::size_t kPageSize = 128;
constexpr std::size_t kSectorSize = 16384;
constexpr std::size_t kSramSize = 32768;
constexpr std::size_t kEepromSize = 512;
// The chip's identifier as two host words: 0x11118001, then 0x00C2001E.
constexpr std::uint64_t kFlashIdentifier = 0x00C2001E11118001ull;

// A switch read once.
struct Switch {
    const char* name;
    int value = -1;
    bool On() {
        if (value < 0) {
            value = std::getenv(name) != nullptr ? 1 : 0;
        }
        return value == 1;
    }
};

// A save image backed by a file that is read at most once. When the file exists but cannot be
// read, the image must never replace it in this run.
struct BackedImage {
    const char* tag;
    std::size_t size;
    std::uint8_t fill;
    std::array<std::uint8_t, kFlashSize> bytes{};
    bool loaded = false;
    bool unreadable = false;
    // A write the disk refused left the image ahead of its file.
    bool behind = false;

    std::uint8_t* Data() { return bytes.data(); }

    void Reset() {
        std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), fill);
        loaded = false;
        unreadable = false;
        behind = false;
    }

    void Load(const std::string& path, bool trace) {
        if (loaded) {
            return;
        }
        loaded = true;
        Port::SweepSaveTemporaries(path);
        // A FIFO or a device is never waited on or read without end, and a file larger than the chip
        // (another game's dump) is no save of this one: either is kept as it is, and not saved over.
        std::vector<std::uint8_t> file;
        const Kit::RegularFileRead read = Kit::ReadRegularFile(path, size, file);
        if (read.status == Kit::RegularFileStatus::Missing) {
            return;
        }
        if (!read.Read()) {
            Unreadable(path, read.Reason());
            return;
        }
        std::copy(file.begin(), file.end(), bytes.begin());
        if (trace) {
            std::fprintf(stderr, "[%s] loaded %zu bytes from %s\n", tag, file.size(), path.c_str());
        }
    }

    void Unreadable(const std::string& path, const std::string& reason) {
        unreadable = true;
        const std::string message = "Cannot read the save file " + path + " (" + reason +
                                    "); it is kept as it is and nothing is saved this session.";
        std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
        Port::RecordSaveFailure(message);
    }

    // True when the file now holds the image. A file that could not be read is never written, so
    // nothing of this run reaches the disk: that is a failure too.
    bool Save(const std::string& path) {
        if (unreadable) {
            return false;
        }
        std::string error;
        if (Port::WriteFileAtomic(path, bytes.data(), size, error)) {
            behind = false;
            Port::NoteSaveSucceeded();
            return true;
        }
        const int cause = errno;
        behind = true;
        Port::RecordRefusedWrite(path, error, cause);
        std::fprintf(stderr, "[%s] SAVE FAILED: %s\n", tag, error.c_str());
        return false;
    }
};

struct FlashChip {
    std::array<std::uint8_t, kPageSize> pageBuffer{};
    int mode = 0; // 0 read, 1 status, 2 identifier
    std::uint32_t status = 0;
    bool eraseAll = false;
    std::uint16_t erasePage = 0;
    bool writeBuffer = false;
    bool batchOpen = false;
    bool dirty = false;
};

struct Devices {
    BackedImage flash{"flash", kFlashSize, 0xFF};
    BackedImage sram{"sram", kSramSize, 0x00};
    FlashChip chip;
    PiHandle romHandle{};
    PiHandle* handleList = nullptr;
    int badDmaCount = 0;
    Switch trace{"PORT_TRACE"};
    Switch traceFlash{"PORT_TRACE_FLASH"};
    std::string flashPathCString;
    // The game's threads reach the devices one at a time under the run token; the program's end
    // writes the images from its own thread while a game thread may be inside a device call. Never
    // held across a message, which may hand the run token to another game thread.
    std::mutex mutex;

    Devices() {
        flash.Reset();
        sram.Reset();
    }
};

Devices& D() {
    static Devices devices;
    return devices;
}

void LoadFlash() {
    D().flash.Load(Port_FlashFilePath(), D().traceFlash.On());
}

// False when the file was due and not written; inside a batch the end of the batch answers.
bool SaveFlash() {
    if (D().chip.batchOpen) {
        D().chip.dirty = true;
        return true;
    }
    return D().flash.Save(Port_FlashFilePath());
}

std::uintptr_t LoadAddress() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadAddress), &info) != 0) {
        return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    return 0;
}

void FlashDma(IoRequest* request, std::int32_t direction) {
    LoadFlash();
    Devices& d = D();
    if (d.traceFlash.On()) {
        std::fprintf(stderr, "[flash] dma dir=%d dev=0x%x size=0x%zx mode=%d\n", direction,
                     request->deviceAddress, static_cast<std::size_t>(request->size), d.chip.mode);
    }
    auto* ram = static_cast<std::uint8_t*>(request->dramAddress);
    if (direction == 1) {
        std::memcpy(d.chip.pageBuffer.data(), ram, std::min<std::uint64_t>(request->size, kPageSize));
    } else if (d.chip.mode == 2) {
        std::memcpy(ram, &kFlashIdentifier, std::min<std::uint64_t>(request->size, sizeof kFlashIdentifier));
    } else {
        // Addressed in 16-bit units.
        const std::uint64_t offset = static_cast<std::uint64_t>(request->deviceAddress) * 2;
        if (offset < kFlashSize) {
            std::memcpy(ram, d.flash.Data() + offset,
                        std::min<std::uint64_t>(request->size, kFlashSize - offset));
        }
    }
}

void RomDma(IoRequest* request) {
    const std::uint64_t offset = request->deviceAddress & 0x0FFFFFFFu;
    if (Port_ApplicationHooks()->readRomExtension(offset, request->dramAddress, request->size)) {
        return;
    }
    const std::uint64_t romSize = Port_RomSize();
    if (offset < romSize) {
        std::memcpy(request->dramAddress, Port_RomData() + offset, std::min(request->size, romSize - offset));
    }
}

void SramDma(IoRequest* request, std::int32_t direction) {
    Devices& d = D();
    const std::string path = Port_SramFilePath();
    d.sram.Load(path, d.traceFlash.On());
    const std::uint64_t offset = request->deviceAddress & 0x7FFFu;
    const std::uint64_t n = std::min<std::uint64_t>(request->size, kSramSize - offset);
    auto* ram = static_cast<std::uint8_t*>(request->dramAddress);
    if (direction == 1) {
        if (std::memcmp(d.sram.Data() + offset, ram, n) != 0) {
            std::memcpy(d.sram.Data() + offset, ram, n);
            d.sram.Save(path);
        }
    } else {
        std::memcpy(ram, d.sram.Data() + offset, n);
    }
}

std::string EepromPath() {
    return Kit::Context::GetPathRelativeToAppDirectory("default.sav");
}

// The EEPROM file's bytes (none when there is no file yet), or false with a line when something is
// there that is no such file: a FIFO is never waited on, a device never read, a folder never replaced.
bool ReadEeprom(std::vector<std::uint8_t>& image) {
    const std::string path = EepromPath();
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kEepromSize, image);
    if (read.Read() || read.status == Kit::RegularFileStatus::Missing) {
        return true;
    }
    std::fprintf(stderr, "[eeprom] %s %s: it is kept as it is\n", path.c_str(), read.Clause().c_str());
    return false;
}

bool EepromRangeOk(std::int32_t block, std::int32_t length, std::size_t& offset) {
    if (length < 0 || block < 0) {
        return false;
    }
    offset = static_cast<std::size_t>(block) * 8;
    return offset + static_cast<std::size_t>(length) <= kEepromSize;
}

} // namespace

std::string Port_FlashFilePath() {
    const char* path = std::getenv("PORT_FLASH_FILE");
    return path != nullptr ? std::string(path) : std::string("korvane.flash");
}

std::string Port_SramFilePath() {
    if (const char* path = std::getenv("PORT_SRAM_FILE")) {
        return path;
    }
    std::string flash = Port_FlashFilePath();
    const std::size_t dot = flash.rfind('.');
    const std::size_t slash = flash.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        flash.erase(dot);
    }
    return flash + ".sra";
}

extern "C" {

PiHandle* port_osCartRomInit(void) {
    PiHandle& h = D().romHandle;
    h.type = PORT_PI_TYPE_ROM;
    h.baseAddress = 0xB0000000u;
    h.domain = 0;
    return &h;
}

std::int32_t port_osEPiLinkHandle(PiHandle* handle) {
    handle->next = D().handleList;
    D().handleList = handle;
    return 0;
}

std::int32_t port_osEPiStartDma(PiHandle* handle, IoRequest* request, std::int32_t direction) {
    Devices& d = D();
    std::unique_lock lock(d.mutex);
    const auto ram = reinterpret_cast<std::uintptr_t>(request->dramAddress);
    if (ram < (std::uintptr_t{1} << 32)) {
        if (d.badDmaCount++ < 4) {
            std::fprintf(stderr, "[dma-bad] dram=%p dev=0x%x size=0x%x caller=%p slide=0x%lx\n",
                         request->dramAddress, request->deviceAddress, static_cast<unsigned>(request->size),
                         __builtin_return_address(0), static_cast<unsigned long>(LoadAddress()));
        }
    } else {
        if (d.trace.On()) {
            std::fprintf(stderr, "[dma] dir=%d type=%d dev=0x%x dram=%p size=0x%zx\n", direction,
                         handle->type, request->deviceAddress, request->dramAddress,
                         static_cast<std::size_t>(request->size));
        }
        if (handle->type == PORT_PI_TYPE_FLASH) {
            FlashDma(request, direction);
        } else if (handle->type == PORT_PI_TYPE_ROM && direction == 0) {
            RomDma(request);
        } else if (handle->type == PORT_PI_TYPE_SRAM) {
            SramDma(request, direction);
        }
    }
    lock.unlock();
    Port_SendMesgNoBlock(request->header.returnQueue, reinterpret_cast<std::uintptr_t>(request));
    return 0;
}

std::int32_t port_osEPiWriteIo(PiHandle* handle, std::uint32_t deviceAddress, std::uint32_t data) {
    if (handle->type != PORT_PI_TYPE_FLASH) {
        return 0;
    }
    const std::lock_guard lock(D().mutex);
    LoadFlash();
    if ((deviceAddress & 0x0FFF0000u) == 0) {
        return 0;
    }
    Devices& d = D();
    FlashChip& chip = d.chip;
    if (d.traceFlash.On()) {
        std::fprintf(stderr, "[flash] cmd dev=0x%x data=0x%08x\n", deviceAddress, data);
    }
    switch (data >> 24) {
    case 0x3C:
        chip.eraseAll = true;
        chip.erasePage = 0;
        break;
    case 0x4B:
        chip.eraseAll = false;
        chip.erasePage = static_cast<std::uint16_t>(data & 0xFFFF);
        break;
    case 0x78: {
        if (chip.eraseAll) {
            std::memset(d.flash.Data(), 0xFF, kFlashSize);
        } else if (static_cast<std::size_t>(chip.erasePage) * kPageSize + kSectorSize <= kFlashSize) {
            std::memset(d.flash.Data() + static_cast<std::size_t>(chip.erasePage) * kPageSize, 0xFF,
                        kSectorSize);
        }
        // Outside a batch the file is written here: a refused write is a failed erase.
        chip.status = SaveFlash() ? 8 : 0;
        break;
    }
    case 0xA5: {
        const std::size_t page = data & 0xFFFF;
        if (page * kPageSize + kPageSize <= kFlashSize) {
            std::uint8_t* target = d.flash.Data() + page * kPageSize;
            for (std::size_t i = 0; i < kPageSize; ++i) {
                target[i] &= chip.pageBuffer[i]; // programming only clears bits
            }
        }
        chip.status = SaveFlash() ? 4 : 0;
        break;
    }
    case 0xB4:
        chip.writeBuffer = true;
        break;
    case 0xD2:
        chip.mode = 1;
        break;
    case 0xE1:
        chip.mode = 2;
        break;
    case 0xF0:
        chip.mode = 0;
        break;
    default:
        break;
    }
    return 0;
}

std::int32_t port_osEPiReadIo(PiHandle* handle, std::uint32_t, std::uint32_t* data) {
    Devices& d = D();
    const std::lock_guard lock(d.mutex);
    const bool flash = handle->type == PORT_PI_TYPE_FLASH;
    *data = flash && d.chip.mode == 1 ? d.chip.status : 0;
    if (flash && d.traceFlash.On()) {
        std::fprintf(stderr, "[flash] status read -> 0x%x (mode %d)\n", *data, d.chip.mode);
    }
    return 0;
}

void Port_FlashBeginBatch(void) {
    const std::lock_guard lock(D().mutex);
    // Begun again inside an open batch, the changes made so far are still to be written at its end.
    if (!D().chip.batchOpen) {
        D().chip.dirty = false;
    }
    D().chip.batchOpen = true;
}

int32_t Port_FlashEndBatch(void) {
    const std::lock_guard lock(D().mutex);
    FlashChip& chip = D().chip;
    chip.batchOpen = false;
    if (!chip.dirty) {
        return 0;
    }
    chip.dirty = false;
    return SaveFlash() ? 0 : -1;
}

const char* Port_FlashFilePathCString(void) {
    std::string& stored = D().flashPathCString;
    stored = Port_FlashFilePath();
    return stored.c_str();
}

std::int32_t Port_EepromProbe(void) {
    return 1;
}

std::int32_t Port_EepromRead(PiHandle*, std::int32_t block, std::uint8_t* destination, std::int32_t length) {
    std::size_t offset = 0;
    if (!EepromRangeOk(block, length, offset)) {
        return -1;
    }
    std::vector<std::uint8_t> image;
    if (!ReadEeprom(image) || image.size() != kEepromSize) {
        return -1;
    }
    std::memcpy(destination, image.data() + offset, static_cast<std::size_t>(length));
    return 0;
}

std::int32_t Port_EepromWrite(PiHandle*, std::int32_t block, const std::uint8_t* source,
                              std::int32_t length) {
    std::size_t offset = 0;
    if (!EepromRangeOk(block, length, offset)) {
        return -1;
    }
    const std::string path = EepromPath();
    std::vector<std::uint8_t> image;
    // The blocks not written keep what the file holds: a file that is there but cannot be read is
    // never written over with blank blocks.
    if (!ReadEeprom(image)) {
        return -1;
    }
    image.resize(kEepromSize, 0);
    std::memcpy(image.data() + offset, source, static_cast<std::size_t>(length));
    std::string error;
    if (!Port::WriteFileAtomic(path, image.data(), kEepromSize, error)) {
        const int cause = errno;
        Port::RecordRefusedWrite(path, error, cause);
        std::fprintf(stderr, "[eeprom] SAVE FAILED: %s\n", error.c_str());
        return -1;
    }
    Port::NoteSaveSucceeded();
    return 0;
}

} // extern "C"

namespace Port {
int SaveImagesBehindFiles() {
    Devices& d = D();
    const std::lock_guard lock(d.mutex);
    int unsaved = 0;
    const struct {
        BackedImage& image;
        std::string path;
    } images[] = {{d.flash, Port_FlashFilePath()}, {d.sram, Port_SramFilePath()}};
    for (const auto& [image, path] : images) {
        // A batch under way is left as it is: its file takes a write of several banks whole or not at
        // all. What the image holds beyond the file is still not written, and said so.
        if (&image == &d.flash && d.chip.batchOpen) {
            if (!image.unreadable && (image.behind || d.chip.dirty)) {
                ++unsaved;
                std::fprintf(stderr,
                             "[%s] the game's save %s could not be written at exit: a write of it was under "
                             "way; the file keeps what it held before\n",
                             image.tag, path.c_str());
            }
            continue;
        }
        if (!image.behind) {
            continue;
        }
        if (image.Save(path)) {
            std::fprintf(stderr, "[%s] the game's save %s was written at exit\n", image.tag, path.c_str());
        } else {
            ++unsaved;
            std::fprintf(stderr,
                         "[%s] the game's save %s could not be written at exit; the file keeps what it held "
                         "before\n",
                         image.tag, path.c_str());
        }
    }
    return unsaved;
}

void ResetSaveDevicesForTests() {
    Devices& d = D();
    const std::lock_guard lock(d.mutex);
    d.flash.Reset();
    d.sram.Reset();
    d.chip = FlashChip{};
    d.romHandle = PiHandle{};
    d.handleList = nullptr;
    d.badDmaCount = 0;
    d.trace.value = -1;
    d.traceFlash.value = -1;
}
} // namespace Port
