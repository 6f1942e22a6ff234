// The dialog drawn over a synthetic cartridge image: the box, the frame's corners and edges from
// each resolution's frame image, the fonts and the texts of each message, and when nothing shows.

#include "../../DisplayListReader.h"
#include "../../LoaderFixture.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Draws the dialog for each message in both resolutions and compares the display commands with
// rectangles worked out by hand. The set-up lists that the drawing calls are replaced by markers,
// which split a drawing into parts: the fill comes before the first marker, the frame after
// kSpriteMode and the text after kTextSetup. Run loads the archives, charset and fonts on the game
// thread and calls the test body there. Inside it, Draw makes one picture and returns it as a
// Drawing, whose methods take the parts from it.
constexpr std::uint32_t kImages = 1, kMessages = 2;
constexpr std::uint32_t kGlyphs = 8;
constexpr std::uint8_t kA = 1, kB = 2, kDigit3 = 3;

// The top byte 0xCC is what Drawing recognises as a marker; the low digits tell the three lists
// apart.
const DisplayCommand kSpriteMode{0xCC000001u, 0}, kRestore{0xCC000002u, 0}, kTextSetup{0xCC000003u, 0};
const DisplayCommand kEnd{0xDF000000u, 0};

// x0, y0, x1, y1 (exclusive), s, t, dsdx, dtdy.
using TexRect = std::tuple<int, int, int, int, int, int, int, int>;

struct Rect {
    int x, y, w, h;
};

// What a frame of that rectangle is made of, from an image of four m x f pieces.
std::vector<TexRect> FrameRects(Rect r, int m, int f) {
    // The four pieces lie side by side in the image, and texture positions count 32 to the texel,
    // so s is where the second piece starts (256 for pieces of 8). Corners are drawn one to one
    // with a step of 1024. Edges have a step of 0 along their length, which stretches a single
    // texel. Some pieces serve twice: the second one gives both the top edge and the upper right
    // corner.
    const int right = r.x + r.w, bottom = r.y + r.h, s = 32 * m;
    return {
        {r.x, r.y, r.x + m, r.y + f, 0, 0, 1024, 1024},
        {r.x + m, r.y, right - m, r.y + f, s, 0, 0, 1024},
        {right - m, r.y, right, r.y + f, s, 0, 1024, 1024},
        {r.x, r.y + f, r.x + m, bottom - f, 2 * s, 0, 1024, 0},
        {r.x, bottom - f, r.x + m, bottom, 2 * s, 0, 1024, 1024},
        {r.x + m, bottom - f, right - m, bottom, 3 * s, 0, 0, 1024},
        {right - m, bottom - f, right, bottom, 3 * s, 0, 1024, 1024},
        {right - m, r.y + f, right, bottom - f, 3 * s, 0, 1024, 0},
    };
}

int Field(std::uint64_t word, int shift) {
    // Coordinates are 12 bits wide and in quarter pixels, so the division gives whole pixels.
    return static_cast<int>((word >> shift) & 0xFFF) / 4;
}

std::int16_t Half(std::uint64_t word, int shift) {
    // The cast to a signed halfword keeps negative origins and steps negative.
    return static_cast<std::int16_t>(word >> shift & 0xFFFF);
}

// The display list as drawn, in parts: the fill, then what lies between the markers.
struct Drawing {
    std::vector<DisplayCommand> commands;

