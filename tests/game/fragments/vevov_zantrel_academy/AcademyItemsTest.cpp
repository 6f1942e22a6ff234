// The academy's item index and item list over item records, academy tables and machines of the
// test's own, reached from the library menu: the records' conversion, the machine items of both
// generations at each range edge, the event items, the index and pocket lists with their blanks, the
// index's groups and tabs, and the list page's card.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyItems.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace AcademyItemsCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kDown = PAD_BUTTON_D_DOWN,
                        kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kIndexPage = 19, kListPage = 20;
// This is the address at which the test's data is installed: the records come first and must end
// before 0x400, where the name fallback, the text fallback and the title format follow 16 bytes
// apart, one for each row of mTexts.
constexpr std::uint32_t kData = 0x81F80000u;
constexpr std::uint32_t kItemTexts = 73;
constexpr int Blank = ACADEMY_ITEM_BLANK;

// Writes the high byte first whatever the host's order, as the item records are read: 0xFFF6
// becomes FF, F6.
void PutBe16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 8);
    at[1] = static_cast<std::uint8_t>(v);
}
void PutBe32(std::uint8_t* at, std::uint32_t v) {
    PutBe16(at, static_cast<std::uint16_t>(v >> 16));
    PutBe16(at + 2, static_cast<std::uint16_t>(v));
}

