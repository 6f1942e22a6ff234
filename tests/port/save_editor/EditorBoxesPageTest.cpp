// The Lab boxes page without a window: one pane without Lumetta saves, the two panes with them, the
// arrows' rules, moves in both directions with their status lines, and a save whose box count is
// smaller than the box last shown.

#include "port/save_codec/FlashEdit.h"
#include "port/save_editor/EditorText.h"

#include "EditorPageFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::LabMon;
using KorvaneTest::PageEditor;
using KorvaneTest::PageSaves;
using json = velodra_save::Document;

// Names the monsters LAB0, LAB1 and so on, so a test can tell which one moved. A count of 20 fills
// a box.
json LabBox(int count, int species = 20) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(LabMon(species, 10 + i, "LAB" + std::to_string(i)));
    }
    return list;
}

// Gives a reference into the working document, so a change made through it is an edit of the save.
json& Entries(PageEditor& e, int box) {
    return e.state.mDoc["boxes"][box]["entries"];
}

TEST(BoxesPage, OnePaneWithoutLumettaSaves) {
    PageEditor e(PageSaves::None, [](json& doc) {
        doc["boxes"][2]["entries"] = LabBox(2);
        doc["boxes"][2]["box_name"] = "STORE";
        doc["boxes"][3]["entries"] = LabBox(1);
    });
    e.host.Watched = {"Empty this box", "card", "->", "box::>"};
    e.Show("boxes");
    EXPECT_TRUE(e.host.Shows("Box 1  (0/20)"));
    EXPECT_FALSE(e.host.Has("Empty this box"));
    EXPECT_FALSE(e.host.Has("->"));
    // Two presses lead from box index 0 to 2. State indices start at 0 and headings at 1, so index
    // 2 is shown as "Box 3".
    e.host.PadConfirm("box::>");
    e.host.PadConfirm("box::>");
    EXPECT_EQ(e.state.mLabBox, 2);
    // The heading is drawn from the state, so another frame is needed before the new box can be
    // seen.
    e.host.Frame();
    EXPECT_TRUE(e.host.Shows("Box 3  (2/20)"));
    ASSERT_EQ(e.host.Items["card"].size(), 2u);
    EXPECT_EQ(e.host.RectOf("card").GetWidth(), 190.0f);

    // The button only opens a prompt. The box is emptied when the prompt is accepted, and it then
    // loses its entries but keeps its name, while the next box is not touched.
    e.host.PadConfirm("Empty this box");
    ASSERT_TRUE(e.state.mPrompt);
    EXPECT_EQ(e.state.mPrompt->message, "Empty box 3?");
    e.Accept();
    EXPECT_EQ(Entries(e, 2), json::array());
    EXPECT_EQ(e.state.mDoc["boxes"][2]["box_name"], "STORE");
    EXPECT_EQ(Entries(e, 3).size(), 1u);

    // A new Lab monster takes the first monster's trainer, or the Lab's own.
    e.state.mLabBox = 3;
    e.host.Watched = {"+ Add"};
    e.host.Frame();
    e.host.PadConfirm("+ Add");
    ASSERT_TRUE(e.state.mMonDialog);
    EXPECT_EQ(e.state.mMonDialog->otName, "LAB");
    EXPECT_EQ(e.state.mMonDialog->otId, 4321);
    EXPECT_EQ(e.state.mMonDialog->level, 50);
    EXPECT_TRUE(e.state.mMonDialog->flash);
}

TEST(BoxesPage, ABoxNameIsEditedInItsRecord) {
    PageEditor e(PageSaves::None);
    e.state.mLabBox = 13;
    e.host.Watched = {"##boxname"};
    e.Show("boxes");
    e.host.PadConfirm("##boxname");
    e.host.Frame();
    // The text goes into the field that the press above opened, and the frame after it carries the
    // text into the document.
    e.host.Enter("SAFE");
    e.host.Frame();
    EXPECT_EQ(e.state.mDoc["boxes"][13]["box_name"], "SAFE");
    // The edited record must count as valid, and the whole document must still encode.
    EXPECT_EQ(e.state.mDoc["boxes"][13]["_footer"], "valid");
    EXPECT_NO_THROW(velodra_save::EncodeEdit(e.state.mLoaded, e.state.mDoc));
}

