// The monster dialog: one monster of a list edited, or a new one made, in a working state that the
// save codec's builder of the list's form turns into the record the list will store. Sections:
//   building          the builder of the form, the MonSpec, the preview
//   drawing           header, tabs, errors and warnings, Remove, Cancel, Add/Done
//   first tab         species, names, level, trainer, held item, friendship
//   moves tab         four slots with their PP Ups, starting moves
//   stats tab         DVs, stat experience and the built stats
//   pick actions      what the species, item and move pickers do to the state
// The document changes only through the page's onSave or onDelete, each run after the dialog closed.
#include "port/save_codec/Gen2MonEdit.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/MonEdit.h"
#include "port/save_codec/SaveMonEntry.h"
#include "port/save_codec/Values.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace Port {

using json = velodra_save::Document;

namespace {

// Unscaled distance from the window's left edge to the fields of the first tab; RowLabel scales
// it.
constexpr float kLabelColumn = 150.0f;

// The order is that of the dvs array in the state. There is no "hp", as that DV is worked out from
// these four.
constexpr std::array<const char*, 4> kDvKeys = {"atk", "def", "spd", "spc"};
// Same order as the statExp array, which does have an HP entry, so its indexes run one ahead of
// the DV ones: "atk" is 1 here and 0 above.
constexpr std::array<const char*, 5> kStatExpKeys = {"hp", "atk", "def", "spd", "spc"};
// Members of a flash entry that the dialog neither shows nor builds: the flags byte's other bits and
// the entry's unused bytes. An edit must not clear them.
constexpr std::array<const char*, 4> kHiddenFlashMembers = {"_flag_bits", "_raw_001F", "_raw_0023",
                                                            "_raw_003B"};

// ---- building ----

void KeepHiddenFlashMembers(const json& opened, json& mon) {
    // Changes mon in place. For a new monster opened is null, so nothing is copied and the built
    // record stays as it was.
    bool kept = false;
    for (const char* key : kHiddenFlashMembers) {
        if (opened.is_object() && opened.contains(key)) {
            mon[key] = opened.at(key);
            kept = true;
        }
    }
    if (kept) {
        // Encoding and decoding again makes the record the one its bytes really hold, with the
        // restored members taken into account throughout.
        const velodra_save::zantrel::SaveMonEntry& codec = velodra_save::zantrel::SaveMonEntry::Instance();
        mon = codec.Decode(codec.Encode(mon).data());
    }
}

// {"mon", "warnings"} from the builder of the dialog's form; throws with the builder's message.
json BuildRecord(const SaveEditor::Impl::MonDialogState& s, const json& spec) {
    // Flash is tested before the generation, since a flash entry has a builder of its own whatever
    // tables it uses. A throw from the builder or from the round trip reaches both callers, which
    // turn it into the dialog's error text.
    if (s.flash) {
        json result = velodra_save::ValidateFlashMonEdit(spec);
        KeepHiddenFlashMembers(s.ctx.mon, result.at("mon"));
        return result;
    }
    return s.generation == 2 ? velodra_save::ValidateGen2MonEdit(spec) : velodra_save::ValidateMonEdit(spec);
}

void RowLabel(const char* label, float scale) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine(kLabelColumn * scale);
}

void WrappedText(std::uint32_t colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(colour));
    // The text goes through "%s" so that a percent sign in a name or a message is not read as a
    // format.
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

std::string TypesText(int species) {
    const auto [first, second] = SpeciesTypeNames(species);
    std::string text(first.value_or(""));
    // A species whose two types are the same gets the name once.
    if (second.value_or("") != first.value_or("")) {
        text += " / ";
        text += second.value_or("");
    }
    return text;
}

} // namespace

