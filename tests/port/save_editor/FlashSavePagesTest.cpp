// The flash save's overview, progress, options, teams and saved-run pages without a window, on
// documents decoded from codec-made images, driven through the host's focus hook.

#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/ProgressPatcher.h"
#include "port/save_editor/FlashPages.h"

#include "FlashPageFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::FlashMon;
using KorvaneTest::FlashPage;
using json = velodra_save::Document;

constexpr const char* kHealthy = "This save is healthy: every part of it is readable and both copies agree.";

// ---- overview ----

TEST(OverviewPage, RepairMakesEveryRecordSoundTheWayTheGameWould) {
    const struct {
        const char* what;
        velodra_save::Bytes image;
    } cases[] = {
        {"broken footer", KorvaneTest::BrokenFooterImage()},
        {"diverged mirror", KorvaneTest::DivergedMirrorImage()},
    };
    for (const auto& c : cases) {
        FlashPage page(c.image);
        page.host.Watched = {"Repair"};
        page.host.Frame();
        EXPECT_TRUE(page.host.Shows("1 of 88 parts of this save are unreadable or out of sync")) << c.what;
        EXPECT_FALSE(page.host.Shows(kHealthy)) << c.what;
        ASSERT_TRUE(page.host.Has("Repair")) << c.what;

        page.host.PadConfirm("Repair");
        page.host.Frame();
        EXPECT_TRUE(page.host.Shows(kHealthy)) << c.what;
        EXPECT_FALSE(page.host.Has("Repair")) << c.what;
        EXPECT_EQ(page.state.mToast, "Repaired. Save to keep it.") << c.what;
        EXPECT_TRUE(page.state.mDirty) << c.what;
        EXPECT_TRUE(page.state.mError.empty()) << c.what;
    }

    // The broken primary copy comes back from the mirror; a sound primary copy wins over the mirror.
    FlashPage broken(KorvaneTest::BrokenFooterImage());
    broken.state.Repair();
    const json& slot = broken.Doc()["teams"][2][3];
    EXPECT_EQ(slot["_footer"], "valid");
    EXPECT_EQ(slot["name"], "ROWAN");
    EXPECT_EQ(slot["entries"].size(), 1u);
    FlashPage diverged(KorvaneTest::DivergedMirrorImage());
    diverged.state.Repair();
    EXPECT_FALSE(diverged.Doc()["progress"].contains("_backup"));
    EXPECT_EQ(diverged.Doc()["progress"]["round_entries"][0]["rival_defeated"], 0);
}

TEST(OverviewPage, ABlankSaveIsHealthyAndAForeignImageIsNotRepaired) {
    FlashPage blank(velodra_save::NewFlashImage());
    blank.host.Watched = {"Repair"};
    blank.host.Frame();
    EXPECT_TRUE(blank.host.Shows(kHealthy));
    EXPECT_FALSE(blank.host.Has("Repair"));

    // Bytes that are not the game's save: the repair refuses and the document stays.
    FlashPage foreign(velodra_save::NewFlashImage());
    foreign.state.mLoaded = velodra_save::DecodeFlash(velodra_save::Bytes(velodra_save::kFlashImageSize, 0x00));
    foreign.state.mDoc = foreign.state.mLoaded;
    foreign.state.UpdateDirty();
    foreign.state.Repair();
    EXPECT_NE(foreign.state.mError.find("not a flash save of the game"), std::string::npos) << foreign.state.mError;
    EXPECT_EQ(foreign.state.mDoc, foreign.state.mLoaded);
    EXPECT_TRUE(foreign.state.mToast.empty());
}

TEST(OverviewPage, CardsSummariseTheSaveAndOpenTheirPages) {
    FlashPage page(KorvaneTest::RunImage());
    EXPECT_EQ(page.state.mPage, "overview");
    page.host.Watched = {"r1::c", "r2::c", "teams::c", "lab::c", "run::c"};
    page.host.Frame();
    for (const char* text : {"Not started", "nothing cleared yet", "in 14 boxes of 20", "across all cups and modes",
                             "Yes", "Zant Cup \xC2\xB7 room 5 \xC2\xB7 row 2"}) {
        EXPECT_TRUE(page.host.Shows(text)) << text;
    }
    const struct {
        const char* card;
        const char* opens;
    } cases[] = {{"r2::c", "progress"}, {"teams::c", "teams"}, {"lab::c", "boxes"}, {"run::c", "run"}};
    for (const auto& c : cases) {
        page.state.mPage = "overview";
        const int resets = page.host.FocusResets;
        page.host.PadConfirm(c.card);
        EXPECT_EQ(page.state.mPage, c.opens) << c.card;
        EXPECT_GT(page.host.FocusResets, resets) << c.card;
    }

    FlashPage none(velodra_save::NewFlashImage());
    EXPECT_TRUE(none.host.Shows("None"));
    EXPECT_TRUE(none.host.Shows("nothing to continue"));
}

