// The widget library's drawing over image and message groups of the test's own: framed boxes and
// their margins, sprites and their texture origins, large images, numbers, labels and menus by
// highlight, materials and the combiner packing, scaled pictures in strips and the scissors. The
// library's text goes to a stand-in that keeps what was printed with the font and colours set.

#include "../ui_library/UiDrawingFixture.h"

#include "game/fragments/widget_library/WidgetLibrary.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

struct WidgetPrint {
    std::int32_t x;
    std::int32_t y;
    std::int32_t align;
    std::int32_t font;
    std::int32_t spacing;
    std::int32_t lineHeight;
    std::uint32_t env;
    std::uint32_t prim;
    std::string text;
    bool operator==(const WidgetPrint&) const = default;
};

// GoogleTest finds this by its name and parameter type and uses it in failure messages. The
// colours go out in hex, and the stream is put back to decimal so that later numbers read
// normally.
void PrintTo(const WidgetPrint& p, std::ostream* out) {
    *out << "{(" << p.x << ", " << p.y << ") align " << p.align << " font " << p.font << "/" << p.spacing
         << " line " << p.lineHeight << " env " << std::hex << p.env << " prim " << p.prim << std::dec
         << " \"" << p.text << "\"}";
}

// Packs a colour with red in the top byte and alpha in the lowest: (200, 100, 50, 100) gives
// 0xC8643264. Each byte is widened before its shift, because a red of 128 or more shifted by 24
// would not fit a signed int.
std::uint32_t Word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
           static_cast<std::uint32_t>(b) << 8 | a;
}

struct FakeWidgetText {
    std::int32_t font = 0;
    std::int32_t spacing = 0;
    std::int32_t lineHeight = 0;
    std::uint32_t env = 0;
    std::uint32_t prim = 0;
    int batches = 0;
    std::vector<WidgetPrint> printed;
};
FakeWidgetText sWidgetText;

// The entries are matched to the library's calls by position. They have to be lambdas without
// captures to convert to plain function pointers, which is why they all work on the one global.
// Only the first call of a batch pair is counted, and the second does nothing.
const WidgetLibTextCalls kFakeWidgetText{
    [] { ++sWidgetText.batches; },
    [] {},
    [](std::int32_t font, std::int32_t spacing) {
        sWidgetText.font = font;
        sWidgetText.spacing = spacing;
    },
    [](std::int32_t pixels) { sWidgetText.lineHeight = pixels; },
    [](std::int32_t, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        sWidgetText.env = Word(r, g, b, a);
    },
    [](std::int32_t, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        // Primitive and environment colours are kept apart, so a label that swapped its two
        // colours would fail the comparison.
        sWidgetText.prim = Word(r, g, b, a);
    },
    [](std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
        sWidgetText.printed.push_back({x, y, align, sWidgetText.font, sWidgetText.spacing,
                                       sWidgetText.lineHeight, sWidgetText.env, sWidgetText.prim, text});
    },
};

void LoadWidgetGroups() {
    UiLib_LoadImageSetWithIcons();
    Image_LoadGroup(338);
    Message_LoadGroup(20);
}

class WidgetDrawing : public UiDrawingTest {
  protected:
    WidgetDrawing() {
        WidgetLib_ResetForTests();
        sWidgetText = FakeWidgetText{};
        WidgetLib_SetTextCallsForTests(&kFakeWidgetText);
        UiLib_SetRect(&gWidgetLibViewports[0], 0, 0, 640, 480);
        Load(LoadWidgetGroups);
    }
    ~WidgetDrawing() override { WidgetLib_ResetForTests(); }

    // Group 338 holds both test pictures: index 0 is the one too large for a sprite rectangle,
    // index 1 the 16 x 8 tile used by the frames and sprites.
    static const ImageRecord* Large() { return Image_Get(338, 0); }
    static const ImageRecord* Tile() { return Image_Get(338, 1); }
    // What a call draws on its own, from a mark of its own.
    std::vector<DisplayCommand> Alone(void (*draw)()) {
        // Moving the mark drops everything drawn so far from the next Drawn(), so a test must take
        // its own commands before it calls this. The second mark keeps the reference drawing out
        // of whatever the test draws next. The argument is a plain function pointer, so the
        // drawing passed in cannot capture and has to spell out its coordinates.
        Mark();
        draw();
        std::vector<DisplayCommand> out = Drawn();
        Mark();
        return out;
    }
    // The size is tested first, since stepping back by a longer tail would leave the vector.
    // Comparing only the end lets a test ignore the material commands that come before the drawing
    // it checks.
    static bool EndsWith(const std::vector<DisplayCommand>& all, const std::vector<DisplayCommand>& tail) {
        return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - tail.size());
    }
};

