// Which page a section key shows. Each page is a member of the editor's state that draws itself
// from the working documents; a key without a page draws nothing.
#include "port/save_editor/SaveEditorImpl.h"

namespace Port {

namespace {

// The index of a key "lumo" + digits, -1 for any other key.
int LumoPageIndex(const std::string& key) {
    if (key.size() <= 4 || key.size() > 12 || key.compare(0, 4, "lumo") != 0 ||
        key.find_first_not_of("0123456789", 4) != std::string::npos) {
        return -1;
    }
    return std::stoi(key.substr(4));
}

} // namespace

void SaveEditor::Impl::DrawPage() {
    // One branch a key; a Lumetta save's page is "lumo" + the save's index.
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
        } else if (mPage == "items") {
            PageItems();
        } else if (mPage == "boxes") {
            PageBoxes();
        }
    }
    if (const int lumo = LumoPageIndex(mPage); lumo >= 0 && static_cast<std::size_t>(lumo) < mLumo.size()) {
        PageLumo(lumo);
    }
}

} // namespace Port
