// The SRAM editor's key repeat, grid moves and byte popup, and its read and write of the whole
// cartridge RAM over the game's Cartlink code with synthetic cartridges.

#include "../../cartlink/CartlinkFixture.h"
#include "../../cartlink/HandheldSaves.h"

#include "game/core/Pads.h"
#include "game/fragments/sram_editor/SramEditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The editor's functions work on the global gSramEditor, so it is reset on both sides of each
// test. The destructor's reset also drops the pointer into mBuffer before that member is freed.
class SramEditor : public CartlinkGameTest {
  protected:
    SramEditor() { gSramEditor = SramEditorState{}; }
    ~SramEditor() override { gSramEditor = SramEditorState{}; }

    // A cartridge of the generation in port 1, scanned, and the editor's buffer read from it.
    void PlugAndRead(HandheldGeneration generation) {
        HandheldSave save(generation);
        save.Seal();
        Plug(0, save);
        ASSERT_NE(Scan() & 1u, 0u);
        Open();
        ASSERT_EQ(SramEditor_ReadCartridge(), 1);
    }
    // Sets only the buffer and the menu item from which A enters the grid. The size and the page
    // limit are left alone, so a test that needs them has to read a cartridge after this.
    void Open() {
        gSramEditor.buffer = mBuffer.data();
        gSramEditor.menuItem = 1;
    }
    // Sums the writes logged for port index 0 at 0xA000 and above; writes to lower addresses do
    // not count as RAM. The log keeps growing, so a test clears it just before the write it wants
    // to measure.
    static std::uint32_t WrittenBytes() {
        std::uint32_t bytes = 0;
        for (const AccessoryFaults::Transfer& t : Faults().transfers[0]) {
            bytes += t.write && t.address >= 0xA000 ? t.size : 0;
        }
        return bytes;
    }

    // Sized for the larger of the two RAM sizes, so a read fits whichever one the editor settles
    // on.
    std::vector<std::uint8_t> mBuffer = std::vector<std::uint8_t>(SRAM_EDITOR_BIG_SIZE, 0);
};

// Runs without the fixture, so it has to reset the shared state itself at both ends.
TEST(SramEditorKeys, AHeldButtonRepeatsAfterElevenThenFourThreeTwoFramesThenEveryFrame) {
    gSramEditor = SramEditorState{};
    PadState pad{};
    std::vector<int> given;
    // The button counts as newly pressed in frame 0 alone and stays held, so what is returned from
    // frame 1 on can come only from the repeat.
    for (int frame = 0; frame < 24; ++frame) {
        pad.held = PAD_BUTTON_D_RIGHT;
        pad.pressed = frame == 0 ? PAD_BUTTON_D_RIGHT : 0;
        if (SramEditor_ReadButton(&pad) == PAD_BUTTON_D_RIGHT) {
            given.push_back(frame);
        }
    }
    // The gaps between these frames are 11, 4, 3 and 2, then 1 for good.
    EXPECT_EQ(given, (std::vector<int>{0, 11, 15, 18, 20, 21, 22, 23}));

    // Of several new presses the first of the order counts: the d-pad before A, A before C.
    pad.pressed = pad.held = PAD_BUTTON_A | PAD_BUTTON_D_RIGHT;
    EXPECT_EQ(SramEditor_ReadButton(&pad), PAD_BUTTON_D_RIGHT);
    pad.pressed = pad.held = PAD_BUTTON_C_RIGHT | PAD_BUTTON_A;
    EXPECT_EQ(SramEditor_ReadButton(&pad), PAD_BUTTON_A);
    pad = PadState{};
    EXPECT_EQ(SramEditor_ReadButton(&pad), 0);
    gSramEditor = SramEditorState{};
}

TEST_F(SramEditor, TheGridStaysWithinTheCartridgeRam) {
    PlugAndRead(HandheldGeneration::Second);
    ASSERT_EQ(gSramEditor.size, SRAM_EDITOR_SIZE);
    ASSERT_EQ(gSramEditor.pageLimit, 0x7F80);
    const struct {
        std::int32_t page;
        std::int32_t line;
        std::uint16_t button;
        std::int32_t wantPage;
        std::int32_t wantLine;
    } cases[] = {
        {0x7800, 3, PAD_BUTTON_C_RIGHT, 0x7F80, 3},  {0x7F00, 3, PAD_BUTTON_C_DOWN, 0x7F80, 3},
        {0x0800, 3, PAD_BUTTON_C_LEFT, 0, 3},        {0x0700, 3, PAD_BUTTON_C_LEFT, 0, 3},
        {0x0080, 3, PAD_BUTTON_C_UP, 0, 3},          {0x0100, 3, PAD_BUTTON_C_UP, 0x0080, 3},
        {0x7F80, 15, PAD_BUTTON_D_DOWN, 0x7F80, 15}, {0x7F78, 15, PAD_BUTTON_D_DOWN, 0x7F80, 15},
        {0x0100, 14, PAD_BUTTON_D_DOWN, 0x0100, 15}, {0x0008, 0, PAD_BUTTON_D_UP, 0, 0},
        {0x0010, 0, PAD_BUTTON_D_UP, 0x0008, 0},     {0x0010, 5, PAD_BUTTON_D_UP, 0x0010, 4},
    };
    gSramEditor.mode = SRAM_EDITOR_GRID;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.page << " line " << std::dec << c.line << " button " << c.button);
        gSramEditor.page = c.page;
        gSramEditor.line = c.line;
        // The last column gives the highest cursor a line can have: 0x7F80 + 8 * 15 + 7 = 0x7FFF,
        // the last byte.
        gSramEditor.column = 7;
        SramEditor_GridInput(c.button);
        EXPECT_EQ(gSramEditor.page, c.wantPage);
        EXPECT_EQ(gSramEditor.line, c.wantLine);
        EXPECT_EQ(gSramEditor.cursor, c.wantPage + 8 * c.wantLine + 7);
        EXPECT_LT(gSramEditor.cursor, static_cast<std::int32_t>(gSramEditor.size));
    }
    // The columns wrap both ways.
    gSramEditor.column = 7;
    SramEditor_GridInput(PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(gSramEditor.column, 0);
    SramEditor_GridInput(PAD_BUTTON_D_LEFT);
    EXPECT_EQ(gSramEditor.column, 7);
}

