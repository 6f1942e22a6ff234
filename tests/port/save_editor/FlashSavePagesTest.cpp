// The flash save's overview, progress, options, teams and saved-run pages without a window, on
// documents decoded from codec-made images, driven through the host's focus hook.

#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_editor/FlashPages.h"

#include "FlashPageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FlashMon;
using KorvaneTest::FlashPage;
using json = velodra_save::Document;

// The tests check both that this text is shown and that it is absent. It has to match the page's
// wording exactly, or the checks for its absence would pass without proving anything.
constexpr const char* kHealthy = "This save is healthy: every part of it is readable and both copies agree.";

// ---- overview ----

TEST(OverviewPage, RepairMakesEveryRecordSoundTheWayTheGameWould) {
    // The two images fail in different ways: one has a copy whose checksum does not match, the
    // other has two valid copies with different contents. Both must be counted as a damaged part
    // and offered for repair.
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
        // The fixture drew its first frame before "Repair" was put on the watch list, so another
        // frame is drawn before the host is asked about the button.
        page.host.Frame();
        EXPECT_TRUE(page.host.Shows("1 of 88 parts of this save are unreadable or out of sync")) << c.what;
        EXPECT_FALSE(page.host.Shows(kHealthy)) << c.what;
        ASSERT_TRUE(page.host.Has("Repair")) << c.what;

        page.host.PadConfirm("Repair");
        // The press changes the document; the text and the missing button are then checked on a
        // newly drawn frame.
        page.host.Frame();
        EXPECT_TRUE(page.host.Shows(kHealthy)) << c.what;
        EXPECT_FALSE(page.host.Has("Repair")) << c.what;
        EXPECT_EQ(page.state.mToast, "Repaired. Save to keep it.") << c.what;
        // Repair works on the document in memory, not on the file, so the editor has to report
        // unsaved changes afterwards.
        EXPECT_TRUE(page.state.mDirty) << c.what;
        EXPECT_TRUE(page.state.mError.empty()) << c.what;
    }

    // The broken primary copy comes back from the mirror; a sound primary copy wins over the mirror.
    FlashPage broken(KorvaneTest::BrokenFooterImage());
    // Calling the method directly leaves the page out of it and lets the checks look at which copy
    // won. The team's name and member can only come from the mirror here, because the primary copy
    // is the broken one.
    broken.state.Repair();
    const json& slot = broken.Doc()["teams"][2][3];
    EXPECT_EQ(slot["_footer"], "valid");
    EXPECT_EQ(slot["name"], "ROWAN");
    EXPECT_EQ(slot["entries"].size(), 1u);
    FlashPage diverged(KorvaneTest::DivergedMirrorImage());
    diverged.state.Repair();
    EXPECT_FALSE(diverged.Doc()["progress"].contains("_backup"));
    // The mirror held 1 and the primary copy 0, so the 0 shows which one was kept. The "_backup"
    // member marks a differing mirror and must be gone once the copies agree.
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
    // The decoded image is put straight into the editor's state instead of being opened from a
    // file. It has the right size but not the game's contents, so the refusal cannot come from a
    // length check.
    foreign.state.mLoaded = velodra_save::DecodeFlash(velodra_save::Bytes(velodra_save::kFlashImageSize, 0x00));
    // Both documents start out equal, which is what lets the comparison after the refused repair
    // show that nothing was changed.
    foreign.state.mDoc = foreign.state.mLoaded;
    foreign.state.UpdateDirty();
    foreign.state.Repair();
    EXPECT_NE(foreign.state.mError.find("not a flash save of the game"), std::string::npos) << foreign.state.mError;
    EXPECT_EQ(foreign.state.mDoc, foreign.state.mLoaded);
    EXPECT_TRUE(foreign.state.mToast.empty());
}