TEST(OverviewPage, EachLumettaSaveHasACardThatOpensItsPage) {
    KorvaneTest::EditorFiles files;
    Port::SaveEditor editor;
    Port::SaveEditor::Impl& state = editor.State();
    KorvaneTest::EditorHeadlessHost host(editor);
    ASSERT_TRUE(editor.Open(
        files.flash,
        {{"Player 1", files.morvicSave, files.morvicRom}, {"Player 2", files.argolinSave, files.argolinRom}},
        -1));
    host.CaptureText = true;
    host.Watched = {"lumo::c"};
    host.Frame();
    ASSERT_EQ(host.Items["lumo::c"].size(), 2u);
    EXPECT_TRUE(host.Shows("Player 2 \xC2\xB7 Zantrel Argolin"));
    EXPECT_TRUE(host.Shows(" in the party \xC2\xB7 "));
    host.Click("lumo::c", 1);
    EXPECT_EQ(state.mPage, "lumo1");
    state.mPage = "overview";
    host.Click("lumo::c", 0);
    EXPECT_EQ(state.mPage, "lumo0");
}

TEST(OverviewPage, QuickActionsClearTheRounds) {
    FlashPage page(velodra_save::NewFlashImage());
    page.host.Watched = {"Clear Round 1 & unlock Psyvane", "Clear both rounds"};
    page.host.PadConfirm("Clear Round 1 & unlock Psyvane");
    const json& rounds = page.Doc()["progress"]["round_entries"];
    EXPECT_EQ(Port::ProgressStatus(rounds[0]), "Complete");
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Not started");
    EXPECT_EQ(page.state.mToast, "Round 1 fully cleared, Psyvane unlocked.");
    EXPECT_TRUE(page.state.mDirty);
    page.host.PadConfirm("Clear both rounds");
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Complete");
    EXPECT_EQ(page.state.mToast, "Both rounds fully cleared.");
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("Petit Cup, Zant Cup, Trial Cup, Apex Cup"));
}

// ---- progress and options ----

TEST(ProgressPage, BoxesAndButtonsWriteOneRoundsGroup) {
    FlashPage page(velodra_save::NewFlashImage(), "progress");
    const json before = page.Doc();
    page.host.Watched = {"round2::Zant Cup::3",
                         "round2::castle_rooms_first::9",
                         "round1::Rival waiting",
                         "round2::Clear everything",
                         "round2::Reset",
                         "Round 2",
                         "stages::30"};
    // Drawing never adds a member.
    page.host.Frames(2);
    EXPECT_EQ(page.Doc(), before);

    page.host.PadConfirm("round2::Zant Cup::3");
    const json& rounds = page.Doc()["progress"]["round_entries"];
    EXPECT_EQ(rounds[1]["cup_cleared"], json::array({0, 4, 0, 0}));
    EXPECT_EQ(rounds[0], before["progress"]["round_entries"][0]);
    page.host.PadConfirm("round2::castle_rooms_first::9");
    EXPECT_EQ(rounds[1]["castle_rooms_first"], 0x100);
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Psyvane unlocked");
    page.host.PadConfirm("round1::Rival waiting");
    EXPECT_EQ(rounds[0]["rival_waiting"], 1);

    // The entry's bytes behind the group stay through both buttons.
    page.Doc()["progress"]["round_entries"][1]["_raw_000D"] = "fill:07*11";
    page.host.PadConfirm("round2::Clear everything");
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Complete");
    page.host.PadConfirm("round2::Reset");
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Not started");
    EXPECT_EQ(rounds[1]["_raw_000D"], "fill:07*11");

    // The round played is bit 0 of its byte; the other bits stay.
    page.Doc()["progress"]["round_flag"] = 0x80;
    page.host.PadConfirm("Round 2");
    EXPECT_EQ(page.Doc()["progress"]["round_flag"], 0x81);
    const std::int64_t stages = page.Doc()["progress"]["free_battle_stages"].get<std::int64_t>();
    page.host.PadConfirm("stages::30");
    EXPECT_EQ(page.Doc()["progress"]["free_battle_stages"], stages | (1 << 29));
    EXPECT_EQ(page.Doc()["progress"]["counters"], before["progress"]["counters"]);
    EXPECT_TRUE(page.state.mDirty);
}

