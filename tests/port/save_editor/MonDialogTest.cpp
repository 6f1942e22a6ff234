// The monster dialog without a window, against the codec's builders over its tables: what opening
// a record of each form fills in, the picks and what follows them, the three tabs, the errors and
// warnings, and that a list changes only through the page's callbacks after the dialog closed.

#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonEdit.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/MonEdit.h"
#include "port/save_editor/EditorText.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KorvaneTest::EditorHeadlessHost;
using json = velodra_save::Document;
using Port::SaveEditor;
using MonForm = SaveEditor::Impl::MonForm;
namespace zantrel = velodra_save::zantrel;

// Drives the monster dialog through a headless host. A record built by the codec's validator for
// its form goes into a MonCtx, the dialog opens on it, and a test then changes it by clicks, typed
// text or direct calls on the editor's state. Fields written straight into the state reach the
// preview only with the next build, which a refresh, a pick, a changing button or Done starts.
// Results leave through onSave and onDelete, which the Dialog fixture records. The current
// generation is global, so the fixture sets it to 1 at both ends, and opening a record switches it
// to that record's generation.
int MoveOfBasePp40(int generation) {
    const int count = generation == 2 ? zantrel::kGen2MoveCount : zantrel::kGen1MoveCount;
    // Starts at 1 because move 0 stands for an empty slot, which also leaves 0 free as the answer
    // when nothing matches.
    for (int m = 1; m <= count; ++m) {
        const int pp = generation == 2 ? zantrel::Gen2MoveTable[m][zantrel::kGen2MoveBasePp]
                                       : zantrel::MoveRows[m][zantrel::Gen1MoveColumn::kBasePp];
        if (pp == 40) {
            return m;
        }
    }
    return 0;
}

std::string SpeciesName(int generation, int n) {
    return std::string(generation == 2 ? zantrel::Gen2SpeciesName(n) : zantrel::SpeciesNames[n]);
}

std::string MoveName(int generation, int m) {
    return std::string(generation == 2 ? zantrel::Gen2MoveName(m) : zantrel::MoveNames[m]);
}

// The editor with its dialog drawn without a window; what the page's callbacks received.
struct Dialog {
    // The editor has to be declared first: members are built in order, and both the state
    // reference and the host are made from it.
    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    EditorHeadlessHost host{editor};
    std::vector<json> saved;
    int deleted = 0;

    Dialog() {
        host.CaptureText = true;
        // Labels the tests click or ask about by name. One known only at run time, such as a
        // species choice, is added by its test before the click, and a test may also replace the
        // whole list.
        host.Watched = {"Zantrel",       "Moves",
                        "Stats",         "Add",
                        "Done",          "Cancel",
                        "Remove",        "Choose a species  v",
                        "##nick",        "##ot",
                        "level::##n",    "se::+",
                        "dv::+",         "Use starting moves",
                        "Perfect stats", "No training"};
        Port::SetCurrentGeneration(1);
    }
    // A test with a second generation record leaves 2 current, which the next test would otherwise
    // inherit.
    ~Dialog() { Port::SetCurrentGeneration(1); }

