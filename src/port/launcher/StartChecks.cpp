#include "port/launcher/StartChecks.h"

#include "kit/core/Context.h"
#include "port/engine/ProgramEntry.h"
#include "port/launcher/FileHelpers.h"
#include "port/RomCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Port::Launcher {

namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr char kTitle[] = "ZANTREL VELODRA ";
constexpr std::size_t kTitleAt = 32;
constexpr std::size_t kTitleLength = sizeof kTitle - 1;

// The one remembered identity check: the digest of a 64 MiB file is too slow for every frame.
struct IdentityMemory {
    bool valid = false;
    std::string path;
    FileStamp stamp;
    std::string verdict;
};
IdentityMemory sIdentity;

std::string IdentityVerdict(const std::string& path) {
    FileStamp stamp;
    if (!ReadFileStamp(path, stamp)) {
        return "Cannot open the file";
    }
    // A build given no digest cannot tell the release from any other dump of its size: that is the
    // build's lack, not the image's fault, and nothing is hashed for it.
    if (!AnyRomAccepted() && AcceptedRomDigests().empty() &&
        static_cast<std::uint64_t>(stamp.size) == kExpectedRomSize) {
        return kNoDigestVerdict;
    }
    if (sIdentity.valid && sIdentity.path == path && sIdentity.stamp == stamp) {
        return sIdentity.verdict;
    }
    sIdentity = {true, path, stamp, Port_CheckRomFile(path)};
    return sIdentity.verdict;
}

} // namespace

std::vector<std::uint8_t> ReadFileHead(const std::string& path, std::size_t n) {
    std::vector<std::uint8_t> bytes;
    // Not blocking on open: a FIFO chosen by mistake would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return bytes;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const std::size_t wanted = std::min<std::size_t>(n, static_cast<std::size_t>(status.st_size));
        bytes.resize(wanted);
        std::size_t got = 0;
        while (got < wanted) {
            const ssize_t read = ::read(fd, bytes.data() + got, wanted - got);
            if (read <= 0) {
                break;
            }
            got += static_cast<std::size_t>(read);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

std::string CheckRom(const LauncherSettings& settings) {
    if (settings.rom.empty()) {
        return "No ROM loaded";
    }
    const std::vector<std::uint8_t> head = ReadFileHead(settings.rom, kHeaderSize);
    if (head.empty()) {
        return "Cannot open the file";
    }
    if (head.size() < kHeaderSize) {
        return "Not a Vantix ROM";
    }
    const RomByteOrder order = RomByteOrderOf(head.data(), head.size());
    if (order == RomByteOrder::BigEndian) {
        if (std::memcmp(head.data() + kTitleAt, kTitle, kTitleLength) != 0 || head[kTitleAt + kTitleLength] != '2') {
            return "Not Zantrel Velodra 2";
        }
        return IdentityVerdict(settings.rom);
    }
    if (order == RomByteOrder::Unknown) {
        return "Not a Vantix ROM";
    }
    return RomByteOrderHint(order);
}

std::array<PlayerCartridge, 4> CartSlotsForCheck(const LauncherSettings& settings) {
    std::array<PlayerCartridge, 4> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const CartSlot& cart = settings.carts[i];
        slots[i] = {cart.enabled, cart.rom, CartSavePath(cart)};
    }
    return slots;
}

std::string StartConfirmationText(const SetupIssues& issues) {
    std::string text;
    for (const std::string& error : issues.errors) {
        text += "Error: " + error + "\n\n";
    }
    for (const std::string& notice : issues.warnings) {
        text += "Notice: " + notice + "\n\n";
    }
    return text;
}

bool ConfirmStart(const LauncherSettings& settings) {
    const SetupIssues issues =
        CheckCartlinkSetup(Kit::Context::GetAppDirectoryPath(), settings.save, CartSlotsForCheck(settings));
    if (issues.errors.empty() && issues.warnings.empty()) {
        return true;
    }
    const std::string text = StartConfirmationText(issues);
    if (!issues.errors.empty()) {
        Port::ShowErrorBox("Check launcher settings", text.c_str());
        return false;
    }
    return Port::ShowChoiceBox("Check cartridge saves", text.c_str(), "Back", "Play anyway") == 1;
}

} // namespace Port::Launcher
