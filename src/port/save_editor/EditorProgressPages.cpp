// The progress and options pages over the flash save's "progress" record. Sections:
//   helpers     the checkbox, rows of bit boxes, the gifts' labels
//   progress    the two rounds' groups, the round played, the Free Battle stages, the tower's speeds
//   options     sound output, commentator voice, the mini-games' unlock and the two gifts at the Lab
// Every write stores JSON integers and updates the dirty flag; of the counters block only the
// tower's two speed bytes are written, the rest is the game's.
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/FlashPages.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorPageWidgets.h"
#include "EditorStyle.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Port {

using json = velodra_save::Document;

namespace {

// ---- helpers ----

// Boxes "1" .. "count" over bits 0 .. count - 1 of `value`, wrapping where the line ends; the new
// value when one was toggled (the other bits as they were).
std::optional<std::int64_t> BitBoxes(SaveEditor::Impl& editor, const char* id, std::int64_t value, int count) {
    std::optional<std::int64_t> changed;
    ImGui::PushID(id);
    for (int bit = 0; bit < count; ++bit) {
        const std::string label = std::to_string(bit + 1);
        if (bit > 0 && FitsOnLine(ImGui::CalcTextSize(label.c_str()).x + 40.0f * editor.Scale())) {
            ImGui::SameLine();
        }
        if (editor.FlagBox(label.c_str(), ((value >> bit) & 1) != 0)) {
            changed = value ^ (std::int64_t{1} << bit);
        }
    }
    ImGui::PopID();
    return changed;
}

// The species' name of the flash save's tables, for the gift rows.
std::string GiftLabel(int species) {
    return "#" + ZeroPad(species, 3) + " " + DisplayText(velodra_save::zantrel::Gen2SpeciesName(species));
}

// The gifts of Round 1 and Round 2: the game's two fixed species.
constexpr std::array<int, 2> kGiftSpecies = {83, 207};

constexpr std::int64_t kHyperUnlocked = 4;
constexpr std::size_t kSettingsBytes = 8;

} // namespace

bool SaveEditor::Impl::FlagBox(const char* label, bool checked) {
    ImGui::PushStyleColor(ImGuiCol_FrameBg, EditorColour(kColourButton));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, EditorColour(kColourButtonHovered));
    bool value = checked;
    const bool clicked = ImGui::Checkbox(label, &value);
    ImGui::PopStyleColor(2);
    return FocusHook() || clicked;
}

// ---- progress ----

