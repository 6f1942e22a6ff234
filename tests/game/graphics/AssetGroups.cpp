/*
 * Puts hand-made groups and a font into the running game's state, so that the code under test
 * finds them where loading would have left them. The image and message installers build a file and
 * hand it to the common group installer, which copies it to the game heap and stores its handle in
 * the current asset set. That set must exist first. The font installer does not use the set
 * itself: it fills buffers owned by the caller and registers them with the text code.
 */
#include "AssetGroups.h"

#include "game/core/Application.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

namespace {

// Room for the highest group numbers the game's screens use.
constexpr std::uint32_t kArchiveEntries = 512;
constexpr std::uint32_t kGlyphCount = 4;
constexpr std::uint8_t kWideGlyph = 1, kNarrowGlyph = 2;

} // namespace

bool InstallAssetGroup(std::uint32_t slot, std::uint32_t n, const Bytes& file) {
    AssetSet* set = Assets_Get();
    if (set == nullptr) {
        return false;
    }
    if (set->archives[slot] == nullptr) {
        // A 16-byte header and 16 bytes for each entry: 16 + 16 * 512 = 8208. The zero fill below
        // leaves the entries no test has filled with a zero handle.
        const std::uint32_t bytes = 16 + 16 * kArchiveEntries;
        auto* archive = static_cast<AssetArchive*>(Heap_Alloc(bytes, 0));
        if (archive == nullptr) {
            return false;
        }
        std::memset(archive, 0, bytes);
        archive->count = kArchiveEntries;
        set->archives[slot] = archive;
    }
    // A number past the archive's count leaves by the same exit as a full heap, with no block
    // taken for it.
    void* data = n < set->archives[slot]->count ? Heap_Alloc(static_cast<std::uint32_t>(file.size()), 0) : nullptr;
    if (data == nullptr) {
        return false;
    }
    std::memcpy(data, file.data(), file.size());
    set->archives[slot]->entries[n].handle = Handle_Register(data);
    return true;
}

bool InstallImageGroup(std::uint32_t n, const std::vector<SyntheticImage>& images) {
    Bytes file = ImageGroupFile(images);
    // Loading turns each image's record into host order.
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Offsets are big-endian words from byte 4, one per image, and point at the pixels; the
        // 8-byte record lies just before them. An offset of 24 puts the record at 16.
        const std::size_t offset = (std::size_t{file[4 + 4 * i]} << 24 | std::size_t{file[5 + 4 * i]} << 16 |
                                    std::size_t{file[6 + 4 * i]} << 8 | file[7 + 4 * i]) -
                                   8;
        ImageRecord record{images[i].width, images[i].height, images[i].format, images[i].bitSize, 0};
        std::memcpy(file.data() + offset, &record, sizeof record);
    }
    return InstallAssetGroup(ASSET_ARCHIVE_IMAGES, n, file);
}

bool InstallMessageGroup(std::uint32_t n, const std::vector<std::string>& texts) {
    return InstallAssetGroup(ASSET_ARCHIVE_MESSAGES, n, MessageTableFile(texts));
}

bool InstallTestFont(TestFont& font, std::int32_t fontId) {
    // No font archive: the fonts are the test's own.
    GameApplication app{};
    app.Lang_GetTextRomAddress = [](std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; };
    Game_InstallApplication(&app);
    // A single-byte character set: 0x20..0x7F map through the first table.
    Bytes& charset = font.charset;
    // Bytes 7 and 11 of the 16-byte header give the offsets of the two 96-byte tables, 16 and 112.
    // 'W' is 0x57, so its entry is 16 + 0x37 = 71. Characters left at zero use glyph 0.
    charset.assign(16 + 96 + 96, 0);
    charset[0] = 1;
    charset[3] = kGlyphCount;
    charset[7] = 16;
    charset[11] = 16 + 96;
    charset[16 + 'W' - 0x20] = kWideGlyph;
    charset[16 + 'i' - 0x20] = kNarrowGlyph;
    Charset_Install(charset.data(), static_cast<std::uint32_t>(charset.size()));
    if (Text_Init(0, 0) == nullptr) {
        return false;
    }
    // Glyph widths, cells as large as the largest font's, then the blend block.
    const std::size_t cell = 24 * 24;
    Bytes& glyphs = font.glyphs;
    // Four width bytes, four cells of 576 bytes and one more cell: 2884 bytes, with blank pixels.
    glyphs.assign(kGlyphCount + kGlyphCount * cell + cell, 0);
    std::fill(glyphs.begin(), glyphs.begin() + kGlyphCount, 6);
    // A glyph's advance is its width byte less one.
    glyphs[kWideGlyph] = 11;
    glyphs[kNarrowGlyph] = 4;
    Text_InstallFont(fontId, glyphs.data(), static_cast<std::uint32_t>(glyphs.size()));
    return true;
}

} // namespace KorvaneTest
