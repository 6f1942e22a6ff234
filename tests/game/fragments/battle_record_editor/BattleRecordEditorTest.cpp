// The battle record editor over a formatted save and a cartridge image of the test's own: the
// status rule in its order, the opponent numbers' wrap, the keyboard's limits and marks, the save
// with its checksum, and items naming an address that is none of the tool's.

#include "../../save/SaveFixture.h"
#include "../ai_editor/AiEditorRom.h"

#include "game/core/Pads.h"
#include "game/fragments/battle_record_editor/BattleRecordEditor.h"
#include "game/save/RecordStreams.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The tests call the editor's functions directly and read the results back from three globals: the
// editing state, the record and the data block with the item table. An item goes into slot 0 and
// is opened or activated, and typed text collects in a separate entry until the end key copies it
// into its field. A status number names the first thing missing, and it has to be 0 before a save
// goes through. A save then reads both opponents from the cartridge, writes the finished image
// there and stores the record in the game's save.
BattleRecordEditorItem Item(std::uint8_t kind, std::uint32_t field = 0) {
    BattleRecordEditorItem item{};
    item.kind = kind;
    item.field = field;
    return item;
}

// The editor keeps its state in globals that outlive a test, while googletest builds a new fixture
// object for each one. The constructor therefore zeroes all three globals, and the tests count on
// that: an untouched record is absent, untitled and unbound.
class BattleRecordEditor : public LoadedSave {
  protected:
    BattleRecordEditor() {
        gBattleRecordEditor = BattleRecordEditorState{};
        gBattleRecordEditorRecord = TeamPairRecord{};
        gBattleRecordEditorData = BattleRecordEditorData{};
    }
    // Zeroes the globals again so that no title, item or bound flag set here reaches a later test
    // in the same process.
    ~BattleRecordEditor() override {
        gBattleRecordEditor = BattleRecordEditorState{};
        gBattleRecordEditorRecord = TeamPairRecord{};
        gBattleRecordEditorData = BattleRecordEditorData{};
    }
    // The record seen as raw bytes, so that offsets such as BATTLE_RECORD_PRESENT can index it
    // directly.
    static std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(&gBattleRecordEditorRecord); }
    // A record that is present, titled, with both side texts and opponents.
    static void Complete() {
        Bytes()[BATTLE_RECORD_PRESENT] = 1;
        std::strcpy(gBattleRecordEditor.title, "CUP");
        std::strcpy(gBattleRecordEditor.sides[0].text, "RED");
        std::strcpy(gBattleRecordEditor.sides[1].text, "BLUE");
        // An opponent number of 0 counts as none, so both are nonzero. They also differ, which
        // lets the save test tell the two cartridge reads apart.
        gBattleRecordEditor.sides[0].opponent = 3;
        gBattleRecordEditor.sides[1].opponent = 7;
    }
    // The text entry of a side text (side) or the title, at the current item 0.
    static void Open(bool side) {
        // The item's address, not its slot, decides which text is edited, and it has to suit the
        // item's kind.
        gBattleRecordEditorData.items[0] =
            side ? Item(BATTLE_ITEM_SIDE_TEXT, BATTLE_RECORD_EDITOR_TEXT_ADDRESS(0))
                 : Item(BATTLE_ITEM_TITLE, BATTLE_RECORD_EDITOR_TITLE_ADDRESS);
        gBattleRecordEditor.item = 0;
        // Opening loads the field's present text into the entry with the cursor at the start.
        // Opening again without the end key drops whatever was typed.
        BattleRecordEditor_OpenTextEntry();
    }
    // Goes straight to the insert routine, past the keyboard grid. A code such as 'A' adds one
    // byte and one such as 0xA4A2 adds two, high byte first; the voiced mark's key code takes the
    // same path.
    static void Type(std::uint16_t code, int times = 1) {
        for (int i = 0; i < times; ++i) {
            BattleRecordEditor_InsertCode(code);
        }
    }
    // The size of this copy counts bytes up to the terminating zero, so ten two-byte characters
    // give 20.
    static std::string Text() { return gBattleRecordEditor.entry.text; }

    // Logs each cartridge access in call order, with the bytes of a write, so a test can check
    // both what was touched and that nothing was.
    AiEditorFakeRom mRom;
};

