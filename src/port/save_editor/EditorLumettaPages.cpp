// The page of an open Lumetta save, both generations: header, tabs, trainer and badges, party, PC
// boxes, items (with the second generation's pockets, key items and machines) and the Zantdex.
// Sections:
//   tables and helpers
//   edit callbacks
//   header and tabs
//   trainer and badges
//   party and PC boxes
//   items
//   Zantdex
//   the pages
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/LumoText.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "port/save_editor/EditorJson.h"
#include "EditorPageWidgets.h"
#include "EditorStyle.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

namespace Port {

using json = velodra_save::Document;

namespace {

// ---- tables and helpers ----

// The badges' own names are the cartridge's text, which the editor does not read: it numbers them
// in bit order of trainer "badges" (the first generation has the first eight).
std::string BadgeName(int bit) {
    return "No. " + std::to_string(bit + 1);
}
// Bits 0-7 are the second generation's own region, bits 8-15 the first generation's.
constexpr std::array<const char*, 2> kGen2RegionNames = {"Home region", "First-generation region"};
constexpr std::uint32_t kColourCheckHovered = 0x353D4A;
constexpr int kTmSlots = 50;
// Slots 0 to 49 are TMs, each with a count; slots 50 to 56 are the seven HMs, each a plain owned
// flag. Machines() picks its control, and the value it writes, by this split.
constexpr int kMachineSlots = 57;

struct LumoLayout {
    int boxes;
    int species;
};

// A generation other than 2 gets the first generation's numbers, so the result is usable for
// whatever value comes in.
LumoLayout LayoutOf(int generation) {
    return generation == 2 ? LumoLayout{14, 251} : LumoLayout{12, 151};
}

// Drawing code uses this where a missing or odd value must not stop the page: an exception from
// ToInt becomes the fallback. Where ToInt is called directly, as for the play time, the exception
// travels on to the caller.
std::int64_t IntOr(const json& value, std::int64_t fallback) {
    try {
        return velodra_save::ToInt(value);
    } catch (const std::exception&) {
        return fallback;
    }
}

// A label at the row's start, its control at x = 160.
void RowLabel(const char* label, float scale) {
    // Text sits higher than a framed control by default; this lowers it so that the label and the
    // control share a baseline. The SameLine at the end leaves the cursor on the row, so the
    // control must be the very next item drawn.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine(160.0f * scale);
}

} // namespace

// ---- edit callbacks ----

SaveEditor::Impl::ListEditor SaveEditor::Impl::LumoEdit(int index, const std::string& key) {
    // The callback holds the index and the key by value and looks the save up when it runs, so it
    // keeps no reference into mLumo or the document. The dirty state is worked out after the edit,
    // when the list already has its new content.
    return [this, index, key](const ListEdit& edit) {
        edit(mLumo.at(static_cast<std::size_t>(index)).working[key]);
        UpdateDirty();
    };
}

SaveEditor::Impl::ListEditor SaveEditor::Impl::LumoBoxEdit(int index, int box) {
    return [this, index, box](const ListEdit& edit) {
        // Both the save and the box are reached with checked access: an index out of range throws
        // here instead of writing somewhere else. The edit gets the box itself, so it changes the
        // working document in place.
        edit(mLumo.at(static_cast<std::size_t>(index)).working.at("boxes").at(static_cast<std::size_t>(box)));
        UpdateDirty();
    };
}

namespace {

// The shared pieces of both pages, over one save.
struct LumoPage {
    SaveEditor::Impl& editor;
    int index;
    // Refers to the element of mLumo at `index`. The page object is built anew for each draw and
    // is a local of PageLumo or PageLumo2, so anything that may run later has to keep the index
    // and not this reference.
    SaveEditor::Impl::LumoSave& save;
    LumoLayout layout;

    json& Working() { return save.working; }
    json& Trainer() { return save.working["trainer"]; }
    // Drawing reads through here and gets a const view of the document. Writing goes through
    // Working() or Trainer(), and each such write has to be followed by Changed(), or the dirty
    // state stays behind the document.
    const json& Read(const char* key) const { return MemberOf(save.working, key); }

    void Changed() { editor.UpdateDirty(); }

    // ---- header and tabs ----

