// The editor's documents without a window: loading, dirty tracking, record edits, saving with its
// checks and its partial failures, discarding, and the close and back paths.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/Gen1Save.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using KorvaneTest::EditorFiles;
using KorvaneTest::ReadFileBytesOf;
using json = velodra_save::Document;
using Port::SaveEditor;
using Impl = Port::SaveEditor::Impl;
namespace fs = std::filesystem;

constexpr const char* kSavedSuffix = " (the previous version is kept as .bak)";
constexpr const char* kFailed = "The save could not be written: ";

// An editor opened on the flash save and the first-generation save, on a clock the test moves.
struct OpenEditor {
    // The order of the members matters: the files must exist before the constructor opens them,
    // and the editor must exist before state can refer into it.
    EditorFiles files;
    SaveEditor editor;
    Impl& state = editor.State();
    std::uint64_t now = 1000;

    OpenEditor() {
        // The clock reads the member now through this, so a test moves time by assigning to it. An
        // OpenEditor must stay where it was built, since the clock keeps its address.
        state.mClock = [this] { return now; };
        std::string error;
        const bool opened =
            editor.Open(files.flash, {{"Player 1", files.morvicSave, files.morvicRom}}, -1, &error);
        // A constructor cannot use the fatal ASSERT macros, so a failed Open is reported and the
        // test goes on.
        EXPECT_TRUE(opened) << error;
    }

    // Both accessors reach straight into the working documents. A change made this way is not
    // noticed until UpdateDirty runs, unlike one made through EditRecord.
    json& TeamSlot(int mode, int slot) { return state.mDoc["teams"][mode][slot]; }
    json& Trainer() { return state.mLumo.at(0).working["trainer"]; }
};

TEST(EditorDocuments, LoadReadsEveryDocumentAndAValueChangedBackIsClean) {
    OpenEditor e;
    // Each save is held twice, as loaded and as edited: mLoaded and mDoc for the flash save,
    // loaded and working for a Lumetta save. Dirty means that the two differ.
    EXPECT_EQ(e.state.mLoaded, velodra_save::DecodeFlash(ReadFileBytesOf(e.files.flash)));
    EXPECT_EQ(e.state.mDoc, e.state.mLoaded);
    ASSERT_EQ(e.state.mLumo.size(), 1u);
    EXPECT_EQ(e.state.mLumo[0].loaded, velodra_save::zantrel::DecodeGen1Save(velodra_save::zantrel::Gen1Save(
                                           ReadFileBytesOf(e.files.morvicSave))));
    EXPECT_FALSE(e.state.mDirty);

    // A copy, not a reference, so the old value is still there after the assignment below.
    const json money = e.Trainer()["money"];
    e.Trainer()["money"] = 1234;
    e.state.UpdateDirty();
    EXPECT_TRUE(e.state.mDirty);
    e.Trainer()["money"] = money;
    e.state.UpdateDirty();
    EXPECT_FALSE(e.state.mDirty);

    // Numbers compare by value, keys and order count.
    e.state.mDoc["progress"]["flags"] = e.state.mLoaded["progress"]["flags"].get<double>();
    e.state.UpdateDirty();
    EXPECT_FALSE(e.state.mDirty);
    // An additional list element is an edit even when it is null.
    e.state.mDoc["teams"][0].get_ref<json::array_t&>().push_back(nullptr);
    e.state.UpdateDirty();
    EXPECT_TRUE(e.state.mDirty);
}

