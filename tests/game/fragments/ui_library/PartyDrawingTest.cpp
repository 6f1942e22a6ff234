// The party panel, entry bars and slider drawn over synthetic image and message groups: the
// panel's slots, header, cursor and empty form, the cells and digits of both bars, the cell windows
// and the slider's knob, read back from the display list and the text stand-in.

#include "UiDrawingFixture.h"

#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The mode the bars, the cell marker and the slider's knob are expected to set; it is kept here so
// that the tests agree on one value.
constexpr std::uint32_t kPartyAlphaImage = 0x0F0A7008u;
const DisplayCommand kEnvRamp{0xFC30B261u, 0x5566FF7Fu};
const DisplayCommand kPartyTexturePrim{0xFC119623u, 0xFF2FFFFFu};
// Text at full opacity; a panel drawn at 0.5 prints with 0x7F in the last byte instead.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class PartyDrawing : public UiDrawingTest {
  protected:
    // Wrapped as vectors so that they can be passed to Join beside the other command lists.
    static std::vector<DisplayCommand> Opening() { return {Marker(kSetupMark)}; }
    static std::vector<DisplayCommand> Closing() { return {Marker(kRestoreMark)}; }
    // The image in its own size from its upper left texel, 1024 being one texel a pixel.
    static std::vector<DisplayCommand> Whole(const ImageRecord* image, std::int32_t x, std::int32_t y) {
        return Rect(x, y, image->width, image->height, 0, 0, 1024, 1024);
    }
    // The part has to occur as one unbroken run of equal commands. An empty part is found in any
    // drawing, so it would prove nothing.
    static bool Contains(const std::vector<DisplayCommand>& all, const std::vector<DisplayCommand>& part) {
        return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
    }
    // Keeps the primitive colour commands in drawing order. As a cell or digit group sets its
    // colour just before it is drawn, the index tells which one a colour belongs to.
    static std::vector<DisplayCommand> Prims(const std::vector<DisplayCommand>& drawn) {
        std::vector<DisplayCommand> out;
        for (const DisplayCommand& c : drawn) {
            if ((c.w0 >> 24) == 0xFA) {
                out.push_back(c);
            }
        }
        return out;
    }
    // A different colour for each state, so that the state chosen for a cell can be read from its
    // colour command.
    static void EntryColours() {
        gUiLibEntryColors[UI_ENTRY_ON] = {10, 200, 10};
        gUiLibEntryColors[UI_ENTRY_OFF] = {50, 50, 50};
        gUiLibEntryColors[UI_ENTRY_DISABLED] = {20, 20, 20};
        gUiLibEntryColors[UI_ENTRY_FIRST_ON] = {200, 10, 10};
    }
    // Reads the table at the moment of the call, so EntryColours has to run before any expectation
    // is built.
    static DisplayCommand Cell(std::int32_t which) {
        const UiColor& c = gUiLibEntryColors[which];
        return Prim(c.r, c.g, c.b, 255);
    }
    const UiLibImages& K() const { return gUiLibImages; }
};

// ---- Entry bars ------------------------------------------------------------------------------------

