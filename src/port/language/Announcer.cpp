// The announcer's voices from other regions' images. A load copies the image's three announcer
// fonts and their sample banks into the slot the sound driver is not reading; the driver takes the
// new locations in its own update. Sections: state; loading a slot; the choice; the sound driver's
// calls.

#include "LanguageDetail.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/RomCheck.h"
#include "port/language/Announcer.h"
#include "port/language/CommentLists.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

using Port::Language::Be32;
using Port::Language::PutBe32;

namespace {

// --- State ------------------------------------------------------------------------------------

constexpr std::uint64_t kImageSize = 0x4000000;
constexpr std::uint64_t kSlotLimit = 0x2000000;
constexpr std::uint32_t kWindows[2] = {0x08000000, 0x0A000000};
// Where the game's own fonts and banks lie; its tables' offsets count from these.
constexpr std::uint32_t kFontBase = 0x4AD450;
constexpr std::uint32_t kBankBase = 0x50F7E0;
// The announcer's entries of both audio tables.
constexpr std::uint32_t kEntries[3] = {5, 6, 8};
constexpr std::uint32_t kTableHead = 16;
constexpr std::uint32_t kEntryBytes = 16;

constexpr const char* kNotKnown = "is not a ROM the port knows";
constexpr const char* kUnexpectedTable = "has an audio table the port does not expect";

struct AnnouncerBanks {
    std::uint32_t fontAddress[3] = {};
    std::uint32_t fontSize[3] = {};
    std::uint32_t bankAddress[3] = {};
    std::uint32_t bankSize[3] = {};
};

struct AnnouncerSlot {
    std::string code;
    AnnouncerBanks banks;
    std::array<std::uint8_t, kCommentListTableBytes> comments{};
    // What DMA reads; replaced only while the slot is not the driver's.
    std::unique_ptr<const std::vector<std::uint8_t>> owned;
    std::atomic<const std::vector<std::uint8_t>*> data{nullptr};
};

struct SwitchState {
    // Held by a load from start to end; the sound driver only tries it.
    std::mutex mutex;
    // Always one of the literals of Literal(), so a reader never sees a string change under it.
    std::atomic<const char*> current{"en"};
    // -1 is the game's own banks.
    std::atomic<std::int32_t> requested{-1};
    std::atomic<std::int32_t> inUse{-1};
    std::atomic<std::int32_t> pending{0};
    bool tablesKnown = false;
    AnnouncerBanks builtIn;
    AnnouncerSlot slots[2];
};

void (*sLoadHook)() = nullptr;

SwitchState& State() {
    static SwitchState state;
    return state;
}

const char* Literal(const std::string& code) {
    for (const char* known : {"en", "es", "jp", "de", "fr", "it"}) {
        if (code == known) {
            return known;
        }
    }
    return nullptr;
}

// --- Loading a slot ---------------------------------------------------------------------------

// What a load builds before anything of the slots changes.
struct SlotContents {
    AnnouncerBanks banks;
    std::vector<std::uint8_t> data;
    std::array<std::uint8_t, kCommentListTableBytes> comments{};
};

// Appends the entry's bytes (at its offset plus `base`) padded to 16; false when they lie outside
// the image or would not fit the slot.
bool AppendEntry(const std::uint8_t* image, std::uint32_t table, std::uint32_t entry, std::uint32_t base,
                 std::uint32_t window, std::vector<std::uint8_t>& data, std::uint32_t& address,
                 std::uint32_t& size) {
    const std::uint64_t at = std::uint64_t{table} + kTableHead + kEntryBytes * entry;
    if (at + 8 > kImageSize) {
        return false;
    }
    const std::uint64_t start = std::uint64_t{Be32(image + at)} + base;
    const std::uint32_t length = Be32(image + at + 4);
    const std::uint64_t end = (data.size() + std::uint64_t{length} + 15) & ~std::uint64_t{15};
    if (start + length > kImageSize || end > kSlotLimit) {
        return false;
    }
    address = window + static_cast<std::uint32_t>(data.size());
    size = length;
    data.insert(data.end(), image + start, image + start + length);
    data.resize(end);
    return true;
}

// Reads the image and builds the slot's contents from it: empty, else the reason it failed.
std::string BuildSlot(const std::string& path, const LanguageRomRecord& record, std::uint32_t window,
                      SlotContents& out) {
    // Only a regular file of at most an image's size: a pipe would hold the lock for ever, and a
    // larger file is no image.
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kImageSize, bytes);
    if (read.status == Kit::RegularFileStatus::TooLarge) {
        return kNotKnown;
    }
    if (!read.Read()) {
        return "cannot be read";
    }
    const std::uint8_t* const image = bytes.data();
    // An empty digest is a build that knows none: it matches no file.
    if (bytes.size() != kImageSize || record.digest.empty() ||
        Port_Sha1(image, kImageSize) != record.digest) {
        return kNotKnown;
    }
    out.data.clear();
    for (int i = 0; i < 3; ++i) {
        AnnouncerBanks& b = out.banks;
        if (!AppendEntry(image, record.soundFontTableOffset, kEntries[i], record.fontBase, window, out.data,
                         b.fontAddress[i], b.fontSize[i]) ||
            !AppendEntry(image, record.sampleBankTableOffset, kEntries[i], record.bankBase, window, out.data,
                         b.bankAddress[i], b.bankSize[i])) {
            return kUnexpectedTable;
        }
    }
    if (std::uint64_t{record.commentListOffset} + kCommentListTableBytes > kImageSize) {
        return kUnexpectedTable;
    }
    std::memcpy(out.comments.data(), image + record.commentListOffset, kCommentListTableBytes);
    return {};
}

