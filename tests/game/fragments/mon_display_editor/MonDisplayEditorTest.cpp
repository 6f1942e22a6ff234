// The species display editor's rows over a display block and the resident table of the test's own:
// the species limits, the rows each choice skips, the values stored at once in each table's byte
// order, the block written on row 7; and the icon maker's shrink, addresses and grid.

#include "game/fragments/mon_display_editor/MonDisplayEditor.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/CreatureDisplay.h"

#include "RomWriteRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Each block has 3040 bytes, of which 253 entries of 12 bytes take 3036. The editor points into
// these vectors, so they must not be resized while a test runs.
class SpeciesEditorRows : public ::testing::Test {
  protected:
    // As a member, the recorder is in place before the constructor's body runs and goes after the
    // destructor's body, so no input sent by a test can reach the real writer.
    RomWriteRecorder mRecorder;

    // The resident table is global, so it is reset both before and after each test to keep one
    // test's edits out of another.
    SpeciesEditorRows() {
        Species_ResetDisplayTableForTests();
        mEditor.blocks[0] = mBlocks[0].data();
        mEditor.blocks[1] = mBlocks[1].data();
        mEditor.species = SPECIES_EDITOR_START_SPECIES;
    }
    ~SpeciesEditorRows() override {
        Species_ResetDisplayTableForTests();
    }

    // Sends the same three button words on every frame. The offset rows move on the held word
    // alone, while the tests for the angle, scale, species and cursor also set the repeated word.
    void Press(std::uint16_t pressed, std::uint16_t repeated, std::uint16_t held, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            SpeciesDisplayEditor_EditorInput(&mEditor, pressed, repeated, held);
        }
    }
    // Species count from 1, so species 1 is at byte 0 and species 253 at byte 3024, the last entry
    // to fit.
    const std::uint8_t* Entry(int block, int species) { return mBlocks[block].data() + 12 * (species - 1); }

    std::vector<std::uint8_t> mBlocks[2] = {std::vector<std::uint8_t>(3040, 0),
                                            std::vector<std::uint8_t>(3040, 0)};
    SpeciesDisplayEditor mEditor{};
};

TEST_F(SpeciesEditorRows, TheSpeciesStopsAtOneAndAtTwoHundredFiftyThree) {
    const struct {
        std::int16_t start;
        std::uint16_t button;
        std::int16_t after;
    } cases[] = {{2, PAD_BUTTON_D_LEFT, 1},
                 {1, PAD_BUTTON_D_LEFT, 1},
                 {252, PAD_BUTTON_D_RIGHT, 253},
                 {253, PAD_BUTTON_D_RIGHT, 253},
                 {100, PAD_BUTTON_D_RIGHT, 101}};
    SpeciesDisplayEditor_OpenEditor(&mEditor, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        mEditor.species = c.start;
        Press(0, c.button, c.button);
        EXPECT_EQ(mEditor.species, c.after);
    }
}

// Choice 0 visits rows 0 to 7 and wraps at both ends. Choice 1 passes over rows 4 and 6, and
// choice 2 passes over row 4 but stops on row 6.
TEST_F(SpeciesEditorRows, TheCursorSkipsTheRowsAChoiceDisables) {
    const struct {
        std::int32_t choice;
        std::int16_t from;
        std::uint16_t button;
        std::int16_t to;
    } cases[] = {
        {0, 3, PAD_BUTTON_D_DOWN, 4}, {0, 7, PAD_BUTTON_D_DOWN, 0}, {0, 0, PAD_BUTTON_D_UP, 7},
        {1, 3, PAD_BUTTON_D_DOWN, 5}, {1, 5, PAD_BUTTON_D_DOWN, 7}, {1, 7, PAD_BUTTON_D_UP, 5},
        {1, 5, PAD_BUTTON_D_UP, 3},   {2, 3, PAD_BUTTON_D_DOWN, 5}, {2, 5, PAD_BUTTON_D_DOWN, 6},
        {2, 5, PAD_BUTTON_D_UP, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice << " row " << c.from);
        SpeciesDisplayEditor_OpenEditor(&mEditor, c.choice);
        // The cursor is set after the editor is opened, so the starting row does not depend on
        // what opening leaves there.
        mEditor.cursor = c.from;
        Press(0, c.button, c.button);
        EXPECT_EQ(mEditor.cursor, c.to);
    }
}

