/*
 * Checks how ValidateGen2MonEdit turns a partly filled form into a complete monster with derived
 * stats and warnings, and which message it gives for a form it refuses. Expected names,
 * experience, PP and stats are taken from the codec's own tables and lookups, so the tests pin how
 * a result is put together and not the numbers in those tables. Outcome folds success and failure
 * into one JSON value, which lets the tables of cases compare either kind in the same way.
 */
#include "port/save_codec/Gen2MonEdit.h"

#include "Gen2TableSearch.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using json = velodra_save::Document;
using namespace velodra_save::zantrel;

// Indexes the table without a bounds check, so the number must be one the table holds.
std::string Species(int number) {
    return std::string(Gen2SpeciesNames[number]);
}

std::string Move(int number) {
    return std::string(Gen2MoveNames[number]);
}

// Leaves out "pp" and "pp_up", so a result that has them shows that the validator filled them in.
json MoveForm(int number) {
    return {{"move", Move(number)}};
}

// The outcome as one value: the result, the codec's message or the JSON library's error kind.
json Outcome(const json& form) {
    // Success gives an object and each failure caught here a string, so a caller can tell them
    // apart by kind. An exception of another type passes through and fails the test.
    try {
        return velodra_save::ValidateGen2MonEdit(form);
    } catch (const velodra_save::Error& error) {
        return std::string(error.what());
    } catch (const json::out_of_range&) {
        return "json key not found";
    } catch (const json::type_error&) {
        return "json type error";
    }
}