// The game's comment lists back to the US ones, then onto the slot's language; nothing before the
// start-up took the US copy.
void PutCommentsInPlace(std::int32_t target) {
    std::uint8_t* table = Lang_RestoreUsCommentLists();
    if (table != nullptr && target >= 0) {
        const AnnouncerSlot& slot = State().slots[target];
        Lang_RemapCommentLists(table, slot.comments.data(), slot.code);
    }
}

// The slot's locations where its font is the size of the game's, else the game's own: a font of
// another size would not match the game's instruments.
void Choose(const AnnouncerBanks& builtIn, const AnnouncerBanks& slot, int i, std::uint32_t& fontAddress,
            std::uint32_t& bankAddress, std::uint32_t& bankSize) {
    const bool fits = slot.fontSize[i] == builtIn.fontSize[i];
    fontAddress = fits ? slot.fontAddress[i] : builtIn.fontAddress[i];
    bankAddress = fits ? slot.bankAddress[i] : builtIn.bankAddress[i];
    bankSize = fits ? slot.bankSize[i] : builtIn.bankSize[i];
}

} // namespace

namespace Port::Language {

void ResetAnnouncerForTests() {
    SwitchState& s = State();
    const std::lock_guard lock(s.mutex);
    s.current.store("en");
    s.requested.store(-1);
    s.inUse.store(-1);
    s.pending.store(0);
    s.tablesKnown = false;
    s.builtIn = AnnouncerBanks{};
    sLoadHook = nullptr;
    for (AnnouncerSlot& slot : s.slots) {
        slot.data.store(nullptr);
        slot.owned.reset();
        slot.code.clear();
        slot.banks = AnnouncerBanks{};
        slot.comments.fill(0);
    }
}

} // namespace Port::Language

// --- The choice -------------------------------------------------------------------------------

std::string Lang_LoadAnnouncer(const std::string& code) {
    SwitchState& s = State();
    if (code == s.current.load()) {
        return {};
    }
    const std::lock_guard lock(s.mutex);
    std::int32_t target = -1;
    if (code != "en") {
        LanguageRomList& list = Lang_GetLanguageRomList();
        auto entry = list.begin();
        while (entry != list.end() && entry->first != code) {
            ++entry;
        }
        if (entry == list.end()) {
            return "not provided";
        }
        // Never the slot the sound driver reads.
        target = s.inUse.load() == 0 ? 1 : 0;
        const LanguageRomRecord* record = Lang_FindRomRecord(code);
        SlotContents contents;
        const std::string reason = record == nullptr || Literal(code) == nullptr
                                       ? "no announcer"
                                       : BuildSlot(entry->second, *record, kWindows[target], contents);
        if (sLoadHook != nullptr) {
            sLoadHook();
        }
        if (!reason.empty()) {
            // A failed load leaves both slots as they were: the free one may be the one a switch
            // still pending names.
            std::string message = entry->second + " " + reason;
            list.erase(entry);
            return message;
        }
        AnnouncerSlot& slot = s.slots[target];
        auto data = std::make_unique<const std::vector<std::uint8_t>>(std::move(contents.data));
        slot.data.store(data.get(), std::memory_order_release);
        slot.owned = std::move(data);
        slot.code = code;
        slot.banks = contents.banks;
        slot.comments = contents.comments;
    }

    s.current.store(Literal(code));
    s.requested.exchange(target);
    s.pending.exchange(1);
    PutCommentsInPlace(target);
    std::fprintf(stderr, "[language] announcer: %s\n", code.c_str());
    return {};
}

