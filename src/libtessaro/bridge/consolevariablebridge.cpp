#include "libtessaro/bridge/consolevariablebridge.h"

#include "BridgeHolder.h"

#include "kit/config/ConsoleVariable.h"

#include <utility>

namespace {

using Held = KVT::Detail::HeldComponent<Kit::ConsoleVariable>;

} // namespace

void CVarBridgeSetConsoleVariable(std::shared_ptr<Kit::ConsoleVariable> consoleVariable) {
    Held::Store(std::move(consoleVariable));
}

std::shared_ptr<Kit::ConsoleVariable> CVarBridgeGetConsoleVariable() {
    return Held::Load();
}

std::shared_ptr<const Kit::CVar> CVarGet(const char* name) {
    return Held::Forward(KVT_ENTRY_POINT, std::shared_ptr<const Kit::CVar>(),
                         [&](Kit::ConsoleVariable& variables) { return variables.Get(name); });
}

extern "C" {

int32_t CVarGetInteger(const char* name, int32_t defaultValue) {
    return Held::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetInteger(name, defaultValue);
    });
}

float CVarGetFloat(const char* name, float defaultValue) {
    return Held::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetFloat(name, defaultValue);
    });
}

const char* CVarGetString(const char* name, const char* defaultValue) {
    return Held::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetString(name, defaultValue);
    });
}

KitRgbaColor CVarGetColor(const char* name, KitRgbaColor defaultValue) {
    return Held::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetColor(name, defaultValue);
    });
}

KitRgbColor CVarGetColor24(const char* name, KitRgbColor defaultValue) {
    return Held::Forward(KVT_ENTRY_POINT, defaultValue, [&](Kit::ConsoleVariable& variables) {
        return variables.GetColor24(name, defaultValue);
    });
}

void CVarSetInteger(const char* name, int32_t value) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.SetInteger(name, value); });
}

void CVarSetFloat(const char* name, float value) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.SetFloat(name, value); });
}

void CVarSetString(const char* name, const char* value) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.SetString(name, value); });
}

void CVarSetColor(const char* name, KitRgbaColor value) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.SetColor(name, value); });
}

void CVarSetColor24(const char* name, KitRgbColor value) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.SetColor24(name, value); });
}

void CVarRegisterInteger(const char* name, int32_t defaultValue) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.RegisterInteger(name, defaultValue); });
}

void CVarRegisterFloat(const char* name, float defaultValue) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.RegisterFloat(name, defaultValue); });
}

void CVarRegisterString(const char* name, const char* defaultValue) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.RegisterString(name, defaultValue); });
}

void CVarRegisterColor(const char* name, KitRgbaColor defaultValue) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.RegisterColor(name, defaultValue); });
}

void CVarRegisterColor24(const char* name, KitRgbColor defaultValue) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.RegisterColor24(name, defaultValue); });
}

void CVarClear(const char* name) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.ClearVariable(name); });
}

void CVarClearBlock(const char* prefix) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.ClearBlock(prefix); });
}

void CVarCopy(const char* source, const char* target) {
    Held::Forward(KVT_ENTRY_POINT,
                  [&](Kit::ConsoleVariable& variables) { variables.CopyVariable(source, target); });
}

void CVarLoad(void) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.Load(); });
}

void CVarSave(void) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::ConsoleVariable& variables) { variables.Save(); });
}

} // extern "C"
