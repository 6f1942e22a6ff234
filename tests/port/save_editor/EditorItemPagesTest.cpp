// The Lab's item lists and the item rows without a window: adding, naming and flagging a list, each
// list's own numbering, the capacity, row edits that keep the other member, and emptying a list.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/ItemNames.h"
#include "port/save_editor/MonLookups.h"

#include "EditorPageFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::PageEditor;
using KorvaneTest::PageSaves;
using json = velodra_save::Document;

// Quantities run from 1 to 99 and start over: row 0 holds 1, row 98 holds 99, row 99 holds 1
// again. Neighbouring rows therefore differ even with the same item, which lets a comparison
// notice a wrong row being removed.
json Entries(int count, int item = 20) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"item", item}, {"quantity", 1 + i % 99}});
    }
    return list;
}

// The reference points into the live document, so a test can write through it as well as read.
// Take a copy where a value has to outlast an edit.
json& List(PageEditor& e, int box) {
    return e.state.mDoc["item_boxes"][box];
}

TEST(ItemBoxesPage, AddingToAnEmptyListFlagsAndNamesIt) {
    PageEditor e(PageSaves::None);
    e.host.Watched = {"rows::+ Add item", "Empty this box"};
    // Both lists start empty. List 1 goes first, so the second pass also shows that its new item
    // did not land in list 0.
    for (const int box : {1, 0}) {
        e.state.mItemBox = box;
        e.Show("items");
        EXPECT_TRUE(e.host.Shows("This box is empty.")) << box;
        EXPECT_TRUE(e.host.Shows("0 of 250")) << box;
        EXPECT_FALSE(e.host.Has("Empty this box")) << box;
        e.host.PadConfirm("rows::+ Add item");
        const json& list = List(e, box);
        ASSERT_EQ(list["entries"].size(), 1u) << box;
        // List 1 numbers its items as the first generation, list 0 as the second.
        Port::SetCurrentGeneration(2);
        // The options follow the current generation, so it has to be 2 before list 0's expected
        // item, the first of them, is looked up.
        const int expected = box == 1 ? 40 : Port::ItemOptions(-1).front().value;
        EXPECT_EQ(list["entries"][0], (json{{"item", expected}, {"quantity", 1}})) << box;
        EXPECT_EQ(list["flags"], 1) << box;
        EXPECT_EQ(list["name"], "MORVIC") << box;
        // The press gave the list its first row; one more frame draws the page with the button
        // that an empty list does not have.
        e.host.Frame();
        EXPECT_TRUE(e.host.Has("Empty this box")) << box;
    }
    EXPECT_TRUE(e.state.mDirty);
    // The edited document must also be accepted by the encoder, against the save it was loaded
    // from.
    EXPECT_NO_THROW(velodra_save::EncodeEdit(e.state.mLoaded, e.state.mDoc));
}

TEST(ItemBoxesPage, ANameIsGivenOnlyByAChangeOfEntries) {
    PageEditor e(PageSaves::None, [](json& doc) {
        doc["item_boxes"][1]["name"] = "KEEP";
        doc["item_boxes"][1]["flags"] = 4;
    });
    e.state.mItemBox = 1;
    e.host.Watched = {"rows::+ Add item", "oid::+"};
    e.Show("items");
    e.host.PadConfirm("rows::+ Add item");
    EXPECT_EQ(List(e, 1)["name"], "KEEP");
    // Adding sets bit 0 and keeps the other bits: 4 becomes 5.
    EXPECT_EQ(List(e, 1)["flags"], 5);
    // Cleared while it holds items: a change of the id alone leaves it empty, one of the entries names it.
    List(e, 1)["name"] = "";
    e.host.PadConfirm("oid::+");
    EXPECT_EQ(List(e, 1)["value"], 1);
    EXPECT_EQ(List(e, 1)["name"], "");
    e.host.PadConfirm("rows::+ Add item");
    EXPECT_EQ(List(e, 1)["name"], "MORVIC");
}

TEST(ItemBoxesPage, EachListShowsItsOwnNumberingWhateverIsCurrent) {
    PageEditor e(PageSaves::None, [](json& doc) {
        // Both lists hold the same number, so only the numbering can make their labels differ.
        doc["item_boxes"][0]["entries"] = Entries(1, 45);
        doc["item_boxes"][1]["entries"] = Entries(1, 45);
    });
    // A number the first generation names and the second does not.
    Port::SetCurrentGeneration(2);
    const std::string second = Port::ItemName(45);
    Port::SetCurrentGeneration(1);
    const std::string first = Port::ItemName(45);
    // If both generations had the same name for 45, the checks below would pass with either
    // numbering.
    ASSERT_NE(second, first);
    for (const int current : {1, 2}) {
        Port::SetCurrentGeneration(current);
        e.state.mItemBox = 0;
        e.Show("items");
        EXPECT_TRUE(e.host.Shows(second + "  v")) << current;
        e.state.mItemBox = 1;
        e.host.Frame();
        EXPECT_TRUE(e.host.Shows(first + "  v")) << current;
        // Drawing a list in its own numbering must leave the current generation as the caller set
        // it.
        EXPECT_EQ(Port::CurrentGeneration(), current);
    }
    // The picker offers the list's own items.
    const std::string picker = "rows::0::item::" + first + "  v";
    e.host.Watched = {picker};
    // List 1 is still on show from the loop. With generation 2 current, the picker must still be
    // filled from the first; generation 1 is set afterwards only to count the expected options.
    Port::SetCurrentGeneration(2);
    e.host.Frame();
    e.host.PadConfirm(picker);
    ASSERT_TRUE(e.state.mPicker);
    Port::SetCurrentGeneration(1);
    EXPECT_EQ(e.state.mPicker->choices.size(), Port::ItemOptions(-1).size());
}