TEST(OverviewPage, CardsSummariseTheSaveAndOpenTheirPages) {
    // The run is the only thing added to a blank save, so the round texts show the "nothing done"
    // state while the run card has a place to name.
    FlashPage page(KorvaneTest::RunImage());
    EXPECT_EQ(page.state.mPage, "overview");
    page.host.Watched = {"r1::c", "r2::c", "teams::c", "lab::c", "run::c"};
    page.host.Frame();
    for (const char* text : {"Not started", "nothing cleared yet", "in 14 boxes of 20", "across all cups and modes",
                             "Yes", "Zant Cup \xC2\xB7 Division 2 \xC2\xB7 battle 3"}) {
        EXPECT_TRUE(page.host.Shows(text)) << text;
    }
    const struct {
        const char* card;
        const char* opens;
    } cases[] = {{"r2::c", "progress"}, {"teams::c", "teams"}, {"lab::c", "boxes"}, {"run::c", "run"}};
    for (const auto& c : cases) {
        // Opening a card leaves the overview, so the page is set back before the next press;
        // otherwise the next card would not be drawn.
        page.state.mPage = "overview";
        // The counter is read before the press and must have grown after it. A page opened without
        // a focus reset would leave the pad on a control of the page before.
        const int resets = page.host.FocusResets;
        page.host.PadConfirm(c.card);
        EXPECT_EQ(page.state.mPage, c.opens) << c.card;
        EXPECT_GT(page.host.FocusResets, resets) << c.card;
    }

    // No further frame is needed here: the fixture turns text capture on before it draws its first
    // frame.
    FlashPage none(velodra_save::NewFlashImage());
    EXPECT_TRUE(none.host.Shows("None"));
    EXPECT_TRUE(none.host.Shows("nothing to continue"));
}

TEST(OverviewPage, EachLumettaSaveHasACardThatOpensItsPage) {
    // This test opens the editor itself because FlashPage passes an empty list of other saves, and
    // the cards under test come from that list.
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
    // Both cards carry the same label, so the host records two items under it and a click has to
    // say which one by index.
    ASSERT_EQ(host.Items["lumo::c"].size(), 2u);
    EXPECT_TRUE(host.Shows("Player 2 \xC2\xB7 Zantrel Argolin"));
    EXPECT_TRUE(host.Shows(" in the party \xC2\xB7 "));
    // The index follows the order of the list given to Open: the second pair, Player 2, opens
    // "lumo1" and the first opens "lumo0". Going to the last card first shows that the page is not
    // simply the first one by default.
    host.Click("lumo::c", 1);
    EXPECT_EQ(state.mPage, "lumo1");
    state.mPage = "overview";
    host.Click("lumo::c", 0);
    EXPECT_EQ(state.mPage, "lumo0");
}

TEST(OverviewPage, QuickActionsClearTheRoundsAndSpeedUpTheTower) {
    FlashPage page(velodra_save::NewFlashImage());
    page.host.Watched = {"Clear Round 1 & unlock Psyvane", "Clear both rounds", "LUMO Tower: fastest speed"};
    page.host.PadConfirm("Clear Round 1 & unlock Psyvane");
    // This refers into the live document, so the checks after the second button see its result
    // without looking the rounds up again.
    const json& rounds = page.Doc()["progress"]["round_entries"];
    // Everything but the Psyvane battle itself, which is unlocked now.
    EXPECT_EQ(Port::ProgressStatus(rounds[0]), "Psyvane unlocked");
    // The first button must leave Round 2 alone; the second then brings Round 2 to the same state.
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Not started");
    EXPECT_EQ(page.state.mToast, "Round 1 fully cleared, Psyvane unlocked.");
    EXPECT_TRUE(page.state.mDirty);
    page.host.PadConfirm("Clear both rounds");
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Psyvane unlocked");
    EXPECT_EQ(page.state.mToast, "Both rounds fully cleared.");
    // The cleared modes are text on a card, so a frame is drawn after the edits before looking for
    // them.
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("Zant Cup, Petit Cup, Trial Cup, Apex Cup, Warden Castle"));

    json& counters = page.Doc()["progress"]["counters"];
    // A value is put into a counter behind the two speeds, because on zeros alone an action that
    // rewrote the whole list would go unnoticed.
    counters[4] = 0x12;
    page.host.PadConfirm("LUMO Tower: fastest speed");
    // Both towers get the value 2, the last of their three choices. It means x4 for the first and
    // x3 for the second, which is why the message names two speeds.
    EXPECT_EQ(counters, json::array({2, 2, 0, 0, 0x12, 0, 0, 0}));
    EXPECT_EQ(page.state.mToast,
              "The LUMO Tower now runs at its fastest speed: x4 (x3 for the second-generation games).");
}

// ---- progress and options ----