    // A null mon asks for a new monster. The callbacks capture this fixture, so a context must not
    // outlive it. Tests that need a level or trainer name for a new monster set them on the
    // returned context before opening.
    SaveEditor::Impl::MonCtx Ctx(MonForm form, json mon = nullptr, bool removable = false) {
        SaveEditor::Impl::MonCtx ctx;
        ctx.caption = "Box 2";
        ctx.form = form;
        ctx.mon = std::move(mon);
        ctx.onSave = [this](const json& record) {
            // The dialog has closed before the list changes.
            EXPECT_FALSE(state.mMonDialog);
            saved.push_back(record);
        };
        // Without onDelete the dialog offers no Remove button, so the callback is left unset
        // instead of being given an empty body.
        if (removable) {
            ctx.onDelete = [this] {
                EXPECT_FALSE(state.mMonDialog);
                ++deleted;
            };
        }
        return ctx;
    }
    // Draws one frame after opening, so that labels, texts and button states are there before the
    // test asks for them.
    void Open(MonForm form, json mon = nullptr, bool removable = false) {
        state.OpenMonDialog(Ctx(form, std::move(mon), removable));
        host.Frame();
    }
    // Valid only while the dialog is open. After a step that might have closed it, tests assert
    // mMonDialog first and then take the reference again.
    SaveEditor::Impl::MonDialogState& S() { return *state.mMonDialog; }
    // Focus by the controller, then the text and Enter.
    void Enter(const std::string& label, const char* text) {
        host.PadConfirm(label);
        host.Frame();
        // An empty text types nothing over the old value, so the field is cleared by this key
        // before the new text goes in.
        host.PressKey(ImGuiKey_Backspace);
        host.Enter(text);
        // One more frame, so that what a test reads next, such as an error line or a disabled
        // button, is drawn from the changed value.
        host.Frame();
    }
};

// A record as the builder of each form stores it.
json Record(MonForm form, const json& extra = json::object()) {
    // A flash entry takes its names from the second generation's tables, so just Gen1 counts as 1.
    const int generation = form == MonForm::Gen1 ? 1 : 2;
    // Built through the validator so that derived members such as the stats are present, which
    // lets a test compare a rebuilt record with this one as a whole. The five stat experience
    // values all differ, so two of them swapped on the way would show.
    json spec = {
        {"species", SpeciesName(generation, 5)},
        {"level", 30},
        {"nickname", "SPARKY"},
        {"moves", json::array({{{"move", MoveName(generation, MoveOfBasePp40(generation))}, {"pp_up", 2}},
                               {{"move", MoveName(generation, 1)}, {"pp_up", 0}}})},
        {"ot_name", "ROWAN"},
        {"ot_id", 777},
        {"dvs", {{"atk", 14}, {"def", 15}, {"spd", 15}, {"spc", 15}}},
        {"stat_exp", {{"hp", 100}, {"atk", 200}, {"def", 300}, {"spd", 400}, {"spc", 500}}}};
    // First generation records have neither member; the dialog then falls back to item 0 and
    // happiness 70.
    if (generation == 2) {
        spec["item"] = 3;
        spec["happiness"] = 99;
    }
    // Merged last so that a test's member wins, as a null nickname does over SPARKY.
    spec.update(extra);
    switch (form) {
    case MonForm::Gen1:
        return velodra_save::ValidateMonEdit(spec).at("mon");
    case MonForm::Gen2:
        return velodra_save::ValidateGen2MonEdit(spec).at("mon");
    default:
        return velodra_save::ValidateFlashMonEdit(spec).at("mon");
    }
}