    void Header() {
        Heading(editor, save.ownerLabel + " \xC2\xB7 " + save.title);
        const json& trainer = Read("trainer");
        // An ID that cannot be read is shown as 0. The padding gives five digits, so 42 appears as
        // 00042.
        const std::int64_t id = IntOr(MemberOf(trainer, "id"), 0);
        ColouredText(DisplayText(velodra_save::TextOf(MemberOf(trainer, "name"))) + " (ID " + ZeroPad(id, 5) +
                     ") \xC2\xB7 " + save.fileName);
        // Read with checked access and no fallback: the working document must hold a boolean
        // "valid", or drawing the header throws.
        if (!save.working.at("valid").get<bool>()) {
            ColouredText("The Lumetta game will report this save as corrupted: its checksum does not match. "
                         "Saving here rewrites the checksum.",
                         kColourWarning);
        }
        ImGui::Spacing();
        // Counted again on each draw, so the number on the tab follows edits made on the boxes
        // page.
        int boxed = 0;
        for (const json& box : Read("boxes")) {
            boxed += SizeOf(box);
        }
        // The position in this list is the tab number that the switch in DrawLumoPage tests, so a
        // tab added or moved here must be added or moved there too.
        const std::vector<std::string> labels = {
            "Trainer",
            "Party (" + std::to_string(SizeOf(Read("party"))) + ")",
            "PC boxes (" + std::to_string(boxed) + ")",
            "Items",
            "Zantdex (" + std::to_string(SizeOf(MemberOf(Read("zantdex"), "owned"))) + ")",
        };
        const int picked = editor.ChoiceRow("tabs", labels, editor.mLumoTab, 0.0f);
        // A negative result means that nothing was picked. Picking the open tab again is ignored,
        // so the focus is not reset without a change of content. The tab number lives in the
        // editor, not in the save, so another Lumetta page opens on the same tab.
        if (picked >= 0 && picked != editor.mLumoTab) {
            editor.mLumoTab = picked;
            editor.FocusReset();
        }
        ImGui::Separator();
        ImGui::Spacing();
    }

    // Gathers what the party and box cells need to know about their save. The trainer's name and
    // ID are copied afresh on each draw, so a change on the trainer tab is in the next context.
    SaveEditor::Impl::MonCtx Context() const {
        SaveEditor::Impl::MonCtx ctx;
        ctx.caption = save.ownerLabel;
        const json& trainer = Read("trainer");
        ctx.otName = velodra_save::TextOf(MemberOf(trainer, "name"));
        ctx.otId = static_cast<std::int32_t>(IntOr(MemberOf(trainer, "id"), 0));
        ctx.level = 5;
        ctx.form = save.generation == 2 ? SaveEditor::Impl::MonForm::Gen2 : SaveEditor::Impl::MonForm::Gen1;
        return ctx;
    }

    // ---- trainer and badges ----

    void NameRow(const char* label, const char* id, const char* key) {
        RowLabel(label, editor.Scale());
        // NameField hands back a value only when the name was edited, so a draw without input
        // writes nothing. The "##" in the ids keeps them out of sight, as the visible label is
        // drawn by RowLabel.
        if (const auto name = editor.NameField(id, MemberOf(Read("trainer"), key), 8, 150.0f)) {
            Trainer()[key] = *name;
            Changed();
        }
    }

    void NumberRow(const char* label, const char* id, const char* key, std::int64_t max, std::int64_t step,
                   float width) {
        RowLabel(label, editor.Scale());
        // A member that cannot be read shows as 0, but that 0 is not stored until the user changes
        // the field. The lower bound is 0 for each row; the upper one comes from the caller, such
        // as 65535 for the trainer ID, the largest 16-bit value.
        const auto [value, changed] =
            editor.NumberField(id, IntOr(MemberOf(Read("trainer"), key), 0), 0, max, step, width);
        if (changed) {
            Trainer()[key] = value;
            Changed();
        }
    }

