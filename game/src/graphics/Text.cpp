// The game's text renderer.
//
//   1. resident lists, globals and the application's language calls
//   2. character set
//   3. fonts
//   4. state, frames and inline images
//   5. fonts, colours and spacing
//   6. glyphs and strings
//   7. markup
//   8. measuring and printing

#include "game/graphics/Text.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomLoader.h"
#include "game/graphics/TexturedRects.h"
#include "game/core/Utilities.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>

// Turns strings with markup into glyph rectangles and measures them with the same walk.
// Text_LoadCharset has to come first, since it clears the state and supplies the glyph count that
// locates a font's bitmaps; Text_Init then allocates the state and loads the fonts. In a frame,
// Text_Begin resets the stacks, the printing calls format into a buffer and go through
// Text_DrawString, and Text_End draws the inline images queued on the way. With draw 0 the walk
// moves the pen but writes no glyphs, which serves measuring and tag scanning. The shared state is
// in sText, sCharset and gTextTagState.
DisplayCommand gTextSetupList[TEXT_LIST_CAPACITY] = {{Game::kEndList, 0}};
// The lists start out with the end command alone, so calling one before it has been filled changes
// nothing.
DisplayCommand gTextCloseList[TEXT_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gTextDirectGlyphList[TEXT_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gTextTwoColorGlyphList[TEXT_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gTextSecondList[TEXT_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gTextThirdList[TEXT_LIST_CAPACITY] = {{Game::kEndList, 0}};

// The two faces start at -1, which Text_ScanTags reads as no face given; the icon fields start at
// 0.
TextTagState gTextTagState = {-1, -1, 0, 0, 0};

static_assert(sizeof(TextState) == 128, "the text state");
static_assert(sizeof(InlineImageSlot) == 32 && sizeof(InlineImagePlacement) == 16, "the inline images");

namespace {

using Game::Put;

// ---- 1. resident lists, globals and the application's language calls -----------------------------

constexpr std::uint32_t kCharsetStart = 0x437670;
// The end of the character set is also the start of the font archive: FontArchive_Open begins at
// this address.
constexpr std::uint32_t kCharsetEnd = 0x437750;
constexpr std::uint32_t kFontArchiveEnd = 0x446E30;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kTexRect = 0xE4000000u;
constexpr std::uint64_t kTexRectWide = 0x37000000u;
constexpr std::uint64_t kRectHalf1 = 0xE1000000u;
constexpr std::uint64_t kRectHalf2 = 0xF1000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// The texture step for a pixel of a rectangle. It goes into both halves of the step word, giving
// 0x04000400.
constexpr std::int32_t kOneTexel = 1024;
// The sizes follow from the code ranges: 0x20 to 0x7F is 96 codes and 0x2421 to 0x2473 is 83. The
// symbols have 96 and up to 32 more, hence 128.
constexpr std::uint32_t kAsciiBytes = 96, kSymbolBytesMax = 128, kKanaBytes = 83;

// A loaded font. The entry starts with one advance byte for each glyph, followed by the glyph
// cells of width times height bytes, and may end with one more cell for two-colour text. A null
// entry marks an empty slot.
struct FontSlot {
    std::int16_t width;
    std::int16_t height;
    std::uint8_t* entry;
    std::uint8_t* glyphs;
    std::uint32_t size;
};

// Width and height of a cell by slot number. Slot i belongs to the font id 1 << i.
constexpr std::int16_t kCellSizes[TEXT_FONT_SLOTS][2] = {{16, 10}, {16, 12}, {16, 16},
                                                         {24, 20}, {24, 24}, {16, 16}};

// The lookup tables copied out of the loaded file. The default first byte makes an empty set count
// as single-byte, and with a glyph count of 0 no game glyph passes the range test in
// Text_DrawGlyph.
struct Charset {
    std::uint8_t header[16] = {0xFF};
    std::uint32_t glyphCount = 0;
    std::uint8_t ascii[kAsciiBytes] = {};
    std::uint8_t symbols[kSymbolBytesMax] = {};
    std::uint8_t kana[kKanaBytes] = {};
};

// What outlives a single call. A null state means that text is off, and the public functions that
// need it return early in that case. The alpha and the mode flags lie outside the state, so they
// can be set before it exists.
struct TextGlobals {
    TextState* state = nullptr;
    FontSlot slots[TEXT_FONT_SLOTS] = {};
    AssetArchive* archive = nullptr;
    // The heap's end on the state's side once Text_Init had taken the state, the font archive and
    // the fonts: while it stands there, freeing the state frees the text's blocks alone.
    const HeapBlockHeader* heapEnd = nullptr;
    std::int32_t heapSide = 0;
    std::uint8_t alpha = 255;
    std::uint16_t modeFlags = 0;
};

Charset sCharset;
TextGlobals sText;

bool IsEnglish() {
    return Lang_IsEnglish() != 0;
}

// English text is set without extra spacing, whatever the caller or a tag asks for.
std::int32_t SpacingForLanguage(std::int32_t n) {
    return IsEnglish() ? 0 : n;
}

// The application may move the text data through an optional hook. Index 0 is the start of the
// character set, 1 its end and the start of the fonts, 2 the end of the fonts.
std::uint32_t TextRomAddress(std::uint32_t index, std::uint32_t fallback) {
    const auto address = Game_Application()->Lang_GetTextRomAddress;
    return address != nullptr ? address(index, fallback) : fallback;
}

bool NeedsPortFont() {
    const auto needs = Game_Application()->Lang_TextNeedsPortFont;
    return needs != nullptr && needs();
}

// A result of 0 means that the pair has no character, also when there is no hook; Text_DrawString
// then shows a question mark.
std::uint32_t DecodeExtended(std::uint8_t lead, std::uint8_t second) {
    const auto decode = Game_Application()->Lang_DecodeExtendedChar;
    return decode != nullptr ? decode(lead, second) : 0;
}

const std::uint8_t* PortGlyph(std::uint32_t codePoint, std::int32_t height, std::int32_t* pitch,
                              std::int32_t* width, std::int32_t* advance) {
    const auto glyph = Game_Application()->PortFont_GetGlyph;
    return glyph != nullptr ? glyph(codePoint, height, pitch, width, advance) : nullptr;
}

// Scales only the lowest byte, the colour's own alpha. With a text alpha of 128, 0xFFFFFF80
// becomes 0xFFFFFF40, since 128 * 128 / 255 is 64. The stacks keep unscaled words, so a later
// change of alpha starts from the full value.
std::uint32_t Scaled(std::uint32_t colour) {
    if (sText.alpha == 255) {
        return colour;
    }
    return (colour & 0xFFFFFF00u) | ((colour & 0xFFu) * sText.alpha / 255);
}

// The sync comes before the colour so that rectangles already queued are finished with the old
// one.
void PutColors(std::uint64_t command, std::uint32_t colour) {
    Put(Game::kPipeSync, 0);
    Put(command, Scaled(colour));
}

const FontSlot& SlotOf(std::int32_t fontId) {
    return sText.slots[Font_GetSlotIndex(fontId)];
}

// The mask keeps the index within the four entries of the stack.
std::int32_t CurrentFont(const TextState* state) {
    return state->fontIds[state->fontDepth & 3];
}

// The colour stacks: op 1 pushes while the depth is at most 2, op 0 replaces the top.
void SetStackWord(std::uint32_t* stack, std::uint8_t* depth, std::int32_t op, std::uint32_t word) {
    if (op == 1) {
        // The depth can reach 3, the last of four entries. A push beyond that is dropped, so
        // callers nest at most three pushes.
        if (*depth <= 2) {
            stack[++*depth] = word;
        }
    } else if (op == 0) {
        stack[*depth & 3] = word;
    }
}

// A colour equal to the top changes nothing; a change writes the colour command.
void PushStackWord(std::uint32_t* stack, std::uint8_t* depth, std::int32_t op, std::uint32_t word,
                   std::uint64_t command) {
    // The op and depth tests mirror those of SetStackWord: where it would store nothing, no
    // command is written either, and the display stays in step with the stack.
    if (word == stack[*depth & 3] || (op != 0 && op != 1) || (op == 1 && *depth > 2)) {
        return;
    }
    SetStackWord(stack, depth, op, word);
    PutColors(command, word);
}

// Uncovers the colour below and writes it again, since the display only knows the last one sent.
// At depth 0 the base colour stays and nothing is written.
void PopStackWord(std::uint32_t* stack, std::uint8_t* depth, std::uint64_t command) {
    if (*depth > 0) {
        --*depth;
        PutColors(command, stack[*depth]);
    }
}

} // namespace

extern "C" {

// ---- 2. character set ------------------------------------------------------------------------------

void Charset_Install(const void* header, uint32_t size) {
    // Starting from an empty set makes the entries of an absent table 0, where values of an
    // earlier set would otherwise remain.
    sCharset = Charset{};
    const auto* bytes = static_cast<const std::uint8_t*>(header);
    std::memcpy(sCharset.header, bytes, std::min<std::uint32_t>(size, sizeof sCharset.header));
    if (size < 16) {
        // Too short to hold the three table offsets: the set stays empty and is marked
        // single-byte, whatever its first byte was.
        sCharset.header[0] = 0xFF;
        return;
    }
    // The file holds big-endian numbers, so they are read by byte and not through a host integer.
    sCharset.glyphCount = Game::ReadBe16(bytes + 2);
    const std::uint32_t extra = bytes[1];
    // Byte 1 gives the symbols beyond the usual 96: 10 makes 106. More than 32 would not fit the
    // table, so such a value is ignored and 96 are copied.
    const std::uint32_t symbolBytes = extra <= 32 ? kAsciiBytes + extra : kAsciiBytes;
    const auto copy = [&](std::uint32_t at, std::uint8_t* into, std::uint32_t n) {
        // The offset is compared with the size before it is subtracted, since the unsigned
        // difference would wrap. With a size of 300 and an offset of 250, a table of 96 bytes does
        // not fit in the 50 left and is skipped.
        const std::uint32_t offset = Game::ReadBe32(bytes + at);
        // A table that does not lie inside the header is taken as absent.
        if (offset != 0 && offset <= size && n <= size - offset) {
            std::memcpy(into, bytes + offset, n);
        }
    };
    copy(4, sCharset.ascii, kAsciiBytes);
    copy(8, sCharset.symbols, symbolBytes);
    copy(12, sCharset.kana, kKanaBytes);
}

// Loads the character set and copies its tables, so the lookups read sCharset and not the loaded
// file. The state is dropped first, which keeps text off until Text_Init. On failure the result is
// null and the tables of an earlier set stay.
void* Text_LoadCharset(void) {
    sText.state = nullptr;
    const std::uint32_t start = TextRomAddress(0, kCharsetStart);
    const std::uint32_t end = TextRomAddress(1, kCharsetEnd);
    Heap_PushTag(GAME_TAG('A', 'N', 'K', 'P'));
    void* header = end > start ? Rom_LoadFile(start, end, 0, 0) : nullptr;
    if (header != nullptr) {
        Charset_Install(header, end - start);
    }
    Heap_PopTag(GAME_TAG('A', 'N', 'K', 'P'));
    return header != nullptr ? sCharset.header : nullptr;
}

int32_t Charset_IsSingleByte(void) {
    return sCharset.header[0] != 0 ? 1 : 0;
}

uint32_t Charset_GlyphCount(void) {
    return sCharset.glyphCount;
}

// The byte picks its entry directly: 0x41 reads ascii[0x21] and 0x92 reads symbols[2]. Codes below
// 0x20 and from 0x80 to 0x8F have no table and give glyph 0.
uint32_t Charset_GlyphIndexSingle(uint32_t code) {
    const std::uint32_t b = code & 0xFF;
    if (b >= 0x20 && b <= 0x7F) {
        return sCharset.ascii[b - 0x20];
    }
    if (b >= 0x90) {
        return sCharset.symbols[b - 0x90];
    }
    return 0;
}

uint32_t Charset_GlyphIndexDouble(uint32_t code) {
    // These three codes are settled before the mask below, which would turn 0xA9 into 0x29 and
    // find an ordinary character.
    switch (code) {
    case 0xA9:
        return sCharset.symbols[73];
    case 0xE9:
        return sCharset.ascii[69];
    case 0xBE:
        return sCharset.symbols[74];
    default:
        break;
    }
    // Clears the top bit of both bytes, so a pair is looked up by its seven-bit form: 0xA4A2
    // becomes 0x2422.
    const std::uint32_t k = code & 0x7F7F;
    if (k >= 0x20 && k <= 0x7F) {
        return sCharset.ascii[k - 0x20];
    }
    if (k >= 0x2120 && k <= 0x217F) {
        return sCharset.symbols[k - 0x2120];
    }
    // Digits and letters are computed without a table: the digits give glyphs 16 to 25, the first
    // letters 26 to 51 and the second letters 149 to 174.
    if (k >= 0x2330 && k <= 0x2339) {
        return k - 0x2320;
    }
    if (k >= 0x2341 && k <= 0x235A) {
        return k - 0x2327;
    }
    if (k >= 0x2361 && k <= 0x237A) {
        return k - 0x22CC;
    }
    if (k >= 0x2421 && k <= 0x2473) {
        // One table serves both kana ranges, and only the base differs. For 0x2422 and 0x2522
        // alike kana[1] is read, with 175 added for the first and 69 for the second.
        return sCharset.kana[k - 0x2421] + 175u;
    }
    if (k >= 0x2521 && k <= 0x2573) {
        return sCharset.kana[k - 0x2521] + 69u;
    }
    return k == 0x2574 ? 255 : 0;
}

uint32_t Charset_GlyphIndex(uint32_t code) {
    return Charset_IsSingleByte() ? Charset_GlyphIndexSingle(code) : Charset_GlyphIndexDouble(code);
}

// ---- 3. fonts ----------------------------------------------------------------------------------------

int32_t Font_GetSlotIndex(int32_t fontId) {
    switch (fontId) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    case 32:
        return 5;
    default:
        return 0;
    }
}

// Translates the size written in a FONT tag into a font id. The sizes are names and not always
// cell heights: 32 selects the last slot. A result of 0 means no such size, and the tag is then
// ignored.
int32_t Font_IdForSize(int32_t size) {
    switch (size) {
    case 10:
        return 1;
    case 12:
        return 2;
    case 16:
        return 4;
    case 20:
        return 8;
    case 24:
        return 16;
    case 32:
        return 32;
    default:
        return 0;
    }
}

// The archive begins where the character set ends. An empty or reversed address range gives null,
// which LoadSlot accepts as no fonts.
AssetArchive* FontArchive_Open(void) {
    const std::uint32_t start = TextRomAddress(1, kCharsetEnd);
    const std::uint32_t end = TextRomAddress(2, kFontArchiveEnd);
    return end > start ? AssetArchive_Open(start, end, 1, 0) : nullptr;
}

void* FontArchive_LoadFont(AssetArchive* archive, int32_t fontId) {
    return archive != nullptr
               ? AssetArchive_LoadEntry(archive, static_cast<std::uint32_t>(Font_GetSlotIndex(fontId)))
               : nullptr;
}

} // extern "C"

namespace {

// Popping the region a font entry lies in empties its slot.
void ForgetFontEntry(void* data, std::uint64_t /*userWord*/) {
    if (sText.state == nullptr) {
        return;
    }
    for (FontSlot& slot : sText.slots) {
        if (slot.entry == data) {
            // Emptying the whole slot makes Text_IsFontLoaded answer 0, and Text_DrawGlyph skips
            // its glyphs instead of reading memory that is gone.
            slot = FontSlot{};
        }
    }
}

// Records a font in its slot. The character set must be installed already, since its glyph count
// tells where the advance bytes end and the cells begin. Whatever the slot held before is
// replaced, not freed.
void FillSlot(std::int32_t index, void* entry, std::uint32_t size, std::int16_t width, std::int16_t height) {
    FontSlot& slot = sText.slots[index];
    slot.width = width;
    slot.height = height;
    slot.entry = static_cast<std::uint8_t*>(entry);
    slot.glyphs = slot.entry + sCharset.glyphCount;
    slot.size = size;
    // Only an entry that is itself the start of a heap block can carry a free callback; one inside
    // a larger block or outside the heap is left alone. The header lies directly before the block,
    // and its user word is passed back unchanged.
    if (Heap_FindBlock(entry, nullptr) == entry) {
        HeapBlockHeader* header = static_cast<HeapBlockHeader*>(entry) - 1;
        Heap_SetFreeCallback(entry, header->userWord, ForgetFontEntry);
    }
}

// A slot is written only after the entry has been loaded, so a failure leaves the old font in
// place.
bool LoadSlot(std::int32_t index, std::int16_t width, std::int16_t height) {
    if (sText.archive == nullptr) {
        return false;
    }
    void* entry = AssetArchive_LoadEntry(sText.archive, static_cast<std::uint32_t>(index));
    if (entry == nullptr) {
        return false;
    }
    FillSlot(index, entry, sText.archive->entries[index].size, width, height);
    return true;
}

} // namespace

extern "C" {

// Runs from the highest slot to the lowest, so the last font loaded, the one with the lowest bit,
// becomes the default. Flags 0x05 load slot 2, then slot 0, and leave font 1 as the default. Slots
// already filled are passed over and do not change it.
void Text_LoadFonts(int32_t fontFlags) {
    if (sText.state == nullptr) {
        return;
    }
    for (std::int32_t index = TEXT_FONT_SLOTS - 1; index >= 0; --index) {
        const std::int32_t bit = 1 << index;
        if ((fontFlags & bit) == 0 || sText.slots[index].entry != nullptr) {
            continue;
        }
        if (LoadSlot(index, kCellSizes[index][0], kCellSizes[index][1])) {
            sText.state->defaultFont = static_cast<std::uint8_t>(bit);
        }
    }
}

// Loads a font with a cell size of its own, also over a filled slot, and makes it the default on
// success.
void Text_LoadFontCustom(int32_t fontId, int32_t width, int32_t height) {
    if (sText.state != nullptr && LoadSlot(Font_GetSlotIndex(fontId), static_cast<std::int16_t>(width),
                                           static_cast<std::int16_t>(height))) {
        sText.state->defaultFont = static_cast<std::uint8_t>(fontId);
    }
}

// Puts a font already in memory into its slot, even without a text state. A null entry empties the
// slot. The default font stays as it was, so it has to be selected separately.
void Text_InstallFont(int32_t fontId, void* entry, uint32_t size) {
    const std::int32_t index = Font_GetSlotIndex(fontId);
    if (entry == nullptr) {
        sText.slots[index] = FontSlot{};
        return;
    }
    FillSlot(index, entry, size, kCellSizes[index][0], kCellSizes[index][1]);
}

// An unlisted id is answered for slot 0, in line with Font_GetSlotIndex.
int32_t Text_IsFontLoaded(int32_t fontId) {
    return SlotOf(fontId).entry != nullptr ? 1 : 0;
}

// ---- 4. state, frames and inline images ---------------------------------------------------------------

} // extern "C"

namespace {

constexpr std::uint32_t kStateTag = GAME_TAG('P', 'R', 'N', 'T');

// Runs when the heap frees the state's block, so that later text calls find no state and do not
// use freed memory.
void ForgetState(void* /*data*/, std::uint64_t /*userWord*/) {
    sText.state = nullptr;
}

// The newest end of the given heap side. Text_Init keeps this value and Text_Free compares it, so
// both must read it in the same way.
const HeapBlockHeader* HeapEnd(std::int32_t side) {
    const GameHeap* heap = Heap_GetState();
    return side == 0 ? heap->bottomCursor : heap->topHead;
}

} // namespace

extern "C" {

// Allocates the state, then the archive and the fonts. If the state cannot be had, the result is
// null and sText is left as it was. A missing archive is no failure: the state is returned with
// empty font slots.
TextState* Text_Init(int32_t fontFlags, int32_t heapSide) {
    auto* state =
        static_cast<TextState*>(Heap_AllocTagged(sizeof(TextState), heapSide, kStateTag, ForgetState));
    if (state == nullptr) {
        return nullptr;
    }
    std::memset(state, 0, sizeof *state);
    // This has to be set before Text_LoadFonts, which returns at once when there is no state.
    sText.state = state;
    state->flags = TEXT_FLAG_CLIPPED;
    for (FontSlot& slot : sText.slots) {
        slot = FontSlot{};
    }
    sText.archive = FontArchive_Open();
    Text_LoadFonts(fontFlags);
    sText.modeFlags = 0;
    sText.heapSide = heapSide;
    // Taken last, so the fonts just loaded count as part of the text's own blocks. Read earlier,
    // it would differ from the end seen in Text_Free although nothing else had been allocated.
    sText.heapEnd = HeapEnd(heapSide);
    return state;
}

TextState* Text_GetState(void) {
    return sText.state;
}

void Text_Free(void) {
    TextState* state = sText.state;
    if (state == nullptr) {
        return;
    }
    if (HeapEnd(sText.heapSide) == sText.heapEnd) {
        Heap_Free(state);
    } else {
        // Freeing the state would free every block taken after it on its side (image groups loaded
        // since, a region pushed since): the text lets go of its blocks, and they go with their
        // region. Its free callback would otherwise forget a later state.
        Heap_SetFreeCallback(state, kStateTag, nullptr);
    }
    // Cleared here as well, because the free callback may just have been removed and would not do
    // it.
    sText.state = nullptr;
    sText.archive = nullptr;
    for (FontSlot& slot : sText.slots) {
        slot = FontSlot{};
    }
}

// Begins a frame of text: the stacks return to their base with the default font and white. The
// spacing is not reset, so a value set earlier carries over.
void Text_Begin(void) {
    TextState* state = sText.state;
    if (state == nullptr) {
        return;
    }
    // Keeps the clipping choice and drops the rest, so a frame starts in one-colour mode with the
    // blend block not yet loaded.
    state->flags &= TEXT_FLAG_CLIPPED;
    state->lineHeight = 40;
    // Other drawing may have replaced the texture since the last frame. Forgetting the last glyph
    // forces the first one to be loaded again.
    state->lastGlyph = nullptr;
    state->fontDepth = 0;
    state->fontIds[0] = state->defaultFont;
    state->envDepth = 0;
    state->primDepth = 0;
    state->envColors[0] = kWhite;
    state->primColors[0] = kWhite;
    // Placements a frame left behind without its Text_End go back to the pool.
    for (std::int32_t i = 0; state->inlineSlots != nullptr && i < state->inlineSlotCount; ++i) {
        InlineImagePlacement* p = state->inlineSlots[i].placements;
        while (p != nullptr) {
            InlineImagePlacement* next = p->next;
            Pool_FreeSystem(p);
            p = next;
        }
        state->inlineSlots[i].placements = nullptr;
    }
    Gfx_CallList(gTextSetupList);
}

// Draws the inline images after the text, slot by slot, and returns their placements to the pool.
// The closing list is called even when there is no state.
void Text_End(void) {
    TextState* state = sText.state;
    if (state != nullptr && state->inlineSlots != nullptr && state->inlineSlotCount > 0) {
        Gfx_CallList(gTexRectSetupList);
        for (std::int32_t i = 0; i < state->inlineSlotCount; ++i) {
            InlineImageSlot& slot = state->inlineSlots[i];
            InlineImagePlacement* p = slot.placements;
            // The slot lets go of its chain before the walk, so no pointer to a freed placement
            // remains for the next frame.
            slot.placements = nullptr;
            while (p != nullptr) {
                // The link is read before the placement is freed below.
                InlineImagePlacement* next = p->next;
                if ((p->flags & 1) != 0) {
                    if (slot.callback != nullptr) {
                        slot.callback(&slot, p);
                    }
                    // This bit is tested after the callback, so a change the callback makes to the
                    // placement still takes effect. A callback alone, without this bit, draws
                    // whatever it likes in place of the image.
                    if ((p->flags & 2) != 0) {
                        Image_Draw(p->x, p->y, slot.image, 0, 0);
                    }
                }
                Pool_FreeSystem(p);
                p = next;
            }
        }
    }
    Gfx_CallList(gTextCloseList);
}

void Text_EnableClipping(void) {
    if (sText.state != nullptr) {
        sText.state->flags |= TEXT_FLAG_CLIPPED;
    }
}

void Text_DisableClipping(void) {
    if (sText.state != nullptr) {
        sText.state->flags &= ~TEXT_FLAG_CLIPPED;
    }
}

// The slots are used where they are and not copied, so the array must stay valid while it is set.
// The count is stored in a byte, hence the limit of 255; a result of 0 means that nothing was
// changed.
int32_t Text_SetInlineImages(InlineImageSlot* slots, int32_t count) {
    if (sText.state == nullptr || count < 1 || count > 255) {
        return 0;
    }
    sText.state->inlineSlots = slots;
    sText.state->inlineSlotCount = static_cast<std::uint8_t>(count);
    return 1;
}

// This also zeroes the chains of placements without returning them to the pool. Call it while none
// are queued, for instance after Text_End.
void Text_ClearInlineImages(InlineImageSlot* slots, int32_t count) {
    if (slots != nullptr && count > 0) {
        std::memset(slots, 0, sizeof(InlineImageSlot) * static_cast<std::size_t>(count));
    }
}

// Placements already queued keep their positions but are drawn with the new image, since Text_End
// reads it from the slot.
void Text_SetInlineImage(int32_t index, ImageRecord* image, InlineImageCallback callback, int32_t value) {
    TextState* state = sText.state;
    if (state == nullptr || state->inlineSlots == nullptr || index < 0 || index >= state->inlineSlotCount) {
        return;
    }
    InlineImageSlot& slot = state->inlineSlots[index];
    slot.image = image;
    slot.callback = callback;
    slot.value = value;
}

void Text_SetModeFlags(uint16_t bits) {
    sText.modeFlags |= bits;
}

void Text_ClearModeFlags(uint16_t bits) {
    sText.modeFlags &= static_cast<std::uint16_t>(~bits);
}

uint16_t Text_GetModeFlags(void) {
    return sText.modeFlags;
}

// Both colours are sent again at once, because the commands already written carry the old alpha.
// Without a state only the value is kept, and it applies to the colours written later.
void Text_SetAlpha(uint8_t alpha) {
    if (alpha == sText.alpha) {
        return;
    }
    sText.alpha = alpha;
    if (TextState* state = sText.state) {
        Put(Game::kPipeSync, 0);
        Put(kSetEnvColor, Scaled(state->envColors[state->envDepth & 3]));
        Put(kSetPrimColor, Scaled(state->primColors[state->primDepth & 3]));
    }
}

// ---- 5. fonts, colours and spacing -----------------------------------------------------------------------

void TextState_SetFontRaw(TextState* state, int32_t op, int32_t fontId) {
    if (op == 1) {
        if (state->fontDepth <= 2) {
            state->fontIds[++state->fontDepth] = static_cast<std::uint8_t>(fontId);
        }
    } else if (op == 0) {
        state->fontIds[state->fontDepth & 3] = static_cast<std::uint8_t>(fontId);
    }
}

// A font that is not loaded is ignored and the current one stays.
void TextState_SetFont(TextState* state, int32_t op, int32_t fontId) {
    if (state == nullptr || !Text_IsFontLoaded(fontId)) {
        return;
    }
    TextState_SetFontRaw(state, op, fontId);
    // The blend block comes from the font's own data, so a new font has to load its own.
    state->flags &= ~TEXT_FLAG_BLEND_LOADED;
}

void TextState_PopFont(TextState* state) {
    if (state != nullptr && state->fontDepth > 0) {
        --state->fontDepth;
    }
}

void TextState_SetLineHeight(TextState* state, int32_t n) {
    // Stored in a signed byte: values outside -128 to 127 wrap, so 200 becomes -56.
    state->lineHeight = static_cast<std::int8_t>(n);
}

void TextState_SetSpacing(TextState* state, int32_t n) {
    state->spacing = static_cast<std::int8_t>(SpacingForLanguage(n));
}

// Changes the stack only and writes no colour command. TextState_PushColor is the one that also
// tells the display.
void TextState_SetColorWord(TextState* state, int32_t op, uint32_t word) {
    SetStackWord(state->envColors, &state->envDepth, op, word);
}

void TextState_SetPrimColorWord(TextState* state, int32_t op, uint32_t word) {
    SetStackWord(state->primColors, &state->primDepth, op, word);
}

void TextState_PushColor(TextState* state, int32_t op, uint32_t word) {
    if (state != nullptr) {
        PushStackWord(state->envColors, &state->envDepth, op, word, kSetEnvColor);
    }
}

void TextState_PopColor(TextState* state) {
    if (state != nullptr) {
        PopStackWord(state->envColors, &state->envDepth, kSetEnvColor);
    }
}

void TextState_PushPrimColor(TextState* state, int32_t op, uint32_t word) {
    if (state != nullptr) {
        PushStackWord(state->primColors, &state->primDepth, op, word, kSetPrimColor);
    }
}

void TextState_PopPrimColor(TextState* state) {
    if (state != nullptr) {
        PopStackWord(state->primColors, &state->primDepth, kSetPrimColor);
    }
}

// Replaces the font on top of the stack. The spacing is set even when the font is not loaded and
// the old one stays.
void Text_SetFont(int32_t fontId, int32_t spacing) {
    TextState* state = sText.state;
    if (state == nullptr) {
        return;
    }
    if (Text_IsFontLoaded(fontId)) {
        state->fontIds[state->fontDepth & 3] = static_cast<std::uint8_t>(fontId);
        state->flags &= ~TEXT_FLAG_BLEND_LOADED;
    }
    TextState_SetSpacing(state, spacing);
}

void Text_PushFont(int32_t op, int32_t fontId) {
    TextState_SetFont(sText.state, op, fontId);
}

void Text_PopFont(void) {
    TextState_PopFont(sText.state);
}

// Returns 1 when there is a state to hold the spacing and 0 when there is none; English text
// stores 0 in any case.
int32_t Text_SetSpacing(int32_t n) {
    if (sText.state == nullptr) {
        return 0;
    }
    TextState_SetSpacing(sText.state, n);
    return 1;
}

void Text_SetLineHeight(int32_t n) {
    if (sText.state != nullptr) {
        TextState_SetLineHeight(sText.state, n);
    }
}

// Op 0 replaces the top of the stack, so no pop belongs to this call.
void Text_SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TextState_PushColor(sText.state, 0, Game::Rgba(r, g, b, a));
}

void Text_SetPrimColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TextState_PushPrimColor(sText.state, 0, Game::Rgba(r, g, b, a));
}

// With op 1 the colour goes on the stack and Text_PopColor takes it off again; with op 0 this does
// the same as Text_SetColor.
void Text_PushColor(int32_t op, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TextState_PushColor(sText.state, op, Game::Rgba(r, g, b, a));
}

void Text_PushPrimColor(int32_t op, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    TextState_PushPrimColor(sText.state, op, Game::Rgba(r, g, b, a));
}

void Text_PopColor(void) {
    TextState_PopColor(sText.state);
}

void Text_PopPrimColor(void) {
    TextState_PopPrimColor(sText.state);
}

// Takes the stack back to a single white entry. No colour command is written here apart from what
// gTextSecondList holds.
void Text_ResetPrimColor(void) {
    if (TextState* state = sText.state) {
        state->primDepth = 0;
        state->primColors[0] = kWhite;
    }
    Gfx_CallList(gTextSecondList);
}

void Text_UseAltSetup(void) {
    Gfx_CallList(gTextThirdList);
}

// The flag and the list have to change together: the list sets up the display, while the flag
// decides whether the blend block is loaded and where in the cell the glyph rectangle starts.
void Text_UseDirectGlyphs(void) {
    if (TextState* state = sText.state) {
        state->flags &= ~(TEXT_FLAG_TWO_COLOR | TEXT_FLAG_BLEND_LOADED);
    }
    Gfx_CallList(gTextDirectGlyphList);
}

void Text_UseTwoColorGlyphs(void) {
    if (TextState* state = sText.state) {
        // The blend flag is cleared along with the switch, so the next visible glyph loads the
        // block into its tile again.
        state->flags =
            static_cast<std::uint8_t>((state->flags | TEXT_FLAG_TWO_COLOR) & ~TEXT_FLAG_BLEND_LOADED);
    }
    Gfx_CallList(gTextTwoColorGlyphList);
}

} // extern "C"

// ---- 6. glyphs and strings -----------------------------------------------------------------------------

namespace {

// Tests only the top left corner, with generous limits, so a glyph partly outside the screen still
// passes. A skipped glyph moves the pen all the same.
bool Visible(std::int32_t x, std::int32_t y) {
    return x >= -639 && x <= 640 && y >= -479 && y <= 480;
}

// The blend block of two-colour text goes into tile 1 once per mode switch or font change.
void LoadBlendBlock(TextState* state, const FontSlot& slot) {
    if ((state->flags & (TEXT_FLAG_TWO_COLOR | TEXT_FLAG_BLEND_LOADED)) != TEXT_FLAG_TWO_COLOR) {
        return;
    }
    // Set before the size test, so a font without a blend block is looked at once and not again
    // for each glyph.
    state->flags |= TEXT_FLAG_BLEND_LOADED;
    const std::uint64_t cell =
        static_cast<std::uint64_t>(slot.width) * static_cast<std::uint64_t>(slot.height);
    // The block follows the advance bytes and all the glyph cells. For 200 glyphs of 16 by 16 that
    // is 200 + 200 * 256 = 51400.
    const std::uint64_t at = sCharset.glyphCount + sCharset.glyphCount * cell;
    if (at + cell > slot.size) {
        return;
    }
    Gfx_LoadTextureTile(slot.entry + at, 0x100, 1, TEX_FMT_I, TEX_SIZ_8BIT, slot.width, slot.height, 0, 0,
                        TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
}

// Loads a glyph's texture unless the previous glyph had the same texels, which saves the load for
// doubled letters. The test compares addresses only, so new texels at an old address would be
// missed until Text_Begin clears the memory of the last one.
void LoadGlyphTexture(TextState* state, const void* texels, std::int32_t width, std::int32_t height) {
    if (texels == state->lastGlyph) {
        return;
    }
    state->lastGlyph = texels;
    Gfx_LoadTexture(texels, TEX_FMT_IA, TEX_SIZ_8BIT, width, height, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
}

// Going through an unsigned value and a mask keeps a negative number from spilling into the
// neighbouring fields. A shift of 2 leaves two fraction bits, so 10 pixels become 40.
std::uint64_t Field(std::int32_t value, std::uint32_t mask, int shift) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value) & mask) << shift;
}

// An unclipped rectangle from (x0, y0) to (x1, y1) exclusive.
void PutRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t s) {
    const std::uint64_t origin = static_cast<std::uint64_t>(static_cast<std::uint16_t>(s)) << 16;
    const std::uint64_t steps = std::uint64_t{kOneTexel} << 16 | kOneTexel;
    // The short form has ten bits for a whole coordinate, the wide one 22. A positive clip margin
    // selects the wide form, which takes four words where the corners alone need two commands.
    if (Screen_GetClipMargin() > 0) {
        Put(kTexRectWide | Field(x1, 0x3FFFFF, 2), Field(y1, 0x3FFFFF, 2));
        Put(Field(x0, 0x3FFFFF, 2), Field(y0, 0x3FFFFF, 2));
        Put(origin, steps);
        return;
    }
    Put(kTexRect | Field(x1, 0x3FF, 14) | Field(y1, 0x3FF, 2), Field(x0, 0x3FF, 14) | Field(y0, 0x3FF, 2));
    Put(kRectHalf1, origin);
    Put(kRectHalf2, steps);
}