// The third edition's 32 KiB of RAM are seen twice in 64 KiB, through the host's mirrored banks and
// through the region view's presented save: written back whole, the upper copy taken at entry would
// undo the edits below it and put back the stamp of entry.
TEST_F(SramEditor, TheThirdEditionIsEditedAsTheRamItPresents) {
    const struct {
        const char* what;
        // A std::string because the second title has four NULs before its final J; the explicit
        // length of 15 keeps them, where a plain C string would end after ten characters.
        std::string title;
        std::uint8_t destination;
        std::uint8_t ramSizeCode;
        bool regionView;
    } cases[] = {
        {"western, 32 KiB", "ZT_QUARZEL", 1, 3, false},
        {"Japanese, presented", std::string("ZT_QUARTZL\0\0\0\0J", 15), 0, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPorts();
        if (c.regionView) {
            // Kept in mEnv because a local object would end with this block, before the cartridge
            // is plugged and scanned. The case that needs it comes last, so the other one runs
            // without it.
            mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_REGION_COMPAT", "1"));
        }
        HandheldSave save(HandheldGeneration::Quartzel);
        save.Seal();
        std::vector<std::uint8_t> ram = save.Bytes();
        ram.resize(c.ramSizeCode == 5 ? 0x10000 : 0x8000, 0x5A);
        Plug(0, c.title, ram, "01", c.destination, c.ramSizeCode);
        ASSERT_NE(Scan() & 1u, 0u);
        ASSERT_EQ(Cartlink_GetGameId(0), SRAM_EDITOR_BIG_GAME_ID);
        Open();
        ASSERT_EQ(SramEditor_ReadCartridge(), 1);
        // The game id is the one of the big size, yet the smaller size is expected: the id alone
        // must not decide how much is read and written.
        EXPECT_EQ(gSramEditor.size, SRAM_EDITOR_SIZE);
        EXPECT_EQ(gSramEditor.pageLimit, 0x7F80);

        // The complement differs from the old value in every bit, so reading the old byte back
        // cannot pass.
        const std::uint8_t edited = static_cast<std::uint8_t>(~mBuffer[0x2100]);
        mBuffer[0x2100] = edited;
        Faults().transfers[0].clear();
        EXPECT_EQ(SramEditor_WriteCartridge(), 1);
        // A range and not an exact count, since the power-on before the write puts its stamp on
        // the cartridge too.
        EXPECT_GE(WrittenBytes(), SRAM_EDITOR_SIZE);
        EXPECT_LT(WrittenBytes(), SRAM_EDITOR_BIG_SIZE) << "never more than was read";
        // A fresh zeroed buffer makes sure that the byte compared comes from the cartridge and not
        // from the edited copy. Open points the editor back at mBuffer in the next case.
        std::vector<std::uint8_t> again(SRAM_EDITOR_BIG_SIZE, 0);
        gSramEditor.buffer = again.data();
        ASSERT_EQ(SramEditor_ReadCartridge(), 1);
        EXPECT_EQ(again[0x2100], edited);
        // The stamp of the write's power-on stays, so the game still knows its cartridge.
        EXPECT_EQ(Cartlink_PowerOn(0), 1);
        Cartlink_PowerOff(0);
        EXPECT_TRUE(Fatals().empty());
    }
}

TEST_F(SramEditor, AnEditedByteReachesTheCartridgeWithTheWholeRamOnWrite) {
    PlugAndRead(HandheldGeneration::Second);
    const std::uint8_t before = PeekRam(0, 0x123B, 1)[0];
    gSramEditor.mode = SRAM_EDITOR_GRID;
    // The cursor becomes 0x1228 + 8 * 2 + 3 = 0x123B, the address peeked above.
    gSramEditor.page = 0x1228;
    gSramEditor.line = 2;
    gSramEditor.column = 3;
    SramEditor_GridInput(PAD_BUTTON_A);
    ASSERT_EQ(gSramEditor.mode, SRAM_EDITOR_BYTE);
    EXPECT_EQ(gSramEditor.popup.x, 180 + 34 * 3);
    EXPECT_EQ(gSramEditor.popup.y, 105 + 22 * 2);
    // digits[0] is the low half of the byte and digits[1] the high half: 0x3C would be 12 and 3.
    EXPECT_EQ(gSramEditor.popup.digits[1] << 4 | gSramEditor.popup.digits[0], before);

    // The low digit down through 0 to F, the high digit up through F to 0; B would drop it, A keeps it.
    PadState pad{};
    // Fixed digits in place of those of the save, so that both wraps happen: the low one goes 0 to
    // 15, left selects the high one, and that goes 15 to 0 to 1, giving 0x1F.
    gSramEditor.popup.digits[0] = 0;
    gSramEditor.popup.digits[1] = 15;
    SramEditor_ByteInput(PAD_BUTTON_D_DOWN, &pad);
    SramEditor_ByteInput(PAD_BUTTON_D_LEFT, &pad);
    SramEditor_ByteInput(PAD_BUTTON_D_UP, &pad);
    SramEditor_ByteInput(PAD_BUTTON_D_UP, &pad);
    // A arrives through the pad's new presses while the button argument stays 0, so the popup must
    // take its confirmation from the pad.
    pad.pressed = PAD_BUTTON_A;
    SramEditor_ByteInput(0, &pad);
    EXPECT_EQ(gSramEditor.mode, SRAM_EDITOR_GRID);
    EXPECT_EQ(mBuffer[0x123B], 0x1F);

    gSramEditor.mode = SRAM_EDITOR_MENU;
    // Item 2 is the one whose A writes; up to that press the edit exists only in the buffer.
    SramEditor_MenuInput(PAD_BUTTON_D_RIGHT);
    ASSERT_EQ(gSramEditor.menuItem, 2);
    Faults().transfers[0].clear();
    SramEditor_MenuInput(PAD_BUTTON_A);
    EXPECT_EQ(gSramEditor.mode, SRAM_EDITOR_MENU);
    EXPECT_EQ(PeekRam(0, 0x123B, 1)[0], 0x1F);
    EXPECT_GE(WrittenBytes(), SRAM_EDITOR_SIZE);
    // The stamp the write's power-on gave the cartridge stays, so the game still knows it.
    EXPECT_EQ(Cartlink_PowerOn(0), 1);
    Cartlink_PowerOff(0);
    EXPECT_TRUE(Fatals().empty());
}

TEST_F(SramEditor, AFailedReadIsNeverWrittenBack) {
    HandheldSave save(HandheldGeneration::Second);
    save.Seal();
    Plug(0, save);
    ASSERT_NE(Scan() & 1u, 0u);
    const std::vector<std::uint8_t> kept = SaveFile(0);
    // The port fails during the read alone and works again before the write is tried. Only the
    // editor's own memory of the failed read can then hold the write back.
    Faults().out[0] = true;
    Open();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SramEditor_ReadCartridge(), 0);
    Faults().out[0] = false;
    Faults().transfers[0].clear();
    gSramEditor.menuItem = 2;
    SramEditor_MenuInput(PAD_BUTTON_A);
    const std::string err = testing::internal::GetCapturedStderr();
    // Searched for and not compared whole, as the failed read may print lines of its own.
    EXPECT_NE(err.find("[sram editor] the cartridge RAM was not read; not writing\n"), std::string::npos);
    EXPECT_EQ(WrittenBytes(), 0u);
    EXPECT_EQ(SaveFile(0), kept);
}

