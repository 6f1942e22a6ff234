#pragma once

#include "kit/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kit {

class Window;

// Receives the files dropped onto the main window and offers each to the registered handlers, in
// registration order, until one takes it. A drop nobody takes is logged and shown as a notice.
class FileDrop : public Component {
  public:
    // True when the handler took the file.
    using DropHandler = bool (*)(const char* path);

    // The window may be empty until a drop needs it.
    explicit FileDrop(std::shared_ptr<Window> window);
    ~FileDrop() override;

    // Keeps a copy of the path (replacing the one held) and offers it to the handlers.
    bool SetDroppedFile(const char* path);
    // Whether a handler took the held path. Throws std::runtime_error when none did and the
    // window needed for the notice is missing or not initialised.
    bool CallHandlers();
    void ClearDroppedFile();
    bool IsDropped() const { return mDropped; }
    // The held path, or null.
    const char* GetDroppedFile() const { return mDroppedPath ? mDroppedPath->c_str() : nullptr; }

    // False, with a warning, when the handler is already registered.
    bool RegisterDropHandler(DropHandler handler);
    // False when the handler was not registered.
    bool UnregisterDropHandler(DropHandler handler);

    std::shared_ptr<Window> GetWindow() const;

  protected:
    std::vector<DropHandler> mHandlers;
    std::optional<std::string> mDroppedPath;
    bool mDropped = false;
    std::shared_ptr<Window> mWindow;
};

} // namespace Kit