// Builds a material whose primitive colour is the complement of its environment colour, so the two
// can be told apart in the output: (10, 20, 30) gives a primitive of (245, 235, 225). Alpha is the
// same in both. A first combiner selector of -1 means that no combiner is set.
WidgetMaterial Material(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                        std::uint8_t mode = 1) {
    WidgetMaterial m{};
    m.env[0] = r;
    m.env[1] = g;
    m.env[2] = b;
    m.env[3] = a;
    m.prim[0] = 255 - r;
    m.prim[1] = 255 - g;
    m.prim[2] = 255 - b;
    m.prim[3] = a;
    m.renderMode = mode;
    m.combiner[0] = -1;
    return m;
}

TEST_F(WidgetDrawing, ABoxDrawsItsCornersEdgesAndFillAndNothingBelowItsMargins) {
    const WidgetMaterial plain = Material(10, 20, 30, 255);
    WidgetBox box{};
    // The frame's margins are 8 left and right, 4 top and bottom. At (100, 50) with size 60 x 40
    // the right column starts at 100 + 60 - 8 = 152 and the bottom row at 50 + 40 - 4 = 86,
    // leaving 44 x 32 between the corners for the edges.
    box.frame = {338, 1, 8, 4, 8, 4, {}, &plain};
    box.corners[0] = {0, 0, 32, {}};
    box.corners[1] = {8, 0, 32, {}};
    box.corners[2] = {0, 4, 32, {}};
    // This corner has twice the scale of the others, 64 against 32, so its steps are 2048 instead
    // of 1024. That shows each corner's scale being read on its own.
    box.corners[3] = {8, 4, 64, {}};
    // The fill has margins of its own, 3 on each side, so it reaches under the frame: 60 - 6 = 54
    // wide and 40 - 6 = 34 high at (103, 53). Its 27 x 17 texels are stretched over that, which
    // gives steps of 27 / 54 * 1024 = 512 both ways.
    box.fill = {65, 0, 3, 3, 3, 3, {}, &plain};
    box.fillS = 1;
    box.fillT = 2;
    box.fillWidth = 27;
    box.fillHeight = 17;
    WidgetLib_DrawBox(&box, 100, 50, 60, 40, 0.3f);
    EXPECT_EQ(Rects(Drawn()),
              Join({Rect(100, 50, 8, 4, 0, 0, 1024, 1024), Rect(152, 50, 8, 4, 8, 0, 1024, 1024),
                    Rect(100, 86, 8, 4, 0, 4, 1024, 1024), Rect(152, 86, 8, 4, 8, 4, 2048, 2048),
                    Rect(100, 54, 8, 32, 0, 4, 1024, 0), Rect(108, 50, 44, 4, 8, 0, 0, 1024),
                    Rect(152, 54, 8, 32, 8, 4, 2048, 0), Rect(108, 86, 44, 4, 8, 4, 0, 1024),
                    Rect(103, 53, 54, 34, 1, 2, 512, 512)}));
    // Two textures for nine pieces: the eight frame pieces share the tile, then comes the fill's
    // picture.
    EXPECT_EQ(Textures(Drawn()),
              (std::vector<const void*>{Image_GetPixels(Tile()), Image_GetPixels(Image_Get(65, 0))}));

    // Each size is one short of the frame's margins in one direction only: 15 against 8 + 8, and 7
    // against 4 + 4. Either one alone must stop the whole box.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{15, 40}, {60, 7}}) {
        Mark();
        WidgetLib_DrawBox(&box, 100, 50, w, h, 1.0f);
        EXPECT_TRUE(Drawn().empty()) << w << " x " << h << ": not even the fill";
    }

    // Without a fill image: a rectangle in the fill material's colour, translucent below alpha 255.
    const WidgetMaterial glass = Material(40, 50, 60, 128);
    box.fill = {-1, 0, 3, 3, 3, 3, {}, &glass};
    Mark();
    WidgetLib_DrawBox(&box, 100, 50, 60, 40, 1.0f);
    // Taken before the reference drawing below, which moves the mark.
    const std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_EQ(Calls(drawn).back(), kXluFillMark);
    EXPECT_TRUE(EndsWith(drawn, Alone([] { Gfx_FillRectRgba(103, 53, 54, 34, 40, 50, 60, 128); })));
}