TEST_F(BattleRecordEditor, TheStatusNamesTheFirstThingMissing) {
    const struct {
        const char* what;
        // A lambda without captures converts to this plain pointer, so the cases can reach only
        // globals and the fixture's static helpers.
        void (*spoil)();
        std::uint8_t status;
    } cases[] = {
        {"complete", [] {}, 0},
        {"bound without a record cartridge",
         [] {
             gBattleRecordEditorData.bound = 1;
             // The record is absent here too, which alone would give 3; getting 2 shows that the
             // bound check comes first. The next three cases likewise spoil the following thing as
             // well, to pin the order.
             Bytes()[BATTLE_RECORD_PRESENT] = 0;
         },
         2},
        {"no record",
         [] {
             Bytes()[BATTLE_RECORD_PRESENT] = 0;
             gBattleRecordEditor.title[0] = 0;
         },
         3},
        {"no title",
         [] {
             gBattleRecordEditor.title[0] = 0;
             gBattleRecordEditor.sides[1].text[0] = 0;
         },
         5},
        {"no side text",
         [] {
             gBattleRecordEditor.sides[1].text[0] = 0;
             gBattleRecordEditor.sides[0].opponent = 0;
         },
         6},
        {"no opponent", [] { gBattleRecordEditor.sides[1].opponent = 0; }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Complete() leaves the bound flag alone. Without this line the flag from the second case
        // would carry over, and "no record" would give 2 instead of 3.
        gBattleRecordEditorData.bound = 0;
        Complete();
        c.spoil();
        EXPECT_EQ(BattleRecordEditor_ComputeStatus(), c.status);
    }
}

// Up and down step by one, left and right by ten, in a single byte: 250 + 10 = 260 wraps to 4, and
// 5 - 10 = -5 wraps to 251.
TEST_F(BattleRecordEditor, OpponentNumbersWrapModulo256) {
    gBattleRecordEditorData.items[0] = Item(BATTLE_ITEM_OPPONENT, BATTLE_RECORD_EDITOR_NUMBER_ADDRESS(1));
    gBattleRecordEditor.mode = BATTLE_RECORD_NUMBER;
    const struct {
        std::uint8_t from;
        std::uint16_t button;
        std::uint8_t to;
    } cases[] = {{0, PAD_BUTTON_D_DOWN, 255},
                 {250, PAD_BUTTON_D_RIGHT, 4},
                 {5, PAD_BUTTON_D_LEFT, 251},
                 {255, PAD_BUTTON_D_UP, 0}};
    for (const auto& c : cases) {
        gBattleRecordEditor.sides[1].opponent = c.from;
        BattleRecordEditor_EditNumber(0, c.button);
        EXPECT_EQ(gBattleRecordEditor.sides[1].opponent, c.to) << int{c.from} << " " << c.button;
    }
    // Directions come in the second argument, but the closing B comes in the first. The status was
    // still 0 from the constructor, so the 3 for an absent record can only come from this call.
    BattleRecordEditor_EditNumber(PAD_BUTTON_B, 0);
    EXPECT_EQ(gBattleRecordEditor.mode, BATTLE_RECORD_BROWSE);
    EXPECT_EQ(gBattleRecordEditor.status, 3) << "the status rule runs when the edit closes";
}

TEST_F(BattleRecordEditor, SideTextsHoldTenCharactersAndTheTitleFifteen) {
    Open(true);
    Type(0xA4A2, 10);
    EXPECT_EQ(Text().size(), 20u);
    Type(0xA4A4);
    EXPECT_EQ(Text().size(), 20u) << "a full side text does not grow";
    // In the middle a character pushes the last one out.
    gBattleRecordEditor.entry.cursor = 4;
    // Byte 4 is where the third character starts. The new pair takes bytes 4 and 5, the rest moves
    // up by two, and the pair pushed past byte 20 is lost.
    Type(0xA4A6);
    ASSERT_EQ(Text().size(), 20u);
    EXPECT_EQ(static_cast<std::uint8_t>(Text()[5]), 0xA6);
    EXPECT_EQ(static_cast<std::uint8_t>(Text()[19]), 0xA2);

    Open(false);
    Type('A', 20);
    EXPECT_EQ(Text(), std::string(15, 'A'));
    // The title's limit is 15 bytes, already used up by single-byte letters, so a two-byte code is
    // refused whole rather than cut in half.
    Type(0xA4A2, 3);
    EXPECT_EQ(Text(), std::string(15, 'A'));
}

TEST_F(BattleRecordEditor, OnlyOneLineBreakAndOnlyInASideText) {
    Open(false);
    Type('A');
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_C_DOWN, 0);
    EXPECT_EQ(Text(), "A");
    Open(true);
    Type('A');
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_C_DOWN, 0);
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_C_DOWN, 0);
    EXPECT_EQ(Text(), "A\n");
}

