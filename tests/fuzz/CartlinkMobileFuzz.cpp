// The Mobile Velodra file beside a Cartlink cartridge's battery save, which a user may copy, edit or
// carry from another computer. Bytes 0 to 3 are the two block sizes the game asks for (0 to 8191
// each), byte 4 what the target mends in the file before it is read (bit 0 the marker, version and
// sizes, bit 1 the checksum), the rest is the file. It loads exactly when it is whole and sound,
// then with its blocks and byte as stored; otherwise the game's buffers are not touched. What
// loaded, saved again, must load again the same.
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeader = 64;

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::uint32_t Little32(const std::uint8_t* at) {
    return at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

void PutLittle32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

[[noreturn]] void Fail(const char* what, std::uint32_t n1, std::uint32_t n2, std::size_t fileSize) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "%s (blocks of %u and %u, a file of %zu bytes)\n", what, n1, n2, fileSize);
    std::abort();
}

// One cartridge in controller 1, its save beside it in the scratch folder; the mobile file's path.
const std::string& PluggedCartridge() {
    static const std::string mobile = [] {
        const std::string rom = (KorvaneFuzz::ScratchFolder() / "mobile.gb").native();
        const std::vector<std::uint8_t> image = KorvaneTest::MakeLumoRom(
            {.size = 0x8000, .title = "ZANTREL_AXR", .cartridgeType = 0x10, .ramSizeCode = 3});
        std::ofstream(rom, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        ::setenv("PORT_LUMO_ROM", rom.c_str(), 1);
        ::setenv("PORT_LUMO_REGION_COMPAT", "0", 1);
        Port::ResetCartlinkForTests();
        KorvaneFuzz::QuietStderr quiet;
        std::uint8_t mask = 0;
        port_CartlinkProbeAll(nullptr, &mask);
        if (mask != 1) {
            Fail("the cartridge did not open", 0, 0, 0);
        }
        return (KorvaneFuzz::ScratchFolder() / "mobile.sav.mobile").native();
    }();
    return mobile;
}

std::string Seed(std::uint32_t n1, std::uint32_t n2, std::uint8_t mend,
                 const std::vector<std::uint8_t>& file) {
    std::string seed;
    for (const std::uint32_t n : {n1, n2}) {
        seed += static_cast<char>(n >> 8);
        seed += static_cast<char>(n);
    }
    seed += static_cast<char>(mend);
    return seed + std::string(file.begin(), file.end());
}

std::vector<std::uint8_t> Sound(std::uint32_t n1, std::uint32_t n2, std::uint8_t byte) {
    std::vector<std::uint8_t> file(kHeader + n1 + n2);
    std::memcpy(file.data(), "QDVK", 4);
    PutLittle32(&file[4], 1);
    PutLittle32(&file[8], n1);
    PutLittle32(&file[12], n2);
    file[16] = byte;
    for (std::size_t i = kHeader; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(i * 7);
    }
    PutLittle32(&file[20], Crc32(file.data() + kHeader, n1 + n2));
    return file;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("sound", Seed(100, 44, 0, Sound(100, 44, 0x5A)));
    seeds.Add("sound-mended", Seed(100, 44, 3, Sound(100, 44, 0x5A)));
    seeds.Add("empty-blocks", Seed(0, 0, 0, Sound(0, 0, 1)));
    std::vector<std::uint8_t> longer = Sound(16, 16, 2);
    longer.push_back(0);
    seeds.Add("one-byte-longer", Seed(16, 16, 0, longer));
    seeds.Add("sizes-swapped", Seed(44, 100, 0, Sound(100, 44, 0x5A)));
    seeds.Add("header-only", Seed(8, 8, 1, std::vector<std::uint8_t>(kHeader, 0)));
    seeds.Add("no-file", Seed(8, 8, 0, {}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = PluggedCartridge();
    KorvaneFuzz::Input input(data, size);
    const std::uint32_t n1 = (std::uint32_t{input.Byte()} << 8 | input.Byte()) & 0x1FFF;
    const std::uint32_t n2 = (std::uint32_t{input.Byte()} << 8 | input.Byte()) & 0x1FFF;
    const std::uint8_t mend = input.Byte();
    const std::string_view rest = input.Rest();
    std::vector<std::uint8_t> file(rest.begin(), rest.end());
    if ((mend & 1) != 0 && file.size() >= kHeader) {
        std::memcpy(file.data(), "QDVK", 4);
        PutLittle32(&file[4], 1);
        PutLittle32(&file[8], n1);
        PutLittle32(&file[12], n2);
    }
    if ((mend & 2) != 0 && file.size() >= kHeader) {
        PutLittle32(&file[20], Crc32(file.data() + kHeader, file.size() - kHeader));
    }
    std::remove(path.c_str());
    // Each damaged file is set aside beside the save, and once every name for such a copy is taken
    // the file is left alone for the rest of the process, as designed: every input starts with none.
    for (const auto& entry : std::filesystem::directory_iterator(KorvaneFuzz::ScratchFolder())) {
        if (entry.path().filename().native().rfind("mobile.sav.mobile.broken", 0) == 0) {
            std::filesystem::remove(entry.path());
        }
    }
    if (!file.empty() || (mend & 4) != 0) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }

    const bool sound = file.size() == kHeader + n1 + n2 && std::memcmp(file.data(), "QDVK", 4) == 0 &&
                       Little32(&file[4]) == 1 && Little32(&file[8]) == n1 && Little32(&file[12]) == n2 &&
                       Little32(&file[20]) == Crc32(file.data() + kHeader, n1 + n2);
    // One byte of room on either side of each block, to see that nothing is written past it.
    std::vector<std::uint8_t> block1(n1 + 2, 0xA5);
    std::vector<std::uint8_t> block2(n2 + 2, 0xA5);
    std::uint8_t byte = 0xA5;
    KorvaneFuzz::QuietStderr quiet;
    const std::int32_t loaded =
        port_CartlinkLoadMobile(0, block1.data() + 1, n1, block2.data() + 1, n2, &byte);
    if ((loaded == 1) != sound) {
        Fail(sound ? "a sound file was refused" : "an unsound file was loaded", n1, n2, file.size());
    }
    const auto untouched = [](const std::vector<std::uint8_t>& block) {
        return std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0xA5; });
    };
    if (!sound) {
        if (!untouched(block1) || !untouched(block2) || byte != 0xA5) {
            Fail("a refused file changed the game's buffers", n1, n2, file.size());
        }
        return 0;
    }
    if (block1.front() != 0xA5 || block1.back() != 0xA5 || block2.front() != 0xA5 || block2.back() != 0xA5 ||
        !std::equal(file.begin() + kHeader, file.begin() + static_cast<std::ptrdiff_t>(kHeader + n1),
                    block1.begin() + 1) ||
        !std::equal(file.begin() + static_cast<std::ptrdiff_t>(kHeader + n1), file.end(),
                    block2.begin() + 1) ||
        byte != file[16]) {
        Fail("a sound file did not load as stored", n1, n2, file.size());
    }
    port_CartlinkSaveMobile(0, block1.data() + 1, n1, block2.data() + 1, n2, byte);
    std::vector<std::uint8_t> again1(n1 + 2, 0xA5);
    std::vector<std::uint8_t> again2(n2 + 2, 0xA5);
    std::uint8_t againByte = 0xA5;
    if (port_CartlinkLoadMobile(0, again1.data() + 1, n1, again2.data() + 1, n2, &againByte) != 1 ||
        again1 != block1 || again2 != block2 || againByte != byte) {
        Fail("a saved file did not load the same", n1, n2, file.size());
    }
    return 0;
}
