/*
 * Passes drawing requests to the render window held by the window bridge, or to a renderer that a
 * test has put in its place. CurrentGameRenderer makes that choice on each call. The normal
 * renderer keeps no state: it looks up the window anew for every request that needs it, and
 * reaches the interpreter through that window. A missing window or interpreter is an ordinary
 * case, answered with false or by doing nothing.
 */
#include "port/GameRenderer.h"

#include "libtessaro/bridge/windowbridge.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/Orro3dWindow.h"

#include <atomic>
#include <memory>

namespace Port {

namespace {

// The render window held by the window bridge, and its interpreter.
class RenderWindowRenderer final : public GameRenderer {
  public:
    bool HasInterpreter() override { return Interpreter() != nullptr; }
    // The shared_ptr is held for the whole call, so the window cannot be destroyed between the
    // null test and its use; the methods below do the same.
    bool IsFrameStarted() override {
        const std::shared_ptr<Orro::Orro3dWindow> window = Window();
        return window != nullptr && window->IsFrameStarted();
    }
    bool DrawFrame(Orro::DisplayCommand* list, const Orro::MatrixOverrideMap& overrides) override {
        const std::shared_ptr<Orro::Orro3dWindow> window = Window();
        return window != nullptr && window->DrawFrame(list, overrides);
    }
    bool RunCommands(Orro::DisplayCommand* list, const Orro::MatrixOverrideMap& overrides) override {
        const std::shared_ptr<Orro::Orro3dWindow> window = Window();
        return window != nullptr && window->RunCommands(list, overrides);
    }
    void EndFrame() override {
        if (const std::shared_ptr<Orro::Orro3dWindow> window = Window()) {
            window->EndFrame();
        }
    }
    void SetTargetFps(int fps) override {
        if (const std::shared_ptr<Orro::Orro3dWindow> window = Window()) {
            window->SetTargetFps(fps);
        }
    }
    bool MustDrawFrame(Orro::DisplayCommand* list) override {
        const std::shared_ptr<Orro::Interpreter> interpreter = Interpreter();
        return interpreter != nullptr && interpreter->MustDrawFrame(list);
    }
    // On false, width and height are left as the caller set them, which is why
    // Port_GetGamePictureSize starts from zeros.
    bool GetPictureSize(std::uint32_t* width, std::uint32_t* height) override {
        const std::shared_ptr<Orro::Interpreter> interpreter = Interpreter();
        if (interpreter == nullptr) {
            return false;
        }
        interpreter->GetDimensions(width, height);
        return true;
    }
    // The second mark needs both flags: (true, true) sets both, (true, false) the first alone, and
    // (false, true) neither. The marks stay on the interpreter until the next call.
    void SetPictureMarkers(bool inBetween, bool capture) override {
        if (const std::shared_ptr<Orro::Interpreter> interpreter = Interpreter()) {
            interpreter->mInBetweenPicture = inBetween ? 1 : 0;
            // A captured in-between picture keeps the backend's read-back copy.
            interpreter->mInBetweenCompanion = inBetween && capture ? 1 : 0;
        }
    }
    void SetDrawLog(bool on) override { Orro::SetFrameDrawLog(on); }
    bool ReadPicture(std::uint32_t width, std::uint32_t height, std::uint16_t* pixels) override {
        const std::shared_ptr<Orro::Interpreter> interpreter = Interpreter();
        // An interpreter may exist without a rendering backend, so both are tested; on false the
        // pixels are untouched.
        if (interpreter == nullptr || interpreter->GetRenderingApi() == nullptr) {
            return false;
        }
        interpreter->GetRenderingApi()->ReadFramebufferToCPU(0, width, height, pixels);
        return true;
    }

  private:
    // The cast gives null for an empty bridge and also for a window of another type.
    static std::shared_ptr<Orro::Orro3dWindow> Window() {
        return std::dynamic_pointer_cast<Orro::Orro3dWindow>(WindowBridgeGetWindow());
    }
    // The window hands out a weak pointer; locking it yields null once the interpreter is gone,
    // and otherwise keeps it alive for the caller.
    static std::shared_ptr<Orro::Interpreter> Interpreter() {
        const std::shared_ptr<Orro::Orro3dWindow> window = Window();
        return window != nullptr ? window->GetInterpreterWeak().lock() : nullptr;
    }
};

// Not owned. Whoever sets it must keep the renderer alive until null is stored again.
std::atomic<GameRenderer*> sOverride{nullptr};

} // namespace

GameRenderer& CurrentGameRenderer() {
    static RenderWindowRenderer sRenderWindow;
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object behind it.
    GameRenderer* renderer = sOverride.load(std::memory_order_acquire);
    return renderer != nullptr ? *renderer : sRenderWindow;
}

void SetGameRendererForTests(GameRenderer* renderer) {
    sOverride.store(renderer, std::memory_order_release);
}

} // namespace Port