TEST_F(PartyDrawing, TheNineCellBarColoursItsCellsAndLightsItsChosenDigits) {
    Load();
    EntryColours();
    // 0x25 sets bits 0, 2 and 5 with four cells in use. Bit 0 gives the first cell its own on
    // colour and bit 2 lights cell 2. Bit 5 is past the count, so cell 5 stays in the off colour,
    // yet its digit is drawn light.
    UiLib_DrawEntryBar9(100, 200, 0x25, 4);
    std::vector<DisplayCommand> expected = Join({Opening(),
                                                 Mode(kPartyAlphaImage),
                                                 {kEnvRamp, Env(0, 0, 0, 255), Cell(UI_ENTRY_FIRST_ON)},
                                                 Load(K().barParts[2]),
                                                 Whole(K().barParts[2], 100, 200),
                                                 Load(K().barParts[3])});
    // Cells 1..3 in use by their bits (2 is chosen), 4..9 unused and not disabled.
    const std::int32_t cells[9] = {UI_ENTRY_OFF, UI_ENTRY_ON,  UI_ENTRY_OFF, UI_ENTRY_OFF, UI_ENTRY_OFF,
                                   UI_ENTRY_OFF, UI_ENTRY_OFF, UI_ENTRY_OFF, UI_ENTRY_OFF};
    // The first cell is 60 wide, so cell 1 starts at 160 and the others follow 28 apart. After
    // nine of them the end piece starts at 160 + 252 = 412. The part image is loaded once for all
    // nine.
    for (std::int32_t i = 1; i <= 9; ++i) {
        expected = Join({expected, {Cell(cells[i - 1])}, Whole(K().barParts[3], 160 + 28 * (i - 1), 200)});
    }
    expected = Join({expected,
                     {Cell(UI_ENTRY_OFF)},
                     Load(K().barParts[2]),
                     Whole(K().barParts[2], 412, 200),
                     Load(K().barParts[0]),
                     Whole(K().barParts[0], 103, 205),
                     Load(K().barParts[1]),
                     Whole(K().barParts[1], 415, 205),
                     Load(K().digits)});
    // Digits are drawn with the two colours swapped between light and dark, so both have to change
    // together.
    const std::vector<DisplayCommand> dark = {Env(255, 255, 255, 255), Prim(0, 0, 0, 255)};
    const std::vector<DisplayCommand> light = {Env(0, 0, 0, 255), Prim(255, 255, 255, 255)};
    for (std::int32_t i = 0; i < 9; ++i) {
        const std::int32_t digit = i + 1;
        // The first digit sets its colours whatever was set before; the others only on a change.
        if (i == 0 || digit == 2 || digit == 3 || digit == 5 || digit == 6) {
            expected = Join({expected, digit == 2 || digit == 5 ? light : dark});
        }
        // The digits lie side by side in one image, 8 texels each, so digit d starts at s = 8 * d.
        // A digit sits 10 pixels into its cell, 170 for cell 1.
        expected = Join({expected, Rect(170 + 28 * i, 206, 8, 14, 8 * digit, 0, 1024, 1024)});
    }
    expected = Join({expected, Closing()});
    EXPECT_EQ(Drawn(), expected);

    Mark();
    // Fills the cache with the colours the first digit is about to need, to show that it sets them
    // again regardless.
    UiLib_SetCellColors(0, 0);
    UiLib_DrawEntryBar9(100, 200, 0x400, 11);
    const std::vector<DisplayCommand> prims = Prims(Drawn());
    // Index 0 is the first cell, 1..9 the numbered ones, 10 the end piece and 11 the first digit.
    // Bit 10 of 0x400 turns the end on, which takes a count of at least 11.
    EXPECT_EQ(prims[10], Cell(UI_ENTRY_ON)) << "the end in the on colour from 11 cells on";
    EXPECT_EQ(prims[11], Prim(0, 0, 0, 255)) << "the first digit's colours although the cache had them";
}