// Sets up what both item pages read before a test body runs: layouts 119 and 120, the records, the
// message groups and the machine moves. The item lists and pocket masks start out zero, so each
// test fills in only the ones it needs.
class ItemPages : public AcademyPageTest {
  protected:
    ItemPages() {
        AddAcademyLayouts();
        AddLayout(120, LayoutWriter()
                           .Group("ITEM")
                           .Down()
                           .Image("name", 100, 300)
                           .Image("koka", 300, 300)
                           .Image("mor_", 100, 260)
                           .Image("aur_", 300, 260)
                           .Images({"te_1", "te_3", "book", "page", "n_n_", "k_k_"})
                           .Texts({"n_f_", "k_f_", "a_f_", "g_f_"})
                           .Box("n_wi")
                           .Box("k_wi")
                           .Box("a_wi")
                           .Box("g_wi")
                           .Group("nnnn")
                           .Group("kkkk")
                           .Up()
                           .Done());
        AddLayout(
            119, LayoutWriter()
                     .Group("LIST")
                     .Down()
                     .Group("it_w", 40, 100, 520, 140)
                     .Texts({"titl", "slif", "item", "bun_", "w_h_", "c_mg", "bun2"})
                     .Images({"onof", "type", "pic0", "pic1", "picc", "book", "ya_u", "ya_s", "r_l_", "r_r_"})
                     .Up()
                     .Done());
        // 22 records: ten name groups (four texts, then "end"), then seven and five kinds, which
        // skip the "end".
        AddMessageGroup(kItemTexts, {"I0", "I1", "I2", "I3", "end", "K5", "K6", "K7"});
        // Records 0 to 9, 10 to 16 and 17 to 21 are three runs, and k counts from 0 in each. In
        // the first run the message stops at 4, which is "end". The other two step over it: record
        // 16 has k = 6 and takes message 7, "K7", and record 21 has k = 4 and takes message 5,
        // "K5".
        for (int r = 0; r < ITEM_INDEX_RECORDS; ++r) {
            std::uint8_t* at = mRecords + ITEM_RECORD_BYTES * r;
            const int k = r < 10 ? r : r < 17 ? r - 10 : r - 17;
            const int index = r < 10 ? (k < 4 ? k : 4) : (k < 4 ? k : k + 1);
            // Offsets 0, 4, 8 and 12 are the state, y, message group and message index, which the
            // conversion test reads back. Lines stand 30 apart, and the fields not written here
            // stay zero.
            PutBe16(at, 1);
            PutBe16(at + 4, static_cast<std::uint16_t>(30 * k));
            PutBe32(at + 8, kItemTexts);
            PutBe32(at + 12, static_cast<std::uint32_t>(index));
        }
        // Item i has its name at index i - 1, so item 3 is "N3" at index 2.
        std::vector<std::string> names(255), texts(300, "");
        for (int i = 1; i <= 255; ++i) {
            names[i - 1] = "N" + std::to_string(i);
        }
        AddMessageGroup(8, names);
        // Group 10 gets the same names with an O in front. The first letter of an entry's name
        // therefore tells which edition's names were used: "N3" comes from group 8 and "O13" from
        // group 10.
        for (std::string& name : names) {
            name[0] = 'O';
        }
        AddMessageGroup(10, names);
        // Text 70 is what the card prints for a power of 1. Texts 199 to 214 carry their own
        // numbers, so a title such as "[T210]" shows which message it was made from, and the other
        // texts stay empty.
        texts[70] = "--";
        for (int i = 199; i < 215; ++i) {
            texts[i] = "T" + std::to_string(i);
        }
        AddMessageGroup(59, texts);
        std::snprintf(mTexts[0], 16, "%s", "name?");
        std::snprintf(mTexts[1], 16, "%s", "text?");
        std::snprintf(mTexts[2], 16, "%s", "[%s]");
        InstallData({{kData, 0, mRecords},
                     {kData + 0x400, 0, mTexts[0]},
                     {kData + 0x410, 0, mTexts[1]},
                     {kData + 0x420, 0, mTexts[2]}});
        gAcademyData.itemRecords = kData;
        gAcademyData.itemFallbackTexts[0] = kData + 0x400;
        gAcademyData.itemFallbackTexts[1] = kData + 0x410;
        // All the title formats share one string, so a title comes out in brackets whichever
        // format the builder picks.
        for (std::uint32_t& format : gAcademyData.itemTitleFormats) {
            format = kData + 0x420;
        }
        // First-generation machines teach moves 1 to 55 and second-generation ones 101 to 157. The
        // two ranges do not meet, so a move number also tells which table it was read from.
        for (int m = 1; m <= CREATURE_MACHINES_GEN1; ++m) {
            gMachineMovesGen1[m - 1] = static_cast<std::uint8_t>(m);
        }
        for (int m = 1; m <= CREATURE_MACHINES_GEN2; ++m) {
            gMachineMovesGen2[m - 1] = static_cast<std::uint8_t>(100 + m);
        }
        // Tables 6 and 12 are the item lists of the second and first generation, 7 and 13 the
        // pocket masks that go with them. The word count of 255 stays inside the 260 words of each
        // row.
        for (int t : {6, 7, 12, 13}) {
            gAcademyTables[t] = mTables[t];
            gAcademyTableWords[t] = 255;
        }
        // With every event bit set, no event item is missing until a test clears its bit.
        Save_SetAcademyState(0xFF);
    }
    ~ItemPages() override {
        // The table pointers lead into this object's own arrays, so they have to be cleared before
        // it is destroyed.
        for (int t : {6, 7, 12, 13}) {
            gAcademyTables[t] = nullptr;
            gAcademyTableWords[t] = 0;
        }
    }
    // Index lists, each ended by -1, then the empty list that ends the table.
    void Lists(int table, const std::vector<std::vector<std::uint16_t>>& lists) {
        // {{5, 6, 7}, {8, 9}} becomes 5, 6, 7, -1, 8, 9, -1, -1. Nothing checks the length: the
        // items and their end marks have to fit in the row's 260 words.
        std::uint16_t* words = mTables[table];
        std::size_t n = 0;
        for (const auto& list : lists) {
            for (const std::uint16_t item : list) {
                words[n++] = item;
            }
            words[n++] = 0xFFFF;
        }
        words[n++] = 0xFFFF;
    }
    // Goes in through page 7, so the index opens as it does after A on the items topic. The cue of
    // that press is dropped at the end, and a test then sees only the cues it causes itself.
    void OpenFromLibrary() {
        Open(7);
        gAcademyLibraryMenu.topic = ACADEMY_TOPIC_ITEMS;
        ASSERT_EQ(Press(kA), kIndexPage);
        Open(kIndexPage);
        TakeCues();
    }
    // Updates until the mode leaves `from`.
    void Settle(std::uint16_t from) {
        // The limit of 100 updates keeps a mode that never ends from hanging the test. Running out
        // is not reported here, so callers compare the mode afterwards.
        for (int n = 0; n < 100 && gItemIndex.mode == from; ++n) {
            Press(0);
        }
    }
    // Takes the first n entries whatever the list's own count says, which lets the expected lists
    // include the closing 0.
    static std::vector<int> Items(int n) {
        std::vector<int> items;
        for (int i = 0; i < n; ++i) {
            items.push_back(gAcademyItems.entries[i].item);
        }
        return items;
    }
    // Reads a message argument by expanding a placeholder that holds nothing else: slot 48 is
    // asked for as "#48", slot 5 would be "#05".
    static std::string Arg(int slot) {
        char text[16] = {}, out[64] = {};
        std::snprintf(text, sizeof text, "#%02d", slot);
        Message_ExpandPlaceholders(out, sizeof out, text);
        return out;
    }