    void TrainerRows() {
        NameRow("Player name", "##name", "name");
        NameRow("Rival name", "##rival", "rival");
        NumberRow("Trainer ID", "id", "id", 65535, 1, 70.0f);
        NumberRow("Money", "money", "money", 999999, 1000, 80.0f);
        // The row depends on the kind of save as well as on the generation; other saves do not get
        // a field that would write this member into their trainer data.
        if (save.generation != 2 && save.kind == "ostrel") {
            NumberRow("Voltikin's friendship", "voltikin", "voltikin_happiness", 255, 10, 40.0f);
        }
        RowLabel("Play time", editor.Scale());
        const json& playtime = MemberOf(Read("trainer"), "playtime");
        // Shown as text with no control, so the play time is never changed from this page. 5
        // hours, 3 minutes and 9 seconds read 5:03:09; the hours are not padded.
        const std::string time = std::to_string(velodra_save::ToInt(MemberOf(playtime, "hours"))) + ":" +
                                 ZeroPad(velodra_save::ToInt(MemberOf(playtime, "minutes")), 2) + ":" +
                                 ZeroPad(velodra_save::ToInt(MemberOf(playtime, "seconds")), 2);
        ImGui::TextUnformatted(time.c_str());
        ColouredText("Changing the trainer ID makes the game treat your own Zantrel as traded ones (they obey "
                     "only with the right badges).");
    }

    // One checkbox of bit `bit` of trainer "badges"; `first` starts the row.
    void Badge(int bit, bool first, const std::string& label) {
        ImGui::PushID(bit);
        // The checkbox joins the current line while there is room for 130 scaled units and
        // otherwise falls to the next line. The first of a row never joins, or it would end up
        // beside the heading.
        if (!first && FitsOnLine(130.0f * editor.Scale())) {
            ImGui::SameLine();
        }
        const std::int64_t badges = IntOr(MemberOf(Read("trainer"), "badges"), 0);
        // Each badge is one bit of the mask: with badges = 5 (binary 101), bits 0 and 2 are ticked
        // and bit 1 is not.
        bool ticked = ((badges >> bit) & 1) != 0;
        ImGui::PushStyleColor(ImGuiCol_FrameBg, EditorColour(kColourButton));
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, EditorColour(kColourCheckHovered));
        bool changed = ImGui::Checkbox(label.c_str(), &ticked);
        ImGui::PopStyleColor(2);
        // Activation through the focus hook does not pass through the checkbox, so the tick has to
        // be flipped by hand before the common write below.
        if (editor.FocusHook()) {
            ticked = !ticked;
            changed = true;
        }
        if (changed) {
            std::int64_t value = IntOr(MemberOf(Read("trainer"), "badges"), 0);
            // Changes this one bit and leaves the others: from 5, ticking bit 1 gives 7, and
            // clearing bit 2 gives 1.
            value = ticked ? value | (std::int64_t{1} << bit) : value & ~(std::int64_t{1} << bit);
            Trainer()["badges"] = value;
            Changed();
        }
        ImGui::PopID();
    }

    // Replaces the whole mask instead of merging into it, so the caller passes the full mask of
    // its generation: 255 covers bits 0 to 7, 65535 covers bits 0 to 15.
    void BadgeButtons(std::int64_t all) {
        if (editor.Button("All badges", kColourButton, 0.0f, 0.0f)) {
            Trainer()["badges"] = all;
            Changed();
        }
        ImGui::SameLine();
        if (editor.Button("No badges", kColourButton, 0.0f, 0.0f)) {
            Trainer()["badges"] = 0;
            Changed();
        }
    }

    void Gen1Badges() {
        ImGui::Spacing();
        Heading(editor, "Badges");
        for (int bit = 0; bit < 8; ++bit) {
            Badge(bit, bit == 0, BadgeName(bit) + " Badge");
        }
        BadgeButtons(255);
    }

    void Gen2Badges() {
        for (int group = 0; group < 2; ++group) {
            ImGui::Spacing();
            // Separates the ids of the two groups, on top of the id that Badge() pushes for its
            // bit.
            ImGui::PushID(group);
            Heading(editor, std::string(kGen2RegionNames[static_cast<std::size_t>(group)]) + " badges");
            for (int k = 0; k < 8; ++k) {
                // The bit runs on across the groups: group 1 with k = 3 is bit 11, labelled "No.
                // 12 Badge".
                Badge(8 * group + k, k == 0, BadgeName(8 * group + k) + " Badge");
            }
            ImGui::PopID();
        }
        BadgeButtons(65535);
    }

    // ---- party and PC boxes ----