TEST_F(PartyDrawing, TheFifteenCellBarLightsCellTenAndDisablesTheRestWithOneBit) {
    Load();
    EntryColours();
    // 0x402 sets bits 1 and 10. With a count of 12, cells 0..11 are in use and 12..15 are
    // disabled.
    UiLib_DrawEntryBar15(20, 300, 0x402, 12);
    const std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.begin(), drawn.begin() + 4),
              Join({Mode(kPartyAlphaImage), {kEnvRamp, Env(0, 0, 0, 255)}}))
        << "inside the caller's set-up";
    std::vector<DisplayCommand> cells;
    // Sixteen cells, the first one included, each with its own colour command ahead of the digits'
    // colours.
    for (std::int32_t i = 0; i <= 15; ++i) {
        cells.push_back(Cell(i == 1 || i == 10 ? UI_ENTRY_ON : i < 12 ? UI_ENTRY_OFF : UI_ENTRY_DISABLED));
    }
    const std::vector<DisplayCommand> prims = Prims(drawn);
    EXPECT_EQ(std::vector<DisplayCommand>(prims.begin(), prims.begin() + 16), cells);
    // Here the first cell is as wide as the others, so cell i starts at 20 + 28 * i.
    EXPECT_TRUE(Contains(drawn, Rect(20 + 28 * 15, 300, 28, 24, 0, 0, 1024, 1024)));
    EXPECT_TRUE(Contains(drawn, Whole(K().barParts[0], 6, 305)));
    EXPECT_TRUE(Contains(drawn, Whole(K().barParts[1], 426, 305)));
    // A single digit starts 10 pixels into its cell; from cell 10 on the two digits start at 5 and
    // 14.
    EXPECT_TRUE(Contains(drawn, Rect(20 + 10 + 28 * 9, 306, 8, 14, 8 * 9, 0, 1024, 1024))) << "digit 9";
    EXPECT_TRUE(Contains(drawn, Join({{Env(0, 0, 0, 255), Prim(255, 255, 255, 255)},
                                      Rect(20 + 5 + 280, 306, 8, 14, 8, 0, 1024, 1024),
                                      Rect(20 + 14 + 280, 306, 8, 14, 0, 0, 1024, 1024)})))
        << "cell 10: a light 1 and 0";
    EXPECT_TRUE(Contains(drawn, Join({{Env(255, 255, 255, 255), Prim(0, 0, 0, 255)},
                                      Rect(20 + 5 + 28 * 11, 306, 8, 14, 8, 0, 1024, 1024)})));
    EXPECT_TRUE(Contains(drawn, Rect(20 + 14 + 28 * 15, 306, 8, 14, 8 * 5, 0, 1024, 1024))) << "cell 15";
    EXPECT_EQ(drawn.back(), Marker(kRestoreMark));
    // The drawing closes the set-up but does not open it: the caller must have done so before.
    EXPECT_EQ(Calls(drawn), std::vector<std::uint64_t>{kRestoreMark});

    // The colours as packed words are a table of their own beside gUiLibEntryColors, with an alpha
    // that the colour triples lack.
    gUiLibEntryColorWords[UI_ENTRY_DISABLED] = 0x14141480u;
    gUiLibEntryColorWords[UI_ENTRY_FIRST_ON] = 0xC80A0A80u;
    EXPECT_EQ(UiLib_GetEntryCellColorWord(12, 0x402, 12), 0x14141480u);
    // A count of 0 does not disable cell 0, because its bit is tested before the count.
    EXPECT_EQ(UiLib_GetEntryCellColor(0, 0x001, 0), &gUiLibEntryColors[UI_ENTRY_FIRST_ON])
        << "cell 0 before the rest";
    Mark();
    UiLib_EmitCellColorWord(0, 0x001, 5);
    EXPECT_EQ(Drawn(), std::vector<DisplayCommand>{(DisplayCommand{0xFA000000u, 0xC80A0A80u})});
}

TEST_F(PartyDrawing, CellWindowsFollowTheNarrowPositionsUpToTen) {
    Load();
    // With the first argument 1, positions are 28 a cell. With 0, the first cell and the one from
    // 10 on are 60 wide and those between 28: 11.5 gives 60 + 9 * 28 + 1.5 * 60 = 402.
    EXPECT_FLOAT_EQ(UiLib_GetEntryCellX(1, 2.5f), 70.0f);
    EXPECT_FLOAT_EQ(UiLib_GetEntryCellX(0, 0.5f), 30.0f);
    EXPECT_FLOAT_EQ(UiLib_GetEntryCellX(0, 11.5f), 402.0f);
    // The window starts 7 left of the cell and 8 above it and is 17 wider, so 60 gives 77 and 28
    // gives 45. In the narrow layout a position past 10 is held at 10: 100 + 312 - 7 = 405 for
    // both 10.0 and 10.5. In the other layout 10.5 goes on to 100 + 294 - 7 = 387.
    const struct {
        std::int32_t wide;
        float p;
        UiRect rect;
    } cases[] = {
        {0, 10.5f, {405, 92, 77, 43}}, {0, 10.0f, {405, 92, 77, 43}}, {0, 1.25f, {160, 92, 45, 43}},
        {0, 0.0f, {93, 92, 77, 43}},   {1, 10.5f, {387, 92, 45, 43}}, {1, 0.0f, {93, 92, 45, 43}},
    };
    for (const auto& c : cases) {
        UiRect r{};
        UiLib_GetEntryCellRect(&r, 100, 100, c.wide, c.p);
        EXPECT_EQ(r.x, c.rect.x) << c.p;
        EXPECT_EQ(r.y, c.rect.y);
        EXPECT_EQ(r.width, c.rect.width) << c.p;
        EXPECT_EQ(r.height, 43);
    }
    UiLib_DrawEntryCellFrame(100, 100, 0, 10.5f);
    // Eight pieces of three commands each.
    EXPECT_EQ(Rects(Drawn()).size(), 8u * 3);
    EXPECT_TRUE(Contains(Drawn(), Rect(405, 92, 16, 16, 0, 0, 1024, 1024)));
    Mark();
    UiLib_DrawEntryCellMarker(100, 100, 0, 10.5f);
    // Centred on the window's lower edge: 405 + (77 - 8) / 2 = 439, rounded down, and 92 + 43 - 6
    // = 129.
    EXPECT_EQ(Drawn(), Join({Opening(), Mode(kPartyAlphaImage), Load(K().cellMarker),
                             Rect(439, 129, 8, 6, 0, 0, 1024, 1024), Closing()}));
}

