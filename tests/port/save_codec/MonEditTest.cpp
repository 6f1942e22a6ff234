/*
 * Feeds edited monsters, written as JSON forms, to the checks that turn them into storable
 * entries, for first-generation, second-generation and flash saves. A form either gives an object
 * with the rebuilt "mon" and its "warnings", or fails with a message, and both kinds are compared
 * through one table format. The first tests cover limits, defaults and values that are
 * recalculated. The later ones pass results through level formulas and the save encoders and
 * decoders to show that stored monsters are accepted again.
 */
#include "port/save_codec/MonEdit.h"

#include "Gen2TableSearch.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonEdit.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/SaveMonEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using namespace velodra_save::zantrel;

// Turns a failure into a JSON string, while a success stays an object. One expected value can
// therefore stand for either, and a throwing form does not end the loop over the cases.
template <typename Validate>
json EditOutcome(Validate validate, const json& form) {
    try {
        return validate(form);
    } catch (const velodra_save::Error& error) {
        return std::string(error.what());
    } catch (const json::out_of_range&) {
        // A failed key lookup inside a check gets a fixed text instead of the JSON library's own
        // wording. No case expects it, so it shows up as a mismatch under the case's name.
        return "json key not found";
    }
}

json Gen1(const json& form) {
    return EditOutcome(velodra_save::ValidateMonEdit, form);
}

json Flash(const json& form) {
    return EditOutcome(velodra_save::ValidateFlashMonEdit, form);
}

// A case passes when the outcome is the message, or a result whose "mon" holds these members.
struct EditCase {
    const char* name;
    json form;
    // Lists only the members that matter to the case; others in the result are not compared.
    json expected;
};

void Expect(const json& outcome, const EditCase& c) {
    if (c.expected.is_string()) {
        EXPECT_EQ(outcome, c.expected) << c.name;
        return;
    }
    // In a helper, a failed ASSERT returns from the helper alone, so the caller goes on with the
    // next case.
    ASSERT_TRUE(outcome.is_object()) << c.name << ": " << outcome;
    for (const auto& [key, value] : c.expected.items()) {
        // "warnings" sits beside "mon" in the result, not inside it, and is picked out by its
        // name. A listed member that is absent makes at() throw, which fails the test and skips
        // the remaining cases.
        const json& got = key == "warnings" ? outcome.at("warnings") : outcome.at("mon").at(key);
        EXPECT_EQ(got, value) << c.name << ": " << key;
    }
}

