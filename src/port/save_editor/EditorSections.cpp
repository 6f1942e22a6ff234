// The editor's section list and the counts its badges show, rebuilt from the working documents
// every frame. The flash save's sections follow the game's records: six team modes of ten slots,
// fourteen Lab boxes, two item lists and the continue record of an interrupted cup run.
#include "port/save_editor/SaveEditorImpl.h"

#include "port/save_codec/FlashEdit.h"
#include "port/save_editor/FlashPages.h"

#include <cctype>

namespace Port {

using json = velodra_save::Document;

namespace {

// The entries of every readable list in an array of list records.
int CountEntries(const json& lists) {
    std::size_t count = 0;
    if (lists.is_array()) {
        for (const json& list : lists) {
            if (velodra_save::FooterValid(list)) {
                count += MemberOf(list, "entries").size();
            }
        }
    }
    return static_cast<int>(count);
}

// The index of a key "lumo" + digits, -1 for any other key.
int LumoIndex(const std::string& key) {
    if (key.size() <= 4 || key.compare(0, 4, "lumo") != 0 || key.size() > 12) {
        return -1;
    }
    for (std::size_t i = 4; i < key.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) {
            return -1;
        }
    }
    return std::stoi(key.substr(4));
}

} // namespace

std::vector<std::pair<std::string, std::string>> SaveEditor::Impl::Sections() const {
    std::vector<std::pair<std::string, std::string>> sections;
    if (!mFlashPath.empty()) {
        sections = {
            {"overview", "Overview"}, {"progress", "Progress & unlocks"},
            {"options", "Options"},   {"teams", "Registered teams"},
            {"boxes", "Lab boxes"},   {"items", "Item boxes"},
            {"run", "Saved cup run"},
        };
    }
    for (std::size_t i = 0; i < mLumo.size(); ++i) {
        sections.emplace_back("lumo" + std::to_string(i),
                              mLumo[i].ownerLabel + " \xC2\xB7 " + mLumo[i].title);
    }
    return sections;
}

std::string SaveEditor::Impl::SectionBadge(const std::string& section) const {
    if (section == "run") {
        return RunSaved() ? "1" : "";
    }
    if (section == "teams") {
        return std::to_string(CountTeams());
    }
    if (section == "boxes") {
        return std::to_string(CountLabMons());
    }
    if (section == "items") {
        return std::to_string(CountItemBoxItems());
    }
    const int lumo = LumoIndex(section);
    if (lumo >= 0 && static_cast<std::size_t>(lumo) < mLumo.size()) {
        const LumoSave& save = mLumo[static_cast<std::size_t>(lumo)];
        return save.working != save.loaded ? "*" : "";
    }
    return "";
}

bool SaveEditor::Impl::TeamSlotRegistered(const json& slot) {
    if (!velodra_save::FooterValid(slot)) {
        return false;
    }
    const json& flags = MemberOf(slot, "flags");
    if ((IntOrZero(flags) & 1) == 0) {
        return false;
    }
    return !MemberOf(slot, "entries").empty();
}

int SaveEditor::Impl::CountTeams() const {
    int count = 0;
    const json& teams = MemberOf(mDoc, "teams");
    if (!teams.is_array()) {
        return 0;
    }
    for (const json& mode : teams) {
        if (!mode.is_array()) {
            continue;
        }
        for (const json& slot : mode) {
            count += TeamSlotRegistered(slot) ? 1 : 0;
        }
    }
    return count;
}

int SaveEditor::Impl::CountLabMons() const {
    return CountEntries(MemberOf(mDoc, "boxes"));
}

int SaveEditor::Impl::CountItemBoxItems() const {
    return CountEntries(MemberOf(mDoc, "item_boxes"));
}

bool SaveEditor::Impl::RunSaved() const {
    const json& code = MemberOf(MemberOf(MemberOf(mDoc, "continue"), "session"), "mode_code");
    if (!code.is_number()) {
        return false;
    }
    return IntOrZero(code) != 0xFFFF;
}

} // namespace Port
