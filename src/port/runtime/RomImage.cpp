#include "port/runtime/RomImage.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

std::vector<std::uint8_t>& Image() {
    static std::vector<std::uint8_t> image;
    return image;
}

} // namespace

extern "C" {

bool Port_ReadRom(const char* path) {
    std::vector<std::uint8_t>& image = Image();
    image.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (ok) {
            image.swap(bytes);
        }
    }
    std::fclose(file);
    return ok;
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
void SetRomImageForTests(std::vector<std::uint8_t> image) {
    Image() = std::move(image);
}
} // namespace Port