TEST_F(WidgetDrawing, SpritesTakeTheirSizesAndOriginsFromTheImageWhenAsked) {
    const WidgetMaterial m = Material(1, 2, 3, 255);
    struct Case {
        const char* name;
        WidgetImage entry;
        std::vector<DisplayCommand> rect;
    };
    // The position and the entry's offset add up to (30 + 7, 20 + 3) = (37, 23) in each case. A
    // width and height of 0 stand for the image's own 16 x 8, and a texture origin of -1 is taken
    // from the screen position, so t becomes 23 mod 8 = 7. With a texture size given, the steps
    // are its ratio to the drawn size: 16 / 8 * 1024 = 2048.
    const Case cases[] = {
        {"given",
         {338, 1, 7, 3, 16, 8, 2, 1, -1, -1, {}, {&m, &m, &m}},
         Rect(37, 23, 16, 8, 2, 1, 1024, 1024)},
        // s = -1 at X = 37 on a 16-wide image: 37 mod 16.
        {"origin from the position",
         {338, 1, 7, 3, 0, 0, -1, -1, -1, -1, {}, {&m, &m, &m}},
         Rect(37, 23, 16, 8, 5, 7, 1024, 1024)},
        {"drawn larger than the texture",
         {338, 1, 7, 3, 32, 16, 0, 0, -1, -1, {}, {&m, &m, &m}},
         Rect(37, 23, 32, 16, 0, 0, 0, 0)},
        {"texture size given",
         {338, 1, 7, 3, 8, 4, 0, 0, 16, 8, {}, {&m, &m, &m}},
         Rect(37, 23, 8, 4, 0, 0, 2048, 2048)},
    };
    const UiPoint pos{30, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mark();
        WidgetLib_DrawSprite(&c.entry, &pos, 0, 1.0f);
        EXPECT_EQ(Rects(Drawn()), c.rect);
    }
}

TEST_F(WidgetDrawing, AnImageAboveFourThousandBitsIsDrawnWholeWithImageDraw) {
    const WidgetMaterial m = Material(1, 2, 3, 255);
    // The entry asks for 10 x 10, but a picture of this size ignores that and is drawn whole at
    // (100 + 5, 200 + 6).
    const WidgetImage entry{338, 0, 5, 6, 10, 10, 0, 0, -1, -1, {}, {&m, &m, &m}};
    const UiPoint pos{100, 200};
    WidgetLib_DrawSprite(&entry, &pos, 0, 1.0f);
    const std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_TRUE(EndsWith(drawn, Alone([] { Image_Draw(105, 206, Large(), 0, 0); })));
    EXPECT_EQ(WidgetLib_GetImageBits(Large()), 65536);
}

TEST_F(WidgetDrawing, NumbersDrawEveryDigitWithLeadingZeros) {
    // Digits are 9 pixels apart, and each is cut from the strip at 8 times its value: 7 is at s =
    // 56, the leading zeros at 0. The separator follows the ten digits at s = 80.
    WidgetLib_DrawNumber(50, 60, 3, 7);
    WidgetLib_DrawDigitSeparator(90, 60);
    // From the last digit leftward.
    EXPECT_EQ(Rects(Drawn()),
              Join({Rect(68, 60, 8, 14, 56, 0, 1024, 1024), Rect(59, 60, 8, 14, 0, 0, 1024, 1024),
                    Rect(50, 60, 8, 14, 0, 0, 1024, 1024), Rect(90, 60, 8, 14, 80, 0, 1024, 1024)}));
    Mark();
    // With more digits than places the high ones are dropped: 1234 in two places shows 34, the 4
    // from s = 32 and the 3 from s = 24.
    WidgetLib_DrawNumber(50, 60, 2, 1234);
    EXPECT_EQ(Rects(Drawn()),
              Join({Rect(59, 60, 8, 14, 32, 0, 1024, 1024), Rect(50, 60, 8, 14, 24, 0, 1024, 1024)}));
}

