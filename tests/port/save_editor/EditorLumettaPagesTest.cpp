// The Lumetta save pages without a window, over synthetic saves of both generations: the header and
// tabs, trainer rows and badge bits, the PC boxes switch, the Zantdex cycle, the key items and the
// TM/HM pocket.

#include "port/save_editor/EditorText.h"
#include "port/save_editor/MonLookups.h"

#include "EditorPageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KorvaneTest::PageEditor;
using KorvaneTest::PageSaves;
using json = velodra_save::Document;

// The label of a Zantdex cell in the tables of that generation.
std::string DexCell(int species, int generation) {
    // The name lookup depends on the current generation, so it is set first. It stays set after
    // the return, which callers have to allow for. Species 3 gives "003 " and its name.
    Port::SetCurrentGeneration(generation);
    return Port::ZeroPad(species, 3) + " " + Port::DisplayText(Port::SpeciesNameOf(species));
}

TEST(LumettaPage, HeaderTabsAndTheFriendshipRow) {
    PageEditor e(PageSaves::Ostrel);
    // The header pads the trainer id to five digits, so 42 reads 00042.
    e.Lumo()["trainer"]["id"] = 42;
    e.Lumo()["valid"] = false;
    // The tabs are numbered as the tests here use them: 0 trainer, 1 party, 2 PC boxes, 3 items, 4
    // Zantdex.
    e.state.mLumoTab = 0;
    e.host.Watched = {"Party (6)", "PC boxes (240)", "Zantdex (151)"};
    e.Show("lumo0");
    EXPECT_TRUE(e.host.Shows("ASH (ID 00042) \xC2\xB7 morvic.sav"));
    EXPECT_TRUE(e.host.Shows("its checksum does not match"));
    for (const std::string& tab : e.host.Watched) {
        EXPECT_TRUE(e.host.Has(tab)) << tab;
    }
    EXPECT_TRUE(e.host.Shows("Voltikin's friendship"));
    EXPECT_TRUE(e.host.Shows("12:00:00"));
    // Changing the tab must also reset the focus, so the counter is read before the press and has
    // to be higher after it.
    const int resets = e.host.FocusResets;
    e.host.PadConfirm("Party (6)");
    EXPECT_EQ(e.state.mLumoTab, 1);
    EXPECT_GT(e.host.FocusResets, resets);

    // Any other edition has no friendship row.
    PageEditor morvic(PageSaves::Gen1);
    morvic.state.mLumoTab = 0;
    morvic.Show("lumo0");
    EXPECT_TRUE(morvic.host.Shows("Money"));
    EXPECT_FALSE(morvic.host.Shows("Voltikin's friendship"));
}

TEST(LumettaPage, BadgeBitsOfBothGenerations) {
    // Badge n is bit n - 1. No. 4 is worth 8, so a press turns 5 into 13 and another turns 13 back
    // into 5. "All badges" fills 8 bits in the first generation (255) and 16 in the second
    // (65535). The row with -1 shows that clearing one badge leaves every other bit alone, even
    // those above the eight badges.
    const struct {
        PageSaves saves;
        std::int64_t before;
        const char* press;
        std::int64_t after;
    } cases[] = {
        {PageSaves::Gen1, 5, "No. 4 Badge", 13},  {PageSaves::Gen1, 13, "No. 4 Badge", 5},
        {PageSaves::Gen1, 5, "All badges", 255},  {PageSaves::Gen1, 5, "No badges", 0},
        {PageSaves::Gen2, 0, "No. 9 Badge", 256}, {PageSaves::Gen2, 3, "All badges", 65535},
        {PageSaves::Gen1, -1, "No. 1 Badge", -1 & ~1},
    };
    for (const auto& c : cases) {
        PageEditor e(c.saves);
        e.Lumo()["trainer"]["badges"] = c.before;
        e.state.mLumoTab = 0;
        e.host.Watched = {c.press};
        e.Show("lumo0");
        e.host.PadConfirm(c.press);
        EXPECT_EQ(e.Lumo()["trainer"]["badges"], c.after) << c.press << " on " << c.before;
    }
    // An unreadable value counts as 0.
    PageEditor e(PageSaves::Gen2);
    e.Lumo()["trainer"]["badges"] = "x";
    e.state.mLumoTab = 0;
    e.host.Watched = {"No. 16 Badge"};
    e.Show("lumo0");
    e.host.PadConfirm("No. 16 Badge");
    // Starting from 0, No. 16 sets bit 15 alone, which is 32768.
    EXPECT_EQ(e.Lumo()["trainer"]["badges"], 32768);
}

