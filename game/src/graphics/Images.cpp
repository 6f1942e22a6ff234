// Image groups: loading and converting them once, the record accessors, texture loads and drawing
// in strips that fit the texture memory.

#include "game/graphics/Images.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "game/graphics/AssetSet.h"
#include "game/core/Heap.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using Game::Put;

// Prepares big-endian image groups for the host and draws their images. A freshly loaded group
// goes through ConvertGroup, which swaps the records in place and clears the offsets of those that
// do not fit; the offset table itself stays big-endian. Image_Get looks a record up through that
// table, and the accessors and loaders work from the pointer it returns, with the pixels directly
// behind the record. The drawing functions end in Image_DrawCroppedEx, which loads a palette once
// and then the pixels strip by strip.
constexpr std::uint32_t kRecordBytes = sizeof(ImageRecord);
constexpr std::uint32_t kOffsetMask = 0xFFFFFu;
constexpr std::uint32_t kPaletteGap = 8;
constexpr std::int32_t kStripBytes = 4096;
constexpr std::int32_t kOneTexel = 1024;

// Rows are not padded, so a 4-bit image halves its total texel count: 5 by 3 gives 15 / 2 = 7
// bytes. An unknown size gives 0.
std::uint32_t PixelBytesOf(std::uint32_t width, std::uint32_t height, std::uint32_t bitSize) {
    const std::uint32_t texels = width * height;
    switch (bitSize) {
    case TEX_SIZ_4BIT:
        return texels / 2;
    case TEX_SIZ_8BIT:
        return texels;
    case TEX_SIZ_16BIT:
        return texels * 2;
    case TEX_SIZ_32BIT:
        return texels * 4;
    default:
        return 0;
    }
}

// The bytes an image takes from its pixels on: the pixels, and for a colour-indexed one the gap and
// its palette.
std::uint64_t ImageBytesOf(const ImageRecord& record) {
    std::uint64_t bytes = PixelBytesOf(record.width, record.height, record.bitSize);
    if (record.format == TEX_FMT_CI) {
        // Palette entries take 2 bytes: a 4-bit image adds 8 + 32 = 40 bytes, any other size 8 +
        // 512 = 520.
        bytes += kPaletteGap + 2u * (record.bitSize == TEX_SIZ_4BIT ? 16u : 256u);
    }
    return bytes;
}

// Offsets keep their low 20 bits; an image whose record or pixels would lie outside the loaded
// group gets offset 0 and is not found.
void ConvertGroup(std::uint8_t* group, std::uint64_t size) {
    if (size < 4) {
        return;
    }
    // The stored count is capped by the words that fit: a 20-byte block has room for (20 - 4) / 4
    // = 4 offsets, whatever its first word says.
    const std::uint64_t count = std::min<std::uint64_t>(Game::ReadBe32(group), (size - 4) / 4);
    for (std::uint64_t i = 1; i <= count; ++i) {
        std::uint8_t* word = group + 4 * i;
        std::uint32_t offset = Game::ReadBe32(word) & kOffsetMask;
        // An offset names the pixels, and the record lies just in front of them, so a smaller
        // offset leaves no room for it.
        if (offset < kRecordBytes || offset > size) {
            offset = 0;
        } else {
            std::uint8_t* record = group + offset - kRecordBytes;
            Game::SwapHalfInPlace(record, 0);
            Game::SwapHalfInPlace(record, 2);
            Game::SwapHalfInPlace(record, 6);
            ImageRecord converted;
            std::memcpy(&converted, record, sizeof converted);
            if (offset + ImageBytesOf(converted) > size) {
                offset = 0;
            }
        }
        // Image_Get reads the table with ReadBe32, so the checked offset goes back in the stored
        // order.
        Game::WriteBe32(word, offset);
    }
}

void LoadPalette(const void* palette, std::uint32_t bitSize) {
    Put(0xFD100000u, Game::PointerWord(palette));
    Put(0xE8000000u, 0);
    Put(0xF5000100u, 0x07000000u);
    Put(Game::kLoadSync, 0);
    // The field at bit 14 holds the last entry: 15 for the 16 colours of a 4-bit image, 255 for
    // 256.
    Put(0xF0000000u, bitSize == TEX_SIZ_4BIT ? 0x0703C000u : 0x073FC000u);
    Put(Game::kPipeSync, 0);
}

} // namespace