TEST(BoxesPage, ArrowRules) {
    // A move to the save needs room in the party and, for this first-generation save, a species up
    // to 151. A move to the Lab needs a free place among the box's 20 and a party that keeps at
    // least one monster. Each case after the first breaks one of these rules.
    const struct {
        const char* name;
        int labCount;
        int labSpecies;
        int partySize;
        bool toLumo;
        bool toLab;
    } cases[] = {
        {"both ways", 3, 20, 3, true, true},
        {"full Lab", 20, 20, 3, true, false},
        {"full party", 3, 20, 6, false, true},
        {"party of one", 3, 20, 1, true, false},
        {"species above 151", 3, 200, 3, false, true},
    };
    for (const auto& c : cases) {
        PageEditor e(PageSaves::Gen1, [&](json& doc) { doc["boxes"][0]["entries"] = LabBox(c.labCount, c.labSpecies); });
        json& party = e.Lumo()["party"];
        // Cuts the fixture's party of six down to the wanted size. For size 6 the range is empty
        // and nothing is removed.
        party.erase(party.begin() + c.partySize, party.end());
        e.host.Watched = {"->", "<-"};
        e.Show("boxes");
        ASSERT_TRUE(e.host.Has("->")) << c.name;
        EXPECT_EQ(!e.host.Disabled("->"), c.toLumo) << c.name;
        EXPECT_EQ(!e.host.Disabled("<-"), c.toLab) << c.name;
        // The reason is shown only where the species is the obstacle. A full party disables the
        // arrow without this line.
        EXPECT_EQ(e.host.Shows("cannot go to Player 1's save: species 200 is above 151."), c.labSpecies == 200)
            << c.name;
        // A disabled arrow does nothing on the pad either.
        const json before = e.state.mDoc;
        e.host.PadConfirm(c.toLumo ? "<-" : "->");
        if (!c.toLumo) {
            EXPECT_EQ(e.state.mDoc, before) << c.name;
        }
    }
}

TEST(BoxesPage, MovesConvertAndSayWhereTheyWent) {
    PageEditor e(PageSaves::Gen1, [](json& doc) { doc["boxes"][11]["entries"] = LabBox(2, 25); });
    e.state.mLabBox = 11;
    e.host.Watched = {"->", "<-", "PC boxes", "Party (6/6)"};
    e.Show("boxes");
    // The party is full: to box 3 of the save.
    e.state.mLumoBox = 2;
    // Changing from the party to the boxes opens the box remembered in mLumoBox, here index 2.
    e.host.PadConfirm("PC boxes");
    EXPECT_EQ(e.state.mBoxesLumoBox, 2);
    // Emptied first, so that the moved monster has room and is found at index 0.
    e.Lumo()["boxes"][2] = json::array();
    e.host.Frame();
    // A copy, since the move takes the entry out of the list.
    const json moved = Entries(e, 11)[0];
    e.host.PadConfirm("->");
    EXPECT_EQ(e.state.mToast, "LAB0 moved to Player 1's box 3");
    ASSERT_EQ(e.Lumo()["boxes"][2].size(), 1u);
    const json& record = e.Lumo()["boxes"][2][0];
    // The first-generation record holds the Lab monster's item in its catch_rate.
    EXPECT_EQ(record["catch_rate"], moved["item"]);
    EXPECT_TRUE(record.contains("type1"));
    EXPECT_EQ(Entries(e, 11).size(), 1u);
    EXPECT_TRUE(e.state.mDirty);

    // And from a save's box into the Lab, whose nickname in raw form arrives as text.
    e.Lumo()["boxes"][2][0]["nickname"] = {{"text", "RAWNAME"}, {"raw", "9180969280918c84505050"}};
    e.host.Frame();
    e.host.PadConfirm("<-");
    EXPECT_EQ(e.state.mToast, "RAWNAME moved to Lab box 12");
    // The arrival is added at the end, behind LAB1, which stayed in the box after the first move.
    ASSERT_EQ(Entries(e, 11).size(), 2u);
    EXPECT_EQ(Entries(e, 11)[1]["nickname"], "RAWNAME");
    EXPECT_EQ(Entries(e, 11)[1]["happiness"], 70);
    EXPECT_EQ(e.Lumo()["boxes"][2], json::array());
    EXPECT_NO_THROW(velodra_save::EncodeEdit(e.state.mLoaded, e.state.mDoc));
    // The shown box is remembered for the Lumetta page.
    EXPECT_EQ(e.state.mLumoBox, 2);
}

TEST(BoxesPage, TwoSavesAndABoxTheShownSaveLacks) {
    PageEditor e(PageSaves::Both);
    e.host.Watched = {"Player 1", "Player 2", "PC boxes"};
    e.Show("boxes");
    EXPECT_TRUE(e.host.Has("Player 2"));
    EXPECT_TRUE(e.host.Shows("Party (6/6)"));
    // The index counts the saves from 0, so 1 is Player 2's.
    e.state.mBoxesLumo = 1;
    e.state.mLumoBox = 13;
    e.host.PadConfirm("PC boxes");
    EXPECT_EQ(e.state.mBoxesLumoBox, 13);
    EXPECT_TRUE(e.host.Shows("Box 14 (20/20)"));
    // The first generation's save has twelve boxes: its last is shown and nothing is added.
    e.host.PadConfirm("Player 1");
    EXPECT_EQ(e.state.mBoxesLumo, 0);
    // Choosing another save goes back to its party, which -1 stands for.
    EXPECT_EQ(e.state.mBoxesLumoBox, -1);
    // Puts a box index into the state that Player 1's save does not have. The next frame must
    // bring 13 down to 11, the last of twelve.
    e.state.mBoxesLumoBox = 13;
    e.host.Frame();
    EXPECT_EQ(e.state.mBoxesLumoBox, 11);
    // A lookup past the end must not lengthen the save's list of boxes, which would also count as
    // an unsaved change.
    EXPECT_EQ(e.Lumo(0)["boxes"].size(), 12u);
    EXPECT_TRUE(e.host.Shows("Box 12 (20/20)"));
    EXPECT_FALSE(e.state.mDirty);
}

} // namespace