// Gives a number and not a bool, because Text_DrawGlyph uses it as an offset in texels.
std::int32_t OneColour(const TextState* state) {
    return (state->flags & TEXT_FLAG_TWO_COLOR) == 0 ? 1 : 0;
}

// A port-font glyph: the pen after it, or -1 when the font has none.
std::int32_t DrawPortGlyph(TextState* state, std::int32_t x, std::int32_t y, std::uint32_t codePoint,
                           std::int32_t draw) {
    const FontSlot& slot = SlotOf(CurrentFont(state));
    std::int32_t pitch = 0, width = 0, advance = 0;
    const std::uint8_t* texels = PortGlyph(codePoint, slot.height, &pitch, &width, &advance);
    if (texels == nullptr) {
        return -1;
    }
    // A space only moves the pen. When measuring, or outside the visible range, the advance below
    // is still returned.
    if (codePoint != ' ' && draw != 0 && Visible(x, y)) {
        LoadBlendBlock(state, slot);
        // The texture is loaded with the pitch, the full length of a row in memory, while the
        // rectangles below use the width of the glyph.
        LoadGlyphTexture(state, texels, pitch, slot.height);
        if ((state->flags & TEXT_FLAG_CLIPPED) != 0) {
            Gfx_DrawTexRect(x, y, width, slot.height, 0, 0, kOneTexel, kOneTexel, 0);
        } else {
            PutRect(x, y, x + width, y + slot.height, 0);
        }
    }
    return x + advance + state->spacing;
}

} // namespace

