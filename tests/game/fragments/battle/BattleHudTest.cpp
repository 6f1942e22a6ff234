// The battle HUD over image and message groups of the test's own, loaded on a game thread, with
// screen elements and sides set up by each test; what it draws is read back with the display-list
// reader and decoded into rectangles, fills, colours, texture loads and markers. Its text goes to
// a stand-in that keeps what was printed, and the picture's wide margin is the test's.

#include "../../DisplayListReader.h"
#include "../../LoaderFixture.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/battle/BattleHud.h"
#include "game/fragments/battle/BattleMessages.h"
#include "game/fragments/battle/BattleState.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include "support/GameGraphicsData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr std::uint32_t kImageAsset = 1;
constexpr std::uint32_t kMessageAsset = 2;
// Extra width on each side of a 16:9 picture 240 lines high: (240 x 16 / 9 - 320) / 2 is about
// 53.3 units.
constexpr float kWide = 160.0f / 3.0f;

// Every image the HUD draws, by group: width and height of each, 16-bit RGBA.
std::map<std::int32_t, std::vector<std::pair<std::uint16_t, std::uint16_t>>> ImageSizes() {
    using Sizes = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
    // The tests' expected numbers rest on these sizes. The first image of group 343 is 64 x 64 at
    // two bytes a pixel, so it takes 8,192 bytes and has to be drawn in two strips.
    return {
        {30, Sizes(9, {8, 8})},
        {31, {{16, 16}}},
        {32, {{8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {4, 6}, {16, 7}, {104, 9}, {8, 8}, {8, 8}}},
        {33, {{64, 14}, {94, 17}, {16, 8}, {16, 16}}},
        {34, {{8, 8}, {8, 8}}},
        {35, Sizes(7, {8, 8})},
        {36, Sizes(19, {16, 8})},
        {122, {{24, 14}}},
        {305, {{32, 40}, {32, 40}}},
        {313, {{32, 16}}},
        {343, {{64, 64}, {128, 64}}},
    };
}

Bytes ImageArchive() {
    std::vector<std::pair<std::size_t, Bytes>> groups;
    std::uint8_t first = 1;
    for (const auto& [group, sizes] : ImageSizes()) {
        std::vector<SyntheticImage> images;
        for (const auto& [w, h] : sizes) {
            images.push_back(MakeImage(w, h, 0, 2, first));
            // The starting value moves on by 7 for each image and wraps at 256. As 7 is odd, no
            // value comes back within 256 images, so each image here gets its own.
            first = static_cast<std::uint8_t>(first + 7);
        }
        groups.emplace_back(static_cast<std::size_t>(group), ImageGroupFile(images));
    }
    return SparseArchive(350, groups, ImageGroupFile({}));
}

Bytes MessageArchive() {
    std::vector<std::string> descriptions;
    for (int m = 1; m <= 60; ++m) {
        descriptions.push_back("About " + std::to_string(m));
    }
    std::vector<std::string> battle(20, "");
    for (std::size_t i = 0; i < battle.size(); ++i) {
        battle[i] = "Battle" + std::to_string(i);
    }
    const std::vector<std::pair<std::size_t, Bytes>> groups = {
        {7, MessageTableFile(descriptions)},
        {16, MessageTableFile(battle)},
        {22, MessageTableFile({"DEMO PLAY"})},
    };
    return SparseArchive(100, groups, MessageTableFile({"filler"}));
}

// ---- what was drawn, decoded ----

struct Rect {
    // Corners are whole pixels with the fraction dropped. The texture values stay raw: s and t
    // count 32 to a texel, ds and dt 1,024 to a texel per pixel.
    std::int32_t x0, y0, x1, y1, s, t, ds, dt;
    bool operator==(const Rect&) const = default;
};
// GoogleTest finds this by the argument's namespace and uses it in failure messages, so it has to
// stay in the namespace of its type.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ") st " << r.s << "," << r.t
         << " d " << r.ds << "," << r.dt;
}

struct Fill {
    std::int32_t x0, y0, x1, y1;
    bool operator==(const Fill&) const = default;
};
void PrintTo(const Fill& f, std::ostream* out) {
    *out << "(" << f.x0 << "," << f.y0 << ")-(" << f.x1 << "," << f.y1 << ")";
}

// Screen coordinates are 12-bit fields with two fraction bits: 80 in the field is pixel 20.
std::int32_t Quarter(std::uint64_t word, int shift) {
    return static_cast<std::int32_t>((word >> shift) & 0xFFF) / 4;
}

// The cast to a signed type keeps negative texture coordinates negative: 0xFFFF reads as -1.
std::int16_t Half(std::uint64_t word, int shift) {
    return static_cast<std::int16_t>((word >> shift) & 0xFFFF);
}

std::vector<Rect> Rects(const std::vector<DisplayCommand>& drawn) {
    std::vector<Rect> out;
    // A textured rectangle takes three commands: the corners, then s and t, then the steps. Adding
    // 2 to the index, rather than taking 2 from the size, keeps the bound right for lists shorter
    // than three commands.
    for (std::size_t i = 0; i + 2 < drawn.size(); ++i) {
        const auto op = drawn[i].w0 >> 24;
        // 0xE4 is the textured rectangle and 0xE5 its flipped form. Both keep the lower right
        // corner in the first word and the upper left in the second.
        if (op != 0xE4 && op != 0xE5) {
            continue;
        }
        out.push_back({Quarter(drawn[i].w1, 12), Quarter(drawn[i].w1, 0), Quarter(drawn[i].w0, 12),
                       Quarter(drawn[i].w0, 0), Half(drawn[i + 1].w1, 16), Half(drawn[i + 1].w1, 0),
                       Half(drawn[i + 2].w1, 16), Half(drawn[i + 2].w1, 0)});
    }
    return out;
}

