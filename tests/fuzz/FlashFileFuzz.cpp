// The flash save on disk as the host's flash chip reads it at the first access and writes it after
// each erase, page program or batch: a file from a user, another program or a damaged disk, and a
// disk that refuses writes now and then. Byte 0 says what is at the file's path (bits 0-1: nothing,
// a file of the bytes that follow, the same grown past the chip's size, a folder), bytes 1-2 how
// many of the following bytes the file holds; the rest are the game's commands, three bytes each:
// read, erase a sector, erase all, program a page, begin or end a batch, refuse or allow writes, and
// the program's end. The chip must read as the file (0xFF past its end, all 0xFF when it could not
// be read) and as every command since; a write the disk took leaves the file holding the chip, one it
// refused, or a file that could not be read, leaves the file as it was and is answered as a failure.
// The program's end writes a chip that a refused write left ahead of its file, and counts it as not
// written when the disk refuses it again or a batch is under way, which it leaves alone.
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/runtime/SaveDevices.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChip = 131072;
constexpr std::size_t kPage = 128;
constexpr std::size_t kSector = 16384;
constexpr std::uint32_t kCommand = 0x08010000u;

enum class OnDisk { Nothing, File, TooLarge, Folder };

[[noreturn]] void Fail(const char* what, std::size_t step) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "%s (command %zu)\n", what, step);
    std::abort();
}

const fs::path& Folder() {
    static const fs::path folder = KorvaneFuzz::ScratchFolder() / "saves";
    return folder;
}
const fs::path& Held() {
    static const fs::path held = KorvaneFuzz::ScratchFolder() / "saves-held";
    return held;
}
fs::path FlashPath() {
    return Folder() / "korvane.flash";
}

// Writes are refused while a plain file stands where the save's folder was.
void Refuse(bool refuse) {
    std::error_code ec;
    if (refuse) {
        fs::rename(Folder(), Held(), ec);
        std::ofstream(Folder()) << "in the way";
    } else {
        fs::remove(Folder(), ec);
        fs::rename(Held(), Folder(), ec);
    }
}