TEST(LumettaPage, PcBoxesFollowTheSavesCountAndMarkTheCurrentBox) {
    PageEditor e(PageSaves::Both);
    e.state.mLumoTab = 2;
    // The box index counts from 0 and is shared by the pages of both saves, so 13 is shown as "Box
    // 14".
    e.state.mLumoBox = 13;
    e.host.Watched = {"box::>", "Empty this box"};
    e.Show("lumo1");
    EXPECT_EQ(e.state.mLumoBox, 13);
    EXPECT_TRUE(e.host.Shows("Box 14  (20/20)"));
    // Box 14 is the second generation's last, so going on wraps round to the first.
    e.host.PadConfirm("box::>");
    EXPECT_EQ(e.state.mLumoBox, 0);
    e.state.mLumoBox = 13;
    // The first generation has 12 boxes: the second generation's box 14 becomes its last.
    e.Show("lumo0");
    EXPECT_EQ(e.state.mLumoBox, 11);
    // The index is brought into range; the save does not grow boxes to fit it.
    EXPECT_EQ(e.Lumo(0)["boxes"].size(), 12u);
    e.state.mLumoBox = 0;
    e.host.Frame();
    EXPECT_TRUE(e.host.Shows("Box 1  (20/20)  \xC2\xB7 current"));

    e.host.PadConfirm("Empty this box");
    ASSERT_TRUE(e.state.mPrompt);
    EXPECT_EQ(e.state.mPrompt->message, "Empty PC box 1?");
    e.Accept();
    EXPECT_EQ(e.Lumo(0)["boxes"][0], json::array());
    // Only the box on show is emptied; its neighbour keeps all 20.
    EXPECT_EQ(e.Lumo(0)["boxes"][1].size(), 20u);
    e.host.Frame();
    EXPECT_FALSE(e.host.Has("Empty this box"));
}

TEST(LumettaPage, ANewMonsterStartsAtLevelFiveWithTheTrainer) {
    PageEditor e(PageSaves::Gen2);
    e.state.mLumoTab = 2;
    // A box is emptied first so that there is a free place to add to.
    e.Lumo()["boxes"][4] = json::array();
    e.state.mLumoBox = 4;
    e.host.Watched = {"+ Add"};
    e.Show("lumo0");
    e.host.Frame();
    ASSERT_TRUE(e.host.Has("+ Add"));
    e.host.PadConfirm("+ Add");
    ASSERT_TRUE(e.state.mMonDialog);
    EXPECT_EQ(e.state.mMonDialog->level, 5);
    // The new creature's original trainer name and id come from the save's own trainer.
    EXPECT_EQ(e.state.mMonDialog->otName, "KRIS");
    EXPECT_EQ(e.state.mMonDialog->otId, 12345);
    EXPECT_EQ(e.state.mMonDialog->generation, 2);
}

