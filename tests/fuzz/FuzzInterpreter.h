#pragma once

#include "orro/interpreter/CustomShaders.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RenderTiming.h"
#include "orro/interpreter/RunLoop.h"
#include "orro/interpreter/TextureMemory.h"
#include "support/NullRenderingAPI.h"

#include <memory>

namespace KorvaneFuzz {

// A current interpreter on the null rendering API, with a 320 x 240 picture in a 320 x 240 window,
// made once for the process as the program makes one.
inline Orro::Interpreter& FuzzedInterpreter() {
    static KorvaneTest::NullRenderingAPI api;
    static const std::shared_ptr<Orro::Interpreter> interpreter = [] {
        Orro::EnvSwitch::ResetAllForTests();
        Orro::ResetRunLoopDiagnosticsForTests();
        Orro::ResetHostRuntimeServicesForTests();
        Orro::ResetCustomShadersForTests();
        Orro::ResetTextureDiagnosticsForTests();
        Orro::SetAddressResolver(nullptr);
        auto made = std::make_shared<Orro::Interpreter>();
        Orro::SetCurrentInterpreter(made);
        made->SetRenderingApi(&api);
        made->mWindowWidth = made->mPictureWidth = made->mOutputWidth = 320;
        made->mWindowHeight = made->mPictureHeight = made->mOutputHeight = 240;
        made->mAspect = 320.0f / 240.0f;
        return made;
    }();
    return *interpreter;
}

} // namespace KorvaneFuzz