TEST(MonDialog, OpensARecordOfEachFormInItsOwnGeneration) {
    for (const MonForm form : {MonForm::Gen1, MonForm::Gen2, MonForm::Flash}) {
        Dialog d;
        const int generation = form == MonForm::Gen1 ? 1 : 2;
        const json record = Record(form);
        // Another page left the other generation current.
        Port::SetCurrentGeneration(3 - generation);
        // 3 - generation turns 1 into 2 and 2 into 1, so the names below come out right only if
        // opening switches the generation before it reads them.
        d.Open(form, record);
        const SaveEditor::Impl::MonDialogState& s = d.S();
        const std::string what = record.dump();
        EXPECT_EQ(s.generation, generation) << what;
        EXPECT_EQ(s.flash, form == MonForm::Flash) << what;
        EXPECT_EQ(s.species, SpeciesName(generation, 5)) << what;
        EXPECT_EQ(velodra_save::TextOf(s.nickname), "SPARKY") << what;
        EXPECT_EQ(s.level, 30) << what;
        // The record lists two moves; the dialog spreads them over its four slots from the front
        // and leaves the rest as empty names.
        EXPECT_EQ(s.moves, (std::array<std::string, 4>{MoveName(generation, MoveOfBasePp40(generation)),
                                                       MoveName(generation, 1), "", ""}))
            << what;
        EXPECT_EQ(s.ppUps, (std::array<std::int32_t, 4>{2, 0, 0, 0})) << what;
        EXPECT_EQ(velodra_save::TextOf(s.otName), "ROWAN") << what;
        EXPECT_EQ(s.otId, 777) << what;
        EXPECT_EQ(s.dvs, (std::array<std::int32_t, 4>{14, 15, 15, 15})) << what;
        EXPECT_EQ(s.statExp, (std::array<std::int32_t, 5>{100, 200, 300, 400, 500})) << what;
        EXPECT_EQ(s.item, generation == 2 ? 3 : 0) << what;
        EXPECT_EQ(s.happiness, generation == 2 ? 99 : 70) << what;
        // Built again unchanged, the record is the one opened: nothing is lost by opening it.
        EXPECT_EQ(s.preview, record) << what;
        EXPECT_EQ(s.error, "") << what;
        EXPECT_TRUE(s.warnings.empty()) << what;
        EXPECT_EQ(Port::CurrentGeneration(), generation) << what;
        // The HP DV of Attack 14 with the rest 15.
        EXPECT_TRUE(d.host.Shows("Box 2")) << what;
        d.S().tab = 2;
        d.host.Frame();
        // The HP DV takes the lowest bit of each DV in the order Attack, Defense, Speed, Special.
        // 14 is even and gives 0, each 15 gives 1, so 0*8 + 1*4 + 1*2 + 1*1 = 7.
        EXPECT_TRUE(d.host.Shows("7 (auto)")) << what;
        EXPECT_TRUE(d.host.Shows(std::to_string(velodra_save::ToInt(record["_info"]["stats"]["hp"]))))
            << what;
        // The second generation has two special stats but a single DV and stat experience value
        // for them, so they share a row.
        EXPECT_TRUE(d.host.Shows(generation == 2 ? "Sp. Atk/Def" : "Special")) << what;
        // Written without a refresh: the HP DV is worked out while drawing, here 8 + 4 + 2 + 1 =
        // 15.
        d.S().dvs = {15, 15, 15, 15};
        d.host.Frame();
        EXPECT_TRUE(d.host.Shows("15 (auto)")) << what;
    }
}

TEST(MonDialog, UnreadableMembersReadAsZeroAndTheLastGoodPreviewStays) {
    Dialog d;
    // Four kinds of damage in one record: text for a number, an array for a number, an unknown
    // move name and text for the PP Ups. None may throw while opening; the level alone then stops
    // the build, because 0 lies outside 1..100.
    json record = Record(MonForm::Gen1);
    record["level"] = "x";
    record["dvs"]["atk"] = json::array();
    record["moves"][0]["move"] = "NO SUCH MOVE";
    record["moves"][1]["pp_up"] = "q";
    d.Open(MonForm::Gen1, record);
    SaveEditor::Impl::MonDialogState& s = d.S();
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.dvs[0], 0);
    EXPECT_EQ(s.moves[0], "");
    EXPECT_EQ(s.ppUps[1], 0);
    EXPECT_EQ(s.error, "level must be 1..100");
    // No build has succeeded yet, so the preview is still the record as it was passed in, damage
    // included.
    EXPECT_EQ(s.preview, record);
    EXPECT_TRUE(d.host.Shows("level must be 1..100"));

    // Fixed, it builds; broken again, the stats of the good build stay.
    s.level = 12;
    // The level was set on the state and not through its field, so the rebuild has to be asked
    // for.
    d.state.RefreshMonPreview();
    EXPECT_EQ(s.error, "");
    // A copy, because the comparison further down must not follow later changes of s.preview.
    const json good = s.preview;
    EXPECT_EQ(good["level"], 12);
    s.level = 101;
    d.state.RefreshMonPreview();
    EXPECT_EQ(s.error, "level must be 1..100");
    EXPECT_EQ(s.preview, good);

    // The second generation's builder takes a level of 0 as 1.
    Dialog second;
    json gen2 = Record(MonForm::Gen2);
    gen2["level"] = "x";
    second.Open(MonForm::Gen2, gen2);
    EXPECT_EQ(second.S().error, "");
    EXPECT_EQ(second.S().preview["level"], 1);
}