// The file's bytes; none for anything but a regular file.
std::vector<std::uint8_t> FileBytes() {
    std::error_code ec;
    if (!fs::is_regular_file(FlashPath(), ec)) {
        return {};
    }
    std::ifstream in(FlashPath(), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PiHandle& Flash() {
    static PiHandle handle = [] {
        PiHandle h{};
        h.type = PORT_PI_TYPE_FLASH;
        h.baseAddress = 0xA8000000u;
        return h;
    }();
    return handle;
}

void Dma(void* ram, std::uint32_t deviceAddress, std::size_t size, std::int32_t direction) {
    IoRequest request{};
    request.dramAddress = ram;
    request.deviceAddress = deviceAddress;
    request.size = size;
    port_osEPiStartDma(&Flash(), &request, direction);
}

void Io(std::uint32_t data) {
    port_osEPiWriteIo(&Flash(), kCommand, data);
}

std::uint32_t Status() {
    Io(0xD2000000u);
    std::uint32_t status = 0;
    port_osEPiReadIo(&Flash(), kCommand, &status);
    Io(0xF0000000u);
    return status;
}

std::string Seed(OnDisk disk, const std::string& file, const std::string& commands) {
    std::string seed(1, static_cast<char>(disk));
    seed += static_cast<char>(file.size() >> 8);
    seed += static_cast<char>(file.size());
    return seed + file + commands;
}

std::string Command(std::uint8_t op, std::uint8_t a, std::uint8_t b) {
    return std::string{static_cast<char>(op), static_cast<char>(a), static_cast<char>(b)};
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const std::string program = Command(3, 0, 7) + Command(3, 0x81, 0x3C);
    const std::string batch = Command(4, 0, 0) + Command(1, 2, 0) + Command(3, 1, 0x11) + Command(5, 0, 0);
    const std::string refused = Command(6, 0, 0) + Command(3, 4, 0x42) + batch + Command(7, 0, 0) + batch;
    seeds.Add("no-file", Seed(OnDisk::Nothing, "", program + batch));
    seeds.Add("short-file", Seed(OnDisk::File, std::string(300, '\x5A'), Command(0, 0, 0) + program));
    seeds.Add("refused", Seed(OnDisk::File, std::string(64, '\x01'), refused + Command(0, 2, 9)));
    seeds.Add("erase-all", Seed(OnDisk::File, std::string(200, '\x00'), Command(2, 0, 0) + Command(0, 0, 1)));
    seeds.Add("too-large", Seed(OnDisk::TooLarge, "big", program + batch));
    seeds.Add("folder", Seed(OnDisk::Folder, "", program + refused));
    // The program's end with a refused write behind it, the disk refusing again and then taking it,
    // and with a batch under way.
    const std::string end = Command(8, 0, 0);
    seeds.Add("end-after-refused", Seed(OnDisk::File, std::string(96, '\x33'),
                                        Command(6, 0, 0) + program + end + Command(7, 0, 0) + end + end));
    seeds.Add("end-in-batch", Seed(OnDisk::Nothing, "",
                                   Command(4, 0, 0) + Command(3, 2, 0x70) + end + Command(5, 0, 0) + end));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool environment = [] {
        ::setenv("PORT_FLASH_FILE", FlashPath().c_str(), 1);
        return true;
    }();
    (void)environment;
    KorvaneFuzz::Input input(data, size);
    const auto disk = static_cast<OnDisk>(input.Byte() & 3);
    const std::size_t length = std::size_t{input.Byte()} << 8 | input.Byte();
    const std::string_view content = input.Take(length);

    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::remove_all(Held(), ec);
    fs::create_directories(Folder());
    // What the chip must read at first, and what the path must keep when the file cannot be read.
    std::vector<std::uint8_t> chip(kChip, 0xFF);
    bool readable = true;
    if (disk == OnDisk::File || disk == OnDisk::TooLarge) {
        std::ofstream(FlashPath(), std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        if (disk == OnDisk::TooLarge) {
            fs::resize_file(FlashPath(), kChip + 1 + content.size());
            readable = false;
        } else {
            std::copy(content.begin(), content.end(), chip.begin());
        }
    } else if (disk == OnDisk::Folder) {
        fs::create_directory(FlashPath());
        readable = false;
    }
    std::vector<std::uint8_t> onDisk = FileBytes();

    Port::ResetSaveDevicesForTests();
    KorvaneFuzz::QuietStderr quiet;
    std::vector<std::uint8_t> read(kChip);
    Dma(read.data(), 0, kChip, 0);
    if (read != chip) {
        Fail(readable ? "the chip does not read as the file" : "an unreadable file did not read as erased",
             0);
    }

    bool refused = false;
    bool batch = false;
    bool batchDirty = false;
    // A write the disk refused left the chip ahead of its file.
    bool behind = false;
    // A write of the whole chip, as the disk answers it now; a file that could not be read is never
    // written, and so never behind.
    const auto written = [&] {
        const bool taken = readable && !refused;
        if (taken) {
            onDisk = chip;
        }
        behind = readable && !taken;
        return taken;
    };
    for (std::size_t step = 1; input.Left() > 0; ++step) {
        const std::uint8_t op = input.Byte() % 9;
        const std::uint8_t a = input.Byte();
        const std::uint8_t b = input.Byte();
        switch (op) {
        case 0: { // read up to 2 KiB anywhere, in 16-bit units
            const std::size_t offset = (std::size_t{a} << 8 | b) * 2;
            const std::size_t count = std::min<std::size_t>((std::size_t{a} % 16 + 1) * kPage, kChip - offset);
            std::vector<std::uint8_t> part(count, 0);
            Dma(part.data(), static_cast<std::uint32_t>(offset / 2), count, 0);
            if (!std::equal(part.begin(), part.end(), chip.begin() + static_cast<std::ptrdiff_t>(offset))) {
                Fail("a read does not show what the chip holds", step);
            }
            break;
        }
        case 1:
        case 2: { // erase a sector, or the whole chip
            const std::size_t sector = a % (kChip / kSector);
            Io(op == 1 ? 0x4B000000u | static_cast<std::uint32_t>(sector * kSector / kPage) : 0x3C000000u);
            Io(0x78000000u);
            if (op == 1) {
                std::fill_n(chip.begin() + static_cast<std::ptrdiff_t>(sector * kSector), kSector, 0xFF);
            } else {
                std::fill(chip.begin(), chip.end(), 0xFF);
            }
            batchDirty = batchDirty || batch;
            if ((Status() == 8) != (batch || written())) {
                Fail("an erase was answered otherwise than the disk took it", step);
            }
            break;
        }
        case 3: { // program a page: bits are only cleared
            const std::size_t page = (std::size_t{a} << 8 | b) % (kChip / kPage);
            std::array<std::uint8_t, kPage> bytes{};
            for (std::size_t i = 0; i < kPage; ++i) {
                bytes[i] = static_cast<std::uint8_t>(b ^ (i * a));
                chip[page * kPage + i] &= bytes[i];
            }
            Io(0xB4000000u);
            Dma(bytes.data(), 0, kPage, 1);
            Io(0xA5000000u | static_cast<std::uint32_t>(page));
            batchDirty = batchDirty || batch;
            if ((Status() == 4) != (batch || written())) {
                Fail("a page program was answered otherwise than the disk took it", step);
            }
            break;
        }
        case 4:
            // A batch begun inside another goes on with it: what it changed is still to be written.
            Port_FlashBeginBatch();
            batchDirty = batch && batchDirty;
            batch = true;
            break;
        case 5: {
            const std::int32_t answer = Port_FlashEndBatch();
            const bool expected = !batchDirty || written();
            if ((answer == 0) != expected) {
                Fail(expected ? "a batch the disk took was answered as failed"
                              : "a refused batch was answered as written",
                     step);
            }
            batch = batchDirty = false;
            break;
        }
        case 6:
        case 7:
            if (refused != (op == 6)) {
                refused = op == 6;
                Refuse(refused);
            }
            break;
        default: { // the program's end, after which the commands go on as in a test
            const int unsaved = Port::SaveImagesBehindFiles();
            const bool left = batch ? readable && (behind || batchDirty) : behind && !written();
            if ((unsaved != 0) != left || unsaved > 1) {
                Fail(left ? "the program's end counted a chip its file lacks as written"
                          : "the program's end counted a chip its file holds as not written",
                     step);
            }
            if (FileBytes() != onDisk && readable && !refused) {
                Fail("the program's end left the file otherwise than it wrote it", step);
            }
            break;
        }
        }
    }
    if (batch) {
        const bool taken = Port_FlashEndBatch() == 0;
        if (taken != (!batchDirty || written())) {
            Fail("the last batch was answered otherwise than the disk took it", 0);
        }
    }
    if (refused) {
        Refuse(false);
    }
    if (!readable) {
        const bool kept = disk == OnDisk::Folder
                              ? fs::is_directory(FlashPath())
                              : fs::file_size(FlashPath(), ec) == kChip + 1 + content.size();
        if (!kept) {
            Fail("a file that could not be read was replaced", 0);
        }
    } else if (FileBytes() != onDisk) {
        Fail("the file does not hold what the last write the disk took wrote", 0);
    }
    Port::ResetSaveDevicesForTests();
    return 0;
}
