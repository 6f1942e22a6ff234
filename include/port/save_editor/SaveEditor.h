#pragma once

// The save editor: the game's flash save and the Lumetta battery saves in the Cartlink slots as
// JSON documents, edited page by page inside the launcher's window and written back in place with
// a ".bak" copy of what they replace. The launcher holds the one editor of the program
// (SaveEditor::Global) and drives it from its GUI thread: Open from its Cartlink page, IsOpen to
// decide whether to show the editor panel, Draw into the panel's rectangle every frame, Back for
// its back input, ResetOpen when its frame loop ends. Nothing here takes a lock; the file reads and
// writes of Open and Save block the calling thread.

#include <imgui.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Port {

class SaveEditor {
  public:
    // What the launcher hands to every Draw. Sizes in the editor are unscaled pixels times `scale`.
    // Of the four fonts the editor uses only the title font (headings); a missing font is null and
    // the current font is used. An empty callable is not called; an empty focus hook counts as false.
    struct HostContext {
        float scale = 1.0f;
        ImFont* textFont = nullptr;
        ImFont* smallFont = nullptr;
        ImFont* buttonFont = nullptr;
        ImFont* titleFont = nullptr;
        // The launcher's large-control (handheld) mode: taller rows, wider buttons, no Escape.
        bool largeControls = false;
        // Called right after every focusable widget: true when the launcher's controller focus is on
        // it and its confirm input arrived; the widget then acts as if clicked.
        std::function<bool()> focusHook;
        // Called just before the widget that should take the controller focus by default.
        std::function<void()> markDefaultFocus;
        // Called whenever the content under the focus changes: a page chosen, a dialog opened or closed.
        std::function<void()> focusReset;
    };

    // One Lumetta save offered to Open: a Cartlink slot with its battery save and ROM.
    struct LumoFile {
        std::string ownerLabel; // "Player " and the controller number
        std::string savePath;   // empty when the slot has none
        std::string romPath;
    };

    struct Impl;

    SaveEditor();
    ~SaveEditor();
    SaveEditor(const SaveEditor&) = delete;
    SaveEditor& operator=(const SaveEditor&) = delete;

    // The program's one editor, which the launcher holds for the whole run.
    static SaveEditor& Global();

    // Identifies and decodes every save, and only when all of that succeeded replaces what the
    // editor held (unsaved changes too) and opens it on the page of files[focus]'s save, else on
    // the first page. On failure nothing changes and the text goes to `error` when given.
    bool Open(const std::string& flashPath, const std::vector<LumoFile>& files, int focus,
              std::string* error = nullptr);
    bool IsOpen() const;
    // Closes without asking and without touching the documents.
    void ResetOpen();
    // Keeps a copy of the host context until the next call and draws the editor into the screen
    // rectangle from `min` to `max`, inside the current GUI window.
    void Draw(const HostContext& host, ImVec2 min, ImVec2 max);
    // The launcher's back input: closes the innermost dialog, else asks to close the editor. False,
    // doing nothing, while the editor is closed.
    bool Back();

    // The launcher window's names for the same operations.
    static bool OpenLumoSave(SaveEditor& editor, const std::string& flashPath,
                             const std::vector<LumoFile>& slots, int chosenSlot, std::string& error) {
        return editor.Open(flashPath, slots, chosenSlot, &error);
    }
    void DrawIn(const HostContext& host, ImVec2 topLeft, ImVec2 bottomRight) {
        Draw(host, topLeft, bottomRight);
    }
    void MarkClosed() { ResetOpen(); }

    // The whole state, for the editor's pages and for tests.
    Impl& State() { return *mImpl; }

  private:
    std::unique_ptr<Impl> mImpl;
};

using SaveEditorHost = SaveEditor::HostContext;
using LumoEditorSlot = SaveEditor::LumoFile;

} // namespace Port