TEST(OptionsPage, SoundVoiceAndGiftsWriteTheirBytes) {
    FlashPage page(velodra_save::NewFlashImage(), "options");
    page.host.Watched = {"Choice 3", "On", "Off", "gift1::Gift Zantrel waiting", "gift2::Gift Zantrel waiting"};
    const json before = page.Doc();
    page.host.Frames(2);
    EXPECT_EQ(page.Doc(), before);
    json& record = page.Doc()["progress"];
    // A blank save has the commentator on.
    EXPECT_EQ(record["announcer"], 1);
    record["announcer"] = 0x41;
    page.host.PadConfirm("Off");
    EXPECT_EQ(record["announcer"], 0x40);
    page.host.PadConfirm("On");
    EXPECT_EQ(record["announcer"], 0x41);
    page.host.PadConfirm("Choice 3");
    EXPECT_EQ(record["sound_output"], 2);
    page.host.PadConfirm("gift2::Gift Zantrel waiting");
    EXPECT_EQ(record["progress_pair"], json::array({0, 1}));
    page.host.PadConfirm("gift1::Gift Zantrel waiting");
    page.host.PadConfirm("gift2::Gift Zantrel waiting");
    EXPECT_EQ(record["progress_pair"], json::array({1, 0}));
    EXPECT_TRUE(page.state.mDirty);
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("#083 "));
    EXPECT_TRUE(page.host.Shows("#207 "));
}

// ---- teams ----

TEST(TeamsPage, ModesAndSlotsShowWhatIsRegistered) {
    FlashPage page(KorvaneTest::TeamImage(), "teams");
    page.host.Watched = {"Zant Cup  1", "Apex Cup", "4  ROWAN \xC2\xB7 1", "2  empty", "Delete team"};
    page.host.Frame();
    EXPECT_TRUE(page.host.Has("Zant Cup  1"));
    EXPECT_TRUE(page.host.Has("Apex Cup"));
    EXPECT_FALSE(page.host.Has("Delete team")); // slot 1 is empty
    page.host.PadConfirm("4  ROWAN \xC2\xB7 1");
    EXPECT_EQ(page.state.mTeamSlot, 3);
    page.host.Frame();
    EXPECT_TRUE(page.host.Has("Delete team"));
    EXPECT_TRUE(page.host.Shows("Levels 50-55"));
    // Another mode starts at its first slot.
    page.host.PadConfirm("Apex Cup");
    EXPECT_EQ(page.state.mTeamMode, 3);
    EXPECT_EQ(page.state.mTeamSlot, 0);

    // A registered slot without a name.
    page.Doc()["teams"][2][3]["name"] = "";
    page.state.mTeamMode = 2;
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("4  (no name) \xC2\xB7 1"));
}

TEST(TeamsPage, MembersAddAndGoThroughTheFlagRuleOfTheSlotClicked) {
    FlashPage page(velodra_save::NewFlashImage(), "teams");
    page.host.Watched = {"+ Add Zantrel", "0::card", "Delete team", "Delete"};
    page.host.PadConfirm("+ Add Zantrel");
    ASSERT_TRUE(page.state.mMonDialog);
    const Port::SaveEditor::Impl::MonCtx ctx = page.state.mMonDialog->ctx;
    EXPECT_EQ(ctx.caption, "Zant Cup team");
    EXPECT_EQ(ctx.level, 50);
    EXPECT_EQ(ctx.form, Port::SaveEditor::Impl::MonForm::Flash);
    EXPECT_FALSE(ctx.onDelete);
    page.state.mMonDialog.reset();
    // The result lands in the slot of the click, whatever is selected by then.
    page.state.mTeamMode = 0;
    page.state.mTeamSlot = 5;
    ctx.onSave(FlashMon(25, 50, "SPARK"));
    json& slot = page.Doc()["teams"][2][0];
    EXPECT_EQ(slot["name"], "MORVIC");
    EXPECT_EQ(slot["flags"], 1);
    EXPECT_EQ(slot["entries"].size(), 1u);
    EXPECT_EQ(page.Doc()["teams"][0][5], page.state.mLoaded["teams"][0][5]);

    page.state.mTeamMode = 2;
    page.state.mTeamSlot = 0;
    page.host.PadConfirm("0::card");
    ASSERT_TRUE(page.state.mMonDialog && page.state.mMonDialog->ctx.onDelete);
    page.state.mMonDialog->ctx.onDelete();
    page.state.mMonDialog.reset();
    // Without members the slot is not registered; its name stays.
    EXPECT_EQ(slot["flags"], 0);
    EXPECT_EQ(slot["name"], "MORVIC");
    EXPECT_TRUE(slot["entries"].empty());
}

