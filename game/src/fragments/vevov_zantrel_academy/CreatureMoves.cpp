// The academy's learnable moves page (page 11) and the three move lists it shows.
//
//   1. row rules
//   2. list builders
//   3. the card
//   4. the page

#include "game/fragments/vevov_zantrel_academy/CreatureMoves.h"

#include "../../core/FormatCheck.h"
#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

// Builds and shows the moves one species can learn, in three lists: by level, by breeding and by
// machine. SpeciesMoves_Init loads the layout and fills the lists through SpeciesMoves_BuildAll;
// after that Update moves the cursor and refreshes the card, and Draw paints rows, portrait and
// highlight from the same two globals. A row whose move is 0 is empty, and rows are packed from
// the front, so the first empty row ends a list. Whether extended info is on decides which edition
// columns are collected and which card texts appear.
SpeciesMoveLists gSpeciesMoveLists = {};
SpeciesMovesState gSpeciesMoves = {};

namespace {

using AcademyDetail::Name;

constexpr std::uint16_t kLayout = 69;
// SpeciesMoves_Update returns kBack only after a B press that finds the list at rest, and kStay on
// every other path.
constexpr std::uint16_t kStay = 11, kBack = 10;
constexpr std::uint16_t kMoveNames = 6, kDescriptions = 7, kTexts = 59, kSpeciesNames = 0;
constexpr std::int32_t kMessageGroups[] = {6, 7, 59};
constexpr std::int32_t kImageGroups[] = {190, 157};
constexpr std::uint16_t kPlaceholderGroup = 190;
constexpr std::uint16_t kFill = 0xFFF1;
constexpr std::int32_t kCursorCue = 1, kBackCue = 3;
constexpr std::int32_t kSpeciesArg = 25, kTypeArg = 47, kPowerArg = 48, kPPArg = 49, kAccuracyArg = 50;
// Card slot n is published as message argument kFirstCardArg + n, so slots 0 to 7 take arguments
// 51 to 58.
constexpr std::int32_t kFirstCardArg = 51, kMachineNumberArg = 2, kCountArg = 3;
// The row height is shared by the row drawing, the scroll setup and the highlight position. All
// three must use the same value or the highlight drifts away from the text.
constexpr std::int16_t kRowHeight = 20, kLastVisible = 6, kScrollStep = 4;
constexpr std::int16_t kBookFrames = 4, kFramesLimit = 10;
// kSideWidth equals kSecondX - kNameX (127 - 7 = 120), so moving the highlight one side over lands
// on the second name of a machine line. Change the three together.
constexpr std::int32_t kFont = 4, kSecondX = 127, kSideWidth = 120, kNameX = 7;
constexpr std::int32_t kHighlightW = 110, kHighlightH = 30, kHighlightRise = 5;
constexpr std::int32_t kPortraitSize = 40;
// Above any level that is really compared, so a row without levels sorts behind the others.
constexpr std::uint8_t kNoLevel = 255;
constexpr std::int32_t kMachineRules = 57;
constexpr std::int16_t kChainSpecies = 235;

// The texts of group 59 the page fetches.
enum TextSlot : std::int32_t { kLevelOne, kEmpty, kHidden, kBreedMark, kOwnMark };
// Indexed by TextSlot, so both must keep the same order. Init copies the entries into the state
// with a fixed bound of 5, which has to grow along with a new slot.
constexpr std::uint16_t kTextIds[] = {61, 70, 268, 269, 270};
constexpr std::uint16_t kMachineText = 57, kHiddenMachineText = 58;
constexpr std::uint16_t kExtendedTitle = 55;
constexpr std::uint16_t kLevelHeader = 48, kMoveHeader = 49;
constexpr std::uint16_t kSameTypeClass = 60, kOtherClass = 59;

// Learned by level up in editions 1..4; the breeding bits of the edition pairs and the own list.
constexpr std::uint8_t kBreedFirst = 0x40, kBreedSecond = 0x20, kBreedOwn = 0x10;
// Masks over the low flag bits of a level-up triple: 15 accepts bits 0 to 3, 7 leaves out bit 3,
// which feeds the fourth level column.
constexpr std::uint8_t kAllEditions = 15, kEarlyEditions = 7;
constexpr std::int32_t kBonusTypeCode = 27;

struct Pair {
    std::uint8_t species, move;
};
// Species and move pairs kept out of the breeding list. The species compared is the owner of the
// level-up list being read, which is the chain's base in the first pass and the shown species in
// the second.
constexpr Pair kExcluded[] = {{48, 202}, {238, 142}, {120, 62},  {83, 211},  {43, 204}, {46, 230},
                              {16, 211}, {1, 204},   {143, 204}, {142, 211}, {120, 48}, {120, 112}};

SpeciesMoveLists& L() {
    return gSpeciesMoveLists;
}
SpeciesMovesState& S() {
    return gSpeciesMoves;
}

// Read anew at each call instead of being stored. The lists are built once in Init, while the card
// and header ask again at each refresh.
bool Extended() {
    return Academy_IsExtendedInfoOn() != 0;
}

// ---- 1. row rules -----------------------------------------------------------------------------

std::uint16_t TableWord(std::int32_t table, std::int32_t move) {
    // Table words are numbered from move 1, so move 5 reads words[4]. A missing table, a move
    // below 1 or one past the table's length gives 0, which callers take as "not set".
    const std::uint16_t* words = gAcademyTables[table];
    if (words == nullptr || move < 1 || static_cast<std::uint32_t>(move) > gAcademyTableWords[table]) {
        return 0;
    }
    return words[move - 1];
}

// The identity of the move's row: the move, its type and name, and the same-type mark for a move of
// one of the species' types.
void CreateRow(SpeciesMoveRow& row, std::int32_t move, std::uint8_t type1, std::uint8_t type2) {
    row.move = static_cast<std::uint8_t>(move);
    // The raw type code is kept for the comparison with the species' types below, while the row
    // stores the index made from it, which picks the colour and the type name. The two number
    // spaces must not be mixed.
    const std::uint8_t code = Move_GetType(move);
    row.type = static_cast<std::uint8_t>(Academy_TypeIndex(code));
    row.name = Message_Get(kMoveNames, move - 1);
    row.sameType = Move_HasSameTypeBonus(move) != 0 && (code == type1 || code == type2) ? 1 : 0;
}

// The row with the move or the first empty one among the first rows; null when neither is there.
SpeciesMoveRow* FindRow(SpeciesMoveRow* rows, std::int32_t count, std::int32_t move) {
    // Rows are packed, so an empty row met before a match proves that the move is not listed yet.
    // A caller has to check whether the returned row's move is 0, then fill and count it. Null
    // means the list is full and lacks the move.
    for (std::int32_t i = 0; i < count; ++i) {
        if (rows[i].move == move || rows[i].move == 0) {
            return &rows[i];
        }
    }
    return nullptr;
}

// ---- 2. list builders -------------------------------------------------------------------------

void SortByLevel(SpeciesMoveRow* rows, std::int32_t count) {
    // An exchange sort that does not keep the order of equal rows: with lowest levels 7, 7, 1 the
    // 1 trades places with the first 7, which then stands behind the second. Only the counted rows
    // may be passed, so that the empty ones stay at the end.
    for (std::int32_t i = 0; i < count; ++i) {
        for (std::int32_t j = i + 1; j < count; ++j) {
            if (SpeciesMoves_LowestLevel(&rows[j]) < SpeciesMoves_LowestLevel(&rows[i])) {
                std::swap(rows[i], rows[j]);
            }
        }
    }
}

// Breeding rows from a level-up list: those of the triples with one of the bits, the level byte
// into the list's column.
void AddBreedRows(std::int32_t owner, std::uint8_t bits, std::uint8_t type1, std::uint8_t type2) {
    SpeciesMoveLists& l = L();
    // The list is made of three-byte entries (level, move, flags) and ends at a level byte of 0.
    // The types passed in belong to the shown species even when owner is another one, so the
    // same-type mark fits the page.
    const std::uint8_t* triple = Species_GetLevelUpMoves(owner);
    for (; triple != nullptr && triple[0] != 0; triple += 3) {
        const std::uint8_t level = triple[0], move = triple[1], flags = triple[2];
        // Move_IsExcludedPair answers 0 for a listed pair, so 0 is the case to skip.
        if (move == 0 || Move_IsExcludedPair(owner, move) == 0) {
            continue;
        }
        SpeciesMoveRow* row = FindRow(l.breed, SPECIES_MOVES_BREED_ROWS, move);
        // The flags are tested before anything is written, so an empty row offered by FindRow
        // stays empty when the entry does not count.
        if (row == nullptr || (flags & bits) == 0) {
            continue;
        }
        CreateRow(*row, move, type1, type2);
        // Each accepted bit has its own column. Flags 0x60 with bits 0x60 fill columns 0 and 1;
        // with bits 0x40 only column 0 is filled.
        if ((flags & bits & kBreedFirst) != 0) {
            row->breed[0] = level;
        }
        if ((flags & bits & kBreedSecond) != 0) {
            row->breed[1] = level;
        }
        if ((flags & bits & kBreedOwn) != 0) {
            row->breed[2] = level;
        }
        // The row may be one found again rather than a new one, so the count follows the highest
        // row used instead of going up with each entry. A second pass for the species' own list
        // can then add to the rows of the first.
        const auto used = static_cast<std::int16_t>(row - l.breed + 1);
        if (used > l.breedCount) {
            l.breedCount = used;
        }
    }
}

// ---- 3. the card ------------------------------------------------------------------------------

const char* Text(TextSlot slot) {
    // Gives an empty string for a text that was not found, so the result can go straight into
    // "%s". The slots are filled late in Init, and the first card must be set after that.
    const char* text = S().texts[slot];
    return text != nullptr ? text : "";
}

// Copies the text into the slot's own buffer in the page state and hands that buffer to the
// message argument, so a caller's local buffer may go out of scope. Longer texts are cut to
// SPECIES_MOVES_TEXT_BYTES, and null becomes an empty string.
void SetCardText(std::int32_t n, const char* text) {
    char* out = S().cardTexts[n];
    std::snprintf(out, SPECIES_MOVES_TEXT_BYTES, "%s", text != nullptr ? text : "");
    Message_SetArgString(kFirstCardArg + n, out);
}

// The machine number as it is shown: a hidden machine by its own number.
std::int32_t ShownMachine(std::uint8_t machine) {
    return machine > SPECIES_MOVES_HIDDEN_MACHINE ? machine - SPECIES_MOVES_HIDDEN_MACHINE : machine;
}

const SpeciesMoveRow* RowUnderCursor() {
    const SpeciesMovesState& s = S();
    SpeciesMoveLists& l = L();
    const std::int32_t row = s.row < 0 ? 0 : s.row;
    switch (s.column) {
    case SPECIES_MOVES_MACHINE: {
        const std::int32_t at = row * 2 + s.side;
        return at < SPECIES_MOVES_MACHINE_ROWS ? &l.machine[at] : nullptr;
    }
    case SPECIES_MOVES_BREED:
        return row < SPECIES_MOVES_BREED_ROWS ? &l.breed[row] : nullptr;
    default:
        return row < SPECIES_MOVES_LEVEL_ROWS ? &l.level[row] : nullptr;
    }
}

std::int16_t MaxRow() {
    const SpeciesMoveLists& l = L();
    switch (S().column) {
    case SPECIES_MOVES_MACHINE:
        return static_cast<std::int16_t>((l.machineCount - 1) / 2);
    case SPECIES_MOVES_BREED:
        return static_cast<std::int16_t>(l.breedCount - 1);
    default:
        return static_cast<std::int16_t>(l.levelCount - 1);
    }
}

// ---- 4. the page ------------------------------------------------------------------------------

UiNode* Find(UiNode* root, const char* name) {
    // Reads exactly four characters, so each name must have at least four; shorter node names are
    // padded with an underscore, as in "bun_".
    return AcademyLib_FindNode(root, UI_NAME(name[0], name[1], name[2], name[3]));
}

// Makes a column active and brings back the row it was left on. MoveColumn must have stored the
// old column's row before this call, because s.row is overwritten here. The window's position
// becomes the origin of the highlight.
void SelectColumn(std::uint16_t column) {
    SpeciesMovesState& s = S();
    Academy_PlaySound(kCursorCue);
    s.column = column;
    const UiNode* window = s.windows[column];
    s.baseX = window != nullptr ? window->x : 0;
    s.baseY = window != nullptr ? window->y : 0;
    s.row = s.savedRow[column];
    if (column == SPECIES_MOVES_MACHINE) {
        s.side = 0;
    }
}

// The column changes the pressed buttons ask for.
void MoveColumn(std::uint16_t pressed) {
    SpeciesMovesState& s = S();
    const SpeciesMoveLists& l = L();
    const bool left = (pressed & PAD_BUTTON_D_LEFT) != 0, right = (pressed & PAD_BUTTON_D_RIGHT) != 0;
    // Stored on each call, even without a button, so that savedRow is current by the time one of
    // the select functions replaces s.row.
    s.savedRow[s.column] = s.row;
    switch (s.column) {
    case SPECIES_MOVES_MACHINE:
        // Inside the machine list, left and right first step between the two sides, and the list
        // is left only from side 0. That matters because Draw adds side to the highlight in all
        // columns. On the way out an empty breeding list is passed over in favour of the level
        // list.
        if (right && s.side == 0) {
            s.side = 1;
            Academy_PlaySound(kCursorCue);
        } else if (left && s.side == 1) {
            s.side = 0;
            Academy_PlaySound(kCursorCue);
        } else if (left && l.breedCount > 0) {
            SpeciesMoves_SelectBreed();
        } else if (left && l.levelCount > 0) {
            SpeciesMoves_SelectLevel();
        }
        break;
    case SPECIES_MOVES_BREED:
        if (left && l.levelCount > 0) {
            SpeciesMoves_SelectLevel();
        } else if (right && l.machineCount > 0) {
            SpeciesMoves_SelectMachine();
        }
        break;
    default:
        // Going right skips an empty breeding list and lands on the machines; with both lists
        // empty the cursor stays where it is.
        if (right && l.breedCount > 0) {
            SpeciesMoves_SelectBreed();
        } else if (right && l.machineCount > 0) {
            SpeciesMoves_SelectMachine();
        }
        break;
    }
}

void DrawRows(const UiNode* window, const AcademyScroll& scroll, const SpeciesMoveRow* rows,
              std::int32_t count, bool twoPerLine) {
    if (window == nullptr) {
        return;
    }
    const std::int32_t x = window->x, y = window->y, w = window->width, h = window->height;
    // The box and the scissor share one rectangle, three units wider on the left than the window,
    // so rows that are half scrolled out are cut at the box edge.
    AcademyLib_DrawBoxCur(x - 3, y, x + w, y + h);
    AcademyLib_SetScissor(x - 3, y, x + w, y + h);
    Text_Begin();
    Text_SetFont(kFont, 0);
    // Bit 4 of the frame counter flips every 16 frames. Rows with the same-type mark are drawn at
    // alpha 128 while it is clear and at 255 while it is set, which makes them pulse.
    const bool blinkOn = (gAcademy.frameCount & 0x10) != 0;
    for (std::int32_t i = 0; i < count && rows[i].move != 0; ++i) {
        const std::int32_t line = twoPerLine ? i / 2 : i;
        const std::int32_t lineY = y + 2 + kRowHeight * line - scroll.offset;
        // A margin of one row height is kept above and below, so rows entering or leaving during a
        // scroll are still printed and the scissor trims them.
        if (lineY < y - kRowHeight || lineY > y + h + kRowHeight) {
            continue;
        }
        // A type index outside the colour table falls back to entry 0 instead of reading past its
        // end.
        const std::uint8_t* rgba =
            gAcademyColorTable.rgba[rows[i].type < ACADEMY_COLOR_COUNT ? rows[i].type : 0];
        const std::uint8_t alpha = rows[i].sameType != 0 && !blinkOn ? 128 : 255;
        Text_SetColor(rgba[0], rgba[1], rgba[2], alpha);
        const std::int32_t lineX = twoPerLine && (i & 1) != 0 ? x + kSecondX : x + kNameX;
        Text_Print(lineX, lineY, "%s", rows[i].name != nullptr ? rows[i].name : "");
    }
    Text_End();
    AcademyLib_ResetScissor();
}

void DrawArrows(std::int32_t column) {
    SpeciesMovesState& s = S();
    const AcademyScroll& scroll = s.scroll[column];
    if (AcademyLib_ScrollHasMoreUp(&scroll, scroll.rows) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrows[column][0]);
    }
    if (AcademyLib_ScrollHasMoreDown(&scroll, 0) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrows[column][1]);
    }
}

} // namespace

