#include "port/runtime/RomImage.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::vector<std::uint8_t>& image = Image();
    image.clear();
    // Not blocking, so that a named pipe is refused below instead of waiting for a writer.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // Only a regular file has a size to take: a folder or a device would make one up.
    struct stat status {};
    bool ok = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
              static_cast<std::uint64_t>(status.st_size) <= kLargestImage;
    if (ok) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(descriptor, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            ok = n > 0;
            done += ok ? static_cast<std::size_t>(n) : 0;
        }
        if (ok) {
            image.swap(bytes);
        }
    }
    ::close(descriptor);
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
