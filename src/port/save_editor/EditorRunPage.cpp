// The saved run page over the continue record: whether a series is waiting to be continued, where
// it stands, its team and its deletion. Only the game writes a consistent series state, so a run is
// never created here; its team may be changed and the whole run deleted.
#include "port/save_codec/Values.h"
#include "port/save_editor/FlashPages.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <algorithm>
#include <string>

namespace Port {

using json = velodra_save::Document;

namespace {

constexpr std::size_t kRunEntries = 6;

} // namespace

void SaveEditor::Impl::SetRunTeam(const json& team) {
    json entries = json::array();
    if (team.is_array()) {
        for (const json& mon : team) {
            if (entries.size() < kRunEntries) {
                entries.push_back(mon);
            }
        }
    }
    const std::size_t count = entries.size();
    const std::uint8_t zeros[60] = {};
    const std::string filler = velodra_save::RawToText(zeros, sizeof zeros);
    while (entries.size() < kRunEntries) {
        entries.push_back(filler);
    }
    json& record = mDoc["continue"];
    record["zantrel"] = std::move(entries);
    record["count"] = count;
    UpdateDirty();
}

void SaveEditor::Impl::DeleteRun() {
    json cleared = ClearedContinueRecord();
    cleared.erase("_backup");
    mDoc["continue"] = std::move(cleared);
    UpdateDirty();
}

void SaveEditor::Impl::PageRun() {
    const bool title = PushTitleFont();
    ImGui::TextUnformatted("Saved cup run");
    PopTitleFont(title);
    const json& record = MemberOf(mDoc, "continue");
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourHint));
    if (!RunSaved()) {
        ImGui::TextWrapped("When you quit in the middle of a cup or the Castle, the game saves the run so you "
                           "can CONTINUE it. There is no saved run in this save.");
        ImGui::PopStyleColor();
        return;
    }
    ImGui::TextWrapped("%s", RunSummary(MemberOf(record, "session")).c_str());
    ImGui::PopStyleColor();
    ImGui::Spacing();

    const bool teamTitle = PushTitleFont();
    ImGui::TextUnformatted("Team in this run");
    PopTitleFont(teamTitle);
    const json team = RunTeam(record);
    MonCtx ctx;
    ctx.caption = "Saved run";
    ctx.otName = "MORVIC";
    ctx.otId = 0;
    ctx.level = 50;
    ctx.form = MonForm::Flash;
    const int slots = static_cast<int>(std::min<std::size_t>(team.size() + 1, kRunEntries));
    BoxCells("run", team, slots, ctx, true,
             [this, team](const ListEdit& edit) {
                 json changed = team;
                 edit(changed);
                 SetRunTeam(changed);
             },
             nullptr, 190.0f);
    if (team.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourWarning));
        ImGui::TextWrapped("A saved run needs at least one Zantrel: add one, or delete the run, before you save.");
        ImGui::PopStyleColor();
    }
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourDestructive));
    const bool pressed = Button("Delete saved run", kColourButton, 0.0f, 0.0f);
    ImGui::PopStyleColor();
    if (pressed) {
        Confirm("Delete the saved run?", "Delete", [this] { DeleteRun(); });
    }
}

} // namespace Port