std::vector<Fill> Fills(const std::vector<DisplayCommand>& drawn) {
    std::vector<Fill> out;
    for (const DisplayCommand& c : drawn) {
        // A fill rectangle is one command with its corners packed like a textured rectangle's, and
        // it has no texture words after it.
        if ((c.w0 >> 24) == 0xF6) {
            out.push_back({Quarter(c.w1, 12), Quarter(c.w1, 0), Quarter(c.w0, 12), Quarter(c.w0, 0)});
        }
    }
    return out;
}

// "A1" an anchor marker of value 1, "W0" the full-width marker off.
std::vector<std::string> Markers(const std::vector<DisplayCommand>& drawn) {
    std::vector<std::string> out;
    for (const DisplayCommand& c : drawn) {
        // A marker is a command with operation byte 0 that carries a tag in the next byte and its
        // value in the low 16 bits. No-operations with other tags are passed over.
        const auto tag = (c.w0 >> 16) & 0xFF;
        if ((c.w0 >> 24) == 0 && (tag == BATTLE_HUD_ANCHOR_TAG || tag == BATTLE_HUD_FULL_WIDTH_TAG)) {
            out.push_back((tag == BATTLE_HUD_ANCHOR_TAG ? "A" : "W") + std::to_string(c.w0 & 0xFFFF));
        }
    }
    return out;
}

// Lists every primitive colour that was set, in order, whether or not anything was drawn with it.
std::vector<std::uint32_t> PrimColours(const std::vector<DisplayCommand>& drawn) {
    std::vector<std::uint32_t> out;
    for (const DisplayCommand& c : drawn) {
        if ((c.w0 >> 24) == 0xFA) {
            out.push_back(static_cast<std::uint32_t>(c.w1));
        }
    }
    return out;
}

const void* Pixels(std::int32_t group, std::int32_t index) {
    return Image_GetPixels(Image_Get(group, index));
}

// The commands after the texture of (group, index) was loaded, up to the next texture load.
std::vector<DisplayCommand> AfterTexture(const std::vector<DisplayCommand>& drawn, std::int32_t group,
                                         std::int32_t index) {
    // Texture commands hold the host address of the pixels, so an image is recognised by comparing
    // pointers. The image's group must be loaded before this is called.
    const void* pixels = Pixels(group, index);
    std::vector<DisplayCommand> out;
    bool in = false;
    for (const DisplayCommand& c : drawn) {
        if ((c.w0 >> 24) == 0xFD) {
            // The next load ends the stretch even if it loads the same texture again, so only the
            // first stretch is returned. A texture that was not loaded gives an empty list.
            if (in) {
                break;
            }
            in = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.w1)) == pixels;
            continue;
        }
        if (in) {
            out.push_back(c);
        }
    }
    return out;
}

// One entry for each load, repeats included, so that a test can count how often a texture was
// loaded.
std::vector<const void*> Textures(const std::vector<DisplayCommand>& drawn) {
    std::vector<const void*> out;
    for (const DisplayCommand& c : drawn) {
        if ((c.w0 >> 24) == 0xFD) {
            out.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.w1)));
        }
    }
    return out;
}

std::uint32_t Rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    // The order is that of the primitive colour's second word. Each part must be at most 255, or
    // it would run into its neighbour.
    return r << 24 | g << 16 | b << 8 | a;
}

// ---- the test's text and application ----

struct Printed {
    std::int32_t x, y;
    std::string text;
    bool operator==(const Printed&) const = default;
};
void PrintTo(const Printed& p, std::ostream* out) {
    *out << "(" << p.x << "," << p.y << ") \"" << p.text << "\"";
}

// These stand outside the fixture because the text calls and hooks are plain function pointers and
// can't capture it. The fixture's constructor resets them for each test.
std::vector<Printed> sPrinted;
std::vector<std::string> sGlyphs;
float sMargin = 0.0f;
std::int32_t sTwoByte = 0;
std::vector<ScreenElement> sExtras;