    // The part from the marker up to the next marker (or the end).
    std::vector<DisplayCommand> After(const DisplayCommand& marker) const {
        std::vector<DisplayCommand> out;
        bool in = false;
        for (const DisplayCommand& c : commands) {
            // A marker ends the part being collected, or starts it if it is the wanted one. Only
            // the part after its first appearance is returned, and the markers themselves are left
            // out.
            if (c.w0 >> 24 == 0xCC) {
                if (in) {
                    break;
                }
                in = c == marker;
                continue;
            }
            if (in) {
                out.push_back(c);
            }
        }
        return out;
    }
    std::vector<DisplayCommand> Markers() const {
        std::vector<DisplayCommand> out;
        for (const DisplayCommand& c : commands) {
            if (c.w0 >> 24 == 0xCC) {
                out.push_back(c);
            }
        }
        return out;
    }
    static std::vector<TexRect> Rects(const std::vector<DisplayCommand>& part) {
        std::vector<TexRect> out;
        // Each rectangle needs the two commands after it for its origin and steps, so the search
        // stops two short of the end.
        for (std::size_t i = 0; i + 2 < part.size(); ++i) {
            if (part[i].w0 >> 24 == 0xE4) {
                out.emplace_back(Field(part[i].w1, 12), Field(part[i].w1, 0), Field(part[i].w0, 12),
                                 Field(part[i].w0, 0), Half(part[i + 1].w1, 16), Half(part[i + 1].w1, 0),
                                 Half(part[i + 2].w1, 16), Half(part[i + 2].w1, 0));
            }
        }
        return out;
    }
    // The fill rectangle (inclusive corners) and its colour word.
    std::pair<Rect, std::uint64_t> Fill() const {
        // Without a fill command this impossible position is returned, and no expected box can
        // match it.
        Rect r{-1, -1, 0, 0};
        std::uint64_t colour = 0;
        for (const DisplayCommand& c : commands) {
            if (c.w0 >> 24 == 0xF7) {
                colour = c.w1;
            }
            if (c.w0 >> 24 == 0xF6) {
                // Both corners belong to the filled area, hence the + 1: from x 97 to 222 the
                // width is 126.
                r = {Field(c.w1, 12), Field(c.w1, 0), Field(c.w0, 12) - Field(c.w1, 12) + 1,
                     Field(c.w0, 0) - Field(c.w1, 0) + 1};
            }
        }
        return {r, colour};
    }
    // Glyphs per line top, in order of the lines.
    std::vector<std::pair<int, int>> Lines() const {
        // The map is sorted by the top of the line, so the lines come out from top to bottom
        // whatever order they were drawn in.
        std::map<int, int> tops;
        for (const TexRect& r : Rects(After(kTextSetup))) {
            ++tops[std::get<1>(r)];
        }
        return {tops.begin(), tops.end()};
    }
    // The glyphs' height: the font's cell.
    int GlyphHeight() const {
        const std::vector<TexRect> rects = Rects(After(kTextSetup));
        return rects.empty() ? 0 : std::get<3>(rects[0]) - std::get<1>(rects[0]);
    }
};

std::vector<std::uint8_t> Charset() {
    std::vector<std::uint8_t> h(16 + 96 + 96, 0);
    h[0] = 1;
    // Bytes 3, 7 and 11 are the low bytes of big-endian words: the number of glyphs and the
    // offsets of two tables of 96 bytes, at 16 and 112.
    h[3] = kGlyphs;
    h[7] = 16;
    h[11] = 16 + 96;
    // The first table starts with the character 0x20, so 'A' (0x41) is entry 33, at byte 49.
    // Characters not set here keep glyph 0.
    h[16 + 'A' - 0x20] = kA;
    h[16 + 'B' - 0x20] = kB;
    h[16 + '3' - 0x20] = kDigit3;
    return h;
}

std::vector<std::uint8_t> Font(int width, int height) {
    const std::size_t cell = static_cast<std::size_t>(width) * height;
    // One byte for each glyph comes first, then the glyph cells and one cell more: for 16 x 10
    // that is 8 + 8 * 160 + 160 = 1448 bytes.
    std::vector<std::uint8_t> e(kGlyphs + kGlyphs * cell + cell, 0x11);
    std::memset(e.data(), 6, kGlyphs);
    return e;
}