TEST(MonDialog, ANewMonsterIsMadeByChoosingItsSpecies) {
    Dialog d;
    // No record is passed, which makes this a new monster: the button reads Add, and level and
    // trainer name come from the context.
    SaveEditor::Impl::MonCtx ctx = d.Ctx(MonForm::Gen1);
    ctx.level = 42;
    ctx.otName = "ROWAN";
    d.state.OpenMonDialog(ctx);
    d.host.Frame();
    EXPECT_TRUE(d.host.Shows("New Zantrel"));
    EXPECT_TRUE(d.host.Shows("[ Choose a species  v ]"));
    EXPECT_TRUE(d.host.Disabled("Add"));
    // A click on a disabled button must neither save nor close the dialog.
    d.host.Click("Add");
    EXPECT_TRUE(d.saved.empty());
    ASSERT_TRUE(d.state.mMonDialog);
    d.host.Click("Moves");
    EXPECT_EQ(d.S().tab, 1);
    // Starting moves belong to a species, so there is nothing to fill in until one is chosen.
    EXPECT_TRUE(d.host.Disabled("Use starting moves"));
    d.host.Click("Use starting moves");
    EXPECT_EQ(d.S().moves, (std::array<std::string, 4>{}));
    d.host.Click("Stats");
    // The Stat column of a table row, as the GUI library's log writes it.
    EXPECT_TRUE(d.host.Shows("| - |"));
    EXPECT_TRUE(d.S().preview.is_null());

    d.host.Click("Zantrel");
    d.host.Click("Choose a species  v");
    ASSERT_TRUE(d.state.mPicker);
    EXPECT_EQ(d.state.mPicker->title, "Species");
    // The 151 species alone, without a None entry; a current value of 0 therefore matches no
    // choice.
    EXPECT_EQ(d.state.mPicker->choices.size(), 151u);
    EXPECT_EQ(d.state.mPicker->current, 0);
    const std::string choice = "#003 " + Port::DisplayText(SpeciesName(1, 3));
    // The host has to watch the label before the click, and the label exists only now that the
    // name is known.
    d.host.Watched.push_back(choice);
    d.host.Click(choice);
    ASSERT_TRUE(d.state.mMonDialog);
    SaveEditor::Impl::MonDialogState& s = d.S();
    EXPECT_EQ(s.species, SpeciesName(1, 3));
    EXPECT_EQ(s.nickname, SpeciesName(1, 3));
    // Choosing a species fills the moves because all four slots were empty. A starting move of 0
    // means an unused slot and becomes an empty name.
    const std::array<int, 4> starting = Port::StartingMoves(3, 42);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(s.moves[k], starting[k] == 0 ? "" : MoveName(1, starting[k])) << k;
        EXPECT_EQ(s.ppUps[k], 0) << k;
    }
    EXPECT_EQ(s.error, "");
    d.host.Frame();
    EXPECT_TRUE(d.host.Shows("#003 " + Port::DisplayText(SpeciesName(1, 3)) + " \u00B7 Lv 42 \u00B7 "));

    EXPECT_FALSE(d.host.Disabled("Add"));
    // An empty nickname is stored as the species name.
    d.Enter("##nick", "");
    EXPECT_EQ(d.S().nickname, SpeciesName(1, 3));

    d.host.Click("Add");
    EXPECT_FALSE(d.state.mMonDialog);
    ASSERT_EQ(d.saved.size(), 1u);
    // Validating the saved record once more must give the same record, so what the page receives
    // is already in its stored form.
    EXPECT_EQ(d.saved[0], velodra_save::ValidateMonEdit(d.saved[0]).at("mon"));
    EXPECT_EQ(d.saved[0]["species"], SpeciesName(1, 3));
    EXPECT_EQ(d.saved[0]["level"], 42);
    EXPECT_EQ(d.saved[0]["ot_name"], "ROWAN");
}

