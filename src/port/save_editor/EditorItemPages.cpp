// Item lists: the rows every list of items shares, the key-item rows of a second-generation save,
// and the page of the Lab's two item lists in the flash save. Sections:
//   item rows
//   key-item rows
//   item boxes page
// The Lab's list 0 numbers its items as the second-generation games do and list 1 as the first
// (the Lab PC trades them with cartridges of that generation only), so each list's names and
// picker follow its own numbering, whatever another page left current.
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/LumoText.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "port/save_editor/EditorJson.h"
#include "EditorPageWidgets.h"
#include "EditorStyle.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Port {

using json = velodra_save::Document;

namespace {

constexpr int kItemListCapacity = 250;
constexpr int kItemListCount = 2;
constexpr int kKeyItemCapacity = 25;
constexpr int kDefaultItem = 40;
constexpr int kDefaultKeyItem = 7;
// The generation whose numbering item list `box` of the flash save uses.
int ItemListGeneration(int box) {
    return box == 0 ? 2 : 1;
}

// An entry with exactly these two members.
json ItemEntry(const json& item, const json& quantity) {
    return json{{"item", item}, {"quantity", quantity}};
}

// The square "x" of row `at`: true when it removed the row, after which the rows behind it, which
// moved up, show from the next frame on.
bool RemoveRowButton(SaveEditor::Impl& editor, const SaveEditor::Impl::ListEditor& edit, std::size_t at) {
    const float side = editor.RowHeight();
    if (!editor.Button("x", kColourButton, side, side)) {
        return false;
    }
    edit([at](json& target) {
        if (target.is_array() && at < target.size()) {
            target.erase(at);
        }
    });
    return true;
}

// The add button, disabled at capacity, that appends `entry`, and the count beside it.
void AddRowAndCount(SaveEditor::Impl& editor, const char* label, int size, int capacity,
                    const SaveEditor::Impl::ListEditor& edit, const std::function<json()>& entry) {
    ImGui::BeginDisabled(size >= capacity);
    if (editor.Button(label, kColourButton, 0.0f, 0.0f) && size < capacity) {
        const json added = entry();
        edit([&added](json& target) {
            if (!target.is_array()) {
                target = json::array();
            }
            target.push_back(added);
        });
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ColouredText(std::to_string(size) + " of " + std::to_string(capacity));
}

} // namespace

// ---- item rows ----

void SaveEditor::Impl::ItemRows(const char* id, const json& list, int capacity, const ListEditor& edit,
                                const char* emptyText, int pocket, int addItem) {
    // The rows draw from a copy: an edit in this frame changes the document, not what is drawn.
    const json rows = list;
    const int size = SizeOf(rows);
    ImGui::PushID(id);
    if (size == 0) {
        ColouredText(emptyText);
    }
    for (int i = 0; rows.is_array() && i < size; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const json& entry = rows[at];
        const json item = velodra_save::GetOr(entry, "item", 0);
        const json quantity = velodra_save::GetOr(entry, "quantity", 1);
        // Text ids, so that a row can be named from outside ("rows::3::x").
        ImGui::PushID(std::to_string(i).c_str());
        const int number = static_cast<int>(IntOrZero(item));
        PickerButton(
            "item", ItemName(number),
            [this, &edit, number, quantity, pocket, at] {
                OpenPicker("Item", ItemOptions(pocket), number, [edit, quantity, at](int picked) {
                    edit([&](json& target) {
                        if (target.is_array() && at < target.size()) {
                            target[at] = ItemEntry(picked, quantity);
                        }
                    });
                });
            },
            200.0f);
        ImGui::SameLine();
        const auto field = NumberField("q", IntOrZero(quantity), 1, 99, 1, 40.0f);
        if (field.second) {
            const std::int64_t count = field.first;
            edit([&](json& target) {
                if (target.is_array() && at < target.size()) {
                    target[at] = ItemEntry(item, count);
                }
            });
        }
        ImGui::SameLine();
        const bool removed = RemoveRowButton(*this, edit, at);
        ImGui::PopID();
        if (removed) {
            break;
        }
    }
    AddRowAndCount(*this, "+ Add item", size, capacity, edit, [addItem, pocket] {
        int number = addItem;
        if (number == 0) {
            const EditorChoices options = pocket < 0 ? EditorChoices() : ItemOptions(pocket);
            number = options.empty() ? kDefaultItem : options.front().value;
        }
        return ItemEntry(number, 1);
    });
    ImGui::PopID();
}

// ---- key-item rows ----

void SaveEditor::Impl::KeyItemRows(const json& list, const ListEditor& edit) {
    const json rows = list;
    const int size = SizeOf(rows);
    ImGui::PushID("key");
    if (size == 0) {
        ColouredText("No key items.");
    }
    for (int i = 0; rows.is_array() && i < size; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ImGui::PushID(std::to_string(i).c_str());
        const int number = static_cast<int>(IntOrZero(velodra_save::GetOr(rows[at], "item", 0)));
        PickerButton(
            "item", ItemName(number),
            [this, &edit, number, at] {
                OpenPicker("Key item", ItemOptions(2), number, [edit, at](int picked) {
                    edit([&](json& target) {
                        if (target.is_array() && at < target.size()) {
                            target[at] = ItemEntry(picked, 1);
                        }
                    });
                });
            },
            200.0f);
        ImGui::SameLine();
        const bool removed = RemoveRowButton(*this, edit, at);
        ImGui::PopID();
        if (removed) {
            break;
        }
    }
    AddRowAndCount(*this, "+ Add key item", size, kKeyItemCapacity, edit,
                   [] { return ItemEntry(kDefaultKeyItem, 1); });
    ImGui::PopID();
}

// ---- item boxes page ----

void SaveEditor::Impl::ItemBoxEdit(int box, const std::function<void(json&)>& edit) {
    json& record = mDoc.at("item_boxes").at(static_cast<std::size_t>(box));
    EditRecord(record, [&](json& list) {
        edit(list);
        if (SizeOf(MemberOf(list, "entries")) > 0) {
            std::int64_t flags = 1;
            try {
                flags = velodra_save::ToInt(MemberOf(list, "flags")) | 1;
            } catch (const std::exception&) {
            }
            list["flags"] = flags;
        }
    });
}

void SaveEditor::Impl::ItemListEdit(int box, const ListEdit& edit) {
    ItemBoxEdit(box, [&](json& list) {
        edit(list["entries"]);
        if (velodra_save::TextOf(MemberOf(list, "name")).empty() && SizeOf(list["entries"]) > 0) {
            list["name"] = "MORVIC";
        }
    });
}

void SaveEditor::Impl::ClearItemBox(int box) {
    EditRecord(mDoc.at("item_boxes").at(static_cast<std::size_t>(box)), [](json& list) {
        list["flags"] = 0;
        list["name"] = "";
        list["value"] = 0;
        list["entries"] = json::array();
    });
}

void SaveEditor::Impl::PageItems() {
    const float scale = Scale();
    Heading(*this, "Item boxes");
    ColouredText("Items stored at the Zantrel Lab, to send to a Lumetta game through the Cartlink. "
                 "Item box 1 trades with the second-generation games, item box 2 with the first.");
    ImGui::Spacing();

    const json& lists = MemberOf(mDoc, "item_boxes");
    const auto shown = [&](int i) -> json {
        const json& record = ElementOf(lists, static_cast<std::size_t>(i));
        return velodra_save::FooterValid(record) ? record : BlankEntryList();
    };
    for (int i = 0; i < kItemListCount; ++i) {
        ImGui::PushID(i);
        if (i > 0) {
            ImGui::SameLine();
        }
        const int count = SizeOf(MemberOf(shown(i), "entries"));
        std::string label = "Item box " + std::to_string(i + 1);
        if (count > 0) {
            label += "  " + std::to_string(count);
        }
        if (Button(label.c_str(), i == mItemBox ? kColourAccent : kColourButton, 0.0f, 0.0f)) {
            mItemBox = i;
        }
        ImGui::PopID();
    }
    mItemBox = std::clamp(mItemBox, 0, kItemListCount - 1);
    ImGui::Spacing();

    const int box = mItemBox;
    const json record = shown(box);
    const int previous = CurrentGeneration();
    SetCurrentGeneration(ItemListGeneration(box));

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Owner name");
    ImGui::SameLine(120.0f * scale);
    if (const auto name = NameField("##owner", MemberOf(record, "name"), 12, 150.0f)) {
        ItemBoxEdit(box, [&](json& list) { list["name"] = *name; });
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("  ID");
    ImGui::SameLine();
    const auto id = NumberField("oid", IntOrZero(MemberOf(record, "value")), 0, 65535, 1, 70.0f);
    if (id.second) {
        const std::int64_t value = id.first;
        ItemBoxEdit(box, [value](json& list) { list["value"] = value; });
    }
    ImGui::Spacing();

    // Item 40 is a first-generation number; the second-generation list starts at its first item.
    int addItem = kDefaultItem;
    if (ItemListGeneration(box) == 2) {
        const EditorChoices options = ItemOptions(-1);
        addItem = options.empty() ? kDefaultItem : options.front().value;
    }
    const json& entries = MemberOf(record, "entries");
    ItemRows(
        "rows", entries, kItemListCapacity, [this, box](const ListEdit& edit) { ItemListEdit(box, edit); },
        "This box is empty.", -1, addItem);
    if (SizeOf(entries) > 0) {
        ImGui::SameLine();
        if (DestructiveButton(*this, "Empty this box")) {
            Confirm("Empty item box " + std::to_string(box + 1) + "?", "Empty", [this, box] { ClearItemBox(box); });
        }
    }
    SetCurrentGeneration(previous);
}

} // namespace Port
