// The editor's documents: loading them from disk, telling whether anything differs from disk, the
// record edit every list page goes through, and saving, discarding and closing. Sections:
//   helpers
//   state and clock
//   load and dirty tracking
//   record edits
//   save and discard
//   prompt, close and back
#include "port/save_editor/SaveEditorImpl.h"

#include "port/save_codec/Error.h"
#include "port/save_codec/FileWithBackup.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/Gen1Save.h"
#include "port/save_codec/Gen2Save.h"
#include "port/save_editor/FlashPages.h"

#include <SDL3/SDL_timer.h>

#include <exception>
#include <filesystem>
#include <utility>

namespace Port {

using json = velodra_save::Document;
using velodra_save::Bytes;

namespace {

// In milliseconds, the unit of SDL_GetTicks.
constexpr std::uint64_t kToastMs = 3000;

// Two names give "a and b", three give "a and b and c", and an empty list gives an empty text.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) {
            text += " and ";
        }
        text += name;
    }
    return text;
}

std::string ChangedOnDisk(const std::string& name) {
    return name + " changed on disk since it was opened. Discard to load it again.";
}

} // namespace

// ---- helpers ----

std::string FileNameOf(const std::string& path) {
    return path.empty() ? std::string() : std::filesystem::path(path).filename().string();
}

// What EditRecord puts in place of a record whose footer is not valid. The caller has to say
// whether it is a Lab box, as only those carry a name of their own.
json BlankEntryList(bool labBox) {
    json record = {{"flags", 0}, {"name", ""}, {"value", 0}, {"entries", json::array()}};
    if (labBox) {
        // Encoded without it the box name would be twelve zero bytes, not an empty name.
        record["box_name"] = "";
    }
    return record;
}

// ---- state and clock ----

SaveEditor::Impl::Impl() : mClock([] { return static_cast<std::uint64_t>(SDL_GetTicks()); }) {}

std::uint64_t SaveEditor::Impl::Now() const {
    // The clock is a replaceable function; with none set, time stands at 0.
    return mClock ? mClock() : 0;
}

void SaveEditor::Impl::ShowToast(const std::string& text) {
    mToast = text;
    // An end time on the clock of Now(): a toast shown at 10000 lasts until 13000. A new toast
    // replaces the text and starts the time afresh.
    mToastUntil = Now() + kToastMs;
}

std::int64_t SaveEditor::Impl::IntOrZero(const json& value) {
    // ToInt throws on a value it cannot turn into a number. Pages call this while drawing, so a
    // bad field becomes 0 and the drawing goes on.
    try {
        return velodra_save::ToInt(value);
    } catch (const std::exception&) {
        return 0;
    }
}

bool SaveEditor::Impl::DialogOpen() const {
    // These are the same three that CloseInnermostDialog closes; a new kind of dialog has to be
    // added to both.
    return mPrompt.has_value() || mPicker.has_value() || mMonDialog.has_value();
}

// ---- load and dirty tracking ----

json SaveEditor::Impl::DecodeLumo(const LumoSave& save, const Bytes& bytes) {
    using namespace velodra_save::zantrel;
    // Any generation but 2 is read as the first. EncodeLumoEdit must choose the same way, and with
    // the same "quartzel" test, or a save would be written in another form than it was read.
    if (save.generation == 2) {
        return DecodeGen2Save(Gen2Save(bytes, save.kind == "quartzel"));
    }
    return DecodeGen1Save(Gen1Save(bytes));
}

Bytes SaveEditor::Impl::EncodeLumoEdit(const LumoSave& save, const Bytes& bytes) {
    using namespace velodra_save::zantrel;
    // Works on `bytes`, the file's present content, and takes the edit as the pair of loaded and
    // working documents. Save has checked beforehand that these bytes still decode to save.loaded.
    if (save.generation == 2) {
        Gen2Save image(bytes, save.kind == "quartzel");
        image.ApplyEdit(save.loaded, save.working);
        return image.Image();
    }
    return EncodeGen1Save(bytes, save.loaded, save.working);
}

