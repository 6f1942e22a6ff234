// The flash save's pages in a real window: a save with a broken record repaired, a team renamed and
// a round's cup marked by clicks and typing, then saved; the file must hold what the editor shows,
// read healthy, keep every other record's bytes and give the progress patcher the edited round.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/ProgressPatcher.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/Requirements.h"

#include "EditorWindowHost.h"
#include "FlashPageFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::EditorWindowHost;
using json = velodra_save::Document;

TEST(FlashSavePagesWindow, RepairEditAndSaveKeepWhatWasNotTouched) {
    KORVANE_REQUIRE_DISPLAY();
    KorvaneTest::TempDir dir;
    const velodra_save::Bytes original = KorvaneTest::BrokenFooterImage();
    const std::string path = KorvaneTest::WriteFileBytes(dir, "korvane.flash", original);
    Port::SaveEditor editor;
    Port::SaveEditor::Impl& state = editor.State();
    EditorWindowHost host(editor);
    ASSERT_TRUE(host.Ok()) << host.Error();
    std::string error;
    ASSERT_TRUE(editor.Open(path, {}, -1, &error)) << error;
    EXPECT_EQ(state.mPage, "overview");
    host.Watched = {"Repair", "Registered teams  (1)", "Progress & unlocks", "4  ROWAN \xC2\xB7 1", "##tname",
                    "round1::Zant Cup::1", "Save"};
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
    host.Click("round1::Zant Cup::1");
    EXPECT_EQ(state.mDoc["progress"]["round_entries"][0]["cup_cleared"], json::array({0, 1, 0, 0}));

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
    for (const json& path : {json::array({"teams", 2, 3}), json::array({"progress"})}) {
        const velodra_save::FlashRecord& record = KorvaneTest::RecordOf(path);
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
    EXPECT_EQ(values.roundEntries[0].cupCleared, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(values.roundEntries[1], Port::RoundProgress{});
}

} // namespace
