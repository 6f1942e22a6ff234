// The handheld character set, its conversions, the big-endian byte helpers and the character
// layout list.

#include "game/save/HandheldText.h"

#include "game/graphics/Messages.h"
#include "game/core/Language.h"
#include "game/core/Utilities.h"

#include <cstdint>
#include <cstring>

// Converts text between the handheld's one-byte codes and the game's characters, reads and writes
// big-endian numbers, and lays out a list of characters. Each character table is indexed by
// handheld code and holds the game character, so decoding is a lookup and encoding a search
// through the same table. Calls without a language argument share the table pointer that
// Cartlink_SelectCharTable sets, so select first. The layout list is filled with CharLayout_Add,
// optionally sorted by class, then given offsets, and only then asked for them.
uint8_t gCartlinkCharTables[CARTLINK_CHAR_TABLES][CARTLINK_CHAR_TABLE_SIZE] = {};
const uint8_t* gCartlinkCharTable = gCartlinkCharTables[0];
CharLayout gCharLayout = {};

namespace {

constexpr std::uint8_t kEnd = CARTLINK_TEXT_END;
constexpr std::int32_t kFixedNameGroup = 65;
constexpr std::int32_t kFixedNameIndex = 2;

// Language 1 the first table, 2 and 3 the second, 4 and 5 the third; null for any other.
const std::uint8_t* TableOfLanguage(std::int32_t language) {
    if (language < 1 || language > 5) {
        return nullptr;
    }
    // Integer division makes the groups: 1 / 2 = 0, 2 and 3 give 1, 4 and 5 give 2.
    return gCartlinkCharTables[language / 2];
}

const std::uint8_t* TableIn(std::int32_t language) {
    const std::uint8_t* table = TableOfLanguage(language);
    return table != nullptr ? table : gCartlinkCharTable;
}

// The lowest code wins when several stand for the same character, so decoding and encoding again
// may change a byte. A character not in the table becomes code 0.
std::uint8_t FromGame(const std::uint8_t* table, std::uint8_t g) {
    for (std::uint32_t i = 0; i < CARTLINK_CHAR_TABLE_SIZE; ++i) {
        if (table[i] == g) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return 0;
}

// Up to the first 0x50, or up to limit characters.
void Decode(char* out, const std::uint8_t* text, const std::uint8_t* table, std::size_t limit) {
    std::size_t n = 0;
    // The limit is tested before the byte is read, so a full field with no end mark is not read
    // past its end. The output needs limit + 1 bytes for the NUL.
    for (; n < limit && text[n] != kEnd; ++n) {
        out[n] = static_cast<char>(table[text[n]]);
    }
    out[n] = '\0';
}

// Up to the NUL, or up to limit characters, then 0x50. Character i is read before byte i is
// written, so out may be the text's own buffer.
void Encode(std::uint8_t* out, const char* text, std::size_t limit) {
    std::size_t n = 0;
    for (; n < limit && text[n] != '\0'; ++n) {
        out[n] = FromGame(gCartlinkCharTable, static_cast<std::uint8_t>(text[n]));
    }
    out[n] = kEnd;
}

const char* FixedName() {
    return Message_Get(kFixedNameGroup, kFixedNameIndex);
}

// The fixed text in place of a field starting with 0x5D, at most limit characters of it.
void CopyFixedName(char* out, std::size_t limit) {
    const char* fixed = FixedName();
    std::size_t n = 0;
    for (; fixed != nullptr && n < limit && fixed[n] != '\0'; ++n) {
        out[n] = fixed[n];
    }
    out[n] = '\0';
}

// The first byte alone decides: 0x50 gives an empty name, 0x5D the fixed text, with the rest of
// the field ignored, and anything else is decoded as ordinary text.
void DecodeTrainer(char* out, const std::uint8_t* field, std::size_t limit) {
    if (field[0] == kEnd) {
        out[0] = '\0';
    } else if (field[0] == CARTLINK_FIXED_NAME_CODE) {
        CopyFixedName(out, limit);
    } else {
        Decode(out, field, gCartlinkCharTable, limit);
    }
}

// With this limit only the text's own end mark stops the loop, so the source must have one and the
// output must have room for all of it.
constexpr std::size_t kUnbounded = SIZE_MAX - 1;

bool IsNarrow(std::uint8_t c) {
    return c == 81 || c == 87 || c == 91 || c == 92 || c == 94 || c == 95;
}

} // namespace

extern "C" {

// ---- Tables ------------------------------------------------------------------------------------

void Cartlink_SelectCharTable(void) {
    // The result is used as a language number, 1..5. Any other value leaves the table chosen
    // before in place, so the pointer does not become null.
    const std::uint8_t* table = TableOfLanguage(Lang_IsEnglish());
    if (table != nullptr) {
        gCartlinkCharTable = table;
    }
}

uint8_t Cartlink_CharToGame(uint8_t c) {
    return gCartlinkCharTable[c];
}

uint8_t Cartlink_CharToGameIn(uint8_t c, int32_t language) {
    return TableIn(language)[c];
}

uint8_t Cartlink_CharFromGame(uint8_t g) {
    return FromGame(gCartlinkCharTable, g);
}

uint8_t Cartlink_CharFromGameIn(uint8_t g, int32_t language) {
    return FromGame(TableIn(language), g);
}

// ---- Decoding ----------------------------------------------------------------------------------

void Cartlink_DecodeText(char* out, const uint8_t* text) {
    Decode(out, text, gCartlinkCharTable, kUnbounded);
}

void Cartlink_DecodeString(char* out, const uint8_t* text) {
    Decode(out, text, gCartlinkCharTable, kUnbounded);
}

void Cartlink_DecodeTextIn(char* out, const uint8_t* text, int32_t language) {
    Decode(out, text, TableIn(language), kUnbounded);
}

void Cartlink_DecodeTrainerText(char* out, const uint8_t* text) {
    DecodeTrainer(out, text, kUnbounded);
}

void Cartlink_DecodeField(char* out, const uint8_t* field, uint32_t fieldSize) {
    // Without this test fieldSize - 1 would wrap to a huge limit. Nothing is written for size 0,
    // not even the NUL.
    if (fieldSize == 0) {
        return;
    }
    Decode(out, field, gCartlinkCharTable, fieldSize - 1);
}

void Cartlink_DecodeName(char* out, const uint8_t* field) {
    Decode(out, field, gCartlinkCharTable, CARTLINK_NAME_LENGTH);
}

void Cartlink_DecodeTrainerName(char* out, const uint8_t* field) {
    DecodeTrainer(out, field, CARTLINK_NAME_LENGTH);
}

void Cartlink_DecodeBoxName(char* out, const uint8_t* field) {
    Decode(out, field, gCartlinkCharTable, CARTLINK_BOX_NAME_LENGTH);
}

// The default text is ignored; the result is the same as from Cartlink_DecodeTrainerName.
void Cartlink_DecodeNameField(char* out, const uint8_t* field, const char* /*defaultText*/) {
    DecodeTrainer(out, field, CARTLINK_NAME_LENGTH);
}

// ---- Encoding ----------------------------------------------------------------------------------

void Cartlink_EncodeText(uint8_t* out, const char* text) {
    Encode(out, text, kUnbounded);
}

void Cartlink_EncodeField(uint8_t* out, const char* text, uint32_t fieldSize) {
    if (fieldSize == 0) {
        return;
    }
    Encode(out, text, fieldSize - 1);
}

void Cartlink_EncodeTrainerName(uint8_t* out, const char* text) {
    const char* fixed = FixedName();
    // The reverse of the 0x5D case in decoding: the fixed text is stored as one code and the end
    // mark. Without a fixed text, every name is encoded letter by letter.
    if (fixed != nullptr && String_Compare(text, fixed) == 0) {
        out[0] = CARTLINK_FIXED_NAME_CODE;
        out[1] = kEnd;
        return;
    }
    Encode(out, text, CARTLINK_NAME_LENGTH);
}

void Cartlink_EncodeName(uint8_t* out, const char* text) {
    Encode(out, text, CARTLINK_NAME_LENGTH);
}

void Cartlink_EncodeLongText(uint8_t* out, const char* text) {
    Encode(out, text, CARTLINK_LONG_TEXT_LENGTH);
}

// ---- Byte order --------------------------------------------------------------------------------

uint16_t Bytes_ReadU16BE(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void Bytes_WriteU16BE(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value & 0xFF);
}

uint32_t Bytes_ReadU24BE(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// Bits 24..31 of the value are dropped: 0x01020304 is stored as 02 03 04.
void Bytes_WriteU24BE(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 16);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value);
}

// ---- Character layout list ---------------------------------------------------------------------

void CharLayout_Clear(void) {
    gCharLayout = CharLayout{};
}

// Returns the count after the call, so a full list shows only as a count that did not grow. Key 0
// marks an unused entry and must not be added. Repeated keys are not merged, and the offset waits
// for CharLayout_AssignOffsets.
int32_t CharLayout_Add(uint8_t key, uint8_t character) {
    CharLayout& l = gCharLayout;
    if (l.count < CHAR_LAYOUT_CAPACITY) {
        CharLayoutEntry& e = l.entries[l.count];
        e.key = key;
        e.character = character;
        e.charClass = static_cast<uint8_t>(CharLayout_GetClass(character));
        ++l.count;
    }
    return l.count;
}

// The first entry with the key wins, and a zero key ends the search. A missing key answers 0,
// which is also the first entry's offset.
uint8_t CharLayout_GetOffset(uint8_t key) {
    for (const CharLayoutEntry& e : gCharLayout.entries) {
        if (e.key == 0) {
            return 0;
        }
        if (e.key == key) {
            return e.offset;
        }
    }
    return 0;
}

void CharLayout_SortByClass(void) {
    CharLayoutEntry* entries = gCharLayout.entries;
    std::int32_t n = CHAR_LAYOUT_CAPACITY;
    // The length comes from trailing zero keys, not from count.
    while (n > 1 && entries[n - 1].key == 0) {
        --n;
    }
    // Each pass leaves the highest class of entries 0..j at j. Entries of equal class may change
    // their order. Offsets travel with their entries, so assign them after sorting.
    for (std::int32_t j = n - 1; j >= 1; --j) {
        for (std::int32_t k = 0; k < j; ++k) {
            if (entries[j].charClass < entries[k].charClass) {
                const CharLayoutEntry t = entries[k];
                entries[k] = entries[j];
                entries[j] = t;
            }
        }
    }
}

// Each entry starts where the widths before it end: in mode 0, characters 2, 81 and 1 are 8, 4 and
// 12 wide and get offsets 0, 8 and 12. Unused entries are walked too, at 12 each.
void CharLayout_AssignOffsets(int32_t mode) {
    std::uint32_t sum = 0;
    for (CharLayoutEntry& e : gCharLayout.entries) {
        e.offset = static_cast<uint8_t>(sum);
        if (e.character == 0) {
            sum += 12;
        } else {
            sum += static_cast<std::uint32_t>(mode == 0 ? CharLayout_GetWidth(e.character)
                                                        : CharLayout_GetWidthAlt(e.character));
        }
    }
}

// The class numbers are the sort order: empty characters come first, then ordinary ones, the three
// listed here, and the narrow ones last.
int32_t CharLayout_GetClass(uint8_t character) {
    if (character == 0) {
        return 0;
    }
    if (character == 51 || character == 71 || character == 80) {
        return 2;
    }
    return IsNarrow(character) ? 3 : 1;
}

int32_t CharLayout_GetWidth(uint8_t character) {
    if (IsNarrow(character)) {
        return 4;
    }
    return character == 0 || character == 1 || character == 52 || character == 255 ? 12 : 8;
}

int32_t CharLayout_GetWidthAlt(uint8_t character) {
    // Covers characters 81..95, so 87 reads entry 6 and is 4 wide. The 4s fall on the same
    // characters as in IsNarrow; keep the two in step.
    static constexpr std::uint8_t kWidths[15] = {4, 12, 12, 12, 12, 12, 4, 12, 12, 12, 4, 4, 12, 4, 4};
    return character >= 81 && character <= 95 ? kWidths[character - 81] : 12;
}

} // extern "C"