// The entries match the structure's members by position. The first five calls do nothing, so
// changes of text style leave no trace; only the texts and glyphs printed are kept.
const Game::Battle::HudTextCalls kText{
    [] {},
    [] {},
    [](std::int32_t, std::int32_t) {},
    [](std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {},
    [](std::uint8_t) {},
    [](std::int32_t x, std::int32_t y, const char* text) {
        sPrinted.push_back({x, y, text});
    },
    [](std::int32_t x, std::int32_t y, std::uint32_t code) {
        sGlyphs.push_back(std::to_string(code) + " at " + std::to_string(x) + "," + std::to_string(y));
    },
    // Six units a character.
    [](std::int32_t, std::int32_t, const char* text) {
        // Counts bytes, so a two-byte character measures 12 units.
        return static_cast<std::int32_t>(6 * std::strlen(text));
    },
};

// A test fills in the battle data that the set-up reads, calls Load, places elements with Put,
// gives the remaining records away with FillOthers, draws, and takes the new commands with Drawn.
// The constructor only prepares the globals and the ROM; nothing can be drawn before Load has made
// the display buffers.
class BattleHud : public LoaderTest {
  protected:
    BattleHud() : mTable(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0) {
        Game::Battle::ResetHudForTests();
        Game::Battle::SetHudTextCallsForTests(&kText);
        sPrinted.clear();
        sGlyphs.clear();
        sMargin = 0.0f;
        sTwoByte = 0;
        sExtras.clear();
        GameApplication app{};
        // The hooks read the statics on each call, so a test can change the margin or the text
        // mode between two frames without installing the application again.
        app.Port_WideMarginF = [] { return sMargin; };
        app.Lang_UsesTwoByteText = [] { return sTwoByte; };
        app.OrderQueue_GetElements = [](std::int32_t* count) {
            *count = static_cast<std::int32_t>(sExtras.size());
            // With no extras the HUD gets a count of 0 and a null list.
            return sExtras.empty() ? static_cast<ScreenElement*>(nullptr) : sExtras.data();
        };
        Game_InstallApplication(&app);
        std::memset(gBattleElements, 0, sizeof gBattleElements);
        std::memset(&gBattleHudData, 0, sizeof gBattleHudData);
        gBattleHudData.barLength = 48;
        gBattle = BattleContext{};
        mSetup = BattleSetup{};
        // Has to follow the reset of gBattle, which would clear these pointers. With them in
        // place, what a test writes to mSetup is what the HUD reads.
        gBattle.setup = &mSetup;
        for (int s = 0; s < 2; ++s) {
            gBattle.sides[s] = &mSetup.sides[s];
        }
        // Each asset has a four-byte big-endian entry, here at bytes 4 and 8, holding the address
        // at which Add placed the archive. The table goes into the ROM only after both entries are
        // filled.
        PutBe32(mTable, 4 * kImageAsset, mRom.Add(ImageArchive()));
        PutBe32(mTable, 4 * kMessageAsset, mRom.Add(MessageArchive()));
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
    }

    ~BattleHud() override {
        Game::Battle::SetHudTextCallsForTests(nullptr);
        Game::Battle::ResetHudForTests();
        Game_InstallApplication(nullptr);
        std::memset(gBattleElements, 0, sizeof gBattleElements);
        // gBattle points into mSetup, which is destroyed with this fixture, so the pointers must
        // not outlive it.
        gBattle = BattleContext{};
        Text_ResetForTests();
        Assets_ResetForTests();
        Gfx_ResetScissor();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
    }

    // The HUD's images (and the demonstration's), and its texts, loaded as the battle's message
    // set-up loads them.
    void Load(std::int32_t demonstration = 0) {
        RunOnGameThread([&] {
            RomAssetTable_Load();
            ASSERT_NE(Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES), nullptr);
            // The set-up reads the rosters and the give-up layout here, so a test that depends on
            // either has to fill them before calling Load.
            BattleMsg_Setup(demonstration);
            // The other set's images as well.
            if (demonstration == 0) {
                Image_LoadGroup(313);
            } else {
                BattleHud_LoadImages(0);
            }
            Image_LoadGroup(305);
        });
        Gfx_CreateDynamicBuffers(0x10000, 1);
        ASSERT_NE(gDlCursor, nullptr);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // Marked after the render target is set, so those commands don't turn up in the first
        // Drawn.
        mMark = gDlCursor;
    }

    // Returns only what was added since the last call and moves the mark on. A call whose result
    // is ignored throws those commands away.
    std::vector<DisplayCommand> Drawn() {
        std::vector<DisplayCommand> drawn = DisplayListReader::Run(mMark, gDlCursor);
        mMark = gDlCursor;
        return drawn;
    }

    static ScreenElement& Put(std::int32_t record, std::int32_t kind, std::int32_t side, std::int32_t x,
                              std::int32_t y, std::int32_t w, std::int32_t h) {
        ScreenElement& e = gBattleElements[record];
        // Clears the whole record first, so flags, value and words are 0 unless the test sets them
        // through the returned reference.
        e = ScreenElement{};
        e.type = static_cast<std::uint8_t>(kind);
        e.side = static_cast<std::uint8_t>(side);
        e.x = static_cast<std::int16_t>(x);
        e.y = static_cast<std::int16_t>(y);
        e.width = static_cast<std::int16_t>(w);
        e.height = static_cast<std::int16_t>(h);
        std::memset(e.colour, 255, 4);
        return e;
    }

    // Every other record an unused kind-29 element (the wipe, which the HUD never draws).
    static void FillOthers() {
        for (ScreenElement& e : gBattleElements) {
            // A cleared record reads as type 0, which is itself an element kind. The width tells
            // the two apart: a kind-0 element placed with a width stays. Call this after the last
            // Put.
            if (e.type == 0 && e.width == 0) {
                e.type = Game::Battle::kElementWipe;
            }
        }
    }

    BattleSetup mSetup{};
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;

  private:
    Bytes mTable;
};

// ---- primitives ----