TEST(LumettaPage, ZantdexCellsCycleAndRewriteSortedLists) {
    // Each press moves a cell on from unseen to seen to caught and back to unseen, so three
    // presses restore the empty lists. In the row with duplicates, 7 is already seen and one press
    // makes it caught: owned {200, 5, 5} becomes {5, 7, 200}, sorted and without the second 5,
    // while 200 stays although the first generation has no cell for it.
    const struct {
        PageSaves saves;
        json owned;
        json seen;
        int species;
        int presses;
        json ownedAfter;
        json seenAfter;
    } cases[] = {
        {PageSaves::Gen1, json::array(), json::array(), 3, 1, json::array(), {3}},
        {PageSaves::Gen1, json::array(), json::array(), 3, 2, {3}, {3}},
        {PageSaves::Gen1, json::array(), json::array(), 3, 3, json::array(), json::array()},
        // Caught without being seen still counts as caught.
        {PageSaves::Gen1, {5}, json::array(), 5, 1, json::array(), json::array()},
        // Duplicates go, numbers without a cell stay.
        {PageSaves::Gen1, {200, 5, 5}, {7, 200}, 7, 1, {5, 7, 200}, {7, 200}},
        {PageSaves::Gen2, json::array(), {251}, 200, 2, {200}, {200, 251}},
    };
    for (const auto& c : cases) {
        PageEditor e(c.saves);
        e.Lumo()["zantdex"]["owned"] = c.owned;
        e.Lumo()["zantdex"]["seen"] = c.seen;
        e.state.mLumoTab = 4;
        // The cell is found by its label, so the name must come from the same generation as the
        // save.
        const std::string cell = DexCell(c.species, c.saves == PageSaves::Gen2 ? 2 : 1);
        e.host.Watched = {cell};
        e.Show("lumo0");
        ASSERT_TRUE(e.host.Has(cell)) << cell;
        for (int i = 0; i < c.presses; ++i) {
            e.host.PadConfirm(cell);
        }
        EXPECT_EQ(e.Lumo()["zantdex"]["owned"], c.ownedAfter) << cell << " x" << c.presses;
        EXPECT_EQ(e.Lumo()["zantdex"]["seen"], c.seenAfter) << cell << " x" << c.presses;
    }
    // The summary counts distinct numbers, the tab the array; "Mark all caught" fills both.
    PageEditor e(PageSaves::Gen2);
    // Three entries but two distinct numbers, 5 and 300: the tab says 3 and the summary says 2.
    e.Lumo()["zantdex"]["owned"] = {5, 5, 300};
    e.Lumo()["zantdex"]["seen"] = {5};
    e.state.mLumoTab = 4;
    e.host.Watched = {"Mark all caught", "Clear Zantdex"};
    e.Show("lumo0");
    EXPECT_TRUE(e.host.Shows("Zantdex (3)"));
    EXPECT_TRUE(e.host.Shows("2 caught \xC2\xB7 1 seen"));
    EXPECT_FALSE(e.host.Shows(Port::ZeroPad(252, 3)));
    e.host.PadConfirm("Mark all caught");
    // Exactly 251 entries remain, so the 300 is dropped here, whereas a press on a single cell
    // keeps numbers without a cell.
    EXPECT_EQ(e.Lumo()["zantdex"]["owned"].size(), 251u);
    EXPECT_EQ(e.Lumo()["zantdex"]["seen"].back(), 251);
    e.host.PadConfirm("Clear Zantdex");
    EXPECT_EQ(e.state.mPrompt->message, "Clear the whole Zantdex?");
    e.Accept();
    EXPECT_EQ(e.Lumo()["zantdex"]["owned"], json::array());
    EXPECT_TRUE(e.state.mDirty);
}