TEST_F(SpeciesEditorRows, ABlockStoresEachChangeAtOnceBigEndianAndRowSevenWritesIt) {
    // Choice 3 edits block 1, which is why the entry is read from there and block 0 must stay all
    // zero.
    SpeciesDisplayEditor_OpenEditor(&mEditor, 3);
    mEditor.species = 1;
    mEditor.cursor = 1;
    Press(0, 0, PAD_BUTTON_D_LEFT, 3); // x -3, one unit a frame while held
    mEditor.cursor = 3;
    Press(0, 0, PAD_BUTTON_D_LEFT); // z -1
    mEditor.cursor = 4;
    Press(0, PAD_BUTTON_D_LEFT, PAD_BUTTON_D_LEFT); // angle -64
    mEditor.cursor = 5;
    Press(0, PAD_BUTTON_D_RIGHT, PAD_BUTTON_D_RIGHT, 2); // scale 2.0
    const std::uint8_t* e = Entry(1, 1);
    const std::vector<std::uint8_t> entry(e, e + 9);
    // The scale is 200 in hundredths and the angle -64 is 0xFFC0. The offset packs x into the top
    // 10 bits, y into the next 12 and z into the low 10: x -3 is 0x3FD << 22 = 0xFF400000 and z -1
    // is 0x3FF, together 0xFF4003FF.
    EXPECT_EQ(entry, (std::vector<std::uint8_t>{0x00, 200, 0xFF, 0xC0, 0xFF, 0x40, 0x03, 0xFF, 0}));
    EXPECT_EQ(mBlocks[0], std::vector<std::uint8_t>(3040, 0));

    mEditor.cursor = 7;
    // A frame on row 7 without A must write nothing, which also shows that the edits above changed
    // just the block in memory. The reference to the writes stays live, so the press of A below
    // shows up in it.
    Press(0, 0, 0);
    const std::vector<RomWrite>& writes = mRecorder.Writes();
    EXPECT_TRUE(writes.empty());
    Press(PAD_BUTTON_A, 0, 0);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].start, RomAssetTable_GetOffset(9));
    // The write covers the 253 entries, 253 * 12 = 3036 bytes, and leaves out the block's last 4.
    EXPECT_EQ(writes[0].end, writes[0].start + 3036);
    EXPECT_TRUE(std::equal(writes[0].bytes.begin(), writes[0].bytes.end(), mBlocks[1].begin()));
}

// The fields are signed: 10 bits for x reach down to -512 and 12 bits for y up to 2047. At one
// unit a frame, 600 and 2100 frames run past those ends, so a value that wrapped instead of
// stopping would show.
TEST_F(SpeciesEditorRows, AnOffsetStopsAtTheEndOfItsField) {
    SpeciesDisplayEditor_OpenEditor(&mEditor, 0);
    mEditor.species = 2;
    mEditor.cursor = 1;
    Press(0, 0, PAD_BUTTON_D_LEFT, 600);
    Vec3f v{};
    SpeciesBlock_GetPosition(mBlocks[0].data(), 2, &v);
    EXPECT_EQ(v.x, -512.0f);
    mEditor.cursor = 2;
    Press(0, 0, PAD_BUTTON_D_RIGHT, 2100);
    SpeciesBlock_GetPosition(mBlocks[0].data(), 2, &v);
    EXPECT_EQ(v.y, 2047.0f);
}

