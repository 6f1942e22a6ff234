/*
 * Holds the process-wide crash handler and lets C code set its crash callback.
 */
#include "libtessaro/bridge/crashbridge.h"

#include "BridgeHolder.h"

#include "kit/debug/CrashHandler.h"

#include <utility>

namespace {

using HeldCrashHandler = KVT::Detail::HeldComponent<Kit::CrashHandler>;

} // namespace

void CrashHandlerBridgeSetCrashHandler(std::shared_ptr<Kit::CrashHandler> crashHandler) {
    HeldCrashHandler::Store(std::move(crashHandler));
}

std::shared_ptr<Kit::CrashHandler> CrashHandlerBridgeGetCrashHandler() {
    return HeldCrashHandler::Load();
}

extern "C" {

// The handler has to be stored first: a callback given earlier is dropped, and the bridge does not
// carry it over to a replacement.
void CrashHandlerRegisterCallback(CrashHandlerCallback callback) {
    HeldCrashHandler::Forward(KVT_ENTRY_POINT,
                              [&](Kit::CrashHandler& handler) { handler.SetCrashCallback(callback); });
}

} // extern "C"
