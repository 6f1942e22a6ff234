#include "port/runtime/AudioAddressRegistry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Commands are 8 bytes each and a list's lie side by side, so their entries are kept in pages of
// 4 KiB of keys, an entry per 8-byte key. A page once made is never moved or freed, and the writer
// overwrites its entries frame after frame: rewriting a known key, and every lookup, take no lock
// (the lock only guards making a page, and the map of keys off the 8-byte grid, which no list has).
// The writer never writes the list the task runs, so an entry is never written and read at once;
// its fields are atomic only so that neighbouring entries can be.
constexpr unsigned kPageShift = 12;
constexpr std::size_t kPageSlots = (std::size_t{1} << kPageShift) / 8;

struct Slot {
    std::atomic<void*> pointer{nullptr};
    std::atomic<int32_t> bigEndian{0};
};

struct Page {
    std::uintptr_t number = 0;
    // Bit s: slot s has been registered. Set after the slot's first entry, with release.
    std::atomic<std::uint64_t> present[kPageSlots / 64] = {};
    Slot slots[kPageSlots];
};

// Open addressing over the page numbers, a power of two in size, at most half full.
struct Directory {
    explicit Directory(std::size_t size) : mask(size - 1), cells(new std::atomic<Page*>[size]) {
        for (std::size_t i = 0; i < size; ++i) {
            cells[i].store(nullptr, std::memory_order_relaxed);
        }
    }
    std::size_t mask;
    std::unique_ptr<std::atomic<Page*>[]> cells;

    std::size_t Home(std::uintptr_t number) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(number) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    Page* Find(std::uintptr_t number) const {
        for (std::size_t i = Home(number);; i = (i + 1) & mask) {
            Page* page = cells[i].load(std::memory_order_acquire);
            if (page == nullptr || page->number == number) {
                return page;
            }
        }
    }
    void Place(Page* page) {
        std::size_t i = Home(page->number);
        while (cells[i].load(std::memory_order_relaxed) != nullptr) {
            i = (i + 1) & mask;
        }
        cells[i].store(page, std::memory_order_release);
    }
};

struct Registry {
    std::mutex mutex;
    std::atomic<Directory*> directory{nullptr};
    // Under the lock. Directories outgrown are kept: a lookup may still be walking one.
    std::vector<std::unique_ptr<Directory>> directories;
    std::vector<std::unique_ptr<Page>> pages;
    std::unordered_map<const void*, AudioAddressEntry> offGrid;

    Page* FindPage(std::uintptr_t number) const {
        const Directory* d = directory.load(std::memory_order_acquire);
        return d == nullptr ? nullptr : d->Find(number);
    }

    // Under the lock; throws std::bad_alloc when there is no room for the page.
    Page* MakePage(std::uintptr_t number) {
        if (Page* made = FindPage(number)) {
            return made;
        }
        Directory* d = directory.load(std::memory_order_relaxed);
        auto page = std::make_unique<Page>();
        page->number = number;
        directories.reserve(directories.size() + 1);
        pages.reserve(pages.size() + 1);
        if (d == nullptr || 2 * (pages.size() + 1) > d->mask + 1) {
            auto bigger = std::make_unique<Directory>(d == nullptr ? 16 : 2 * (d->mask + 1));
            for (const auto& kept : pages) {
                bigger->Place(kept.get());
            }
            d = bigger.get();
            directories.push_back(std::move(bigger));
            d->Place(page.get());
            directory.store(d, std::memory_order_release);
        } else {
            d->Place(page.get());
        }
        pages.push_back(std::move(page));
        return pages.back().get();
    }
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

bool OffGrid(const void* key) {
    return (reinterpret_cast<std::uintptr_t>(key) & 7) != 0;
}

std::size_t SlotOf(const void* key) {
    return (reinterpret_cast<std::uintptr_t>(key) & ((std::uintptr_t{1} << kPageShift) - 1)) >> 3;
}

std::uintptr_t PageOf(const void* key) {
    return reinterpret_cast<std::uintptr_t>(key) >> kPageShift;
}

// The entry of an on-grid key in its page (null when the page has none), when it has one.
inline bool ReadSlot(const Page* page, const void* key, AudioAddressEntry& out) {
    const std::size_t s = SlotOf(key);
    if (page == nullptr || (page->present[s / 64].load(std::memory_order_acquire) >> (s % 64) & 1) == 0) {
        return false;
    }
    out = AudioAddressEntry{page->slots[s].pointer.load(std::memory_order_relaxed),
                            page->slots[s].bigEndian.load(std::memory_order_relaxed)};
    return true;
}

// The entry of an on-grid key, when it has one.
bool Read(const Registry& r, const void* key, AudioAddressEntry& out) {
    return ReadSlot(r.FindPage(PageOf(key)), key, out);
}

// The entry of any key, when it has one.
bool ReadAny(Registry& r, const void* key, AudioAddressEntry& out) {
    if (!OffGrid(key)) {
        return Read(r, key, out);
    }
    std::lock_guard lock(r.mutex);
    const auto it = r.offGrid.find(key);
    if (it == r.offGrid.end()) {
        return false;
    }
    out = it->second;
    return true;
}

} // namespace

extern "C" uint32_t Port_RegisterAudioAddress(const void* key, void* pointer, int32_t bigEndian) {
    Registry& r = GetRegistry();
    try {
        if (OffGrid(key)) {
            std::lock_guard lock(r.mutex);
            r.offGrid.insert_or_assign(key, AudioAddressEntry{pointer, bigEndian});
        } else {
            Page* page = r.FindPage(PageOf(key));
            if (page == nullptr) {
                std::lock_guard lock(r.mutex);
                page = r.MakePage(PageOf(key));
            }
            const std::size_t s = SlotOf(key);
            page->slots[s].pointer.store(pointer, std::memory_order_relaxed);
            page->slots[s].bigEndian.store(bigEndian, std::memory_order_relaxed);
            const std::uint64_t bit = std::uint64_t{1} << (s % 64);
            if ((page->present[s / 64].load(std::memory_order_relaxed) & bit) == 0) {
                page->present[s / 64].fetch_or(bit, std::memory_order_release);
            }
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: the command then works as unregistered, which the interpreter handles;
        // an exception must not cross into the game's code.
    }
    return static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

extern "C" bool Port_LookupAudioAddress(const void* key, AudioAddressEntry* out) {
    AudioAddressEntry entry{};
    if (!ReadAny(GetRegistry(), key, entry)) {
        return false;
    }
    if (out != nullptr) {
        *out = entry;
    }
    return entry.pointer != nullptr;
}

extern "C" void Port_LookupAudioAddresses(const void* const* keys, uint32_t count, AudioAddressEntry* entries) {
    Registry& r = GetRegistry();
    // A list's commands lie side by side, so keys in a row mostly share a page: it is found once
    // for each run of them. The keys' pages were all made before the list was handed over, so a
    // page missing now is missing for the whole batch.
    const Page* page = nullptr;
    std::uintptr_t number = 0;
    bool looked = false;
    for (uint32_t i = 0; i < count; ++i) {
        const void* key = keys[i];
        if (OffGrid(key)) {
            ReadAny(r, key, entries[i]);
            continue;
        }
        if (!looked || PageOf(key) != number) {
            number = PageOf(key);
            page = r.FindPage(number);
            looked = true;
        }
        ReadSlot(page, key, entries[i]);
    }
}

// With no other thread using the registry: lookups walk the pages without the lock.
extern "C" void Port_ResetAudioAddressesForTests(void) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.directory.store(nullptr, std::memory_order_release);
    r.directories.clear();
    r.pages.clear();
    r.offGrid.clear();
}
