// The Cartlink adapter: opening the four cartridges from their files, the accessory calls of the
// game's driver, and the battery write-back.
//
//   Adapter state, clock and region calls
//   Opening: ROM, mapper, save, title, region presentation, clock
//   Write-back, and the last one at program end
//   Accessory calls
//   Test hooks

#include "CartlinkAdapter.h"

#include "port/runtime/SaveFileWriter.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

// ---- Adapter state, clock and region calls ----

namespace {

std::atomic<std::int64_t (*)()> sClock{nullptr};

constexpr Port::CartlinkRegionCalls kRegionCalls = {
    port_CartlinkIsJapaneseGen1, port_CartlinkPresentGen1Rom,    port_CartlinkDetectGen2Kind,
    port_CartlinkPresentGen2Rom, port_CartlinkRegionKindName,    port_CartlinkBuildGen1Image,
    port_CartlinkBuildBoxList,   port_CartlinkDecodeGen1Changes, port_CartlinkDecodeSaveChanges,
};
// Never null: SetCartlinkRegionForTests puts the built-in table back when given null, so
// CartlinkRegion can dereference it without a test.
std::atomic<const Port::CartlinkRegionCalls*> sRegion{&kRegionCalls};

// Looked up at every transfer and power call, so that it can be switched on while running.
bool TraceOn() {
    // Only presence counts: an empty value or 0 also turns the trace on.
    return std::getenv("PORT_TRACE_LUMOPAK") != nullptr;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

} // namespace

namespace Port {

std::int64_t CartlinkNow() {
    std::int64_t (*now)() = sClock.load();
    return now != nullptr ? now() : static_cast<std::int64_t>(std::time(nullptr));
}

const CartlinkRegionCalls& CartlinkRegion() {
    return *sRegion.load();
}

void SetCartlinkRegionForTests(const CartlinkRegionCalls* calls) {
    sRegion.store(calls != nullptr ? calls : &kRegionCalls);
}

namespace Detail {

CartlinkAdapter& Cartlink() {
    static CartlinkAdapter adapter;
    return adapter;
}

// Gives null for a number outside 0 to 3 and for a port with no cartridge, so one test covers both
// for the callers. It neither locks nor opens anything: before OpenCartridges has run, the ports
// look empty.
CartlinkPort* LoadedCartlinkPort(std::int32_t port) {
    if (port < 0 || port > 3) {
        return nullptr;
    }
    CartlinkPort& record = Cartlink().ports[static_cast<std::size_t>(port)];
    return record.loaded != 0 ? &record : nullptr;
}

} // namespace Detail
} // namespace Port

// ---- Opening: ROM, mapper, save, title, region presentation, clock ----

namespace {

using Port::Detail::CartlinkAdapter;

// The largest Lumetta cartridge; a larger file is no dump of one, and is not held.
constexpr std::uint64_t kLargestRom = 8u << 20;
// The clock's record that a save may carry after the battery RAM is 48 bytes at most.
constexpr std::uint64_t kLargestClockTail = 48;

constexpr const char* kRomVariables[4] = {"PORT_LUMO_ROM", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3",
                                          "PORT_LUMO_ROM4"};
constexpr const char* kSaveVariables[4] = {"PORT_LUMO_SAVE", "PORT_LUMO_SAVE2", "PORT_LUMO_SAVE3",
                                           "PORT_LUMO_SAVE4"};

std::int32_t MapperForType(std::uint8_t type) {
    if (type >= 1 && type <= 3) {
        return 1;
    }
    if (type >= 0x0F && type <= 0x13) {
        return 3;
    }
    if (type >= 0x19 && type <= 0x1E) {
        return 5;
    }
    return 0;
}

std::size_t RamSizeForCode(std::uint8_t code) {
    // Sizes do not rise with the code: 4 means 131072 bytes and 5 means 65536. An unknown code
    // gives no RAM at all.
    constexpr std::size_t kSizes[6] = {0, 2048, 8192, 32768, 131072, 65536};
    return code < 6 ? kSizes[code] : 0;
}

// Only the file name's extension is replaced: "saves.old/game" saves as "saves.old/game.sav", not
// as a "saves.sav" that every such ROM would share.
std::string DefaultSavePath(const std::string& romPath) {
    fs::path path(romPath);
    path.replace_extension(".sav");
    return path.string();
}

fs::path ComparablePath(const std::string& path) {
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so a
    // save not yet written can be compared too. If it fails, the path is only made absolute and
    // tidied as text.
    fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (ec) {
        resolved = fs::absolute(fs::path(path), ec).lexically_normal();
    }
    return resolved;
}

// Two spellings of one path, a link to it or a hard link all count as the same file.
bool SameFile(const std::string& a, const std::string& b) {
    // The first comparison serves files that do not exist yet; equivalent asks the file system,
    // which finds hard links but needs existing files. An error there counts as different.
    if (ComparablePath(a) == ComparablePath(b)) {
        return true;
    }
    std::error_code ec;
    return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
}

void RewriteTitle(CartlinkPort& port) {
    std::vector<std::uint8_t>& rom = port.rom;
    if (rom.size() < 0x150 || rom[0x14A] != 1) {
        return;
    }
    const std::string_view title(reinterpret_cast<const char*>(&rom[0x134]), 16);
    const std::string_view text = title.substr(0, title.find('\0'));
    const char* plain = nullptr;
    // This one goes by an 11-character prefix, so differing endings are replaced unless the title
    // is already the plain one; the two below need a further character right after the plain name.
    if (title.substr(0, 11) == "ZANTREL OST" && text != "ZANTREL OSTREL") {
        plain = "ZANTREL OSTREL";
    } else if (title.substr(0, 14) == "ZANTREL MORVIC" && title[14] != '\0') {
        plain = "ZANTREL MORVIC";
    } else if (title.substr(0, 15) == "ZANTREL DALVINE" && title[15] != '\0') {
        plain = "ZANTREL DALVINE";
    }
    if (plain == nullptr) {
        return;
    }
    // Clears 0x134 to 0x142 so that no end of a longer title remains; byte 0x143 keeps its value.
    std::fill(rom.begin() + 0x134, rom.begin() + 0x143, 0);
    std::memcpy(&rom[0x134], plain, std::strlen(plain));
    std::uint8_t sum = 0;
    for (std::size_t i = 0x134; i <= 0x14C; ++i) {
        sum = static_cast<std::uint8_t>(sum + rom[i]);
    }
    // The header checksum starts at 0 and subtracts each of the 25 bytes and 1 more each time,
    // which equals -25 - sum, and -25 is 0xE7 in a byte. A sum of 0x10 gives 0xD7. It must be
    // redone because the title lies within those bytes.
    rom[0x14D] = static_cast<std::uint8_t>(0xE7 - sum);
    std::fprintf(stderr,
                 "[lumopak] presenting the cartridge as \"%s\" (PORT_LUMO_REGION_COMPAT=0 to turn off)\n",
                 plain);
}

void PresentRegion(CartlinkPort& port, int controller) {
    const Port::CartlinkRegionCalls& region = Port::CartlinkRegion();
    // regionKind stays 0 on this path, and FoldPresentedChanges relies on that to pick the
    // first-generation decoder. A ROM with 0x8000 bytes of RAM that is not taken here is still
    // tried as second generation below.
    if (port.ram.size() == 0x8000 && region.isJapaneseGen1(port.rom.data(), port.rom.size())) {
        port.rom = region.presentGen1Rom(port.rom);
        if (port.rom.size() > 0x147 && port.rom[0x147] == 0x13) {
            port.mapper = 3;
        }
        port.regionView = 1;
        std::fprintf(
            stderr,
            "[lumopak] controller %d: Japanese cartridge, presented as a western one (%zu KB ROM image, "
            "save in the western layout; PORT_LUMO_REGION_COMPAT=0 to turn off)\n",
            controller, port.rom.size() / 1024);
    } else if (port.ram.size() == 0x10000 || port.ram.size() == 0x8000) {
        port.regionKind = region.detectGen2Kind(port.rom.data(), port.rom.size());
        if (port.regionKind != 0) {
            port.rom = region.presentGen2Rom(port.rom);
            port.regionView = 1;
            std::fprintf(
                stderr,
                "[lumopak] controller %d: %s cartridge, presented as a western one (save in the western "
                "layout; PORT_LUMO_REGION_COMPAT=0 to turn off)\n",
                controller, region.regionKindName(port.regionKind));
        }
    }
}

// A clock value of 0 or more, the whole text a number (decimal, 0x hexadecimal or 0 octal); no
// sign, blank or trailing letter.
bool ParseFixedClock(const char* text, std::int64_t& seconds) {
    // strtoll would skip blanks and accept a sign, so the first character is tested beforehand.
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success. Base 0 reads 0x10 as 16 and
    // 010 as 8; in 12s the end pointer stops at the s and the text is refused.
    errno = 0;
    const long long value = std::strtoll(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value < 0) {
        return false;
    }
    seconds = value;
    return true;
}

void StartClock(CartlinkPort& port, int controller) {
    const std::int64_t now = Port::CartlinkNow();
    port.clockBaseTime = now;
    if (const char* fixed = NonEmptyVariable("PORT_LUMO_RTC")) {
        std::int64_t seconds = 0;
        if (ParseFixedClock(fixed, seconds)) {
            port.clockFixed = 1;
            port.clockBase = seconds;
            return;
        }
        std::fprintf(stderr,
                     "[lumopak] controller %d: PORT_LUMO_RTC=%s is not a number of seconds of 0 or more "
                     "(decimal, 0x hexadecimal or 0 octal); the clock follows the host's\n",
                     controller, fixed);
    }
    const std::time_t seconds = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Days wrap at 512, and the time of day is the host's local one. For now = 1000000000 the day
    // is 11574, which wraps to 310; on a host set to UTC the time is 01:46:40, so the base is 310
    // * 86400 + 6400 = 26790400.
    port.clockBase = (now / 86400 % 512) * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// False when the save must not be used: it is another port's, the ROM itself, or unreadable.
bool LoadSave(CartlinkAdapter& adapter, int n, const std::string& romPath) {
    CartlinkPort& port = adapter.ports[static_cast<std::size_t>(n)];
    const int controller = n + 1;
    // Ports open in order, so comparing with the earlier ones covers every pair. A port that
    // stayed out has loaded 0 and does not block its save for others.
    for (int other = 0; other < n; ++other) {
        const CartlinkPort& earlier = adapter.ports[static_cast<std::size_t>(other)];
        if (earlier.loaded != 0 && !earlier.savePath.empty() && SameFile(earlier.savePath, port.savePath)) {
            std::fprintf(
                stderr,
                "[lumopak] controller %d: the save %s is already controller %d's; this cartridge stays out "
                "for this run so that neither save overwrites the other (give it its own with %s)\n",
                controller, port.savePath.c_str(), other + 1, kSaveVariables[n]);
            return false;
        }
    }
    // The write-back replaces the whole file at savePath, so a save that is the ROM, by name or
    // through a link, would cost the user the ROM.
    if (SameFile(romPath, port.savePath)) {
        std::fprintf(
            stderr,
            "[lumopak] controller %d: the save %s is the ROM file itself; this cartridge stays out for this "
            "run (give it a save of its own with %s)\n",
            controller, port.savePath.c_str(), kSaveVariables[n]);
        return false;
    }

    Port::SweepSaveTemporaries(port.savePath);
    // No longer than the RAM and a clock's record after it: a larger file is no save of this cartridge.
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read =
        Kit::ReadRegularFile(port.savePath, port.ram.size() + kLargestClockTail, bytes);
    const std::string reason = read.Reason();
    switch (read.status) {
    case Kit::RegularFileStatus::Read:
        break;
    case Kit::RegularFileStatus::Missing:
        std::fprintf(stderr, "[lumopak] controller %d: no save file %s (empty battery RAM)\n", controller,
                     port.savePath.c_str());
        return true;
    default: {
        // Starting with blank RAM would replace the save at the game's first write.
        std::fprintf(
            stderr,
            "[lumopak] controller %d: cannot read the save %s (%s); this cartridge stays out for this run "
            "so that the save is not replaced\n",
            controller, port.savePath.c_str(), reason.c_str());
        Port::RecordSaveFailure(
            "Cannot read the Cartlink save " + port.savePath + " (" + reason + "): controller " +
            std::to_string(controller) +
            "'s cartridge is left out so that the save is kept. Check the file, then start "
            "again.");
        return false;
    }
    }
    // A file of 32816 bytes fills 32768 bytes of RAM and leaves 48 for saveTail, which
    // port_CartlinkSaveBattery appends again so that the clock's record is not lost. A shorter
    // file fills only the start, the rest stays 0xFF and the tail is empty.
    const std::size_t inRam = std::min(bytes.size(), port.ram.size());
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(inRam), port.ram.begin());
    port.saveTail.assign(bytes.begin() + static_cast<std::ptrdiff_t>(inRam), bytes.end());
    std::fprintf(stderr, "[lumopak] controller %d: save %s (%zu bytes)\n", controller, port.savePath.c_str(),
                 bytes.size());
    return true;
}

// Fills one port from the environment. loaded is set last, so a port that fails at any step stays
// invisible to LoadedCartlinkPort. The order matters: the RAM is sized from the ROM before the
// save is read, as the save's size limit and the copy depend on it, and the region step looks at
// the RAM size of the cartridge as it was read.
void OpenPort(CartlinkAdapter& adapter, int n, bool regionCompat) {
    CartlinkPort& port = adapter.ports[static_cast<std::size_t>(n)];
    const int controller = n + 1;
    const char* romVariable = NonEmptyVariable(kRomVariables[n]);
    if (romVariable == nullptr) {
        return;
    }
    const std::string romPath = romVariable;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(romPath, kLargestRom, port.rom);
    switch (read.status) {
    case Kit::RegularFileStatus::Missing:
    case Kit::RegularFileStatus::CannotOpen:
        std::fprintf(stderr, "[lumopak] cannot open %s\n", romPath.c_str());
        return;
    case Kit::RegularFileStatus::TooLarge:
        std::fprintf(stderr,
                     "[lumopak] controller %d: %s is %llu bytes, larger than the largest Lumetta cartridge "
                     "(8 MiB); this cartridge stays out for this run\n",
                     controller, romPath.c_str(), static_cast<unsigned long long>(read.size));
        return;
    default:
        break;
    }
    // At least 0x8000 bytes means that the header, which ends at 0x14F, can be indexed below
    // without further tests.
    if (port.rom.size() <= 0x7FFF) {
        std::fprintf(stderr, "[lumopak] %s is not a Lumetta ROM\n", romPath.c_str());
        port.rom.clear();
        return;
    }

    port.mapper = MapperForType(port.rom[0x147]);
    port.ram.assign(RamSizeForCode(port.rom[0x149]), 0xFF);
    const char* saveVariable = NonEmptyVariable(kSaveVariables[n]);
    port.savePath = saveVariable != nullptr ? std::string(saveVariable) : DefaultSavePath(romPath);
    if (!LoadSave(adapter, n, romPath)) {
        port = CartlinkPort{};
        return;
    }
    if (regionCompat) {
        RewriteTitle(port);
        PresentRegion(port, controller);
    }
    StartClock(port, controller);
    port.loaded = 1;
    std::fprintf(stderr, "[lumopak] controller %d: %s, KVX%d, ROM %zu KB, RAM %zu KB\n", controller,
                 romPath.c_str(), port.mapper, port.rom.size() / 1024, port.ram.size() / 1024);
}

// Once per process, at the first probe, handle initialisation or loaded query. The lock is held.
void OpenCartridges() {
    CartlinkAdapter& adapter = Port::Detail::Cartlink();
    if (adapter.opened) {
        return;
    }
    // Set before the ports are tried, so a cartridge that failed is not tried again; changed
    // variables count only after ResetCartlinkForTests.
    adapter.opened = true;
    // Only the exact text 0 turns the region handling off; unset, empty or anything else leaves it
    // on.
    const char* compat = std::getenv("PORT_LUMO_REGION_COMPAT");
    const bool regionCompat = compat == nullptr || std::strcmp(compat, "0") != 0;
    for (int n = 0; n < 4; ++n) {
        OpenPort(adapter, n, regionCompat);
    }
}

CartlinkPort* PortOfHandle(const CartlinkDriverPort* handle) {
    return handle != nullptr ? Port::Detail::LoadedCartlinkPort(handle->channel) : nullptr;
}

// The game's writes into the presented image go back into the cartridge's own layout; false when
// the translation refused some of them, which then never reach the save.
bool FoldPresentedChanges(CartlinkPort& port) {
    if (port.presentedChanged == 0) {
        return true;
    }
    // Cleared even when the translation below refuses writes, so a refusal is reported once, by
    // the transfer that caused it.
    port.presentedChanged = 0;
    // The copy is what shows whether the translation changed any byte. A write of the value
    // already there leaves dirty alone and so asks for no file write.
    const std::vector<std::uint8_t> before = port.ram;
    const Port::CartlinkRegionCalls& region = Port::CartlinkRegion();
    bool taken = true;
    if (port.regionKind == 0) {
        region.decodeGen1Changes(port.presented, port.ram, port.firstGenState);
    } else {
        taken = region.decodeSaveChanges(port.presented, port.ram, port.secondGenState);
    }
    if (port.ram != before) {
        port.dirty = 1;
    }
    return taken;
}

} // namespace

// ---- Write-back ----

bool port_CartlinkSaveBattery(CartlinkPort& port) {
    // True here means nothing is owed, so callers need not check first: unchanged RAM or a port
    // without a save path touches no file. The caller holds the adapter's mutex.
    if (port.dirty == 0 || port.savePath.empty()) {
        return true;
    }
    std::string error;
    bool saved = false;
    if (port.saveTail.empty()) {
        saved = Port::WriteFileAtomic(port.savePath, port.ram.data(), port.ram.size(), error);
    } else {
        std::vector<std::uint8_t> image = port.ram;
        image.insert(image.end(), port.saveTail.begin(), port.saveTail.end());
        saved = Port::WriteFileAtomic(port.savePath, image.data(), image.size(), error);
    }
    // Copied at once, since later library calls may change errno.
    const int cause = errno;
    if (saved) {
        port.dirty = 0;
        Port::NoteSaveSucceeded();
        return true;
    }
    // dirty stays set: the next write into the RAM, the next power-off or the program's end tries
    // again.
    Port::RecordRefusedWrite(port.savePath, error, cause);
    std::fprintf(stderr, "[lumopak] SAVE FAILED: %s\n", error.c_str());
    return false;
}

namespace Port {

// Tries each loaded port that has changes, goes on after a failure and returns how many stayed
// unsaved. It does not open cartridges, so a run that never used them returns 0.
int SaveUnsavedCartridges() {
    Detail::CartlinkAdapter& adapter = Detail::Cartlink();
    std::lock_guard lock(adapter.mutex);
    int unsaved = 0;
    for (int n = 0; n < 4; ++n) {
        CartlinkPort* port = Detail::LoadedCartlinkPort(n);
        if (port == nullptr || port->dirty == 0 || port->savePath.empty()) {
            continue;
        }
        if (port_CartlinkSaveBattery(*port)) {
            std::fprintf(stderr, "[lumopak] controller %d: the cartridge's save %s was written at exit\n",
                         n + 1, port->savePath.c_str());
        } else {
            ++unsaved;
            std::fprintf(stderr,
                         "[lumopak] controller %d: the cartridge's save %s could not be written at exit; the "
                         "file keeps what it held before\n",
                         n + 1, port->savePath.c_str());
        }
    }
    return unsaved;
}

} // namespace Port

// ---- Accessory calls ----

extern "C" {

// Bit n of the mask stands for port n: cartridges in ports 0 and 2 give 0x05. The answer is 0 even
// with no cartridge, so the caller must look at the mask.
int32_t port_CartlinkProbeAll(struct MessageQueue* /*queue*/, uint8_t* mask) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    OpenCartridges();
    std::uint8_t loaded = 0;
    for (int n = 0; n < 4; ++n) {
        if (Port::Detail::LoadedCartlinkPort(n) != nullptr) {
            loaded = static_cast<std::uint8_t>(loaded | (1u << n));
        }
    }
    if (mask != nullptr) {
        *mask = loaded;
    }
    return 0;
}

// The handle is filled in even when the port is empty; then its status stays 0 and the answer is
// 1. Later calls find the port by the channel stored here.
int32_t port_CartlinkInitHandle(struct MessageQueue* queue, CartlinkDriverPort* handle, int32_t channel) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    OpenCartridges();
    if (handle == nullptr) {
        return 1;
    }
    handle->queue = queue;
    handle->channel = channel;
    handle->status = 0;
    handle->activeBank = 0;
    if (Port::Detail::LoadedCartlinkPort(channel) == nullptr) {
        return 1;
    }
    handle->status = 16;
    return 0;
}

