// The teams page: the ten slots of each of the six team modes, the selected slot's name and value,
// its deletion and its members as cards. Every change goes through EditTeamAt, so an unreadable
// slot becomes a blank sound record on its first edit and a slot is registered exactly while it
// has members.
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/LumoText.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/FlashPages.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <algorithm>
#include <string>

namespace Port {

using json = velodra_save::Document;

namespace {

constexpr int kMaxMembers = 6;

} // namespace

void SaveEditor::Impl::EditTeamAt(int mode, int slot, const std::function<void(json&)>& edit) {
    json& record = mDoc["teams"][static_cast<std::size_t>(mode)][static_cast<std::size_t>(slot)];
    EditRecord(record, [&edit](json& target) {
        edit(target);
        ApplyTeamFlagRule(target);
    });
}

void SaveEditor::Impl::PageTeams() {
    const float scale = Scale();
    const std::array<TeamMode, 6>& modes = TeamModes();
    const int modeIndex = mTeamMode >= 0 && mTeamMode < static_cast<int>(modes.size()) ? mTeamMode : 0;
    const TeamMode& mode = modes[static_cast<std::size_t>(modeIndex)];
    const json& teams = MemberOf(mDoc, "teams");
    const json& slots = ElementOf(teams, static_cast<std::size_t>(modeIndex));

    const bool title = PushTitleFont();
    ImGui::TextUnformatted("Registered teams");
    PopTitleFont(title);
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourHint));
    ImGui::TextWrapped("Teams saved with Register in each cup. Every cup has 10 slots.");
    ImGui::PopStyleColor();
    ImGui::Spacing();

    // ---- modes ----
    for (std::size_t m = 0; m < modes.size(); ++m) {
        int registered = 0;
        const json& modeSlots = ElementOf(teams, m);
        if (modeSlots.is_array()) {
            for (const json& slot : modeSlots) {
                registered += TeamSlotRegistered(slot) ? 1 : 0;
            }
        }
        std::string label(modes[m].label);
        if (registered > 0) {
            label += "  " + std::to_string(registered);
        }
        if (m > 0 && FitsOnLine(ImGui::CalcTextSize(label.c_str()).x + 16.0f * scale)) {
            ImGui::SameLine();
        }
        ImGui::PushID(static_cast<int>(m));
        if (Button(label.c_str(), static_cast<int>(m) == modeIndex ? kColourAccent : kColourButton, 0.0f, 0.0f)) {
            mTeamMode = static_cast<int>(m);
            mTeamSlot = 0;
        }
        ImGui::PopID();
    }
    ImGui::Spacing();

    // ---- slots ----
    for (int s = 0; s < 10; ++s) {
        const json& slot = ElementOf(slots, static_cast<std::size_t>(s));
        std::string label = std::to_string(s + 1) + "  ";
        if (TeamSlotRegistered(slot)) {
            const std::string name = DisplayText(velodra_save::TextOf(MemberOf(slot, "name")));
            label += (name.empty() ? std::string("(no name)") : name) + " \xC2\xB7 " +
                     std::to_string(MemberOf(slot, "entries").size());
        } else {
            label += "empty";
        }
        if (s % 5 != 0) {
            ImGui::SameLine();
        }
        ImGui::PushID(s);
        if (Button(label.c_str(), s == mTeamSlot ? kColourAccent : kColourButton, 132.0f, 0.0f)) {
            mTeamSlot = s;
        }
        ImGui::PopID();
    }
    ImGui::Spacing();
    ImGui::Separator();

    // ---- the selected slot ----
    const int slotIndex = std::clamp(mTeamSlot, 0, 9);
    const json& stored = ElementOf(slots, static_cast<std::size_t>(slotIndex));
    const json shown = velodra_save::FooterValid(stored) ? stored : BlankEntryList();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Team name");
    ImGui::SameLine(160.0f * scale);
    // The name field holds 11 characters and the game's end mark.
    if (const auto name = NameField("##tname", MemberOf(shown, "name"), 12, 150.0f)) {
        EditTeamAt(modeIndex, slotIndex, [text = *name](json& record) { record["name"] = text; });
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("  Value");
    ImGui::SameLine();
    const auto [value, valueChanged] = NumberField("value", IntOrZero(MemberOf(shown, "value")), 0, 65535, 1, 70.0f);
    if (valueChanged) {
        EditTeamAt(modeIndex, slotIndex, [value = value](json& record) { record["value"] = value; });
    }
    if (TeamSlotRegistered(stored)) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourDestructive));
        const bool pressed = Button("Delete team", kColourButton, 0.0f, 0.0f);
        ImGui::PopStyleColor();
        if (pressed) {
            Confirm("Delete this team?", "Delete", [this, modeIndex, slotIndex] {
                EditRecord(mDoc["teams"][static_cast<std::size_t>(modeIndex)][static_cast<std::size_t>(slotIndex)],
                           [](json& record) { ClearTeam(record); });
            });
        }
    }
    ImGui::Spacing();

    // ---- members ----
    MonCtx ctx;
    ctx.caption = std::string(mode.label) + " team";
    const std::string teamName = velodra_save::TextOf(MemberOf(shown, "name"));
    ctx.otName = teamName.empty() ? json("MORVIC") : MemberOf(shown, "name");
    ctx.otId = 0; // each monster keeps its own trainer id
    ctx.level = mode.level;
    ctx.form = MonForm::Flash;
    // The cards read the flash save's tables, whatever another page left current.
    SetCurrentGeneration(GenerationOf(ctx.form));
    const json& entries = MemberOf(shown, "entries");
    const std::size_t count = entries.is_array() ? entries.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && FitsOnLine(210.0f * scale)) {
            ImGui::SameLine();
        }
        if (MonCell(std::to_string(i).c_str(), entries[i], 210.0f)) {
            MonCtx opened = ctx;
            opened.mon = entries[i];
            opened.onSave = [this, modeIndex, slotIndex, i](const json& mon) {
                EditTeamAt(modeIndex, slotIndex, [&mon, i](json& record) {
                    json& list = record["entries"];
                    if (list.is_array() && i < list.size()) {
                        list[i] = mon;
                    }
                });
            };
            opened.onDelete = [this, modeIndex, slotIndex, i] {
                EditTeamAt(modeIndex, slotIndex, [i](json& record) {
                    json& list = record["entries"];
                    if (list.is_array() && i < list.size()) {
                        list.erase(i);
                    }
                });
            };
            OpenMonDialog(std::move(opened));
            return;
        }
    }
    if (static_cast<int>(count) < kMaxMembers) {
        if (count > 0 && FitsOnLine(210.0f * scale)) {
            ImGui::SameLine();
        }
        if (SlotButton("add", "+ Add Zantrel", true, 210.0f)) {
            MonCtx opened = ctx;
            opened.mon = nullptr;
            opened.onSave = [this, modeIndex, slotIndex](const json& mon) {
                EditTeamAt(modeIndex, slotIndex, [&mon](json& record) {
                    json& list = record["entries"];
                    if (!list.is_array()) {
                        list = json::array();
                    }
                    list.push_back(mon);
                    if (velodra_save::TextOf(MemberOf(record, "name")).empty()) {
                        record["name"] = "MORVIC";
                    }
                });
            };
            OpenMonDialog(std::move(opened));
            return;
        }
    }
    ImGui::Spacing();
    const std::string help = std::string(mode.description) + " Up to 6 Zantrel per team.";
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourHint));
    ImGui::TextWrapped("%s", help.c_str());
    ImGui::PopStyleColor();
}

} // namespace Port
