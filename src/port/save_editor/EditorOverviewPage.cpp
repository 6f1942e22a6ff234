// The overview: the health of the flash save's 88 records with a Repair, cards of what the save
// holds that open their pages, and the quick actions on the rounds and the tower. Sections:
//   records    the record list and the repair
//   cards      one tile
//   page       health line, cards, quick actions
// Nothing here writes to disk: Repair and the quick actions change the working document only.
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/FlashRepair.h"
#include "port/save_codec/LumoText.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/FlashPages.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <imgui_internal.h>

#include <exception>
#include <string>

namespace Port {

using json = velodra_save::Document;

namespace {

constexpr float kCardWidth = 210.0f;
constexpr float kCardHeight = 70.0f;
constexpr std::uint32_t kColourValue = 0xE6E9EE;

// The node a path reaches, null where a step is missing.
const json* NodeAt(const json& document, const json& path) {
    // Walks down by pointer without copying. The path ["a", 1] takes member "a" and then its
    // second element; an empty path gives the document itself. The result points into the document
    // and is good only until that part is changed or replaced.
    const json* at = &document;
    for (const json& step : path) {
        if (step.is_string() && at->is_object()) {
            const auto it = at->find(step.get<std::string>());
            if (it == at->end()) {
                return nullptr;
            }
            at = &*it;
        } else if (step.is_number_integer() && step.get<std::int64_t>() >= 0 && at->is_array() &&
                   step.get<std::size_t>() < at->size()) {
            at = &(*at)[step.get<std::size_t>()];
        } else {
            // Reached when the kind of step does not fit the node, such as a name on an array, and
            // for an index that is negative or past the end.
            return nullptr;
        }
    }
    return at;
}

// Unreadable, or readable with its two copies differing.
bool Damaged(const json* node) {
    // The null test has to stay first, since the two others read the node.
    return node == nullptr || !velodra_save::FooterValid(*node) || node->contains("_backup");
}

} // namespace

// ---- records ----

std::vector<SaveEditor::Impl::PartRef> SaveEditor::Impl::ListParts() const {
    std::vector<PartRef> parts;
    const std::vector<velodra_save::FlashRecord>& layout = velodra_save::FlashLayout();
    parts.reserve(layout.size());
    for (const velodra_save::FlashRecord& record : layout) {
        // One entry for each record of the layout, in its order, also when the path leads nowhere:
        // the node is then null, which Damaged() counts. The pointers lead into mDoc and must not
        // be used after it is replaced.
        parts.push_back({velodra_save::FlashRecordPath(record), NodeAt(mDoc, record.path)});
    }
    return parts;
}

void SaveEditor::Impl::Repair() {
    try {
        // The repair works on a flash image, so the unsaved edits in mDoc are first encoded over
        // the loaded data; they survive the repair. The size is checked before RepairFlash touches
        // the image.
        velodra_save::Bytes image = velodra_save::EncodeEdit(mLoaded, mDoc);
        velodra_save::CheckFlashSize(image);
        velodra_save::RepairFlash(image);
        // mDoc is replaced only after encoding, checking, repairing and decoding have all
        // succeeded. If one of them throws, the document stays as it was and the message goes to
        // mError.
        mDoc = velodra_save::DecodeFlash(image);
        UpdateDirty();
        ShowToast("Repaired. Save to keep it.");
    } catch (const std::exception& failure) {
        mError = failure.what();
    }
}

// ---- cards ----

bool SaveEditor::Impl::OverviewCard(const char* id, const std::string& title, const std::string& value,
                                    const std::string& sub, float width) {
    const float scale = Scale();
    ImGui::PushID(id);
    const bool clicked = CardButton("c", ImVec2(width * scale, kCardHeight * scale));
    // The rectangle is that of the last item, so it must be read straight after the button and
    // before another item is drawn.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // The texts are painted over the button and do not wrap; the clip cuts a long title or name at
    // the card's edge instead of letting it run into the next card.
    drawList->PushClipRect(min, max, true);
    const ImU32 dim = EditorColourU32(kColourHint);
    drawList->AddText(ImVec2(min.x + 10.0f * scale, min.y + 7.0f * scale), dim, title.c_str());
    // Without a title font, the value is drawn in the current font at its own size, so the card
    // works either way.
    ImFont* valueFont = mCtx->titleFont != nullptr ? mCtx->titleFont : ImGui::GetFont();
    const float valueSize = mCtx->titleFont != nullptr ? 20.0f * scale : ImGui::GetFontSize();
    drawList->AddText(valueFont, valueSize, ImVec2(min.x + 10.0f * scale, min.y + 24.0f * scale),
                      EditorColourU32(kColourValue), value.c_str());
    drawList->AddText(ImVec2(min.x + 10.0f * scale, min.y + 50.0f * scale), dim, sub.c_str());
    drawList->PopClipRect();
    // What the card shows, for the GUI's text log (a copy of the page as text).
    ImGui::LogText("[%s: %s, %s]", title.c_str(), value.c_str(), sub.c_str());
    ImGui::PopID();
    return clicked;
}

// ---- page ----

void SaveEditor::Impl::PageOverview() {
    const float scale = Scale();
    // The result says whether a font was really pushed and has to be handed to PopTitleFont, so
    // that the font stack stays even.
    const bool title = PushTitleFont();
    ImGui::TextUnformatted("Overview");
    PopTitleFont(title);
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourHint));
    ImGui::TextWrapped("What is in this save. Pick a card to edit that part.");
    ImGui::PopStyleColor();
    ImGui::Spacing();

    const std::vector<PartRef> parts = ListParts();
    std::size_t damaged = 0;
    for (const PartRef& part : parts) {
        // Counts records, not faults: a record that is both unreadable and out of sync adds one.
        damaged += Damaged(part.node) ? 1 : 0;
    }
    if (damaged > 0) {
        const std::string text =
            std::to_string(damaged) + " of " + std::to_string(parts.size()) +
            " parts of this save are unreadable or out of sync. That is normal for parts the game has never "
            "written (unused team slots, for example): the game treats them as empty and rebuilds them "
            "when it loads the save. Editing a part fixes it; Repair fixes all of them now, the way the "
            "game would.";
        ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourWarning));
        ImGui::TextWrapped("%s", text.c_str());
        ImGui::PopStyleColor();
        // Repair() replaces mDoc, which leaves the nodes in `parts` pointing at nothing valid.
        // They are not read again after this point; the cards below fetch their data from mDoc
        // anew.
        if (Button("Repair", kColourButton, 100.0f, 0.0f)) {
            Repair();
        }
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourConfirm));
        ImGui::TextWrapped("This save is healthy: every part of it is readable and both copies agree.");
        ImGui::PopStyleColor();
    }
    ImGui::Spacing();

    struct Card {
        std::string id;
        std::string title;
        std::string value;
        std::string sub;
        std::string page;
        int lumo = -1; // the card's id-stack entry: the Lumetta save's index
    };
    std::vector<Card> cards;
    const json& rounds = MemberOf(MemberOf(mDoc, "progress"), "round_entries");
    // Index 0 is Round 1 and index 1 is Round 2, the same order that the quick actions write to.
    for (std::size_t r = 0; r < 2; ++r) {
        const json& round = ElementOf(rounds, r);
        cards.push_back({"r" + std::to_string(r + 1), "Round " + std::to_string(r + 1), ProgressStatus(round),
                         ClearedModesText(round), "progress"});
    }
    cards.push_back({"teams", "Registered teams", std::to_string(CountTeams()), "across all cups and modes",
                     "teams"});
    cards.push_back({"lab", "Zantrel in the Lab", std::to_string(CountLabMons()), "in 14 boxes of 20", "boxes"});
    const bool run = RunSaved();
    cards.push_back({"run", "Saved cup run", run ? "Yes" : "None",
                     run ? RunSummary(MemberOf(MemberOf(mDoc, "continue"), "session")) : "nothing to continue", "run"});
    for (std::size_t i = 0; i < mLumo.size(); ++i) {
        const LumoSave& save = mLumo[i];
        // The sum over the boxes; if "boxes" is not an array, the card simply says 0.
        std::size_t boxed = 0;
        const json& boxes = MemberOf(save.working, "boxes");
        if (boxes.is_array()) {
            for (const json& box : boxes) {
                boxed += box.size();
            }
        }
        cards.push_back({"lumo", save.ownerLabel + " \xC2\xB7 " + save.title,
                         DisplayText(velodra_save::TextOf(MemberOf(MemberOf(save.working, "trainer"), "name"))),
                         std::to_string(MemberOf(save.working, "party").size()) + " in the party \xC2\xB7 " +
                             std::to_string(boxed) + " in PC boxes",
                         "lumo" + std::to_string(i), static_cast<int>(i)});
    }
    // The cards flow like text: one joins the line if its scaled width still fits, otherwise it
    // starts a new one.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& card = cards[i];
        if (i > 0 && FitsOnLine(kCardWidth * scale)) {
            ImGui::SameLine();
        }
        if (card.lumo >= 0) {
            // The Lumetta cards share the id "lumo", so two open saves would clash without their
            // index on the id stack. The other cards have ids of their own and keep -1, which
            // pushes nothing. The pop below must test the same condition.
            ImGui::PushID(card.lumo);
        }
        const bool open = OverviewCard(card.id.c_str(), card.title, card.value, card.sub, kCardWidth);
        if (card.lumo >= 0) {
            ImGui::PopID();
        }
        if (open) {
            // The page key of a Lumetta card carries the save's index, so the second save opens
            // "lumo1". The loop goes on after a press, and the rest of this page is still drawn in
            // this pass.
            mPage = card.page;
            mScrollReset = card.page;
            FocusReset();
        }
    }

    ImGui::Spacing();
    ImGui::Spacing();
    const bool actionsTitle = PushTitleFont();
    ImGui::TextUnformatted("Quick actions");
    PopTitleFont(actionsTitle);
    if (Button("Clear Round 1 & unlock Psyvane", kColourButton, 0.0f, 0.0f)) {
        // Changes the entry inside mDoc itself, so UpdateDirty() has to follow for the editor to
        // notice it. The cards above were already drawn in this pass and show the new status on
        // the next one.
        ClearEverything(mDoc["progress"]["round_entries"][0]);
        UpdateDirty();
        ShowToast("Round 1 fully cleared, Psyvane unlocked.");
    }
    ImGui::SameLine();
    if (Button("Clear both rounds", kColourButton, 0.0f, 0.0f)) {
        ClearEverything(mDoc["progress"]["round_entries"][0]);
        ClearEverything(mDoc["progress"]["round_entries"][1]);
        UpdateDirty();
        ShowToast("Both rounds fully cleared.");
    }
    ImGui::SameLine();
    if (Button("LUMO Tower: fastest speed", kColourButton, 0.0f, 0.0f)) {
        // The two generations have separate speed settings, and one press sets both.
        for (const int generation : {1, 2}) {
            SetTowerSpeed(mDoc["progress"], generation, 2);
        }
        UpdateDirty();
        // The names in the message are the last entries of each generation's list of labels, so
        // the text follows those lists.
        ShowToast("The LUMO Tower now runs at its fastest speed: " + TowerSpeedLabels(1).back() + " (" +
                  TowerSpeedLabels(2).back() + " for the second-generation games).");
    }
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourHint));
    ImGui::TextWrapped("Changes are only written when you press Save.");
    ImGui::PopStyleColor();
}

} // namespace Port
