// The library's windows, frames, panels, icons, cursors, cells and text blocks over synthetic image
// and message groups: the image set each loader keeps, and each family's display list as drawn,
// with its sizes at and around its minimum.

#include "UiDrawingFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// The mode that icons, tabs and item marks are expected to use at full alpha; below it they change
// to kTranslucent.
constexpr std::uint32_t kAlphaImage = 0x0F0A7008u;
constexpr std::uint32_t kOpaque = 0x0F0A4000u;
constexpr std::uint32_t kTranslucent = 0x00504240u;
// These four are compared as whole commands. This one goes with a tinted image, kRamp with a
// two-colour ramp, kSolidEnv with a plain opaque fill and kShade with vertex colours.
const DisplayCommand kTexturePrim{0xFC119623u, 0xFF2FFFFFu};
const DisplayCommand kRamp{0xFC50D2A1u, 0x33A5B6DBu};
const DisplayCommand kSolidEnv{0xFC71FFFFu, 0xFFFEFC38u};
const DisplayCommand kShade{0xFC71FEE3u, 0x44FE793Cu};

// Adds short names for the commands that begin and end most drawings. The images are read through
// K() at the time of use, because the pointers are filled in only once a loader has run.
class UiDrawing : public UiDrawingTest {
  protected:
    static std::vector<DisplayCommand> Opening() { return {Marker(kSetupMark)}; }
    static std::vector<DisplayCommand> Closing() { return {Marker(kRestoreMark)}; }
    // Gives a braced list a type. EXPECT_EQ is a macro and would split a bare list at its commas.
    static std::vector<DisplayCommand> Words(std::initializer_list<DisplayCommand> words) { return words; }

    const UiLibImages& K() const { return gUiLibImages; }
};

// ---- The image set ---------------------------------------------------------------------------------

TEST_F(UiDrawing, EachLoaderKeepsTheImagesOfItsGroups) {
    // Loads by hand instead of through Load, because three loaders are compared one after the
    // other over the same asset set. The checks for null must come before the next loader, which
    // may fill those very members.
    RunOnGameThread([&] {
        RomAssetTable_Load();
        ASSERT_NE(Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES), nullptr);
        UiLib_LoadImageSet();
        EXPECT_EQ(K().windowFrame, Image_Get(257, 4));
        EXPECT_EQ(K().digits, Image_Get(239, 0));
        EXPECT_EQ(K().tabs[4], Image_Get(260, 4));
        EXPECT_NE(K().glow, nullptr);
        EXPECT_NE(Message_Get(13, 1), nullptr) << "its message groups";
        EXPECT_EQ(K().icons[0], nullptr) << "group 57 is the variants'";
        EXPECT_EQ(K().pictureFrame, nullptr);
        EXPECT_EQ(Image_Get(159, 0), nullptr);

        UiLib_LoadImageSetWithModels();
        EXPECT_NE(Image_Get(159, 7), nullptr);
        EXPECT_NE(Image_Get(283, 0), nullptr);
        EXPECT_NE(Message_Get(7, 2), nullptr);
        // The icons are not in the order of their images: icon 0 is image 6 and icon 3 is image 8,
        // while icon 9 keeps its own number.
        EXPECT_EQ(K().icons[0], Image_Get(57, 6)) << "icon 0 is image 6";
        EXPECT_EQ(K().icons[9], Image_Get(57, 9));
        EXPECT_EQ(K().icons[3], Image_Get(57, 8));
        EXPECT_EQ(K().pictureFill, nullptr) << "no picture groups with the models";

        UiLib_LoadImageSetWithIcons();
        EXPECT_EQ(K().pictureFrame, Image_Get(66, 0));
        EXPECT_EQ(K().pictureFill, Image_Get(65, 0));
    });
}

// ---- Windows and frames ----------------------------------------------------------------------------

TEST_F(UiDrawing, AWindowFrameIsFourCornersAndFourRepeatedLines) {
    // The image holds four 16 x 16 corners one below the other, at rows 0, 16, 32 and 48. For a
    // 200 x 120 frame at (100, 50) the right corners start at 100 + 200 - 16 = 284 and the lower
    // ones at 50 + 120 - 16 = 154. The edges are 15 thick and begin 15 in, so they overlap the
    // corners by a pixel; a step of 0 along their length repeats a single texel line.
    Load();
    UiLib_DrawWindowFrame(100, 50, 200, 120);
    EXPECT_EQ(
        Drawn(),
        Join({Opening(), Mode(kAlphaImage), Load(K().windowFrame), Rect(100, 50, 16, 16, 0, 0, 1024, 1024),
              Rect(284, 50, 16, 16, 0, 16, 1024, 1024), Rect(100, 154, 16, 16, 0, 32, 1024, 1024),
              Rect(284, 154, 16, 16, 0, 48, 1024, 1024), Rect(100, 65, 15, 90, 0, 12, 1024, 0),
              Rect(115, 50, 170, 15, 0, 16, 0, 1024), Rect(285, 65, 15, 90, 1, 30, 1024, 0),
              Rect(115, 155, 170, 15, 0, 49, 0, 1024), Closing()}));

    Mark();
    UiLib_DrawWindowFrame(0, 0, 15, 40);
    UiLib_DrawWindowFrame(0, 0, 40, 15);
    EXPECT_TRUE(Drawn().empty()) << "below 16 on either side";
    // At 16 the edges would be 16 - 30 = -14 long, so they are left out.
    UiLib_DrawWindowFrame(0, 0, 16, 16);
    EXPECT_EQ(Rects(Drawn()).size(), 4u * 3) << "the corners only";
}