TEST(MonDialog, AChangeOfSpeciesRenamesOnlyANicknameThatFollowedIt) {
    Dialog d;
    // A null nickname makes the builder store the species name, and a nickname equal to the
    // species name counts as following it.
    d.Open(MonForm::Gen1, Record(MonForm::Gen1, {{"nickname", nullptr}}));
    SaveEditor::Impl::MonDialogState& s = d.S();
    ASSERT_EQ(s.nickname, SpeciesName(1, 5));
    const std::array<std::string, 4> moves = s.moves;
    d.state.PickSpecies(7);
    EXPECT_EQ(s.species, SpeciesName(1, 7));
    EXPECT_EQ(s.nickname, SpeciesName(1, 7));
    // Moves stay while a slot holds one.
    EXPECT_EQ(s.moves, moves);
    EXPECT_EQ(s.preview["species"], SpeciesName(1, 7));

    // Now it differs from the current species name, so the next pick has to leave it alone.
    s.nickname = "SPARKY";
    d.state.PickSpecies(8);
    EXPECT_EQ(s.nickname, "SPARKY");
    EXPECT_EQ(s.species, SpeciesName(1, 8));
}

TEST(MonDialog, MovePicksAndEmptySlotsBetweenMoves) {
    for (const int generation : {1, 2}) {
        Dialog d;
        const MonForm form = generation == 1 ? MonForm::Gen1 : MonForm::Gen2;
        d.Open(form, Record(form));
        SaveEditor::Impl::MonDialogState& s = d.S();
        const int m40 = MoveOfBasePp40(generation);
        s.moves = {MoveName(generation, 2), MoveName(generation, 3), MoveName(generation, 4), ""};
        s.ppUps = {2, 1, 3, 0};
        // The arguments are the slot and the move. Move 0 empties the slot and takes its PP Ups to
        // 0 as well, so that none are left for a move put there later.
        d.state.PickMove(0, 0);
        EXPECT_EQ(s.moves[0], "");
        EXPECT_EQ(s.ppUps[0], 0);
        // Replacing one move by another keeps the slot's PP Ups, here 3.
        d.state.PickMove(2, m40);
        EXPECT_EQ(s.moves[2], MoveName(generation, m40));
        EXPECT_EQ(s.ppUps[2], 3);
        // Empty slots are left out: the record lists its moves without gaps.
        EXPECT_EQ(d.state.BuildMonSpec()["moves"],
                  json::array({{{"move", MoveName(generation, 3)}, {"pp_up", 1}},
                               {{"move", MoveName(generation, m40)}, {"pp_up", 3}}}));
        // Copies: a missing member then reads as null instead of undefined.
        json moves = s.preview["moves"];
        EXPECT_EQ(moves[0]["move"], MoveName(generation, 3)) << generation;
        EXPECT_EQ(moves[1]["move"], MoveName(generation, m40)) << generation;
        // Each PP Up adds a fifth of the base, 40 / 5 = 8. Three would make 64, but the total is
        // held at 61; one and two give 48 and 56.
        EXPECT_EQ(moves[1]["pp"], 61) << generation;
        EXPECT_TRUE(moves[2].is_null()) << generation;

        // The PP Ups of a move of base PP 40, chosen on the Moves tab.
        s.tab = 1;
        s.moves = {MoveName(generation, m40), "", "", ""};
        s.ppUps = {0, 0, 0, 0};
        d.host.Watched = {"61 PP (+3)", "- no move -  v"};
        d.host.Frame();
        for (const char* label : {"[ 40 PP ]", "[ 48 PP (+1) ]", "[ 56 PP (+2) ]", "[ 61 PP (+3) ]"}) {
            EXPECT_TRUE(d.host.Shows(label)) << label << " " << generation;
        }
        d.host.Click("61 PP (+3)");
        EXPECT_EQ(s.ppUps[0], 3);
        EXPECT_EQ(s.preview["moves"][0]["pp"], 61);
        // Three empty slots offer the picker with no move current.
        EXPECT_EQ(d.host.Items["- no move -  v"].size(), 3u);
        // Slot 0 holds a move, so the second empty button, index 1, belongs to slot 2. The title
        // counts slots from one and reads Move 3.
        d.host.Click("- no move -  v", 1);
        ASSERT_TRUE(d.state.mPicker);
        EXPECT_EQ(d.state.mPicker->title, "Move 3");
        EXPECT_EQ(d.state.mPicker->current, 0);
        // Every move of the current generation plus the entry for no move.
        EXPECT_EQ(d.state.mPicker->choices.size(), static_cast<std::size_t>(Port::MoveCount() + 1));
        // The choice is made by calling the callback with move 1 instead of clicking, so the
        // picker has to be closed by hand afterwards.
        d.state.mPicker->onPick(1);
        d.state.mPicker.reset();
        EXPECT_EQ(s.moves[2], MoveName(generation, 1));
    }
}