    void Party(const SaveEditor::Impl::MonCtx& ctx, const char* help) {
        // A copy on purpose: the edit callback changes the party inside the working document, and
        // the cells can go on reading a list that does not move under them.
        const json party = Read("party");
        editor.BoxCells("party", party, 6, ctx, false, editor.LumoEdit(index, "party"), nullptr, 190.0f);
        ColouredText(help);
    }

    void Boxes(const SaveEditor::Impl::MonCtx& ctx) {
        // The smaller of the two counts guards both sides: a save with fewer boxes is not read
        // past its end, and one with more shows no more than its generation has. With no boxes the
        // method must leave here, since the clamp below would get an upper limit of -1, under its
        // lower one.
        const int count = std::min(layout.boxes, SizeOf(Read("boxes")));
        if (count <= 0) {
            return;
        }
        // The other generation's page may have left a box this save does not have.
        editor.mLumoBox = std::clamp(editor.mLumoBox, 0, count - 1);
        // Counted from 0, like the cycler's index, while the label counts from 1: current_box = 2
        // marks "Box 3". An unreadable value marks the first box.
        const std::int64_t current = IntOr(Read("current_box"), 0);
        editor.Cycler("box", count, editor.mLumoBox, [&](int i) {
            std::string label = "Box " + std::to_string(i + 1) + "  (" +
                                std::to_string(SizeOf(ElementOf(Read("boxes"), static_cast<std::size_t>(i)))) +
                                "/20)";
            if (i == current) {
                label += "  \xC2\xB7 current";
            }
            return label;
        });
        // Taken after the cycler, so a box chosen there is the one listed, emptied and edited
        // below.
        const int box = editor.mLumoBox;
        const json list = ElementOf(Read("boxes"), static_cast<std::size_t>(box));
        if (SizeOf(list) > 0) {
            ImGui::SameLine();
            if (DestructiveButton(editor, "Empty this box")) {
                // The confirmation may be answered after this page object is gone, so the callback
                // captures the editor and plain numbers, not `this`. The box number is fixed at
                // the press: the box named in the question is the one emptied.
                SaveEditor::Impl& e = editor;
                const int saveIndex = index;
                editor.Confirm("Empty PC box " + std::to_string(box + 1) + "?", "Empty", [&e, saveIndex, box] {
                    e.mLumo.at(static_cast<std::size_t>(saveIndex)).working.at("boxes").at(
                        static_cast<std::size_t>(box)) = json::array();
                    e.UpdateDirty();
                });
            }
        }
        ImGui::Spacing();
        editor.BoxCells("box", list, 20, ctx, true, editor.LumoBoxEdit(index, box), nullptr, 190.0f);
    }

    // ---- items ----

    void Items(const char* heading, const char* id, const char* key, int capacity, const char* empty, int pocket) {
        // The same key serves for reading the list and for the edit callback, so the rows shown
        // and the list changed cannot come apart. A pocket of -1 accepts items of any pocket; the
        // second generation passes 0 for the items pocket and 1 for the ball pocket.
        Heading(editor, heading);
        editor.ItemRows(id, Read(key), capacity, editor.LumoEdit(index, key), empty, pocket);
    }