TEST_F(BattleHud, TheMaskCoversTheOutsideOfTheWindowOnBothPictures) {
    Load();
    struct Case {
        float margin;
        std::int32_t x, y, w, h, fullSpan;
        std::vector<Fill> fills;
        std::vector<std::string> markers;
    };
    // In the first case the window spans 40 to 280 by 30 to 210, which leaves four corners and
    // four edges. In the second, the wide bounds 47.5 and 272.5 round inwards to 48 and 272, and
    // the full height leaves nothing above or below.
    const std::vector<Case> cases = {
        {0.0f,
         40,
         30,
         240,
         180,
         0,
         {{0, 0, 40, 30},
          {0, 210, 40, 240},
          {0, 30, 40, 210},
          {280, 0, 320, 30},
          {280, 210, 320, 240},
          {280, 30, 320, 210},
          {40, 0, 280, 30},
          {40, 210, 280, 240}},
         {}},
        // 16:9: the bounds in full-width coordinates, ceil((10 + m) 3/4) and floor((310 + m) 3/4).
        {kWide, 10, 0, 300, 240, 0, {{0, 0, 48, 240}, {272, 0, 320, 240}}, {"W1", "W0"}},
        // A style-2 window across the whole width keeps only the strips above and below.
        {kWide, 0, 20, 320, 200, 1, {{0, 0, 320, 20}, {0, 220, 320, 240}}, {"W1", "W0"}},
        // Touching every edge: nothing to mask.
        {0.0f, 0, 0, 320, 240, 0, {}, {}},
        {kWide, 0, 0, 320, 240, 1, {}, {"W1", "W0"}},
    };
    for (const Case& c : cases) {
        sMargin = c.margin;
        BattleHud_MaskOutsideWindow(c.x, c.y, c.w, c.h, c.fullSpan);
        // Taking the commands after every case keeps one case's fills out of the next. The
        // comparison also fixes the order in which the fills are drawn.
        const std::vector<DisplayCommand> drawn = Drawn();
        EXPECT_THAT(Fills(drawn), ElementsAreArray(c.fills)) << c.x << "," << c.y << " margin " << c.margin;
        EXPECT_THAT(Markers(drawn), ElementsAreArray(c.markers));
    }
}

TEST_F(BattleHud, AnchorsAreEmittedOncePerChangeAndNeverOnFourByThree) {
    Load();
    Put(10, Game::Battle::kElementNameBlock, 0, 10, 10, 60, 20);
    Put(11, Game::Battle::kElementNameBlock, 0, 10, 40, 60, 20);
    Put(12, Game::Battle::kElementNameBlock, 1, 200, 10, 60, 20);
    Put(13, Game::Battle::kElementMessageBox, 0, 20, 180, 280, 50);
    // Hidden and on the right, after the box: if it counted, another right anchor would follow the
    // box's marker.
    Put(14, Game::Battle::kElementNameBlock, 1, 200, 40, 60, 20).flags = ELEMENT_HIDDEN;
    FillOthers();
    for (const float margin : {kWide, 0.0f}) {
        sMargin = margin;
        BattleHud_DrawFrame(0);
        const std::vector<std::string> markers = Markers(Drawn());
        if (margin == 0.0f) {
            EXPECT_THAT(markers, IsEmpty());
            continue;
        }
        // Each pass that draws the two sides' blocks and the box: left, right, none once each.
        ASSERT_GE(markers.size(), 3u);
        // Two equal markers in a row would mean that an anchor was said again without a change.
        for (std::size_t i = 1; i < markers.size(); ++i) {
            EXPECT_NE(markers[i], markers[i - 1]) << "marker " << i;
        }
        // The two left blocks share one "A1", the right block gives "A2" and the message box
        // returns to "A0".
        EXPECT_THAT(std::vector<std::string>(markers.begin(), markers.begin() + 3),
                    ElementsAre("A1", "A2", "A0"));
        EXPECT_EQ(markers.back(), "A0");
    }
}

// The HUD remembers the last anchor it said only within a frame: each frame's display list starts
// unanchored, so an anchor the last frame (or battle) left on, its end unsaid because the picture
// turned 4:3 in its middle, does not keep the next frame's first anchor from being said.
TEST_F(BattleHud, EachFrameSaysItsFirstAnchor) {
    Load();
    Put(10, Game::Battle::kElementNameBlock, 0, 10, 10, 60, 20);
    FillOthers();
    sMargin = kWide;
    // Leaves the HUD remembering a left anchor: it is said while the picture is wide, and its end
    // comes when the margin is already 0.
    BattleHud_SetAnchor(HUD_ANCHOR_LEFT);
    sMargin = 0.0f;
    BattleHud_SetAnchor(HUD_ANCHOR_NONE);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        sMargin = kWide;
        // Drops whatever is pending, so the markers checked below come from this frame alone.
        Drawn();
        BattleHud_DrawFrame(0);
        const std::vector<std::string> markers = Markers(Drawn());
        ASSERT_GE(markers.size(), 2u);
        EXPECT_EQ(markers[0], "A1");
        EXPECT_EQ(markers[1], "A0");
    }
}