// Needs an open dialog, as it dereferences mMonDialog unchecked. It only reads the state, so the
// preview and the final save build from the same input in the same way.
json SaveEditor::Impl::BuildMonSpec() const {
    const MonDialogState& s = *mMonDialog;
    json spec = json::object();
    spec["species"] = s.species;
    spec["level"] = s.level;
    // A nickname without text is passed as null; any other goes on in the form the state holds it.
    spec["nickname"] = velodra_save::TextOf(s.nickname).empty() ? json() : s.nickname;
    json moves = json::array();
    for (std::size_t k = 0; k < s.moves.size(); ++k) {
        // Empty slots are left out, so the moves close up: slots 1 and 3 filled give a list of
        // two, each with its own PP Ups.
        if (!s.moves[k].empty()) {
            moves.push_back({{"move", s.moves[k]}, {"pp_up", s.ppUps[k]}});
        }
    }
    spec["moves"] = std::move(moves);
    // A record without a trainer name gets the builder's.
    if (!s.otName.is_null()) {
        spec["ot_name"] = s.otName;
    }
    spec["ot_id"] = s.otId;
    json dvs = json::object();
    for (std::size_t k = 0; k < kDvKeys.size(); ++k) {
        dvs[kDvKeys[k]] = s.dvs[k];
    }
    spec["dvs"] = std::move(dvs);
    json statExp = json::object();
    for (std::size_t k = 0; k < kStatExpKeys.size(); ++k) {
        statExp[kStatExpKeys[k]] = s.statExp[k];
    }
    spec["stat_exp"] = std::move(statExp);
    // Members that only the second generation's records have; the first generation's spec goes
    // without them.
    if (s.generation == 2) {
        spec["item"] = s.item;
        spec["happiness"] = s.happiness;
        spec["zantrus"] = s.zantrus;
        spec["caught"] = s.caught;
        spec["egg"] = s.egg;
    }
    // OpenMonDialog reads this member for every generation 2 record, but only the flash builder is
    // given it.
    if (s.flash) {
        spec["own_trainer"] = s.ownTrainer;
    }
    return spec;
}

// Rebuilds the record from the state and replaces preview, warnings and error. It has to follow
// every change to the state, because the error it leaves decides whether Add/Done can be pressed.
void SaveEditor::Impl::RefreshMonPreview() {
    MonDialogState& s = *mMonDialog;
    if (s.species.empty()) {
        s.preview = nullptr;
        return;
    }
    try {
        json result = BuildRecord(s, BuildMonSpec());
        // Collected apart from the state, so a throw halfway through leaves the old preview and
        // warnings paired.
        std::vector<std::string> warnings;
        for (const json& warning : result.at("warnings")) {
            warnings.push_back(warning.get<std::string>());
        }
        s.preview = std::move(result.at("mon"));
        s.warnings = std::move(warnings);
        // Reached only after a complete build; clearing the error enables Add/Done again.
        s.error.clear();
    } catch (const std::exception& failure) {
        // The stats of the last good build stay on show until a change builds again.
        s.error = failure.what();
    }
}

// Overwrites all four slots and drops their PP Ups. The moves depend on the level in the state at
// this moment, and a later change of level does not pick them again. The preview is left to the
// caller.
void SaveEditor::Impl::UseStartingMoves(int species) {
    MonDialogState& s = *mMonDialog;
    SetCurrentGeneration(s.generation);
    const std::array<int, 4> moves = StartingMoves(species, s.level);
    for (std::size_t k = 0; k < moves.size(); ++k) {
        s.moves[k] = MoveNameOf(moves[k]);
        s.ppUps[k] = 0;
    }
}

// ---- drawing ----