TEST_F(PartyDrawing, TheSliderKnobSitsItsFractionDownTheBox) {
    Load();
    // The knob is two halves of 10 pixels and keeps 3 pixels off both ends, which leaves 126 - 26
    // = 100 pixels of travel. At 0.5 its top is at 50 + 3 + 50 = 103.
    UiLib_DrawSlider(100, 50, 22, 126, 0.5f);
    const std::vector<DisplayCommand> drawn = Drawn();
    const std::vector<DisplayCommand> knob =
        Join({{DisplayCommand{0xE7000000u, 0}, Scissor(100, 50, 122, 176)},
              Opening(),
              Mode(kPartyAlphaImage),
              {kPartyTexturePrim, Prim(255, 255, 0, 255)},
              Load(K().sliderTop),
              Rect(103, 103, 16, 10, 0, 0, 1024, 1024),
              Load(K().sliderBottom),
              Rect(103, 113, 16, 10, 0, 0, 1024, 1024),
              Closing(),
              {DisplayCommand{0xE7000000u, 0}, Scissor(0, 0, 640, 480)}});
    // The border box in front is of no fixed length here, so the knob is compared from the end of
    // the list. This check keeps the subtraction from running past its beginning.
    ASSERT_GE(drawn.size(), knob.size());
    EXPECT_EQ(
        std::vector<DisplayCommand>(drawn.end() - static_cast<std::ptrdiff_t>(knob.size()), drawn.end()),
        knob);
    EXPECT_TRUE(Contains(drawn, Load(K().border))) << "the border box first";
    Mark();
    UiLib_DrawSlider(100, 50, 22, 126, 1.0f);
    // This is the lower half: the top one is at 153, so the knob ends at 173, 3 pixels above the
    // bottom edge.
    EXPECT_TRUE(Contains(Drawn(), Rect(103, 163, 16, 10, 0, 0, 1024, 1024))) << "k = 100 + 50 + 13";
}

// ---- The party panel -------------------------------------------------------------------------------

class PanelDrawing : public PartyDrawing {
  protected:
    PanelDrawing() {
        // The formats are global texts that the drawing checks before use: a label and a number
        // for level and value, two strings for the name.
        std::strcpy(gUiLibLevelFormat, "%s%d");
        std::strcpy(gUiLibNameFormat, "%s%s");
        std::strcpy(gUiLibValueFormat, "%s%d");
        std::strcpy(gUiLibNoItemText, "----");
        // Distinct values again, so that a colour found in the list can be traced to its table
        // entry.
        gUiLibTitleColor = {1, 2, 3};
        gUiLibFrameColors[0] = {240, 240, 240};
        gUiLibFrameColors[1] = {10, 10, 60};
        gUiLibHeaderColors[1] = {100, 0, 0};
        gUiLibHeaderColors[4] = {0, 0, 100};
        gUiLibTabColor = {0, 100, 0};
        std::memset(mPanel.get(), 0, sizeof *mPanel);
        // One member with an item and one without; the other four slots stay empty with species 0.
        Occupy(0, 80, "ALPHA", 50);
        Occupy(1, 0, "BETA", 7);
        std::memset(mPlaceholder, 0x33, sizeof mPlaceholder);
    }
    void Occupy(std::int32_t n, std::uint8_t item, const char* name, std::uint8_t level) {
        // A species other than 0 is what makes the slot count as occupied. The shorter names used
        // here are padded with zeros by strncpy.
        MonRecord& m = mPanel->slots[n].monster;
        m.species = 1;
        m.heldItem = item;
        m.level = level;
        std::strncpy(reinterpret_cast<char*>(m.nickname), name, sizeof m.nickname);
    }

