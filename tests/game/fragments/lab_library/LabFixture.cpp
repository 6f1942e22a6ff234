/*
 * Sets up the game state a Lab test needs and turns the display list the library wrote into values
 * a test can compare. The constructor hooks the cue listener and points the renderer at the
 * fixture's target, and the destructor resets the shared state for the next test. Cues and
 * messages live in file-level containers, because the hooks that use them are plain functions with
 * no access to the fixture. A test that draws text calls UseText() first; the readers further down
 * work on the commands that Written() or Drawn() returns.
 */
#include "LabFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <utility>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sCues;
std::map<std::pair<std::int32_t, std::int32_t>, std::string> sMessages;

void OnCue(std::int32_t cue) {
    sCues.push_back(cue);
}

constexpr std::uint32_t kArchiveEntries = 400;
constexpr std::uint32_t kGlyphs = 8;
constexpr std::uint8_t kGlyphA = 1, kGlyphB = 2, kGlyphSpace = 3;

// Writes the high byte first whatever the host's own byte order: 400 (0x190) becomes 00 00 01 90.
void PutBe32(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

// Width bytes, then each glyph's cell filled with its number.
std::vector<std::uint8_t> Font(int width, int height) {
    const std::size_t cell = static_cast<std::size_t>(width) * height;
    // Eight width bytes, eight cells and one more zeroed cell: 16 x 10 gives 8 + 8 * 160 + 160 =
    // 1448 bytes.
    std::vector<std::uint8_t> font(kGlyphs + kGlyphs * cell + cell, 0);
    for (std::uint32_t g = 0; g < kGlyphs; ++g) {
        font[g] = 6;
        std::memset(font.data() + kGlyphs + g * cell, static_cast<int>(g), cell);
    }
    // These must follow the loop, which first gives every glyph the width 6.
    font[kGlyphA] = 8;
    font[kGlyphB] = 9;
    font[kGlyphSpace] = 4;
    return font;
}

} // namespace

LabTest::LabTest() {
    sCues.clear();
    sMessages.clear();
    Sound_SetCueListenerForTests(&OnCue);
    Gfx_SetRenderTarget(&gDlCursor, &mTarget);
    LabLib_ResetForTests();
    Lang_SetEnglish(0);
    // Taken last, so that commands written during set-up stay out of Written() and Drawn().
    mMark = gDlCursor;
}

// The body runs while the members still exist, so the text state is reset before the character set
// and font bytes it was given are freed.
LabTest::~LabTest() {
    Sound_SetCueListenerForTests(nullptr);
    sMessages.clear();
    Video_SetFramesPerSecondForTests(0);
    LabLib_ResetForTests();
    GameFlow_ResetHandlersForTests();
    Pad_ResetForTests();
    Menu_ResetForTests();
    Text_ResetForTests();
    Assets_ResetForTests();
    Handle_ResetForTests();
    Lang_SetEnglish(0);
    Game_InstallApplication(nullptr);
    gSystemPool = nullptr;
    Gfx_ResetScissor();
    Screen_ResetForTests();
}

void LabTest::Hold(std::uint16_t buttons) {
    PadState& pad = gPadStates[0];
    // Worked out before held is overwritten; the other way round pressed would always be 0.
    // Holding the same button for two calls gives a press in the first one alone.
    pad.pressed = static_cast<std::uint16_t>(buttons & ~pad.held);
    pad.held = buttons;
}

std::vector<std::int32_t> LabTest::TakeCues() {
    std::vector<std::int32_t> cues;
    // The swap also empties the shared list, so a second call in a row returns nothing.
    cues.swap(sCues);
    return cues;
}

void LabTest::SetMessage(std::int32_t group, std::int32_t index, const char* text) {
    // The text is copied and replaces an earlier one at the same place; it must not be null.
    sMessages[{group, index}] = text;
}