void SaveEditor::Impl::DrawMonDialog() {
    // This reference dies with mMonDialog.reset(), so each path below that closes the dialog
    // returns without touching s again.
    MonDialogState& s = *mMonDialog;
    const float scale = Scale();
    SetCurrentGeneration(s.generation);
    // Looked up from the name each frame. 0 means that the current tables have no such species,
    // which disables both Add/Done and the starting moves.
    const int species = SpeciesNumberOfName(s.species);

    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // A null record makes TypeDot draw its grey dot.
    TypeDot(ImGui::GetWindowDrawList(), ImVec2(origin.x + 16.0f * scale, origin.y + 18.0f * scale),
            species != 0 ? json{{"species", s.species}} : json(), 15.0f);
    ImGui::SetCursorScreenPos(ImVec2(origin.x + 40.0f * scale, origin.y));
    ImGui::BeginGroup();
    std::string title;
    if (species != 0) {
        const std::string nickname = velodra_save::TextOf(s.nickname);
        title = DisplayText(nickname.empty() ? s.species : nickname);
    } else {
        // An existing record whose species has no number in these tables is still named from the
        // record itself.
        title = s.ctx.mon.is_null() ? "New Zantrel" : SpeciesLabel(s.ctx.mon);
    }
    // The result says whether a font was pushed and has to go back to PopTitleFont, or the font
    // stack loses its balance.
    const bool titleFont = PushTitleFont();
    ImGui::TextUnformatted(title.c_str());
    PopTitleFont(titleFont);
    if (species != 0) {
        WrappedText(kColourHint, "#" + ZeroPad(species, 3) + " " + DisplayText(s.species) + " \u00B7 Lv " +
                                     std::to_string(s.level) + " \u00B7 " + TypesText(species) + "   (" +
                                     s.ctx.caption + ")");
    } else {
        WrappedText(kColourHint, s.ctx.caption);
    }
    ImGui::EndGroup();
    ImGui::Spacing();
    MarkDefaultFocus();

    if (const int tab = ChoiceRow("tabs", {"Zantrel", "Moves", "Stats"}, s.tab, 110.0f);
        tab >= 0 && tab != s.tab) {
        s.tab = tab;
        // The other tab has different controls, so the focus starts over.
        FocusReset();
    }
    ImGui::Separator();
    ImGui::Spacing();

    bool changed = false;
    switch (s.tab) {
    case 1:
        DrawMovesTab(s, species, changed);
        break;
    case 2:
        DrawStatsTab(s, changed);
        break;
    default:
        DrawMonTab(s, species, changed);
        break;
    }
    // The tabs only raise the flag, so several changes in one frame cost one build. It runs before
    // the messages and buttons below, which therefore already reflect this frame's edits.
    if (changed) {
        RefreshMonPreview();
    }

    ImGui::Spacing();
    if (!s.error.empty()) {
        WrappedText(kColourError, s.error);
    }
    for (const std::string& warning : s.warnings) {
        WrappedText(kColourWarning, "! " + warning);
    }
    ImGui::Separator();
    ImGui::Spacing();

    const ImVec2 buttonSize(90.0f * scale, RowHeight() * scale);
    // The page decides whether a monster may be removed by setting onDelete or leaving it empty.
    if (s.ctx.onDelete) {
        ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourDestructive));
        const bool removeClicked = ImGui::Button("Remove", buttonSize);
        ImGui::PopStyleColor();
        // FocusHook stands first here and at the other buttons so that it is called even in a
        // frame with a mouse click.
        if (FocusHook() || removeClicked) {
            // Copied out because the reset destroys the state that holds it. Closing comes before
            // the call, so whatever the callback does to the list or the dialog is not undone
            // here.
            const std::function<void()> onDelete = s.ctx.onDelete;
            mMonDialog.reset();
            FocusReset();
            onDelete();
            return;
        }
        ImGui::SameLine();
    }
    const bool cancelClicked = ImGui::Button("Cancel", buttonSize);
    // Dropping the state is all that cancelling takes, as nothing was written to the list while
    // editing.
    if (FocusHook() || cancelClicked) {
        mMonDialog.reset();
        FocusReset();
        return;
    }
    ImGui::SameLine();
    // Blocks saving while the last build failed or no known species is chosen.
    ImGui::BeginDisabled(!s.error.empty() || species == 0);
    const bool done = Button(s.ctx.mon.is_null() ? "Add" : "Done", kColourConfirm, 90.0f, 0.0f);
    ImGui::EndDisabled();
    if (!done) {
        return;
    }
    json record;
    try {
        // Built anew from the state rather than taken from the preview, which may still be that of
        // an earlier successful build.
        record = BuildRecord(s, BuildMonSpec()).at("mon");
    } catch (const std::exception& failure) {
        // Nothing reaches the list from a build that fails; the dialog stays open to say why.
        s.error = failure.what();
        return;
    }
    // Copied before the reset for the same reason as onDelete above.
    const std::function<void(const json&)> onSave = s.ctx.onSave;
    mMonDialog.reset();
    FocusReset();
    if (onSave) {
        onSave(record);
    }
}

// ---- first tab ----