TEST_F(BattleHud, BarLengthsAndColours) {
    struct Case {
        std::int32_t hp, maxHp, filled;
    };
    // At least one unit while any hit point is left; an empty bar for a maximum of 0.
    for (const Case& c : std::vector<Case>{
             {100, 100, 48}, {50, 100, 24}, {1, 100, 1}, {0, 100, 0}, {50, 0, 0}, {120, 100, 48}}) {
        // 50 of 100 fills 48 x 50 / 100 = 24 units. 1 of 100 would come to 0.48 and is raised to
        // 1, while 120 of 100 is held at 48.
        EXPECT_EQ(BattleHud_GetBarFill(48, c.hp, c.maxHp), c.filled) << c.hp << "/" << c.maxHp;
    }
    Load();
    gBattleHudData.hpColours[0][0] = 10;
    gBattleHudData.hpColours[2][0] = 30;
    gBattleHudData.hpEmptyColour[2] = 99;
    // 5 of 100 falls in class 2, whose red of 30 is the first colour expected below.
    BattleHud_SetHpColour(5, 100);
    BattleHud_DrawHpBar(20, 30, 48, 12);
    // Class 3 (no hit points) leaves the colour as it is.
    BattleHud_SetHpColour(0, 100);
    BattleHud_DrawHpBar(20, 40, 48, 48);
    const std::vector<DisplayCommand> drawn = Drawn();
    // With 12 units filled, the filled part is 13 pixels wide, the empty part 48 - 12 = 36 and the
    // end one pixel. The s values 0, 32 and 64 are texels 0, 1 and 2, and a ds of 0 stretches one
    // texel over the width. The full bar has no empty part.
    EXPECT_THAT(Rects(drawn),
                ElementsAre(Rect{20, 30, 33, 36, 0, 0, 0, 1024}, Rect{33, 30, 69, 36, 32, 0, 0, 1024},
                            Rect{69, 30, 70, 36, 64, 0, 1024, 1024}, Rect{20, 40, 69, 46, 0, 0, 0, 1024},
                            Rect{69, 40, 70, 46, 64, 0, 1024, 1024}));
    // The second bar brings no class colour of its own. It still sets the empty colour and then
    // white, although it has no empty part.
    EXPECT_THAT(PrimColours(drawn),
                ElementsAre(Rgba(30, 0, 0, 255), Rgba(0, 0, 99, 255), Rgba(255, 255, 255, 255),
                            Rgba(0, 0, 99, 255), Rgba(255, 255, 255, 255)));
}

TEST_F(BattleHud, NumbersAndTheBattleClock) {
    Load();
    BattleHud_DrawNumber(100, 10, 7, 1, 0);
    BattleHud_DrawNumber(100, 20, 42, 1, 1);
    auto cells = [](const std::vector<DisplayCommand>& drawn) {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const Rect& r : Rects(drawn)) {
            // The digits stand side by side in cells of 8 texels, at 32 units a texel, so s / 256
            // is the digit shown: an s of 1,792 is a 7.
            out.emplace_back(r.x0, r.s / (8 * 32));
        }
        return out;
    };
    // Right-aligned numbers end at x - 6.
    EXPECT_THAT(cells(Drawn()), ElementsAre(std::pair{100, 7}, std::pair{88, 4}, std::pair{94, 2}));
    ScreenElement& clock = Put(30, Game::Battle::kElementBattleClock, 0, 100, 10, 60, 20);
    // The clock counts hundredths of a second. Words 4 and 6 are the offsets of minutes and
    // seconds from the element's x, so their digits start at 110 and 130, with the second digit 6
    // further on.
    clock.value = 6500;
    clock.words[4] = 10;
    clock.words[6] = 30;
    FillOthers();
    BattleHud_DrawFrame(0);
    // 65 seconds: 01 05.
    EXPECT_THAT(cells(AfterTexture(Drawn(), 32, 7)),
                ElementsAre(std::pair{110, 0}, std::pair{116, 1}, std::pair{130, 0}, std::pair{136, 5}));
}

TEST_F(BattleHud, ScaledImagesComeInEvenStripsThatMeet) {
    Load();
    // 64 x 64 16-bit: 2,048 texels a strip, 32 rows; 51 screen rows split 25 + 26.
    const ImageRecord* image = Image_Get(343, 0);
    BattleHud_DrawScaledImage(10, 20, 100, 51, image);
    std::vector<DisplayCommand> drawn = Drawn();
    // Sideways, 64 texels over 100 pixels is a step of 64 x 1,024 / 100 = 655; downwards, 64 over
    // 51 gives 1,285. Both strips start at t 0 because each is loaded as a texture of its own.
    EXPECT_THAT(Rects(drawn),
                ElementsAre(Rect{10, 20, 110, 45, 0, 0, 655, 1285}, Rect{10, 45, 110, 71, 0, 0, 655, 1285}));
    EXPECT_EQ(Textures(drawn).size(), 2u);
    // A strip right of the screen is not loaded; one ending above y = 1 neither.
    BattleHud_DrawScaledImage(320, 20, 100, 51, image);
    BattleHud_DrawScaledImage(10, -60, 100, 60, image);
    drawn = Drawn();
    EXPECT_THAT(Textures(drawn), IsEmpty());
}