TEST(MonDialog, StartingMovesFollowTheLevelOnlyInTheSecondGeneration) {
    Dialog d;
    d.Open(MonForm::Gen1, Record(MonForm::Gen1));
    SaveEditor::Impl::MonDialogState& s = d.S();
    // Set to 3 so that the check below shows starting moves taking the PP Ups back to 0.
    s.ppUps = {3, 3, 3, 3};
    s.level = 5;
    d.state.UseStartingMoves(5);
    const std::array<std::string, 4> low = s.moves;
    s.level = 90;
    d.state.UseStartingMoves(5);
    EXPECT_EQ(s.moves, low);
    EXPECT_EQ(s.ppUps, (std::array<std::int32_t, 4>{}));

    Dialog second;
    second.Open(MonForm::Gen2, Record(MonForm::Gen2));
    SaveEditor::Impl::MonDialogState& t = second.S();
    t.level = 100;
    t.tab = 1;
    // The level was written straight into the state; the button must read it from there and not
    // from the last preview.
    second.host.Click("Use starting moves");
    const std::array<int, 4> learned = zantrel::Gen2LevelUpMoves(5, 100);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(t.moves[k], learned[k] == 0 ? "" : MoveName(2, learned[k])) << k;
    }
    // Shows that this species learns different moves at the two levels, without which the
    // comparison above could not tell whether the level was used.
    EXPECT_NE(zantrel::Gen2LevelUpMoves(5, 100), zantrel::Gen2LevelUpMoves(5, 2));
    EXPECT_EQ(t.preview["moves"][0]["move"], MoveName(2, learned[0]));
}

TEST(MonDialog, StatsTabButtonsAndStepsKeepTheirRanges) {
    Dialog d;
    d.Open(MonForm::Gen1, Record(MonForm::Gen1));
    SaveEditor::Impl::MonDialogState& s = d.S();
    s.tab = 2;
    // Close enough to the top that one step overshoots: 65500 + 256 = 65756 is held at 65535,
    // while Attack goes from 0 to a full 256.
    s.statExp = {65500, 0, 0, 0, 0};
    d.host.Frame();
    // The rows in order: HP, Attack, ...; the HP row has no DV field.
    d.host.Click("se::+", 0);
    EXPECT_EQ(s.statExp[0], 65535);
    d.host.Click("se::+", 1);
    EXPECT_EQ(s.statExp[1], 256);
    // Index 0 is Attack here, because the HP DV is derived and has no buttons. The first click
    // takes 14 to 15 and the second has to stay there.
    d.host.Click("dv::+", 0);
    EXPECT_EQ(s.dvs[0], 15);
    d.host.Click("dv::+", 0);
    EXPECT_EQ(s.dvs[0], 15);
    EXPECT_EQ(s.preview["stat_exp"]["atk"], 256);

    d.host.Click("No training");
    EXPECT_EQ(s.statExp, (std::array<std::int32_t, 5>{}));
    // No training clears the stat experience only; the DVs keep the 15 that Attack was just raised
    // to.
    EXPECT_EQ(s.dvs, (std::array<std::int32_t, 4>{15, 15, 15, 15}));
    // Lowered first so that the button has something to raise in every DV.
    s.dvs = {1, 2, 3, 4};
    d.host.Click("Perfect stats");
    EXPECT_EQ(s.dvs, (std::array<std::int32_t, 4>{15, 15, 15, 15}));
    EXPECT_EQ(s.statExp, (std::array<std::int32_t, 5>{65535, 65535, 65535, 65535, 65535}));
    EXPECT_EQ(s.preview["stat_exp"]["spc"], 65535);
}