void SaveEditor::Impl::DrawMonTab(MonDialogState& s, int species, bool& changed) {
    const float scale = Scale();
    RowLabel("Species", scale);
    PickerButton(
        "species",
        species == 0 ? "Choose a species" : "#" + ZeroPad(species, 3) + " " + DisplayText(s.species),
        [this, species] {
            OpenPicker("Species", SpeciesOptions(false), species, [this](int v) { PickSpecies(v); });
        },
        240.0f);

    RowLabel("Nickname", scale);
    if (const auto name = NameField("##nick", s.nickname, 11, 150.0f)) {
        // Clearing the field puts the species name back, so an emptied nickname does not stay
        // empty.
        s.nickname = name->empty() ? json(s.species) : json(*name);
        changed = true;
    }

    // The game gives a stored monster the level of its experience, never below 2.
    const std::int64_t lowestLevel = s.flash ? 2 : 1;
    RowLabel(s.flash ? "Level (2-100)" : "Level (1-100)", scale);
    // The field works in 64 bits; its limits of at most 100 make the narrowing lossless.
    if (const auto [level, differs] = NumberField("level", s.level, lowestLevel, 100, 1, 70.0f); differs) {
        s.level = static_cast<std::int32_t>(level);
        changed = true;
    }

    RowLabel("Original trainer", scale);
    if (const auto name = NameField("##ot", s.otName, 11, 150.0f)) {
        // An emptied name is stored as empty text, not null, so BuildMonSpec still sends it
        // instead of leaving the name to the builder.
        s.otName = *name;
        changed = true;
    }

    RowLabel("Trainer ID", scale);
    // The upper limit is the largest unsigned 16-bit value.
    if (const auto [id, differs] = NumberField("otid", s.otId, 0, 65535, 1, 80.0f); differs) {
        s.otId = static_cast<std::int32_t>(id);
        changed = true;
    }

    if (s.generation == 2) {
        RowLabel("Held item", scale);
        const int item = s.item;
        PickerButton(
            "item", item == 0 ? "- none -" : ItemName(item),
            [this, item] {
                // Item 0 stands for holding nothing and is put ahead of the real items, so a held
                // item can be taken away again.
                EditorChoices choices = {{0, "- none -"}};
                EditorChoices items = ItemOptions(-1);
                choices.insert(choices.end(), items.begin(), items.end());
                OpenPicker("Held item", std::move(choices), item, [this](int v) { PickItem(v); });
            },
            240.0f);

        // One member serves both meanings: the happiness value counts the remaining cycles while
        // the monster is an egg.
        RowLabel(s.egg ? "Egg cycles left" : "Friendship", scale);
        if (const auto [happiness, differs] = NumberField("happy", s.happiness, 0, 255, 10, 50.0f); differs) {
            s.happiness = static_cast<std::int32_t>(happiness);
            changed = true;
        }
    }

    ImGui::Spacing();
    WrappedText(kColourHint,
                "Names use the Lumetta alphabet: up to 10 capital letters, digits and a few symbols. "
                "Experience, HP and PP are filled in to match the level, as for a freshly caught "
                "Zantrel.");
}

// ---- moves tab ----

