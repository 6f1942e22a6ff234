/*
 * Puts the library into a known state for each test and takes it down again, with builders for
 * what the tests draw and read. The constructor sets up the render target, pool and assets; a test
 * then lifts the library's data, adds groups or a font, and builds its tree from the arena. The
 * installed tables point into members of the fixture, so these must stay unchanged in size while
 * in use, and the destructor detaches the globals before the members go. TexRect and OfOp build
 * and pick out display commands for comparison.
 */
#include "AcademyFixture.h"

#include "../../graphics/AssetGroups.h"

#include "game/core/Application.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"

#include "port/runtime/Lifting.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

namespace {

// Indices below this count are valid. Characters without an entry in the charset map to glyph 0.
constexpr std::uint32_t kAcademyGlyphs = 4;
constexpr std::uint8_t kAcademyWideGlyph = 1, kAcademyNarrowGlyph = 2;

} // namespace

AcademyTest::AcademyTest(std::uint32_t heapBytes) : mFrame(0x20000, heapBytes) {
    Gfx_SetRenderTarget(&gDlCursor, &mTarget);
    gSystemPool = Pool_Create(0x2000, 0);
    Assets_Init(0);
    // Marked last, so commands written during set-up are not counted as a test's own drawing.
    Mark();
}

// This body runs before the members are destroyed, so the globals let go of the tables, font and
// charset while those still exist.
AcademyTest::~AcademyTest() {
    AcademyLib_ResetForTests();
    Text_ResetForTests();
    Game_InstallApplication(nullptr);
    Assets_ResetForTests();
    Handle_ResetForTests();
    UiNode_ResetForTests();
    Screen_ResetForTests();
    Gfx_ResetScissor();
    gSystemPool = nullptr;
    Port::ResetLiftingForTests();
    Port_InstallGameTables(nullptr);
}

void AcademyTest::InstallLibraryData(const std::vector<std::uint8_t>& baseColors) {
    // Copied into a member because the table entry below keeps a pointer to the bytes, and the
    // argument may be a temporary.
    mBaseColors = baseColors;
    mData = {{kTintedList, 0, mTinted.commands},   {kPictureList, 0, mPicture.commands},
             {kShadeTexture, 0, mShade.data()},     {kBaseColors, 0, mBaseColors.data()},
             {kFlatList, 0, mFlat.commands},        {kTiledList, 0, mTiled.commands},
             {kBlendList, 0, mBlend.commands},      {kMarkerList, 0, mMarker.commands},
             {kLineColor, 0, &mLineColor},          {kFrameSequence, 0, &mSequence},
             {kMarkerSpeed, 0, &mMarkerSpeed},      {kMarkerLift, 0, &mMarkerLift},
             {kMarkerPull, 0, &mMarkerPull},        {kMarkerFade, 0, &mMarkerFade}};
    // Appended behind the library's entries, so the addresses must be above kMarkerFade for the
    // table to stay in ascending order.
    mData.insert(mData.end(), mExtraData.begin(), mExtraData.end());
    // Taken after the last insertion, since growing the vector may move its entries.
    mTables.data = mData.data();
    mTables.dataCount = static_cast<std::uint32_t>(mData.size());
    mTables.displayCommandType = -1;
    Port_InstallGameTables(&mTables);
    // The initialisers are positional, so their order has to match the fields of AcademyLibData.
    gAcademyLibData = AcademyLibData{kTintedList, kPictureList, kShadeTexture, kBaseColors, kFlatList,
                                     kTiledList,  kBlendList,   kMarkerList,   kLineColor,  kFrameSequence,
                                     kMarkerSpeed, kMarkerLift, kMarkerPull,   kMarkerFade};
}

void AcademyTest::InstallData(const std::vector<GameAddressEntry>& data) {
    // Replaces any data given earlier, then installs the whole table again. Base colours already
    // chosen are kept; without any, 72 zero bytes stand in.
    mExtraData = data;
    InstallLibraryData(mBaseColors.empty() ? std::vector<std::uint8_t>(72, 0) : mBaseColors);
}

void AcademyTest::AddLayout(std::uint32_t n, const Bytes& layout) {
    // In this and the next three helpers a failed assertion returns from the helper alone; the
    // test that called it carries on.
    ASSERT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, layout));
}

void AcademyTest::AddEntry8(std::uint32_t n, const Bytes& entry) {
    ASSERT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_ENTRY8, n, entry));
}

void AcademyTest::AddImageGroup(std::uint32_t n, const std::vector<SyntheticImage>& images) {
    ASSERT_TRUE(InstallImageGroup(n, images));
}