TEST(MonEdit, FirstGenerationEditsAreCheckedAndRebuilt) {
    const std::string species = std::string(SpeciesNames[1]);
    const std::string tackle = std::string(MoveNames[33]);
    const json base = {{"species", 1}, {"level", 50}, {"moves", {{{"move", 33}}}}};
    // update replaces whole top-level members, so a case that gives "moves" or "dvs" replaces the
    // full value and must list everything it needs.
    const auto with = [&](const json& changes) {
        json form = base;
        form.update(changes);
        return form;
    };
    // DVs that are missing, null or an empty object count as not given and all become 15. Once one
    // is given, the others are required.
    const json allFifteen = {{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}};
    // Range checks look at the members present before a missing one is reported: a lone def of -1
    // gives the range message, but a lone atk of 3 passes and then fails on def. Numbers may come
    // as text, so "4660" is 0x1234. Raises are limited to 0..3 and the PP is set to the maximum
    // for them. Unset moves, written as 0, an empty string or null, are dropped and later moves
    // shift up. An id too large for the record fails with the codec's own message.
    const std::vector<EditCase> cases = {
        {"level as text",
         with({{"level", "50"}}),
         {{"species", species},
          {"level", 50},
          {"ot_name", "VELODRA"},
          {"ot_id", 0},
          {"warnings", json::array()}}},
        {"level 0", with({{"level", 0}}), "level must be 1..100"},
        {"level 101", with({{"level", 101}}), "level must be 1..100"},
        {"level not a number", with({{"level", "x"}}), "invalid literal for int(): 'x'"},
        {"no level", {{"species", 1}}, "level is missing"},
        {"no species", {{"level", 5}}, "species is missing"},
        {"DVs incomplete", with({{"dvs", {{"atk", 3}}}}), "dvs/def is missing"},
        {"DVs as a number", with({{"dvs", 5}}), "dvs must be an object, not a number"},
        {"stat experience as text", with({{"stat_exp", "x"}}), "stat_exp must be an object, not a string"},
        {"DVs missing", base, {{"dvs", allFifteen}}},
        {"DVs null", with({{"dvs", nullptr}}), {{"dvs", allFifteen}}},
        {"DVs empty", with({{"dvs", json::object()}}), {{"dvs", allFifteen}}},
        {"DVs as text",
         with({{"dvs", {{"atk", "3"}, {"def", 4}, {"spd", 5}, {"spc", 6}}}}),
         {{"dvs", {{"atk", 3}, {"def", 4}, {"spd", 5}, {"spc", 6}}}}},
        {"a DV of 16 is found before the stat experience",
         with({{"dvs", {{"atk", 16}}}, {"stat_exp", {{"hp", 70000}}}}), "DVs must be 0..15"},
        {"a negative DV", with({{"dvs", {{"def", -1}}}}), "DVs must be 0..15"},
        {"stat experience too high", with({{"stat_exp", {{"hp", 65536}}}}),
         "stat experience must be 0..65535"},
        {"PP raises above 3",
         with({{"moves", {{{"move", 33}, {"pp_up", 7}}}}}),
         {{"moves", {{{"move", tackle}, {"pp", MaxPp(33, 3)}, {"pp_up", 3}}, nullptr, nullptr, nullptr}}}},
        {"PP raises below 0",
         with({{"moves", {{{"move", 33}, {"pp_up", -2}}}}}),
         {{"moves", {{{"move", tackle}, {"pp", MaxPp(33, 0)}, {"pp_up", 0}}, nullptr, nullptr, nullptr}}}},
        {"unset moves are dropped",
         with({{"moves", {{{"move", 0}}, {{"move", ""}}, nullptr, {{"move", 33}}}}}),
         {{"moves", {{{"move", tackle}, {"pp", MaxPp(33, 0)}, {"pp_up", 0}}, nullptr, nullptr, nullptr}}}},
        {"no moves left", with({{"moves", {{{"move", 0}}}}}), {{"warnings", {"no moves"}}}},
        {"own trainer",
         with({{"ot_name", "ASH"}, {"ot_id", "4660"}, {"nickname", "BUD"}}),
         {{"ot_name", "ASH"}, {"ot_id", 0x1234}, {"nickname", "BUD"}}},
        {"an id the record cannot hold", with({{"ot_id", 1LL << 40}}), "int too big to convert"},
    };
    for (const EditCase& c : cases) {
        Expect(Gen1(c.form), c);
    }
}

TEST(MonEdit, FirstGenerationRebuildsTheStoredRecord) {
    // Experience, HP and stats follow the level; the result is what the record codec reads back.
    const json result =
        velodra_save::ValidateMonEdit({{"species", 1}, {"level", 30}, {"exp", 5}, {"hp", 999}});
    const json& mon = result.at("mon");
    EXPECT_EQ(mon.at("exp"), ExpForLevel(1, 30));
    EXPECT_EQ(mon.at("hp"), mon.at("_info").at("stats").at("hp"));
    // Experience is set to the threshold of the level, so deriving the level from it gives 30
    // again.
    EXPECT_EQ(mon.at("_info").at("level_from_exp"), 30);
    // A form without a "moves" member gives no warning. The "no moves" warning in the table above
    // comes from a list whose slots are all unset.
    EXPECT_EQ(result.at("warnings"), json::array());
}