void SaveEditor::Impl::DrawMovesTab(MonDialogState& s, int species, bool& changed) {
    const float scale = Scale();
    for (std::size_t k = 0; k < s.moves.size(); ++k) {
        // The four slots use the same control names, which the slot's ID keeps apart.
        ImGui::PushID(static_cast<int>(k));
        // Comes out as 0 for an empty slot, which then offers the picker alone, without type or
        // PP.
        const int move = MoveNumberOfName(s.moves[k]);
        const int slot = static_cast<int>(k);
        PickerButton(
            "move", move == 0 ? "- no move -" : s.moves[k],
            [this, slot, move] {
                OpenPicker("Move " + std::to_string(slot + 1), MoveOptions(), move,
                           [this, slot](int v) { PickMove(slot, v); });
            },
            190.0f);
        ImGui::SameLine();
        if (move == 0) {
            // Ends the line that SameLine kept open, so the next slot starts on a row of its own.
            ImGui::NewLine();
        } else {
            const std::optional<std::string_view> type = MoveTypeName(move);
            const std::string typeName(type.value_or(""));
            ImGui::AlignTextToFramePadding();
            ImGui::TextColored(EditorColour(TypeColor(type)), "%-8s", typeName.c_str());
            ImGui::SameLine(330.0f * scale);
            std::vector<std::string> labels;
            // The labels run from 0 to 3 PP Ups in order, so the index ChoiceRow returns is the
            // count to store. The third label, for example, ends in "(+2)" and stores 2.
            for (int p = 0; p < 4; ++p) {
                std::string label = std::to_string(MaxPp(move, p)) + " PP";
                if (p > 0) {
                    label += " (+" + std::to_string(p) + ")";
                }
                labels.push_back(std::move(label));
            }
            if (const int ppUps = ChoiceRow("ppup", labels, s.ppUps[k], 86.0f);
                ppUps >= 0 && ppUps != s.ppUps[k]) {
                s.ppUps[k] = ppUps;
                changed = true;
            }
        }
        ImGui::PopID();
    }

    ImGui::Spacing();
    ImGui::BeginDisabled(species == 0);
    const bool startingClicked = ImGui::Button("Use starting moves", ImVec2(0.0f, RowHeight() * scale));
    // Read inside the disabled block, so the hook meets the button in the same state as the mouse
    // does.
    const bool starting = FocusHook() || startingClicked;
    ImGui::EndDisabled();
    if (starting) {
        changed = true;
        // Changes the state only; the flag raised above makes DrawMonDialog rebuild the preview
        // after the tab.
        UseStartingMoves(species);
    }
    ImGui::SameLine();
    WrappedText(kColourHint,
                "Any move can be chosen; the game does not check whether the species can learn it. PP "
                "Ups add a fifth of the base PP each.");
}

// ---- stats tab ----