// Power-off is a write-back point, also while a batch is open. The port counts as off even when
// the save fails; the changes stay owed.
int32_t port_CartlinkSetPower(CartlinkDriverPort* handle, int32_t on) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    if (handle != nullptr && TraceOn()) {
        std::fprintf(stderr, "[lumopak-trace] power channel=%d flag=%d\n", handle->channel, on);
    }
    CartlinkPort* port = PortOfHandle(handle);
    if (port == nullptr) {
        return 1;
    }
    port->powered = on != 0 ? 1 : 0;
    if (on == 0 && !port_CartlinkSaveBattery(*port)) {
        return PORT_CARTLINK_NOT_SAVED;
    }
    return 0;
}

int32_t port_CartlinkGetStatus(CartlinkDriverPort* handle, uint8_t* status) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    CartlinkPort* port = PortOfHandle(handle);
    if (status != nullptr) {
        *status = port != nullptr ? static_cast<std::uint8_t>(0x88 | port->powered) : 0;
    }
    return port != nullptr ? 0 : 1;
}

// Moves size bytes, then folds, then saves, and the order is needed: the save writes port.ram,
// which holds writes to a presented image only after FoldPresentedChanges. The answer is 1 for no
// cartridge or a missing buffer, PORT_CARTLINK_NOT_SAVED for a RAM write whose save or translation
// failed, else 0.
int32_t port_CartlinkReadWrite(CartlinkDriverPort* handle, uint16_t write, uint16_t address, uint8_t* buffer,
                               uint16_t size) {
    Port::Detail::CartlinkAdapter& adapter = Port::Detail::Cartlink();
    std::lock_guard lock(adapter.mutex);
    CartlinkPort* port = PortOfHandle(handle);
    if (port == nullptr || (buffer == nullptr && size > 0)) {
        return 1;
    }
    // Raw access sees the cartridge's own layout. It needs both a presented port and the very
    // handle registered for this channel; other handles get the presented view.
    const bool raw =
        port->regionView != 0 && adapter.rawHandles[static_cast<std::size_t>(handle->channel)] == handle;
    bool reachedRam = false;
    if (write != 0) {
        for (std::uint32_t i = 0; i < size; ++i) {
            // WriteByte must stand on the left: the other way round, || would skip the call, and
            // so the write, once one byte had reached the RAM.
            reachedRam = port->WriteByte(address + i, buffer[i], raw) || reachedRam;
        }
    } else {
        for (std::uint32_t i = 0; i < size; ++i) {
            buffer[i] = port->ReadByte(address + i, raw);
        }
    }
    const bool taken = FoldPresentedChanges(*port);
    // Short reads from 0x8000 up are left out of the trace: 32 bytes at 0xA000 print nothing, the
    // same read at 0x4000 does.
    if (write == 0 && !(address >= 0x8000 && size < 256) && TraceOn()) {
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < size; ++i) {
            sum += buffer[i];
        }
        std::fprintf(stderr,
                     "[lumopak-trace] read channel=%d addr=%04x size=%04x rombank=%u rambank=%u sum=%x\n",
                     handle->channel, address, size, static_cast<unsigned>(port->romBank),
                     static_cast<unsigned>(port->ramBank), sum);
    }
    // A write into the battery RAM answers for the save file: the game must not count on bytes the
    // disk refused (this write's, or earlier ones still owed) or the translation kept out. Register
    // writes change nothing the file holds and leave an owed write-back to the next RAM write.
    if (reachedRam && ((port->batchOpen == 0 && !port_CartlinkSaveBattery(*port)) || !taken)) {
        // With a batch open the save is put off until port_CartlinkBatch closes it, so then only a
        // refused translation leads here.
        return PORT_CARTLINK_NOT_SAVED;
    }
    return 0;
}