extern "C" {

int32_t Image_LoadGroup(int32_t n) {
    AssetArchive* archive = Assets_GetArchive(ASSET_ARCHIVE_IMAGES);
    if (archive == nullptr) {
        return 0;
    }
    // A loaded group was converted already; a second ConvertGroup would swap its halves back.
    if (ArchiveEntry_GetLoaded(archive, n) != nullptr) {
        return 1;
    }
    auto* group = static_cast<std::uint8_t*>(ArchiveEntry_Acquire(archive, n, 1));
    if (group == nullptr) {
        return 0;
    }
    ConvertGroup(group, Heap_GetBlockSizeChecked(group));
    return 1;
}

// Records from Image_Get point into the group's own block, so they must not be used after this.
int32_t Image_FreeGroup(int32_t n) {
    return ArchiveEntry_Free(Assets_GetArchive(ASSET_ARCHIVE_IMAGES), n);
}

ImageRecord* Image_Get(int32_t group, int32_t index) {
    auto* table = static_cast<std::uint8_t*>(ArchiveEntry_GetLoaded(Assets_GetArchive(ASSET_ARCHIVE_IMAGES), group));
    if (table == nullptr || index < 0) {
        return nullptr;
    }
    const std::uint64_t size = Heap_GetBlockSizeChecked(table);
    // Entries follow the count word: index 3 lies at byte 16. The 64-bit sum cannot wrap for a
    // large index.
    const std::uint64_t at = 4 + 4 * static_cast<std::uint64_t>(index);
    if (size < 4 || static_cast<std::uint32_t>(index) >= Game::ReadBe32(table) || at + 4 > size) {
        return nullptr;
    }
    const std::uint32_t offset = Game::ReadBe32(table + at);
    return offset != 0 ? reinterpret_cast<ImageRecord*>(table + offset - kRecordBytes) : nullptr;
}

int32_t Image_GetWidth(const ImageRecord* image) {
    return image != nullptr ? image->width : 0;
}

int32_t Image_GetHeight(const ImageRecord* image) {
    return image != nullptr ? image->height : 0;
}

int32_t Image_GetFormat(const ImageRecord* image) {
    return image != nullptr ? image->format : -1;
}

int32_t Image_GetBitSize(const ImageRecord* image) {
    return image != nullptr ? image->bitSize : -1;
}

void* Image_GetPixels(const ImageRecord* image) {
    return image != nullptr ? const_cast<ImageRecord*>(image) + 1 : nullptr;
}

uint32_t Image_GetPixelBytes(const ImageRecord* image) {
    return image != nullptr ? PixelBytesOf(image->width, image->height, image->bitSize) : 0;
}

void* Image_GetPalette(const ImageRecord* image) {
    if (image == nullptr || image->format != TEX_FMT_CI) {
        return nullptr;
    }
    // Skips the record, the pixels and a gap as long as another record.
    return reinterpret_cast<std::uint8_t*>(const_cast<ImageRecord*>(image)) + 2 * kRecordBytes +
           Image_GetPixelBytes(image);
}

int32_t Image_LoadTexture(const ImageRecord* image) {
    if (image == nullptr) {
        return 0;
    }
    // The whole image goes into one load, without strips and without its palette.
    Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 1, 0,
                    TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    return 1;
}

int32_t Image_LoadTextureTile(const ImageRecord* image, int32_t tmem, int32_t tile) {
    if (image == nullptr) {
        return 0;
    }
    Gfx_LoadTextureTile(Image_GetPixels(image), tmem, tile, image->format, image->bitSize, image->width,
                        image->height, 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    return 1;
}

int32_t Image_DrawCroppedEx(int32_t x, int32_t y, int32_t cropRight, int32_t cropBottom, const ImageRecord* image,
                            int32_t align, uint32_t flags, uint32_t texFlags) {
    if (image == nullptr || image->width == 0 || image->height == 0 || image->bitSize > TEX_SIZ_32BIT) {
        return 0;
    }
    const std::int32_t width = image->width;
    const std::int32_t height = image->height;
    const void* palette = Image_GetPalette(image);
    // Texels that fit 4096 bytes: 8192 at 4 bits, 4096 at 8, 2048 at 16 and 1024 at 32. The 4-bit
    // case stands apart because its shift count would be negative.
    std::int32_t texels = image->bitSize == TEX_SIZ_4BIT ? 2 * kStripBytes : kStripBytes >> (image->bitSize - 1);
    if (palette != nullptr) {
        // The palette needs the other half of texture memory.
        texels /= 2;
    }
    // Rows come in pairs; an image too wide for two rows a strip is not drawn.
    const std::int32_t rows = (texels / width) & ~1;
    // A 16-bit image 400 wide gets 2048 / 400 = 5, evened to 4 rows; above 1024 wide it gets none.
    if (rows < 2) {
        return 0;
    }
    if (palette != nullptr) {
        LoadPalette(palette, image->bitSize);
    }
    // x is the left edge by default, the centre for 1 and the right edge for 2, measured on the
    // uncropped width.
    if (align == 2) {
        x -= width;
    } else if (align == 1) {
        x -= width / 2;
    }
    // A negative crop, or one past the whole image, draws all of it: never more rows or columns
    // than the image has.
    const std::int32_t drawnHeight = cropBottom < 0 || height - cropBottom < 0 ? height : height - cropBottom;
    const std::int32_t drawnWidth = cropRight < 0 || width - cropRight < 0 ? width : width - cropRight;
    const bool mirrored = (flags & IMAGE_MIRROR) != 0;
    const bool flipped = (flags & IMAGE_FLIP) != 0;
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    // Texture coordinates count 1/32 texels: a mirrored image 64 wide starts at 63 * 32 = 2016 and
    // steps backwards.
    const std::int32_t s = mirrored ? (width - 1) * 32 : 0;
    const std::int32_t dsdx = mirrored ? -kOneTexel : kOneTexel;
    const std::int32_t dtdy = flipped ? -kOneTexel : kOneTexel;
    for (std::int32_t r = 0; r < drawnHeight; r += rows) {
        const std::int32_t n = std::min(rows, drawnHeight - r);
        // r is a multiple of the even strip height, so r * width / 2 never cuts a 4-bit byte in
        // half.
        const std::uint32_t offset = image->bitSize == TEX_SIZ_4BIT
                                         ? static_cast<std::uint32_t>(r * width / 2)
                                         : PixelBytesOf(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(r),
                                                        image->bitSize);
        // The load covers the full width; a right crop narrows only the rectangle.
        Gfx_LoadTexture(pixels + offset, image->format, image->bitSize, width, n, 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0,
                        0, 0);
        const std::int32_t top = flipped ? y + drawnHeight - r - n - 1 : y + r;
        // A flipped strip starts on its own last row, t = 96 for 4 rows, and steps upwards.
        const std::int32_t t = flipped ? (n - 1) * 32 : 0;
        Gfx_DrawTexRect(x, top, drawnWidth, n, s, t, dsdx, dtdy, texFlags);
        if ((flags & IMAGE_WITH_MIRRORED_COPY) != 0) {
            Gfx_DrawTexRect(x + width, top, width, n, (width - 1) * 32, t, mirrored ? kOneTexel : -kOneTexel, dtdy,
                            texFlags);
        }
    }
    return 1;
}

int32_t Image_DrawEx(int32_t x, int32_t y, const ImageRecord* image, int32_t align, uint32_t flags, uint32_t texFlags) {
    return Image_DrawCroppedEx(x, y, 0, 0, image, align, flags, texFlags);
}

int32_t Image_Draw(int32_t x, int32_t y, const ImageRecord* image, int32_t align, uint32_t texFlags) {
    return Image_DrawCroppedEx(x, y, 0, 0, image, align, 0, texFlags);
}

int32_t Image_DrawCropped(int32_t x, int32_t y, int32_t cropRight, int32_t cropBottom, const ImageRecord* image,
                          int32_t align, uint32_t texFlags) {
    return Image_DrawCroppedEx(x, y, cropRight, cropBottom, image, align, 0, texFlags);
}

} // extern "C"