TEST(MonDialog, ASecondGenerationTrainerNameOfEightCharactersDoesNotBuild) {
    Dialog d;
    d.Open(MonForm::Gen2, Record(MonForm::Gen2));
    d.Enter("##ot", "ABCDEFGH");
    SaveEditor::Impl::MonDialogState& s = d.S();
    // The name field takes it; the second generation's record does not.
    EXPECT_EQ(s.otName, "ABCDEFGH");
    EXPECT_EQ(d.state.mError, "");
    // Eight characters and the terminator make nine bytes, one more than the field has. Seven
    // characters need exactly eight, which is why the shorter name below builds.
    EXPECT_EQ(s.error, "text 'ABCDEFGH' needs 9 bytes, field has 8");
    EXPECT_TRUE(d.host.Shows("text 'ABCDEFGH' needs 9 bytes, field has 8"));
    EXPECT_TRUE(d.host.Disabled("Done"));
    d.host.Click("Done");
    EXPECT_TRUE(d.saved.empty());
    ASSERT_TRUE(d.state.mMonDialog);

    d.Enter("##ot", "ABCDEFG");
    EXPECT_EQ(d.S().error, "");
    d.host.Click("Done");
    ASSERT_EQ(d.saved.size(), 1u);
    EXPECT_EQ(d.saved[0]["ot_name"], "ABCDEFG");
    EXPECT_EQ(d.saved[0]["item"], 3);
}

TEST(MonDialog, WithoutMovesItWarnsButStillSaves) {
    const struct {
        MonForm form;
        const char* warning;
    } cases[] = {{MonForm::Gen1, "! no moves"},
                 {MonForm::Gen2, "! a Zantrel without moves cannot battle"},
                 {MonForm::Flash, "! a Zantrel without moves cannot battle"}};
    for (const auto& c : cases) {
        Dialog d;
        d.Open(c.form, Record(c.form));
        for (int k = 0; k < 4; ++k) {
            // Emptying a slot rebuilds each time, so the warning is ready once the last move is
            // gone.
            d.state.PickMove(k, 0);
        }
        d.host.Frame();
        EXPECT_TRUE(d.host.Shows(c.warning)) << c.warning;
        // A warning is kept apart from the error: only the error disables Done.
        EXPECT_EQ(d.S().error, "");
        EXPECT_FALSE(d.host.Disabled("Done"));
        d.host.Click("Done");
        EXPECT_EQ(d.saved.size(), 1u) << c.warning;
    }
}

