/*
 * Lets C code read, set, register, clear, copy, load and save console variables through plain
 * functions. They run against the one ConsoleVariable object held for the process, each call
 * taking its own shared reference first. When no object is held, or when the call throws, the
 * typed getters answer with the caller's default, CVarGet answers with null, and the functions
 * without a result simply return. An object therefore has to be stored before a change can take
 * effect.
 */
#include "libtessaro/bridge/consolevariablebridge.h"

#include "BridgeHolder.h"

#include "kit/config/ConsoleVariable.h"

#include <utility>

namespace {

using HeldVariables = KVT::Detail::HeldComponent<Kit::ConsoleVariable>;

} // namespace

// May be called again to swap the object, or with null to take it away; later calls then act as if
// none had been set. A call already running keeps the old object until it returns.
void CVarBridgeSetConsoleVariable(std::shared_ptr<Kit::ConsoleVariable> consoleVariable) {
    HeldVariables::Store(std::move(consoleVariable));
}

std::shared_ptr<Kit::ConsoleVariable> CVarBridgeGetConsoleVariable() {
    return HeldVariables::Load();
}

// Unlike the typed getters this one takes no default, so null covers both a missing object and a
// failed call. The empty pointer is spelled with its full type because Forward deduces its result
// type from it.
std::shared_ptr<const Kit::CVar> CVarGet(const char* name) {
    return HeldVariables::Forward(KVT_ENTRY_POINT, std::shared_ptr<const Kit::CVar>(),
                                  [&](Kit::ConsoleVariable& variables) { return variables.Get(name); });
}

extern "C" {

// The default has two uses: it goes into the lookup, and it is the answer when the lookup cannot
// run or throws. With no object held, a default of 3 comes back as 3 without GetInteger being
// called.
int32_t CVarGetInteger(const char* name, int32_t defaultValue) {
    return HeldVariables::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetInteger(name, defaultValue);
    });
}

float CVarGetFloat(const char* name, float defaultValue) {
    return HeldVariables::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetFloat(name, defaultValue);
    });
}

// Only a bare pointer leaves this call. The reference to the held object is dropped on return, so
// nothing here keeps the text alive for the caller. The fallback is the caller's own pointer, not
// a copy of its text.
const char* CVarGetString(const char* name, const char* defaultValue) {
    return HeldVariables::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetString(name, defaultValue);
    });
}

KitRgbaColor CVarGetColor(const char* name, KitRgbaColor defaultValue) {
    return HeldVariables::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetColor(name, defaultValue);
    });
}

KitRgbColor CVarGetColor24(const char* name, KitRgbColor defaultValue) {
    return HeldVariables::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetColor24(name, defaultValue);
    });
}

// Uses the Forward that has no result: with no object held the value is dropped without a log
// line, and an exception is logged but not reported to the caller.
void CVarSetInteger(const char* name, int32_t value) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.SetInteger(name, value); });
}

void CVarSetFloat(const char* name, float value) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.SetFloat(name, value); });
}

void CVarSetString(const char* name, const char* value) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.SetString(name, value); });
}

void CVarSetColor(const char* name, KitRgbaColor value) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.SetColor(name, value); });
}

void CVarSetColor24(const char* name, KitRgbColor value) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.SetColor24(name, value); });
}

// Registration reaches only the object held at that moment. The bridge keeps no list of its own,
// so it does not repeat registrations on an object stored later.
void CVarRegisterInteger(const char* name, int32_t defaultValue) {
    HeldVariables::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) {
        variables.RegisterInteger(name, defaultValue);
    });
}

void CVarRegisterFloat(const char* name, float defaultValue) {
    HeldVariables::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) {
        variables.RegisterFloat(name, defaultValue);
    });
}

void CVarRegisterString(const char* name, const char* defaultValue) {
    HeldVariables::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) {
        variables.RegisterString(name, defaultValue);
    });
}

void CVarRegisterColor(const char* name, KitRgbaColor defaultValue) {
    HeldVariables::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) {
        variables.RegisterColor(name, defaultValue);
    });
}

void CVarRegisterColor24(const char* name, KitRgbColor defaultValue) {
    HeldVariables::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) {
        variables.RegisterColor24(name, defaultValue);
    });
}

void CVarClear(const char* name) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.ClearVariable(name); });
}

void CVarClearBlock(const char* prefix) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.ClearBlock(prefix); });
}

void CVarCopy(const char* source, const char* target) {
    HeldVariables::Forward(KVT_ENTRY_POINT,
                           [&](Kit::ConsoleVariable& variables) { variables.CopyVariable(source, target); });
}

void CVarLoad(void) {
    HeldVariables::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.Load(); });
}

// The setters of this bridge do not call Save themselves; this is the entry that asks for it.
void CVarSave(void) {
    HeldVariables::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.Save(); });
}

} // extern "C"