extern "C" {

// Draws one glyph of the game font and returns the pen after it. The advance does not depend on
// draw, so measured and drawn widths agree.
int32_t Text_DrawGlyph(TextState* state, int32_t x, int32_t y, uint32_t code, int32_t draw) {
    const FontSlot& slot = SlotOf(CurrentFont(state));
    const std::uint32_t g = Charset_GlyphIndex(code);
    // A negative cell size, possible through Text_LoadFontCustom, would turn into a huge unsigned
    // number; it counts as 0 here.
    const std::uint64_t cell = static_cast<std::uint64_t>(std::max<std::int16_t>(slot.width, 0)) *
                               static_cast<std::uint64_t>(std::max<std::int16_t>(slot.height, 0));
    // The cell's place after the advance bytes. With 200 glyphs and cells of 256 bytes, glyph 3
    // lies at 200 + 768 = 968.
    const std::uint64_t texelsAt = sCharset.glyphCount + g * cell;
    // Glyph numbers come from the cartridge image: one outside the font draws nothing.
    if (slot.entry == nullptr || g >= sCharset.glyphCount || texelsAt + cell > slot.size) {
        // A glyph that is not available takes no width of its own, only the spacing.
        return x + state->spacing;
    }
    const bool fixedPitch = (sText.modeFlags & TEXT_MODE_FIXED_PITCH) != 0 && !IsEnglish();
    // With a fixed pitch the pen moves by the height of the cell instead of the glyph's own
    // advance byte. English text keeps its proportional widths even when the flag is set.
    const std::int32_t advance = fixedPitch ? slot.height : slot.entry[g];
    if (draw != 0 && Visible(x, y)) {
        LoadBlendBlock(state, slot);
        LoadGlyphTexture(state, slot.entry + texelsAt, slot.width, slot.height);
        // In texture coordinates 32 is one texel, so one-colour text leaves out the first column
        // of the cell and two-colour text starts at its edge.
        const std::int32_t k = OneColour(state);
        if ((state->flags & TEXT_FLAG_CLIPPED) != 0) {
            Gfx_DrawTexRect(x, y, slot.width - 1, slot.height, k * 32, 0, kOneTexel, kOneTexel, 0);
        } else {
            PutRect(x, y, x + slot.width - 1 + k, y + slot.height, k * 32);
        }
    }
    return x + advance + state->spacing;
}

int32_t Text_DrawGlyphAt(int32_t x, int32_t y, uint32_t code) {
    return sText.state != nullptr ? Text_DrawGlyph(sText.state, x, y, code, 1) : x;
}

} // extern "C"