class SaveBoxDrawing : public LoaderTest {
  protected:
    SaveBoxDrawing() {
        // The texts differ in length, so the number of glyphs on a line tells which text was used:
        // 1 for text 9, 5 for text 11 and 7 for text 12. Text 10 gives 3, two letters and the
        // number put in for #01.
        std::vector<std::string> texts(13, "");
        texts[9] = "A";
        texts[10] = "BB#01";
        texts[11] = "AAAAA";
        texts[12] = "AAAAAAA";
        Put(kMessages, SparseArchive(40, {{39, MessageTableFile(texts)}}, MessageTableFile({"filler"})));
        Put(kImages, SparseArchive(449,
                                   {{448, ImageGroupFile({MakeImage(32, 8, 0, 2)})},
                                    {349, ImageGroupFile({MakeImage(48, 12, 0, 2)})}},
                                   ImageGroupFile({})));
        // The table goes into the ROM after both archives have written their addresses into it.
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
        gTexRectSetupList[0] = kSpriteMode;
        gTexRectSetupList[1] = kEnd;
        g2dRestoreList[0] = kRestore;
        g2dRestoreList[1] = kEnd;
        gTextSetupList[0] = kTextSetup;
        gTextSetupList[1] = kEnd;
        // No font archive: the test installs its fonts itself.
        GameApplication app{};
        app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
        Game_InstallApplication(&app);
    }
    ~SaveBoxDrawing() override {
        // The lists are globals, so they are left as plain end commands and no marker stays behind
        // for other tests.
        gTexRectSetupList[0] = g2dRestoreList[0] = gTextSetupList[0] = kEnd;
        Text_ResetForTests();
        Assets_ResetForTests();
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
        Game_InstallApplication(nullptr);
    }

    void Put(std::uint32_t asset, const Bytes& archive) { PutBe32(mTable, 4 * asset, mRom.Add(archive)); }