TEST(Gen2MonEdit, CompletesAMinimalForm) {
    const json result = velodra_save::ValidateGen2MonEdit({{"species", 1}, {"level", 5}});
    const json& mon = result.at("mon");
    // The lines below look at all 17 members, "_info" and "hp" included, so this count fails when
    // a member is added without an expectation here.
    EXPECT_EQ(mon.size(), 17u);
    EXPECT_EQ(mon.at("species"), Species(1));
    EXPECT_EQ(mon.at("egg"), false);
    EXPECT_EQ(mon.at("item"), 0);
    EXPECT_EQ(mon.at("moves"), json::array({nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(mon.at("ot_id"), 0);
    EXPECT_EQ(mon.at("exp"), Gen2ExpForLevel(1, 5));
    // The outer parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(mon.at("stat_exp"), (json{{"hp", 0}, {"atk", 0}, {"def", 0}, {"spd", 0}, {"spc", 0}}));
    EXPECT_EQ(mon.at("dvs"), (json{{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}}));
    EXPECT_EQ(mon.at("happiness"), 70);
    EXPECT_EQ(mon.at("zantrus"), 0);
    EXPECT_EQ(mon.at("caught"), 0);
    EXPECT_EQ(mon.at("level"), 5);
    EXPECT_EQ(mon.at("status"), 0);
    EXPECT_EQ(mon.at("nickname"), Species(1));
    EXPECT_EQ(mon.at("ot_name"), "AURIX");
    // Gen2Stats returns its values in the order hp, atk, def, spd, sat, sdf. The last test in this
    // file relies on index 0 being HP and index 1 attack.
    const auto stats = Gen2Stats(1, 5, mon.at("dvs"), mon.at("stat_exp"));
    EXPECT_EQ(mon.at("_info"), (json{{"stats",
                                      {{"hp", stats[0]},
                                       {"atk", stats[1]},
                                       {"def", stats[2]},
                                       {"spd", stats[3]},
                                       {"sat", stats[4]},
                                       {"sdf", stats[5]}}}}));
    EXPECT_EQ(mon.at("hp"), stats[0]);
    EXPECT_EQ(result.at("warnings"), json::array({"a Zantrel without moves cannot battle"}));
}

TEST(Gen2MonEdit, ChecksAndLimitsEachMember) {
    const json base = {{"species", 1}, {"level", 5}};
    // update replaces a top-level member whole: "level" 0 takes the place of 5 while "species"
    // stays 1.
    const auto with = [&](json changes) {
        json form = base;
        form.update(changes);
        return form;
    };
    // Six entries, of which the second is no known move. It is skipped without leaving a gap, so
    // moves 9, 2, 3 and 4 fill the slots, and move 5, the fifth recognised one, is dropped.
    const json fiveMoves = {MoveForm(9), {{"move", "NO SUCH MOVE"}}, MoveForm(2), MoveForm(3), MoveForm(4),
                            MoveForm(5)};
    const json fourMoves = {{{"move", Move(9)}, {"pp", Gen2MaxPp(9, 0)}, {"pp_up", 0}},
                            {{"move", Move(2)}, {"pp", Gen2MaxPp(2, 0)}, {"pp_up", 0}},
                            {{"move", Move(3)}, {"pp", Gen2MaxPp(3, 0)}, {"pp_up", 0}},
                            {{"move", Move(4)}, {"pp", Gen2MaxPp(4, 0)}, {"pp_up", 0}}};
    const int group3 = SaveCodecTest::Gen2SpeciesOfGroup(3);
    // Numbers out of range are pulled to the nearest limit: level 250 becomes 100, happiness 300
    // becomes 255 and "ot_id" -1 becomes 0. An item of 300 passes through unchanged here; the list
    // encoder cuts it to ff when it stores the byte.
    const struct {
        const char* name;
        json form;
        std::vector<std::pair<std::string, json>> expected; // JSON pointer into the result, value
    } cases[] = {
        {"level 0", with({{"level", 0}}), {{"/mon/level", 1}}},
        {"level 250", with({{"level", 250}}), {{"/mon/level", 100}}},
        {"level no number", with({{"level", "x"}}), {{"/mon/level", 1}}},
        {"species by name",
         with({{"species", "mon 7"}}),
         {{"/mon/species", Species(7)}, {"/mon/nickname", Species(7)}}},
        {"group 3 at level 1", {{"species", group3}, {"level", 1}}, {{"/mon/exp", 0}}},
        {"exp is derived", with({{"exp", 99999}}), {{"/mon/exp", Gen2ExpForLevel(1, 5)}}},
        {"first four recognised moves",
         with({{"moves", fiveMoves}}),
         {{"/mon/moves", fourMoves}, {"/warnings", json::array()}}},
        {"raises limited, pp ignored",
         with({{"moves", {{{"move", 9}, {"pp", 3}, {"pp_up", 9}}}}}),
         {{"/mon/moves/0", {{"move", Move(9)}, {"pp", Gen2MaxPp(9, 3)}, {"pp_up", 3}}},
          {"/mon/moves/1", nullptr}}},
        {"unlimited members",
         with({{"item", 300}, {"zantrus", 300}, {"caught", "x"}}),
         {{"/mon/item", 300}, {"/mon/zantrus", 300}, {"/mon/caught", 0}}},
        {"limited members",
         with({{"happiness", 300}, {"ot_id", -1}}),
         {{"/mon/happiness", 255}, {"/mon/ot_id", 0}}},
        {"given stat_exp completed",
         with({{"stat_exp", {{"atk", 9}}}}),
         {{"/mon/stat_exp", {{"hp", 0}, {"atk", 9}, {"def", 0}, {"spd", 0}, {"spc", 0}}}}},
        {"egg and names kept",
         with({{"egg", true}, {"nickname", "ABC"}, {"ot_name", "ZED"}}),
         {{"/mon/egg", true}, {"/mon/nickname", "ABC"}, {"/mon/ot_name", "ZED"}}},
        {"empty nickname", with({{"nickname", ""}}), {{"/mon/nickname", Species(1)}}},
        {"nickname without text", with({{"nickname", {{"raw", "50"}}}}), {{"/mon/nickname", Species(1)}}},
        {"null nickname", with({{"nickname", nullptr}}), {{"/mon/nickname", Species(1)}}},
        {"raw nickname kept",
         with({{"nickname", {{"text", "AB"}, {"raw", "808150"}}}}),
         {{"/mon/nickname", {{"text", "AB"}, {"raw", "808150"}}}}},
        {"ten-letter nickname", with({{"nickname", "ABCDEFGHIJ"}}), {{"/mon/nickname", "ABCDEFGHIJ"}}},
        {"seven-letter trainer", with({{"ot_name", "ABCDEFG"}}), {{"/mon/ot_name", "ABCDEFG"}}},
    };
    for (const auto& c : cases) {
        const json result = Outcome(c.form);
        // Stops before the lookups: a failure is a string, and resolving a pointer such as
        // /mon/level in it would throw.
        ASSERT_TRUE(result.is_object()) << c.name << ": " << result.dump();
        for (const auto& [pointer, value] : c.expected) {
            EXPECT_EQ(result.at(json::json_pointer(pointer)), value) << c.name << " at " << pointer;
        }
    }

    // The name limits count the terminator: eleven letters need 12 bytes of 11 and eight trainer
    // letters 9 of 8, so ten and seven letters are the longest that pass above. A species given as
    // a string is matched as a name, which is why "1" is refused although the number 1 is
    // accepted.
    const struct {
        const char* name;
        json form;
        std::string error;
    } failures[] = {
        {"unknown species", with({{"species", "NO SUCH MON"}}), "choose a species"},
        {"species 0", with({{"species", 0}}), "choose a species"},
        {"species as digits", with({{"species", "1"}}), "choose a species"},
        {"no species", {{"level", 5}}, "species is missing"},
        {"no level", {{"species", 1}}, "level is missing"},
        {"move without move", with({{"moves", {{{"pp", 1}}}}}), "moves/0/move is missing"},
        {"move of the wrong kind", with({{"moves", {nullptr, "TACKLE"}}}),
         "moves/1 must be an object, not a string"},
        {"stat experience of the wrong kind", with({{"stat_exp", 5}}),
         "stat_exp must be an object, not a number"},
        {"eleven-letter nickname", with({{"nickname", "ABCDEFGHIJK"}}),
         "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
        {"eight-letter trainer", with({{"ot_name", "ABCDEFGH"}}),
         "text 'ABCDEFGH' needs 9 bytes, field has 8"},
        {"nickname tested first", with({{"nickname", "ABCDEFGHIJK"}, {"ot_name", "ABCDEFGH"}}),
         "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
        {"character without encoding", with({{"nickname", "A\u20ac"}}),
         "character '\u20ac' has no Lumetta encoding"},
        {"dvs of the wrong kind", with({{"dvs", json::array()}}), "dvs must be an object, not an array"},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(Outcome(f.form), f.error) << f.name;
    }
}

// The record the list encoder builds stores each DV limited to 0..15, so the stats shown for the
// edit are those of the limited values, while "dvs" keeps what was typed.
TEST(Gen2MonEdit, StatsComeFromTheDvsAsStored) {
    const json mon =
        velodra_save::ValidateGen2MonEdit({{"species", 3}, {"level", 50}, {"dvs", {{"atk", 20}}}}).at("mon");
    // The missing DVs are not filled in, unlike "stat_exp" in the cases above, so the expected
    // stats below are computed from an equally incomplete object.
    EXPECT_EQ(mon.at("dvs"), (json{{"atk", 20}}));
    const auto stored = Gen2Stats(3, 50, {{"atk", 15}}, json::object());
    EXPECT_EQ(mon.at("/_info/stats/atk"_json_pointer), stored[1]);
    // 20 has an even low bit, 15 an odd one: the HP DV differs too.
    EXPECT_EQ(mon.at("hp"), stored[0]);
    // Guards the check above: if 15 and 20 gave the same HP, that check could not tell which of
    // the two was used.
    EXPECT_NE(stored[0], Gen2Stats(3, 50, {{"atk", 20}}, json::object())[0]);
}

} // namespace
