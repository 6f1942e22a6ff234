#include "port/runtime/AudioAddressRegistry.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, AudioAddressEntry> entries;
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
        r.entries.insert_or_assign(key, AudioAddressEntry{pointer, bigEndian});
    } catch (const std::bad_alloc&) {
        // Out of memory: the command then works as unregistered, which the interpreter handles;
        // an exception must not cross into the game's code.
    }
    return static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

extern "C" bool Port_LookupAudioAddress(const void* key, AudioAddressEntry* out) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.entries.find(key);
    if (it == r.entries.end()) {
        return false;
    }
    if (out != nullptr) {
        *out = it->second;
    }
    return it->second.pointer != nullptr;
}

extern "C" void Port_LookupAudioAddresses(const void* const* keys, uint32_t count, AudioAddressEntry* entries) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    for (uint32_t i = 0; i < count; ++i) {
        const auto it = r.entries.find(keys[i]);
        if (it != r.entries.end()) {
            entries[i] = it->second;
        }
    }
}

extern "C" void Port_ResetAudioAddressesForTests(void) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.entries.clear();
}