// Reading the header also switches the port on. Without a cartridge the header is zeroed, so the
// caller does not see stale data.
int32_t port_CartlinkReadHeader(CartlinkDriverPort* handle, LumoCartHeader* header, uint8_t* status) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    CartlinkPort* port = PortOfHandle(handle);
    if (status != nullptr) {
        *status = port != nullptr ? 0x89 : 0;
    }
    if (port == nullptr) {
        if (header != nullptr) {
            *header = LumoCartHeader{};
        }
        return 1;
    }
    port->powered = 1;
    if (header != nullptr) {
        const std::vector<std::uint8_t>& rom = port->rom;
        const auto big16 = [&rom](std::size_t at) {
            return static_cast<std::uint16_t>(rom[at] << 8 | rom[at + 1]);
        };
        header->entry[0] = big16(0x100);
        header->entry[1] = big16(0x102);
        std::memcpy(header->logo, &rom[0x104], sizeof header->logo);
        std::memcpy(header->title, &rom[0x134], sizeof header->title);
        header->licensee = big16(0x144);
        // Copies 0x146 to 0x14D in one go, over sgbFlag and the members behind it; these must stay
        // together in this order without padding.
        std::memcpy(&header->sgbFlag, &rom[0x146], 8);
        header->globalChecksum = big16(0x14E);
    }
    return 0;
}

