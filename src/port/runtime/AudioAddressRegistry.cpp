#include "port/runtime/AudioAddressRegistry.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Open addressing over a power-of-two table: the task looks up every command that names host memory
// each frame, and the writer overwrites the same keys frame after frame, so a lookup must be a hash
// and a probe or two, and rewriting a known key must not allocate. The table only grows, when it
// would be more than half full.
struct Slot {
    const void* key;
    AudioAddressEntry entry;
};

struct Registry {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::size_t used = 0;
    // A null key cannot sit in the table (null marks a free slot).
    bool hasNullKey = false;
    AudioAddressEntry nullKeyEntry{nullptr, 0};

    std::size_t Home(const void* key) const {
        // Commands are 8 bytes apart: Fibonacci hashing spreads such keys over the whole table.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots.size() - 1);
    }

    AudioAddressEntry* Find(const void* key) {
        if (key == nullptr) {
            return hasNullKey ? &nullKeyEntry : nullptr;
        }
        if (slots.empty()) {
            return nullptr;
        }
        for (std::size_t i = Home(key);; i = (i + 1) & (slots.size() - 1)) {
            if (slots[i].key == key) {
                return &slots[i].entry;
            }
            if (slots[i].key == nullptr) {
                return nullptr;
            }
        }
    }

    // Throws std::bad_alloc when the table cannot grow.
    void Insert(const void* key, AudioAddressEntry entry) {
        if (AudioAddressEntry* found = Find(key)) {
            *found = entry;
            return;
        }
        if (key == nullptr) {
            hasNullKey = true;
            nullKeyEntry = entry;
            return;
        }
        if (2 * (used + 1) > slots.size()) {
            Grow();
        }
        std::size_t i = Home(key);
        while (slots[i].key != nullptr) {
            i = (i + 1) & (slots.size() - 1);
        }
        slots[i] = Slot{key, entry};
        ++used;
    }

    void Grow() {
        std::vector<Slot> old(slots.empty() ? 1024 : 2 * slots.size(), Slot{nullptr, {nullptr, 0}});
        old.swap(slots);
        for (const Slot& s : old) {
            if (s.key != nullptr) {
                std::size_t i = Home(s.key);
                while (slots[i].key != nullptr) {
                    i = (i + 1) & (slots.size() - 1);
                }
                slots[i] = s;
            }
        }
    }
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

extern "C" uint32_t Port_RegisterAudioAddress(const void* key, void* pointer, int32_t bigEndian) {
    Registry& r = GetRegistry();
    try {
        std::lock_guard lock(r.mutex);
        r.Insert(key, AudioAddressEntry{pointer, bigEndian});
    } catch (const std::bad_alloc&) {
        // Out of memory: the command then works as unregistered, which the interpreter handles;
        // an exception must not cross into the game's code.
    }
    return static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

extern "C" bool Port_LookupAudioAddress(const void* key, AudioAddressEntry* out) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    const AudioAddressEntry* entry = r.Find(key);
    if (entry == nullptr) {
        return false;
    }
    if (out != nullptr) {
        *out = *entry;
    }
    return entry->pointer != nullptr;
}

extern "C" void Port_LookupAudioAddresses(const void* const* keys, uint32_t count, AudioAddressEntry* entries) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    for (uint32_t i = 0; i < count; ++i) {
        if (const AudioAddressEntry* entry = r.Find(keys[i])) {
            entries[i] = *entry;
        }
    }
}

extern "C" void Port_ResetAudioAddressesForTests(void) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.slots.clear();
    r.used = 0;
    r.hasNullKey = false;
}