TEST_F(BattleHud, TheFrameElementsGlowByItsFramesLeft) {
    Load();
    struct Case {
        std::int32_t style, n;
        // The last primitive colour drawn with, 0 for nothing drawn; the style and count after.
        std::uint32_t lastPrim;
        std::int32_t styleAfter, nAfter;
    };
    // Drawing leaves the count alone until it stands at 1, where style 1 turns into style 2 with
    // 61 frames and style 2 starts again at 46. At 5 and 1 frames left in style 1, the alpha is 36
    // for each frame. In style 2 it falls by 4 a frame from 235 at 10 to 199 at 1.
    const std::vector<Case> cases = {
        {1, 25, 0, 1, 25},
        {1, 10, Rgba(255, 128, 128, 255), 1, 10},
        {1, 7, Rgba(255, 255, 255, 255), 1, 7},
        {1, 5, Rgba(255, 235, 195, 180), 1, 5},
        {1, 1, Rgba(255, 235, 195, 36), 2, 61},
        {2, 20, Rgba(255, 255, 255, 255), 2, 20},
        {2, 10, Rgba(255, 255, 255, 0xEB), 2, 10},
        {2, 1, Rgba(255, 255, 255, 0xC7), 2, 46},
        {2, 40, Rgba(255, 255, 255, 215), 2, 40},
    };
    for (const Case& c : cases) {
        ScreenElement& e = Put(45, Game::Battle::kElementFrame, 0, 100, 100, 32, 40);
        e.value = c.style;
        e.framesLeft = static_cast<std::uint8_t>(c.n);
        BattleHud_DrawFrameElement(&e);
        const std::vector<std::uint32_t> prims = PrimColours(Drawn());
        // The last colour is compared because one draw may set several. An empty list stands for
        // nothing drawn, as for style 1 with 25 frames left.
        EXPECT_EQ(prims.empty() ? 0u : prims.back(), c.lastPrim) << "style " << c.style << " n " << c.n;
        EXPECT_EQ(e.value, c.styleAfter);
        EXPECT_EQ(e.framesLeft, c.nAfter);
    }
    // The HUD alpha scales every colour.
    gBattleHudAlpha = 128;
    // 200 x 128 / 255 is a little over 100, and the fraction is dropped. Red, green and blue stay
    // as given.
    BattleHud_SetPrimColour(1, 2, 3, 200);
    EXPECT_THAT(PrimColours(Drawn()), ElementsAre(Rgba(1, 2, 3, 100)));
}

TEST_F(BattleHud, RosterIndicesOfASharedSide) {
    BattleSide& side = mSetup.sides[1];
    // Side 1 is shared and split at 2: its first part owns members 0 and 1, its second part
    // members 2 to 4. Place 2 of the second part is 2 + 2 = 4; place 3 would be 5, past the last
    // member, and gives 255. Side 0 isn't shared, so the part makes no difference there.
    side.controlMode = 2;
    side.splitIndex = 2;
    side.memberCount = 5;
    mSetup.sides[0].memberCount = 3;
    struct Case {
        std::int32_t side, n, second, index;
    };
    for (const Case& c : std::vector<Case>{{1, 0, 0, 0},
                                           {1, 1, 0, 1},
                                           {1, 2, 0, 255},
                                           {1, 0, 1, 2},
                                           {1, 2, 1, 4},
                                           {1, 3, 1, 255},
                                           {1, 5, 1, 255},
                                           {0, 2, 1, 2},
                                           {0, 3, 0, 255}}) {
        EXPECT_EQ(BattleHud_MapRosterIndex(c.side, c.n, c.second), c.index)
            << "side " << c.side << " n " << c.n << " part " << c.second;
    }
}

// ---- the frame ----

TEST_F(BattleHud, ADimmedPanelGetsTheHighlightBoxAndNoBackground) {
    Load();
    Put(4, Game::Battle::kElementPanel, 0, 10, 10, 80, 40).flags = ELEMENT_DIMMED;
    Put(5, Game::Battle::kElementPanel, 1, 200, 10, 80, 40).colour[1] = 9;
    FillOthers();
    BattleHud_DrawFrame(0);
    const std::vector<DisplayCommand> drawn = Drawn();
    const std::vector<std::uint32_t> prims = PrimColours(drawn);
    // Stops the test here if nothing was drawn, since taking the front of an empty list is
    // undefined.
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims.front(), Rgba(255, 255, 255, 168));
    // The box lies inside the panel, 2 units in from the left and top and 4 from the right and
    // bottom: 10 to 90 becomes 12 to 86.
    EXPECT_EQ(Rects(drawn).front(), (Rect{12, 12, 86, 46, 0, 0, 0, 0}));
    // Only the other panel has a background.
    EXPECT_THAT(Rects(AfterTexture(drawn, 31, 0)), ElementsAre(Rect{202, 12, 276, 46, 0, 0, 0, 0}));
    // Both have their frame.
    EXPECT_EQ(Rects(AfterTexture(drawn, 33, 3)).size(), 14u);
}