TEST_F(UiDrawing, AWindowPanelDarkensItsColourAsItCloses) {
    Load();
    // The factor at half closed is an eighth, and the results are cut to whole numbers: 200 gives
    // 25, 100 gives 12 from 12.5, and 50 gives 6 from 6.25.
    gUiLibPanelColor = {200, 100, 50};
    const struct {
        float t;
        std::uint8_t r, g, b;
    } cases[] = {{0.0f, 200, 100, 50}, {0.5f, 25, 12, 6}, {1.0f, 0, 0, 0}};
    for (const auto& c : cases) {
        Mark();
        UiLib_DrawWindowPanel(8, 8, 41, 41, &gUiLibPanelColor, c.t);
        EXPECT_EQ(Drawn(), Join({Opening(),
                                 {Marker(kOpaqueFillMark), kSolidEnv, Env(c.r, c.g, c.b, 255)},
                                 Fill(8, 8, 41, 41),
                                 Closing()}))
            << c.t;
    }
    // A negative size must yield no commands at all, not even the opening marker.
    Mark();
    UiLib_DrawWindowPanel(8, 8, -1, 41, &gUiLibPanelColor, 0.0f);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiDrawing, AWindowOf15DrawsNothingAndOf16OnlyItsFrame) {
    Load();
    UiLib_DrawWindow(0, 0, 40, 15, 0.0f);
    EXPECT_TRUE(Drawn().empty());
    // No mark is needed between these two windows, since the first wrote nothing. The top and
    // bottom edges are 40 - 30 = 10 long, while the sides would have a negative length.
    UiLib_DrawWindow(0, 0, 40, 16, 0.0f);
    std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_EQ(Calls(drawn), (std::vector<std::uint64_t>{kSetupMark, kRestoreMark})) << "a panel 3 high less";
    EXPECT_EQ(Rects(drawn).size(), 6u * 3) << "corners and the top and bottom edges";
    Mark();
    UiLib_DrawWindow(0, 0, 40, 40, 0.0f);
    // The frame is drawn first and the panel second, each with its own opening and closing. The
    // panel lies 8 in and is 19 smaller than the window, so 40 leaves 21.
    drawn = Drawn();
    EXPECT_EQ(Calls(drawn), (std::vector<std::uint64_t>{kSetupMark, kRestoreMark, kSetupMark, kOpaqueFillMark,
                                                        kRestoreMark}));
    const std::vector<DisplayCommand> fill = Fill(8, 8, 21, 21);
    // The frame's rectangles come first in the list, so the fill is looked for as an unbroken run
    // of commands rather than compared with the whole.
    EXPECT_TRUE(std::search(drawn.begin(), drawn.end(), fill.begin(), fill.end()) != drawn.end());
}

TEST_F(UiDrawing, AColourBoxIsATwoColourFrameAroundAStretchedRamp) {
    Load();
    // The first colour is expected as the environment colour and the second as the primitive, in
    // the frame and in the fill alike. Exchanging them would turn the ramp round.
    const UiColor high{250, 240, 200}, low{20, 30, 90};
    // The corners are 8 x 8 and lie side by side in their image, at columns 0, 8, 16 and 24. The
    // edges are 100 - 16 = 84 and 40 - 16 = 24 long. The fill starts 5 in and is 13 smaller than
    // the box, 87 x 27, so its step is 64 * 1024 / 87 = 753.
    UiLib_DrawColorBox(10, 20, 100, 40, &high, &low);
    const std::vector<DisplayCommand> colours = {kRamp, Env(250, 240, 200, 255), Prim(20, 30, 90, 255)};
    EXPECT_EQ(Drawn(),
              Join({Opening(), Mode(kAlphaImage), colours, Load(K().colorFrame),
                    Rect(10, 20, 8, 8, 0, 0, 1024, 1024), Rect(102, 20, 8, 8, 8, 0, 1024, 1024),
                    Rect(10, 52, 8, 8, 16, 0, 1024, 1024), Rect(102, 52, 8, 8, 24, 0, 1024, 1024),
                    Rect(10, 28, 8, 24, 0, 7, 1024, 0), Rect(18, 20, 84, 8, 8, 0, 0, 1024),
                    Rect(102, 28, 8, 24, 8, 7, 1024, 0), Rect(18, 52, 84, 8, 24, 0, 0, 1024), Closing(),
                    // 64 texels over 87 pixels.
                    Opening(), Mode(kOpaque), colours, Load(K().gradientRamp),
                    Rect(15, 25, 87, 27, 0, 0, 753, 0), Closing()}));

    Mark();
    UiLib_DrawGradientFill(1, 0, 0, 20, 32, &high, &low);
    // The 64 texels now run over 32 pixels of height, two a pixel, hence the step of 2048. The
    // flipped rectangle is what makes the first coordinate advance downwards.
    EXPECT_EQ(Rects(Drawn()), Rect4(0, 0, 80, 128, 0, 0, 2048, 0, true)) << "down the height, flipped";

    const struct {
        std::int32_t size;
        // At 16 the edges have no length, which leaves four corners and a 3 x 3 fill. At 15 and 14
        // the frame is gone and only the fill remains, 2 x 2 and 1 x 1. At 13 the fill's size
        // reaches zero too.
        std::size_t rects;
    } sizes[] = {{16, 5}, {15, 1}, {14, 1}, {13, 0}};
    for (const auto& s : sizes) {
        Mark();
        UiLib_DrawColorBox(0, 0, s.size, s.size, &high, &low);
        EXPECT_EQ(Rects(Drawn()).size(), 3 * s.rects) << s.size;
    }
}

