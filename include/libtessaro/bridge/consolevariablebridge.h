#pragma once

/* Console variables for code that holds no component, the game's C code among it. Every function
 * works before the start-up has handed over the console variables: getters then answer the caller's
 * default and the others do nothing. Names must not be null. A text from CVarGetString stays valid
 * while the caller uses it, whatever happens to the variable meanwhile: it goes only once 32 other
 * texts of that variable name have been handed out after it (Kit::ConsoleVariable::kKeptTexts). Copy
 * a text to keep it for long. */

#include "kit/config/Color.h"

#include <stdint.h>

#ifdef __cplusplus
#include <memory>

namespace Kit {
class ConsoleVariable;
class CVar;
} // namespace Kit

/* Replaces the console variables the functions below forward to. */
void CVarBridgeSetConsoleVariable(std::shared_ptr<Kit::ConsoleVariable> consoleVariable);
std::shared_ptr<Kit::ConsoleVariable> CVarBridgeGetConsoleVariable();
/* A copy of the variable's record, or empty. */
std::shared_ptr<const Kit::CVar> CVarGet(const char* name);

extern "C" {
#endif

int32_t CVarGetInteger(const char* name, int32_t defaultValue);
float CVarGetFloat(const char* name, float defaultValue);
const char* CVarGetString(const char* name, const char* defaultValue);
KitRgbaColor CVarGetColor(const char* name, KitRgbaColor defaultValue);
KitRgbColor CVarGetColor24(const char* name, KitRgbColor defaultValue);

void CVarSetInteger(const char* name, int32_t value);
void CVarSetFloat(const char* name, float value);
void CVarSetString(const char* name, const char* value);
void CVarSetColor(const char* name, KitRgbaColor value);
void CVarSetColor24(const char* name, KitRgbColor value);

void CVarRegisterInteger(const char* name, int32_t defaultValue);
void CVarRegisterFloat(const char* name, float defaultValue);
void CVarRegisterString(const char* name, const char* defaultValue);
void CVarRegisterColor(const char* name, KitRgbaColor defaultValue);
void CVarRegisterColor24(const char* name, KitRgbColor defaultValue);

void CVarClear(const char* name);
void CVarClearBlock(const char* prefix);
void CVarCopy(const char* source, const char* target);
void CVarLoad(void);
void CVarSave(void);

#ifdef __cplusplus
}
#endif