TEST_F(WidgetDrawing, LabelsApplyMaterialAndFontAndPrintTheirTextOrTheEmptyOne) {
    // A visible replacement for the empty text, so that a label printing it can be told from one
    // that prints nothing.
    std::strcpy(gWidgetLibEmptyText, "-");
    const WidgetMaterial normal = Material(200, 100, 50, 200, 2);
    WidgetLabel labels[3]{};
    labels[0] = {20, 1, 5, 6, 1, 3, 1, 18, 0, 0, {}, {&normal, &normal, &normal}};
    // The top bit in the message number makes the label print the empty text instead of a message.
    // Its position, font and colours still apply, so the x of -5 gives 100 - 5 = 95.
    labels[1] = {20, 0x8002, -5, 0, 2, 4, 0, 20, 0, 0, {}, {&normal, &normal, &normal}};
    // A group of -1 ends the list. The array is zeroed, and 0 is not an end mark, so it has to be
    // written.
    labels[2].group = -1;
    const UiPoint pos{100, 40};
    WidgetLib_DrawLabelListBatched(labels, &pos, 0, 0.5f);
    // The spacing that reaches the text calls is the label's own value plus 2: 1 becomes 3 and 0
    // becomes 2. The weight of 0.5 halves the material's alpha from 200 to 100 in both colours and
    // leaves red, green and blue alone.
    EXPECT_EQ(sWidgetText.printed,
              (std::vector<WidgetPrint>{
                  {105, 46, 1, 3, 3, 18, Word(200, 100, 50, 100), Word(55, 155, 205, 100), "Beta"},
                  {95, 40, 2, 4, 2, 20, Word(200, 100, 50, 100), Word(55, 155, 205, 100), "-"},
              }));
    EXPECT_EQ(sWidgetText.batches, 3) << "one around the list, one around each label";
    // Below full weight the material draws translucent.
    const std::vector<DisplayCommand> drawn = Drawn();
    // Guards the iterator arithmetic below, which would run past the end of a shorter list.
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(Mode(0x00504240u), std::vector<DisplayCommand>(drawn.begin(), drawn.begin() + 2));
}