TEST(ProgressPage, MarksDivisionsAndRoomsWriteOneRoundsEntry) {
    FlashPage page(velodra_save::NewFlashImage(), "progress");
    const json before = page.Doc();
    // The rows depend on their order, since each value includes what the presses above it left
    // behind. The Trial Cup goes from 0x07 to 0x0F on its first press and to 0x00 on its second,
    // because a mark that is already full is cleared. Choosing Division 1 of the Zant Cup lowers
    // 0x0F to 0x01.
    const struct {
        const char* control;
        const char* key;
        json value; // of the member in Round 2's entry afterwards
    } cases[] = {
        {"round2::Zant Cup", "cup_cleared", json::array({0, 0x0F, 0, 0})},
        {"round2::trial::#3::Division 3", "cup_cleared", json::array({0, 0x0F, 0x07, 0})},
        {"round2::Apex Cup", "cup_cleared", json::array({0, 0x0F, 0x07, 1})},
        {"round2::zant::#1::Division 1", "cup_cleared", json::array({0, 0x01, 0x07, 1})},
        {"round2::Petit Cup", "cup_cleared", json::array({1, 0x01, 0x07, 1})},
        {"round2::Trial Cup", "cup_cleared", json::array({1, 0x01, 0x0F, 1})},
        {"round2::Trial Cup", "cup_cleared", json::array({1, 0x01, 0x00, 1})},
        {"round2::Warden Castle", "castle_rooms_second", 0x100},
        {"round2::castle_rooms_second::1", "castle_rooms_second", 0x101},
        {"round2::castle_rooms_first::9", "castle_rooms_first", 0x100},
        {"round2::zizar_evor::2", "zizar_evor", 2},
        {"round2::Beat Psyvane", "rival_defeated", 1},
        {"round2::Psyvane unlocked (night sky over the Castle)", "rival_waiting", 1},
        {"round2::Castle intros seen", "castle_intros_seen", 0xFF},
    };
    // The controls are taken from the table, so a new row is watched without a second list to keep
    // in step. The Trial Cup appears twice because it is pressed twice.
    for (const auto& c : cases) {
        page.host.Watched.push_back(c.control);
    }
    // Drawing never adds a member.
    page.host.Frames(2);
    // The pages read members that may be missing. If reading them created defaults, just looking
    // at a page would make the save count as changed.
    EXPECT_EQ(page.Doc(), before);
    const json& rounds = page.Doc()["progress"]["round_entries"];
    // Room buttons are numbered from 1 and write bit n - 1: room 1 adds 0x001 to 0x100 and gives
    // 0x101, room 9 of the first castle gives 0x100, and button 2 of "zizar_evor" gives 2.
    for (const auto& c : cases) {
        page.host.PadConfirm(c.control);
        EXPECT_EQ(rounds[1][c.key], c.value) << c.control;
    }
    EXPECT_EQ(rounds[0], before["progress"]["round_entries"][0]);
    // The battle is won, but the Zant Cup is back at one division and the Trial Cup at none. Two
    // marks are therefore missing, and the unlock byte decides the status instead of "Complete".
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Psyvane unlocked");
    EXPECT_TRUE(page.state.mDirty);
}

TEST(ProgressPage, ButtonsClearOrResetARoundAndTheGameRowsWriteTheirBits) {
    FlashPage page(velodra_save::NewFlashImage(), "progress");
    // In a row of choices the number after # is the position counted from 0, and for the tower
    // rows it is also the value written: "tower::#2::x4" stores 2.
    page.host.Watched = {"round2::Clear everything", "round2::Reset",  "round::#1::Round 2",
                         "stages::30",               "tower::#2::x4", "tower2::#1::x2"};
    const json& rounds = page.Doc()["progress"]["round_entries"];
    // The entry's bytes behind the group stay through both buttons.
    page.Doc()["progress"]["round_entries"][1]["_raw_000D"] = "fill:07*11";
    // With the battle already won, "Clear everything" reaches "Complete". The reset after it must
    // take that win away too, or the round would still count as in progress.
    page.Doc()["progress"]["round_entries"][1]["rival_defeated"] = 1;
    page.host.PadConfirm("round2::Clear everything");
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Complete");
    page.host.PadConfirm("round2::Reset");
    EXPECT_EQ(Port::ProgressStatus(rounds[1]), "Not started");
    EXPECT_EQ(rounds[1]["_raw_000D"], "fill:07*11");

    // The round played is bit 0 of its byte; the other bits stay.
    page.Doc()["progress"]["round_flag"] = 0x80;
    // Bit 7 is set beforehand, so choosing Round 2 has to give 0x81. Writing a plain 1 would lose
    // the other bit.
    page.host.PadConfirm("round::#1::Round 2");
    EXPECT_EQ(page.Doc()["progress"]["round_flag"], 0x81);
    // The value is read first because a blank save may already have stages open. Stage 30 is bit
    // 29, and the rest of the bits must come through unchanged.
    const std::int64_t stages = page.Doc()["progress"]["free_battle_stages"].get<std::int64_t>();
    page.host.PadConfirm("stages::30");
    EXPECT_EQ(page.Doc()["progress"]["free_battle_stages"], stages | (1 << 29));

    // The tower's speeds are the first two counter bytes; the game's other counters stay.
    json& counters = page.Doc()["progress"]["counters"];
    counters[2] = 1;
    counters[4] = 0x34;
    page.host.PadConfirm("tower::#2::x4");
    page.host.PadConfirm("tower2::#1::x2");
    // The first tower's choice lands in byte 0 as 2 and the second's in byte 1 as 1, while the two
    // values set above stay at indexes 2 and 4.
    EXPECT_EQ(counters, json::array({2, 1, 1, 0, 0x34, 0, 0, 0}));
    EXPECT_TRUE(page.state.mDirty);
}