void SaveEditor::Impl::DrawStatsTab(MonDialogState& s, bool& changed) {
    const float scale = Scale();
    const bool large = mCtx->largeControls;
    const bool second = s.generation == 2;
    // Read before this frame's refresh: a change shows in the Stat column from the next frame.
    json stats;
    // Without a built record, or with one that carries no "_info", stats stays null and the last
    // column shows dashes.
    if (s.preview.is_object() && s.preview.contains("_info")) {
        stats = velodra_save::GetOr(s.preview.at("_info"), "stats", nullptr);
    }
    const auto stat = [&stats](const char* key) {
        // Widened to long long to match the %lld of the cells below.
        return static_cast<long long>(IntOrZero(velodra_save::GetOr(stats, key, nullptr)));
    };

    if (ImGui::BeginTable("stats", 4, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 80.0f * scale);
        ImGui::TableSetupColumn("DV (0-15)", ImGuiTableColumnFlags_WidthFixed,
                                (large ? 170.0f : 130.0f) * scale);
        ImGui::TableSetupColumn("Stat Exp (0-65535)", ImGuiTableColumnFlags_WidthFixed,
                                (large ? 200.0f : 160.0f) * scale);
        ImGui::TableSetupColumn("Stat", ImGuiTableColumnFlags_WidthFixed, (second ? 90.0f : 60.0f) * scale);
        ImGui::TableHeadersRow();
        static constexpr std::array<const char*, 5> kRows = {"HP", "Attack", "Defense", "Speed", "Special"};
        static constexpr std::array<const char*, 5> kStatKeys = {"hp", "atk", "def", "spd", "spc"};
        for (int r = 0; r < 5; ++r) {
            ImGui::PushID(r);
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::AlignTextToFramePadding();
            // In generation 2 the last row covers two stats that share one DV and one stat
            // experience value.
            ImGui::TextUnformatted(second && r == 4 ? "Sp. Atk/Def" : kRows[static_cast<std::size_t>(r)]);

            ImGui::TableSetColumnIndex(1);
            if (r == 0) {
                // The HP DV takes the lowest bit of each of the others, in the order attack,
                // defense, speed, special, worth 8, 4, 2 and 1. DVs of 15, 14, 13 and 8 are odd,
                // even, odd, even and give 8 + 0 + 2 + 0 = 10.
                const int hpDv =
                    (s.dvs[0] & 1) * 8 + (s.dvs[1] & 1) * 4 + (s.dvs[2] & 1) * 2 + (s.dvs[3] & 1);
                ImGui::AlignTextToFramePadding();
                ImGui::TextDisabled("%d (auto)", hpDv);
                if (ImGui::IsItemHovered()) {
                    ImGui::SetTooltip("The HP DV comes from the other four");
                }
            } else if (const auto [dv, differs] =
                           NumberField("dv", s.dvs[static_cast<std::size_t>(r - 1)], 0, 15, 1, 40.0f);
                       differs) {
                // Row 0 is HP and has no stored DV, so each later row is one ahead of its index:
                // Attack, row 1, writes dvs[0].
                s.dvs[static_cast<std::size_t>(r - 1)] = static_cast<std::int32_t>(dv);
                changed = true;
            }

            ImGui::TableSetColumnIndex(2);
            if (const auto [exp, differs] =
                    NumberField("se", s.statExp[static_cast<std::size_t>(r)], 0, 65535, 256, 70.0f);
                differs) {
                // HP has its own stat experience, so here the row number is the index.
                s.statExp[static_cast<std::size_t>(r)] = static_cast<std::int32_t>(exp);
                changed = true;
            }

            ImGui::TableSetColumnIndex(3);
            ImGui::AlignTextToFramePadding();
            if (stats.is_null()) {
                ImGui::TextUnformatted("-");
            } else if (second && r == 4) {
                // Both special stats come from the built record under their own keys, as the key
                // "spc" cannot name two values.
                ImGui::Text("%lld / %lld", stat("sat"), stat("sdf"));
            } else {
                ImGui::Text("%lld", stat(kStatKeys[static_cast<std::size_t>(r)]));
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }

    const ImVec2 buttonSize(0.0f, RowHeight() * scale);
    const bool perfectClicked = ImGui::Button("Perfect stats", buttonSize);
    if (FocusHook() || perfectClicked) {
        // Four DVs of 15 are all odd, so the HP DV becomes 8 + 4 + 2 + 1 = 15 too.
        s.dvs.fill(15);
        s.statExp.fill(65535);
        changed = true;
    }
    ImGui::SameLine();
    const bool untrainedClicked = ImGui::Button("No training", buttonSize);
    if (FocusHook() || untrainedClicked) {
        // Clears the training alone and leaves the DVs as they are.
        s.statExp.fill(0);
        changed = true;
    }
    ImGui::SameLine();
    WrappedText(kColourHint,
                "DVs are the Lumetta games' \"individual values\"; Stat Exp is the training from battles.");
}

// ---- pick actions ----

void SaveEditor::Impl::PickSpecies(int species) {
    // The picker's answer comes after the frame that opened it, and the dialog may be closed by
    // then.
    if (!mMonDialog) {
        return;
    }
    MonDialogState& s = *mMonDialog;
    SetCurrentGeneration(s.generation);
    // Taken before the species is overwritten, because the test below has to compare the nickname
    // with the former name.
    const std::string old = s.species;
    const std::string chosen = SpeciesNameOf(species);
    // A nickname of the user's own survives a change of species.
    if (const std::string nickname = velodra_save::TextOf(s.nickname); nickname.empty() || nickname == old) {
        s.nickname = chosen;
    }
    s.species = chosen;
    // Starting moves fill in only when all four slots are empty. One chosen move is enough to keep
    // the whole set through a change of species.
    if (std::all_of(s.moves.begin(), s.moves.end(), [](const std::string& move) { return move.empty(); })) {
        UseStartingMoves(species);
    }
    // Picks arrive outside the tabs' changed flag, so each pick action refreshes the preview
    // itself.
    RefreshMonPreview();
}

void SaveEditor::Impl::PickItem(int item) {
    if (!mMonDialog) {
        return;
    }
    mMonDialog->item = item;
    RefreshMonPreview();
}

void SaveEditor::Impl::PickMove(int slot, int move) {
    // The slot indexes two arrays of the state, so one outside 0 to 3 is ignored.
    if (!mMonDialog || slot < 0 || slot >= 4) {
        return;
    }
    MonDialogState& s = *mMonDialog;
    SetCurrentGeneration(s.generation);
    s.moves[static_cast<std::size_t>(slot)] = MoveNameOf(move);
    // Clearing a slot also drops its PP Ups. Swapping one move for another keeps them.
    if (move == 0) {
        s.ppUps[static_cast<std::size_t>(slot)] = 0;
    }
    RefreshMonPreview();
}

} // namespace Port
