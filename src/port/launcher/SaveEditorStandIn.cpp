// The save editor is not built yet: it is never open, so the launcher never shows its panel.

#include "SaveEditorStandIn.h"

namespace Port {

SaveEditor& SaveEditor::Global() {
    static SaveEditor sEditor;
    return sEditor;
}

bool SaveEditor::IsOpen() const {
    return false;
}

void SaveEditor::MarkClosed() {}

} // namespace Port