TEST(OptionsPage, SoundVoiceJuniorClubAndGiftsWriteTheirBytes) {
    FlashPage page(velodra_save::NewFlashImage(), "options");
    page.host.Watched = {"Choice 3", "On", "Off", "Hyper difficulty unlocked", "gift1::From Round 1",
                         "gift2::From Round 2"};
    const json before = page.Doc();
    page.host.Frames(2);
    EXPECT_EQ(page.Doc(), before);
    // A writable reference, since the test plants bits in the record between presses and then
    // reads the result in the same place.
    json& record = page.Doc()["progress"];
    // A blank save has the commentator on.
    EXPECT_EQ(record["announcer"], 1);
    // 0x41 has bit 6 set next to the on/off bit. "Off" must give 0x40 and "On" must bring back
    // 0x41, so the switch may touch bit 0 alone.
    record["announcer"] = 0x41;
    page.host.PadConfirm("Off");
    EXPECT_EQ(record["announcer"], 0x40);
    page.host.PadConfirm("On");
    EXPECT_EQ(record["announcer"], 0x41);
    page.host.PadConfirm("Choice 3");
    // The third choice is stored as 2, because the value counts from 0 while the label counts from
    // 1.
    EXPECT_EQ(record["sound_output"], 2);

    // The mini-games' strongest level is bit 2 of their first settings byte; the rest is theirs.
    record["minigame_settings"] = json::array({3, 9, 0, 0, 0, 0, 0, 7});
    // The first byte starts as 3, so adding bit 2 gives 7 and the second press takes it back to 3.
    // The 9 and the 7 elsewhere in the list show that the other bytes are not rewritten.
    page.host.PadConfirm("Hyper difficulty unlocked");
    EXPECT_EQ(record["minigame_settings"], json::array({7, 9, 0, 0, 0, 0, 0, 7}));
    page.host.PadConfirm("Hyper difficulty unlocked");
    EXPECT_EQ(record["minigame_settings"], json::array({3, 9, 0, 0, 0, 0, 0, 7}));

    // The gifts are two separate switches in one pair. The presses lead from [0, 0] to [0, 1],
    // then [1, 1], and the second press on gift 2 ends at [1, 0].
    page.host.PadConfirm("gift2::From Round 2");
    EXPECT_EQ(record["progress_pair"], json::array({0, 1}));
    page.host.PadConfirm("gift1::From Round 1");
    page.host.PadConfirm("gift2::From Round 2");
    EXPECT_EQ(record["progress_pair"], json::array({1, 0}));
    EXPECT_TRUE(page.state.mDirty);
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("#083 "));
    EXPECT_TRUE(page.host.Shows("#207 "));
}