    std::uint8_t mRecords[ITEM_RECORD_BYTES * ITEM_INDEX_RECORDS] = {};
    char mTexts[3][16] = {};
    std::uint16_t mTables[14][260] = {};
    // As a member it is built before the constructor's body and destroyed after the destructor's.
    // The creature tables are therefore saved and zeroed before the machine moves are written, and
    // put back last.
    CreatureTablesKept mKept;
};

TEST_F(ItemPages, RecordsConvertToTextItemsInHostOrderWithTheirColoursAsTheyAre) {
    std::uint8_t record[ITEM_RECORD_BYTES] = {};
    PutBe16(record, 2);
    PutBe16(record + 2, 0xFFF6);
    PutBe16(record + 4, 48);
    PutBe32(record + 8, 59);
    PutBe32(record + 12, 0x00010203);
    // Bytes 16 to 19 hold junk and the item's text starts out stale. The conversion has to leave
    // the text null and take neither.
    std::memset(record + 16, 0xEE, 4);
    PutBe16(record + 20, 77);
    // The colours are single bytes and keep their order. Were they swapped as 32-bit words, the
    // first would come out as 4, 3, 2, 1 on a little-endian host.
    const std::uint8_t colours[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(record + 22, colours, 8);
    AcademyTextItem item = {};
    item.text = "stale";
    AcademyItemRecords_Convert(&item, record, 1);
    EXPECT_EQ(item.state, 2);
    EXPECT_EQ(item.x, -10);
    EXPECT_EQ(item.y, 48);
    EXPECT_EQ(item.group, 59u);
    EXPECT_EQ(item.index, 0x00010203u);
    EXPECT_EQ(item.width, 77);
    EXPECT_EQ(item.text, nullptr);
    EXPECT_EQ(std::vector<int>(item.normalColour, item.normalColour + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(item.selectedColour, item.selectedColour + 4), (std::vector<int>{5, 6, 7, 8}));
}

TEST_F(ItemPages, MachineItemsTeachTheMoveOfTheirNumberInEachGeneration) {
    // A move of 0 means the item is no machine of that generation. The second generation counts
    // from 190 up to item 195, from 191 for items 196 to 220 and from 192 for 221 to 249, so 195
    // and 196 are both machine 5, and 220 and 221 both machine 29. In the first generation items
    // 196 to 200 are machines 51 to 55, and from 201 on the machine is the item less 200.
    struct Case {
        int item, second, first;
    };
    // Second-generation machine m teaches 100 + m, first-generation machine m teaches m.
    const Case cases[] = {{189, 0, 0},    {190, 0, 0},    {191, 101, 0}, {195, 105, 0},
                          {196, 105, 51}, {200, 109, 55}, {201, 110, 1}, {220, 129, 20},
                          {221, 129, 21}, {249, 157, 49}, {250, 0, 50},  {255, 0, 55}};
    for (const Case& c : cases) {
        EXPECT_EQ(AcademyItems_MachineMoveSecondGen(c.item), c.second) << c.item;
        EXPECT_EQ(AcademyItems_MachineMoveFirstGen(c.item), c.first) << c.item;
    }
    struct Event {
        int item, bit;
    };
    for (const Event e :
         {Event{70, 3}, Event{115, 4}, Event{116, 2}, Event{129, 5}, Event{187, 0}, Event{189, 1}}) {
        // First only the item's own bit is clear, then only that bit is set. For bit 3 the states
        // are 0xF7 and 0x08, and the pair shows that no other bit decides.
        Save_SetAcademyState(static_cast<std::uint8_t>(~(1u << e.bit)));
        EXPECT_EQ(AcademyItems_IsAvailable(e.item), 0) << e.item;
        Save_SetAcademyState(static_cast<std::uint8_t>(1u << e.bit));
        EXPECT_EQ(AcademyItems_IsAvailable(e.item), 1) << e.item;
    }
    // An item without an event is available although the loop has left only bit 1 set.
    EXPECT_EQ(AcademyItems_IsAvailable(71), 1);
}

TEST_F(ItemPages, PocketListsTakeTheirMaskBitsWithBlanksBetween) {
    Lists(6, {{5, 6, 7}, {8, 9}});
    Lists(12, {{5, 6, 7}, {8, 9}});
    // An item's mask is at its number less one. Pockets 0, 1 and 2 go down from 0x8000 a bit at a
    // time, but pocket 4 is 0x0400, so its bit does not follow from shifting by the pocket number.
    mTables[7][4] = 0x4000;  // item 5: pocket 1
    mTables[7][5] = 0x0100;  // item 6: pocket 1's second part
    mTables[7][6] = 0x2000;  // item 7: pocket 2
    mTables[7][7] = 0x4000;  // item 8: pocket 1
    mTables[13][4] = 0x8000; // item 5: pocket 0
    mTables[13][5] = 0x0200; // item 6: pocket 0's second part
    mTables[13][6] = 0x0400; // item 7: pocket 4
    mTables[13][8] = 0x2000; // item 9: pocket 2
    struct Case {
        const char* what;
        void (*build)();
        std::vector<int> items;
    };
    // The pocket's first part comes in list order, then two blanks, its second part and the
    // closing 0. There are two blanks after one item as well as after two, and none when the
    // pocket has no second part.
    const Case cases[] = {
        {"second generation, pocket 1",
         [] { AcademyItems_BuildPocketListSecondGen(1); },
         {5, 8, Blank, Blank, 6, 0}},
        {"second generation, pocket 2", [] { AcademyItems_BuildPocketListSecondGen(2); }, {7, 0}},
        {"first generation, pocket 0",
         [] { AcademyItems_BuildPocketListFirstGen(0, 210); },
         {5, Blank, Blank, 6, 0}},
        {"first generation, pocket 4", [] { AcademyItems_BuildPocketListFirstGen(4, 210); }, {7, 0}},
        {"first generation, pocket 2", [] { AcademyItems_BuildPocketListFirstGen(2, 210); }, {9, 0}},
    };
    for (const Case& c : cases) {
        c.build();
        EXPECT_EQ(Items(static_cast<int>(c.items.size())), c.items) << c.what;
    }
    // The title is that of the last list built, whose message 210 went through the "[%s]" format.
    EXPECT_EQ(gAcademyItems.titleKind, ACADEMY_ITEMS_POCKET_TITLE);
    EXPECT_STREQ(gAcademyItems.title, "[T210]");
}

TEST_F(ItemPages, TheIndexOpensTheListOfItsGroupsTableAndLeavesOutUnavailableItems) {
    Lists(6, {{1, 2}, {3, 70, 4}});
    Lists(12, {{11, 12}, {13, 115, 14}});
    // 0xF7 takes away item 70 and leaves 115, which depends on bit 4. Each of the two second lists
    // has one of them in the middle.
    Save_SetAcademyState(static_cast<std::uint8_t>(~(1u << 3)));
    OpenFromLibrary();
    const ItemIndexState& s = gItemIndex;
    EXPECT_EQ(s.group, ITEM_INDEX_FIRST_GEN);
    EXPECT_EQ(s.nameCount, 4);
    EXPECT_EQ(s.kindCount, 5);
    EXPECT_STREQ(s.kinds[4].text, "K5");
    Press(kRight);
    EXPECT_EQ(s.group, ITEM_INDEX_SECOND_GEN);
    EXPECT_EQ(s.kindCount, 7);
    EXPECT_STREQ(s.kinds[6].text, "K7");
    EXPECT_EQ(s.nameCount, 4);
    Press(kLeft);
    EXPECT_EQ(s.group, ITEM_INDEX_FIRST_GEN);
    // Each change of group plays cue 1, and opening the page has left no cues behind.
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1}));

    // Group 2, name tab, the second list: table 12.
    Press(kA);
    Settle(ITEM_INDEX_OPENING_TABS);
    ASSERT_EQ(s.mode, ITEM_INDEX_TABS);
    EXPECT_EQ(static_cast<int>(s.firstGenPicture.centreX), 120);
    Press(kA);
    Settle(ITEM_INDEX_OPENING_NAMES);
    ASSERT_EQ(s.mode, ITEM_INDEX_NAMES);
    EXPECT_EQ(static_cast<int>(s.namePicture.centreY), 260);
    // Settle stops as soon as the mode changes, so one more update runs in the new mode before the
    // layout is looked at.
    Press(0);
    EXPECT_TRUE(Shown(120, "nnnn"));
    Press(kDown);
    EXPECT_EQ(Press(kA), kListPage);
    EXPECT_EQ(Items(4), (std::vector<int>{13, 115, 14, 0})) << "bit 4 is set";
    EXPECT_EQ(gAcademyItems.edition, ITEM_INDEX_FIRST_GEN);
    EXPECT_STREQ(gAcademyItems.entries[0].name, "O13");

    // Back on the index the list stands open; B closes it and the tabs.
    Open(kListPage);
    EXPECT_EQ(Press(kB), kIndexPage);
    Open(kIndexPage);
    // The index comes back in the mode it was left in, with the name picture already at its open
    // size and the kind picture shrunk.
    EXPECT_EQ(s.mode, ITEM_INDEX_NAMES);
    EXPECT_FLOAT_EQ(s.namePicture.scaleX, 0.6f);
    EXPECT_FLOAT_EQ(s.kindPicture.scaleX, 0.01f);
    Press(kB);
    Settle(ITEM_INDEX_CLOSING_NAMES);
    EXPECT_EQ(s.mode, ITEM_INDEX_TABS);
    Press(kB);
    Settle(ITEM_INDEX_CLOSING_TABS);
    EXPECT_EQ(s.mode, ITEM_INDEX_GROUPS);

    // Group 3: table 6, without item 70 (bit 3 clear).
    Press(kRight);
    Press(kA);
    Settle(ITEM_INDEX_OPENING_TABS);
    Press(kA);
    Settle(ITEM_INDEX_OPENING_NAMES);
    Press(kDown);
    EXPECT_EQ(Press(kA), kListPage);
    EXPECT_EQ(Items(3), (std::vector<int>{3, 4, 0}));
    EXPECT_STREQ(gAcademyItems.entries[0].name, "N3");
    EXPECT_STREQ(gAcademyItems.title, "[T200]");
}

