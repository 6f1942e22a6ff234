/*
 * Checks what the launcher is about to start: the chosen ROM image and the cartridge and save
 * setup. CheckRom goes from the cheap tests to the costly one: it settles size, byte order and
 * title from a 64-byte read and only then asks IdentityVerdict, which remembers its last answer in
 * sIdentity. ConfirmStart gathers errors and notices, shows them in one text and returns whether
 * the start may go on. No lock guards sIdentity, so CheckRom has to stay on one thread.
 */
#include "port/launcher/StartChecks.h"

#include "kit/core/Context.h"
#include "port/engine/ProgramEntry.h"
#include "port/launcher/FileHelpers.h"
#include "port/RomCheck.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <cstdint>
#include <cstring>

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
    // Path and stamp must both match, so another file or a changed one is checked anew. The stamp
    // was read before the hashing, so a file whose stamp changes meanwhile no longer matches at
    // the next call.
    if (sIdentity.valid && sIdentity.path == path && sIdentity.stamp == stamp) {
        return sIdentity.verdict;
    }
    sIdentity = {true, path, stamp, Port_CheckRomFile(path)};
    return sIdentity.verdict;
}

} // namespace

std::vector<std::uint8_t> ReadFileHead(const std::string& path, std::size_t n, std::uint64_t limit) {
    std::vector<std::uint8_t> bytes;
    (void)Kit::ReadRegularFileHead(path, limit, n, bytes);
    // The outcome of the read is dropped, so a caller has only the number of bytes to judge by.
    return bytes;
}

std::string CheckRom(const LauncherSettings& settings) {
    if (settings.rom.empty()) {
        return "No ROM loaded";
    }
    std::vector<std::uint8_t> head;
    const Kit::RegularFileRead read =
        Kit::ReadRegularFileHead(settings.rom, kExpectedRomSize, kHeaderSize, head);
    // Larger than the release: no dump of it, and not a byte of it is hashed.
    if (read.status == Kit::RegularFileStatus::TooLarge) {
        return "Not the original dump";
    }
    if (!read.Read() || head.empty()) {
        return "Cannot open the file";
    }
    if (head.size() < kHeaderSize) {
        return "Not a Vantix ROM";
    }
    const RomByteOrder order = RomByteOrderOf(head.data(), head.size());
    if (order == RomByteOrder::BigEndian) {
        // The title takes the 16 bytes from offset 32 to 47, so the digit is the byte at 48, well
        // inside the 64 bytes required above.
        if (std::memcmp(head.data() + kTitleAt, kTitle, kTitleLength) != 0 || head[kTitleAt + kTitleLength] != '2') {
            return "Not Zantrel Velodra 2";
        }
        return IdentityVerdict(settings.rom);
    }
    if (order == RomByteOrder::Unknown) {
        return "Not a Vantix ROM";
    }
    // The order is known but not the native one, so the title bytes are not in reading order and
    // are not compared; the user gets a hint instead.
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
    // Reached with notices alone, as errors have already refused the start. Only the result 1 goes
    // on; any other answer counts as going back.
    return Port::ShowChoiceBox("Check cartridge saves", text.c_str(), "Back", "Play anyway") == 1;
}

} // namespace Port::Launcher
