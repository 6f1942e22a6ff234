// Which page a section key shows. Each page is a member of the editor's state that draws itself
// from the working documents; a key without a page draws nothing.
#include "port/save_editor/SaveEditorImpl.h"

namespace Port {

void SaveEditor::Impl::DrawPage() {
    // The overview, progress, options, teams, boxes, items, run and Lumetta pages join here as they
    // are built: one branch a key ("lumo" + the save's index for a Lumetta save).
    if (mDoc.is_object()) {
        if (mPage == "overview") {
            PageOverview();
        } else if (mPage == "progress") {
            PageProgress();
        } else if (mPage == "options") {
            PageOptions();
        } else if (mPage == "teams") {
            PageTeams();
        } else if (mPage == "run") {
            PageRun();
        }
    }
}

} // namespace Port