namespace {

// Latin-1 punctuation the port font shows in place of the game font's symbols.
std::uint32_t PortFontCodePoint(std::uint8_t b) {
    // A result of 0 means that the byte stays with the game font. The last two cases are the male
    // sign at U+2642 and the female sign at U+2640, which the byte values themselves do not stand
    // for in Latin-1.
    switch (b) {
    case 0xA1:
    case 0xAA:
    case 0xBA:
    case 0xBF:
        return b;
    case 0xA9:
        return 0x2642;
    case 0xBE:
        return 0x2640;
    default:
        break;
    }
    if ((b >= 0x20 && b <= 0x7E) || b >= 0xC0) {
        return b;
    }
    return 0;
}

// Pixels taken back after a glyph, since the advances are wider than the wanted distance. Font 2
// gives 2 in a single-byte set but 1 in a double-byte one; font 1 gives 1 in both.
std::int32_t PullBack(std::int32_t fontId, bool singleByte) {
    const bool two = singleByte ? (fontId == 2 || fontId == 4 || fontId == 8 || fontId == 16 || fontId == 32)
                                : (fontId == 4 || fontId == 8 || fontId == 16 || fontId == 32);
    return two ? 2 : 1;
}

} // namespace

extern "C" {

// Walks the string once, drawing or only measuring, and returns the width of the widest line.
// Font, spacing and colour tags work on the given state and stay in force afterwards, which is why
// Text_Measure passes a copy.
int32_t Text_DrawString(TextState* state, int32_t x, int32_t y, const char* text, int32_t draw) {
    if (state == nullptr || text == nullptr) {
        return 0;
    }
    const bool singleByte = Charset_IsSingleByte() != 0;
    std::int32_t y0 = y;
    // Glyphs stand on a common bottom line, so fonts of different heights can be mixed. A line at
    // y 100 in a font of height 16 has its bottom at 116, and after a tag selects height 12 the
    // glyphs start at 104.
    std::int32_t baseline = y0 + SlotOf(CurrentFont(state)).height;
    std::int32_t pen = x - 1;
    const std::int32_t start = x - 1;
    std::int32_t widest = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    while (*p != 0) {
        const std::uint8_t b = *p;
        if (b == '\n') {
            // A new line starts at the first line's left edge and uses the line height in force
            // now, so a LINE tag affects the breaks after it.
            pen = start;
            y0 += state->lineHeight;
            baseline = y0 + SlotOf(CurrentFont(state)).height;
            ++p;
        } else if (b == '<') {
            // The height is read before the tag runs, so an inline image is centred on the font in
            // use up to that point.
            const std::int32_t height = SlotOf(CurrentFont(state)).height;
            p = reinterpret_cast<const std::uint8_t*>(Text_ParseTag(
                state, reinterpret_cast<const char*>(p + 1), &pen, baseline - height / 2, draw));
        } else {
            const std::int32_t top = baseline - SlotOf(CurrentFont(state)).height;
            if (!singleByte) {
                std::uint32_t code = b;
                // A lead byte directly before the end of the string is drawn alone. Taking a pair
                // there would step over the terminator.
                if ((b & 0x80) != 0 && p[1] != 0) {
                    code = static_cast<std::uint32_t>(b) << 8 | p[1];
                    ++p;
                }
                ++p;
                pen = Text_DrawGlyph(state, pen, top, code, draw);
            } else if (b >= 0x81 && b <= 0x8F && (p[1] & 0x80) != 0) {
                // A pair that cannot be shown is replaced in steps: an undecodable pair becomes a
                // question mark, a character without a port glyph is tried again as one, and if
                // the port font fails altogether the game font draws it.
                std::uint32_t codePoint = DecodeExtended(b, p[1]);
                p += 2;
                if (codePoint == 0) {
                    codePoint = '?';
                }
                std::int32_t next = DrawPortGlyph(state, pen, top, codePoint, draw);
                if (next < 0) {
                    next = DrawPortGlyph(state, pen, top, '?', draw);
                }
                pen = next >= 0 ? next : Text_DrawGlyph(state, pen, top, '?', draw);
            } else {
                ++p;
                // The port font is asked only when the application wants it for ordinary bytes. A
                // result of -1 falls back to the game font for this byte alone.
                const std::uint32_t codePoint = NeedsPortFont() ? PortFontCodePoint(b) : 0;
                const std::int32_t next =
                    codePoint != 0 ? DrawPortGlyph(state, pen, top, codePoint, draw) : -1;
                pen = next >= 0 ? next : Text_DrawGlyph(state, pen, top, b, draw);
            }
            // The last glyph has nothing after it, so a measured width leaves out its spacing.
            // This applies only when the string ends right after the glyph, not before a line
            // break or a tag.
            if (draw == 0 && *p == 0) {
                pen -= state->spacing;
            }
            pen -= PullBack(CurrentFont(state), singleByte);
        }
        // Runs after tags and line breaks too, so an inline image at the end of a line counts
        // toward the width.
        widest = std::max(widest, pen - start);
    }
    return widest;
}

} // extern "C"