    void Machines() {
        if (editor.Button("All TMs and HMs", kColourButton, 0.0f, 0.0f)) {
            json& tmhm = Working()["tmhm"];
            for (int s = 0; s < kMachineSlots; ++s) {
                const auto at = static_cast<std::size_t>(s);
                if (s < kTmSlots) {
                    const std::int64_t count = IntOr(ElementOf(tmhm, at), 1);
                    // Keeps a stock the player already has: 0 becomes 1, 5 stays 5. A count that
                    // cannot be read becomes 1 through the fallback. HMs have no count and are
                    // simply set to 1.
                    tmhm[at] = count >= 2 ? count : 1;
                } else {
                    tmhm[at] = 1;
                }
            }
            Changed();
        }
        ImGui::SameLine();
        if (editor.Button("None", kColourButton, 0.0f, 0.0f)) {
            json& tmhm = Working()["tmhm"];
            for (int s = 0; s < kMachineSlots; ++s) {
                tmhm[static_cast<std::size_t>(s)] = 0;
            }
            Changed();
        }
        const float scale = editor.Scale();
        const float width = editor.mCtx->largeControls ? 250.0f : 215.0f;
        for (int s = 0; s < kMachineSlots; ++s) {
            const auto at = static_cast<std::size_t>(s);
            // The controls inside have the same ids in each cell ("q" or "##hm"), so the slot's
            // own id is what tells them apart.
            ImGui::PushID(std::to_string(1000 + s).c_str());
            if (s > 0 && FitsOnLine(width * scale)) {
                ImGui::SameLine();
            }
            // The group makes name and control one item, so that the next cell's SameLine
            // continues to the right of the whole cell.
            ImGui::BeginGroup();
            ImGui::AlignTextToFramePadding();
            // Cut to 18 characters to leave room for the control, which starts at a fixed place in
            // the cell and not after the text.
            const std::string label(velodra_save::zantrel::Gen2TmHmName(s).substr(0, 18));
            ImGui::TextUnformatted(label.c_str());
            const std::int64_t value = velodra_save::ToInt(ElementOf(Read("tmhm"), at));
            if (s < kTmSlots) {
                // The offset counts from the cell's left edge: with a width of 215, the count
                // field starts at 153 and an HM's checkbox at 185, both times the scale.
                ImGui::SameLine((width - 62.0f) * scale);
                const auto [count, changed] = editor.NumberField("q", value, 0, 99, 1, 40.0f);
                if (changed) {
                    Working()["tmhm"][at] = count;
                    Changed();
                }
            } else {
                ImGui::SameLine((width - 30.0f) * scale);
                // A value other than 0 counts as owned. It is stored as 1 or 0 only when the box
                // is toggled, so drawing does not alter it.
                bool owned = value != 0;
                ImGui::PushStyleColor(ImGuiCol_FrameBg, EditorColour(kColourButton));
                ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, EditorColour(kColourCheckHovered));
                bool changed = ImGui::Checkbox("##hm", &owned);
                ImGui::PopStyleColor(2);
                if (editor.FocusHook()) {
                    owned = !owned;
                    changed = true;
                }
                if (changed) {
                    Working()["tmhm"][at] = owned ? 1 : 0;
                    Changed();
                }
            }
            ImGui::EndGroup();
            ImGui::PopID();
        }
    }

    // ---- Zantdex ----

    void Zantdex() {
        // Sets drop duplicates, answer the lookups of the grid below and keep the numbers sorted
        // for writing back. They are rebuilt from the document on each draw.
        std::set<std::int64_t> owned;
        std::set<std::int64_t> seen;
        const json& dex = Read("zantdex");
        for (const json& n : MemberOf(dex, "owned")) {
            owned.insert(velodra_save::ToInt(n));
        }
        for (const json& n : MemberOf(dex, "seen")) {
            seen.insert(velodra_save::ToInt(n));
        }
        ColouredText(std::to_string(owned.size()) + " caught \xC2\xB7 " + std::to_string(seen.size()) +
                     " seen \xC2\xB7 pick a Zantrel to change it (not seen -> seen -> caught)");
        if (editor.Button("Mark all caught", kColourButton, 0.0f, 0.0f)) {
            // Both lists get the full run from 1 to 151 or 251, since a caught Zantrel also counts
            // as seen. The sets above keep the old state, so the grid shows the change on the next
            // draw.
            json all = json::array();
            for (int k = 1; k <= layout.species; ++k) {
                all.push_back(k);
            }
            Working()["zantdex"]["owned"] = all;
            Working()["zantdex"]["seen"] = all;
            Changed();
        }
        ImGui::SameLine();
        if (DestructiveButton(editor, "Clear Zantdex")) {
            SaveEditor::Impl& e = editor;
            const int saveIndex = index;
            // As with emptying a box, the callback finds the save again by its index and does not
            // touch the page object. Both lists are emptied together, so no entry stays caught
            // without being seen.
            editor.Confirm("Clear the whole Zantdex?", "Clear", [&e, saveIndex] {
                json& d = e.mLumo.at(static_cast<std::size_t>(saveIndex)).working["zantdex"];
                d["owned"] = json::array();
                d["seen"] = json::array();
                e.UpdateDirty();
            });
        }
        ImGui::Spacing();
        const float width = editor.mCtx->largeControls ? 150.0f : 128.0f;
        const float pixels = width * editor.Scale();
        for (int k = 1; k <= layout.species; ++k) {
            ImGui::PushID(k);
            if (k > 1 && FitsOnLine(pixels)) {
                ImGui::SameLine();
            }
            const bool caught = owned.count(k) > 0;
            const bool known = seen.count(k) > 0;
            // Caught is tested first, because a caught number is normally in both sets.
            const std::uint32_t colour = caught ? kColourCaught : known ? kColourSeen : kColourButton;
            const std::string label = ZeroPad(k, 3) + " " + DisplayText(SpeciesNameOf(k));
            if (editor.Button(label.c_str(), colour, width, 0.0f)) {
                // One press moves one step: not seen, seen, caught, then back to not seen. The
                // last step has to leave both sets; taken out of the owned set alone, the entry
                // would fall back to seen.
                if (caught) {
                    owned.erase(k);
                    seen.erase(k);
                } else if (known) {
                    owned.insert(k);
                } else {
                    seen.insert(k);
                }
                json& target = Working()["zantdex"];
                // Both lists are written whole, in ascending order and without duplicates,
                // whichever set the press changed. Numbers above the generation's last species
                // stay in the lists, as the grid never offers them.
                target["owned"] = json(std::vector<std::int64_t>(owned.begin(), owned.end()));
                target["seen"] = json(std::vector<std::int64_t>(seen.begin(), seen.end()));
                Changed();
            }
            ImGui::PopID();
        }
    }
};

} // namespace