TEST_F(UiDrawing, ABorderBoxHasThreePixelEdgesAndAStandardFill) {
    Load();
    // The box takes its ramp from these two shared colours: entry 0 is expected as the environment
    // colour and entry 1 as the primitive.
    gUiLibFrameColors[0] = {255, 255, 255};
    gUiLibFrameColors[1] = {0, 0, 64};
    // With edges of 3, a 30 x 20 box leaves 24 x 14 for the fill, from pixel 13 to 37 across and
    // 13 to 27 down, written below in quarter pixels. The ramp runs down the height, so its step
    // is 64 * 1024 / 14 = 4681.
    UiLib_DrawBorderBox(10, 10, 30, 20, 1);
    EXPECT_EQ(Drawn(),
              Join({Opening(), Mode(kAlphaImage), Load(K().border), Rect(10, 10, 3, 3, 0, 0, 1024, 1024),
                    Rect(37, 10, 3, 3, 3, 0, 1024, 1024), Rect(10, 27, 3, 3, 6, 0, 1024, 1024),
                    Rect(37, 27, 3, 3, 9, 0, 1024, 1024), Rect(10, 13, 3, 14, 0, 2, 1024, 0),
                    Rect(13, 10, 24, 3, 3, 0, 0, 1024), Rect(37, 13, 3, 14, 3, 2, 1024, 0),
                    Rect(13, 27, 24, 3, 9, 0, 0, 1024), Closing(), Opening(), Mode(kOpaque),
                    Words({kRamp, Env(255, 255, 255, 255), Prim(0, 0, 64, 255)}), Load(K().gradientRamp),
                    Rect4(52, 52, 148, 108, 0, 0, 4681, 0, true), Closing()}));
    Mark();
    UiLib_DrawBorderBoxHorizontal(10, 10, 30, 3);
    EXPECT_TRUE(Drawn().empty()) << "below a height of 4";
    // At a height of 4 the frame is drawn, but the fill would be 4 - 6 = -2 high.
    UiLib_DrawBorderBoxVertical(10, 10, 30, 4);
    EXPECT_EQ(Calls(Drawn()), (std::vector<std::uint64_t>{kSetupMark, kRestoreMark}))
        << "no room for the fill";
}

TEST_F(UiDrawing, APictureFrameIsClippedShortOfItsEdgeAndFilledWithThePicture) {
    Load();
    const UiColor colour{90, 160, 220};
    // The scissor ends 4 short of the frame on the right and at the bottom: 20 + 60 - 4 = 76 and
    // 30 + 50 - 4 = 76. The picture covers 50 x 40 pixels, but its steps are worked out for 54 x
    // 44: 32 * 1024 / 54 rounds to 607 and 32 * 1024 / 44 to 745. The last command puts the
    // scissor back to the full target.
    UiLib_DrawPictureFrame(20, 30, 60, 50, 0, &colour);
    EXPECT_EQ(Drawn(), Join({{DisplayCommand{0xE7000000u, 0}, Scissor(20, 30, 76, 76)},
                             Opening(),
                             Mode(kTranslucent),
                             {Env(90, 160, 220, 255)},
                             Load(K().pictureFrame),
                             Rect(20, 30, 8, 8, 0, 0, 1024, 1024),
                             Rect(72, 30, 8, 8, 0, 8, 1024, 1024),
                             Rect(20, 72, 8, 8, 0, 16, 1024, 1024),
                             Rect(72, 72, 8, 8, 0, 24, 1024, 1024),
                             Rect(20, 38, 8, 34, 0, 7, 1024, 0),
                             Rect(28, 30, 44, 8, 0, 8, 0, 1024),
                             Rect(72, 38, 8, 34, 0, 15, 1024, 0),
                             Rect(28, 72, 44, 8, 0, 24, 0, 1024),
                             Load(K().pictureFill),
                             // 32 texels onto 54 and 44 pixels.
                             Rect(23, 33, 50, 40, 0, 0, 607, 745),
                             Closing(),
                             {DisplayCommand{0xE7000000u, 0}, Scissor(0, 0, 640, 480)}}));
    Mark();
    // The fifth argument is now 1, and the frame is drawn without the scissor before it or the one
    // after it.
    UiLib_DrawPictureFrame(20, 30, 60, 50, 1, &colour);
    EXPECT_EQ(Calls(Drawn()), (std::vector<std::uint64_t>{kSetupMark, kRestoreMark}));
    EXPECT_EQ(Drawn().front(), Marker(kSetupMark)) << "no scissor";
    Mark();
    UiLib_DrawPictureFrame(20, 30, 15, 50, 0, &colour);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiDrawing, RoundPanelsAndBlobsComeFromMirroredQuarters) {
    Load();
    const std::uint8_t rgba[4] = {10, 20, 30, 128};
    // The mode and tint are expected after the texture load here, whereas brackets and tabs set
    // theirs before it.
    const std::vector<DisplayCommand> tint =
        Join({Mode(kTranslucent), {kTexturePrim, Prim(10, 20, 30, 128)}});
    // Only one quarter is stored. The mask of 4 mirrors it every 16 texels, so coordinates from 16
    // on read it backwards and give the opposite corners. The edges stretch texel 15, the
    // innermost, with a step of 0, and the middle repeats that one texel both ways.
    UiLib_DrawRoundPanelLoaded(0, 0, 64, 48, rgba);
    EXPECT_EQ(Drawn(),
              Join({Opening(), LoadMirrored(K().roundCorner, 4), tint, Rect(0, 0, 16, 16, 0, 0, 1024, 1024),
                    Rect(48, 0, 16, 16, 16, 0, 1024, 1024), Rect(0, 32, 16, 16, 0, 16, 1024, 1024),
                    Rect(48, 32, 16, 16, 16, 16, 1024, 1024), Rect(16, 0, 32, 16, 15, 0, 0, 1024),
                    Rect(16, 32, 32, 16, 15, 16, 0, 1024), Rect(0, 16, 16, 16, 0, 15, 1024, 0),
                    Rect(48, 16, 16, 16, 16, 15, 1024, 0), Rect(16, 16, 32, 16, 15, 15, 0, 0), Closing()}));
    Mark();
    // A single rectangle shows all four quarters. The mask of 5 makes 64 mirrored texels each way,
    // so the steps are 64 * 1024 / 128 = 512 across and 64 * 1024 / 32 = 2048 down.
    UiLib_DrawBlobLoaded(10, 10, 128, 32, rgba);
    EXPECT_EQ(Drawn(), Join({Opening(), LoadMirrored(K().blobQuarter, 5), tint,
                             Rect(10, 10, 128, 32, 0, 0, 512, 2048), Closing()}));
}

