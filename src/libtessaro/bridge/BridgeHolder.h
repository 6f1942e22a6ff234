#pragma once

// What every function bridge and console-library unit shares: one process-wide held component,
// copied for each call, and calls that never let an exception reach the caller.

#include "kit/log/Log.h"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>

// The calling entry point, for the log line of a failure: its file, line and name.
#define KVT_ENTRY_POINT                                                                                      \
    ::spdlog::source_loc {                                                                                   \
        ::Kit::Detail::ProjectRelativeFile(__FILE__), __LINE__, static_cast<const char*>(__func__)           \
    }

namespace KVT::Detail {

// Logs a failure of an entry point at error level, at the entry point's location.
inline void LogEntryPointFailure(const spdlog::source_loc& where, const char* what) {
    if (spdlog::logger* logger = spdlog::default_logger_raw(); logger != nullptr) {
        if (what != nullptr) {
            logger->log(where, spdlog::level::err, "{} failed: {}", where.funcname, what);
        } else {
            logger->log(where, spdlog::level::err, "{} failed", where.funcname);
        }
    }
}

// Runs the call; whatever it throws is logged and the caller gets the default instead.
template <typename Result, typename Call>
Result Guarded(const spdlog::source_loc& where, Result defaultValue, Call&& call) noexcept {
    try {
        return call();
    } catch (const std::exception& e) {
        LogEntryPointFailure(where, e.what());
    } catch (...) {
        LogEntryPointFailure(where, nullptr);
    }
    return defaultValue;
}

// The component held for one unit; Tag tells apart two units that hold the same type.
template <typename T, typename Tag = T>
class HeldComponent {
  public:
    static std::shared_ptr<T> Load() {
        Holder& holder = Instance();
        std::lock_guard lock(holder.mutex);
        return holder.pointer;
    }

    static void Store(std::shared_ptr<T> pointer) {
        Holder& holder = Instance();
        std::unique_lock lock(holder.mutex);
        std::swap(holder.pointer, pointer);
        lock.unlock(); // the previous component is released outside the lock
    }

    // Runs the call on a copy of the held component, so it outlives the call even when it is
    // replaced meanwhile. Without a component, or when the call throws, the caller gets the default.
    template <typename Result, typename Call>
    static Result Forward(const spdlog::source_loc& where, Result defaultValue, Call&& call) noexcept {
        return Guarded(where, defaultValue, [&]() -> Result {
            const std::shared_ptr<T> held = Load();
            return held ? call(*held) : defaultValue;
        });
    }

    template <typename Call>
    static void Forward(const spdlog::source_loc& where, Call&& call) noexcept {
        Forward(where, 0, [&](T& held) {
            call(held);
            return 0;
        });
    }

  private:
    // A short lock guards only the copy of the pointer, never a call through it.
    struct Holder {
        // The log registry is made first, so that it is destroyed after the held component, whose
        // destructor logs while the static destructors run at exit.
        Holder() { (void)spdlog::default_logger_raw(); }
        std::mutex mutex;
        std::shared_ptr<T> pointer;
    };

    static Holder& Instance() {
        static Holder sHolder;
        return sHolder;
    }
};

} // namespace KVT::Detail