TEST_F(WidgetDrawing, AMenuDrawsItsChosenItemLastUnlessItIsDisabled) {
    const WidgetMaterial red = Material(255, 0, 0, 255);
    const WidgetMaterial green = Material(0, 255, 0, 255);
    const WidgetMaterial blue = Material(0, 0, 255, 255);
    WidgetLabel labels[3][2]{};
    WidgetMenuItem items[3]{};
    for (int i = 0; i < 3; ++i) {
        // The three materials stand for the normal, chosen and disabled look, in that order.
        // Giving each its own colour lets the environment colour of a print tell which one was
        // picked.
        labels[i][0] = {
            20, static_cast<std::uint16_t>(i), static_cast<std::int16_t>(10 * i), 0, 0, 0, 0, 0, 0, 0,
            {}, {&red, &green, &blue}};
        labels[i][1].group = -1;
        items[i].labels = labels[i];
    }
    // The menu finds its choice and its disabled mask by byte offset from the screen header it is
    // handed, so the header must stay the first member and both fields must live in the same
    // object. The offsets are stored less a fixed bias, which has to be taken off here as well.
    struct Screen {
        WidgetScreen header;
        std::uint8_t choice;
        std::uint8_t unused[3];
        std::uint32_t mask;
    } screen{};
    WidgetMenu menu{};
    menu.items = items;
    menu.count = 3;
    menu.defaultChoice = 1;
    menu.choiceOffset = static_cast<std::int32_t>(offsetof(Screen, choice)) - WIDGET_SCREEN_FIELD_BIAS;
    menu.maskOffset = static_cast<std::int32_t>(offsetof(Screen, mask)) - WIDGET_SCREEN_FIELD_BIAS;
    const auto seen = [] {
        std::vector<std::pair<std::string, std::uint32_t>> out;
        for (const WidgetPrint& p : sWidgetText.printed) {
            out.emplace_back(p.text, p.env);
        }
        // Emptied after each look, so the next comparison sees only the menu drawn since.
        sWidgetText.printed.clear();
        return out;
    };
    const std::uint32_t r = Word(255, 0, 0, 255);
    const std::uint32_t g = Word(0, 255, 0, 255);
    const std::uint32_t b = Word(0, 0, 255, 255);
    const UiPoint pos{0, 0};
    screen.choice = 2;
    WidgetLib_DrawMenu(&menu, &pos, &screen.header, 1, 1.0f);
    EXPECT_EQ(seen(),
              (std::vector<std::pair<std::string, std::uint32_t>>{{"Alpha", r}, {"Gamma", r}, {"Beta", g}}));
    // Bit n of the mask disables item n, so 0x2 is Beta. Being disabled wins over being chosen:
    // Beta turns blue and goes back to its place in the list order instead of being drawn last.
    screen.mask = 0x2;
    WidgetLib_DrawMenu(&menu, &pos, &screen.header, 1, 1.0f);
    EXPECT_EQ(seen(),
              (std::vector<std::pair<std::string, std::uint32_t>>{{"Alpha", r}, {"Beta", b}, {"Gamma", r}}));
    screen.mask = 0;
    screen.choice = 0;
    WidgetLib_DrawMenu(&menu, &pos, &screen.header, 0, 1.0f);
    EXPECT_EQ(seen(),
              (std::vector<std::pair<std::string, std::uint32_t>>{{"Alpha", r}, {"Beta", r}, {"Gamma", r}}))
        << "no choice shown";
}

TEST_F(WidgetDrawing, MaterialsPackTheirCombinerAndScaleTheirAlphas) {
    // Texture times primitive, colour and alpha, both cycles.
    const std::int8_t selectors[16] = {1, 15, 3, 7, 1, 7, 3, 7, 1, 15, 3, 7, 1, 7, 3, 7};
    std::uint32_t w0 = 0;
    std::uint32_t w1 = 0;
    ASSERT_EQ(WidgetLib_PackCombiner(selectors, &w0, &w1), 1);
    EXPECT_EQ(w0, 0xFC119623u);
    EXPECT_EQ(w1, 0xFF2FFFFFu);
    const std::int8_t none[16] = {-1, 15};
    EXPECT_EQ(WidgetLib_PackCombiner(none, &w0, &w1), 0);

    // The alpha stays at 200 through both draws while the render mode changes, so it is the weight
    // and not the material's alpha that picks the translucent mode. The extra list number adds no
    // command to either result.
    WidgetMaterial m = Material(10, 20, 30, 200, 2);
    std::memcpy(m.combiner, selectors, sizeof selectors);
    m.extraList = 3;
    WidgetLib_ApplyImageMaterial(&m, 0.5f);
    EXPECT_EQ(Drawn(), Join({Mode(0x00504240u),
                             {{0xFC119623u, 0xFF2FFFFFu}, Prim(245, 235, 225, 100), Env(10, 20, 30, 100)}}));
    Mark();
    WidgetLib_ApplyImageMaterial(&m, 1.0f);
    EXPECT_EQ(Drawn(), Join({Mode(0x0F0A7008u),
                             {{0xFC119623u, 0xFF2FFFFFu}, Prim(245, 235, 225, 200), Env(10, 20, 30, 200)}}));
    // A render mode of 7 sends no mode command and a first selector of -1 no combiner, which
    // leaves just the two colours.
    m.renderMode = 7;
    m.combiner[0] = -1;
    Mark();
    WidgetLib_ApplyImageMaterial(&m, 1.0f);
    EXPECT_EQ(Drawn(), (std::vector<DisplayCommand>{Prim(245, 235, 225, 200), Env(10, 20, 30, 200)}))
        << "no render mode, no combiner";
}