TEST_F(UiDrawing, BracketsAndTabsAreTintedImages) {
    Load();
    const UiColor colour{200, 150, 100};
    // There are three corners, as the lower right one stays open. The top line is 289 - 32 = 257
    // long and the left one 40 - 32 = 8.
    UiLib_DrawCornerBracket(100, 100, 289, 40, &colour);
    EXPECT_EQ(Drawn(), Join({Opening(),
                             Mode(kAlphaImage),
                             {kTexturePrim, Prim(200, 150, 100, 255)},
                             Load(K().bracket),
                             Rect(100, 100, 16, 16, 0, 0, 1024, 1024),
                             Rect(373, 100, 16, 16, 0, 16, 1024, 1024),
                             Rect(100, 124, 16, 16, 0, 32, 1024, 1024),
                             Rect(100, 116, 16, 8, 0, 32, 1024, 0),
                             Rect(116, 100, 257, 16, 0, 16, 0, 1024),
                             Closing()}));
    const struct {
        std::int32_t index;
        float alpha;
        // A null image marks a case that must draw nothing. Index -1 picks the last tab, 4, while
        // 5 is past the end. An alpha of 0.5 is cut from 127.5 to 127.
        const ImageRecord* image;
        std::uint32_t mode;
        std::uint8_t a;
    } tabs[] = {{0, 1.0f, K().tabs[0], kAlphaImage, 255},
                {3, 0.5f, K().tabs[3], kTranslucent, 127},
                {-1, 1.0f, K().tabs[4], kAlphaImage, 255},
                {5, 1.0f, nullptr, 0, 0}};
    for (const auto& t : tabs) {
        Mark();
        UiLib_DrawTab(30, 40, t.index, &colour, t.alpha);
        if (t.image == nullptr) {
            EXPECT_TRUE(Drawn().empty()) << t.index;
            continue;
        }
        EXPECT_EQ(Drawn(), Join({Opening(),
                                 Mode(t.mode),
                                 {kTexturePrim, Prim(200, 150, 100, t.a)},
                                 Load(t.image),
                                 Rect(30, 40, 48, 24, 0, 0, 1024, 1024),
                                 Closing()}))
            << t.index;
    }
}

// ---- Icons, marks and cursors ----------------------------------------------------------------------

TEST_F(UiDrawing, AnIconHasAShadowAndItsBadgeAtEightyPercent) {
    Load();
    // The shadow is the same texture drawn 6 right and 6 down in black before the white icon
    // covers it, so one load serves both. The badge needs its own load. At 80 percent its 48 x 24
    // becomes 38.4 x 19.2 pixels, cut to 153 and 76 quarter pixels.
    UiLib_DrawIcon(100, 100, 2, 1, 1.0f);
    EXPECT_EQ(Drawn(), Join({Opening(),
                             Mode(kAlphaImage),
                             {kTexturePrim},
                             Load(K().icons[2]),
                             {Prim(0, 0, 0, 255)},
                             Rect(106, 106, 40, 40, 0, 0, 1024, 1024),
                             {Prim(255, 255, 255, 255)},
                             Rect(100, 100, 40, 40, 0, 0, 1024, 1024),
                             Load(K().tabs[1]),
                             Rect4(440, 504, 593, 580, 0, 0, 1282, 1282),
                             Closing()}));
    Mark();
    UiLib_DrawIcon(100, 100, 8, 1, 0.5f);
    std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_EQ(Textures(drawn), (std::vector<const void*>{Image_GetPixels(K().icons[8])}))
        << "no badge past 7";
    // The mode follows directly after the opening marker, so commands 1 and 2 hold it.
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.begin() + 1, drawn.begin() + 3), Mode(kTranslucent));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), Prim(0, 0, 0, 127)), drawn.end());
    Mark();
    UiLib_DrawIcon(100, 100, 0, 4, 1.0f);
    EXPECT_EQ(Textures(Drawn()).size(), 1u) << "no badge 4";
    Mark();
    // There are ten icons, 0 to 9, so both calls fall just outside the range. No mark is needed
    // between them if neither draws.
    UiLib_DrawIcon(100, 100, -1, 0, 1.0f);
    UiLib_DrawIcon(100, 100, 10, 0, 1.0f);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiDrawing, TheGlowIsLoadedOnceAndDrawnAtEachPlace) {
    Load();
    // BeginGlow opens the drawing and loads the texture, and each place then costs one rectangle.
    // None of these calls closes the drawing, so no closing marker is expected.
    UiLib_BeginGlow(0.5f);
    UiLib_DrawGlowImage(10, 20);
    UiLib_DrawGlowImage(300, 200);
    EXPECT_EQ(Drawn(), Join({Opening(),
                             Mode(kTranslucent),
                             {Env(100, 255, 255, 127)},
                             Load(K().glow),
                             Rect(10, 20, 32, 32, 0, 0, 1024, 1024),
                             Rect(300, 200, 32, 32, 0, 0, 1024, 1024)}));
    Mark();
    // Unlike the glow, a small icon is complete in itself, with its own opening, load and closing.
    UiLib_DrawSmallIconB(5, 6);
    EXPECT_EQ(Drawn(), Join({Opening(), Mode(kAlphaImage), Load(K().smallIcons[1]),
                             Rect(5, 6, 12, 12, 0, 0, 1024, 1024), Closing()}));
}

