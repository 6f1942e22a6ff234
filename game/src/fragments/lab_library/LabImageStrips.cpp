// The game-edition icon and large images drawn in strips of texture loads.

#include "game/fragments/lab_library/LabDrawing.h"

#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Texture memory in 16-bit units.
constexpr std::int32_t kLoadUnits = 2048;

// rowSize is in 16-bit units and rows is how many such rows go into one load.
struct RowsOfSize {
    std::uint16_t rowSize;
    std::uint16_t rows;
};

// As many full rows as texture memory holds: a row size of 12 gives 2048 / 12 = 170.
constexpr RowsOfSize Whole(std::uint16_t rowSize) {
    return {rowSize, static_cast<std::uint16_t>(kLoadUnits / rowSize)};
}

// The rows of one block load for the row sizes that have any, ascending; every other row size takes
// a rectangle load.
constexpr RowsOfSize kBlockRows[] = {
    Whole(4),   Whole(8),   Whole(12),  Whole(16), Whole(20),  Whole(24), Whole(28),  Whole(32),  Whole(36),
    Whole(40),  {44, 20},   Whole(48),  {52, 26},  {56, 14},   {60, 19},  Whole(64),  {68, 13},   Whole(72),
    Whole(76),  {80, 8},    {84, 9},    {88, 4},   {92, 4},    {96, 5},   Whole(100), {104, 13},  Whole(108),
    {112, 3},   {116, 6},   {120, 3},   {124, 2},  Whole(128), {132, 2},  {136, 2},   {140, 3},   Whole(144),
    {148, 2},   Whole(152), {156, 2},   {160, 1},  Whole(164), {168, 4},  {172, 2},   {176, 2},   {180, 2},
    {184, 2},   {188, 2},   {192, 2},   {196, 4},  Whole(200), {208, 1},  {212, 2},   Whole(216), {224, 1},
    Whole(228), {236, 2},   {244, 1},   {252, 1},  Whole(256), {268, 1},  {276, 1},   {284, 2},   {296, 1},
    Whole(304), {316, 4},   Whole(328), {344, 1},  {360, 1},   {376, 1},  {392, 2},   {412, 1},   Whole(432),
    Whole(456), {484, 1},   Whole(512), {548, 2},  {588, 1},   {632, 2},  Whole(684), {748, 1},   Whole(820),
    Whole(912),
};

// Checked at compile time because the binary search in LabLib_RowsPerLoad finds entries only in
// ascending order; the strict comparison also rules out duplicates.
constexpr bool Ascending() {
    for (std::size_t i = 1; i < std::size(kBlockRows); ++i) {
        if (kBlockRows[i - 1].rowSize >= kBlockRows[i].rowSize) {
            return false;
        }
    }
    return true;
}
static_assert(Ascending() && std::size(kBlockRows) == 82, "the block-load rows");

// 16-bit units of a row for a block load; 0 when the width does not fill whole 64-bit words.
std::int32_t BlockRowSize(std::int32_t bitSize, std::int32_t width) {
    // Each divisor is the number of texels in 64 bits, so a valid row size is a multiple of 4.
    // Sixteen 4-bit texels and two 32-bit ones both give 4 units.
    switch (bitSize) {
    case TEX_SIZ_4BIT:
        return width % 16 == 0 ? width / 4 : 0;
    case TEX_SIZ_8BIT:
        return width % 8 == 0 ? width / 2 : 0;
    case TEX_SIZ_16BIT:
        return width % 4 == 0 ? width : 0;
    case TEX_SIZ_32BIT:
        return width % 2 == 0 ? width * 2 : 0;
    default:
        return 0;
    }
}

std::int64_t StripBytes(std::int32_t bitSize, std::int32_t width, std::int32_t rows) {
    // The product is 64 bits wide so that a large strip cannot overflow. At 16 bits, 320 x 6
    // texels shift to 3840 bytes.
    const std::int64_t texels = std::int64_t{width} * rows;
    return bitSize == TEX_SIZ_4BIT ? texels / 2 : texels << (bitSize - 1);
}

// The edition icons by game id 0..6.
constexpr std::int32_t kGameIcons[] = {2, 5, 4, 1, 7, 3, 6};

} // namespace