void SaveEditor::Impl::PageProgress() {
    const float scale = Scale();
    Heading(*this, "Progress & unlocks");
    ColouredText("Which cups you have cleared. Clearing all four cups and the Castle unlocks the Psyvane battle.");

    const json& record = MemberOf(mDoc, "progress");
    const json& rounds = MemberOf(record, "round_entries");
    for (std::size_t r = 0; r < 2; ++r) {
        ImGui::PushID(r == 0 ? "round1" : "round2");
        const json& round = ElementOf(rounds, r);
        ImGui::Spacing();
        ImGui::Separator();
        Heading(*this, r == 0 ? "Round 1" : "Round 2");
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(EditorColour(kColourHint), "%s", ProgressStatus(round).c_str());

        // The round's entry in the document, created by the first write; then the dirty flag.
        const auto edit = [this, r](const std::function<void(json&)>& change) {
            change(mDoc["progress"]["round_entries"][r]);
            UpdateDirty();
        };

        ColumnLabel("Cleared", 120.0f, scale);
        for (std::size_t mark = 0; mark < kClearedMarks.size(); ++mark) {
            const std::string label(kClearedMarks[mark]);
            if (mark > 0 && FitsOnLine(40.0f * scale + ImGui::CalcTextSize(label.c_str()).x)) {
                ImGui::SameLine();
            }
            const bool cleared = MarkCleared(round, mark);
            if (FlagBox(label.c_str(), cleared)) {
                edit([mark, cleared](json& entry) { SetMarkCleared(entry, mark, !cleared); });
            }
        }

        const struct {
            const char* label;
            const char* id;
            std::size_t cup;
        } divisionRows[] = {
            {"Zant Cup divisions", "zant", kZantCupByte},
            {"Trial Cup divisions", "trial", kTrialCupByte},
        };
        for (const auto& row : divisionRows) {
            ColumnLabel(row.label, 160.0f, scale);
            std::vector<std::string> labels = {"None"};
            for (int division = 0; division < 4; ++division) {
                labels.push_back(DivisionLabel(division));
            }
            const int picked = ChoiceRow(row.id, labels, DivisionsWon(round, row.cup), 0.0f);
            if (picked >= 0) {
                edit([&row, picked](json& entry) { SetDivisionsWon(entry, row.cup, picked); });
            }
        }

        const struct {
            const char* label;
            const char* key;
            int bits;
        } bitRows[] = {
            // The game numbers the castle rooms in three groups: nine, the two final battles, nine.
            {"First castle rooms", "castle_rooms_first", 9},
            {"Final battles won", "zizar_evor", 2},
            {"Second castle rooms", "castle_rooms_second", 9},
        };
        for (const auto& row : bitRows) {
            ColumnLabel(row.label, 160.0f, scale);
            if (const auto value = BitBoxes(*this, row.key, IntOrZero(MemberOf(round, row.key)), row.bits)) {
                edit([&row, &value](json& entry) { entry[row.key] = *value; });
            }
        }
        ColouredText("Room 9 of the first castle opens the final battles; room 9 of the second is the Castle's last.");

        const struct {
            const char* label;
            const char* key;
            std::int64_t on;
        } flags[] = {
            {"Psyvane unlocked (night sky over the Castle)", "rival_waiting", 1},
            {"Castle intros seen", "castle_intros_seen", 0xFF},
        };
        for (std::size_t i = 0; i < std::size(flags); ++i) {
            if (i > 0 && FitsOnLine(40.0f * scale + ImGui::CalcTextSize(flags[i].label).x)) {
                ImGui::SameLine();
            }
            const bool on = IntOrZero(MemberOf(round, flags[i].key)) != 0;
            if (FlagBox(flags[i].label, on)) {
                edit([&flag = flags[i], on](json& entry) { entry[flag.key] = on ? 0 : flag.on; });
            }
        }

        if (Button("Clear everything", kColourButton, 0.0f, 0.0f)) {
            edit(ClearEverything);
        }
        ImGui::SameLine();
        if (Button("Reset", kColourButton, 0.0f, 0.0f)) {
            edit(ResetRound);
        }
        ImGui::PopID();
    }

    ImGui::Spacing();
    ImGui::Separator();
    Heading(*this, "Game");
    ColumnLabel("Round played", 160.0f, scale);
    const std::int64_t roundFlag = IntOrZero(MemberOf(record, "round_flag"));
    const int picked = ChoiceRow("round", {"Round 1", "Round 2"}, static_cast<int>(roundFlag & 1), 90.0f);
    if (picked >= 0) {
        // Only bit 0 is the round; the game keeps other state in the byte.
        mDoc["progress"]["round_flag"] = (roundFlag & ~std::int64_t{1}) | picked;
        UpdateDirty();
    }
    ColumnLabel("Free Battle stages", 160.0f, scale);
    if (const auto value = BitBoxes(*this, "stages", IntOrZero(MemberOf(record, "free_battle_stages")), 30)) {
        mDoc["progress"]["free_battle_stages"] = *value;
        UpdateDirty();
    }
    ColouredText("The stages open in Free Battle.");

    ImGui::Spacing();
    ImGui::Separator();
    Heading(*this, "LUMO Tower");
    // The game keeps one unlock for each generation of Lumetta games; the second's fastest is x3.
    const struct {
        const char* label;
        const char* id;
        int generation;
    } towerRows[] = {
        {"Lumetta speed", "tower", 1},
        {"Second generation", "tower2", 2},
    };
    for (const auto& row : towerRows) {
        ColumnLabel(row.label, 160.0f, scale);
        const int level =
            ChoiceRow(row.id, TowerSpeedLabels(row.generation), TowerSpeed(record, row.generation), 0.0f);
        if (level >= 0) {
            SetTowerSpeed(mDoc["progress"], row.generation, level);
            UpdateDirty();
        }
    }
    ColouredText("An unlock from clearing cups. The first row is for the first-generation Lumetta games, the second for "
         "the second-generation ones.");
}

