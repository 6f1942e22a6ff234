#include "libtessaro/bridge/crashbridge.h"

#include "BridgeHolder.h"

#include "kit/debug/CrashHandler.h"

#include <utility>

namespace {

using Held = KVT::Detail::HeldComponent<Kit::CrashHandler>;

} // namespace

void CrashHandlerBridgeSetCrashHandler(std::shared_ptr<Kit::CrashHandler> crashHandler) {
    Held::Store(std::move(crashHandler));
}

std::shared_ptr<Kit::CrashHandler> CrashHandlerBridgeGetCrashHandler() {
    return Held::Load();
}

extern "C" {

void CrashHandlerRegisterCallback(CrashHandlerCallback callback) {
    Held::Forward(KVT_ENTRY_POINT, [&](Kit::CrashHandler& handler) { handler.SetCrashCallback(callback); });
}

} // extern "C"