TEST_F(BattleHud, EachTextureLoadsOncePerFrame) {
    Load();
    mSetup.sides[0].rosterCount = 3;
    mSetup.sides[0].memberCount = 3;
    for (int m = 0; m < 3; ++m) {
        mSetup.sides[0].roster[m].hp = 10;
        mSetup.sides[0].roster[m].maxHp = 20;
    }
    Put(0, Game::Battle::kElementNameBlock, 0, 10, 10, 60, 20);
    Put(4, Game::Battle::kElementPanel, 0, 10, 40, 80, 40);
    Put(8, Game::Battle::kElementMovesButton, 0, 10, 100, 64, 14);
    Put(9, Game::Battle::kElementPartySmall, 0, 10, 130, 200, 40);
    Put(44, Game::Battle::kElementTurnBanner, 0, 0, 0, 320, 240);
    FillOthers();
    BattleHud_DrawFrame(0);
    std::vector<const void*> loads = Textures(Drawn());
    // The window's strips first, then each pass's texture.
    const std::vector<const void*> passes = {Pixels(31, 0), Pixels(33, 3), Pixels(33, 0),  Pixels(33, 1),
                                             Pixels(32, 5), Pixels(32, 6), Pixels(122, 0), Pixels(32, 7)};
    for (const void* texture : passes) {
        // Exactly one load each: a HUD that drew element by element would load a shared texture
        // again for the next element. The order of the loads isn't checked.
        EXPECT_EQ(std::count(loads.begin(), loads.end(), texture), 1);
    }
}

TEST_F(BattleHud, NamesCarryTheirGenderMark) {
    Load();
    BattleSide& side = mSetup.sides[0];
    side.rosterCount = 2;
    side.memberCount = 2;
    // The sixth byte is the terminating zero.
    std::memcpy(side.roster[0].nickname, "ALPHA", 6);
    side.roster[0].species = 1;
    std::memcpy(side.roster[1].nickname, "BETA", 5);
    side.roster[1].species = 2;
    // The species table is a global that the fixture doesn't restore, so the two rows changed here
    // are kept and put back at the end. Species numbers start at 1, so species 1 uses row 0.
    const std::uint8_t ratios[2] = {gSpeciesData[0].genderRatio, gSpeciesData[1].genderRatio};
    gSpeciesData[0].genderRatio = 0;   // always the first gender
    gSpeciesData[1].genderRatio = 255; // genderless
    ScreenElement& page = Put(9, Game::Battle::kElementPartySmall, 0, 10, 130, 200, 40);
    // Words 6 and 7 are the offset of the first name from the page's corner: 10 + 4 = 14 and 130 +
    // 2 = 132.
    page.words[6] = 4;
    page.words[7] = 2;
    FillOthers();
    BattleHud_DrawFrame(0);
    Drawn();
    EXPECT_THAT(sPrinted, ElementsAre(Printed{14, 132, "ALPHA"}, Printed{81, 132, "BETA"}));
    // In one-byte text the mark is a glyph of its own, 10 units below the name. The genderless
    // member gets none.
    EXPECT_THAT(sGlyphs, ElementsAre("169 at 35,142"));
    // The lists grow over frames, so they are emptied before the second one.
    sPrinted.clear();
    sGlyphs.clear();
    sTwoByte = 1;
    BattleHud_DrawFrame(0);
    Drawn();
    // In two-byte text the mark is two bytes joined to the name, printed in the same call, so no
    // separate glyph appears.
    EXPECT_THAT(sPrinted, ElementsAre(Printed{14, 132, "ALPHA\xA1\xE9"}, Printed{81, 132, "BETA"}));
    EXPECT_THAT(sGlyphs, IsEmpty());
    // A failed EXPECT doesn't end the test, so the table is put back after failures too.
    gSpeciesData[0].genderRatio = ratios[0];
    gSpeciesData[1].genderRatio = ratios[1];
}

TEST_F(BattleHud, TheMoveTextCacheKeepsFortyEightMoves) {
    // Moves 1..44 over both rosters in order, move 1 twice; a member's moves end at an empty slot.
    // Moves learned later (45..52) join them until the cache is full.
    std::uint8_t* slots[2 * BATTLE_ROSTER_MEMBERS * 4];
    std::size_t n = 0;
    // Gathers a pointer to every move slot by side, then member, then move, so that the slots can
    // be filled as one run.
    for (int s = 0; s < 2; ++s) {
        mSetup.sides[s].rosterCount = BATTLE_ROSTER_MEMBERS;
        for (MonRecord& member : mSetup.sides[s].roster) {
            for (std::uint8_t& move : member.moves) {
                slots[n++] = &move;
            }
        }
    }
    // The first member has move 1 and then an empty slot, so the two 99s behind it must not be
    // read. The second member starts with move 1 again, which must not take a second place in the
    // cache.
    const std::vector<std::uint8_t> first = {1, 0, 99, 99, 1};
    std::uint8_t next = 2;
    for (std::size_t i = 0; i < n; ++i) {
        *slots[i] = i < first.size() ? first[i] : next++;
    }
    // 48 slots less these five leave 43, filled with moves 2 to 44. Another roster size would
    // upset the counts below, so the test stops here in that case.
    ASSERT_EQ(next, 45);
    Load();
    RunOnGameThread([] {
        Message_LoadGroup(7);
        // Set-up has cached 44 different moves, so 45 to 48 take the last four places and 49 to 52
        // find none.
        for (std::int32_t move = 45; move <= 52; ++move) {
            BattleHud_CacheMoveText(move);
        }
    });
    EXPECT_STREQ(BattleHud_FindMoveText(1), "About 1");
    EXPECT_STREQ(BattleHud_FindMoveText(48), "About 48");
    // Move 48 in the last entry shows that the repeated move 1 took up only one place.
    EXPECT_EQ(Game::Battle::HudMoveTextsForTests()[47].move, 48);
    EXPECT_EQ(BattleHud_FindMoveText(49), nullptr);
    EXPECT_EQ(BattleHud_FindMoveText(99), nullptr);
}

