// The interpreter's calls into the triangle assembly, render targets, rectangles,
// frame analysis and frame lifecycle. Each body here is the least its caller needs until that code
// is in place: it keeps the command stream in step (multi-command forms move past their extra
// commands) and reports the decoded call to the test probe.

#include "orro/interpreter/Interpreter.h"

#include "orro/interpreter/EnvSwitch.h"

#include <cstdio>
#include <initializer_list>

namespace Orro {
namespace Detail {
void NoteSeam(const SeamCall& call);
} // namespace Detail

namespace {

EnvSwitch sNativeWidth("PORT_NATIVE_W");

void Note(const char* name, std::initializer_list<std::int64_t> args) {
    SeamCall call{name, {}, 0};
    for (std::int64_t a : args) {
        if (call.count < 12) {
            call.args[call.count++] = a;
        }
    }
    Detail::NoteSeam(call);
}

} // namespace

// Drawn by the triangle assembly.
void Interpreter::EmitTriangle(int a, int b, int c, bool isRectangle) {
    Note("EmitTriangle", {a, b, c, isRectangle});
}

// Render targets: what the colour image itself is and the native size it implies. Creating and
// binding targets, the skip-drawing mark and the margin clear come with the target code.
void Interpreter::SetColorImage(std::uint8_t format, std::uint8_t size, std::uint32_t widthMinusOne,
                                std::uintptr_t address) {
    const std::uint32_t width = widthMinusOne + 1;
    mDisplay->colourImage = address;
    mDisplay->colourImageFormat = format;
    mDisplay->colourImageSize = size;
    mColourImageWidth = width;
    mColourImageTexelSize = size;
    if (!sNativeWidth.IsSet() && !mDrawingToFramebuffer && address != mDisplay->depthImage) {
        mNativeWidth = width >= 401 ? 640 : 320;
        mNativeHeight = width >= 401 ? 480 : 240;
    }
    Note("SetColorImage", {format, size, widthMinusOne, static_cast<std::int64_t>(address)});
}

// Render targets: a pending target is created here by the target code; the scissor itself is the
// interpreter's own.
void Interpreter::SetScissor(int mode, std::int32_t ulx, std::int32_t uly, std::int32_t lrx,
                             std::int32_t lry) {
    ScreenRect& scissor = mDisplay->scissor;
    scissor.x = static_cast<std::int16_t>(ulx / 4);
    scissor.y = static_cast<std::int16_t>(lry / 4);
    const float width = static_cast<float>(lrx - ulx) * 0.25f;
    const float height = static_cast<float>(lry - uly) * 0.25f;
    scissor.width = width > 0.0f ? static_cast<std::uint32_t>(width) : 0;
    scissor.height = height > 0.0f ? static_cast<std::uint32_t>(height) : 0;
    MapRectToTarget(scissor);
    mDisplay->viewportOrScissorChanged = true;
    Note("SetScissor", {mode, ulx, uly, lrx, lry});
}

bool Interpreter::HandleFramebufferCommand(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    Note("FramebufferCommand", {OpcodeOf(*cmd), static_cast<std::int64_t>(cmd->w1)});
    if (OpcodeOf(*cmd) == 0x3E) {
        *slot = cmd + 1;
    }
    return false;
}

void Interpreter::ReadBackTargets() {}
bool Interpreter::PendingReadbackOverlaps(std::uintptr_t, std::uintptr_t) {
    return false;
}
void Interpreter::ResetTargetRunMarks() {}

// Rectangles and backgrounds.
void Interpreter::FillRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry) {
    Note("FillRectangle", {ulx, uly, lrx, lry});
}

void Interpreter::TextureRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry,
                                   std::uint8_t tile, std::int16_t s, std::int16_t t, std::int16_t dsdx,
                                   std::int16_t dtdy, bool flip) {
    Note("TextureRectangle", {ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy, flip});
}

void Interpreter::ImageRectangle(std::uint8_t tile, const std::int16_t values[10]) {
    Note("ImageRectangle", {tile, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                            values[7], values[8], values[9]});
}

void Interpreter::DrawBackground1Cycle(std::uintptr_t background) {
    Note("DrawBackground1Cycle", {static_cast<std::int64_t>(background)});
}

void Interpreter::DrawBackgroundCopy(std::uintptr_t background) {
    Note("DrawBackgroundCopy", {static_cast<std::int64_t>(background)});
}

void Interpreter::ResetRectangleRunMarks() {}

// Frame analysis and interpolation.
bool Interpreter::CheckRepaint(const DisplayCommand*) {
    return false;
}
void Interpreter::HandOnElementPositions(bool) {}

// Frame lifecycle.
void Interpreter::FinishGamePicture() {
    Note("FinishGamePicture", {});
}

} // namespace Orro
