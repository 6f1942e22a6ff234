/*
 * Remembers for each presented record what it was made from, under a key built from the record's
 * own bytes. Registering, looking up and clearing share one map behind one mutex. A lookup matches
 * only if all key bytes are unchanged, and it returns a copy, so no caller holds a reference into
 * the map.
 */
#include "port/cartlink/RecordOrigins.h"

#include <map>
#include <mutex>

namespace {

// Grows by one entry per presented record and is kept for the whole run: a few hundred records a
// cartridge, some tens of bytes each.
struct OriginRegistry {
    std::mutex mutex;
    std::map<std::string, RecordOrigin> entries;
};

OriginRegistry& Registry() {
    static OriginRegistry sRegistry;
    return sRegistry;
}

} // namespace

std::string port_CartlinkRecordKey(int generation, const std::uint8_t* data, const std::uint8_t* nickname,
                                   const std::uint8_t* otName) {
    // Generation 1 keeps both fields 6 bytes further on. The key is 1 + 5 + 2 + 11 + 11 = 30
    // bytes, appended by length so that zero bytes count.
    const std::size_t id = generation == 1 ? 12 : 6;
    const std::size_t dvs = generation == 1 ? 27 : 21;
    std::string key;
    key.reserve(30);
    key += static_cast<char>(data[0]);
    key.append(reinterpret_cast<const char*>(data + id), 5);
    key.append(reinterpret_cast<const char*>(data + dvs), 2);
    key.append(reinterpret_cast<const char*>(nickname), 11);
    key.append(reinterpret_cast<const char*>(otName), 11);
    return key;
}

void port_CartlinkRegisterOrigin(const std::string& key, std::int32_t kind,
                                 std::vector<std::uint8_t> nickname, std::vector<std::uint8_t> otName) {
    OriginRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // Registering a key again replaces its entry.
    registry.entries[key] = RecordOrigin{kind, std::move(nickname), std::move(otName)};
}

RecordOrigin port_CartlinkLookupOrigin(const std::string& key) {
    OriginRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.entries.find(key);
    return found != registry.entries.end() ? found->second : RecordOrigin{};
}

void port_CartlinkClearOrigins() {
    OriginRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.entries.clear();
}
