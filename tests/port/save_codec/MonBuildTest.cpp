/*
 * Covers the construction of a first-generation monster from a species and a level, and the check
 * that lists what is wrong with one. BuildMon fills whatever the caller leaves open from the
 * species and move tables; its result is passed on to CheckMon and, through MonCodec, to a binary
 * record and back. Truthy is tested first, since whether a value counts as empty decides between a
 * default and a given value. CheckMon keeps two kinds of trouble apart: bad values are returned as
 * a list of problems, while a monster it can't read at all makes it throw.
 */
#include "port/save_codec/MonBuild.h"

#include "CodecResults.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/MonCodec.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using namespace velodra_save::zantrel;

// What BuildMon supplies when these members aren't given: each DV at 15 and no stat experience.
const json kDvs15 = {{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}};
const json kStatExp0 = {{"hp", 0}, {"atk", 0}, {"def", 0}, {"spd", 0}, {"spc", 0}};

// A move as BuildMon writes it, with its base PP and no PP Ups. `move` indexes the tables directly
// and has to be a valid number.
json MoveEntry(std::size_t move) {
    return {{"move", MoveNames[move]}, {"pp", MoveRows[move][Gen1MoveColumn::kBasePp]}, {"pp_up", 0}};
}

TEST(Truthy, FollowsTheValueKinds) {
    // Zero in each number type is false, negative zero included, and so is anything empty.
    // Contents don't matter: the string "0", an array holding null and a binary value holding a
    // zero byte are true.
    const struct {
        json value;
        bool truthy;
    } cases[] = {
        {nullptr, false},
        {false, false},
        {true, true},
        {0, false},
        {-1, true},
        {std::uint64_t{0}, false},
        {std::numeric_limits<std::uint64_t>::max(), true},
        {0.0, false},
        {-0.0, false},
        {0.5, true},
        {"", false},
        {"0", true},
        {json::array(), false},
        {json::array({nullptr}), true},
        {json::object(), false},
        {json{{"a", nullptr}}, true},
        {json::binary({}), false},
        {json::binary({0}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velodra_save::Truthy(c.value), c.truthy) << c.value.dump();
    }
}

TEST(BuildMon, CompletesAMonsterFromItsSpecies) {
    // Row 151: base values 100, types 24 and 24, catch rate 45, starting move 1, growth group 3.
    const json mon = BuildMon(151, 100, nullptr, nullptr, "ABC", 7, nullptr, nullptr);
    // The null arguments stand for moves, nickname, DVs and stat experience, and each is replaced:
    // the starting move with three empty slots, the species name, 15 throughout and 0 throughout.
    // The experience is what growth group 3 needs for level 100.
    const json expected = {
        {"species", SpeciesNames[151]},
        {"level", 100},
        {"hp", 340}, // ((100 + 15) x 2 + 0) x 100 / 100 + 110
        {"status", 0},
        {"type1", 24},
        {"type2", 24},
        {"catch_rate", 45},
        {"moves", json::array({MoveEntry(1), nullptr, nullptr, nullptr})},
        {"ot_id", 7},
        {"exp", 1059860},
        {"stat_exp", kStatExp0},
        {"dvs", kDvs15},
        {"nickname", SpeciesNames[151]},
        {"ot_name", "ABC"},
    };
    EXPECT_EQ(mon, expected);
    // A freshly built monster must have nothing for CheckMon to report; the test of CheckMon
    // starts from such a monster as well.
    EXPECT_EQ(CheckMon(mon), std::vector<std::string>{});
}

// The built monster's experience gives its level back and the record can hold it, also for group
// 3 at level 1, which needs less than none.
TEST(BuildMon, ExperienceOfEveryLevelFitsTheRecord) {
    for (const int group : {0, 3, 4, 5}) {
        std::int64_t species = 0;
        // Takes the first species of the group; the loop ends as soon as one is found. The group
        // decides the experience curve, so one species stands for its whole group.
        for (std::size_t number = 1; number <= 151 && species == 0; ++number) {
            if (SpeciesRows[number][Gen1SpeciesColumn::kGrowthGroup] == group) {
                species = static_cast<std::int64_t>(number);
            }
        }
        // Stops the test if the table has no such species, because 0 is no species and BuildMon
        // would throw on it.
        ASSERT_NE(species, 0) << group;
        for (std::int32_t level = 1; level <= 100; ++level) {
            const json mon = BuildMon(species, level, nullptr, "", "", 0, nullptr, nullptr);
            const std::int64_t exp = mon.at("exp").get<std::int64_t>();
            // ExpForLevel may go below zero, but the stored experience may not, so BuildMon raises
            // it to 0. The next line shows that this loses nothing: 0 still gives level 1.
            EXPECT_EQ(exp, std::max<std::int64_t>(0, ExpForLevel(species, level)));
            EXPECT_EQ(LevelFromExp(species, exp), level) << "group " << group;
            // Encoding and decoding proves that the value survives in the record; the level under
            // "_info" is worked out from the experience that was read back.
            const velodra_save::Bytes record = MonCodec::Instance().Encode(mon);
            EXPECT_EQ(MonCodec::Instance().Decode(record.data()).at("_info").at("level_from_exp"), level);
        }
    }
    // With whole numbers the curve of group 3 gives 1 - 15 + 100 - 140 = -54 at level 1, the case
    // the clamp to 0 exists for.
    EXPECT_EQ(ExpForLevel(1, 1), -54);
    EXPECT_EQ(BuildMon(1, 1, nullptr, nullptr, "", 0, nullptr, nullptr).at("exp"), 0);
}

TEST(BuildMon, MovesNamesAndChoices) {
    const json starting =
        json::array({MoveEntry(SpeciesRows[1][Gen1SpeciesColumn::kFirstStartingMove]),
                     MoveEntry(SpeciesRows[1][Gen1SpeciesColumn::kFirstStartingMove + 1]), nullptr, nullptr});
    const json none = json::array({nullptr, nullptr, nullptr, nullptr});
    const std::string outside = "list index out of range";
    const std::string noneType = "'NoneType' object is not subscriptable";
    // Null moves mean the starting moves, while an empty list or object means no moves. More than
    // four are cut to four. A move is a number or a name: 0 is accepted and gives an entry with an
    // empty name, but 166 and -1 lie outside the table. An empty nickname is kept, since null
    // alone asks for the species name. DVs and stat experience take their defaults for any empty
    // value, such as false, 0 or an empty object.
    const struct {
        json species;
        json moves;
        json nickname;
        json dvs;
        json statExp;
        const char* member;
        json expected; // the member's value, or the failure's text
    } cases[] = {
        {1, nullptr, nullptr, nullptr, nullptr, "moves", starting},
        {1, json::array(), nullptr, nullptr, nullptr, "moves", none},
        {1, json::object(), nullptr, nullptr, nullptr, "moves", none},
        {1, json::array({1, 2, 3, 4, 5}), nullptr, nullptr, nullptr, "moves",
         json::array({MoveEntry(1), MoveEntry(2), MoveEntry(3), MoveEntry(4)})},
        {1, json::array({0}), nullptr, nullptr, nullptr, "moves",
         json::array({{{"move", ""}, {"pp", 0}, {"pp_up", 0}}, nullptr, nullptr, nullptr})},
        {1, json::array({std::string(MoveNames[2])}), nullptr, nullptr, nullptr, "moves",
         json::array({MoveEntry(2), nullptr, nullptr, nullptr})},
        {1, json::array({166}), nullptr, nullptr, nullptr, "", outside},
        {1, json::array({-1}), nullptr, nullptr, nullptr, "", outside},
        {1, json::array({"no such move"}), nullptr, nullptr, nullptr, "", "unknown move 'no such move'"},
        {1, nullptr, "", nullptr, nullptr, "nickname", ""},
        {1, nullptr, "NICK", nullptr, nullptr, "nickname", "NICK"},
        {1, nullptr, nullptr, false, nullptr, "dvs", kDvs15},
        {1, nullptr, nullptr, json::object(), nullptr, "dvs", kDvs15},
        {1, nullptr, nullptr, json{{"atk", 1}, {"def", 2}, {"spd", 3}, {"spc", 4}}, nullptr, "dvs",
         json{{"atk", 1}, {"def", 2}, {"spd", 3}, {"spc", 4}}},
        {1, nullptr, nullptr, nullptr, 0, "stat_exp", kStatExp0},
        {std::string(SpeciesNames[2]), nullptr, nullptr, nullptr, nullptr, "species", SpeciesNames[2]},
        {0, nullptr, nullptr, nullptr, nullptr, "", noneType},
        {152, nullptr, nullptr, nullptr, nullptr, "", noneType},
        {"no such species", nullptr, nullptr, nullptr, nullptr, "", "unknown species 'no such species'"},
    };
    for (const auto& c : cases) {
        // Holds either the member or the text of the failure, so both kinds of case share one
        // comparison. Cases that expect a failure leave `member` empty, because BuildMon throws
        // before it is looked up.
        json outcome;
        try {
            const json mon = BuildMon(c.species, 5, c.moves, c.nickname, "", 0, c.dvs, c.statExp);
            EXPECT_EQ(mon.size(), 14u);
            outcome = mon.at(c.member);
        } catch (const velodra_save::Error& error) {
            outcome = error.what();
        } catch (const json::exception& error) {
            // The prefix keeps an error of the JSON library from passing for one of the codec's
            // own messages.
            outcome = std::string("json: ") + error.what();
        }
        EXPECT_EQ(outcome, c.expected) << c.species << " " << c.moves << " " << c.dvs;
    }
    // A list that is no array fails as soon as a move is taken from it; given members are required.
    using SaveCodecTest::Refusal;
    // The object has a member and so doesn't count as empty. An empty object goes through as "no
    // moves" in the table above.
    EXPECT_EQ(Refusal([] {
                  BuildMon(1, 5, json{{"a", 1}}, nullptr, "", 0, nullptr, nullptr);
              }),
              "moves must be an array, not an object");
    EXPECT_EQ(Refusal([] { BuildMon(1, 5, "MOVE", nullptr, "", 0, nullptr, nullptr); }),
              "moves must be an array, not a string");
    // DVs that are given replace the defaults as a whole; the missing ones aren't filled up with
    // 15, and the first one not found is named by its path.
    EXPECT_EQ(Refusal([] {
                  BuildMon(1, 5, nullptr, nullptr, "", 0, json{{"atk", 1}}, nullptr);
              }),
              "dvs/def is missing");
}

TEST(CheckMon, ProblemsInOrder) {
    const json valid = BuildMon(151, 50, json::array({1}), nullptr, "", 0, nullptr, nullptr);
    const std::int64_t maxHp = valid.at("hp").get<std::int64_t>();
    // Works on a copy, so `valid` stays the same for each case; members that are named replace the
    // old ones and the rest remain.
    const auto with = [&](const json& members) {
        json mon = valid;
        mon.update(members);
        return mon;
    };
    const auto withMoves = [&](const json& moves) { return with({{"moves", moves}}); };
    const auto move = [](json value) { return json{{"move", std::move(value)}}; };
    // Finds an internal index that belongs to no species, to have a number that is in range but
    // names nothing.
    std::size_t noSpecies = 0;
    for (std::size_t index = 1; index <= 190 && noSpecies == 0; ++index) {
        if (IndexToDex[index] == kGen1NoSpecies) {
            noSpecies = index;
        }
    }
    // Without "species" the monster is identified by its internal index, which has to lead to the
    // same species and so to no problem.
    json byIndex = valid;
    byIndex.erase("species");
    byIndex["species_index"] = DexToIndex[151];
    json unknownIndex = byIndex;
    unknownIndex["species_index"] = noSpecies;
    // The level is made wrong as well, yet a single problem is expected: with an unknown species
    // the check ends at once, as there are no base values to go on with.
    unknownIndex["level"] = 0;
    using Problems = std::vector<std::string>;
    const auto hpProblem = [&](std::int64_t hp, std::int64_t max) {
        return "current HP " + std::to_string(hp) + " above max HP " + std::to_string(max);
    };
    // Problems come in the order level, HP, moves. The maximum is computed even from a bad level:
    // level 0 leaves 230 x 0 / 100 + 0 + 10 = 10, and level -3 gives -7 - 3 + 10 = 0, because the
    // division rounds down. Empty values such as null, false, 0 or "" are skipped as free move
    // slots, and "no moves" is reported when nothing else is left. A bad move is printed as JSON,
    // so the string "200" keeps its quotes.
    const struct {
        json mon;
        Problems problems;
    } cases[] = {
        {valid, {}},
        {byIndex, {}},
        {unknownIndex, {"invalid species index"}},
        {with({{"species_index", 0}}), {}}, // "species" wins
        {with({{"hp", maxHp}}), {}},
        {with({{"hp", maxHp + 1}}), {hpProblem(maxHp + 1, maxHp)}},
        {with({{"level", 0}, {"hp", 999}}), {"level 0 outside 1..100", hpProblem(999, 10)}},
        {with({{"level", -3}}), {"level -3 outside 1..100", hpProblem(maxHp, 0)}}, // -690 / 100 is -7
        {with({{"level", 101}}), {"level 101 outside 1..100"}},
        {withMoves(json::array({nullptr, nullptr, nullptr, nullptr})), {"no moves"}},
        {withMoves(nullptr), {"no moves"}},
        {withMoves(json::array({false, 0, ""})), {"no moves"}},
        {withMoves(json::array({move(200)})), {"invalid move 200"}},
        {withMoves(json::array({move("200"), move(0)})), {"invalid move \"200\"", "invalid move 0"}},
        {withMoves(json{{"first", move(1)}}), {}},
        {with({{"level", 0}, {"hp", 999}, {"moves", json::array({move(166)})}}),
         {"level 0 outside 1..100", hpProblem(999, 10), "invalid move 166"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckMon(c.mon), c.problems) << c.mon.dump();
    }
    // Returns the message of the failure, or "no failure" when CheckMon comes back normally, so a
    // case that unexpectedly passes shows up as a difference in text.
    const auto fails = [](const json& mon) {
        try {
            (void)CheckMon(mon);
        } catch (const velodra_save::Error& error) {
            return std::string(error.what());
        } catch (const json::exception& error) {
            return std::string("json: ") + error.what();
        }
        return std::string("no failure");
    };
    json noLevel = valid;
    noLevel.erase("level");
    // These are thrown and not listed: an unknown species or move name, a missing member, or a
    // member of the wrong type leaves the check without the data it needs.
    EXPECT_EQ(fails(with({{"species", 0}})), "'NoneType' object is not subscriptable");
    EXPECT_EQ(fails(with({{"species", "no such species"}})), "unknown species 'no such species'");
    EXPECT_EQ(fails(withMoves(json::array({move("no such move")}))), "unknown move 'no such move'");
    EXPECT_EQ(fails(noLevel), "level is missing");
    // The empty slot in front is skipped but still counted, so the path names position 1.
    EXPECT_EQ(fails(withMoves(json::array({nullptr, 1}))), "moves/1 must be an object, not a number");
    EXPECT_EQ(fails(with({{"stat_exp", json::array()}})), "stat_exp must be an object, not an array");
}

} // namespace