extern "C" {

void LabLib_DrawGameIcon(int32_t gameId, int32_t x, int32_t y, int32_t alignment, uint32_t flags) {
    // Ids outside 1 to 6 share the icon of id 0, which is image 2.
    const std::int32_t index = gameId >= 1 && gameId <= 6 ? kGameIcons[gameId] : kGameIcons[0];
    Image_Draw(x, y, Image_Get(LAB_GAME_ICON_GROUP, index), alignment, flags);
}

// Gives 0 when the width cannot take a block load, which LabLib_DrawImageStrips reads as a call
// for rectangle loads.
uint16_t LabLib_RowsPerLoad(int32_t bitSize, int32_t width, int32_t preSwapped) {
    const std::int32_t rowSize = BlockRowSize(bitSize, width);
    if (rowSize <= 0) {
        return 0;
    }
    // Pre-swapped images bypass the table: a row size of 44 gives 46 rows here but 20 from the
    // table.
    if (preSwapped != 0) {
        return static_cast<uint16_t>(kLoadUnits / rowSize);
    }
    const auto* end = std::end(kBlockRows);
    const auto* it =
        std::lower_bound(std::begin(kBlockRows), end, rowSize,
                         [](const RowsOfSize& e, std::int32_t size) { return e.rowSize < size; });
    // The search stops at the first entry not smaller than the row size, so it still has to be
    // compared: 320 lands on 328 and yields 0.
    return it != end && it->rowSize == rowSize ? it->rows : 0;
}

// Rounds a row up to whole 64-bit words, in 16-bit units. Seventeen 4-bit texels need 68 bits, so
// they take two words, or 8 units.
int32_t LabLib_RoundedRowSize(int32_t bitSize, int32_t width) {
    switch (bitSize) {
    case TEX_SIZ_4BIT:
        return ((width + 15) / 4) & ~3;
    case TEX_SIZ_8BIT:
        return ((width + 7) / 2) & ~3;
    case TEX_SIZ_16BIT:
        return (width + 3) & ~3;
    case TEX_SIZ_32BIT:
        return (2 * width + 2) & ~3;
    default:
        return 0;
    }
}

// Loads and draws one strip at a time from top to bottom. A 320 x 240 image at 16 bits has no
// block entry, so it takes 2048 / 320 = 6 rows per rectangle load and 40 strips.
void LabLib_DrawImageStrips(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                            int32_t format, int32_t bitSize, int32_t preSwapped) {
    // An empty image has no rows to divide into strips, and rows wider than the texture memory fit
    // no strip at all.
    if (width <= 0 || height <= 0 || pixels == nullptr || bitSize < TEX_SIZ_4BIT || bitSize > TEX_SIZ_32BIT) {
        return;
    }
    const std::int32_t blockRows = LabLib_RowsPerLoad(bitSize, width, preSwapped);
    std::int32_t rows = 0;
    if (blockRows != 0) {
        // Pre-swapped rows come in pairs.
        rows = preSwapped != 0 ? blockRows & ~1 : blockRows;
    } else if (const std::int32_t rounded = LabLib_RoundedRowSize(bitSize, width); rounded > 0) {
        rows = kLoadUnits / rounded;
    }
    // Reached with 0 when a row exceeds texture memory, or when a pre-swapped load holds a single
    // row and so no pair. The loop below would never advance with 0 rows.
    if (rows <= 0) {
        return;
    }
    const std::uint32_t flags = bitSize == TEX_SIZ_16BIT && format == TEX_FMT_RGBA ? TEXRECT_COPY_MODE : 0;
    const auto* strip = static_cast<const std::uint8_t*>(pixels);
    for (std::int32_t top = 0; top < height; top += rows) {
        // The last strip takes only the rows that remain, so nothing is read past the image.
        const std::int32_t n = std::min(rows, height - top);
        if (blockRows != 0) {
            Gfx_LoadTexture(strip, format, bitSize, width, n, preSwapped, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0,
                            0);
        } else {
            // The corners of the loaded rectangle are inclusive, hence the - 1 on both.
            Gfx_LoadTextureRect(strip, format, bitSize, width, n, 0, 0, width - 1, n - 1, 0, TEX_CLAMP,
                                TEX_CLAMP, 0, 0, 0, 0);
        }
        Gfx_DrawTexRect(x, y + top, width, n, 0, 0, 1024, 1024, flags);
        // Source rows are taken as tightly packed, without padding to the rounded row size.
        strip += StripBytes(bitSize, width, n);
    }
}

} // extern "C"
