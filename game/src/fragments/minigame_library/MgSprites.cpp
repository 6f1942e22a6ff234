// Sprite display lists: the strip plan, the vertices on every strip edge, the two texture-load
// sequences and the list that loads each strip before its two triangles; and the HUD's screen cover
// and frame.

#include "game/fragments/minigame_library/MgSprites.h"

#include "game/core/Heap.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "MgDrawWords.h"

#include "port/runtime/DisplayListTranslation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Builds display lists that draw a picture as horizontal strips, since texture memory holds only
// part of a large one. MgSprite_BuildDisplayListEx leads: it plans the strips, builds a vertex
// pair for each strip edge, and writes for each strip a texture load and two triangles; the other
// builders only choose its arguments. For cards, MgSprite_DrawnSlot finds the pool object being
// drawn and MgSprite_DrawCard draws a list with its colours and pixels. The HUD functions put
// their commands straight at the cursor after calling a mode list.
DisplayCommand gMgFillModeList[MG_LIBRARY_LIST_CAPACITY] = {{Game::kEndList, 0}};
// Like its neighbours it starts with an end command, so calling it before it is filled draws
// nothing.
DisplayCommand gMgSpriteModeList[MG_LIBRARY_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gMgRestoreList[MG_LIBRARY_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gMgCoverModeList[MG_LIBRARY_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gMgSpriteSetupList[MG_SPRITE_SETUP_CAPACITY] = {
    {Game::kEndList, 0}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {Game::kEndList, 0}};
DisplayCommand gMgSpriteResetList[MG_LIBRARY_LIST_CAPACITY] = {{Game::kEndList, 0}};

namespace {

using namespace MgDraw;

// Counted in 4-bit units to match plan->nibbles: 8192 of them are 4096 bytes.
constexpr std::int32_t kTexelBudget = 8192;
constexpr std::uint64_t kCullBack = 0xD9FFFFFFu;
constexpr std::uint64_t kCullBackBits = 0x00000400u;
constexpr std::uint32_t kSpriteColour = 0xFF7F0000u;
// 32 vertices are 16 edges, which bound 15 strips. The next load starts 30 vertices on, so it
// loads the shared edge again.
constexpr std::int32_t kVerticesPerLoad = 32;
// The event a model's display-list node calls its draw hook with, and the room a card's commands
// need at the cursor, with those of the state reset after them.
constexpr std::int32_t kCardEvent = 5;
constexpr std::uint32_t kCardRoom = 32 * sizeof(DisplayCommand);

// Widens before shifting so that high fields are not lost. Nothing is masked: a value too large
// for its field, or negative, spills into the neighbouring bits.
std::uint64_t Bits(std::int64_t value, std::int32_t shift) {
    return static_cast<std::uint64_t>(value) << shift;
}

std::int16_t Round16(float value) {
    return static_cast<std::int16_t>(std::lround(value));
}

// Row length in 64-bit words of a picture width texels wide, at least 1.
std::int32_t RowWords(std::int32_t sizeCode, std::int32_t width) {
    std::int32_t q = 0;
    switch (sizeCode) {
    case 0: q = width / 16; break;
    case 1: q = width / 8; break;
    case 2: q = 2 * width / 8; break;
    default: q = width / 2; break;
    }
    // Keeps the division by this result in MgGfx_LoadTextureBlock away from zero, for example for
    // 4 texels at 8 bits.
    return std::max(q, 1);
}

// The texture-memory line of a tile, in 64-bit words.
std::int32_t TileLine(std::int32_t sizeCode, std::int32_t width) {
    // Rounded up to whole words: 20 texels at 8 bits give (20 + 7) >> 3 = 3. 32-bit texels count 2
    // bytes here, because the hardware splits them between the two halves of texture memory.
    const std::int32_t rowBytes = sizeCode == 0 ? width / 2 : sizeCode == 1 ? width : 2 * width;
    return (rowBytes + 7) >> 3;
}

// Commands of one strip: its load sequence (block loads add the tile size of the strip's own
// rows) and its two triangles.
std::int32_t StripCommands(std::int32_t method) {
    // Has to match what is written for a strip, since the list is allocated from this count. Both
    // load functions put seven commands; one more in either would run past the block.
    return MG_TEXTURE_LOAD_COMMANDS + (method == MG_SPRITE_LOAD_BLOCK ? 1 : 0) + 1;
}

} // namespace

extern "C" {

// ---- Texture loads ------------------------------------------------------------------------------

void MgGfx_LoadTextureBlock(DisplayCommand** cursor, uint64_t texture, int32_t format, int32_t sizeCode,
                            int32_t width, int32_t rows, int32_t lineStepFlag, int32_t palette, uint32_t tileModes) {
    // Smaller texels are loaded as 16-bit units, which only changes how the data is moved; the
    // drawing tile below gets the real size.
    const std::int32_t load = sizeCode == 3 ? 3 : 2;
    const std::uint64_t loadFormat = Bits(format, 21) | Bits(load, 19);
    const std::int64_t texels = static_cast<std::int64_t>(width) * rows;
    std::int64_t words = 0;
    switch (sizeCode) {
    // The last unit's index, not a count, with a part unit rounded up: 32 by 32 texels at 4 bits
    // are 256 units of 16 bits, giving 255.
    case 0: words = ((3 + texels) >> 2) - 1; break;
    case 1: words = ((1 + texels) >> 1) - 1; break;
    default: words = texels - 1; break;
    }
    const std::int32_t q = RowWords(sizeCode, width);
    // The row step is 2048 / q rounded up: 32 texels at 8 bits make q 4 and the step 512. A step
    // of 0 turns off the loader's word swap on odd rows and leaves the rows as they are stored.
    const std::int32_t dxt = lineStepFlag != 0 ? 0 : (2047 + q) / q;
    Gfx_Put(cursor, kSetTextureImage | loadFormat, texture);
    Gfx_Put(cursor, kSetTile | loadFormat, 0x07000000u | tileModes);
    Gfx_Put(cursor, Game::kLoadSync, 0);
    // The count field has 12 bits, so the cap keeps a large picture from spilling into the tile
    // number; texels beyond it are not loaded.
    Gfx_Put(cursor, kLoadBlock, 0x07000000u | Bits(std::min<std::int64_t>(words, 4095), 12) | Bits(dxt, 0));
    Gfx_Put(cursor, Game::kPipeSync, 0);
    // Loading goes through tile 7; this describes tile 0, the one the triangles draw with.
    Gfx_Put(cursor, kSetTile | Bits(format, 21) | Bits(sizeCode, 19) | Bits(TileLine(sizeCode, width), 9),
            Bits(palette, 20) | tileModes);
    // Tile corners are inclusive and in quarter texels: a width of 32 gives 31 * 4 = 124.
    Gfx_Put(cursor, kSetTileSize, Bits(width - 1, 14) | Bits(rows - 1, 2));
}

void MgGfx_LoadTextureTile(DisplayCommand** cursor, uint64_t texture, int32_t format, int32_t sizeCode,
                           int32_t width, int32_t s0, int32_t s1, int32_t t0, int32_t t1, int32_t palette,
                           uint32_t tileModes) {
    const std::int32_t load = sizeCode <= 1 ? 1 : sizeCode;
    const std::int32_t imageWidth = sizeCode == 0 ? width / 2 : width;
    // The bytes of a row plus 7, so that the shift by 3 rounds up to whole 64-bit words: s from 0
    // to 31 at 8 bits gives 39 >> 3 = 4.
    std::int32_t line = 0;
    switch (sizeCode) {
    case 0: line = ((s1 - s0 + 1) >> 1) + 7; break;
    case 1: line = s1 - s0 + 8; break;
    default: line = 2 * (s1 - s0) + 9; break;
    }
    const std::uint64_t tileWord = kSetTile | Bits(format, 21) | Bits(load, 19) | Bits(line >> 3, 9);
    Gfx_Put(cursor, kSetTextureImage | Bits(format, 21) | Bits(load, 19) | Bits(imageWidth - 1, 0), texture);
    Gfx_Put(cursor, tileWord, 0x07000000u | tileModes);
    Gfx_Put(cursor, Game::kLoadSync, 0);
    Gfx_Put(cursor, kLoadTile | Bits(s0, 14) | Bits(t0, 2), 0x07000000u | Bits(s1, 14) | Bits(t1, 2));
    Gfx_Put(cursor, Game::kPipeSync, 0);
    Gfx_Put(cursor, tileWord, Bits(palette, 20) | tileModes);
    Gfx_Put(cursor, kSetTileSize | Bits(s0, 14) | Bits(t0, 2), Bits(s1, 14) | Bits(t1, 2));
}

// ---- The plan and the vertices ------------------------------------------------------------------

void MgSprite_TexelNibbles(uint8_t* out, const ImageRecord* image) {
    *out = static_cast<std::uint8_t>(1u << (image->bitSize & 3));
}

// Needs plan->nibbles set first. For 8-bit texels 64 wide, a row is 128 units and 64 rows fit: a
// height of 63 is one strip, while 100 gives 62 rows a strip and 2 strips.
void MgSprite_PlanStrips(MgSpritePlan* plan, const ImageRecord* image) {
    const std::int32_t width = image->width;
    const std::int32_t height = image->height;
    const std::int32_t perRow = plan->nibbles * width;
    const std::int32_t fit = perRow > 0 ? kTexelBudget / perRow : 0;
    if (height < fit) {
        plan->rowsPerStrip = static_cast<std::uint16_t>(height);
        plan->strips = 1;
        return;
    }
    // Two rows are kept free for the margin rows loaded with a strip. The count is made even so
    // that later strips start on even rows.
    const std::int32_t rows = (fit & ~1) - 2;
    // A picture too wide for two rows a strip gets no strips at all.
    plan->rowsPerStrip = static_cast<std::uint16_t>(std::max(rows, 0));
    plan->strips = rows > 0 ? static_cast<std::uint16_t>((height + rows - 1) / rows) : 0;
}

void MgSprite_SetVertex(GfxVertex* vertex, const ImageRecord* image, float x, float y, float xOffset,
                        float yOffset, float scale) {
    const float width = image->width;
    const float height = image->height;
    // Centres the picture on the origin, with y upwards while rows count downwards: at width 32
    // the left edge is -16. Offsets are added before scaling.
    vertex->x = Round16((-width / 2.0f + x + xOffset) * scale);
    vertex->y = Round16((height / 2.0f - y + yOffset) * scale);
    vertex->z = 0;
    vertex->flag = 0;
    // Texture coordinates are in 1/32 texel, so 1023 is the last whole position that fits 16 bits.
    vertex->s = Round16(x * 32.0f);
    vertex->t = Round16(y * 32.0f);
    vertex->r = static_cast<std::uint8_t>(kSpriteColour >> 24);
    vertex->g = static_cast<std::uint8_t>(kSpriteColour >> 16);
    vertex->b = static_cast<std::uint8_t>(kSpriteColour >> 8);
    vertex->a = static_cast<std::uint8_t>(kSpriteColour);
}

GfxVertex* MgSprite_BuildVertices(const MgSpritePlan* plan, const ImageRecord* image) {
    // Neighbouring strips share an edge, so there is one edge more than strips.
    const std::int32_t pairs = plan->strips + 1;
    auto* vertices = static_cast<GfxVertex*>(Heap_Alloc(static_cast<std::uint32_t>(2 * pairs) * sizeof(GfxVertex), 0));
    if (vertices == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < pairs; ++i) {
        // The last edge is the picture's height, not a multiple of the strip: 100 rows in strips
        // of 62 have edges at 0, 62 and 100.
        const std::int32_t row = i == plan->strips ? image->height : i * plan->rowsPerStrip;
        MgSprite_SetVertex(&vertices[2 * i], image, 0.0f, static_cast<float>(row), plan->xOffset, plan->yOffset, 1.0f);
        MgSprite_SetVertex(&vertices[2 * i + 1], image, static_cast<float>(image->width), static_cast<float>(row),
                           plan->xOffset, plan->yOffset, 1.0f);
    }
    return vertices;
}

// ---- The list -----------------------------------------------------------------------------------

DisplayCommand* MgSprite_BuildDisplayListEx(const ImageRecord* image, int32_t method, uint64_t texture, int32_t cull,
                                            float xOffset, float yOffset) {
    // Callers have to check for null: it is returned for an empty picture, an unknown texel size,
    // a picture too wide to cut into strips, or a full heap.
    if (image == nullptr || image->width == 0 || image->height == 0 || image->bitSize > 3) {
        return nullptr;
    }
    MgSpritePlan plan{};
    plan.xOffset = xOffset;
    plan.yOffset = yOffset;
    MgSprite_TexelNibbles(&plan.nibbles, image);
    MgSprite_PlanStrips(&plan, image);
    const std::int32_t strips = plan.strips;
    if (strips == 0) {
        return nullptr;
    }
    GfxVertex* vertices = MgSprite_BuildVertices(&plan, image);
    if (vertices == nullptr) {
        return nullptr;
    }
    const std::int32_t loads = (strips + MG_SPRITE_STRIPS_PER_LOAD - 1) / MG_SPRITE_STRIPS_PER_LOAD;
    // Every command written, the triangles and the block loads' own tile sizes among them.
    const std::int32_t commands = (cull != 0 ? 1 : 0) + 1 + loads + strips * StripCommands(method) + 1;
    auto* list = static_cast<DisplayCommand*>(
        Heap_Alloc(static_cast<std::uint32_t>(commands) * sizeof(DisplayCommand), 0));
    if (list == nullptr) {
        return nullptr;
    }
    const std::int32_t width = image->width;
    const std::int32_t height = image->height;
    const std::int32_t rows = plan.rowsPerStrip;
    DisplayCommand* c = list;
    if (cull != 0) {
        Gfx_Put(&c, kCullBack, kCullBackBits);
    }
    Gfx_Put(&c, Game::kTextureOn, 0xFFFFFFFFu);
    for (std::int32_t i = 0; i < loads; ++i) {
        // The last load takes what is left plus its closing edge: 20 strips make 2 loads, the
        // second with 40 - 30 + 2 = 12 vertices for 5 strips.
        const std::int32_t count = i == loads - 1 ? 2 * strips - 30 * i + 2 : kVerticesPerLoad;
        void* resolved = Port_ResolveVertices(Game::PointerWord(&vertices[30 * i]), static_cast<std::uint32_t>(count));
        // The second count is the end index; each load starts at vertex 0, so the triangles below
        // number their corners from the start of the load.
        Gfx_Put(&c, kVertexLoad | Bits(count, 12) | Bits(count, 1), Game::PointerWord(resolved));
        for (std::int32_t j = 0; j <= count / 2 - 2; ++j) {
            const std::int32_t s = MG_SPRITE_STRIPS_PER_LOAD * i + j;
            std::int32_t first = rows * s;
            std::int32_t rowCount = rows + 2;
            // A tile load takes one margin row above the strip and one below; a block load takes
            // both below.
            if (method == MG_SPRITE_LOAD_TILE && first > 0) {
                first -= 1;
            }
            // The last strip has no rows after it, so it starts at its own first row and takes the
            // rest: with 100 rows and strips of 62, rows 62 to 99.
            if (s == strips - 1) {
                first = rows * s;
                rowCount = height - first;
            }
            // The margin rows stop at the picture's last row.
            rowCount = std::min(rowCount, height - first);
            if (method == MG_SPRITE_LOAD_TILE) {
                MgGfx_LoadTextureTile(&c, texture, image->format, image->bitSize, width, 0, width - 1, first,
                                      first + rowCount - 1, 0, MG_TILE_CLAMP_BOTH);
            } else {
                // The halving turns 4-bit units into bytes and is exact because first is even: 2 *
                // 64 * 62 / 2 = 3968 bytes for the second strip of that picture.
                const std::uint64_t start = texture + static_cast<std::uint64_t>(plan.nibbles * width * first / 2);
                MgGfx_LoadTextureBlock(&c, start, image->format, image->bitSize, width, rowCount, 1, 0,
                                       MG_TILE_CLAMP_BOTH);
                // The block load numbered its rows from 0. The vertices use rows of the whole
                // picture, so the tile is given those rows instead.
                Gfx_Put(&c, kSetTileSize | Bits(first, 2), Bits(width - 1, 14) | Bits(first + rowCount - 1, 2));
            }
            const std::uint64_t a = 2 * j;
            // Corner numbers are stored doubled. The triangles are a, a + 2, a + 3 and a, a + 3, a
            // + 1, which share the strip's diagonal.
            Gfx_Put(&c, kTwoTriangles | (a * 2) << 16 | ((a + 2) * 2) << 8 | (a + 3) * 2,
                    (a * 2) << 16 | ((a + 3) * 2) << 8 | (a + 1) * 2);
        }
    }
    Gfx_Put(&c, Game::kEndList, 0);
    return list;
}

DisplayCommand* MgSprite_BuildDisplayList(const ImageRecord* image, uint64_t texture) {
    return MgSprite_BuildDisplayListEx(image, MG_SPRITE_LOAD_BLOCK, texture, 1, 0.0f, 0.0f);
}

DisplayCommand* MgSprite_BuildDisplayListAt(const ImageRecord* image, uint64_t texture, float xOffset, float yOffset) {
    return MgSprite_BuildDisplayListEx(image, MG_SPRITE_LOAD_BLOCK, texture, 1, xOffset, yOffset);
}

DisplayCommand* MgSprite_BuildDisplayListNoCull(const ImageRecord* image, uint64_t texture) {
    return MgSprite_BuildDisplayListEx(image, MG_SPRITE_LOAD_BLOCK, texture, 0, 0.0f, 0.0f);
}

DisplayCommand* MgSprite_BuildFromSizeAt(int32_t width, int32_t height, int32_t format, int32_t sizeCode,
                                         uint64_t texture, float xOffset, float yOffset) {
    // Checked before the sizes are narrowed to 16 bits, where 65536 would become 0.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        return nullptr;
    }
    const ImageRecord image{static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                            static_cast<std::uint8_t>(format), static_cast<std::uint8_t>(sizeCode), 0};
    // The record may be a local: the builder copies what it needs into the vertices and commands
    // and keeps no pointer to it. This path loads by tile, unlike the builders that take an
    // ImageRecord.
    return MgSprite_BuildDisplayListEx(&image, MG_SPRITE_LOAD_TILE, texture, 1, xOffset, yOffset);
}

DisplayCommand* MgSprite_BuildFromSize(int32_t width, int32_t height, int32_t format, int32_t sizeCode,
                                       uint64_t texture) {
    return MgSprite_BuildFromSizeAt(width, height, format, sizeCode, texture, 0.0f, 0.0f);
}

// ---- Cards ----------------------------------------------------------------------------------------

MgObj* MgSprite_DrawnSlot(int32_t event, const MgObjPool* pool) {
    const SceneObject* drawn = gSceneDraw.object;
    if (event != kCardEvent || drawn == nullptr || pool == nullptr || pool->slots == nullptr ||
        pool->capacity <= 0 || Gfx_GetDynamicFree() < kCardRoom) {
        return nullptr;
    }
    // Finds the slot by address: the drawn object must be the node of a slot in this pool.
    const auto base = reinterpret_cast<std::uintptr_t>(&pool->slots[0].node);
    const auto at = reinterpret_cast<std::uintptr_t>(drawn);
    // The first test keeps the unsigned subtraction from wrapping, the second turns away addresses
    // inside a slot, and the third those past the pool's end.
    if (at < base || (at - base) % sizeof(MgObj) != 0 ||
        (at - base) / sizeof(MgObj) >= static_cast<std::size_t>(pool->capacity)) {
        return nullptr;
    }
    MgObj* obj = &pool->slots[(at - base) / sizeof(MgObj)];
    return (obj->flags & MG_OBJ_ACTIVE) != 0 ? obj : nullptr;
}

void MgSprite_DrawCard(uint32_t prim, uint32_t env, const ImageRecord* image, const DisplayCommand* list) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetPrimColor, prim);
    Game::Put(kSetEnvColor, env);
    // A list that takes its texture from segment 15 draws whichever image is given here, so one
    // list can serve many pictures. The commands put here have to fit the room MgSprite_DrawnSlot
    // checked.
    Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(image)));
    if (list != nullptr) {
        Gfx_CallList(list);
    }
    // Done even without a list, so that the card's colours and modes do not carry over to what is
    // drawn next.
    Render_ResetState();
}

// ---- The HUD frame ------------------------------------------------------------------------------

void MgHud_DrawScreenCover(uint32_t colour) {
    Gfx_CallList(gMgCoverModeList);
    Game::Put(kSetEnvColor, colour);
    // The rectangle command is completed by the two after it, so nothing may be put between the
    // three.
    Game::Put(0xE45003C0u, 0);
    Game::Put(kRectHalf1, 0);
    Game::Put(kRectHalf2, 0x04000400u);
}

void MgHud_DrawScreenFrame(void) {
    Gfx_CallList(gMgFillModeList);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetFillColor, 0xFFFFFFFFu);
    // The sides are rectangles of equal start and end on one axis, spanning 22 to 298 across and
    // 16 to 224 down.
    PutFillRect(22, 16, 298, 16);
    PutFillRect(22, 224, 298, 224);
    PutFillRect(22, 16, 22, 224);
    PutFillRect(298, 16, 298, 224);
}

void MgHud_BeginTuningText(void) {
    // The frame comes first because it leaves fill mode set, and Text_Begin follows it. The text
    // is left begun for the caller's own printing.
    MgHud_DrawScreenFrame();
    Text_Begin();
    Text_SetFont(1, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(255, 255, 255, 255);
}

} // extern "C"
