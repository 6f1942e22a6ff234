#pragma once

// What the launcher needs of the save editor, while the editor is not built: it is never open. The
// editor's own header (port/save_editor/SaveEditor.h) takes this one's place once it exists; its
// code replaces SaveEditorStandIn.cpp.

namespace Port {

class SaveEditor {
  public:
    // The program's one editor.
    static SaveEditor& Global();
    bool IsOpen() const;
    // Forgets that the editor is open, without asking anything.
    void MarkClosed();
};

} // namespace Port