    std::unique_ptr<UiPartyPanel> mPanel = std::make_unique<UiPartyPanel>();
    std::uint16_t mPlaceholder[UI_PORTRAIT_PIXELS];
};

TEST_F(PanelDrawing, SlotsShowPortraitsMarksFlashesAndTexts) {
    Load(UiLib_LoadImageSetWithModels);
    // Slot 1 has a member and slot 4 is empty, so flashes are tested over both kinds of slot.
    mPanel->flash[1] = 128;
    mPanel->flash[4] = 255;
    UiLib_DrawPartyPanelSlots(40, 60, mPanel->slots, mPanel->flash, nullptr, nullptr, 1.0f, nullptr,
                              mPlaceholder, 0);
    const std::vector<DisplayCommand> drawn = Drawn();
    // The bar is 18 high and sits directly above the panel, 60 - 18 = 42.
    EXPECT_TRUE(Contains(drawn, Join({{Env(1, 2, 3, 255)}, Fill(40, 42, 473, 18)}))) << "the title bar";
    EXPECT_TRUE(Contains(drawn, {Env(240, 240, 240, 255), Prim(10, 10, 60, 255)})) << "the standard frame";
    std::vector<const void*> textures = Textures(drawn);
    // The first two textures belong to the frame, then come six portraits in slot order, one item
    // mark and two flashes, eleven together. An empty slot shows the placeholder instead of its
    // own portrait.
    const std::vector<const void*> portraits(textures.begin() + 2, textures.begin() + 8);
    EXPECT_EQ(portraits, (std::vector<const void*>{mPanel->slots[0].portrait, mPanel->slots[1].portrait,
                                                   mPlaceholder, mPlaceholder, mPlaceholder, mPlaceholder}));
    // Three slots to a row, 154 pixels apart, with rows 65 apart. Slot 4 is the middle of the
    // second row: 52 + 154 = 206 and 69 + 65 = 134. The corners are in quarter pixels.
    EXPECT_TRUE(Contains(drawn, Rect4(4 * 52, 4 * 69, 4 * 92, 4 * 109, 0, 0, 1024, 1024)))
        << "slot 0's portrait";
    EXPECT_TRUE(Contains(drawn, Rect4(4 * 206, 4 * 134, 4 * 246, 4 * 174, 0, 0, 1024, 1024))) << "slot 4's";
    EXPECT_TRUE(Contains(drawn, Join({{Prim(255, 170, 0, 255)}, Rect(52, 110, 16, 16, 0, 0, 1024, 1024)})))
        << "an item mark 41 below the portrait";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), Prim(255, 170, 0, 255)), 1)
        << "only the slot with an item";
    EXPECT_EQ(textures[8], Image_GetPixels(K().itemMark));
    EXPECT_EQ(textures[9], Image_GetPixels(Image_Get(159, 4))) << "flash 128 of 255";
    EXPECT_EQ(textures[10], Image_GetPixels(Image_Get(159, 7)));
    EXPECT_EQ(textures.size(), 11u);
    EXPECT_TRUE(Contains(drawn, Rect(222 - 16, 85 - 16, 32, 32, 0, 0, 1024, 1024))) << "slot 1's busy icon";
    // For each member the level, the item and then the name; the empty slots print nothing. The
    // second member has no item and gets the text for that.
    EXPECT_EQ(TakePrinted(), (std::vector<PrintedText>{
                                 {93, 91, 0, 4, 0, kWhite, 40, "Lv50"},
                                 {72, 110, 0, 4, 0, kWhite, 40, "Band"},
                                 {93, 71, 0, 4, 0, kWhite, 40, "ALPHAM"},
                                 {247, 91, 0, 4, 0, kWhite, 40, "Lv7"},
                                 {226, 110, 0, 4, 0, kWhite, 40, "----"},
                                 {247, 71, 0, 4, 0, kWhite, 40, "BETAM"},
                             }));
    EXPECT_EQ(Calls(drawn).back(), kRestoreMark);

    Mark();
    // The level's format now asks for a string where a number is passed, and the name's has no
    // terminating zero. Both texts have to be dropped rather than formatted, which leaves the two
    // item texts.
    std::strcpy(gUiLibLevelFormat, "%s%s");
    std::memset(gUiLibNameFormat, 'x', sizeof gUiLibNameFormat);
    const UiRect clip{30, 30, 500, 200};
    UiLib_DrawPartyPanelSlots(40, 60, mPanel->slots, mPanel->flash, nullptr, nullptr, 0.5f, &clip, nullptr,
                              0);
    const std::vector<PrintedText> printed = TakePrinted();
    ASSERT_EQ(printed.size(), 2u) << "a format asking for other arguments, one without its end: not used";
    EXPECT_EQ(printed[0].text, "Band");
    // Half opacity is cut down, not rounded: 255 * 0.5 = 127.5 gives 0x7F.
    EXPECT_EQ(printed[0].rgba, 0xFFFFFF7Fu);
    const std::vector<DisplayCommand> clipped = Drawn();
    // The clip is given as position and size, the scissor as corners: 30 + 500 = 530 and 30 + 200
    // = 230.
    EXPECT_EQ(clipped[1], Scissor(30, 30, 530, 230));
    EXPECT_EQ(clipped.back(), Scissor(0, 0, 640, 480));
    // Two for the frame, two portraits and one item mark. The flash values are still set, but
    // without a placeholder picture neither flashes nor empty portraits are drawn.
    EXPECT_EQ(Textures(clipped).size(), 2u + 2 + 1) << "no placeholder: no flashes";
}