TEST_F(WidgetDrawing, ScaledPicturesGoInStripsWhoseHeightsAddUp) {
    std::vector<std::uint16_t> pixels(64 * 96, 0x1234);
    struct Case {
        std::int32_t y;
        std::vector<std::pair<std::int32_t, std::int32_t>> strips;
    };
    // 96 rows make three strips of 32. Scaled to 100 lines they cannot be equal, so the heights
    // are 33, 33 and 34, and each strip starts where the last one ended, without gap or overlap.
    // From y = 430 the third would start at 496, past the 480 lines. The second also runs past the
    // bottom but is still drawn, because it starts on the screen.
    const Case cases[] = {
        {0, {{0, 33}, {33, 33}, {66, 34}}},
        // A strip that starts below the screen is left out.
        {430, {{430, 33}, {463, 33}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Mark();
        WidgetLib_DrawImageScaled(20, c.y, 128, 100, 64, 96, pixels.data(), TEX_FMT_RGBA, TEX_SIZ_16BIT, 0);
        // Kept before the loop below, which marks anew for each reference strip.
        const std::vector<DisplayCommand> drawn = Rects(Drawn());
        std::vector<DisplayCommand> expected;
        for (const auto& [top, height] : c.strips) {
            Mark();
            // 32 rows of 64 texels a strip; steps 0.5 and 0.96 with the fraction rounded up.
            Gfx_DrawTexRect(20, top, 128, height, -16, -16, 512, 983, 0);
            const std::vector<DisplayCommand> one = Rects(Drawn());
            expected.insert(expected.end(), one.begin(), one.end());
        }
        EXPECT_EQ(drawn, expected);
    }
    Mark();
    // A width of zero and missing pixels each make the call draw nothing at all, not even its
    // setup commands.
    WidgetLib_DrawImageScaled(20, 0, 0, 100, 64, 96, pixels.data(), TEX_FMT_RGBA, TEX_SIZ_16BIT, 0);
    WidgetLib_DrawImageScaled(20, 0, 128, 100, 64, 96, nullptr, TEX_FMT_RGBA, TEX_SIZ_16BIT, 0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(WidgetDrawing, ContentIsClippedToTheViewportAndNothingLeftIsEmpty) {
    const std::int16_t insets[4] = {5, 5, 5, 5};
    struct Case {
        UiRect rect;
        UiRect scissor;
    };
    // Each rectangle is first shrunk by the insets of 5, then cut to the viewport. The first runs
    // from 605 to 695 and is cut at 640, leaving 35. The second starts at -15 and keeps the 75 x
    // 25 that lie on the screen. The third lies wholly to the right, and its width becomes 0 at
    // the edge, never negative.
    const Case cases[] = {
        {{600, 10, 100, 50}, {605, 15, 35, 40}},
        {{-20, -20, 100, 50}, {0, 0, 75, 25}},
        {{700, 10, 100, 50}, {640, 15, 0, 40}},
    };
    for (const Case& c : cases) {
        WidgetLib_ClipBoxContent(&c.rect, insets);
        EXPECT_TRUE(UiLib_RectEquals(WidgetLib_GetScissor(), &c.scissor) != 0) << c.rect.x;
    }
}

} // namespace
} // namespace KorvaneTest

namespace KorvaneTest {
namespace {

TEST_F(WidgetDrawing, APulsingLabelBlendsItsOtherTwoMaterialsByThePulse) {
    // Black, so any share of the normal material in the blend would pull the expected red and
    // green down.
    const WidgetMaterial normal = Material(0, 0, 0, 255);
    const WidgetMaterial chosen = Material(100, 0, 0, 255);
    const WidgetMaterial disabled = Material(0, 200, 0, 255);
    const WidgetLabel label{20, 3, 0, 0, 0, 1, 0, 10, 0, 1, {}, {&normal, &chosen, &disabled}};
    WidgetLib_UpdatePulse();
    const float p = WidgetLib_GetPulse();
    // The pulse must be clearly away from one half, where swapped weights would give the same
    // colour. At 0.75, for example, the blend is red 25 and green 150, while swapped weights would
    // give 75 and 50.
    ASSERT_GT(p, 0.55f);
    const UiPoint pos{0, 0};
    WidgetLib_DrawLabel(&label, &pos, 0, 1.0f);
    // Index 0 blends the disabled material (weighted by the pulse) with the chosen one.
    ASSERT_EQ(sWidgetText.printed.size(), 1u);
    EXPECT_EQ(sWidgetText.printed[0].env,
              Word(static_cast<std::uint8_t>(100 * (1.0f - p)), static_cast<std::uint8_t>(200 * p), 0, 255));
    EXPECT_EQ(sWidgetText.printed[0].text, "Delta");
}

TEST_F(WidgetDrawing, AWidgetDrawsItsBoxAtFullStrengthAndItsContentAtTheFadeWeight) {
    const WidgetMaterial m = Material(10, 20, 30, 255);
    WidgetBox box{};
    box.frame = {-1, 0, 0, 0, 0, 0, {}, &m};
    box.fill = {-1, 0, 0, 0, 0, 0, {}, &m};
    box.insets[0] = box.insets[1] = box.insets[2] = box.insets[3] = 4;
    WidgetLabel labels[2]{};
    labels[0] = {20, 0, 2, 3, 0, 1, 0, 10, 0, 0, {}, {&m, &m, &m}};
    labels[1].group = -1;
    WidgetImage images[2]{};
    images[0] = {338, 1, 0, 0, 0, 0, 0, 0, -1, -1, {}, {&m, &m, &m}};
    images[1].group = -1;
    Widget widget{};
    widget.defaultState.layout = WidgetLib_LerpStateRect;
    widget.defaultState.key = 3;
    widget.defaultState.box = &box;
    widget.defaultState.labels = labels;
    widget.defaultState.images = images;
    // The second state shares the box, labels and images of the first and differs only in its key,
    // so the key alone decides whether the content fades. The entry for target 1 points at this
    // object, so changing its key later takes effect without rebuilding the table.
    WidgetState next = widget.defaultState;
    next.key = 4;
    const WidgetStateEntry entries[2] = {{1, {}, &next}, {-1, {}, nullptr}};
    widget.states = entries;
    WidgetScreen screen{};
    screen.target = 1;
    screen.phase = WIDGET_PHASE_FADE_OUT;
    screen.alpha = 0.5f;
    const UiRect rect{50, 60, 100, 40};
    // Drawn ahead of the widget, because it leaves a fresh mark behind and the widget's commands
    // are then all that follows.
    const std::vector<DisplayCommand> fill = Alone([] { Gfx_FillRectRgb(50, 60, 100, 40, 10, 20, 30); });
    WidgetLib_DrawWidget(&widget, &screen, &rect);
    const std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_NE(std::search(drawn.begin(), drawn.end(), fill.begin(), fill.end()), drawn.end())
        << "the fill opaque whatever the weight";
    EXPECT_EQ(Calls(drawn), (std::vector<std::uint64_t>{kOpaqueFillMark, kOpaqueFillMark}));
    // The content area is the widget's rectangle less the insets of 4 on each side: 100 - 8 = 92
    // by 40 - 8 = 32 at (54, 64). The label below is placed from the rectangle itself, at (50 + 2,
    // 60 + 3), so the insets clip the content but do not move it.
    const UiRect content{54, 64, 92, 32};
    EXPECT_TRUE(UiLib_RectEquals(WidgetLib_GetScissor(), &content) != 0);
    ASSERT_EQ(sWidgetText.printed.size(), 1u);
    // The fade weight of 0.5 turns the alpha of 255 into 127, the fraction being cut off.
    EXPECT_EQ(sWidgetText.printed[0],
              (WidgetPrint{52, 63, 0, 1, 2, 10, Word(10, 20, 30, 127), Word(245, 235, 225, 127), "Alpha"}));
    EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), Prim(245, 235, 225, 127)) != drawn.end())
        << "the image";
    EXPECT_EQ(Rects(drawn).size(), 6u) << "the fill and one piece for the image";

    // With equal keys the content counts as the same in both states, so it stays at full alpha
    // even though the screen is still halfway through its fade-out.
    next.key = 3;
    sWidgetText.printed.clear();
    WidgetLib_DrawWidget(&widget, &screen, &rect);
    ASSERT_EQ(sWidgetText.printed.size(), 1u);
    EXPECT_EQ(sWidgetText.printed[0].env, Word(10, 20, 30, 255)) << "alike: weight 1";
}

} // namespace
} // namespace KorvaneTest
