// The editor's text forms and its lookups over the codec's tables in both generations: labels,
// numbers, option lists, starting moves and type colours.

#include "port/save_editor/MonLookups.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/LumoText.h"
#include "port/save_editor/EditorText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using json = velodra_save::Document;
using Port::SaveEditor;
namespace zantrel = velodra_save::zantrel;

// Every test names the generation it reads, as the editor's pages do.
struct Generation {
    // The lookups take no generation argument and read the global one, so a guard has to be alive
    // before the first call.
    explicit Generation(int generation) { Port::SetCurrentGeneration(generation); }
    // Returns to 1 and not to the former value, so guards are meant to follow one another, not to
    // nest.
    ~Generation() { Port::SetCurrentGeneration(1); }
};

// A sidebar entry wider than its button: whole characters, then the ellipsis, never cut mid-glyph.
TEST(EditorText, ATextTooWideEndsInAnEllipsisOnAWholeCharacter) {
    // One unit a byte, so that a two-byte character is as wide as two letters.
    const auto bytes = [](const std::string& text) { return static_cast<float>(text.size()); };
    // The long text has 27 bytes: 9 up to the bullet, 3 for it and 15 after. At width 26 the
    // ellipsis takes 3 and leaves 23, which ends in "Os". At 14 there is room for 11, one byte
    // short of the whole bullet, so the cut falls back to 9 and the space goes too. "Abc" at 2 has
    // no room even for the ellipsis, which is shown all the same.
    const struct {
        const char* text;
        float width;
        const char* shown;
    } cases[] = {
        {"Player 1 \xE2\x80\xA2 Zantrel Ostrel", 40.0f, "Player 1 \xE2\x80\xA2 Zantrel Ostrel"},
        {"Player 1 \xE2\x80\xA2 Zantrel Ostrel", 27.0f, "Player 1 \xE2\x80\xA2 Zantrel Ostrel"},
        {"Player 1 \xE2\x80\xA2 Zantrel Ostrel", 26.0f, "Player 1 \xE2\x80\xA2 Zantrel Os..."},
        // The bullet's three bytes are never split; the space before the cut goes.
        {"Player 1 \xE2\x80\xA2 Zantrel Ostrel", 14.0f, "Player 1..."},
        {"Player 1 \xE2\x80\xA2 Zantrel Ostrel", 15.0f, "Player 1 \xE2\x80\xA2..."},
        {"Player 1 \xE2\x80\xA2 Zantrel Ostrel", 10.0f, "Player..."},
        {"Ab", 2.0f, "Ab"},
        {"Abc", 2.0f, "..."},
    };
    for (const auto& c : cases) {
        // The measuring function is passed in, so the test needs no font.
        EXPECT_EQ(Port::ElideToWidth(c.text, c.width, bytes, "..."), c.shown) << c.text << " in " << c.width;
    }
}

