#include "port/runtime/RomImage.h"

#include <cstdint>
#include <vector>

namespace {

// The game addresses 64 MiB of cartridge: a larger file is not its image, and is not held.
constexpr std::uint64_t kLargestImage = 64ull << 20;

std::vector<std::uint8_t>& Image() {
    static std::vector<std::uint8_t> image;
    return image;
}

} // namespace

extern "C" {

bool Port_ReadRom(const char* path) {
    return Port::ReadRomImage(path).Read();
}

const std::uint8_t* Port_RomData(void) {
    return Image().data();
}

std::uint64_t Port_RomSize(void) {
    return Image().size();
}

const std::uint8_t* Port_RomDataOrNull(void) {
    return Image().empty() ? nullptr : Image().data();
}

std::uint64_t Port_RomImageSize(void) {
    return Image().size();
}

void Port_SetRomImageForTests(const std::uint8_t* data, std::uint64_t size) {
    Image().assign(data, data == nullptr ? data : data + size);
}

} // extern "C"

namespace Port {
Kit::RegularFileRead ReadRomImage(const std::string& path) {
    // Through the one reader: only a regular file, opened without waiting on a pipe, and refused
    // before anything is allocated when it is larger than the game addresses.
    std::vector<std::uint8_t>().swap(Image());
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargestImage, bytes);
    Image() = read.Read() ? std::move(bytes) : std::vector<std::uint8_t>();
    return read;
}

void SetRomImageForTests(std::vector<std::uint8_t> image) {
    Image() = std::move(image);
}
} // namespace Port