void InstallImageGroup(AssetArchive*& archive, std::int32_t group, const std::vector<LabImage>& images) {
    AssetSet* set = Assets_Init(0);
    ASSERT_NE(set, nullptr);
    if (archive == nullptr) {
        const std::uint32_t bytes = 16 + 16 * kArchiveEntries;
        archive = static_cast<AssetArchive*>(Heap_Alloc(bytes, 0));
        ASSERT_NE(archive, nullptr);
        // Groups that are never installed keep an entry of zeros.
        std::memset(archive, 0, bytes);
        archive->count = kArchiveEntries;
        set->archives[ASSET_ARCHIVE_IMAGES] = archive;
    }
    // The table is a count word, one offset word per image, then the records, each followed by
    // room for its texels. With two images the size starts at 12 and is rounded up to 16, where
    // the first record goes.
    std::size_t size = 4 + 4 * images.size();
    std::vector<std::size_t> at;
    for (const LabImage& image : images) {
        size = (size + 7) & ~std::size_t{7};
        // The offset points behind the record, at the texels; a reader finds the record by
        // stepping back from it.
        at.push_back(size + sizeof(ImageRecord));
        const std::size_t texels = std::size_t{image.width} * image.height;
        // Size 0 takes half a byte a texel and needs its own case, since the shift would be by -1.
        // Sizes 1, 2 and 3 take 1, 2 and 4 bytes: 160 texels of size 2 need 160 << 1 = 320.
        size += sizeof(ImageRecord) + (image.bitSize == 0 ? texels / 2 : texels << (image.bitSize - 1));
    }
    auto* table = static_cast<std::uint8_t*>(Heap_Alloc(static_cast<std::uint32_t>(size), 0));
    ASSERT_NE(table, nullptr);
    std::memset(table, 0, size);
    PutBe32(table, static_cast<std::uint32_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        PutBe32(table + 4 + 4 * i, static_cast<std::uint32_t>(at[i]));
        const ImageRecord record{images[i].width, images[i].height, images[i].format, images[i].bitSize, 0};
        std::memcpy(table + at[i] - sizeof record, &record, sizeof record);
    }
    // The group has to be from 0 to 399, the entries allocated above.
    archive->entries[group].handle = Handle_Register(table);
}

void LabTest::InstallImageGroup(std::int32_t group, const std::vector<LabImage>& images) {
    // The qualified name is needed, because the plain one would find this member again. mImages
    // keeps the archive between calls, so later groups join the same one.
    KorvaneTest::InstallImageGroup(mImages, group, images);
}

void LabTest::UseText() {
    // No font archive in the cartridge image: the fonts are the test's.
    static const GameApplication kNoTextRom = [] {
        GameApplication app{};
        app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
        app.Enh_GetMentorText = [](std::int32_t group, std::int32_t index) -> const char* {
            // Looked up at the time of the call, so messages set after UseText() are found too.
            // The pointer returned holds until that message is replaced or the map is cleared.
            const auto found = sMessages.find({group, index});
            return found != sMessages.end() ? found->second.c_str() : nullptr;
        };
        return app;
    }();
    Game_InstallApplication(&kNoTextRom);
    // One byte a character; the tables of the characters and of the symbols.
    mCharset.assign(16 + 96 + 96, 0);
    mCharset[0] = 1;
    mCharset[3] = kGlyphs;
    // 16 and 112 are where the two tables start in the buffer, 96 entries each.
    mCharset[7] = 16;
    mCharset[11] = 16 + 96;
    // A table entry is the character less 0x20: 'A' (0x41) is entry 33, byte 49. Characters not
    // set here stay 0.
    mCharset[16 + 'A' - 0x20] = kGlyphA;
    mCharset[16 + 'B' - 0x20] = kGlyphB;
    mCharset[16 + ' ' - 0x20] = kGlyphSpace;
    Charset_Install(mCharset.data(), static_cast<std::uint32_t>(mCharset.size()));
    gSystemPool = Pool_Create(0x2000, 0);
    ASSERT_NE(Text_Init(0, 0), nullptr);
    // The bytes are kept in members, so they last as long as the fixture does.
    mFont1 = Font(16, 10);
    mFont2 = Font(16, 12);
    mFont8 = Font(24, 20);
    Text_InstallFont(1, mFont1.data(), static_cast<std::uint32_t>(mFont1.size()));
    Text_InstallFont(2, mFont2.data(), static_cast<std::uint32_t>(mFont2.size()));
    Text_InstallFont(8, mFont8.data(), static_cast<std::uint32_t>(mFont8.size()));
    Text_GetState()->defaultFont = 1;
    Text_Begin();
    Text_SetFont(1, 0);
    // Moves the mark past anything the text set-up wrote.
    Mark();
}

