/*
 * Creates a frame buffer through the window's interpreter and returns the interpreter's number for
 * it, or -1 while there is no window or no interpreter.
 */
#include "port/engine/GameFrameBuffer.h"

#include "orro/Orro3dWindow.h"
#include "orro/interpreter/Interpreter.h"
#include "port/engine/EngineStartup.h"

std::int32_t Port_CreateGameFrameBuffer(std::uint32_t width, std::uint32_t height, std::uint32_t nativeWidth,
                                        std::uint32_t nativeHeight, bool resizeWithWindow, bool keepProportions) {
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    if (window == nullptr) {
        return -1;
    }
    // The window gives a weak reference; locking it keeps the interpreter alive during the call
    // below.
    const std::shared_ptr<Orro::Interpreter> interpreter = window->GetInterpreterWeak().lock();
    if (interpreter == nullptr) {
        return -1;
    }
    return interpreter->CreateFramebuffer(width, height, nativeWidth, nativeHeight, resizeWithWindow, keepProportions);
}
