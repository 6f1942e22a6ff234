#pragma once

/* The crash handler for code that holds no component, the game's C code among it. Before the
 * start-up has handed over the crash handler the functions do nothing. */

#include "kit/debug/CrashHandlerCallback.h"

#ifdef __cplusplus
#include <memory>

namespace Kit {
class CrashHandler;
} // namespace Kit

/* Replaces the crash handler the functions below forward to. */
void CrashHandlerBridgeSetCrashHandler(std::shared_ptr<Kit::CrashHandler> crashHandler);
std::shared_ptr<Kit::CrashHandler> CrashHandlerBridgeGetCrashHandler();

extern "C" {
#endif

/* The callback adds its text to a crash report, after the report's own text; it replaces an earlier
 * one, and null removes it. */
void CrashHandlerRegisterCallback(CrashHandlerCallback callback);

#ifdef __cplusplus
}
#endif