TEST(ItemBoxesPage, CapacityAndRowEditsKeepTheOtherMember) {
    PageEditor e(PageSaves::None, [](json& doc) {
        json entries = Entries(250);
        // Row 1 gets an item and quantity unlike its neighbours, so that each edit below can be
        // told from a default or from another row.
        entries[1] = {{"item", 9}, {"quantity", 7}};
        doc["item_boxes"][1]["entries"] = entries;
        doc["item_boxes"][1]["flags"] = 1;
    });
    e.state.mItemBox = 1;
    const std::string picker = "rows::1::item::" + std::string(velodra_save::ItemNames[9]) + "  v";
    e.host.Watched = {"rows::+ Add item", "rows::1::x", "rows::1::q::+", picker};
    e.Show("items");
    EXPECT_TRUE(e.host.Disabled("rows::+ Add item"));
    EXPECT_TRUE(e.host.Shows("250 of 250"));
    // Confirming the disabled button must not add a 251st row.
    e.host.PadConfirm("rows::+ Add item");
    EXPECT_EQ(List(e, 1)["entries"].size(), 250u);

    e.host.PadConfirm("rows::1::q::+");
    EXPECT_EQ(List(e, 1)["entries"][1], (json{{"item", 9}, {"quantity", 8}}));
    e.host.PadConfirm(picker);
    ASSERT_TRUE(e.state.mPicker);
    // The choice is made by calling the callback directly, and the test then clears the picker
    // itself before it goes on to the row's remove button.
    e.state.mPicker->onPick(11);
    e.state.mPicker.reset();
    EXPECT_EQ(List(e, 1)["entries"][1], (json{{"item", 11}, {"quantity", 8}}));

    // A copy, because the press that follows changes the list itself.
    const json before = List(e, 1)["entries"];
    e.host.PadConfirm("rows::1::x");
    json expected = before;
    // Removing row 1 moves the later rows up in their order. That leaves 249 of 250, so adding is
    // possible again.
    expected.erase(1);
    EXPECT_EQ(List(e, 1)["entries"], expected);
    e.host.Frame();
    EXPECT_FALSE(e.host.Disabled("rows::+ Add item"));
}

TEST(ItemBoxesPage, EmptyingAListTouchesOnlyThatList) {
    PageEditor e(PageSaves::None, [](json& doc) {
        for (const int box : {0, 1}) {
            doc["item_boxes"][box]["entries"] = Entries(12);
            doc["item_boxes"][box]["flags"] = 1;
            doc["item_boxes"][box]["name"] = "OWNER";
            doc["item_boxes"][box]["value"] = 99;
        }
    });
    e.state.mItemBox = 1;
    e.host.Watched = {"Empty this box", "Item box 1  12"};
    e.Show("items");
    EXPECT_TRUE(e.host.Has("Item box 1  12"));
    e.host.PadConfirm("Empty this box");
    ASSERT_TRUE(e.state.mPrompt);
    // Lists are counted from 0 in the document and from 1 on screen: index 1 is "item box 2",
    // while the watched "Item box 1  12" is index 0 with its 12 entries.
    EXPECT_EQ(e.state.mPrompt->message, "Empty item box 2?");
    EXPECT_EQ(e.state.mPrompt->acceptLabel, "Empty");
    // Copied before the prompt is accepted, to compare the other list as a whole.
    const json untouched = List(e, 0);
    e.Accept();
    EXPECT_EQ(List(e, 1)["flags"], 0);
    EXPECT_EQ(List(e, 1)["name"], "");
    EXPECT_EQ(List(e, 1)["value"], 0);
    EXPECT_EQ(List(e, 1)["entries"], json::array());
    EXPECT_EQ(List(e, 0), untouched);
}

TEST(ItemRows, AListGivenAsAnEmptyObjectDrawsTheEmptyText) {
    PageEditor e(PageSaves::None);
    // The list is an object here, not an array. It must count as having no rows, and the first
    // added item must turn it into an array.
    json list = json::object();
    // The hook draws the rows alone, and their edits go to the local list instead of the editor's
    // document.
    e.state.mPageHookForTests = [&] {
        e.state.ItemRows("rows", list, 20, [&](const Port::SaveEditor::Impl::ListEdit& edit) { edit(list); },
                         "Nothing here.", -1);
    };
    e.host.Watched = {"rows::+ Add item"};
    e.host.Frame();
    EXPECT_TRUE(e.host.Shows("Nothing here."));
    EXPECT_TRUE(e.host.Shows("0 of 20"));
    e.host.PadConfirm("rows::+ Add item");
    EXPECT_EQ(list, json::parse(R"([{"item": 40, "quantity": 1}])"));
}

} // namespace