namespace AcademyDetail {

void ResetSpeciesMoves() {
    gSpeciesMoveLists = SpeciesMoveLists{};
    gSpeciesMoves = SpeciesMovesState{};
}

void PrintNumber(char* out, std::size_t size, std::uint32_t format, std::int32_t value) {
    // The output is emptied first, so a format refused by FormatTakes leaves an empty string
    // rather than old content. The buffer needs room for at least one byte.
    out[0] = '\0';
    const auto* text = static_cast<const char*>(LiftedData(format));
    if (!Game::FormatTakes(text, "i")) {
        return;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format comes from data and not from a literal, so the compiler cannot check it. The
    // FormatTakes test above stands in for that check, and its "i" must match the one int passed
    // here.
    std::snprintf(out, size, text, value);
#pragma GCC diagnostic pop
}

void PrintText(char* out, std::size_t size, std::uint32_t format, const char* text) {
    out[0] = '\0';
    const auto* pattern = static_cast<const char*>(LiftedData(format));
    // A null text means the pattern is printed without arguments, so it is checked against an
    // empty argument list. This choice has to agree with the two snprintf calls below.
    if (!Game::FormatTakes(pattern, text != nullptr ? "s" : "")) {
        return;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (text != nullptr) {
        std::snprintf(out, size, pattern, text);
    } else {
        std::snprintf(out, size, pattern);
    }
#pragma GCC diagnostic pop
}

void PrintTexts(char* out, std::size_t size, std::uint32_t format, const char* first, const char* second) {
    out[0] = '\0';
    const auto* pattern = static_cast<const char*>(LiftedData(format));
    // Both strings are used as they come, so neither may be null.
    if (!Game::FormatTakes(pattern, "ss")) {
        return;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(out, size, pattern, first, second);
#pragma GCC diagnostic pop
}

const char* LiftedText(std::uint32_t address) {
    const auto* text = static_cast<const char*>(LiftedData(address));
    return text != nullptr ? text : "";
}

std::int32_t AccuracyPercent(std::uint8_t accuracy) {
    // Rounds accuracy * 100 / 255 to the nearest whole number by doubling both sides and adding
    // half the divisor. For 229: 45800 + 255 = 46055, and 46055 / 510 gives 90. The full 255 gives
    // 100.
    return (accuracy * 200 + 255) / 510;
}

void SetLabel(UiNode* node, std::uint16_t group, std::uint16_t index, const char* source, std::int32_t line) {
    // A node of another type is reported with the caller's source and line, but the text is still
    // set afterwards. A null node is not reported.
    if (node != nullptr && node->type != UI_NODE_TEXT) {
        UiNode_ReportTypeMismatch(node, UI_NODE_TEXT, source, line);
    }
    SetText(node, group, index);
}

} // namespace AcademyDetail

extern "C" {

int32_t Move_HasSameTypeBonus(int32_t move) {
    // These three moves never get the bonus, whatever the tables hold. For the others a move of
    // type code 27 is decided by the top bit of its word in table 3, and any other type by a
    // non-zero word in table 2.
    if (move == 237 || move == 248 || move == 251) {
        return 0;
    }
    if (Move_GetType(move) == kBonusTypeCode) {
        return (TableWord(3, move) & 0x8000u) != 0 ? 1 : 0;
    }
    return TableWord(2, move) != 0 ? 1 : 0;
}

// Returns 0 when the pair is in kExcluded and 1 when it is not. The sense is the reverse of what
// the name suggests, and AddBreedRows relies on it.
int32_t Move_IsExcludedPair(int32_t species, int32_t move) {
    for (const Pair& pair : kExcluded) {
        if (pair.species == species && pair.move == move) {
            return 0;
        }
    }
    return 1;
}

// A level of 0 means the edition does not teach the move and is passed over: {0, 13, 7, 0} gives
// 7. A row with no level at all gives 255.
uint8_t SpeciesMoves_LowestLevel(const SpeciesMoveRow* row) {
    std::uint8_t lowest = kNoLevel;
    for (const std::uint8_t level : row->levels) {
        if (level != 0 && level < lowest) {
            lowest = level;
        }
    }
    return lowest;
}

// Makes one row per move from the level-up triples and spreads the level over the edition columns
// named by the flags. If the same move comes again for the same edition, the later level replaces
// the earlier one, except for kChainSpecies, whose repeated moves get further rows.
void SpeciesMoves_BuildLevelList(int32_t species) {
    SpeciesMoveLists& l = L();
    const bool extended = Extended();
    const std::uint8_t mask = extended ? kAllEditions : kEarlyEditions;
    std::memset(l.level, 0, sizeof l.level);
    l.levelCount = 0;
    const std::uint8_t type1 = Species_GetType1(species), type2 = Species_GetType2(species);
    const std::uint8_t* triple = Species_GetLevelUpMoves(species);
    for (; triple != nullptr && triple[0] != 0; triple += 3) {
        const std::uint8_t level = triple[0], move = triple[1], flags = triple[2];
        SpeciesMoveRow* row = FindRow(l.level, SPECIES_MOVES_LEVEL_ROWS, move);
        // An entry taught in none of the accepted editions is dropped before a row is claimed. A
        // full list drops new moves, while those already listed can still gain levels.
        if (move == 0 || row == nullptr || (flags & mask) == 0) {
            continue;
        }
        if (row->move == 0) {
            ++l.levelCount;
            CreateRow(*row, move, type1, type2);
        } else if (species == kChainSpecies) {
            // Each of its entries keeps a row of its own, as long as the list has room.
            if (l.levelCount >= SPECIES_MOVES_LEVEL_ROWS) {
                continue;
            }
            // Rows are packed, so levelCount is also the index of the first empty row.
            row = &l.level[l.levelCount++];
            CreateRow(*row, move, type1, type2);
        }
        // One entry can serve several editions: flags 5 write the level to columns 0 and 2.
        for (int e = 0; e < 3; ++e) {
            if ((flags & (1u << e)) != 0) {
                row->levels[e] = level;
            }
        }
        if (extended && (flags & 8u) != 0) {
            row->levels[3] = level;
        }
    }
    SortByLevel(l.level, l.levelCount);
}

// Two passes over level-up lists. The first reads base for the 0x40 bit, and for 0x20 too with
// extended info. The second, only with extended info, reads the species' own list for 0x10. Both
// passes share the rows, so a move found in both gets one row with several marks.
void SpeciesMoves_BuildBreedList(int32_t species, int32_t base) {
    SpeciesMoveLists& l = L();
    std::memset(l.breed, 0, sizeof l.breed);
    l.breedCount = 0;
    const std::uint8_t type1 = Species_GetType1(species), type2 = Species_GetType2(species);
    const bool extended = Extended();
    AddBreedRows(base, static_cast<std::uint8_t>(kBreedFirst | (extended ? kBreedSecond : 0)), type1, type2);
    if (extended) {
        AddBreedRows(species, kBreedOwn, type1, type2);
    }
}

// May return an empty row as well as a matching one, so the caller has to fill and count it if its
// move is 0.
SpeciesMoveRow* SpeciesMoves_FindMachineRow(int32_t move) {
    return FindRow(L().machine, SPECIES_MOVES_MACHINE_ROWS, move);
}

void SpeciesMoves_BuildMachineList(int32_t species) {
    SpeciesMoveLists& l = L();
    std::memset(l.machine, 0, sizeof l.machine);
    l.machineCount = 0;
    const std::uint8_t type1 = Species_GetType1(species), type2 = Species_GetType2(species);
    // The row of the move, a new one counted.
    auto rowOf = [&](std::int32_t move) -> SpeciesMoveRow* {
        // A machine number that yields move 0 is stopped here, since FindRow would otherwise
        // answer with any empty row.
        SpeciesMoveRow* row = move != 0 ? SpeciesMoves_FindMachineRow(move) : nullptr;
        if (row != nullptr && row->move == 0) {
            ++l.machineCount;
            CreateRow(*row, move, type1, type2);
        }
        return row;
    };
    for (std::int32_t n = 1; n <= kMachineRules; ++n) {
        const auto number = static_cast<std::uint8_t>(n);
        if (Species_CanUseMachineGen1(species, n) != 0) {
            if (SpeciesMoveRow* row = rowOf(Move_FromMachineGen1(n))) {
                row->machines[0] = number;
            }
        }
        // Both first-generation checks take the move from the same lookup, so they meet in one row
        // and differ only in the column.
        if (Species_CanUseMachineGen1Ex(species, n) != 0) {
            if (SpeciesMoveRow* row = rowOf(Move_FromMachineGen1(n))) {
                row->machines[1] = number;
            }
        }
        if (Species_CanUseMachineGen2(species, n) != 0) {
            if (SpeciesMoveRow* row = rowOf(Move_FromMachineGen2(n))) {
                // One second-generation rule serves the last two columns, so both always carry the
                // same number.
                row->machines[2] = number;
                row->machines[3] = number;
            }
        }
    }
}

// Completes the level and machine columns of rows in both lists that hold the same move. Only
// zeros are filled, in both directions, so a value already present is never replaced. The breed
// columns are not shared. Where a move has several rows in one list, the first one that supplies a
// value wins.
void SpeciesMoves_ShareColumns(SpeciesMoveRow* a, int32_t aRows, SpeciesMoveRow* b, int32_t bRows) {
    auto fill = [](std::uint8_t* to, const std::uint8_t* from, int n) {
        for (int i = 0; i < n; ++i) {
            if (to[i] == 0) {
                to[i] = from[i];
            }
        }
    };
    for (std::int32_t i = 0; i < aRows; ++i) {
        if (a[i].move == 0) {
            continue;
        }
        for (std::int32_t j = 0; j < bRows; ++j) {
            if (b[j].move != a[i].move) {
                continue;
            }
            fill(a[i].levels, b[j].levels, 4);
            fill(a[i].machines, b[j].machines, 4);
            // By now a's row has taken what b knew, so copying back leaves both rows complete with
            // regard to each other.
            fill(b[j].levels, a[i].levels, 4);
            fill(b[j].machines, a[i].machines, 4);
            fill(&b[j].type, &a[i].type, 1);
        }
    }
}

int32_t SpeciesMoves_CountMoves(void) {
    SpeciesMoveLists& l = L();
    std::memset(l.distinct, 0, sizeof l.distinct);
    std::int32_t count = 0;
    auto add = [&](const SpeciesMoveRow* rows, std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            const std::uint8_t move = rows[i].move;
            // The search covers only the count bytes already stored, so zeros in the unused part
            // cannot match. The limit keeps the last byte of the array zero.
            if (move == 0 || std::memchr(l.distinct, move, static_cast<std::size_t>(count)) != nullptr ||
                count >= SPECIES_MOVES_DISTINCT - 1) {
                continue;
            }
            l.distinct[count++] = move;
        }
    };
    add(l.level, SPECIES_MOVES_LEVEL_ROWS);
    add(l.breed, SPECIES_MOVES_BREED_ROWS);
    add(l.machine, SPECIES_MOVES_MACHINE_ROWS);
    return count;
}

// Fills all three lists, then pairs each list with the other two, and returns the number of
// distinct moves. The lists must all be built before the sharing starts. The pairings are repeated
// from each side because an early one can miss data: the breeding list meets the level list before
// that has its machine numbers, and gets them at the third call.
int32_t SpeciesMoves_BuildAll(int32_t species) {
    SpeciesMoveLists& l = L();
    SpeciesMoves_BuildLevelList(species);
    SpeciesMoves_BuildBreedList(species, AcademyLib_GetChainEnd(static_cast<std::uint8_t>(species)));
    SpeciesMoves_BuildMachineList(species);
    SpeciesMoves_ShareColumns(l.level, SPECIES_MOVES_LEVEL_ROWS, l.breed, SPECIES_MOVES_BREED_ROWS);
    SpeciesMoves_ShareColumns(l.level, SPECIES_MOVES_LEVEL_ROWS, l.machine, SPECIES_MOVES_MACHINE_ROWS);
    SpeciesMoves_ShareColumns(l.breed, SPECIES_MOVES_BREED_ROWS, l.level, SPECIES_MOVES_LEVEL_ROWS);
    SpeciesMoves_ShareColumns(l.breed, SPECIES_MOVES_BREED_ROWS, l.machine, SPECIES_MOVES_MACHINE_ROWS);
    SpeciesMoves_ShareColumns(l.machine, SPECIES_MOVES_MACHINE_ROWS, l.level, SPECIES_MOVES_LEVEL_ROWS);
    SpeciesMoves_ShareColumns(l.machine, SPECIES_MOVES_MACHINE_ROWS, l.breed, SPECIES_MOVES_BREED_ROWS);
    return SpeciesMoves_CountMoves();
}

void SpeciesMoves_SelectLevel(void) {
    SelectColumn(SPECIES_MOVES_LEVEL);
}

void SpeciesMoves_SelectBreed(void) {
    SelectColumn(SPECIES_MOVES_BREED);
}

void SpeciesMoves_SelectMachine(void) {
    SelectColumn(SPECIES_MOVES_MACHINE);
}

// The breeding column reuses the two header nodes for its own marks, and hides them when extended
// info is off. The text index is set even on hidden nodes, so changing column always leaves them
// with the right one.
void SpeciesMoves_SetHeader(void) {
    SpeciesMovesState& s = S();
    const bool breed = s.column == SPECIES_MOVES_BREED;
    AcademyDetail::SetTextIndex(s.levelHeader, breed ? kTextIds[kBreedMark] : kLevelHeader);
    AcademyDetail::SetTextIndex(s.moveHeader, breed ? kTextIds[kOwnMark] : kMoveHeader);
    const bool shown = !breed || Extended();
    AcademyDetail::ShowNode(s.levelHeader, shown);
    AcademyDetail::ShowNode(s.moveHeader, shown);
}

// Fills card slots 0 to 3 with the levels and 4 to 7 with the machines, one slot per edition
// column. Level 1 has a text of its own, and a missing entry shows the empty text.
void SpeciesMoves_FormatLevels(const SpeciesMoveRow* row) {
    char text[SPECIES_MOVES_TEXT_BYTES];
    for (int e = 0; e < 4; ++e) {
        const std::uint8_t level = row->levels[e];
        if (level == 0) {
            SetCardText(e, Text(kEmpty));
        } else if (level == 1) {
            SetCardText(e, Text(kLevelOne));
        } else {
            AcademyDetail::PrintNumber(text, sizeof text, gAcademyData.moveLevelFormats[e], level);
            SetCardText(e, text);
        }
    }
    // The first machine number in column order, or 0 without any. The loop below uses the same
    // message argument for each column in turn, so this value is put back at the end.
    std::int32_t first = 0;
    for (const std::uint8_t machine : row->machines) {
        if (machine != 0) {
            first = ShownMachine(machine);
            break;
        }
    }
    for (int m = 0; m < 4; ++m) {
        const std::uint8_t machine = row->machines[m];
        if (machine == 0) {
            SetCardText(4 + m, Text(kEmpty));
            continue;
        }
        // Each edition's text with its own number: the generations number their machines apart.
        Message_SetArgNumber(kMachineNumberArg, ShownMachine(machine));
        // The machine text is expanded at once, while the argument still holds this column's
        // number. The next turn overwrites it.
        const char* expanded =
            Message_Expand(text, sizeof text, kTexts,
                           machine > SPECIES_MOVES_HIDDEN_MACHINE ? kHiddenMachineText : kMachineText);
        SetCardText(4 + m, expanded != nullptr ? text : "");
    }
    Message_SetArgNumber(kMachineNumberArg, first);
}

// Breeding rows use the same eight slots but show marks instead of levels: columns 0 and 1 go to
// slots 2 and 3, and the own-list mark goes to slot 7. The stored level serves only as a yes or no
// here.
void SpeciesMoves_FormatBreed(const SpeciesMoveRow* row) {
    const char* empty = Text(kEmpty);
    for (const int n : {0, 1, 4, 5, 6}) {
        SetCardText(n, empty);
    }
    SetCardText(2, row->breed[0] != 0 ? Text(kBreedMark) : empty);
    SetCardText(3, row->breed[1] != 0 ? Text(kBreedMark) : empty);
    SetCardText(7, row->breed[2] != 0 ? Text(kOwnMark) : empty);
}

// Publishes all texts of the card for one row; null is treated as an empty row. It reads the
// active column, the fetched texts and distinctCount from the state, so Init calls it only once
// these are set.
void SpeciesMoves_SetCard(const SpeciesMoveRow* row) {
    static const SpeciesMoveRow kEmptyRow = {};
    if (row == nullptr) {
        row = &kEmptyRow;
    }
    SpeciesMovesState& s = S();
    const std::int32_t move = row->move;
    const auto index = static_cast<std::uint16_t>(move - 1);
    AcademyDetail::SetText(s.name, kMoveNames, index);
    AcademyDetail::SetText(s.description, kDescriptions, index);

    AcademyDetail::PrintNumber(s.pp, sizeof s.pp, gAcademyData.movePPFormat, Move_GetPP(move));
    const std::int32_t accuracy = AcademyDetail::AccuracyPercent(Move_GetAccuracy(move));
    AcademyDetail::PrintNumber(s.accuracy, sizeof s.accuracy, gAcademyData.moveAccuracyFormat, accuracy);
    const char* type = Academy_TypeName(row->type);
    std::snprintf(s.typeName, sizeof s.typeName, "%s", type != nullptr ? type : "");
    Message_SetArgString(kTypeArg, s.typeName);
    Message_SetArgString(kPPArg, s.pp);
    Message_SetArgString(kAccuracyArg, s.accuracy);

    const bool breed = s.column == SPECIES_MOVES_BREED;
    breed ? SpeciesMoves_FormatBreed(row) : SpeciesMoves_FormatLevels(row);
    // Has to follow the formatting, since it overwrites slots that were just filled.
    if (gAcademyEntrance.mastered != 1) {
        for (const int n : {2, 3, 6, 7}) {
            SetCardText(n, Text(kHidden));
        }
    }
    // Runs last so that its texts win over the hidden ones in slots 3 and 7. Without extended info
    // those two slots are replaced in each column, and in the breeding column everything from slot
    // 3 on. Slot n reads entry n - 3, so slot 7 takes entry 4.
    if (!Extended()) {
        for (int n = 3; n < SPECIES_MOVES_CARD_TEXTS; ++n) {
            if (n == 3 || n == 7 || breed) {
                SetCardText(n, AcademyDetail::LiftedText(gAcademyData.moveShortTexts[n - 3]));
            }
        }
    }

    Message_SetArgNumber(kCountArg, s.distinctCount);
    AcademyDetail::SetText(s.moveClass, kTexts, row->sameType == 1 ? kSameTypeClass : kOtherClass);
    const std::uint8_t power = Move_GetPower(move);
    // Powers 0 and 1 are shown as the empty text instead of a number.
    if (power < 2) {
        std::snprintf(s.power, sizeof s.power, "%s", Text(kEmpty));
    } else {
        AcademyDetail::PrintNumber(s.power, sizeof s.power, gAcademyData.movePowerFormat, power);
    }
    Message_SetArgString(kPowerArg, s.power);
}

void SpeciesMoves_Init(void) {
    SpeciesMovesState& s = S();
    SpeciesMoveLists& l = L();
    // Clears cursor, saved rows, scrolls and node pointers from an earlier visit. The lists need
    // no clearing here, as each builder wipes its own list and count.
    s = SpeciesMovesState{};
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    Academy_OpenLayout(kLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);

    for (const char* fill :
         {"ers1", "ers2", "ers3", "ers4", "ers5", "ers6", "ers7", "ers8", "ers9", "er10", "er11"}) {
        UiNode_SetCallback(Find(root, fill), reinterpret_cast<std::uintptr_t>(&AcademyLib_FillNodeCallback),
                           kFill);
    }
    UiNode* quar = Find(root, "quar");
    if (gAcademyEntrance.mastered == 0) {
        for (UiNode* icon : {Find(root, "auri"), Find(root, "argo"), quar}) {
            // The node type is checked before the cast, because only an image node has the group
            // and index fields written here.
            if (icon != nullptr && icon->type == UI_NODE_IMAGE) {
                reinterpret_cast<UiImageNode*>(icon)->group = kPlaceholderGroup;
                reinterpret_cast<UiImageNode*>(icon)->index = 0;
            }
        }
    }
    if (!Extended()) {
        AcademyDetail::ShowNode(quar, false);
    }

    const std::int16_t species = gSpeciesDataLink.species;
    s.species = species;
    s.portraitPixels = Species_LoadModelData(s.portrait, species, nullptr);
    s.type1 = Species_GetType1(species);
    s.type2 = Species_GetType2(species);
    Message_SetArgString(kSpeciesArg, Message_Get(kSpeciesNames, species - 1));

    // Must come before the last rows and the first card: the former are derived from the list
    // counts, the latter shows the number of distinct moves.
    s.distinctCount = static_cast<std::int16_t>(SpeciesMoves_BuildAll(species));

    s.lastRow[SPECIES_MOVES_LEVEL] = static_cast<std::int16_t>(l.levelCount - 1);
    s.lastRow[SPECIES_MOVES_BREED] = static_cast<std::int16_t>(l.breedCount - 1);
    // Counts lines rather than machines, as MaxRow does; the scroll set up below works in lines.
    s.lastRow[SPECIES_MOVES_MACHINE] = static_cast<std::int16_t>((l.machineCount - 1) / 2);

    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.title);
    s.name = Find(root, "name");
    s.description = Find(root, "bun_");
    s.windows[SPECIES_MOVES_LEVEL] = Find(root, "lv_w");
    s.windows[SPECIES_MOVES_BREED] = Find(root, "ko_w");
    s.windows[SPECIES_MOVES_MACHINE] = Find(root, "ma_w");
    AcademyDetail::SetText(Find(root, "OYAG"), kTexts, Extended() ? kExtendedTitle : kTextIds[kBreedMark]);
    // Up and down arrow for each column index. The digits in the names do not follow the index:
    // the second column uses the ya3 nodes and the third the ya2 nodes.
    const char* arrows[3][2] = {{"ya1u", "ya1s"}, {"ya3u", "ya3s"}, {"ya2u", "ya2s"}};
    for (int c = 0; c < 3; ++c) {
        for (int d = 0; d < 2; ++d) {
            AcademyLib_BindNodeCopyDeferred(
                root, UI_NAME(arrows[c][d][0], arrows[c][d][1], arrows[c][d][2], arrows[c][d][3]),
                &s.arrows[c][d]);
        }
    }
    s.levelHeader = Find(root, "LEVL");
    s.moveHeader = Find(root, "WAZA");
    s.frame = Find(root, "wak1");
    s.moveClass = Find(root, "slif");
    s.portraitNode = Find(root, "zant");
    s.book = Find(root, "book");
    // Fetched before the header and card calls below, because the card formatting reads these
    // slots.
    for (int t = 0; t < 5; ++t) {
        s.texts[t] = Message_Get(kTexts, kTextIds[t]);
    }
    const UiNode* window = s.windows[SPECIES_MOVES_LEVEL];
    s.baseX = window != nullptr ? window->x : 0;
    s.baseY = window != nullptr ? window->y : 0;
    SpeciesMoves_SetHeader();
    SpeciesMoves_SetCard(&l.level[0]);

    // Each column owns a scroll, so its position survives a change to another column and back.
    for (int c = 0; c < 3; ++c) {
        AcademyLib_ScrollInit(&s.scroll[c], s.lastRow[c], kRowHeight, kLastVisible, kScrollStep);
    }
}

uint16_t SpeciesMoves_Update(void) {
    SpeciesMovesState& s = S();
    const std::int16_t oldSide = s.side, oldRow = s.row;
    const std::uint16_t oldColumn = s.column;
    AcademyLib_AllowPanelRedraw();
    // The counter is advanced by Draw, so the book is shown during the first few drawn frames and
    // hidden from then on.
    if (s.book != nullptr) {
        s.frameCounter < kBookFrames ? AcademyLibDetail::ShowContent(s.book)
                                     : AcademyLibDetail::HideContent(s.book);
    }

    // Comes before the scroll is picked, since it can change s.column and the reference below must
    // belong to the new column.
    MoveColumn(gAcademyPad.pressed);
    AcademyScroll& scroll = s.scroll[s.column];
    // Noted before the update. If the list was moving at the start of the frame and stops in this
    // one, held buttons count instead of repeated ones, so keeping a direction pressed scrolls on
    // without a pause.
    const bool wasMoving = scroll.direction != 0;
    AcademyLib_ScrollUpdate(&scroll, s.row);
    const std::uint16_t buttons = wasMoving ? gAcademyPad.held : gAcademyPad.repeated;
    const std::int16_t maxRow = MaxRow();
    // While the list is still sliding, B and the row steps are ignored and the rest of the frame's
    // work is left out.
    if (scroll.direction != 0) {
        return kStay;
    }
    if ((gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        return kBack;
    }
    if ((buttons & PAD_BUTTON_D_UP) != 0 && s.row > 0) {
        Academy_PlaySound(kCursorCue);
        --s.row;
        // A second update with the new row lets the scroll react in the same frame as the cursor.
        AcademyLib_ScrollUpdate(&scroll, s.row);
    } else if ((buttons & PAD_BUTTON_D_DOWN) != 0 && s.row < maxRow) {
        Academy_PlaySound(kCursorCue);
        ++s.row;
        AcademyLib_ScrollUpdate(&scroll, s.row);
    }
    // Brings a row past the end of the list back to the last line, and to 0 when maxRow is -1 for
    // an empty list.
    if (s.row > maxRow) {
        s.row = maxRow < 0 ? 0 : maxRow;
    }
    // Formatting the card is only done when the cursor has moved. The header follows because its
    // texts depend on the column.
    if (s.side != oldSide || s.row != oldRow || s.column != oldColumn) {
        SpeciesMoves_SetCard(RowUnderCursor());
        SpeciesMoves_SetHeader();
    }
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    for (std::uint16_t c = 0; c < 3; ++c) {
        const std::int32_t start = c == s.column ? 1 : 0;
        AcademyLib_SquashOrEaseDown(&s.arrows[c][0], step, start);
        AcademyLib_SquashOrEaseUp(&s.arrows[c][1], step, start);
    }
    return kStay;
}

void SpeciesMoves_Draw(void) {
    SpeciesMovesState& s = S();
    const SpeciesMoveLists& l = L();
    // Stops at kFramesLimit, so the counter cannot wrap around and show the book again.
    if (s.frameCounter < kFramesLimit) {
        ++s.frameCounter;
    }
    DrawRows(s.windows[SPECIES_MOVES_LEVEL], s.scroll[SPECIES_MOVES_LEVEL], l.level, SPECIES_MOVES_LEVEL_ROWS,
             false);
    DrawRows(s.windows[SPECIES_MOVES_BREED], s.scroll[SPECIES_MOVES_BREED], l.breed, SPECIES_MOVES_BREED_ROWS,
             false);
    DrawRows(s.windows[SPECIES_MOVES_MACHINE], s.scroll[SPECIES_MOVES_MACHINE], l.machine,
             SPECIES_MOVES_MACHINE_ROWS, true);

    if (s.frame != nullptr) {
        AcademyLib_DrawBoxCur(s.frame->x, s.frame->y, s.frame->x + s.frame->width,
                              s.frame->y + s.frame->height);
    }
    if (s.portraitNode != nullptr) {
        static const std::uint8_t kNoColours[6] = {};
        // Two colour triples are read, at colours and colours + 3, so the fallback needs six
        // bytes.
        const auto* colours =
            static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.windowColours));
        if (colours == nullptr) {
            colours = kNoColours;
        }
        const std::int32_t x = s.portraitNode->x, y = s.portraitNode->y;
        Window_DrawBackground(x, y, kPortraitSize, kPortraitSize, colours, colours + 3);
        Gfx_CallList(gTexRectSetupList);
        Image_DrawAligned40(x, y, s.portraitPixels, 0, 0);
    }
    DrawArrows(SPECIES_MOVES_LEVEL);
    DrawArrows(SPECIES_MOVES_MACHINE);
    DrawArrows(SPECIES_MOVES_BREED);

    const AcademyScroll& scroll = s.scroll[s.column];
    // The highlight moves only while the list stands still; during a scroll it keeps its last
    // place and the rows slide beneath it. With row 5 and offset 20 its y is baseY + 100 - 20 - 5
    // = baseY + 75.
    if (scroll.direction == 0) {
        s.highlightX = static_cast<std::int16_t>(s.baseX + s.side * kSideWidth);
        s.highlightY =
            static_cast<std::int16_t>(s.baseY + s.row * kRowHeight - scroll.offset - kHighlightRise);
    }
    // Drawn last, so it lies over the boxes, rows and arrows.
    UiHighlight_DrawDefault(s.highlightX, s.highlightY, kHighlightW, kHighlightH);
}

} // extern "C"