// ---- 7. markup -------------------------------------------------------------------------------------------

namespace {

// Longer tags are cut to this length, but Text_ParseTag still skips to the closing bracket.
constexpr std::size_t kTagBytes = 135;
constexpr std::size_t kTokenBytes = 32;

// The words of one tag, at most eight. A missing word reads as an empty string, which
// Text_ParseInt takes as 0 and Text_ParseStackOp as no operation, so the handlers need no checks
// of their own.
struct Tokens {
    char words[8][kTokenBytes] = {};
    int count = 0;

    const char* At(int i) const { return i < count ? words[i] : ""; }
    bool Has(int i) const { return i < count; }
};

// The position gives the icon id, counted from 1: NEMURI is 1 and SUNA is 16. Reordering the words
// changes the ids, and the loop in RunTag has to match their count.
const char* const kConditionWords[] = {"NEMURI",   "DOKU",    "DOKUDOKU", "YAKEDO",   "KOHRI", "MAHI",
                                       "HIRUMI",   "SHIBARI", "KONRAN",   "MEROMERO", "NOROI", "AKUMU",
                                       "YADORIGI", "HARE",    "AME",      "SUNA"};

std::uint32_t ColourOf(const Tokens& t, int first) {
    // The cast keeps the low byte, so 256 becomes 0. Components left out of the tag are 0 too, the
    // alpha included.
    const auto c = [&](int i) { return static_cast<std::uint8_t>(Text_ParseInt(t.At(i))); };
    return Game::Rgba(c(first), c(first + 1), c(first + 2), c(first + 3));
}

// LOAD and PUSH give their stack operation, POP 10; anything else ends the tag.
void ColourTag(TextState* state, const Tokens& t, bool primitive) {
    const std::int32_t op = Text_ParseStackOp(t.At(1));
    if (state == nullptr || op < 0) {
        return;
    }
    if (op == 10) {
        // A pop restores the colour but leaves the glyph mode as it is; only a primitive colour
        // that is loaded or pushed goes on to the check below.
        primitive ? TextState_PopPrimColor(state) : TextState_PopColor(state);
        return;
    }
    const std::uint32_t word = ColourOf(t, 2);
    if (!primitive) {
        TextState_PushColor(state, op, word);
        return;
    }
    // Remembered to see whether the push had an effect. A colour equal to the top, or a full
    // stack, leaves both values unchanged, and the glyph mode then stays as well.
    const std::uint32_t before = state->primColors[state->primDepth & 3];
    const std::uint8_t depth = state->primDepth;
    TextState_PushPrimColor(state, op, word);
    if (before == state->primColors[state->primDepth & 3] && depth == state->primDepth) {
        return;
    }
    // Two equal colours need only the one-colour glyphs, two different ones the two-colour glyphs.
    // With white as the environment colour, pushing a black primitive colour switches to two
    // colours. The list is called only on a real change of mode.
    const bool same = state->primColors[state->primDepth & 3] == state->envColors[state->envDepth & 3];
    if (same && (state->flags & TEXT_FLAG_TWO_COLOR) != 0) {
        state->flags &= ~(TEXT_FLAG_TWO_COLOR | TEXT_FLAG_BLEND_LOADED);
        Gfx_CallList(gTextDirectGlyphList);
    } else if (!same && (state->flags & TEXT_FLAG_TWO_COLOR) == 0) {
        state->flags =
            static_cast<std::uint8_t>((state->flags | TEXT_FLAG_TWO_COLOR) & ~TEXT_FLAG_BLEND_LOADED);
        Gfx_CallList(gTextTwoColorGlyphList);
    }
}

// Makes room for an image in the line and, when drawing, queues a placement that Text_End draws
// later. The pen moves by the image's width plus the spacing in both passes, even if no placement
// could be allocated. A number outside the slots or a slot without an image leaves the pen alone.
void InlineImage(TextState* state, const Tokens& t, std::int32_t* pen, std::int32_t yCentre,
                 std::int32_t draw) {
    if (state == nullptr || state->inlineSlots == nullptr || state->inlineSlotCount == 0) {
        return;
    }
    const std::int32_t n = Text_ParseInt(t.At(1));
    if (n < 0 || n >= state->inlineSlotCount) {
        return;
    }
    InlineImageSlot& slot = state->inlineSlots[n];
    if (slot.image == nullptr) {
        return;
    }
    if (draw != 0) {
        if (auto* placement =
                static_cast<InlineImagePlacement*>(Pool_AllocSystem(sizeof(InlineImagePlacement)))) {
            placement->x = static_cast<std::int16_t>(*pen);
            // Centred on the line: with a centre at 108 and an image 24 high the top is 96.
            placement->y = static_cast<std::int16_t>(yCentre - slot.image->height / 2);
            // Both bits are set: Text_End handles the placement, and draws the image after the
            // callback.
            placement->flags = 3;
            placement->next = nullptr;
            // Following the address of the link treats an empty chain like a filled one, and
            // adding at the end keeps the images in reading order.
            InlineImagePlacement** link = &slot.placements;
            while (*link != nullptr) {
                link = &(*link)->next;
            }
            *link = placement;
        }
    }
    *pen += state->spacing + slot.image->width;
}

// Leaves the request in gTextTagState, where Text_ScanIconTag picks it up. A value missing from
// the tag is recorded as 0, so nothing of an earlier tag remains.
void IconRequest(std::int16_t kind, std::int16_t id, const Tokens& t, int valueAt) {
    gTextTagState.iconKind = kind;
    gTextTagState.iconId = id;
    gTextTagState.iconValue = t.Has(valueAt) ? static_cast<std::int16_t>(Text_ParseInt(t.At(valueAt))) : 0;
}

// Runs one tag in the drawing or the scanning pass. FONT, TEX and DIST work in both, since they
// change the width. Colours and LINE act only when drawing, while faces and icon requests are
// recorded only with draw 0, so drawing a text does not record them again. The state may be null,
// as it is when ScanTags calls.
void RunTag(TextState* state, const Tokens& t, std::int32_t* pen, std::int32_t yCentre, std::int32_t draw) {
    const char* keyword = t.At(0);
    const auto is = [&](const char* word) { return String_Compare(keyword, word) == 0; };
    if (is("FONT")) {
        const std::int32_t op = Text_ParseStackOp(t.At(1));
        if (op == 10) {
            TextState_PopFont(state);
        } else if (op >= 0) {
            // The tag names a size, not an id: 12 selects font 2. An unknown size leaves the font
            // alone.
            if (const std::int32_t id = Font_IdForSize(Text_ParseInt(t.At(2))); id != 0) {
                TextState_SetFont(state, op, id);
            }
        }
    } else if (is("COL1") || is("COL2")) {
        if (draw != 0) {
            // The two keywords differ only in their fourth character, which selects the primitive
            // or the environment colour.
            ColourTag(state, t, keyword[3] == '2');
        }
    } else if (is("TEX")) {
        InlineImage(state, t, pen, yCentre, draw);
    } else if (is("LINE")) {
        if (draw != 0 && state != nullptr) {
            state->lineHeight = static_cast<std::int8_t>(Text_ParseInt(t.At(1)) & 0xFF);
        }
    } else if (is("FACE")) {
        if (draw == 0) {
            // A missing number is stored as -1, which Text_ScanTags takes as no face for that
            // side.
            gTextTagState.face1 = t.Has(1) ? static_cast<std::int16_t>(Text_ParseInt(t.At(1))) : -1;
            gTextTagState.face2 = t.Has(2) ? static_cast<std::int16_t>(Text_ParseInt(t.At(2))) : -1;
        }
    } else if (is("DIST")) {
        if (state != nullptr) {
            // Negative distances survive the mask: -3 becomes 253, and the signed byte in the
            // state turns it back into -3. For English the result is 0 in any case.
            TextState_SetSpacing(state, Text_ParseInt(t.At(1)) & 0xFF);
        }
    } else if (is("WAZA") || is("KOKA")) {
        if (draw == 0) {
            IconRequest(is("WAZA") ? 8 : 12, static_cast<std::int16_t>(Text_ParseInt(t.At(1))), t, 2);
        }
    } else if (draw == 0) {
        for (std::int16_t i = 0; i < 16; ++i) {
            if (is(kConditionWords[i])) {
                IconRequest(6, static_cast<std::int16_t>(i + 1), t, 1);
                break;
            }
        }
    }
}

} // namespace