TEST_F(BattleRecordEditor, TheVoicedMarkChangesOnlyACharacterOfItsTable) {
    // The mark adds one to a character found in this table, turning 0xA4AB into 0xA4AC. 0xA4A2 is
    // not listed and stays as it is.
    gBattleRecordEditorData.voiced[3] = 0xA4AB;
    Open(true);
    Type(BATTLE_RECORD_KEY_VOICED);
    EXPECT_EQ(Text(), "") << "nothing before the cursor";
    Type(0xA4A2);
    Type(BATTLE_RECORD_KEY_VOICED);
    EXPECT_EQ(static_cast<std::uint8_t>(Text()[1]), 0xA2);
    Type(0xA4AB);
    Type(BATTLE_RECORD_KEY_VOICED);
    EXPECT_EQ(static_cast<std::uint8_t>(Text()[3]), 0xAC);
    // A single byte at the start is no character to mark.
    Open(true);
    Type('B');
    Type(BATTLE_RECORD_KEY_VOICED);
    EXPECT_EQ(Text(), "B");
}

TEST_F(BattleRecordEditor, BAtTheStartCancelsAndElsewhereDeletesACharacter) {
    std::strcpy(gBattleRecordEditor.sides[0].text, "OLD");
    Open(true);
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_B, 0);
    EXPECT_EQ(gBattleRecordEditor.mode, BATTLE_RECORD_BROWSE);
    EXPECT_STREQ(gBattleRecordEditor.sides[0].text, "OLD");

    Open(true);
    // With the cursor after "OLD", the insert makes five bytes. The first B removes the two-byte
    // character as a whole and the second removes the D, leaving "OL".
    gBattleRecordEditor.entry.cursor = 3;
    Type(0xA4A2);
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_B, 0);
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_B, 0);
    EXPECT_EQ(Text(), "OL");
    // The end key finishes the entry into the field.
    gBattleRecordEditorData.keys[8][14] = BATTLE_RECORD_KEY_END;
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_START, 0);
    BattleRecordEditor_KeyboardInput(0, PAD_BUTTON_A, 0);
    EXPECT_EQ(gBattleRecordEditor.mode, BATTLE_RECORD_BROWSE);
    EXPECT_STREQ(gBattleRecordEditor.sides[0].text, "OL");
}

TEST_F(BattleRecordEditor, ASavedRecordIsTheOnlyBattleRecordWithItsMarkAndChecksum) {
    std::vector<std::uint8_t> known(BATTLE_RECORD_SIZE, 0);
    known[0] = 200;
    known[1163] = 100;
    known[1164] = 0xFF;
    // The sum covers bytes 0 to 1163 and starts from 131: 200 + 100 + 131 = 431. The 0xFF at 1164
    // lies outside it.
    EXPECT_EQ(BattleRecordEditor_Checksum(known.data()), 431);
    std::vector<std::uint8_t> full(BATTLE_RECORD_SIZE, 0xFF);
    // The sum is kept to 16 bits: 296820 + 131 = 296951, which leaves 34807 after the wrap.
    EXPECT_EQ(BattleRecordEditor_Checksum(full.data()), (1164 * 255 + 131) % 65536);

    // An incomplete record is refused.
    gBattleRecordEditor.status = 7;
    EXPECT_EQ(BattleRecordEditor_Save(), 0);
    // The refusal comes before any cartridge access, so not even the opponents are read.
    EXPECT_TRUE(mRom.accesses.empty());

    Complete();
    // The status was set to 7 by hand above, so the rule has to run again before the save can
    // pass.
    gBattleRecordEditor.status = BattleRecordEditor_ComputeStatus();
    ASSERT_EQ(gBattleRecordEditor.status, 0);
    EXPECT_EQ(BattleRecordEditor_Save(), 1);
    ASSERT_EQ(mRom.accesses.size(), 3u);
    // Opponent records are 68 bytes apart and indexed by number, side 0 first: 3 gives offset 204
    // and 7 gives 476.
    EXPECT_EQ(mRom.accesses[0].start, AI_RECORD_ROM + 68u * 3);
    EXPECT_EQ(mRom.accesses[1].start, AI_RECORD_ROM + 68u * 7);
    const AiRomAccess& image = mRom.accesses[2];
    ASSERT_TRUE(image.write);
    EXPECT_EQ(image.start, BATTLE_RECORD_IMAGE_START);
    EXPECT_EQ(image.end, BATTLE_RECORD_IMAGE_END);
    const std::uint8_t* b = image.bytes.data();
    // The mark and the checksum are both stored low byte first, whatever the byte order of the
    // machine running the test.
    EXPECT_EQ(b[BATTLE_RECORD_MARK] | b[BATTLE_RECORD_MARK + 1] << 8, 0x3350);
    EXPECT_EQ(b[BATTLE_RECORD_CHECKSUM] | b[BATTLE_RECORD_CHECKSUM + 1] << 8, BattleRecordEditor_Checksum(b));
    EXPECT_STREQ(reinterpret_cast<const char*>(b + BATTLE_RECORD_TITLE), "CUP");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 476 + 13), "BLUE");
    // Side 1 starts at byte 476 of the image, with its text 13 bytes in and the opponent data read
    // from the cartridge 400 bytes in.
    EXPECT_EQ(b[476 + 400], AiEditorFakeRom::ByteOf(AI_RECORD_ROM + 68 * 7));

    RecordStream* stream = RecordStream_Open(BATTLE_RECORD_KIND, 0, 0, RECORD_STREAM_READ);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->count, 1);
    // There is room for two records and two are asked for, so a second stored record would show up
    // in the count returned.
    std::vector<std::uint8_t> stored(BATTLE_RECORD_SIZE * 2, 0);
    EXPECT_EQ(RecordStream_Read(stored.data(), 2, stream), 1);
    RecordStream_Close(stream);
    // The save keeps its own footer in the last four bytes.
    EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.begin() + BATTLE_RECORD_MARK, stored.begin()));
}