void AcademyTest::AddMessageGroup(std::uint32_t n, const std::vector<std::string>& texts) {
    ASSERT_TRUE(InstallMessageGroup(n, texts));
}

void AcademyTest::InstallFont(std::int32_t fontId) {
    // No font archive: the fonts are the test's own.
    GameApplication app{};
    app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
    Game_InstallApplication(&app);
    // A single-byte character set: 0x20..0x7F map through the first table.
    mCharset.assign(16 + 96 + 96, 0);
    // A 16-byte header with big-endian words: the glyph count ends at byte 3, and the offsets of
    // the two 96-byte tables, 16 and 112, end at bytes 7 and 11.
    mCharset[0] = 1;
    mCharset[3] = kAcademyGlyphs;
    mCharset[7] = 16;
    mCharset[11] = 16 + 96;
    // The table starts at character 0x20, so 'W' (0x57) is entry 55, at byte 71.
    mCharset[16 + 'W' - 0x20] = kAcademyWideGlyph;
    mCharset[16 + 'i' - 0x20] = kAcademyNarrowGlyph;
    Charset_Install(mCharset.data(), static_cast<std::uint32_t>(mCharset.size()));
    ASSERT_NE(Text_Init(0, 0), nullptr);
    // Glyph widths, cells as large as the largest font's, then the blend block.
    const std::size_t cell = 24 * 24;
    mFont.assign(kAcademyGlyphs + kAcademyGlyphs * cell + cell, 0);
    // Glyphs not set below get width 6 and so advance 5 pixels.
    std::fill(mFont.begin(), mFont.begin() + kAcademyGlyphs, 6);
    // A glyph's advance is its width byte less one.
    mFont[kAcademyWideGlyph] = 11;
    mFont[kAcademyNarrowGlyph] = 4;
    Text_InstallFont(fontId, mFont.data(), static_cast<std::uint32_t>(mFont.size()));
}

UiNode* AcademyTest::Root() {
    return UiNode_CreateRoot(mArena.Get(), nullptr);
}

UiNode* AcademyTest::Group(UiNode* parent, std::uint32_t name, std::int16_t x, std::int16_t y, std::int16_t w,
                           std::int16_t h) {
    UiNode* node = UiNode_CreateGroup(mArena.Get(), nullptr, name, x, y, w, h);
    UiNode_AddChild(parent, node);
    return node;
}

UiNode* AcademyTest::Image(UiNode* parent, std::uint32_t name, std::int16_t x, std::int16_t y,
                           std::uint16_t group, std::uint16_t index, std::int16_t w, std::int16_t h) {
    UiNode* node = UiNode_CreateImage(mArena.Get(), nullptr, name, x, y, w, h, group, index, 0, 0, 0, 0);
    UiNode_AddChild(parent, node);
    return node;
}

UiNode* AcademyTest::Text(UiNode* parent, std::uint32_t name, std::int16_t x, std::int16_t y,
                          std::uint16_t group, std::uint16_t index) {
    UiNode* node = UiNode_CreateText(mArena.Get(), nullptr, name, x, y, 100, 20, 1, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                     0, 0, group, index);
    UiNode_AddChild(parent, node);
    return node;
}

std::vector<DisplayCommand> TexRect(int x0, int y0, int x1, int y1, int s, int t, int dsdx, int dtdy,
                                    bool flipped) {
    auto corner = [](int x, int y) {
        // Ten bits of whole pixels placed as quarter pixels: (120, 60) becomes 0x1E00F0. Negative
        // values wrap within their field.
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x) << 14) & 0xFFC000u) |
               static_cast<std::uint64_t>((y & 0x3FF) << 2);
    };
    // Signed values are cut to 16 bits, so a step of -1024 becomes 0xFC00.
    auto half = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    // The lower right corner goes in the first word and the upper left in the second. Coordinates
    // and steps follow in two half-word commands, which is why callers compare three commands per
    // rectangle.
    return {{(flipped ? 0xE5000000u : 0xE4000000u) | corner(x1, y1), corner(x0, y0)},
            {0xE1000000u, half(s) << 16 | half(t)},
            {0xF1000000u, half(dsdx) << 16 | half(dtdy)}};
}

std::vector<DisplayCommand> OfOp(const std::vector<DisplayCommand>& commands, std::uint32_t op) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : commands) {
        // The opcode is the top byte of the first word. Matches keep their order, so at(0) and
        // back() mean first and last written.
        if ((c.w0 >> 24) == op) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace KorvaneTest