TEST_F(ItemPages, TheCardShowsAMachinesMoveAndFallbacksForABlankCell) {
    Lists(6, {{100, 200}});
    mTables[7][99] = 0x4000;
    mTables[7][199] = 0x0100;
    // Move 109 is at index 108, its number less one. The field set to 1 is the power that the card
    // prints as "--".
    gMoveData[108] = MoveData{0, 1, 0, 255, 15, 0};
    std::snprintf(mTexts[2], 16, "%s", "%s");
    AcademyItems_ResetCursor();
    // The edition is set by hand because this test builds the list without going through the
    // index.
    gAcademyItems.edition = ITEM_INDEX_SECOND_GEN;
    AcademyItems_BuildPocketListSecondGen(1);
    ASSERT_EQ(Items(5), (std::vector<int>{100, Blank, Blank, 200, 0}));
    Open(kListPage);
    // The entry count takes in the two blanks and the item count leaves them out. The closing 0 is
    // in neither.
    EXPECT_EQ(gAcademyItems.entryCount, 4);
    EXPECT_EQ(gAcademyItems.itemCount, 2);
    EXPECT_STREQ(gAcademyItems.name, "N100");
    EXPECT_STREQ(gAcademyItems.description, "text?") << "no description message";
    EXPECT_FALSE(Shown(119, "onof"));
    EXPECT_TRUE(Shown(119, "pic0"));

    Press(kRight);
    EXPECT_STREQ(gAcademyItems.name, "name?") << "a blank cell";
    EXPECT_FALSE(Shown(119, "onof"));
    // The cursor passes the second blank as a cell of its own and lands on entry 3, item 200.
    Press(kRight);
    Press(kRight);
    EXPECT_STREQ(gAcademyItems.name, "N200");
    EXPECT_TRUE(Shown(119, "onof"));
    EXPECT_TRUE(Shown(119, "pic1"));
    EXPECT_FALSE(Shown(119, "pic0"));
    // Item 200 less 191 is machine 9, which the fixture has teach move 109. Move names are indexed
    // from 0, hence 108.
    EXPECT_EQ(TextIndex(119, "w_h_"), 108) << "machine 9 teaches move 109";
    EXPECT_EQ(Arg(48), "--") << "a power of 1";
    EXPECT_EQ(TextIndex(119, "titl"), 218);
    // No result is compared here: drawing only has to get through with a machine's card open.
    AcademyItems_Draw();
    EXPECT_EQ(Press(kB), kIndexPage);
}

} // namespace
} // namespace AcademyItemsCases
} // namespace KorvaneTest