TEST_F(PanelDrawing, TheHeaderShowsATabOrABadgeAndTheCountOfAPartialTeam) {
    Load(UiLib_LoadImageSetWithModels);
    // A badge number of -1 selects the tab. The header then uses the colour that is passed, 1, and
    // the team's name, number and count of three are shown.
    UiLib_DrawPartyPanelHeader(40, 60, -1, 2, 1, "ACES", 1.0f, 42, 3, nullptr);
    std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_TRUE(Contains(drawn, {
                                    kPartyTexturePrim,
                                    Prim(100, 0, 0, 255),
                                }));
    EXPECT_TRUE(Contains(drawn, Rect(34 + 466 - 16, 51, 16, 16, 0, 16, 1024, 1024))) << "the wide bracket";
    EXPECT_TRUE(Contains(
        drawn, Join({{kPartyTexturePrim, Prim(0, 100, 0, 255)}, Load(K().tabs[2]), Whole(K().tabs[2], 39, 42)})));
    EXPECT_TRUE(Contains(drawn, Join({{kPartyTexturePrim, Prim(255, 110, 60, 255)},
                                      Load(Image_Get(48, 0)),
                                      Whole(Image_Get(48, 0), 342, 43)})));
    EXPECT_EQ(TakePrinted(), (std::vector<PrintedText>{{92, 43, 0, 8, 1, kWhite, 40, "ACES"},
                                                       {199, 47, 0, 4, 0, kWhite, 40, "No.42"},
                                                       {362, 45, 0, 4, 0, kWhite, 40, "3of6"}}));

    Mark();
    // With a badge the header takes colour 4 although 1 is passed. A full team of six has no
    // count, and an empty name drops the number as well, even though 42 is given.
    UiLib_DrawPartyPanelHeader(40, 60, 0, 2, 1, "", 1.0f, 42, 6, nullptr);
    drawn = Drawn();
    EXPECT_TRUE(Contains(drawn, {kPartyTexturePrim, Prim(0, 0, 100, 255)})) << "header colour 4 with a badge";
    EXPECT_TRUE(Contains(drawn, Rect(34 + 289 - 16, 51, 16, 16, 0, 16, 1024, 1024))) << "the narrow bracket";
    EXPECT_TRUE(Contains(drawn, Whole(Image_Get(283, 0), 57, 41))) << "the badge";
    // This colour belongs to the plate behind the count, so its absence shows that the plate goes
    // with the text.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), Prim(255, 110, 60, 255)), 0);
    EXPECT_EQ(TakePrinted(), (std::vector<PrintedText>{{34, 43, 0, 8, 252, kWhite, 40, "1"}}))
        << "no name, no value";
}