extern "C" {

int32_t Text_IsTagSeparator(int32_t ch) {
    return ch == ',' || ch == ' ' || ch == '\t' || ch == '>' ? 1 : 0;
}

// Copies a word up to the next separator and returns the place where it stopped. dst needs 32
// bytes: a longer word is cut to 31 characters and the terminator, but the source is still passed
// to the word's end so that its rest is not read as another word.
const char* Text_CopyToken(char* dst, const char* src) {
    std::size_t n = 0;
    while (*src != '\0' && Text_IsTagSeparator(static_cast<unsigned char>(*src)) == 0) {
        if (n < kTokenBytes - 1) {
            dst[n++] = *src;
        }
        ++src;
    }
    dst[n] = '\0';
    return src;
}

// Reads a decimal number with an optional minus: "-12" builds 1, then 12, and gives -12. An empty
// string gives 0. Characters are not checked to be digits, so the caller has to pass a number. The
// sum is unsigned, so a number that is too long wraps.
int32_t Text_ParseInt(const char* text) {
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    std::uint32_t value = 0;
    for (; *text != '\0'; ++text) {
        value = value * 10 + static_cast<std::uint32_t>(static_cast<unsigned char>(*text) - 48);
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// LOAD and PUSH give the op values that the stack functions take. 10 for POP and -1 for an unknown
// word lie outside those, so callers have to handle both before passing the value on.
int32_t Text_ParseStackOp(const char* word) {
    if (String_Compare(word, "LOAD") == 0) {
        return 0;
    }
    if (String_Compare(word, "PUSH") == 0) {
        return 1;
    }
    return String_Compare(word, "POP") == 0 ? 10 : -1;
}

// Starts behind the opening bracket, splits the tag into words, runs it and returns the place
// behind the closing bracket. COL1 PUSH 255,0,0,255 gives six words, as commas and spaces separate
// alike. An empty tag does nothing.
const char* Text_ParseTag(TextState* state, const char* text, int32_t* pen, int32_t yCentre, int32_t draw) {
    char tag[kTagBytes + 1];
    std::size_t n = 0;
    const char* p = text;
    while (*p != '\0' && *p != '>') {
        if (n < kTagBytes) {
            tag[n++] = *p;
        }
        ++p;
    }
    tag[n] = '\0';
    // A tag that is never closed takes the rest of the string. The pointer then stays on the
    // terminator, so the caller's loop ends there.
    if (*p == '>') {
        ++p;
    }
    Tokens tokens;
    const char* q = tag;
    while (*q != '\0' && tokens.count < 8) {
        // Any run of separators counts as one, so two commas do not make an empty word between
        // them. Words after the eighth are not read.
        while (*q != '\0' && Text_IsTagSeparator(static_cast<unsigned char>(*q)) != 0) {
            ++q;
        }
        if (*q == '\0') {
            break;
        }
        q = Text_CopyToken(tokens.words[tokens.count++], q);
    }
    if (tokens.count > 0) {
        RunTag(state, tokens, pen, yCentre, draw);
    }
    return p;
}

} // extern "C"

namespace {

// Runs every tag of the text in the scanning pass, after each one handing the tag state on.
template <typename After>
void ScanTags(const char* text, After after) {
    const bool singleByte = Charset_IsSingleByte() != 0;
    std::int32_t pen = 0;
    // A null text ends the loop before it starts.
    for (const auto* p = reinterpret_cast<const std::uint8_t*>(text); p != nullptr && *p != 0;) {
        if (*p == '<') {
            // There is no state here and the pen is a throwaway, so only tags that write
            // gTextTagState have an effect.
            p = reinterpret_cast<const std::uint8_t*>(
                Text_ParseTag(nullptr, reinterpret_cast<const char*>(p + 1), &pen, 0, 0));
            after();
        } else if (!singleByte && (*p & 0x80) != 0 && p[1] != 0) {
            // Steps over both bytes of a character, so a second byte that happens to equal the
            // opening bracket is not taken for a tag.
            p += 2;
        } else {
            ++p;
        }
    }
}

} // namespace

extern "C" {

// Reports the faces named in a text, or 0 where there are none. After each tag a face that was set
// is handed over and put back to -1, so a later FACE tag replaces an earlier one and nothing is
// left for the next text. Either output may be null.
void Text_ScanTags(int32_t* outFace1, int32_t* outFace2, const char* text) {
    if (outFace1 != nullptr) {
        *outFace1 = 0;
    }
    if (outFace2 != nullptr) {
        *outFace2 = 0;
    }
    ScanTags(text, [&] {
        if (gTextTagState.face1 != -1) {
            if (outFace1 != nullptr) {
                *outFace1 = gTextTagState.face1;
            }
            gTextTagState.face1 = -1;
        }
        if (gTextTagState.face2 != -1) {
            if (outFace2 != nullptr) {
                *outFace2 = gTextTagState.face2;
            }
            gTextTagState.face2 = -1;
        }
    });
}

// The outputs follow the request after each tag, so the last icon tag of the text decides, and
// other tags after it do not disturb the result. Without any tag all three are 0. The outputs must
// not be null, and note their order: kind, value, id.
void Text_ScanIconTag(int32_t* outKind, int32_t* outValue, int32_t* outId, const char* text) {
    *outKind = 0;
    *outValue = 0;
    *outId = 0;
    gTextTagState.iconKind = gTextTagState.iconId = gTextTagState.iconValue = 0;
    ScanTags(text, [&] {
        *outKind = gTextTagState.iconKind & 0xFF;
        *outValue = gTextTagState.iconValue & 0xFF;
        *outId = gTextTagState.iconId & 0xFF;
    });
}

// ---- 8. measuring and printing ----------------------------------------------------------------------------

int32_t Text_Measure(int32_t fontId, int32_t spacing, const char* text) {
    if (sText.state == nullptr) {
        return 0;
    }
    auto* copy = static_cast<TextState*>(Pool_AllocSystem(sizeof(TextState)));
    if (copy == nullptr) {
        return 0;
    }
    // The walk runs on a copy because FONT and DIST tags would otherwise change the font and
    // spacing of the live state.
    std::memcpy(copy, sText.state, sizeof *copy);
    if (fontId != 0) {
        // Font id 0 keeps the font in use now.
        copy->fontIds[copy->fontDepth & 3] = static_cast<std::uint8_t>(fontId);
    }
    // A single-byte character set is measured without the caller's spacing; a DIST tag in the text
    // can still set one.
    copy->spacing = static_cast<std::int8_t>(Charset_IsSingleByte() ? 0 : spacing);
    const std::int32_t width =
        Text_IsFontLoaded(CurrentFont(copy)) ? Text_DrawString(copy, 0, 0, text, 0) : 0;
    Pool_FreeSystem(copy);
    return width;
}

} // extern "C"

namespace {

// The write position and the bytes left, not counting the terminator.
struct Sink {
    char* at;
    std::size_t room;
};

// Takes the pieces of formatted text and drops what does not fit. The sink keeps its own position,
// so the same destination is returned for the next piece.
void* BoundedSink(void* destination, const char* text, std::uint64_t length) {
    auto* sink = static_cast<Sink*>(destination);
    const std::size_t n = std::min<std::size_t>(length, sink->room);
    std::memcpy(sink->at, text, n);
    sink->at += n;
    sink->room -= n;
    return destination;
}

// At most 511 characters; the length, or 0 when formatting gave nothing.
std::int32_t Format(char (&buffer)[TEXT_BUFFER_BYTES], const char* format, va_list args) {
    // One byte is held back so that the terminator fits even when the text fills the buffer.
    Sink sink{buffer, TEXT_BUFFER_BYTES - 1};
    const std::int32_t n = port_Printf(BoundedSink, &sink, format, args);
    *sink.at = '\0';
    // The formatter's count only tells success. The length returned is what was stored, which is
    // less when the text was cut.
    return n > 0 ? static_cast<std::int32_t>(sink.at - buffer) : 0;
}

std::int32_t CurrentSpacing() {
    return sText.state != nullptr ? sText.state->spacing : 0;
}

void DrawAt(std::int32_t x, std::int32_t y, const char* text) {
    if (sText.state != nullptr) {
        Text_DrawString(sText.state, x, y, text, 1);
    }
}

} // namespace

extern "C" {

int32_t Text_MeasureF(int32_t fontId, int32_t spacing, const char* format, ...) {
    if (format == nullptr) {
        return 0;
    }
    char buffer[TEXT_BUFFER_BYTES];
    va_list args;
    va_start(args, format);
    const std::int32_t n = Format(buffer, format, args);
    va_end(args);
    return n > 0 ? Text_Measure(fontId, spacing, buffer) : 0;
}

// Alignments 1 and 3 centre on x, 2 and 4 end at x, and other values start there. The width is
// that of the widest line, so a text of several lines moves as one block with a common left edge.
// At x 320 a width of 101 is centred from 270.
void Text_DrawAligned(int32_t x, int32_t y, int32_t align, const char* text) {
    if (align == 1 || align == 2 || align == 3 || align == 4) {
        const std::int32_t width = Text_Measure(0, CurrentSpacing(), text);
        x -= align == 2 || align == 4 ? width : width / 2;
    }
    DrawAt(x, y, text);
}

void Text_Print(int32_t x, int32_t y, const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    char buffer[TEXT_BUFFER_BYTES];
    va_list args;
    va_start(args, format);
    const std::int32_t n = Format(buffer, format, args);
    va_end(args);
    if (n > 0) {
        DrawAt(x, y, buffer);
    }
}

// Formats the text and aligns it. With 3 and 4 each line is measured and placed by itself; the
// other values leave the text whole for Text_DrawAligned.
void Text_VPrintAligned(int32_t x, int32_t y, int32_t align, const char* format, va_list args) {
    if (format == nullptr) {
        return;
    }
    char buffer[TEXT_BUFFER_BYTES];
    if (Format(buffer, format, args) <= 0) {
        return;
    }
    if (align == 3 || align == 4) {
        char* line = buffer;
        while (line != nullptr) {
            // The break is overwritten with a terminator in the local buffer, so the line can be
            // measured and drawn alone.
            char* newline = std::strchr(line, '\n');
            if (newline != nullptr) {
                *newline = '\0';
            }
            const std::int32_t width = Text_Measure(0, CurrentSpacing(), line);
            DrawAt(align == 4 ? x - width : x - width / 2, y, line);
            // Read after the line was drawn, so a LINE tag inside it already sets the distance to
            // the next one.
            y += sText.state != nullptr ? sText.state->lineHeight : 0;
            line = newline != nullptr ? newline + 1 : nullptr;
        }
        return;
    }
    Text_DrawAligned(x, y, align == 1 || align == 2 ? align : 0, buffer);
}

void Text_PrintAligned(int32_t x, int32_t y, int32_t align, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Text_VPrintAligned(x, y, align, format, args);
    va_end(args);
}

// Font id 0 asks for the state's current font, which needs a state; other ids do not. A font that
// is not loaded has height 0.
int32_t Text_GetFontHeight(const TextState* state, int32_t fontId) {
    if (fontId == 0) {
        if (state == nullptr) {
            return 0;
        }
        fontId = CurrentFont(state);
    }
    const FontSlot& slot = SlotOf(fontId);
    return slot.entry != nullptr ? slot.height : 0;
}

int32_t Text_GetCurrentFontHeight(int32_t fontId) {
    return Text_GetFontHeight(sText.state, fontId);
}

// Counts the breaks plus one, so null and empty text have one line and a break at the end adds
// another.
int32_t Text_CountLines(const char* text) {
    std::int32_t lines = 1;
    for (; text != nullptr && *text != '\0'; ++text) {
        lines += *text == '\n' ? 1 : 0;
    }
    return lines;
}

// Counts bytes: tags are included and a double-byte character counts as two.
int32_t Text_Length(const char* text) {
    return text != nullptr ? static_cast<std::int32_t>(std::strlen(text)) : 0;
}

// Appends a piece and returns the place for the next one. No terminator is written and no limit is
// checked, so the destination must have room for the whole text and the caller must end it.
void* Text_PrintSink(void* dst, const char* text, uint64_t n) {
    std::memcpy(dst, text, n);
    return static_cast<char*>(dst) + n;
}

// Puts the shared variables back to their starting values. Memory they pointed to is not freed,
// and the display lists keep their contents.
void Text_ResetForTests(void) {
    sText = TextGlobals{};
    sCharset = Charset{};
    gTextTagState = TextTagState{-1, -1, 0, 0, 0};
}

} // extern "C"