// ---- the pages ----

namespace {

// Header, tabs and the shown tab of either generation; `items` draws the items tab.
void DrawLumoPage(LumoPage& page, const std::function<void()>& items) {
    // Comes first because it draws the tab row and may change mLumoTab; the switch below then
    // already shows the new tab in this draw.
    page.Header();
    const SaveEditor::Impl::MonCtx ctx = page.Context();
    const bool second = page.save.generation == 2;
    switch (page.editor.mLumoTab) {
    case 0:
        page.TrainerRows();
        if (second) {
            page.Gen2Badges();
        } else {
            page.Gen1Badges();
        }
        break;
    case 1:
        page.Party(ctx, second ? "Up to 6 Zantrel; the party always keeps at least one. Stats are recalculated "
                                 "for a Zantrel you change."
                               : "Up to 6 Zantrel; the party always keeps at least one. Level and stats are "
                                 "recalculated when saving.");
        break;
    case 2:
        page.Boxes(ctx);
        break;
    case 3:
        // Called at once and not kept, which is why the callers can pass lambdas that refer to
        // their local page.
        items();
        break;
    // Tab 4, and also the place where a tab number outside the list would end up.
    default:
        page.Zantdex();
        break;
    }
}

} // namespace

void SaveEditor::Impl::PageLumo(int index) {
    LumoSave& save = mLumo.at(static_cast<std::size_t>(index));
    // Set before either generation's page is drawn. PageLumo2 does not set it itself, so a
    // second-generation save has to be opened through this method as well.
    SetCurrentGeneration(save.generation);
    if (save.generation == 2) {
        PageLumo2(index);
        return;
    }
    LumoPage page{*this, index, save, LayoutOf(1)};
    DrawLumoPage(page, [&page] {
        // The first generation has no pockets: every item may go anywhere.
        page.Items("Bag", "bag", "bag", 20, "The bag is empty.", -1);
        ImGui::Spacing();
        page.Items("PC items", "pc", "pc_items", 50, "No items stored in the PC.", -1);
    });
}

void SaveEditor::Impl::PageLumo2(int index) {
    LumoSave& save = mLumo.at(static_cast<std::size_t>(index));
    LumoPage page{*this, index, save, LayoutOf(2)};
    // Each list needs its own widget id and its own key. The pockets restrict what may be added,
    // while the PC storage at the end passes -1 and takes items of any pocket.
    DrawLumoPage(page, [this, &page, index] {
        page.Items("Items pocket", "bag", "bag", 20, "The pocket is empty.", 0);
        ImGui::Spacing();
        page.Items("Ball pocket", "balls", "balls", 12, "No Zant Balls.", 1);
        ImGui::Spacing();
        Heading(*this, "Key items");
        KeyItemRows(page.Read("key_items"), LumoEdit(index, "key_items"));
        ImGui::Spacing();
        Heading(*this, "TM / HM pocket");
        page.Machines();
        ImGui::Spacing();
        page.Items("PC items", "pc", "pc_items", 50, "No items stored in the PC.", -1);
    });
}

} // namespace Port
