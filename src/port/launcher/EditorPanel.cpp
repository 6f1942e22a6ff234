// The save editor inside the launcher: a rectangle of the page area, and the launcher's scale, fonts
// and handheld navigation lent to the editor for the frame.

#include "port/launcher/LauncherWindow.h"

namespace Port::Launcher {

namespace {

class ProgramEditor final : public EditorLink {
  public:
    bool IsOpen() override { return SaveEditor::Global().IsOpen(); }
    void DrawIn(const SaveEditorHost& host, ImVec2 topLeft, ImVec2 bottomRight) override {
        SaveEditor::Global().DrawIn(host, topLeft, bottomRight);
    }
    bool Back() override { return SaveEditor::Global().Back(); }
    bool OpenLumoSave(const std::string& flashPath, const std::vector<LumoEditorSlot>& slots, int chosen,
                      std::string& error) override {
        return SaveEditor::OpenLumoSave(SaveEditor::Global(), flashPath, slots, chosen, error);
    }
};

EditorLink* sTestEditor = nullptr;

} // namespace

EditorLink& Editor() {
    static ProgramEditor sProgramEditor;
    return sTestEditor != nullptr ? *sTestEditor : sProgramEditor;
}

void SetEditorForTests(EditorLink* editor) {
    sTestEditor = editor;
}

void LauncherWindow::EditorPanel(float x, float top, float width, float height) {
    const LauncherFonts& fonts = CurrentFonts();
    SaveEditorHost host;
    host.scale = mScale;
    host.textFont = fonts.text;
    host.smallFont = fonts.small;
    host.buttonFont = fonts.button;
    host.titleFont = fonts.title;
    host.largeControls = HandheldMode();
    // The window outlives the editor's copy of the host: the copy is replaced at the next frame's
    // call, and the launcher's end closes the editor.
    host.focusHook = [this] { return NavItem(); };
    host.markDefaultFocus = [this] { mNavDefault = static_cast<int>(mNavRects.size()); };
    host.focusReset = [this] { mNavReset = true; };
    Editor().DrawIn(host, Snap(x, top), Snap(x + width, top + height));
}

} // namespace Port::Launcher