void Lang_SetAnnouncerIndex(int index) {
    const LanguageRomList& list = Lang_GetLanguageRomList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return;
    }
    // A failure takes the entry out of the list.
    const std::string code = list[static_cast<std::size_t>(index)].first;
    if (const std::string message = Lang_LoadAnnouncer(code); !message.empty()) {
        std::fprintf(stderr, "[language] announcer %s: %s\n", code.c_str(), message.c_str());
        return;
    }
    CVarSetString("gPort.Announcer", code.c_str());
    CVarSave();
}

const char* Lang_GetAnnouncer() {
    return State().current.load();
}

AnnouncerSlotBytes Lang_AnnouncerSlot(int slot) {
    if (slot < 0 || slot > 1) {
        return {nullptr, 0};
    }
    const std::vector<std::uint8_t>* data = State().slots[slot].data.load(std::memory_order_acquire);
    return data != nullptr ? AnnouncerSlotBytes{data->data(), data->size()} : AnnouncerSlotBytes{nullptr, 0};
}

void Lang_RemapAnnouncerComments(uint8_t* table) {
    SwitchState& s = State();
    const std::lock_guard lock(s.mutex);
    const std::int32_t target = s.requested.load();
    if (table != nullptr && target >= 0) {
        Lang_RemapCommentLists(table, s.slots[target].comments.data(), s.slots[target].code);
    }
}

// --- The sound driver's calls -----------------------------------------------------------------

extern "C" void Lang_PatchAnnouncerTables(void* fontTable, void* sampleBankTable) {
    if (fontTable == nullptr || sampleBankTable == nullptr) {
        return;
    }
    auto* fonts = static_cast<std::uint8_t*>(fontTable);
    auto* banks = static_cast<std::uint8_t*>(sampleBankTable);
    AnnouncerBanks builtIn;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t* font = fonts + kTableHead + kEntryBytes * kEntries[i];
        const std::uint8_t* bank = banks + kTableHead + kEntryBytes * kEntries[i];
        builtIn.fontAddress[i] = Be32(font) + kFontBase;
        builtIn.fontSize[i] = Be32(font + 4);
        builtIn.bankAddress[i] = Be32(bank) + kBankBase;
        builtIn.bankSize[i] = Be32(bank + 4);
    }

    SwitchState& s = State();
    const std::lock_guard lock(s.mutex);
    s.builtIn = builtIn;
    s.tablesKnown = true;
    s.pending.exchange(0);
    const std::int32_t slot = s.requested.load();
    s.inUse.exchange(slot);
    if (slot < 0) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        std::uint32_t fontAddress = 0;
        std::uint32_t bankAddress = 0;
        std::uint32_t bankSize = 0;
        Choose(builtIn, s.slots[slot].banks, i, fontAddress, bankAddress, bankSize);
        std::uint8_t* font = fonts + kTableHead + kEntryBytes * kEntries[i];
        std::uint8_t* bank = banks + kTableHead + kEntryBytes * kEntries[i];
        PutBe32(font, fontAddress - kFontBase);
        PutBe32(bank, bankAddress - kBankBase);
        PutBe32(bank + 4, bankSize);
    }
}

extern "C" int32_t Lang_TakeAnnouncerSwitch(uint32_t fontAddress[3], uint32_t fontSize[3], uint32_t bankAddress[3],
                                            uint32_t bankSize[3]) {
    SwitchState& s = State();
    std::unique_lock lock(s.mutex, std::try_to_lock);
    if (!lock.owns_lock() || !s.tablesKnown || s.pending.exchange(0) == 0) {
        return 0;
    }
    const std::int32_t slot = s.requested.load();
    s.inUse.exchange(slot);
    const AnnouncerBanks& chosen = slot < 0 ? s.builtIn : s.slots[slot].banks;
    for (int i = 0; i < 3; ++i) {
        fontSize[i] = s.builtIn.fontSize[i];
        Choose(s.builtIn, chosen, i, fontAddress[i], bankAddress[i], bankSize[i]);
    }
    return 1;
}

namespace Port {

void SetAnnouncerLoadHookForTests(void (*hook)()) {
    sLoadHook = hook;
}

} // namespace Port