// Choice 1 leaves the table pointer null and its edits go to the global table, where species 5 has
// index 4. Two steps left make y -2, which is 0xFFE in 12 bits, placed above the 10 bits of z.
TEST_F(SpeciesEditorRows, TheResidentTableTakesTheValuesInHostOrder) {
    SpeciesDisplayEditor_OpenEditor(&mEditor, 1);
    EXPECT_EQ(mEditor.table, nullptr);
    mEditor.species = 5;
    mEditor.cursor = 2;
    Press(0, 0, PAD_BUTTON_D_LEFT, 2);
    mEditor.cursor = 5;
    Press(0, PAD_BUTTON_D_RIGHT, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(gSpeciesDisplayTable[4].scale, 100);
    EXPECT_EQ(gSpeciesDisplayTable[4].offset, 0xFFEu << 10);
    EXPECT_EQ(mBlocks[0], std::vector<std::uint8_t>(3040, 0));
}

// 5-5-5-1 pixels.
std::uint16_t Pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    // Red starts at bit 11, green at bit 6 and blue at bit 1, with alpha in bit 0. Nothing is
    // masked, so a colour above 31 would spill into its neighbour.
    return static_cast<std::uint16_t>(r << 11 | g << 6 | b << 1 | a);
}

TEST(SpeciesIcons, EachIconPixelIsTheTruncatedMeanOfItsBlockWithAlphaFromFiveSamples) {
    std::vector<std::uint16_t> portrait(160 * 160, 0);
    // Block (0, 0): red 0..15 (mean 7.5), alpha on 4 samples; block (1, 0): green 31 and 30
    // alternately (mean 30.5), alpha on 5; block (0, 1): blue 31 everywhere, alpha on all.
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t x = i % 4;
        const std::uint32_t y = i / 4;
        portrait[y * 160 + x] = Pixel(i, 0, 0, i < 4 ? 1 : 0);
        portrait[y * 160 + 4 + x] = Pixel(0, 31 - (i & 1), 0, i < 5 ? 1 : 0);
        portrait[(4 + y) * 160 + x] = Pixel(0, 0, 31, 1);
    }
    // The icon starts at 0xFFFF so that a pixel left unwritten cannot pass for the 0 expected from
    // the empty block (2, 0).
    std::vector<std::uint16_t> icon(40 * 40, 0xFFFF);
    SpeciesDisplayEditor_ShrinkPortrait(portrait.data(), icon.data());
    EXPECT_EQ(icon[0], Pixel(7, 0, 0, 0));
    EXPECT_EQ(icon[1], Pixel(0, 30, 0, 1));
    EXPECT_EQ(icon[40], Pixel(0, 0, 31, 1));
    EXPECT_EQ(icon[2], 0);
}

// The grid has 16 columns and 10 rows at a pitch of 40: index 17 is column 1, row 1, and index 159
// is 20 + 15 * 40 = 620, 60 + 9 * 40 = 420. The position starts over at 160, but the cartridge
// offset keeps growing by 3200, the bytes of 40 * 40 pixels of 2 bytes.
TEST(SpeciesIcons, AddressesFollowTheIndexAndTheGridRestartsAfterOneHundredSixty) {
    gSpeciesEditorIconOrigin[0] = 20;
    gSpeciesEditorIconOrigin[1] = 60;
    const struct {
        std::int32_t index;
        std::int32_t x;
        std::int32_t y;
    } cases[] = {{0, 20, 60}, {17, 60, 100}, {159, 620, 420}, {160, 20, 60}, {177, 60, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        std::int32_t x = 0;
        std::int32_t y = 0;
        SpeciesDisplayEditor_IconPosition(c.index, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(SpeciesDisplayEditor_IconRomOffset(c.index) - SpeciesDisplayEditor_IconRomOffset(0),
                  3200u * static_cast<std::uint32_t>(c.index));
    }
    // The origin is global, so it is zeroed again for later tests.
    gSpeciesEditorIconOrigin[0] = 0;
    gSpeciesEditorIconOrigin[1] = 0;
}

} // namespace
} // namespace KorvaneTest