TEST(TeamsPage, DeleteTeamAsksThenLeavesASoundEmptySlot) {
    velodra_save::Bytes image = KorvaneTest::TeamImage();
    // The mirror copy differs, so the slot carries "_backup".
    image[KorvaneTest::RecordOf({"teams", 2, 3}).BackupAt() + 4] = 0x50;
    velodra_save::WriteFlashFooter(image.data() + KorvaneTest::RecordOf({"teams", 2, 3}).BackupAt(), 384, true);
    FlashPage page(image, "teams");
    page.state.mTeamSlot = 3;
    ASSERT_TRUE(page.Doc()["teams"][2][3].contains("_backup"));
    page.host.Watched = {"Delete team", "Delete"};
    page.host.PadConfirm("Delete team");
    ASSERT_TRUE(page.state.mPrompt);
    EXPECT_EQ(page.state.mPrompt->message, "Delete this team?");
    page.state.mTeamSlot = 0; // the prompt keeps the slot it was opened for
    page.host.PadConfirm("Delete");
    const json& slot = page.Doc()["teams"][2][3];
    EXPECT_EQ(slot["flags"], 0);
    EXPECT_EQ(slot["entries"], json::array());
    EXPECT_EQ(slot["_footer"], "valid");
    EXPECT_FALSE(slot.contains("_backup"));
    EXPECT_FALSE(Port::SaveEditor::Impl::TeamSlotRegistered(slot));
}

// ---- saved run ----

TEST(RunPage, ShowsTheRunItsTeamAndDeletesIt) {
    FlashPage none(velodra_save::NewFlashImage(), "run");
    EXPECT_TRUE(none.host.Shows("There is no saved run in this save."));

    FlashPage page(KorvaneTest::RunImage(2), "run");
    page.host.Watched = {"card", "+ Add", "Delete saved run", "Delete"};
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("Zant Cup \xC2\xB7 room 5 \xC2\xB7 row 2"));
    EXPECT_EQ(page.host.Items["card"].size(), 2u);
    EXPECT_TRUE(page.host.Has("+ Add"));

    // A member's removal rewrites the entries from the team shown.
    page.host.Click("card", 0);
    ASSERT_TRUE(page.state.mMonDialog && page.state.mMonDialog->ctx.onDelete);
    EXPECT_EQ(page.state.mMonDialog->ctx.form, Port::SaveEditor::Impl::MonForm::Flash);
    page.state.mMonDialog->ctx.onDelete();
    page.state.mMonDialog.reset();
    const json& run = page.Doc()["continue"];
    EXPECT_EQ(run["count"], 1);
    EXPECT_EQ(run["zantrel"][0]["species"], page.state.mLoaded["continue"]["zantrel"][1]["species"]);
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(run["zantrel"][i], "fill:00*60") << i;
    }

    page.host.PadConfirm("Delete saved run");
    ASSERT_TRUE(page.state.mPrompt);
    page.host.PadConfirm("Delete");
    EXPECT_FALSE(page.state.RunSaved());
    EXPECT_EQ(run["session"]["mode_code"], 0xFFFF);
    EXPECT_EQ(run["count"], 0);
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("There is no saved run in this save."));
}

TEST(RunPage, SaveRefusesARunLeftWithoutMembers) {
    FlashPage page(KorvaneTest::RunImage(1), "run");
    const velodra_save::Bytes before = KorvaneTest::ReadFileBytesOf(page.path);
    page.state.SetRunTeam(json::array());
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("A saved run needs at least one Zantrel"));
    page.state.Save();
    EXPECT_EQ(page.state.mError, "The save could not be written: a saved run needs at least one Zantrel");
    EXPECT_EQ(KorvaneTest::ReadFileBytesOf(page.path), before);

    // With a member again, or without the run, it saves.
    page.state.SetRunTeam(json::array({FlashMon(7, 20, "AGAIN")}));
    page.state.Save();
    EXPECT_TRUE(page.state.mError.empty()) << page.state.mError;
    page.state.SetRunTeam(json::array());
    page.state.DeleteRun();
    page.state.Save();
    EXPECT_TRUE(page.state.mError.empty()) << page.state.mError;
    EXPECT_EQ(velodra_save::DecodeFlash(KorvaneTest::ReadFileBytesOf(page.path))["continue"]["session"]["mode_code"],
              0xFFFF);
}

} // namespace
