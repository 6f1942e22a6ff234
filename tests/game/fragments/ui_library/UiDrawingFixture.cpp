#include "UiDrawingFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "support/GameGraphicsData.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

namespace KorvaneTest {

namespace {

// Indexes into the asset table, whose entries are four bytes each: the image archive's entry is at
// byte 4 and the message archive's at byte 8.
constexpr std::uint32_t kImageAsset = 1;
constexpr std::uint32_t kMessageAsset = 2;

// Every image the library draws, by group: width and height of each, 16-bit RGBA.
const std::map<std::int32_t, std::vector<std::pair<std::uint16_t, std::uint16_t>>>& ImageSizes() {
    // The map orders the groups by number whatever their order here, and ImageArchive walks it in
    // that order. A new group therefore changes the fill value given to the images of every higher
    // group.
    static const std::map<std::int32_t, std::vector<std::pair<std::uint16_t, std::uint16_t>>> sizes = {
        {257, {{8, 6}, {16, 10}, {16, 10}, {4, 4}, {16, 64}, {12, 3}}},
        {263, {{16, 48}, {32, 8}}},
        {258, {{64, 1}}},
        {256, {{16, 16}, {32, 32}}},
        {260, {{48, 24}, {48, 24}, {48, 24}, {48, 24}, {48, 24}}},
        {259, {{8, 8}, {8, 8}, {60, 24}, {28, 24}, {32, 32}}},
        {239, {{80, 14}}},
        {154, {{16, 16}}},
        {52, {{16, 16}, {12, 12}}},
        {66, {{8, 32}}},
        {65, {{32, 32}}},
        {57, std::vector<std::pair<std::uint16_t, std::uint16_t>>(10, {40, 40})},
        {27, {{32, 32}}},
        {332, std::vector<std::pair<std::uint16_t, std::uint16_t>>(18, {32, 16})},
        {121, {{16, 16}}},
        {122, {{16, 16}}},
        {51, std::vector<std::pair<std::uint16_t, std::uint16_t>>(7, {8, 8})},
        {47, {{16, 16}, {16, 16}}},
        {48, {{16, 16}}},
        {283, {{32, 32}}},
        {159, std::vector<std::pair<std::uint16_t, std::uint16_t>>(8, {32, 32})},
        // The order selection's: inline image, footer buttons, tokens, caps, pip and labels, strip.
        {49, {{16, 16}}},
        {50, {{16, 16}, {16, 16}}},
        {61, std::vector<std::pair<std::uint16_t, std::uint16_t>>(4, {8, 8})},
        {62, {{32, 16}, {32, 16}}},
        {63, std::vector<std::pair<std::uint16_t, std::uint16_t>>(12, {16, 16})},
        {64, {{32, 8}}},
        // The widget library's and the clock scene's: hands, a large picture and a small tile.
        {337, {{8, 40}, {6, 50}, {2, 60}}},
        {338, {{64, 64}, {16, 8}}},
        // The rules editor's digit arrow.
        {28, {{32, 10}}},
    };
    return sizes;
}

// The texts of the message groups, by group and index; the others are fillers.
std::vector<std::string> Texts(std::size_t count, const std::map<std::size_t, std::string>& texts) {
    // Indexes without a text of their own stay empty strings. An index at or past count makes at()
    // throw, so the count of a group must exceed its highest index.
    std::vector<std::string> all(count, "");
    for (const auto& [index, text] : texts) {
        all.at(index) = text;
    }
    return all;
}

// The texts of group 15 are gathered in a map first because they come in runs: 10 to 19 are Page0
// to Page9, 37 to 44 are Label0 to Label7, and 59 to 63 are 1of6 to 5of6.
Bytes MessageArchive() {
    std::map<std::size_t, std::string> pages;
    for (std::size_t p = 0; p < 10; ++p) {
        pages[10 + p] = "Page" + std::to_string(p);
    }
    for (std::size_t n = 0; n < 8; ++n) {
        pages[37 + n] = "Label" + std::to_string(n);
    }
    for (std::size_t m = 1; m <= 5; ++m) {
        pages[58 + m] = std::to_string(m) + "of6";
    }
    pages[25] = "Last";
    pages[87] = "Two";
    pages[88] = "Three";
    pages[89] = "Four";
    pages[90] = "One";
    pages[77] = "Teams #20";
    pages[91] = "(#20)";
    pages[98] = "PLAYER1";
    pages[99] = "PLAYER2";
    const std::vector<std::pair<std::size_t, Bytes>> groups = {
        {6, MessageTableFile(Texts(8, {{2, "Ember"}, {4, "Growl"}}))},
        {7, MessageTableFile(Texts(8, {{2, "Burns."}, {4, "Cute."}}))},
        {8, MessageTableFile(Texts(200, {{79, "Band"}, {145, "Stone"}}))},
        {9, MessageTableFile(Texts(200, {{79, "Raises attack."}}))},
        {12, MessageTableFile(Texts(20, {{3, "Fire"}}))},
        {13, MessageTableFile(Texts(31, {{1, "Type"},
                                         {9, "No."},
                                         {15, "Pow"},
                                         {16, "Acc"},
                                         {18, "Types"},
                                         {19, "Type2"},
                                         {21, "Lv"},
                                         {22, ":"},
                                         {29, "M"},
                                         {30, "F"}}))},
        {15, MessageTableFile(Texts(100, pages))},
        {17, MessageTableFile({"Pick3", "Pick6", "Go", "Back", "Ready?", "Yes", "No", "Cap #03", "Wait", "Quit"})},
        {20, MessageTableFile({"Alpha", "Beta", "Gamma", "Delta"})},
        {61,
         MessageTableFile(Texts(
             18,
             {{11, "Sun"}, {12, "Mon"}, {13, "Tue"}, {14, "Wed"}, {15, "Thu"}, {16, "Fri"}, {17, "Sat"}}))},
    };
    // The archive has 64 slots, enough for the highest group used here, 61. A group numbered 64 or
    // more needs a larger count.
    return SparseArchive(64, groups, MessageTableFile({"filler"}));
}

// Turns the size table into an archive, giving each image its own fill value so that images of
// equal size can still differ.
Bytes ImageArchive() {
    std::vector<std::pair<std::size_t, Bytes>> groups;
    std::uint8_t first = 1;
    for (const auto& [group, sizes] : ImageSizes()) {
        std::vector<SyntheticImage> images;
        for (const auto& [w, h] : sizes) {
            images.push_back(MakeImage(w, h, 0, 2, first));
            // The value steps by 7 and wraps at 256: the 37th image gets 253 and the 38th gets 4.
            // As 7 and 256 share no factor, no value comes back within the first 256 images.
            first = static_cast<std::uint8_t>(first + 7);
        }
        groups.emplace_back(static_cast<std::size_t>(group), ImageGroupFile(images));
    }
    return SparseArchive(340, groups, ImageGroupFile({}));
}

// The text stand-in: the current font, spacing, colour and line height, and what was printed.
struct FakeText {
    std::int32_t font = 0;
    std::int32_t spacing = 0;
    std::uint32_t rgba = 0xFFFFFFFFu;
    std::int32_t lineHeight = 40;
    std::vector<PrintedText> printed;
};
FakeText sText;

// The entries are matched to the members of UiLibTextCalls by position, so their order must follow
// that struct. The first one puts back the colour and line height but leaves the font and spacing
// as they were.
const UiLibTextCalls kFakeText{
    [] {
        sText.rgba = 0xFFFFFFFFu;
        sText.lineHeight = 40;
    },
    [] {},
    [](std::int32_t font, std::int32_t spacing) {
        sText.font = font;
        sText.spacing = spacing;
    },
    [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        // Packs red into the top byte and alpha into the lowest, so 240, 80, 40, 255 becomes
        // 0xF05028FF, the form the tests compare.
        sText.rgba = static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
                     static_cast<std::uint32_t>(b) << 8 | a;
    },
    [](std::int32_t pixels) { sText.lineHeight = pixels; },
    [](std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
        // Each print takes a snapshot of the current settings and copies the text into a string,
        // so the caller may reuse its buffer afterwards.
        sText.printed.push_back({x, y, align, sText.font, sText.spacing, sText.rgba, sText.lineHeight, text});
    },
    // Six pixels a character.
    [](std::int32_t, std::int32_t, const char* text) {
        // A fixed width makes centred positions easy to work out: "Page3(Two)" has 10 characters
        // and so measures 60 pixels in any font.
        return static_cast<std::int32_t>(6 * std::strlen(text));
    },
};

std::int32_t sRetraces = 1;
std::int32_t sRate = 60;
std::vector<std::int32_t> sCues;

// Writes a recognisable command holding the id, followed by the end of the list. The target needs
// room for two commands.
void Mark(DisplayCommand* list, std::uint64_t id) {
    list[0] = {0, id};
    list[1] = {0xDF000000u, 0};
}

// Leaves a list that ends at once, so a later call to it draws nothing and shows no marker.
void Unmark(DisplayCommand* list) {
    list[0] = {0xDF000000u, 0};
    list[1] = {0, 0};
}

// Runs emit with the global cursor pointed at a scratch list and returns what it wrote. The length
// is taken before the cursor is put back, because it is the distance the cursor moved. The scratch
// list holds 64 commands, which emit must not exceed.
std::vector<DisplayCommand> Capture(const std::function<void()>& emit) {
    std::vector<DisplayCommand> scratch(64);
    DisplayCommand* saved = gDlCursor;
    gDlCursor = scratch.data();
    emit();
    scratch.resize(static_cast<std::size_t>(gDlCursor - scratch.data()));
    gDlCursor = saved;
    return scratch;
}

// Packs a point in quarter pixels as two 12-bit fields, x above y: (400, 200), which is pixel
// (100, 50), gives 0x1900C8. The largest value is 4095, so coordinates must stay below 1024
// pixels.
std::uint64_t Corner(std::int32_t x4, std::int32_t y4) {
    return static_cast<std::uint64_t>(x4 & 0xFFF) << 12 | static_cast<std::uint64_t>(y4 & 0xFFF);
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PrintedText for failed comparisons to show readable fields.
void PrintTo(const PrintedText& p, std::ostream* out) {
    char rgba[16];
    std::snprintf(rgba, sizeof rgba, "%08X", p.rgba);
    *out << "{(" << p.x << ", " << p.y << ") align " << p.align << " font " << p.font << "/" << p.spacing
         << " " << rgba << " line " << p.lineHeight << " \"" << p.text << "\"}";
}

// The table is filled with zeros first, so only the two archives added below have entries. The
// archives go into the image before the table, since the table stores the value that Add returns
// for each.
UiDrawingTest::UiDrawingTest() : mTable(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0) {
    UiLib_ResetForTests();
    sText = FakeText{};
    sCues.clear();
    // The frame values are file-scope and outlive a test, so each test starts again from one
    // retrace at 60 Hz.
    SetFrame(1, 60);
    UiLib_SetFrameSourceForTests([] { return sRetraces; }, [] { return sRate; });
    UiLib_SetCuePlayerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    UiLib_SetTextCallsForTests(&kFakeText);
    PutBe32(mTable, 4 * kImageAsset, mRom.Add(ImageArchive()));
    PutBe32(mTable, 4 * kMessageAsset, mRom.Add(MessageArchive()));
    mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
    // The namespace is spelled out because the member Mark() hides the free function of the same
    // name inside the class.
    KorvaneTest::Mark(g2dSetupList, kSetupMark);
    KorvaneTest::Mark(g2dRestoreList, kRestoreMark);
    KorvaneTest::Mark(gOpaqueFillSetupList, kOpaqueFillMark);
    KorvaneTest::Mark(gXluFillSetupList, kXluFillMark);
}

// Undoes the constructor's changes to the shared lists and library state. The null cursor also
// matters to the next test: Load checks for a cursor that is not null, and a leftover one would
// pass that check.
UiDrawingTest::~UiDrawingTest() {
    Unmark(g2dSetupList);
    Unmark(g2dRestoreList);
    Unmark(gOpaqueFillSetupList);
    Unmark(gXluFillSetupList);
    UiLib_ResetForTests();
    Assets_ResetForTests();
    Gfx_ResetScissor();
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
}

void UiDrawingTest::PutAsset(std::uint32_t asset, const Bytes& file) {
    PutBe32(mTable, 4 * asset, mRom.Add(file));
    // The whole table is put again, since the changed entry is so far only in mTable.
    mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
}

void UiDrawingTest::Load(void (*loader)()) {
    RunOnGameThread([&] {
        RomAssetTable_Load();
        // A failed assertion here returns from the lambda only, and the loader is then not called.
        ASSERT_NE(Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES), nullptr);
        loader();
    });
    Gfx_CreateDynamicBuffers(0x8000, 1);
    ASSERT_NE(gDlCursor, nullptr);
    Gfx_SetRenderTarget(&gDlCursor, &mTarget);
    // The mark is set last, so anything written while the render target was being set stays out of
    // Drawn().
    Mark();
}

std::vector<DisplayCommand> UiDrawingTest::Drawn() const {
    // Reading does not move the mark: a second call returns the same commands again, followed by
    // whatever was drawn in between.
    return DisplayListReader::Run(mMark, gDlCursor);
}

void UiDrawingTest::Mark() {
    mMark = gDlCursor;
}

std::vector<PrintedText> UiDrawingTest::TakePrinted() {
    // Hands over the record and leaves it empty, so each call returns only what was printed since
    // the one before.
    return std::exchange(sText.printed, {});
}

std::vector<std::int32_t> UiDrawingTest::TakeCues() {
    return std::exchange(sCues, {});
}

void UiDrawingTest::SetFrame(std::int32_t retraces, std::int32_t hz) {
    sRetraces = retraces;
    sRate = hz;
}

std::vector<DisplayCommand> UiDrawingTest::Mode(std::uint32_t mode) {
    return {{0xE7000000u, 0}, {0xE200001Cu, mode}};
}

DisplayCommand UiDrawingTest::Prim(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {0xFA000000u, static_cast<std::uint64_t>(r) << 24 | static_cast<std::uint64_t>(g) << 16 |
                             static_cast<std::uint64_t>(b) << 8 | a};
}

DisplayCommand UiDrawingTest::Env(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Takes its colour word from Prim, as both commands pack colours the same way.
    return {0xFB000000u, Prim(r, g, b, a).w1};
}

std::vector<DisplayCommand> UiDrawingTest::Rect4(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                                 std::int32_t y1, std::int32_t s, std::int32_t t,
                                                 std::int32_t ds, std::int32_t dt, bool flip) {
    // The lower right corner goes in the first word and the upper left in the second. The 16-bit
    // casts keep a negative origin or step from spilling into the field above it.
    return {{(flip ? 0xE5000000u : 0xE4000000u) | Corner(x1, y1), Corner(x0, y0)},
            {0xE1000000u,
             static_cast<std::uint64_t>(static_cast<std::uint16_t>(s)) << 16 | static_cast<std::uint16_t>(t)},
            {0xF1000000u, static_cast<std::uint64_t>(static_cast<std::uint16_t>(ds)) << 16 |
                              static_cast<std::uint16_t>(dt)}};
}

std::vector<DisplayCommand> UiDrawingTest::Rect(std::int32_t x, std::int32_t y, std::int32_t w,
                                                std::int32_t h, std::int32_t s, std::int32_t t,
                                                std::int32_t ds, std::int32_t dt) {
    // Scales pixels by 4 and texels by 32. Rect(100, 50, 16, 16, ...) becomes corners (400, 200)
    // and (464, 264). The steps pass through unscaled, 1024 being one texel a pixel.
    return Rect4(4 * x, 4 * y, 4 * (x + w), 4 * (y + h), 32 * s, 32 * t, ds, dt);
}

std::vector<DisplayCommand> UiDrawingTest::Load(const ImageRecord* image) {
    // The expected commands come from the real loading routine, so the tests check which image is
    // loaded and when, not the words of the load itself.
    return Capture([image] { Image_LoadTexture(image); });
}

std::vector<DisplayCommand> UiDrawingTest::LoadMirrored(const ImageRecord* image, std::int32_t mask) {
    return Capture([image, mask] {
        Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0,
                        0, TEX_MIRROR, TEX_MIRROR, mask, mask, 0, 0);
    });
}

std::vector<DisplayCommand> UiDrawingTest::Fill(std::int32_t x, std::int32_t y, std::int32_t w,
                                                std::int32_t h) {
    // The corners are scaled as in Rect, but origin and steps are zero: Fill(8, 8, 41, 41) spans
    // 32 to 196 on both axes.
    return Join({{Prim(0, 0, 0, 255)}, Rect4(4 * x, 4 * y, 4 * (x + w), 4 * (y + h), 0, 0, 0, 0)});
}

DisplayCommand UiDrawingTest::Scissor(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Here the upper left corner is in the first word, the reverse of a texture rectangle.
    return {0xED000000u | Corner(4 * x0, 4 * y0), Corner(4 * x1, 4 * y1)};
}

std::vector<DisplayCommand> UiDrawingTest::Join(std::initializer_list<std::vector<DisplayCommand>> parts) {
    std::vector<DisplayCommand> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<const void*> UiDrawingTest::Textures(const std::vector<DisplayCommand>& drawn) {
    std::vector<const void*> out;
    for (const DisplayCommand& c : drawn) {
        if ((c.w0 >> 24) == 0xFD) {
            // The second word is wide enough for a host address, so it can be compared directly
            // with what Image_GetPixels returns.
            out.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.w1)));
        }
    }
    return out;
}

std::vector<DisplayCommand> UiDrawingTest::Rects(const std::vector<DisplayCommand>& drawn) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : drawn) {
        const auto op = c.w0 >> 24;
        // Both the plain and the flipped rectangle count, each with the two commands that carry
        // its origin and steps. Dividing the result's size by three gives the number of
        // rectangles.
        if (op == 0xE4 || op == 0xE5 || op == 0xE1 || op == 0xF1) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace KorvaneTest