TEST(MonEdit, FlashEditsAreCheckedAndKeepTheirMarks) {
    const int species = 7;
    const std::string name(Gen2SpeciesName(species));
    // Looked up by its base PP, so the test does not depend on which move has 40.
    const int move40 = SaveCodecTest::Gen2MoveWithBasePp(40);
    const json base = {{"species", species}, {"level", 40}, {"moves", {{{"move", 1}}}}};
    const auto with = [&](const json& changes) {
        json form = base;
        form.update(changes);
        return form;
    };
    // Builds a move as the check returns it, with the name in place of the number and the maximum
    // PP for its raises.
    const auto moveOf = [](int move, int raises) {
        return json{
            {"move", std::string(Gen2MoveName(move))}, {"pp", Gen2MaxPp(move, raises)}, {"pp_up", raises}};
    };
    // Levels start at 2 here, not at 1. Friendship and id are pulled into range, 300 to 255 and -1
    // to 0, while an item of 300 is refused. In the long move list the unset slot does not count
    // towards the four, so moves 2, 3 and 4 stay and 5 is left out; the first keeps neither its PP
    // of 3 nor its 9 raises. An empty nickname becomes the species name. Ten characters and the
    // end byte fill the 11-byte field, so an eleventh needs 12.
    const std::vector<EditCase> cases = {
        {"defaults",
         base,
         {{"species", name},
          {"level", 40},
          {"exp", Gen2ExpForLevel(species, 40)},
          {"happiness", 70},
          {"item", 0},
          {"ot_name", "VELODRA"},
          {"nickname", name},
          {"egg", false},
          {"own_trainer", false},
          {"dvs", {{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}}},
          {"warnings", json::array()}}},
        {"species by name", with({{"species", name}}), {{"species", name}}},
        {"unknown species", with({{"species", 252}}), "choose a species"},
        {"level 1", with({{"level", 1}}), "level must be 2..100"},
        {"level 101", with({{"level", 101}}), "level must be 2..100"},
        {"a DV of 16", with({{"dvs", {{"spc", 16}}}, {"stat_exp", {{"hp", -1}}}}), "DVs must be 0..15"},
        {"stat experience too high", with({{"stat_exp", {{"spd", 65536}}}}),
         "stat experience must be 0..65535"},
        {"marks and caught data kept",
         with({{"egg", true}, {"own_trainer", true}, {"zantrus", 0x25}, {"caught", 0x1234}, {"item", 9}}),
         {{"egg", true}, {"own_trainer", true}, {"zantrus", 0x25}, {"caught", 0x1234}, {"item", 9}}},
        {"clamped friendship and id",
         with({{"happiness", 300}, {"ot_id", -1}}),
         {{"happiness", 255}, {"ot_id", 0}}},
        {"an item the entry cannot hold", with({{"item", 300}}), "argument out of range"},
        {"four of five moves, raises limited",
         with({{"moves",
                {{{"move", move40}, {"pp", 3}, {"pp_up", 9}},
                 {{"move", 0}},
                 {{"move", 2}},
                 {{"move", 3}},
                 {{"move", 4}},
                 {{"move", 5}}}}}),
         {{"moves", {moveOf(move40, 3), moveOf(2, 0), moveOf(3, 0), moveOf(4, 0)}}}},
        {"no moves",
         with({{"moves", json::array()}}),
         {{"moves", {nullptr, nullptr, nullptr, nullptr}},
          {"warnings", {"a Zantrel without moves cannot battle"}}}},
        {"empty nickname", with({{"nickname", ""}}), {{"nickname", name}}},
        {"ten characters",
         with({{"nickname", "ABCDEFGHIJ"}, {"ot_name", "KLMNOPQRST"}}),
         {{"nickname", "ABCDEFGHIJ"}, {"ot_name", "KLMNOPQRST"}}},
        // The game shows ten characters of a stored name.
        {"eleven characters", with({{"nickname", "ABCDEFGHIJK"}}),
         "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
        {"an eleven-character trainer", with({{"ot_name", "ABCDEFGHIJK"}}),
         "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
    };
    for (const EditCase& c : cases) {
        Expect(Flash(c.form), c);
    }
}

// The check stores only experience that leads back to the level asked for. If it were one point
// below a threshold, the level would come back one lower. One species for each of the six groups
// and 99 levels give 594 monsters.
TEST(MonEdit, FlashMonsterExperienceGivesBackItsLevel) {
    for (int group = 0; group < 6; ++group) {
        const int species = SaveCodecTest::Gen2SpeciesOfGroup(group);
        for (int level = 2; level <= 100; ++level) {
            const json mon =
                velodra_save::ValidateFlashMonEdit({{"species", species}, {"level", level}}).at("mon");
            ASSERT_EQ(mon.at("level"), level) << "group " << group;
            ASSERT_EQ(mon.at("_info").at("level_from_exp"), level) << "group " << group;
            // Tests the separate level lookup against the same stored experience, so that both
            // ways of deriving the level agree.
            ASSERT_EQ(SaveMonLevelFromExp(species, mon.at("exp").get<std::int64_t>()), level);
        }
    }
}

// What the codecs decode, an empty move slot between two moves included, the monster checks take
// back as it stands: the empty slot closes up and nothing else changes.
TEST(MonEdit, DecodedMonstersWithAGapInTheirMovesAreTakenBack) {
    const json built = velodra_save::ValidateFlashMonEdit(
                           {{"species", 9}, {"level", 30}, {"moves", {{{"move", 5}}, {{"move", 7}}}}})
                           .at("mon");
    json gapped = built;
    // Moves the second move from slot 1 to slot 2, leaving a gap between the two. The other
    // members stay as the check built them.
    gapped["moves"] = {built["moves"][0], nullptr, built["moves"][1], nullptr};
    // A new image, decoded, supplies a complete document, so only the first box needs filling
    // before it can be encoded.
    json document = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
    document["boxes"][0]["entries"] = json::array({gapped});
    // The monster goes through the stored form and back, so the next step receives what a decoder
    // really produces.
    const json flashMon =
        velodra_save::DecodeFlash(velodra_save::EncodeFlash(document)).at("boxes").at(0).at("entries").at(0);
    // Makes sure the gap survived storage. If the codec had already closed it, the comparison
    // below would pass without testing anything.
    ASSERT_EQ(flashMon.at("moves"), gapped.at("moves"));
    // The whole monster is compared, so closing the gap must leave PP, experience and names as
    // they were.
    EXPECT_EQ(velodra_save::ValidateFlashMonEdit(flashMon).at("mon"), built);

    const json gen2Built = velodra_save::ValidateGen2MonEdit(
                               {{"species", 9}, {"level", 30}, {"moves", {{{"move", 5}}, {{"move", 7}}}}})
                               .at("mon");
    json gen2Gapped = gen2Built;
    gen2Gapped["moves"] = {gen2Built["moves"][0], nullptr, gen2Built["moves"][1], nullptr};
    // The encoder writes into this buffer, so it has the full size of the box layout from the
    // start.
    std::vector<std::uint8_t> list(kGen2BoxLayout.totalSize, 0);
    EncodeGen2MonList(kGen2BoxLayout, list, json::array({gen2Gapped}));
    json gen2Mon = DecodeGen2MonList(kGen2BoxLayout, list).at(0);
    // As with the flash entry, the gap must still be there before the check is asked to close it.
    ASSERT_EQ(gen2Mon.at("moves"), gen2Gapped.at("moves"));
    json gen2Again = velodra_save::ValidateGen2MonEdit(gen2Mon).at("mon");
    EXPECT_EQ(gen2Again.at("moves"), gen2Built.at("moves"));
}

} // namespace
