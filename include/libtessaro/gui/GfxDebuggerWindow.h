#pragma once

#include "kit/window/gui/GuiWindow.h"
#include "orro/interpreter/GfxDebugger.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Kit {
class IResource;
class ResourceManager;
} // namespace Kit

namespace Orro {
class Interpreter;
class Orro3dGui;
class Orro3dWindow;
} // namespace Orro

namespace KVT {

// The "Gfx Debugger" tool window: starts and ends the renderer's break state and, during a break,
// shows the recorded display list as a tree, the interpreter's state at the break, and lets the
// user pick the command at which the next frames stop.
//
// Index: DrawElement / DrawBreakState (state panes) / DescribeCommand (one command's node: label,
// sub-list, slots) / DrawCommandList and DrawCommandNode (the tree) / DrawTextureEntry.
class GfxDebuggerWindow : public Kit::GuiWindow {
  public:
    // What one command's tree node shows and where the walk goes from it.
    struct CommandInfo {
        std::string label;
        // The list the node opens; null when it opens nothing.
        const Orro::DisplayCommand* subList = nullptr;
        // 16-byte slots the command occupies.
        std::size_t slots = 1;
        // A branch or the end of the list: nothing after it belongs to this list.
        bool endsList = false;
    };

    // What a texture line shows.
    struct TextureRecord {
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        std::shared_ptr<Kit::IResource> texture;
        std::uint32_t type = 0;
    };

    GfxDebuggerWindow(const std::string& visibilityConsoleVariable, const std::string& name,
                      const std::shared_ptr<Orro::Orro3dWindow>& renderWindow,
                      std::shared_ptr<Orro::GfxDebugger> debugger,
                      std::shared_ptr<Kit::ResourceManager> resourceManager);
    GfxDebuggerWindow(const std::string& visibilityConsoleVariable, const std::string& name,
                      ImVec2 originalSize, const std::shared_ptr<Orro::Orro3dWindow>& renderWindow,
                      std::shared_ptr<Orro::GfxDebugger> debugger,
                      std::shared_ptr<Kit::ResourceManager> resourceManager);
    ~GfxDebuggerWindow() override;

    // The node of the command at cmd; resolution goes through the interpreter when there is one.
    CommandInfo DescribeCommand(const Orro::DisplayCommand* cmd) const;
    // Texture type names by the record's type number; "UNKNOWN" for any other.
    static const char* TextureTypeName(std::uint32_t type);

  protected:
    void DrawElement() override;
    void UpdateElement() override {}

  private:
    void DrawBreakState();
    void DrawCommandList(const Orro::DisplayCommand* list, Orro::CallPath& path, float parentY);
    void DrawCommandNode(const Orro::DisplayCommand* cmd, std::size_t index, const CommandInfo& info,
                         Orro::CallPath& path, float parentY);
    void DrawTextureEntry(const char* label, const std::string& guiName, const TextureRecord& record,
                          bool reload);
    std::uintptr_t Resolve(std::uint64_t value) const;

    Orro::CallPath mLastBreakPath;
    std::weak_ptr<Orro::Interpreter> mInterpreter;
    std::shared_ptr<Orro::GfxDebugger> mDebugger;
    std::shared_ptr<Orro::Orro3dGui> mGui;
    std::shared_ptr<Kit::ResourceManager> mResourceManager;
};

// Lets the render window make this window when it is initialised (the renderer cannot name the
// class itself). Call it before the render window's Init.
void RegisterGfxDebuggerWindow();

} // namespace KVT