// A save that cannot be read takes no record: the refusal is heard and the player told.
TEST_F(BattleRecordEditor, ARecordTheSaveCannotBeReadForIsRefusedAndTold) {
    Complete();
    gBattleRecordEditor.status = BattleRecordEditor_ComputeStatus();
    ASSERT_EQ(gBattleRecordEditor.status, 0);
    DropBanks();
    mFlash.failReadSector = 3;
    // Taken before the save, so that an equal count afterwards shows the flash was not programmed
    // at all.
    const int runs = mFlash.programRuns;
    testing::internal::CaptureStderr();
    EXPECT_EQ(BattleRecordEditor_Save(), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mFlash.programRuns, runs);
    EXPECT_EQ(Port::TakeSaveFailure(),
              "The battle record was not recorded in the game's save: the save could not "
              "be read from the flash memory.");
}

TEST_F(BattleRecordEditor, AnItemNamingAnotherAddressStaysInert) {
    const BattleRecordEditorItem inert[] = {
        Item(BATTLE_ITEM_SIDE_TEXT, BATTLE_RECORD_EDITOR_TITLE_ADDRESS),
        Item(BATTLE_ITEM_TITLE, BATTLE_RECORD_EDITOR_TITLE_ADDRESS + 1),
        Item(BATTLE_ITEM_OPPONENT, BATTLE_RECORD_EDITOR_TEXT_ADDRESS(0)),
        Item(BATTLE_ITEM_OPPONENT, 0x80000400u),
    };
    for (const BattleRecordEditorItem& item : inert) {
        // Starts at 1 so that the 0 expected below proves the lookup writes the size even when it
        // finds no field.
        std::uint32_t size = 1;
        EXPECT_EQ(BattleRecordEditor_FieldOf(&item, &size), nullptr);
        EXPECT_EQ(size, 0u);
        gBattleRecordEditorData.items[0] = item;
        gBattleRecordEditor.item = 0;
        BattleRecordEditor_Activate();
        EXPECT_EQ(gBattleRecordEditor.mode, BATTLE_RECORD_BROWSE)
            << int{item.kind} << " " << std::hex << item.field;
    }
}

TEST_F(BattleRecordEditor, WithoutARecordCartridgeTheSetUpStopsAtTwoAndTheImageLoadFollowsTheRecord) {
    BattleRecordEditor_Init();
    EXPECT_EQ(gBattleRecordEditor.status, 2);
    // Set by hand so that the 0 checked below can come only from the load item.
    gBattleRecordEditorData.bound = 1;
    gBattleRecordEditorData.items[0] = Item(BATTLE_ITEM_LOAD);
    gBattleRecordEditor.item = 0;
    BattleRecordEditor_Activate();
    EXPECT_EQ(gBattleRecordEditorData.bound, 0);
    // The fake image's byte at 1059 is not 0: the record counts as present; it has no title yet.
    EXPECT_EQ(gBattleRecordEditor.status, 5);
}

} // namespace
} // namespace KorvaneTest