// The tests above stop at the document. This one goes on through Save and looks at the bytes in
// the file, so it also covers the place each member is written to.
TEST(ProgressPage, EditsLandInTheGamesBytesWithSoundCopies) {
    FlashPage page(velodra_save::NewFlashImage(), "progress");
    page.host.Watched = {"round1::Zant Cup", "round2::Psyvane unlocked (night sky over the Castle)",
                         "round2::trial::#2::Division 2", "tower::#2::x4", "Hyper difficulty unlocked"};
    page.host.PadConfirm("round1::Zant Cup");
    page.host.PadConfirm("round2::Psyvane unlocked (night sky over the Castle)");
    page.host.PadConfirm("round2::trial::#2::Division 2");
    page.host.PadConfirm("tower::#2::x4");
    // The page changes before anything is saved. The edits made on the progress page stay in the
    // document, and a single Save has to write them together with this one.
    page.state.mPage = "options";
    page.host.PadConfirm("Hyper difficulty unlocked");
    page.state.Save();
    ASSERT_TRUE(page.state.mError.empty()) << page.state.mError;

    const velodra_save::Bytes saved = KorvaneTest::ReadFileBytesOf(page.path);
    // The pointers lead into the bytes read above, so that buffer has to outlive the loop. Going
    // through both copies shows that the mirror is written with the same values as the primary.
    for (const std::uint8_t* copy : KorvaneTest::SoundCopies(saved, {"progress"})) {
        // Round r's entry from byte 28 + 24 r: the Zant Cup's byte at 7, the Trial Cup's at 8, the
        // unlock byte at 11; the tower's first speed byte at 20; the mini-games' settings at 76.
        EXPECT_EQ(copy[28 + 7], 0x0F);
        // Round 2's entry starts at 28 + 24 = 52, so its Trial Cup byte is at 60. Two divisions
        // won are the two lowest bits, 0x03.
        EXPECT_EQ(copy[28 + 24 + 8], 0x03);
        EXPECT_EQ(copy[28 + 24 + 11], 1);
        // Round 1's unlock byte has to stay 0, since the button pressed was Round 2's. A wrong
        // step between the entries would show up here.
        EXPECT_EQ(copy[28 + 11], 0);
        EXPECT_EQ(copy[20], 2);
        EXPECT_EQ(copy[76], 4);
    }
    // Decoding the file again has to give the document in the editor, which covers the members
    // that are not checked byte by byte above.
    EXPECT_EQ(velodra_save::DecodeFlash(saved), page.state.mDoc);
}

// ---- teams ----

TEST(TeamsPage, ModesAndSlotsShowWhatIsRegistered) {
    FlashPage page(KorvaneTest::TeamImage(), "teams");
    // A slot's label is built from its number counted from 1, its name and its member count, so a
    // change to one of these changes the label to look for. A mode without teams has no number
    // behind its name.
    page.host.Watched = {"Zant Cup  1", "Apex Cup", "4  ROWAN \xC2\xB7 1", "2  empty", "Delete team"};
    page.host.Frame();
    EXPECT_TRUE(page.host.Has("Zant Cup  1"));
    EXPECT_TRUE(page.host.Has("Apex Cup"));
    EXPECT_FALSE(page.host.Has("Delete team")); // slot 1 is empty
    page.host.PadConfirm("4  ROWAN \xC2\xB7 1");
    // The state counts slots from 0, so the slot labelled 4 is index 3.
    EXPECT_EQ(page.state.mTeamSlot, 3);
    page.host.Frame();
    EXPECT_TRUE(page.host.Has("Delete team"));
    EXPECT_TRUE(page.host.Shows("Levels 50-55"));
    // Another mode starts at its first slot.
    page.host.PadConfirm("Apex Cup");
    EXPECT_EQ(page.state.mTeamMode, 3);
    // The selection was on index 3. Keeping it across modes would leave the user on a slot they
    // did not choose.
    EXPECT_EQ(page.state.mTeamSlot, 0);

    // A registered slot without a name.
    page.Doc()["teams"][2][3]["name"] = "";
    // The mode is set back in the state directly, as the Zant Cup's teams are at index 2. The slot
    // stays registered without its name, so it must not be listed as empty.
    page.state.mTeamMode = 2;
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("4  (no name) \xC2\xB7 1"));
}

