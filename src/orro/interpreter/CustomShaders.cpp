/*
 * Gives each distinct shader name a number, in order of first registration, and turns that number
 * back into the name. A number is the name's index in the list, and the lookup map's keys are
 * views into the listed strings, so names must outlive the map's entries.
 */
#include "orro/interpreter/CustomShaders.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Orro {
namespace {

struct Registry {
    std::mutex mutex;
    // A deque keeps every name at a stable address, so returned pointers stay valid.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, std::uint64_t> ids;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

std::uint64_t RegisterCustomShader(std::string_view name) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.ids.find(name); it != r.ids.end()) {
        return it->second;
    }
    const std::uint64_t id = r.names.size();
    const std::string& stored = r.names.emplace_back(name);
    // The key has to view the stored string, as the caller's may not last.
    r.ids.emplace(stored, id);
    return id;
}

const char* GetCustomShaderName(std::uint64_t id) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    return id < r.names.size() ? r.names[id].c_str() : nullptr;
}

void ResetCustomShadersForTests() {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.ids.clear();
    r.names.clear();
}

} // namespace Orro
