// Converting monsters between the Lab's entry and the Lumetta saves' records: what each side gets,
// what survives a trip there and back, and what cannot move.

#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/SaveMonEntry.h"
#include "port/save_editor/LabTransfer.h"

#include "EditorPageFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::LabMon;
using json = velodra_save::Document;
namespace zantrel = velodra_save::zantrel;

// The members a trip keeps, whatever form it passed through.
json Kept(const json& entry) {
    // Working on a copy leaves the caller's entry whole, so its level can still be checked after
    // the comparison.
    json kept = entry;
    for (const char* derived : {"_info", "_raw", "level"}) {
        kept.erase(derived);
    }
    return kept;
}

TEST(LabTransfer, ToAFirstGenerationSaveAndBack) {
    json entry = LabMon(25, 30, "SPARK", json::array({{{"move", 33}, {"pp_up", 2}}, {{"move", 5}}}));
    // A first generation record brings no friendship back, so the entry must start at the 70 the
    // return trip gives or the comparison below would fail.
    entry["happiness"] = 70;
    const json record = Port::LabMonToLumo(entry, 1, true);
    EXPECT_EQ(record["species"], std::string(zantrel::SpeciesNames[25]));
    EXPECT_EQ(record["level"], 30);
    // The held item travels as the catch rate; the types come from the species.
    EXPECT_EQ(record["catch_rate"], 12);
    EXPECT_EQ(record["type1"], zantrel::SpeciesRows[25][zantrel::Gen1SpeciesColumn::kType1]);
    // A party record arrives at full health: its current HP equals the HP worked out in its own
    // stats.
    EXPECT_EQ(record["hp"], record["_info"]["stats"]["hp"]);
    EXPECT_EQ(record["status"], 0);
    EXPECT_EQ(record["nickname"], "SPARK");
    EXPECT_EQ(record["ot_id"], 4321);
    EXPECT_EQ(record["moves"][0]["pp_up"], 2);
    // Two moves were given, so index 2 is the first free slot, and it is null rather than left
    // out.
    EXPECT_TRUE(record["moves"][2].is_null());

    // Back in the Lab: friendship 70, the catch rate as the held item, the level of the experience.
    const json back = Port::LumoMonToLab(record, 1, {});
    EXPECT_EQ(Kept(back), Kept(entry));
    EXPECT_EQ(back["level"], zantrel::SaveMonLevelFromExp(25, entry["exp"].get<std::int64_t>()));
}

TEST(LabTransfer, ToASecondGenerationSaveAndBackKeepsEverything) {
    json entry = LabMon(200, 41, "EGGY", json::array({{{"move", 240}}}), true);
    entry["caught"] = 0x1234;
    entry["zantrus"] = 3;
    // Unlike the 70 of the first generation trip, 9 shows that the stored friendship itself comes
    // back and not a default.
    entry["happiness"] = 9;
    // Both the party and the box form must carry the whole entry; current HP is checked for the
    // party form alone.
    for (const bool party : {true, false}) {
        const json record = Port::LabMonToLumo(entry, 2, party);
        EXPECT_EQ(record["egg"], true);
        EXPECT_EQ(record["item"], 12);
        if (party) {
            EXPECT_EQ(record["hp"], 0) << "an egg has no HP";
        }
        const json back = Port::LumoMonToLab(record, 2, {});
        EXPECT_EQ(Kept(back), Kept(entry)) << party;
        // Kept drops the level, so it needs a check of its own.
        EXPECT_EQ(back["level"], 41);
    }
}

TEST(LabTransfer, WhatAFirstGenerationSaveCannotHold) {
    const struct {
        json entry;
        int generation;
        // The exact text expected from LabMonProblem; empty means the entry can move. The pairs
        // sit on the limits: species 151 passes and 152 fails for generation 1, while 152 passes
        // for generation 2.
        std::string problem;
    } cases[] = {
        {LabMon(151, 20, "OK"), 1, ""},
        {LabMon(152, 20, "NEW"), 1, "species 152 is above 151"},
        {LabMon(152, 20, "NEW"), 2, ""},
        {LabMon(20, 20, "MOVE", json::array({{{"move", 166}}})), 1, "move 166 is above 165"},
        {LabMon(20, 20, "MOVE", json::array({{{"move", 166}}})), 2, ""},
        {LabMon(20, 20, "EGG", json::array({{{"move", 1}}}), true), 1, "it is an egg"},
    };
    // The check and the conversion must agree: an entry with a problem text also throws when
    // converted, so skipping the check never yields a record.
    for (const auto& c : cases) {
        EXPECT_EQ(Port::LabMonProblem(c.entry, c.generation), c.problem) << c.entry["nickname"];
        if (c.problem.empty()) {
            EXPECT_NO_THROW(Port::LabMonToLumo(c.entry, c.generation, false));
        } else {
            EXPECT_THROW(Port::LabMonToLumo(c.entry, c.generation, false), velodra_save::Error);
        }
    }
    // Species 20 fits generation 2, which leaves the eleven-letter nickname as the sole reason for
    // refusal.
    json longName = LabMon(20, 20, "X");
    longName["nickname"] = "ELEVENCHARS";
    EXPECT_EQ(Port::LabMonProblem(longName, 2), "its nickname does not fit a Lumetta save");
}

TEST(LabTransfer, TheOwnTrainerMarkAndARawNickname) {
    const json entry = LabMon(25, 30, "SPARK");
    json record = Port::LabMonToLumo(entry, 1, false);
    record["nickname"] = {{"text", "SPARK"}, {"raw", "9280918a505050505050ff"}};
    // With this name and the fixture's number 4321 the record matches the owner below; changing
    // just the owner's first field or just its number clears the mark.
    record["ot_name"] = "LAB";
    const Port::LumoOwner owner{"ostrel", 4321, "LAB"};
    EXPECT_EQ(Port::LumoMonToLab(record, 1, owner)["own_trainer"], true);
    EXPECT_EQ(Port::LumoMonToLab(record, 1, {"morvic", 4321, "LAB"})["own_trainer"], false);
    EXPECT_EQ(Port::LumoMonToLab(record, 1, {"ostrel", 4322, "LAB"})["own_trainer"], false);
    EXPECT_EQ(Port::LumoMonToLab(record, 1, owner)["nickname"], "SPARK");

    // The text and raw pair collapses to its text, while a name that is already a plain string
    // stays as it is.
    EXPECT_EQ(Port::NicknameAsText(record)["nickname"], "SPARK");
    EXPECT_EQ(Port::NicknameAsText(record)["ot_name"], "LAB");
    // The species goes last because the conversions above still need it.
    record.erase("species");
    EXPECT_EQ(Port::LumoMonProblem(record, 1), "its species is unknown");
}

} // namespace