int32_t port_CartlinkCheckConnector(CartlinkDriverPort* handle, uint8_t* status) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    CartlinkPort* port = PortOfHandle(handle);
    if (status != nullptr) {
        *status = port != nullptr ? 0x89 : 0;
    }
    if (port == nullptr) {
        return 1;
    }
    port->powered = 1;
    return 0;
}

// One raw handle per channel; a later one replaces it. The pointer is compared, not followed, when
// port_CartlinkReadWrite looks for it under the handle's current channel, so a handle given
// another channel must be registered again.
void port_CartlinkRegisterRawHandle(CartlinkDriverPort* handle) {
    Port::Detail::CartlinkAdapter& adapter = Port::Detail::Cartlink();
    std::lock_guard lock(adapter.mutex);
    if (handle != nullptr && handle->channel >= 0 && handle->channel <= 3) {
        adapter.rawHandles[static_cast<std::size_t>(handle->channel)] = handle;
    }
}

int32_t port_CartlinkIsLoaded(int32_t port) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    OpenCartridges();
    return Port::Detail::LoadedCartlinkPort(port) != nullptr ? 1 : 0;
}

// Reads the cartridge's own layout. With no cartridge, or before the cartridges were opened, it
// gives 0xFF, which stored data can also hold; port_CartlinkIsLoaded tells the two apart.
uint8_t port_CartlinkFetchByte(int32_t port, uint16_t address) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    CartlinkPort* record = Port::Detail::LoadedCartlinkPort(port);
    return record != nullptr ? record->ReadByte(address, true) : 0xFF;
}

