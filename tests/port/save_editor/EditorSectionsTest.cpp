// The section list and its badges over the game's records, without a window.

#include "port/save_editor/SaveEditorImpl.h"

#include "EditorFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KorvaneTest::EditorFiles;
using json = velodra_save::Document;
using Port::SaveEditor;

// Opens saves made by the shared fixtures with no window or frame, and compares the section list
// and each section's badge with literal values. The first test covers the keys, their order and
// their titles, and this helper reduces the list to its keys where titles do not matter. The
// second edits the working documents in place and asks for the badge again after each edit, so its
// steps build on one another and their order matters.
std::vector<std::string> Keys(const SaveEditor::Impl& state) {
    std::vector<std::string> keys;
    for (const auto& [key, name] : state.Sections()) {
        keys.push_back(key);
    }
    return keys;
}

TEST(EditorSections, FlashSectionsComeFirstThenOnePerLumettaSave) {
    EditorFiles files;
    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    ASSERT_TRUE(editor.Open(
        files.flash,
        {{"Player 1", files.morvicSave, files.morvicRom}, {"Player 2", files.argolinSave, files.argolinRom}},
        -1));
    const auto sections = state.Sections();
    // Vector equality checks order as well as content. The lumo keys number the saves in the order
    // they were passed to Open. \xC2\xB7 is the UTF-8 middle dot.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"overview", "Overview"},
        {"progress", "Progress & unlocks"},
        {"options", "Options"},
        {"teams", "Registered teams"},
        {"boxes", "Lab boxes"},
        {"items", "Item boxes"},
        {"run", "Saved cup run"},
        {"lumo0", "Player 1 \xC2\xB7 Zantrel Morvic"},
        {"lumo1", "Player 2 \xC2\xB7 Zantrel Argolin"},
    };
    EXPECT_EQ(sections, expected);

    // Without the flash sections the save's key is still lumo0, so the number counts saves and not
    // rows of the list.
    SaveEditor lumoOnly;
    ASSERT_TRUE(lumoOnly.Open("", {{"Player 1", files.morvicSave, files.morvicRom}}, 0));
    EXPECT_EQ(Keys(lumoOnly.State()), std::vector<std::string>{"lumo0"});
}

TEST(EditorSections, BadgesCountTheWorkingDocument) {
    EditorFiles files;
    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    ASSERT_TRUE(editor.Open(files.flash, {{"Player 1", files.morvicSave, files.morvicRom}}, -1));

    // A blank save: zero counts still show, no run, no edits.
    for (const auto& [key, badge] : std::vector<std::pair<std::string, std::string>>{{"teams", "0"},
                                                                                     {"boxes", "0"},
                                                                                     {"items", "0"},
                                                                                     {"run", ""},
                                                                                     {"lumo0", ""},
                                                                                     {"overview", ""},
                                                                                     {"lumo", ""},
                                                                                     {"lumo1", ""},
                                                                                     {"lumox", ""},
                                                                                     {"", ""}}) {
        // Keys that match no open save, such as lumo1 with one save open, lumox or the empty key,
        // must give an empty badge and not throw.
        EXPECT_EQ(state.SectionBadge(key), badge) << key;
    }

    json& teams = state.mDoc["teams"];
    // An entry without fields is enough, because the badges count entries and do not read them.
    const json member = json::object();
    teams[0][0]["flags"] = 1;
    teams[0][0]["entries"] = json::array({member});
    teams[5][9]["flags"] = 3;
    teams[5][9]["entries"] = json::array({member, member});
    // Registered but empty, unregistered, unreadable, and flags that are no number do not count.
    teams[1][0]["flags"] = 1;
    teams[1][1]["entries"] = json::array({member});
    teams[1][2]["flags"] = 1;
    teams[1][2]["entries"] = json::array({member});
    teams[1][2]["_footer"] = "pending";
    teams[1][3]["flags"] = json::array();
    teams[1][3]["entries"] = json::array({member});
    // Teams are counted, not members: 0/0 has one and 5/9 has two, which gives 2 and not 3.
    EXPECT_EQ(state.SectionBadge("teams"), "2");

    state.mDoc["boxes"][0]["entries"] = json::array({member, member, member});
    state.mDoc["boxes"][13]["entries"] = json::array({member});
    state.mDoc["boxes"][7]["entries"] = json::array({member});
    state.mDoc["boxes"][7]["_footer"] = json{{"raw", "000000000000"}};
    // Boxes add up their entries, 3 + 1 = 4. Box 7 is left out because of its _footer, though its
    // entry is there.
    EXPECT_EQ(state.SectionBadge("boxes"), "4");
    state.mDoc["item_boxes"][1]["entries"] = json::array({member, member});
    EXPECT_EQ(state.SectionBadge("items"), "2");

    // A run is saved while the continue record names a mode.
    json& code = state.mDoc["continue"]["session"]["mode_code"];
    // Also proves that the blank save has this field, since operator[] would have added a null for
    // a missing one.
    EXPECT_EQ(code, 0xFFFF);
    code = 0x0003;
    EXPECT_EQ(state.SectionBadge("run"), "1");
    // Text does not count as a mode, even when it spells a number.
    code = "3";
    EXPECT_EQ(state.SectionBadge("run"), "");

    state.mLumo[0].working["trainer"]["money"] = 1;
    EXPECT_EQ(state.SectionBadge("lumo0"), "*");
    // The mark compares working with loaded on each call, so restoring the copy clears it without
    // UpdateDirty.
    state.mLumo[0].working = state.mLumo[0].loaded;
    EXPECT_EQ(state.SectionBadge("lumo0"), "");

    // Missing records count as empty and are not added.
    state.mDoc.erase("boxes");
    // This ends the life of what code refers to, so code must not be used below.
    state.mDoc.erase("continue");
    EXPECT_EQ(state.SectionBadge("boxes"), "0");
    EXPECT_EQ(state.SectionBadge("run"), "");
    // Checked after the badge calls, because a lookup through operator[] would have put the record
    // back as null.
    EXPECT_FALSE(state.mDoc.contains("boxes"));
    EXPECT_FALSE(state.mDoc.contains("continue"));
}

} // namespace