TEST_F(PanelDrawing, ThePanelDrawsItsFrameColourOnlyWithATabAndItsCursorWhenAsked) {
    Load(UiLib_LoadImageSetWithModels);
    // The panel keeps a pointer to this colour, so it has to outlive the drawing calls below.
    const UiColor own{9, 8, 7};
    mPanel->frameColor = &own;
    std::strcpy(mPanel->teamName, "ACES");
    mPanel->teamValue = 5;
    UiLib_DrawPartyPanel(mPanel.get(), 40, 60, -1, 0, 0, 1.0f, nullptr, nullptr, 1, 1, 1, 0, nullptr);
    std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_TRUE(Contains(drawn, {Env(9, 8, 7, 255), Prim(10, 10, 60, 255)}));
    // The count is printed after the slots' texts and is therefore the last one.
    const std::vector<PrintedText> printed = TakePrinted();
    EXPECT_EQ(printed.back().text, "2of6") << "two leading members counted";
    EXPECT_TRUE(Contains(drawn, Load(Image_Get(27, 0)))) << "the highlight";

    Mark();
    UiLib_DrawPartyPanel(mPanel.get(), 40, 60, 0, 0, 0, 1.0f, nullptr, nullptr, 0, 0, 1, 0, nullptr);
    drawn = Drawn();
    // The panel still points at its own colour, but with a badge the standard frame colour is
    // used.
    EXPECT_FALSE(Contains(drawn, {Env(9, 8, 7, 255), Prim(10, 10, 60, 255)}));
    EXPECT_TRUE(Contains(drawn, {Env(240, 240, 240, 255), Prim(10, 10, 60, 255)}));
    EXPECT_FALSE(Contains(drawn, Load(Image_Get(27, 0)))) << "no cursor";
    for (const PrintedText& p : TakePrinted()) {
        EXPECT_NE(p.text, "2of6") << "no count";
    }

    // A name of all 15 bytes ends there, not in the slots behind it.
    std::memset(mPanel->teamName, 'Z', sizeof mPanel->teamName);
    UiLib_DrawPartyPanel(mPanel.get(), 40, 60, 0, 0, 0, 1.0f, nullptr, nullptr, 0, 0, 1, 0, nullptr);
    bool named = false;
    for (const PrintedText& p : TakePrinted()) {
        // The comparison is with the exact length: one byte read too many would make the text
        // longer and the name would not be found.
        named = named || p.text == std::string(UI_PARTY_NAME_BYTES, 'Z');
    }
    EXPECT_TRUE(named);
}

TEST_F(PanelDrawing, TheEmptyPanelIsItsBoxAndDividersInsideTheClip) {
    Load();
    gUiLibEmptyPanelColors[0] = {90, 90, 90};
    gUiLibEmptyPanelColors[1] = {30, 30, 30};
    const UiRect clip{20, 40, 600, 200};
    UiLib_DrawEmptyPartyPanel(40, 60, &clip);
    const std::vector<DisplayCommand> drawn = Drawn();
    // The clip's corners, 20 + 600 = 620 and 40 + 200 = 240; the whole screen is set again at the
    // end.
    EXPECT_EQ(drawn[1], Scissor(20, 40, 620, 240));
    // Entry 0 goes to the environment colour and entry 1 to the primitive colour, the same order
    // as in the occupied panel's frame.
    EXPECT_TRUE(Contains(drawn, {Env(90, 90, 90, 255), Prim(30, 30, 30, 255)}));
    EXPECT_TRUE(Contains(drawn, Fill(40 + 13, 60 + 70, 444, 1))) << "the dividers";
    EXPECT_EQ(drawn.back(), Scissor(0, 0, 640, 480));
}

} // namespace
} // namespace KorvaneTest
