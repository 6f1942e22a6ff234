// The Mobile Velodra file "<save>.mobile" beside a cartridge's battery save: what the mobile mode
// keeps that does not fit in the cartridge.
//
//   offset 0 "QDVK", 4 version 1, 8 n1, 12 n2 (little-endian), 16 the port's byte, 20 CRC-32 of
//   the payload, 64 block 1, 64 + n1 block 2; exactly 64 + n1 + n2 bytes.

#include "CartlinkAdapter.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include "port/runtime/PlayerNotices.h"
#include "port/runtime/SaveFileWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::uint32_t kVersion = 1;
// "<file>.broken" and "<file>.broken.1" up to ".99": the copies set aside that are kept.
constexpr int kSetAsideNames = 100;

void PutLittle32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t GetLittle32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint32_t PayloadCrc(const std::uint8_t* payload, std::size_t size) {
    return static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), payload, size));
}

std::string MobilePath(const CartlinkPort& port) {
    return port.savePath + ".mobile";
}

// The port when the mobile file applies to it: a cartridge with a save path. The lock is held.
CartlinkPort* MobilePort(std::int32_t port) {
    CartlinkPort* record = Port::Detail::LoadedCartlinkPort(port);
    return record != nullptr && !record->savePath.empty() ? record : nullptr;
}

// A file that exists but cannot be read is kept: nothing is saved over it in this run.
void BlockUnreadable(CartlinkPort& port, int controller, const std::string& reason) {
    port.mobileUnreadable = 1;
    const std::string path = MobilePath(port);
    std::fprintf(
        stderr,
        "[lumopak] controller %d: cannot read %s (%s); it is kept as it is and the mobile data is not "
        "saved this run\n",
        controller, path.c_str(), reason.c_str());
    Port::RecordSaveFailure(
        "Cannot read the Mobile Velodra file " + path + " (" + reason +
        "): it is kept, and the mobile data is not saved this run. Check the file, then start "
        "again.");
}

bool ValidFile(const std::vector<std::uint8_t>& file, std::uint32_t n1, std::uint32_t n2) {
    return file.size() == kHeaderSize + std::size_t{n1} + n2 && std::memcmp(file.data(), "QDVK", 4) == 0 &&
           GetLittle32(&file[4]) == kVersion && GetLittle32(&file[8]) == n1 && GetLittle32(&file[12]) == n2 &&
           PayloadCrc(file.data() + kHeaderSize, std::size_t{n1} + n2) == GetLittle32(&file[20]);
}