TEST(EditorDocuments, EditRecordBlanksAnUnreadableRecordAndDropsTheStoredCount) {
    OpenEditor e;
    const auto addName = [](json& record) { record["name"] = "MORVIC"; };

    // An unreadable team slot, with leftovers the decoder kept.
    json& slot = e.TeamSlot(1, 4);
    // A footer given as raw bytes marks a record that could not be read. Its leftover flags and
    // count must not get into the new record.
    slot["_footer"] = json{{"raw", "000000000000"}};
    slot["count_raw"] = 9;
    slot["flags"] = 1;
    e.state.EditRecord(slot, addName);
    // The record is blanked first and the edit applied afterwards: flags falls from 1 back to 0
    // and count_raw is gone, while the new name stays. The whole object is compared, so a leftover
    // key would fail the test.
    EXPECT_EQ(slot, (json{{"flags", 0},
                          {"name", "MORVIC"},
                          {"value", 0},
                          {"entries", json::array()},
                          {"_footer", "valid"}}));

    // A Lab box gets an empty box name of its own; a readable record keeps what it had.
    json& box = e.state.mDoc["boxes"][13];
    // A pending record is also blanked, even when the edit itself does nothing. What is added
    // depends on the kind of record, here a box name.
    box["_footer"] = "pending";
    e.state.EditRecord(box, [](json&) {});
    EXPECT_EQ(box["box_name"], "");
    json& list = e.state.mDoc["item_boxes"][1];
    // This record is readable, so only the stored count and the description of the unused entries
    // go. The value 77 has to survive the edit.
    list["count_raw"] = 300;
    list["_unused_entries"] = "fill:01*10";
    list["value"] = 77;
    e.state.EditRecord(list, [](json& record) { record["flags"] = 1; });
    EXPECT_FALSE(list.contains("count_raw"));
    EXPECT_FALSE(list.contains("_unused_entries"));
    EXPECT_EQ(list["value"], 77);
    EXPECT_EQ(list["flags"], 1);
    EXPECT_TRUE(e.state.mDirty);

    // Every record it made encodes.
    EXPECT_NO_THROW(velodra_save::EncodeEdit(e.state.mLoaded, e.state.mDoc));
}

// One edit or on-disk change before Save, and what Save must do about it.
struct SaveCase {
    const char* name;
    // Runs after the editor has loaded both files, so a write to disk in here looks like a change
    // made by another program.
    std::function<void(OpenEditor&)> before;
    std::string toast; // empty: the save fails
    std::string error; // "{dir}" stands for the folder
    // Both flags tell what Save itself writes. A file that the case has changed beforehand does
    // not count.
    bool flashWritten;
    bool lumoWritten;
};

// Fills in the folder's path, which differs for each OpenEditor and is not known when the table is
// built. It replaces the first "{dir}" and returns a text without one unchanged.
std::string WithFolder(std::string text, const std::string& folder) {
    if (const std::size_t at = text.find("{dir}"); at != std::string::npos) {
        text.replace(at, 5, folder);
    }
    return text;
}