TEST_F(BattleHud, TheGiveUpAnswersAreCentredAsAPairWithTheGapsBetween) {
    gBattleElementData = BattleElementData{};
    gBattleElementData.screenWidth = 320;
    for (BattleElementLayout& row : gBattleElementData.layouts[Game::Battle::kElementGiveUp]) {
        // The two words together make the gap of 16 between the answers.
        row.words[4] = 10;
        row.words[5] = 6;
    }
    // The answers are "Battle5" and "Battle6", 42 units each.
    Load();
    for (const BattleElementLayout& row : gBattleElementData.layouts[Game::Battle::kElementGiveUp]) {
        // The pair is 42 + 16 + 42 = 100 units wide, so it starts at 160 - 50 = 110, and the
        // second answer starts at 110 + 58 = 168.
        EXPECT_EQ(row.words[0], 160 - (42 + 42 + 16) / 2);
        EXPECT_EQ(row.words[2], 110 + 42 + 16);
    }
    // The fixture doesn't clear the layouts, so the test does it itself.
    gBattleElementData = BattleElementData{};
}

TEST_F(BattleHud, TheDemonstrationDrawsOnlyTheWindowTheMarkerAndTheNotice) {
    Load(1);
    // The name block and the panel are there to be left out: if either were drawn, its texture
    // would fail the check below.
    Put(0, Game::Battle::kElementNameBlock, 0, 10, 10, 60, 20);
    Put(4, Game::Battle::kElementPanel, 0, 10, 40, 80, 40);
    ScreenElement& window = Put(44, Game::Battle::kElementTurnBanner, 0, 10, 10, 300, 200);
    window.value = 0;
    Put(46, Game::Battle::kElementReplayMarker, 0, 10, 10, 16, 8);
    Put(47, Game::Battle::kElementDemoMarker, 0, 250, 20, 32, 16);
    Put(48, Game::Battle::kElementDemoNotice, 0, 100, 220, 200, 12);
    FillOthers();
    BattleHud_DrawFrame(1);
    BattleHud_DrawFrame(1);
    const std::vector<DisplayCommand> drawn = Drawn();
    const std::vector<const void*> loads = Textures(drawn);
    for (const void* texture : loads) {
        const auto* windowPixels = static_cast<const std::uint8_t*>(Pixels(343, 0));
        // The window is loaded in strips, so a load may point anywhere within its image's 8,192
        // bytes and not just at the start.
        EXPECT_TRUE((texture >= windowPixels && texture < windowPixels + 8192) || texture == Pixels(313, 0));
    }
    // One load of the marker for each of the two frames.
    EXPECT_EQ(std::count(loads.begin(), loads.end(), Pixels(313, 0)), 2);
    // The notice scrolls one unit a frame, drawn twice a text width apart.
    EXPECT_THAT(sPrinted, ElementsAre(Printed{99, 220, "DEMO PLAY"}, Printed{153, 220, "DEMO PLAY"},
                                      Printed{98, 220, "DEMO PLAY"}, Printed{152, 220, "DEMO PLAY"}));
    // The window is smaller than the screen, so the area around it must still be masked in a
    // demonstration.
    EXPECT_FALSE(Fills(drawn).empty());
}

TEST_F(BattleHud, ExtraElementsTakeTheirAlphaInTheirPasses) {
    Load();
    FillOthers();
    ScreenElement extra{};
    extra.type = Game::Battle::kElementCommandClock;
    extra.side = 0;
    extra.value = 900;
    extra.x = 50;
    extra.y = 60;
    std::memset(extra.colour, 255, 4);
    // The hook hands out the copy in this list, so changes made to the local element after this
    // line wouldn't reach the HUD.
    sExtras = {extra};
    // Starts from the installed hooks and adds one, so that the margin, text mode and element list
    // keep working.
    GameApplication app = *Game_Application();
    app.OrderQueue_GetElementAlpha = [](const ScreenElement*) { return std::uint8_t{102}; };
    Game_InstallApplication(&app);
    BattleHud_DrawFrame(0);
    const std::vector<DisplayCommand> numbers = AfterTexture(Drawn(), 32, 7);
    // In the number pass the extra's alpha scales its colours; the HUD alpha is whole again after.
    const std::vector<std::uint32_t> prims = PrimColours(numbers);
    // Guards the iterators below, which would run past the end of a shorter list.
    ASSERT_GE(prims.size(), 4u);
    EXPECT_THAT(std::vector<std::uint32_t>(prims.begin(), prims.begin() + 4),
                ElementsAre(Rgba(255, 255, 255, 102), Rgba(255, 255, 255, 102), Rgba(255, 255, 255, 102),
                            Rgba(255, 255, 255, 255)));
    EXPECT_EQ(Rects(numbers).size(), 2u);
    // An alpha left at 102 would fade everything drawn after the extra.
    EXPECT_EQ(gBattleHudAlpha, 255);
}

} // namespace

} // namespace KorvaneTest