void SaveEditor::Impl::Load() {
    // Reads all files again and drops the edits. It throws when one cannot be read or decoded;
    // Save and Discard catch that and put the reason in mError.
    if (!mFlashPath.empty()) {
        mLoaded = velodra_save::DecodeFlash(velodra_save::ReadFlashFile(mFlashPath));
    } else {
        mLoaded = nullptr;
    }
    // mLoaded stays as read, and edits go to mDoc only. The difference between the two is what
    // UpdateDirty and Save go by, as with `loaded` and `working` of a Lumetta save.
    mDoc = mLoaded;
    for (LumoSave& save : mLumo) {
        save.loaded = DecodeLumo(save, velodra_save::ReadLumoSaveFile(save.savePath));
        save.working = save.loaded;
    }
    UpdateDirty();
}

void SaveEditor::Impl::UpdateDirty() {
    // Compares whole documents instead of noting that an edit took place, so changing a value and
    // then changing it back leaves nothing to save.
    bool dirty = mDoc != mLoaded;
    for (const LumoSave& save : mLumo) {
        dirty = dirty || save.working != save.loaded;
    }
    mDirty = dirty;
}

// ---- record edits ----

void SaveEditor::Impl::EditRecord(json& record, const std::function<void(json&)>& edit) {
    // An unreadable record is not edited but replaced: the edit then works on a blank list, and
    // what the record held before is gone.
    if (!velodra_save::FooterValid(record)) {
        bool labBox = false;
        if (mDoc.is_object()) {
            const auto boxes = mDoc.find("boxes");
            if (boxes != mDoc.end() && boxes->is_array()) {
                for (const json& box : *boxes) {
                    // Found by address, so `record` must be a reference into mDoc. A copy of a Lab
                    // box would match none of them and be made blank without its box name.
                    labBox = labBox || &box == &record;
                }
            }
        }
        record = BlankEntryList(labBox);
        // Without this mark the pages would go on showing the record as empty, and the next edit
        // would blank it again.
        record["_footer"] = "valid";
    }
    edit(record);
    if (record.is_object()) {
        // Removed after each edit, so neither reaches the encoder along with the changed list.
        record.erase("count_raw");
        record.erase("_unused_entries");
    }
    UpdateDirty();
}

// ---- save and discard ----