    // The body on the game thread with the dialog's images and texts loaded, the charset, fonts 1 and
    // 8 and a frame being drawn.
    void Run(const std::function<void()>& body) {
        RunOnGameThread([&] {
            RomAssetTable_Load();
            Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES);
            // With this format the port number is printed without padding, so port 2 shows as the
            // single glyph "3".
            std::strcpy(gMessageNumberFormat, "%d");
            const std::vector<std::uint8_t> charset = Charset();
            Charset_Install(charset.data(), static_cast<std::uint32_t>(charset.size()));
            Text_Init(0, 0);
            Text_InstallFont(1, mFontLow.data(), static_cast<std::uint32_t>(mFontLow.size()));
            Text_InstallFont(8, mFontHigh.data(), static_cast<std::uint32_t>(mFontHigh.size()));
            CartlinkSaveBox_Init(&mDialog);
            Gfx_CreateDynamicBuffers(0x8000, 1);
            // The body runs inside this lambda, so the local charset bytes are still there while
            // it draws.
            body();
        });
    }

    Drawing Draw(bool high) {
        // The high-resolution screen is made once and stays in place until the fixture ends. A low
        // drawing after a high one in the same test would still find it, so low cases have to come
        // first.
        if (high && Screen_IsHighRes() == 0) {
            Screen_Adopt(Screen_Create(1, 0, 1, 0, 1, 0));
        }
        Gfx_SetRenderTarget(&gDlCursor, high ? &mHigh : &mLow);
        // Taken after the render target is set, so the list read back starts with the dialog's own
        // commands.
        const DisplayCommand* mark = gDlCursor;
        CartlinkSaveBox_Draw(&mDialog);
        return {DisplayListReader::Run(mark, gDlCursor)};
    }

    Bytes mTable = Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    FrameImage mLow{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    FrameImage mHigh{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    std::vector<std::uint8_t> mFontLow = Font(16, 10);
    std::vector<std::uint8_t> mFontHigh = Font(24, 20);
    CartlinkSaveBoxState mDialog{};
};

TEST_F(SaveBoxDrawing, EachMessageHasItsBoxFrameAndTextsAtBothResolutions) {
    struct Case {
        int message;
        bool high;
        Rect fill, frame;
        // Line top and glyphs, top to bottom.
        std::vector<std::pair<int, int>> lines;
    };
    // The frame stands 3 pixels outside the fill on each side in low resolution and 6 in high: 97
    // - 3 = 94 and 126 + 6 = 132, then 194 - 6 = 188 and 252 + 12 = 264. Message -1 has a small
    // box with one line; the other messages share the large box.
    const Case cases[] = {
        {-1, false, {97, 106, 126, 28}, {94, 103, 132, 34}, {{118, 1}}},
        {0, false, {42, 74, 236, 93}, {39, 71, 242, 99}, {{86, 1}}},
        {1, false, {42, 74, 236, 93}, {39, 71, 242, 99}, {{108, 7}}},
        {2, false, {42, 74, 236, 93}, {39, 71, 242, 99}, {{86, 3}, {108, 7}}}, // "BB" and port 2 + 1
        {3, false, {42, 74, 236, 93}, {39, 71, 242, 99}, {{86, 5}, {108, 7}}},
        {-1, true, {194, 211, 252, 58}, {188, 205, 264, 70}, {{235, 1}}},
        {0, true, {84, 147, 472, 186}, {78, 141, 484, 198}, {{171, 1}}},
        {2, true, {84, 147, 472, 186}, {78, 141, 484, 198}, {{171, 3}, {215, 7}}},
        {3, true, {84, 147, 472, 186}, {78, 141, 484, 198}, {{171, 5}, {215, 7}}},
    };
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.message) + (c.high ? " high" : " low"));
            mDialog.shown = 1;
            mDialog.message = c.message;
            mDialog.port = 2;
            const Drawing d = Draw(c.high);
            const auto [fill, colour] = d.Fill();
            EXPECT_EQ(std::tie(fill.x, fill.y, fill.w, fill.h), std::tie(c.fill.x, c.fill.y, c.fill.w, c.fill.h));
            // The target has 16-bit pixels and the fill colour register covers two of them, so the
            // colour 0x6001 appears twice.
            EXPECT_EQ(colour, 0x60016001u);
            // Equality of the whole list means that each set-up list is called once and in this
            // order, with the text last, on top of the box and frame.
            EXPECT_EQ(d.Markers(), (std::vector<DisplayCommand>{kSpriteMode, kRestore, kTextSetup}));
            // Image 448 has 8 x 8 pieces, image 349 12 x 12 ones.
            const int piece = c.high ? 12 : 8;
            EXPECT_EQ(Drawing::Rects(d.After(kSpriteMode)), FrameRects(c.frame, piece, piece));
            EXPECT_EQ(d.Lines(), c.lines);
            EXPECT_EQ(d.GlyphHeight(), c.high ? 20 : 10) << "font 8 in high resolution, font 1 in low";
        }
    });
}

TEST_F(SaveBoxDrawing, AHiddenOrClosedDialogWithoutAProblemDrawsNothing) {
    struct Case {
        int shown, closed, message;
        bool drawn;
    };
    // A hidden dialog draws nothing even with a message. A closed one is still drawn while its
    // message is not -1, so message 3 stays visible after closing.
    const Case cases[] = {{0, 0, 2, false}, {1, 1, -1, false}, {1, 1, 3, true}, {1, 0, -1, true}};
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.shown * 100 + c.closed * 10 + c.message);
            mDialog.shown = c.shown;
            mDialog.closed = c.closed;
            mDialog.message = c.message;
            EXPECT_EQ(Draw(false).commands.empty(), !c.drawn);
        }
        // The frame alone: nothing without height.
        Gfx_SetRenderTarget(&gDlCursor, &mLow);
        const DisplayCommand* mark = gDlCursor;
        CartlinkSaveBox_DrawFrame(10, 10, 50, 0);
        // An unchanged cursor means that not even the call of a set-up list was written.
        EXPECT_EQ(gDlCursor, mark);
    });
}

} // namespace
} // namespace KorvaneTest