TEST(MonDialog, RemoveCancelAndBackLeaveTheListToThePage) {
    Dialog d;
    d.Open(MonForm::Gen1, Record(MonForm::Gen1));
    EXPECT_FALSE(d.host.Shows("[ Remove ]"));
    // Changed before cancelling, so that an edit which reached the page would show up in saved.
    d.state.PickSpecies(9);
    d.S().level = 3;
    d.host.Click("Cancel");
    EXPECT_FALSE(d.state.mMonDialog);
    EXPECT_TRUE(d.saved.empty());

    d.Open(MonForm::Gen1, Record(MonForm::Gen1), true);
    EXPECT_TRUE(d.host.Shows("[ Remove ]"));
    d.state.PickSpecies(9);
    d.state.mOpen = true;
    // Back closes the dialog and reports that it did something. Like Cancel it drops the changes,
    // and it must not count as a removal.
    EXPECT_TRUE(d.state.Back());
    EXPECT_FALSE(d.state.mMonDialog);
    EXPECT_EQ(d.deleted, 0);

    d.Open(MonForm::Gen1, Record(MonForm::Gen1), true);
    // Counted beforehand because the focused Remove button disappears with the dialog, and the
    // controller then needs its focus set anew.
    const int resets = d.host.FocusResets;
    d.host.PadConfirm("Remove");
    EXPECT_FALSE(d.state.mMonDialog);
    EXPECT_EQ(d.deleted, 1);
    EXPECT_TRUE(d.saved.empty());
    EXPECT_GE(d.host.FocusResets, resets + 1);
}

TEST(MonDialog, TheBuilderRunsOnlyAfterAChange) {
    Dialog d;
    d.Open(MonForm::Gen1, Record(MonForm::Gen1));
    // A value no builder would return. It survives drawing and a change of tab, and the first real
    // change overwrites it.
    const json sentinel = {{"drawn", "only"}};
    d.S().preview = sentinel;
    d.host.Frames(3);
    d.host.Click("Stats");
    EXPECT_EQ(d.S().preview, sentinel);
    d.host.Click("No training");
    EXPECT_NE(d.S().preview, sentinel);

    // A Done whose build fails stores nothing and says why.
    d.S().level = 0;
    // The level was set behind the dialog's back, so the button is still enabled from the last
    // good build. Done therefore has to build again itself instead of storing the preview.
    d.host.Click("Done");
    EXPECT_TRUE(d.saved.empty());
    ASSERT_TRUE(d.state.mMonDialog);
    EXPECT_EQ(d.S().error, "level must be 1..100");
}

TEST(MonDialog, AFlashEntryKeepsWhatTheDialogDoesNotShow) {
    Dialog d;
    json entry =
        Record(MonForm::Flash, {{"egg", true}, {"caught", 0x1234}, {"zantrus", 3}, {"own_trainer", true}});
    // Bits of the flags byte besides the egg and own-trainer marks.
    entry["_flag_bits"] = 0x80;
    ASSERT_EQ(entry["egg"], true);
    d.Open(MonForm::Flash, entry);
    // For an egg the happiness value is labelled as the cycles left, so the Friendship label must
    // be absent.
    EXPECT_TRUE(d.host.Shows("Egg cycles left"));
    EXPECT_FALSE(d.host.Shows("Friendship"));
    EXPECT_TRUE(d.host.Shows("Level (2-100)"));
    EXPECT_TRUE(d.S().egg);
    EXPECT_TRUE(d.S().ownTrainer);

    // Level 1 is below what the game keeps.
    d.Enter("level::##n", "1");
    // The flash form starts at 2, so the field raises the typed 1 to 2 instead of reporting an
    // error.
    EXPECT_EQ(d.S().level, 2);
    d.Enter("level::##n", "64");
    EXPECT_EQ(d.S().level, 64);
    d.host.Click("Done");
    ASSERT_EQ(d.saved.size(), 1u);
    json mon = d.saved[0];
    EXPECT_EQ(mon["level"], 64);
    // The experience has to follow the new level, since the level read back from it is checked at
    // the end.
    EXPECT_EQ(mon["exp"], zantrel::Gen2ExpForLevel(5, 64));
    for (const char* key : {"egg", "caught", "zantrus", "own_trainer", "_flag_bits", "nickname", "ot_name",
                            "ot_id", "item", "happiness", "dvs", "stat_exp", "species"}) {
        // Some of these, such as the flag bits, have no field in the dialog and must come through
        // from the opened record.
        EXPECT_EQ(mon[key], entry[key]) << key;
    }
    // What the flash list's encoder stores.
    EXPECT_EQ(mon["_info"]["level_from_exp"], 64);
}

} // namespace