void SaveEditor::Impl::Save() {
    // Every check and every encoding comes before the first write, so that a refusal leaves all
    // files as they were.
    struct PendingWrite {
        std::string path;
        Bytes bytes;
        int lumo; // index into mLumo, -1 for the flash save
    };
    std::vector<PendingWrite> pending;
    // Points into `pending`, which therefore must not grow once the writing has begun.
    std::vector<const PendingWrite*> written;
    try {
        if (!mFlashPath.empty()) {
            const Bytes disk = velodra_save::ReadFlashFile(mFlashPath);
            // Encoding the loaded document again must give exactly the bytes on disk; if not,
            // something else wrote the file since. This is checked even when the flash save has no
            // edits.
            if (velodra_save::EncodeFlash(mLoaded) != disk) {
                throw velodra_save::Error(ChangedOnDisk(mFileLabel));
            }
            // The game would resume such a run with an empty team.
            const json& run = MemberOf(mDoc, "continue");
            const json& loadedRun = MemberOf(mLoaded, "continue");
            // Only a run changed in the editor is held to this. One that was already without a
            // team in the file does not stop other edits from being saved.
            if (run != loadedRun && RunSaved() && RunTeam(run).empty()) {
                throw velodra_save::Error("a saved run needs at least one Zantrel");
            }
            Bytes image = velodra_save::EncodeEdit(mLoaded, mDoc);
            // An edit can encode to the bytes already there. Writing them anyway would replace the
            // older version kept as .bak with a copy of the present one.
            if (image != disk) {
                pending.push_back({mFlashPath, std::move(image), -1});
            }
        }
        for (std::size_t i = 0; i < mLumo.size(); ++i) {
            const LumoSave& save = mLumo[i];
            if (save.working == save.loaded) {
                continue;
            }
            const Bytes disk = velodra_save::ReadLumoSaveFile(save.savePath);
            // Compared as documents, not as bytes as for the flash save. A difference that does
            // not show in the document is let through, and the edit is then encoded over the bytes
            // as they are now.
            if (DecodeLumo(save, disk) != save.loaded) {
                throw velodra_save::Error(ChangedOnDisk(save.fileName));
            }
            Bytes result = EncodeLumoEdit(save, disk);
            if (result != disk) {
                pending.push_back({save.savePath, std::move(result), static_cast<int>(i)});
            }
        }
        for (const PendingWrite& write : pending) {
            velodra_save::WriteFileWithBackup(write.path, write.bytes);
            // Noted only after the write returned, so if a later file fails, the handler below
            // knows which ones are already on disk.
            written.push_back(&write);
        }
        // Read back from disk, so both documents start again from what the files now hold. If this
        // throws, the handler still finds the finished writes in `written`.
        Load();
        std::vector<std::string> names;
        for (const PendingWrite* write : written) {
            names.push_back(FileNameOf(write->path));
        }
        ShowToast(pending.empty() ? std::string("Nothing to save")
                                  : "Saved " + JoinNames(names) + " (the previous version is kept as .bak)");
        mError.clear();
    } catch (const std::exception& failure) {
        mError = std::string("The save could not be written: ") + failure.what();
        if (written.empty()) {
            return;
        }
        // What reached the disk is now what each of those files holds: taking it as their loaded
        // document keeps the next Save from refusing them as changed on disk, while the files not
        // written keep their edits.
        std::vector<std::string> names;
        for (const PendingWrite* write : written) {
            names.push_back(FileNameOf(write->path));
            if (write->lumo < 0) {
                // Decoded from the bytes just written, without reading the file again.
                mLoaded = velodra_save::DecodeFlash(write->bytes);
                mDoc = mLoaded;
            } else {
                LumoSave& save = mLumo[static_cast<std::size_t>(write->lumo)];
                save.loaded = DecodeLumo(save, write->bytes);
                save.working = save.loaded;
            }
        }
        UpdateDirty();
        mError += " (" + JoinNames(names) + " were saved)";
    }
}

void SaveEditor::Impl::Discard() {
    try {
        Load();
        mError.clear();
    } catch (const std::exception& failure) {
        mError = failure.what();
    }
}

// ---- prompt, close and back ----

void SaveEditor::Impl::Confirm(const std::string& message, const std::string& acceptLabel,
                               std::function<void()> accept) {
    // The two empty values stand for a third choice, which only the closing prompt has. A prompt
    // that is already open is replaced.
    mPrompt = PromptState{message, acceptLabel, std::move(accept), "Cancel", {}, {}};
    FocusReset();
}

void SaveEditor::Impl::RequestClose() {
    if (!mDirty) {
        mOpen = false;
        return;
    }
    mPrompt = PromptState{"Save the changes before closing?",
                          "Save and close",
                          [this] {
                              Save();
                              // Save returns nothing and does not throw on failure: it clears
                              // mError on success and fills it otherwise. After a failure the
                              // editor stays open with the reason.
                              if (mError.empty()) {
                                  mOpen = false;
                              }
                          },
                          "Cancel",
                          [this] { mOpen = false; },
                          "Close without saving"};
    FocusReset();
}

bool SaveEditor::Impl::CloseInnermostDialog() {
    // One dialog is closed at a time, the prompt first, so a question asked over a picker or a
    // monster dialog goes away and leaves that one open.
    if (mPrompt) {
        mPrompt.reset();
    } else if (mPicker) {
        mPicker.reset();
    } else if (mMonDialog) {
        mMonDialog.reset();
    } else {
        return false;
    }
    FocusReset();
    return true;
}

bool SaveEditor::Impl::Back() {
    if (!mOpen) {
        return false;
    }
    // Returns true whenever the editor was open, even if it stays open. With unsaved edits and no
    // dialog, a first call opens the closing prompt and a second one takes it away again.
    if (!CloseInnermostDialog()) {
        RequestClose();
    }
    return true;
}

} // namespace Port
