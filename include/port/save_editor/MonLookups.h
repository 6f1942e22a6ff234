#pragma once

// The species, move, item and type lookups of the editor's monster widgets. They follow one
// editor-wide handheld generation, CurrentGeneration(): 1 reads the first-generation tables of the
// save codec (151 species, 165 moves, items 0..250), 2 the second-generation ones (251 species and
// moves, items 1..255), which the game's flash save uses too. None of them fails: a number without a
// name gives an "Unknown" label, an empty name or 0, or is left out of the options.

#include "port/save_codec/Document.h"
#include "port/save_editor/SaveEditorImpl.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Port {

using EditorChoices = std::vector<SaveEditor::Impl::Choice>;

// ---- the current generation ----

// 1 until something sets it; the Lumetta pages and the monster dialog do.
int CurrentGeneration();
// Values other than 2 count as 1.
void SetCurrentGeneration(int generation);
// The tables a list of that form uses: 1 for Gen1, 2 for Gen2 and Flash, else CurrentGeneration().
int GenerationOf(SaveEditor::Impl::MonForm form);

// ---- names and numbers ----

int SpeciesCount(); // 151 or 251
int MoveCount();    // 165 or 251
// The table's name of a species or move, empty outside 1..SpeciesCount() / 1..MoveCount().
std::string SpeciesNameOf(int species);
std::string MoveNameOf(int move);
// The number whose table name is exactly `name`; 0 when none is.
int SpeciesNumberOfName(std::string_view name);
int MoveNumberOfName(std::string_view name);

// A record's species in display form, or "Unknown #" and its number.
std::string SpeciesLabel(const velodra_save::Document& mon);
// The species number of a record's "species" in the current tables; 0 for none.
int SpeciesNumber(const velodra_save::Document& mon);
// The item's name, or "Unknown item " and the number.
std::string ItemName(std::int32_t item);

// The names of a species' two types (no name for an unnamed type or species).
std::pair<std::optional<std::string_view>, std::optional<std::string_view>> SpeciesTypeNames(int species);
std::optional<std::string_view> MoveTypeName(int move);
int MovePower(int move);
// The move's PP with that many PP Ups; 0 for no move.
int MaxPp(int move, int ppUps);
// First generation: the species' four level-1 moves; second: the last four different moves it
// learns by level-up up to `level`. Zeros for no move.
std::array<int, 4> StartingMoves(int species, std::int64_t level);

// The two lines of a monster card: the nickname (else the species) over the species, when the
// nickname differs from it, and the level.
struct MonCardText {
    std::string title;
    std::string subtitle;
};
MonCardText CardText(const velodra_save::Document& mon);

// ---- options ----

// (0, "None") when asked, then "#001 NAME" for every species.
EditorChoices SpeciesOptions(bool withNone);
// Named items of a pocket kind (2 key items, 3 machines); a negative kind gives ordinary items and
// balls. The first generation has no pockets and gives every named item.
EditorChoices ItemOptions(int kind);
// "- no move -", then every move as "NAME   TYPE POWER  PP PP", sorted by label.
EditorChoices MoveOptions();

// ---- type colours ----

// The colour of a type name of either generation's tables: 0x666666 for no name, 0x888888 for a
// name the tables do not have.
std::uint32_t TypeColor(std::optional<std::string_view> name);

} // namespace Port