TEST(EditorText, EditableAndDisplayFormsScanOnceFromTheLeft) {
    // A sign becomes a token in the editable form, and a space with its letter in the display
    // form. Display also strips the brackets of <ZN> and <TR>, but leaves <5C> and <PLAYER> whole.
    // For "<<ZN>>" the first bracket is copied, the token gives ZN and the last bracket is copied,
    // which yields "<ZN>".
    const struct {
        const char* stored;
        const char* editable;
        const char* display;
    } cases[] = {
        {"VELO\u2640", "VELO<F>", "VELO F"},
        {"\u2642\u2640", "<M><F>", " M F"},
        {"<ZN>A<TR>", "<ZN>A<TR>", "ZNATR"},
        {"<5C><PLAYER>", "<5C><PLAYER>", "<5C><PLAYER>"},
        // A token or sign cut off at the end is copied as it is.
        {"AB<ZN", "AB<ZN", "AB<ZN"},
        {"A\xE2\x99", "A\xE2\x99", "A\xE2\x99"},
        // What a replacement yields is not scanned again.
        {"<<ZN>>", "<<ZN>>", "<ZN>"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Both forms start from the stored text; neither is fed the other's result.
        EXPECT_EQ(Port::EditableText(c.stored), c.editable) << c.stored;
        EXPECT_EQ(Port::DisplayText(c.stored), c.display) << c.stored;
    }
}

TEST(EditorText, ZeroPadFillsInFrontUpToTheWidth) {
    // The minus sign counts as a character and the zeros go before it, so -5 at width 3 becomes
    // "0-5". A number longer than the width is never cut, and a width of 0 or less adds nothing.
    const struct {
        std::int64_t n;
        int width;
        const char* text;
    } cases[] = {{7, 3, "007"}, {1234, 3, "1234"}, {-5, 3, "0-5"},
                 {0, 0, "0"},   {151, 3, "151"},   {42, -1, "42"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Port::ZeroPad(c.n, c.width), c.text) << c.n << " " << c.width;
    }
}

TEST(EditorText, EverySymbolOfThePaletteEncodes) {
    const std::vector<Port::Symbol>& palette = Port::SymbolPalette();
    ASSERT_EQ(palette.size(), 39u);
    // A few fixed positions pin the order of the palette. The space needs a label of its own
    // because its token would be invisible.
    EXPECT_EQ(palette[0].label, "<M>  male sign");
    EXPECT_EQ(palette[19].label, "\u00A5  yen");
    EXPECT_EQ(palette[20].token, " ");
    EXPECT_EQ(palette[20].label, "(space)");
    EXPECT_EQ(palette[38].token, "\u00EF");
    EXPECT_EQ(palette[38].label, "\u00EF");
    std::set<std::string> tokens;
    for (const Port::Symbol& symbol : palette) {
        tokens.insert(symbol.token);
        // One character each: the token and the terminator fill two bytes.
        EXPECT_NO_THROW(velodra_save::EncodeLumoText(symbol.token, 2, 0)) << symbol.token;
    }
    // As many distinct tokens as entries, so no symbol is offered twice.
    EXPECT_EQ(tokens.size(), 39u);
}

TEST(MonLookups, OptionListsFollowTheGeneration) {
    {
        // The block ends this guard, which sets 1 again, before the next one selects 2.
        Generation g(1);
        const Port::EditorChoices species = Port::SpeciesOptions(true);
        // 151 species and None. With None at index 0, an entry's index equals its species number.
        ASSERT_EQ(species.size(), 152u);
        EXPECT_EQ(species[0].label, "None");
        EXPECT_EQ(species[1].value, 1);
        EXPECT_EQ(species[1].label, "#001 " + std::string(zantrel::SpeciesNames[1]));
        // Names go through the display form.
        EXPECT_EQ(species[40].label, "#040 " + Port::DisplayText(zantrel::SpeciesNames[40]));
        EXPECT_EQ(Port::SpeciesOptions(false).size(), 151u);
        const Port::EditorChoices items = Port::ItemOptions(-1);
        EXPECT_FALSE(items.empty());
        // Item 0 is no item and must not be offered as a choice.
        EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](const auto& c) { return c.value == 0; }));
        EXPECT_EQ(Port::MoveOptions().size(), 166u);
    }
    Generation g(2);
    EXPECT_EQ(Port::SpeciesOptions(true).size(), 252u);
    EXPECT_EQ(Port::SpeciesOptions(false).back().label, "#251 " + std::string(zantrel::Gen2SpeciesName(251)));
    // 251 moves and the entry for no move, just as the first generation has 165 and one.
    EXPECT_EQ(Port::MoveOptions().size(), 252u);
    // Each pocket filter takes exactly the named items of its kinds.
    const struct {
        int filter;
        std::set<int> pockets;
    } filters[] = {{-1, {0, 1}}, {2, {2}}, {3, {3}}};
    for (const auto& f : filters) {
        std::size_t expected = 0;
        for (int n = 1; n <= 255; ++n) {
            // Adds 1 for each number that has a name and lies in a wanted pocket. The filter -1
            // covers two pockets, the others one each.
            expected += !zantrel::Gen2ItemName(n).empty() && f.pockets.count(zantrel::Gen2ItemPocket(n)) > 0;
        }
        const Port::EditorChoices items = Port::ItemOptions(f.filter);
        // The right count alone could hide a wrong item, so each item's pocket is checked below as
        // well.
        EXPECT_EQ(items.size(), expected) << f.filter;
        for (const auto& item : items) {
            EXPECT_EQ(f.pockets.count(zantrel::Gen2ItemPocket(item.value)), 1u) << item.value;
            EXPECT_EQ(item.label, zantrel::Gen2ItemName(item.value));
        }
    }
}