// ---- options ----

void SaveEditor::Impl::PageOptions() {
    const float scale = Scale();
    Heading(*this, "Options");
    ColouredText("The settings of the game's Options menu, and a few things the game remembers.");
    ImGui::Spacing();

    const json& record = MemberOf(mDoc, "progress");
    ColumnLabel("Sound", 180.0f, scale);
    const std::int64_t sound = IntOrZero(MemberOf(record, "sound_output"));
    const int soundPick =
        ChoiceRow("snd", {"Choice 1", "Choice 2", "Choice 3", "Choice 4", "Choice 5"}, static_cast<int>(sound), 90.0f);
    if (soundPick >= 0) {
        mDoc["progress"]["sound_output"] = soundPick;
        UpdateDirty();
    }
    ColouredText("The sound output chosen on the game's Options screen, counted from the top of its list; the "
         "cartridge names the choices.");

    ColumnLabel("Commentator voice", 180.0f, scale);
    const std::int64_t announcer = IntOrZero(MemberOf(record, "announcer"));
    const int voicePick = ChoiceRow("voice", {"On", "Off"}, (announcer & 1) != 0 ? 0 : 1, 90.0f);
    if (voicePick >= 0) {
        mDoc["progress"]["announcer"] = (announcer & ~std::int64_t{1}) | (voicePick == 0 ? 1 : 0);
        UpdateDirty();
    }

    // The mini-games' settings keep the unlock of their strongest computer level in bit 2 of the
    // first byte; the other bytes and bits belong to the mini-games.
    ColumnLabel("Junior Club", 180.0f, scale);
    const json& settings = MemberOf(record, "minigame_settings");
    const std::int64_t first = IntOrZero(ElementOf(settings, 0));
    if (FlagBox("Hyper difficulty unlocked", (first & kHyperUnlocked) != 0)) {
        json bytes = json::array();
        for (std::size_t i = 0; i < kSettingsBytes; ++i) {
            bytes.push_back(IntOrZero(ElementOf(settings, i)));
        }
        bytes[0] = first ^ kHyperUnlocked;
        mDoc["progress"]["minigame_settings"] = std::move(bytes);
        UpdateDirty();
    }

    ImGui::Spacing();
    ImGui::Separator();
    Heading(*this, "Bonus Zantrel");
    ColouredText("A gift Zantrel waiting at the Lab PC, collected from the Zantrel Lab with a Lumetta cartridge in the "
         "Cartlink. The game has one gift for each round.");
    const json& pair = MemberOf(record, "progress_pair");
    for (std::size_t i = 0; i < kGiftSpecies.size(); ++i) {
        ImGui::PushID(i == 0 ? "gift1" : "gift2");
        if (i == 0) {
            ColumnLabel("Zantrel waiting", 180.0f, scale);
        } else {
            ImGui::SetCursorPosX(180.0f * scale);
        }
        const bool waiting = IntOrZero(ElementOf(pair, i)) != 0;
        if (FlagBox(i == 0 ? "From Round 1" : "From Round 2", waiting)) {
            mDoc["progress"]["progress_pair"][i] = waiting ? 0 : 1;
            UpdateDirty();
        }
        ImGui::SameLine();
        ImGui::TextColored(EditorColour(kColourHint), "%s", GiftLabel(kGiftSpecies[i]).c_str());
        ImGui::PopID();
    }
}

} // namespace Port