TEST_F(UiDrawing, TypeIconsAndColoursFallBackForUnknownCodes) {
    Load();
    // The codes run from 0 to 27. Anything outside gives icon 12, which is also the icon of code
    // 0.
    const struct {
        std::int32_t type, icon;
    } icons[] = {{0, 12}, {1, 5}, {7, 0}, {9, 16}, {19, 3}, {27, 4}, {28, 12}, {-1, 12}};
    for (const auto& c : icons) {
        EXPECT_EQ(UiLib_GetTypeIcon(c.type), c.icon) << c.type;
    }
    gUiLibTypeColors[4] = {240, 80, 40};
    // The fallback colour sits one past the last code, so the table must be one longer than the
    // number of codes. The checks compare addresses, which tells the entries apart even when their
    // colours are equal.
    gUiLibTypeColors[UI_LIB_TYPE_CODES] = {1, 2, 3};
    EXPECT_EQ(UiLib_GetTypeColor(4), &gUiLibTypeColors[4]);
    EXPECT_EQ(UiLib_GetTypeColor(28), &gUiLibTypeColors[UI_LIB_TYPE_CODES]);
    EXPECT_EQ(UiLib_GetTypeColor(-3), &gUiLibTypeColors[UI_LIB_TYPE_CODES]);
    EXPECT_EQ(UiLib_GetIndexColor(3), &gUiLibIndexColors[3]);
    EXPECT_EQ(UiLib_GetIndexColor(4), &gUiLibIndexColors[UI_LIB_INDEX_COLORS]);

    // Code 7 maps to icon 0, so the first image of group 332 is expected and not the eighth.
    UiLib_DrawTypeIcon(50, 60, 7);
    EXPECT_EQ(Drawn(), Join({Opening(), Mode(kAlphaImage), Load(Image_Get(332, 0)),
                             Rect(50, 60, 32, 16, 0, 0, 1024, 1024), Closing()}));
}

TEST_F(UiDrawing, AnItemMarkIsOrangeWhenActiveAndGreyWhenNot) {
    Load();
    // This variant opens, loads and closes by itself. The plain one further down writes only mode,
    // tint and rectangle, so its caller must already have loaded the mark's texture.
    UiLib_DrawItemMarkAlone(30, 41, 1, 1, 1.0f);
    EXPECT_EQ(Drawn(), Join({Opening(),
                             Load(K().itemMark),
                             Mode(kAlphaImage),
                             {kTexturePrim, Prim(255, 170, 0, 255)},
                             Rect(30, 41, 16, 16, 0, 0, 1024, 1024),
                             Closing()}));
    Mark();
    UiLib_DrawItemMark(30, 41, 1, 0, 0.5f);
    EXPECT_EQ(Drawn(), Join({Mode(kTranslucent),
                             {kTexturePrim, Prim(130, 130, 130, 127)},
                             Rect(30, 41, 16, 16, 0, 0, 1024, 1024)}));
    Mark();
    // The third argument decides whether a mark is shown at all; the active flag and the alpha no
    // longer matter when it is 0.
    UiLib_DrawItemMark(30, 41, 0, 1, 1.0f);
    UiLib_DrawItemMarkAlone(30, 41, 0, 1, 1.0f);
    EXPECT_TRUE(Drawn().empty()) << "nothing to show";
}

TEST_F(UiDrawing, TheBusyIconShowsItsLastFrameFromOneOn) {
    Load(UiLib_LoadImageSetWithModels);
    // The frame is the fraction times 8, cut to a whole number and kept within 0 to 7: 0.99 gives
    // 7.92 and so 7, and 0.5 gives 4. Without the upper limit 1.0 would ask for a ninth image.
    const struct {
        float fraction;
        std::int32_t frame;
    } cases[] = {{1.0f, 7}, {1.5f, 7}, {0.99f, 7}, {0.5f, 4}, {0.0f, 0}, {-0.5f, 0}};
    for (const auto& c : cases) {
        Mark();
        UiLib_DrawBusyIcon(100, 80, c.fraction);
        const std::vector<DisplayCommand> drawn = Drawn();
        EXPECT_EQ(Textures(drawn), (std::vector<const void*>{Image_GetPixels(Image_Get(159, c.frame))}))
            << c.fraction;
        // The given point is the middle of the 32 x 32 icon, so its corner is 16 less each way.
        EXPECT_EQ(Rects(drawn), Rect(84, 64, 32, 32, 0, 0, 1024, 1024));
    }
}