TEST(MonLookups, MoveOptionsAreSortedByLabelAfterNoMove) {
    for (const int generation : {1, 2}) {
        Generation g(generation);
        const Port::EditorChoices moves = Port::MoveOptions();
        EXPECT_EQ(moves[0].value, 0);
        EXPECT_EQ(moves[0].label, "- no move -");
        // The entry for no move stays in front whatever its label, so the order is checked from
        // the second entry on.
        EXPECT_TRUE(std::is_sorted(moves.begin() + 1, moves.end(),
                                   [](const auto& a, const auto& b) { return a.label < b.label; }));
        // Every move once, labelled by name, type, power (when it has one) and PP.
        std::set<int> values;
        for (const auto& choice : moves) {
            values.insert(choice.value);
        }
        // Equal sizes mean that no move number occurs twice.
        EXPECT_EQ(values.size(), moves.size());
        // Searched by value, because sorting by label separates a move's position from its number.
        const auto one = std::find_if(moves.begin(), moves.end(), [](const auto& c) { return c.value == 1; });
        ASSERT_NE(one, moves.end());
        const int power = Port::MovePower(1);
        std::string want = Port::MoveNameOf(1) + "   " + std::string(Port::MoveTypeName(1).value_or(""));
        if (power != 0) {
            want += " " + std::to_string(power);
        }
        // The PP shown is that of a move with no PP Ups, hence the 0.
        want += "  " + std::to_string(Port::MaxPp(1, 0)) + " PP";
        EXPECT_EQ(one->label, want) << generation;
    }
    // A move without power has no number after its type.
    Generation g(1);
    int powerless = 0;
    // The second condition ends the loop at the first move whose power is 0; the assertion below
    // makes sure there was one.
    for (int m = 1; m <= zantrel::kGen1MoveCount && powerless == 0; ++m) {
        powerless = zantrel::MoveRows[m][zantrel::Gen1MoveColumn::kPower] == 0 ? m : 0;
    }
    ASSERT_NE(powerless, 0);
    const Port::EditorChoices moves = Port::MoveOptions();
    const auto it =
        std::find_if(moves.begin(), moves.end(), [&](const auto& c) { return c.value == powerless; });
    EXPECT_EQ(it->label, Port::MoveNameOf(powerless) + "   " + std::string(*Port::MoveTypeName(powerless)) +
                             "  " + std::to_string(Port::MaxPp(powerless, 0)) + " PP");
}

TEST(MonLookups, LabelsNumbersAndItemNamesNeverFail) {
    Generation g(1);
    // Label and number follow different rules. A name gives both. The number 151 is in range and
    // counts, yet its label stays "Unknown #151" because the label wants a name. 152 is past the
    // last species, so its number is 0 while the label still shows it. A species_index appears in
    // the label only, and a record that is not an object reads as 0.
    const struct {
        json record;
        std::string label;
        int number;
    } gen1[] = {
        {{{"species", zantrel::SpeciesNames[40]}}, Port::DisplayText(zantrel::SpeciesNames[40]), 40},
        {{{"species", 151}}, "Unknown #151", 151},
        {{{"species_index", 200}}, "Unknown #200", 0},
        {{{"species_index", "x"}}, "Unknown #0", 0},
        {{{"species", "NO SUCH ONE"}}, Port::DisplayText("NO SUCH ONE"), 0},
        {{{"species", 152}}, "Unknown #152", 0},
        {json::array({1, 2}), "Unknown #0", 0},
        {nullptr, "Unknown #0", 0},
    };
    for (const auto& c : gen1) {
        EXPECT_EQ(Port::SpeciesLabel(c.record), c.label) << c.record.dump();
        EXPECT_EQ(Port::SpeciesNumber(c.record), c.number) << c.record.dump();
    }
    // Numbers without a name, below zero included, give a text with the number in it instead of
    // failing.
    EXPECT_EQ(Port::ItemName(0), "Unknown item 0");
    EXPECT_EQ(Port::ItemName(251), "Unknown item 251");
    EXPECT_EQ(Port::ItemName(-3), "Unknown item -3");

    // Switched under the same guard, whose destructor still returns to 1.
    Port::SetCurrentGeneration(2);
    EXPECT_EQ(Port::SpeciesNumber({{"species", zantrel::Gen2SpeciesName(251)}}), 251);
    EXPECT_EQ(Port::SpeciesNumber({{"species", 200}}), 200);
    // The range follows the generation: 251 is the last species here, so 252 gives 0.
    EXPECT_EQ(Port::SpeciesNumber({{"species", 252}}), 0);
    // A flash entry keeps a species without a name as its number.
    EXPECT_EQ(Port::SpeciesLabel({{"species", 252}}), "Unknown #252");
    int noItem = 0;
    // Looks for an unnamed item in the table instead of fixing its number in the test.
    for (int n = 1; n <= 255 && noItem == 0; ++n) {
        noItem = zantrel::Gen2ItemName(n).empty() ? n : 0;
    }
    ASSERT_NE(noItem, 0);
    EXPECT_EQ(Port::ItemName(noItem), "Unknown item " + std::to_string(noItem));
    EXPECT_EQ(Port::ItemName(1), zantrel::Gen2ItemName(1));
    EXPECT_EQ(Port::ItemName(256), "Unknown item 256");
}

