// The flash save's pages in a real window: a save with a broken record repaired, a team renamed and
// a round's cup marked by clicks and typing, then saved; the file must hold what the editor shows,
// read healthy, keep every other record's bytes and give the progress patcher the edited round. And
// a saved run created and set by clicks and typing, written where the game reads it.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/ProgressPatcher.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/Requirements.h"

#include "EditorWindowHost.h"
#include "FlashPageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using KorvaneTest::EditorWindowHost;
using json = velodra_save::Document;

// An editor in a window over a flash image written for the test.
struct WindowPage {
    KorvaneTest::TempDir dir;
    std::string path;
    Port::SaveEditor editor;
    EditorWindowHost host{editor};

    explicit WindowPage(const velodra_save::Bytes& image)
        : path(KorvaneTest::WriteFileBytes(dir, "korvane.flash", image)) {}
    // Empty when the window is up and the save opened, else why not.
    std::string Open() {
        if (!host.Ok()) {
            return host.Error();
        }
        std::string error;
        return editor.Open(path, {}, -1, &error) ? std::string() : "not opened: " + error;
    }
};

TEST(FlashSavePagesWindow, RepairEditAndSaveKeepWhatWasNotTouched) {
    KORVANE_REQUIRE_DISPLAY();
    const velodra_save::Bytes original = KorvaneTest::BrokenFooterImage();
    WindowPage page(original);
    ASSERT_EQ(page.Open(), "");
    const std::string& path = page.path;
    Port::SaveEditor::Impl& state = page.editor.State();
    EditorWindowHost& host = page.host;
    std::string error;
    EXPECT_EQ(state.mPage, "overview");
    host.Watched = {"Repair", "Registered teams  (1)", "Progress & unlocks", "4  ROWAN \xC2\xB7 1", "##tname",
                    "round1::Zant Cup", "Save"};
    host.Frames(2);

    host.Click("Repair");
    EXPECT_EQ(state.mToast, "Repaired. Save to keep it.");
    EXPECT_TRUE(state.mDirty);
    host.Frame();
    EXPECT_FALSE(host.Has("Repair"));

    host.Click("Registered teams  (1)");
    EXPECT_EQ(state.mPage, "teams");
    host.Click("4  ROWAN \xC2\xB7 1");
    EXPECT_EQ(state.mTeamSlot, 3);
    host.Click("##tname");
    host.Type("HERO");
    host.PressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(state.mDoc["teams"][2][3]["name"], "HERO");

    host.Click("Progress & unlocks");
    EXPECT_EQ(state.mPage, "progress");
    host.Click("round1::Zant Cup");
    EXPECT_EQ(state.mDoc["progress"]["round_entries"][0]["cup_cleared"], json::array({0, 0x0F, 0, 0}));

    host.Click("Save");
    EXPECT_TRUE(state.mError.empty()) << state.mError;
    EXPECT_FALSE(state.mDirty);

    const velodra_save::Bytes saved = KorvaneTest::ReadFileBytesOf(path);
    const json decoded = velodra_save::DecodeFlash(saved);
    EXPECT_EQ(decoded, state.mDoc);
    for (const velodra_save::FlashRecord& record : velodra_save::FlashLayout()) {
        const json& value = velodra_save::RecordValue(decoded, record);
        EXPECT_TRUE(velodra_save::FooterValid(value) && !value.contains("_backup"))
            << velodra_save::FlashRecordPath(record);
    }
    // Every byte outside the two edited records is as it was.
    velodra_save::Bytes expected = original;
    for (const json& edited : {json::array({"teams", 2, 3}), json::array({"progress"})}) {
        const velodra_save::FlashRecord& record = KorvaneTest::RecordOf(edited);
        for (const std::size_t at : {record.PrimaryAt(), record.BackupAt()}) {
            std::copy_n(saved.begin() + static_cast<std::ptrdiff_t>(at), record.type->size,
                        expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    EXPECT_TRUE(saved == expected);

    Port::ProgressPatcher patcher;
    ASSERT_TRUE(patcher.Load(path, &error)) << error;
    ASSERT_TRUE(patcher.HasRecord());
    const Port::ProgressValues values = patcher.GetProgress();
    EXPECT_EQ(values.roundEntries[0].cupCleared, (std::array<std::uint8_t, 4>{0, 0x0F, 0, 0}));
    EXPECT_EQ(values.roundEntries[1], Port::RoundProgress{});
}

TEST(FlashSavePagesWindow, ASavedRunMadeByClicksAndTypingIsWrittenAsTheGameReadsIt) {
    KORVANE_REQUIRE_DISPLAY();
    WindowPage page(velodra_save::NewFlashImage());
    ASSERT_EQ(page.Open(), "");
    Port::SaveEditor::Impl& state = page.editor.State();
    EditorWindowHost& host = page.host;
    host.Watched = {"Saved cup run", "Create a saved run", "mode::#4::Castle", "area::#1::Final battles",
                    "sel::#1::2", "##pname", "tid::##n", "Round 2", "Save"};
    host.Frames(2);
    host.Click("Saved cup run");
    EXPECT_EQ(state.mPage, "run");
    host.Click("Create a saved run");
    ASSERT_TRUE(state.RunSaved());
    host.Click("mode::#4::Castle");
    host.Click("area::#1::Final battles");
    host.Click("sel::#1::2");
    host.Click("##pname");
    host.Type("HERO");
    host.PressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    host.Click("tid::##n");
    host.Type("513");
    host.PressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    host.Click("Round 2");
    const json& session = state.mDoc["continue"]["session"];
    EXPECT_EQ(session["mode_code"], 0x300);
    EXPECT_EQ(session["room"], 15);
    EXPECT_EQ(session["player_name"], "HERO");
    EXPECT_EQ(session["trainer_id"], 513);
    EXPECT_EQ(session["round2"], 1);
    // The game resumes a run with its team, so the save needs a member; the dialog has its own tests.
    state.SetRunTeam(json::array({KorvaneTest::FlashMon(25, 50, "SPARK")}));
    host.Click("Save");
    EXPECT_TRUE(state.mError.empty()) << state.mError;

    const velodra_save::Bytes saved = KorvaneTest::ReadFileBytesOf(page.path);
    for (const std::uint8_t* copy : KorvaneTest::SoundCopies(saved, {"continue"})) {
        const std::uint8_t block[16] = {0x00, 0x03, 15, 0, 1, 0, 0, 0, 0x01, 0x02, 'H', 'E', 'R', 'O', 0, 0};
        EXPECT_TRUE(std::equal(std::begin(block), std::end(block), copy + 2));
    }
    EXPECT_EQ(velodra_save::DecodeFlash(saved), state.mDoc);
}

} // namespace