TEST(TeamsPage, MembersAddAndGoThroughTheFlagRuleOfTheSlotClicked) {
    FlashPage page(velodra_save::NewFlashImage(), "teams");
    page.host.Watched = {"+ Add Zantrel", "0::card", "Delete team", "Delete"};
    page.host.PadConfirm("+ Add Zantrel");
    ASSERT_TRUE(page.state.mMonDialog);
    // The context is copied, not referenced, because the dialog holding it is destroyed a few
    // lines below and its onSave is called after that.
    const Port::SaveEditor::Impl::MonCtx ctx = page.state.mMonDialog->ctx;
    EXPECT_EQ(ctx.caption, "Zant Cup team");
    EXPECT_EQ(ctx.level, 50);
    EXPECT_EQ(ctx.form, Port::SaveEditor::Impl::MonForm::Flash);
    // The dialog was opened for a new member, so there is nothing yet that it could delete.
    EXPECT_FALSE(ctx.onDelete);
    page.state.mMonDialog.reset();
    // The result lands in the slot of the click, whatever is selected by then.
    page.state.mTeamMode = 0;
    page.state.mTeamSlot = 5;
    ctx.onSave(FlashMon(25, 50, "SPARK"));
    json& slot = page.Doc()["teams"][2][0];
    // The slot had no name, and adding its first member fills one in. The flag rule then registers
    // it, taking the flags from 0 to 1.
    EXPECT_EQ(slot["name"], "MORVIC");
    EXPECT_EQ(slot["flags"], 1);
    EXPECT_EQ(slot["entries"].size(), 1u);
    // This is the slot selected when the result arrives. It must equal the loaded one, which shows
    // that the callback uses the slot it was made for and not the current selection.
    EXPECT_EQ(page.Doc()["teams"][0][5], page.state.mLoaded["teams"][0][5]);

    page.state.mTeamMode = 2;
    page.state.mTeamSlot = 0;
    page.host.PadConfirm("0::card");
    ASSERT_TRUE(page.state.mMonDialog && page.state.mMonDialog->ctx.onDelete);
    // The callback belongs to the dialog, so it has to run before the dialog is reset.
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
    // The footer is written after the byte is changed. Without this step the mirror would have a
    // bad checksum and be a broken copy, not a sound one with other contents.
    velodra_save::WriteFlashFooter(image.data() + KorvaneTest::RecordOf({"teams", 2, 3}).BackupAt(), 384, true);
    FlashPage page(image, "teams");
    page.state.mTeamSlot = 3;
    // Checked before the deletion, because the later check that "_backup" is gone would mean
    // nothing if the member had not been there to begin with.
    ASSERT_TRUE(page.Doc()["teams"][2][3].contains("_backup"));
    page.host.Watched = {"Delete team", "Delete"};
    page.host.PadConfirm("Delete team");
    ASSERT_TRUE(page.state.mPrompt);
    EXPECT_EQ(page.state.mPrompt->message, "Delete this team?");
    // The selection moves to an empty slot while the question is open. If the answer used the
    // current selection, slot 4 would survive.
    page.state.mTeamSlot = 0; // the prompt keeps the slot it was opened for
    page.host.PadConfirm("Delete");
    const json& slot = page.Doc()["teams"][2][3];
    EXPECT_EQ(slot["flags"], 0);
    EXPECT_EQ(slot["entries"], json::array());
    EXPECT_EQ(slot["_footer"], "valid");
    // The mirror's old contents go with the team, so no difference between the copies is left in
    // the slot.
    EXPECT_FALSE(slot.contains("_backup"));
    EXPECT_FALSE(Port::SaveEditor::Impl::TeamSlotRegistered(slot));
}

// ---- saved run ----

TEST(RunPage, ShowsTheRunItsTeamAndDeletesIt) {
    FlashPage none(velodra_save::NewFlashImage(), "run");
    EXPECT_TRUE(none.host.Shows("There is no saved run in this save."));

    // Two members of different species are needed, so that the test can tell which one is left
    // after the first is removed.
    FlashPage page(KorvaneTest::RunImage(2), "run");
    page.host.Watched = {"card", "+ Add", "Delete saved run", "Delete"};
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("Zant Cup \xC2\xB7 Division 2 \xC2\xB7 battle 3"));
    // Both members' cards share the label "card", so they are told apart by their order.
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
    // The loaded document still holds the run as it was, so it tells what the second member looked
    // like. That member must have moved up to index 0, leaving no gap at the front.
    EXPECT_EQ(run["zantrel"][0]["species"], page.state.mLoaded["continue"]["zantrel"][1]["species"]);
    // The record has six places. The five behind the remaining member must be blank records again,
    // or the removed one's data would stay in the save.
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(run["zantrel"][i], "fill:00*60") << i;
    }

    page.host.PadConfirm("Delete saved run");
    // Deleting the run asks first. The prompt must exist before "Delete" is pressed, since that
    // button belongs to it.
    ASSERT_TRUE(page.state.mPrompt);
    page.host.PadConfirm("Delete");
    EXPECT_FALSE(page.state.RunSaved());
    EXPECT_EQ(run["session"]["mode_code"], 0xFFFF);
    EXPECT_EQ(run["count"], 0);
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("There is no saved run in this save."));
}