TEST(LumettaPage, KeyItemsHoldTwentyFiveWithQuantityOne) {
    PageEditor e(PageSaves::Gen2);
    json keys = json::array();
    // With 24 rows a single add reaches the limit of 25. The quantity of 3 makes it visible when
    // an edit resets it to 1.
    for (int i = 0; i < 24; ++i) {
        keys.push_back({{"item", 9}, {"quantity", 3}});
    }
    e.Lumo()["key_items"] = keys;
    e.state.mLumoTab = 3;
    Port::SetCurrentGeneration(2);
    const std::string picker = "key::0::item::" + Port::ItemName(9) + "  v";
    e.host.Watched = {"key::+ Add key item", picker};
    e.Show("lumo0");
    EXPECT_FALSE(e.host.Disabled("key::+ Add key item"));
    e.host.PadConfirm("key::+ Add key item");
    EXPECT_EQ(e.Lumo()["key_items"].back(), (json{{"item", 7}, {"quantity", 1}}));
    e.host.Frame();
    EXPECT_TRUE(e.host.Disabled("key::+ Add key item"));
    EXPECT_TRUE(e.host.Shows("25 of 25"));
    e.host.PadConfirm("key::+ Add key item");
    EXPECT_EQ(e.Lumo()["key_items"].size(), 25u);

    e.host.PadConfirm(picker);
    ASSERT_TRUE(e.state.mPicker);
    EXPECT_EQ(e.state.mPicker->title, "Key item");
    e.state.mPicker->onPick(12);
    // Picking another key item also sets its quantity to 1, unlike the item lists, where a pick
    // keeps the quantity.
    EXPECT_EQ(e.Lumo()["key_items"][0], (json{{"item", 12}, {"quantity", 1}}));

    e.Lumo()["key_items"] = json::array();
    e.state.mPicker.reset();
    e.host.Frame();
    EXPECT_TRUE(e.host.Shows("No key items."));
    EXPECT_TRUE(e.host.Has("key::+ Add key item"));
}

TEST(LumettaPage, MachinesKeepCountsOfTwoOrMoreAndHmsAreTicks) {
    PageEditor e(PageSaves::Gen2);
    json tmhm = json::array();
    // The pocket has 57 slots: 0 to 49 are TMs with a count, 50 to 56 are HMs with a tick.
    for (int s = 0; s < 57; ++s) {
        tmhm.push_back(0);
    }
    tmhm[0] = 5;
    tmhm[1] = 1;
    tmhm[50] = 2;
    e.Lumo()["tmhm"] = tmhm;
    e.state.mLumoTab = 3;
    // A slot's controls are named by 1000 plus its index, so 1003 is slot 3, a TM, and 1050 is
    // slot 50, the first HM.
    e.host.Watched = {"All TMs and HMs", "None", "1050::##hm", "1003::q::+"};
    e.Show("lumo0");
    e.host.PadConfirm("1003::q::+");
    EXPECT_EQ(e.Lumo()["tmhm"][3], 1);
    // An HM holding 2 is ticked: unticking writes 0, ticking 1.
    e.host.PadConfirm("1050::##hm");
    EXPECT_EQ(e.Lumo()["tmhm"][50], 0);
    e.host.PadConfirm("1050::##hm");
    EXPECT_EQ(e.Lumo()["tmhm"][50], 1);

    // A count that is no number becomes 1; the press comes before the grid reads it again.
    e.Lumo()["tmhm"][2] = "x";
    // The first HM is cleared again so that "All TMs and HMs" has to set it.
    e.Lumo()["tmhm"][50] = 0;
    e.host.PadConfirm("All TMs and HMs");
    EXPECT_EQ(e.state.mError, "");
    const json& all = e.Lumo()["tmhm"];
    // Counts already at 1 or more are kept, so 5 stays 5; empty slots such as 49, the last TM, go
    // to 1.
    EXPECT_EQ(all[0], 5);
    EXPECT_EQ(all[1], 1);
    EXPECT_EQ(all[2], 1);
    EXPECT_EQ(all[49], 1);
    for (int s = 50; s < 57; ++s) {
        EXPECT_EQ(all[static_cast<std::size_t>(s)], 1) << s;
    }
    e.host.PadConfirm("None");
    // "None" writes a zero into each of the 57 slots and does not shorten the array.
    EXPECT_EQ(e.Lumo()["tmhm"], json(std::vector<int>(57, 0)));
    EXPECT_EQ(e.Lumo()["tmhm"].size(), 57u);
}

} // namespace