// No cartridge is plugged in: the menu moves on its state alone. Right goes round 1, 2, 0, 1, up
// changes nothing, and B only selects item 0, where another A is needed to leave.
TEST_F(SramEditor, TheMenuMovesByItsNeighboursAndBLeadsToExit) {
    Open();
    const struct {
        std::int32_t from;
        std::uint16_t button;
        std::int32_t to;
    } cases[] = {
        {1, PAD_BUTTON_D_RIGHT, 2}, {2, PAD_BUTTON_D_RIGHT, 0}, {0, PAD_BUTTON_D_RIGHT, 1},
        {1, PAD_BUTTON_D_LEFT, 0},  {1, PAD_BUTTON_D_UP, 1},    {2, PAD_BUTTON_B, 0},
    };
    for (const auto& c : cases) {
        gSramEditor.menuItem = c.from;
        SramEditor_MenuInput(c.button);
        EXPECT_EQ(gSramEditor.menuItem, c.to) << c.from << " " << c.button;
    }
    gSramEditor.menuItem = 1;
    SramEditor_MenuInput(PAD_BUTTON_A);
    EXPECT_EQ(gSramEditor.mode, SRAM_EDITOR_GRID);
    SramEditor_GridInput(PAD_BUTTON_B);
    EXPECT_EQ(gSramEditor.mode, SRAM_EDITOR_MENU);
    gSramEditor.menuItem = 0;
    SramEditor_MenuInput(PAD_BUTTON_A);
    EXPECT_EQ(gSramEditor.leaving, 1);
}

} // namespace
} // namespace KorvaneTest
