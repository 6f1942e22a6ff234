// The Lab boxes and a Lumetta save page in a real window: a Lab monster moved to a first-generation
// party by clicking its arrow, an item added to the bag, and Save writing both files so that they
// decode to the working documents while every part the edit did not touch keeps its bytes.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Gen1Save.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/Requirements.h"

#include "EditorFixtures.h"
#include "EditorPageFixtures.h"
#include "EditorWindowHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using KorvaneTest::EditorFiles;
using KorvaneTest::EditorWindowHost;
using KorvaneTest::ReadFileBytesOf;
using KorvaneTest::WriteFileBytes;
using json = velodra_save::Document;
using Port::SaveEditor;
using velodra_save::Bytes;
namespace zantrel = velodra_save::zantrel;
namespace Gen1At = KorvaneTest::Gen1At;

// The section of the save, with the mark of unsaved changes it has by the time it is clicked.
// Names as their text: the handheld save keeps the bytes behind a name's terminator, so a name
// written as text may read back as {"text", "raw"}.
json NamesAsText(const json& value) {
    if (value.is_object() && value.size() == 2 && value.contains("text") && value.contains("raw")) {
        return value.at("text");
    }
    json copy = value;
    if (copy.is_structured()) {
        for (auto& element : copy) {
            element = NamesAsText(element);
        }
    }
    return copy;
}

constexpr const char* kLumoSectionTitle = "Player 1 \xC2\xB7 Zantrel Morvic  (*)";

TEST(EditorPagesWindow, AMonsterMovedToThePartyAndABagItemAreSavedAndNothingElseChanges) {
    KORVANE_REQUIRE_DISPLAY();
    EditorFiles files;
    // A Lab box with one monster, and a first-generation party with room for one more.
    json flashDocument = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
    flashDocument["boxes"][0]["entries"] = json::array({KorvaneTest::LabMon(20, 25, "MOVER")});
    flashDocument["boxes"][0]["flags"] = 1;
    const Bytes flashBefore = velodra_save::EncodeFlash(flashDocument);
    WriteFileBytes(files.dir, "korvane.flash", flashBefore);
    const Bytes full = ReadFileBytesOf(files.morvicSave);
    const json loaded = zantrel::DecodeGen1Save(zantrel::Gen1Save(full));
    json fewer = loaded;
    fewer["party"].erase(5);
    const Bytes lumoBefore = zantrel::EncodeGen1Save(full, loaded, fewer);
    WriteFileBytes(files.dir, "morvic.sav", lumoBefore);

    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    EditorWindowHost host(editor);
    ASSERT_TRUE(host.Ok()) << host.Error();
    std::string error;
    ASSERT_TRUE(editor.Open(files.flash, {{"Player 1", files.morvicSave, files.morvicRom}}, -1, &error)) << error;

    host.Watched = {"Lab boxes  (1)", "->", kLumoSectionTitle, "Items", "bag::+ Add item", "Save"};
    host.Frames(2);
    host.Click("Lab boxes  (1)");
    ASSERT_EQ(state.mPage, "boxes");
    host.Frame();
    ASSERT_TRUE(host.Has("->"));
    host.Click("->");
    EXPECT_EQ(state.mToast, "MOVER moved to Player 1's party");
    ASSERT_EQ(state.mLumo[0].working["party"].size(), 6u);
    EXPECT_EQ(state.mDoc["boxes"][0]["entries"], json::array());

    host.Click(kLumoSectionTitle);
    host.Frame();
    host.Click("Items");
    ASSERT_EQ(state.mLumoTab, 3);
    host.Frame();
    host.Click("bag::+ Add item");
    EXPECT_EQ(state.mLumo[0].working["bag"].back(), (json{{"item", 40}, {"quantity", 1}}));

    const json flashWorking = state.mDoc;
    const json lumoWorking = state.mLumo[0].working;
    host.Click("Save");
    EXPECT_EQ(state.mError, "");

    // Both files decode to what was edited. The emptied box keeps its freed slot's bytes.
    const Bytes flashAfter = ReadFileBytesOf(files.flash);
    json flashDecoded = velodra_save::DecodeFlash(flashAfter);
    flashDecoded["boxes"][0].erase("_unused_entries");
    EXPECT_EQ(json::diff(flashDecoded, flashWorking), json::array());
    const Bytes lumoAfter = ReadFileBytesOf(files.morvicSave);
    const json lumoDecoded = zantrel::DecodeGen1Save(zantrel::Gen1Save(lumoAfter));
    EXPECT_EQ(json::diff(NamesAsText(lumoDecoded), NamesAsText(lumoWorking)), json::array());

    // Every other flash record keeps its bytes in both copies, and so do the bank tails.
    const auto& layout = velodra_save::FlashLayout();
    std::vector<bool> inRecord(velodra_save::kFlashImageSize, false);
    for (const velodra_save::FlashRecord& record : layout) {
        const bool edited = velodra_save::FlashRecordPath(record) == "boxes/0";
        for (const std::size_t at : {record.PrimaryAt(), record.BackupAt()}) {
            const auto begin = static_cast<std::ptrdiff_t>(at);
            const auto end = static_cast<std::ptrdiff_t>(at + record.type->size);
            if (!edited) {
                EXPECT_TRUE(std::equal(flashBefore.begin() + begin, flashBefore.begin() + end,
                                       flashAfter.begin() + begin))
                    << velodra_save::FlashRecordPath(record);
            }
            std::fill(inRecord.begin() + begin, inRecord.begin() + end, true);
        }
    }
    for (std::size_t at = 0; at < flashAfter.size(); ++at) {
        if (!inRecord[at]) {
            ASSERT_EQ(flashAfter[at], flashBefore[at]) << "tail byte " << at;
        }
    }
    // The handheld save changed only in its party, its bag and its checksum.
    ASSERT_EQ(lumoAfter.size(), lumoBefore.size());
    for (std::size_t at = 0; at < lumoAfter.size(); ++at) {
        const bool party = at >= Gen1At::kParty && at < Gen1At::kParty + 404;
        const bool bag = at >= Gen1At::kBag && at < Gen1At::kBag + 42;
        if (!party && !bag && at != Gen1At::kChecksum) {
            ASSERT_EQ(lumoAfter[at], lumoBefore[at]) << "save byte " << at;
        }
    }
}

} // namespace