// A file that is not a valid mobile file is set aside under the first free name of "<file>.broken",
// "<file>.broken.1" and so on, so that neither the next save nor a later damaged file replaces a
// copy kept before; a link to it keeps its role, its file's bytes copied aside (Kit::SetAside), or,
// where they cannot be copied, the link itself goes aside and the file it names stays untouched. The
// player is told which name keeps it. When no name can be taken, nothing is saved over the file in
// this run.
void SetAsideInvalid(CartlinkPort& port, int controller) {
    const std::string path = MobilePath(port);
    std::error_code error;
    for (int n = 0; n < kSetAsideNames; ++n) {
        const std::string kept = path + ".broken" + (n == 0 ? std::string() : "." + std::to_string(n));
        if (Kit::SetAside(path, kept, error)) {
            std::fprintf(stderr,
                         "[lumopak] controller %d: %s is not a valid Mobile Velodra file; kept it as %s and "
                         "starting a new one\n",
                         controller, path.c_str(), kept.c_str());
            Port::NoticeForTheRun("The Mobile Velodra file of controller " + std::to_string(controller) +
                                  " was damaged: it is kept as " + kept + ", and a new one is started.");
            return;
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    BlockUnreadable(port, controller,
                    "not a valid Mobile Velodra file, and it could not be set aside: " + error.message());
}

enum class MobileRead { Read, Missing, Unreadable, Invalid };

// A regular file longer than the data it must hold is a damaged one of ours, set aside unread like
// any other; what is no regular file, or cannot be opened or read, is the user's and stays.
MobileRead ClassifyRead(const Kit::RegularFileRead& read) {
    switch (read.status) {
    case Kit::RegularFileStatus::Read:
        return MobileRead::Read;
    case Kit::RegularFileStatus::Missing:
        return MobileRead::Missing;
    case Kit::RegularFileStatus::TooLarge:
        return MobileRead::Invalid;
    default:
        return MobileRead::Unreadable;
    }
}

} // namespace

extern "C" {

int32_t port_CartlinkLoadMobile(int32_t port, uint8_t* block1, uint32_t n1, uint8_t* block2, uint32_t n2,
                                uint8_t* byte) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    CartlinkPort* record = MobilePort(port);
    if (record == nullptr || record->mobileUnreadable != 0) {
        return 0;
    }
    record->mobileChecked = 1;
    const std::size_t expected = kHeaderSize + std::size_t{n1} + n2;
    std::vector<std::uint8_t> file;
    Port::SweepSaveTemporaries(MobilePath(*record));
    switch (const Kit::RegularFileRead read = Kit::ReadRegularFile(MobilePath(*record), expected, file);
            ClassifyRead(read)) {
    case MobileRead::Missing:
        return 0;
    case MobileRead::Unreadable:
        BlockUnreadable(*record, port + 1, read.Reason());
        return 0;
    case MobileRead::Invalid:
        SetAsideInvalid(*record, port + 1);
        return 0;
    case MobileRead::Read:
        break;
    }
    if (!ValidFile(file, n1, n2)) {
        SetAsideInvalid(*record, port + 1);
        return 0;
    }
    if (n1 > 0) {
        std::memcpy(block1, file.data() + kHeaderSize, n1);
    }
    if (n2 > 0) {
        std::memcpy(block2, file.data() + kHeaderSize + n1, n2);
    }
    if (byte != nullptr) {
        *byte = file[16];
    }
    return 1;
}

int32_t port_CartlinkSaveMobile(int32_t port, const uint8_t* block1, uint32_t n1, const uint8_t* block2,
                                uint32_t n2, uint8_t byte) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    CartlinkPort* record = MobilePort(port);
    if (record == nullptr) {
        return 0;
    }
    if (record->mobileChecked == 0) {
        // Saved before any load: make sure an unreadable or invalid file is not replaced unseen.
        record->mobileChecked = 1;
        std::vector<std::uint8_t> probe;
        switch (const Kit::RegularFileRead read =
                    Kit::ReadRegularFile(MobilePath(*record), kHeaderSize + std::size_t{n1} + n2, probe);
                ClassifyRead(read)) {
        case MobileRead::Missing:
            break;
        case MobileRead::Unreadable:
            BlockUnreadable(*record, port + 1, read.Reason());
            break;
        case MobileRead::Invalid:
            SetAsideInvalid(*record, port + 1);
            break;
        case MobileRead::Read:
            if (!ValidFile(probe, n1, n2)) {
                SetAsideInvalid(*record, port + 1);
            }
            break;
        }
    }
    if (record->mobileUnreadable != 0) {
        return 0;
    }
    std::vector<std::uint8_t> image(kHeaderSize + std::size_t{n1} + n2, 0);
    std::memcpy(image.data(), "QDVK", 4);
    PutLittle32(&image[4], kVersion);
    PutLittle32(&image[8], n1);
    PutLittle32(&image[12], n2);
    image[16] = byte;
    if (n1 > 0) {
        std::memcpy(&image[kHeaderSize], block1, n1);
    }
    if (n2 > 0) {
        std::memcpy(&image[kHeaderSize + n1], block2, n2);
    }
    PutLittle32(&image[20], PayloadCrc(&image[kHeaderSize], std::size_t{n1} + n2));
    std::string error;
    if (Port::WriteFileAtomic(MobilePath(*record), image.data(), image.size(), error)) {
        Port::NoteSaveSucceeded();
        return 1;
    }
    const int cause = errno;
    Port::RecordRefusedWrite(MobilePath(*record), error, cause);
    std::fprintf(stderr, "[lumopak] MOBILE SAVE FAILED: %s\n", error.c_str());
    return 0;
}

} // extern "C"