TEST(RunPage, CreateARunThenMoveItAndEditItsRows) {
    FlashPage page(velodra_save::NewFlashImage(), "run");
    page.host.Watched = {"Create a saved run", "mode::#4::Castle", "mode::#1::Petit Cup", "mode::#2::Trial Cup",
                         "area::#2::Second castle", "sel::#8::9", "sel::#3::Division 4", "battle::+",
                         "battle::##n", "cont::##n", "tid::##n", "##pname", "Round 2", "+ Add"};
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("There is no saved run in this save."));
    // With no run there is nothing to edit, so the battle control must be missing until a run has
    // been created.
    EXPECT_FALSE(page.host.Has("battle::+"));
    page.host.PadConfirm("Create a saved run");
    ASSERT_TRUE(page.state.RunSaved());
    const json& run = page.Doc()["continue"];
    const json& session = run["session"];
    // Only the listed members are compared, so the session may hold others. A new run starts in
    // the Zant Cup's first division at its first battle, under a default name.
    const json created = {{"mode_code", 0x001}, {"room", 1}, {"row", 0}, {"row_count", 0}, {"round2", 0},
                          {"continues_left", 0}, {"trainer_id", 0}, {"player_name", "MORVIC"}};
    for (const auto& [key, value] : created.items()) {
        EXPECT_EQ(session[key], value) << key;
    }
    EXPECT_EQ(run["count"], 0);
    EXPECT_EQ(run["zantrel"], json(std::vector<std::string>(6, "fill:00*60")));
    page.host.Frame();
    EXPECT_TRUE(page.host.Shows("Zant Cup \xC2\xB7 Division 1 \xC2\xB7 battle 1"));
    // A new run has no members yet, so the page shows the warning at once. It names the same
    // condition that makes Save refuse the run.
    EXPECT_TRUE(page.host.Shows("A saved run needs at least one Zantrel"));

    // A place starts at its first room; the castle's rooms are picked by area and number.
    const struct {
        const char* control;
        std::int64_t code;
        std::int64_t room;
    } moves[] = {
        {"mode::#4::Castle", 0x300, 5},    {"area::#2::Second castle", 0x300, 16},
        {"sel::#8::9", 0x300, 24},         {"mode::#1::Petit Cup", 0x000, 0},
        {"mode::#2::Trial Cup", 0x002, 1}, {"sel::#3::Division 4", 0x002, 4},
    };
    for (const auto& m : moves) {
        // A count is planted before every move, since otherwise the 0 expected below could simply
        // be left over from the move before.
        page.Doc()["continue"]["session"]["row_count"] = 6;
        page.host.PadConfirm(m.control);
        EXPECT_EQ(session["mode_code"], m.code) << m.control;
        // The castle starts at 5, its first area's first room. The second castle starts at 16, and
        // its ninth room is 16 + 8 = 24. The Petit Cup has no rooms and gets 0, while the Trial
        // Cup starts at 1.
        EXPECT_EQ(session["room"], m.room) << m.control;
        // The battles of the new room are the game's to count again.
        EXPECT_EQ(session["row_count"], 0) << m.control;
    }
    // The Petit Cup's code is written directly. On the next frame neither the division row nor the
    // castle's areas may be drawn, as this mode has no rooms to choose from.
    page.Doc()["continue"]["session"]["mode_code"] = 0x000;
    page.host.Frame();
    EXPECT_FALSE(page.host.Has("sel::#3::Division 4"));
    EXPECT_FALSE(page.host.Has("area::#2::Second castle"));

    // Numbers stay within what the game holds: eight battles when the run does not count them.
    const auto enter = [&page](const char* box, const char* text) {
        page.host.PadConfirm(box);
        page.host.Frame();
        page.host.Enter(text);
        page.host.Frame();
    };
    page.host.PadConfirm("battle::+");
    EXPECT_EQ(session["row"], 1);
    enter("battle::##n", "12");
    // Battle 12 is cut to 8, stored as 7 because rows count from 0. Once the run counts five
    // battles, the same entry is cut to 5 and stored as 4.
    EXPECT_EQ(session["row"], 7);
    page.Doc()["continue"]["session"]["row_count"] = 5;
    enter("battle::##n", "12");
    EXPECT_EQ(session["row"], 4);
    enter("cont::##n", "120");
    EXPECT_EQ(session["continues_left"], 99);
    // 40000 is above 32767, so it would come back negative if the id were held as a signed 16-bit
    // number somewhere on the way.
    enter("tid::##n", "40000");
    EXPECT_EQ(session["trainer_id"], 40000);
    enter("##pname", "Zo\u00EB<M>");
    // The typed "<M>" is turned into the male sign, so a symbol that is hard to type can be
    // entered with plain keys.
    EXPECT_EQ(session["player_name"], "Zo\u00EB\u2642");
    EXPECT_TRUE(page.state.mError.empty()) << page.state.mError;
    // Twelve letters are one too many. The entry is refused as a whole instead of being cut, so
    // the old name stays and the error gives the limit.
    enter("##pname", "ABCDEFGHIJKL");
    EXPECT_EQ(session["player_name"], "Zo\u00EB\u2642");
    EXPECT_NE(page.state.mError.find("game's own alphabet or is too long (11 characters at most)"),
              std::string::npos)
        << page.state.mError;
    page.host.PadConfirm("Round 2");
    EXPECT_EQ(session["round2"], 1);
    page.host.PadConfirm("Round 2");
    EXPECT_EQ(session["round2"], 0);

    // A new member belongs to the run's player.
    page.host.PadConfirm("+ Add");
    ASSERT_TRUE(page.state.mMonDialog);
    // The dialog takes the owner's name and id from the session as edited above, not from the
    // defaults the run was created with.
    EXPECT_EQ(page.state.mMonDialog->ctx.otName, "Zo\u00EB\u2642");
    EXPECT_EQ(page.state.mMonDialog->ctx.otId, 40000);
    EXPECT_EQ(page.state.mMonDialog->ctx.caption, "Saved run");
    page.state.mMonDialog.reset();

    // Deleting and creating again starts from the cleared record.
    page.Doc()["continue"]["session"]["taking_part_mask"] = 3;
    // Called directly, this skips the question that the page asks before deleting.
    page.state.DeleteRun();
    EXPECT_FALSE(page.state.RunSaved());
    page.state.CreateRun();
    // The session is looked up again, because deleting and creating the run may have replaced the
    // record that the earlier reference was taken from.
    const json& again = page.Doc()["continue"]["session"];
    // The mask was set to 3 before the deletion. Finding 0 shows that a new run does not inherit
    // members the page itself does not edit.
    EXPECT_EQ(again["taking_part_mask"], 0);
    EXPECT_EQ(again["row"], 0);
    EXPECT_EQ(again["trainer_id"], 0);
    EXPECT_EQ(again["player_name"], "MORVIC");
}