// Writes in the cartridge's own layout and does not save; the file follows at a later save, such
// as port_CartlinkFlush.
void port_CartlinkStoreByte(int32_t port, uint16_t address, uint8_t value) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    if (CartlinkPort* record = Port::Detail::LoadedCartlinkPort(port)) {
        record->WriteByte(address, value, true);
    }
}

// While open, RAM writes through port_CartlinkReadWrite do not write the file; closing does it
// once for all of them. The batch is closed even if that save fails.
int32_t port_CartlinkBatch(CartlinkDriverPort* handle, int32_t open) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    CartlinkPort* port = PortOfHandle(handle);
    if (port == nullptr) {
        return 1;
    }
    port->batchOpen = open != 0 ? 1 : 0;
    if (open == 0 && !port_CartlinkSaveBattery(*port)) {
        return PORT_CARTLINK_NOT_SAVED;
    }
    return 0;
}

void port_CartlinkFlush(int32_t port) {
    std::lock_guard lock(Port::Detail::Cartlink().mutex);
    if (CartlinkPort* record = Port::Detail::LoadedCartlinkPort(port)) {
        port_CartlinkSaveBattery(*record);
    }
}

} // extern "C"

// ---- Test hooks ----

namespace Port {

// Unsaved changes are dropped, not written. The next probe reads the environment and the files
// again.
void ResetCartlinkForTests() {
    Detail::CartlinkAdapter& adapter = Detail::Cartlink();
    std::lock_guard lock(adapter.mutex);
    adapter.opened = false;
    adapter.ports = {};
    adapter.rawHandles = {};
    sClock.store(nullptr);
    sRegion.store(&kRegionCalls);
}

// Set it before the cartridges are opened: StartClock takes the base time then. Null goes back to
// the host's time.
void SetCartlinkClockForTests(std::int64_t (*now)()) {
    sClock.store(now);
}

} // namespace Port