// GoogleTest finds this overload through the argument's namespace and uses it to print rectangles
// in failed comparisons.
void PrintTo(const TexRect& r, std::ostream* out) {
    *out << "{tile " << r.tile << ", (" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << "), st "
         << r.s << "/" << r.t << ", steps " << r.dsdx << "/" << r.dtdy << "}";
}

std::vector<TexRect> TexRects(const std::vector<DisplayCommand>& commands) {
    std::vector<TexRect> rects;
    // Corners are 12-bit numbers in quarter pixels: 200 is pixel 50, and a fraction is dropped.
    const auto x = [](std::uint64_t w) { return static_cast<int>((w >> 12) & 0xFFF) / 4; };
    const auto y = [](std::uint64_t w) { return static_cast<int>(w & 0xFFF) / 4; };
    // The 16-bit cast keeps the sign: 0xFC00 reads as -1024.
    const auto hi = [](std::uint64_t w) { return static_cast<int>(static_cast<std::int16_t>(w >> 16)); };
    const auto lo = [](std::uint64_t w) { return static_cast<int>(static_cast<std::int16_t>(w)); };
    // A rectangle spans three commands, so one without its two followers is left out. Adding to i,
    // not subtracting from size(), keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 2 < commands.size(); ++i) {
        const DisplayCommand& c = commands[i];
        if ((c.w0 >> 24) != 0xE4) {
            continue;
        }
        // The first command has the tile and the upper left corner in w1 and the lower right
        // corner in w0; the next two carry the origin and the steps in w1.
        rects.push_back({static_cast<int>((c.w1 >> 24) & 7), x(c.w1), y(c.w1), x(c.w0), y(c.w0),
                         hi(commands[i + 1].w1), lo(commands[i + 1].w1), hi(commands[i + 2].w1),
                         lo(commands[i + 2].w1)});
    }
    return rects;
}

std::vector<DisplayCommand> OfOp(const std::vector<DisplayCommand>& commands, std::uint8_t op) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : commands) {
        if ((c.w0 >> 24) == op) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::uint32_t> EnvColors(const std::vector<DisplayCommand>& commands) {
    std::vector<std::uint32_t> colours;
    for (const DisplayCommand& c : OfOp(commands, 0xFB)) {
        colours.push_back(static_cast<std::uint32_t>(c.w1));
    }
    return colours;
}

// The old commands are saved before the body overwrites them. The list needs at least two commands
// and must outlive the mark; the second one written ends the display list, so a run returns right
// after the mark.
ListMark::ListMark(DisplayCommand* list, std::uint64_t id) : mList(list), mSaved{list[0], list[1]} {
    list[0] = {0, id};
    list[1] = {0xDF000000u, 0};
}

ListMark::~ListMark() {
    mList[0] = mSaved[0];
    mList[1] = mSaved[1];
}

std::vector<std::uint64_t> MarksIn(const std::vector<DisplayCommand>& commands,
                                   const std::vector<std::uint64_t>& ids) {
    std::vector<std::uint64_t> out;
    for (const DisplayCommand& c : commands) {
        // Testing w0 as well keeps out a real command whose w1 happens to equal an id. A list
        // called twice gives its id twice.
        if (c.w0 == 0 && std::find(ids.begin(), ids.end(), c.w1) != ids.end()) {
            out.push_back(c.w1);
        }
    }
    return out;
}

// Eight bytes for the record and two for each pixel, all zero at first: 16 x 10 takes 328.
OwnImage::OwnImage(std::uint16_t width, std::uint16_t height) : bytes(8 + std::size_t{width} * height * 2) {
    const ImageRecord record{width, height, 0, 2, 0};
    std::memcpy(bytes.data(), &record, sizeof record);
}

} // namespace KorvaneTest
