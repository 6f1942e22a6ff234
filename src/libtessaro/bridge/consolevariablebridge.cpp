#include "libtessaro/bridge/consolevariablebridge.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/log/Log.h"

#include <exception>
#include <mutex>
#include <utility>

namespace {

using Held = std::shared_ptr<Kit::ConsoleVariable>;

// The one held component. A short lock guards only the copy of the pointer, never a call.
class HeldConsoleVariable {
  public:
    static Held Load() {
        Holder& holder = Instance();
        std::lock_guard lock(holder.mutex);
        return holder.pointer;
    }

    static void Store(Held variables) {
        Holder& holder = Instance();
        std::unique_lock lock(holder.mutex);
        std::swap(holder.pointer, variables);
        lock.unlock(); // the previous component is released outside the lock
    }

  private:
    struct Holder {
        // The log registry is made first, so that it is destroyed after the held component, whose
        // destructor logs while the static destructors run at exit.
        Holder() { (void)spdlog::default_logger_raw(); }
        std::mutex mutex;
        Held pointer;
    };

    static Holder& Instance() {
        static Holder sHolder;
        return sHolder;
    }
};

// Each call holds its own reference, so the component outlives the call even when it is replaced
// meanwhile. Nothing thrown below may reach the game's code: a failure is logged and the caller
// gets its default.
template <typename Result, typename Call>
Result Forward(const char* function, Result defaultValue, Call&& call) noexcept {
    try {
        if (const Held variables = HeldConsoleVariable::Load()) {
            return call(*variables);
        }
    } catch (const std::exception& e) {
        KIT_LOG_ERROR("{} failed: {}", function, e.what());
    } catch (...) {
        KIT_LOG_ERROR("{} failed", function);
    }
    return defaultValue;
}

template <typename Call>
void Forward(const char* function, Call&& call) noexcept {
    Forward(function, 0, [&](Kit::ConsoleVariable& variables) {
        call(variables);
        return 0;
    });
}

} // namespace

void CVarBridgeSetConsoleVariable(std::shared_ptr<Kit::ConsoleVariable> consoleVariable) {
    HeldConsoleVariable::Store(std::move(consoleVariable));
}

std::shared_ptr<Kit::ConsoleVariable> CVarBridgeGetConsoleVariable() {
    return HeldConsoleVariable::Load();
}

std::shared_ptr<const Kit::CVar> CVarGet(const char* name) {
    return Forward(__func__, std::shared_ptr<const Kit::CVar>(),
                   [&](Kit::ConsoleVariable& variables) { return variables.Get(name); });
}

extern "C" {

int32_t CVarGetInteger(const char* name, int32_t defaultValue) {
    return Forward(__func__, defaultValue,
                   [&](Kit::ConsoleVariable& variables) { return variables.GetInteger(name, defaultValue); });
}

float CVarGetFloat(const char* name, float defaultValue) {
    return Forward(__func__, defaultValue,
                   [&](Kit::ConsoleVariable& variables) { return variables.GetFloat(name, defaultValue); });
}

const char* CVarGetString(const char* name, const char* defaultValue) {
    return Forward(__func__, defaultValue,
                   [&](Kit::ConsoleVariable& variables) { return variables.GetString(name, defaultValue); });
}

KitRgbaColor CVarGetColor(const char* name, KitRgbaColor defaultValue) {
    return Forward(__func__, defaultValue,
                   [&](Kit::ConsoleVariable& variables) { return variables.GetColor(name, defaultValue); });
}

KitRgbColor CVarGetColor24(const char* name, KitRgbColor defaultValue) {
    return Forward(__func__, defaultValue,
                   [&](Kit::ConsoleVariable& variables) { return variables.GetColor24(name, defaultValue); });
}

void CVarSetInteger(const char* name, int32_t value) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.SetInteger(name, value); });
}

void CVarSetFloat(const char* name, float value) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.SetFloat(name, value); });
}

void CVarSetString(const char* name, const char* value) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.SetString(name, value); });
}

void CVarSetColor(const char* name, KitRgbaColor value) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.SetColor(name, value); });
}

void CVarSetColor24(const char* name, KitRgbColor value) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.SetColor24(name, value); });
}

void CVarRegisterInteger(const char* name, int32_t defaultValue) {
    Forward(__func__,
            [&](Kit::ConsoleVariable& variables) { variables.RegisterInteger(name, defaultValue); });
}

void CVarRegisterFloat(const char* name, float defaultValue) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.RegisterFloat(name, defaultValue); });
}

void CVarRegisterString(const char* name, const char* defaultValue) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.RegisterString(name, defaultValue); });
}

void CVarRegisterColor(const char* name, KitRgbaColor defaultValue) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.RegisterColor(name, defaultValue); });
}

void CVarRegisterColor24(const char* name, KitRgbColor defaultValue) {
    Forward(__func__,
            [&](Kit::ConsoleVariable& variables) { variables.RegisterColor24(name, defaultValue); });
}

void CVarClear(const char* name) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.ClearVariable(name); });
}

void CVarClearBlock(const char* prefix) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.ClearBlock(prefix); });
}

void CVarCopy(const char* source, const char* target) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.CopyVariable(source, target); });
}

void CVarLoad(void) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.Load(); });
}

void CVarSave(void) {
    Forward(__func__, [&](Kit::ConsoleVariable& variables) { variables.Save(); });
}

} // extern "C"