TEST_F(UiDrawing, TheBouncingCursorGoesOutSixPixelsAndBackIn24Frames) {
    // The cursor's image group is loaded by the test itself, in addition to what the library's
    // loader keeps.
    Load([] {
        UiLib_LoadImageSetWithIcons();
        Image_LoadGroup(122);
    });
    float phase = 0.0f;
    std::vector<std::int32_t> xs;
    for (int frame = 0; frame < 25; ++frame) {
        Mark();
        UiLib_DrawBouncingCursor(200, 100, &phase);
        const std::vector<DisplayCommand> rects = Rects(Drawn());
        ASSERT_EQ(rects.size(), 3u);
        // The left edge is in bits 12 to 23 of the second word, in quarter pixels. Shifting by 14
        // drops the two fraction bits and leaves whole pixels, from which the starting place is
        // taken off.
        xs.push_back(static_cast<std::int32_t>((rects[0].w1 >> 14) & 0x3FF) - 200);
    }
    // The phase moves on before the cursor is drawn. The first call is at phase 1, half a pixel
    // out, which shows as 0; the twelfth is at 12, the full 6. From there the offset is half of 24
    // less the phase, and the 24th call wraps to 0.
    EXPECT_EQ(xs, (std::vector<std::int32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 5,
                                             5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(phase, 1.0f);
    SetFrame(2, 50);
    // Two retraces at 50 Hz count as 2 * 60 / 50 = 2.4 frames, and 23 + 2.4 - 24 leaves 1.4. The
    // remainder is kept, so the speed does not depend on where the wrap falls.
    phase = 23.0f;
    UiLib_DrawBouncingCursor(200, 100, &phase);
    EXPECT_NEAR(phase, 1.4f, 1e-5f) << "2.4 a frame at 50 Hz, wrapped";
}

TEST_F(UiDrawing, DividersDrawEveryBlackLineBeforeTheWhiteOnes) {
    Load();
    // The third argument is a set of bits, one for each line, and 7 asks for all three. Each white
    // line lies one pixel right of or below its black one. Drawing by colour means the environment
    // colour is set only twice.
    UiLib_DrawPanelDividers(20, 30, 7, 1.0f);
    EXPECT_EQ(Drawn(), Join({Opening(),
                             {Marker(kOpaqueFillMark), kSolidEnv, Env(0, 0, 0, 255)},
                             Fill(178, 39, 1, 122),
                             Fill(332, 39, 1, 122),
                             Fill(33, 99, 444, 1),
                             {Env(255, 255, 255, 255)},
                             Fill(179, 39, 1, 122),
                             Fill(333, 39, 1, 122),
                             Fill(33, 100, 444, 1),
                             Closing()}));
    Mark();
    // The value 2 keeps only the second upright line. A translucent drawing calls the other fill
    // list and sets no combine command of its own before the colour.
    UiLib_DrawPanelDividers(20, 30, 2, 0.5f);
    EXPECT_EQ(Drawn(), Join({Opening(),
                             {Marker(kXluFillMark), Env(0, 0, 0, 127)},
                             Fill(332, 39, 1, 122),
                             {Env(255, 255, 255, 127)},
                             Fill(333, 39, 1, 122),
                             Closing()}));
}

TEST_F(UiDrawing, ATiledImageCoversTheScreenUpToItsEdges) {
    Load();
    const UiColor colour{80, 80, 120};
    UiLib_TileImage(K().tabs[0], &colour);
    const std::vector<DisplayCommand> drawn = Drawn();
    const std::vector<DisplayCommand> rects = Rects(drawn);
    // 640 / 48 is 13.3, so a 14th column is needed, starting at 13 * 48 = 624 with 16 pixels left.
    // 480 / 24 is exactly 20, so the last row at 456 is whole.
    ASSERT_EQ(rects.size(), 3u * 14 * 20) << "14 columns of 48, 20 rows of 24";
    EXPECT_EQ(std::vector<DisplayCommand>(rects.end() - 3, rects.end()),
              Rect(624, 456, 16, 24, 0, 0, 1024, 1024))
        << "the last column cut at the screen's edge";
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.begin(), drawn.begin() + 4),
              Join({Opening(), Mode(kOpaque), {Env(80, 80, 120, 255)}}));
    Mark();
    UiLib_TileImage(nullptr, &colour);
    EXPECT_TRUE(Drawn().empty());
}

// ---- Vertex colours and number cells ---------------------------------------------------------------