TEST(EditorDocuments, SaveChecksEverythingBeforeItWritesAnything) {
    const std::string changedOnDisk = " changed on disk since it was opened. Discard to load it again.";
    const SaveCase cases[] = {
        {"no edits", [](OpenEditor&) {}, "Nothing to save", "", false, false},
        {"a team renamed",
         [](OpenEditor& e) { e.state.EditRecord(e.TeamSlot(2, 0), [](json& r) { r["name"] = "MORVIC"; }); },
         std::string("Saved korvane.flash") + kSavedSuffix, "", true, false},
        {"both changed",
         [](OpenEditor& e) {
             // EditRecord brings the dirty state up to date by itself, while the change to the
             // trainer below needs the explicit call.
             e.state.EditRecord(e.TeamSlot(0, 9), [](json& r) { r["name"] = "AB"; });
             e.Trainer()["money"] = 4321;
             e.state.UpdateDirty();
         },
         std::string("Saved korvane.flash and morvic.sav") + kSavedSuffix, "", true, true},
        {"the flash file rewritten by the game",
         [](OpenEditor& e) {
             // Nothing is edited in this case, yet Save must fail: the comparison with the disk
             // comes before the answer that there is nothing to save.
             velodra_save::Bytes image = ReadFileBytesOf(e.files.flash);
             image[100] ^= 0x5A;
             KorvaneTest::WriteFileBytes(e.files.dir, "korvane.flash", image);
         },
         "", std::string(kFailed) + "korvane.flash" + changedOnDisk, false, false},
        {"the Lumetta save rewritten, with edits",
         [](OpenEditor& e) {
             // The edit and the change on disk meet in one save. Writing would lose the other
             // program's change, so Save refuses and the edit stays in memory.
             e.Trainer()["money"] = 99;
             e.state.UpdateDirty();
             velodra_save::Bytes save = ReadFileBytesOf(e.files.morvicSave);
             save[KorvaneTest::Gen1At::kMoney] ^= 0x11;
             KorvaneTest::WriteFileBytes(e.files.dir, "morvic.sav", save);
         },
         "", std::string(kFailed) + "morvic.sav" + changedOnDisk, false, false},
        {"the flash file cut short",
         [](OpenEditor& e) {
             // Too short to be an image at all, so the message is about the size and not about a
             // changed file.
             KorvaneTest::WriteFileBytes(e.files.dir, "korvane.flash", velodra_save::Bytes(4096));
         },
         "", std::string(kFailed) + "a Zantrel Velodra FlashRAM image is 131072 bytes, got 4096", false,
         false},
        {"the flash file gone", [](OpenEditor& e) { fs::remove(e.files.flash); }, "",
         std::string(kFailed) + "cannot open {dir}/korvane.flash", false, false},
        {"an edit the Lumetta encoder refuses, after a good flash edit",
         [](OpenEditor& e) {
             // The flash edit is good by itself, but both documents are encoded before the first
             // write. The party that is refused therefore keeps the flash file from being written
             // too.
             e.state.EditRecord(e.TeamSlot(2, 0), [](json& r) { r["name"] = "MORVIC"; });
             e.state.mLumo[0].working["party"] = json::array();
             e.state.UpdateDirty();
         },
         "", std::string(kFailed) + "the party needs at least one Zantrel", false, false},
        // A value of the wrong kind is refused by its place in the document, not in the JSON
        // library's words.
        {"a team name of the wrong kind",
         [](OpenEditor& e) {
             // A name may also be an object that holds its raw form, so an empty object is refused
             // for the missing raw key.
             e.TeamSlot(2, 0)["name"] = json::object();
             e.state.UpdateDirty();
         },
         "", std::string(kFailed) + "teams/2/0/name/raw is missing", false, false},
        {"a trainer name of the wrong kind",
         [](OpenEditor& e) {
             e.Trainer()["rival"] = json::array({1});
             e.state.UpdateDirty();
         },
         "", std::string(kFailed) + "trainer/rival must be a string, not an array", false, false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor e;
        // Two snapshots are taken. This one, before the case acts, is what a ".bak" must hold; the
        // one after it shows whether Save itself changed the file.
        const velodra_save::Bytes flashBefore = ReadFileBytesOf(e.files.flash);
        const velodra_save::Bytes lumoBefore = ReadFileBytesOf(e.files.morvicSave);
        c.before(e);
        const velodra_save::Bytes flashOnDisk = ReadFileBytesOf(e.files.flash);
        const velodra_save::Bytes lumoOnDisk = ReadFileBytesOf(e.files.morvicSave);
        // Copies of the edited documents, since Save may not change what is being edited, whether
        // it succeeds or fails.
        const json flashWanted = e.state.mDoc;
        const json lumoWanted = e.state.mLumo[0].working;
        const bool dirtyBefore = e.state.mDirty;
        // An old error must be gone after a Save that succeeds, and replaced by the new one after
        // a Save that fails.
        e.state.mError = "an old error";
        e.now = 5000;

        e.state.Save();

        if (c.toast.empty()) {
            EXPECT_EQ(e.state.mError, WithFolder(c.error, e.files.dir.Path().string()));
            // A failed Save changes nothing about the unsaved edits, so a dirty editor stays dirty
            // and a clean one stays clean.
            EXPECT_EQ(e.state.mDirty, dirtyBefore);
        } else {
            EXPECT_EQ(e.state.mToast, c.toast);
            // The clock stands at 5000, so the message stays for 3000 units.
            EXPECT_EQ(e.state.mToastUntil, 8000u);
            EXPECT_EQ(e.state.mError, "");
            EXPECT_FALSE(e.state.mDirty);
            // What is on disk now is loaded again, and it decodes to what was being edited.
            EXPECT_EQ(e.state.mLoaded, velodra_save::DecodeFlash(ReadFileBytesOf(e.files.flash)));
        }
        EXPECT_EQ(e.state.mDoc, flashWanted);
        EXPECT_EQ(e.state.mLumo[0].working, lumoWanted);
        // A file that was written keeps its old bytes beside it; no other file is touched.
        EXPECT_EQ(ReadFileBytesOf(e.files.flash) != flashOnDisk, c.flashWritten);
        // The backup appears exactly when the file is written, so a refused Save leaves no trace
        // in the folder.
        EXPECT_EQ(fs::exists(e.files.flash + ".bak"), c.flashWritten);
        if (c.flashWritten) {
            EXPECT_EQ(ReadFileBytesOf(e.files.flash + ".bak"), flashBefore);
        }
        EXPECT_EQ(ReadFileBytesOf(e.files.morvicSave) != lumoOnDisk, c.lumoWritten);
        EXPECT_EQ(fs::exists(e.files.morvicSave + ".bak"), c.lumoWritten);
        if (c.lumoWritten) {
            EXPECT_EQ(ReadFileBytesOf(e.files.morvicSave + ".bak"), lumoBefore);
        }
        // No temporary file may remain, after a success or after a refusal.
        EXPECT_FALSE(fs::exists(e.files.flash + ".tmp"));
        EXPECT_FALSE(fs::exists(e.files.morvicSave + ".tmp"));
    }
}

// The files are written one after the other, the flash save first, so a failure at the second
// cannot undo the first. The editor must then treat the written file as saved and the other as
// still edited.
TEST(EditorDocuments, AFailedLaterWriteKeepsTheFilesWrittenBeforeItAsLoaded) {
    OpenEditor e;
    e.state.EditRecord(e.TeamSlot(3, 1), [](json& r) { r["name"] = "AB"; });
    e.Trainer()["money"] = 4321;
    e.state.UpdateDirty();
    const json lumoWanted = e.state.mLumo[0].working;
    // The Lumetta save's backup cannot be made: a folder stands in its place.
    fs::create_directory(e.files.morvicSave + ".bak");

    e.state.Save();

    EXPECT_EQ(e.state.mError, std::string(kFailed) + "cannot write " + e.files.morvicSave +
                                  ".bak: " + std::strerror(EISDIR) + " (korvane.flash were saved)");
    // The flash save is what its file now holds; the Lumetta save keeps its edit and stays dirty.
    EXPECT_EQ(e.state.mLoaded, velodra_save::DecodeFlash(ReadFileBytesOf(e.files.flash)));
    EXPECT_EQ(e.state.mDoc, e.state.mLoaded);
    EXPECT_EQ(e.state.mDoc["teams"][3][1]["name"], "AB");
    EXPECT_EQ(e.state.mLumo[0].working, lumoWanted);
    EXPECT_TRUE(e.state.mDirty);

    // Once the obstacle is gone, the next Save writes only what is left.
    fs::remove(e.files.morvicSave + ".bak");
    // The flash save is clean by now, so the message names only morvic.sav.
    e.state.Save();
    EXPECT_EQ(e.state.mError, "");
    EXPECT_EQ(e.state.mToast, std::string("Saved morvic.sav") + kSavedSuffix);
    EXPECT_FALSE(e.state.mDirty);
    EXPECT_EQ(e.state.mLumo[0].loaded["trainer"]["money"], 4321);
}

TEST(EditorDocuments, DiscardReloadsAndReportsAFailureAlone) {
    OpenEditor e;
    e.Trainer()["money"] = 1;
    e.state.UpdateDirty();
    e.state.mError = "old";
    // Loads the files again, which drops the edit and also clears an older error.
    e.state.Discard();
    EXPECT_FALSE(e.state.mDirty);
    EXPECT_EQ(e.state.mError, "");
    EXPECT_EQ(e.state.mLumo[0].working, e.state.mLumo[0].loaded);

    fs::remove(e.files.morvicSave);
    // When a file cannot be read, the message is the reader's own, without the words about a
    // failed write, and the editor stays open to show it.
    e.state.Discard();
    EXPECT_EQ(e.state.mError, "cannot open " + e.files.morvicSave);
    EXPECT_TRUE(e.editor.IsOpen());
}

TEST(EditorDocuments, CloseAsksOnlyWithUnsavedChanges) {
    {
        OpenEditor e;
        e.state.RequestClose();
        EXPECT_FALSE(e.editor.IsOpen());
        EXPECT_FALSE(e.state.mPrompt);
    }
    // "Save and close" closes only when the save succeeded; "Close without saving" keeps the edits.
    for (const bool saveFails : {false, true}) {
        OpenEditor e;
        int resets = 0;
        // Counts the calls: opening the prompt must move the pad's focus exactly once.
        e.state.mHost.focusReset = [&resets] { ++resets; };
        e.Trainer()["money"] = 7;
        e.state.UpdateDirty();
        e.state.RequestClose();
        ASSERT_TRUE(e.state.mPrompt);
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(e.state.mPrompt->message, "Save the changes before closing?");
        EXPECT_EQ(e.state.mPrompt->acceptLabel, "Save and close");
        EXPECT_EQ(e.state.mPrompt->cancelLabel, "Cancel");
        EXPECT_EQ(e.state.mPrompt->alternativeLabel, "Close without saving");
        EXPECT_TRUE(e.editor.IsOpen());
        if (saveFails) {
            // Save reads each file again before it writes, so a missing one makes it fail.
            fs::remove(e.files.morvicSave);
        }
        e.state.mPrompt->accept();
        // The editor is still open exactly when the save failed, so the edits and the error remain
        // within reach.
        EXPECT_EQ(e.editor.IsOpen(), saveFails);
        EXPECT_EQ(e.state.mError.empty(), !saveFails);
    }
    OpenEditor e;
    e.Trainer()["money"] = 7;
    e.state.UpdateDirty();
    e.state.RequestClose();
    // The editor closes without saving, but the edit stays in the working document and still
    // counts as unsaved.
    e.state.mPrompt->alternative();
    EXPECT_FALSE(e.editor.IsOpen());
    EXPECT_EQ(e.Trainer()["money"], 7);
    EXPECT_TRUE(e.state.mDirty);
}

TEST(EditorDocuments, BackClosesTheInnermostDialogFirst) {
    OpenEditor e;
    int resets = 0;
    e.state.mHost.focusReset = [&resets] { ++resets; };
    // Set directly and not through a call that opens a dialog, so it adds nothing to the count:
    // the picker and the prompt make the 2 expected below.
    e.state.mMonDialog.emplace();
    e.state.OpenPicker("Species", {{1, "ONE"}}, -1, [](int) {});
    e.state.Confirm("Sure?", "Yes", [] {});
    EXPECT_EQ(resets, 2);

    // Back returns true when it had something to close and takes one layer at a time: the prompt,
    // the picker, then the monster dialog. Each of the three resets the focus once more, from 2 to
    // 5.
    EXPECT_TRUE(e.editor.Back());
    EXPECT_FALSE(e.state.mPrompt);
    EXPECT_TRUE(e.state.mPicker);
    EXPECT_TRUE(e.editor.Back());
    EXPECT_FALSE(e.state.mPicker);
    EXPECT_TRUE(e.state.mMonDialog);
    EXPECT_TRUE(e.editor.Back());
    EXPECT_FALSE(e.state.mMonDialog);
    EXPECT_EQ(resets, 5);
    EXPECT_TRUE(e.editor.IsOpen());
    // Clean: the next Back closes; a closed editor ignores Back.
    EXPECT_TRUE(e.editor.Back());
    EXPECT_FALSE(e.editor.IsOpen());
    EXPECT_FALSE(e.editor.Back());

    // ResetOpen closes without asking and keeps the documents.
    OpenEditor dirty;
    // With an unsaved edit RequestClose would ask, while MarkClosed must not.
    dirty.Trainer()["money"] = 3;
    dirty.state.UpdateDirty();
    dirty.editor.MarkClosed();
    EXPECT_FALSE(dirty.editor.IsOpen());
    EXPECT_FALSE(dirty.state.mPrompt);
    EXPECT_EQ(dirty.Trainer()["money"], 3);
}

// Numbers and decimal text are converted. Other text, null and objects give 0 and must not throw.
TEST(EditorDocuments, IntOrZeroFallsBackToZero) {
    EXPECT_EQ(Impl::IntOrZero(json(12)), 12);
    EXPECT_EQ(Impl::IntOrZero(json("34")), 34);
    EXPECT_EQ(Impl::IntOrZero(json("x")), 0);
    EXPECT_EQ(Impl::IntOrZero(json(nullptr)), 0);
    EXPECT_EQ(Impl::IntOrZero(json::object()), 0);
}

} // namespace