TEST(MonLookups, CardsShowTheNicknameOverTheSpeciesAndTheLevel) {
    Generation g(1);
    const std::string species(zantrel::SpeciesNames[40]);
    const std::string label = Port::DisplayText(species);
    // A null title means that the species label is expected. That happens without a nickname and
    // also when it equals the stored species name, and the subtitle then drops the species. A
    // nickname may be an object whose text is read, a level of "9" reads as 9, and a null level
    // reads as 0.
    const struct {
        json record;
        const char* title;
        std::string subtitle;
    } cases[] = {
        {{{"species", species}, {"nickname", species}, {"level", 12}}, nullptr, "Lv 12"},
        {{{"species", species}, {"level", 7}}, nullptr, "Lv 7"},
        {{{"species", species}, {"nickname", {{"text", "SPARKY"}, {"raw", "00"}}}, {"level", "9"}},
         "SPARKY",
         label + " \u00B7 Lv 9"},
        {{{"species_index", 200}, {"nickname", "ODD"}, {"level", nullptr}},
         "ODD",
         "Unknown #200 \u00B7 Lv 0"},
    };
    for (const auto& c : cases) {
        const Port::MonCardText text = Port::CardText(c.record);
        EXPECT_EQ(text.title, c.title == nullptr ? label : c.title) << c.record.dump();
        EXPECT_EQ(text.subtitle, c.subtitle) << c.record.dump();
    }
}

TEST(MonLookups, StartingMovesDependOnTheLevelOnlyInTheSecondGeneration) {
    {
        Generation g(1);
        const std::array<int, 4> low = Port::StartingMoves(1, 1);
        // The same four moves at level 1 and level 100: the first generation reads them from four
        // neighbouring columns of the species row, checked one by one below.
        EXPECT_EQ(Port::StartingMoves(1, 100), low);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(low[k], zantrel::SpeciesRows[1][zantrel::Gen1SpeciesColumn::kFirstStartingMove + k]);
        }
        // 152 is past the last species and gives four zeros, that is, four empty slots.
        EXPECT_EQ(Port::StartingMoves(152, 5), (std::array<int, 4>{}));
    }
    Generation g(2);
    EXPECT_EQ(Port::StartingMoves(5, 100), zantrel::Gen2LevelUpMoves(5, 100));
    // Without a difference between these levels, the line above would not show that the level is
    // used.
    EXPECT_NE(Port::StartingMoves(5, 100), Port::StartingMoves(5, 2));
}

TEST(MonLookups, TypeColoursCoverBothTablesAndGreyTheRest) {
    std::set<std::uint32_t> colours;
    std::set<int> codes;
    for (int code = 0; code < static_cast<int>(zantrel::kGen1TypeTableSize); ++code) {
        // Codes without a type have no name and are skipped, so they reach neither set.
        if (const auto type = zantrel::TypeName(code)) {
            colours.insert(Port::TypeColor(*type));
            codes.insert(code);
        }
    }
    for (int code = 0; code < zantrel::kGen2TypeCount; ++code) {
        if (const auto type = zantrel::Gen2TypeName(code)) {
            // Both generations number their types alike: the same code, the same colour.
            if (const auto first = zantrel::TypeName(code)) {
                EXPECT_EQ(Port::TypeColor(*type), Port::TypeColor(*first)) << code;
            }
            colours.insert(Port::TypeColor(*type));
            codes.insert(code);
        }
    }
    // The two greys are kept for the fallbacks: 0x666666 for no type or an empty name, 0x888888
    // for a name the table lacks. A real type in either would mean that its colour is missing.
    EXPECT_FALSE(colours.count(0x666666));
    EXPECT_FALSE(colours.count(0x888888));
    // Every code its own colour.
    EXPECT_EQ(colours.size(), codes.size());
    EXPECT_EQ(Port::TypeColor(std::nullopt), 0x666666u);
    EXPECT_EQ(Port::TypeColor(""), 0x666666u);
    EXPECT_EQ(Port::TypeColor("NO SUCH TYPE"), 0x888888u);
    // Names compare exactly.
    if (const auto type = zantrel::TypeName(0)) {
        std::string other(*type);
        // Flipping bit 0x20 changes the case of an ASCII letter, as from N (0x4E) to n (0x6E), so
        // the name differs in its first character only.
        other[0] = static_cast<char>(other[0] ^ 0x20);
        EXPECT_EQ(Port::TypeColor(other), 0x888888u);
    }
}

} // namespace