TEST_F(UiDrawing, AGradientRectIsTwoShadedTrianglesOverTheRenderTarget) {
    Load();
    const std::uint8_t top[4] = {255, 0, 0, 255}, bottom[4] = {0, 0, 255, 200};
    UiLib_DrawGradientRect(10, 20, 30, 40, top, bottom);
    const std::vector<DisplayCommand> drawn = Drawn();
    // Fixes the length first, because the checks below reach into the list by position and would
    // read past the end of a shorter one.
    ASSERT_EQ(drawn.size(), 15u);
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.begin(), drawn.begin() + 8),
              Join({Opening(), Words({{0xE7000000u, 0},
                                      {0xE3000A01u, 0},
                                      {0xD9FDFFFEu, 0},
                                      {0xD9FFFFFFu, 0x00200004u},
                                      kShade,
                                      Prim(0, 0, 0, 255),
                                      {0xE200001Cu, kOpaque}})}));
    EXPECT_EQ(drawn[8].w0, 0xDC080008u);
    // The viewport, the first matrix and the vertices are allocated anew for the frame, so their
    // addresses cannot be predicted. The tests compare the first word only, and follow the pointer
    // where the content matters.
    const auto* viewport = reinterpret_cast<const GfxViewport*>(static_cast<std::uintptr_t>(drawn[8].w1));
    // The viewport's scale is half the target's size in quarter pixels: 640 / 2 * 4 = 1280 and 480
    // / 2 * 4 = 960.
    EXPECT_EQ(viewport->scale[0], 1280);
    EXPECT_EQ(viewport->scale[1], 960);
    EXPECT_EQ(drawn[9], (DisplayCommand{0xDB0E0000u, 0xFFFF}));
    EXPECT_EQ(drawn[10].w0, 0xDA380007u);
    EXPECT_EQ(drawn[11],
              (DisplayCommand{0xDA380003u, reinterpret_cast<std::uintptr_t>(&g2dModelViewMatrix)}));
    ASSERT_EQ(drawn[12].w0, 0x01004008u);
    const auto* v = reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(drawn[12].w1));
    // The order is upper left, upper right, lower left, lower right. The first two vertices carry
    // the top colour and the last two the bottom one, so the shade changes only downwards.
    const std::int16_t corners[4][2] = {{10, 20}, {40, 20}, {10, 60}, {40, 60}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, corners[i][0]);
        EXPECT_EQ(v[i].y, corners[i][1]);
        EXPECT_EQ(v[i].r, i < 2 ? 255 : 0);
        EXPECT_EQ(v[i].a, i < 2 ? 255 : 200);
    }
    // Vertex numbers are stored doubled: 0, 4, 6 and 0, 6, 2 stand for vertices 0, 2, 3 and 0, 3,
    // 1. The two triangles share the diagonal from upper left to lower right.
    EXPECT_EQ(drawn[13], (DisplayCommand{0x06000406u, 0x00000602u}));
    EXPECT_EQ(drawn[14], Marker(kRestoreMark));

    Mark();
    UiLib_DrawGradientRectXlu(10, 20, 30, 40, top, bottom);
    // The translucent variant is checked at position 7 alone, where the mode command stands.
    EXPECT_EQ(Drawn()[7], (DisplayCommand{0xE200001Cu, kTranslucent}));
    Mark();
    UiLib_DrawGradientRect(10, 20, -1, 40, top, bottom);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiDrawing, CellColoursAreWrittenOnlyWhenTheyChangeOrAreForced) {
    Load();
    // The first call writes although it is not forced, since no setting has been remembered yet
    // after the fixture's reset. The library remembers the last setting itself, so a caller that
    // changes these colours by other means has to force the next call.
    UiLib_SetCellColors(1, 0);
    EXPECT_EQ(Drawn(), Words({Env(0, 0, 0, 255), Prim(255, 255, 255, 255)}));
    Mark();
    UiLib_SetCellColors(1, 0);
    EXPECT_TRUE(Drawn().empty()) << "the same setting again";
    UiLib_SetCellColors(1, 1);
    EXPECT_EQ(Drawn().size(), 2u) << "forced";
    Mark();
    UiLib_SetCellColors(0, 0);
    EXPECT_EQ(Drawn(), Words({Env(255, 255, 255, 255), Prim(0, 0, 0, 255)}));
    Mark();
    // The digits lie side by side, 8 wide, so digit 3 starts at column 24. Digit 10 is out of
    // range and adds nothing. Only a rectangle is written, so the caller must have loaded the
    // strip of digits beforehand.
    UiLib_DrawDigitCell(50, 60, 3);
    UiLib_DrawDigitCell(50, 60, 10);
    EXPECT_EQ(Drawn(), Rect(50, 60, 8, 14, 24, 0, 1024, 1024));
}

// ---- Text blocks -----------------------------------------------------------------------------------

class UiTextBlocks : public UiDrawing {
  protected:
    UiTextBlocks() {
        // Move 3 uses entry 2, as move numbers start at 1 and 0 means none. Its type 4 leads to
        // name 3, "Fire", and to the colour set below, which becomes 0xF05028FF when the move's
        // name is printed.
        gMoveData[2] = {0, 40, 4, 255, 25, 0};
        gTypeNameIds[4] = 3;
        gUiLibTypeColors[4] = {240, 80, 40};
    }
    ~UiTextBlocks() override {
        // The move and type-name tables are global, so they are cleared again to keep these values
        // out of other tests.
        std::memset(gMoveData, 0, sizeof gMoveData);
        std::memset(gTypeNameIds, 0, sizeof gTypeNameIds);
    }
    static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
};

