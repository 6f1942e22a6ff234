// The monster widgets' lookups over the save codec's tables of the current generation. Sections:
//   the current generation
//   names and numbers
//   options
//   type colours
#include "port/save_editor/MonLookups.h"

#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/ItemNames.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"
#include "port/save_editor/EditorText.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

namespace Port {

using json = velodra_save::Document;
namespace zantrel = velodra_save::zantrel;

namespace {

// The editor runs on the launcher's GUI thread only.
int sGeneration = 1;

// Every lookup that differs by generation branches on this, so one call to SetCurrentGeneration
// switches names, counts, types and options together.
bool Second() {
    return sGeneration == 2;
}

std::optional<std::string_view> Gen1TypeOfCode(int code) {
    return zantrel::TypeName(code);
}

// The port's own colour of a type code: hues a golden angle apart, so that codes near each other
// differ clearly, at one saturation and lightness that reads well on the editor's dark panels. Both
// generations number their types alike, so a type keeps its colour between them.
std::uint32_t ColourOfTypeCode(int code) {
    // The hue becomes a sector number from 0 up to but not including 6. Code 1 gives 137.508
    // degrees, or 2.2918, so it lands in case 2, between green and cyan.
    const double hue = std::fmod(code * 137.508, 360.0) / 60.0;
    constexpr double kSaturation = 0.55;
    constexpr double kLightness = 0.55;
    // With these constants chroma is 0.9 * 0.55 = 0.495. It is the spread between the strongest
    // and the weakest channel.
    const double chroma = (1.0 - std::fabs(2.0 * kLightness - 1.0)) * kSaturation;
    // The middle channel rises and falls with the position inside a pair of sectors. For code 1 it
    // is 0.2918 * 0.495, about 0.144.
    const double x = chroma * (1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    // Shifting all three channels by the same amount, here 0.3025, brings the colour to the wanted
    // lightness. Channels then run from 0.3025 to 0.7975, so the conversion to bytes needs no
    // clamping.
    const double m = kLightness - chroma / 2.0;
    const auto channel = [m](double v) { return static_cast<std::uint32_t>(std::lround((v + m) * 255.0)); };
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, with no alpha. Code 1 comes
    // out as 77, 203, 114, which is 0x4DCB72.
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

} // namespace

// ---- the current generation ----

int CurrentGeneration() {
    return sGeneration;
}

void SetCurrentGeneration(int generation) {
    // Any value but 2 is stored as 1, so the rest of the file can treat "not second" as first
    // generation without another check.
    sGeneration = generation == 2 ? 2 : 1;
}

// Gen1, Gen2 and Flash have a fixed answer whatever generation is set; only Current leaves the
// switch and follows the setting.
int GenerationOf(SaveEditor::Impl::MonForm form) {
    switch (form) {
    case SaveEditor::Impl::MonForm::Gen1:
        return 1;
    case SaveEditor::Impl::MonForm::Gen2:
    case SaveEditor::Impl::MonForm::Flash:
        return 2;
    case SaveEditor::Impl::MonForm::Current:
        break;
    }
    return CurrentGeneration();
}

// ---- names and numbers ----

int SpeciesCount() {
    // The count is also the highest valid number: species are numbered from 1, and the range
    // checks and loops below include the count itself.
    return Second() ? zantrel::kGen2SpeciesCount : zantrel::kGen1SpeciesCount;
}

int MoveCount() {
    return Second() ? zantrel::kGen2MoveCount : zantrel::kGen1MoveCount;
}

std::string SpeciesNameOf(int species) {
    // The check must come before the table access, since a negative number cast to std::size_t
    // would index far outside the table.
    if (species < 1 || species > SpeciesCount()) {
        return {};
    }
    return std::string(Second() ? zantrel::Gen2SpeciesName(species)
                                : zantrel::SpeciesNames[static_cast<std::size_t>(species)]);
}

std::string MoveNameOf(int move) {
    if (move < 1 || move > MoveCount()) {
        return {};
    }
    return std::string(Second() ? zantrel::Gen2MoveName(move)
                                : zantrel::MoveNames[static_cast<std::size_t>(move)]);
}

// Scans upwards and returns the first exact match, or 0 when there is none. The comparison uses
// the table's own spelling, not the DisplayText form that labels show.
int SpeciesNumberOfName(std::string_view name) {
    // An empty name is turned away first, so that it can't match a table entry that is itself
    // empty.
    if (name.empty()) {
        return 0;
    }
    for (int n = 1; n <= SpeciesCount(); ++n) {
        if ((Second() ? zantrel::Gen2SpeciesName(n) : zantrel::SpeciesNames[static_cast<std::size_t>(n)]) ==
            name) {
            return n;
        }
    }
    return 0;
}

int MoveNumberOfName(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    for (int m = 1; m <= MoveCount(); ++m) {
        if ((Second() ? zantrel::Gen2MoveName(m) : zantrel::MoveNames[static_cast<std::size_t>(m)]) == name) {
            return m;
        }
    }
    return 0;
}

std::string SpeciesLabel(const json& mon) {
    if (mon.is_object()) {
        if (const auto species = mon.find("species"); species != mon.end() && species->is_string()) {
            return DisplayText(species->get_ref<const std::string&>());
        }
    }
    // A first-generation record without a species name keeps its index; a flash entry its number.
    json number = velodra_save::GetOr(mon, "species_index", nullptr);
    // A null index counts the same as an absent one, and the lookup moves on to "species", which
    // at this point isn't a string in an object.
    if (number.is_null()) {
        number = velodra_save::GetOr(mon, "species", nullptr);
    }
    return "Unknown #" + std::to_string(SaveEditor::Impl::IntOrZero(number));
}

int SpeciesNumber(const json& mon) {
    // The key is checked first because at() throws when it is missing. 0 stands for no usable
    // species.
    if (!mon.is_object() || !mon.contains("species")) {
        return 0;
    }
    const json& species = mon.at("species");
    if (Second()) {
        return zantrel::Gen2SpeciesOf(species);
    }
    // A value the codec rejects by throwing, and a number outside the first generation's range,
    // both end as 0 instead of reaching the caller as an exception.
    try {
        const std::int32_t n = zantrel::SpeciesFromJson(species);
        return n >= 1 && n <= zantrel::kGen1SpeciesCount ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Returns the card's title and its detail line. A monster nicknamed "Bob" at level 12 gives "Bob"
// and the species followed by "Lv 12"; without a nickname the species becomes the title and the
// detail is just "Lv 12".
MonCardText CardText(const json& mon) {
    const std::string name = DisplayText(velodra_save::TextOf(velodra_save::GetOr(mon, "nickname", nullptr)));
    const std::string species = SpeciesLabel(mon);
    std::string prefix;
    // Both names have been through DisplayText, so they compare as shown, and a nickname equal to
    // the species isn't printed twice.
    if (!name.empty() && name != species) {
        prefix = species + " \u00B7 ";
    }
    return {name.empty() ? species : name,
            prefix + "Lv " +
                std::to_string(SaveEditor::Impl::IntOrZero(velodra_save::GetOr(mon, "level", nullptr)))};
}

std::string ItemName(std::int32_t item) {
    if (Second()) {
        if (const std::string_view name = zantrel::Gen2ItemName(item); !name.empty()) {
            return std::string(name);
        }
    } else if (item >= 0 && static_cast<std::size_t>(item) < velodra_save::kItemNameCount &&
               !velodra_save::ItemNames[static_cast<std::size_t>(item)].empty()) {
        return std::string(velodra_save::ItemNames[static_cast<std::size_t>(item)]);
    }
    return "Unknown item " + std::to_string(item);
}

std::pair<std::optional<std::string_view>, std::optional<std::string_view>> SpeciesTypeNames(int species) {
    if (species < 1 || species > SpeciesCount()) {
        // Both halves of the pair are empty optionals here.
        return {};
    }
    if (Second()) {
        return zantrel::Gen2SpeciesTypes(species);
    }
    const zantrel::Gen1SpeciesRow& row = zantrel::SpeciesRows[static_cast<std::size_t>(species)];
    return {Gen1TypeOfCode(row[zantrel::Gen1SpeciesColumn::kType1]),
            Gen1TypeOfCode(row[zantrel::Gen1SpeciesColumn::kType2])};
}

std::optional<std::string_view> MoveTypeName(int move) {
    if (move < 1 || move > MoveCount()) {
        return std::nullopt;
    }
    if (Second()) {
        return zantrel::Gen2MoveTypeName(move);
    }
    return Gen1TypeOfCode(zantrel::MoveRows[static_cast<std::size_t>(move)][zantrel::Gen1MoveColumn::kType]);
}

// 0 also stands for a number out of range; MoveOptions leaves the power out of the label when it
// gets 0.
int MovePower(int move) {
    if (move < 1 || move > MoveCount()) {
        return 0;
    }
    if (Second()) {
        return zantrel::Gen2MovePower(move);
    }
    return zantrel::MoveRows[static_cast<std::size_t>(move)][zantrel::Gen1MoveColumn::kPower];
}

int MaxPp(int move, int ppUps) {
    if (Second()) {
        return zantrel::Gen2MaxPp(move, ppUps);
    }
    return static_cast<int>(zantrel::MaxPp(move, ppUps));
}

// The level matters only in the second generation. The first reads four consecutive columns of the
// species row, and an out-of-range species gives four zeros.
std::array<int, 4> StartingMoves(int species, std::int64_t level) {
    if (Second()) {
        return zantrel::Gen2LevelUpMoves(species, level);
    }
    std::array<int, 4> moves{};
    if (species >= 1 && species <= zantrel::kGen1SpeciesCount) {
        const zantrel::Gen1SpeciesRow& row = zantrel::SpeciesRows[static_cast<std::size_t>(species)];
        for (std::size_t k = 0; k < moves.size(); ++k) {
            moves[k] = row[zantrel::Gen1SpeciesColumn::kFirstStartingMove + k];
        }
    }
    return moves;
}

// ---- options ----

EditorChoices SpeciesOptions(bool withNone) {
    EditorChoices choices;
    const int count = SpeciesCount();
    choices.reserve(static_cast<std::size_t>(count) + 1);
    if (withNone) {
        choices.push_back({0, "None"});
    }
    for (int n = 1; n <= count; ++n) {
        choices.push_back({n, "#" + ZeroPad(n, 3) + " " + DisplayText(SpeciesNameOf(n))});
    }
    return choices;
}

// A negative kind accepts the item and ball pockets, any other value just that pocket. The first
// generation ignores kind and lists every named item.
EditorChoices ItemOptions(int kind) {
    EditorChoices choices;
    if (Second()) {
        for (int n = 1; n <= 255; ++n) {
            const std::string_view name = zantrel::Gen2ItemName(n);
            const int pocket = zantrel::Gen2ItemPocket(n);
            const bool passes =
                kind < 0 ? (pocket == zantrel::kGen2PocketItem || pocket == zantrel::kGen2PocketBall)
                         : pocket == kind;
            if (!name.empty() && passes) {
                choices.push_back({n, std::string(name)});
            }
        }
        return choices;
    }
    // Entry 0 is not offered. Skipped names leave gaps, so the item number is the choice's stored
    // value and not its position in the list.
    for (std::size_t n = 1; n < velodra_save::kItemNameCount; ++n) {
        if (!velodra_save::ItemNames[n].empty()) {
            choices.push_back({static_cast<int>(n), std::string(velodra_save::ItemNames[n])});
        }
    }
    return choices;
}

EditorChoices MoveOptions() {
    const int count = MoveCount();
    EditorChoices choices;
    choices.reserve(static_cast<std::size_t>(count) + 1);
    choices.push_back({0, "- no move -"});
    for (int m = 1; m <= count; ++m) {
        std::string label = MoveNameOf(m);
        label += "   ";
        label += MoveTypeName(m).value_or("");
        if (const int power = MovePower(m); power != 0) {
            label += " " + std::to_string(power);
        }
        // The PP shown is the maximum with no PP Ups applied.
        label += "  " + std::to_string(MaxPp(m, 0)) + " PP";
        choices.push_back({m, std::move(label)});
    }
    // Sorting starts after the first entry so that "- no move -" stays on top. The labels begin
    // with the move name, so the order is by name, and each choice carries its move number with
    // it.
    std::sort(choices.begin() + 1, choices.end(),
              [](const SaveEditor::Impl::Choice& a, const SaveEditor::Impl::Choice& b) {
                  return a.label < b.label;
              });
    return choices;
}

// ---- type colours ----

std::uint32_t TypeColor(std::optional<std::string_view> name) {
    // Built once, on the first call, from both generations' tables. std::less<> lets find take a
    // string_view without making a string.
    static const std::map<std::string, std::uint32_t, std::less<>> colours = [] {
        std::map<std::string, std::uint32_t, std::less<>> map;
        for (int code = 0; code < static_cast<int>(zantrel::kGen1TypeTableSize); ++code) {
            if (const auto type = zantrel::TypeName(code)) {
                map.emplace(std::string(*type), ColourOfTypeCode(code));
            }
        }
        for (int code = 0; code < zantrel::kGen2TypeCount; ++code) {
            if (const auto type = zantrel::Gen2TypeName(code)) {
                // emplace keeps an existing entry, so a name already added from the first table
                // keeps that colour.
                map.emplace(std::string(*type), ColourOfTypeCode(code));
            }
        }
        return map;
    }();
    // A missing type gets a darker grey than a name that is in neither table.
    if (!name || name->empty()) {
        return 0x666666;
    }
    const auto found = colours.find(*name);
    return found == colours.end() ? 0x888888 : found->second;
}

} // namespace Port
