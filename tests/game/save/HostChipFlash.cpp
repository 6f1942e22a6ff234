/*
 * Drives the port's flash chip for the save code: each callback turns a page or sector request
 * into command words and DMA on one shared handle. Programs and erases read the chip's status
 * afterwards to tell success from failure, while Begin and End pass the batch on to the chip and
 * run the test's hooks around it.
 */
#include "HostChipFlash.h"

#include "port/runtime/SaveDevices.h"

namespace KorvaneTest {

namespace {

constexpr std::uint32_t kCommandRegister = 0x08010000u;
constexpr std::uint32_t kPageBytes = 128;
constexpr std::uint32_t kChipBytes = 131072;

PiHandle& Chip() {
    static PiHandle handle{};
    handle.type = PORT_PI_TYPE_FLASH;
    return handle;
}

void Command(std::uint32_t word) {
    port_osEPiWriteIo(&Chip(), kCommandRegister, word);
}

// The DMA completes at once; nothing waits for its message.
void Dma(void* ram, std::uint32_t page, std::uint64_t size, std::int32_t direction) {
    IoRequest request{};
    request.dramAddress = ram;
    request.deviceAddress = page * (kPageBytes / 2); // the chip counts 16-bit units
    request.size = size;
    port_osEPiStartDma(&Chip(), &request, direction);
}

bool StatusHas(std::uint32_t bit) {
    Command(0xD2000000u);
    std::uint32_t status = 0;
    port_osEPiReadIo(&Chip(), 0, &status);
    // Sent before each DMA read too, so a status check leaves the chip as a read expects it.
    Command(0xF0000000u);
    return (status & bit) != 0;
}

} // namespace

HostChipFlash::HostChipFlash() {
    Port::ResetSaveDevicesForTests();
    const SaveFlashDevice device{Transfer, Erase, Begin, End};
    Save_SetFlashDeviceForTests(&device);
}

HostChipFlash::~HostChipFlash() {
    Save_SetFlashDeviceForTests(nullptr);
    // The hooks are static and outlive the object; left set, they would run in the next test's
    // batches.
    afterBatch = nullptr;
    beforeBatch = nullptr;
    Port::ResetSaveDevicesForTests();
}

std::vector<std::uint8_t> HostChipFlash::Image() {
    std::vector<std::uint8_t> image(kChipBytes);
    Command(0xF0000000u);
    Dma(image.data(), 0, image.size(), 0);
    return image;
}

std::int32_t HostChipFlash::Transfer(void* buffer, std::uint32_t firstPage, std::uint32_t count,
                                     std::int32_t write) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (write == 0) {
        Command(0xF0000000u);
        Dma(bytes, firstPage, std::uint64_t{count} * kPageBytes, 0);
        return 0;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        Command(0xB4000000u);
        // The page's bytes go over first, to device address 0; the command word after them names
        // the page they are for.
        Dma(bytes + i * kPageBytes, 0, kPageBytes, 1);
        Command(0xA5000000u | (firstPage + i));
        if (!StatusHas(0x04)) {
            return -1;
        }
    }
    return 0;
}

std::int32_t HostChipFlash::Erase(std::uint32_t sector) {
    // The command takes a page number: 128 pages to a sector, so sector 2 is page 256.
    Command(0x4B000000u | (sector * (16384 / kPageBytes)));
    Command(0x78000000u);
    return StatusHas(0x08) ? 0 : -1;
}

void HostChipFlash::Begin() {
    if (beforeBatch) {
        beforeBatch();
    }
    Port_FlashBeginBatch();
}

std::int32_t HostChipFlash::End() {
    // Kept before the hook runs, so the save code gets the chip's own result.
    const std::int32_t result = Port_FlashEndBatch();
    if (afterBatch) {
        afterBatch();
    }
    return result;
}

} // namespace KorvaneTest