TEST_F(UiTextBlocks, TheMoveWindowShowsItsTextsOnlyOnceNearlyOpen) {
    Load(UiLib_LoadImageSetWithModels);
    // The widths lie on either side of the limit: 1 - 271 / 302 is 0.103 and 1 - 272 / 302 is
    // 0.099. The frame and panel are drawn in both cases; only the texts wait.
    UiLib_DrawMoveInfoWindow(100, 200, 271, 100, 3, 0.0f);
    EXPECT_TRUE(TakePrinted().empty()) << "1 - 271 / 302 is above 0.1";
    EXPECT_EQ(Calls(Drawn()), (std::vector<std::uint64_t>{kSetupMark, kRestoreMark, kSetupMark,
                                                          kOpaqueFillMark, kRestoreMark}));

    Mark();
    UiLib_DrawMoveInfoWindow(100, 200, 272, 100, 3, 0.0f);
    EXPECT_EQ(TakePrinted(), (std::vector<PrintedText>{
                                 {114, 214, 0, 8, 0, 0xF05028FFu, 40, "Ember"},
                                 {264, 218, 0, 4, 0, kWhite, 40, "Type:"},
                                 {294, 218, 0, 4, 0, kWhite, 40, "Fire"},
                                 {114, 238, 0, 4, 0, kWhite, 40, "Pow: 40"},
                                 {249, 238, 0, 4, 0, kWhite, 40, "Acc:100"},
                                 {114, 262, 0, 4, 0, kWhite, 20, "Burns."},
                             }));
    const std::vector<DisplayCommand> drawn = Drawn();
    // The texts are clipped to the area of the panel, which starts 8 in and is 19 smaller: 108 +
    // 272 - 19 = 361 and 208 + 100 - 19 = 289.
    const std::vector<DisplayCommand> inner = {{0xE7000000u, 0}, Scissor(108, 208, 361, 289)};
    EXPECT_TRUE(std::search(drawn.begin(), drawn.end(), inner.begin(), inner.end()) != drawn.end());
    EXPECT_EQ(drawn.back(), Scissor(0, 0, 640, 480));

    const struct {
        std::uint8_t power, accuracy;
        const char* powerLine;
        const char* accuracyLine;
    } moves[] = {{1, 128, "Pow:---", "Acc: 50"}, {0, 0, "Pow:---", "Acc:  0"}, {2, 1, "Pow:  2", "Acc:  0"}};
    for (const auto& m : moves) {
        gMoveData[2].power = m.power;
        gMoveData[2].accuracy = m.accuracy;
        UiLib_DrawMoveInfoWindow(100, 200, 302, 100, 3, 0.0f);
        const std::vector<PrintedText> printed = TakePrinted();
        ASSERT_EQ(printed.size(), 6u);
        EXPECT_EQ(printed[3].text, m.powerLine);
        EXPECT_EQ(printed[4].text, m.accuracyLine);
    }
    UiLib_DrawMoveInfoWindow(100, 200, 302, 100, 0, 0.0f);
    EXPECT_TRUE(TakePrinted().empty()) << "no move";
}

TEST_F(UiTextBlocks, APageLabelAndItsArrowAreCentredTogether) {
    Load(UiLib_LoadImageSetWithModels);
    // Text and arrow together are 60 + 16 = 76 wide, so they start at 320 - 38 = 282, and the
    // arrow follows the text at 282 + 60 = 342.
    UiLib_DrawPageLabel(320, 100, 1, 2, 3, 5);
    EXPECT_EQ(TakePrinted(), (std::vector<PrintedText>{{282, 100, 0, 4, 1, kWhite, 40, "Page3(Two)"}}))
        << "60 pixels of text and 16 of arrow";
    EXPECT_EQ(Drawn(), Join({Opening(),
                             Mode(kAlphaImage),
                             {kTexturePrim, Prim(255, 255, 0, 255)},
                             Load(Image_Get(47, 1)),
                             Rect(342, 100, 16, 16, 0, 0, 1024, 1024),
                             Closing()}));
    Mark();
    UiLib_DrawPageLabel(320, 100, 0, 7, 5, 5);
    EXPECT_EQ(TakePrinted(), (std::vector<PrintedText>{{302, 100, 0, 4, 1, kWhite, 40, "Last()"}}));
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiTextBlocks, ANumberBadgeIsItsImageAndItsNumber) {
    Load(UiLib_LoadImageSetWithModels);
    // The image is placed 17 right of and 19 above the given point. The number goes through the
    // text calls, so it shows up in TakePrinted and not among the drawn commands.
    UiLib_DrawNumberBadge(50, 60, 12, 1.0f);
    EXPECT_EQ(Drawn(), Join({Opening(),
                             Mode(kAlphaImage),
                             {kTexturePrim, Prim(255, 255, 255, 255)},
                             Load(Image_Get(283, 0)),
                             Rect(67, 41, 32, 32, 0, 0, 1024, 1024),
                             Closing()}));
    EXPECT_EQ(TakePrinted(), (std::vector<PrintedText>{{44, 43, 0, 8, 252, kWhite, 40, "12"}}));
}

TEST_F(UiTextBlocks, PulsingLabelsShareOnePhase) {
    Load(UiLib_LoadImageSetWithModels);
    gUiLibPulsePeriod = 4;
    // With a period of 4 the colour starts halfway, falls to grey at phase 1, is halfway again at
    // 2 and reaches yellow at 3. The label is drawn first and the phase moved on afterwards. The
    // calls alternate between two labels, and an unbroken sequence shows that both move the same
    // phase.
    const std::uint32_t colours[] = {0xCBCB4BFFu, 0x969696FFu, 0xCBCB4BFFu, 0xFFFF00FFu, 0xCBCB4BFFu};
    for (std::size_t i = 0; i < 5; ++i) {
        UiLib_DrawPulsingLabel(300, 200, static_cast<std::int32_t>(i % 2));
        const std::vector<PrintedText> printed = TakePrinted();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0],
                  (PrintedText{300, 190, 1, 8, 1, colours[i], 40, i % 2 == 0 ? "Label0" : "Label1"}))
            << "call " << i;
    }
    // Five calls have left the phase at 1, so with two retraces a frame the next two labels are
    // drawn at 1 and 3, the second at full yellow.
    SetFrame(2, 60);
    UiLib_DrawPulsingLabel(300, 200, 0);
    UiLib_DrawPulsingLabel(300, 200, 0);
    const std::vector<PrintedText> twice = TakePrinted();
    EXPECT_EQ(twice[1].rgba, 0xFFFF00FFu) << "two a frame: phase 1, then 3";

    // A period of 0 has to be handled apart, as there is nothing to divide the phase by; the label
    // then keeps the halfway colour.
    gUiLibPulsePeriod = 0;
    UiLib_DrawPulsingLabel(300, 200, 0);
    EXPECT_EQ(TakePrinted()[0].rgba, 0xCBCB4BFFu) << "no period, no pulse";
}

} // namespace
} // namespace KorvaneTest