TEST(RunPage, AnEditedRunIsWrittenWhereTheGameReadsItWithSoundCopies) {
    FlashPage page(velodra_save::NewFlashImage(), "run");
    page.state.CreateRun();
    json& session = page.Doc()["continue"]["session"];
    // The values are chosen to differ from one another, so two fields written in each other's
    // place would show up in the bytes.
    session["mode_code"] = 0x300;
    session["room"] = 14;
    session["row"] = 3;
    session["round2"] = 1;
    session["continues_left"] = 7;
    session["trainer_id"] = 0xBEEF;
    session["player_name"] = "HERO";
    // Going through this call and not writing the entries by hand also sets the member count,
    // which is checked at byte 34.
    page.state.SetRunTeam(json::array({FlashMon(25, 50, "SPARK")}));
    page.state.Save();
    ASSERT_TRUE(page.state.mError.empty()) << page.state.mError;

    const velodra_save::Bytes saved = KorvaneTest::ReadFileBytesOf(page.path);
    for (const std::uint8_t* copy : KorvaneTest::SoundCopies(saved, {"continue"})) {
        // The state block from byte 2: mode code, room, round, next battle, continues, the
        // battles (for the game to count), trainer id, name.
        const std::uint8_t block[16] = {0x00, 0x03, 14, 0, 1, 3, 7, 0, 0xEF, 0xBE, 'H', 'E', 'R', 'O', 0, 0};
        // Two-byte values are stored low byte first: 0x300 becomes 00 03 and 0xBEEF becomes EF BE.
        // The 0 after the continues is the battle count, and the name is followed by zero bytes.
        EXPECT_TRUE(std::equal(std::begin(block), std::end(block), copy + 2));
        EXPECT_EQ(copy[34], 1); // one member
        EXPECT_EQ(copy[35], 0);
    }
    EXPECT_EQ(velodra_save::DecodeFlash(saved), page.state.mDoc);
}

TEST(RunPage, SaveRefusesARunLeftWithoutMembers) {
    FlashPage page(KorvaneTest::RunImage(1), "run");
    // The file is read before the refused save, so the comparison afterwards can show that the
    // refusal came before anything was written.
    const velodra_save::Bytes before = KorvaneTest::ReadFileBytesOf(page.path);
    // This empties the team but leaves the run's mode code in place, so the save still claims a
    // run that has nobody in it.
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
    // The team is emptied again, but this time the run is deleted too. A count of 0 is accepted
    // then, because the mode code 0xFFFF says that there is no run.
    page.state.SetRunTeam(json::array());
    page.state.DeleteRun();
    page.state.Save();
    EXPECT_TRUE(page.state.mError.empty()) << page.state.mError;
    // The code is read back from the file, not from the editor's document, so it shows that the
    // deletion was written.
    EXPECT_EQ(velodra_save::DecodeFlash(KorvaneTest::ReadFileBytesOf(page.path))["continue"]["session"]["mode_code"],
              0xFFFF);
}

} // namespace
